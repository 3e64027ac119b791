/*
 * The few COM names the server module works with, for a platform without
 * COM: interface identifiers are QUuids, results are HRESULT-style longs.
 */
#ifndef QAXCOM_H
#define QAXCOM_H

#include <QUuid>

typedef long HRESULT;
typedef unsigned long ULONG;
typedef unsigned long DWORD;
typedef QUuid IID;
typedef const QUuid& REFIID;

#define S_OK ((HRESULT)0L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)

#define INTERFACESAFE_FOR_UNTRUSTED_CALLER 0x00000001
#define INTERFACESAFE_FOR_UNTRUSTED_DATA 0x00000002

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IObjectSafety : IUnknown {
    virtual HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) = 0;
    virtual HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD options) = 0;

protected:
    ~IObjectSafety() = default;
};

extern const IID IID_IUnknown;
extern const IID IID_IObjectSafety;

#endif // QAXCOM_H
