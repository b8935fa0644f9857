// The drawable objects the common tooltip is made of: the background with
// its callout arrow, the title line, the single text block, rows (plain and
// link, optionally with a delete icon), separators and the acknowledge
// button, the row list that stacks rows and separators, and the settings
// block every object reads. Positions are client coordinates of the
// tooltip window. Objects draw with GDI+ through a Canvas: a Graphics over
// the layered buffer's pixels (so that what is drawn keeps its alpha), and
// the buffer's DC, from which the GDI+ fonts are made. Text is drawn at
// alpha 254.
#pragma once

#include <windows.h>

#include <list>
#include <memory>
#include <string>

#include "core/ui_helpers.h"
#include "vuruzo/image.h"

namespace Gdiplus {
class Graphics;
}

namespace tooltip {

// Where an object draws: GDI+ over the buffer, and the buffer's DC for
// making fonts.
struct Canvas {
    Gdiplus::Graphics& graphics;
    HDC dc;
};

// Window messages the objects send to the tooltip window.
constexpr UINT kMsgRepaint = WM_USER + 100;    // wParam top<<16|left, lParam bottom<<16|right
constexpr UINT kMsgRemoveRow = WM_USER + 101;  // wParam the row id
// Notifications to the notify window (wParam the tooltip id).
constexpr UINT kNotifyClosed = 2030;       // lParam the close reason
constexpr UINT kNotifyLinkClicked = 2070;  // lParam a RowNotice*
constexpr UINT kNotifyRowDeleted = 2071;   // lParam a RowNotice*
constexpr UINT kNotifyButton = 2072;       // lParam 0

// The record 2070 and 2071 point to; valid only during the send.
struct RowNotice {
    UINT rowId;
    UINT reserved;
};

// Row kinds: a link row (hand cursor, clicks notify); any other is text.
constexpr int kKindText = 1;
constexpr int kKindLink = 2;

// The arrow directions: the edge that carries the arrow and the corner its
// offset is measured from.
enum ArrowDirection : int {
    kTopLeft, kTopRight, kRightTop, kRightBottom, kBottomLeft, kBottomRight, kLeftTop, kLeftBottom
};

// What the style turns on (any style outside 0..11: a rows body alone).
struct StyleTraits {
    bool singleBody;
    bool title;
    bool button;
    bool deleteIcons;
    bool clickCloses;
};
StyleTraits TraitsOf(int style) noexcept;

// The block every object reads.
struct TooltipSettings {
    TooltipSettings();

    int style = 0;
    int maxItemCount = 4;
    int arrowOffset = 32;
    int arrowDirection = kTopLeft;
    int width = 255;
    int itemClickDelete = 0;
    std::wstring caption;
    std::wstring buttonText;
    HFONT normalFont = nullptr;  // not owned
    HFONT boldFont = nullptr;    // not owned (the tooltip's holder)
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF hoverTextColour = RGB(0, 0, 0);
    CSmartImage leftArrow;
    CSmartImage topArrow;
    CSmartImage rightArrow;
    CSmartImage bottomArrow;
    CSmartImage background;
    CSmartImage rowHover;
    CSmartImage deleteIcon;
    CSmartImage button;
    CResImageObjectPtr titleIcon;
    HWND notifyWindow = nullptr;
    UINT tooltipId = 0;
    POINT arrowTip{0, 0};  // where the arrow's tip was drawn

    // The arrow image of a direction; null outside 0..7.
    const CSmartImage* ArrowImage(int direction) const noexcept;
};

// Full size of an image (all its frames); 0 x 0 when not loaded.
SIZE ImageSize(const CSmartImage& image) noexcept;

// The base of the drawable objects.
class CTooltipObject {
public:
    enum Type : int { kTitle = 1, kButton = 2, kSeparator = 3, kBackground = 4, kRow = 5, kSingle = 6 };

    explicit CTooltipObject(bool visibleAtFirst = true) noexcept : visible(visibleAtFirst) {}
    virtual ~CTooltipObject() = default;
    CTooltipObject(const CTooltipObject&) = delete;
    CTooltipObject& operator=(const CTooltipObject&) = delete;

    virtual UINT GetID() const noexcept { return 0; }
    virtual void SetID(UINT) noexcept {}
    virtual int GetType() const noexcept = 0;
    // Draws the object in its current state.
    virtual void Draw(const Canvas& canvas, TooltipSettings& settings) = 0;
    // Places the object at the top of the area; answers the size it takes.
    virtual SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) = 0;
    virtual void OnMouseMove(POINT, HWND) {}
    virtual void OnMouseDown(POINT, HWND) {}
    virtual void OnMouseLeave(POINT, HWND) {}
    // A click. The object may be deleted by what it sends: nothing of it is
    // touched after its first send.
    virtual void OnClick(POINT, HWND, const TooltipSettings&) {}
    // True when it set the cursor.
    virtual bool OnSetCursor(HWND) { return false; }
    virtual bool HitTest(POINT point) const noexcept { return visible && ::PtInRect(&bounds, point); }

