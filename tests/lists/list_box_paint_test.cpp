// The list box's painting, sampled through WM_PRINTCLIENT: the three ways a
// selected item's background is drawn, the text colours, the texts drawn
// as selected, the background image; the item heights the paint keeps; and
// the GDI objects of many paints.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_box_test_support.h"
#include "support/gdi_counter.h"

namespace {

using lbtest::C;
using lbtest::ItemRect;
using lbtest::ListBoxTest;
using testsupport::SolidImage;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::MessageSpy;

// Pixels are matched exactly, so each part of the painting has a colour of its own and a count of
// one colour tells which part drew there.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBaseText = RGB(0, 128, 0);
constexpr COLORREF kSelectedText = RGB(255, 255, 0);
constexpr COLORREF kSelectionImage = RGB(200, 100, 50);
constexpr COLORREF kLeftPiece = RGB(255, 0, 0);
constexpr COLORREF kCentrePiece = RGB(0, 0, 255);
constexpr COLORREF kRightPiece = RGB(0, 200, 0);
constexpr COLORREF kBackground = RGB(240, 220, 160);

// A point of the item's background away from its text: the last pixels
// before the right inset.
POINT Background(const RECT& item, int fromRight = 3) {
    // For an item of {0, 0, 200, 24} this is the point (197, 12).
    return POINT{item.right - fromRight, (item.top + item.bottom) / 2};
}

class ListBoxPaint : public ListBoxTest {
protected:
    // A box whose text colours are known: the plain text gets its colour through the base's
    // member, the selected text through its property. Answers null when the box could not be made,
    // so callers assert on it; inside, EXPECT is used because a fatal assertion needs a function
    // returning void.
    C* PaintedBox(int count = 3, int width = 200) {
        C* box = MakeBox({0, 0, width, 120}, count);
        if (!box) return nullptr;
        box->m_clrText = kBaseText;
        EXPECT_EQ(box->SetProperty(L"SelectedTextColor", I4(static_cast<long>(kSelectedText))), S_OK);
        return box;
    }
    // LB_SETCURSEL serves single-selection boxes only, so the test that sets MultiSel selects with
    // LB_SELITEMRANGEEX instead.
    static void Select(C* box, int index) { SendMessageW(box->m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
};

TEST_F(ListBoxPaint, ASelectedItemIsFilledWithItsTextInTheSelectedColour) {
    C* box = PaintedBox();
    ASSERT_TRUE(box);
    Select(box, 1);
    const Capture shot = CapturePrintClient(box->m_hWnd);
    const RECT selected = ItemRect(box->m_hWnd, 1);
    const RECT plain = ItemRect(box->m_hWnd, 0);
    ASSERT_EQ(selected.bottom - selected.top, C::kDefaultItemHeight);
    EXPECT_EQ(shot.At(Background(selected).x, Background(selected).y), C::kDefaultSelectedBkColor);
    EXPECT_EQ(shot.At(selected.left, selected.top), C::kDefaultSelectedBkColor) << "the fill covers the item";
    EXPECT_EQ(shot.At(Background(plain).x, Background(plain).y), kWhite);
    // Selected text in its colour, the others in the base's text colour
    // whatever UnSelectedTextColor says.
    EXPECT_GT(shot.Count(kSelectedText, selected), 0);
    EXPECT_EQ(shot.Count(kBaseText, selected), 0);
    EXPECT_GT(shot.Count(kBaseText, plain), 0);
    EXPECT_EQ(shot.Count(kSelectedText, plain), 0);
    ASSERT_EQ(box->SetProperty(L"UnSelectedTextColor", I4(RGB(255, 0, 255))), S_OK);
    EXPECT_EQ(CapturePrintClient(box->m_hWnd).Count(RGB(255, 0, 255), plain), 0);
    // Text starts five pixels in.
    EXPECT_EQ(shot.Count(kBaseText, RECT{plain.left, plain.top, plain.left + 5, plain.bottom}), 0);
}

TEST_F(ListBoxPaint, TheSelectionImageComesFirstThenTheEndPiecesThenTheFill) {
    SolidImage selection(L"sel", 8, 8, kSelectionImage);
    SolidImage left(L"left", 6, 10, kLeftPiece);
    SolidImage centre(L"centre", 4, 10, kCentrePiece);
    SolidImage right(L"right", 6, 10, kRightPiece);
    ASSERT_TRUE(selection.Saved() && left.Saved() && centre.Saved() && right.Saved());
    C* box = PaintedBox();
    ASSERT_TRUE(box);
    Select(box, 1);
    // All four images are set before the first capture, so what it shows is decided by precedence
    // and not by which paths are filled. The selection image has no property name and is set by
    // its id.
    ASSERT_EQ(box->SetProperty2_GlobalPropID(641, Bstr(selection.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"LeftImage", Bstr(left.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"CenterImage", Bstr(centre.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"RightImage", Bstr(right.Path())), S_OK);
    const RECT item = ItemRect(box->m_hWnd, 1);
    const int middle = (item.top + item.bottom) / 2;

    // The selection image, stretched one pixel in on each side.
    Capture shot = CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(shot.At(item.right - 3, middle), kSelectionImage);
    // One pixel down and two in is already image, while the outermost columns stay white: neither
    // the pieces nor the fill shows around it.
    EXPECT_EQ(shot.At(item.left + 2, item.top + 1), kSelectionImage);
    EXPECT_EQ(shot.At(item.left, middle), kWhite);
    EXPECT_EQ(shot.At(item.right - 1, middle), kWhite);
    EXPECT_GT(shot.Count(kSelectedText, item), 0);

    // Without it: the left and right pieces at their size, centred, and the
    // centre between them at the item's height.
    ASSERT_EQ(box->SetProperty2_GlobalPropID(641, Bstr(L"")), S_OK);
    shot = CapturePrintClient(box->m_hWnd);
    // The left piece is 6 by 10, so in a 24-pixel item it covers columns 0 to 5 and rows 7 to 16,
    // since (24 - 10) / 2 = 7. The middle, row 12, is therefore red, while row 1 of the same
    // column stays white.
    EXPECT_EQ(shot.At(item.left + 1, middle), kLeftPiece);
    EXPECT_EQ(shot.At(item.left + 1, item.top + 1), kWhite) << "a 10-pixel piece in a 24-pixel item";
    EXPECT_EQ(shot.At(item.right - 1, middle), kRightPiece);
    // The right piece takes the last 6 columns, right - 6 to right - 1, so right - 7 is the
    // centre's last column. The centre is stretched to the full height and shows at row 1, where
    // the pieces beside it leave white.
    EXPECT_EQ(shot.At(item.right - 7, item.top + 1), kCentrePiece);
    EXPECT_EQ(shot.At(item.right - 3, item.top + 1), kWhite);
    EXPECT_EQ(shot.At(item.left + 8, item.top + 1), kCentrePiece);
    EXPECT_EQ(shot.Count(C::kDefaultSelectedBkColor, item), 0);
    EXPECT_GT(shot.Count(kSelectedText, item), 0);

    // A centre piece with no room between the others: the fill covers all.
    SolidImage wideLeft(L"wideleft", 120, 10, kLeftPiece);
    SolidImage wideRight(L"wideright", 120, 10, kRightPiece);
    // Together the ends need 240 pixels and the whole box is 200 wide, so no width is left for the
    // centre.
    ASSERT_EQ(box->SetProperty(L"LeftImage", Bstr(wideLeft.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"RightImage", Bstr(wideRight.Path())), S_OK);
    shot = CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(shot.At(item.left + 1, middle), C::kDefaultSelectedBkColor);
    EXPECT_EQ(shot.At(item.right - 3, middle), C::kDefaultSelectedBkColor);
    EXPECT_EQ(shot.Count(kLeftPiece, item) + shot.Count(kRightPiece, item) + shot.Count(kCentrePiece, item), 0);

    // No pieces at all: the fill.
    for (const wchar_t* name : {L"LeftImage", L"CenterImage", L"RightImage"})
        ASSERT_EQ(box->SetProperty(name, Bstr(L"")), S_OK);
    shot = CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(shot.At(item.left + 1, middle), C::kDefaultSelectedBkColor);
}

TEST_F(ListBoxPaint, TextsAddedAsSelectedAreDrawnSelectedOnlyWithInitMultiSel) {
    C* box = MakeBox({0, 0, 200, 120}, 0);
    ASSERT_TRUE(box);
    box->AddString(L"ABC");
    box->AddString(L"DEF");
    // Lower case against the item's "ABC": the match ignores case. The text is kept apart from the
    // control's selection, so LB_GETSEL for the item stays 0.
    ASSERT_EQ(box->AddInitSelText(L"abc"), S_OK);
    const RECT first = ItemRect(box->m_hWnd, 0);
    const RECT second = ItemRect(box->m_hWnd, 1);
    EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETSEL, 0, 0), 0);

    Capture shot = CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(shot.At(Background(first).x, Background(first).y), kWhite);
    // The stored text changes nothing until this flag is on, as the capture before it shows; after
    // that, the item whose text does not match still stays plain.
    ASSERT_EQ(box->SetProperty(L"InitMultiSel", Bool(true)), S_OK);
    shot = CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(shot.At(Background(first).x, Background(first).y), C::kDefaultSelectedBkColor);
    EXPECT_EQ(shot.At(Background(second).x, Background(second).y), kWhite);
    EXPECT_GT(shot.Count(C::kDefaultSelectedTextColor, first), 0);
}

TEST_F(ListBoxPaint, TheBackgroundImageFillsTheClientAndSpacingIsLeftUnpainted) {
    SolidImage background(L"bk", 10, 10, kBackground);
    ASSERT_TRUE(background.Saved());
    C* box = MakeBox({0, 0, 200, 150}, 3, [](Bag& b) { b.Set(L"ItemSpacing", I4(6)); });
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"BkImage", Bstr(background.Path())), S_OK);
    Select(box, 0);
    const RECT first = ItemRect(box->m_hWnd, 0);
    // The control's item is 24 + 6 = 30 pixels and holds the spacing as its lower part. Three of
    // them end at 90, well above the row sampled below the items.
    ASSERT_EQ(first.bottom - first.top, C::kDefaultItemHeight + 6);
    const Capture shot = CapturePrintClient(box->m_hWnd);
    // Points away from the client's edges, where the stretched image blends.
    EXPECT_EQ(shot.At(150, shot.height - 20), kBackground) << "below the items";
    EXPECT_EQ(shot.At(150, (ItemRect(box->m_hWnd, 1).top + ItemRect(box->m_hWnd, 1).bottom) / 2), kBackground);
    // The selected item is filled down to its spacing, which shows the
    // background.
    EXPECT_EQ(shot.At(150, first.top + 2), C::kDefaultSelectedBkColor);
    // In a 30-pixel item bottom - 6 is row 24, the first row of the spacing, and bottom - 7 is row
    // 23, the last row of the fill.
    EXPECT_EQ(shot.At(150, first.bottom - 6), kBackground);
    EXPECT_EQ(shot.At(150, first.bottom - 7), C::kDefaultSelectedBkColor);
}

// AddString gives the new item the box's height; an item inserted by
// command keeps the control's, until the next paint corrects it and asks
// for exactly one more pass.
TEST_F(ListBoxPaint, ThePaintKeepsEveryVisibleItemAtTheBoxsHeightWithOneExtraPass) {
    C* box = MakeBox({0, 0, 200, 150}, 0, [](Bag& b) {
        b.Set(L"OwnerDrawVariable", Bool(true)).Set(L"HasStrings", Bool(true)).Set(L"ItemHeight", I4(20));
    });
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    box->AddString(L"one");
    box->AddString(L"two");
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 1, 0), 20);
    // Drains the paints left from creation and the two additions, so that the spy below counts
    // only the passes started here.
    testsupport::PumpPending();
    Bag insert;
    insert.Set(L"Index", I4(1)).Set(L"SzItem", Bstr(L"inserted"));
    ASSERT_EQ(box->Execute(C::kCmdInsertString, insert), S_OK);
    const LRESULT measured = SendMessageW(hwnd, LB_GETITEMHEIGHT, 1, 0);
    // If the control happened to choose 20 itself, the correction could not be observed.
    ASSERT_NE(measured, 20) << "the control's own height for the inserted item";

