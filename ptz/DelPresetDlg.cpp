/*
 * Fills the delete form through the shared base and, on the delete click, sends clearPreset for
 * the chosen number.
 */
#include "ptz/DelPresetDlg.h"

#include "ptz/PtzCommands.h"

#include "ui_DelPresetDlg.h"

DelPresetDlg::DelPresetDlg(QWidget* parent)
    : NumberedPresetDlg(parent), ui(new Ui::DelPresetDlg)
{
    ui->setupUi(this);
    setUpForm(ui->m_cbxPreset, ui->m_btnClose);
}

DelPresetDlg::~DelPresetDlg()
{
    delete ui;
}

void DelPresetDlg::on_m_btnDel_clicked()
{
    sendForChosen(&PtzCommands::clearPreset);
}
