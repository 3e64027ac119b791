/*
 * Reduces an address as the user typed it to a bare host, or explains why it cannot be used.
 * recorderHost() rejects blanks, strips the scheme and one closing slash, then lets hostProblem()
 * judge the rest; an empty reason means success.
 */
#include "common/LoginFields.h"

#include "common/TextHelpers.h"

namespace {

bool hasBlank(const QString& text)
{
    for (const QChar c : text) {
        // Control characters count as blanks too, since isSpace() does not cover them all.
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// Why the host part of an address is no host the login reaches, or empty.
QString hostProblem(const QString& address, const QString& rest)
{
    if (rest.isEmpty())
        return QStringLiteral("the recorder address is empty");
    // Tested before the port, because "::1" holds colons as well and would get the wrong reason.
    if (rest.startsWith(QLatin1Char('[')) || rest.count(QLatin1Char(':')) > 1)
        return doubleQuoted(address)
            + QStringLiteral(": an IPv6 address cannot be given; give the recorder's IPv4 address or host name");
    const int colon = rest.indexOf(QLatin1Char(':'));
    bool isPort = false;
    if (colon >= 0)
        rest.mid(colon + 1).toUShort(&isPort);
    if (colon > 0 && isPort)
        return doubleQuoted(address)
            + QStringLiteral(": no port can be given; the login always uses the recorder's port 555");
    if (colon >= 0 || rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('\\')))
        return doubleQuoted(address) + QStringLiteral(": not a recorder address (ADDRESS or http://ADDRESS/)");
    // A cut address would be another recorder.
    if (!LoginFields::fits(rest.toLower()))
        return QStringLiteral("the recorder address is longer than %1 bytes (UTF-8), more than a login takes")
            .arg(LoginFields::kMaxBytes);
    return QString();
}

} // namespace

bool LoginFields::fits(const QString& text)
{
    // Counts bytes, not characters: 32 letters "é" take 64 bytes and do not fit.
    return text.toUtf8().size() <= kMaxBytes;
}

bool LoginFields::recorderHost(const QString& address, QString* host, QString* error)
{
    if (hasBlank(address)) {
        *error = doubleQuoted(address) + QStringLiteral(": a recorder address has no blanks in it");
        return false;
    }
    QString rest = address;
    if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        rest = rest.mid(7);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    *error = hostProblem(address, rest);
    // On failure the caller's host is left untouched; on success the error text is empty.
    if (!error->isEmpty())
        return false;
    *host = rest;
    return true;
}
