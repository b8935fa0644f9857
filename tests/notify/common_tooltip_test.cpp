// The common tooltip's creation, properties, commands, timers, closing and
// clicks with their notifications.
#include <windows.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common_tooltip_test_support.h"
#include "core/core_services.h"
#include "dazuve/DaZuveTest.h"

namespace {

using testsupport::PropertyRow;
using testsupport::UI4;
using tiptest::Bag;
using tiptest::Bstr;
using tiptest::C;
using tiptest::I4;
using tiptest::Int;
using tiptest::NotifyWindow;
using tiptest::R4;
using tiptest::TooltipTest;

// The tests drive the tooltip through property names, command numbers and window messages, then
// check return codes, its state and the notices that reach a listening window. Time is not waited
// for: WM_TIMER is sent with the component's timer ids. Closes started by the tooltip itself are
// posted, so the window is gone only after the queue is pumped. Clicks and moves aim at rectangles
// that a build has computed, so a build must come first. Expected texts are read from the string
// table the component uses, which keeps the checks independent of the wording.
std::wstring Text(const wchar_t* key) {
    return std::wstring(core::LoadStringByKey(core::GetStringTable(), key).GetString());
}

// ---------------------------------------------------------------------------
// Creation and properties

TEST_F(TooltipTest, IsCreatedByNameAsAPopupOwnedByTheParentsWindow) {
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    ASSERT_TRUE(IsWindow(tip->m_hWnd));
    const LONG style = GetWindowLongW(tip->m_hWnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(tip->m_hWnd, GWL_EXSTYLE);
    // A popup has an owner where a child has a parent, so the window lookup below asks for
    // GW_OWNER.
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(tip->m_hWnd, GW_OWNER), host());
    // Starting at -1 makes a call that succeeds without writing the count fail the next check.
    long children = -1;
    ASSERT_EQ(parent->GetChildComponentCount(&children), S_OK);
    EXPECT_EQ(children, 0);

    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    // These are the eight names whose defaults and round trips the next test goes through.
    EXPECT_EQ(map->GetNamedCount(), 8);
    EXPECT_EQ(map->GetDelayedCount(), 0);
    EXPECT_TRUE(map->FindById(594));
}

TEST_F(TooltipTest, PropertiesHaveTheirDefaultsAndNeitherLayOutNorRepaint) {
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    // Built first, so there is a size and a push count that the property changes could disturb.
    ASSERT_EQ(Build(tip), S_OK);
    const SIZE built = tiptest::WindowSize(tip->m_hWnd);
    const int pushes = tip->Pushes();
    const std::wstring caption = Text(C::kCaptionKey);
    // An empty text here would let an empty default caption pass unnoticed.
    ASSERT_FALSE(caption.empty());
    // Each row gives the id, the name, the default, the value to set and the value to read back.
    testsupport::ExpectProperties(tip, {
        PropertyRow(259, L"Image", Bstr(C::kDefaultTitleIcon), Bstr(L"x\\icon.png"), Bstr(L"x\\icon.png")),
        PropertyRow(71, L"Caption", Bstr(caption.c_str()), Bstr(L"Heads up"), Bstr(L"Heads up")),
        PropertyRow(599, L"Width", Int(255), I4(400), Int(400)),
        PropertyRow(338, L"MaxItemCount", Int(4), I4(2), Int(2)),
        PropertyRow(931, L"TooltipStyle", Int(0), I4(11), Int(11)),
        PropertyRow(933, L"ArrowOffset", Int(32), I4(10), Int(10)),
        PropertyRow(932, L"ArrowDirection", Int(0), I4(5), Int(5)),
        PropertyRow(935, L"ItemClickDelete", Int(0), I4(3), Int(3)),
    });
    // A non-string image empties the icon.
    ASSERT_EQ(tip->SetProperty(L"Image", I4(5)), S_OK);
    _variant_t image;
    ASSERT_EQ(tip->GetProperty(L"Image", &image.GetVARIANT()), S_OK);
    EXPECT_EQ(std::wstring(V_BSTR(&image)), L"");
    // Width now reads 400 and the style 11, yet the window keeps the size of its last build:
    // properties only store values until the next build.
    EXPECT_EQ(tiptest::WindowSize(tip->m_hWnd).cx, built.cx);
    EXPECT_EQ(tiptest::WindowSize(tip->m_hWnd).cy, built.cy);
    EXPECT_EQ(tip->Pushes(), pushes);
    EXPECT_EQ(tip->GetProperty(L"Width", nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(TooltipTest, CreationEntriesAreAppliedAsProperties) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(7)).Set(L"Width", I4(180)).Set(L"Caption", L"New"); });
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->Settings().style, 7);
    EXPECT_EQ(tip->Settings().width, 180);
    EXPECT_EQ(tip->Settings().caption, L"New");
    // The skin is read when the window is made.
    EXPECT_EQ(tip->Settings().buttonText, Text(C::kButtonKey));
    EXPECT_TRUE(tip->Settings().normalFont);
    EXPECT_TRUE(tip->Settings().boldFont);
    LOGFONTW bold{};
    // GetObjectW returns the number of bytes it filled in, so the weight is read only once the
    // whole structure is known to be there.
    ASSERT_EQ(GetObjectW(tip->Settings().boldFont, sizeof(bold), &bold), static_cast<int>(sizeof(bold)));
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // A font the component takes later is used (and made bold) by the next
    // build, not the one it replaced.
    ASSERT_EQ(tip->m_font.SetFont(L"Tahoma", -20, FW_NORMAL), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    // The settings refer to the component's own font handle, while the bold font is a separate one
    // derived from it. Both have to change together when the component's font does.
    EXPECT_EQ(tip->Settings().normalFont, tip->m_font.GetFont());
    ASSERT_EQ(GetObjectW(tip->Settings().boldFont, sizeof(bold), &bold), static_cast<int>(sizeof(bold)));
    EXPECT_EQ(bold.lfHeight, -20);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
}

