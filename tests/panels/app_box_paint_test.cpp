// The application-centre box's layout, painting (sampled through
// WM_PRINTCLIENT), blinking on timer 8888, the wheel, clearing, the tool
// list of its tooltip, and the GDI objects and windows of many cycles.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_box_test_support.h"
#include "core/core_services.h"
#include "support/gdi_counter.h"

namespace {

using abtest::AppBoxTest;
using abtest::C;
using abtest::Tools;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::Int;
using testsupport::SolidImage;

// The solid colours differ from one another, so a sampled pixel tells which image was drawn there
// last.
constexpr COLORREF kIcon = RGB(0, 0, 255);
constexpr COLORREF kChoose = RGB(0, 200, 0);
constexpr COLORREF kEdit = RGB(255, 0, 0);
constexpr COLORREF kDelete = RGB(200, 0, 200);
constexpr COLORREF kNew = RGB(255, 160, 0);
// The captures that pass this colour start filled with it. No test image uses it, so a pixel still
// holding it shows that the box painted nothing there.
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

// The expected numbers follow from a width of 8 px less than the box, shared equally by the
// columns. For 200 px and three columns the pitch is 192 / 3 = 64, and the gap is half of what the
// 44 px icon leaves: (64 - 44) / 2 = 10. Each row of items adds 80 px of content, so ten items in
// three columns make four rows, 320 px. A single item gets one column even where two would fit,
// hence its gap of (120 - 44) / 2 = 38.
TEST_F(AppBoxTest, TheGridFollowsTheWidthAndTheItemCount) {
    struct Row {
        int width, height, items;
        int columns, gap, content, thumb;
    } rows[] = {
        {67, 200, 1, 0, 0, 0, 0},      // 59 px available: no column
        {128, 200, 1, 1, 38, 80, 0},   // everything fits: no thumb
        {128, 200, 3, 2, 8, 160, 0},
        {200, 200, 10, 3, 10, 320, 108},  // track 186: 186 * 186 / 320
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.items);
        C* box = MakeBox({0, 0, row.width, row.height});
        ASSERT_TRUE(box);
        AddMany(box, row.items);
        ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
        EXPECT_EQ(box->Columns(), row.columns);
        EXPECT_EQ(box->HorizontalGap(), row.gap);
        EXPECT_EQ(box->ContentHeight(), row.content);
        EXPECT_EQ(box->ThumbRect().bottom - box->ThumbRect().top, row.thumb);
        // The track starts at y 1 and ends 13 px above the lower edge: 187 - 1 gives the 186 px
        // used for the thumb in a 200 px box.
        EXPECT_EQ(box->TrackRect().bottom, row.height - 13);
        Destroy(box);
    }
}

