// The super tab control's Execute commands and its typed interface.
#include <cstdint>
#include <cwchar>

#include "core/property_values.h"
#include "core/string_copy.h"
#include "tabs/super_tab_ctrl.h"

namespace {

// Answers callers of the tab control, who come either with a numbered command and a property bag
// or through the typed CTabInterface. ProcessExecuteCommand lets the control's own commands go
// first and falls back on the tab engine's; a handler reads named bag entries, works on the tabs
// and writes its answers into the same bag. CTabInterface holds no state: it forwards to its
// owner, for most operations through CallGuarded to an If method. Both ways share m_tabs and the
// selection, while pages_ and pendingPage_ tie a page to its tab.
ULONGLONG PointerEntry(const IXParamPtr& bag, const wchar_t* key) {
    return static_cast<ULONGLONG>(reinterpret_cast<std::uintptr_t>(xparam::GetPtr(bag, key)));
}

// Reverses PointerEntry for writing a tab's param to a bag. The entry is as wide as a pointer, so
// a 32-bit process passes on just the low 32 bits of the value.
const void* AsPointer(ULONGLONG value) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(value)); }

// Shared by CmdGetTab and CmdGetSelection, so both describe a tab with the same three entries.
void WriteTabSummary(const IXParamPtr& bag, const CTabItem& tab) {
    xparam::SetStr(bag, L"szItem", core::OrEmpty(tab.text));
    xparam::SetLong(bag, L"lWidth", tab.width);
    xparam::SetPtr(bag, L"ullParam", AsPointer(tab.param));
}

}  // namespace

// ProcessExecuteCommand also asks this table whether a command belongs to the control, so a
// handler without a row here is treated as unknown and its command goes on to the engine.
core::CommandTable<CSuperTabCtrl> CSuperTabCtrl::Commands() {
    using C = CSuperTabCtrl;
    // Static storage keeps the rows alive after the return, whatever the returned table keeps of
    // them.
    static const core::CommandEntry<C> entries[] = {
        {kCmdFind, &C::CmdFind, E_POINTER},
        {kCmdGetDrag, &C::CmdGetDrag, E_POINTER},
        {kCmdGetTab, &C::CmdGetTab, E_POINTER},
        {kCmdGetPage, &C::CmdGetPage, E_POINTER},
        {kCmdGetSelection, &C::CmdGetSelection, E_POINTER},
        {kCmdRebuildTools, &C::CmdRebuildTools, E_POINTER},
        {kCmdInsertWithPage, &C::CmdInsertWithPage, E_POINTER},
        {kCmdChangeTab, &C::CmdChangeTab, E_POINTER},
        {kCmdHitTest, &C::CmdHitTest, E_POINTER},
        {kCmdClearSelection, &C::CmdClearSelection, E_POINTER},
        {kCmdSetPinned, &C::CmdSetPinned, E_POINTER},
        {kCmdBindPage, &C::CmdBindPage, E_POINTER},
        {kCmdNothing, &C::CmdNothing, E_POINTER},
        {kCmdRemoveAll, &C::CmdRemoveAll, E_POINTER},
        {kCmdRemoveWithPage, &C::CmdRemoveWithPage, E_POINTER},
        {kCmdFlash, &C::CmdFlash, E_POINTER},
        {kCmdMoveWithPage, &C::CmdMoveWithPage, E_POINTER},
        {kCmdEnsureSelectedVisible, &C::CmdEnsureSelectedVisible, E_POINTER},
        {kCmdSelect, &C::CmdSelect, E_POINTER},
        {kCmdHighlightEmpty, &C::CmdHighlightEmpty, E_POINTER},
    };
    return entries;
}

