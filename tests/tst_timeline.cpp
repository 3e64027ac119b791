// The day's bar: the scale at every zoom step, the wheel zoom around the
// pointer and its limits, clicks and seeks on the records, and what the
// paint shows.
#include "tests/support/PaintCounter.h"

#include "playback/TimeLine.h"

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

namespace {

constexpr int kWidth = 800;
constexpr int64_t kHour = 3600 * 1000;

void wheel(TimeLine& line, int x, int delta)
{
    const QPointF at(x, 10);
    QWheelEvent e(at, line.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&line, &e);
}

ArchiveRecordPtr record(int64_t start, int64_t duration, uint32_t colour = ArchiveRecord::kNewColour,
                        int64_t clip = 0)
{
    auto r = std::make_shared<ArchiveRecord>();
    r->startMs = start;
    r->durationMs = duration;
    r->colour = colour;
    r->clipStartMs = clip;
    r->clipLengthMs = clip ? duration : 0;
    r->deviceId = "dev";
    return r;
}

// A shown 800 x 40 line on a fixed day.
struct Line {
    Line()
    {
        line.setDate(QDateTime(QDate(2026, 3, 10), QTime(12, 0)).toMSecsSinceEpoch());
        line.resize(kWidth, 40);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
    }
    int64_t at(int h, int m = 0, int s = 0) const { return line.dayStart() + ((h * 60 + m) * 60 + s) * 1000LL; }
    TimeLine line;
};

} // namespace

class TestTimeLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<int64_t>("int64_t"); }
    void wholeDayScale();
    void scaleRowsAndLabelsAtEveryZoomStep();
    void wheelZoomsAroundThePointer();
    void wheelAddsUpSmallSteps();
    void zoomStopsAtItsLimitsAndStaysInTheDay();
    void clicksAndSeeksChooseRecords();
    void paintShowsRecordsAndCursor();
    void repaintsOnlyWhenWhatItDrawsChanged();
};

void TestTimeLine::wholeDayScale()
{
    Line l;
    QCOMPARE(l.line.xOf(l.line.dayStart()), 16.0);
    QCOMPARE(qRound(l.line.xOf(l.line.dayEnd())), 784);
    const std::vector<TimeLine::Tick> ticks = l.line.scaleTicks();
    QCOMPARE(ticks.size(), size_t(25));
    QStringList labels;
    for (size_t i = 0; i < ticks.size(); ++i) {
        QCOMPARE(ticks[i].x, 16 + 32 * int(i));
        QCOMPARE(ticks[i].height, i % 2 == 0 ? 12 : 9); // tall every second hour
        if (!ticks[i].label.isEmpty())
            labels << ticks[i].label;
    }
    QCOMPARE(labels, QStringList({"00:00", "04:00", "08:00", "12:00", "16:00", "20:00", "24:00"}));
    QCOMPARE(ticks.back().label, QStringLiteral("24:00"));
}

// From 1 to 240 by notches in the middle: each zoom takes the row of its
// place along the range, ticks follow the row's spacing and the labels
// step by the row's minutes.
void TestTimeLine::scaleRowsAndLabelsAtEveryZoomStep()
{
    struct Row {
        double below; // percent along 1..240
        int ticksPerHour;
        int labelMinutes;
    };
    const Row rows[] = {{0.5, 1, 240}, {1.5, 2, 120}, {4, 6, 60}, {8, 12, 30}, {30, 60, 10}, {75, 120, 5}, {1000, 360, 1}};
    Line l;
    QSet<int> seen;
    for (int step = 0; step < 100 && (step == 0 || l.line.zoom() < TimeLine::kMaxZoom || !seen.contains(6)); ++step) {
        if (step > 0)
            wheel(l.line, 400, 120);
        const double p = (double(l.line.zoom()) - 1) / 239 * 100;
        int row = 0;
        while (p >= rows[row].below)
            ++row;
        seen.insert(row);
        const TimeLine::TimeScale s = TimeLine::scaleFor(l.line.zoom());
        QCOMPARE(s.ticksPerHour, rows[row].ticksPerHour);
        QCOMPARE(s.labelStepMinutes, rows[row].labelMinutes);

        const double tickMs = double(kHour) / s.ticksPerHour;
        const std::vector<TimeLine::Tick> ticks = l.line.scaleTicks();
        QVERIFY2(ticks.size() > 2, qPrintable(QString::number(l.line.zoom())));
        QTime last;
        for (const TimeLine::Tick& t : ticks) {
            // Each tick stands on a whole tick time, within a pixel.
            const double ms = double(l.line.timeAt(t.x + 0.5) - l.line.dayStart());
            const double pxMs = double(kHour) * 24 / (l.line.contentWidth() - 32);
            QVERIFY(std::fabs(ms - std::round(ms / tickMs) * tickMs) <= pxMs);
            if (t.label.isEmpty() || t.label == QLatin1String("24:00"))
                continue;
            const QTime shown = QTime::fromString(t.label, QStringLiteral("HH:mm"));
            QVERIFY(shown.isValid());
            QVERIFY(std::fabs(ms - shown.msecsSinceStartOfDay()) <= pxMs);
            if (last.isValid())
                QCOMPARE(last.secsTo(shown), rows[row].labelMinutes * 60);
            last = shown;
        }
    }
    QCOMPARE(seen.size(), 7);
    QCOMPARE(l.line.zoom(), TimeLine::kMaxZoom);
    // At 240: a tick every 10 s, a label every minute.
    const TimeLine::TimeScale top = TimeLine::scaleFor(l.line.zoom());
    QCOMPARE(kHour / top.ticksPerHour, int64_t(10000));
    QCOMPARE(top.labelPeriod * kHour / top.ticksPerHour, int64_t(60000));
}

