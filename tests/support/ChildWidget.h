// A page's widget by its object name, for tests that read and drive forms;
// a missing one ends the test at once.
#ifndef CHILDWIDGET_H
#define CHILDWIDGET_H

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

template <class W>
W* child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

#endif // CHILDWIDGET_H
