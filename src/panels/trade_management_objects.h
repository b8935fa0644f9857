// The windowless items of the trade-management control: the common base,
// the three leaf kinds (text link, animated image, image button) and the
// list operations every container runs over its children.
//
// Items draw into the control's DC and are laid out, hit-tested and driven in
// content coordinates (client coordinates plus the scroll positions). Every
// mouse operation gets the control's window: invalidation goes to it, and a
// click sends message 2057 to its parent window with the item's
// notification record. The parent may delete the content while it handles
// that message, so the notification is the last thing a click handler does.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "panels/trade_management_resources.h"
#include "vuruzo/image.h"

// What the parent window receives through lParam of message 2057: the code
// and two NUL-terminated texts, valid while the message is being sent.
struct TMNotifyInfo {
    LONG code;
    const wchar_t* first;
    const wchar_t* second;
};
static_assert(offsetof(TMNotifyInfo, first) == sizeof(void*) && offsetof(TMNotifyInfo, second) == 2 * sizeof(void*),
              "the record the parent reads: code, first text, second text");

// The message a click sends to the parent of the control's window.
constexpr UINT kTMItemClicked = 2057;

class CTradeManagementObject;
using TMObjectList = std::vector<std::unique_ptr<CTradeManagementObject>>;

class CTradeManagementObject {
public:
    enum State { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3 };
    enum Type { kLink = 1, kImage = 2, kButton = 3, kCommodity = 4, kOrder = 5, kGroup = 6 };

    CTradeManagementObject() = default;
    virtual ~CTradeManagementObject() = default;
    CTradeManagementObject(const CTradeManagementObject&) = delete;
    CTradeManagementObject& operator=(const CTradeManagementObject&) = delete;

    virtual int GetType() const = 0;
    virtual void Draw(const TMResources& res, HDC dc, const RECT& clip) = 0;
    // Sets the rectangle inside `available` and answers its size.
    virtual SIZE Layout(const TMResources& res, const RECT& available, HDC dc) = 0;
    virtual BOOL HitTest(const POINT& pt) = 0;
    // The tooltip into *out; FALSE when there is none.
    virtual BOOL GetToolTip(std::wstring* out) = 0;
    virtual BOOL OnMouseMove(const POINT& pt, HWND hwnd) = 0;
    virtual BOOL OnMouseLeave(HWND hwnd) = 0;
    virtual BOOL OnLButtonDown(const POINT& pt, HWND hwnd) = 0;
    virtual BOOL OnLButtonUp(const POINT& pt, HWND hwnd) = 0;
    virtual BOOL OnTimer(UINT_PTR id, HWND hwnd);
    virtual BOOL OnSetCursor();
    virtual void SetID(const std::wstring& id);
    // Every change of the visible flag goes through here (an image restarts
    // its animation when it is shown again).
    virtual void SetVisible(BOOL visible);

    const std::wstring& GetID() const { return id_; }
    const RECT& GetRect() const { return rect_; }
    int GetState() const { return state_; }
    BOOL IsVisible() const { return visible_; }
    // What a click on this item reports.
    void SetNotify(int code, const std::wstring& first, const std::wstring& second);
    int GetNotifyCode() const { return code_; }
    const std::wstring& GetNotifyFirst() const { return first_; }
    const std::wstring& GetNotifySecond() const { return second_; }

    // Invalidates rc (content coordinates) in the window's client area, with
    // erasing.
    static void InvalidateScrolledRect(const RECT& rc, HWND hwnd);

protected:
    // Sends 2057 to the parent of hwnd (nothing for a null window or one
    // without parent). The receiver may delete this item: callers touch
    // nothing of it afterwards.
    void NotifyParentClicked(HWND hwnd);
    // Changes the state, invalidating the rectangle when it changed.
    void SetState(int state, HWND hwnd);

    RECT rect_{};
    int state_ = kNormal;

private:
    std::wstring id_;
    int code_ = 0;
    std::wstring first_;
    std::wstring second_;
    TMNotifyInfo info_{};
    BOOL visible_ = TRUE;
};

// The operations over a list of items that the control and every composite
// share.
struct CTradeManagementObjects {
    // Draws every non-null visible item whose rectangle meets the clip, in
    // list order.
    static void Draw(const TMObjectList& list, const TMResources& res, HDC dc, const RECT& clip);
    // The first non-null visible item that accepts the point, or null.
    static CTradeManagementObject* HitTest(const TMObjectList& list, const POINT& pt);
    // Deletes every item and empties the list.
    static void DeleteAll(TMObjectList& list);
};

// One drawn line of a wrapped link text: characters [start, start + count)
// in rect, the last one of a cut text with an ellipsis.
struct TMTextLine {
    int start;
    int count;
    RECT rect;
    bool ellipsis;
};

