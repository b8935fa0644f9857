// The simple list view "SimpleListViewComponent": window class and
// properties, the command table, the layout of wrapped rows and columns,
// the column drag with the resize cursor, keys, press, wheel and scroll bar,
// the painting, and repeated layout, painting and teardown.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lists/simple_list_view_component.h"
#include "support/capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"

namespace {

using C = CSimpleListViewComponent;
using testsupport::Bag;

// Drives a live simple list view through its commands and through window messages, then compares
// columns, rows, selection, scroll position and captured pixels with figures worked out from a
// 26-pixel header and 24-pixel rows. Commands travel to Execute as bags of named entries. Columns
// go in first, then cells row by row, and the layout command runs before widths and heights are
// read. The skin statics belong to the class and not to one view, so the fixture saves them before
// a test and puts them back afterwards.
class SimpleListViewTest : public testsupport::ComponentTest<C> {
protected:
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing, so the host keeps its place
    // and size and changes its stacking order. Above ordinary windows, the pointer that the cursor
    // test places lands on the view and not on a window covering it.
    void SetUp() override {
        ComponentTest::SetUp();
        saved_ = C::ClassSkinStatics();
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // The statics go back before the base class tears down. A highlight colour left in them by the
    // painting test would otherwise carry over to later tests in the same process.
    void TearDown() override {
        C::ClassSkinStatics() = saved_;
        ComponentTest::TearDown();
    }
    C* MakeView(const RECT& rc = {0, 0, 300, 200}) { return MakeAt(rc); }
    // Hands back the HRESULT of Execute unchanged for the command table to compare. AddColumn and
    // SetCell drop it, so a command that fails there shows up later as a wrong count or size.
    static HRESULT Run(C* view, long id, std::vector<std::pair<const wchar_t*, _variant_t>> entries) {
        Bag bag;
        for (const auto& e : entries) bag.Set(e.first, e.second);
        return view->Execute(id, bag.get());
    }
    // The index is the current column count, which makes this an append: with two columns present,
    // Col is 2. An index past the count is answered with S_FALSE and adds nothing, as the first
    // step of the command table shows.
    static void AddColumn(C* view, const wchar_t* text, long width) {
        Run(view, C::kCmdAddColumn, {{L"Col", _variant_t(static_cast<long>(view->Columns().size()))},
                                     {L"Text", _variant_t(text)},
                                     {L"Width", _variant_t(width)}});
    }
    // A row index equal to the row count appends a row, while a larger one is accepted and
    // dropped: on an empty view row 1 leaves no rows and row 0 makes one. Text for column 1 is
    // lost while the row has no column 0, so callers go upwards in both rows and columns.
    static void SetCell(C* view, long row, long col, const std::wstring& text) {
        Run(view, C::kCmdSetCell, {{L"Row", _variant_t(row)}, {L"Col", _variant_t(col)}, {L"Text", _variant_t(text.c_str())}});
    }
    // Columns of the widths, rows of short texts.
    static void Fill(C* view, const std::vector<long>& widths, int rows) {
        for (long w : widths) AddColumn(view, L"Col", w);
        for (int r = 0; r < rows; ++r)
            for (size_t c = 0; c < widths.size(); ++c) SetCell(view, r, static_cast<long>(c), L"r" + std::to_wstring(r));
        view->Execute(C::kCmdLayout, Bag().get());
    }
    // The line height and the lines of a text in the view's font, measured
    // with the calls the layout uses.
    static int LineHeight(C* view, const std::wstring& text) {
        // DT_CALCRECT measures without drawing, and the return value is the text height. Without
        // DT_WORDBREAK the 100-pixel rectangle does not wrap the text, so a string without line
        // breaks gives the height of one line however long it is.
        HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, view->GetCurrentFont());
        RECT rc{0, 0, 100, 0};
        const int h = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_VCENTER);
        // The view's font has to leave the DC before the DC is released. The font still belongs to
        // the view, so it is not deleted here.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return h;
    }
    // Width of the text on a single line, with no wrapping. The layout test uses it to grow a
    // string until it needs a known number of lines.
    static int TextWidth(C* view, const std::wstring& text) {
        HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, view->GetCurrentFont());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    C::ClassSkin saved_;
};

// ---------------------------------------------------------------------------
// Registration and properties

