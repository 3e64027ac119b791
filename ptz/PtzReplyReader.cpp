/*
 * Turns the camera's answer texts into point lists, settings records and preset entries. kindOf()
 * names the form, and each form has its own reader: locate, locus and orbit texts are parsed as
 * XML, the preset list and the guard by searching bytes. Numbers go through toInt(), except for
 * the guard, which has to be a real number. In locus and orbit texts the settings element should
 * precede the line elements, because its maxima bound how many lines are read.
 */
#include "ptz/PtzReplyReader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <cstring>

namespace {

// Text that is no number, or is out of range, gives 0 and cannot be told from a real 0.
int toInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int toInt(const QByteArray& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Several top-level elements: read as the children of one wrapper.
QDomElement wrapped(const QByteArray& text, QDomDocument* doc)
{
    const QByteArray whole = QByteArray("<tmp>\r\n") + text + QByteArray("</tmp>\r\n\n");
    // A null element has no children, so the callers' loops end at once and their results stay
    // empty.
    if (!doc->setContent(whole))
        return QDomElement();
    return doc->documentElement();
}

// Values of line_<i>; line_0 always, then 1 up to max - 1. The first
// missing or empty one ends the walk.
template <typename Take>
void walkLines(const QDomElement& e, int max, Take take)
{
    // With max 0 line_0 is still read; with max 3 it is line_0 to line_2. A huge max costs
    // nothing, as the walk ends at the first gap.
    for (int i = 0; i == 0 || i < max; ++i) {
        const QString value = e.attribute(QStringLiteral("line_%1").arg(i));
        if (value.isEmpty())
            return;
        take(value);
    }
}

// "n[p:t],[p:t],..." as points (n, p, t).
void readOrbitLine(const QString& value, QVector<PTZLINE>* out)
{
    const int bracket = value.indexOf(QLatin1Char('['));
    if (bracket < 0)
        return;
    // "2[5:10],[7:20]" gives (2, 5, 10) and (2, 7, 20): the number before the first bracket serves
    // every point of the line.
    const int line = toInt(value.left(bracket));
    for (const QString& part : value.split(QLatin1Char(','))) {
        const int open = part.indexOf(QLatin1Char('['));
        // Each search starts behind the previous hit and hands on -1, so the one test of close
        // covers all three marks.
        const int colon = open < 0 ? -1 : part.indexOf(QLatin1Char(':'), open + 1);
        const int close = colon < 0 ? -1 : part.indexOf(QLatin1Char(']'), colon + 1);
        if (close < 0)
            continue;
        PTZLINE point;
        point.line = line;
        point.preset = toInt(part.mid(open + 1, colon - open - 1));
        point.time = toInt(part.mid(colon + 1, close - colon - 1));
        out->append(point);
    }
}

// At most max bytes, backed up to the start of a character that would be
// split. A character has at most three continuation bytes: a longer run is
// no UTF-8 and is cut where it stands, so that no entry is cut to nothing.
QByteArray cutUtf8(const QByteArray& text, int max)
{
    if (text.size() <= max)
        return text;
    // text.at(n) is the first byte dropped; if its top bits are 10 it continues a character, and
    // the cut moves back. With max 63 and a three-byte character at 62 to 64, n goes to 62 and the
    // character is left out whole.
    int n = max;
    while (n > 0 && max - n < 3 && (uchar(text.at(n)) & 0xC0) == 0x80)
        --n;
    if ((uchar(text.at(n)) & 0xC0) == 0x80)
        n = max;
    return text.left(n);
}

} // namespace

PtzReplyReader::Kind PtzReplyReader::kindOf(const QByteArray& text)
{
    if (text.contains("<GetLocateCfg"))
        return Locate;
    if (text.contains("GetLocusList"))
        return Locus;
    if (text.contains("<GetOrbitList"))
        return Orbit;
    // Anything unrecognised, empty text included, counts as a preset list, whose reader answers a
    // wrong form with -3 or -2.
    return PresetList;
}

PTZLOCATECFG PtzReplyReader::readLocate(const QByteArray& text)
{
    PTZLOCATECFG cfg;
    QDomDocument doc;
    if (!doc.setContent(text))
        return cfg;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("GetLocateCfg"))
        return cfg;
    cfg.status = toInt(root.attribute(QStringLiteral("status")));
    cfg.time_min = toInt(root.attribute(QStringLiteral("time_min")));
    cfg.time_max = toInt(root.attribute(QStringLiteral("time_max")));
    cfg.time_step = toInt(root.attribute(QStringLiteral("time_step")));
    cfg.time_now = toInt(root.attribute(QStringLiteral("time_now")));
    return cfg;
}

