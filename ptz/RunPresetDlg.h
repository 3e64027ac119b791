/*
 * Adds a form and a run slot to the numbered-preset dialog.
 */
#ifndef RUNPRESETDLG_H
#define RUNPRESETDLG_H

#include "ptz/NumberedPresetDlg.h"

namespace Ui {
class RunPresetDlg;
}

// Calls a preset by number.
class RunPresetDlg : public NumberedPresetDlg {
    Q_OBJECT
public:
    explicit RunPresetDlg(QWidget* parent);
    ~RunPresetDlg() override;

public slots:
    // setupUi() connects by this name; renaming cuts the button off.
    void on_m_btnRun_clicked();

private:
    Ui::RunPresetDlg* ui;
};

#endif // RUNPRESETDLG_H
