// The framework's own component classes, created by name before any
// plug-in's (exact name first, then ignoring case).
#include "fw_registry.h"

#include "fw_factories.h"
#include "internal.h"

namespace vuruzo {
namespace {

using Factory = IUIComponent* (*)();

struct FrameworkClass {
    const wchar_t* name;
    Factory create;
};

const FrameworkClass kClasses[] = {
    {L"EditComponent", &NewFwEdit},   {L"CheckBoxItem", &NewFwCheckBox}, {L"coolbutton", &NewFwCoolButton},
    {L"Dialog", &NewFwDialog},        {L"Button", &NewFwButton},         {L"Panel", &NewFwPanel},
};

}  // namespace

IUIComponent* CreateFrameworkComponent(const wchar_t* className) {
    if (!className) return nullptr;
    for (const FrameworkClass& c : kClasses)
        if (EqualsExact(c.name, className)) return c.create();
    for (const FrameworkClass& c : kClasses)
        if (EqualsNoCase(c.name, className)) return c.create();
    return nullptr;
}

}  // namespace vuruzo
