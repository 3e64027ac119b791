/*
 * Shows one or two icons in the corner of a tile. The owner sets the strip's size, then the icons,
 * then the mode, which lays them out.
 */
#include "liveview/VideoRecordStatus.h"

#include "common/AppFolder.h"

#include "ui_VideoRecordStatus.h"

#include <QPixmap>

namespace {
constexpr int kIcon = 22;
}

VideoRecordStatus::VideoRecordStatus(QWidget* parent)
    : QWidget(parent), ui(new Ui::VideoRecordStatus)
{
    ui->setupUi(this);
    setLabelImage(0, QStringLiteral("/image/RecordStatus.png"));
    hide();
}

VideoRecordStatus::~VideoRecordStatus()
{
    delete ui;
}

void VideoRecordStatus::setMode(int mode)
{
    m_mode = mode;
    const int w = width();
    const int h = height();
    // Measured from the bottom right: a strip 200 by 22 puts the labels at x 178 and 156, y 0.
    ui->m_lbStatus_1->setGeometry(w - kIcon, h - kIcon, kIcon, kIcon);
    ui->m_lbStatus_2->setGeometry(w - 2 * kIcon, h - kIcon, kIcon, kIcon);
    ui->m_lbStatus_1->show();
    ui->m_lbStatus_2->setVisible(mode == 2);
}

void VideoRecordStatus::setIcon(const QString& path)
{
    setLabelImage(0, path);
}

void VideoRecordStatus::setIcons(const QString& first, const QString& second)
{
    // The first icon lands in the right-hand label, the second to its left.
    setLabelImage(0, first);
    setLabelImage(1, second);
}

QString VideoRecordStatus::iconPath(int label) const
{
    return label == 0 || label == 1 ? m_paths[label] : QString();
}

void VideoRecordStatus::setLabelImage(int label, const QString& path)
{
    QLabel* target = label == 0 ? ui->m_lbStatus_1 : ui->m_lbStatus_2;
    const QPixmap image(appFolder() + path);
    target->setPixmap(image);
    // A picture that fails to load leaves the label empty at its old size.
    if (!image.isNull())
        target->resize(image.size());
    m_paths[label] = path;
}
