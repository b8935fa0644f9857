// CUIComponent: reference count, class name, tree, commands, properties and
// creation; the layout part; the registry of live components.
#include <algorithm>
#include <cwchar>
#include <map>
#include <utility>

#include "internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/component.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/skin.h"

namespace vuruzo {

namespace {

// Never destroyed: components may outlive this module's static objects at
// process exit.
std::vector<CUIComponent*>& LiveList() {
    static auto* list = new std::vector<CUIComponent*>();
    return *list;
}

}  // namespace

// The registry holds plain pointers without references; the component's constructor and destructor
// keep it in step.
void RegisterLiveComponent(CUIComponent* component) { LiveList().push_back(component); }

void UnregisterLiveComponent(CUIComponent* component) noexcept {
    auto& list = LiveList();
    auto it = std::find(list.begin(), list.end(), component);
    if (it != list.end()) list.erase(it);
}

// Returns a copy, so components may come and go while the caller walks it. The entries carry no
// reference, and one may die during such a walk.
std::vector<CUIComponent*> LiveComponents() { return LiveList(); }

// Gives a control number for an ID. Plain digits stand for themselves, so "12" becomes 12. Other
// text gets the next free number, and case is ignored: if "ok" is the first name it gets 0xA000,
// and "OK" then finds the same one. Null or empty gives 0.
long MapStringId(const wchar_t* id) {
    if (!id || !*id) return 0;
    long number = 0;
    bool decimal = true;
    for (const wchar_t* p = id; *p; ++p) {
        // One character other than a digit makes the whole ID a name, so "-5" and "12a" are both
        // looked up in the table.
        if (*p < L'0' || *p > L'9' || number > 0x0FFFFFFF) {
            decimal = false;
            break;
        }
        number = number * 10 + (*p - L'0');
    }
    if (decimal) return number;
    struct NoCaseLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const {
            return CompareNoCase(a.c_str(), b.c_str()) < 0;
        }
    };
    // Named IDs get numbers from a range that decimal IDs in practice leave
    // free, so both kinds fit a control ID's low word.
    static std::map<std::wstring, long, NoCaseLess> names;
    static long next = 0xA000;
    // Entries are not removed, so a name keeps its number as long as the module is loaded.
    auto it = names.find(id);
    if (it != names.end()) return it->second;
    const long value = next;
    // The range up to 0xEFFF holds 20480 numbers, after which counting starts again at 0xA000.
    next = next >= 0xEFFF ? 0xA000 : next + 1;
    names.emplace(id, value);
    return value;
}

}  // namespace vuruzo

// ---------------------------------------------------------------------------
// CUIComponentLayout

CUIComponentLayout::CUIComponentLayout() = default;
CUIComponentLayout::~CUIComponentLayout() = default;

// Returning false marks the command as not handled, which Execute reports as a failure.
bool CUIComponentLayout::ProcessExecuteCommand(long, IXParam*, HRESULT& hr) {
    hr = E_NOTIMPL;
    return false;
}

void CUIComponentLayout::UIComponent_ResetRect(const RECT& rect) { m_rcLayout = rect; }

void CUIComponentLayout::ResetSizeRect(RECT* rect) {
    if (rect) m_rcLayout = *rect;
}

// ---------------------------------------------------------------------------
// CUIComponent: lifetime and identity

CUIComponent::CUIComponent() { vuruzo::RegisterLiveComponent(this); }

CUIComponent::~CUIComponent() {
    // Leaving the registry comes first, so LiveComponents does not list a component whose parts
    // are being torn down.
    vuruzo::UnregisterLiveComponent(this);
    std::vector<IUIComponent*> children;
    // The children move to a local list before they are told anything. A child that calls back
    // then finds an empty list instead of one being walked.
    children.swap(m_children);
    for (IUIComponent* child : children) {
        // Children hold their parent without a reference, so a child kept alive by someone else
        // would otherwise point at freed memory.
        child->UISetParentComponent(nullptr);
        child->Release();
    }
}

