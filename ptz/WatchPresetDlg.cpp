/*
 * Shows the presets as rows and marks the watch position by a suffix in its row's text. setup()
 * fills the rows and asks the camera for the position; setGuard() takes the reported number and
 * moves the mark. The set and delete buttons send through PtzSender and change the mark only after
 * a call that returned 0. m_watchRow points to the marked row, and mark() and unmark() change it
 * together with the text.
 */
#include "ptz/WatchPresetDlg.h"

#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzCommands.h"
#include "ptz/PtzModalBox.h"
#include "ptz/PtzSender.h"

#include "ui_WatchPresetDlg.h"

#include <QMessageBox>
#include <QStandardItemModel>

WatchPresetDlg::WatchPresetDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), ui(new Ui::WatchPresetDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("preset set"));
    m_model = new QStandardItemModel(this);
    ui->m_listview->setModel(m_model);
    ui->m_listview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->m_listview->setFocus();
    // These slot names do not follow the pattern setupUi() connects by, so they are wired here.
    // The strings are checked at run time only: a renamed slot still compiles.
    connect(ui->m_btnGet, SIGNAL(clicked()), this, SLOT(on_GetBtnClicked()));
    connect(ui->m_btnCall, SIGNAL(clicked()), this, SLOT(on_CallBtnClicked()));
    connect(ui->m_btnSet, SIGNAL(clicked()), this, SLOT(on_SetBtnClicked()));
    connect(ui->m_btnDelete, SIGNAL(clicked()), this, SLOT(on_DeleteBtnClicked()));
}

WatchPresetDlg::~WatchPresetDlg()
{
    delete ui;
}

void WatchPresetDlg::setup(DeviceRecord* dev, VEC_PTZPRESET& list)
{
    // m_model->clear() deletes the items, so the pointer is dropped before it can dangle.
    m_watchRow = nullptr;
    if (!dev)
        return;
    m_device = dev;
    m_presets = list;
    m_model->clear();
    // Entry "5" becomes "Preset point:5" when untranslated; presetOfRow() later takes the preset
    // from behind the last ":".
    for (const QString& entry : PTZPresetWidget::shownEntries(m_presets))
        m_model->appendRow(new QStandardItem(tr("Preset point") + QLatin1Char(':') + entry));
    PtzSender::ptzControl(m_device, PtzCommands::query(PtzCommands::GetWatchGuard));
}

void WatchPresetDlg::unmark()
{
    if (!m_watchRow)
        return;
    const QString text = m_watchRow->text();
    const int paren = text.indexOf(QLatin1Char('('));
    // Turns "Preset point:5(watch postion)" back into "Preset point:5".
    if (paren >= 0)
        m_watchRow->setText(text.left(paren));
    m_watchRow = nullptr;
}

void WatchPresetDlg::mark(QStandardItem* row)
{
    m_watchRow = row;
    if (!row->text().contains(QLatin1Char('(')))
        row->setText(row->text() + QLatin1Char('(') + tr("watch postion") + QLatin1Char(')'));
}

void WatchPresetDlg::setGuard(int preset)
{
    // Comes first, so a number that no row has leaves m_watchRow null.
    unmark();
    // The row's own preset, compared whole: preset 1 is not the row of 12.
    const QString wanted = QString::number(preset);
    for (int i = 0; i < m_model->rowCount(); ++i) {
        QStandardItem* row = m_model->item(i);
        QString text = row->text();
        const int paren = text.indexOf(QLatin1Char('('));
        if (paren >= 0)
            text.truncate(paren);
        if (PTZPresetWidget::presetOfRow(text) == wanted) {
            mark(row);
            return;
        }
    }
}

void WatchPresetDlg::on_GetBtnClicked()
{
    if (m_device)
        m_lastResult = PtzSender::ptzControl(m_device, PtzCommands::query(PtzCommands::GetWatchGuard));
}

void WatchPresetDlg::on_CallBtnClicked()
{
    if (m_device)
        m_lastResult =
            PtzSender::ptzControl(m_device, PtzCommands::query(PtzCommands::CallWatchGuard));
}

void WatchPresetDlg::on_DeleteBtnClicked()
{
    if (!m_device)
        return;
    m_lastResult = PtzSender::ptzControl(m_device, PtzCommands::query(PtzCommands::DeleteWatchGuard));
    if (m_lastResult == 0)
        unmark();
}

void WatchPresetDlg::on_SetBtnClicked()
{
    const QModelIndexList selected = ui->m_listview->selectionModel()->selectedRows(0);
    if (selected.isEmpty()) {
        QMessageBox hint(QMessageBox::Information, tr("Hint"), tr("please select a preset point"),
                         QMessageBox::Ok, this);
        PtzModalBox::run(&hint);
        return;
    }
    // Has to run before the row's text is read: when the delete succeeds, unmark() strips the
    // suffix, possibly from this very row.
    on_DeleteBtnClicked();
    QStandardItem* row = m_model->itemFromIndex(selected.first());
    QString text = row->text();
    // A mark the camera refused to delete is not part of the preset.
    if (row == m_watchRow && text.indexOf(QLatin1Char('(')) >= 0)
        text.truncate(text.indexOf(QLatin1Char('(')));
    const QString preset = PTZPresetWidget::presetOfRow(text);
    if (preset.isEmpty() || !m_device)
        return;
    m_lastResult = PtzSender::ptzControl(m_device, PtzCommands::setWatchGuard(preset.toUtf8()));
    if (m_lastResult == 0)
        mark(row);
}
