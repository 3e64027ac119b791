/*
 * Shows and writes a recorder's clock, time zone, date format and daylight-saving rule. The shown
 * time runs on by itself: runFrom stores a base time with the PC's clock at that moment,
 * runningTime adds what has passed since, and a single-shot timer refreshes the field at each
 * whole second. An edit by the user stops this, and a reply with a time or a successful save
 * starts it again. A change of zone moves the shown time by the difference of the two offsets.
 * Rows of the combo boxes are exchanged with TimeConfigXml as plain numbers, so the order of the
 * text tables matters.
 */
#include "config/QSysCnfTimeSetting.h"

#include "common/DvrConfigWriter.h"
#include "common/SeamTimer.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/TimeConfigXml.h"
#include "device/DeviceRecord.h"

#include "ui_QSysCnfTimeSetting.h"

#include <QAbstractItemView>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// The position in this table is the zone number read from the reply and written back, so entries
// must keep their places: row 0 is GMT, row 13 is +08:00, and the western zones start at row 20
// with -12:00. buildZoneOffsets cuts the offset out of the translated name, between the first T
// and the closing bracket, so a translation has to keep the "(GMT+08:00)" part.
const char* const kZoneNames[TimeConfigXml::kZones] = {
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT)Dublin,London,Lisbon,Casablanca"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+01:00)Amsterdam,Berlin,Madrid,Paris,Rome"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+02:00)Athens,Jerusalem,Cairo,South Africa,Warsaw"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+03:00)Baghdad,Kuwait,Riyadh,Moscow"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+03:30)Tehran"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+04:00)Caucasian standard time,Abu Dhabi,Baku"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+4:30)Kabul"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+05:00)in Fort Ye Catherine,Islamabad,Karachi"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+05:30)Mumbai,Calcutta,Madras,New Delhi"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+05:45)Kathmandu"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+06:00)Almaty,Colombo Dhaka,Novosibirsk"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+06:30)Yangon"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+07:00)Bangkok,Hanoi,Jakarta"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+08:00)Beijing,Kuala Lumpur,Singapore"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+09:00)Osaka,Sapporo,Seoul,Tokyo,Yakutsk"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+09:30)Adelaide,Darwin"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+10:00)Canberra,Guam,Melbourne,Sydney,Vladivostok"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+11:00)Magadan,New Caledonia,Solomon Islands"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+12:00)Oakland,Wellington,Fiji,Marshall Islands"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT+13:00)Nukualofa,the Samoa Islands"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-12:00)on the west,Eniwetok"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-11:00)Midway Islands,Samoa Islands"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-10:00) Hawaii"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-9:00)Alaska"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-8:00)Pacific time(USA and Canada),Warner"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-7:00)mountain time(USA and Canada) Arizona"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-6:00)Central time(USA and Canada),Mexico City"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-5:00)Eastern time(U.S. and Canada),Bogota"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-4:30)Caracas"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-4:00)The Atlantic time(Canada),La Paz"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-3:30)Newfoundland"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-3:00)Brasilia,Buenos Aires,Georgetown"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting",
                      "(GMT-2:00)In the Atlantic,ascension islands, the island of St.Helena"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "(GMT-1:00)The fast islands,Cape Verde Islands"),
};

// Shown untranslated; the row, not the text, goes into the form.
const char* const kDateFormats[TimeConfigXml::kFormats] = {
    "YYYY-MM-DD W hh:mm:ss", "YYYY-MM-DD hh:mm:ss", "MM-DD-YYYY W hh:mm:ss", "MM-DD-YYYY hh:mm:ss"};

// QT_TRANSLATE_NOOP merely marks the texts for the translation files; addTexts looks them up under
// the same context at run time. Row 0 is January.
const char* const kMonths[12] = {
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "January"),  QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "February"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "March"),    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "April"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "May"),      QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "June"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "July"),     QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "August"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "September"), QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "October"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "November"), QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "December")};

// Five rows, the last standing for the final such weekday of a month rather than a fifth one.
const char* const kWeeks[5] = {
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "First"), QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Second"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Third"), QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "fourth"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Finally")};

