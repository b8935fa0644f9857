// The combo box's command table: the item texts, the item-data records and
// the selection.
#include <algorithm>
#include <cstdint>

#include "richedit/combo_box_component_ex.h"

// A handler reads its arguments from the bag and writes its answers back under names such as
// "Result", while its HRESULT tells whether there was something to act on. The third column
// answers a call that brings no bag; the entries with kRunsWithoutBag run all the same, so those
// handlers must not count on having one.
core::CommandTable<CComboBoxComponentEx> CComboBoxComponentEx::Commands() {
    using C = CComboBoxComponentEx;
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddString, &C::CmdAddString, E_POINTER},
        {kCmdDeleteString, &C::CmdDeleteString, core::kRunsWithoutBag},
        {kCmdGetCurSel, &C::CmdGetCurSel, STG_E_INVALIDPARAMETER},
        {kCmdSetCurSel, &C::CmdSetCurSel, STG_E_INVALIDPARAMETER},
        {kCmdAppendString, &C::CmdAppendString, STG_E_INVALIDPARAMETER},
        {kCmdResetContent, &C::CmdResetContent, core::kRunsWithoutBag},
        {kCmdGetItemData, &C::CmdGetItemData, STG_E_INVALIDPARAMETER},
        {kCmdSetItemData, &C::CmdSetItemData, STG_E_INVALIDPARAMETER},
        {kCmdGetItemText, &C::CmdGetItemText, STG_E_INVALIDPARAMETER},
        {kCmdFindString, &C::CmdFindString, STG_E_INVALIDPARAMETER},
        {kCmdGetCount, &C::CmdGetCount, STG_E_INVALIDPARAMETER},
        {kCmdClearTexts, &C::CmdClearTexts, core::kRunsWithoutBag},
        {kCmdTakeFocus, &C::CmdTakeFocus, core::kRunsWithoutBag},
    };
    return entries;
}

HRESULT CComboBoxComponentEx::CmdAddString(const IXParamPtr& bag) {
    const _bstr_t text = XParamGetstrText(bag);
    // A _bstr_t without a string converts to a null pointer, which std::wstring must not be built
    // from, hence the length test. Duplicates and empty texts are accepted as items.
    items_.emplace_back(text.length() ? static_cast<const wchar_t*>(text) : L"");
    return S_OK;
}

// The empty list is tested before the bag, so deleting from it gives S_FALSE even without a bag.
// The caption is left alone, also when the selected item goes.
HRESULT CComboBoxComponentEx::CmdDeleteString(const IXParamPtr& bag) {
    if (items_.empty()) return S_FALSE;
    if (!bag) return E_POINTER;
    const long index = XParamGetItemAsLong(bag);
    if (!InRange(index)) return S_FALSE;
    items_.erase(items_.begin() + index);
    // The records follow their items: the removed item's goes, later ones
    // move up with theirs.
    itemData_.erase(std::remove_if(itemData_.begin(), itemData_.end(),
                                   [index](const ItemData& d) { return d.index == index; }),
                    itemData_.end());
    for (ItemData& d : itemData_)
        if (d.index > index) --d.index;
    // The selection keeps pointing at the same text. With item 3 selected, deleting item 1 makes
    // it 2, deleting item 3 makes it -1, and deleting item 4 leaves it at 3.
    if (selection_ == index)
        selection_ = -1;
    else if (selection_ > index)
        --selection_;
    return S_OK;
}

// Result is -1 both for an empty list and for a filled one with nothing selected; the return value
// tells them apart, S_FALSE for the first and S_OK for the second.
HRESULT CComboBoxComponentEx::CmdGetCurSel(const IXParamPtr& bag) {
    if (items_.empty()) {
        xparam::SetLong(bag, L"Result", -1);
        return S_FALSE;
    }
    xparam::SetLong(bag, L"Result", selection_);
    return S_OK;
}

// An index out of range, -1 included, changes neither selection nor caption, so this command
// cannot be used to deselect.
HRESULT CComboBoxComponentEx::CmdSetCurSel(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Select");
    if (!InRange(index)) {
        xparam::SetLong(bag, L"Result", -1);
        return S_FALSE;
    }
    // Stored before PutCaption, so that code reached from there already reads the new selection.
    selection_ = static_cast<int>(index);
    PutCaption(items_[static_cast<size_t>(index)].c_str());
    return S_OK;
}

