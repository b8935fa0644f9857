// The entries of the link list: one abstract item class and its two kinds.
// A button is an icon and a text over the list's state image, whose hot
// frame fades in and out; a link is an icon and a text whose colour changes
// under the mouse and which sends WM_COMMAND to the list's parent window
// when clicked. An item knows its geometry, state and drawing; the list
// decides where items go, which one is hot or pressed and when they draw.
// States: 0 normal, 1 hot, 2 pressed.
#pragma once

#include <windows.h>

#include <string>

#include "core/creation_timing.h"
#include "vuruzo/image.h"

class CLinkListItem {
public:
    enum State : int { kNormal = 0, kHot = 1, kPressed = 2 };

    virtual ~CLinkListItem() = default;
    // The numeric command ID the UI core gave the string ID; -1 for none.
    virtual long GetCommandId() const = 0;
    virtual void SetId(const wchar_t* stringId) = 0;
    virtual const std::wstring& GetId() const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual SIZE GetSize() const = 0;
    // Places the item with its top-left at (x, y), measuring its text on
    // dc; answers the bottom of its text rectangle.
    virtual int Layout(int x, int y, HDC dc) = 0;
    // The item rectangle as placed (not moved by scrolling).
    virtual RECT GetRect() const = 0;
    virtual void SetText(const wchar_t* text, int xOffset, int yOffset) = 0;
    virtual const std::wstring& GetText() const = 0;
    virtual void SetToolTip(const wchar_t* text) = 0;
    virtual const std::wstring& GetToolTip() const = 0;
    // The icon: a theme path of an image of frameCount frames side by side
    // (1 when not positive); a link places it xOffset right of its left edge.
    virtual void SetIcon(const wchar_t* path, int frameCount, int xOffset, int yOffset) = 0;
    // The list's state image (not owned); only buttons draw it.
    virtual void SetBackground(const CSmartImage* background) = 0;
    virtual void SetTextColor(COLORREF colour) = 0;
    virtual void SetHotTextColor(COLORREF colour) = 0;
    virtual void SetFont(HFONT font) = 0;  // not owned
    // Draws the item moved up by yShift; nothing when it is hidden.
    virtual void Draw(HDC dc, int yShift) = 0;
    // A link sends WM_COMMAND to the parent of the list's window.
    virtual void OnClick(HWND list) = 0;
    // Inside the item rectangle: the item becomes hot and the answer is
    // true. Outside: *flag is set to 0 (when given) and the answer is false.
    virtual bool HitTest(POINT pt, int* flag) = 0;
    virtual bool IsButton() const = 0;
    // False when the state is unchanged.
    virtual bool SetState(int state) = 0;
    virtual int GetState() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // A changed value resets the state to normal.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual bool IsFading() const = 0;
    virtual void FadeStep() = 0;

    // The millisecond clock of the fade's leave rule (GetTickCount unless
    // replaced; tests replace it). Answers the previous one; null restores
    // GetTickCount.
    static core::TickSource SetTickSource(core::TickSource source) noexcept;
    static DWORD Now() noexcept;
};

// What both kinds keep and do alike.
class CLinkListItemCommon : public CLinkListItem {
public:
    long GetCommandId() const override { return commandId_; }
    void SetId(const wchar_t* stringId) override;
    const std::wstring& GetId() const override { return id_; }
    void SetSize(int width, int height) override { size_ = SIZE{width, height}; }
    SIZE GetSize() const override { return size_; }
    int Layout(int x, int y, HDC dc) override;
    RECT GetRect() const override { return rect_; }
    void SetText(const wchar_t* text, int xOffset, int yOffset) override;
    const std::wstring& GetText() const override { return text_; }
    void SetToolTip(const wchar_t* text) override { toolTip_ = text ? text : L""; }
    const std::wstring& GetToolTip() const override { return toolTip_; }
    void SetIcon(const wchar_t* path, int frameCount, int xOffset, int yOffset) override;
    void SetBackground(const CSmartImage*) override {}
    void SetTextColor(COLORREF colour) override { textColour_ = colour; }
    void SetHotTextColor(COLORREF) override {}
    void SetFont(HFONT font) override { font_ = font; }
    void OnClick(HWND) override {}
    bool HitTest(POINT pt, int* flag) override;
    bool SetState(int state) override;
    int GetState() const override { return state_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled_; }
    void FadeIn() override {}
    void FadeOut() override {}
    bool IsFading() const override { return false; }
    void FadeStep() override {}