    bool visible;
    RECT bounds{};
    int hoverState = 0;  // 0 normal, 1 hot, 2 pressed

protected:
    // Asks the tooltip window to repaint the bounds (an empty rectangle:
    // only to take the highlights away).
    static void RequestRepaint(HWND window, const RECT& rect);
};

class CTooltipTitle final : public CTooltipObject {
public:
    int GetType() const noexcept override { return kTitle; }
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;
};

class CTooltipButton final : public CTooltipObject {
public:
    int GetType() const noexcept override { return kButton; }
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;
    void OnMouseMove(POINT point, HWND window) override;
    void OnMouseDown(POINT point, HWND window) override;
    // Posts WM_CLOSE to the tooltip, then sends 2072.
    void OnClick(POINT point, HWND window, const TooltipSettings& settings) override;
};

class CTooltipSeparate final : public CTooltipObject {
public:
    int GetType() const noexcept override { return kSeparator; }
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;
};

class CTooltipBackground final : public CTooltipObject {
public:
    int GetType() const noexcept override { return kBackground; }
    // Records the arrow tip in the settings first.
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;

    RECT body{};
    RECT arrow{};
};

// A row: text of a kind, an id, and a delete icon on the styles that have one.
class CCommonTooltipItem final : public CTooltipObject {
public:
    CCommonTooltipItem(std::wstring text, int kind, UINT id)
        : CTooltipObject(false), kind(kind), id(id), text(std::move(text)) {}

    UINT GetID() const noexcept override { return id; }
    void SetID(UINT value) noexcept override { id = value; }
    int GetType() const noexcept override { return kRow; }
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;
    void OnMouseMove(POINT point, HWND window) override;
    void OnMouseDown(POINT point, HWND window) override;
    void OnMouseLeave(POINT point, HWND window) override;
    // The delete icon removes the row (2071 after); a link row's text sends
    // 2070 (removing the row first with ItemClickDelete 1 or 3).
    void OnClick(POINT point, HWND window, const TooltipSettings& settings) override;
    bool OnSetCursor(HWND window) override;

    int kind;
    UINT id;
    std::wstring text;
    RECT textRect{};
    RECT deleteRect{};
};

// The single text block of styles 0 to 3.
class CCommonTooltipSingle final : public CTooltipObject {
public:
    CCommonTooltipSingle() : CTooltipObject(false) {}

    UINT GetID() const noexcept override { return id; }
    void SetID(UINT value) noexcept override { id = value; }
    int GetType() const noexcept override { return kSingle; }
    void Draw(const Canvas& canvas, TooltipSettings& settings) override;
    SIZE Layout(HDC dc, const TooltipSettings& settings, const RECT& area) override;
    void OnClick(POINT point, HWND window, const TooltipSettings& settings) override;
    bool OnSetCursor(HWND window) override;

    int kind = kKindText;
    UINT id = 0;
    std::wstring text;
};

// Rows and separators in display order; owns them.
class CTooltipObjectList {
public:
    using Objects = std::list<std::unique_ptr<CTooltipObject>>;

    const Objects& Items() const noexcept { return objects_; }
    bool Empty() const noexcept { return objects_.empty(); }
    size_t Size() const noexcept { return objects_.size(); }

    // The first row with that id; null when none.
    CCommonTooltipItem* FindRow(UINT id) const noexcept;
    // Appends a row; false (nothing added) when a row has that id.
    bool AddRow(const std::wstring& text, int kind, UINT id);
    // Appends a separator unless the list is empty or ends with one.
    bool AddSeparator();
    // Removes the row with that id and a separator beside it: the one after
    // a first row, else the one before a row that is followed by a
    // separator. False when no row has that id.
    bool RemoveRow(UINT id);
    void Clear() noexcept { objects_.clear(); }

    // Lays out up to maxItemCount rows (and the separators between them),
    // then a separator that follows the last of them; everything after
    // that is hidden. Answers (0, total height).
    SIZE Layout(HDC dc, const TooltipSettings& settings, RECT area);
    // Draws the visible objects whose bounds meet the rectangle.
    void Draw(const Canvas& canvas, TooltipSettings& settings, const RECT& update);
    // The first object that accepts the point; null when none.
    CTooltipObject* HitTest(POINT point) const noexcept;

private:
    Objects objects_;
};

}  // namespace tooltip
