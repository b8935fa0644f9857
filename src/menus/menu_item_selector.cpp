/*
 * Acts as the event sink of a modal list dialog and keeps the index picked there. WM_INITDIALOG
 * stores the dialog and fills its list box, WM_COMMAND confirms a choice or is left unhandled, and
 * WM_DESTROY gives both references back. The chosen index is a plain member, so it can still be
 * read once the dialog is gone.
 */
#include "menus/menu_item_selector.h"

#include <cwchar>
#include <utility>

#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"

// The entries are borrowed, not copied: the list must stay alive until WM_INITDIALOG has been
// handled.
CSimpleMenuItemSelector::CSimpleMenuItemSelector(std::wstring caption, const CScrollMenuItemList* entries)
    : caption_(std::move(caption)), entries_(entries) {}

CSimpleMenuItemSelector::~CSimpleMenuItemSelector() = default;

HRESULT STDMETHODCALLTYPE CSimpleMenuItemSelector::DispatchEvent(IUIComponent* sender, UINT msg, HWND, WPARAM wParam,
                                                                 LPARAM, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    // Reached from the dialog's window procedure and the dialog helper.
    return platform::GuardEntry("CSimpleMenuItemSelector::DispatchEvent", [&]() -> HRESULT {
        switch (msg) {
            case WM_INITDIALOG: OnInitDialog(sender); break;
            case WM_DESTROY: DropDialog(); break;
            case WM_COMMAND: *handled = OnCommand(reinterpret_cast<const CommandRecord*>(wParam)) ? TRUE : FALSE; break;
            default: break;
        }
        return S_OK;
    });
}

void CSimpleMenuItemSelector::OnInitDialog(IUIComponent* dialog) {
    dialog_ = UIObjectPtr<IUIComponent>(dialog);
    if (!dialog_) return;
    if (!caption_.empty()) core::SetPropertyByName(dialog_.get(), L"Caption", _variant_t(caption_.c_str()));
    if (entries_) FillList();
    if (const HWND window = GetComponentHWND(dialog_.get())) ::UpdateWindow(window);
}

void CSimpleMenuItemSelector::FillList() {
    IUIComponent* raw = nullptr;
    if (FAILED(dialog_->GetChildComponentByName(kListBoxId, &raw)) || !raw) return;
    const UIObjectPtr<IUIComponent> child(raw, false);
    void* box = nullptr;
    if (FAILED(child->QueryInterface(UIID_ListBox, &box)) || !box) return;
    // QueryInterface has already added a reference, so the pointer takes that one over (false)
    // instead of adding a second one that would never be released.
    listBox_ = UIObjectPtr<IListBoxComponent>(static_cast<IListBoxComponent*>(box), false);
    for (const CScrollMenuItem& entry : entries_->Items()) {
        listBox_->AddString(entry.text.c_str());
        if (entry.state != 0) listBox_->AddInitSelText(entry.text.c_str());
    }
    listBox_->SetCurSel(chosen_);
}

bool CSimpleMenuItemSelector::OnCommand(const CommandRecord* record) {
    if (!record || !record->stringId) return false;
    if (_wcsicmp(record->stringId, L"IDOK") == 0) {
        Confirm();
        return true;
    }
    if (std::wcscmp(record->stringId, kListBoxId) == 0) {
        // Any other code from the list box also counts as handled, but leaves the dialog open.
        if (record->code == kDoubleClick) Confirm();
        return true;
    }
    return false;
}

void CSimpleMenuItemSelector::Confirm() {
    // The selection is read before the dialog is ended, because WM_DESTROY drops the list box.
    // Without a list box the index keeps its earlier value, 0 at first.
    if (listBox_) chosen_ = static_cast<int>(listBox_->GetCurSel());
    if (!dialog_) return;
    const UIObjectPtr<IUIComponent> dialog = dialog_;  // the end may destroy it
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return;
    XParamSetResultAsLong(bag, 1);
    dialog->Execute(kCmdEndDialog, bag.get());
}

void CSimpleMenuItemSelector::DropDialog() noexcept {
    listBox_.Release();
    dialog_.Release();
}

HRESULT STDMETHODCALLTYPE CTmpWndComponent::GetHWND(HWND* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = window_;
    return S_OK;
}