    MessageSpy paints(hwnd, WM_PAINT);
    InvalidateRect(hwnd, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once, without going through the message queue. That is the
    // first pass: it corrects the height and leaves the window invalid again, and the pump below
    // delivers the second.
    UpdateWindow(hwnd);
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 1, 0), 20);
    EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE)) << "the corrected geometry is drawn by one more pass";
    testsupport::PumpPending();
    EXPECT_EQ(paints.Calls().size(), 2u);
    // The second pass finds the heights right and asks for nothing more, otherwise the box would
    // repaint without end.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), 20) << i;
}

TEST_F(ListBoxPaint, ManyPaintsOfALargeBoxLeaveNoGdiObjects) {
    SolidImage selection(L"gdisel", 8, 8, kSelectionImage);
    SolidImage piece(L"gdipiece", 6, 10, kLeftPiece);
    SolidImage background(L"gdibk", 10, 10, kBackground);
    C* box = MakeBox({0, 0, 200, 150}, 200, [](Bag& b) { b.Set(L"MultiSel", Bool(true)); });
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"BkImage", Bstr(background.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"LeftImage", Bstr(piece.Path())), S_OK);
    ASSERT_EQ(box->SetProperty(L"CenterImage", Bstr(piece.Path())), S_OK);
    ASSERT_EQ(box->AddInitSelText(L"item 4"), S_OK);
    ASSERT_EQ(box->SetProperty(L"InitMultiSel", Bool(true)), S_OK);
    SendMessageW(box->m_hWnd, LB_SELITEMRANGEEX, 0, 2);
    // Scrolling and the first paints fill the system's caches.
    SendMessageW(box->m_hWnd, LB_SETTOPINDEX, 5, 0);
    SendMessageW(box->m_hWnd, LB_SETTOPINDEX, 0, 0);
    CapturePrintClient(box->m_hWnd);
    testsupport::PumpPending();
    // Counting starts after the warm-up, so objects that the system or the box keeps are in the
    // baseline and only growth is reported.
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        // Halfway the selection image takes over, so 500 captures run without it and 500 with it
        // under the same count.
        if (i == 500) {
            ASSERT_EQ(box->SetProperty2_GlobalPropID(641, Bstr(selection.Path())), S_OK);
        }
        // Every hundredth turn scrolls, to top items 0, 10 and so on up to 90, so that different
        // items are drawn.
        if (i % 100 == 0) SendMessageW(box->m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(i / 10), 0);
        // Freed at the end of each turn, so the last capture is gone before the delta is taken.
        const Capture shot = CapturePrintClient(box->m_hWnd);
        ASSERT_FALSE(shot.Empty());
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
