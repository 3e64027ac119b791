/*
 * Sizes the control's own window around a login. growForLogin() finds the screen's area, lets
 * loggedIn() choose without touching the window, and applies the choice; shrinkToLoginForm() goes
 * back.
 */
#include "app/StandaloneWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QRect availableArea(const QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen the area is invalid, and loggedIn() then sets no upper bound.
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame moved inside the area as far as it fits.
void keepInside(QWidget* window, const QRect& area)
{
    const QRect frame = window->frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. In an area from 0 to 1919, a frame 1300
    // wide at 900 moves to 620. qMax comes last, so a frame too wide keeps its left edge inside.
    const int x = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
    const int y = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window->move(x, y);
}

} // namespace

StandaloneWindow::Fit StandaloneWindow::loggedIn(const QSize& current, const QRect& available)
{
    Fit fit;
    // One short side is enough: 1366 x 768 is maximised, as 768 < 800.
    if (available.isValid()
        && (available.width() < kLoggedInSize.width() || available.height() < kLoggedInSize.height())) {
        fit.size = available.size();
        fit.maximised = true;
        return fit;
    }
    fit.size = current.expandedTo(kLoggedInSize);
    if (available.isValid())
        fit.size = fit.size.boundedTo(available.size());
    return fit;
}

void StandaloneWindow::growForLogin(QWidget* window)
{
    if (!window)
        return;
    const QRect area = availableArea(window);
    const Fit fit = loggedIn(window->size(), area);
    if (fit.maximised) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    if (fit.size == window->size())
        return;
    window->resize(fit.size);
    if (window->isVisible() && area.isValid())
        keepInside(window, area);
}

void StandaloneWindow::shrinkToLoginForm(QWidget* window)
{
    if (!window)
        return;
    if (window->windowState() & Qt::WindowMaximized)
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->resize(kLoginFormSize);
}
