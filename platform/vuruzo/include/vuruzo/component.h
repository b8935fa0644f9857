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

#include "atl/atlgdi.h"
#include "atl/atlwin.h"
#include "vuruzo/font.h"
#include "vuruzo/property_map.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/vuruzo_api.h"
#include "vuruzo/window_component.h"

namespace Gdiplus {
class Graphics;
class Image;
class Region;
struct Rect;
}  // namespace Gdiplus
struct CResImageHolder;
class CResImageObject;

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

class VUZ_API CUIComponent : public IUIComponent, public IUIProperty, public IUIEventPoint,
                             public CUIComponentLayout {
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

    // --- IUIEventPoint (handlers, sink; the default DispatchEvent answers
    // "not handled") --------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE RegisterEvent(UINT msg, UIEventHandler fn, long flags, void* data) override;
    HRESULT STDMETHODCALLTYPE UnregisterEvent(UINT msg, UIEventHandler fn, void* data) override;
    HRESULT STDMETHODCALLTYPE UnregisterAllEvents() override;
    HRESULT STDMETHODCALLTYPE SetEventSink(IUIEventPoint* sink) override;
    HRESULT STDMETHODCALLTYPE GetEventSink(IUIEventPoint** out) override;
    // Asks for WM_MOUSELEAVE on the window; a windowless component asking on
    // its host window gets the host's WM_MOUSELEAVE.
    HRESULT STDMETHODCALLTYPE TrackMouseLeave(HWND hwnd) override;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;
    // The event state (handlers, sink, windowless routing of a host).
    CUIEventTable& GetEventTable() { return m_eventTable; }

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
    // The holder's image; when it holds none and the class has a path value
    // of that name, the holder is loaded from it first. Null otherwise.
    Gdiplus::Image* GetImagePtr(CResImageHolder& holder, const wchar_t* name);
    // Draws an image into a box, clipped to the box and the region (if
    // any): 0 at the top-left unscaled, 1 tiled, 2 centred, 3 stretched,
    // 4 stretched keeping the aspect ratio, 5 centred when smaller, else
    // shrunk keeping the aspect ratio. E_INVALIDARG for another mode.
    static HRESULT DrawGdiplusImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int mode,
                                    const Gdiplus::Rect& box, Gdiplus::Region* clip);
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

    // An entry of a creation bag or compiled resource that waits for the
    // component's window (id 0 for an entry known by name).
    struct CreationEntry {
        long id;
        _bstr_t name;
        _variant_t value;
    };
    // A further rule for entries that wait for the window (besides the
    // ones the map marks delayed and IsDelayedProperty names). Called from
    // the framework's frame: it must not throw.
    using CreationHoldRule = bool (*)(void* context, const wchar_t* name) noexcept;
    // Reads a creation bag in bag order: "ParentComponent" is skipped,
    // "EventPointPtr" becomes the event sink (unless takeEventSink is false:
    // then it is skipped too), entries that wait for the window are appended
    // to *held and the others are applied now (all of them without held).
    // Fails only when the bag cannot be iterated.
    HRESULT ApplyCreationBag(IXParam* bag, std::vector<CreationEntry>* held, CreationHoldRule rule = nullptr,
                             void* context = nullptr, bool takeEventSink = true);
    // Reads a compiled resource's properties in their order, by ID or by
    // name: those that wait for the window are appended to held, the others
    // are applied now.
    void ApplyResourceProperties(IBinUIResource* resource, std::vector<CreationEntry>& held);
    // Applies the held entries in their order.
    void ApplyHeldEntries(const std::vector<CreationEntry>& held);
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
    CUIEventTable m_eventTable;
};

// A window-backed component. The window itself is made by the class's
// window implementation (_Create, supplied through the window template);
// until it exists the base keeps the creation rectangle, styles and caption,
// and applies them to the window once there.
//
// Lifetime: the window holds a reference on its component from its first
// message to its last (OnFirstMessage / OnFinalMessage), and every message
// is processed with one more reference held, so a component whose owner
// drops it during its own notification lives until the message is done.
//
// Painting: the component sees WM_PAINT first (DispatchEvent); the base
// default runs one paint pass (background, client, windowless children,
// double-buffered), which also serves WM_PRINTCLIENT into the given DC.
class VUZ_API CWindowComponentBase : public CUIComponent, public IWindowComponent {
public:
    CWindowComponentBase();
    ~CWindowComponentBase() override;