TEST_F(TooltipTest, AStringTableThatCannotBeReadLeavesTheTextsEmpty) {
    DaZuveTest_Reset();
    // Armed before the tooltip is made, because caption and button text are read during creation.
    DaZuveTest_FailOp(kDzvOpStringService + 11, E_FAIL);
    HRESULT hr = E_FAIL;
    Bag bag;
    bag.SetParent(static_cast<IUIComponent*>(parent)).Set(L"TooltipStyle", I4(3));
    C* tip = Make(bag, &hr);
    // Switched off before the first assertion, since a failing ASSERT leaves the test at once and
    // would carry the failure into later tests.
    DaZuveTest_FailOp(kDzvOpStringService + 11, S_OK);
    DaZuveTest_Reset();
    ASSERT_EQ(hr, S_OK);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->Settings().caption, L"");
    EXPECT_EQ(tip->Settings().buttonText, L"");
    EXPECT_EQ(SetSingle(tip, L"Still shown"), S_OK);
    EXPECT_EQ(Build(tip), S_OK);
    // 17 pixels of frame plus 27 of title make 44, so anything above that is the body text, laid
    // out although the caption is empty.
    EXPECT_GT(tiptest::WindowSize(tip->m_hWnd).cy, 17 + 27);
}

TEST_F(TooltipTest, WindowCommandsFailWithoutAWindow) {
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    // Kept in a local because the handle is needed after the close to ask whether the window still
    // exists.
    const HWND hwnd = tip->m_hWnd;
    const long needsWindow[] = {C::kCmdBuild, C::kCmdSetAnchor, C::kCmdShow, C::kCmdCancelShow, C::kCmdAutoHide,
                                C::kCmdCancelAutoHide, C::kCmdHide, C::kCmdCancelHide};
    // With a window and an empty bag all of them succeed, so the failures below can only come from
    // the window being gone.
    for (const long command : needsWindow) EXPECT_EQ(Run(tip, command), S_OK) << command;
    EXPECT_EQ(tip->UIShowComponent(FALSE), S_OK);
    // After the window is gone (closed), and for an object that never had one.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, not posted, so the window is already destroyed without pumping.
    ASSERT_FALSE(IsWindow(hwnd));
    for (const long command : needsWindow) {
        EXPECT_EQ(Run(tip, command), E_FAIL) << command;
        // A null bag gives E_FAIL here, not E_POINTER, so the window is checked before the bag.
        EXPECT_EQ(tip->Execute(command, nullptr), E_FAIL) << command;
    }
    EXPECT_EQ(tip->UIShowComponent(TRUE), E_FAIL);
    // The commands that keep content still work.
    EXPECT_EQ(AddRow(tip, 1, L"kept"), S_OK);
    EXPECT_EQ(SetSingle(tip, L"kept"), S_OK);

    // An object that never had a window.
    IUIComponent* bare = core::DescriptorOf<C>().CreateInstance();
    ASSERT_TRUE(bare);
    // From here on the fixture cleans the object up, even if a later check fails.
    Adopt(bare);
    for (const long command : needsWindow) EXPECT_EQ(Run(testsupport::ComponentCast<C>(bare), command), E_FAIL);
    EXPECT_EQ(bare->UIShowComponent(TRUE), E_FAIL);
}

