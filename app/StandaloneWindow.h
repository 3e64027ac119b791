#ifndef STANDALONEWINDOW_H
#define STANDALONEWINDOW_H

#include <QRect>
#include <QSize>

class QWidget;

// The size of the control when it is a window of its own, started by hand
// rather than placed in a host that sizes it. Logged in, its tool bar needs
// about 1,210 pixels of width and the live page some height below it; at
// the login screen the control form's own size is enough.
class StandaloneWindow {
public:
    static constexpr QSize kLoggedInSize{1280, 800};
    static constexpr QSize kLoginFormSize{600, 482}; // the control form's size

    struct Fit {
        QSize size;
        bool maximised = false;
    };
    // A logged-in window of the current size on a screen whose available
    // area is given: grown to kLoggedInSize at least, or maximised when the
    // area is smaller than that.
    static Fit loggedIn(const QSize& current, const QRect& available);

    // Apply loggedIn() on the window's screen; a visible window is kept
    // inside the screen's available area.
    static void growForLogin(QWidget* window);
    // Back to the form's size, no longer maximised.
    static void shrinkToLoginForm(QWidget* window);
};

#endif // STANDALONEWINDOW_H