// The sample points are chosen so that overlapping images can be told apart. The mark starts at
// (28, -5) from the icon and the buttons at (30, -7). Thus (29, -3) lies left of a button and can
// only show the mark, while (31, -6) lies above the mark and can only show a button.
TEST_F(AppBoxTest, IconsTitlesAndButtonsSitAtTheirOrigins) {
    SolidImage icon(L"ab_icon", 44, 44, kIcon);
    SolidImage edit(L"ab_edit", 19, 19, kEdit);
    SolidImage remove(L"ab_del", 19, 19, kDelete);
    SolidImage mark(L"ab_new", 20, 15, kNew);
    ASSERT_TRUE(icon.Saved() && edit.Saved() && remove.Saved() && mark.Saved());
    C* box = MakeBox({0, 0, 128, 200});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"EditeStateImage", Bstr(edit.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"CloseButtonlImage", Bstr(remove.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"NewItemIconImage", Bstr(mark.Path())), S_OK);
    // Only the middle item refuses deletion; the delete mode further down depends on that
    // difference.
    for (int i = 0; i < 3; ++i)
        Add(box, i + 1, L"Title", 1, [&](Bag& b) {
            b.Set(L"strImage", Bstr(icon.Path())).Set(L"bNewItem", Int(1)).Set(L"bCannotDel", Int(i == 1));
        });
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    // Two columns, gap 8: icons at (12, 9) and (72, 9), then (12, 89).
    const POINT origins[] = {{12, 9}, {72, 9}, {12, 89}};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(box->IconOrigin(p).x, origins[p - 1].x);
        EXPECT_EQ(box->IconOrigin(p).y, origins[p - 1].y);
    }
    Capture shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    for (const POINT& o : origins) {
        EXPECT_EQ(shot.At(o.x, o.y + 20), kIcon);
        // Row 43 is the icon's last and row 44 the first below it, so the pair fixes both the
        // height and the vertical position.
        EXPECT_EQ(shot.At(o.x + 20, o.y + 43), kIcon);
        EXPECT_EQ(shot.At(o.x + 20, o.y + 44), kFill) << "44 high";
        EXPECT_EQ(shot.At(o.x + 29, o.y - 3), kNew) << "the new mark at (28, -5)";
        // The title in black under the icon.
        EXPECT_GT(shot.Count(RGB(0, 0, 0), RECT{o.x - 5, o.y + 47, o.x + 49, o.y + 63}), 0);
    }
    // Edit mode: the edit button on every item instead of the mark.
    ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnEdit", Int(1)); }), S_OK);
    shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    for (const POINT& o : origins) EXPECT_EQ(shot.At(o.x + 31, o.y - 6), kEdit);
    // Delete mode: the delete button only where the item may be deleted.
    ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnDelete", Int(1)); }), S_OK);
    shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    // The mode command named only the delete entry, so this also shows that delete mode takes the
    // place of the edit mode set before.
    EXPECT_EQ(shot.At(origins[0].x + 31, origins[0].y - 6), kDelete);
    EXPECT_EQ(shot.At(origins[1].x + 29, origins[1].y - 3), kNew) << "not deletable: the mark instead";
    EXPECT_EQ(shot.At(origins[2].x + 31, origins[2].y - 6), kDelete);

    // Too narrow for a column: nothing is drawn.
    SetWindowPos(box->m_hWnd, nullptr, 0, 0, 67, 200, SWP_NOZORDER | SWP_NOMOVE);
    // No relayout command is run after the resize; the box has to work out for itself that 67 - 8
    // = 59 px holds no column. Comparing the fill count with the whole area catches a stray pixel
    // anywhere.
    shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.Count(kFill), shot.width * shot.height);
}

TEST_F(AppBoxTest, ABadgeNumberIsWhiteAndCentredInItsBox) {
    C* box = MakeBox({0, 0, 128, 200});
    ASSERT_TRUE(box);
    // The empty title leaves the number as the only text, which the count of white pixels at the
    // end relies on.
    ASSERT_EQ(Add(box, 1, L""), S_OK);
    ASSERT_EQ(Run(box, C::kCmdSetMsgCount, [](Bag& b) { b.Set(L"nID", I4(1)).Set(L"nMsgCount", I4(7)); }), S_OK);
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    // A black fill keeps the background from being counted as white.
    const Capture shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, RGB(0, 0, 0));
    const POINT o = box->IconOrigin(1);
    // The text's own measure, as the box makes it, decides the box.
    HDC screen = GetDC(nullptr);
    // Face, height and weight must match what the box uses for the number, or the measured
    // rectangle would not be where the number is drawn.
    CResFontHelper font(L"Tahoma", -10, 400);
    const HGDIOBJ old = SelectObject(screen, font.GetFont());
    RECT measure{0, 0, 0, 0};
    DrawTextW(screen, L"7", 1, &measure, C::kBadgeMeasure);
    // The DC gets its own font back before it is released, so the helper's font is no longer
    // selected anywhere when the helper goes out of scope.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The measuring rectangle starts at (0, 0), so its right and bottom are the text's width and
    // height. Centring rounds down: a text 6 px wide would start (17 - 6) / 2 = 5 px into the box.
    const int tw = measure.right, th = measure.bottom;
    // Without the badge image the box is 17 x 17 at (x + 31, y - 7).
    const RECT text{o.x + 31 + (17 - tw) / 2, o.y - 7 + (17 - th) / 2, o.x + 31 + (17 - tw) / 2 + tw,
                    o.y - 7 + (17 - th) / 2 + th + 2};
    EXPECT_GT(shot.Count(RGB(255, 255, 255), text), 0);
    EXPECT_EQ(shot.Count(RGB(255, 255, 255)), shot.Count(RGB(255, 255, 255), text)) << "nothing white elsewhere";
}

