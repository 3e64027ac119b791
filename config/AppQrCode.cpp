/*
 * Builds a download address and draws text as a QR symbol. url has scramble encode the login and
 * puts the result at the end of the address; paint encodes whatever text it is given. In scramble
 * each byte is mixed with two values that depend on its position and the settings, so reading it
 * back takes the same settings.
 */
#include "config/AppQrCode.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

uint8_t keystream(int i, const AppQrSettings& s)
{
    // Truncated toward zero, its low byte in two's complement.
    const long long k = static_cast<long long>(std::sin(i * s.step) * s.scale);
    return static_cast<uint8_t>(static_cast<unsigned long long>(k) & 0xFFu);
}

uint8_t offset(int i, const AppQrSettings& s)
{
    // scramble has ruled out a period below 1 before this division. The product wraps at 256.
    return static_cast<uint8_t>((i % s.offsetPeriod) * s.offsetStep);
}

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

int AppQrCode::scramble(const char* cloudId, const char* user, const char* password, char* output,
                        size_t capacity, const AppQrSettings& s)
{
    if (!cloudId || !user || !password || !output || capacity < kScrambleCapacity
        || s.alphabet.size() != 64 || s.offsetPeriod < 1)
        return -1;
    std::string login = std::string(user) + ':' + password + '@' + cloudId;
    if (login.size() > size_t(kMaxLogin))
        login.resize(kMaxLogin);
    const char* symbols = s.alphabet.constData();
    uint32_t sum = 0;
    // Places 0 to 5 wait for the sum, which is known only after the loop.
    size_t at = 6;
    for (size_t i = 0; i < login.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(login[i]);
        sum += byte;
        const uint8_t mixed = keystream(int(i), s) ^ static_cast<uint8_t>(byte - offset(int(i), s));
        // The first symbol takes the top two bits of the mixed byte and the low four of the
        // running sum, the second the other six bits: 0xB5 with sum 0x6A gives indexes 2 * 16 + 10
        // = 42 and 53.
        output[at++] = symbols[(mixed >> 6) * 16 + (sum & 0xFu)];
        output[at++] = symbols[mixed & 0x3Fu];
    }
    // The sum's 6-bit groups from the least significant up; the sixth holds
    // bits 30 and 31 only.
    for (int g = 0; g < 6; ++g)
        output[g] = symbols[(sum >> (6 * g)) & 0x3Fu];
    output[at] = 0;
    return int(at);
}

QString AppQrCode::url(const char* cloudId, const char* password, const AppQrSettings& s)
{
    char encoded[kScrambleCapacity];
    if (scramble(cloudId, "admin", password, encoded, sizeof(encoded), s) < 0)
        return QString();
    return s.address + s.path + QLatin1Char('?') + s.packageParam + QLatin1Char('=') + s.package
        + QLatin1Char('&') + s.fixedParam + QLatin1Char('=') + s.fixedValue + QLatin1Char('&')
        + s.loginParam + QLatin1Char('=') + QString::fromLatin1(encoded);
}

QImage AppQrCode::paint(const QString& text, const QSize& size)
{
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString(utf8.constData(), 2, QR_ECLEVEL_Q, QR_MODE_8, 1));
    if (!code || code->width <= 0 || size.isEmpty())
        return QImage();
    const int s = code->width;
    const double w = size.width();
    const double h = size.height();
    // Kept fractional so that the symbol fills the image: 200 pixels over 33 modules are about
    // 6.06 each.
    const double mw = w / s;
    const double mh = h / s;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The lowest bit of each data byte marks a dark module; the others describe its role and are
    // masked off.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (code->data[y * s + x] & 1)
                painter.drawRect(QRectF(x * mw, y * mh, mw, mh));
    return image;
}
