/*
 * Lays out, paints and handles the mouse for the parts of a balloon popup: title, button,
 * separators, background with arrow, rows and a single text. Layout takes the free area, stores
 * the part's rectangles in client coordinates and returns the space used; painting and mouse
 * handling work from those rectangles, so Layout has to run first. Images, fonts and colours come
 * from the shared settings, into which the background writes the arrow tip while it draws. Mouse
 * handlers keep a hover state (0 idle, 1 hovered, 2 pressed) and send the popup window repaint and
 * remove requests, while clicks also inform the notify window.
 */
#include "notify/common_tooltip_objects.h"

#include <gdiplus.h>

#include <algorithm>
#include <iterator>

namespace tooltip {

namespace {

// Used when the hover image is missing; otherwise the image's height sets the row height.
constexpr int kDefaultRowHeight = 24;
constexpr int kDefaultButtonHeight = 21;
constexpr int kSeparatorHeight = 5;
constexpr int kTitleHeight = 20;
// Larger than kTitleHeight by 7, which is the gap left between the title and whatever is stacked
// below it.
constexpr int kTitleAdvance = 27;
// Has to agree with the button's bounds, which run from 65 to 6 pixels left of the area's right
// edge: 65 - 6 = 59.
constexpr int kButtonWidth = 59;
// Text colours keep alpha 254 so that GDI+ renders them with coverage into
// the buffer's alpha rather than through opaque GDI text.
constexpr BYTE kTextAlpha = 0xFE;
constexpr Gdiplus::ARGB kSeparatorColour = 0xFEE1D2BB;

// COLORREF stores blue in the high byte and red in the low one, ARGB the other way round, so the
// channels are moved one by one. RGB(16, 32, 48), which is 0x00302010, becomes 0xFE102030.
Gdiplus::ARGB TextArgb(COLORREF colour) noexcept {
    return (static_cast<Gdiplus::ARGB>(kTextAlpha) << 24) | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Inverted rectangles count as empty too, so a part squeezed below zero width is skipped instead
// of being drawn with a negative size.
bool IsEmpty(const RECT& r) noexcept { return r.right <= r.left || r.bottom <= r.top; }

Gdiplus::Rect ToRect(const RECT& r) noexcept { return Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Reads the current cursor position instead of taking a point, and converts it from screen to
// client coordinates because the parts' rectangles are client ones. If either call fails, the
// cursor counts as outside.
bool CursorInside(HWND window, const RECT& rect) {
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || !::ScreenToClient(window, &cursor)) return false;
    return ::PtInRect(&rect, cursor) != FALSE;
}

bool SetHandCursor() {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

// One text drawing pass: high-quality smoothing, the colour at alpha 254,
// a GDI+ font made from the HFONT on the canvas's DC.
void DrawString(const Canvas& canvas, HFONT font, const std::wstring& text, COLORREF colour,
                const Gdiplus::RectF& box, const Gdiplus::StringFormat& format) {
    // The box test matters because GDI+ takes a zero width or height as "no limit": without it,
    // text with no room left would be drawn across its neighbours.
    if (text.empty() || !font || box.Width <= 0 || box.Height <= 0) return;
    const Gdiplus::Font gdiFont(canvas.dc, font);
    // GDI+ cannot make a font from every HFONT, bitmap fonts for example; the text is then left
    // out.
    if (gdiFont.GetLastStatus() != Gdiplus::Ok) return;
    canvas.graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(TextArgb(colour)));
    canvas.graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &gdiFont, box, &format, &brush);
}

// Near alignment, lines centred.
class NearCentred : public Gdiplus::StringFormat {
public:
    NearCentred() {
        SetAlignment(Gdiplus::StringAlignmentNear);
        SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }
};

// Draws nothing without an image or with an empty rectangle, so callers need not test for a skin
// image that did not load.
void DrawFrame(const Canvas& canvas, const CSmartImage& image, const RECT& rect, int frame) {
    if (!image.HasImage() || IsEmpty(rect)) return;
    image.DrawImage(canvas.graphics, ToRect(rect), frame, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings

StyleTraits TraitsOf(int style) noexcept {
    // The range test comes before the bit tests, since a negative number would pass style <= 3 and
    // have bits set as well. Within 0 to 11 the traits follow from the number: style 9 gives
    // false, true, false, true, false in field order.
    if (style < 0 || style > 11) return StyleTraits{false, false, false, false, false};
    return StyleTraits{style <= 3, (style & 1) != 0, (style & 2) != 0, style >= 8, style <= 1};
}

TooltipSettings::TooltipSettings() = default;

// Two directions share each image: the first word of the name picks the side and so the image, the
// second the corner from which the offset is counted. An unknown direction gives null, and the
// background then has no arrow.
const CSmartImage* TooltipSettings::ArrowImage(int direction) const noexcept {
    switch (direction) {
    case kTopLeft: case kTopRight: return &topArrow;
    case kRightTop: case kRightBottom: return &rightArrow;
    case kBottomLeft: case kBottomRight: return &bottomArrow;
    case kLeftTop: case kLeftBottom: return &leftArrow;
    default: return nullptr;
    }
}

// A missing bitmap gives 0 by 0, which the layouts test to fall back on a default height or to
// leave the part out.
SIZE ImageSize(const CSmartImage& image) noexcept {
    Gdiplus::Bitmap* bitmap = image.GetImage();
    if (!bitmap) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(bitmap->GetWidth()), static_cast<LONG>(bitmap->GetHeight())};
}

void CTooltipObject::RequestRepaint(HWND window, const RECT& rect) {
    // The rectangle travels as 16-bit halves, top and bottom in the high words, so coordinates
    // have to fit 16 bits. The mask keeps a negative left from overwriting the top. {6, 20, 115,
    // 41} is sent as 0x00140006 and 0x00290073.
    const WPARAM wParam = (static_cast<DWORD>(rect.top) << 16) | (static_cast<DWORD>(rect.left) & 0xFFFF);
    const LPARAM lParam =
        static_cast<LPARAM>((static_cast<DWORD>(rect.bottom) << 16) | (static_cast<DWORD>(rect.right) & 0xFFFF));
    ::SendMessageW(window, kMsgRepaint, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Title

SIZE CTooltipTitle::Layout(HDC, const TooltipSettings&, const RECT& area) {
    // An area of {0, 4, 200, 300} gives bounds {6, 4, 195, 24} and the size 189 by 27.
    bounds = RECT{area.left + 6, area.top, area.right - 5, area.top + kTitleHeight};
    return SIZE{bounds.right - bounds.left, kTitleAdvance};
}

void CTooltipTitle::Draw(const Canvas& canvas, TooltipSettings& settings) {
    if (!visible || IsEmpty(bounds)) return;
    const int height = bounds.bottom - bounds.top;
    int textStart = bounds.left;
    CResImageObject* icon = settings.titleIcon.Raw();
    if (icon && icon->HasImage()) {
        const int iconWidth = static_cast<int>(icon->GetWidth());
        const int iconHeight = static_cast<int>(icon->GetHeight());
        // The icon keeps its own size and is centred vertically: 16 pixels in a height of 20 start
        // 2 below the top. A taller icon gets a negative offset and sticks out on both sides.
        canvas.graphics.DrawImage(icon->GetImage(), bounds.left, bounds.top + (height - iconHeight) / 2, iconWidth,
                                  iconHeight);
        // With the bounds starting at 6 and an icon 16 wide, the caption starts at 24. Without an
        // icon it starts at the left edge of the bounds.
        textStart = bounds.left + iconWidth + 2;
    }
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(textStart), static_cast<Gdiplus::REAL>(bounds.top),
                             static_cast<Gdiplus::REAL>(bounds.right - textStart), static_cast<Gdiplus::REAL>(height));
    DrawString(canvas, settings.boldFont, settings.caption, settings.textColour, box, NearCentred());
}

// ---------------------------------------------------------------------------
// Button

SIZE CTooltipButton::Layout(HDC, const TooltipSettings& settings, const RECT& area) {
    // The button hangs on the right edge of the area, and the height returned adds 4 pixels above
    // and 2 below. With no image and an area whose right is 200 and top 100, the bounds are {135,
    // 104, 194, 125} and the size is 59 by 27.
    const SIZE image = ImageSize(settings.button);
    const int height = image.cy > 0 ? image.cy : kDefaultButtonHeight;
    bounds = RECT{area.right - 65, area.top + 4, area.right - 6, area.top + 4 + height};
    return SIZE{kButtonWidth, height + 6};
}

void CTooltipButton::Draw(const Canvas& canvas, TooltipSettings& settings) {
    if (!visible || IsEmpty(bounds)) return;
    // The hover state doubles as the frame number, so its values 0, 1 and 2 must keep matching the
    // frames of the button image.
    DrawFrame(canvas, settings.button, bounds, hoverState);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // Taking 2 pixels off the top of the box moves the centred text down by one.
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(bounds.left), static_cast<Gdiplus::REAL>(bounds.top + 2),
                             static_cast<Gdiplus::REAL>(bounds.right - bounds.left),
                             static_cast<Gdiplus::REAL>(bounds.bottom - bounds.top - 2));
    DrawString(canvas, settings.normalFont, settings.buttonText, settings.textColour, box, format);
}

// Repaints only when the state changes, not on each move. The button also learns here that the
// pointer has left, so it needs moves with points outside its bounds; sliding off a pressed button
// resets it to 0, while moving inside keeps it pressed.
void CTooltipButton::OnMouseMove(POINT point, HWND window) {
    const bool inside = ::PtInRect(&bounds, point) != FALSE;
    if (inside && hoverState == 0) {
        hoverState = 1;
        RequestRepaint(window, bounds);
    } else if (!inside && hoverState != 0) {
        hoverState = 0;
        RequestRepaint(window, bounds);
    }
}

void CTooltipButton::OnMouseDown(POINT, HWND window) {
    if (hoverState == 2) return;
    hoverState = 2;
    RequestRepaint(window, bounds);
}

void CTooltipButton::OnClick(POINT, HWND window, const TooltipSettings& settings) {
    // WM_CLOSE is posted and not sent, so the window is not destroyed inside this call and the
    // notification goes out first.
    const HWND notify = settings.notifyWindow;
    const UINT id = settings.tooltipId;
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // Nothing of the button or the settings is read after this send, because a message loop run by
    // the receiver may already deliver the posted WM_CLOSE.
    if (notify) ::SendMessageW(notify, kNotifyButton, id, 0);
}

// ---------------------------------------------------------------------------
// Separator

SIZE CTooltipSeparate::Layout(HDC, const TooltipSettings&, const RECT& area) {
    bounds = RECT{area.left, area.top, area.right, area.top + kSeparatorHeight};
    return SIZE{bounds.right - bounds.left, kSeparatorHeight};
}

void CTooltipSeparate::Draw(const Canvas& canvas, TooltipSettings&) {
    if (!visible || IsEmpty(bounds)) return;
    // A separator with its top at 30 ends at 35, and its line lies at 32.
    const int y = (bounds.top + bounds.bottom) / 2;
    const int from = bounds.left + 3;
    const int to = bounds.right - 3;
    if (from >= to) return;
    const Gdiplus::Pen pen(Gdiplus::Color(kSeparatorColour), 1.0f);
    canvas.graphics.DrawLine(&pen, from, y, to, y);
}

// ---------------------------------------------------------------------------
// Background

SIZE CTooltipBackground::Layout(HDC, const TooltipSettings& settings, const RECT& area) {
    bounds = area;
    // Without an arrow image the body stays the whole area and the arrow rectangle stays empty.
    body = area;
    arrow = RECT{};
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    const CSmartImage* image = settings.ArrowImage(settings.arrowDirection);
    const SIZE size = image ? ImageSize(*image) : SIZE{0, 0};
    if (size.cx > 0 && size.cy > 0) {
        const int o = settings.arrowOffset;
        const int aw = size.cx;
        const int ah = size.cy;
        // Positions are counted from 0, so the area has to start at the client origin. Body and
        // arrow overlap by 4 pixels so that no gap shows between them. In a 200 by 100 area with
        // offset 20 and an arrow 15 by 10, kTopLeft gives the arrow {20, 0, 35, 10} and body top
        // 6; kBottomRight gives {165, 90, 180, 100} and body bottom 94.
        switch (settings.arrowDirection) {
        case kTopLeft: arrow = RECT{o, 0, o + aw, ah}; body.top = ah - 4; break;
        case kTopRight: arrow = RECT{w - o - aw, 0, w - o, ah}; body.top = ah - 4; break;
        case kRightTop: arrow = RECT{w - aw, o, w, o + ah}; body.right = w - aw + 4; break;
        case kRightBottom: arrow = RECT{w - aw, h - o - ah, w, h - o}; body.right = w - aw + 4; break;
        case kBottomLeft: arrow = RECT{o, h - ah, o + aw, h}; body.bottom = h - ah + 4; break;
        case kBottomRight: arrow = RECT{w - o - aw, h - ah, w - o, h}; body.bottom = h - ah + 4; break;
        case kLeftTop: arrow = RECT{0, o, aw, o + ah}; body.left = aw - 4; break;
        case kLeftBottom: arrow = RECT{0, h - o - ah, aw, h - o}; body.left = aw - 4; break;
        default: break;
        }
    }
    return SIZE{w, h};
}

void CTooltipBackground::Draw(const Canvas& canvas, TooltipSettings& settings) {
    // The tip is the middle of the arrow's outer edge, for example (27, 0) for the arrow {20, 0,
    // 35, 10}. It is set before the visibility test, so a hidden background still provides it, and
    // whoever places the window by the tip must do so after this Draw. An unknown direction leaves
    // the previous tip.
    switch (settings.arrowDirection) {
    case kTopLeft: case kTopRight:
        settings.arrowTip = POINT{(arrow.left + arrow.right) / 2, arrow.top};
        break;
    case kRightTop: case kRightBottom:
        settings.arrowTip = POINT{arrow.right, (arrow.top + arrow.bottom) / 2};
        break;
    case kBottomLeft: case kBottomRight:
        settings.arrowTip = POINT{(arrow.left + arrow.right) / 2, arrow.bottom};
        break;
    case kLeftTop: case kLeftBottom:
        settings.arrowTip = POINT{arrow.left, (arrow.top + arrow.bottom) / 2};
        break;
    default: break;
    }
    if (!visible) return;
    DrawFrame(canvas, settings.background, body, 1);
    const CSmartImage* image = settings.ArrowImage(settings.arrowDirection);
    // Drawn after the body so that the arrow covers the strip where the two overlap.
    if (image && image->HasImage() && !IsEmpty(arrow)) canvas.graphics.DrawImage(image->GetImage(), ToRect(arrow));
}

// ---------------------------------------------------------------------------
// Row

SIZE CCommonTooltipItem::Layout(HDC, const TooltipSettings& settings, const RECT& area) {
    const SIZE hover = ImageSize(settings.rowHover);
    const int height = hover.cy > 0 ? hover.cy : kDefaultRowHeight;
    visible = true;
    bounds = RECT{area.left, area.top, area.right, area.top + height};
    textRect = RECT{bounds.left + 8, bounds.top, bounds.right - 4, bounds.bottom};
    // Cleared on every layout: PtInRect finds no point in an empty rectangle, so a row without a
    // delete icon cannot be taken for a click on one.
    deleteRect = RECT{};
    const SIZE icon = ImageSize(settings.deleteIcon);
    if (TraitsOf(settings.style).deleteIcons && icon.cx > 0 && icon.cy > 0) {
        // A 12 by 12 icon in a row 200 wide and 24 high with its top at 30 gets {187, 36, 199,
        // 48}. The text then ends at 187, so the icon and the text never claim the same point.
        const int left = bounds.right - icon.cx - 1;
        const int top = bounds.top + (height - icon.cy) / 2;
        deleteRect = RECT{left, top, left + icon.cx, top + icon.cy};
        textRect.right = deleteRect.left;
    }
    return SIZE{bounds.right - bounds.left, height};
}

void CCommonTooltipItem::Draw(const Canvas& canvas, TooltipSettings& settings) {
    if (!visible || IsEmpty(bounds)) return;
    // Hovered and pressed look the same; OnMouseDown relies on this when it skips the repaint.
    const bool hot = hoverState == 1 || hoverState == 2;
    if (hot) {
        DrawFrame(canvas, settings.rowHover, bounds, 1);
        if (!IsEmpty(deleteRect)) DrawFrame(canvas, settings.deleteIcon, deleteRect, 1);
    }
    // LineLimit drops lines that do not fit completely, and the trimming ends cut text with an
    // ellipsis.
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsLineLimit);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(textRect.left), static_cast<Gdiplus::REAL>(textRect.top),
                             static_cast<Gdiplus::REAL>(textRect.right - textRect.left),
                             static_cast<Gdiplus::REAL>(textRect.bottom - textRect.top));
    DrawString(canvas, settings.normalFont, text, hot ? settings.hoverTextColour : settings.textColour, box, format);
}

void CCommonTooltipItem::OnMouseMove(POINT, HWND window) {
    // The point is ignored: the caller is expected to pass only moves that hit this row. Further
    // moves over a hovered or pressed row cost no repaint.
    if (hoverState != 0) return;
    hoverState = 1;
    RequestRepaint(window, bounds);
}

void CCommonTooltipItem::OnMouseDown(POINT, HWND window) {
    const int was = hoverState;
    hoverState = 2;
    // A row that was already hovered has its highlight on screen, so only a press without a
    // preceding move needs painting.
    if (was == 0) RequestRepaint(window, bounds);
}

void CCommonTooltipItem::OnMouseLeave(POINT, HWND window) {
    if (hoverState == 0) return;
    hoverState = 0;
    // An empty rectangle asks for a front buffer without highlights, which is what takes this
    // row's highlight away.
    RequestRepaint(window, RECT{});
}

void CCommonTooltipItem::OnClick(POINT point, HWND window, const TooltipSettings& settings) {
    // The button is up but the pointer is still on the row, so it goes back from pressed to
    // hovered.
    hoverState = 1;
    // Removing the row deletes this object: everything the sends need is
    // read first, and nothing of the row is used after the first send.
    const HWND notify = settings.notifyWindow;
    const UINT tooltipId = settings.tooltipId;
    // The id is copied because the row may be gone when the notice is sent. The notice lives on
    // this stack, so a receiver may use the pointer only while it handles the message.
    RowNotice notice{id, 0};
    if (::PtInRect(&deleteRect, point)) {
        ::SendMessageW(window, kMsgRemoveRow, notice.rowId, 0);
        if (notify) ::SendMessageW(notify, kNotifyRowDeleted, tooltipId, reinterpret_cast<LPARAM>(&notice));
        return;
    }
    // Text clicks count for link rows only; a plain row reacts to its delete icon and nothing
    // else.
    if (!::PtInRect(&textRect, point) || kind != kKindLink) return;
    // With the settings 1 and 3 the row is removed first, so the notify window hears of the click
    // when the list no longer holds the row. With other values the row stays.
    if (settings.itemClickDelete == 1 || settings.itemClickDelete == 3)
        ::SendMessageW(window, kMsgRemoveRow, notice.rowId, 0);
    if (notify) ::SendMessageW(notify, kNotifyLinkClicked, tooltipId, reinterpret_cast<LPARAM>(&notice));
}

bool CCommonTooltipItem::OnSetCursor(HWND window) {
    // Tests the text rectangle and not the bounds, so the delete icon of a link row does not get
    // the hand cursor.
    if (kind != kKindLink || !CursorInside(window, textRect)) return false;
    return SetHandCursor();
}

// ---------------------------------------------------------------------------
// Single text

SIZE CCommonTooltipSingle::Layout(HDC dc, const TooltipSettings& settings, const RECT& area) {
    bounds = RECT{};
    // The height 0 means no limit, so the text wraps at the given width and grows downwards. The
    // 12 pixels taken off are 8 on the left and 4 on the right: an area 200 wide wraps at 188.
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(area.left + 8), static_cast<Gdiplus::REAL>(area.top),
                                static_cast<Gdiplus::REAL>(area.right - area.left - 12), 0.0f);
    // Starts with no size, so empty text, a missing font or a failed one ends as bounds of 1 by 1.
    Gdiplus::RectF box(layout.X, layout.Y, 0.0f, 0.0f);
    if (!text.empty() && settings.normalFont) {
        Gdiplus::Graphics graphics(dc);
        const Gdiplus::Font font(dc, settings.normalFont);
        NearCentred format;
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        if (font.GetLastStatus() == Gdiplus::Ok)
            graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font, layout, &format, &box);
    }
    const int x = static_cast<int>(box.X);
    const int y = static_cast<int>(box.Y);
    const int w = static_cast<int>(box.Width);
    const int h = static_cast<int>(box.Height);
    // The casts cut off fractions and the extra pixel makes up for it: a measured width of 60.7
    // becomes 61. A box smaller than the measured one could wrap or clip the text when it is
    // drawn.
    bounds = RECT{x, y, x + w + 1, y + h + 1};
    return SIZE{w + 1, h + 1};
}