TEST_F(SimpleListViewTest, WindowClassPropertiesAndTheCursorResource) {
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(view->m_hWnd, cls, 64);
    EXPECT_STREQ(cls, L"SimpleListViewComponent");
    // The whole style value is compared, so one class style bit more or less fails the test.
    EXPECT_EQ(GetClassLongW(view->m_hWnd, GCL_STYLE), 0x88Bu);
    ASSERT_NE(view->ResizeCursor(), nullptr) << "resource 103";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(view->ResizeCursor(), &info));
    EXPECT_EQ(info.xHotspot, 16u);
    EXPECT_EQ(info.yHotspot, 16u);
    // GetIconInfo creates new bitmaps for the caller, who has to delete them. The colour bitmap is
    // null for a monochrome cursor, hence the checks. The cursor itself stays with the view.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    std::vector<testsupport::PropertyRow> rows = {
        {295, L"ItemHeight", testsupport::Int(24), testsupport::Int(40)},
        {873, nullptr, testsupport::Int(1), testsupport::Int(3)},
        {870, nullptr, testsupport::Int(0), testsupport::Int(7)},
        {876, nullptr, testsupport::Int(0), testsupport::Int(9)},
    };
    testsupport::ExpectProperties(static_cast<IUIProperty*>(view), rows);
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(SimpleListViewTest, CommandTable) {
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    // One command with its expected answer and the column and row counts after it. The steps run
    // on the same view, so each count builds on the steps before it and the order matters.
    struct Step {
        long id;
        std::vector<std::pair<const wchar_t*, _variant_t>> entries;
        HRESULT hr;
        size_t columns;
        size_t rows;
    };
    const auto v = [](long x) { return _variant_t(x); };
    // The row count tells which cells were taken. Row 1 on an empty view leaves 0 rows, row 0 then
    // makes 1, and column 2 of that row changes no count. Row 1 with column 1 raises the count to
    // 2 although its text is not kept. The second write to row 0, column 0 replaces "a" with "a2"
    // and adds nothing.
    const std::vector<Step> steps = {
        {C::kCmdAddColumn, {{L"Col", v(1)}, {L"Text", _variant_t(L"A")}, {L"Width", v(50)}}, S_FALSE, 0, 0},
        {C::kCmdAddColumn, {{L"Col", v(0)}, {L"Text", _variant_t(L"A")}, {L"Width", v(50)}}, S_OK, 1, 0},
        {C::kCmdAddColumn, {{L"Col", v(1)}, {L"Text", _variant_t(L"B")}, {L"Width", v(60)}}, S_OK, 2, 0},
        {C::kCmdSetCell, {{L"Row", v(1)}, {L"Col", v(0)}, {L"Text", _variant_t(L"x")}}, S_OK, 2, 0},
        {C::kCmdSetCell, {{L"Row", v(0)}, {L"Col", v(0)}, {L"Text", _variant_t(L"a")}}, S_OK, 2, 1},
        {C::kCmdSetCell, {{L"Row", v(0)}, {L"Col", v(2)}, {L"Text", _variant_t(L"z")}}, S_OK, 2, 1},
        {C::kCmdSetCell, {{L"Row", v(1)}, {L"Col", v(1)}, {L"Text", _variant_t(L"y")}}, S_OK, 2, 2},
        {C::kCmdSetCell, {{L"Row", v(0)}, {L"Col", v(1)}, {L"Text", _variant_t(L"b")}}, S_OK, 2, 2},
        {C::kCmdSetCell, {{L"Row", v(0)}, {L"Col", v(0)}, {L"Text", _variant_t(L"a2")}}, S_OK, 2, 2},
        {C::kCmdLayout, {}, S_OK, 2, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(Run(view, s.id, s.entries), s.hr) << "step " << i;
        EXPECT_EQ(view->Columns().size(), s.columns) << "step " << i;
        EXPECT_EQ(view->Rows().size(), s.rows) << "step " << i;
    }
    EXPECT_EQ(view->Rows()[0].cells, (std::vector<std::wstring>{L"a2", L"b"}));
    EXPECT_TRUE(view->Rows()[1].cells.empty()) << "column 1 of a row without column 0 changes nothing";
    for (long id : {304L, 814L, 815L, 816L, 817L}) EXPECT_EQ(view->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
    // An entry that does not convert is the command's answer.
    EXPECT_EQ(Run(view, C::kCmdSetCell, {{L"Row", _variant_t(L"one")}}), DISP_E_TYPEMISMATCH);

    // 817 keeps the columns, the selection and the scroll position; 304
    // scrolls a hidden row in and leaves the selection.
    for (int r = 2; r < 30; ++r) SetCell(view, r, 0, L"row");
    // Thirty rows of about 24 pixels come to roughly 720, far more than the 200-pixel view holds,
    // so this layout has to bring in the scroll bar. Item 25 then lies about 600 pixels down, well
    // out of sight.
    view->Execute(C::kCmdLayout, Bag().get());
    ASSERT_TRUE(view->NeedsScrollBar());
    SendMessageW(view->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(view->SelectedRow(), 0);
    Bag show;
    show.Set(L"Item", 25L);
    EXPECT_EQ(view->Execute(C::kCmdEnsureVisible, show.get()), S_OK);
    const int position = GetScrollPos(view->m_hWnd, SB_VERT);
    EXPECT_GT(position, 0);
    EXPECT_EQ(view->SelectedRow(), 0);
    // No layout follows the clearing, so the checks below see what the command alone leaves
    // behind. The selection stays 0 with no rows left: an index from SelectedRow can outlive the
    // row it named.
    EXPECT_EQ(view->Execute(C::kCmdClearRows, Bag().get()), S_OK);
    EXPECT_TRUE(view->Rows().empty());
    EXPECT_EQ(view->Columns().size(), 2u);
    EXPECT_EQ(view->SelectedRow(), 0);
    EXPECT_EQ(GetScrollPos(view->m_hWnd, SB_VERT), position);
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(SimpleListViewTest, RowsWrapByCharactersAndTheLastColumnFillsTheWidth) {
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    AddColumn(view, L"Wide", 100);
    AddColumn(view, L"Rest", 50);
    // A text three lines long in column 0 (95 pixels a line).
    std::wstring text;
    while (TextWidth(view, text + L"m") <= 2 * 95 + 40) text += L"m";
    // The loop ends with a text at most 230 pixels wide and, with an "m" narrower than 40 pixels,
    // more than 190. That is too long for two lines of 95 and short enough for three.
    SetCell(view, 0, 0, text);
    SetCell(view, 1, 0, L"short");
    view->Execute(C::kCmdLayout, Bag().get());
    RECT client{};
    GetClientRect(view->m_hWnd, &client);
    // The 50 asked for is overridden by the layout. In a client area 300 wide the last column
    // becomes 300 - 100 - 1 = 199.
    EXPECT_EQ(view->Columns()[1].width, client.right - 100 - 1);
    // The first line is covered by the basic 24 and each further line adds one line height. With
    // lines of 16 pixels, three lines make 24 + 2 * 16 = 56.
    EXPECT_EQ(view->Rows()[0].height, 24 + 2 * LineHeight(view, text));
    EXPECT_EQ(view->Rows()[1].height, 24);

    // A column narrower than the first character stops the wrapping.
    C* narrow = MakeView({0, 0, 200, 150});
    ASSERT_NE(narrow, nullptr);
    // With the same 5 pixels taken off as in the 100-pixel column, 1 pixel is left for text. No
    // character fits, so wrapping that went on would never get further in the string.
    AddColumn(narrow, L"Tiny", 6);
    AddColumn(narrow, L"Rest", 50);
    SetCell(narrow, 0, 0, L"WWWW");
    narrow->Execute(C::kCmdLayout, Bag().get());
    EXPECT_EQ(narrow->Rows()[0].height, 24);

    // One column: the client width less 1, and no boundary zone.
    C* single = MakeView({0, 0, 200, 150});
    ASSERT_NE(single, nullptr);
    AddColumn(single, L"Only", 40);
    single->Execute(C::kCmdLayout, Bag().get());
    GetClientRect(single->m_hWnd, &client);
    EXPECT_EQ(single->Columns()[0].width, client.right - 1);
    // BoundaryAt answers -1 where there is no boundary. The scan covers the full header width,
    // including the right edge of the only column, which has no neighbour to trade width with.
    for (int x = 0; x < client.right; ++x) EXPECT_EQ(single->BoundaryAt(POINT{x, 10}), -1) << x;
}

// ---------------------------------------------------------------------------
// Column drag

TEST_F(SimpleListViewTest, DraggingABoundaryKeepsBothColumnsAtLeast25) {
    struct Case {
        int dragTo;  // x of the release
        int column0;
        int column1;  // -1: the rest of the two
    } cases[] = {
        {20, 25, -1}, {25, 25, -1}, {70, 70, -1}, {180, -1, 25},
    };
    for (const Case& c : cases) {
        C* view = MakeView();
        ASSERT_NE(view, nullptr);
        Fill(view, {100, 80, 50}, 3);
        // The third column takes up the rest of the client width, so the two dragged columns keep
        // the 100 and 80 they were given and the total is 180.
        const int total = view->Columns()[0].width + view->Columns()[1].width;
        const HWND w = view->m_hWnd;
        // x = 100 is where column 0 ends, and y = 10 is inside the header. The capture taken by
        // the press keeps mouse input coming to the view when the pointer leaves it.
        testsupport::SendMouseAt(w, WM_LBUTTONDOWN, MK_LBUTTON, POINT{100, 10});
        EXPECT_TRUE(view->Resizing());
        EXPECT_EQ(GetCapture(), w);
        testsupport::SendMouseAt(w, WM_MOUSEMOVE, MK_LBUTTON, POINT{c.dragTo, 10});
        EXPECT_TRUE(view->Moved());
        // The drag line follows the cursor.
        const testsupport::Capture shot = testsupport::CapturePrintClient(w);
        // Three rows end at 26 + 3 * 24 = 98, so y = 100 shows that the line runs on below them.
        // With dragTo 20 the line stands at 20 although the column will end at 25: the limit
        // applies to the widths and not to the line.
        EXPECT_EQ(shot.At(c.dragTo, 100), RGB(0, 0, 0)) << c.dragTo;
        SetCursorPos(0, 0);
        testsupport::SendMouseAt(w, WM_LBUTTONUP, 0, POINT{c.dragTo, 10});
        EXPECT_NE(GetCapture(), w);
        // For the release at 180 column 1 is held at 25, so column 0 gets 180 - 25 = 155. What one
        // column gains the other loses, and the columns to the right do not move.
        const int want0 = c.column0 >= 0 ? c.column0 : total - c.column1;
        EXPECT_EQ(view->Columns()[0].width, want0) << c.dragTo;
        EXPECT_EQ(view->Columns()[1].width, total - want0) << c.dragTo;
        // A new view for the next case starts again from 100 and 80 and not from the widths this
        // drag left.
        Destroy(static_cast<IUIComponent*>(view));
    }
}

// WM_SETCURSOR carries no position, so the real pointer is moved first and the message sent
// afterwards. For the boundary at 100 the zone runs from 95 up to and including 104. The point
// (100, 40) has the right x but lies below the 26-pixel header, so it keeps the arrow.
TEST_F(SimpleListViewTest, TheResizeCursorShowsOverABoundaryZone) {
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    Fill(view, {100, 80}, 2);
    // System cursors are shared, so loading the arrow again gives the same handle. That lets the
    // test compare handles, and the arrow must not be destroyed.
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    struct Case {
        POINT p;
        bool resize;
    } cases[] = {{{95, 10}, true}, {{104, 10}, true}, {{105, 10}, false}, {{94, 10}, false},
                 {{100, 40}, false}, {{50, 10}, false}};
    for (const Case& c : cases) {
        const POINT screen = testsupport::ScreenPoint(view->m_hWnd, c.p);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(view->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, 0));
        EXPECT_EQ(GetCursor(), c.resize ? view->ResizeCursor() : arrow) << c.p.x << "," << c.p.y;
    }
}

// ---------------------------------------------------------------------------
// Keys, press, wheel, scroll bar

TEST_F(SimpleListViewTest, KeysPressWheelAndTheScrollBar) {
    C* empty = MakeView({0, 0, 200, 100});
    ASSERT_NE(empty, nullptr);
    // With no rows there is nothing to wrap to, so the selection stays at none.
    SendMessageW(empty->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(empty->SelectedRow(), -1);

    C* view = MakeView({0, 0, 300, 200});
    ASSERT_NE(view, nullptr);
    Fill(view, {100, 80}, 20);
    SendMessageW(view->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(view->SelectedRow(), 19) << "from none wraps to the last";
    SendMessageW(view->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(view->SelectedRow(), 0);
    SendMessageW(view->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(view->SelectedRow(), 19);

    // The scroll bar: page = client height - 26, range = the rows' height.
    SCROLLINFO si{};
    // GetScrollInfo reads cbSize first and fails when it is not set.
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(view->m_hWnd, SB_VERT, &si));
    RECT client{};
    GetClientRect(view->m_hWnd, &client);
    // The header does not scroll, so its 26 pixels are taken off the page: 174 in a client area
    // 200 high.
    EXPECT_EQ(static_cast<int>(si.nPage), client.bottom - 26);
    EXPECT_EQ(si.nMax - si.nMin, 20 * 24);
    EXPECT_TRUE(GetWindowLongW(view->m_hWnd, GWL_STYLE) & WS_VSCROLL);

    // One notch either way is 80 pixels, whatever the delta.
    SendMessageW(view->m_hWnd, WM_VSCROLL, SB_TOP, 0);
    // From the top the position goes 0, 80, 160, and the second step is no longer for its triple
    // delta. The range of 480 leaves room for both steps, so neither is cut short at the end. The
    // delta of 7 after the loop goes back up from 160 to 80.
    for (short delta : {static_cast<short>(-WHEEL_DELTA), static_cast<short>(-3 * WHEEL_DELTA)}) {
        const int before = GetScrollPos(view->m_hWnd, SB_VERT);
        SendMessageW(view->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        EXPECT_EQ(GetScrollPos(view->m_hWnd, SB_VERT), before + 80);
    }
    SendMessageW(view->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 7), 0);
    EXPECT_EQ(GetScrollPos(view->m_hWnd, SB_VERT), 80);

    // A press below the last row selects the last row.
    C* few = MakeView({0, 0, 300, 200});
    ASSERT_NE(few, nullptr);
    Fill(few, {100, 80}, 3);
    // y = 55 is 29 pixels below the header, and 29 / 24 gives row 1. The later press at 180 would
    // give row 6 by the same sum, which is past the end of three rows.
    SendMessageW(few->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 26 + 24 + 5));
    SendMessageW(few->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 26 + 24 + 5));
    EXPECT_EQ(few->SelectedRow(), 1);
    SendMessageW(few->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 180));
    EXPECT_EQ(few->SelectedRow(), 2);
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(SimpleListViewTest, ZebraRowsTheSelectionAndTheHeader) {
    // The header's images are the default theme's.
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    C::ClassSkinStatics().highlightTextColor = RGB(250, 0, 0);
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    // Blue for normal text and red for highlighted text occur in none of the fills, so counting
    // exact pixels tells which colour a row was written in.
    view->m_clrText = RGB(0, 0, 250);
    view->m_clrBk = RGB(255, 255, 255);
    Fill(view, {100, 80}, 4);
    // y = 79 is 53 pixels below the header, and 53 / 24 gives row 2. That is an even row, so the
    // test also shows that the selection fill wins over the zebra fill.
    SendMessageW(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 26 + 2 * 24 + 5));
    ASSERT_EQ(view->SelectedRow(), 2);
    const testsupport::Capture shot = testsupport::CapturePrintClient(view->m_hWnd);
    // The area starts 50 pixels into the second column, clear of its short text, and leaves out
    // the top and bottom pixel of the row. It is 130 wide and 22 high, and all of its pixels must
    // have the fill colour.
    const auto rowArea = [](int r) { return RECT{150, 26 + r * 24 + 1, 280, 26 + (r + 1) * 24 - 1}; };
    const int pixels = 130 * 22;
    EXPECT_EQ(shot.Count(C::kEvenRowFill, rowArea(0)), pixels);
    EXPECT_EQ(shot.Count(RGB(255, 255, 255), rowArea(1)), pixels);
    EXPECT_EQ(shot.Count(C::kSelectedFill, rowArea(2)), pixels);
    // Texts: the selected row's in the highlight colour, the others' in the
    // component's.
    const RECT text2{0, 26 + 2 * 24, 100, 26 + 3 * 24};
    const RECT text1{0, 26 + 24, 100, 26 + 2 * 24};
    // Smoothed glyph edges may be blended with the background, so the test asks for some pixels of
    // the exact colour and not for a fixed number.
    EXPECT_GT(shot.Count(RGB(250, 0, 0), text2), 0);
    EXPECT_GT(shot.Count(RGB(0, 0, 250), text1), 0);
    EXPECT_EQ(shot.Count(RGB(250, 0, 0), text1), 0);
    // The header: 26 high from its image, not a row colour.
    for (int y = 3; y < 23; ++y) {
        EXPECT_NE(shot.At(150, y), C::kEvenRowFill) << y;
        EXPECT_NE(shot.At(150, y), RGB(255, 255, 255)) << y;
    }
}

TEST_F(SimpleListViewTest, RepeatedLayoutPaintAndTeardownLeaveNoObjects) {
    C* view = MakeView();
    ASSERT_NE(view, nullptr);
    Fill(view, {100, 80, 60}, 500);
    // One paint before the counter starts keeps objects made on first use out of the count. A leak
    // of a single object per round would then show as 1000.
    testsupport::CapturePrintClient(view->m_hWnd);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        view->Execute(C::kCmdLayout, Bag().get());
        testsupport::CapturePrintClient(view->m_hWnd);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    // The large view goes before the count starts again. Objects freed with it later would lower
    // the count and could hide a leak in the loop below.
    Destroy(static_cast<IUIComponent*>(view));
    gdi.Reset();
    // Here creation and teardown are part of the round, so an object that a view keeps for its
    // life and does not free shows up as well.
    for (int i = 0; i < 100; ++i) {
        C* made = MakeView();
        ASSERT_NE(made, nullptr);
        Fill(made, {100, 80}, 3);
        testsupport::CapturePrintClient(made->m_hWnd);
        Destroy(static_cast<IUIComponent*>(made));
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