// Monday is row 0 and Sunday row 6, the order DstRule's weekdayRow is shown by.
const char* const kWeekdays[7] = {
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Monday"),   QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Tuesday"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Wednesday"), QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Thursday"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Friday"),   QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Saturday"),
    QT_TRANSLATE_NOOP("QSysCnfTimeSetting", "Sunday")};

// Serves both as the field's display format and as the format of the time text in the written
// form, so a change here alters what the recorder receives.
const QString kShownFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kRuleTimeFormat = QStringLiteral("HH:mm");
// Must match the order in which the constructor adds "Delayed" (0) and "Advance" (1).
constexpr int kAdvanceRow = 1;
// Month and weekday a little wider than the others, for "September" and
// "Wednesday"; each still ends before the next field.
constexpr int kDstFieldWidths[4] = {86, 80, 90, 80};

// Shared by all pages of this class; while it is empty, pcNow reads the system clock.
QSysCnfTimeSetting::Clock g_clock;

QDateTime pcNow()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

// "+08:00" as seconds east of UTC; false for a text with neither sign.
bool offsetSeconds(const QString& text, int* seconds)
{
    if (!text.startsWith(QLatin1Char('+')) && !text.startsWith(QLatin1Char('-')))
        return false;
    // For "+05:45" the colon is at 3, so hours are 5, minutes 45 and the result (5 * 60 + 45) * 60
    // = 20700. The sign is applied to the whole sum at the end, so "-3:30" gives -12600 and not -3
    // hours plus 30 minutes.
    const int c = text.indexOf(QLatin1Char(':'));
    const int hours = text.mid(1, c - 1).toInt();
    const int minutes = c < 0 ? 0 : text.mid(c + 1).toInt();
    const int value = (hours * 60 + minutes) * 60;
    *seconds = text.startsWith(QLatin1Char('+')) ? value : -value;
    return true;
}

void addTexts(QComboBox* combo, const char* const* texts, int count)
{
    // The context is named by hand because this is a free function without the class's tr(); it
    // has to equal the one in the tables.
    for (int i = 0; i < count; ++i)
        combo->addItem(QCoreApplication::translate("QSysCnfTimeSetting", texts[i]));
}

} // namespace

