// CUIDropTargetBase and the list of registered drop targets.
#include <algorithm>
#include <cwchar>

#include "drag_registry.h"
#include "platform/entry_guard.h"
#include "vuruzo/drag.h"

namespace vuruzo {

std::vector<DropTargetEntry>& DropTargets() {
    // Allocated once and never freed, so a target destroyed during process exit can still remove
    // itself from the list.
    static auto* list = new std::vector<DropTargetEntry>();
    return *list;
}

// Compares addresses and never touches the target, so it may be asked about one that has already
// been destroyed.
bool IsDropTargetRegistered(IUIDropTarget* target) noexcept {
    if (!target) return false;
    for (const DropTargetEntry& e : DropTargets())
        if (e.target == target) return true;
    return false;
}

}  // namespace vuruzo

// Counts entries, so one target registered for two windows counts as two.
long UIGetDropTargetCount() { return static_cast<long>(vuruzo::DropTargets().size()); }

CUIDropTargetBase::CUIDropTargetBase() = default;

CUIDropTargetBase::~CUIDropTargetBase() {
    // Removes the target's entries for all windows, since the list holds bare pointers that would
    // otherwise dangle.
    auto& list = vuruzo::DropTargets();
    IUIDropTarget* self = this;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [self](const vuruzo::DropTargetEntry& e) { return e.target == self; }),
               list.end());
}

HRESULT STDMETHODCALLTYPE CUIDropTargetBase::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (std::wcscmp(iid, UIID_DropTarget) != 0) return E_FAIL;
    *out = static_cast<IUIDropTarget*>(this);
    return S_OK;
}

// Fixed numbers, no counting: the target's owner decides how long it lives.
long STDMETHODCALLTYPE CUIDropTargetBase::AddRef() { return 2; }
long STDMETHODCALLTYPE CUIDropTargetBase::Release() { return 1; }

HRESULT STDMETHODCALLTYPE CUIDropTargetBase::AddType(LPCWSTR type) {
    return platform::GuardEntry("CUIDropTargetBase::AddType", [&]() -> HRESULT {
        if (!type || !*type) return E_INVALIDARG;
        // The comparison is case-sensitive. Adding a known type again changes nothing and still
        // returns S_OK.
        if (std::find(m_types.begin(), m_types.end(), type) == m_types.end()) m_types.emplace_back(type);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIDropTargetBase::ClearType() {
    m_types.clear();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDropTargetBase::CanDrop(LPCWSTR type) {
    // A drag without a type is taken only by a target that lists none. Such a target in turn
    // refuses typed drags, because the loop below finds no match.
    if (!type || !*type) return m_types.empty() ? S_OK : S_FALSE;
    for (const std::wstring& t : m_types)
        if (t == type) return S_OK;
    return S_FALSE;
}

HRESULT CUIDropTargetBase::Register(HWND hwnd) {
    if (!hwnd) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CUIDropTargetBase::Register", [&]() -> HRESULT {
        auto& list = vuruzo::DropTargets();
        // The pair of window and target is the key: the same target may be added for another
        // window, while a repeated pair gives S_FALSE.
        for (const vuruzo::DropTargetEntry& e : list)
            if (e.hwnd == hwnd && e.target == this) return S_FALSE;
        list.push_back(vuruzo::DropTargetEntry{hwnd, this});
        return S_OK;
    });
}

HRESULT CUIDropTargetBase::UnRegister(HWND hwnd) {
    auto& list = vuruzo::DropTargets();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->hwnd == hwnd && it->target == this) {
            // Erasing invalidates the iterator, so the loop has to end here. Register allows no
            // duplicate pair, so nothing is left to find.
            list.erase(it);
            return S_OK;
        }
    }
    return S_FALSE;
}
