#include "liveview/WaitAnimation.h"

#include "common/AppFolder.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QWindow>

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

void WaitAnimation::watchWindow(QWindow* window)
{
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    connect(window, &QWindow::windowStateChanged, this, [this] { followVisibility(); });
}

// A minimised window's widgets stay visible. Its state says minimised, or
// only its exposure does (unmapped), and it may be exposed again before its
// state says restored: both are looked at.
bool WaitAnimation::windowOnScreen() const
{
    return m_window && m_window->isExposed() && !(m_window->windowStates() & Qt::WindowMinimized);
}

void WaitAnimation::followVisibility()
{
    watchWindow(m_label->window()->windowHandle());
    const bool onScreen = isShown() && m_label->isVisible() && windowOnScreen();
    if (onScreen && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (onScreen && m_movie->state() == QMovie::NotRunning)
        m_movie->start();
    else if (!onScreen && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

// The label is shown and hidden with its tile, its page and its window;
// the window is exposed and not.
bool WaitAnimation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        followVisibility();
    else if (watched == m_window && event->type() == QEvent::Expose)
        followVisibility();
    return QObject::eventFilter(watched, event);
}
