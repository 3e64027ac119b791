#include "liveview/WaitAnimation.h"

#include "common/AppFolder.h"

#include <QLabel>
#include <QMovie>

WaitAnimation::WaitAnimation(QWidget* parent) : m_label(new QLabel(parent))
{
    m_label->setFixedSize(40, 40);
    m_label->setStyleSheet(QStringLiteral("QLabel {background: transparent; border:none}"));
    // A missing animation leaves the label empty; nothing else depends on it.
    m_movie = new QMovie(appFolder() + QStringLiteral("/images/wait.gif"), QByteArray(), parent);
    m_movie->setScaledSize(QSize(32, 32));
    m_label->setMovie(m_movie);
    m_label->hide();
}

bool WaitAnimation::isShown() const
{
    return !m_label->isHidden();
}

void WaitAnimation::start()
{
    m_movie->start();
    m_label->show();
}

void WaitAnimation::stop()
{
    m_movie->stop();
    m_label->hide();
}
