#ifndef WAITANIMATION_H
#define WAITANIMATION_H

#include <QObject>
#include <QPointer>

class QLabel;
class QMovie;
class QWidget;
class QWindow;

// The animation a renderer shows while no pictures come: a 40 x 40
// transparent label playing "images/wait.gif" at 32 x 32, hidden at first.
// The label is a child of the renderer, which places it. The movie runs
// only while the label is on screen: a tile or page that is not shown, or
// a window that is minimised or not exposed, spends nothing on it.
class WaitAnimation : public QObject {
    Q_OBJECT
public:
    explicit WaitAnimation(QWidget* parent);
    ~WaitAnimation() override;

    QLabel* label() const { return m_label; }
    bool isShown() const;
    void start();
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs or pauses the movie as the label is on screen or not.
    void followVisibility();
    // The window the label is shown in is watched for its state and its
    // exposure; it changes with a tile that goes full screen and back.
    void watchWindow(QWindow* window);
    bool windowOnScreen() const;

    QLabel* m_label;
    QMovie* m_movie;
    QPointer<QWindow> m_window;
};

#endif // WAITANIMATION_H
