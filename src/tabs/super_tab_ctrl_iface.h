// The tab control's typed interface, asked for with UIID_SuperTabCtrl or
// UIID_TabCtrl on a "SuperTabCtrl". Slot order is binary contract.
//
// Indexes are zero-based tab positions. The list operations (slots 5 to 8)
// keep one bound page per tab: an inserted tab has none, a removed tab's
// page is released and hidden with it, a moved tab takes its page along.
#pragma once

#include <windows.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_object.h"
#include "vuruzo/window_component.h"

#define UIID_SuperTabCtrl L"IID.UI.SuperTabCtrl"
#define UIID_TabCtrl L"IID.UI.TabCtrl"

// The image, text and param bits of ModifyTab and GetTab.
enum TabFieldMask : UINT { kTabFieldText = 0x1, kTabFieldImage = 0x2, kTabFieldParam = 0x8 };

struct ITabCtrlComponent : IUIObject {
    // slot 3, 4: the control as a component and as a window component, with
    // one added reference each.
    virtual HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) = 0;
    // slot 5: a 60 x 60 tab with the text, first for a negative index and
    // last otherwise; relays out. 0.
    virtual long STDMETHODCALLTYPE InsertTab(int index, const wchar_t* text) = 0;
    // slot 6: erases a tab without relayout; FALSE for a bad index.
    virtual long STDMETHODCALLTYPE RemoveTabAt(int index) = 0;
    // slot 7: puts the tab at `from` in front of the tab at `to` (the count:
    // at the end); FALSE for an invalid pair or to = from + 1.
    virtual long STDMETHODCALLTYPE MoveTab(int from, int to) = 0;
    // slot 8: removes every tab; TRUE.
    virtual long STDMETHODCALLTYPE RemoveAllTabs() = 0;
    // slot 9: changes only the masked fields (kTabFieldImage, kTabFieldText,
    // kTabFieldParam: both halves); TRUE, E_FAIL for a bad index.
    virtual long STDMETHODCALLTYPE ModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath,
                                             DWORD paramLow, DWORD paramHigh) = 0;
    // slot 10: reads the masked fields (a new BSTR each for the text and the
    // image's path, which the caller frees); TRUE, E_FAIL for a bad index.
    virtual long STDMETHODCALLTYPE GetTab(int index, UINT mask, BSTR* text, BSTR* imagePath,
                                          ULONGLONG* param) = 0;
    // slot 11: selects the tab and scrolls it into view; raises the selection
    // event (extra 0) when notify is set. The previous selection, -1 for
    // none or a bad index.
    virtual long STDMETHODCALLTYPE SelectTab(int index, BOOL notify) = 0;
    // slot 12, 13: the selected tab (-1 none) and the number of tabs.
    virtual long STDMETHODCALLTYPE GetSelectedIndex() = 0;
    virtual long STDMETHODCALLTYPE GetCount() = 0;
    // slot 14: flashes the tab six times; FALSE for a bad index.
    virtual long STDMETHODCALLTYPE FlashTab(int index, BOOL highlight) = 0;
    // slot 15: the tab's interface value with one added reference; E_FAIL
    // with *out null for a bad index, E_POINTER for a null out.
    virtual HRESULT STDMETHODCALLTYPE GetItemParam(IUnknown** out, int index) = 0;
    // slot 16: stores the interface value (one reference of its own, the old
    // one released); FALSE for a bad index.
    virtual long STDMETHODCALLTYPE SetItemParam(int index, IUnknown* value) = 0;
    // slot 17: the tab's rectangle (left alone for a bad index); TRUE.
    virtual long STDMETHODCALLTYPE GetTabRect(int index, RECT* out) = 0;
};

struct ISuperTabCtrlComponent : ITabCtrlComponent {};