QSysCnfTimeSetting::QSysCnfTimeSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfTimeSetting)
{
    ui->setupUi(this);
    for (QLabel* line : {ui->m_labelLine1, ui->m_labelLine2, ui->m_labelLine3}) {
        line->setText(QString());
        setBackgroundColour(line, QColor(180, 180, 180));
    }
    QFont bold = font();
    bold.setWeight(75);
    ui->m_Line1Title->setFont(bold);
    ui->m_checkBoxDST->setFont(bold);
    for (QLabel* label : {ui->m_labelDateFormate, ui->m_labelSystemTime, ui->m_labelTimezoneSet})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {ui->m_labelStartTime, ui->m_labelEndTime, ui->m_labelClockAdjust})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {ui->m_labelStartTimeHourMinute, ui->m_labelEndTimeHourMinute,
                          ui->m_labeClockAdjustMinute})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->m_StartTimeHourMinute->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->m_EndTimeHourMinute->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->m_checkBoxDST->setChecked(false);
    // Called directly, as the check box is not connected yet and was unchecked already, so no
    // signal would grey out the block.
    setDstWidgetsEnabled(false);

    for (const char* format : kDateFormats)
        ui->m_cbxDateFormate->addItem(QString::fromLatin1(format));
    ui->m_cbxDateFormate->setCurrentIndex(0);
    // The shown time is a wall clock of the recorder's zone, moved by plain
    // arithmetic: no daylight saving of this PC may shift it.
    ui->m_dateTimeEditSystemTime->setTimeSpec(Qt::UTC);
    ui->m_dateTimeEditSystemTime->setDisplayFormat(kShownFormat);
    m_clockTick = new SeamTimer(this);
    // Fires once per start; onClockTick sets it anew each time, so that it keeps to the whole
    // second instead of drifting.
    m_clockTick->setSingleShot(true);
    connect(m_clockTick, &SeamTimer::timeout, this, &QSysCnfTimeSetting::onClockTick);
    connect(ui->m_dateTimeEditSystemTime, &QDateTimeEdit::dateTimeChanged, this,
            &QSysCnfTimeSetting::onSystemTimeChanged);
    const QDateTime now = pcNow();
    // Takes the PC's date and time digits and labels them UTC without converting: 14:30 on a PC in
    // +08:00 is shown as 14:30, not as 06:30.
    runFrom(QDateTime(now.date(), now.time(), Qt::UTC));

    QStringList zones;
    for (const char* name : kZoneNames)
        zones << tr(name);
    ui->m_cbxTimezoneSet->addItems(zones);
    ui->m_cbxTimezoneSet->view()->setFixedWidth(450);
    // Needs the same list as the combo box, so that offset i belongs to row i.
    buildZoneOffsets(zones);

    for (QComboBox* month : {ui->m_StartTimeMonth, ui->m_EndTimeMonth})
        addTexts(month, kMonths, 12);
    for (QComboBox* week : {ui->m_StartTimeOrder, ui->m_EndTimeOrder})
        addTexts(week, kWeeks, 5);
    for (QComboBox* day : {ui->m_StartTimeWeek, ui->m_EndTimeWeek})
        addTexts(day, kWeekdays, 7);
    ui->m_StartTimeHourMinute->setDisplayFormat(kRuleTimeFormat);
    ui->m_EndTimeHourMinute->setDisplayFormat(kRuleTimeFormat);

    ui->m_cbxClockAdjust->addItem(tr("Delayed"));
    ui->m_cbxClockAdjust->addItem(tr("Advance"));
    // Two digits still allow up to 99; the limit of 60 is checked when saving.
    ui->m_lineEditAdjust->setMaxLength(2);
    ui->m_lineEditAdjust->setText(QStringLiteral("60"));
    ui->m_lineEditAdjust->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this));

    // Connected after the boxes are filled, because adding the first items changes the current
    // index and would already call onTimeZoneChanged.
    connect(ui->m_checkBoxDST, SIGNAL(stateChanged(int)), this, SLOT(DSTstateChanged(int)));
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    connect(ui->m_cbxTimezoneSet, SIGNAL(currentIndexChanged(int)), this, SLOT(onTimeZoneChanged()));
    hide();
}

QSysCnfTimeSetting::~QSysCnfTimeSetting() = default;

// Replaces the time source of pcNow. A running page keeps a base taken from the former clock, so
// this belongs before the page is built; otherwise the shown time jumps by the difference of the
// two clocks.
void QSysCnfTimeSetting::setClock(Clock clock)
{
    g_clock = std::move(clock);
}

// The base time and the PC's milliseconds are taken as a pair, and runningTime is right only while
// both belong together. They have to be set before scheduleTick, which already calculates with
// them.
void QSysCnfTimeSetting::runFrom(const QDateTime& shown)
{
    m_running = true;
    m_runBase = shown;
    m_runBaseAt = pcNow().toMSecsSinceEpoch();
    showTime(shown);
    scheduleTick();
}

// Silent, so that only the user's edits stop the running time.
void QSysCnfTimeSetting::showTime(const QDateTime& shown)
{
    const QSignalBlocker silent(ui->m_dateTimeEditSystemTime);
    ui->m_dateTimeEditSystemTime->setDateTime(shown);
}

// The milliseconds the PC's clock moved on since the base, whatever this
// PC's own zone or daylight saving does.
QDateTime QSysCnfTimeSetting::runningTime() const
{
    // With a base of 10:00:00 taken at 1000000 ms, a clock at 1005250 ms gives 10:00:05.250.
    // Counting from the base rather than adding a second per tick means that late ticks lose no
    // time.
    return m_runBase.addMSecs(pcNow().toMSecsSinceEpoch() - m_runBaseAt);
}

// At the next whole second of the shown time.
void QSysCnfTimeSetting::scheduleTick()
{
    // A shown time ending in .250 waits 750 ms, one ending in .000 a full 1000 ms; the wait is
    // never 0, so the timer cannot spin.
    m_clockTick->start(1000 - runningTime().time().msec());
}

