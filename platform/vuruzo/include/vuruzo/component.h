// The framework's component base classes: CUIComponent (the one reference
// count, the class name, children, parent, commands and properties), its
// layout part, and the two bases the library's classes derive from:
// CWindowComponentBase (window-backed) and CNoneWindowComponentBase
// (windowless, painted by its host window).
//
// These are exported C++ classes without virtual inheritance, so the
// library's `long (T::*)(VARIANT*)` property handlers static_cast to
// `long (CUIComponent::*)(VARIANT*)`. Own virtuals of CUIComponent are
// declared in a fixed order: InternalQueryInterface is its 4th (ordinal 3),
// InternalCreate(IBinUIResource*) its 6th (5) and IsDelayedProperty its 15th
// (14), the destructor counting as two; CWindowComponentBase's own virtuals
// continue at ordinal 17.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <string>
#include <vector>

#include "vuruzo/property_map.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

// The layout part of a component: the rectangle its owner last placed it at,
// and command processing.
class VUZ_API CUIComponentLayout {
public:
    CUIComponentLayout();
    virtual ~CUIComponentLayout();

    // Runs a command; answers whether it was handled, with its HRESULT in hr
    // (handled exactly when hr >= 0). The base handles nothing.
    virtual bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr);
    // Sets the layout rectangle; a component also moves to it.
    virtual void UIComponent_ResetRect(const RECT& rect);
    // Sets the layout rectangle only.
    void ResetSizeRect(RECT* rect);
    const RECT& GetLayoutRect() const { return m_rcLayout; }

protected:
    RECT m_rcLayout{};
};

// QueryInterface with this IID answers the CUIComponent part itself (with a
// reference): how the framework reaches a component's base operations.
#define UIID_CUIComponent L"IID.UI.CUIComponent"

class VUZ_API CUIComponent : public IUIComponent, public IUIProperty, public CUIComponentLayout {
public:
    static constexpr long kRectChanged = 0;

    CUIComponent();
    CUIComponent(const CUIComponent&) = delete;
    CUIComponent& operator=(const CUIComponent&) = delete;

