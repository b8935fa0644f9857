// What window components share with the rest of the framework: the window
// interface, the framework's own window messages, the erase record a child
// sends its parent for a transparent background, the window-to-component
// lookup and the creation-finished notification.
#pragma once

#include <windows.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

// Sent by the framework to every new component once its whole created tree
// exists (children before parents): DispatchEvent(sender = the component,
// UIMSG_CREATE_FINISHED, its window or host window, wParam = the component's
// IUIComponent*, lParam 0).
#define UIMSG_CREATE_FINISHED 2026
// "Which component are you?": a framework window answers its IUIComponent*
// without a reference. Any window can answer anything to a raw SendMessage;
// UIGetComponentFromWindow is the trustworthy form.
#define UIMSG_GET_COMPONENT 2039

// The window side of a window component.
struct IWindowComponent : IUIObject {
    // slot 3. The component itself, with one added reference.
    virtual HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) = 0;
    // Sets the stored caption and the window text.
    virtual HRESULT STDMETHODCALLTYPE UISetWindowText(LPCWSTR text) = 0;
    // Moves the window (parent-client coordinates, screen ones for a popup)
    // and keeps the component rectangle in step.
    virtual HRESULT STDMETHODCALLTYPE UIMoveWindow(RECT* rect, BOOL repaint) = 0;
    // ShowWindow; the visibility flag follows (SW_HIDE clears it).
    virtual HRESULT STDMETHODCALLTYPE UIShowWindow(int nCmdShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE UISetFocus() = 0;
};

// Passed in lParam of a WM_ERASEBKGND that asks a framework window to paint
// its background into a child's DC (wParam is the same DC, its viewport
// shifted so that the parent's client coordinates land where the child sits).
// rc is the child's rectangle in the parent's client coordinates.
struct UIEraseRecord {
    HDC dc;
    RECT rc;
    DWORD flags;  // UI_ERASE_NO_CHILDREN, UI_ERASE_NO_BACKGROUND
};
#define UI_ERASE_NO_CHILDREN 0x1u     // do not paint the windowless children
#define UI_ERASE_NO_BACKGROUND 0x2u   // do not paint the background

// The component a framework window belongs to, with one added reference.
// Only windows of live framework components answer; any other window (or
// null) gives E_FAIL with *out null. Null out: STG_E_INVALIDPARAMETER.
VUZ_API HRESULT UIGetComponentFromWindow(HWND hwnd, IUIComponent** out);

// Collects the components created while it lives and, when the outermost
// batch of the thread ends, sends each of them UIMSG_CREATE_FINISHED once,
// children before their parents (a post-order walk of the created trees;
// siblings in child order). A component destroyed meanwhile gets nothing.
// Handlers may create further components: those are delivered by their own
// batch. Creation by class name opens one around each creation; a loader
// that builds a whole tree opens one around the tree.
class VUZ_API CUICreationBatch {
public:
    CUICreationBatch() noexcept;
    ~CUICreationBatch();
    CUICreationBatch(const CUICreationBatch&) = delete;
    CUICreationBatch& operator=(const CUICreationBatch&) = delete;

    // Records a successfully created component (the batch holds a reference
    // until delivery). Without an open batch it is delivered at once.
    static void Add(IUIComponent* component) noexcept;
};