    // --- own virtuals, ordinals 17.. ----------------------------------------
    // The window's last message (WM_NCDESTROY) is done: drops the window's
    // reference (the component may be destroyed here).
    virtual void OnFinalMessage(HWND hwnd);                                   // 17
    // The window's first message: the window's reference, the registry of
    // framework windows and the window property "UIComponent".
    virtual void OnFirstMessage(HWND hwnd);                                   // 18
    // The component's window (null before creation). Default: null.
    virtual HWND GetWindowHandle();                                           // 19
    // The current message's default processing (0 outside a message).
    virtual LRESULT DefaultWindowProc();                                      // 20
    virtual HWND GetParentWindow();                                           // 21
    // WM_ERASEBKGND (wParam = DC, lParam = null or a UIEraseRecord*);
    // answers 1. Draws nothing during a paint pass; with an erase record the
    // background and the windowless children as its flags allow; otherwise
    // (the erase of the component's own BeginPaint) background, client and
    // children into the DC.
    virtual LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);               // 22
    // Sets the hover flag and asks once for WM_MOUSELEAVE; leaves handled.
    virtual void OnMouseMove(WPARAM wParam, LPARAM lParam, BOOL& handled);    // 23
    // Keeps the component rectangle in step with the window; not handled.
    virtual void OnSize(WPARAM wParam, LPARAM lParam);                        // 24
    // Paints what the parent window shows behind this window into dc (the
    // parent gets WM_ERASEBKGND with an erase record, flags "no children").
    virtual void DrawTransparentBackground(HDC dc);                           // 25
    // Paints the visible windowless children in child order.
    virtual void DrawChildComponents(HDC dc);                                 // 26
    // Creates the window. The base has no window implementation: it answers
    // null, and such a class is created without a window.
    virtual HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                         ATL::_U_MENUorID menuOrId, LPVOID param);            // 27

    // The base map: the common and window properties.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();

    // --- IUIObject for every interface, IWindowComponent --------------------
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override;
    HRESULT STDMETHODCALLTYPE UISetWindowText(LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE UIMoveWindow(RECT* rect, BOOL repaint) override;
    HRESULT STDMETHODCALLTYPE UIShowWindow(int nCmdShow) override;
    HRESULT STDMETHODCALLTYPE UISetFocus() override;

    // --- event point: the base default of the message path -------------------
    // Null result or handled: E_FAIL (both are zeroed first). WM_PAINT and
    // WM_PRINTCLIENT run the paint pass (handled, 0), except a WM_PAINT or
    // WM_PRINTCLIENT with a DC that arrives during a pass of this window (the
    // control painting itself into the pass's DC): not handled.
    // WM_ERASEBKGND: OnEraseBkgnd. WM_MOUSEMOVE: OnMouseMove. WM_MOUSELEAVE
    // clears the hover flag. UIMSG_GET_COMPONENT answers the component.
    // WM_SIZE/WM_MOVE: OnSize. Everything else is not handled.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;

    // --- CUIComponent ---------------------------------------------------------
    CUIComponentPropertyMap2* GetPropertyMap2() override;
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override;
    // From a bag: STG_E_INVALIDPARAMETER for none; "ParentComponent" is the
    // parent, "EventPointPtr" the event sink; the other entries are applied
    // in bag order, those the class calls delayed only once the window
    // exists; the window is made (a child of the parent's window when there
    // is one); E_FAIL, without joining the parent, when no window comes;
    // then the component joins its parent.
    HRESULT InternalCreate(IXParam* bag) override;
    // From a compiled resource: the same steps with the resource's fixed
    // properties first (their first failure is returned).
    HRESULT InternalCreate(IBinUIResource* resource) override;
    // Repaints; S_OK.
    HRESULT OnResetSkin() override;
    // Fills with the background colour (colorized when the colorize flag is
    // set); a transparent component paints its parent's background instead.
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override;
    bool IsWindowComponent() const override;
    void OnStoredPropertyChanged(long propId) override;
    void OnDestroyComponent() override;
    HRESULT STDMETHODCALLTYPE GetHWND(HWND* out) override;
    HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) override;
    // Repaints the window with its background erased, whatever erase says.
    HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) override;

    // --- CUIComponentLayout ---------------------------------------------------
    // 162 writes "Left", "Top", "Width", "Height"; 500 moves from them (a
    // missing one keeps its value); 427 re-applies the layout rectangle (from
    // the four entries when given); 940 sets "Result" to 1 when "hWnd" is the
    // window, one of its descendants or a popup it owns; 129 draws into the
    // DC of "Hdc"; 38 does nothing. A null bag where one is read:
    // STG_E_INVALIDPARAMETER. Other commands: not handled.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;

    // --- message path -----------------------------------------------------------
    // Called by the window template for every message before ATL's
    // reflection; TRUE when handled (lResult then holds the result).
    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                              DWORD msgMapId = 0);

    // --- window operations ------------------------------------------------------
    // Repaints the whole window, always erasing (so components that only
    // validate in WM_PAINT are drawn by OnEraseBkgnd).
    void Invalidate(BOOL erase = TRUE);
    // Repaints a part of the parent window: rect in this window's client
    // coordinates, null for the area the window covers.
    void InvalidateParent(RECT* rect, BOOL erase);
    // The font holder's font, else the window's WM_GETFONT, else
    // DEFAULT_GUI_FONT. Not owned by the caller.
    HFONT GetCurrentFont();
    // The largest reachable position of a scroll bar:
    // max(nMin, nMax - max(nPage, 1) + 1).
    int GetScrollLimit(int bar);
    // The window rectangle in the parent's client coordinates (the stored
    // rectangle before the window exists).
    HRESULT GetWindowRectEx(RECT* out);
    // Whether a paint pass of this window is running.
    bool IsInPaintPass() const { return m_paintDepth > 0; }
    bool IsHover() const { return m_bHover != FALSE; }

    long GetVisible(VARIANT* out);
    long SetVisible(VARIANT value);
    long GetToolTip(VARIANT* out);
    long SetToolTip(VARIANT value);
    long GetPropStyle(VARIANT* out);
    long SetPropStyle(VARIANT value);
    long GetPropExStyle(VARIANT* out);
    long SetPropExStyle(VARIANT value);

    // --- stored members, read and written directly by the components ---------
    DWORD m_dwStyle = 0;        // creation style (0: WS_CHILD|WS_VISIBLE|clip flags)
    DWORD m_dwExStyle = 0;
    std::wstring m_strToolTip;
    HWND m_hToolTip = nullptr;  // a tooltip window a component made for itself
    COLORREF m_clrHoverText = RGB(0, 0, 0);
    BYTE m_byLayoutFlag = 0;    // stored only
    BOOL m_bColorize = FALSE;   // colours go through the skin's tint
    BOOL m_bNoBackground = FALSE;       // the pass skips UIDrawBkGnd
    BOOL m_bRenderBackground = FALSE;
    BOOL m_bGlowText = FALSE;
    BOOL m_bCreateFinished = FALSE;     // stored only (set by components on 2026)
    std::wstring m_strSkinClass;
    std::wstring m_strSimpleRegionID;
    CResFontHelper m_font;      // the component's font