    // --- own virtuals, in their fixed order --------------------------------
    virtual ~CUIComponent();                                                  // 0, 1
    // The class's property map. Default: the map the registered plug-in
    // factories give for the class name (see InternalSetClass), else null.
    virtual CUIComponentPropertyMap2* GetPropertyMap2();                      // 2
    // Class-specific interfaces, asked after the framework's own IIDs. A
    // success hands out one added reference (as QueryInterface does).
    // Default: E_FAIL with *out null.
    virtual HRESULT InternalQueryInterface(const wchar_t* iid, void** out);   // 3
    // Creation from a bag: "ParentComponent" becomes the parent, every other
    // entry is applied by name (unknown names ignored), delayed entries last.
    virtual HRESULT InternalCreate(IXParam* bag);                             // 4
    // Creation from a compiled resource.
    virtual HRESULT InternalCreate(IBinUIResource* resource);                 // 5
    virtual HRESULT AdjustBinUIResource(IBinUIResource* resource);            // 6
    // Applies the resource's ID, rectangle, styles and caption.
    virtual HRESULT HandleFixedProperties(IBinUIResource* resource);          // 7
    virtual HRESULT OnResetSkin();                                            // 8
    virtual HRESULT UIDrawBkGnd(HDC dc, RECT* rect);                          // 9
    virtual HRESULT UIDrawClient(HDC dc, RECT* rect);                         // 10
    // The registered class name (InternalSetClass).
    virtual _bstr_t GetComponentClassName();                                  // 11
    // Destroys what the component owns besides its children (its window).
    virtual void OnDestroyComponent();                                        // 12
    // A stored base property changed: its framework-wide ID, or
    // kRectChanged for the component rectangle.
    virtual void OnStoredPropertyChanged(long propId);                        // 13
    // TRUE for a property to apply only once the window exists.
    virtual BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value); // 14
    virtual bool IsWindowComponent() const;                                   // 15
    // The parent changed (null: the component left its parent).
    virtual void OnParentChanged(IUIComponent* parent);                       // 16

    // --- IUIObject (for every interface of the component) ------------------
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // --- IUIComponent -------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Execute(long command, IXParam* bag) override;
    HRESULT STDMETHODCALLTYPE GetParentComponent(IUIComponent** out) override;
    HRESULT STDMETHODCALLTYPE AddChildComponent(IUIComponent* child) override;
    HRESULT STDMETHODCALLTYPE RemoveChild(IUIComponent* child) override;
    HRESULT STDMETHODCALLTYPE GetChildComponentCount(long* out) override;
    HRESULT STDMETHODCALLTYPE DestroyComponent() override;
    HRESULT STDMETHODCALLTYPE GetChildComponent(long index, IUIComponent** out) override;
    HRESULT STDMETHODCALLTYPE GetChildComponentByName(const wchar_t* id, IUIComponent** out) override;
    HRESULT STDMETHODCALLTYPE UIGetID(const wchar_t** out) override;
    HRESULT STDMETHODCALLTYPE UISetID(const wchar_t* id) override;
    HRESULT STDMETHODCALLTYPE GetIntegerID(long* out) override;
    HRESULT STDMETHODCALLTYPE UIGetClassName(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE UIIsVisible(BOOL* out) override;
    HRESULT STDMETHODCALLTYPE UIGetRect(RECT* out) override;
    HRESULT STDMETHODCALLTYPE UISetRect(RECT* rect, int repaint) override;
    HRESULT STDMETHODCALLTYPE UIShowComponent(BOOL show) override;
    HRESULT STDMETHODCALLTYPE UIEnableComponent(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE UIIsEnabled(BOOL* out) override;
    HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) override;
    HRESULT STDMETHODCALLTYPE UISendMessage(UINT message, IXParam* bag) override;
    HRESULT STDMETHODCALLTYPE UIPostMessage(UINT message, IXParam* bag) override;
    HRESULT STDMETHODCALLTYPE UIIsFastRender(BOOL* out) override;
    HRESULT STDMETHODCALLTYPE UISetParentComponent(IUIComponent* parent) override;
    HRESULT STDMETHODCALLTYPE UIDrawComponent(HDC dc, RECT* rect, BOOL drawBackground) override;
    HRESULT STDMETHODCALLTYPE UIMoveChildComponent(long from, long to) override;
    HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE UIReserved29() override;
    HRESULT STDMETHODCALLTYPE UIReserved30() override;
    HRESULT STDMETHODCALLTYPE UIReserved31() override;
    HRESULT STDMETHODCALLTYPE UIReserved32() override;
    HRESULT STDMETHODCALLTYPE UIReserved33() override;
    HRESULT STDMETHODCALLTYPE UIReserved34() override;
    HRESULT STDMETHODCALLTYPE UIReserved35() override;
    HRESULT STDMETHODCALLTYPE UIReserved36() override;
    HRESULT STDMETHODCALLTYPE UIReserved37() override;
    HRESULT STDMETHODCALLTYPE UIReserved38() override;
    HRESULT STDMETHODCALLTYPE UIReserved39() override;
    HRESULT STDMETHODCALLTYPE GetHWND(HWND* out) override;
    HRESULT STDMETHODCALLTYPE UIReserved41() override;
    HRESULT STDMETHODCALLTYPE UIReserved42() override;
    HRESULT STDMETHODCALLTYPE UIReserved43() override;
    HRESULT STDMETHODCALLTYPE UIReserved44() override;
    HRESULT STDMETHODCALLTYPE UIReserved45() override;
    HRESULT STDMETHODCALLTYPE UIReserved46() override;
    HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override;

    // --- IUIProperty ----------------------------------------------------------
    HRESULT STDMETHODCALLTYPE SetProperty(const wchar_t* name, VARIANT value) override;
    HRESULT STDMETHODCALLTYPE GetProperty(const wchar_t* name, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE SetProperty2(long id, VARIANT value) override;
    HRESULT STDMETHODCALLTYPE SetProperty2_GlobalPropID(long id, VARIANT value) override;
    HRESULT STDMETHODCALLTYPE GetProperty2_GlobalPropID(long id, VARIANT* out) override;

    // --- CUIComponentLayout ---------------------------------------------------
    void UIComponent_ResetRect(const RECT& rect) override;

    // --- non-virtual ----------------------------------------------------------
    // Records the registered class name (called by the runtime descriptor).
    void InternalSetClass(const wchar_t* className);
    const wchar_t* GetClassNameString() const { return m_className.c_str(); }
    // Detaches the direct child with that string ID and releases it.
    HRESULT RemoveChildComponent(const wchar_t* id);
    HRESULT MoveChildComponent(long from, long to);
    // The stored value unless it is 0x80000000 ("not set"); then the class's
    // skin value of that name, else the default.
    long GetIntegerValue(long stored, const wchar_t* name, long fallback);
    // The component's reference count (for diagnostics and tests).
    long GetRefCount() const { return m_refCount; }
    IUIComponent* GetParentRaw() const { return m_parent; }
    bool IsDestroyed() const { return m_destroyed; }

    // --- base property handlers (getters write, setters store) ----------------
    long GetVisible(VARIANT* out);
    long SetVisible(VARIANT value);
    long GetEnable(VARIANT* out);
    long SetEnable(VARIANT value);
    long GetTextStartY(VARIANT* out);
    long SetTextStartY(VARIANT value);
    long GetPropCaption(VARIANT* out);
    long SetPropCaption(VARIANT value);
    long GetPropID(VARIANT* out);
    long SetPropID(VARIANT value);
    long GetPropLeft(VARIANT* out);
    long SetPropLeft(VARIANT value);
    long GetPropTop(VARIANT* out);
    long SetPropTop(VARIANT value);
    long GetPropRight(VARIANT* out);
    long SetPropRight(VARIANT value);
    long GetPropBottom(VARIANT* out);
    long SetPropBottom(VARIANT value);
    long GetPropWidth(VARIANT* out);
    long SetPropWidth(VARIANT value);
    long GetPropHeight(VARIANT* out);
    long SetPropHeight(VARIANT value);
    long GetPropTextColor(VARIANT* out);
    long SetPropTextColor(VARIANT value);
    long GetPropBkColor(VARIANT* out);
    long SetPropBkColor(VARIANT value);
    long GetPropTextStartX(VARIANT* out);
    long SetPropTextStartX(VARIANT value);
    long GetPropTextAlignX(VARIANT* out);
    long SetPropTextAlignX(VARIANT value);
    long GetPropTextAlignY(VARIANT* out);
    long SetPropTextAlignY(VARIANT value);
    long GetPropTransparent(VARIANT* out);
    long SetPropTransparent(VARIANT value);
    long GetPropFileName(VARIANT* out);
    long SetPropFileName(VARIANT value);

    // --- stored base properties, read directly by the components -------------
    BOOL m_bVisible = TRUE;
    BOOL m_bEnable = TRUE;
    std::wstring m_strCaption;          // window text or item text
    RECT m_rcComponent{};               // the component rectangle
    COLORREF m_clrText = RGB(0, 0, 0);
    COLORREF m_clrBk = RGB(255, 255, 255);
    int m_nTextStartX = 0;
    int m_nTextStartY = 0;
    UINT m_uTextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE;  // DT_ flags
    BOOL m_bTransparent = FALSE;        // no own background
    std::wstring m_strFileName;

protected:
    // Applies one bag entry during creation; failures are ignored.
    void ApplyCreationEntry(const wchar_t* name, const VARIANT& value);
    // Invokes a found item's getter or setter with the failure rules.
    HRESULT InvokeGetter(const UIPropertyItem* item, VARIANT* out);
    HRESULT InvokeSetter(const UIPropertyItem* item, VARIANT value);
    void SetStoredRect(const RECT& rect);
    // Repaints the component when it can be shown.
    void InvalidateSelf();

private:
    long m_refCount = 0;
    bool m_destroyed = false;
    std::wstring m_className;
    std::wstring m_strID;
    long m_nIntegerID = 0;
    IUIComponent* m_parent = nullptr;           // not referenced: it owns us
    std::vector<IUIComponent*> m_children;      // one reference each
    CUIComponentPropertyMap2* m_resolvedMap = nullptr;
    bool m_mapResolved = false;
};

// A window-backed component. The window itself is made by the class's
// window implementation; until it exists the base keeps the creation
// rectangle, styles and caption, and applies them to the window once there.
class VUZ_API CWindowComponentBase : public CUIComponent {
public:
    CWindowComponentBase();
    ~CWindowComponentBase() override;

    // --- own virtuals, ordinals 17.. ----------------------------------------
    virtual void OnFinalMessage(HWND hwnd);                                   // 17
    virtual void OnFirstMessage(HWND hwnd);                                   // 18
    // The component's window (null before creation). Default: null.
    virtual HWND GetWindowHandle();                                           // 19
    // The current message's default processing (0 outside a message).
    virtual LRESULT DefaultWindowProc();                                      // 20
    virtual HWND GetParentWindow();                                           // 21

    // The base map: C7's common and window properties.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    bool IsWindowComponent() const override;
    void OnStoredPropertyChanged(long propId) override;
    void OnDestroyComponent() override;
    HRESULT STDMETHODCALLTYPE GetHWND(HWND* out) override;
    HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) override;

    long GetVisible(VARIANT* out);
    long SetVisible(VARIANT value);
    long GetToolTip(VARIANT* out);
    long SetToolTip(VARIANT value);
    long GetPropStyle(VARIANT* out);
    long SetPropStyle(VARIANT value);
    long GetPropExStyle(VARIANT* out);
    long SetPropExStyle(VARIANT value);

    DWORD m_dwStyle = 0;        // creation style (0: WS_CHILD|WS_VISIBLE|clip flags)
    DWORD m_dwExStyle = 0;
    std::wstring m_strToolTip;
};

// A windowless component, drawn by its host window (the nearest ancestor
// window).
class VUZ_API CNoneWindowComponentBase : public CUIComponent {
public:
    CNoneWindowComponentBase();
    ~CNoneWindowComponentBase() override;

    // The base map: C7's common and windowless properties.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    // A windowless component needs a parent: without "ParentComponent" the
    // creation fails with E_FAIL.
    using CUIComponent::InternalCreate;
    HRESULT InternalCreate(IXParam* bag) override;
    HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) override;

    long GetVisible(VARIANT* out);
    long SetVisible(VARIANT value);
    long GetPropHot(VARIANT* out);
    long SetPropHot(VARIANT value);
    long GetPropAutoSize(VARIANT* out);
    long SetPropAutoSize(VARIANT value);
    long GetPropNoPrefix(VARIANT* out);
    long SetPropNoPrefix(VARIANT value);
    long GetPropNonSelectable(VARIANT* out);
    long SetPropNonSelectable(VARIANT value);

    BOOL m_bHot = FALSE;            // the framework-kept hot flag
    BOOL m_bAutoSize = FALSE;
    BOOL m_bNonSelectable = FALSE;
};
