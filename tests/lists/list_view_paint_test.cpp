// The list view's rows, sampled through WM_PRINTCLIENT: check boxes, the
// three ways a selected row's background is drawn and when a row counts as
// selected, cell state images, column colours and the hints of editable
// cells, a row drawn for a focus change only; and the GDI objects of many
// paints and of many lists made and destroyed.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_view_test_support.h"
#include "platform/dib_capture.h"
#include "support/gdi_counter.h"

namespace {

using lvtest::C;
using lvtest::ListViewTest;
using lvtest::StripImage;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::SolidImage;

// The colours are picked apart from one another so that counting exact pixel values tells which
// text or box was drawn. White stands for the untouched list background.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 128, 0);
constexpr COLORREF kHighlightText = RGB(255, 255, 0);
constexpr COLORREF kUnchecked = RGB(200, 0, 0);
constexpr COLORREF kChecked = RGB(0, 200, 0);

class ListViewPaint : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        // Applying the skin loads the highlight text colour from the theme, so the test's own
        // yellow has to be written after it. In the other order the theme's value would win and
        // the counts of kHighlightText would find nothing.
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        C::ClassSkinStatics().highlightTextColor = kHighlightText;
        drawn_ = std::make_unique<lvtest::DrawnRows>(PanelWindow());
    }
    // The row recorder was made on the panel's window after the base set-up, so it goes first
    // here, before the base class takes down what it was built on.
    void TearDown() override {
        drawn_.reset();
        ListViewTest::TearDown();
    }
    // The rectangle the control gave a row when it was last drawn.
    RECT Drawn(int row) const { return drawn_->Row(row); }
    // Two columns (100 and 120 wide) and `rows` rows, texts in kText.
    C* PaintedList(int rows = 3, bool checkBoxes = false) {
        // A list that could not be made comes back as a null pointer, so each test asserts the
        // result before using it.
        C* list = MakeList({0, 0, 300, 200}, [&](testsupport::Bag& bag) { bag.Set(L"CheckBoxes", checkBoxes); });
        if (!list) return nullptr;
        list->m_clrText = kText;
        AddColumns(list, {100, 120});
        AddRows(list, rows, 2);
        return list;
    }
    // LVM_GETSUBITEMRECT reads its arguments from the rectangle it fills: top carries the column
    // and left the part wanted. LVIR_LABEL matters for column 0, where LVIR_BOUNDS would give the
    // whole row and let the other column's pixels into the count.
    static RECT CellRect(C* list, int row, int column) {
        RECT rc{};
        rc.top = column;
        rc.left = LVIR_LABEL;
        SendMessageW(list->m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    // The leftmost x of a colour within a rectangle; -1 when absent.
    static int LeftmostOf(const Capture& shot, COLORREF colour, const RECT& area) {
        // The outer loop runs over x, so the first hit is the leftmost one whatever its height.
        // The right and bottom edges are exclusive, as in any RECT.
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y)
                if (shot.At(x, y) == colour) return x;
        return -1;
    }

private:
    std::unique_ptr<lvtest::DrawnRows> drawn_;
};

TEST_F(ListViewPaint, CheckBoxHalvesFollowEachRowsState) {
    // The strip is 24 by 12 pixels with the unchecked frame first, so a wrong frame offset shows
    // up as the wrong colour.
    StripImage box(L"rowbox", {kUnchecked, kChecked}, 12, 12);
    ASSERT_TRUE(box.Saved());
    C::ClassSkinStatics().checkBoxImage = box.Path();
    C* list = PaintedList(3, true);
    ASSERT_TRUE(list);
    SetCheck(list, 0, true);
    SetCheck(list, 1, false);
    SetCheck(list, 2, true);
    const Capture shot = CapturePrintClient(list->m_hWnd);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const RECT rc = Drawn(row);
        // An empty rectangle would mean that the row was not drawn, and the checks for absent
        // colours below would then pass for nothing.
        ASSERT_FALSE(IsRectEmpty(&rc));
        // Centres a 12-pixel box in the row: with top 24 and bottom 48 this is (24 + 48 - 12) / 2
        // = 30, leaving 6 pixels above and 6 below.
        const int top = (rc.top + rc.bottom - 12) / 2;
        const COLORREF want = row == 1 ? kUnchecked : kChecked;
        const COLORREF other = row == 1 ? kChecked : kUnchecked;
        // The half of the strip (12 of 24 pixels), 4 pixels in, centred.
        EXPECT_EQ(shot.At(rc.left + 4, top), want);
        // Together with the check before it this samples opposite corners: the box covers x from 4
        // to 15 and 12 lines down from top. The next two checks look one pixel outside it on
        // either side, at 3 and 16.
        EXPECT_EQ(shot.At(rc.left + 15, top + 11), want);
        EXPECT_EQ(shot.At(rc.left + 3, top + 5), kWhite);
        EXPECT_EQ(shot.At(rc.left + 16, top + 5), kWhite);
        // Exactly 144 pixels means that the frame was drawn once and unscaled. None of the other
        // colour means that the neighbouring frame did not bleed in.
        EXPECT_EQ(shot.Count(want, rc), 12 * 12);
        EXPECT_EQ(shot.Count(other, rc), 0);
        // The first cell's text starts right of the box.
        EXPECT_GE(LeftmostOf(shot, kText, RECT{rc.left, rc.top, rc.left + 100, rc.bottom}), rc.left + 4 + 12 + 5);
    }
    // Without a check box image no boxes are drawn.
    C::ClassSkinStatics().checkBoxImage = L"";
    // The same list is painted again without being recreated, so the cleared path has to take
    // effect at the next paint.
    const Capture none = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(none.Count(kChecked) + none.Count(kUnchecked), 0);
}