// The theme's badge and mobile mark: drawn at their natural size (16 x 14),
// the badge at (x + 31, y - 5) and the mobile mark at (x + 31, y + 28).
TEST_F(AppBoxTest, TheThemesBadgeAndMobileMarkSitAtTheirNaturalSize) {
    // The theme is applied before the boxes are made, so both rows run with its images.
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    constexpr COLORREF kBadge = RGB(210, 70, 60);    // appcenter\app_digbk.png
    constexpr COLORREF kMobile = RGB(70, 170, 90);   // appcenter\app_mobile.png
    struct Row {
        const char* what;
        long msgCount, mobile;
        COLORREF colour;
        int dx, dy;
    } rows[] = {
        {"badge", 7, 0, kBadge, 31, -5},
        {"mobile mark", 0, 1, kMobile, 31, 28},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        C* box = MakeBox({0, 0, 128, 200});
        ASSERT_TRUE(box);
        ASSERT_EQ(Add(box, 1, L"", 1, [&](Bag& b) { b.Set(L"bMobileApp", Int(row.mobile)); }), S_OK);
        ASSERT_EQ(Run(box, C::kCmdSetMsgCount,
                      [&](Bag& b) { b.Set(L"nID", I4(1)).Set(L"nMsgCount", I4(row.msgCount)); }),
                  S_OK);
        ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
        const Capture shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
        const POINT o = box->IconOrigin(1);
        const RECT image{o.x + row.dx, o.y + row.dy, o.x + row.dx + 16, o.y + row.dy + 14};
        // The point is near the left edge at half height, away from the middle where the badge's
        // number stands.
        EXPECT_EQ(shot.At(image.left + 3, image.top + 7), row.colour);
        // More than half of the 224 pixels is enough, which leaves room for the number and for
        // edges that are not in the plain colour.
        EXPECT_GT(shot.Count(row.colour, image), 16 * 14 / 2);
        EXPECT_EQ(shot.Count(row.colour), shot.Count(row.colour, image)) << "nothing of it elsewhere";
        // The mobile row sets a message count of 0, so this also checks that a zero count draws no
        // badge.
        EXPECT_EQ(shot.Count(row.colour == kBadge ? kMobile : kBadge), 0) << "only the one mark";
        if (row.msgCount) {
            // The number in white inside the badge.
            const RECT inner{image.left + 3, image.top + 3, image.right - 3, image.bottom - 3};
            EXPECT_GT(shot.Count(RGB(255, 255, 255), inner), 0);
        }
        Destroy(box);
    }
    // The theme is not tied to one box, so it is not left in force for later tests; the plain
    // badge test expects the 17 x 17 box used without a badge image.
    UIApplySkin(nullptr);
}

