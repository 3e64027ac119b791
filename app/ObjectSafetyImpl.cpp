/*
 * Adds IObjectSafety to the control by aggregation: Qt's queryInterface hands out that one
 * interface, while the three IUnknown methods go to the controlling object, so both share one
 * identity and one reference count.
 */
#include "app/ObjectSafetyImpl.h"

long ObjectSafetyImpl::queryInterface(const QUuid& iid, void** iface)
{
    if (!iface)
        return E_POINTER;
    if (iid == IID_IObjectSafety) {
        *iface = static_cast<IObjectSafety*>(this);
        // Counts on the controlling object, which the caller's Release() through this pointer
        // reaches too.
        AddRef();
        return S_OK;
    }
    *iface = nullptr;
    return E_NOINTERFACE;
}

HRESULT ObjectSafetyImpl::QueryInterface(REFIID iid, void** object)
{
    return controllingUnknown()->QueryInterface(iid, object);
}

ULONG ObjectSafetyImpl::AddRef()
{
    return controllingUnknown()->AddRef();
}

ULONG ObjectSafetyImpl::Release()
{
    return controllingUnknown()->Release();
}

HRESULT ObjectSafetyImpl::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled)
{
    const DWORD safe = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    if (supported)
        *supported = safe;
    if (enabled)
        *enabled = safe;
    return S_OK;
}

HRESULT ObjectSafetyImpl::SetInterfaceSafetyOptions(REFIID, DWORD, DWORD)
{
    return S_OK;
}
