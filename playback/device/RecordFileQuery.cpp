/*
 * Builds the text of a record-file search, sends it through VexanetImpl on the device's login and
 * turns an XML reply into result entries. The value send returns is not the reply: its text is
 * given to parseResponse in a call of its own. Parsing appends, so the files of several pages add
 * up until clearResults.
 */
#include "playback/device/RecordFileQuery.h"

#include "playback/device/VexanetImpl.h"

#include <QDate>
#include <QDomDocument>

#include <limits>

namespace {

const qint64 kMissingDurationSeconds = 1800;

std::string line(const char* name, const std::string& value)
{
    return std::string(name) + "=\"" + value + "\"";
}

} // namespace

RecordFileQuery::RecordFileQuery()
{
    // The date is read once, so both ends of the range name the same day even when midnight passes
    // meanwhile.
    const std::string day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    StartTime = day + " 00:00:00";
    EndTime = day + " 23:59:59";
}

std::string RecordFileQuery::body() const
{
    const char* const sep = "\n";
    return "<REQUEST_PARAM" + std::string(sep) + line("RecordMode", RecordMode) + sep
           + line("StartTime", StartTime) + sep + line("EndTime", EndTime) + sep
           + line("MediaType", MediaType) + sep + line("StreamIndex", std::to_string(StreamIndex)) + sep
           + line("MinSize", std::to_string(MinSize)) + sep + line("MaxSize", std::to_string(MaxSize))
           + sep + line("Page", std::to_string(Page)) + sep + "/>";
}

int RecordFileQuery::send(const PlayerDevicePtr& dev)
{
    const std::string text = body();
    return VexanetImpl::instance()->sendXmlCommand(dev, kCommand, text.c_str());
}

int RecordFileQuery::parseResponse(const char* xml)
{
    QDomDocument doc;
    if (!xml || !doc.setContent(QString::fromLatin1(xml)))
        return -1;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("RESPONSE_PARAM"))
        return -1;
    QDomElement file = root.firstChildElement();
    if (file.isNull())
        return kNoFile;
    const std::string count = root.attribute(QStringLiteral("FileCount")).toStdString();
    for (; !file.isNull(); file = file.nextSiblingElement()) {
        RecordFileInfo info;
        info.FileCount = count;
        info.FilePath = file.attribute(QStringLiteral("FilePath")).toStdString();
        info.FileLength = file.attribute(QStringLiteral("FileLength")).toStdString();
        // A file without FileDuration counts as 1800 seconds, stored as 1800000 ms; an attribute
        // that is present but no number counts as 0.
        qint64 seconds = kMissingDurationSeconds;
        if (file.hasAttribute(QStringLiteral("FileDuration"))) {
            bool ok = false;
            seconds = file.attribute(QStringLiteral("FileDuration")).toLongLong(&ok);
            if (!ok)
                seconds = 0;
        }
        // The recorder's number: kept within what the field holds.
        const qint64 limit = std::numeric_limits<int32_t>::max() / 1000;
        // Bounded before the multiplication: 2147483647 / 1000 gives 2147483 seconds, so at most
        // 2147483000 ms is stored and the int32_t cannot overflow.
        info.duration = int32_t(qBound(-limit, seconds, limit) * 1000);
        results.push_back(info);
    }
    return 0;
}
