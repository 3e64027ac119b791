/*
 * Draws one tab or page label of the configuration window from five QLabels, four as border lines
 * and one for the text. The id decides which layout setLabelGeometry uses, which line is black and
 * which event enterEvent posts to the parent widget. Text colour and font size show the state: 10
 * points normally, 12 while hovered.
 */
#include "config/QSysConfigLabel.h"

#include "common/KorvanaEvent.h"
#include "common/UiHelpers.h"

#include "ui_QSysConfigLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>

namespace {

const QColor kUnselectedText(28, 169, 54);
const QColor kHoverText(236, 108, 0);

QFont labelFont(int points)
{
    QFont font(QStringLiteral("Timers"), points);
    font.setWeight(75);
    font.setItalic(false);
    return font;
}

// Works on a copy of the label's palette, so its other colours are kept.
void setTextBrush(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setBrush(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The ids whose labels are laid out as tabs or pages; 9 is in neither, as
// the GB28181 page only ever comes to a renumbered page label.
bool laidOutAsPage(int id)
{
    switch (id) {
    case 1: case 2: case 3: case 5: case 6: case 8: case 11: case 13: case 14: case 16: case 17:
        return true;
    default:
        return false;
    }
}

} // namespace

QSysConfigLabel::QSysConfigLabel(int id, QString text, QString text2, QString text3, QWidget* parent)
    : QWidget(parent), ui(new Ui::QSysConfigLabel), m_target(parent), m_id(id), m_text(text),
      m_text2(text2), m_text3(text3)
{
    ui->setupUi(this);
    for (QLabel* label : {ui->m_LabelTextLeft, ui->m_LabelTextTop, ui->m_LabelTextRight,
                          ui->m_LabelTextDown, ui->m_LabelText})
        label->setText(tr(""));
    setBackgroundColour(this, QColor(235, 235, 235));
    ui->m_LabelText->setFont(labelFont(10));
    ui->m_LabelText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui->m_LabelText->setText(m_text);
    setTextBrush(ui->m_LabelText, kUnselectedText);
}

QSysConfigLabel::~QSysConfigLabel()
{
    delete ui;
}

// Together with isPageId this divides the ids 0 to 17: each belongs to exactly one of the two, and
// other ids to neither.
bool QSysConfigLabel::isTabId(int id)
{
    switch (id) {
    case 0: case 4: case 7: case 10: case 12: case 15:
        return true;
    default:
        return false;
    }
}

bool QSysConfigLabel::isPageId(int id)
{
    // Id 9 counts as a page for the hover event, while setLabelGeometry places no lines or text
    // for it.
    return id == 9 || laidOutAsPage(id);
}

void QSysConfigLabel::setLabelGeometry(int x, int y, int w, int h)
{
    setGeometry(x, y, w, h);
    auto place = [](QLabel* label, int x1, int y1, int x2, int y2) {
        // A QRect built from two points includes both corners, hence the "- 1" and "- 2". With w
        // 100 and h 30, a tab's left line runs from y 1 to 28 and is one pixel wide, and the text
        // fills 98 by 28.
        label->setGeometry(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    };
    if (isTabId(m_id)) {
        // On a tab the top and bottom lines take the corners, so its black bottom line spans the
        // full width.
        place(ui->m_LabelTextLeft, 0, 1, 0, h - 2);
        place(ui->m_LabelTextTop, 0, 0, w - 1, 0);
        place(ui->m_LabelTextRight, w - 1, 1, w - 1, h - 2);
        place(ui->m_LabelTextDown, 0, h - 1, w - 1, h - 1);
        place(ui->m_LabelText, 1, 1, w - 2, h - 2);
    } else if (laidOutAsPage(m_id)) {
        // On a page the left and right lines take the corners, so its black right line spans the
        // full height.
        place(ui->m_LabelTextLeft, 0, 0, 0, h - 1);
        place(ui->m_LabelTextTop, 1, 0, w - 2, 0);
        place(ui->m_LabelTextRight, w - 1, 0, w - 1, h - 1);
        place(ui->m_LabelTextDown, 1, h - 1, w - 2, h - 1);
        place(ui->m_LabelText, 1, 1, w - 2, h - 2);
    }
    // Tabs get a black bottom line and pages a black right one; ids 4, 5, 6 and 9 keep the line
    // colours they had.
    switch (m_id) {
    case 0: case 7: case 10: case 12: case 15:
        setBorderColor(false, false, false, true);
        break;
    case 1: case 2: case 3: case 8: case 11: case 13: case 14: case 16: case 17:
        setBorderColor(false, false, true, false);
        break;
    default:
        break;
    }
}

void QSysConfigLabel::setBorderColor(bool left, bool top, bool right, bool bottom)
{
    QPalette pal;
    const std::pair<QLabel*, bool> lines[] = {{ui->m_LabelTextLeft, left},
                                              {ui->m_LabelTextTop, top},
                                              {ui->m_LabelTextRight, right},
                                              {ui->m_LabelTextDown, bottom}};
    for (const auto& line : lines) {
        // The one palette is reused for all four lines; each pass overwrites the brush, and
        // setPalette gives the label its own copy.
        pal.setBrush(QPalette::Window, line.second ? QColor(0, 0, 0) : QColor(255, 255, 255));
        line.first->setPalette(pal);
        // Without this the label would not paint its Window brush, and the line would stay
        // invisible.
        line.first->setAutoFillBackground(true);
    }
}

void QSysConfigLabel::setTextColor(const QColor& colour)
{
    setTextBrush(ui->m_LabelText, colour);
    // Also undoes the larger hover font, so setting a colour returns the label to its normal size.
    ui->m_LabelText->setFont(labelFont(10));
}

void QSysConfigLabel::setText(const QString& text)
{
    m_text = text;
    ui->m_LabelText->setText(text);
}

void QSysConfigLabel::setId(int id)
{
    // Only the number changes: hover events use it at once, but the lines and their colours follow
    // at the next setLabelGeometry.
    m_id = id;
}

void QSysConfigLabel::enterEvent(QEvent* event)
{
    if (event->type() != QEvent::Enter)
        return;
    // The events are posted, not sent, so the target handles them after this function has
    // returned, and Qt deletes them afterwards. An id that is neither tab nor page posts nothing.
    if (m_target) {
        if (isTabId(m_id))
            QCoreApplication::postEvent(m_target,
                                        new KorvanaEvent(KorvanaEvent::ConfigTabHover, quintptr(m_id), 0));
        else if (isPageId(m_id))
            QCoreApplication::postEvent(m_target,
                                        new KorvanaEvent(KorvanaEvent::ConfigPageHover, quintptr(m_id), 0));
    }
    // Applied for any id and also without a target; setTextColor brings the normal font back.
    setTextBrush(ui->m_LabelText, kHoverText);
    ui->m_LabelText->setFont(labelFont(12));
}
