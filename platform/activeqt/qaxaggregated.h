#ifndef QAXAGGREGATED_H
#define QAXAGGREGATED_H

#include "qaxcom.h"

class QObject;
class QWidget;

// An object aggregated into a control: it answers queryInterface for the
// interfaces it adds, and forwards IUnknown to the controlling unknown.
class QAxAggregated {
    friend class QAxBindable;

public:
    virtual ~QAxAggregated();
    virtual long queryInterface(const QUuid& iid, void** iface) = 0;

protected:
    QAxAggregated();
    IUnknown* controllingUnknown() const { return m_outer; }
    QObject* object() const { return m_object; }
    QWidget* widget() const;

private:
    IUnknown* m_outer = nullptr;
    QObject* m_object = nullptr;
};

#endif // QAXAGGREGATED_H
