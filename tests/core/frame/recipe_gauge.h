// A component by the recipe of docs/components.md: two properties, two
// commands, one message handler. `failAt` makes one kind of hook throw.
#pragma once

#include <windows.h>

#include <stdexcept>

#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/wtl_window_component_impl.h"

class CRecipeGauge : public CWTLWindowComponentImpl<CRecipeGauge> {
public:
    DECLARE_UI_COMPONENT_CLASS(991000);
    DECLARE_WND_CLASS(L"RecipeGauge")
    enum GaugeCommand : long { kCmdStep = 991, kCmdReset = 992 };
    enum class Fail { Nothing, Creation, Event, Command, Setter };

    static core::CommandTable<CRecipeGauge> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnWindowCreated(core::CreationSource);

    long GetLevel(VARIANT* out) { return core::PropGetI4(level_, out); }
    long SetLevel(VARIANT value);
    long GetMaximum(VARIANT* out) { return core::PropGetI4(maximum_, out); }
    long SetMaximum(VARIANT value) { return core::PropSetI4(maximum_, value); }

    static inline Fail failAt = Fail::Nothing;
    int clicks = 0;
    bool created = false;

private:
    HRESULT CmdStep(const IXParamPtr& bag);
    HRESULT CmdReset(const IXParamPtr& bag);
    core::EventAnswer OnLButtonDown();
    static void FailIf(Fail where) {
        if (failAt == where) throw std::runtime_error("recipe gauge");
    }

    long level_ = 0;
    long maximum_ = 10;
};

IMPLEMENT_UI_COMPONENT_CLASS(CRecipeGauge, L"RecipeGauge");
inline void CRecipeGauge::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(991001, L"Level", &CRecipeGauge::GetLevel, &CRecipeGauge::SetLevel)
        .Named(991002, L"Maximum", &CRecipeGauge::GetMaximum, &CRecipeGauge::SetMaximum)
        .FinishWindow();
}
inline core::CommandTable<CRecipeGauge> CRecipeGauge::Commands() {
    static const core::CommandEntry<CRecipeGauge> entries[] = {
        {kCmdStep, &CRecipeGauge::CmdStep, STG_E_INVALIDPARAMETER},
        {kCmdReset, &CRecipeGauge::CmdReset, core::kRunsWithoutBag},
    };
    return entries;
}
inline core::EventAnswer CRecipeGauge::OnEvent(const core::UIEvent& e, long&) {
    FailIf(Fail::Event);
    if (e.msg == WM_LBUTTONDOWN) return OnLButtonDown();
    return core::EventAnswer::Default;
}
inline core::EventAnswer CRecipeGauge::OnLButtonDown() {
    ++clicks;
    return core::EventAnswer::Handled;
}
inline void CRecipeGauge::OnWindowCreated(core::CreationSource) {
    FailIf(Fail::Creation);
    created = true;
}
inline long CRecipeGauge::SetLevel(VARIANT value) {
    FailIf(Fail::Setter);
    return core::PropSetI4(level_, value);
}
inline HRESULT CRecipeGauge::CmdStep(const IXParamPtr& bag) {
    FailIf(Fail::Command);
    level_ += xparam::GetLong(bag, L"Step");
    if (level_ > maximum_) level_ = maximum_;
    xparam::SetLong(bag, L"Result", level_);
    return S_OK;
}
inline HRESULT CRecipeGauge::CmdReset(const IXParamPtr&) {
    level_ = 0;
    return S_OK;
}
