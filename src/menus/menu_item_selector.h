// The popup menu's even-more selector: the event point of the modal dialog
// "ID_COMMON_EVEN_MORE_MENU_SELECTOR" of "common\commonmenu.xml", which lists
// the items a menu kept back beyond its maximum item count, and the bare
// component that stands as the dialog's owner. Both live on the stack of
// one selection; their reference counts do not count.
#pragma once

#include <windows.h>

#include <string>

#include "core/ui_object_ptr.h"
#include "lists/list_box_component_iface.h"
#include "menus/scroll_menu_item_list.h"
#include "vuruzo/component.h"
#include "vuruzo/ui_event.h"

// The dialog's sink: fills the list box "ID_MENU_ITEM_LIST_BOX" with the
// entries' texts (highlighted ones drawn as selected, the chosen index
// selected) and ends the dialog with 1 on "IDOK" or a double click on the
// list, the list's selection becoming the chosen index.
class CSimpleMenuItemSelector final : public CUIDefaultEventPoint {
public:
    static constexpr const wchar_t* kXmlFile = L"common\\commonmenu.xml";
    static constexpr const wchar_t* kDialogId = L"ID_COMMON_EVEN_MORE_MENU_SELECTOR";
    static constexpr const wchar_t* kListBoxId = L"ID_MENU_ITEM_LIST_BOX";
    // The dialog's command that ends it with the bag's "Result".
    static constexpr long kCmdEndDialog = 157;
    // A list box's double click.
    static constexpr WORD kDoubleClick = 2;

    // The caption (empty keeps the dialog's own) and the entries (may be
    // null: the list stays empty).
    CSimpleMenuItemSelector(std::wstring caption, const CScrollMenuItemList* entries);
    ~CSimpleMenuItemSelector() override;

    // The entry confirmed (0 until the list box says otherwise).
    int ChosenIndex() const noexcept { return chosen_; }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;

private:
    void OnInitDialog(IUIComponent* dialog);
    void FillList();
    // Whether the command is one this selector answers.
    bool OnCommand(const CommandRecord* record);
    void Confirm();
    void DropDialog() noexcept;

    int chosen_ = 0;
    std::wstring caption_;
    UIObjectPtr<IListBoxComponent> listBox_;
    UIObjectPtr<IUIComponent> dialog_;
    const CScrollMenuItemList* entries_;
};

// A component with no window of its own whose GetHWND answers the window
// it was given (the one active when the selection began): the dialog's
// owner.
class CTmpWndComponent final : public CUIComponent {
public:
    explicit CTmpWndComponent(HWND window) noexcept : window_(window) {}

    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetHWND(HWND* out) override;

private:
    HWND window_;
};
