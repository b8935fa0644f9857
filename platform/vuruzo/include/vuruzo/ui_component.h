// The component interfaces: IUIComponent (tree, geometry, commands) and
// IUIProperty (properties by name and by framework-wide ID), and the compiled
// UI resource a component can be created from.
#pragma once

#include "vuruzo/ui_object.h"

struct IUIEventPoint;

// A component. Child order is the order of adding; the parent holds one
// reference on each child. Rectangles are in parent-client coordinates for
// window components and in host-window client coordinates for windowless
// ones. HRESULTs: S_OK; STG_E_INVALIDPARAMETER for a null argument; E_FAIL for
// a missing object.
struct IUIComponent : IUIObject {
    // slot 3. Runs a command (the component's ProcessExecuteCommand); the
    // command's HRESULT, E_NOTIMPL for a command nobody handles.
    virtual HRESULT STDMETHODCALLTYPE Execute(long command, IXParam* bag) = 0;
    // slot 4. E_FAIL with *out null when there is no parent.
    virtual HRESULT STDMETHODCALLTYPE GetParentComponent(IUIComponent** out) = 0;
    // slot 5. Appends a child (taken from its former parent, if any) and
    // takes one reference on it. S_FALSE when it already is a child here;
    // E_INVALIDARG for the component itself or one of its ancestors.
    virtual HRESULT STDMETHODCALLTYPE AddChildComponent(IUIComponent* child) = 0;
    // slot 6. Detaches a direct child and releases it; E_FAIL when it is not
    // a child of this component.
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(IUIComponent* child) = 0;
    // slot 7
    virtual HRESULT STDMETHODCALLTYPE GetChildComponentCount(long* out) = 0;
    // slot 8. Destroys the child components, then the component's window,
    // then leaves the parent (which releases it).
    virtual HRESULT STDMETHODCALLTYPE DestroyComponent() = 0;
    // slot 9. E_FAIL with *out null for an index out of range.
    virtual HRESULT STDMETHODCALLTYPE GetChildComponent(long index, IUIComponent** out) = 0;
    // slot 10. By string ID, exact: the direct children first, then each
    // child's subtree depth-first. E_FAIL with *out null when none matches.
    virtual HRESULT STDMETHODCALLTYPE GetChildComponentByName(const wchar_t* id, IUIComponent** out) = 0;
    // slot 11. The string ID; the pointer stays valid while the ID is
    // unchanged and the component lives. Never null (empty when unset).
    virtual HRESULT STDMETHODCALLTYPE UIGetID(const wchar_t** out) = 0;
    // slot 12. Sets the string ID (and the numeric ID derived from it).
    virtual HRESULT STDMETHODCALLTYPE UISetID(const wchar_t* id) = 0;
    // slot 13. The numeric ID (its low word serves as the control ID).
    virtual HRESULT STDMETHODCALLTYPE GetIntegerID(long* out) = 0;
    // slot 14. The registered class name given to InternalSetClass.
    virtual HRESULT STDMETHODCALLTYPE UIGetClassName(BSTR* out) = 0;
    // slot 15
    virtual HRESULT STDMETHODCALLTYPE UIIsVisible(BOOL* out) = 0;
    // slot 16, 17
    virtual HRESULT STDMETHODCALLTYPE UIGetRect(RECT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE UISetRect(RECT* rect, int repaint) = 0;
    // slot 18, 19, 20
    virtual HRESULT STDMETHODCALLTYPE UIShowComponent(BOOL show) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIEnableComponent(BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIIsEnabled(BOOL* out) = 0;
    // slot 21. Invalidates a part of the component (null: all of it).
    virtual HRESULT STDMETHODCALLTYPE InvalidateRect(RECT* rect, BOOL erase) = 0;
    // slot 22, 23. Messages to this component (normally called on a parent).
    virtual HRESULT STDMETHODCALLTYPE UISendMessage(UINT message, IXParam* bag) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIPostMessage(UINT message, IXParam* bag) = 0;
    // slot 24. FALSE unless the component renders fast.
    virtual HRESULT STDMETHODCALLTYPE UIIsFastRender(BOOL* out) = 0;
    // slot 25. Records the parent without references; used by the parent's
    // AddChildComponent/RemoveChild only.
    virtual HRESULT STDMETHODCALLTYPE UISetParentComponent(IUIComponent* parent) = 0;
    // slot 26. Draws the component into a DC: the background first when
    // drawBackground is set (stopping at its failure), then the client.
    virtual HRESULT STDMETHODCALLTYPE UIDrawComponent(HDC dc, RECT* rect, BOOL drawBackground) = 0;
    // slot 27. Moves a child from one index to another.
    virtual HRESULT STDMETHODCALLTYPE UIMoveChildComponent(long from, long to) = 0;
    // slot 28. The window that holds the component: its own window, or the
    // host window of a windowless component. E_FAIL with null when none.
    virtual HRESULT STDMETHODCALLTYPE UIGetHostWindow(HWND* out) = 0;
    // slots 29..39
    virtual HRESULT STDMETHODCALLTYPE UIReserved29() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved30() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved31() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved32() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved33() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved34() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved35() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved36() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved37() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved38() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved39() = 0;
    // slot 40. The component's own window; E_FAIL with null when it has none.
    virtual HRESULT STDMETHODCALLTYPE GetHWND(HWND* out) = 0;
    // slots 41..46
    virtual HRESULT STDMETHODCALLTYPE UIReserved41() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved42() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved43() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved44() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved45() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIReserved46() = 0;
    // slot 47. The component itself, with one added reference.
    virtual HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) = 0;

    // The same operation as GetChildComponentByName under its other name.
    HRESULT UIGetChildComponentByName(const wchar_t* id, IUIComponent** out) {
        return GetChildComponentByName(id, out);
    }
};

// Properties by name and by framework-wide property ID. Lookup: the class's
// own map, then its chained maps; names compare case-insensitively with an
// exact match winning; a name no map knows goes through the framework-wide
// name table to an ID. An unknown name or ID answers DISP_E_MEMBERNOTFOUND
// without side effect; a property without a getter or setter E_NOTIMPL.
struct IUIProperty : IUIObject {
    // slot 3, 4. The value is the caller's: the setter does not free it.
    virtual HRESULT STDMETHODCALLTYPE SetProperty(const wchar_t* name, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(const wchar_t* name, VARIANT* out) = 0;
    // slot 5. The same as SetProperty2_GlobalPropID.
    virtual HRESULT STDMETHODCALLTYPE SetProperty2(long id, VARIANT value) = 0;
    // slot 6, 7
    virtual HRESULT STDMETHODCALLTYPE SetProperty2_GlobalPropID(long id, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty2_GlobalPropID(long id, VARIANT* out) = 0;
};

// A compiled UI resource: one component's class, ID, rectangle, styles,
// caption and properties, built by the framework's UI loader.
struct IBinUIResource : IUIObject {
    virtual HRESULT STDMETHODCALLTYPE GetClassName(BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetID(BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParentComponent(IUIComponent** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRect(RECT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style, DWORD* exStyle) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStyle(DWORD style, DWORD exStyle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaption(BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyCount(long* out) = 0;
    // In resource order; entries known only by name carry id 0 (their name
    // comes from GetPropertyNameAt).
    virtual HRESULT STDMETHODCALLTYPE GetPropertyAt(long index, long* globalId, VARIANT* value, BOOL* delayed) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyNameAt(long index, BSTR* out) = 0;
};

// boost::intrusive_ptr support.
inline void intrusive_ptr_add_ref(IUIComponent* p) { p->AddRef(); }
inline void intrusive_ptr_release(IUIComponent* p) { p->Release(); }
