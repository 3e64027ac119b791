#include "liveview/MainViewConsoleForm.h"

#include "common/UiHelpers.h"
#include "liveview/MainView.h"

#include "ui_MainViewConsoleForm.h"

MainViewConsoleForm::MainViewConsoleForm(MainView* page)
    : QWidget(page), ui(new Ui::MainViewConsoleForm), m_page(page)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(235, 235, 235));
}

MainViewConsoleForm::~MainViewConsoleForm()
{
    delete ui;
}

// The buttons these layouts place come with the live view; the choice is
// kept for it.
void MainViewConsoleForm::relayout() {}
void MainViewConsoleForm::layoutFor4Channels() { m_chosenLayout = 4; }
void MainViewConsoleForm::layoutFor6Channels() { m_chosenLayout = 6; }
void MainViewConsoleForm::layoutFor8Channels() { m_chosenLayout = 8; }
void MainViewConsoleForm::layoutFor10Channels() { m_chosenLayout = 10; }
void MainViewConsoleForm::layoutFor16Channels() { m_chosenLayout = 16; }
void MainViewConsoleForm::layoutFor25Channels() { m_chosenLayout = 25; }
void MainViewConsoleForm::layoutFor36Channels() { m_chosenLayout = 36; }
void MainViewConsoleForm::layoutFor49Channels() { m_chosenLayout = 49; }
void MainViewConsoleForm::layoutFor64Channels() { m_chosenLayout = 64; }