protected:
    // Applies what was stored before the window existed and is not part of
    // the creation call (hidden, disabled).
    void SyncWindowState(HWND hwnd);

private:
    HRESULT CreateWindowFor(IUIComponent* parent);
    void PaintPass(HWND hwnd, HDC given);
    void PaintLayers(HDC dc, const RECT& client, bool background, bool clientArea, bool children);

    HWND m_hWndBound = nullptr;  // the window OnFirstMessage registered
    bool m_bSelfReference = false;
    bool m_bNoWindowImpl = false;  // the base's _Create ran: no window class
    int m_paintDepth = 0;
    BOOL m_bHover = FALSE;
};

// A windowless component, drawn by its host window (the nearest ancestor
// window); its rectangle is in the host's client coordinates.
//
// Routing: the host offers its keyboard, focus and timer messages to every
// windowless child and its mouse messages to the visible ones, in tree
// order, before its own handling; the first child that reports handled
// stops it. On the host's WM_MOUSEMOVE the last visible, enabled child under
// the point becomes hot: the one before gets UIMSG_NW_HIGHLIGHT(0) and
// WM_MOUSELEAVE (lParam = the point), the new one UIMSG_NW_HIGHLIGHT(1).
//
// Painting: the host's paint pass draws each visible child in tree order,
// with the child's font and text colour selected and the DC clipped to its
// rectangle: EraseComponentBackGround unless transparent, then
// DrawComponent.
class VUZ_API CNoneWindowComponentBase : public CUIComponent {
public:
    // Bit values of the state word.
    enum : DWORD { kStateCheck = 0x2, kStateRadio = 0x4 };

    CNoneWindowComponentBase();
    ~CNoneWindowComponentBase() override;

    // --- own virtuals ---------------------------------------------------------
    // Draws the component. Default: command 129 on itself with "Hdc" = dc,
    // so a class that paints only through that command is drawn; a second
    // entry while one runs draws nothing.
    virtual void DrawComponent(WTL::CDC& dc, HRGN clip);
    // Fills the rectangle with the background image (in its drawing mode) or
    // colour; nothing when transparent or with the no-background flag.
    virtual void EraseComponentBackGround(WTL::CDC& dc);
    // The extent of the caption drawn with the component's font and format,
    // placed at the rectangle's top-left plus the text offsets. FALSE (and
    // an empty rectangle there) without caption.
    virtual BOOL CalcForegroundRect(RECT& rect);
    // Called once creation is complete and the host is known. Default: none.
    virtual void OnCreateComponent();
    // UIMSG_NW_HIGHLIGHT: hot := wParam != 0, then a repaint.
    virtual void OnNWHighlight(WPARAM wParam);

