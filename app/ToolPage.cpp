/*
 * Builds one tab from its index, which picks the images, the label layout and the number reported
 * on a click. The click changes nothing in the tab itself: the target gets the index, and
 * setActive() swaps the image when called. No resize handler places the labels, so layoutLabels()
 * has to be called again after a change of size.
 */
#include "app/ToolPage.h"

#include "common/AppFolder.h"
#include "common/KorvanaEvent.h"
#include "common/UiHelpers.h"

#include "ui_ToolPage.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>

namespace {

struct TabImages {
    const char* normal;
    const char* active;
};

// 2 and 7 share a pair; 0 and any index not listed get the main view's.
TabImages imagesFor(int index)
{
    switch (index) {
    case 1:
        return {"tp_RemotePlayback.png", "tp_RemotePlaybackA.png"};
    case 2:
    case 7:
        return {"tp_DeviceManagement.png", "tp_DeviceManagementA.png"};
    case 3:
        return {"tp_SystemSettings.png", "tp_SystemSettingsA.png"};
    case 4:
        return {"tp_SystemConfiguration.png", "tp_SystemConfigurationA.png"};
    case 5:
        return {"tp_AccountManagement.png", "tp_AccountManagementA.png"};
    case 6:
        return {"tp_LogSearch.png", "tp_LogSearchA.png"};
    default:
        return {"tp_MainView.png", "tp_MainViewA.png"};
    }
}

} // namespace

ToolPage::ToolPage(int index, QWidget* target)
    : QWidget(target), ui(new Ui::ToolPage), m_index(index), m_target(target)
{
    ui->setupUi(this);

    ui->m_lblSpace->setText(QString());
    setBackgroundColour(ui->m_lblSpace, QColor(255, 255, 255));

    QFont font(QStringLiteral("Timers"), 10);
    font.setWeight(87);
    ui->m_lblText->setFont(font);
    ui->m_lblText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette textPalette = ui->m_lblText->palette();
    textPalette.setColor(QPalette::WindowText, QColor(250, 250, 250));
    ui->m_lblText->setPalette(textPalette);

    ui->m_lblImage->setText(QString());
    // The picture is stretched to the label, 20 x 20 once layoutLabels() has run.
    ui->m_lblImage->setScaledContents(true);

    const TabImages images = imagesFor(index);
    m_normalImage = QString::fromLatin1(images.normal);
    m_activeImage = QString::fromLatin1(images.active);
}

ToolPage::~ToolPage()
{
    delete ui;
}

void ToolPage::setText(const QString& text)
{
    ui->m_lblText->setText(text);
}

QString ToolPage::text() const
{
    return ui->m_lblText->text();
}

void ToolPage::layoutLabels()
{
    const int w = width();
    const int h = height();
    // Centres the 20-pixel image: at h = 40 this gives 10, with 10 pixels left below.
    const int imageY = (h - 1 - 19) / 2;
    // The caption ends at 34 + 100 = 134 and the white separator takes the last 2 pixels, so the
    // two stay apart from a width of 136 on.
    if (m_index <= 4) {
        ui->m_lblSpace->setGeometry(w - 2, 0, 2, h);
        ui->m_lblImage->setGeometry(12, imageY, 20, 20);
        ui->m_lblText->setGeometry(34, 0, 100, h);
    } else {
        // Zero width hides the separator here.
        ui->m_lblSpace->setGeometry(w, 0, 0, h);
        ui->m_lblImage->setGeometry(10, imageY, 20, 20);
        ui->m_lblText->setGeometry(36, 0, 48, h);
        ui->m_lblText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void ToolPage::setActive(bool active)
{
    ui->m_lblImage->setPixmap(QPixmap(imagePath(active ? m_activeImage : m_normalImage)));
}

void ToolPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_target)
        return;
    // Posted rather than sent, so the target acts after this handler has returned; the event queue
    // owns and deletes the event.
    QCoreApplication::postEvent(m_target, new KorvanaEvent(KorvanaEvent::TabClicked,
                                                           quintptr(m_index), 0));
}
