/*
 * Turns the disk list and the storage policy replies into values the page can show, and builds the
 * bodies sent back. The list's first element is only a container: its children go one by one
 * through readDisk, which fills the raw record and derives the display texts in the same pass. The
 * number and size helpers depend on their arguments alone, so the attributes may come in any
 * order.
 */
#include "config/DiskListXml.h"

#include "config/ConfigXml.h"
#include "device/DeviceRecord.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// Reads one disk element; false when it is not to be listed.
bool readDisk(const TiXmlElement* e, DiskRow* row)
{
    bool hasIndex = false;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        DiskRecord& r = row->record;
        if (!std::strcmp(name, "DevIndex")) {
            r.DevIndex = ConfigXml::decimal(value);
            hasIndex = true;
        } else if (!std::strcmp(name, "DevName")) {
            copyField(r.DevName, value);
            // Taken from the stored copy, so the number comes from the name as cut to the field.
            row->number = DiskListXml::diskNumber(r.DevName);
        } else if (!std::strcmp(name, "Used")) {
            r.Used = ConfigXml::decimal(value);
            row->usedText = DiskListXml::sizeText(r.Used, value);
        } else if (!std::strcmp(name, "Total")) {
            r.Total = ConfigXml::decimal(value);
            row->totalText = DiskListXml::sizeText(r.Total, value);
        } else if (!std::strcmp(name, "Status")) {
            r.Status = ConfigXml::decimal(value);
        } else if (!std::strcmp(name, "Mounted")) {
            r.Mounted = ConfigXml::decimal(value);
        } else if (!std::strcmp(name, "VerifyMark")) {
            r.VerifyMark = ConfigXml::decimal(value);
        }
    }
    // Without its index a disk could not be formatted as itself.
    return hasIndex && row->record.Total != 0;
}

} // namespace

QVector<DiskRow> DiskListXml::read(const char* xml)
{
    QVector<DiskRow> rows;
    TiXmlDocument doc;
    const TiXmlElement* e = ConfigXml::firstElement(&doc, xml);
    if (!e)
        return rows;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        // A disk is an element without content; one with child nodes is passed over and the walk
        // goes on with its siblings.
        if (!c->NoChildren())
            continue;
        DiskRow row;
        if (readDisk(c, &row))
            rows.append(row);
    }
    return rows;
}

std::optional<int> DiskListXml::readPolicy(const char* xml)
{
    TiXmlDocument doc;
    const TiXmlElement* e = ConfigXml::firstElement(&doc, xml);
    // The value points into doc, so it has to be converted before this function returns.
    const char* value = e && e->NoChildren() ? e->Attribute("StoragePolicy") : nullptr;
    if (!value)
        return std::nullopt;
    const int policy = ConfigXml::decimal(value);
    if (policy != 0 && policy != 1)
        return std::nullopt;
    return policy;
}

int DiskListXml::diskNumber(const char* name)
{
    const char* dash = std::strrchr(name, '-');
    // "HDD-2" gives 2 and "a-b-4" gives 4, while "-3" and "HDD" give 1.
    if (!dash || dash == name)
        return 1;
    return ConfigXml::decimal(dash + 1);
}

QString DiskListXml::sizeText(int mb, const char* text)
{
    // 1536 shows as "1.5GB"; 500 keeps its text and becomes "500MB". The number is already capped
    // at 10^9, so the largest size shown is 976562.5GB.
    if (mb >= 1024)
        return QString::number(mb / 1024.0, 'f', 1) + QStringLiteral("GB");
    return QString::fromLocal8Bit(text) + QStringLiteral("MB");
}

QByteArray DiskListXml::formatBody(const DiskRecord& disk)
{
    // Both values are integers, so nothing here needs escaping.
    return "<FORMAT_PARAM\r\nDevIndex=\"" + QByteArray::number(disk.DevIndex) + "\"\r\nVerifyMark=\""
           + QByteArray::number(disk.VerifyMark) + "\"\r\n/>";
}

QByteArray DiskListXml::policyBody(int policy)
{
    // The blanks round the equals sign are the recorder's form of this body.
    return "<StrategyConfig\r\nStoragePolicy = \"" + QByteArray::number(policy) + "\"\r\n/>";
}
