/*
 * Shows the tile's button strip and hands each click to the VideoForm that owns it; it keeps no
 * state of its own about the stream. The tile shows, hides and sizes the strip.
 */
#include "liveview/VideoFormConsole.h"

#include "common/UiHelpers.h"
#include "liveview/VideoForm.h"

#include "ui_VideoFormConsole.h"

namespace {
constexpr int kButton = 20;
}

VideoFormConsole::VideoFormConsole(VideoForm* tile)
    : QWidget(tile), ui(new Ui::VideoFormConsole), m_tile(tile)
{
    ui->setupUi(this);
    const struct {
        QPushButton* button;
        const char* image;
    } buttons[] = {{ui->m_btnClose, "vc_close"},
                   {ui->m_btnSnap, "vc_snap"},
                   {ui->m_btnVoice, "vc_voice"},
                   {ui->m_btnRecord, "vc_record"},
                   {ui->m_btnTalk, "vc_talk"}};
    // The name vc_snap gives vc_snap.png and vc_snapA.png, the second serving for both other
    // button states.
    for (const auto& b : buttons) {
        const QString normal = QLatin1String(b.image) + QStringLiteral(".png");
        const QString active = QLatin1String(b.image) + QStringLiteral("A.png");
        setButtonImages(b.button, normal, active, active);
    }
    ui->m_btnTalk->hide();
    hide();
}

VideoFormConsole::~VideoFormConsole()
{
    // The Ui object is no QObject, so Qt does not delete it with the widget.
    delete ui;
}

void VideoFormConsole::relayout()
{
    // A strip 200 wide puts the buttons at 180, 160, 140 and 120.
    const int w = width();
    ui->m_btnClose->setGeometry(w - kButton, 0, kButton, kButton);
    ui->m_btnSnap->setGeometry(w - 2 * kButton, 0, kButton, kButton);
    ui->m_btnVoice->setGeometry(w - 3 * kButton, 0, kButton, kButton);
    ui->m_btnRecord->setGeometry(w - 4 * kButton, 0, kButton, kButton);
}

void VideoFormConsole::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Connected by name in setupUi: renaming this slot or its button breaks the link without a compile
// error.
void VideoFormConsole::on_m_btnClose_clicked()
{
    m_tile->stop();
}

void VideoFormConsole::on_m_btnSnap_clicked()
{
    m_tile->capture();
}

void VideoFormConsole::on_m_btnVoice_clicked()
{
    m_tile->toggleSound();
}

void VideoFormConsole::on_m_btnRecord_clicked()
{
    m_tile->toggleRecord();
}

// The intercom is not offered.
void VideoFormConsole::on_m_btnTalk_clicked() {}
