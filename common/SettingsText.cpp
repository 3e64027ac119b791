#include "common/SettingsText.h"

#include "common/LoginFields.h"

#include <QTextCodec>

namespace {

bool isUtf8(const QByteArray& bytes, QString* text)
{
    QTextCodec::ConverterState state;
    *text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

bool hasControl(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t') || (u >= 0x7f && u <= 0x9f))
            return true;
    }
    return false;
}

// The bytes as one readable text: valid UTF-8 without control characters.
bool readable(const QByteArray& bytes, QString* text)
{
    return isUtf8(bytes, text) && !hasControl(*text);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A section or key name: "%XX" and "%UXXXX" stand for a character, "\" for
// "/", as the files have always been read.
QString unescapedName(const QString& written)
{
    QString name;
    for (int i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('\\')) {
            name += QLatin1Char('/');
            continue;
        }
        const int digits = written.mid(i + 1, 1) == QLatin1String("U") ? 4 : 2;
        const int first = i + 1 + (digits == 4 ? 1 : 0);
        bool ok = false;
        const int code = c == QLatin1Char('%') ? written.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok || first + digits > written.size()) {
            name += c;
            continue;
        }
        name += QChar(ushort(code));
        i = first + digits - 1;
    }
    return name;
}

QString keyName(const QString& section, const QString& key)
{
    if (section.isEmpty() || section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return key;
    // "[%General]" is a section of that name, not [General].
    if (section.compare(QLatin1String("%General"), Qt::CaseInsensitive) == 0)
        return section.mid(1) + QLatin1Char('/') + key;
    return unescapedName(section) + QLatin1Char('/') + key;
}

// "\x" and its hexadecimal digits from written[i]: the whole code point,
// as many digits as follow. -1 for none, one beyond Unicode or a lone
// surrogate, which no UTF-8 can hold.
int hexEscape(const QString& written, int i, QString* out)
{
    if (i >= written.size() || hexDigit(written.at(i)) < 0)
        return -1;
    uint code = 0;
    for (; i < written.size() && hexDigit(written.at(i)) >= 0; ++i) {
        code = (code << 4) | uint(hexDigit(written.at(i)));
        if (code > 0x10ffff)
            return -1;
    }
    if (QChar::isSurrogate(code))
        return -1;
    *out += QString::fromUcs4(&code, 1);
    return i;
}

// An octal escape from its first digit at written[i]: three digits at most,
// as in C, so "\1011" is "A1".
int octalEscape(const QString& written, int i, QString* out)
{
    int code = 0;
    const int end = qMin(i + 3, written.size());
    for (; i < end && written.at(i) >= QLatin1Char('0') && written.at(i) <= QLatin1Char('7'); ++i)
        code = code * 8 + (written.at(i).unicode() - '0');
    *out += QChar(ushort(code));
    return i;
}

// The escape after a backslash at written[i]: appends what it stands for
// and returns where the text goes on, or -1 for a backslash that starts
// none (nothing after it, "\x" without a digit, any other character): it
// would drop or change a character without a word.
int unescape(const QString& written, int i, QString* out)
{
    static const char kSimple[] = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
    if (i >= written.size())
        return -1;
    const QChar c = written.at(i);
    for (const char* p = kSimple; *p; p += 2) {
        if (c == QLatin1Char(p[0])) {
            *out += QLatin1Char(p[1]);
            return i + 1;
        }
    }
    if (c == QLatin1Char('x'))
        return hexEscape(written, i + 1, out);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('7'))
        return octalEscape(written, i, out);
    return -1;
}

// A line that a backslash at its end carries on to the next: an odd run of
// backslashes, the last one escaping the line break.
bool carriesOn(const QByteArray& line)
{
    int run = 0;
    while (run < line.size() && line.at(line.size() - 1 - run) == '\\')
        ++run;
    return run % 2 == 1;
}

QString trailingBlanks(const QByteArray& line)
{
    int start = line.size();
    while (start > 0 && (line.at(start - 1) == ' ' || line.at(start - 1) == '\t'))
        --start;
    return QString::fromLatin1(line.mid(start));
}

bool isComment(const QByteArray& trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

} // namespace