TEST_F(TooltipTest, CommandsThatReadEntriesAnswerANullBagWithEPointer) {
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    const long reading[] = {C::kCmdAddRow, C::kCmdRemoveRow, C::kCmdUpdateRow, C::kCmdSetSingleText,
                            C::kCmdSetAnchor, C::kCmdSetNotify, C::kCmdShow, C::kCmdAutoHide, C::kCmdHide};
    for (const long command : reading) EXPECT_EQ(tip->Execute(command, nullptr), E_POINTER) << command;
    // These commands take nothing from the bag, so a null one is no error.
    const long ignoring[] = {C::kCmdClearRows, C::kCmdCancelShow, C::kCmdCancelAutoHide, C::kCmdCancelHide};
    for (const long command : ignoring) EXPECT_EQ(tip->Execute(command, nullptr), S_OK) << command;
    EXPECT_EQ(tip->Execute(C::kCmdAddSeparator, nullptr), E_FAIL);  // the list is empty
    EXPECT_TRUE(tip->Rows().Empty());
}

// ---------------------------------------------------------------------------
// Rows

TEST_F(TooltipTest, RowCommandsKeepIdsUniqueAndSeparatorsBetweenRows) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(4)); });
    ASSERT_TRUE(tip);
    EXPECT_EQ(AddSeparator(tip), E_FAIL);
    EXPECT_EQ(AddRow(tip, 5, L"first"), S_OK);
    // A duplicate id is refused and the existing row keeps its text; the new text does not replace
    // it.
    EXPECT_EQ(AddRow(tip, 5, L"again"), E_FAIL);
    EXPECT_EQ(tip->Rows().Size(), 1u);
    EXPECT_EQ(Row(tip, 5)->text, L"first");
    EXPECT_EQ(AddSeparator(tip), S_OK);
    // Two separators in a row are refused, just as one at the head of the list is.
    EXPECT_EQ(AddSeparator(tip), E_FAIL);
    EXPECT_EQ(tip->Rows().Size(), 2u);

    // A missing kind is plain text; 863 changes text and kind.
    ASSERT_EQ(Run(tip, C::kCmdAddRow, [](Bag& b) { b.Set(L"uIDTool", UI4(6)).Set(L"bstrText", L"plain"); }), S_OK);
    EXPECT_EQ(Row(tip, 6)->kind, tooltip::kKindText);
    ASSERT_EQ(Run(tip, C::kCmdUpdateRow, [](Bag& b) {
        b.Set(L"uIDTool", UI4(6)).Set(L"emType", I4(2)).Set(L"bstrText", L"link");
    }), S_OK);
    EXPECT_EQ(Row(tip, 6)->kind, tooltip::kKindLink);
    EXPECT_EQ(Row(tip, 6)->text, L"link");
    EXPECT_EQ(Run(tip, C::kCmdUpdateRow, [](Bag& b) { b.Set(L"uIDTool", UI4(99)); }), E_FAIL);
    EXPECT_EQ(Run(tip, C::kCmdRemoveRow, [](Bag& b) { b.Set(L"uIDTool", UI4(99)); }), E_FAIL);

    // 865 empties the list and forgets the hover object.
    ASSERT_EQ(Build(tip), S_OK);
    Move(tip, Centre(Row(tip, 5)->bounds));
    // The hover object has to be set before the clear, or finding it null afterwards would prove
    // nothing. It points at a row, so keeping it past the clear would leave it pointing at an
    // object no longer in the list.
    ASSERT_EQ(tip->HoverObject(), Row(tip, 5));
    ASSERT_EQ(Run(tip, C::kCmdClearRows), S_OK);
    EXPECT_TRUE(tip->Rows().Empty());
    EXPECT_EQ(tip->HoverObject(), nullptr);
    EXPECT_EQ(AddSeparator(tip), E_FAIL);
}

