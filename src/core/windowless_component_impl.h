// The windowless-component template: what the window template does for a
// window component, for a component painted by its host window. It derives
// from the framework's windowless base (or a mix-in over it, such as the
// item offsets) and runs every virtual the framework calls inside the entry
// guard, with T's hooks:
//
//   class CItem : public CWindowlessComponentImpl<CItem> {
//   public:
//       DECLARE_UI_COMPONENT_CLASS(990000);
//       core::EventAnswer OnEvent(const core::UIEvent& e, long& result);  // optional
//       void OnDraw(WTL::CDC& dc, HRGN clip);                             // optional
//   };
//
// - DispatchEvent: E_FAIL for a null result or handled; zeroes both, runs
//   T::OnEvent inside the guard and lets the base handle what T leaves to it
//   (core::EventAnswer, as in the window template).
// - DrawComponent, CalcForegroundRect and OnResetSkin run T::OnDraw,
//   T::OnCalcForegroundRect and T::OnSkinReset inside the guard; an
//   exception draws nothing, measures FALSE and answers its HRESULT.
// - ProcessExecuteCommand over T::Commands() (core::CommandTable, as in the
//   window template: guarded, a null bag gets the entry's answer, handled
//   exactly when the HRESULT is >= 0); other commands are the base's.
// The hooks are plain members found by name; each default is the base's own
// operation.
#pragma once

#include <windows.h>

#include <utility>

#include "atl/atlgdi.h"
#include "core/wtl_window_component_impl.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"

template <class T, class TBase = CNoneWindowComponentBase>
class CWindowlessComponentImpl : public TBase {
public:
    using TBase::TBase;

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return core::DispatchToHook(
            Trace(kTraceEvent), core::UIEvent{sender, msg, hwnd, wParam, lParam}, result, handled,
            [&](const core::UIEvent& e, long& r) { return Self().OnEvent(e, r); },
            [&] { return TBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled); });
    }

    void DrawComponent(WTL::CDC& dc, HRGN clip) override {
        platform::GuardCallback<int>(Trace(kTraceDraw), 0, [&] {
            Self().OnDraw(dc, clip);
            return 0;
        });
    }

    BOOL CalcForegroundRect(RECT& rect) override {
        return platform::GuardCallback<BOOL>(Trace(kTraceMeasure), FALSE,
                                             [&] { return Self().OnCalcForegroundRect(rect); });
    }

    HRESULT OnResetSkin() override {
        return platform::GuardEntry(Trace(kTraceSkin), [&] { return Self().OnSkinReset(); });
    }

    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        if (!core::RunCommand(T::Commands(), Self(), command, bag, hr, Trace(kTraceCommand)))
            return TBase::ProcessExecuteCommand(command, bag, hr);
        return hr >= 0;
    }

    // --- defaults of T's hooks ----------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent&, long&) { return core::EventAnswer::Default; }
    void OnDraw(WTL::CDC& dc, HRGN clip) { TBase::DrawComponent(dc, clip); }
    BOOL OnCalcForegroundRect(RECT& rect) { return TBase::CalcForegroundRect(rect); }
    HRESULT OnSkinReset() { return TBase::OnResetSkin(); }
    static core::CommandTable<T> Commands() noexcept { return {}; }

protected:
    // The component's own IUIComponent.
    IUIComponent* SelfComponent() noexcept { return static_cast<IUIComponent*>(static_cast<CUIComponent*>(this)); }

    // Runs one of T's operations for a host-facing method T overrides (an
    // IUIComponent method), inside the entry guard.
    template <class... P, class... A>
    HRESULT CallGuarded(HRESULT (T::*operation)(P...), A&&... args) noexcept {
        return platform::GuardEntry(Trace(kTraceInterface), [&]() -> HRESULT {
            return (Self().*operation)(std::forward<A>(args)...);
        });
    }

    enum TraceOp { kTraceEvent, kTraceDraw, kTraceMeasure, kTraceSkin, kTraceCommand, kTraceInterface, kTraceOps };
    static const char* Trace(TraceOp op) noexcept {
        static const char* const operations[kTraceOps] = {"DispatchEvent", "DrawComponent", "CalcForegroundRect",
                                                          "OnResetSkin", "ProcessExecuteCommand", "interface"};
        static const char* names[kTraceOps] = {};
        return core::ClassTraceName<T>(names[op], operations[op]);
    }

private:
    T& Self() noexcept { return static_cast<T&>(*this); }
};
