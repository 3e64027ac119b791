#ifndef QAXBINDABLE_H
#define QAXBINDABLE_H

#include "qaxaggregated.h"

#include <memory>

class QObject;

// Second base of a control served by the module. The module asks the control
// once for its aggregate and owns it for the control's life.
class QAxBindable {
public:
    QAxBindable();
    virtual ~QAxBindable();

    virtual QAxAggregated* createAggregate();

    // The aggregate of this control, made on first use; null when the control
    // adds none. The controlling unknown belongs to the module.
    QAxAggregated* aggregate(QObject* self);
    IUnknown* controllingUnknown();

private:
    struct Outer;
    std::unique_ptr<Outer> m_outer;
    std::unique_ptr<QAxAggregated> m_aggregate;
    bool m_asked = false;
};

#endif // QAXBINDABLE_H
