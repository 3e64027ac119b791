/*
 * Casts the control to a widget, null when unset or no widget.
 */
#include "qaxaggregated.h"

#include <QWidget>

QAxAggregated::QAxAggregated() = default;
QAxAggregated::~QAxAggregated() = default;

QWidget* QAxAggregated::widget() const
{
    return qobject_cast<QWidget*>(m_object);
}