void PtzReplyReader::readLocus(const QByteArray& text, int32_t* lineMax, QVector<PTZLINE>* lines)
{
    *lineMax = 0;
    lines->clear();
    QDomDocument doc;
    const QDomElement root = wrapped(text, &doc);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("GetLocusList")) {
            *lineMax = toInt(e.attribute(QStringLiteral("line_max")));
        } else if (e.tagName() == QLatin1String("line_data")) {
            // Counted with the line_max known so far.
            for (int i = 0; i < *lineMax; ++i) {
                const QString value = e.attribute(QStringLiteral("line_%1").arg(i));
                if (value.isEmpty())
                    break;
                const QStringList parts = value.split(QLatin1Char(','));
                // A value without exactly three parts is skipped and the walk goes on, while an
                // empty one ends it.
                if (parts.size() != 3)
                    continue;
                PTZLINE line;
                line.line = toInt(parts[0]);
                line.preset = toInt(parts[1]);
                line.time = toInt(parts[2]);
                lines->append(line);
            }
        }
    }
}

void PtzReplyReader::readOrbit(const QByteArray& text, PTZORBITCFG* cfg, QVector<PTZLINE>* cruise,
                               QVector<PTZLINE>* track)
{
    *cfg = PTZORBITCFG();
    cruise->clear();
    track->clear();
    QDomDocument doc;
    const QDomElement root = wrapped(text, &doc);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("GetOrbitList")) {
            cfg->time_min = toInt(e.attribute(QStringLiteral("time_min")));
            cfg->time_max = toInt(e.attribute(QStringLiteral("time_max")));
            cfg->track_time_min = toInt(e.attribute(QStringLiteral("track_time_min")));
            cfg->track_time_max = toInt(e.attribute(QStringLiteral("track_time_max")));
            cfg->tarck_time_step = toInt(e.attribute(QStringLiteral("tarck_time_step")));
            cfg->preset_max = toInt(e.attribute(QStringLiteral("preset_max")));
            cfg->normal_line_max = toInt(e.attribute(QStringLiteral("normal_line_max")));
            cfg->track_line_max = toInt(e.attribute(QStringLiteral("track_line_max")));
        } else if (tag == QLatin1String("normal_line_data")) {
            // Ahead of GetOrbitList the maximum is still 0, and only line_0 is read.
            walkLines(e, cfg->normal_line_max,
                      [cruise](const QString& value) { readOrbitLine(value, cruise); });
        } else if (tag == QLatin1String("track_line_data")) {
            walkLines(e, cfg->track_line_max,
                      [track](const QString& value) { readOrbitLine(value, track); });
        }
    }
}

// Leaves *preset alone unless a whole number stands between the first pair of tags; blanks around
// it are allowed.
bool PtzReplyReader::readGuard(const QByteArray& text, int* preset)
{
    static const QByteArray open("<guard>"), close("</guard>");
    const int from = text.indexOf(open);
    if (from < 0)
        return false;
    const int start = from + open.size();
    const int end = text.indexOf(close, start);
    if (end < 0)
        return false;
    bool ok = false;
    const int n = text.mid(start, end - start).trimmed().toInt(&ok);
    if (!ok)
        return false;
    *preset = n;
    return true;
}

// The body between the first and last line feed is a count and then entries, each closed by "^":
// "2^1^gate^" gives "1" and "gate". The count is only an upper bound: an empty entry or one
// without its closing "^" ends the list early, still with 0. An unreadable count gives an empty
// list.
int PtzReplyReader::readPresetList(const QByteArray& text, VEC_PTZPRESET* list)
{
    const int first = text.indexOf('\n');
    if (first < 0)
        return -3;
    const int last = text.lastIndexOf('\n');
    // One line feed only: nothing lies between the two, and mid() with a
    // negative length would take the whole rest.
    QByteArray body = last > first ? text.mid(first + 1, last - first - 1) : QByteArray();
    // Line feeds inside the body separate nothing; an entry broken over two lines is joined again.
    body.replace('\n', QByteArray());
    const int caret = body.indexOf('^');
    if (caret < 0)
        return -2;
    const int count = toInt(body.left(caret));
    VEC_PTZPRESET entries;
    int pos = caret + 1;
    for (int i = 0; i < count; ++i) {
        const int end = body.indexOf('^', pos);
        if (end < 0 || end == pos)
            break;
        const QByteArray entry = cutUtf8(body.mid(pos, end - pos), PTZPRESET::kEntryMax);
        PTZPRESET preset;
        // The zeroed record supplies the NUL, as an entry fills at most 63 of the 64 bytes.
        std::memset(&preset, 0, sizeof(preset));
        std::memcpy(preset.entry, entry.constData(), size_t(entry.size()));
        entries.append(preset);
        pos = end + 1;
    }
    *list = entries;
    return 0;
}
