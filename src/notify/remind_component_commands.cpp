// The reminder-settings table's commands, the clicks on its cells, the
// check synchronisation between header and rows, and its events.
#include <shlwapi.h>

#include "atl/atldlgs.h"
#include "core/notification.h"
#include "core/string_copy.h"
#include "core/ui_helpers.h"
#include "notify/remind_component.h"
#include "vuruzo/call_helper.h"

core::CommandTable<CRemindComponent> CRemindComponent::Commands() {
    using C = CRemindComponent;
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddRow, &C::CmdAddRow, STG_E_INVALIDPARAMETER},
        {kCmdRowCount, &C::CmdRowCount, STG_E_INVALIDPARAMETER},
        {kCmdGetCheck, &C::CmdGetCheck, STG_E_INVALIDPARAMETER},
        {kCmdGetPath, &C::CmdGetPath, STG_E_INVALIDPARAMETER},
        {kCmdSetCheck, &C::CmdSetCheck, STG_E_INVALIDPARAMETER},
        {kCmdSetPath, &C::CmdSetPath, STG_E_INVALIDPARAMETER},
        {kCmdShowTipColumn, &C::CmdShowTipColumn, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// Rows

HRESULT CRemindComponent::CmdAddRow(const IXParamPtr& bag) {
    const _bstr_t caption = xparam::GetStr(bag, L"Caption");
    AddRow(core::OrEmpty(caption));
    return S_OK;
}

// Row 0 is the header and is left out: four entries in rows_ give 3. The test for an empty list
// keeps the unsigned 0 - 1 from wrapping to a huge count.
HRESULT CRemindComponent::CmdRowCount(const IXParamPtr& bag) {
    xparam::SetULong(bag, L"Result", rows_.empty() ? 0UL : static_cast<unsigned long>(rows_.size() - 1));
    return S_OK;
}

HRESULT CRemindComponent::CmdShowTipColumn(const IXParamPtr& bag) {
    const bool show = xparam::GetFlag(bag, L"ShowTipWindow") != FALSE;
    // The shift below is relative to where the cells stand, so asking for the state already in
    // force must end here or they would move a second time.
    if (show == TipColumnShown()) return S_OK;
    const long shift = show ? kTipWidth : -kTipWidth;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const bool header = r == 0;
        const int slots = header ? RemindRow::kBrowse : RemindRow::kSlots;
        for (int slot = 0; slot < slots; ++slot) {
            IUIComponent* cell = rows_[r].Cell(slot);
            // The name and the browse button keep their places whether the column shows or not.
            if (!cell || slot == RemindRow::kName || slot == RemindRow::kBrowse) continue;
            const IXParamPtr place = CreateXParamPtr();
            if (!place) continue;
            CUICallHelper call(cell);
            call.Execute(162, place.get());
            if (slot == RemindRow::kTipWindow) {
                XParamSetWidth(place, show ? kTipWidth : 0);
            } else {
                // Hiding gives a shift of -56: a path cell at left 180, width 200 goes to left
                // 124, width 256, so its right edge stays at 380.
                XParamSetLeft(place, XParamGetLeft(place) + shift);
                const bool widens = slot == RemindRow::kPath || slot == RemindRow::kFrame;
                if (widens) XParamSetWidth(place, XParamGetWidth(place) - shift);
            }
            call.Execute(500, place.get());
        }
    }
    tipColumn_ = show ? 1 : 0;
    Invalidate(TRUE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Cells

HRESULT CRemindComponent::CmdGetCheck(const IXParamPtr& bag) {
    const unsigned long item = xparam::GetULong(bag, L"Item");
    const unsigned long sub = xparam::GetULong(bag, L"SubItem");
    // SubItem doubles as the slot index: 1 is kTipWindow, 2 is kSound. Item 0 is accepted and
    // means the header's box. A bad index or an empty cell gives Result FALSE with CheckState
    // unwritten, while the command still returns S_OK.
    IUIComponent* box = IsRow(item) && (sub == 1 || sub == 2) ? rows_[item].Cell(static_cast<int>(sub)) : nullptr;
    if (box) xparam::SetLong(bag, L"CheckState", CheckOf(box));
    xparam::SetFlag(bag, L"Result", box ? TRUE : FALSE);
    return S_OK;
}

HRESULT CRemindComponent::CmdGetPath(const IXParamPtr& bag) {
    const unsigned long item = xparam::GetULong(bag, L"Item");
    IUIComponent* edit = item > 0 && IsRow(item) ? rows_[item].Cell(RemindRow::kPath) : nullptr;
    if (edit) {
        const _bstr_t path = CUICallHelper(edit).get_Caption();
        xparam::SetStr(bag, L"FilePath", core::OrEmpty(path));
    }
    xparam::SetFlag(bag, L"Result", edit ? TRUE : FALSE);
    return S_OK;
}

HRESULT CRemindComponent::CmdSetCheck(const IXParamPtr& bag) {
    const unsigned long item = xparam::GetULong(bag, L"Item");
    const unsigned long sub = xparam::GetULong(bag, L"SubItem");
    IUIComponent* box = IsRow(item) && (sub == 1 || sub == 2) ? rows_[item].Cell(static_cast<int>(sub)) : nullptr;
    if (!box) {
        xparam::SetFlag(bag, L"Result", FALSE);
        return S_OK;
    }
    // Keeps the box alive through SyncColumn, where the parent may answer the event by changing
    // the rows.
    const UIObjectPtr<IUIComponent> held(box);
    SetCheck(box, xparam::GetLong(bag, L"CheckState"));
    if (xparam::GetFlag(bag, L"Disable")) box->UIEnableComponent(FALSE);
    // Written before the sync, since the parent may destroy the table on hearing of the change; no
    // member is used after that call.
    xparam::SetFlag(bag, L"Result", TRUE);
    // As a click on that box.
    SyncColumn(static_cast<int>(sub), WindowOf(box));
    return S_OK;
}

HRESULT CRemindComponent::CmdSetPath(const IXParamPtr& bag) {
    const unsigned long item = xparam::GetULong(bag, L"Item");
    IUIComponent* edit = item > 0 && IsRow(item) ? rows_[item].Cell(RemindRow::kPath) : nullptr;
    if (edit) {
        const _bstr_t path = xparam::GetStr(bag, L"FilePath");
        CUICallHelper(edit).put_Caption(core::OrEmpty(path));
    }
    xparam::SetFlag(bag, L"Result", edit ? TRUE : FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Clicks and synchronisation

void CRemindComponent::OnChildCommand(const CommandRecord* record, HWND clicked) {
    if (!record || record->code != 0) return;
    // The parent may destroy the table while it hears of the click.
    const core::SendScope scope(*this);
    // Both columns are gone through whichever window was clicked; the one that does not hold it
    // just refreshes what depends on its check boxes.
    if (!SyncColumn(RemindRow::kTipWindow, clicked) || !scope.Survived()) return;
    if (!SyncColumn(RemindRow::kSound, clicked) || !scope.Survived()) return;
    OnButton(clicked);
}

// Works in one of two directions: a click on the header box copies its state down to the rows,
// while a call for another window, or for none, reads the rows and derives the header from them.
bool CRemindComponent::SyncColumn(int column, HWND clicked) {
    if (rows_.empty()) return true;
    IUIComponent* headerBox = rows_[0].Cell(column);
    if (!headerBox) return true;
    const auto setButtons = [](const RemindRow& row, long state) {
        for (int slot : {RemindRow::kBrowse, RemindRow::kPlay})
            if (IUIComponent* button = row.Cell(slot)) SetUIPropertyById(button, 145, state);
    };
    if (clicked && WindowOf(headerBox) == clicked) {
        const long state = CheckOf(headerBox);
        for (size_t r = 1; r < rows_.size(); ++r) {
            IUIComponent* box = rows_[r].Cell(column);
            // Disabled boxes keep their state, so a row locked through CmdSetCheck's Disable flag
            // does not follow the header.
            if (box && CUICallHelper(box).get_Enable()) SetCheck(box, state);
            if (column == RemindRow::kSound) setButtons(rows_[r], state);
        }
        PostEvent(kEventHeaderCheck, 0, column);
        return true;
    }
    // all stays 1 while each state read is 1; any becomes 1 at the first checked box. States 1, 0,
    // 1 give all = 0 and any = 1, hence kMixed below.
    long all = 1, any = 0;
    WPARAM k = 0;
    // Copies: a notification may change the rows.
    const std::vector<RemindRow> rows(rows_.begin() + 1, rows_.end());
    for (const RemindRow& row : rows) {
        IUIComponent* box = row.Cell(column);
        // A row without this box ends the pass and leaves the header as it was.
        if (!box) return true;
        const long state = CheckOf(box);
        if (column == RemindRow::kSound) setButtons(row, state);
        all &= state;
        any |= state;
        // k counts data rows from 0, unlike the Item numbers: a click in rows_[3] is reported as
        // 2. On false the table is gone, so rows_ must not be read again.
        if (clicked && WindowOf(box) == clicked && !SendEvent(kEventRowCheck, k, column)) return false;
        ++k;
    }
    // With no data rows all would still be 1 and the header would come out checked. rows_ is
    // tested again because a notification may have emptied it.
    if (!rows.empty() && !rows_.empty())
        SetCheck(rows_[0].Cell(column), (all & 1) ? kChecked : (any & 1) ? kMixed : kClear);
    return true;
}

bool CRemindComponent::OnButton(HWND clicked) {
    // A null handle is turned away first, as it could equal the window of a cell that has none.
    if (!clicked) return true;
    for (size_t r = 1; r < rows_.size(); ++r) {
        const RemindRow& row = rows_[r];
        const WPARAM item = static_cast<WPARAM>(r);
        // The lParam of both button events is the button's slot: 5 for kPlay, 4 for kBrowse.
        if (WindowOf(row.Cell(RemindRow::kPlay)) == clicked) return SendEvent(kEventPlay, item, 5);
        if (WindowOf(row.Cell(RemindRow::kBrowse)) != clicked) continue;
        // A counted copy, not a reference into rows_: the modal dialog runs its own message loop,
        // during which the rows may change. For the same reason row is not used after the dialog.
        const UIObjectPtr<IUIComponent> edit = row.cells[RemindRow::kPath];
        if (!edit) return true;
        const _bstr_t current = CUICallHelper(edit.get()).get_Caption();
        const std::wstring folder = DialogFolder(core::OrEmpty(current));
        WTL::CFileDialog dialog(TRUE, L"wav", nullptr, kDialogFlags, kSoundFilter);
        dialog.SetInitialDir(folder.c_str());
        const core::SendScope scope(*this);
        if (dialog.DoModal(::GetActiveWindow()) != IDOK || !scope.Survived()) return true;
        CUICallHelper(edit.get()).put_Caption(dialog.GetPathName());
        return SendEvent(kEventFileChosen, item, 4);
    }
    return true;
}

bool CRemindComponent::SendEvent(UINT event, WPARAM wParam, LPARAM lParam) {
    bool survived = true;
    core::NotifyParent(*this, event, wParam, lParam, &survived);
    return survived;
}

void CRemindComponent::PostEvent(UINT event, WPARAM wParam, LPARAM lParam) {
    IUIComponent* raw = nullptr;
    if (FAILED(GetParentComponent(&raw)) || !raw) return;
    // The false argument adopts the reference GetParentComponent handed out instead of adding one,
    // so it is released once.
    const UIObjectPtr<IUIComponent> parent(raw, false);
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return;
    XParamSetuiMsg(bag, event);
    XParamSetwParam(bag, wParam);
    XParamSetlParam(bag, lParam);
    parent->UIPostMessage(event, bag.get());
}
