// The list view's in-place editors: the edit of "edit" cells and the combo
// box of "combobox" cells, each made once as a child of the list and then
// moved, filled, shown and hidden; the press in its order (state images and
// check boxes first, then the editors), and the header's minimum column
// width.
#include <string>
#include <vector>

#include "core/notification.h"
#include "lists/list_view_component.h"
#include "richedit/combo_box_component_ex.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/ui_helper.h"

namespace {

// The list's string ID followed by suffix.
std::wstring EditorId(CListViewComponent& list, const wchar_t* suffix) {
    // A list without an ID leaves the pointer null and yields the suffix alone.
    const wchar_t* id = nullptr;
    list.UIGetID(&id);
    return std::wstring(id ? id : L"") + suffix;
}

// Turns the rectangle's edges into position and size: left 10 and right 110 become left 10 and
// width 100. It runs on every opening because the one editor component serves all cells of its
// kind.
void PlaceEditor(IUIComponent* editor, const RECT& rc) {
    CUICallHelper place(editor);
    place.put_Left(rc.left);
    place.put_Width(rc.right - rc.left);
    place.put_Top(rc.top);
    place.put_Height(rc.bottom - rc.top);
}

// Starting values for a new editor, with width and height derived from the edges as in
// PlaceEditor. The component takes its first position from here.
IXParamPtr EditorBag(const std::wstring& id, const RECT& rc) {
    IXParamPtr bag = CreateXParamPtr();
    XParamSetID(bag, id.c_str());
    XParamSetLeft(bag, rc.left);
    XParamSetTop(bag, rc.top);
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
    XParamSetStyle(bag, 0);
    return bag;
}

void SetIntById(IUIComponent* c, long id, long value) { core::SetPropertyById(c, id, core::IntegerVariant(VT_INT, value)); }
void SetBoolById(IUIComponent* c, long id, bool value) {
    core::SetPropertyById(c, id, core::IntegerVariant(VT_BOOL, value ? 1 : 0));
}

}  // namespace

// ---------------------------------------------------------------------------
// The edit

bool CListViewComponent::CellLabelRect(int row, int column, RECT& out) {
    // Succeeds only for a cell that exists now. The row count is asked of the control on each
    // call, but the column count is the cached columnCount_, so entry points such as OnLButtonDown
    // and CmdOpenCombo refresh it from the header first.
    if (!HasWindow()) return false;
    const int rows = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    if (row < 0 || row >= rows || column < 0 || column >= columnCount_) return false;
    out = RECT{};
    return GetSubItemRect(row, column, LVIR_LABEL, &out) != FALSE;
}

// Builds the edit and wires its events to a CListviewEditEvent, which handles Enter and Esc. Every
// failure returns before editComponent_ is set, so the next opening tries the creation again.
bool CListViewComponent::CreateEditComponent(const RECT& rc, const std::wstring& text) {
    CListviewEditEvent* rawSink = CListviewEditEvent::CreateInstance();
    if (!rawSink) return false;
    const UIObjectPtr<IUIEventPoint> sink(static_cast<IUIEventPoint*>(rawSink), false);
    IXParamPtr bag = EditorBag(EditorId(*this, L"_listviewedit"), rc);
    xparam::SetPtr(bag, L"EventPointPtr", sink.get());
    IUIComponent* raw = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&raw, L"editcomponent", static_cast<IUIComponent*>(this), bag.get())) ||
        !raw)
        return false;
    const UIObjectPtr<IUIComponent> edit(raw, false);
    SetBoolById(raw, 435, false);
    SetBoolById(raw, 570, false);
    SetIntById(raw, 35, 0x00FFFFFF);
    SetIntById(raw, 616, 0);
    SetIntById(raw, 866, 1);
    SetIntById(raw, 603, 0);
    SetIntById(raw, 312, 200);
    CUICallHelper(raw).put_Visible(TRUE);
    CUICallHelper(raw).put_Caption(text.c_str());
    editComponent_ = edit;
    return true;
}