// The layout of the thumb does not depend on the second image: its width and position are checked
// in both passes, and only the painting differs.
TEST_F(AppBoxTest, TheThumbIsDrawnOnlyWithBothImages) {
    SolidImage bar(L"ab_bar", 6, 20, RGB(10, 20, 30));
    SolidImage hot(L"ab_barhot", 6, 20, RGB(40, 50, 60));
    ASSERT_TRUE(bar.Saved() && hot.Saved());
    for (bool withSelected : {false, true}) {
        SCOPED_TRACE(withSelected);
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 200, 200});
        bag.Set(L"ScrollBarImage", Bstr(bar.Path()));
        if (withSelected) bag.Set(L"ScrollBarSelectedImage", Bstr(hot.Path()));
        C* box = Make(bag);
        ASSERT_TRUE(box);
        // The width comes from the 6 px wide bar image, and the thumb then keeps 2 px from the
        // right edge.
        EXPECT_EQ(box->ScrollBarWidth(), 6);
        AddMany(box, 10);
        ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
        const RECT thumb = box->ThumbRect();
        EXPECT_EQ(thumb.right - thumb.left, 6);
        EXPECT_EQ(thumb.left, 200 - 6 - 2);
        const Capture shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
        // The image is only 20 px high, so colour 50 px down the 108 px thumb can come only from
        // stretching. It is the normal image's colour; the selected image must be present but is
        // not the one shown here.
        EXPECT_EQ(shot.At(thumb.left + 3, thumb.top + 50), withSelected ? RGB(10, 20, 30) : kFill)
            << "stretched over the thumb";
        EXPECT_EQ(shot.At(thumb.left + 3, thumb.bottom + 2), kFill);
        Destroy(box);
    }
}

// Ticks are sent straight to the window, so the result does not depend on real time. The
// background shows on ticks 2, 4, 6, 8, 10 and 12, and the thirteenth removes the records and the
// timer.
TEST_F(AppBoxTest, BlinkShowsTheBackgroundOnEvenTicksAndEndsAfterTheThirteenth) {
    SolidImage choose(L"ab_choose", 58, 76, kChoose);
    ASSERT_TRUE(choose.Saved());
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"ItemChooseBackgroundImage", Bstr(choose.Path())), S_OK);
    AddMany(box, 4);
    ASSERT_EQ(Blink(box, {101, 999, 103}), S_OK);
    ASSERT_EQ(box->BlinkRecords().size(), 2u) << "the absent id is skipped";
    // The ids start at 100, so 101 and 103 are at positions 2 and 4, one in each row of the
    // three-column grid.
    const POINT a = box->IconOrigin(2), b = box->IconOrigin(4);
    for (int tick = 1; tick <= 13; ++tick) {
        SCOPED_TRACE(tick);
        Tick(box);
        const Capture shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
        const bool shows = tick % 2 == 0 && tick <= 12;
        // The point (-6, -6) is outside the icon and the title, whose left edge is at -5, so only
        // the blink background can colour it.
        EXPECT_EQ(shot.At(a.x - 6, a.y - 6) == kChoose, shows);
        EXPECT_EQ(shot.At(b.x - 6, b.y - 6) == kChoose, shows);
        EXPECT_EQ(shot.At(box->IconOrigin(1).x - 6, box->IconOrigin(1).y - 6), kFill);
    }
    EXPECT_TRUE(box->BlinkRecords().empty());
    // KillTimer returns FALSE when the window has no timer of that id, which makes it a test for
    // the timer's absence.
    EXPECT_FALSE(KillTimer(box->m_hWnd, C::kBlinkTimer)) << "the timer is gone";

    // An empty vector stops a running blink.
    ASSERT_EQ(Blink(box, {100}), S_OK);
    ASSERT_EQ(box->BlinkRecords().size(), 1u);
    EXPECT_EQ(Blink(box, {}), S_FALSE);
    EXPECT_TRUE(box->BlinkRecords().empty());
    EXPECT_FALSE(KillTimer(box->m_hWnd, C::kBlinkTimer));
}

