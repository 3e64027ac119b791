/*
 * Builds the console bar, places its buttons and turns clicks into actions. Split and full-screen
 * clicks travel to the page as posted events and are handled later from the event loop, while stop
 * and patrol call the page's grid directly. Split buttons are found by position: kSplits and
 * m_splitButtons run in parallel, and both the full and the reduced layout count places from the
 * right edge.
 */
#include "liveview/MainViewConsoleForm.h"

#include "common/KorvanaEvent.h"
#include "common/UiHelpers.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"

#include "ui_MainViewConsoleForm.h"

#include <QCoreApplication>

namespace {

// The split counts of the buttons, left to right.
constexpr int kSplits[MainViewConsoleForm::kSplitButtons] = {1, 4, 6, 8, 9, 10,
                                                             13, 16, 25, 36, 49, 64};
constexpr int kButtonSize = 24;
constexpr int kButtonY = 3;
// A button's 24 pixels plus a gap of 4; the fixed positions at the left end of the bar follow the
// same step.
constexpr int kButtonStep = 28;
// The rightmost split button's left edge, from the bar's right edge.
constexpr int kRightmost = 39;

// The name comes without its ending: mvc_4 gives mvc_4.png as the first image and mvc_4A.png as
// the other two.
void dressButton(QPushButton* button, const QString& name)
{
    const QString active = name + QStringLiteral("A.png");
    setButtonImages(button, name + QStringLiteral(".png"), active, active);
}

} // namespace

MainViewConsoleForm::MainViewConsoleForm(MainView* page)
    : QWidget(page), m_page(page), ui(new Ui::MainViewConsoleForm)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(235, 235, 235));
    // The order must match kSplits, because the loop below and the lookups pair both arrays by
    // index. A button out of place would get another split's picture and be kept or hidden for the
    // wrong count.
    QPushButton* const splits[kSplitButtons] = {ui->m_btn1,  ui->m_btn4,  ui->m_btn6,
                                                ui->m_btn8,  ui->m_btn9,  ui->m_btn10,
                                                ui->m_btn13, ui->m_btn16, ui->m_btn25,
                                                ui->m_btn36, ui->m_btn49, ui->m_btn64};
    for (int i = 0; i < kSplitButtons; ++i) {
        m_splitButtons[i] = splits[i];
        dressButton(splits[i], QStringLiteral("mvc_%1").arg(kSplits[i]));
    }
    dressButton(ui->m_btnFull, QStringLiteral("mvc_full"));
    dressButton(ui->m_btnStop, QStringLiteral("mvc_stop"));
    dressButton(ui->m_btnPatrol, QStringLiteral("mvc_patrol"));
    dressButton(ui->m_btnRecord, QStringLiteral("mvc_record"));
    ui->m_btnFull->setToolTip(tr("Full screen"));
    ui->m_btnStop->setToolTip(tr("Stop All"));
    ui->m_btnPatrol->setToolTip(tr("Start Patrol"));
    ui->m_btnRecord->hide();

    QPalette pal = ui->m_labPatrol->palette();
    pal.setColor(QPalette::WindowText, QColor(28, 169, 54));
    ui->m_labPatrol->setPalette(pal);
    QFont font(QStringLiteral("Timers"), 10);
    font.setBold(true);
    ui->m_labPatrol->setFont(font);
    ui->m_labPatrol->hide();
}

MainViewConsoleForm::~MainViewConsoleForm()
{
    delete ui;
}

// Only an exact count matches: 9 finds its button, 5 gives null, so callers have to check the
// result.
QPushButton* MainViewConsoleForm::splitButton(int split) const
{
    for (int i = 0; i < kSplitButtons; ++i) {
        if (kSplits[i] == split)
            return m_splitButtons[i];
    }
    return nullptr;
}

void MainViewConsoleForm::relayout()
{
    ui->m_btnFull->setGeometry(15, kButtonY, kButtonSize, kButtonSize);
    ui->m_btnStop->setGeometry(43, kButtonY, kButtonSize, kButtonSize);
    ui->m_btnPatrol->setGeometry(71, kButtonY, kButtonSize, kButtonSize);
    // Placing the button does not show it, so it stays hidden as the constructor left it.
    ui->m_btnRecord->setGeometry(99, kButtonY, kButtonSize, kButtonSize);
    // Every split button goes back to its place in the full bar.
    for (int i = 0; i < kSplitButtons; ++i) {
        // Steps from the last button: 0 for i = 11, 11 for i = 0. In a bar 800 wide the last
        // button starts at 761 and the first at 453.
        const int fromRight = kSplitButtons - 1 - i;
        m_splitButtons[i]->setGeometry(width() - kRightmost - kButtonStep * fromRight, kButtonY,
                                       kButtonSize, kButtonSize);
    }
}

