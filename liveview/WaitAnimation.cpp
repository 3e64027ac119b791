#include "liveview/WaitAnimation.h"

#include "common/AppFolder.h"

#include <QEvent>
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
    m_label->installEventFilter(this);
}

// The label and the movie are the renderer's children and go with it.
WaitAnimation::~WaitAnimation() = default;

bool WaitAnimation::isShown() const
{
    return !m_label->isHidden();
}

void WaitAnimation::start()
{
    m_label->show();
    followVisibility();
}

void WaitAnimation::stop()
{
    m_movie->stop();
    m_label->hide();
}

void WaitAnimation::followVisibility()
{
    const bool onScreen = isShown() && m_label->isVisible();
    if (onScreen && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (onScreen && m_movie->state() == QMovie::NotRunning)
        m_movie->start();
    else if (!onScreen && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

// The label is shown and hidden with its tile, its page and its window.
bool WaitAnimation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        followVisibility();
    return QObject::eventFilter(watched, event);
}