TEST_F(AppBoxTest, TheWheelMovesByWholeNotchesAndClearingEmptiesEverything) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    AddMany(box, 10);
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    // These are the figures of the ten-item row in the grid test; the expected positions below are
    // computed from them.
    const int track = 186, content = 320, thumb = 108;
    const short deltas[] = {-240, -120, 60, 240};
    for (short delta : deltas) {
        SCOPED_TRACE(delta);
        const int before = box->ThumbRect().top;
        const int offset = box->ScrollOffset();
        SendMessageW(box->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
        const int notches = std::abs(delta) / 120;
        if (notches == 0) {
            EXPECT_EQ(box->ThumbRect().top, before) << "below one notch nothing moves";
            continue;
        }
        // One notch is a quarter of the track, 186 / 4 = 46 px. From offset 0, -240 asks for 92,
        // which puts the thumb at 1 + 92 * 186 / 320 = 54. The next -120 would put it at 80 and is
        // held at 1 + 186 - 108 = 79.
        const int wanted = offset + (delta > 0 ? -1 : 1) * notches * (track / 4);
        const int top = std::max(1, std::min(1 + wanted * track / content, 1 + track - thumb));
        EXPECT_EQ(box->ThumbRect().top, top);
        EXPECT_EQ(box->ThumbRect().bottom - box->ThumbRect().top, thumb);
        // The offset is worked back from the thumb's whole pixel, so rounding carries into the
        // next step: the thumb at 54 gives 53 * 320 / 186 = 91, not 92, and the next notch starts
        // there.
        EXPECT_EQ(box->ScrollOffset(), (top - 1) * content / track);
    }
    // Far down: the thumb stops at the track bottom.
    SendMessageW(box->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-1200)), 0);
    EXPECT_EQ(box->ThumbRect().bottom, box->TrackRect().bottom);

    // Emptying the update region first means that any region found after the clear was made by the
    // clear itself.
    ValidateRect(box->m_hWnd, nullptr);
    ASSERT_EQ(Run(box, C::kCmdClear), S_OK);
    EXPECT_TRUE(box->Items().empty());
    EXPECT_EQ(box->ThumbRect().bottom, box->ThumbRect().top) << "an empty thumb";
    EXPECT_TRUE(GetUpdateRect(box->m_hWnd, nullptr, FALSE)) << "the box is repainted";
    const auto tools = Tools(box->ToolTipWindow());
    ASSERT_EQ(tools.size(), 1u) << "only the close tip";
    EXPECT_EQ(tools[0].rect.left, 200 - 25);
    EXPECT_EQ(tools[0].rect.top, 200 - 21);
}

// A titled item has two tools, title then icon, and the close tip comes last. A button, when a
// mode shows one, follows the icon of its item, so the indices below depend on this order.
TEST_F(AppBoxTest, ToolsCoverVisibleTitlesIconsAndButtons) {
    C* box = MakeBox({0, 0, 200, 140});
    ASSERT_TRUE(box);
    // Three columns; rows at icon y 9, 89 and 169 (below the edge).
    AddMany(box, 5);
    Add(box, 200, L"");  // no title: no tools of its own
    // The first six items fill two rows of three, so these three land in the third row, wholly
    // below the 140 px edge.
    for (long id : {300, 301, 302}) Add(box, id, L"Below");
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    ASSERT_TRUE(box->ToolTipWindow());
    // The expected tips are read from the same string table by key, so the test is not bound to
    // one language.
    const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    const std::wstring close = core::LoadStringByKey(table, C::kCloseTipKey).GetString();
    const int visible = 5;  // titled items in the two rows that show
    auto tools = Tools(box->ToolTipWindow());
    ASSERT_EQ(tools.size(), static_cast<size_t>(2 * visible + 1));
    EXPECT_EQ(tools.back().text, close);
    EXPECT_EQ(tools[0].text, L"App 0");
    const POINT o = box->IconOrigin(1);
    EXPECT_EQ(tools[0].rect.left, o.x - 5);
    EXPECT_EQ(tools[0].rect.top, o.y + 47);
    EXPECT_EQ(tools[1].rect.left, o.x);
    EXPECT_EQ(tools[1].rect.bottom, o.y + 44);
    // The second row's titles cross the bottom edge and are cut there.
    EXPECT_EQ(tools[6].rect.top, 89 + 47);
    // Uncut, the title would reach 89 + 63 = 152. Index 6 is the fourth item's title, after two
    // tools for each of the first three.
    EXPECT_EQ(tools[6].rect.bottom, 140);
    // The loop stops before the last tool, the close tip, which does not belong to an item.
    for (size_t i = 0; i + 1 < tools.size(); ++i) EXPECT_LE(tools[i].rect.bottom, 140) << i;
    for (const auto& tool : tools) EXPECT_NE(tool.text, L"Below");

    struct Mode {
        const wchar_t* entry;
        const wchar_t* key;
    } modes[] = {{L"bSetOnEdit", C::kShortcutTipKey}, {L"bSetOnDelete", C::kDeleteTipKey}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(static_cast<const char*>(_bstr_t(mode.entry)));
        ASSERT_EQ(Run(box, C::kCmdSetMode, [&](Bag& b) { b.Set(mode.entry, Int(1)); }), S_OK);
        tools = Tools(box->ToolTipWindow());
        // Five titled items with three tools each, one button for the untitled item and the close
        // tip make 17. The second mode gives the same number because it replaces the first instead
        // of adding its buttons.
        ASSERT_EQ(tools.size(), static_cast<size_t>(3 * visible + 1 + 1)) << "the untitled item has its button";
        EXPECT_EQ(tools[2].text, std::wstring(core::LoadStringByKey(table, mode.key).GetString()));
        EXPECT_EQ(tools[2].rect.left, o.x + 30);
        EXPECT_EQ(tools[2].rect.top, o.y - 7);
    }
}