    // The base map: the common and windowless properties.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    // From a bag: STG_E_INVALIDPARAMETER for none; E_FAIL without a
    // "ParentComponent" or when the parent has no host window; then the
    // component joins the parent, the entries are applied by name in bag
    // order ("EventPointPtr" becomes the sink) and OnCreateComponent runs.
    HRESULT InternalCreate(IXParam* bag) override;
    // From a resource: E_FAIL when the parent has no window; else the same.
    HRESULT InternalCreate(IBinUIResource* resource) override;
    // Repaints; S_OK.
    HRESULT OnResetSkin() override;
    void OnParentChanged(IUIComponent* parent) override;
    void OnStoredPropertyChanged(long propId) override;
    void OnDestroyComponent() override;
    HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) override;
    // rect is relative to the component (null: all of it); the host window
    // repaints that part, always erasing.
    HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) override;
    // Null result or handled: E_FAIL (both zeroed first). UIMSG_NW_HIGHLIGHT
    // runs OnNWHighlight (handled); WM_MOUSELEAVE clears the mouse-over flag
    // (not handled); anything else is not handled.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;
    // 162 writes "Left", "Top", "Width", "Height"; 500 moves from them (a
    // missing one keeps its value); 427 re-applies the layout rectangle (the
    // four entries replacing its sides when given); 129 draws into the DC of
    // "Hdc"; 38 does nothing. A null bag where one is read:
    // STG_E_INVALIDPARAMETER. Other commands: not handled, E_FAIL.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;

    // --- operations -----------------------------------------------------------
    // Attaches to a parent: the host becomes the parent's window, or the
    // parent's host; with addAsChild the parent also takes the component as
    // its child.
    HRESULT AttachParent(IUIComponent* parent, BOOL addAsChild);
    void Invalidate(BOOL erase = TRUE);
    // (0, 0, width, height).
    void GetClientRect(RECT* out) const;
    int GetWidth() const { return m_rcComponent.right - m_rcComponent.left; }
    int GetHeight() const { return m_rcComponent.bottom - m_rcComponent.top; }
    void SetWidth(int width);
    void SetHeight(int height);
    BOOL IsEnable() const { return m_bEnable; }
    BOOL IsVisible() const { return m_bVisible; }
    // The font holder's font, else the host's WM_GETFONT, else
    // DEFAULT_GUI_FONT. Not owned by the caller.
    HFONT GetCurrentFont();
    HWND GetHostWindow() const { return m_hHostWnd; }
    // A virtual component is never painted nor hit-tested.
    bool IsVirtualGeometry() const { return m_bVirtualGeometry; }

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

    // --- stored members, read and written directly by the components ---------
    HWND m_hHostWnd = nullptr;      // the window that draws the component
    WORD m_wID = 0;                 // the low 16 bits of the numeric ID
    BOOL m_bHot = FALSE;            // the framework-kept hot flag ("Hot")
    BOOL m_bPressed = FALSE;
    BOOL m_bMouseOver = FALSE;      // hover tracking; cleared on WM_MOUSELEAVE
    DWORD m_dwState = 0;            // kStateCheck, kStateRadio
    BOOL m_bColorize = FALSE;       // colours go through the skin's tint
    BOOL m_bAutoSize = FALSE;
    BOOL m_bNonSelectable = FALSE;
    int m_nPenWidth = 1;
    int m_nPenStyle = PS_SOLID;
    COLORREF m_clrPen = RGB(0, 0, 0);
    COLORREF m_clrDisabledText = RGB(128, 128, 128);
    BOOL m_bNoBackground = FALSE;   // EraseComponentBackGround draws nothing
    BOOL m_bRenderBackground = FALSE;
    std::wstring m_strBkRenderID;
    CResImageObject* m_pBkImage = nullptr;  // the background image (one reference), or null
    int m_nBkImageMode = 3;         // a DrawGdiplusImage mode
    std::wstring m_strToolTip;
    HWND m_hToolTip = nullptr;
    std::wstring m_strSkinClass;
    BOOL m_bStoredFlag = FALSE;     // stored only
    CResFontHelper m_font;

protected:
    bool m_bVirtualGeometry = false;

private:
    void RefreshHost(IUIComponent* parent);
    int m_drawDepth = 0;
};

// A windowless component whose geometry is virtual: it has a host window
// but is never painted or hit-tested. It keeps its parent as the component
// it serves (not referenced: the parent outlives the attachment).
class VUZ_API CVirtualNoneWindowComponentBase : public CNoneWindowComponentBase {
public:
    CVirtualNoneWindowComponentBase();
    ~CVirtualNoneWindowComponentBase() override;

    void DrawComponent(WTL::CDC& dc, HRGN clip) override;
    void OnParentChanged(IUIComponent* parent) override;

    IUIComponent* m_pRefComponent = nullptr;
};
