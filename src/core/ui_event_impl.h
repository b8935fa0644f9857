// The base of the library's event sinks: a framework event point (with skin
// notifications) whose object operations go to the sink's own reference
// count, kept by CUIObjectImpl<T>:
//
//   class CMySink : public CUIEventImpl<CMySink>, public CUIObjectImpl<CMySink> {
//   public:
//       HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
//                                               LPARAM lParam, long* result, BOOL* handled) override;
//   };
//   IUIEventPoint* sink = CMySink::CreateInstance(...);   // one reference, or null
//
// The sink overrides DispatchEvent only; registering handlers, the sink of
// the sink and mouse-leave tracking are the framework's default event point,
// the skin operations the framework's event base.
#pragma once

#include <new>
#include <utility>

#include "platform/entry_guard.h"
#include "vuruzo/ui_event.h"

template <class T>
class CUIEventImpl : public CUIEventBase {
public:
    // For the event-point and the skin interface alike: no interface by ID;
    // the count is the sink's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return static_cast<T*>(this)->InternalQueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return static_cast<T*>(this)->InternalAddRef(); }
    long STDMETHODCALLTYPE Release() override { return static_cast<T*>(this)->InternalRelease(); }

    // Allocates and constructs a sink and adds its first reference; null when
    // it cannot be made (nothing is thrown).
    template <class... Args>
    static T* CreateInstance(Args&&... args) noexcept {
        return platform::GuardCallback<T*>("CUIEventImpl::CreateInstance", nullptr, [&]() -> T* {
            T* sink = new T(std::forward<Args>(args)...);
            sink->AddRef();
            return sink;
        });
    }
};