// Refuses while an edit is active, so a caller moving to another cell must call CloseEdit first.
// On failure, CloseEdit takes its early branch, because the edit is inactive or has no component:
// it resets the cell to -1 and sends no event.
bool CListViewComponent::OpenEdit(int row, int column) {
    if (editActive_) return false;
    editItem_ = row;
    editColumn_ = column;
    RECT label{};
    if (!CellLabelRect(row, column, label)) {
        CloseEdit(true);
        return false;
    }
    editActive_ = true;
    const std::wstring text = CellText(row, column);
    // Insets the label by one pixel at the sides and two at top and bottom. A label of 10, 20,
    // 110, 40 gives 11, 22, 109, 38, an edit 98 wide and 16 high.
    const RECT rc{label.left + 1, label.top + 2, label.right - 1, label.bottom - 2};
    // Made on first use, whatever the cell holds (an empty cell opens too).
    if (!editComponent_ && !CreateEditComponent(rc, text)) {
        CloseEdit(true);
        return false;
    }
    // CloseEdit compares the final caption with this text to decide whether anything was changed.
    editStartText_ = text;
    IUIComponent* const edit = editComponent_.get();
    PlaceEditor(edit, rc);
    CUICallHelper(edit).put_Caption(text.c_str());
    CUICallHelper(edit).put_Visible(TRUE);
    RegisterKillFocus(edit);
    edit->Execute(498, nullptr);
    IXParamPtr select = CreateXParamPtr();
    XParamSetStartChar(select, 0);
    XParamSetEndChar(select, -1);
    edit->Execute(155, select.get());
    return true;
}

// Hides the edit and, with commit set, reports the new text if it differs from the text at
// opening. With commit false the typed text is dropped. The component itself is kept for the next
// opening.
void CListViewComponent::CloseEdit(bool commit) {
    if (!editActive_ || !editComponent_) {
        editItem_ = editColumn_ = -1;
        editActive_ = false;
        return;
    }
    const int row = editItem_;
    const int column = editColumn_;
    // The state is cleared before the edit is hidden, since hiding can take the focus away and
    // bring OnEditorKillFocus back in here. That nested call then finds nothing active and cannot
    // commit an edit that is being dropped.
    editItem_ = editColumn_ = -1;
    editActive_ = false;
    const UIObjectPtr<IUIComponent> edit = editComponent_;
    CUICallHelper(edit.get()).put_Visible(FALSE);
    if (!commit) return;
    const _bstr_t caption = CUICallHelper(edit.get()).get_Caption();
    const std::wstring text(caption.length() ? static_cast<const wchar_t*>(caption) : L"", caption.length());
    // The event carries a pointer into the local string, valid only until SendEvent returns. Row
    // and column come from the copies, as the members are already -1.
    if (text != editStartText_) SendEvent(kEventEditCommit, row, column, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---------------------------------------------------------------------------
// The combo box

bool CListViewComponent::CreateComboComponent(const RECT& rc) {
    IXParamPtr bag = EditorBag(EditorId(*this, L"_listviewcombobox"), rc);
    IUIComponent* raw = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&raw, L"ComboBoxEx", static_cast<IUIComponent*>(this), bag.get())) || !raw)
        return false;
    const UIObjectPtr<IUIComponent> combo(raw, false);
    SetIntById(raw, 134, 1);
    SetIntById(raw, 24, 1);
    SetIntById(raw, 211, 1);
    SetIntById(raw, 35, 0x00FFFFFF);
    SetIntById(raw, 143, 0x00654736);
    SetIntById(raw, 535, 7);
    SetIntById(raw, 536, 6);
    SetBoolById(raw, 570, false);
    SetIntById(raw, 616, 0);
    SetIntById(raw, 866, 1);
    SetIntById(raw, 603, 0);
    SetIntById(raw, 964, 0);
    CUICallHelper(raw).put_Visible(TRUE);
    comboComponent_ = combo;
    return true;
}

