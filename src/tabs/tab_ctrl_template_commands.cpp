// The tab strip's Execute commands on tabs.
#include <cstdint>

#include "platform/entry_guard.h"
#include "tabs/tab_ctrl_template.h"

namespace {

// Maps numeric commands to operations on the tab strip. ExecuteTabCommand finds the command in the
// table from Commands, rejects a null bag and runs the entry's method, which reads its arguments
// from the bag and writes any answer back into the same bag. Outcomes travel on two paths: the
// HRESULT and, for some commands, a result value in the bag, so S_OK alone doesn't prove that the
// strip changed. A tab's numeric param crosses the bag as a pointer and is converted on the way in
// and out.
ULONGLONG ParamOf(const IXParamPtr& bag) {
    return static_cast<ULONGLONG>(reinterpret_cast<std::uintptr_t>(XParamGetParam(bag)));
}

// The reverse of ParamOf. In a 32-bit process the upper half of the value is dropped, so
// 0x100000005 comes out as 5.
const void* AsPointer(ULONGLONG param) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(param));
}

}  // namespace

core::CommandTable<CTabCtrlTemplate> CTabCtrlTemplate::Commands() {
    // Each entry holds the command, its method and the answer for a null bag. The array is static
    // because ExecuteTabCommand goes on using an entry after the temporary table returned here is
    // gone.
    static const core::CommandEntry<CTabCtrlTemplate> entries[] = {
        {kCmdRemoveTab, &CTabCtrlTemplate::CmdRemoveTab, E_POINTER},
        {kCmdGetSelected, &CTabCtrlTemplate::CmdGetSelected, E_POINTER},
        {kCmdGetCount, &CTabCtrlTemplate::CmdGetCount, E_POINTER},
        {kCmdGetItem, &CTabCtrlTemplate::CmdGetItem, E_POINTER},
        {kCmdGetItemParam, &CTabCtrlTemplate::CmdGetItemParam, E_POINTER},
        {kCmdFlashTab, &CTabCtrlTemplate::CmdFlashTab, E_POINTER},
        {kCmdInsertText, &CTabCtrlTemplate::CmdInsertText, E_POINTER},
        {kCmdInsertTab, &CTabCtrlTemplate::CmdInsertTab, E_POINTER},
        {kCmdMoveTab, &CTabCtrlTemplate::CmdMoveTab, E_POINTER},
        {kCmdSelectTab, &CTabCtrlTemplate::CmdSelectTab, E_POINTER},
        {kCmdModifyTab, &CTabCtrlTemplate::CmdModifyTab, E_POINTER},
        {kCmdSetItemParam, &CTabCtrlTemplate::CmdSetItemParam, E_POINTER},
    };
    return entries;
}

bool CTabCtrlTemplate::ExecuteTabCommand(long command, IXParam* bag, HRESULT& hr) {
    // Set before the lookup, so an unknown command answers E_FAIL even when the bag is null as
    // well. A false return can also mean that a known command failed; hr tells the caller more.
    hr = E_FAIL;
    const core::CommandEntry<CTabCtrlTemplate>* entry = Commands().Find(command);
    if (!entry) return false;
    hr = platform::GuardEntry("CTabCtrlTemplate::ExecuteTabCommand", [&]() -> HRESULT {
        if (!bag) return entry->nullBagAnswer;
        return (this->*(entry->run))(IXParamPtr(bag));
    });
    return hr >= 0;
}

// A bad index still answers S_OK, with FALSE as the result in the bag.
HRESULT CTabCtrlTemplate::CmdRemoveTab(const IXParamPtr& bag) {
    XParamSetResultAsBool(bag, RemoveTab(XParamGetItemAsLong(bag)));
    return S_OK;
}

HRESULT CTabCtrlTemplate::CmdGetSelected(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, GetSelectedIndex());
    return S_OK;
}

HRESULT CTabCtrlTemplate::CmdGetCount(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, GetCount());
    return S_OK;
}

// Only the fields named by the bag's mask are written. A bad index fails before anything is
// written.
HRESULT CTabCtrlTemplate::CmdGetItem(const IXParamPtr& bag) {
    const CTabItem* tab = GetItem(XParamGetItemAsLong(bag));
    if (!tab) return E_FAIL;
    const UINT mask = XParamGetMask(bag);
    // A tab without an image object reports an empty path, because there is nothing to ask for the
    // file name.
    if (mask & kMaskImage) XParamSetImageAsStr(bag, tab->image.Raw() ? tab->image->GetImageFile() : L"");
    if (mask & kMaskText) XParamSetText(bag, tab->text);
    if (mask & kMaskParam) XParamSetParam(bag, AsPointer(tab->param));
    return S_OK;
}

