/*
 * Takes a preset from the user and stores it on the camera. The owning page calls setDevice and
 * then prepare, which offers a text field or a list of numbers depending on the device's access
 * protocol. OK compares the input with the rows of the parent PTZPresetWidget: a new preset is
 * sent and gets a row, a listed one is sent only after a confirmation. A successful store or a
 * confirmed overwrite then queries the preset list, and the control panel rebuilds the rows from
 * the answer.
 */
#include "ptz/AddPresetDlg.h"

#include "common/UiHelpers.h"
#include "device/DeviceRecord.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzCommands.h"
#include "ptz/PtzModalBox.h"
#include "ptz/PtzSender.h"

#include "ui_AddPresetDlg.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

constexpr int kAccessOnvif = 1;
constexpr int kAccessRtsp = 2;

} // namespace

AddPresetDlg::AddPresetDlg(QWidget* parent) : DropShadowWidget(parent), ui(new Ui::AddPresetDlg)
{
    ui->setupUi(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    setButtonImages(ui->m_btnOK, QStringLiteral("btnCommon.png"), QStringLiteral("btnCommonA.png"),
                    QStringLiteral("btnCommonA.png"));
    setButtonImages(ui->m_btnCancle, QStringLiteral("btnCommon.png"),
                    QStringLiteral("btnCommonA.png"), QStringLiteral("btnCommonA.png"));
    QPalette title = ui->m_lblTitle->palette();
    title.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTitle->setPalette(title);
    // The pattern is placed inside a negated character class, so it must stay a bare list of
    // characters and ranges. Empty text passes the validator; OK catches it.
    ui->m_lineEditPreset->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[^%1]{0,}$").arg(refusedNamePattern())), this));
    for (int n = 1; n <= 255; ++n)
        ui->m_cbBoxPreset->addItem(QString::number(n));
}

AddPresetDlg::~AddPresetDlg()
{
    delete ui;
}

QString AddPresetDlg::refusedNamePattern()
{
    return QStringLiteral("\\x{4E00}-\\x{9FA5}<>&");
}

void AddPresetDlg::setDevice(DeviceRecord* dev)
{
    m_device = dev;
}

// Without a device this is false, so the dialog falls back to the number list.
bool AddPresetDlg::usesName() const
{
    return m_device
        && (m_device->accessProtocol == kAccessOnvif || m_device->accessProtocol == kAccessRtsp);
}

void AddPresetDlg::prepare()
{
    const int w = width();
    ui->m_lblTitle->setGeometry(w / 2 - 48, 0, 96, 22);
    ui->m_btnClose->setGeometry(w - 22, 0, 20, 20);
    ui->m_lblPreset->setGeometry(40, 50, 80, 22);
    ui->m_lblTextInfo->setGeometry(40, 82, 184, 22);
    ui->m_btnOK->setGeometry(120, 114, 75, 23);
    ui->m_btnCancle->setGeometry(210, 114, 75, 23);
    const bool byName = usesName();
    QWidget* input = byName ? static_cast<QWidget*>(ui->m_lineEditPreset)
                            : static_cast<QWidget*>(ui->m_cbBoxPreset);
    // Both inputs share this one place in the layout, so exactly one of them may be visible.
    input->setGeometry(135, 50, 100, 22);
    ui->m_lineEditPreset->setVisible(byName);
    ui->m_cbBoxPreset->setVisible(!byName);
}

void AddPresetDlg::on_m_btnOK_clicked()
{
    // The duplicate check and the new row both need the page, so under another kind of parent OK
    // does nothing.
    auto* page = qobject_cast<PTZPresetWidget*>(parentWidget());
    if (!page)
        return;
    const QString preset =
        usesName() ? ui->m_lineEditPreset->text() : ui->m_cbBoxPreset->currentText();
    if (preset.isEmpty()) {
        ui->m_lblTextInfo->setText(tr("The Preset point can not be empty"));
        return;
    }

    bool listed = false;
    for (const QString& row : page->rowTexts()) {
        if (row.isEmpty())
            continue;
        const int colon = row.lastIndexOf(QLatin1Char(':'));
        // Only the part after the last colon counts: "Preset point:7" matches the input "7". A row
        // without a colon is compared whole.
        if ((colon < 0 ? row : row.mid(colon + 1)) == preset) {
            listed = true;
            break;
        }
    }

    if (!listed) {
        if (m_device
            && PtzSender::ptzControl(m_device, PtzCommands::setPreset(preset.toUtf8())) == 0) {
            QString row = tr("Preset point:%s");
            const int at = row.indexOf(QLatin1String("%s"));
            // The marker is looked up because the text is translated; with preset 7 the
            // untranslated row becomes "Preset point:7".
            if (at >= 0)
                row.replace(at, 2, preset);
            page->appendRow(row);
            PtzSender::ptzControlEx(m_device, PtzCommands::query(PtzCommands::GetPresetList));
        }
        ui->m_lblTextInfo->clear();
        close();
        return;
    }

    QMessageBox question(QMessageBox::NoIcon, tr("Tips"),
                         tr("Whether to overwrite the previous preset point position"),
                         QMessageBox::Yes | QMessageBox::No, this,
                         Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.button(QMessageBox::Yes)->setText(tr("Yes"));
    question.button(QMessageBox::No)->setText(tr("No"));
    // Any answer but Yes leaves the dialog open with the input as it was.
    if (PtzModalBox::run(&question) != QMessageBox::Yes)
        return;
    if (m_device) {
        PtzSender::ptzControl(m_device, PtzCommands::overwritePreset(preset.toUtf8()));
        PtzSender::ptzControlEx(m_device, PtzCommands::query(PtzCommands::GetPresetList));
    }
    close();
}

void AddPresetDlg::on_m_btnCancle_clicked()
{
    // Clears the message so that the next opening does not start with an old error.
    ui->m_lblTextInfo->clear();
    reject();
}

void AddPresetDlg::on_m_btnClose_clicked()
{
    on_m_btnCancle_clicked();
}

void AddPresetDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return store; every other key, Escape too, is left alone.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        on_m_btnOK_clicked();
        return;
    }
    // Goes past QDialog's handler on purpose of behaviour: that one would reject the dialog on
    // Escape.
    QWidget::keyPressEvent(event);
}
