// The reference counting of a small framework object (an event sink, say):
// embedded in the owning class T, which derives from CUIObjectImpl<T>. The
// count lives in a separately allocated weak-reference record, so holders of
// the record can tell whether the object still lives.
//
//   class CMySink : public CUIEventImpl<CMySink>, public CUIObjectImpl<CMySink> { ... };
//
// The object starts with no reference; its factory adds the first one. The
// release that brings the count to 0 destroys and frees the object.
#pragma once

#include <windows.h>

#include "core/ui_weak_ref.h"

template <class T>
class CUIObjectImpl {
public:
    // Allocates the record (owner: this object) and holds it.
    CUIObjectImpl() : m_pWeakRef(new CUIWeakRef<T>(static_cast<T*>(this))) { m_pWeakRef->AddRef(); }
    CUIObjectImpl(const CUIObjectImpl&) = delete;
    CUIObjectImpl& operator=(const CUIObjectImpl&) = delete;

    // The record stops answering "valid" and loses this holder (it is freed
    // now unless someone else holds it).
    virtual ~CUIObjectImpl() {
        m_pWeakRef->OwnerDestroyed();
        m_pWeakRef->Release();
    }

    // The object's count, changed atomically; the new value.
    virtual long InternalAddRef() { return m_pWeakRef->AddObjectRef(); }
    virtual long InternalRelease() {
        const long n = m_pWeakRef->ReleaseObjectRef();
        if (n == 0) {
            m_pWeakRef->FreezeObjectCount();
            delete static_cast<T*>(this);
        }
        return n;
    }
    // Such objects expose no interface by ID: *out null and E_FAIL for every
    // ID (STG_E_INVALIDPARAMETER for a null out).
    virtual HRESULT InternalQueryInterface(const wchar_t* /*iid*/, void** out) {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return E_FAIL;
    }

    // The weak-reference record, with one added reference for the caller.
    IUIWeakRef* GetWeakRef() {
        m_pWeakRef->AddRef();
        return m_pWeakRef;
    }

private:
    CUIWeakRef<T>* m_pWeakRef;
};
