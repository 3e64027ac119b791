#include "common/SettingsFileCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

#include <cstdio>

namespace {

struct Scanned {
    qint64 size = -1;
    QDateTime modified;
    SettingsFileCheck::Result result;
};

// Settings are looked up from any thread, and often: one lock guards the
// scans kept per file and the lines already said.
QMutex g_lock;
QHash<QString, Scanned> g_scans;
QSet<QString> g_said;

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

QString keyName(const QString& section, const QString& key)
{
    if (section.isEmpty() || section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return key;
    return section + QLatin1Char('/') + key;
}

} // namespace

QStringList SettingsFileCheck::scan(const QByteArray& bytes, QSet<QString>* badKeys)
{
    QByteArray data = bytes;
    if (data.startsWith("\xef\xbb\xbf"))
        data.remove(0, 3);
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    const QList<QByteArray> lines = data.split('\n');

    QStringList problems;
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QByteArray line = lines.at(i);
        // A value may go on over lines ending in a backslash.
        while (line.endsWith('\\') && i + 1 < lines.size())
            line = line.left(line.size() - 1) + lines.at(++i);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        QString text;
        const bool whole = readable(trimmed, &text);
        if (trimmed.startsWith('[')) {
            if (whole && trimmed.endsWith(']') && trimmed.size() > 2) {
                section = text.mid(1, text.size() - 2).trimmed();
                continue;
            }
            // Keys below a section that cannot be read belong to no key of ours.
            section = QStringLiteral("\x01");
            problems << QStringLiteral("line %1").arg(number);
            continue;
        }
        const int equals = trimmed.indexOf('=');
        QString key;
        if (equals > 0 && readable(trimmed.left(equals).trimmed(), &key)) {
            key = key.trimmed();
            if (whole && !key.isEmpty())
                continue;
        }
        if (key.isEmpty()) {
            problems << QStringLiteral("line %1").arg(number);
            continue;
        }
        const QString name = keyName(section, key);
        if (badKeys)
            badKeys->insert(name);
        problems << QStringLiteral("line %1: key %2").arg(number).arg(name);
    }
    return problems;
}

void SettingsFileCheck::sayOnce(const QString& line)
{
    {
        QMutexLocker lock(&g_lock);
        if (g_said.contains(line))
            return;
        g_said.insert(line);
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

SettingsFileCheck::Result SettingsFileCheck::check(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Result();
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    {
        QMutexLocker lock(&g_lock);
        auto it = g_scans.constFind(path);
        if (it != g_scans.constEnd() && it->size == size && it->modified == modified)
            return it->result;
    }
    Scanned scanned;
    scanned.size = size;
    scanned.modified = modified;
    QStringList said;
    QFile file(path);
    if (info.isDir()) {
        scanned.result.readable = false;
        said << QStringLiteral("coravel: cannot read the settings file %1: it is a folder").arg(path);
    } else if (!file.open(QIODevice::ReadOnly)) {
        scanned.result.readable = false;
        said << QStringLiteral("coravel: cannot read the settings file %1: %2").arg(path, file.errorString());
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            scanned.result.readable = false;
            said << QStringLiteral("coravel: cannot read the settings file %1: %2").arg(path, file.errorString());
        } else {
            for (const QString& problem : scan(bytes, &scanned.result.badKeys))
                said << QStringLiteral("coravel: %1: %2 cannot be understood and is ignored").arg(path, problem);
        }
    }
    {
        QMutexLocker lock(&g_lock);
        g_scans.insert(path, scanned);
    }
    for (const QString& line : said)
        sayOnce(line);
    return scanned.result;
}
