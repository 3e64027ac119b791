/*
 * Declares the delete dialog, which adds only its own form and one button slot to the
 * numbered-preset base.
 */
#ifndef DELPRESETDLG_H
#define DELPRESETDLG_H

#include "ptz/NumberedPresetDlg.h"

namespace Ui {
class DelPresetDlg;
}

// Deletes a preset by number.
class DelPresetDlg : public NumberedPresetDlg {
    Q_OBJECT
public:
    explicit DelPresetDlg(QWidget* parent);
    ~DelPresetDlg() override;

public slots:
    void on_m_btnDel_clicked();

private:
    Ui::DelPresetDlg* ui;
};

#endif // DELPRESETDLG_H