// The pointer written carries one reference, which the caller releases.
HRESULT CTabCtrlTemplate::CmdGetItemParam(const IXParamPtr& bag) {
    IUnknown* raw = nullptr;
    if (FAILED(GetItemParam(XParamGetItemAsLong(bag), &raw))) return E_FAIL;
    // Takes over the reference added by GetItemParam without adding another, so it is released if
    // writing to the bag throws. Detach then gives it up to the caller.
    UIObjectPtr<IUnknown> param(raw, false);
    XParamSetspIUnknownPtrParam(bag, param.get());
    param.Detach();
    return S_OK;
}

// Reports a bad index twice, as 0 in the bag and as E_FAIL.
HRESULT CTabCtrlTemplate::CmdFlashTab(const IXParamPtr& bag) {
    const BOOL highlight = XParamGetHighlight(bag);
    const BOOL started = FlashTab(XParamGetItemAsLong(bag), highlight);
    XParamSetResultAsShort(bag, started ? 1 : 0);
    return started ? S_OK : E_FAIL;
}

// The result is InsertTab's return value, which is 0, not the new tab's index.
HRESULT CTabCtrlTemplate::CmdInsertText(const IXParamPtr& bag) {
    const _bstr_t text = XParamGetSzItem(bag);
    XParamSetResultAsLong(bag, InsertTab(CTabItem::kDefaultSize, CTabItem::kDefaultSize, XParamGetItemAsLong(bag),
                                         text));
    return S_OK;
}

HRESULT CTabCtrlTemplate::CmdInsertTab(const IXParamPtr& bag) {
    // The _bstr_t locals keep the strings alive while InsertTab reads them through plain pointers.
    // No tooltip is passed, so a wide text becomes its own.
    const _bstr_t image = XParamGetImageAsStr(bag);
    const _bstr_t text = XParamGetSzItem(bag);
    const ULONGLONG param = ParamOf(bag);
    const long height = XParamGetItemHeight(bag);
    const long width = XParamGetItemWidth(bag);
    XParamSetResultAsLong(bag, InsertTab(width, height, XParamGetItemAsLong(bag), text, image, param));
    return S_OK;
}

// Answers S_OK even when MoveTab refuses the indexes, and writes no result.
HRESULT CTabCtrlTemplate::CmdMoveTab(const IXParamPtr& bag) {
    MoveTab(XParamGetItemFrom(bag), XParamGetItemTo(bag));
    return S_OK;
}

HRESULT CTabCtrlTemplate::CmdSelectTab(const IXParamPtr& bag) {
    // A bag without a Notify value means notify, so silence has to be asked for explicitly. The
    // extra value 0 in the next call marks the selection as coming from a command.
    const BOOL notify = xparam::Has(bag, L"Notify") ? XParamGetNotify(bag) : TRUE;
    SelectTabAndShow(XParamGetItemAsLong(bag), notify != FALSE, 0);
    Redraw(nullptr, TRUE);
    return S_OK;
}

HRESULT CTabCtrlTemplate::CmdModifyTab(const IXParamPtr& bag) {
    const int index = XParamGetItemAsLong(bag);
    if (!IsValidIndex(index)) return E_FAIL;
    const UINT mask = XParamGetMask(bag);
    // Fields outside the mask aren't read from the bag; the placeholders are ignored by ModifyTab.
    // A mask of 0x9 changes text and param and keeps the image.
    const _bstr_t image = (mask & kMaskImage) ? XParamGetImageAsStr(bag) : _bstr_t(L"");
    const _bstr_t text = (mask & kMaskText) ? XParamGetText(bag) : _bstr_t(L"");
    const ULONGLONG param = (mask & kMaskParam) ? ParamOf(bag) : 0;
    ModifyTab(index, mask, text, image, param);
    return S_OK;
}

// The old value written carries the reference the tab held, which passes to
// the caller; the tab holds a reference of its own to the new one.
HRESULT CTabCtrlTemplate::CmdSetItemParam(const IXParamPtr& bag) {
    const int index = XParamGetItemAsLong(bag);
    if (!IsValidIndex(index)) return E_FAIL;
    IUnknown* incoming = XParamGetspIUnknownPtrParam(bag);
    CTabItem& tab = m_tabs[index];
    XParamSetspOldIUnknownPtrParam(bag, tab.interfaceParam.get());
    // Drops the tab's pointer without releasing it, as that reference now belongs to the caller.
    // Without this the assignment below would release it and leave the caller with a pointer it
    // doesn't own.
    tab.interfaceParam.Detach();
    tab.interfaceParam = UIObjectPtr<IUnknown>(incoming);
    return S_OK;
}