HRESULT CComboBoxComponentEx::CmdAppendString(const IXParamPtr& bag) {
    const _bstr_t text = xparam::GetStr(bag, L"SzString");
    items_.emplace_back(text.length() ? static_cast<const wchar_t*>(text) : L"");
    // Taken after the insertion: the fourth text added reports index 3.
    xparam::SetLong(bag, L"Result", ItemCount() - 1);
    return S_OK;
}

// Texts, records and selection are emptied before the caption, so PutCaption runs on a list that
// is already consistent.
HRESULT CComboBoxComponentEx::CmdResetContent(const IXParamPtr&) {
    items_.clear();
    itemData_.clear();
    selection_ = -1;
    PutCaption(L"");
    return S_OK;
}

HRESULT CComboBoxComponentEx::CmdGetItemData(const IXParamPtr& bag) {
    const long index = XParamGetIndex(bag);
    const auto found = std::find_if(itemData_.begin(), itemData_.end(),
                                    [index](const ItemData& d) { return d.index == index; });
    // An item that never got a value is a miss too. A stored value may itself be -1, so the return
    // value, not Result, tells whether a record was found.
    if (items_.empty() || found == itemData_.end()) {
        xparam::SetPtr(bag, L"Result", reinterpret_cast<const void*>(static_cast<std::intptr_t>(-1)));
        return S_FALSE;
    }
    xparam::SetPtr(bag, L"Result", reinterpret_cast<const void*>(static_cast<std::intptr_t>(found->value)));
    return S_OK;
}

HRESULT CComboBoxComponentEx::CmdSetItemData(const IXParamPtr& bag) {
    if (items_.empty()) {
        xparam::SetLong(bag, L"Result", -1);
        return S_FALSE;
    }
    const long index = XParamGetIndex(bag);
    // Keeps records from being made for items that do not exist. The call still returns S_OK here,
    // so a caller learns of the bad index from Result alone.
    if (!InRange(index)) {
        xparam::SetLong(bag, L"Result", -1);
        return S_OK;
    }
    const auto value = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(XParamGetItemData(bag)));
    // One record per index: a later value replaces the earlier one.
    const auto found = std::find_if(itemData_.begin(), itemData_.end(),
                                    [index](const ItemData& d) { return d.index == index; });
    if (found != itemData_.end())
        found->value = value;
    else
        itemData_.push_back(ItemData{index, value});
    return S_OK;
}

// The text goes into SzText; Result is written only on failure, as -1. A bad index in a filled
// list returns S_OK, an empty list S_FALSE.
HRESULT CComboBoxComponentEx::CmdGetItemText(const IXParamPtr& bag) {
    const long index = XParamGetIndex(bag);
    if (items_.empty() || !InRange(index)) {
        xparam::SetLong(bag, L"Result", -1);
        return items_.empty() ? S_FALSE : S_OK;
    }
    xparam::SetStr(bag, L"SzText", items_[static_cast<size_t>(index)].c_str());
    return S_OK;
}

HRESULT CComboBoxComponentEx::CmdFindString(const IXParamPtr& bag) {
    // The search begins behind this index, and anything below -1 counts as -1, the start of the
    // list. With five items, a start of 2 tests items 3 and 4 and does not wrap round to 0.
    const long after = std::max(XParamGetStartAfter(bag), -1L);
    const _bstr_t wanted = xparam::GetStr(bag, L"SzString");
    const std::wstring text = wanted.length() ? static_cast<const wchar_t*>(wanted) : L"";
    for (long i = after + 1; i < ItemCount(); ++i) {
        // Whole texts are compared, case included; a prefix does not match.
        if (items_[static_cast<size_t>(i)] == text) {
            xparam::SetLong(bag, L"Result", i);
            return S_OK;
        }
    }
    xparam::SetLong(bag, L"Result", -1);
    return S_FALSE;
}

HRESULT CComboBoxComponentEx::CmdGetCount(const IXParamPtr& bag) {
    xparam::SetLong(bag, L"Result", ItemCount());
    return S_OK;
}

// The caption stays as it is, unlike after kCmdResetContent.
HRESULT CComboBoxComponentEx::CmdClearTexts(const IXParamPtr&) {
    items_.clear();
    selection_ = -1;
    return S_OK;
}

HRESULT CComboBoxComponentEx::CmdTakeFocus(const IXParamPtr&) {
    if (HasWindow()) ::SetFocus(m_hWnd);
    return S_OK;
}
