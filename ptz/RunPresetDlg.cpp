/*
 * Supplies the form and the command builder to NumberedPresetDlg's setUpForm() and
 * sendForChosen().
 */
#include "ptz/RunPresetDlg.h"

#include "ptz/PtzCommands.h"

#include "ui_RunPresetDlg.h"

RunPresetDlg::RunPresetDlg(QWidget* parent)
    : NumberedPresetDlg(parent), ui(new Ui::RunPresetDlg)
{
    ui->setupUi(this);
    // Needs setupUi() first, which creates these widgets.
    setUpForm(ui->m_cbxPreset, ui->m_btnClose);
}

RunPresetDlg::~RunPresetDlg()
{
    delete ui;
}

void RunPresetDlg::on_m_btnRun_clicked()
{
    sendForChosen(&PtzCommands::callPreset);
}
