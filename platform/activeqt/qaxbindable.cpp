#include "qaxbindable.h"

#include <QObject>

#include <atomic>

const IID IID_IUnknown(QStringLiteral("{00000000-0000-0000-C000-000000000046}"));
const IID IID_IObjectSafety(QStringLiteral("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}"));

// The controlling unknown of one control: it answers for IUnknown itself and
// asks the aggregate for everything else.
struct QAxBindable::Outer : IUnknown {
    explicit Outer(QAxBindable* owner) : m_owner(owner) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        // The host's first question for another interface is what makes the
        // control's aggregate, as a host creating the control would.
        if (QAxAggregated* aggregate = m_owner->aggregate(dynamic_cast<QObject*>(m_owner)))
            return aggregate->queryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    // The control's lifetime is Qt's, not the reference count's.
    ULONG Release() override { return m_refs > 0 ? --m_refs : 0; }

    QAxBindable* m_owner;
    std::atomic<ULONG> m_refs{1};
};

QAxBindable::QAxBindable() : m_outer(new Outer(this)) {}

QAxBindable::~QAxBindable() = default;

QAxAggregated* QAxBindable::createAggregate()
{
    return nullptr;
}

QAxAggregated* QAxBindable::aggregate(QObject* self)
{
    if (!m_asked) {
        m_asked = true;
        m_aggregate.reset(createAggregate());
        if (m_aggregate) {
            m_aggregate->m_outer = m_outer.get();
            m_aggregate->m_object = self;
        }
    }
    return m_aggregate.get();
}

IUnknown* QAxBindable::controllingUnknown()
{
    return m_outer.get();
}
