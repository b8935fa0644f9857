// The list view's header (its layout, the pressed column, the divider
// zones, the click report, its painting: sort arrows, type tags, the header
// check box, a changed width), the events to the parent component, the
// keys and scrolling with redraw off, and the commands of the state images,
// the header check box and the column colours.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_view_test_support.h"
#include "support/message_recorder.h"

namespace {

using lvtest::C;
using lvtest::ListViewTest;
using lvtest::StripImage;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::MessageRecorder;
using testsupport::MessageSpy;

// Exact matches of this colour count as header text. The blended pixels of smoothed letter edges
// do not match it, which is why RightmostText goes by brightness instead.
constexpr COLORREF kHeaderText = RGB(10, 20, 30);
// Narrow letters, so that the ellipsis ends close to the text's right edge.
constexpr const wchar_t* kLongCaption = L"llllllllllllllllllllllllllllllllllllllllllllllllllllll";

class ListViewHeader : public ListViewTest {
protected:
    // The base fixture is set up before the skin is applied. A fatal failure here keeps the test
    // body from running, so the painting tests don't compare pixels without the theme's images.
    void SetUp() override {
        ListViewTest::SetUp();
        // The header's images are the default theme's.
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    }
    // A list of two columns (100 and 120 wide) and three rows.
    C* HeaderList(const std::vector<std::wstring>& captions = {}) {
        // Column 0 covers x 0 to 99 and column 1 covers 100 to 219, which leaves 80 pixels of the
        // 300 without a column. The pixel and hit-test numbers in the tests below rest on these
        // widths. The result is null when the list can't be made, so callers assert on it.
        C* list = MakeList({0, 0, 300, 200});
        if (!list) return nullptr;
        AddColumns(list, {100, 120}, captions);
        AddRows(list, 3, 2);
        EXPECT_EQ(list->SetProperty(L"HeaderTextColor", testsupport::I4(static_cast<long>(kHeaderText))), S_OK);
        return list;
    }
    static HWND HeaderOf(C* list) { return reinterpret_cast<HWND>(SendMessageW(list->m_hWnd, LVM_GETHEADER, 0, 0)); }
    // Both messages are sent, so the click has been handled when this returns. The point is in the
    // header's client coordinates and is the same for press and release; a test that releases
    // elsewhere sends its two messages itself.
    static void Click(HWND header, int x, int y) {
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Text and image are written in one message. The image index is what picks the sort arrow: 0
    // for none, 1 and 2 for the two arrows.
    static void SetHeaderItem(HWND header, int index, const wchar_t* text, int image) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_IMAGE;
        // HDITEMW has a non-const text pointer for both reading and writing; setting an item
        // doesn't write through it.
        item.pszText = const_cast<LPWSTR>(text);
        item.iImage = image;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    // Header text pixels in a part of the header.
    static int TextPixels(const Capture& shot, const RECT& area) { return shot.Count(kHeaderText, area); }
    // The rightmost dark (text) pixel in a part of the header, smoothed
    // edges included; -1 for none.
    static int RightmostText(const Capture& shot, const RECT& area) {
        // Columns are scanned from the right edge inward, so the first dark pixel found is the
        // rightmost one.
        for (int x = area.right - 1; x >= area.left; --x)
            for (int y = area.top; y < area.bottom; ++y) {
                const COLORREF c = shot.At(x, y);
                // The three channels of the text colour add up to 60 and those of white to 765. A
                // limit of 450, or 150 a channel on average, therefore also takes in the darker
                // blended pixels at a letter's edge.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 450) return x;
            }
        return -1;
    }
};

TEST_F(ListViewHeader, IsTwentySixHighAndTheRowsStartBelowIt) {
    C* list = HeaderList();
    ASSERT_TRUE(list);
    // The layout answers a 26-pixel header and the rows' top at 25.
    RECT area{0, 0, 300, 200};
    WINDOWPOS place{};
    HDLAYOUT layout{&area, &place};
    // HDM_LAYOUT hands in the room available and gets back two answers: the rectangle with its top
    // moved below the header, and the header's own position in the WINDOWPOS.
    SendMessageW(HeaderOf(list), HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(area.top, 25);
    // One more than the rows' top, so by this layout the header's last pixel line overlaps the
    // first line of the rows.
    EXPECT_EQ(place.cy, 26);
    RECT header{};
    GetWindowRect(HeaderOf(list), &header);
    EXPECT_EQ(header.bottom - header.top, 26);
    // The control under Wine starts its rows at the header window's height.
    EXPECT_EQ(RowRect(list, 0).top, 26);
    EXPECT_EQ(RowRect(list, 0).bottom - RowRect(list, 0).top, C::kDefaultItemHeight);
}

TEST_F(ListViewHeader, AClickOnAColumnKeepsItPressedAndIsReported) {
    C* list = HeaderList();
    ASSERT_TRUE(list);
    const HWND header = HeaderOf(list);
    // The picture before the click is the baseline that shows which column's background has
    // changed.
    const Capture before = CapturePrintClient(list->m_hWnd);
    // The spy sits on the list's window, where the header sends its click message. The event to
    // the parent component is checked apart from it, through events.
    MessageSpy clicks(list->m_hWnd, CListViewHeadCtrl::kMsgColumnClicked);
    Click(header, 150, 12);
    EXPECT_EQ(list->Header().PressedColumn(), 1);
    ASSERT_EQ(clicks.Calls().size(), 1u);
    EXPECT_EQ(clicks.Calls()[0].wParam, 0u);
    // The message carries the point of the click and not a column index.
    EXPECT_EQ(clicks.Calls()[0].lParam, MAKELPARAM(150, 12));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 2096u);
    EXPECT_EQ(events[0].item, 0);
    // The column travels in subItem; item stays 0 for a header click.
    EXPECT_EQ(events[0].subItem, 1);
    // After the release column 1 has the pressed background (frame 1),
    // column 0 the header's own.
    const Capture after = CapturePrintClient(list->m_hWnd);
    int changed1 = 0, changed0 = 0;
    for (int y = 2; y < 24; ++y) {
        for (int x = 160; x < 200; ++x) changed1 += after.At(x, y) != before.At(x, y);
        for (int x = 60; x < 90; ++x) changed0 += after.At(x, y) != before.At(x, y);
    }
    EXPECT_GT(changed1, 0);
    EXPECT_EQ(changed0, 0);

    // A press on a divider zone hits no column: nothing pressed, nothing sent.
    for (const int x : {0, 6, 94, 99, 100, 106, 213, 219, 220, 290}) {
        EXPECT_EQ(list->Header().HitTestColumn(POINT{x, 10}), -1) << x;
    }
    // The zone around the divider at 100 runs from 93 to 106, so 92 is the last pixel that hits
    // column 0 and 107 the first that hits column 1. The zone before the divider at 220 already
    // covers 213, and 290 lies past the last column.
    EXPECT_EQ(list->Header().HitTestColumn(POINT{92, 10}), 0);
    EXPECT_EQ(list->Header().HitTestColumn(POINT{93, 10}), -1);
    EXPECT_EQ(list->Header().HitTestColumn(POINT{107, 10}), 1);
    // Column 1 is still pressed from the first click, so this also shows that a press on a divider
    // clears the earlier pressed column.
    Click(header, 102, 12);
    EXPECT_EQ(list->Header().PressedColumn(), -1);
    EXPECT_EQ(clicks.Calls().size(), 1u);
    // A release on another column than the press reports nothing.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(150, 12));
    // The press alone sets the pressed column, and the release elsewhere leaves it at 0. The
    // counts stay at 1 because the report needs both halves of the click on the same column.
    EXPECT_EQ(list->Header().PressedColumn(), 0);
    EXPECT_EQ(clicks.Calls().size(), 1u);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ListViewHeader, SortArrowsTypeTagsAndTheCheckBox) {
    C* list = HeaderList({kLongCaption, L"Name&type=edit"});
    ASSERT_TRUE(list);
    const HWND header = HeaderOf(list);
    // This covers x 91 to 99, the last nine pixels of column 0.
    const RECT arrowZone{100 - 9, 0, 100, 25};  // the arrow is 9 wide
    const RECT column0{0, 0, 97, 25};  // short of the splitter at 99
    Capture plain = CapturePrintClient(list->m_hWnd);
    // The long caption doesn't fit its column, so its right edge shows how much room the text was
    // given. It is measured once without an arrow and compared again after the arrow is removed.
    const int fullRight = RightmostText(plain, column0);
    EXPECT_GT(fullRight, 100 - 9) << "without an arrow the text runs on toward the edge";

    // Image index 2 shows the second arrow and shortens the text; 1 the
    // first arrow, which looks different.
    SetHeaderItem(header, 0, kLongCaption, 2);
    const Capture down = CapturePrintClient(list->m_hWnd);
    // Text running under the arrow would leave pixels of the text colour in this zone.
    EXPECT_EQ(TextPixels(down, arrowZone), 0);
    // The text gives the arrow its room: its ellipsis moves left.
    int shortened = 0;
    // Counting starts at x 40 and ends at the arrow zone, so what differs here is the text itself
    // and not the arrow.
    for (int y = 0; y < 25; ++y)
        for (int x = 40; x < arrowZone.left; ++x) shortened += down.At(x, y) != plain.At(x, y);
    EXPECT_GT(shortened, 0);
    // The text must end before x 90, which leaves at least one free pixel between the ellipsis and
    // the arrow zone.
    EXPECT_LT(RightmostText(down, RECT{0, 0, arrowZone.left, 25}), arrowZone.left - 1);
    int arrowPixels = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = arrowZone.left; x < arrowZone.right; ++x) arrowPixels += down.At(x, y) != plain.At(x, y);
    EXPECT_GT(arrowPixels, 0);
    SetHeaderItem(header, 0, kLongCaption, 1);
    const Capture up = CapturePrintClient(list->m_hWnd);
    int differs = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = arrowZone.left; x < arrowZone.right; ++x) differs += up.At(x, y) != down.At(x, y);
    EXPECT_GT(differs, 0);
    SetHeaderItem(header, 0, kLongCaption, 0);
    // Index 0 must give the text its full room back, so an arrow leaves no lasting effect on the
    // layout.
    EXPECT_EQ(RightmostText(CapturePrintClient(list->m_hWnd), column0), fullRight);

