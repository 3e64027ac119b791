// Compares a painted QR picture with the encoder's own symbol of a text.
#ifndef QRMODULES_H
#define QRMODULES_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qrencode.h>

#include <memory>

// Each module of the symbol of text (version 2 at least, level Q, 8-bit)
// against the picture's pixel at the module's centre: empty when all match,
// else the first module that does not.
inline QString qrModuleMismatch(const QImage& picture, const QByteArray& text)
{
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(text.constData(), 2, QR_ECLEVEL_Q, QR_MODE_8, 1), QRcode_free);
    if (!code)
        return QStringLiteral("not encoded");
    if (picture.isNull())
        return QStringLiteral("no picture");
    const int s = code->width;
    const double mw = double(picture.width()) / s;
    const double mh = double(picture.height()) / s;
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const bool black = code->data[y * s + x] & 1;
            const QRgb pixel = picture.pixel(int((x + 0.5) * mw), int((y + 0.5) * mh));
            if ((qGray(pixel) < 128) != black)
                return QStringLiteral("module %1,%2 of %3").arg(x).arg(y).arg(s);
        }
    }
    return QString();
}

#endif // QRMODULES_H