// In these cases a separator goes only if it would otherwise head the list or stand next to
// another one. Taking A from A-B drops the separator, and taking B from A-B-C drops one of two.
// Taking B from AB-C drops none, since A then stands before it. A separator left at the end, as in
// "A-", stays.
TEST_F(TooltipTest, RemovingARowTakesTheSeparatorTheRuleNames) {
    // 'A' 'B' 'C' rows (ids 1, 2, 3), '-' separators.
    struct Case {
        const char* list;
        UINT remove;
        const char* left;
    } cases[] = {
        {"A-B", 1, "B"},
        {"A-B", 2, "A-"},
        {"A-B-C", 2, "A-C"},
        {"AB-C", 2, "A-C"},
        {"A", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " minus " + static_cast<char>('A' + c.remove - 1));
        C* tip = MakeTip();
        ASSERT_TRUE(tip);
        for (const char* p = c.list; *p; ++p) {
            // Letters map to ids from 1 up, 'A' to 1 and 'B' to 2; the loop further down turns ids
            // back into letters the same way.
            if (*p == '-') ASSERT_EQ(AddSeparator(tip), S_OK);
            else ASSERT_EQ(AddRow(tip, static_cast<UINT>(*p - 'A' + 1), L"row"), S_OK);
        }
        ASSERT_EQ(Run(tip, C::kCmdRemoveRow, [&](Bag& b) { b.Set(L"uIDTool", UI4(c.remove)); }), S_OK);
        std::string left;
        for (const auto& object : tip->Rows().Items())
            left += object->GetType() == tooltip::CTooltipObject::kSeparator
                        ? '-'
                        : static_cast<char>('A' + object->GetID() - 1);
        EXPECT_EQ(left, c.left);
        Destroy(tip);
    }
}

// ---------------------------------------------------------------------------
// Timers, showing and closing

