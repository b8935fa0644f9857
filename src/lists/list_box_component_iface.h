// The list box's own interface, asked for with UIID_ListBox on a
// "ListBoxComponent". Slot order is binary contract.
//
// Slots 5.. each send one list-box message to the component's window and
// answer what the control answers, unchanged; while the component has no
// window they send nothing and answer 0. The parameters are passed as the
// message takes them (noted where they are packed).
#pragma once

#include <windows.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_object.h"
#include "vuruzo/window_component.h"

#define UIID_ListBox L"IID.UI.ListBox"

struct IListBoxComponent : IUIObject {
    // slot 3, 4: the list box as a component and as a window component,
    // with one added reference each.
    virtual HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) = 0;
    // slot 5..12: count, horizontal extent, top index, locale.
    virtual LRESULT STDMETHODCALLTYPE GetCount() = 0;                      // LB_GETCOUNT
    virtual LRESULT STDMETHODCALLTYPE SetCount(int count) = 0;             // LB_SETCOUNT
    virtual LRESULT STDMETHODCALLTYPE GetHorzExtent() = 0;                 // LB_GETHORIZONTALEXTENT
    virtual LRESULT STDMETHODCALLTYPE SetHorzExtent(int extent) = 0;       // LB_SETHORIZONTALEXTENT
    virtual LRESULT STDMETHODCALLTYPE GetTopIndex() = 0;                   // LB_GETTOPINDEX
    virtual LRESULT STDMETHODCALLTYPE SetTopIndex(int index) = 0;          // LB_SETTOPINDEX
    virtual LRESULT STDMETHODCALLTYPE GetLocale() = 0;                     // LB_GETLOCALE
    virtual LRESULT STDMETHODCALLTYPE SetLocale(LCID locale) = 0;          // LB_SETLOCALE
    // slot 13..22: selection, anchor and caret.
    virtual LRESULT STDMETHODCALLTYPE GetCurSel() = 0;                     // LB_GETCURSEL
    virtual LRESULT STDMETHODCALLTYPE SetCurSel(int index) = 0;            // LB_SETCURSEL
    virtual LRESULT STDMETHODCALLTYPE GetSel(int index) = 0;               // LB_GETSEL
    virtual LRESULT STDMETHODCALLTYPE SetSel(int index, BOOL select) = 0;  // LB_SETSEL (select, index)
    virtual LRESULT STDMETHODCALLTYPE GetSelCount() = 0;                   // LB_GETSELCOUNT
    virtual LRESULT STDMETHODCALLTYPE GetSelItems(int maxItems, int* items) = 0;  // LB_GETSELITEMS
    virtual LRESULT STDMETHODCALLTYPE GetAnchorIndex() = 0;                // LB_GETANCHORINDEX
    virtual LRESULT STDMETHODCALLTYPE SetAnchorIndex(int index) = 0;       // LB_SETANCHORINDEX
    virtual LRESULT STDMETHODCALLTYPE GetCaretIndex() = 0;                 // LB_GETCARETINDEX
    // LB_SETCARETINDEX (index, scroll in the low word)
    virtual LRESULT STDMETHODCALLTYPE SetCaretIndex(int index, BOOL scroll) = 0;
    // slot 23..31: item data, rectangle, text and height.
    virtual LRESULT STDMETHODCALLTYPE GetItemData(int index) = 0;                   // LB_GETITEMDATA
    virtual LRESULT STDMETHODCALLTYPE SetItemData(int index, DWORD_PTR data) = 0;   // LB_SETITEMDATA
    virtual void* STDMETHODCALLTYPE GetItemDataPtr(int index) = 0;                  // LB_GETITEMDATA
    virtual LRESULT STDMETHODCALLTYPE SetItemDataPtr(int index, void* data) = 0;    // LB_SETITEMDATA
    virtual LRESULT STDMETHODCALLTYPE GetItemRect(int index, RECT* rect) = 0;       // LB_GETITEMRECT
    // LB_GETTEXT: the buffer holds GetTextLen(index) + 1 characters.
    virtual LRESULT STDMETHODCALLTYPE GetText(int index, wchar_t* buffer) = 0;
    virtual LRESULT STDMETHODCALLTYPE GetTextLen(int index) = 0;                    // LB_GETTEXTLEN
    virtual LRESULT STDMETHODCALLTYPE GetItemHeight(int index) = 0;                 // LB_GETITEMHEIGHT
    // LB_SETITEMHEIGHT (index, height in the low word)
    virtual LRESULT STDMETHODCALLTYPE SetItemHeight(int index, UINT height) = 0;
    // slot 32..37: columns, tab stops, storage, emptying.
    virtual LRESULT STDMETHODCALLTYPE SetColumnWidth(int width) = 0;       // LB_SETCOLUMNWIDTH
    // LB_SETTABSTOPS: one stop (1, &each), the default (0, 0), an array.
    virtual LRESULT STDMETHODCALLTYPE SetTabStops(const int& each) = 0;
    virtual LRESULT STDMETHODCALLTYPE SetTabStops() = 0;
    virtual LRESULT STDMETHODCALLTYPE SetTabStops(int count, int* stops) = 0;
    virtual LRESULT STDMETHODCALLTYPE InitStorage(int items, UINT bytes) = 0;  // LB_INITSTORAGE
    virtual LRESULT STDMETHODCALLTYPE ResetContent() = 0;                      // LB_RESETCONTENT
    // slot 38: LB_ITEMFROMPOINT (0, x in the low word, y in the high word):
    // the item in the low word of the answer, outside from the high word.
    virtual UINT STDMETHODCALLTYPE ItemFromPoint(POINT point, BOOL& outside) = 0;
    // slot 39: LB_ADDSTRING; the new item (unless LB_ERR) then gets the
    // component's item height plus spacing. Answers the new index.
    virtual LRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) = 0;
    // slot 40: no message: the text joins the texts drawn as selected
    // (compared without regard to case) while "InitMultiSel" is on. S_OK;
    // E_POINTER for null.
    virtual HRESULT STDMETHODCALLTYPE AddInitSelText(const wchar_t* text) = 0;
    // slot 41..48: strings and files, search, range selection.
    virtual LRESULT STDMETHODCALLTYPE DeleteString(int index) = 0;                      // LB_DELETESTRING
    virtual LRESULT STDMETHODCALLTYPE InsertString(int index, const wchar_t* text) = 0; // LB_INSERTSTRING
    virtual LRESULT STDMETHODCALLTYPE Dir(UINT attributes, const wchar_t* wildcard) = 0;  // LB_DIR
    virtual LRESULT STDMETHODCALLTYPE AddFile(const wchar_t* fileName) = 0;                // LB_ADDFILE
    virtual LRESULT STDMETHODCALLTYPE FindString(int startAfter, const wchar_t* text) = 0;       // LB_FINDSTRING
    virtual LRESULT STDMETHODCALLTYPE FindStringExact(int startAfter, const wchar_t* text) = 0;  // LB_FINDSTRINGEXACT
    virtual LRESULT STDMETHODCALLTYPE SelectString(int startAfter, const wchar_t* text) = 0;     // LB_SELECTSTRING
    // LB_SELITEMRANGEEX: (first, last) to select, (last, first) to clear.
    virtual LRESULT STDMETHODCALLTYPE SelItemRange(BOOL select, int first, int last) = 0;
};