// Interfaces are named by strings compared with case. The four known ones are views of this object
// and get their reference at the end; other names go to InternalQueryInterface.
HRESULT STDMETHODCALLTYPE CUIComponent::QueryInterface(const wchar_t* iid, void** out) {
    return platform::GuardEntry("CUIComponent::QueryInterface", [&]() -> HRESULT {
        if (!iid || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (std::wcscmp(iid, UIID_Component) == 0) {
            *out = static_cast<IUIComponent*>(this);
        } else if (std::wcscmp(iid, UIID_Property) == 0) {
            *out = static_cast<IUIProperty*>(this);
        } else if (std::wcscmp(iid, UIID_EventPoint) == 0) {
            *out = static_cast<IUIEventPoint*>(this);
        } else if (std::wcscmp(iid, UIID_CUIComponent) == 0) {
            *out = this;
        } else {
            // An override must add the reference itself, because this path returns without AddRef.
            // Success with a null pointer is turned into E_FAIL.
            const HRESULT hr = InternalQueryInterface(iid, out);
            if (SUCCEEDED(hr) && *out) return hr;
            *out = nullptr;
            return FAILED(hr) ? hr : E_FAIL;
        }
        AddRef();
        return S_OK;
    });
}

long STDMETHODCALLTYPE CUIComponent::AddRef() { return InterlockedIncrement(&m_refCount); }

long STDMETHODCALLTYPE CUIComponent::Release() {
    const long n = InterlockedDecrement(&m_refCount);
    if (n == 0) {
        // References taken and dropped while the destructors run must not
        // bring the count to zero a second time.
        m_refCount = 0x40000000;
        delete this;
    }
    // The count is returned from the local, since the object may be gone by now.
    return n;
}

void CUIComponent::InternalSetClass(const wchar_t* className) {
    m_className = className ? className : L"";
    // The cached property map belongs to the old class name, so the next GetPropertyMap2 must look
    // it up again.
    m_resolvedMap = nullptr;
    m_mapResolved = false;
}

_bstr_t CUIComponent::GetComponentClassName() { return _bstr_t(m_className.c_str()); }

HRESULT STDMETHODCALLTYPE CUIComponent::UIGetClassName(BSTR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = SysAllocStringLen(m_className.data(), static_cast<UINT>(m_className.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIComponent(IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = this;
    AddRef();
    return S_OK;
}

HRESULT CUIComponent::InternalQueryInterface(const wchar_t*, void** out) {
    if (out) *out = nullptr;
    return E_FAIL;
}

CUIComponentPropertyMap2* CUIComponent::GetPropertyMap2() {
    // Only a successful lookup is remembered. While none is found, each call asks again, so a map
    // registered after the component was created is still picked up.
    if (!m_mapResolved && !m_className.empty()) {
        m_resolvedMap = UIFindComponentPropertyMap(m_className.c_str());
        m_mapResolved = m_resolvedMap != nullptr;
    }
    return m_resolvedMap;
}

// Plain defaults: no property is held back, no window is assumed, notifications do nothing, and
// drawing reports success without painting.
BOOL CUIComponent::IsDelayedProperty(const wchar_t*, const VARIANT&) { return FALSE; }
bool CUIComponent::IsWindowComponent() const { return false; }
void CUIComponent::OnParentChanged(IUIComponent*) {}
void CUIComponent::OnStoredPropertyChanged(long) {}
void CUIComponent::OnDestroyComponent() {}
HRESULT CUIComponent::OnResetSkin() { return S_OK; }
HRESULT CUIComponent::UIDrawBkGnd(HDC, RECT*) { return S_OK; }
HRESULT CUIComponent::UIDrawClient(HDC, RECT*) { return S_OK; }

// ---------------------------------------------------------------------------
// Commands

HRESULT STDMETHODCALLTYPE CUIComponent::Execute(long command, IXParam* bag) {
    AddRef();  // the command may release the component's last other reference
    const HRESULT result = platform::GuardEntry("CUIComponent::Execute", [&]() -> HRESULT {
        HRESULT hr = E_NOTIMPL;
        const bool handled = ProcessExecuteCommand(command, bag, hr);
        // A command that was not handled must not look successful, so a success code left in hr is
        // replaced by E_NOTIMPL. A handled command returns its hr unchanged.
        if (!handled) return FAILED(hr) ? hr : E_NOTIMPL;
        return hr;
    });
    // The component may be destroyed by this call, which is why the result was stored in a local
    // first.
    Release();
    return result;
}

// ---------------------------------------------------------------------------
// Tree

HRESULT STDMETHODCALLTYPE CUIComponent::GetParentComponent(IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_parent;
    if (!m_parent) return E_FAIL;
    m_parent->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UISetParentComponent(IUIComponent* parent) {
    // Stored without a reference: the parent owns its children, and a reference back would keep
    // both alive forever. The parent's child list is not touched here; AddChildComponent and
    // RemoveChild change both sides together.
    m_parent = parent;
    OnParentChanged(parent);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::AddChildComponent(IUIComponent* child) {
    return platform::GuardEntry("CUIComponent::AddChildComponent", [&]() -> HRESULT {
        if (!child) return STG_E_INVALIDPARAMETER;
        // Adding a child twice changes nothing, neither the order nor the reference count.
        if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return S_FALSE;
        // No cycles: the child may be neither this component nor an ancestor.
        for (IUIComponent* up = this; up;) {
            // If A holds B and B is asked to take A, the walk starts at B, reaches A and refuses.
            // Without this check the two would own each other and GetParentComponent walks would
            // not end.
            if (up == child) return E_INVALIDARG;
            IUIComponent* next = nullptr;
            if (FAILED(up->GetParentComponent(&next)) || !next) break;
            next->Release();  // the tree keeps it alive
            up = next;
        }
        // Room is reserved before anything changes. If memory runs out, the child still sits with
        // its former parent, and push_back below cannot fail.
        m_children.reserve(m_children.size() + 1);
        // Taken before the former parent lets go, as its reference may be the last one. This
        // reference then belongs to the child list.
        child->AddRef();
        IUIComponent* former = nullptr;
        if (SUCCEEDED(child->GetParentComponent(&former)) && former) {
            former->RemoveChild(child);
            former->Release();
        }
        m_children.push_back(child);
        // The child is told last, so OnParentChanged already finds it in the list.
        child->UISetParentComponent(this);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::RemoveChild(IUIComponent* child) {
    if (!child) return STG_E_INVALIDPARAMETER;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return E_FAIL;
    // The list entry goes first, then the parent pointer, then the list's reference. That release
    // may destroy the child, so nothing may use it afterwards.
    m_children.erase(it);
    child->UISetParentComponent(nullptr);
    child->Release();
    return S_OK;
}

HRESULT CUIComponent::RemoveChildComponent(const wchar_t* id) {
    if (!id) return STG_E_INVALIDPARAMETER;
    for (IUIComponent* child : m_children) {
        const wchar_t* childId = nullptr;
        // RemoveChild changes the list being walked, so the loop must return at once. Only direct
        // children are searched, and the first match is taken.
        if (SUCCEEDED(child->UIGetID(&childId)) && vuruzo::EqualsExact(childId, id)) return RemoveChild(child);
    }
    return E_FAIL;
}

// The target index counts in the list after the removal: moving 0 to 2 in A, B, C, D gives B, C,
// A, D. References and parents stay as they are, and no notification is sent.
HRESULT CUIComponent::MoveChildComponent(long from, long to) {
    const long count = static_cast<long>(m_children.size());
    if (from < 0 || from >= count || to < 0 || to >= count) return E_INVALIDARG;
    IUIComponent* moved = m_children[static_cast<size_t>(from)];
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + to, moved);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIMoveChildComponent(long from, long to) { return MoveChildComponent(from, to); }

HRESULT STDMETHODCALLTYPE CUIComponent::GetChildComponentCount(long* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = static_cast<long>(m_children.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetChildComponent(long index, IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_children.size()) return E_FAIL;
    *out = m_children[static_cast<size_t>(index)];
    (*out)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetChildComponentByName(const wchar_t* id, IUIComponent** out) {
    if (!id || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // Direct children are checked before the search goes deeper, so a near match wins over one
    // further down. Deeper levels are searched branch by branch in child order.
    for (IUIComponent* child : m_children) {
        const wchar_t* childId = nullptr;
        if (SUCCEEDED(child->UIGetID(&childId)) && vuruzo::EqualsExact(childId, id)) {
            child->AddRef();
            *out = child;
            return S_OK;
        }
    }
    for (IUIComponent* child : m_children)
        if (SUCCEEDED(child->GetChildComponentByName(id, out)) && *out) return S_OK;
    *out = nullptr;
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIComponent::DestroyComponent() {
    // The parent may hold the last other reference and drops it below, so this one keeps the
    // object alive until the end.
    AddRef();
    const HRESULT hr = platform::GuardEntry("CUIComponent::DestroyComponent", [&]() -> HRESULT {
        m_destroyed = true;
        // Each child destroys its own subtree and leaves this component.
        std::vector<IUIComponent*> children = m_children;
        // The walk uses a referenced copy, because each child removes itself from m_children while
        // it is being destroyed.
        for (IUIComponent* child : children) child->AddRef();
        for (IUIComponent* child : children) {
            child->DestroyComponent();
            RemoveChild(child);  // in case it did not leave by itself
            child->Release();
        }
        // Called when the children are gone but the parent link and the event handlers still
        // exist, so an override can still use both.
        OnDestroyComponent();
        // The sink and the handlers may hold the component: let them go now
        // rather than in a cycle that never ends.
        m_eventTable.Clear();
        // RemoveChild also clears m_parent through UISetParentComponent, so a second
        // DestroyComponent call finds no parent to leave.
        if (m_parent) m_parent->RemoveChild(this);
        return S_OK;
    });
    Release();
    return hr;
}

// ---------------------------------------------------------------------------
// Identity, geometry, state

HRESULT STDMETHODCALLTYPE CUIComponent::UIGetID(const wchar_t** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_strID.c_str();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UISetID(const wchar_t* id) {
    return platform::GuardEntry("CUIComponent::UISetID", [&]() -> HRESULT {
        m_strID = id ? id : L"";
        // Both forms of the ID are updated before the notification, so a listener sees them agree.
        m_nIntegerID = vuruzo::MapStringId(m_strID.c_str());
        OnStoredPropertyChanged(255);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetIntegerID(long* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_nIntegerID;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIIsVisible(BOOL* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_bVisible;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIGetRect(RECT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_rcComponent;
    return S_OK;
}

// UISetRect, UIComponent_ResetRect and HandleFixedProperties all store through here, so a derived
// class learns of each of these changes as kRectChanged.
void CUIComponent::SetStoredRect(const RECT& rect) {
    m_rcComponent = rect;
    OnStoredPropertyChanged(kRectChanged);
}

HRESULT STDMETHODCALLTYPE CUIComponent::UISetRect(RECT* rect, int repaint) {
    if (!rect) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CUIComponent::UISetRect", [&]() -> HRESULT {
        if (repaint) InvalidateSelf();  // the old place
        SetStoredRect(*rect);
        // The second call covers the new place; with only one of the two, either the old image
        // would remain or the new one would be missing.
        if (repaint) InvalidateSelf();
        return S_OK;
    });
}

// Sets the layout rectangle and the actual one together, whereas UISetRect leaves the layout
// rectangle alone.
void CUIComponent::UIComponent_ResetRect(const RECT& rect) {
    m_rcLayout = rect;
    SetStoredRect(rect);
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIShowComponent(BOOL show) {
    return platform::GuardEntry("CUIComponent::UIShowComponent", [&]() -> HRESULT {
        // Any nonzero value is stored as TRUE. No repaint is asked for here; reacting to the
        // change is left to OnStoredPropertyChanged.
        m_bVisible = show ? TRUE : FALSE;
        OnStoredPropertyChanged(594);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIEnableComponent(BOOL enable) {
    return platform::GuardEntry("CUIComponent::UIEnableComponent", [&]() -> HRESULT {
        m_bEnable = enable ? TRUE : FALSE;
        OnStoredPropertyChanged(145);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIIsEnabled(BOOL* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_bEnable;
    return S_OK;
}

// Without a window there is nothing to invalidate, so InvalidateSelf has no effect until a derived
// class overrides this.
HRESULT STDMETHODCALLTYPE CUIComponent::InvalidateRect(RECT*, BOOL) { return S_OK; }

void CUIComponent::InvalidateSelf() { InvalidateRect(nullptr, TRUE); }

// UISendMessage and UIPostMessage: events.cpp

HRESULT STDMETHODCALLTYPE CUIComponent::UIIsFastRender(BOOL* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIDrawComponent(HDC dc, RECT* rect, BOOL drawBackground) {
    return platform::GuardEntry("CUIComponent::UIDrawComponent", [&]() -> HRESULT {
        if (drawBackground) {
            // The background goes first because the client part is drawn over it. If it fails, the
            // client part is skipped; other success codes come back as S_OK.
            const HRESULT hr = UIDrawBkGnd(dc, rect);
            if (FAILED(hr)) return hr;
        }
        const HRESULT hr = UIDrawClient(dc, rect);
        return FAILED(hr) ? hr : S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIGetHostWindow(HWND* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // The question climbs the tree until a component with a window answers; a root without one
    // gives E_FAIL.
    return m_parent ? m_parent->UIGetHostWindow(out) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetHWND(HWND* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved29() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved30() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved31() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved32() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved33() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved34() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved35() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved36() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved37() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved38() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved39() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved41() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved42() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved43() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved44() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved45() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CUIComponent::UIReserved46() { return E_NOTIMPL; }

long CUIComponent::GetIntegerValue(long stored, const wchar_t* name, long fallback) {
    // The smallest long marks a value that was not set, and only then is the skin asked. Stored
    // values such as 0 or -1 are real and are returned as they are.
    if (stored != static_cast<long>(0x80000000UL)) return stored;
    return platform::GuardCallback<long>("CUIComponent::GetIntegerValue", fallback, [&]() -> long {
        ISkinManager* skin = vuruzo::CurrentSkinManager();
        if (!skin || !name) return fallback;
        VARIANT v;
        VariantInit(&v);
        long value = fallback;
        // A failed read leaves the fallback in place. It is assigned again after a failed
        // conversion, in case value was touched.
        if (SUCCEEDED(vuruzo::ReadComponentClassValue(this, name, &v)) && !vuruzo::VariantToLong(v, &value))
            value = fallback;
        VariantClear(&v);
        return value;
    });
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CUIComponent::InvokeGetter(const UIPropertyItem* item, VARIANT* out) {
    // A null item means an unknown property or a class without a map; an item without a getter
    // exists but cannot be read. The two get different error codes.
    if (!item) return DISP_E_MEMBERNOTFOUND;
    if (!item->m_get) return E_NOTIMPL;
    const HRESULT hr = (this->*(item->m_get))(out);
    if (FAILED(hr)) {
        // A getter may fail after filling part of the variant. Clearing it leaves the caller an
        // empty value with nothing to free.
        VariantClear(out);
        VariantInit(out);
    }
    return hr;
}

HRESULT CUIComponent::InvokeSetter(const UIPropertyItem* item, VARIANT value) {
    if (!item) return DISP_E_MEMBERNOTFOUND;
    if (!item->m_set) return E_NOTIMPL;
    // The variant is passed by value, but any string or interface in it is still the caller's, so
    // a setter must copy what it keeps.
    return (this->*(item->m_set))(value);
}

HRESULT STDMETHODCALLTYPE CUIComponent::SetProperty(const wchar_t* name, VARIANT value) {
    return platform::GuardEntry("CUIComponent::SetProperty", [&]() -> HRESULT {
        if (!name) return STG_E_INVALIDPARAMETER;
        CUIComponentPropertyMap2* map = GetPropertyMap2();
        return InvokeSetter(map ? map->FindByName(name) : nullptr, value);
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetProperty(const wchar_t* name, VARIANT* out) {
    return platform::GuardEntry("CUIComponent::GetProperty", [&]() -> HRESULT {
        if (!name || !out) return STG_E_INVALIDPARAMETER;
        // The previous content is overwritten without being freed, so a caller must pass a variant
        // that owns nothing.
        VariantInit(out);
        CUIComponentPropertyMap2* map = GetPropertyMap2();
        return InvokeGetter(map ? map->FindByName(name) : nullptr, out);
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::SetProperty2(long id, VARIANT value) {
    return SetProperty2_GlobalPropID(id, value);
}

HRESULT STDMETHODCALLTYPE CUIComponent::SetProperty2_GlobalPropID(long id, VARIANT value) {
    return platform::GuardEntry("CUIComponent::SetProperty2_GlobalPropID", [&]() -> HRESULT {
        CUIComponentPropertyMap2* map = GetPropertyMap2();
        return InvokeSetter(map ? map->FindById(id) : nullptr, value);
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::GetProperty2_GlobalPropID(long id, VARIANT* out) {
    return platform::GuardEntry("CUIComponent::GetProperty2_GlobalPropID", [&]() -> HRESULT {
        if (!out) return STG_E_INVALIDPARAMETER;
        VariantInit(out);
        CUIComponentPropertyMap2* map = GetPropertyMap2();
        return InvokeGetter(map ? map->FindById(id) : nullptr, out);
    });
}

// ---------------------------------------------------------------------------
// Creation

void CUIComponent::ApplyCreationEntry(const wchar_t* name, const VARIANT& value) {
    SetProperty(name, value);  // unknown names and refused values are ignored
}

// Applies the bag's entries in bag order. Those that must wait are collected in held; when held is
// null, nothing waits and each is applied at once.
HRESULT CUIComponent::ApplyCreationBag(IXParam* bag, std::vector<CreationEntry>* held, CreationHoldRule rule,
                                       void* context, bool takeEventSink) {
    if (!bag) return STG_E_INVALIDPARAMETER;
    IXParamIterator* it = nullptr;
    const HRESULT hr = bag->GetIterator(&it);
    if (FAILED(hr) || !it) return FAILED(hr) ? hr : E_FAIL;
    CUIComponentPropertyMap2* map = GetPropertyMap2();
    BOOL end = FALSE;
    // Next stands in the loop condition, so skipping an entry with continue still moves on to the
    // following one.
    while (SUCCEEDED(it->Next(&end)) && !end) {
        BSTR rawName = nullptr;
        if (FAILED(it->GetName(&rawName)) || !rawName) continue;
        // The false argument takes over the BSTR instead of copying it, so it is freed at the end
        // of each pass.
        const _bstr_t name(rawName, false);
        _variant_t value;
        if (FAILED(it->GetValue(&value.GetVARIANT()))) continue;
        // The parent is a link in the tree and not a property; InternalCreate reads it and joins
        // the parent itself.
        if (std::wcscmp(name, L"ParentComponent") == 0) continue;
        if (std::wcscmp(name, L"EventPointPtr") == 0) {
            void* sink = nullptr;
            // The sink is fetched as a pointer entry rather than from the value. When the caller
            // does not want it, the entry is still skipped and not tried as a property.
            if (takeEventSink && SUCCEEDED(bag->GetPointer(name, &sink)))
                SetEventSink(static_cast<IUIEventPoint*>(sink));
            continue;
        }
        const UIPropertyItem* item = held && map ? map->FindByName(name) : nullptr;
        // An entry waits if the property map marks it, if the class asks for it, or if the
        // caller's rule does. It is held with ID 0, which makes ApplyHeldEntries set it by name.
        if (held && ((item && item->m_delayed) || IsDelayedProperty(name, value) || (rule && rule(context, name))))
            held->push_back(CreationEntry{0, name, value});
        else
            ApplyCreationEntry(name, value);
    }
    it->Release();
    return S_OK;
}

void CUIComponent::ApplyResourceProperties(IBinUIResource* resource, std::vector<CreationEntry>& held) {
    long count = 0;
    // A resource that cannot tell its count is treated as having no properties.
    if (FAILED(resource->GetPropertyCount(&count))) count = 0;
    CUIComponentPropertyMap2* map = GetPropertyMap2();
    for (long i = 0; i < count; ++i) {
        long id = 0;
        BOOL isDelayed = FALSE;
        _variant_t value;
        if (FAILED(resource->GetPropertyAt(i, &id, &value.GetVARIANT(), &isDelayed))) continue;
        _bstr_t name;
        // ID 0 means the property is known by name only; with neither an ID nor a name it cannot
        // be set and is skipped.
        if (id == 0) {
            BSTR n = nullptr;
            if (SUCCEEDED(resource->GetPropertyNameAt(i, &n)) && n) name.Attach(n);
            if (!name.length()) continue;
        }
        const UIPropertyItem* item = map ? (id ? map->FindById(id) : map->FindByName(name)) : nullptr;
        // The resource's own flag decides first, then the property map, then IsDelayedProperty.
        // The last needs a name, so it is not asked for entries that come with an ID.
        if (!isDelayed && item) isDelayed = item->m_delayed;
        if (!isDelayed && name.length()) isDelayed = IsDelayedProperty(name, value);
        if (isDelayed)
            held.push_back(CreationEntry{id, name, value});
        else if (id)
            SetProperty2(id, value);
        else
            SetProperty(name, value);
    }
}

void CUIComponent::ApplyHeldEntries(const std::vector<CreationEntry>& held) {
    for (const CreationEntry& entry : held) {
        // Held entries come from both kinds of source: resource entries may have an ID, bag
        // entries are stored with 0.
        if (entry.id)
            SetProperty2(entry.id, entry.value);
        else
            ApplyCreationEntry(entry.name, entry.value);
    }
}

HRESULT CUIComponent::InternalCreate(IXParam* bag) {
    return platform::GuardEntry("CUIComponent::InternalCreate", [&]() -> HRESULT {
        if (!bag) return STG_E_INVALIDPARAMETER;
        void* parentPtr = nullptr;
        // The result is not needed: without such an entry the pointer stays null and the component
        // is created without a parent.
        bag->GetPointer(const_cast<BSTR>(L"ParentComponent"), &parentPtr);
        IUIComponent* parent = static_cast<IUIComponent*>(parentPtr);
        std::vector<CreationEntry> delayed;
        // No extra hold rule is given, and the event sink entry is passed over.
        const HRESULT hr = ApplyCreationBag(bag, &delayed, nullptr, nullptr, false);
        if (FAILED(hr)) return hr;
        // Entries that need the window go last, in bag order.
        ApplyHeldEntries(delayed);
        // The component joins its parent after its properties are set, so the parent receives it
        // configured. The parent adds its own reference.
        if (parent) parent->AddChildComponent(this);
        return S_OK;
    });
}

HRESULT CUIComponent::AdjustBinUIResource(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    IUIComponent* parent = nullptr;
    // Without a parent, or with one that has no window, the styles stay as the resource gives
    // them.
    if (FAILED(resource->GetParentComponent(&parent)) || !parent) return S_OK;
    HWND window = nullptr;
    const bool parentHasWindow = SUCCEEDED(parent->GetHWND(&window)) && window;
    parent->Release();
    if (!parentHasWindow) return S_OK;
    DWORD style = 0, exStyle = 0;
    HRESULT hr = resource->GetStyle(&style, &exStyle);
    if (FAILED(hr)) return hr;
    // The mask clears the two top bits, WS_POPUP and WS_CHILD, and WS_CHILD is then set. A popup
    // style of 0x90C80000 becomes 0x10C80000 and then 0x50C80000, so the window can live inside
    // the parent's.
    return resource->SetStyle((style & 0x3FFFFFFF) | WS_CHILD, exStyle);
}

HRESULT CUIComponent::HandleFixedProperties(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    BSTR id = nullptr;
    // Each value is optional: one that cannot be read leaves the component's present setting. A
    // null ID is allowed and counts as empty.
    if (SUCCEEDED(resource->GetID(&id))) {
        UISetID(id);
        SysFreeString(id);
    }
    RECT rect{};
    if (SUCCEEDED(resource->GetRect(&rect))) SetStoredRect(rect);
    DWORD style = 0, exStyle = 0;
    if (SUCCEEDED(resource->GetStyle(&style, &exStyle))) {
        VARIANT v;
        VariantInit(&v);
        vuruzo::SetVariantULong(&v, style);
        // The results are ignored, so a class whose map lacks the style properties is still
        // created.
        SetProperty2_GlobalPropID(1002, v);
        vuruzo::SetVariantULong(&v, exStyle);
        SetProperty2_GlobalPropID(1003, v);
    }
    BSTR caption = nullptr;
    if (SUCCEEDED(resource->GetCaption(&caption))) {
        // The caption is stored directly, without going through the property's setter, so the
        // notification has to be sent by hand.
        m_strCaption = caption ? caption : L"";
        SysFreeString(caption);
        OnStoredPropertyChanged(71);
    }
    return S_OK;
}

HRESULT CUIComponent::InternalCreate(IBinUIResource* resource) {
    return platform::GuardEntry("CUIComponent::InternalCreate(resource)", [&]() -> HRESULT {
        if (!resource) return STG_E_INVALIDPARAMETER;
        // Must run before HandleFixedProperties, which reads the styles from the resource and
        // would otherwise take the unadjusted ones.
        HRESULT hr = AdjustBinUIResource(resource);
        if (FAILED(hr)) return hr;
        hr = HandleFixedProperties(resource);
        if (FAILED(hr)) return hr;
        std::vector<CreationEntry> delayed;
        // These come after the fixed values, so a listed property can override one of them; the
        // delayed ones follow last.
        ApplyResourceProperties(resource, delayed);
        ApplyHeldEntries(delayed);
        IUIComponent* parent = nullptr;
        if (SUCCEEDED(resource->GetParentComponent(&parent)) && parent) {
            parent->AddChildComponent(this);
            // Gives back the reference from GetParentComponent; the tree link itself does not hold
            // one on the parent.
            parent->Release();
        }
        return S_OK;
    });
}

