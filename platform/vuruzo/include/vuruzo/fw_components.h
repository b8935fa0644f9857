// The framework's own component classes, created by name like any
// plug-in's (before them):
//
//   "EditComponent"  a superclassed EDIT. Its sink sees WM_KEYDOWN,
//       WM_KILLFOCUS and WM_PASTE before the edit. Properties: 71 Caption
//       (the text), 312 LimitText, 435 ReadOnly, 24 AutoHScroll, 960 NoPaste
//       (a paste does nothing while set), 867 EditLimitBytes with 863
//       EditLimitByBytes set (the limit counts bytes of the ANSI code page:
//       input that would pass it is refused); 616, 603, 866 and 35 are
//       stored only. Commands: 155 selects "StartChar".."EndChar" (-1: the
//       end); 498 takes the focus and selects all. Queried for
//       UIID_EditComponent it answers IEditComponent.
//   "CheckBoxItem"  a check box painted from the strip of 80
//       CheckStateImage (unchecked, checked, mixed) and its caption. A click
//       toggles 0 <-> 1 first, then sends WM_COMMAND(id, BN_CLICKED) with
//       its window to the parent window. Command 57 answers "Result" = the
//       state (VT_I4); 59 sets it from "Check" (0, 1, 2).
//   "coolbutton"  an image button: 619 ButtonBackground (a strip of 623
//       frames: normal, hot, pressed, disabled), 61 ButtonIcon (712
//       frames), 39 ButtonText, 912 FlashHighlight (a highlight frame that
//       blinks, then stays). A click sends WM_COMMAND(id, BN_CLICKED) with
//       its window to the parent window.
//   "Button"  a superclassed push button; the IDs "IDOK" and "IDCANCEL"
//       get the control IDs IDOK and IDCANCEL.
//   "Panel"  a plain container window that reflects its children's
//       notifications back to them (OCM__BASE + message).
//   "Dialog"  a top-level window (owned by the owner a dialog helper
//       gives); command 157 ends its modal run with "Result" (VT_I4), 427
//       lays it out again and updates it.
#pragma once

#include <windows.h>

#include "vuruzo/ui_object.h"

#define UIID_EditComponent L"IID.UI.EditComponent"

struct IEditComponent : IUIObject {
    // slot 3, 4: the text limit in characters (0: the control's maximum).
    virtual HRESULT STDMETHODCALLTYPE SetLimitText(long limit) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLimitText(long* out) = 0;
    // slot 5, 6: the character shown for each one typed (0: the text).
    virtual HRESULT STDMETHODCALLTYPE SetPasswordChar(WCHAR ch) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPasswordChar(WCHAR* out) = 0;
};