// The lines of `text` wrapped into rc with the DC's font: each line breaks
// at the last character that fits the width; when less than two line
// heights are left and text remains, the rest goes on that line with an
// ellipsis. An empty text gives no line.
std::vector<TMTextLine> WrapTMText(HDC dc, const std::wstring& text, const RECT& rc);

// Width (and height) of a one-line text as the items measure it.
SIZE MeasureTMText(HDC dc, const std::wstring& text, UINT extraFlags = 0);

// A text link: one line, or wrapped when it is higher than 20 pixels.
class CTradeManagementLink : public CTradeManagementObject {
public:
    explicit CTradeManagementLink(const TMResources& res);

    void SetText(const std::wstring& text) { text_ = text; }
    const std::wstring& GetText() const { return text_; }
    void SetToolTip(const std::wstring& tip) { tooltip_ = tip; }
    void SetFont(HFONT font) { font_ = font; }
    HFONT GetFont() const { return font_; }
    // Text colours by state: normal, hot, pressed, disabled.
    void SetColours(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);
    COLORREF StateColour() const;

    int GetType() const override { return kLink; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    BOOL OnSetCursor() override;

private:
    std::wstring text_;
    std::wstring tooltip_;
    COLORREF normal_ = RGB(0, 0, 0);
    COLORREF hot_ = 0xFF4040;
    COLORREF pressed_ = 0xFF0000;
    COLORREF disabled_ = 0xC0C0C0;
    HFONT font_ = nullptr;
};

// An animated image on the control's window; its frames follow the time
// (CImageParameter), its timer runs while it is visible.
class CTradeManagementGif : public CTradeManagementObject {
public:
    explicit CTradeManagementGif(HWND hwnd);

    // Loads the image and, when the item is visible, starts its animation.
    void SetImage(const std::wstring& path);
    void SetToolTip(const std::wstring& tip) { tooltip_ = tip; }
    void SetHandCursor(BOOL hand) { handCursor_ = hand; }
    CImageParameter& Animation() { return animation_; }
    // The current frame's size, 20 x 20 without an image.
    SIZE ImageSize();

    int GetType() const override { return kImage; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    // TRUE when the tick was this image's and its frame changed; a hidden
    // image stops its timer at its tick.
    BOOL OnTimer(UINT_PTR id, HWND hwnd) override;
    BOOL OnSetCursor() override;
    void SetVisible(BOOL visible) override;

private:
    CImageParameter animation_;
    std::wstring tooltip_;
    BOOL handCursor_ = FALSE;
};

// An image button: a state background (the shared button image or its own),
// or a one-pixel frame in the state's colour, then an icon and a text.
class CTradeManagementButton : public CTradeManagementObject {
public:
    explicit CTradeManagementButton(BOOL sharedBackground);

    // The icon, `frames` frames side by side (at least 1).
    void SetIcon(const std::wstring& path, int frames = 1);
    // The own background, a state strip of `frames` frames.
    void SetBackground(const std::wstring& path, bool colorize, int frames = 4);
    void SetText(const std::wstring& text) { text_ = text; }
    const std::wstring& GetText() const { return text_; }
    void SetToolTip(const std::wstring& tip) { tooltip_ = tip; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetIconOffset(int x, int y) {
        iconX_ = x;
        iconY_ = y;
    }
    void SetTextOffset(int x, int y) {
        textX_ = x;
        textY_ = y;
    }
    void SetAlwaysFrame(BOOL on) { alwaysFrame_ = on; }
    void SetEnabled(BOOL on) { enabled_ = on; }
    BOOL IsEnabled() const { return enabled_; }
    void SetCentred(BOOL on) { centred_ = on; }
    void SetTextColour(COLORREF c) { textColour_ = c; }
    // Frame colours by state: normal, hot, pressed, disabled.
    void SetFrameColours(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);
    void SetHandCursor(BOOL hand) { handCursor_ = hand; }
    void SetFrame(BOOL on) { frame_ = on; }
    const CSmartImage& Icon() const { return icon_; }

    int GetType() const override { return kButton; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    BOOL OnSetCursor() override;

private:
    COLORREF FrameColour() const;

    CSmartImage icon_;
    CSmartImage background_;
    std::wstring text_;
    std::wstring tooltip_;
    int width_ = 0;
    int height_ = 0;
    int iconX_ = 0;
    int iconY_ = 0;
    int textX_ = 0;
    int textY_ = 0;
    BOOL sharedBackground_;
    BOOL alwaysFrame_ = FALSE;
    BOOL enabled_ = TRUE;
    BOOL centred_ = TRUE;
    COLORREF textColour_ = RGB(0, 0, 0);
    COLORREF normal_ = RGB(0, 0, 0);
    COLORREF hot_ = 0xFFC8C8;
    COLORREF pressed_ = 0xFF0000;
    COLORREF disabled_ = 0xC0C0C0;
    BOOL handCursor_ = FALSE;
    BOOL frame_ = TRUE;
};
