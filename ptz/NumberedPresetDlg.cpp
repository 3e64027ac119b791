/*
 * Holds the number list, close button and sending for dialogs that act on a preset number. The
 * subclass builds its form and then calls setUpForm; sendForChosen sends nothing until that and
 * setDevice have supplied their pointers.
 */
#include "ptz/NumberedPresetDlg.h"

#include "common/AppFolder.h"
#include "common/UiHelpers.h"
#include "ptz/PtzSender.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

NumberedPresetDlg::NumberedPresetDlg(QWidget* parent) : DropShadowWidget(parent) {}

NumberedPresetDlg::~NumberedPresetDlg() = default;

void NumberedPresetDlg::setDevice(DeviceRecord* dev)
{
    m_device = dev;
}

void NumberedPresetDlg::setUpForm(QComboBox* presets, QPushButton* close)
{
    m_presets = presets;
    // The item text is itself the value: sendForChosen turns "12" back into 12 for the command
    // builder.
    for (int n = 1; n <= 255; ++n)
        presets->addItem(QString::number(n));
    setButtonImages(close, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void NumberedPresetDlg::sendForChosen(QByteArray (*build)(int preset))
{
    if (m_device && m_presets)
        PtzSender::ptzControl(m_device, build(m_presets->currentText().toInt()));
}

// The base class's paintEvent is not called from here.
void NumberedPresetDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const QPixmap band(imagePath(QStringLiteral("drop_title.png")));
    if (!band.isNull())
        painter.drawPixmap(QRect(0, 0, width(), kTitleBandHeight), band);
}