void TestTimeLine::wheelZoomsAroundThePointer()
{
    Line l;
    const int64_t under = l.line.timeAt(300);
    wheel(l.line, 300, 120);
    QCOMPARE(l.line.zoom(), 1.125f);
    QCOMPARE(l.line.contentWidth(), 900);
    // The offset is whole pixels: the time under the pointer moves by less than one.
    const double pxMs = double(kHour) * 24 / (l.line.contentWidth() - 32);
    QVERIFY(std::llabs(l.line.timeAt(300) - under) <= int64_t(pxMs));
    wheel(l.line, 300, -120);
    QCOMPARE(l.line.zoom(), 1.0f);
    QCOMPARE(l.line.offset(), 0);
    QCOMPARE(l.line.contentWidth(), kWidth);

    // Near an edge the view also shifts 16 pixels toward that edge's times.
    for (int i = 0; i < 6; ++i)
        wheel(l.line, 400, 120);
    const int offset = l.line.offset();
    const float zoom = l.line.zoom();
    wheel(l.line, 790, 120);
    const double ratio = double(l.line.zoom()) / double(zoom);
    QCOMPARE(l.line.offset(), int(790 - (790 - offset) * ratio) - 16);
    // A resize shows the whole day again.
    l.line.resize(600, 40);
    QTRY_COMPARE(l.line.contentWidth(), 600);
    QCOMPARE(l.line.zoom(), 1.0f);
    QCOMPARE(l.line.offset(), 0);
}

// Touchpads send small deltas: they add up to a notch of their own sign.
void TestTimeLine::wheelAddsUpSmallSteps()
{
    Line l;
    wheel(l.line, 400, 0);
    QCOMPARE(l.line.zoom(), 1.0f);
    for (int i = 0; i < 3; ++i) {
        wheel(l.line, 400, 40);
        QCOMPARE(l.line.zoom(), i < 2 ? 1.0f : 1.125f);
    }
    for (int i = 0; i < 4; ++i)
        wheel(l.line, 400, -30);
    QCOMPARE(l.line.zoom(), 1.0f);
    wheel(l.line, 400, 240); // two notches at once
    QVERIFY(l.line.zoom() > 1.2f);
}

void TestTimeLine::zoomStopsAtItsLimitsAndStaysInTheDay()
{
    Line l;
    for (int x : {5, 795, 400}) {
        for (int i = 0; i < 60; ++i) {
            wheel(l.line, x, 120);
            QVERIFY(l.line.zoom() <= TimeLine::kMaxZoom);
            QVERIFY(l.line.offset() <= 0);
            QVERIFY(l.line.offset() + l.line.contentWidth() >= kWidth);
        }
        QCOMPARE(l.line.zoom(), TimeLine::kMaxZoom);
        for (int i = 0; i < 60; ++i)
            wheel(l.line, x, -120);
        QCOMPARE(l.line.zoom(), 1.0f);
        QCOMPARE(l.line.offset(), 0);
        QCOMPARE(l.line.contentWidth(), kWidth);
    }
}

