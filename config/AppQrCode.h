#ifndef APPQRCODE_H
#define APPQRCODE_H

#include "common/AppSettings.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>

// The app-download QR code of the system information page: the recorder's
// cloud login scrambled into an address of 64 symbols, and its QR symbol
// painted. The scrambled text holds the cloud password: it is never logged.
class AppQrCode {
public:
    // Bytes of the login text that are used.
    static constexpr int kMaxLogin = 511;
    // Room for the longest scramble: six symbols, two per byte, a zero.
    static constexpr size_t kScrambleCapacity = 6 + 2 * kMaxLogin + 1;

    // "user:password@cloudId" scrambled into output (zero-terminated), of
    // capacity bytes at least kScrambleCapacity: 6 + 2n symbols for the n
    // bytes used. Its length, or -1 (output untouched) for a null text or
    // too small an output.
    static int scramble(const char* cloudId, const char* user, const char* password, char* output,
                        size_t capacity, const AppQrSettings& settings);
    // The download address that ends in the scrambled login of "admin".
    static QString url(const char* cloudId, const char* password, const AppQrSettings& settings);
    // The QR symbol of text (version 2 at least, level Q, 8-bit) with each
    // module W / s by H / s pixels of a white image of the size; a null
    // image when the text cannot be encoded.
    static QImage paint(const QString& text, const QSize& size);
};

#endif // APPQRCODE_H