// Top-level windows of this process (other test processes share the display).
BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    // The count parameter carries the address of the caller's int through EnumWindows.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<int*>(count);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

// Two kinds of cycle are measured: item and paint work inside one box, then the making and
// destroying of whole boxes. Each repeats often enough that one object lost per cycle stands out
// clearly from the allowance.
TEST_F(AppBoxTest, ManyCyclesLeaveNoGdiObjectsOrWindowsBehind) {
    SolidImage icon(L"ab_cycle", 44, 44, kIcon);
    ASSERT_TRUE(icon.Saved());
    const auto topLevel = [] {
        int count = 0;
        EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
        return count;
    };
    // Warm-up: the first boxes fill the system's caches.
    for (int i = 0; i < 3; ++i) {
        C* warm = MakeBox({0, 0, 200, 200});
        ASSERT_TRUE(warm);
        AddMany(warm, 3);
        Run(warm, C::kCmdRelayout);
        CapturePrintClient(warm->m_hWnd);
        Destroy(warm);
        // Pending messages are handled before anything is counted, so work still queued by a
        // destroyed box does not blur the baseline.
        testsupport::PumpPending();
    }
    // Both baselines are taken after the icon file is written and before the measured box exists,
    // so that box must be completely gone by the first check.
    testsupport::GdiObjectCounter gdi;
    const int windows = topLevel();
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    for (int i = 0; i < 1000; ++i) {
        Add(box, i, L"Cycle", 1, [&](Bag& b) { b.Set(L"strImage", Bstr(icon.Path())).Set(L"bNewItem", Int(1)); });
        Run(box, C::kCmdSetMsgCount, [&](Bag& b) { b.Set(L"nID", I4(i)).Set(L"nMsgCount", I4(3)); });
        Run(box, C::kCmdRelayout);
        // Painting on each tenth cycle still gives 100 paints with icon, mark and badge, while the
        // other steps run 1000 times.
        if (i % 10 == 0) CapturePrintClient(box->m_hWnd);
        Run(box, C::kCmdClear);
    }
    Destroy(box);
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    for (int i = 0; i < 100; ++i) {
        C* made = MakeBox({0, 0, 200, 200});
        ASSERT_TRUE(made);
        AddMany(made, 2);
        Run(made, C::kCmdRelayout);
        Destroy(made);
    }
    testsupport::PumpPending();
    // The system's DC cache may grow once over these windows (one DC and its
    // region, at no fixed cycle); a leak per cycle would show a hundred.
    EXPECT_LE(gdi.Delta(), 2) << gdi.Report();
    // Tooltips are top-level windows, so one left behind by a destroyed box would raise this
    // count.
    EXPECT_EQ(topLevel(), windows);
}

}  // namespace