bool SettingsText::value(const QString& written, QString* value)
{
    QString out;
    bool quoted = false;
    bool inQuotes = false;
    int kept = 0; // blanks before this were escaped: never trimmed
    int i = 0;
    auto skipBlanks = [&] {
        while (i < written.size() && isBlank(written.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < written.size()) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('\\')) {
            i = unescape(written, i + 1, &out);
            if (i < 0)
                return false;
            kept = out.size();
        } else if (c == QLatin1Char('"')) {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else {
            out += c;
            ++i;
        }
    }
    // An unclosed quote: where the writer meant it to end is a guess.
    if (inQuotes)
        return false;
    // A quoted value keeps its blanks, wherever they are.
    if (!quoted) {
        int end = out.size();
        while (end > kept && isBlank(out.at(end - 1)))
            --end;
        out.truncate(end);
    }
    // An escape may stand for what a line may not hold: a NUL would end the
    // value where the program hands it on, a control would reach a terminal.
    if (hasControl(out))
        return false;
    *value = out;
    return true;
}

bool SettingsText::isUsable(const QString& name, const QString& value)
{
    // A folder of no name, or of blanks alone, is none a user chose.
    if (name == QLatin1String("local/defaultFolder"))
        return !value.trimmed().isEmpty();
    // As the command line reads it: a port, a path or a second word would
    // otherwise reach the login as another recorder.
    if (name == QLatin1String("device/defaultAddress")) {
        QString host, error;
        return LoginFields::recorderHost(value, &host, &error);
    }
    // A login text cut to its field would fail as a wrong one.
    static const char* const kLoginKeys[] = {"device/defaultPassword", "cloud/user", "cloud/password"};
    for (const char* key : kLoginKeys) {
        if (name == QLatin1String(key))
            return LoginFields::fits(value);
    }
    return true;
}

SettingsText::Parsed SettingsText::parse(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xef\xbb\xbf"))
        data.remove(0, 3);
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    QList<QByteArray> lines = data.split('\n');
    // The last line break ends the last line and starts none: a backslash
    // before it ends the file, as one without it does.
    if (data.endsWith('\n'))
        lines.removeLast();

    Parsed parsed;
    QString section;
    bool sectionKnown = true; // false below a section line that cannot be read
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QByteArray line = lines.at(i);
        if (line.trimmed().isEmpty() || isComment(line.trimmed()))
            continue;
        // A value may go on over lines ending in a backslash.
        while (carriesOn(line) && i + 1 < lines.size())
            line = line.left(line.size() - 1) + lines.at(++i);
        const QByteArray trimmed = line.trimmed();
        QString text;
        const bool whole = readable(trimmed, &text);
        if (trimmed.startsWith('[')) {
            sectionKnown = whole && trimmed.endsWith(']') && trimmed.size() > 2;
            if (sectionKnown)
                section = text.mid(1, text.size() - 2).trimmed();
            else
                parsed.problems << QStringLiteral("line %1").arg(number);
            continue;
        }
        const int equals = trimmed.indexOf('=');
        QString key;
        if (equals > 0 && readable(trimmed.left(equals).trimmed(), &key))
            key = unescapedName(key.trimmed());
        // Keys below a section that cannot be read belong to no key of ours.
        const QString name = key.isEmpty() || !sectionKnown ? QString() : keyName(section, key);
        if (whole && !name.isEmpty()) {
            // Blanks at the end stay for value(), which keeps them where a
            // quote was, as the files have always been read.
            const QString written = text.mid(text.indexOf(QLatin1Char('=')) + 1) + trailingBlanks(line);
            QString read;
            if (value(written, &read) && isUsable(name, read)) {
                parsed.values.insert(name, read);
                continue;
            }
        } else if (whole && !key.isEmpty()) {
            continue;
        }
        if (name.isEmpty()) {
            parsed.problems << QStringLiteral("line %1").arg(number);
            continue;
        }
        parsed.badKeys.insert(name);
        parsed.problems << QStringLiteral("line %1: key %2").arg(number).arg(name);
    }
    for (const QString& bad : qAsConst(parsed.badKeys))
        parsed.values.remove(bad);
    return parsed;
}
