/*
 * Shows the camera's presets as rows and sends the run and delete commands for the selected one.
 * The control panel supplies the device and the list; setPresets keeps a copy and rebuilds the
 * rows from the entries that pass a filter. The row text doubles as data: the commands take the
 * preset back out of it, after the last colon. Adding and watching are left to child dialogs,
 * which get the current device just before they open.
 */
#include "ptz/PTZPresetWidget.h"

#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "ptz/AddPresetDlg.h"
#include "ptz/DelPresetDlg.h"
#include "ptz/PtzCommands.h"
#include "ptz/PtzSender.h"
#include "ptz/RunPresetDlg.h"
#include "ptz/WatchPresetDlg.h"

#include "ui_PTZPresetWidget.h"

#include <QStandardItemModel>

PTZPresetWidget::PTZPresetWidget(QWidget* parent) : QWidget(parent), ui(new Ui::PTZPresetWidget)
{
    ui->setupUi(this);
    // The page must be the parent: the add dialog casts its parent to reach the rows.
    m_addDlg = new AddPresetDlg(this);
    m_runDlg = new RunPresetDlg(this);
    m_delDlg = new DelPresetDlg(this);
    m_watchDlg = new WatchPresetDlg(this);
    m_messageBox = new QCoravelMessageBox(this);
    m_model = new QStandardItemModel(this);
    ui->m_listView->setModel(m_model);
    ui->m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setBackgroundColour(this, QColor(202, 203, 205));

    setButtonImages(ui->m_btnPresetWatch, QStringLiteral("ptz_watch.png"),
                    QStringLiteral("ptz_watchA.png"), QStringLiteral("ptz_watchA.png"));
    setButtonImages(ui->m_btnPresetRun, QStringLiteral("ptz_presetRun.png"),
                    QStringLiteral("ptz_presetRunA.png"), QStringLiteral("ptz_presetRunA.png"));
    setButtonImages(ui->m_btnPresetEdit, QStringLiteral("ptz_presetEdit.png"),
                    QStringLiteral("ptz_presetEditA.png"), QStringLiteral("ptz_presetEditA.png"));
    setButtonImages(ui->m_btnPresetDelte, QStringLiteral("ptz_presetDelete.png"),
                    QStringLiteral("ptz_presetDeleteA.png"),
                    QStringLiteral("ptz_presetDeleteA.png"));
    ui->m_btnPresetWatch->setToolTip(tr("set watch points"));
    ui->m_btnPresetRun->setToolTip(tr("Call preset point"));
    ui->m_btnPresetEdit->setToolTip(tr("Add a preset point"));
    ui->m_btnPresetDelte->setToolTip(tr("Delete preset points"));
}

PTZPresetWidget::~PTZPresetWidget()
{
    delete ui;
}

QPushButton* PTZPresetWidget::watchButton() const
{
    return ui->m_btnPresetWatch;
}

void PTZPresetWidget::setDevice(DeviceRecord* dev)
{
    m_device = dev;
}

// The search for '#' starts at the second character, so "#3" is shown while "1#3" is not.
bool PTZPresetWidget::isShownEntry(const QByteArray& entry)
{
    return !entry.contains('s') && !entry.contains('o') && entry.indexOf('#', 1) < 0;
}

// "Preset point:12" gives "12". A text with no colon, or only a leading one, gives an empty
// string, on which the callers stop.
QString PTZPresetWidget::presetOfRow(const QString& rowText)
{
    const int colon = rowText.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return QString();
    return rowText.mid(colon + 1);
}

QStringList PTZPresetWidget::shownEntries(const VEC_PTZPRESET& list)
{
    QStringList shown;
    for (const PTZPRESET& preset : list) {
        // The length is capped at kEntryMax, so an entry that fills its array without a
        // terminating zero is not read past its end.
        const QByteArray entry(preset.entry, int(qstrnlen(preset.entry, PTZPRESET::kEntryMax)));
        if (isShownEntry(entry))
            shown.append(QString::fromUtf8(entry));
    }
    return shown;
}

void PTZPresetWidget::setPresets(VEC_PTZPRESET& list)
{
    // The address test skips copying the list onto itself when the page's own list is passed in.
    if (&list != &m_presets)
        m_presets = list;
    // Rows added through appendRow are dropped here too; they stay only if the new list contains
    // them.
    m_model->clear();
    for (const QString& entry : shownEntries(m_presets))
        m_model->appendRow(new QStandardItem(tr("Preset point:") + entry));
}

void PTZPresetWidget::setGuard(int preset)
{
    m_watchDlg->setGuard(preset);
}

QStringList PTZPresetWidget::rowTexts() const
{
    QStringList rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows.append(m_model->item(i)->text());
    return rows;
}

void PTZPresetWidget::appendRow(const QString& text)
{
    m_model->appendRow(new QStandardItem(text));
}

// With nothing selected it shows a hint, returns an empty string and leaves row untouched.
QString PTZPresetWidget::selectedPreset(int* row)
{
    const QModelIndexList selected = ui->m_listView->selectionModel()->selectedRows(0);
    if (selected.isEmpty()) {
        m_messageBox->setTitle(tr("Hint"));
        m_messageBox->setMessage(tr("Please select a preset point"));
        m_messageBox->show();
        return QString();
    }
    *row = selected.first().row();
    return presetOfRow(selected.first().data(Qt::DisplayRole).toString());
}

void PTZPresetWidget::on_m_btnPresetRun_clicked()
{
    int row = -1;
    const QString preset = selectedPreset(&row);
    if (preset.isEmpty() || !m_device)
        return;
    PtzSender::ptzControl(m_device, PtzCommands::callPreset(preset.toUtf8()));
}

void PTZPresetWidget::on_m_btnPresetDelte_clicked()
{
    int row = -1;
    const QString preset = selectedPreset(&row);
    if (preset.isEmpty() || !m_device)
        return;
    // The preset text was already copied out of the row, so removing the row first does not lose
    // it for the command.
    m_model->removeRow(row);
    PtzSender::ptzControl(m_device, PtzCommands::clearPreset(preset.toUtf8()));
}

void PTZPresetWidget::on_m_btnPresetEdit_clicked()
{
    // The device must be set before prepare, which chooses the input by its protocol.
    m_addDlg->setDevice(m_device);
    m_addDlg->prepare();
    m_addDlg->show();
}

void PTZPresetWidget::on_m_btnPresetWatch_clicked()
{
    m_watchDlg->setup(m_device, m_presets);
    m_watchDlg->show();
}