// Sets all the image sources at once and then removes them in order of precedence, so each stage
// proves both that its own source is used and that the one before it hid it.
TEST_F(ListViewPaint, ASelectedRowsBackgroundImageThenThreePartsThenTheFill) {
    SolidImage item(L"lvitem", 8, 8, RGB(200, 100, 50));
    SolidImage left(L"lvleft", 6, 10, RGB(255, 0, 0));
    SolidImage centre(L"lvcentre", 4, 10, RGB(0, 0, 255));
    SolidImage right(L"lvright", 6, 10, RGB(0, 200, 0));
    ASSERT_TRUE(item.Saved() && left.Saved() && centre.Saved() && right.Saved());
    C* list = PaintedList();
    ASSERT_TRUE(list);
    Select(list, 1);
    // The selection is drawn as such only while the list has the focus, as the last part of this
    // test shows, so the focus is a precondition for all the stages before that.
    SetFocus(list->m_hWnd);
    ASSERT_EQ(GetFocus(), list->m_hWnd);
    // This paint is only there to have the row rectangles recorded; Drawn() has nothing to report
    // before it.
    CapturePrintClient(list->m_hWnd);
    const RECT rc = Drawn(1);
    const RECT plain = Drawn(0);
    ASSERT_FALSE(IsRectEmpty(&rc));
    const int middle = (rc.top + rc.bottom) / 2;

    // Property 634 has no name and can be reached only by its ID. It is set along with the three
    // parts, so the pixels below also show that it wins over them.
    ASSERT_EQ(list->SetProperty2_GlobalPropID(634, Bstr(item.Path())), S_OK);
    ASSERT_EQ(list->SetProperty(L"LeftImage", Bstr(left.Path())), S_OK);
    ASSERT_EQ(list->SetProperty(L"CenterImage", Bstr(centre.Path())), S_OK);
    ASSERT_EQ(list->SetProperty(L"RightImage", Bstr(right.Path())), S_OK);
    Capture shot = CapturePrintClient(list->m_hWnd);
    // The samples sit at the row's outer edges and one line below its top, where the cell texts do
    // not interfere with the background colour.
    EXPECT_EQ(shot.At(rc.right - 3, rc.top + 1), RGB(200, 100, 50));
    EXPECT_EQ(shot.At(rc.left, rc.top + 1), RGB(200, 100, 50));
    EXPECT_EQ(shot.At(rc.right - 1, rc.top + 1), kWhite) << "one pixel short of the right edge";
    EXPECT_GT(shot.Count(kHighlightText, rc), 0);
    EXPECT_EQ(shot.Count(kText, rc), 0);
    // Row 0 is the control: it keeps the component's text colour and a white background, so the
    // selection's drawing has not spilled into it.
    EXPECT_GT(shot.Count(kText, plain), 0);
    EXPECT_EQ(shot.At(plain.right - 3, plain.top + 1), kWhite);

    // The three parts.
    ASSERT_EQ(list->SetProperty2_GlobalPropID(634, Bstr(L"")), S_OK);
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.At(rc.left + 1, middle), RGB(255, 0, 0));
    EXPECT_EQ(shot.At(rc.right - 1, middle), RGB(0, 200, 0));
    EXPECT_EQ(shot.At(rc.right - 8, rc.top + 1), RGB(0, 0, 255));
    EXPECT_EQ(shot.At(rc.left + 1, rc.top + 1), kWhite) << "a 10-pixel part in a 24-pixel row";
    EXPECT_GT(shot.Count(kHighlightText, rc), 0);

    // None: the blue fill with the system's highlight text colour.
    for (const wchar_t* name : {L"LeftImage", L"CenterImage", L"RightImage"})
        ASSERT_EQ(list->SetProperty(name, Bstr(L"")), S_OK);
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.At(rc.right - 3, rc.top + 1), C::kFallbackSelectionFill);
    EXPECT_EQ(shot.At(rc.left, rc.bottom - 1), C::kFallbackSelectionFill);
    EXPECT_GT(shot.Count(GetSysColor(COLOR_HIGHLIGHTTEXT), rc), 0);
    // The skin's highlight text colour belongs to the image backgrounds; with the plain fill the
    // system's colour replaces it.
    EXPECT_EQ(shot.Count(kHighlightText, rc), 0);

    // Without the focus and without LVS_SHOWSELALWAYS: an ordinary row.
    SetFocus(nullptr);
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.Count(C::kFallbackSelectionFill, rc), 0);
    EXPECT_GT(shot.Count(kText, rc), 0);
    ASSERT_EQ(list->SetProperty(L"ShowSelAlways", Bool(true)), S_OK);
    // The focus is still gone, so only the style can bring the selection fill back.
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.At(rc.right - 3, rc.top + 1), C::kFallbackSelectionFill);
}

