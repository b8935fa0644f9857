// The reminder-settings table: one row per kind of reminder, built from
// child components at fixed columns: its name ("StringItem"), a floating-
// window check box and a sound check box ("CheckBoxItem"), a play button
// ("coolbutton") and the sound file's path ("EditComponent" in a
// "StringItem" frame) with a browse button. A header row (built on creation
// finished) carries the titles and two header check boxes that set or
// reflect their column. The table paints the header strip, the column
// splitters and alternating row stripes behind its children.
//
// Commands: 9 adds a row ("Caption"), 10 counts the rows, 11/12 read a check
// state / path, 13/14 write them, 15 shows or hides the floating-window
// column. Events to the parent component: 2053 (a sound file chosen; wParam
// the row's Item number, lParam 4), 2054 (a row's check box changed; wParam
// the data row from 0, lParam the column), 2055 posted (a header check box
// changed; lParam the column) and 2056 (play; wParam the Item number,
// lParam 5).
// Registered as "RemindComponent"; a window component.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

class CRemindComponent;

using CRemindWindowImpl = ATL::CWindowImpl<CRemindComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

// The cells of one row, by slot (empty where a row has none or a cell could
// not be made).
struct RemindRow {
    enum Slot : int { kName, kTipWindow, kSound, kPath, kBrowse, kPlay, kFrame, kSlots };
    std::array<UIObjectPtr<IUIComponent>, kSlots> cells;
    IUIComponent* Cell(int slot) const noexcept { return cells[static_cast<size_t>(slot)].get(); }
};

class CRemindComponent : public CWTLWindowComponentImpl<CRemindComponent, CRemindWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(70000);
    DECLARE_WND_CLASS(L"RemindComponent")

    static constexpr const wchar_t* kHeaderImage = L"common\\listviewheader.png";
    static constexpr const wchar_t* kSplitterImage = L"common\\Splitter.png";
    static constexpr const wchar_t* kSoundFolder = L"sound\\";
    static constexpr const wchar_t* kSoundFilter = L"Media File (*.wav)|*.wav|";
    static constexpr DWORD kDialogFlags =
        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    // Columns.
    static constexpr int kNameWidth = 92;
    static constexpr int kTipLeft = 91;
    static constexpr int kTipWidth = 56;
    static constexpr int kSoundWidth = 56;
    static constexpr int kSoundBoxWidth = 26;
    static constexpr int kButtonWidth = 20;
    static constexpr int kBrowseFromRight = 31;
    static constexpr COLORREF kStripe = 0xF7F7F7;
    // Check states.
    enum CheckState : long { kClear = 0, kChecked = 1, kMixed = 2 };
    // Events to the parent.
    enum RemindEvent : UINT { kEventFileChosen = 2053, kEventRowCheck = 2054, kEventHeaderCheck = 2055,
                              kEventPlay = 2056 };
    enum RemindCommand : long {
        kCmdAddRow = 9,
        kCmdRowCount = 10,
        kCmdGetCheck = 11,
        kCmdGetPath = 12,
        kCmdSetCheck = 13,
        kCmdSetPath = 14,
        kCmdShowTipColumn = 15,
    };
    // The check boxes' own commands.
    static constexpr long kCheckGet = 57;
    static constexpr long kCheckSet = 59;

    long GetButtonImage(VARIANT* out) { return core::PropGetString(buttonImage_, out); }
    long SetButtonImage(VARIANT value) { return core::PropSetString(buttonImage_, value); }
    long GetPlayIcon(VARIANT* out) { return core::PropGetString(playIcon_, out); }
    long SetPlayIcon(VARIANT value) { return core::PropSetString(playIcon_, value); }
    long GetBrowseIcon(VARIANT* out) { return core::PropGetString(browseIcon_, out); }
    long SetBrowseIcon(VARIANT value) { return core::PropSetString(browseIcon_, value); }
    long GetCheckImage(VARIANT* out) { return core::PropGetString(checkImage_, out); }
    long SetCheckImage(VARIANT value) { return core::PropSetString(checkImage_, value); }
    long GetTitleBackCol(VARIANT* out) { return core::PropGetString(titleBackColour_, out); }
    long SetTitleBackCol(VARIANT value) { return core::PropSetString(titleBackColour_, value); }
    long GetItemBackCol(VARIANT* out) { return core::PropGetString(itemBackColour_, out); }
    long SetItemBackCol(VARIANT value) { return core::PropSetString(itemBackColour_, value); }
    long GetItemBackPenCol(VARIANT* out) { return core::PropGetInt(itemPenColour_, out); }
    long SetItemBackPenCol(VARIANT value) { return core::PropSetInt(itemPenColour_, value); }
    long GetItemHeight(VARIANT* out) { return core::PropGetI4(itemHeight_, out); }
    long SetItemHeight(VARIANT value) { return core::PropSetI4(itemHeight_, value); }

    // State, read by owners and tests.
    int RowCount() const noexcept { return static_cast<int>(rows_.size()); }
    const RemindRow* Row(int index) const noexcept;
    bool TipColumnShown() const noexcept { return tipColumn_ != 0; }
    long ItemHeight() const noexcept { return itemHeight_; }

    // The folder the sound-file dialog opens in for a row whose path is
    // `current`: the path's folder when it names an existing file, else the
    // version folder's "sound\".
    static std::wstring DialogFolder(const std::wstring& current);

    // --- Operations -------------------------------------------------------------
    CRemindComponent();
    ~CRemindComponent() override;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CRemindComponent> Commands();
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    int TipWidth() const noexcept { return tipColumn_ ? kTipWidth : 0; }
    UIObjectPtr<IUIComponent> MakeCell(const wchar_t* className, int x, int y, int width, int height,
                                       const wchar_t* id);
    static void Configure(IUIComponent* cell, const wchar_t* text, long a, long b, bool c, bool d);
    void BuildHeader();
    void AddRow(const std::wstring& name);
    bool IsRow(unsigned long item) const noexcept { return item < rows_.size(); }
    static long CheckOf(IUIComponent* box);
    static void SetCheck(IUIComponent* box, long state);
    static HWND WindowOf(IUIComponent* cell) noexcept;

    // Commands (remind_component_commands.cpp).
    HRESULT CmdAddRow(const IXParamPtr& bag);
    HRESULT CmdRowCount(const IXParamPtr& bag);
    HRESULT CmdGetCheck(const IXParamPtr& bag);
    HRESULT CmdGetPath(const IXParamPtr& bag);
    HRESULT CmdSetCheck(const IXParamPtr& bag);
    HRESULT CmdSetPath(const IXParamPtr& bag);
    HRESULT CmdShowTipColumn(const IXParamPtr& bag);

    // Clicks and synchronisation (remind_component_commands.cpp). Each
    // answers false when the table's window did not survive a notification.
    void OnCreateFinished(IUIComponent* sender, WPARAM wParam);
    void OnChildCommand(const CommandRecord* record, HWND clicked);
    bool SyncColumn(int column, HWND clicked);
    bool OnButton(HWND clicked);
    bool SendEvent(UINT event, WPARAM wParam, LPARAM lParam);
    void PostEvent(UINT event, WPARAM wParam, LPARAM lParam);

    std::vector<RemindRow> rows_;
    long itemHeight_ = 20;
    int tipColumn_ = 1;
    CSmartImage header_;
    CSmartImage splitter_;
    std::wstring buttonImage_;
    std::wstring playIcon_;
    std::wstring browseIcon_;
    std::wstring checkImage_;
    std::wstring titleBackColour_;
    std::wstring itemBackColour_;
    int itemPenColour_ = 0;
};
