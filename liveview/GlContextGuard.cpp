/*
 * Holds a widget's GL context for the guard's lifetime; m_current is read back after makeCurrent,
 * so a failed call leaves the guard false.
 */
#include "liveview/GlContextGuard.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

GlContextGuard::GlContextGuard(QOpenGLWidget* widget) : m_widget(widget)
{
    QOpenGLContext* ctx = widget ? widget->context() : nullptr;
    if (!ctx)
        return;
    m_wasCurrent = QOpenGLContext::currentContext() == ctx;
    widget->makeCurrent();
    m_current = QOpenGLContext::currentContext() == ctx;
}

GlContextGuard::~GlContextGuard()
{
    if (m_current && !m_wasCurrent)
        m_widget->doneCurrent();
}
