// The reminder popup: a small window that shows reminders one at a time.
// Each reminder is an item with a row of text pieces, some of them links
// (src/notify/reminder_objects.h). The owner adds reminders with command
// 926 and shows them with 930; from then on the popup moves to the next one
// every 10 seconds (timer 1) while the mouse is not over a button or the
// reminder. A close button at the top left dismisses the reminder on show
// (2093 to the parent window, 2095 once none is left), a next button at the
// top right shows the next one, and a click on a link reports 2094
// {main ID, sub ID} to the owner window, removing the reminder when the
// link asks for it. The popup never hides or destroys its own window.
// Registered as "ReminderComponent"; a window component.
//
// Contract of command 926: "subItemsPtr" holds the address of two words,
// the first element and one past the last of the caller's sequence of
// IXParam* (the layout of a std::vector<IXParam*>: pass its data() and
// data() + size() in a two-word record, or the vector's own address).
// Every module is built by the same compiler. The pair is checked before
// anything is added: an end before the begin or a length that is not a
// whole number of pointers answers E_INVALIDARG, a null element E_POINTER.
//
// The owner may execute 927, 929 or 930 on the popup, or destroy it, from
// its handlers of 2093, 2094 and 2095: the popup takes a reminder out of
// its list before it reports it and looks its items up again afterwards.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "notify/reminder_objects.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"

class CReminderComponent;

using CReminderWindowImpl =
    ATL::CWindowImpl<CReminderComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CReminderComponent : public CWTLWindowComponentImpl<CReminderComponent, CReminderWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(150000);
    DECLARE_WND_CLASS(L"ReminderComponent")

    static constexpr UINT_PTR kRotationTimer = 1;
    static constexpr UINT kRotationPeriod = 10000;
    // Messages to the parent window (2093, 2095) and the owner window (2094).
    static constexpr UINT kMsgDismissed = 2093;
    static constexpr UINT kMsgLinkClicked = CReminderItem::kMsgLinkClicked;
    static constexpr UINT kMsgAllGone = 2095;
    static constexpr const wchar_t* kBackgroundImage = L"appcenter\\reminder_bk.png";
    static constexpr const wchar_t* kCloseImage = L"appcenter\\reminder_close.png";
    static constexpr const wchar_t* kNextImage = L"appcenter\\reminder_next.png";

    enum ReminderCommand : long {
        kCmdAddItem = 926,
        kCmdRemoveItem = 927,
        kCmdDeleteAll = 929,
        kCmdShowItems = 930,
    };

    // Where the pieces lie in a client rectangle.
    static RECT CloseButtonRect(const RECT& client) noexcept;
    static RECT NextButtonRect(const RECT& client) noexcept;
    static RECT ItemArea(const RECT& client) noexcept;

    // State, read by owners and tests.
    size_t ItemCount() const noexcept { return items_.size(); }
    // The item with that main ID; null when none has it.
    CReminderItem* FindItem(DWORD mainId) const noexcept;
    CReminderItem* CurrentItem() const noexcept { return current_; }
    CReminderButton& CloseButton() noexcept { return close_; }
    CReminderButton& NextButton() noexcept { return next_; }
    const ReminderDrawContext& DrawContext() const noexcept { return context_; }
    CReminderObject* Hovered() const noexcept { return hovered_; }

    // --- Operations -------------------------------------------------------------
    CReminderComponent();
    ~CReminderComponent() override;

    // 930: the first reminder on show, the buttons placed, the rotation
    // started with two or more; S_FALSE (nothing changed) without any.
    HRESULT ShowItems();
    // Moves on from the reminder on show, removing it first when asked
    // (and reporting 2093 when asked); 2095 when none is left. Answers
    // whether the popup's window is still there afterwards.
    bool ShowNextItem(bool remove, bool notify);
    // 927: S_OK when a reminder with that ID was removed, else E_FAIL.
    HRESULT RemoveItemByID(DWORD mainId);
    // 929: every reminder deleted; nothing on show, nothing sent.
    void DeleteAll();

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CReminderComponent> Commands();

    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    using ItemList = std::vector<std::unique_ptr<CReminderItem>>;

    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    ItemList::iterator Find(DWORD mainId) noexcept;
    // Takes an item out of the list; nothing refers to it afterwards.
    std::unique_ptr<CReminderItem> TakeItem(ItemList::iterator it);
    void ForgetObject(const CReminderObject* object) noexcept;
    // The context with the popup's font as it is now.
    const ReminderDrawContext& Context();
    // Buttons and the reminder on show placed in the client area.
    void PlaceObjects();
    void LayOutCurrent(const RECT& area);
    void StartRotation();
    void StopRotation();
    // The object under a point: a button, the reminder on show, or null.
    CReminderObject* FindObjectAt(POINT point) const;

    // Commands.
    HRESULT CmdAddItem(const IXParamPtr& bag);
    HRESULT CmdRemoveItem(const IXParamPtr& bag);
    HRESULT CmdDeleteAll(const IXParamPtr& bag);
    HRESULT CmdShowItems(const IXParamPtr& bag);

    // Messages.
    void OnCreate(HWND hwnd);
    void OnSize();
    bool OnSetCursor();
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);

    CResFontHelper boldFont_;
    ReminderDrawContext context_;
    CSmartImage background_;
    bool tracking_ = false;  // a leave notification has been asked for
    bool pressed_ = false;   // a press in the window not yet released
    CReminderItem* current_ = nullptr;
    CReminderButton close_{kCloseImage};
    CReminderButton next_{kNextImage};
    CReminderObject* hovered_ = nullptr;
    CReminderObject* prevHovered_ = nullptr;
    ItemList items_;
};
