// The super tab control's painting: the strip, each tab by its state,
// flashing and fade, its image, text and close box, the add button, the
// border line and the highlighted empty part; and the hover fade on timer 1.
#include "tabs/super_tab_ctrl.h"

#include <algorithm>
#include <utility>

#include "core/string_copy.h"
#include "vuruzo/colorize.h"

namespace {

// The margin's order is left, top, right, bottom. A 100 x 30 rectangle at the origin with margins
// 4, 2, 4, 2 becomes 4, 2, 96, 28.
RECT Shrunk(const RECT& rc, const long* margin) {
    return RECT{rc.left + margin[0], rc.top + margin[1], rc.right - margin[2], rc.bottom - margin[3]};
}

// The image's natural size placed in the box by the two alignments (0 start,
// 1 centre, 2 end).
RECT Placed(const RECT& box, long width, long height, int alignX, int alignY) {
    // In a box from 0 to 60 an image 16 wide starts at 0, 22 or 44. The image is not scaled: one
    // 80 wide and centred starts at -10 and sticks out on both sides.
    long x = box.left, y = box.top;
    if (alignX == 1) x = box.left + (box.right - box.left - width) / 2;
    if (alignX == 2) x = box.right - width;
    if (alignY == 1) y = box.top + (box.bottom - box.top - height) / 2;
    if (alignY == 2) y = box.bottom - height;
    return RECT{x, y, x + width, y + height};
}

// Gdiplus::Rect takes a width and height where RECT has right and bottom edges.
Gdiplus::Rect ToGdiplus(const RECT& rc) {
    return Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

void FillRect(HDC dc, const RECT& rc, COLORREF colour) { WTL::CDCHandle(dc).FillSolidRect(&rc, colour); }

}  // namespace

// Nothing to do here: DrawAll fills the background itself in the client pass.
HRESULT CSuperTabCtrl::UIDrawBkGnd(HDC, RECT*) { return S_OK; }

HRESULT CSuperTabCtrl::UIDrawClient(HDC dc, RECT*) {
    DrawAll(dc, TRUE);
    return S_OK;
}

// While toggles are left, an odd count shows the highlight and an even one does not: from 4 the
// tab goes off, on, off, on. At 0 flashHighlight decides whether it stays lit.
bool CSuperTabCtrl::FlashShows(const CTabItem& tab) const noexcept {
    const long toggles = tab.flashTogglesLeft;
    return (toggles > 0 && toggles % 2 == 1) || (toggles <= 0 && tab.flashHighlight);
}

SIZE CSuperTabCtrl::CloseBoxFrame() const noexcept {
    CResImageObject* image = closeBox_.Raw();
    // A zero size stands for no image; CloseBoxRect turns it into an empty rectangle, which no
    // point hits.
    if (!image || !image->HasImage()) return SIZE{0, 0};
    const long w = static_cast<long>(image->GetWidth());
    const long h = static_cast<long>(image->GetHeight());
    const long shorter = std::min(w, h), longer = std::max(w, h);
    // Less than twice as long as wide: one frame; otherwise eight stacked.
    if (longer - shorter < shorter) return SIZE{w, h};
    // An image of 16 x 128 gives frames of 16 x 16. One of 16 x 31 is still a single frame, while
    // 16 x 32 already counts as stacked and gives 16 x 4.
    return SIZE{w, h / 8};
}

RECT CSuperTabCtrl::CloseBoxRect(const RECT& tab) const noexcept {
    const SIZE frame = CloseBoxFrame();
    if (frame.cx <= 0 || frame.cy <= 0) return RECT{};
    const long height = tab.bottom - tab.top;
    // With a 16 x 16 frame, a tab 40 high puts the box 12 - 7 = 5 below its top, and one 30 high
    // puts it at 7 - 7 = 0. A tab no higher than 16 starts it at its own top.
    const long top = tab.top + (height - frame.cx > 0 ? (height - frame.cx) / 2 - 7 : 0);
    return RECT{tab.right - closeButtonRight_ - frame.cx, top, tab.right - closeButtonRight_, top + frame.cy};
}

// Loads the image on first need and afterwards returns the one it has. A failed load is not
// remembered, so the next call tries again. The result belongs to closeBox_; callers only borrow
// it.
CResImageObject* CSuperTabCtrl::CloseBoxImage() {
    if (closeBox_.Raw() && closeBox_->HasImage()) return closeBox_.Raw();
    // The skin lookup goes through the window handle.
    if (!HasWindow()) return nullptr;
    // Not loaded yet: the class value of the applied skin.
    BSTR path = nullptr;
    if (SUCCEEDED(CUISkinHelper(m_hWnd, ClassName()).GetPathValue(L"CloseButtonIcon", CUISkinHelper::kPathValue,
                                                                  &path)) &&
        path) {
        // Takes over the returned string without copying it, so it is freed at the end of the
        // block.
        const _bstr_t held(path, false);
        if (closeBox_.Raw()) {
            closeBox_->SetSkinID(0);
            closeBox_.SetImage(held, true, true);
        }
    }
    return closeBox_.Raw() && closeBox_->HasImage() ? closeBox_.Raw() : nullptr;
}

// Tabs and the add button share this. Frame 0 is normal, 1 hot, 2 selected and 3 flashing; alpha
// below 1 is used for a fade.
void CSuperTabCtrl::DrawBackgroundFrame(HDC dc, const CSmartImage& image, const RECT& rect, int frame, float alpha) {
    Gdiplus::Graphics graphics(dc);
    image.DrawImage(graphics, ToGdiplus(rect), frame, alpha);
}

// Paints from back to front: background, border line, tabs, add button, highlighted empty part,
// drop marker. Without tabs nothing is painted, not even the background. With drawStates off, tabs
// are painted as if neither hot nor selected.
BOOL CSuperTabCtrl::DrawAll(HDC dc, BOOL drawStates) {
    if (m_tabs.empty() || !dc) return TRUE;
    RECT client{};
    GetStripRect(&client);
    if (!m_bNoBackground) FillRect(dc, client, m_bColorize ? UIColorize(m_clrBk) : m_clrBk);

    // 1 is the left edge, 2 the right, 3 the top and 4 the bottom, one pixel thick; other values
    // draw none. The line comes before the tabs, so they can cover it.
    if (borderLineType_ >= 1 && borderLineType_ <= 4) {
        RECT line = client;
        switch (borderLineType_) {
        case 1: line.right = line.left + 1; break;
        case 2: line.left = line.right - 1; break;
        case 3: line.bottom = line.top + 1; break;
        default: line.top = line.bottom - 1; break;
        }
        FillRect(dc, line, static_cast<COLORREF>(borderLineColor_));
    }

    // Right end of what has been drawn so far, where the empty part begins. It starts at the
    // strip's left edge in case no tab is in view.
    long lastRight = client.left;
    const auto draw = [&](int i) {
        CTabItem& tab = m_tabs[i];
        RECT rc{};
        GetTabRect(i, &rc);
        if (drawStates) {
            DrawItem(dc, i, tab, rc);
        } else {
            // The state is swapped out only for this one call and put back afterwards. Flashing
            // and a running fade still show, as they are kept in other fields.
            const long state = std::exchange(tab.state, CTabItem::kNormal);
            DrawItem(dc, i, tab, rc);
            tab.state = state;
        }
        if (RectInsideRect(tab.rect)) lastRight = std::max(lastRight, tab.rect.right);
    };
    // Clamped to the list, so a negative or too large pinned count does no harm.
    const int pinned = std::min(std::max(m_pinnedCount, 0), GetCount());
    for (int i = 0; i < pinned; ++i) draw(i);
    // Pinned tabs have been drawn above, so the scrolling ones start behind them. With 2 pinned
    // and a visible range of 4 to 7, tabs 0, 1 and 4 to 7 are drawn.
    for (int i = std::max(m_firstVisible, pinned); i <= m_lastVisible && i < GetCount(); ++i) draw(i);

    if (hasAddButton_) {
        DrawAddButton(dc);
        if (RectInsideRect(addButton_.rect)) lastRight = addButton_.rect.right;
    }

    if (highlightEmpty_) {
        if (!highlightBack_.HasImage()) highlightBack_.SetImage(kHighlightBackImage, false, false);
        const SIZE piece = highlightBack_.GetSingleImageSize();
        // A piece without width would never advance the loop below.
        if (piece.cx > 0) {
            Gdiplus::Graphics graphics(dc);
            const long top = client.top + 1, bottom = client.bottom - 1;
            // Lays pieces side by side, the last one narrowed. With lastRight 100, a client edge
            // at 200 and pieces 40 wide, they span 101 to 141, 141 to 181 and 181 to 199. The
            // pixel left free at the top, bottom and right keeps the border line visible.
            for (long x = lastRight + 1; x < client.right - 1; x += piece.cx) {
                const long right = std::min(x + piece.cx, client.right - 1);
                highlightBack_.DrawImage(graphics, Gdiplus::Rect(x, top, right - x, bottom - top), 0, 1.0f);
            }
        }
    }
    DrawDropMarker(dc);
    return TRUE;
}

void CSuperTabCtrl::DrawItem(HDC dc, int index, CTabItem& tab, const RECT& rect) {
    // A tab that fails the test is left out altogether; there are no partly drawn tabs.
    if (!RectInsideRect(tab.rect)) return;
    WTL::CDCHandle handle(dc);
    // Restores the font, text colour and background mode when the method returns.
    WTL::CSaveDC saved(handle);

    // Background by state, flashing and fade.
    const bool flash = FlashShows(tab);
    const bool fading = tab.fadeState != CTabItem::kFadeNone;
    int frame = 0;
    float alpha = 1.0f;
    // Flashing outranks selection, and selection outranks hover. A tab fading out is already in
    // the normal state but still uses the hot frame, with its alpha falling, so the highlight
    // dissolves instead of vanishing.
    if (flash) {
        frame = 3;
    } else if (tab.state == CTabItem::kSelected) {
        frame = 2;
    } else {
        frame = tab.state == CTabItem::kHot || fading ? 1 : 0;
        alpha = fading ? tab.fadeAlpha : 1.0f;
    }
    if (tabBackground_.HasImage()) {
        RECT back = rect;
        CResImageObject* splitter = splitter_.Raw();
        // Only the tab at the strip's very left gets the splitter; its background then starts one
        // pixel further right.
        if (tab.rect.left == 0 && splitter && splitter->HasImage()) {
            core::DrawImageAt(dc, splitter->GetImage(), rect.left, rect.top);
            back.left += 1;
        }
        // Without a background image only hot and selected tabs are filled; the others show the
        // strip's background, and fades have no effect.
        DrawBackgroundFrame(dc, tabBackground_, back, frame, alpha);
    } else if (tab.state == CTabItem::kHot || tab.state == CTabItem::kSelected) {
        FillRect(dc, rect, m_bColorize ? UIColorize(hotFill_) : hotFill_);
    }

    // Content.
    RECT content = Shrunk(rect, margin_);
    content.top += marginY_;
    content.bottom -= marginY_;
    if (m_uTextFormat & DT_RIGHT)
        content.right -= m_nTextStartX;
    else
        content.left += m_nTextStartX;
    if (m_uTextFormat & DT_BOTTOM)
        content.bottom -= m_nTextStartY;
    else
        content.top += m_nTextStartY;

    RECT imageRect{};
    bool hasImage = false;
    if (CResImageObject* image = tab.image.Raw(); image && image->HasImage()) {
        imageRect = Placed(content, static_cast<long>(image->GetWidth()), static_cast<long>(image->GetHeight()),
                           imageAlignX_, imageAlignY_);
        core::DrawImageAt(dc, image->GetImage(), imageRect.left, imageRect.top);
        hasImage = true;
    }

    if (!imageOnly_) {
        COLORREF colour = m_clrText;
        // Flashing wins over selection here too. For the selected tab 0xFFFFFF means no colour of
        // its own, so m_clrText stays in use.
        if (useMultiTextColor_) {
            if (flash)
                colour = static_cast<COLORREF>(highlightTextColor_);
            else if (tab.IsSelected() && selectedTextColor_ != 0xFFFFFF)
                colour = static_cast<COLORREF>(selectedTextColor_);
        }
        RECT text{hasImage ? imageRect.right + 3 : content.left, content.top, content.right - 1, content.bottom};
        if (!tab.IsSelected()) text.top += selectedTextStartY_;
        // The room is kept on tabs whose box is hidden at the moment too, so the caption does not
        // shift when the box appears.
        if (hasCloseBox_) text.right -= CloseBoxFrame().cx + closeButtonRight_;
        const wchar_t* caption = core::OrEmpty(tab.text);
        if (m_bGlowText) {
            Gdiplus::Graphics graphics(dc);
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            LOGFONTW lf{};
            ::GetObjectW(GetCurrentFont(), sizeof(lf), &lf);
            Gdiplus::FontFamily family(lf.lfFaceName);
            const INT style = (lf.lfWeight >= FW_BOLD ? Gdiplus::FontStyleBold : 0) |
                              (lf.lfItalic ? Gdiplus::FontStyleItalic : 0);
            // A negative lfHeight is the character height, so -14 gives 14; a positive one is used
            // as it is, and 0, the font mapper's default, becomes 12.
            const float size = static_cast<float>(lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight ? lf.lfHeight : 12));
            Gdiplus::StringFormat format;
            format.SetTrimming(static_cast<Gdiplus::StringTrimming>(3));
            format.SetFormatFlags(0x2000);
            format.SetLineAlignment(static_cast<Gdiplus::StringAlignment>(1));
            format.SetAlignment(static_cast<Gdiplus::StringAlignment>((m_uTextFormat & DT_CENTER) ? 1 : 0));
            Gdiplus::GraphicsPath path;
            path.AddString(caption, -1, &family, style, size, ToGdiplus(text), &format);
            // The halo: the outline drawn on a third-size bitmap and drawn
            // back enlarged, then the letters over it.
            const int w = std::max<int>(1, (text.right - text.left) / 3 + 2);
            // A text 90 x 30 gets a bitmap of 32 x 12, drawn back at 96 x 36. The lower bound of 1
            // keeps the bitmap valid when margins and close box leave the text no room.
            const int h = std::max<int>(1, (text.bottom - text.top) / 3 + 2);
            Gdiplus::Bitmap halo(w, h, PixelFormat32bppARGB);
            {
                Gdiplus::Graphics small(&halo);
                small.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
                // Scales to a third and moves the text's corner to the bitmap's origin: with
                // text.left at 30, x = 60 lands on 10.
                Gdiplus::Matrix scale(1.0f / 3, 0, 0, 1.0f / 3, -text.left / 3.0f, -text.top / 3.0f);
                small.SetTransform(&scale);
                // The transform applies to the pen as well: 6 wide is 2 pixels in the bitmap and 6
                // again once enlarged.
                Gdiplus::Pen pen(Gdiplus::Color(160, 255, 255, 255), 6.0f);
                small.DrawPath(&pen, &path);
                Gdiplus::SolidBrush white(Gdiplus::Color(160, 255, 255, 255));
                small.FillPath(&white, &path);
            }
            // Three times the bitmap's size from the same corner undoes the scaling, so the halo
            // lines up with the letters filled from the same path.
            graphics.DrawImage(&halo, Gdiplus::Rect(text.left, text.top, w * 3, h * 3));
            Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
            graphics.FillPath(&brush, &path);
        } else {
            handle.SetBkMode(TRANSPARENT);
            handle.SetTextColor(colour);
            handle.SelectFont(GetCurrentFont());
            ::DrawTextW(dc, caption, -1, &text, m_uTextFormat);
        }
    }

