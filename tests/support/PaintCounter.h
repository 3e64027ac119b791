// Counts paint events, by widget: of the widgets it watches, or of every
// widget of the program once it watches the application. A GL widget's
// paintGL runs in its paint event, so its count is that of its drawings.
// It also counts the compositions of a window that a GL widget takes part
// in: each ends in that widget's frameSwapped, whether it drew or not. A
// composition that answers an expose and draws nothing watched is not the
// program's: the tests share one display, and other tests' windows coming
// and going over ours expose it, tens of times a second in a full run.
#ifndef PAINTCOUNTER_H
#define PAINTCOUNTER_H

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QOpenGLWidget>
#include <QPointer>
#include <QStringList>
#include <QWindow>

class PaintCounter : public QObject {
public:
    void watch(QObject* o) { o->installEventFilter(this); }
    void watchAll() { QCoreApplication::instance()->installEventFilter(this); }
    // Of a shown widget: its window's exposes are watched with it, since
    // they reach the window, not the widgets.
    void watchCompositions(QOpenGLWidget* w)
    {
        if (QWindow* window = w->window()->windowHandle())
            window->installEventFilter(this);
        connect(w, &QOpenGLWidget::frameSwapped, this, [this] {
            if (m_painted || !m_exposed)
                ++m_compositions;
            m_painted = false;
            m_exposed = false;
        });
    }

    int of(QObject* o) const
    {
        const Painted p = m_paints.value(o);
        return p.object == o ? p.count : 0;
    }
    int all() const
    {
        int n = 0;
        for (const Painted& p : m_paints)
            n += p.count;
        return n;
    }
    int compositions() const { return m_compositions; }
    // What painted, for a failure's message; a widget deleted since is
    // named by the class it had.
    QString who() const
    {
        QStringList names;
        for (const Painted& p : m_paints)
            names << QStringLiteral("%1%2 %3").arg(p.className, p.object ? QString() : QStringLiteral(" (deleted)"))
                         .arg(p.count);
        return names.join(QStringLiteral(", "));
    }
    void reset()
    {
        m_paints.clear();
        m_compositions = 0;
        m_painted = false;
        m_exposed = false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            Painted& p = m_paints[o];
            if (p.object != o) // new, or a deleted one's address again
                p = Painted{o, QLatin1String(o->metaObject()->className()), 0};
            ++p.count;
            m_painted = true;
        } else if (e->type() == QEvent::Expose && o->isWindowType()) {
            m_exposed = true;
        }
        return false;
    }

private:
    struct Painted {
        QPointer<QObject> object;
        QString className; // read while it was alive
        int count = 0;
    };
    QHash<QObject*, Painted> m_paints;
    int m_compositions = 0;
    bool m_painted = false; // a watched widget painted since the last composition
    bool m_exposed = false; // an expose came since the last composition
};

#endif // PAINTCOUNTER_H