// While the field has the focus its text stands still, but the timer is still restarted and the
// base still counts, so the first tick after the focus leaves catches up at once.
void QSysCnfTimeSetting::onClockTick()
{
    if (!m_running)
        return;
    // Not under the cursor of a user who is about to type.
    if (!ui->m_dateTimeEditSystemTime->hasFocus())
        showTime(runningTime());
    scheduleTick();
}

// Reached through dateTimeChanged, which showTime blocks for the page's own updates. From here on
// the field itself holds the time, and runningTime no longer applies.
void QSysCnfTimeSetting::onSystemTimeChanged()
{
    m_running = false;
    m_clockTick->stop();
}

void QSysCnfTimeSetting::initLayout()
{
    ui->m_Line1Title->setGeometry(50, 30, 200, 22);
    ui->m_labelLine1->setGeometry(50, 62, 600, 1);
    const int rows[3] = {72, 104, 136};
    QLabel* labels[3] = {ui->m_labelDateFormate, ui->m_labelSystemTime, ui->m_labelTimezoneSet};
    QWidget* fields[3] = {ui->m_cbxDateFormate, ui->m_dateTimeEditSystemTime, ui->m_cbxTimezoneSet};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setGeometry(100, rows[i], 96, 22);
        fields[i]->setGeometry(211, rows[i], 250, 22);
    }
    // Wide enough for the longest zone name, which it shows once chosen.
    ui->m_cbxTimezoneSet->resize(386, 22);
    ui->m_checkBoxDST->setGeometry(50, 168, 150, 22);
    // bottom() is the last row inside the box, 168 + 22 - 1 = 189, so the line lies at 189 + 1 +
    // 11 = 201.
    ui->m_labelLine2->setGeometry(50, ui->m_checkBoxDST->geometry().bottom() + 1 + 11, 600, 1);
    // The daylight-saving block: label, four fields, trailing label.
    const QList<QWidget*> dst = dstWidgets();
    const int fieldX[4] = {175, 270, 365, 460};
    // Each row takes six entries of dstWidgets: 0 to 5 for the start at y 210, 6 to 11 for the end
    // at y 242.
    for (int row = 0; row < 2; ++row) {
        const int y = 210 + 32 * row;
        dst[row * 6]->setGeometry(64, y, 96, 22);
        for (int f = 0; f < 4; ++f)
            dst[row * 6 + 1 + f]->setGeometry(fieldX[f], y, kDstFieldWidths[f], 22);
        dst[row * 6 + 5]->setGeometry(545, y, 60, 22);
    }
    ui->m_labelClockAdjust->setGeometry(64, 274, 96, 22);
    ui->m_cbxClockAdjust->setGeometry(175, 274, 80, 22);
    ui->m_lineEditAdjust->setGeometry(270, 274, 80, 22);
    ui->m_labeClockAdjustMinute->setGeometry(355, 274, 80, 22);
    ui->m_labelLine3->setGeometry(50, 316, 600, 1);
    // Follows the placing of the end time's field, whose x of 460 puts the button at 500.
    ui->m_btnSave->setGeometry(ui->m_EndTimeHourMinute->x() + 40, 326, 75, 23);
}

// The order is part of the contract with initLayout, which addresses the first twelve by index:
// label, month, week, weekday, time, trailing label, first for the start and then for the end. The
// four widgets of the clock shift come last and are placed by name.
QList<QWidget*> QSysCnfTimeSetting::dstWidgets() const
{
    return {ui->m_labelStartTime,       ui->m_StartTimeMonth,   ui->m_StartTimeOrder,
            ui->m_StartTimeWeek,        ui->m_StartTimeHourMinute, ui->m_labelStartTimeHourMinute,
            ui->m_labelEndTime,         ui->m_EndTimeMonth,     ui->m_EndTimeOrder,
            ui->m_EndTimeWeek,          ui->m_EndTimeHourMinute, ui->m_labelEndTimeHourMinute,
            ui->m_labelClockAdjust,     ui->m_cbxClockAdjust,   ui->m_lineEditAdjust,
            ui->m_labeClockAdjustMinute};
}