    if (hasCloseBox_) DrawCloseBox(dc, index, tab);
}

void CSuperTabCtrl::DrawCloseBox(HDC dc, int index, const CTabItem& tab) {
    if (!CloseBoxShown(tab)) return;
    CResImageObject* image = CloseBoxImage();
    if (!image) return;
    const SIZE frame = CloseBoxFrame();
    const RECT box = CloseBoxRect(tab.rect);
    if (::IsRectEmpty(&box)) return;
    // closeIndex_ names the one box under the pointer or pressed; boxes on other tabs use frame 0.
    const int state = index == closeIndex_ ? closeState_ : 0;
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    // Frames are stacked downwards, so state 2 with frames 16 high is copied from y = 32.
    graphics.DrawImage(image->GetImage(), ToGdiplus(box), 0, state * frame.cy, frame.cx, frame.cy, Gdiplus::UnitPixel);
}

void CSuperTabCtrl::DrawAddButton(HDC dc) {
    const CTabItem& button = addButton_;
    // The rectangle is empty as long as the button has no place in the strip.
    if (::IsRectEmpty(&button.rect)) return;
    const bool fading = button.fadeState != CTabItem::kFadeNone;
    if (addButtonBackground_.HasImage()) {
        // The tab frames without the flashing one; as with tabs, a fade out keeps the hot frame
        // while its alpha falls.
        const int frame = button.state == CTabItem::kSelected ? 2 : (button.state == CTabItem::kHot || fading) ? 1 : 0;
        const float alpha = button.state != CTabItem::kSelected && fading ? button.fadeAlpha : 1.0f;
        DrawBackgroundFrame(dc, addButtonBackground_, button.rect, frame, alpha);
    } else if (button.state == CTabItem::kHot) {
        FillRect(dc, button.rect, m_bColorize ? UIColorize(hotFill_) : hotFill_);
    }
    if (CResImageObject* image = button.image.Raw(); image && image->HasImage()) {
        RECT box = Shrunk(button.rect, margin_);
        box.left += m_nTextStartX;
        box.top += m_nTextStartY;
        const RECT at = Placed(box, static_cast<long>(image->GetWidth()), static_cast<long>(image->GetHeight()),
                               imageAlignX_, imageAlignY_);
        core::DrawImageAt(dc, image->GetImage(), at.left, at.top);
    }
}

