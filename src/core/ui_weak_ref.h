// The weak-reference record of a small framework object built on
// CUIObjectImpl<T>: allocated on its own, it outlives its owner for as long
// as someone holds it, and tells its holders whether the owner still lives.
//
// It carries two counts: the owner's own reference count (kept here so the
// owner needs no field of its own) and the count of the record's holders
// (the owner holds one from its construction to its destruction).
#pragma once

#include <windows.h>

#include <atomic>

#include "vuruzo/ui_event.h"

template <class T>
class CUIWeakRef final : public IUIWeakRef {
public:
    explicit CUIWeakRef(T* owner) noexcept : m_pOwner(owner) {}
    CUIWeakRef(const CUIWeakRef&) = delete;
    CUIWeakRef& operator=(const CUIWeakRef&) = delete;

    // True while the owner lives. The owner's destruction marks the record
    // invalid, however many holders it still has.
    bool STDMETHODCALLTYPE IsValid() override { return m_pOwner.load() != nullptr; }
    // The record's holders; the last release frees the record.
    long STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_recordCount); }
    long STDMETHODCALLTYPE Release() override {
        const long n = InterlockedDecrement(&m_recordCount);
        if (n == 0) delete this;
        return n;
    }

    // The owner, null once it is gone.
    T* GetOwner() const noexcept { return m_pOwner.load(); }

    // The owner's reference count (used by CUIObjectImpl only).
    long AddObjectRef() noexcept { return InterlockedIncrement(&m_objectCount); }
    long ReleaseObjectRef() noexcept { return InterlockedDecrement(&m_objectCount); }
    long ObjectCount() const noexcept { return m_objectCount; }
    // Keeps references taken and dropped while the owner is being destroyed
    // from reaching 0 a second time.
    void FreezeObjectCount() noexcept { InterlockedExchange(&m_objectCount, 0x40000000); }
    void OwnerDestroyed() noexcept { m_pOwner.store(nullptr); }

private:
    ~CUIWeakRef() = default;

    std::atomic<T*> m_pOwner;
    volatile LONG m_objectCount = 0;
    volatile LONG m_recordCount = 0;
};