TEST_F(TooltipTest, TimerPeriodsAreClampedAndNonPositiveDelaysAreImmediate) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Seconds become whole milliseconds, cut off and not rounded: 0.0019 is 1.9 ms and gives 1.
    // Zero stands for no timer at all, and NaN falls in with it. Values too large are capped
    // first, as C++ leaves converting an out-of-range float to an integer undefined.
    EXPECT_EQ(C::TimerPeriod(1.5f), 1500u);
    EXPECT_EQ(C::TimerPeriod(0.0019f), 1u);
    EXPECT_EQ(C::TimerPeriod(0.0f), 0u);
    EXPECT_EQ(C::TimerPeriod(-2.0f), 0u);
    EXPECT_EQ(C::TimerPeriod(nan), 0u);
    EXPECT_EQ(C::TimerPeriod(inf), static_cast<UINT>(USER_TIMER_MAXIMUM));
    EXPECT_EQ(C::TimerPeriod(1e30f), static_cast<UINT>(USER_TIMER_MAXIMUM));

    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    // NaN and negative delays show at once; a huge one waits.
    for (const float immediate : {nan, -1.0f}) {
        // Hidden first each time, so that the visibility below is the work of this show and not of
        // the one before.
        ASSERT_EQ(Timed(tip, C::kCmdHide, 0.0f), S_OK);
        ASSERT_EQ(Timed(tip, C::kCmdShow, immediate), S_OK);
        EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
        EXPECT_FALSE(tip->ShowPending());
    }
    ASSERT_EQ(Timed(tip, C::kCmdHide, 0.0f), S_OK);
    ASSERT_EQ(Timed(tip, C::kCmdShow, inf), S_OK);
    EXPECT_TRUE(tip->ShowPending());
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    ASSERT_EQ(Run(tip, C::kCmdCancelShow), S_OK);
    EXPECT_FALSE(tip->ShowPending());
}

TEST_F(TooltipTest, ADelayedShowStartsTheAutoHideThatClosesWithANotice) {
    NotifyWindow notify;
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    ASSERT_EQ(SetNotify(tip, notify.hwnd(), 42), S_OK);
    ASSERT_EQ(Timed(tip, C::kCmdShow, 1.5f), S_OK);
    ASSERT_EQ(Timed(tip, C::kCmdAutoHide, 3.0f), S_OK);
    EXPECT_TRUE(tip->ShowPending());
    EXPECT_FALSE(tip->AutoHidePending());  // starts when the tooltip appears
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    // While a delayed show is pending, the general show call is refused, so it cannot bring the
    // tooltip up early.
    EXPECT_EQ(tip->UIShowComponent(TRUE), E_FAIL);
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));

    // Sending the timer message takes the place of the 1.5 seconds. The handler runs before
    // SendMessageW returns, so the state can be checked at once.
    SendMessageW(tip->m_hWnd, WM_TIMER, C::kShowTimer, 0);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
    EXPECT_FALSE(tip->ShowPending());
    EXPECT_TRUE(tip->AutoHidePending());
    EXPECT_TRUE(notify.notices.empty());

    const HWND hwnd = tip->m_hWnd;
    SendMessageW(hwnd, WM_TIMER, C::kAutoHideTimer, 0);
    ASSERT_EQ(notify.notices.size(), 1u);
    EXPECT_EQ(notify.notices[0].msg, 2030u);
    // The notice carries the value given with the notify window, 42, so one window can tell
    // several tooltips apart. The lParam tells why it closed: 275 for the auto-hide, where other
    // tests expect 1125 for the last row and 514 for a click.
    EXPECT_EQ(notify.notices[0].wParam, 42u);
    EXPECT_EQ(notify.notices[0].lParam, 275);
    EXPECT_TRUE(IsWindow(hwnd));  // WM_CLOSE is posted
    // Until the queue is pumped the window still exists, so the listener receives its notice while
    // the tooltip is alive.
    testsupport::PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(TooltipTest, HidingAtOnceSendsNothingAndShowingAgainWorks) {
    NotifyWindow notify;
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    ASSERT_EQ(SetNotify(tip, notify.hwnd(), 1), S_OK);
    ASSERT_EQ(Timed(tip, C::kCmdShow, 0.0f), S_OK);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
    // An auto-hide asked while visible runs at once; a hide stops it.
    ASSERT_EQ(Timed(tip, C::kCmdAutoHide, 2.0f), S_OK);
    EXPECT_TRUE(tip->AutoHidePending());
    ASSERT_EQ(Timed(tip, C::kCmdHide, 0.0f), S_OK);
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    // If the auto-hide kept running, it would later close a tooltip that is only hidden, and the
    // show below would have no window to work on.
    EXPECT_FALSE(tip->AutoHidePending());
    ASSERT_EQ(Timed(tip, C::kCmdShow, 0.0f), S_OK);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
    // A delayed hide keeps the window; timer 3 hides it without a notice.
    ASSERT_EQ(Timed(tip, C::kCmdHide, 5.0f), S_OK);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
    SendMessageW(tip->m_hWnd, WM_TIMER, C::kHideTimer, 0);
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    // This is the difference between the two timers: hiding keeps the window for another show,
    // while the auto-hide closes it.
    EXPECT_TRUE(IsWindow(tip->m_hWnd));
    // Unknown timers do nothing.
    SendMessageW(tip->m_hWnd, WM_TIMER, 77, 0);
    EXPECT_TRUE(IsWindow(tip->m_hWnd));
    EXPECT_TRUE(notify.notices.empty());
    // With no delayed show pending, the general call is accepted.
    EXPECT_EQ(tip->UIShowComponent(TRUE), S_OK);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
}

