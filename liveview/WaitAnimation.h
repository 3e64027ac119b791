#ifndef WAITANIMATION_H
#define WAITANIMATION_H

class QLabel;
class QMovie;
class QWidget;

// The animation a renderer shows while no pictures come: a 40 x 40
// transparent label playing "images/wait.gif" at 32 x 32, hidden at first.
// The label is a child of the renderer, which places it.
class WaitAnimation {
public:
    explicit WaitAnimation(QWidget* parent);

    QLabel* label() const { return m_label; }
    bool isShown() const;
    void start();
    void stop();

private:
    QLabel* m_label;
    QMovie* m_movie;
};

#endif // WAITANIMATION_H
