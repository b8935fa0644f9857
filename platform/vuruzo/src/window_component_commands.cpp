// The commands every window component answers: its rectangle read and set
// through a bag, the layout rectangle re-applied, "is this window mine?",
// painting into a given DC and the no-op the shake effect sends.
#include <cstdint>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "window_registry.h"

namespace {

BSTR Key(const wchar_t* name) { return const_cast<BSTR>(name); }

// A number entry of the bag; false when missing or not a number.
bool ReadLong(IXParam* bag, const wchar_t* name, long* out) {
    VARIANT v;
    VariantInit(&v);
    const bool ok = SUCCEEDED(bag->GetValue(Key(name), &v)) && vuruzo::VariantToLong(v, out);
    VariantClear(&v);
    return ok;
}

HRESULT WriteLong(IXParam* bag, const wchar_t* name, long value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return bag->SetValue(Key(name), &v);
}

// The rectangle with the bag's "Left", "Top", "Width", "Height" applied
// (a missing entry keeps the rectangle's value); whether any was given.
bool ApplyGeometry(IXParam* bag, RECT& rc) {
    long left = rc.left, top = rc.top, width = rc.right - rc.left, height = rc.bottom - rc.top;
    bool any = false;
    any |= ReadLong(bag, L"Left", &left);
    any |= ReadLong(bag, L"Top", &top);
    any |= ReadLong(bag, L"Width", &width);
    any |= ReadLong(bag, L"Height", &height);
    rc = RECT{left, top, left + width, top + height};
    return any;
}

// Whether a component is this one or lies below it in the component tree.
bool IsSelfOrDescendant(IUIComponent* candidate, IUIComponent* self) {
    if (candidate == self) return true;
    IUIComponent* up = nullptr;
    if (FAILED(candidate->GetParentComponent(&up))) up = nullptr;
    while (up) {
        const bool found = up == self;
        IUIComponent* next = nullptr;
        if (found || FAILED(up->GetParentComponent(&next))) next = nullptr;
        up->Release();  // the tree keeps it alive
        if (found) return true;
        up = next;
    }
    return false;
}

// hwnd is the window, one of its descendants, a window it owns, or the
// window of one of its child components (a drop-down is a popup, owned by
// the top-level window, but still the component's), or a descendant of
// such a window.
bool BelongsTo(HWND hwnd, HWND own, IUIComponent* self) {
    if (!hwnd || !own) return false;
    for (HWND h = hwnd; h;) {
        if (h == own) return true;
        if (CWindowComponentBase* c = vuruzo::FindWindowComponent(h)) {
            if (IsSelfOrDescendant(static_cast<IUIComponent*>(c), self)) return true;
        }
        h = (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
    }
    return false;
}

bool IsBaseCommand(long command) {
    switch (command) {
    case 162: case 500: case 427: case 940: case 129: case 38:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CWindowComponentBase::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    // Other commands are not handled (their HRESULT stays a failure).
    if (!IsBaseCommand(command)) return CUIComponent::ProcessExecuteCommand(command, bag, hr);
    const bool needsBag = command == 162 || command == 500 || command == 940 || command == 129;
    if (needsBag && !bag) {
        hr = STG_E_INVALIDPARAMETER;
        return false;
    }
    hr = platform::GuardEntry("CWindowComponentBase::ProcessExecuteCommand", [&]() -> HRESULT {
        switch (command) {
        case 162: {  // the component rectangle into the bag
            const RECT& rc = m_rcComponent;
            HRESULT r = WriteLong(bag, L"Left", rc.left);
            if (SUCCEEDED(r)) r = WriteLong(bag, L"Top", rc.top);
            if (SUCCEEDED(r)) r = WriteLong(bag, L"Width", rc.right - rc.left);
            if (SUCCEEDED(r)) r = WriteLong(bag, L"Height", rc.bottom - rc.top);
            return FAILED(r) ? r : S_OK;
        }
        case 500: {  // moves and resizes from the bag, with repaint
            RECT rc = m_rcComponent;
            ApplyGeometry(bag, rc);
            return UISetRect(&rc, TRUE);
        }
        case 427: {  // re-applies the layout rectangle
            // Before any layout the component rectangle is what it was placed at.
            const RECT& layout = GetLayoutRect();
            const bool unset = layout.left == 0 && layout.top == 0 && layout.right == 0 && layout.bottom == 0;
            RECT rc = unset ? m_rcComponent : layout;
            if (bag) ApplyGeometry(bag, rc);
            UIComponent_ResetRect(rc);
            return S_OK;
        }
        case 940: {  // Result := 1 when "hWnd" belongs to this component
            long value = 0;
            if (!ReadLong(bag, L"hWnd", &value)) return S_OK;
            HWND asked = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<unsigned long>(value)));
            if (BelongsTo(asked, GetWindowHandle(), static_cast<IUIComponent*>(this))) return WriteLong(bag, L"Result", 1);
            return S_OK;
        }
        case 129: {  // draws the component into "Hdc"
            void* dc = nullptr;
            if (FAILED(bag->GetPointer(Key(L"Hdc"), &dc)) || !dc) return STG_E_INVALIDPARAMETER;
            RECT client{};
            if (HWND hwnd = GetWindowHandle()) ::GetClientRect(hwnd, &client);
            else client = RECT{0, 0, m_rcComponent.right - m_rcComponent.left, m_rcComponent.bottom - m_rcComponent.top};
            return UIDrawComponent(static_cast<HDC>(dc), &client, TRUE);
        }
        case 38:  // the shake effect's notification: nothing to do
            return S_OK;
        default:
            return E_FAIL;
        }
    });
    return SUCCEEDED(hr);
}