    // The tag is not shown: the caption looks as "Name" alone does.
    const RECT column1{100, 0, 220, 25};
    // The picture in plain was taken while column 1 still had its tagged caption, so it serves as
    // the tagged side of the comparison.
    const int tagged = TextPixels(plain, column1);
    SetHeaderItem(header, 1, L"Name", 0);
    EXPECT_EQ(TextPixels(CapturePrintClient(list->m_hWnd), column1), tagged);
    // Without this, two captions that both painted nothing would pass as equal.
    EXPECT_GT(tagged, 0);
    // A caption without a tag gives the type "text", and so does column 7 below, which doesn't
    // exist.
    EXPECT_EQ(list->GetColumnType(1), L"text");
    SetHeaderItem(header, 1, L"Name&type=edit", 0);
    EXPECT_EQ(list->GetColumnType(1), L"edit");
    EXPECT_EQ(list->GetColumnType(7), L"text");

    // The header check box: only with "ListHeadCheckBox" and check boxes.
    StripImage box(L"headbox", {RGB(200, 0, 0), RGB(0, 200, 0)}, 12, 12);
    // The strip holds two images of 12 by 12 side by side, red for unchecked and green for
    // checked, so counting a colour tells which half was painted.
    ASSERT_TRUE(box.Saved());
    // The image path is a static of the control's class and not a property of this list.
    C::ClassSkinStatics().checkBoxImage = box.Path();
    const RECT boxZone{0, 0, 20, 25};
    ASSERT_EQ(list->SetProperty(L"CheckBoxes", testsupport::Bool(true)), S_OK);
    Capture shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.Count(RGB(200, 0, 0), boxZone) + shot.Count(RGB(0, 200, 0), boxZone), 0);
    ASSERT_EQ(list->SetProperty(L"ListHeadCheckBox", testsupport::Bool(true)), S_OK);
    shot = CapturePrintClient(list->m_hWnd);
    // All 144 pixels in the pure colour mean that the image was drawn whole, unscaled and
    // unblended.
    EXPECT_EQ(shot.Count(RGB(200, 0, 0), boxZone), 12 * 12) << "the unchecked half, at x 4";
    EXPECT_EQ(shot.At(4, (25 - 12) / 2 + 1), RGB(200, 0, 0));
    list->SetHeadCheckState(true);
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.Count(RGB(0, 200, 0), boxZone), 12 * 12);
    // ListHeadCheckBox is still on and the header still checked, so the box disappears through
    // CheckBoxes alone.
    ASSERT_EQ(list->SetProperty(L"CheckBoxes", testsupport::Bool(false)), S_OK);
    shot = CapturePrintClient(list->m_hWnd);
    EXPECT_EQ(shot.Count(RGB(0, 200, 0), boxZone), 0);
}