TEST_F(ListViewPaint, AStateImageShowsItsFirstFrameAndPushesTheText) {
    StripImage states(L"states", {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}, 16, 10);
    ASSERT_TRUE(states.Saved());
    C* list = PaintedList(1);
    ASSERT_TRUE(list);
    // A list view shows images in columns other than the first only with this extended style.
    ASSERT_EQ(list->SetProperty(L"SubItemImages", Bool(true)), S_OK);
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = 0;
    image.iSubItem = 1;
    image.iImage = 0;
    SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    const RECT cell = CellRect(list, 0, 1);
    // The baseline for the text position is taken before any state image has been added, so
    // nothing pushes the text yet.
    const Capture without = CapturePrintClient(list->m_hWnd);
    list->AddStateImage(L"", 1);  // index 0 has no file: nothing drawn
    list->AddStateImage(states.Path(), 3);
    // Indexes follow the order of the AddStateImage calls: the entry without a file is 0 and the
    // strip is 1.
    image.iImage = 1;
    SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    const Capture with = CapturePrintClient(list->m_hWnd);
    // The strip is 48 by 10 pixels in three frames, so one unscaled frame gives 16 * 10 = 160 red
    // pixels. Green and blue are counted over the whole capture, so a frame drawn outside the cell
    // would be noticed too.
    EXPECT_EQ(with.Count(RGB(255, 0, 0), cell), 16 * 10);
    EXPECT_EQ(with.Count(RGB(0, 255, 0)) + with.Count(RGB(0, 0, 255)), 0);
    EXPECT_EQ(LeftmostOf(with, RGB(255, 0, 0), cell), cell.left);
    const int textBefore = LeftmostOf(without, kText, cell);
    // LeftmostOf answers -1 for a missing colour, and that would turn the sum below into a
    // meaningless 15.
    ASSERT_GT(textBefore, 0);
    EXPECT_EQ(LeftmostOf(with, kText, cell), textBefore + 16);
    // "ItemIconImageLeft" moves the image, not the text.
    ASSERT_EQ(list->SetProperty(L"ItemIconImageLeft", testsupport::I4(5)), S_OK);
    const Capture moved = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(LeftmostOf(moved, RGB(255, 0, 0), cell), cell.left + 5);
    // An image index outside the list draws nothing.
    image.iImage = 7;
    // Only indexes 0 and 1 exist, so 7 has no image to refer to.
    SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).Count(RGB(255, 0, 0)), 0);
}