void QSysCnfTimeSetting::setDstWidgetsEnabled(bool enabled)
{
    for (QWidget* w : dstWidgets())
        w->setEnabled(enabled);
}

void QSysCnfTimeSetting::buildZoneOffsets(const QStringList& names)
{
    m_zoneOffsets.clear();
    // Row 0 is named "(GMT)" with nothing between T and bracket, so its offset is given here.
    m_zoneOffsets << QStringLiteral("+00:00");
    for (int i = 1; i < names.size(); ++i) {
        const int a = names[i].indexOf(QLatin1Char('T'));
        const int b = names[i].indexOf(QLatin1Char(')'));
        // In "(GMT+05:45)Kathmandu" T is at 3 and the bracket at 10, which cuts out "+05:45". A
        // name without these marks adds an empty text, which keeps the rows aligned and makes
        // offsetSeconds refuse it.
        m_zoneOffsets << (b > a && a >= 0 ? names[i].mid(a + 1, b - a - 1).trimmed() : QString());
    }
}

// Each part of the reply is optional, and a missing one leaves its widgets alone. The zone is
// handled before the time, and a reply that cannot be read returns before the settings are marked
// as read.
void QSysCnfTimeSetting::parseConfigXml(const char* xml)
{
    if (!windowDevice())
        return;
    const TimeConfigReply reply = TimeConfigXml::read(xml);
    if (!reply.valid)
        return;
    setSettingsRead();
    if (reply.zone) {
        // Stored first, so that the selection's change moves nothing.
        m_nZoneIndex = *reply.zone;
        ui->m_cbxTimezoneSet->setCurrentIndex(*reply.zone);
        ui->m_cbxTimezoneSet->update();
    }
    if (reply.format)
        ui->m_cbxDateFormate->setCurrentIndex(*reply.format);
    if (reply.time) {
        ui->m_dateTimeEditSystemTime->setDisplayFormat(kShownFormat);
        runFrom(*reply.time);
    }
    if (reply.dstEnabled) {
        ui->m_checkBoxDST->setChecked(*reply.dstEnabled);
        // Set explicitly as well, since setChecked emits nothing when the box already has that
        // state.
        setDstWidgetsEnabled(*reply.dstEnabled);
    }
    if (reply.advance) {
        ui->m_cbxClockAdjust->setCurrentIndex(*reply.advance ? kAdvanceRow : 0);
        ui->m_lineEditAdjust->setText(reply.adjustText);
    }
    if (reply.start)
        showRule(*reply.start, true);
    if (reply.end)
        showRule(*reply.end, false);
}

// A negative row or an invalid time marks a part the rule did not give, and the widget keeps its
// value. The rows go in the order month, week, weekday, the same order in which onSaveBtnClicked
// collects them.
void QSysCnfTimeSetting::showRule(const DstRule& rule, bool start)
{
    QComboBox* combos[3] = {start ? ui->m_StartTimeMonth : ui->m_EndTimeMonth,
                            start ? ui->m_StartTimeOrder : ui->m_EndTimeOrder,
                            start ? ui->m_StartTimeWeek : ui->m_EndTimeWeek};
    const int rows[3] = {rule.monthRow, rule.weekRow, rule.weekdayRow};
    for (int i = 0; i < 3; ++i)
        if (rows[i] >= 0)
            combos[i]->setCurrentIndex(rows[i]);
    QTimeEdit* edit = start ? ui->m_StartTimeHourMinute : ui->m_EndTimeHourMinute;
    edit->setDisplayFormat(kRuleTimeFormat);
    if (rule.time.isValid())
        edit->setTime(rule.time);
}

void QSysCnfTimeSetting::setDSTStartTime(const char* text)
{
    showRule(TimeConfigXml::rule(text), true);
}

void QSysCnfTimeSetting::setDSTEndTime(const char* text)
{
    showRule(TimeConfigXml::rule(text), false);
}

void QSysCnfTimeSetting::DSTstateChanged(int state)
{
    setDstWidgetsEnabled(state != 0);
}