void TestTimeLine::clicksAndSeeksChooseRecords()
{
    Line l;
    // 10:00-11:00 and 10:30-12:00 overlap; 14:00-15:00 after a gap.
    const std::vector<ArchiveRecordPtr> recs = {record(l.at(10), kHour), record(l.at(10, 30), 90 * 60000),
                                                record(l.at(14), kHour)};
    l.line.setRecords(recs);
    QCOMPARE(l.line.cursorTime(), l.at(10));
    QSignalSpy chosen(&l.line, &TimeLine::recordSelected);
    QSignalSpy none(&l.line, &TimeLine::recordNotFound);
    struct Case {
        int64_t t;
        int index; // -1: nothing
    };
    const Case cases[] = {{l.at(10, 45), 0}, {l.at(11, 15), 1}, {l.at(13), -1}, {l.at(14, 30), 2}, {l.at(15), -1}};
    for (const Case& c : cases) {
        chosen.clear();
        const int x = int(std::ceil(l.line.xOf(c.t)));
        QTest::mouseClick(&l.line, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
        QTest::mouseClick(&l.line, Qt::RightButton, Qt::NoModifier, QPoint(x, 20));
        QCOMPARE(chosen.size(), c.index < 0 ? 0 : 1);
        if (c.index >= 0) {
            QCOMPARE(chosen[0][1].toInt(), c.index);
            // The clicked time, not the record's start.
            QCOMPARE(chosen[0][2].value<int64_t>(), l.line.timeAt(x));
        }
        chosen.clear();
        l.line.seek(c.t);
        QCOMPARE(chosen.size(), c.index < 0 ? 0 : 1);
        if (c.index >= 0)
            QCOMPARE(chosen[0][2].value<int64_t>(), c.t);
    }
    QCOMPARE(none.size(), 2);
    QCOMPARE(l.line.maxEnd(), l.at(15));
    QCOMPARE(l.line.recordBefore(0), ArchiveRecordPtr());
    QCOMPARE(l.line.recordAfter(2), ArchiveRecordPtr());
    QCOMPARE(l.line.recordAfter(1), recs[2]);
    l.line.clear();
    QCOMPARE(l.line.cursorTime(), int64_t(0));
    QVERIFY(!l.line.firstRecord());
}

void TestTimeLine::paintShowsRecordsAndCursor()
{
    Line l;
    // A coloured record without a clip is drawn in the line's own colour.
    l.line.setRecords({record(l.at(2), 2 * kHour, 0x00FF00), record(l.at(8), 2 * kHour, 0x00FF00, l.at(8))});
    l.line.setCursorColor(0xFF0000);
    auto colourAt = [&](int64_t t) {
        return QColor(l.line.grab().toImage().pixel(int(l.line.xOf(t)) + 2, 35)).rgb() & 0xFFFFFF;
    };
    QCOMPARE(colourAt(l.at(3)), 0x0000FFu);
    QCOMPARE(colourAt(l.at(9)), 0x00FF00u);
    QCOMPARE(colourAt(l.at(6)), 0xF0F0F0u);
    l.line.setCursorTime(l.at(18));
    const QImage shot = l.line.grab().toImage();
    QCOMPARE(QColor(shot.pixel(int(l.line.xOf(l.at(18))), 35)).rgb() & 0xFFFFFF, 0xFF0000u);
    // The next day's time draws no cursor.
    l.line.setCursorTime(l.line.dayEnd() + 1);
    const QImage after = l.line.grab().toImage();
    for (int x = 0; x < kWidth; ++x)
        QVERIFY((QColor(after.pixel(x, 35)).rgb() & 0xFFFFFF) != 0xFF0000u);
}

// The window sets the cursor at every tick of its repaint timer: the line
// repaints only when the cursor lands on another column, enters or leaves
// the view, or what else it draws changed.
void TestTimeLine::repaintsOnlyWhenWhatItDrawsChanged()
{
    Line l;
    PaintCounter paints;
    paints.watch(&l.line);
    auto paintsOf = [&](const std::function<void()>& change) {
        QCoreApplication::processEvents();
        paints.reset();
        change();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return paints.all();
    };
    // At 800 pixels a column is 112.5 s of the day; 10:00 is column 336.
    const int64_t ten = l.at(10);
    struct Step {
        const char* what;
        std::function<void()> change;
        int paints;
    };
    const Step steps[] = {
        {"the cursor comes into the day", [&] { l.line.setCursorTime(ten); }, 1},
        {"the same time again", [&] { l.line.setCursorTime(ten); }, 0},
        {"on within its column", [&] { for (int s = 1; s <= 100; ++s) l.line.setCursorTime(ten + s * 1000); }, 0},
        {"the next column", [&] { l.line.setCursorTime(ten + 113 * 1000); }, 1},
        {"the same colour", [&] { l.line.setCursorColor(l.line.cursorColor()); }, 0},
        {"another colour", [&] { l.line.setCursorColor(0x00FF00); }, 1},
        {"another hour of the same day", [&] { l.line.setDate(l.at(20)); }, 0},
        {"the next day", [&] { l.line.setDate(l.at(36)); }, 1},
        {"on outside the day", [&] { l.line.setCursorTime(ten + 3600 * 1000); }, 0},
        {"records", [&] { l.line.setRecords({record(l.line.dayStart(), kHour)}); }, 1},
        {"a zoom", [&] { wheel(l.line, 400, 120); }, 1},
        {"cleared", [&] { l.line.clear(); }, 1},
    };
    for (const Step& step : steps)
        QVERIFY2(paintsOf(step.change) == step.paints, step.what);

    // A paint of part of the line leaves the cursor's column in doubt: the
    // next time repaints, even in the same column.
    l.line.setCursorTime(l.line.dayStart() + kHour);
    QCoreApplication::processEvents();
    l.line.repaint(0, 0, 10, 10);
    QCOMPARE(paintsOf([&] { l.line.setCursorTime(l.line.dayStart() + kHour); }), 1);
}

QTEST_MAIN(TestTimeLine)
#include "tst_timeline.moc"