void CCommonTooltipSingle::Draw(const Canvas& canvas, TooltipSettings& settings) {
    if (!visible || IsEmpty(bounds)) return;
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(bounds.left), static_cast<Gdiplus::REAL>(bounds.top),
                             static_cast<Gdiplus::REAL>(bounds.right - bounds.left),
                             static_cast<Gdiplus::REAL>(bounds.bottom - bounds.top));
    DrawString(canvas, settings.normalFont, text, settings.textColour, box, NearCentred());
}

void CCommonTooltipSingle::OnClick(POINT, HWND, const TooltipSettings& settings) {
    // The point is not tested here; the caller decides that the click hit the text. Unlike a row,
    // the single text is not removed by a click.
    if (kind != kKindLink || !settings.notifyWindow) return;
    RowNotice notice{id, 0};
    ::SendMessageW(settings.notifyWindow, kNotifyLinkClicked, settings.tooltipId,
                   reinterpret_cast<LPARAM>(&notice));
}

bool CCommonTooltipSingle::OnSetCursor(HWND window) {
    if (kind != kKindLink || !CursorInside(window, bounds)) return false;
    return SetHandCursor();
}

// ---------------------------------------------------------------------------
// Row list

CCommonTooltipItem* CTooltipObjectList::FindRow(UINT id) const noexcept {
    // The type test keeps separators out of the id match and is what makes the cast to a row
    // valid.
    for (const auto& object : objects_)
        if (object->GetType() == CTooltipObject::kRow && object->GetID() == id)
            return static_cast<CCommonTooltipItem*>(object.get());
    return nullptr;
}