// Fills and shows the combo box over a cell. Called while one is open, it only closes that one and
// returns false, so CmdOpenCombo closes first to be sure of a fresh opening.
bool CListViewComponent::OpenCombo(int row, int column, const std::vector<std::wstring>& choices, long selection) {
    comboItem_ = row;
    comboColumn_ = column;
    if (comboActive_) {
        CloseCombo();
        return false;
    }
    RECT label{};
    if (!CellLabelRect(row, column, label)) {
        CloseCombo();
        return false;
    }
    comboActive_ = true;
    const std::wstring text = CellText(row, column);
    if (!comboComponent_ && !CreateComboComponent(label)) {
        comboActive_ = false;
        return false;
    }
    IUIComponent* const combo = comboComponent_.get();
    combo->Execute(835, nullptr);
    PlaceEditor(combo, label);
    // With no preselected entry the box shows the cell's present text instead.
    if (selection == -1) CUICallHelper(combo).put_Caption(text.c_str());
    bool appended = true;
    for (const std::wstring& choice : choices) {
        IXParamPtr bag = CreateXParamPtr();
        xparam::SetStr(bag, L"SzString", choice.c_str());
        // One failed entry shifts the positions of those after it. If the second of three is
        // missing, index 2 no longer means the third choice, so the preselection is given up.
        if (FAILED(combo->Execute(834, bag.get()))) appended = false;
    }
    // With three choices, 0 to 2 are accepted; -1, 3 or a failed append leave the start selection
    // at -1. OnComboCommand then treats every real choice as a change.
    if (appended && selection >= 0 && selection < static_cast<long>(choices.size())) {
        IXParamPtr bag = CreateXParamPtr();
        xparam::SetLong(bag, L"Select", selection);
        combo->Execute(833, bag.get());
        comboStartSel_ = static_cast<int>(selection);
    } else {
        comboStartSel_ = -1;
    }
    CUICallHelper(combo).put_Visible(TRUE);
    RegisterKillFocus(combo);
    combo->Execute(498, nullptr);
    return true;
}

// The flag falls before the box is hidden, so a focus loss caused by hiding finds it closed.
// comboItem_ and comboColumn_ are kept on purpose: OnComboCommand still reads them after this
// call.
void CListViewComponent::CloseCombo() {
    if (!comboActive_) return;
    comboActive_ = false;
    if (comboComponent_) CUICallHelper(comboComponent_.get()).put_Visible(FALSE);
}

// Asks the combo box whether the given window belongs to it and closes it if not. This lets the
// focus move between the box's own windows without ending the choice.
void CListViewComponent::CloseComboUnlessItHolds(HWND window) {
    if (!comboActive_ || !comboComponent_) return;
    IXParamPtr bag = CreateXParamPtr();
    // Window handles have 32 significant bits even on 64-bit Windows, so a long can carry one.
    xparam::SetLong(bag, L"hWnd", static_cast<long>(reinterpret_cast<std::uintptr_t>(window)));
    // Preset to zero, so a command that leaves no answer counts as "not held" and the box closes.
    xparam::SetLong(bag, L"Result", 0);
    const UIObjectPtr<IUIComponent> combo = comboComponent_;
    combo->Execute(940, bag.get());
    if (xparam::GetLong(bag, L"Result") == 0) CloseCombo();
}

// Opens the combo box with choices supplied from outside. An empty choice list or a cell outside
// the grid fails before the open box is touched; an out-of-range selection is no error and merely
// means no preselection.
HRESULT CListViewComponent::CmdOpenCombo(const IXParamPtr& bag) {
    const std::vector<std::wstring> choices = xparam::GetStrArray(bag, L"Data");
    const long selection = xparam::GetLong(bag, L"Sel");
    const long row = XParamGetItemAsLong(bag);
    const long column = xparam::GetLong(bag, L"SubItem");
    if (header_.IsAttached()) columnCount_ = header_.GetItemCount();
    const long rows = static_cast<long>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    if (choices.empty() || row < 0 || row >= rows || column < 0 || column >= columnCount_) return E_FAIL;
    CloseCombo();
    return OpenCombo(static_cast<int>(row), static_cast<int>(column), choices, selection) ? S_OK : E_FAIL;
}