TEST_F(ListViewPaint, ColumnColoursAndTheHintsOfEditableCells) {
    C* list = PaintedList(2);
    ASSERT_TRUE(list);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list->m_hWnd, LVM_GETHEADER, 0, 0));
    // Changes a header caption in place. With HDI_TEXT as the only mask bit the width and format
    // of the column stay as they were; the cast is needed because the same structure also serves
    // for reading text.
    const auto caption = [&](int index, const wchar_t* text) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = const_cast<LPWSTR>(text);
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    };
    // The part after the ampersand is what marks the cells of a column as editable and says with
    // which kind of control.
    caption(0, L"Name&type=edit");
    caption(1, L"Kind&type=combobox");
    EXPECT_TRUE(list->SetColumnColour(1, RGB(1, 1, 1)));
    EXPECT_TRUE(list->SetColumnColour(1, RGB(200, 0, 200))) << "a later colour replaces the earlier one";
    EXPECT_FALSE(list->SetColumnColour(-1, RGB(1, 1, 1)));
    // Row 1 is selected and focused while row 0 stays ordinary, so one capture covers both ways of
    // drawing the two columns.
    Select(list, 1);
    SetFocus(list->m_hWnd);
    const Capture shot = CapturePrintClient(list->m_hWnd);
    // An ordinary row: column 0 in the component's colour, column 1 in its own.
    EXPECT_GT(shot.Count(kText, CellRect(list, 0, 0)), 0);
    EXPECT_GT(shot.Count(RGB(200, 0, 200), CellRect(list, 0, 1)), 0);
    EXPECT_EQ(shot.Count(kText, CellRect(list, 0, 1)), 0);
    // The first colour given to column 1 must be gone from the entire capture, not merely painted
    // over in one cell.
    EXPECT_EQ(shot.Count(RGB(1, 1, 1)), 0);
    // The selected row: the "edit" cell in a white box with the component's
    // text colour; the "combobox" cell with the drop-down arrow at its right.
    const RECT edit = CellRect(list, 1, 0);
    // The white box is inset: 3 pixels below the cell's top it is white, while 1 pixel below the
    // top the selection fill still shows.
    EXPECT_EQ(shot.At(edit.right - 3, edit.top + 3), kWhite);
    EXPECT_EQ(shot.At(edit.right - 3, edit.top + 1), C::kFallbackSelectionFill);
    EXPECT_GT(shot.Count(kText, edit), 0);
    const RECT combo = CellRect(list, 1, 1);
    int arrow = 0;
    // The arrow's colours are not fixed by the test, so whatever differs from the fill in the last
    // 9 pixel columns counts as arrow.
    for (int x = combo.right - 9; x < combo.right; ++x)
        for (int y = combo.top; y < combo.bottom; ++y) arrow += shot.At(x, y) != C::kFallbackSelectionFill;
    EXPECT_GT(arrow, 0);
    // A column's own colour survives the selection here, where a cell without one would take the
    // highlight text colour.
    EXPECT_GT(shot.Count(RGB(200, 0, 200), combo), 0);
}