bool CTooltipObjectList::AddRow(const std::wstring& text, int kind, UINT id) {
    // Ids stay unique in the list, so FindRow and RemoveRow always mean one definite row.
    if (FindRow(id)) return false;
    objects_.push_back(std::make_unique<CCommonTooltipItem>(text, kind, id));
    return true;
}

bool CTooltipObjectList::AddSeparator() {
    // Refuses a separator at the start of the list or directly after another one.
    if (objects_.empty() || objects_.back()->GetType() == CTooltipObject::kSeparator) return false;
    objects_.push_back(std::make_unique<CTooltipSeparate>());
    return true;
}

bool CTooltipObjectList::RemoveRow(UINT id) {
    auto row = std::find_if(objects_.begin(), objects_.end(), [id](const std::unique_ptr<CTooltipObject>& o) {
        return o->GetType() == CTooltipObject::kRow && o->GetID() == id;
    });
    if (row == objects_.end()) return false;
    // For the last row there is no next object, and a separator in front of it is kept.
    const auto next = std::next(row);
    if (next != objects_.end() && (*next)->GetType() == CTooltipObject::kSeparator) {
        // Removing the first row takes the separator after it along, so the list does not begin
        // with one: A, separator, B becomes B.
        if (row == objects_.begin()) {
            objects_.erase(next);
        } else {
            const auto previous = std::prev(row);
            if ((*previous)->GetType() == CTooltipObject::kSeparator) objects_.erase(previous);
        }
    }
    objects_.erase(row);
    return true;
}