// Returns true once a command has succeeded somewhere, with its result in hr. The order matters: a
// command in the control's own table is never offered to the engine, even when it fails.
bool CSuperTabCtrl::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    if (CWTLWindowComponentImpl::ProcessExecuteCommand(command, bag, hr)) return true;
    // The control's own command failed: that is its answer.
    if (Commands().Find(command)) return false;
    // Nobody has handled the command yet, so a success code left in hr would mislead the caller:
    // S_OK becomes E_FAIL here, while a code that is already negative stays.
    if (hr >= 0) hr = E_FAIL;
    // Neither the control's nor the framework base's: the engine's.
    HRESULT tabHr = E_FAIL;
    // The comma expression stores the engine's result in hr before true is returned.
    if (ExecuteTabCommand(command, bag, tabHr)) return hr = tabHr, true;
    // The engine knows the command but did not carry it out, so its code replaces the earlier one.
    // For a command unknown to the engine too, hr keeps the failure set above.
    if (CTabCtrlTemplate::Commands().Find(command)) hr = tabHr;
    return false;
}

// Searches from index 0 and stops at the first match, so of several tabs with equal captions or
// params the lowest index is reported. Without a match no entry is written.
HRESULT CSuperTabCtrl::CmdFind(const IXParamPtr& bag) {
    const long by = xparam::GetLong(bag, L"lFindBy");
    if (by != 0 && by != 1) return E_FAIL;
    // Only the key chosen by lFindBy is read, 0 for the caption and 1 for the param; the other
    // gets a filler that is not compared.
    const ULONGLONG param = by == 1 ? PointerEntry(bag, L"ullParam") : 0;
    const _bstr_t text = by == 0 ? xparam::GetStr(bag, L"szItem") : _bstr_t(L"");
    const wchar_t* wanted = core::OrEmpty(text);
    for (int i = 0; i < CTabCtrlTemplate::GetCount(); ++i) {
        const CTabItem& tab = m_tabs[i];
        const wchar_t* caption = core::OrEmpty(tab.text);
        // Captions must agree in full and in case: "Page" finds neither "page" nor "Page 1".
        const bool match = by == 1 ? tab.param == param : std::wcscmp(caption, wanted) == 0;
        if (!match) continue;
        xparam::SetLong(bag, L"lItem", i);
        xparam::SetLong(bag, L"lWidth", tab.width);
        // Gives back the field the caller did not search by: the caption for a search by param,
        // the param for a search by caption.
        if (by == 1)
            xparam::SetStr(bag, L"szItem", caption);
        else
            xparam::SetPtr(bag, L"ullParam", AsPointer(tab.param));
        return S_OK;
    }
    return E_FAIL;
}