// ---------------------------------------------------------------------------
// Clicks

class TooltipClickTest : public TooltipTest {
protected:
    // Delete icons get a rectangle only when their image is loaded, so the clicks on them need the
    // theme.
    void SetUp() override {
        TooltipTest::SetUp();
        UseDefaultTheme();
    }
    // A shown tooltip of that style with rows 1 and 2 (2 a link) and its
    // notify window.
    C* RowsTip(int style, int itemClickDelete = 0) {
        C* tip = MakeTip([&](Bag& b) {
            b.Set(L"TooltipStyle", I4(style)).Set(L"ItemClickDelete", I4(itemClickDelete));
        });
        if (!tip) return nullptr;
        // Return codes are not checked in this helper; a step that fails shows up in the calling
        // test as a missing notice or rectangle.
        SetNotify(tip, notify.hwnd(), 9);
        notify.watched = tip->m_hWnd;
        AddRow(tip, 1, L"Plain row");
        AddSeparator(tip);
        AddRow(tip, 2, L"Link row", tooltip::kKindLink);
        // Built before it is shown, so that the rectangles the tests click on exist.
        Build(tip);
        Timed(tip, C::kCmdShow, 0.0f);
        return tip;
    }
    // Needs a built tooltip of a style with delete icons; otherwise the rectangle is empty and its
    // centre hits nothing useful.
    static POINT DeleteIcon(C* tip, UINT id) { return Centre(Row(tip, id)->deleteRect); }
    static POINT RowText(C* tip, UINT id) {
        const RECT& r = Row(tip, id)->textRect;
        // Four pixels in from the left, because the text rectangle can be much wider than a short
        // text and its centre might miss the letters.
        return POINT{r.left + 4, (r.top + r.bottom) / 2};
    }

    // Shared by all tooltips of a test, so loops over several cases clear the notices first.
    // Google Test runs TearDown before it destroys the fixture's members, so the window is still
    // there for notices sent during cleanup.
    NotifyWindow notify;
};

