#ifndef GLCONTEXTGUARD_H
#define GLCONTEXTGUARD_H

class QOpenGLWidget;

// Makes a GL widget's context current outside its paint functions, and
// releases it again unless it was current already: a call made from inside
// a paint must not take the context away from the paint in progress.
class GlContextGuard {
public:
    explicit GlContextGuard(QOpenGLWidget* widget);
    ~GlContextGuard();
    GlContextGuard(const GlContextGuard&) = delete;
    GlContextGuard& operator=(const GlContextGuard&) = delete;

    // False when the widget has no context (not shown yet, or gone).
    explicit operator bool() const { return m_current; }

private:
    QOpenGLWidget* m_widget;
    bool m_wasCurrent = false;
    bool m_current = false;
};

#endif // GLCONTEXTGUARD_H
