// A component by the recipe of docs/components.md: two properties, two
// commands, one message handler. `failAt` makes one kind of hook throw.
#pragma once

#include <stdexcept>

#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/wtl_window_component_impl.h"

// Keeps a level with an upper limit, exposed through two properties and changed by two commands.
// Step adds the bag's number to the level, caps the sum and writes the new level into the same
// bag, while Reset needs no bag. The property map and the command table bind ids to these members,
// and OnEvent picks the message handler. FailIf opens one hook of each kind and throws when the
// static failAt names it, before the hook has changed anything.
class CRecipeGauge : public CWTLWindowComponentImpl<CRecipeGauge> {
public:
    // --- Attributes
    DECLARE_UI_COMPONENT_CLASS(991000);
    DECLARE_WND_CLASS(L"RecipeGauge")
    enum GaugeCommand : long { kCmdStep = 991, kCmdReset = 992 };
    long GetLevel(VARIANT* out) { return core::PropGetI4(level_, out); }
    // The comma runs FailIf first, so a throw leaves the level as it was. The maximum is not
    // applied here, only in CmdStep.
    long SetLevel(VARIANT value) { return FailIf(Fail::Setter), core::PropSetI4(level_, value); }
    long GetMaximum(VARIANT* out) { return core::PropGetI4(maximum_, out); }
    long SetMaximum(VARIANT value) { return core::PropSetI4(maximum_, value); }

    // --- Hooks
    static core::CommandTable<CRecipeGauge> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnWindowCreated(core::CreationSource) { FailIf(Fail::Creation), created = true; }

    // --- for the tests
    enum class Fail { Nothing, Creation, Event, Command, Setter };
    // Static, so a test can arm the creation failure before any gauge exists.
    static inline Fail failAt = Fail::Nothing;
    int clicks = 0;
    bool created = false;

private:
    HRESULT CmdStep(const IXParamPtr& bag);
    HRESULT CmdReset(const IXParamPtr&) { return level_ = 0, S_OK; }
    core::EventAnswer OnLButtonDown() { return ++clicks, core::EventAnswer::Handled; }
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
    // The third column decides what a null bag gets: Step is answered with that error, Reset runs
    // all the same.
    static const core::CommandEntry<CRecipeGauge> entries[] = {
        {kCmdStep, &CRecipeGauge::CmdStep, STG_E_INVALIDPARAMETER},
        {kCmdReset, &CRecipeGauge::CmdReset, core::kRunsWithoutBag},
    };
    return entries;
}

inline core::EventAnswer CRecipeGauge::OnEvent(const core::UIEvent& e, long&) {
    FailIf(Fail::Event);
    switch (e.msg) {
    case WM_LBUTTONDOWN: return OnLButtonDown();
    default: return core::EventAnswer::Default;
    }
}

inline HRESULT CRecipeGauge::CmdStep(const IXParamPtr& bag) {
    FailIf(Fail::Command);
    level_ += xparam::GetLong(bag, L"Step");
    // With a level of 3, a step of 3 and a maximum of 5, the sum 6 becomes 5, and 5 is what goes
    // into Result.
    if (level_ > maximum_) level_ = maximum_;
    xparam::SetLong(bag, L"Result", level_);
    return S_OK;
}