TEST_F(TooltipClickTest, TheDeleteIconRemovesItsRowThenTellsTheNotifyWindow) {
    C* tip = RowsTip(8);
    ASSERT_TRUE(tip);
    ASSERT_FALSE(IsRectEmpty(&Row(tip, 1)->deleteRect));
    const int height = tiptest::WindowSize(tip->m_hWnd).cy;
    Click(tip, DeleteIcon(tip, 1));
    ASSERT_EQ(notify.notices.size(), 1u);
    EXPECT_EQ(notify.notices[0].msg, 2071u);
    EXPECT_EQ(notify.notices[0].wParam, 9u);
    EXPECT_EQ(notify.notices[0].rowId, 1u);
    EXPECT_EQ(notify.notices[0].reserved, 0u);
    EXPECT_EQ(Row(tip, 1), nullptr);
    EXPECT_EQ(tip->Rows().Size(), 1u);  // the separator went with it
    // The click handler lays the window out again by itself; the test runs no build here.
    EXPECT_LT(tiptest::WindowSize(tip->m_hWnd).cy, height);
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));

    // The last row: closed (2030 with 1125) first, then 2071; the window goes.
    notify.notices.clear();
    // Taken before the click, which ends in the window being destroyed.
    const HWND hwnd = tip->m_hWnd;
    Click(tip, DeleteIcon(tip, 2));
    ASSERT_EQ(notify.notices.size(), 2u);
    EXPECT_EQ(notify.notices[0].msg, 2030u);
    EXPECT_EQ(notify.notices[0].lParam, 1125);
    EXPECT_EQ(notify.notices[1].msg, 2071u);
    EXPECT_EQ(notify.notices[1].rowId, 2u);
    EXPECT_TRUE(tip->Rows().Empty());
    testsupport::PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(TooltipClickTest, LinkRowsNotifyAndRemoveThemselvesOnlyWhenAsked) {
    struct Case {
        int itemClickDelete;
        bool removed;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemClickDelete);
        notify.notices.clear();
        C* tip = RowsTip(4, c.itemClickDelete);
        ASSERT_TRUE(tip);
        EXPECT_TRUE(IsRectEmpty(&Row(tip, 1)->deleteRect));  // style 4 has no delete icons
        Click(tip, RowText(tip, 1));
        EXPECT_TRUE(notify.notices.empty()) << "a plain row sends nothing";
        Click(tip, RowText(tip, 2));
        ASSERT_EQ(notify.notices.size(), 1u);
        EXPECT_EQ(notify.notices[0].msg, 2070u);
        EXPECT_EQ(notify.notices[0].rowId, 2u);
        EXPECT_EQ(Row(tip, 2) == nullptr, c.removed);
        // Row 1 is still in the list, so removing the link does not count as emptying the tooltip.
        EXPECT_TRUE(IsWindow(tip->m_hWnd));
        Destroy(tip);
    }
}