TEST_F(ListViewHeader, TheHeaderCheckFollowsTheRows) {
    C* list = HeaderList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->SetProperty(L"CheckBoxes", testsupport::Bool(true)), S_OK);
    list->RefreshHeadCheck();
    EXPECT_FALSE(list->HeadCheckState()) << "without ListHeadCheckBox nothing is refreshed";
    // With all three rows checked the refresh would have a reason to set the header, so the false
    // result below comes from the missing property and not from the rows.
    for (int i = 0; i < 3; ++i) SetCheck(list, i, true);
    list->RefreshHeadCheck();
    EXPECT_FALSE(list->HeadCheckState());
    ASSERT_EQ(list->SetProperty(L"ListHeadCheckBox", testsupport::Bool(true)), S_OK);
    list->RefreshHeadCheck();
    EXPECT_TRUE(list->HeadCheckState());
    // One unchecked row out of three is enough to clear the header.
    SetCheck(list, 1, false);
    list->RefreshHeadCheck();
    EXPECT_FALSE(list->HeadCheckState());
    SetCheck(list, 1, true);
    // A test for "no unchecked row" would hold for zero rows too, so the empty list needs its own
    // case.
    SendMessageW(list->m_hWnd, LVM_DELETEALLITEMS, 0, 0);
    list->RefreshHeadCheck();
    EXPECT_FALSE(list->HeadCheckState()) << "an empty list is not all checked";
}