void CListViewComponent::OnComboCommand(const CommandRecord* record) {
    if (!record) return;
    if (record->code == CComboBoxComponentEx::kNotifyChosen) {
        if (!comboComponent_ || comboItem_ < 0 || comboColumn_ < 0) return;
        IXParamPtr bag = CreateXParamPtr();
        const UIObjectPtr<IUIComponent> combo = comboComponent_;
        if (FAILED(combo->Execute(832, bag.get()))) return;
        const long chosen = xparam::GetLong(bag, L"Result");
        // No selection, or the entry that was selected at opening, is not a change: no event goes
        // out and the box stays as it is.
        if (chosen == -1 || chosen == comboStartSel_) return;
        IUIComponent* parent = nullptr;
        if (FAILED(GetParentComponent(&parent)) || !parent) return;
        // Only the parent's existence matters here, so the reference is given back at once.
        // Without a parent the box stays open and nothing is sent.
        parent->Release();
        // Closed before the event goes out, so a receiver that opens the combo box again does not
        // have it closed afterwards.
        CloseCombo();
        SendEvent(kEventComboChoice, comboItem_, comboColumn_, static_cast<LPARAM>(chosen));
    } else if (record->code == CComboBoxComponentEx::kNotifyEditCommitted) {
        CloseComboUnlessItHolds(::GetFocus());
    }
}

// ---------------------------------------------------------------------------
// Focus, header and press

void CListViewComponent::RegisterKillFocus(IUIComponent* editor) {
    // The list passes itself as the handler's data, which OnEditorKillFocus casts back. The
    // queried interface holds a reference and must be released.
    IUIEventPoint* point = nullptr;
    if (!editor || FAILED(editor->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point))) || !point) return;
    // Registered again on every opening: the same handler replaces itself.
    point->RegisterEvent(WM_KILLFOCUS, &CListViewComponent::OnEditorKillFocus, UI_EVENT_AFTER, this);
    point->Release();
}

void CListViewComponent::UnregisterKillFocus(IUIComponent* editor) {
    IUIEventPoint* point = nullptr;
    if (!editor || FAILED(editor->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point))) || !point) return;
    // Event, handler and data are the same three values used for registering, so that exactly that
    // entry is named.
    point->UnregisterEvent(WM_KILLFOCUS, &CListViewComponent::OnEditorKillFocus, this);
    point->Release();
}

HRESULT __stdcall CListViewComponent::OnEditorKillFocus(void* data, IUIComponent*, UINT, WPARAM wParam, LPARAM,
                                                        long*, BOOL*) {
    // Both editors share this handler. Closing is harmless for the one that is not open, as
    // CloseEdit and CloseComboUnlessItHolds both test their active flag.
    auto* list = static_cast<CListViewComponent*>(data);
    if (!list) return S_OK;
    return platform::GuardEntry("ListViewComponent::OnEditorKillFocus", [&]() -> HRESULT {
        // Committing sends an event whose receiver may destroy the list, so no member may be
        // touched afterwards until the scope confirms that the list survived.
        const core::SendScope scope(*list);
        list->CloseEdit(true);
        // The window taking the focus: the drop-down of the combo box keeps
        // it open.
        if (scope.Survived()) list->CloseComboUnlessItHolds(reinterpret_cast<HWND>(wParam));
        return S_OK;
    });
}

// Keeps columns from becoming narrower than kMinColumnWidth and closes the editors when a width
// changes. True means that result holds the answer; false lets the notification continue, possibly
// with a corrected width.
bool CListViewComponent::OnHeaderNotify(NMHDR* header, long& result) {
    if (!header || !header_.IsAttached() || header->hwndFrom != header_.m_hWnd) return false;
    switch (header->code) {
    case HDN_TRACKW:
    case HDN_ENDTRACKW:
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA: break;
    default: return false;  // other records are no NMHEADER
    }
    // HDITEMA and HDITEMW agree up to the width.
    const auto* notify = reinterpret_cast<NMHEADERW*>(header);
    HDITEMW* const item = notify->pitem;
    // The width field is meaningful only when the mask says so; negative values are left alone.
    const bool narrow = item && (item->mask & HDI_WIDTH) && item->cxy >= 0 && item->cxy < kMinColumnWidth;
    switch (header->code) {
    case HDN_TRACKW:
    case HDN_ENDTRACKW:
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGINGA:
        // Changes to other header properties, such as text or order, leave the editors open.
        if (!item || !(item->mask & HDI_WIDTH)) return false;
        // Written into the sender's own structure, so the header can pick up the corrected width
        // once the notification returns.
        if (narrow) item->cxy = kMinColumnWidth;
        // A changed width moves the cells under an open editor. The edit is dropped without commit
        // here, unlike on a focus loss or a press elsewhere.
        CloseEdit(false);
        CloseCombo();
        return false;
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA:
        // A header that applies the width it announced rather than the one
        // handed back: the column is widened again once the control has
        // taken the change.
        if (!narrow) return false;
        result = static_cast<long>(DefaultWindowProc());
        // The window is tested again because the default processing may have ended it. The
        // notification that follows from this call carries the minimum width, which is not narrow,
        // so the correction does not repeat.
        if (HasWindow()) SendToControl(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(notify->iItem), kMinColumnWidth);
        return true;
    default: return false;
    }
}