// Sends the list the same draw request twice with only the action changed, so every difference
// between the two images comes from that action.
TEST_F(ListViewPaint, ARowDrawnForAFocusChangeGetsNoText) {
    StripImage box(L"focusbox", {kUnchecked, kChecked}, 12, 12);
    ASSERT_TRUE(box.Saved());
    C::ClassSkinStatics().checkBoxImage = box.Path();
    C* list = PaintedList(2, true);
    ASSERT_TRUE(list);
    SetCheck(list, 0, true);
    Select(list, 0);
    SetFocus(list->m_hWnd);
    CapturePrintClient(list->m_hWnd);  // counts the columns
    const RECT rc = RowRect(list, 0);
    const auto drawRow = [&](UINT action) {
        // The bitmap starts in a magenta that none of the counts below looks for, so pixels left
        // undrawn are not mistaken for drawn ones.
        return platform::CaptureDib(300, 200, RGB(254, 0, 254), [&](HDC dc) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_LISTVIEW;
            draw.CtlID = static_cast<UINT>(GetDlgCtrlID(list->m_hWnd));
            draw.itemID = 0;
            draw.itemAction = action;
            draw.itemState = ODS_SELECTED | ODS_FOCUS;
            draw.hwndItem = list->m_hWnd;
            draw.hDC = dc;
            draw.rcItem = rc;
            // OCM_DRAWITEM is the reflected form of WM_DRAWITEM. Sending it straight to the list
            // leaves out the parent and allows an action and a device context of the test's
            // choosing.
            EXPECT_EQ(SendMessageW(list->m_hWnd, OCM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), 0);
        });
    };
    const auto count = [](const std::vector<uint32_t>& pixels, COLORREF c) {
        // The pixels hold red in the high byte of 0xRRGGBB while a COLORREF holds it in the low
        // one, so the ends are swapped: RGB(200, 0, 0) is 0x0000C8 as a COLORREF and 0xC80000 as a
        // pixel.
        const uint32_t rgb = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        int n = 0;
        for (uint32_t p : pixels) n += p == rgb;
        return n;
    };
    const std::vector<uint32_t> focus = drawRow(ODA_FOCUS);
    const std::vector<uint32_t> entire = drawRow(ODA_DRAWENTIRE);
    // An empty capture would satisfy the check that no text was drawn.
    ASSERT_FALSE(focus.empty());
    EXPECT_GT(count(focus, C::kFallbackSelectionFill), 0);
    EXPECT_EQ(count(focus, kChecked), 12 * 12);
    // The row is selected without images, so its text would be in this system colour. The full
    // draw below finds that colour, which shows that its absence here is due to the action.
    EXPECT_EQ(count(focus, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
    EXPECT_EQ(count(entire, kChecked), 12 * 12);
    EXPECT_GT(count(entire, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
}

TEST_F(ListViewPaint, ManyPaintsAndManyListsLeaveNoGdiObjects) {
    StripImage box(L"gdibox", {kUnchecked, kChecked}, 12, 12);
    StripImage states(L"gdistates", {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}, 16, 10);
    SolidImage left(L"gdileft", 6, 10, RGB(255, 0, 0));
    ASSERT_TRUE(box.Saved() && states.Saved() && left.Saved());
    C::ClassSkinStatics().checkBoxImage = box.Path();
    // Gives the list every feature with drawing of its own: checked and unchecked boxes, images, a
    // coloured column, editable cells and a selected row with a part image.
    const auto fill = [&](C* list) {
        list->m_clrText = kText;
        AddColumns(list, {100, 120}, {L"Name&type=edit", L"Kind&type=combobox"});
        AddRows(list, 200, 2);
        list->AddStateImage(states.Path(), 3);
        list->SetColumnColour(1, RGB(200, 0, 200));
        list->SetProperty(L"LeftImage", Bstr(left.Path()));
        list->SetProperty(L"ListHeadCheckBox", Bool(true));
        for (int i = 0; i < 200; i += 2) SetCheck(list, i, true);
        Select(list, 1);
    };
    C* list = MakeList({0, 0, 300, 200}, [](testsupport::Bag& bag) { bag.Set(L"CheckBoxes", true); });
    ASSERT_TRUE(list);
    fill(list);
    SetFocus(list->m_hWnd);
    // Painting once before the baseline keeps objects that are made on first use and then kept
    // from counting as growth.
    CapturePrintClient(list->m_hWnd);
    testsupport::GdiObjectCounter gdi;
    // One object lost per paint would show as a difference of 1000, far from any noise.
    for (int i = 0; i < 1000; ++i) CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    Destroy(list);

    // A new baseline is needed after the first list is gone; the objects freed with it would
    // otherwise offset those lost by the lists below.
    testsupport::GdiObjectCounter made;
    for (int i = 0; i < 100; ++i) {
        C* another = MakeList({0, 0, 300, 200}, [](testsupport::Bag& bag) { bag.Set(L"CheckBoxes", true); });
        ASSERT_TRUE(another);
        AddColumns(another, {100});
        AddRows(another, 3, 1);
        CapturePrintClient(another->m_hWnd);
        Destroy(another);
    }
    // Messages still waiting after the last destruction are handled before the objects are
    // counted.
    testsupport::PumpPending();
    EXPECT_EQ(made.Delta(), 0) << made.Report();
}

TEST_F(ListViewPaint, TheScreenShowsTheHeaderAndTheRows) {
    C* list = PaintedList();
    ASSERT_TRUE(list);
    // RDW_UPDATENOW paints before the call returns, so the screen is current when it is captured.
    RedrawWindow(host(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::PumpPending();
    const Capture screen = testsupport::CaptureScreen(list->m_hWnd);
    const Capture print = CapturePrintClient(list->m_hWnd);
    ASSERT_FALSE(screen.Empty());
    int differs = 0, header = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            // Normal painting and WM_PRINTCLIENT must agree pixel by pixel; the other tests here
            // see only the printed form.
            differs += screen.At(x, y) != print.At(x, y);
            if (y < 24) header += screen.At(x, y) != kWhite;
        }
    EXPECT_EQ(differs, 0);
    // The band has 300 * 24 = 7200 pixels. The two columns cover 220 * 24 = 5280 of them at most,
    // so passing 6000 requires the background to be drawn right of the last column as well.
    EXPECT_GT(header, 300 * 20) << "the header's background, not the window colour";
    EXPECT_GT(screen.Count(kText), 0);
}

}  // namespace
