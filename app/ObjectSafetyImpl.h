#ifndef OBJECTSAFETYIMPL_H
#define OBJECTSAFETYIMPL_H

#include "qaxaggregated.h"

// Declares the control safe for scripting and for untrusted data, so that
// the recorder's page may create and drive it.
class ObjectSafetyImpl : public QAxAggregated, public IObjectSafety {
public:
    long queryInterface(const QUuid& iid, void** iface) override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD options) override;
};

#endif // OBJECTSAFETYIMPL_H