// Shows the split buttons up to largest, closed up against the right edge, and hides the rest. The
// channels value does not affect the placing; it is only remembered.
void MainViewConsoleForm::keepSplitsUpTo(int largest, int channels)
{
    m_chosenLayout = channels;
    int kept = 0;
    // Stopping at the first larger count relies on kSplits being in ascending order. For largest =
    // 10 the loop passes 1, 4, 6, 8, 9 and 10, so kept ends at 6.
    while (kept < kSplitButtons && kSplits[kept] <= largest)
        ++kept;
    for (int i = 0; i < kSplitButtons; ++i) {
        QPushButton* button = m_splitButtons[i];
        if (i >= kept) {
            button->hide();
            continue;
        }
        // Counted from the last kept button, so that hidden ones leave no gap at the right: with 6
        // kept and a width of 800, the 10 button starts at 761 and the 1 button at 621.
        const int fromRight = kept - 1 - i;
        button->setGeometry(width() - kRightmost - kButtonStep * fromRight, kButtonY, kButtonSize,
                            kButtonSize);
        // An earlier call with a smaller limit may have hidden this button.
        button->show();
    }
}

void MainViewConsoleForm::layoutFor4Channels() { keepSplitsUpTo(4, 4); }
void MainViewConsoleForm::layoutFor6Channels() { keepSplitsUpTo(6, 6); }
// An 8-channel recorder keeps the 9 split as well.
void MainViewConsoleForm::layoutFor8Channels() { keepSplitsUpTo(9, 8); }
void MainViewConsoleForm::layoutFor10Channels() { keepSplitsUpTo(10, 10); }
void MainViewConsoleForm::layoutFor16Channels() { keepSplitsUpTo(16, 16); }
void MainViewConsoleForm::layoutFor25Channels() { keepSplitsUpTo(25, 25); }
void MainViewConsoleForm::layoutFor36Channels() { keepSplitsUpTo(36, 36); }
void MainViewConsoleForm::layoutFor49Channels() { keepSplitsUpTo(49, 49); }
void MainViewConsoleForm::layoutFor64Channels() { keepSplitsUpTo(64, 64); }

// The event must come from the heap, since postEvent takes ownership and deletes it after
// delivery. The call returns at once; MainView::customEvent acts on the value later.
void MainViewConsoleForm::postToPage(int type, int value)
{
    if (m_page)
        QCoreApplication::postEvent(m_page, new KorvanaEvent(type, quintptr(value), 0));
}

void MainViewConsoleForm::on_m_btn1_clicked() { postToPage(KorvanaEvent::SplitCount, 1); }
void MainViewConsoleForm::on_m_btn4_clicked() { postToPage(KorvanaEvent::SplitCount, 4); }
void MainViewConsoleForm::on_m_btn6_clicked() { postToPage(KorvanaEvent::SplitCount, 6); }
void MainViewConsoleForm::on_m_btn8_clicked() { postToPage(KorvanaEvent::SplitCount, 8); }
void MainViewConsoleForm::on_m_btn9_clicked() { postToPage(KorvanaEvent::SplitCount, 9); }
void MainViewConsoleForm::on_m_btn10_clicked() { postToPage(KorvanaEvent::SplitCount, 10); }
void MainViewConsoleForm::on_m_btn13_clicked() { postToPage(KorvanaEvent::SplitCount, 13); }
void MainViewConsoleForm::on_m_btn16_clicked() { postToPage(KorvanaEvent::SplitCount, 16); }
void MainViewConsoleForm::on_m_btn25_clicked() { postToPage(KorvanaEvent::SplitCount, 25); }
void MainViewConsoleForm::on_m_btn36_clicked() { postToPage(KorvanaEvent::SplitCount, 36); }
void MainViewConsoleForm::on_m_btn49_clicked() { postToPage(KorvanaEvent::SplitCount, 49); }
void MainViewConsoleForm::on_m_btn64_clicked() { postToPage(KorvanaEvent::SplitCount, 64); }

void MainViewConsoleForm::on_m_btnFull_clicked()
{
    // The value is fixed at 1, so this button only enters full screen; a second click while the
    // full-screen grid exists changes nothing.
    postToPage(KorvanaEvent::FullScreen, 1);
}

void MainViewConsoleForm::on_m_btnStop_clicked()
{
    // Reaches the page's own grid, not the separate one that full screen uses.
    if (m_page)
        m_page->videoWidget()->stopAll();
}

// One button both starts and stops, and m_patrolling alone decides which. The flag, label, images
// and tooltip change together even when there is no grid to call, so they must be kept in step in
// both branches.
void MainViewConsoleForm::on_m_btnPatrol_clicked()
{
    MainviewVideoWidget* grid = m_page ? m_page->videoWidget() : nullptr;
    if (m_patrolling) {
        m_patrolling = false;
        ui->m_labPatrol->hide();
        dressButton(ui->m_btnPatrol, QStringLiteral("mvc_patrol"));
        if (grid)
            grid->stopPatrol();
        ui->m_btnPatrol->setToolTip(tr("Start Patrol"));
    } else {
        m_patrolling = true;
        ui->m_labPatrol->show();
        const QString active = QStringLiteral("mvc_patrolA.png");
        // The active image fills all three places, so the button keeps that look until dressButton
        // restores the normal set on stop.
        setButtonImages(ui->m_btnPatrol, active, active, active);
        if (grid)
            grid->startPatrol();
        ui->m_btnPatrol->setToolTip(tr("Stop Patrol"));
    }
}