SIZE CTooltipObjectList::Layout(HDC dc, const TooltipSettings& settings, RECT area) {
    // A negative maximum is raised to 0 before the cast; as size_t it would turn into a huge
    // limit.
    const size_t limit = std::min(objects_.size(), static_cast<size_t>(std::max(settings.maxItemCount, 0)));
    size_t count = 0;
    int total = 0;
    auto it = objects_.begin();
    // Only rows count towards the limit, while separators add height. With a limit of 2 and rows
    // 24 high, the list A, separator, B, separator, C takes 24 + 5 + 24, plus 5 for the separator
    // handled below the loop, 58 in all, and C is hidden.
    for (; count < limit && it != objects_.end(); ++it) {
        CTooltipObject& object = **it;
        object.visible = true;
        const SIZE size = object.Layout(dc, settings, area);
        total += size.cy;
        area.top += size.cy;
        if (object.GetType() != CTooltipObject::kSeparator) ++count;
    }
    if (it != objects_.end() && (*it)->GetType() == CTooltipObject::kSeparator) {
        (*it)->visible = true;
        total += (*it)->Layout(dc, settings, area).cy;
        ++it;
    }
    // What the layout did not reach is hidden, so that a row placed by an
    // earlier, longer layout is neither drawn nor hit at its old place.
    for (; it != objects_.end(); ++it) {
        (*it)->visible = false;
        (*it)->hoverState = 0;
    }
    // Only the height is meaningful to the caller; the width is left at 0.
    return SIZE{0, total};
}

// Paints just the visible objects that meet the update rectangle. IntersectRect fails for an empty
// one, so that draws nothing.
void CTooltipObjectList::Draw(const Canvas& canvas, TooltipSettings& settings, const RECT& update) {
    for (const auto& object : objects_) {
        RECT meet{};
        if (object->visible && ::IntersectRect(&meet, &object->bounds, &update)) object->Draw(canvas, settings);
    }
}

// The list keeps ownership of the object returned. A caller that stores the pointer has to drop it
// before that row is removed or the list is cleared.
CTooltipObject* CTooltipObjectList::HitTest(POINT point) const noexcept {
    for (const auto& object : objects_)
        if (object->HitTest(point)) return object.get();
    return nullptr;
}

}  // namespace tooltip
