// Counts paint events, by widget: of the widgets it watches, or of every
// widget of the program once it watches the application. A GL widget's
// paintGL runs in its paint event, so its count is that of its drawings.
// It also counts the compositions of a window that a GL widget takes part
// in: each ends in that widget's frameSwapped, whether it drew or not. A
// composition that answers an expose is not the program's: the tests share
// one display, and another test's window going away exposes ours.
#ifndef PAINTCOUNTER_H
#define PAINTCOUNTER_H

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QOpenGLWidget>
#include <QPointer>
#include <QStringList>

class PaintCounter : public QObject {
public:
    void watch(QObject* o) { o->installEventFilter(this); }
    void watchAll() { QCoreApplication::instance()->installEventFilter(this); }
    void watchCompositions(QOpenGLWidget* w)
    {
        connect(w, &QOpenGLWidget::frameSwapped, this, [this] {
            if (m_exposed)
                m_exposed = false;
            else
                ++m_compositions;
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
    bool m_exposed = false; // the next composition answers an expose
};

#endif // PAINTCOUNTER_H