// Returns true when the press has been dealt with here; the edit and combo box branches have then
// already run the control's default processing themselves, so it must not run twice.
bool CListViewComponent::OnLButtonDown(POINT p) {
    buttonDown_ = true;
    pressPoint_ = p;
    if (header_.IsAttached()) columnCount_ = header_.GetItemCount();
    // A press taken here ends the handling and leaves open editors alone. The result is true only
    // for a check box.
    if (PressStateImageOrCheckBox(p)) return checkBoxPressed_;
    // A press inside an open editor's cell is the editor's.
    if (editActive_) {
        RECT cell{};
        if (!CellLabelRect(editItem_, editColumn_, cell) || ::PtInRect(&cell, p)) return false;
        CloseEdit(true);
    }
    if (comboActive_) {
        RECT cell{};
        if (!CellLabelRect(comboItem_, comboColumn_, cell) || ::PtInRect(&cell, p)) return false;
        CloseCombo();
    }
    // The column under the point, and its cells' type.
    const auto hitColumn = [&](int row, std::wstring& type) -> int {
        // Searches by rectangle rather than position, so reordered columns are found too. PtInRect
        // excludes the right edge: between cells 0 to 50 and 50 to 100, x = 50 belongs to the
        // second. On a miss the type keeps its old value, so callers test the column first.
        for (int c = 0; c < columnCount_; ++c) {
            RECT cell{};
            if (!GetSubItemRect(row, c, LVIR_LABEL, &cell) || !::PtInRect(&cell, p)) continue;
            type = GetColumnType(c);
            return c;
        }
        return -1;
    };
    std::wstring type;
    int row = HitTestRow(p);
    if (row < 0) return false;
    int column = hitColumn(row, type);
    if (column >= 0 && type == L"edit") {
        // The control selects the row first.
        const core::SendScope scope(*this);
        DefaultWindowProc();
        // If the default processing destroyed the list, the press still counts as handled and no
        // member is read.
        if (!scope.Survived()) return true;
        // Needed because OpenEdit refuses while another edit is active.
        CloseEdit(true);
        OpenEdit(row, column);
        return true;
    }
    row = HitTestRow(p);
    if (row < 0) return false;
    column = hitColumn(row, type);
    if (column < 0 || type != L"combobox") return false;
    IUIComponent* parent = nullptr;
    if (FAILED(GetParentComponent(&parent)) || !parent) return false;
    parent->Release();
    const core::SendScope scope(*this);
    DefaultWindowProc();
    if (!scope.Survived()) return true;
    // The list does not open the box itself, as it has no choices at hand. It reports the cell,
    // and the choices come in through CmdOpenCombo.
    SendEvent(kEventComboCell, row, column);
    return true;
}

// ---------------------------------------------------------------------------
// The edit's sink

HRESULT STDMETHODCALLTYPE CListviewEditEvent::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                            LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CListviewEditEvent::DispatchEvent", [&]() -> HRESULT {
        // SetFocus delivers WM_KILLFOCUS before it returns, so OnEditorKillFocus has already run
        // when the key is marked handled.
        if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            // Losing the focus closes the edit with commit, for Esc as well.
            ::SetFocus(nullptr);
            *handled = TRUE;
            return S_OK;
        }
        // All other messages, and all other keys, get the base class's treatment.
        return CUIEventBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}