    // Geometry as placed, for owners and tests.
    const RECT& IconRect() const noexcept { return iconRect_; }
    const RECT& TextRect() const noexcept { return textRect_; }
    const CSmartImage& Icon() const noexcept { return icon_; }

protected:
    static constexpr UINT kTextFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    static constexpr int kTextGap = 8;

    // The icon's left edge for an item at `left` whose icon and text sizes
    // are given.
    virtual int IconLeft(int left, int iconWidth, int textWidth) const = 0;
    // The icon (frame by the enabled flag) and the text in `colour`, both
    // moved up by yShift.
    void DrawIconAndText(HDC dc, int yShift, COLORREF colour);

    long commandId_ = -1;
    std::wstring id_;
    COLORREF textColour_ = 0;
    HFONT font_ = nullptr;
    RECT rect_{};
    RECT iconRect_{};
    SIZE size_{};
    RECT textRect_{};
    std::wstring text_;
    std::wstring toolTip_;
    CSmartImage icon_;
    bool enabled_ = true;
    bool visible_ = true;
    int state_ = kNormal;
    int textOffsetX_ = 0;
    int textOffsetY_ = 0;
    int iconOffsetX_ = 0;
    int iconOffsetY_ = 0;
};

// An icon-and-text button over the list's state image.
class CLinkListButton final : public CLinkListItemCommon {
public:
    enum FadeMode : int { kNoFade = 0, kRising = 1, kFalling = 2 };
    static constexpr float kFadeStep = 0.1f;
    static constexpr DWORD kLeaveDelay = 100;  // ms of rising after the leave
    static constexpr int kDisabledFrame = 3;

    void SetBackground(const CSmartImage* background) override { background_ = background; }
    void Draw(HDC dc, int yShift) override;
    bool IsButton() const override { return true; }
    void FadeIn() override;
    void FadeOut() override;
    bool IsFading() const override { return fadeMode_ != kNoFade; }
    void FadeStep() override;

    float FadeLevel() const noexcept { return fadeLevel_; }
    int Fade() const noexcept { return fadeMode_; }
    // The background frame and opacity the next Draw uses.
    int BackgroundFrame(float* opacity) const noexcept;

protected:
    int IconLeft(int left, int iconWidth, int textWidth) const override {
        return left + (size_.cx - iconWidth - textWidth) / 2;
    }

private:
    const CSmartImage* background_ = nullptr;
    float fadeLevel_ = 0.0f;
    int fadeMode_ = kNoFade;
    DWORD leaveTime_ = 0;
};

// An icon-and-text link: the hot text colour while hot or pressed; a click
// sends WM_COMMAND to the list's parent window.
class CLinkListLink final : public CLinkListItemCommon {
public:
    static constexpr COLORREF kDefaultHotTextColour = RGB(255, 0, 0);

    void SetHotTextColor(COLORREF colour) override { hotTextColour_ = colour; }
    void Draw(HDC dc, int yShift) override;
    // WM_COMMAND to GetParent(list): the low word of the command ID, and the
    // list's window in lParam.
    void OnClick(HWND list) override;
    bool IsButton() const override { return false; }

    COLORREF HotTextColor() const noexcept { return hotTextColour_; }

protected:
    int IconLeft(int left, int, int) const override { return left + iconOffsetX_; }

private:
    COLORREF hotTextColour_ = kDefaultHotTextColour;
};