// Reports the state kept by the drag code, where -1 means no source or no position. ItemTo can be
// an insertion position and so may equal the tab count: with 3 tabs, 3 is the place after the last
// one.
HRESULT CSuperTabCtrl::CmdGetDrag(const IXParamPtr& bag) {
    xparam::SetLong(bag, L"ItemFrom", dragSource_);
    xparam::SetLong(bag, L"ItemTo", dropPosition_);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdGetTab(const IXParamPtr& bag) {
    const int index = xparam::GetLong(bag, L"lItem");
    const CTabItem* tab = GetItem(index);
    // A wrong index ends here, before any entry of the bag is touched.
    if (!tab) return E_FAIL;
    WriteTabSummary(bag, *tab);
    // The stored rectangle is in client coordinates of the control's window, so a caller that
    // needs screen positions has to convert it.
    xparam::SetLong(bag, L"Left", tab->rect.left);
    xparam::SetLong(bag, L"Top", tab->rect.top);
    xparam::SetLong(bag, L"Right", tab->rect.right);
    xparam::SetLong(bag, L"Bottom", tab->rect.bottom);
    return S_OK;
}

// The page written carries one reference, which the caller releases.
HRESULT CSuperTabCtrl::CmdGetPage(const IXParamPtr& bag) {
    IUIComponent* page = PageAt(XParamGetItemAsLong(bag));
    // Written before the check, so that a caller finds 0 in the bag even when the command fails.
    xparam::SetLong(bag, L"Result", page ? 1 : 0);
    if (!page) return E_FAIL;
    UIObjectPtr<IUIComponent> held(page);
    xparam::SetPtr(bag, L"pTabPage", held.get());
    // Detach gives the reference to the caller; without it the destructor of held would take it
    // back on return.
    held.Detach();
    return S_OK;
}

// Having no selection is not an error: lItem then gets the negative index, the other entries stay
// as they were, and the result is still S_OK.
HRESULT CSuperTabCtrl::CmdGetSelection(const IXParamPtr& bag) {
    const int selected = GetSelectedIndex();
    xparam::SetLong(bag, L"lItem", selected);
    if (const CTabItem* tab = GetItem(selected)) WriteTabSummary(bag, *tab);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdRebuildTools(const IXParamPtr&) {
    if (!HasWindow()) return E_FAIL;
    RebuildTools(true);
    // RebuildTools is judged by what it leaves behind: success means that a tooltip window exists
    // afterwards.
    return m_hToolTip ? S_OK : E_FAIL;
}

// Reads the whole bag before the engine is called. The result does not depend on InsertTab, whose
// answer is not passed on.
HRESULT CSuperTabCtrl::CmdInsertWithPage(const IXParamPtr& bag) {
    const int index = XParamGetItemAsLong(bag);
    const _bstr_t tooltip = xparam::GetStr(bag, L"bstrToolTip");
    const _bstr_t image = XParamGetImageAsStr(bag);
    const _bstr_t text = xparam::GetStr(bag, L"szItem");
    IUIComponent* page = static_cast<IUIComponent*>(xparam::GetPtr(bag, L"pTabPage"));
    const ULONGLONG param = PointerEntry(bag, L"Param");
    long height = XParamGetItemHeight(bag);
    long width = XParamGetItemWidth(bag);
    // A size of 0 counts as not given and takes the control's own item size if that is positive:
    // with itemWidth_ at 120, a width of 0 becomes 120 and 80 stays 80. If both are 0, the 0 goes
    // on to InsertTab.
    if (width == 0 && itemWidth_ > 0) width = itemWidth_;
    if (height == 0 && itemHeight_ > 0) height = itemHeight_;
    // The page takes the slot the engine gives the new tab.
    pendingPage_ = UIObjectPtr<IUIComponent>(page);
    InsertTab(width, height, index, text, image, param, tooltip);
    // Emptied right after the insertion, so that a later tab inserted another way, such as through
    // IfInsertTab, does not pick up this page.
    pendingPage_.Release();
    xparam::SetLong(bag, L"Result", 0);
    return S_OK;
}

// The mask decides which fields change; a field whose bit is missing keeps its value even if the
// bag holds an entry for it.
HRESULT CSuperTabCtrl::CmdChangeTab(const IXParamPtr& bag) {
    const int index = xparam::GetLong(bag, L"lItem");
    if (!IsValidIndex(index)) return E_FAIL;
    const long mask = XParamGetlMask(bag);
    CTabItem& tab = m_tabs[index];
    const _bstr_t text = xparam::GetStr(bag, L"szItem");
    if (mask & kChangeText) tab.text = text;
    if (mask & kChangeWidth) tab.width = xparam::GetLong(bag, L"lWidth");
    if (mask & kChangeParam) tab.param = PointerEntry(bag, L"ullParam");
    // Caption and width together decide whether the text fits, so a change of either measures
    // again. Two pixels of the width are not counted: in a tab 100 wide a text of 98 fits and one
    // of 99 does not.
    if (mask & (kChangeText | kChangeWidth)) {
        RECT measured{};
        MeasureText(tab.text, &measured);
        if (tab.width - 2 < measured.right - measured.left) tab.tooltip = text;
    }
    Relayout();
    return S_OK;
}

// The point is taken as client coordinates unless ScreenCoordinate is set. HitTest's answer goes
// to the bag unfiltered, including the negative values that stand for no tab.
HRESULT CSuperTabCtrl::CmdHitTest(const IXParamPtr& bag) {
    POINT pt{XParamGetx(bag), XParamGety(bag)};
    if (xparam::GetFlag(bag, L"ScreenCoordinate") && HasWindow()) ::ScreenToClient(m_hWnd, &pt);
    XParamSetItem(bag, HitTest(pt));
    return S_OK;
}

// Changes the tab's state directly instead of going through SelectTabAndShow, so no other tab is
// selected in its place.
HRESULT CSuperTabCtrl::CmdClearSelection(const IXParamPtr&) {
    const int selected = GetSelectedIndex();
    if (selected < 0) return S_OK;
    m_tabs[selected].state = CTabItem::kNormal;
    Redraw(nullptr, TRUE);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdSetPinned(const IXParamPtr& bag) {
    const long total = xparam::GetLong(bag, L"nTotal");
    SetPinnedCount(total);
    // Only an index that names an existing tab is taken over: with 5 tabs a total of 2 is stored,
    // while a total of 5 leaves m_lowestFirst alone.
    if (total < CTabCtrlTemplate::GetCount()) m_lowestFirst = total;
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdBindPage(const IXParamPtr& bag) {
    IUIComponent* page = static_cast<IUIComponent*>(xparam::GetPtr(bag, L"pTabPage"));
    const int index = XParamGetItemAsLong(bag);
    // The index has to be valid twice, as a tab and as a slot of pages_, because the two are
    // bounded separately.
    if (!page || !IsValidIndex(index) || index >= PageSlots()) return E_FAIL;
    // The old page is moved out first and let go only when the function returns. By then the slot
    // holds the new page, so anything that release sets off finds pages_ up to date.
    UIObjectPtr<IUIComponent> old = std::move(pages_[index]);
    pages_[index] = UIObjectPtr<IUIComponent>(page);
    return S_OK;
}

// Its row in Commands() makes the command succeed without effect and keeps it from reaching the
// engine.
HRESULT CSuperTabCtrl::CmdNothing(const IXParamPtr&) { return S_OK; }

HRESULT CSuperTabCtrl::CmdRemoveAll(const IXParamPtr& bag) {
    CTabCtrlTemplate::RemoveAllTabs();
    // No tab is left for the index to name.
    hoverIndex_ = -1;
    SetChildButtonsVisible(false);
    if (m_transparentUnusedArea) UpdateUnusedArea();
    XParamSetResultAsBool(bag, TRUE);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdRemoveWithPage(const IXParamPtr& bag) {
    // The page goes with its tab (OnTabErased).
    const BOOL removed = CTabCtrlTemplate::RemoveTabAt(XParamGetItemAsLong(bag));
    // Whether a tab went is told only by this entry; the command itself returns S_OK either way.
    xparam::SetShort(bag, L"Result", removed ? 1 : 0);
    const int count = CTabCtrlTemplate::GetCount();
    // Drops an index that now lies past the end: hovering tab 3 of 4, one removal leaves a count
    // of 3 and the index becomes -1, while 2 stays. kAddButtonIndex names the add button instead
    // of a tab, so it is exempt from the comparison.
    if (hoverIndex_ >= count && hoverIndex_ != kAddButtonIndex) hoverIndex_ = -1;
    if (closeIndex_ >= count) closeIndex_ = -1;
    RelayoutAll();
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdFlash(const IXParamPtr& bag) {
    const int index = XParamGetItemAsLong(bag);
    const BOOL highlight = XParamGetHighlight(bag);
    const BOOL started = CTabCtrlTemplate::FlashTab(index, highlight);
    xparam::SetShort(bag, L"Result", started ? 1 : 0);
    if (!started) return E_FAIL;
    // The tab-list button shows that a hidden tab flashes.
    if (!RectInsideRect(m_tabs[index].rect)) {
        if (const UIObjectPtr<IUIComponent> list = ChildButton(kListButton)) {
            SetUIPropertyByIdShort(list.get(), kPropHiddenFlash, -1);
            // Switching one tab off must not hide that another still flashes, so the mark is
            // worked out again over all tabs, in view or not. If tabs 5 and 7 are highlighted,
            // ending 5 keeps -1 and ending 7 as well gives 0.
            if (!highlight) {
                bool any = false;
                for (const CTabItem& tab : m_tabs) any = any || tab.flashHighlight;
                SetUIPropertyByIdShort(list.get(), kPropHiddenFlash, any ? -1 : 0);
            }
        }
    }
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdMoveWithPage(const IXParamPtr& bag) {
    const int from = XParamGetItemFrom(bag);
    const int to = XParamGetItemTo(bag);
    const int count = CTabCtrlTemplate::GetCount();
    // The target is a gap between tabs, so it may equal the count, meaning behind the last tab;
    // the source must be a tab.
    if (from < 0 || from >= count || to < 0 || to > count) return E_FAIL;
    // Both gaps next to a tab leave it where it is: moving tab 2 to 2 or to 3 changes nothing, and
    // that counts as success without a redraw.
    if (from == to || to == from + 1) return S_OK;
    // The page moves with its tab (OnTabMoved).
    if (!CTabCtrlTemplate::MoveTab(from, to)) return E_FAIL;
    Redraw(nullptr, TRUE);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdEnsureSelectedVisible(const IXParamPtr&) {
    EnsureVisible(GetSelectedIndex());
    return S_OK;
}

// Selects with notification on. The outcome of IfSelectTab is not passed on, so S_OK does not
// prove that the tab was selected.
HRESULT CSuperTabCtrl::CmdSelect(const IXParamPtr& bag) {
    IfSelectTab(xparam::GetLong(bag, L"lItem"), TRUE);
    return S_OK;
}

HRESULT CSuperTabCtrl::CmdHighlightEmpty(const IXParamPtr& bag) {
    // Only -1, the value of VARIANT_TRUE, switches the highlight on; any other number, 1 included,
    // switches it off.
    highlightEmpty_ = XParamGetHighlight(bag) == -1;
    XParamSetResultAsBool(bag, TRUE);
    Redraw(nullptr, TRUE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The typed interface's bodies

HRESULT CSuperTabCtrl::IfInsertTab(int index, const wchar_t* text) {
    // Asks for the engine's default size in both directions; itemWidth_ and itemHeight_ are not
    // consulted here as they are in CmdInsertWithPage.
    return CTabCtrlTemplate::InsertTab(CTabItem::kDefaultSize, CTabItem::kDefaultSize, index, text);
}
// The engine's BOOL goes out unchanged, 1 for removed and 0 for not. SUCCEEDED would accept both,
// so callers must test for nonzero.
HRESULT CSuperTabCtrl::IfRemoveTabAt(int index) { return CTabCtrlTemplate::RemoveTabAt(index); }
HRESULT CSuperTabCtrl::IfMoveTab(int from, int to) { return CTabCtrlTemplate::MoveTab(from, to); }
HRESULT CSuperTabCtrl::IfRemoveAllTabs() { return CTabCtrlTemplate::RemoveAllTabs(); }

// Success is TRUE, that is 1, and a wrong index gives the negative E_FAIL, so a plain test for
// nonzero cannot tell the two apart.
HRESULT CSuperTabCtrl::IfModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath,
                                   ULONGLONG param) {
    if (!IsValidIndex(index)) return E_FAIL;
    CTabCtrlTemplate::ModifyTab(index, mask, text, imagePath, param);
    return TRUE;
}

// Fills an output only if its mask bit is set and its pointer is not null. The strings are newly
// allocated, and the caller frees them with SysFreeString.
HRESULT CSuperTabCtrl::IfGetTab(int index, UINT mask, BSTR* text, BSTR* imagePath, ULONGLONG* param) {
    const CTabItem* tab = GetItem(index);
    if (!tab) return E_FAIL;
    // A tab without an image yields an empty string, not a null one.
    if ((mask & kTabFieldImage) && imagePath)
        *imagePath = ::SysAllocString(tab->image.Raw() ? tab->image->GetImageFile() : L"");
    if ((mask & kTabFieldText) && text)
        *text = ::SysAllocString(core::OrEmpty(tab->text));
    if ((mask & kTabFieldParam) && param) *param = tab->param;
    return TRUE;
}

HRESULT CSuperTabCtrl::IfSelectTab(int index, BOOL notify) { return SelectTabAndShow(index, notify, 0); }

HRESULT CSuperTabCtrl::IfFlashTab(int index, BOOL highlight) { return CTabCtrlTemplate::FlashTab(index, highlight); }

HRESULT CSuperTabCtrl::IfGetItemParam(IUnknown** out, int index) {
    // The engine takes the index first, the reverse of the interface's order.
    return CTabCtrlTemplate::GetItemParam(index, out);
}

// Answers FALSE for a wrong index where IfModifyTab answers E_FAIL. The new pointer replaces the
// one the tab held before.
HRESULT CSuperTabCtrl::IfSetItemParam(int index, IUnknown* value) {
    if (!IsValidIndex(index)) return FALSE;
    m_tabs[index].interfaceParam = UIObjectPtr<IUnknown>(value);
    return TRUE;
}

HRESULT CSuperTabCtrl::IfGetTabRect(int index, RECT* out) {
    // The engine's own answer is dropped, so TRUE does not show that the index was valid.
    CTabCtrlTemplate::GetTabRect(index, out);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The interface part

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::QueryInterface(const wchar_t* iid, void** out) {
    // The interface part has no identity or count of its own. Passing these calls to the control
    // lets a reference to either keep both alive.
    return owner_.QueryInterface(iid, out);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::AddRef() { return owner_.AddRef(); }
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::Release() { return owner_.Release(); }
HRESULT STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::UIComponent(IUIComponent** out) {
    return owner_.UIComponent(out);
}
HRESULT STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::UIWindowComponent(IWindowComponent** out) {
    return owner_.SharedGetWindowComponent(out);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::InsertTab(int index, const wchar_t* text) {
    // The arguments after the member pointer must follow the order of the If method's parameters.
    return owner_.CallGuarded(&CSuperTabCtrl::IfInsertTab, index, text);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::RemoveTabAt(int index) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfRemoveTabAt, index);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::MoveTab(int from, int to) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfMoveTab, from, to);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::RemoveAllTabs() {
    return owner_.CallGuarded(&CSuperTabCtrl::IfRemoveAllTabs);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::ModifyTab(int index, UINT mask, const wchar_t* text,
                                                               const wchar_t* imagePath, DWORD paramLow,
                                                               DWORD paramHigh) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 0x100000002.
    const ULONGLONG param = (static_cast<ULONGLONG>(paramHigh) << 32) | paramLow;
    return owner_.CallGuarded(&CSuperTabCtrl::IfModifyTab, index, mask, text, imagePath, param);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::GetTab(int index, UINT mask, BSTR* text, BSTR* imagePath,
                                                            ULONGLONG* param) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfGetTab, index, mask, text, imagePath, param);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::SelectTab(int index, BOOL notify) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfSelectTab, index, notify);
}
// This and GetCount only read a number and call the owner directly, without CallGuarded.
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::GetSelectedIndex() { return owner_.GetSelectedIndex(); }
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::GetCount() { return owner_.CTabCtrlTemplate::GetCount(); }
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::FlashTab(int index, BOOL highlight) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfFlashTab, index, highlight);
}
HRESULT STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::GetItemParam(IUnknown** out, int index) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfGetItemParam, out, index);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::SetItemParam(int index, IUnknown* value) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfSetItemParam, index, value);
}
long STDMETHODCALLTYPE CSuperTabCtrl::CTabInterface::GetTabRect(int index, RECT* out) {
    return owner_.CallGuarded(&CSuperTabCtrl::IfGetTabRect, index, out);
}