// Moves the shown time so that it stays the same instant in the new zone: from +08:00 (28800) to
// +05:30 (19800) is -9000 seconds, so 10:00 becomes 07:30. m_nZoneIndex is the zone the shown time
// is in. If either offset cannot be read, time and m_nZoneIndex both stay, and the next change is
// reckoned from the last zone that was applied.
void QSysCnfTimeSetting::onTimeZoneChanged()
{
    const int next = ui->m_cbxTimezoneSet->currentIndex();
    if (next == m_nZoneIndex || next < 0)
        return;
    int from = 0;
    int to = 0;
    if (!offsetSeconds(m_zoneOffsets.value(m_nZoneIndex), &from)
        || !offsetSeconds(m_zoneOffsets.value(next), &to))
        return;
    // A running time gets a new base and runs on; one the user has typed is moved silently and
    // stays stopped.
    if (m_running)
        runFrom(runningTime().addSecs(to - from));
    else
        showTime(ui->m_dateTimeEditSystemTime->dateTime().addSecs(to - from));
    m_nZoneIndex = next;
}

void QSysCnfTimeSetting::onSaveBtnClicked()
{
    const QString hint = tr("Hint");
    if (!readyToWrite(hint, tr("Please Login Device First!"),
                      tr("The settings have not been read from the device yet!")))
        return;
    // The shift counts only with daylight saving on: a recorder may send 0
    // while it is off.
    const int adjust = ui->m_lineEditAdjust->text().toInt();
    // An empty or unreadable text converts to 0 and is caught here too. Together with the next
    // check this leaves 1 to 60 minutes.
    if (ui->m_checkBoxDST->isChecked() && adjust <= 0) {
        showHint(hint, tr("NVR clock adjustment can not be less than or equal to zero!"));
        return;
    }
    if (ui->m_checkBoxDST->isChecked() && adjust > 60) {
        showHint(hint, tr("NVR clock adjustment can not be greater than 60 minutes!"));
        return;
    }
    // Unedited, the field shows the clock as it is at this moment.
    if (m_running)
        showTime(runningTime());
    const int year = ui->m_dateTimeEditSystemTime->dateTime().date().year();
    // Accepts 1970 up to twenty years past the PC's year, so with a PC in 2024 the last one is
    // 2044. Nothing has been sent when this hint appears.
    if (year < 1970 || year > pcNow().date().year() + 20) {
        showHint(hint, tr("Time Config Fail!"));
        return;
    }
    TimeConfigForm form;
    form.zone = ui->m_cbxTimezoneSet->currentIndex();
    form.format = ui->m_cbxDateFormate->currentIndex();
    // The digits go out as shown, with no conversion, because the field is kept in UTC while it
    // holds the recorder's wall clock.
    form.time = ui->m_dateTimeEditSystemTime->dateTime().toString(kShownFormat);
    form.dstEnabled = ui->m_checkBoxDST->isChecked();
    form.advance = ui->m_cbxClockAdjust->currentIndex() == kAdvanceRow;
    form.adjust = ui->m_lineEditAdjust->text();
    const QComboBox* start[3] = {ui->m_StartTimeMonth, ui->m_StartTimeOrder, ui->m_StartTimeWeek};
    const QComboBox* end[3] = {ui->m_EndTimeMonth, ui->m_EndTimeOrder, ui->m_EndTimeWeek};
    for (int i = 0; i < 3; ++i) {
        form.startRows[i] = start[i]->currentIndex();
        form.endRows[i] = end[i]->currentIndex();
    }
    form.startTime = ui->m_StartTimeHourMinute->time().toString(kRuleTimeFormat);
    form.endTime = ui->m_EndTimeHourMinute->time().toString(kRuleTimeFormat);
    // The body is a temporary that lives until this statement ends, so its constData() is valid
    // during the call and must not be kept in a variable. A negative result means failure.
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(
        windowDevice()->loginHandle, 2525, TimeConfigXml::body(form).constData());
    // The recorder's clock runs on from what was written, and so does the field.
    if (result >= 0)
        runFrom(ui->m_dateTimeEditSystemTime->dateTime());
    // After a failure the running state is left as it was: an edited time stays in the field for
    // another try, an unedited one keeps ticking.
    showHint(hint, result < 0 ? tr("Config Fail") : tr("Config Success"));
}
