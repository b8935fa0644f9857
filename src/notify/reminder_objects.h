// The drawable pieces of the reminder popup (ReminderComponent): the
// three-state image buttons (close, next), one item per reminder and the
// item's row of text pieces, the sub-items. The popup owns them, tells them
// where they lie, forwards the mouse to the one under it and draws them;
// each object keeps its bounds, its visibility and its state.
//
// Points are client coordinates of the popup window, and the window handle
// every operation takes is the popup's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "vuruzo/image.h"

// What the objects draw and report with; the popup owns it.
struct ReminderDrawContext {
    HFONT normalFont = nullptr;     // the popup's current font
    HFONT boldFont = nullptr;       // the bold form of it
    COLORREF textColour = RGB(0, 0, 0);  // sub-items without their own colour
    HWND owner = nullptr;           // receives item clicks (message 2094)
};

// The record of messages 2093 and 2094 (lParam; valid during the send).
struct ReminderIds {
    DWORD mainId;
    DWORD subId;
};

class CReminderObject {
public:
    enum State : int { kNormal = 0, kHot = 1, kPressed = 2 };

    CReminderObject() = default;
    virtual ~CReminderObject() = default;
    CReminderObject(const CReminderObject&) = delete;
    CReminderObject& operator=(const CReminderObject&) = delete;

    virtual DWORD GetID() const { return 0; }
    virtual void SetID(DWORD) {}
    virtual void Draw(HDC dc, const ReminderDrawContext& context) = 0;
    // Places the object in the rectangle; answers the size it takes.
    virtual SIZE Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) = 0;
    virtual void OnMouseMove(POINT, HWND) {}
    virtual void OnMouseDown(POINT, HWND) {}
    virtual void OnMouseLeave(POINT, HWND) {}
    // Nonzero asks the popup to remove the reminder.
    virtual BOOL OnClick(POINT, HWND, const ReminderDrawContext&) { return FALSE; }
    // Nonzero when the object set the cursor.
    virtual BOOL OnSetCursor(HWND) { return FALSE; }
    // Visible and the point inside the bounds.
    virtual bool HitTest(POINT point) const { return visible_ && ::PtInRect(&bounds_, point); }

    bool IsVisible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }
    const RECT& Bounds() const noexcept { return bounds_; }
    int GetState() const noexcept { return state_; }

protected:
    bool visible_ = true;
    RECT bounds_{};
    int state_ = kNormal;
};

// An image button drawn from a three-frame strip (normal, hot, pressed).
class CReminderButton : public CReminderObject {
public:
    explicit CReminderButton(const wchar_t* imagePath);

    // Loads the strip (a theme-relative or absolute path).
    void LoadImage(const wchar_t* imagePath);
    bool HasImage() const { return image_.HasImage(); }
    // Sets the state; repaints the bounds on window (when given) only when
    // the state changed. Answers whether it changed.
    bool SetState(int state, HWND window) noexcept;

    void Draw(HDC dc, const ReminderDrawContext& context) override;
    SIZE Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) override;
    void OnMouseMove(POINT point, HWND window) override;
    void OnMouseDown(POINT point, HWND window) override;
    void OnMouseLeave(POINT point, HWND window) override;
    BOOL OnClick(POINT point, HWND window, const ReminderDrawContext& context) override;

private:
    CSmartImage image_;
};

// One text piece of a reminder.
class CReminderSubItem : public CReminderObject {
public:
    static constexpr DWORD kOwnColourMask = 0x1;  // draw in colour()
    static constexpr UINT kMeasureFormat = DT_CALCRECT | DT_VCENTER;
    static constexpr UINT kDrawFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_BOTTOM;

    struct Fields {
        DWORD subId = 0;
        DWORD mask = 0;
        COLORREF colour = 0;
        std::wstring text;
        bool bold = false;
        bool clickable = false;
        bool removeOnClick = true;
    };

    explicit CReminderSubItem(Fields fields) : f_(std::move(fields)) {}

    DWORD GetID() const override { return f_.subId; }
    void SetID(DWORD id) override { f_.subId = id; }
    const Fields& Get() const noexcept { return f_; }
    void SetState(int state) noexcept { state_ = state; }

    void Draw(HDC dc, const ReminderDrawContext& context) override;
    // Takes the text's width plus one pixel from the running rectangle, at
    // most all of it; nothing (0 x 0, empty bounds) when it has no width.
    SIZE Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) override;
    // The hand cursor over a link.
    BOOL OnSetCursor(HWND window) override;

private:
    HFONT FontOf(const ReminderDrawContext& context) const noexcept {
        return f_.bold ? context.boldFont : context.normalFont;
    }

    Fields f_;
};

// One reminder: its main ID and its sub-items on one line, left to right.
class CReminderItem : public CReminderObject {
public:
    CReminderItem(DWORD mainId, bool wholeClickable) : mainId_(mainId), wholeClickable_(wholeClickable) {}

    DWORD GetID() const override { return mainId_; }
    void SetID(DWORD id) override { mainId_ = id; }
    bool WholeClickable() const noexcept { return wholeClickable_; }
    const RECT& ClickRect() const noexcept { return clickRect_; }
    void Append(std::unique_ptr<CReminderSubItem> subItem) { subItems_.push_back(std::move(subItem)); }
    const std::vector<std::unique_ptr<CReminderSubItem>>& SubItems() const noexcept { return subItems_; }

    void Draw(HDC dc, const ReminderDrawContext& context) override;
    // Visible, bounds and click rectangle the rectangle, the sub-items laid
    // out one after the other in it.
    SIZE Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) override;
    void OnMouseMove(POINT point, HWND window) override;
    void OnMouseDown(POINT point, HWND window) override;
    void OnMouseLeave(POINT point, HWND window) override;
    // Reports a click on a link (the whole item, or a clickable sub-item)
    // to the context's owner window with 2094 {main ID, sub ID} and answers
    // whether the reminder goes. The owner may delete this item while it
    // handles the message: nothing of the item is touched after the send.
    BOOL OnClick(POINT point, HWND window, const ReminderDrawContext& context) override;
    BOOL OnSetCursor(HWND window) override;

    // The message a link click sends to the owner window.
    static constexpr UINT kMsgLinkClicked = 2094;

private:
    void SetStates(int state) noexcept;
    CReminderSubItem* SubItemAt(POINT point) const noexcept;

    DWORD mainId_;
    bool wholeClickable_;
    bool removeOnClick_ = true;
    RECT clickRect_{};
    std::vector<std::unique_ptr<CReminderSubItem>> subItems_;
};