// ---------------------------------------------------------------------------
// The hover fade

bool CSuperTabCtrl::StepFade(CTabItem& tab) noexcept {
    // True means the item changed and needs a repaint, the last step included; an item at rest
    // gives false. The alpha is held between 0 and 1: with a step of 0.3, 0.9 would become 1.2 and
    // ends at 1.
    if (tab.fadeState == CTabItem::kFadeIn) {
        tab.fadeAlpha += kFadeStep;
        if (tab.fadeAlpha >= 1.0f) {
            tab.fadeAlpha = 1.0f;
            tab.fadeState = CTabItem::kFadeNone;
        }
        return true;
    }
    if (tab.fadeState == CTabItem::kFadeOut) {
        tab.fadeAlpha -= kFadeStep;
        if (tab.fadeAlpha <= 0.0f) {
            tab.fadeAlpha = 0.0f;
            tab.fadeState = CTabItem::kFadeNone;
        }
        return true;
    }
    return false;
}

void CSuperTabCtrl::StartFade(int index, bool fadeIn) {
    CTabItem* tab = index == kAddButtonIndex ? &addButton_ : IsValidIndex(index) ? &m_tabs[index] : nullptr;
    if (!tab) return;
    tab->fadeState = fadeIn ? CTabItem::kFadeIn : CTabItem::kFadeOut;
    tab->fadeStart = fadeIn ? 0 : ::GetTickCount();
    // One timer serves all items and is started only when none runs. If SetTimer fails the flag
    // stays false, and the next fade tries again.
    if (!fadeTimer_ && HasWindow()) fadeTimer_ = ::SetTimer(m_hWnd, kFadeTimer, kFadePeriodMs, nullptr) != 0;
}

// Advances all fades by one step. An item reaching its end is still repainted but no longer counts
// as running, so the timer stops on the tick that finishes the last fade.
void CSuperTabCtrl::FadeTick() {
    bool running = false;
    const auto step = [&](CTabItem& tab) {
        if (!StepFade(tab)) return;
        RedrawItem(tab);
        running = running || tab.fadeState != CTabItem::kFadeNone;
    };
    for (CTabItem& tab : m_tabs) step(tab);
    step(addButton_);
    if (!running && fadeTimer_) {
        if (HasWindow()) ::KillTimer(m_hWnd, kFadeTimer);
        // Cleared even without a window, so that a later StartFade can set the timer again.
        fadeTimer_ = false;
    }
}
