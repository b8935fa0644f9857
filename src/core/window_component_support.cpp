/*
 * Builds the names that guarded operations are traced under, and lets a component send messages
 * that may destroy its own window. NotifyParent sends under a SendScope, whose reference keeps the
 * component alive and whose saved handle shows afterwards whether the window is still there.
 */
#include <windows.h>

#include <mutex>
#include <set>
#include <string>

#include "core/notification.h"
#include "core/ui_helpers.h"
#include "core/wtl_window_component_impl.h"

namespace core {

const char* InternTraceName(const wchar_t* className, const char* operation) noexcept {
    try {
        static std::mutex lock;
        static std::set<std::string> names;  // nodes never move: their text stays put
        std::string name;
        // Characters from 0x80 up become '?', so L"Gäuge" with "_Create" gives "G?uge::_Create".
        for (const wchar_t* p = className; p && *p; ++p) name += *p < 0x80 ? static_cast<char>(*p) : '?';
        name += "::";
        name += operation;
        const std::lock_guard<std::mutex> guard(lock);
        return names.insert(std::move(name)).first->c_str();
    } catch (...) {
        platform::ReportCurrentException("core::InternTraceName");
        return operation;
    }
}

}  // namespace core

namespace core {

SendScope::SendScope(CWindowComponentBase& component) noexcept
    : component_(component), window_(component.GetWindowHandle()) {
    component_.AddRef();
}

SendScope::~SendScope() { component_.Release(); }

bool SendScope::Survived() const noexcept {
    // Windows can reuse a destroyed window's handle, so the component must also still hold the
    // same one.
    return window_ && ::IsWindow(window_) && component_.GetWindowHandle() == window_;
}

LRESULT NotifyParent(CWindowComponentBase& component, UINT msg, WPARAM wParam, LPARAM lParam, bool* survived) {
    const SendScope scope(component);
    IUIComponent* rawParent = nullptr;
    if (FAILED(component.GetParentComponent(&rawParent))) rawParent = nullptr;
    const UIObjectPtr<IUIComponent> parent(rawParent, false);
    const LRESULT answer = parent ? SendUIMessageBag(parent.get(), msg, wParam, lParam) : 0;
    // Must be read before scope ends, as its reference may be the component's last.
    if (survived) *survived = scope.Survived();
    return answer;
}

}  // namespace core