TEST_F(TooltipClickTest, TheButtonClosesAndAReleaseWithoutPressDoesNothing) {
    C* tip = RowsTip(7);
    ASSERT_TRUE(tip);
    ASSERT_TRUE(tip->Button());
    const POINT button = Centre(tip->Button()->bounds);
    // The mouse is already over the button, so the press is the only thing lacking when the
    // release arrives.
    Move(tip, button);
    SendMessageW(tip->m_hWnd, WM_LBUTTONUP, 0, tiptest::PointParam(button.x, button.y));
    EXPECT_TRUE(notify.notices.empty());
    const HWND hwnd = tip->m_hWnd;
    Click(tip, button);
    ASSERT_EQ(notify.notices.size(), 1u);
    EXPECT_EQ(notify.notices[0].msg, 2072u);
    EXPECT_EQ(notify.notices[0].wParam, 9u);
    EXPECT_EQ(notify.notices[0].lParam, 0);
    testsupport::PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(TooltipClickTest, SingleTextStylesZeroAndOneCloseOnAnyClick) {
    // Style 2 is the counterexample: it sends the same link notice but stays open.
    for (const int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        notify.notices.clear();
        C* tip = MakeTip([&](Bag& b) { b.Set(L"TooltipStyle", I4(style)); });
        ASSERT_TRUE(tip);
        SetNotify(tip, notify.hwnd(), 3);
        // A link with id 12, so one click exercises the link notice and the close, and their order
        // can be checked.
        SetSingle(tip, L"A notice in one block of text.", tooltip::kKindLink, 12);
        ASSERT_EQ(Build(tip), S_OK);
        const HWND hwnd = tip->m_hWnd;
        Click(tip, Centre(tip->SingleText()->bounds));
        // The link text notifies; styles 0 and 1 then close with 514.
        ASSERT_GE(notify.notices.size(), 1u);
        EXPECT_EQ(notify.notices[0].msg, 2070u);
        EXPECT_EQ(notify.notices[0].rowId, 12u);
        if (style <= 1) {
            ASSERT_EQ(notify.notices.size(), 2u);
            EXPECT_EQ(notify.notices[1].msg, 2030u);
            EXPECT_EQ(notify.notices[1].lParam, 514);
        } else {
            EXPECT_EQ(notify.notices.size(), 1u);
        }
        testsupport::PumpPending();
        EXPECT_EQ(IsWindow(hwnd) != FALSE, style > 1);
        // Even when the click has closed the window, the component is still there and has to be
        // destroyed.
        Destroy(tip);
    }
}

TEST_F(TooltipClickTest, ANotifyWindowThatDestroysTheTooltipCausesNoHarm) {
    // Destroying (and releasing) the component in the notice of the last
    // row's close, of the button and of the auto-hide.
    struct Case {
        const char* what;
        UINT destroyOn;
    } cases[] = {{"last row", 2030}, {"button", 2072}, {"link", 2070}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notify.notices.clear();
        // Style 7 is taken for its button, style 8 for its delete icons and link row.
        C* tip = RowsTip(c.destroyOn == 2072 ? 7 : 8);
        ASSERT_TRUE(tip);
        // Only the removal of the last row closes the tooltip, so row 1 goes first. The build then
        // gives row 2 its new place, which the click target below is read from.
        if (c.destroyOn == 2030) {
            ASSERT_EQ(Run(tip, C::kCmdRemoveRow, [](Bag& b) { b.Set(L"uIDTool", UI4(1)); }), S_OK);
            ASSERT_EQ(Build(tip), S_OK);
        }
        // Takes the tooltip out of the fixture's care; otherwise the fixture would release it a
        // second time after the callback has.
        Take(tip);
        IUIComponent* held = tip;
        notify.onNotice = [&](const NotifyWindow::Notice& n) {
            // Other messages pass through untouched, and once held is null a repeated notice
            // cannot release the component twice.
            if (n.msg != c.destroyOn || !held) return;
            held->DestroyComponent();
            held->Release();
            held = nullptr;
        };
        // Worked out before the click, because the tooltip may no longer exist when the click
        // returns.
        const POINT target = c.destroyOn == 2072   ? Centre(tip->Button()->bounds)
                             : c.destroyOn == 2070 ? RowText(tip, 2)
                                                   : DeleteIcon(tip, 2);
        const HWND hwnd = tip->m_hWnd;
        Click(tip, target);
        // The callback refers to locals of this iteration, so it must be removed before they go
        // out of scope.
        notify.onNotice = nullptr;
        EXPECT_EQ(held, nullptr);
        // Reached only if the expected notice did not come; the component is then destroyed here,
        // since the fixture no longer owns it.
        if (held) Destroy(static_cast<IUIComponent*>(held));
        testsupport::PumpPending();
        EXPECT_FALSE(IsWindow(hwnd));
        if (c.destroyOn == 2030) {
            // The row's own notice still follows the close.
            ASSERT_EQ(notify.notices.size(), 2u);
            // This notice goes out after the component has been released, so the target window and
            // row id it needs have to be held outside the component by then.
            EXPECT_EQ(notify.notices[1].msg, 2071u);
            EXPECT_FALSE(notify.notices[1].tooltipWindowAlive);
        }
    }
    // The auto-hide's close.
    C* tip = RowsTip(4);
    ASSERT_TRUE(tip);
    Take(tip);
    IUIComponent* held = tip;
    notify.onNotice = [&](const NotifyWindow::Notice&) {
        if (!held) return;
        held->DestroyComponent();
        held->Release();
        held = nullptr;
    };
    // The tooltip is already visible, so the timer starts with this command and does not wait for
    // a show.
    ASSERT_EQ(Timed(tip, C::kCmdAutoHide, 1.0f), S_OK);
    // The component is released inside this call, so from here on only the test's own locals are
    // used.
    SendMessageW(tip->m_hWnd, WM_TIMER, C::kAutoHideTimer, 0);
    notify.onNotice = nullptr;
    EXPECT_EQ(held, nullptr);
    testsupport::PumpPending();
}

}  // namespace