TEST_F(ListViewHeader, AChangedColumnWidthRepaintsExactlyOnceMore) {
    C* list = HeaderList();
    ASSERT_TRUE(list);
    CapturePrintClient(list->m_hWnd);  // the widths seen
    // Validating before the capture clears what is already pending, so GetUpdateRect afterwards
    // reports what the painting itself has invalidated.
    ValidateRect(list->m_hWnd, nullptr);
    CapturePrintClient(list->m_hWnd);
    EXPECT_FALSE(GetUpdateRect(list->m_hWnd, nullptr, FALSE)) << "nothing changed: no repaint";
    EXPECT_EQ(list->ColumnCount(), 2);

    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = 150;
    // Column 1 goes from 120 to 150 behind the list's back, straight through the header. The next
    // painting has to find the difference itself.
    SendMessageW(HeaderOf(list), HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    // This drops the invalidation that the width message may have caused, which would otherwise
    // hide whether the painting asks for the extra pass.
    ValidateRect(list->m_hWnd, nullptr);
    CapturePrintClient(list->m_hWnd);
    EXPECT_TRUE(GetUpdateRect(list->m_hWnd, nullptr, FALSE)) << "the rows follow in one more pass";
    ValidateRect(list->m_hWnd, nullptr);
    CapturePrintClient(list->m_hWnd);
    // The pass before has taken in the new width. If it had not, each painting would ask for
    // another and the list would repaint without end.
    EXPECT_FALSE(GetUpdateRect(list->m_hWnd, nullptr, FALSE));
}

using ListViewEvents = ListViewTest;

TEST_F(ListViewEvents, AnEventReachesTheParentWithBothRecords) {
    C* list = MakeList();
    ASSERT_TRUE(list);
    long numericId = 0;
    list->GetIntegerID(&numericId);
    // An id of 0 would also match a record that was left empty, so the comparisons below need
    // another value.
    ASSERT_NE(numericId, 0);
    ASSERT_EQ(list->SendEvent(2099, 4, 2, 0x1234), S_OK);
    ASSERT_EQ(events.size(), 1u);
    const lvtest::Event& e = events[0];
    EXPECT_EQ(e.uiMsg, 78u);
    EXPECT_EQ(e.id, static_cast<unsigned long>(numericId));
    EXPECT_TRUE(e.hasStringId);
    EXPECT_EQ(e.stringId, L"ID_LIST");
    EXPECT_EQ(e.from, list->m_hWnd);
    // The id arrives twice, as an argument of the event and inside the notification header, and
    // the two must agree.
    EXPECT_EQ(e.headerId, static_cast<UINT_PTR>(numericId));
    EXPECT_EQ(e.code, 2099u);
    EXPECT_EQ(e.item, 4);
    EXPECT_EQ(e.subItem, 2);
    EXPECT_EQ(e.lParam, 0x1234);

    // Without a parent the event fails and nothing is sent.
    panel->RemoveChild(list);
    // The list and its window still exist here; the missing parent alone makes the call fail.
    EXPECT_TRUE(FAILED(list->SendEvent(2061, 0, 0)));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ListViewEvents, KeysAndScrollingRunWithRedrawOffThenRepaint) {
    // Thirty rows don't fit in 120 pixels, nor two columns of 150 in 200, so both scroll messages
    // have somewhere to go.
    C* list = MakeList({0, 0, 200, 120});
    ASSERT_TRUE(list);
    AddColumns(list, {150, 150});
    AddRows(list, 30, 2);
    struct Case {
        UINT msg;
        WPARAM wParam;
    };
    for (const Case c : {Case{WM_KEYDOWN, VK_DOWN}, Case{WM_VSCROLL, SB_LINEDOWN}, Case{WM_HSCROLL, SB_LINERIGHT}}) {
        SCOPED_TRACE(testsupport::MessageName(c.msg));
        CapturePrintClient(list->m_hWnd);
        ValidateRect(list->m_hWnd, nullptr);
        // Each case has to start with nothing pending, or an older repaint would satisfy the check
        // at its end.
        ASSERT_FALSE(list->RepaintPending());
        MessageRecorder rec;
        // Other messages that the list handles on the way are filtered out, as the match below
        // names the exact sequence.
        rec.SetFilter([](UINT m) { return m == WM_SETREDRAW || m == WM_KEYDOWN || m == WM_VSCROLL || m == WM_HSCROLL; });
        rec.Watch(list->m_hWnd);
        SendMessageW(list->m_hWnd, c.msg, c.wParam, 0);
        using testsupport::kSent;
        using testsupport::kWParam;
        // The order counts: the message arrives, redraw goes off around the default handling, then
        // on again. A missing last step would leave the list unable to paint.
        EXPECT_TRUE(rec.Matches({{c.msg, kSent | kWParam, c.wParam}, {WM_SETREDRAW, kSent | kWParam, FALSE},
                                 {WM_SETREDRAW, kSent | kWParam, TRUE}}));
        // Turning redraw on doesn't by itself bring back what was left unpainted, so the list must
        // also be invalidated.
        EXPECT_TRUE(GetUpdateRect(list->m_hWnd, nullptr, FALSE));
    }
    // The keys still move the selection.
    Select(list, 0);
    SendMessageW(list->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    // A start of -1 searches from the first row, so the answer 1 means that row 0 has lost its
    // selection and row 1 has gained it.
    EXPECT_EQ(SendMessageW(list->m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
}

using ListViewCommands = ListViewTest;

TEST_F(ListViewCommands, StateImagesTheHeaderCheckAndColumnColours) {
    C* list = MakeList();
    ASSERT_TRUE(list);
    using testsupport::Bag;
    for (const wchar_t* path : {L"common\\a.png", L"common\\b.png"}) {
        Bag add;
        add.Set(L"Image", path).Set(L"lStateCount", 3L);
        EXPECT_EQ(list->Execute(C::kCmdAddStateImage, add), S_OK);
    }
    Bag count;
    EXPECT_EQ(list->Execute(C::kCmdCountStateImages, count), S_OK);
    EXPECT_EQ(count.GetVT(L"Count"), VT_I4);
    // The count is of added images and not of their states: two adds with three states each give
    // 2, not 6.
    EXPECT_EQ(count.GetI4(L"Count"), 2);
    Bag clear;
    EXPECT_EQ(list->Execute(C::kCmdClearStateImages, clear), S_OK);
    EXPECT_EQ(clear.GetVT(L"Result"), VT_I2);
    EXPECT_EQ(V_I2(&clear.Get(L"Result").GetVARIANT()), 1) << "1, not VARIANT_TRUE";
    EXPECT_EQ(list->StateImageCount(), 0);

    Bag check;
    check.Set(L"State", 1L);
    EXPECT_EQ(list->Execute(C::kCmdSetHeadCheck, check), S_OK);
    EXPECT_TRUE(list->HeadCheckState());
    Bag read;
    EXPECT_EQ(list->Execute(C::kCmdGetHeadCheck, read), S_OK);
    // The state goes in as a signed long and comes back as an unsigned one, so the type is checked
    // as well as the value.
    EXPECT_EQ(read.GetVT(L"State"), VT_UI4);
    EXPECT_EQ(read.GetUI4(L"State"), 1u);

    Bag negative;
    negative.Set(L"iItem", -1L).Set(L"Color", 255L);
    // With a bag but a negative column the command fails with E_FAIL, which is a different answer
    // from the one for a missing bag below.
    EXPECT_EQ(list->Execute(C::kCmdSetColumnColour, negative), E_FAIL);
    // Every one of them wants a bag.
    for (const long id : {733L, 734L, 735L, 937L, 938L, 939L})
        EXPECT_EQ(list->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
}

}  // namespace
