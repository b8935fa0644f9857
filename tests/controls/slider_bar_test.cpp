// The slider "SliderBar": registration and the corrections at creation, the
// value rule, command 503 by mask, 502 and 840, the track and thumb layout
// by pixel samples, track presses, thumb drags and the arrow keys with the
// events they send to a recording parent (2040, 2041, 2042), an empty
// range and a wide one, a parent that destroys the slider from its
// handler, the value tooltip, and painting and teardown without leaks.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/slider_bar.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::Int;
using S = CSliderBar;

// Real mouse and key messages go to the slider's window, and its answers are read in three places:
// the events its parent records, the value and layout it reports, and captured pixels. Most
// numbers follow from one setup: a 200-pixel slider with a 10-pixel thumb, so 190 pixels of
// travel, a range of 0..100, page 10 and value 40. A value maps to a thumb position as 190 x value
// / 100, and the mouse tests run that backwards; both round down.
constexpr COLORREF kTrack = RGB(0, 160, 0);
constexpr COLORREF kThumb = RGB(0, 0, 220);

// A parent that records the slider's events with their records (read
// during the send) and may act from its handler.
class SliderParent : public testsupport::RecordingParent {
public:
    // For 2040 the pair holds the old and the new value; for 2041 and 2042 it holds 0 and the
    // current value.
    struct Event {
        UINT msg;
        long first, second;
        bool operator==(const Event& o) const { return msg == o.msg && first == o.first && second == o.second; }
    };
    using RecordingParent::RecordingParent;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        // The three messages have consecutive numbers, 2040 to 2042, and wParam points to the
        // record. Other events go straight to the base class.
        if (msg >= S::kMsgValueChanged && msg <= S::kMsgDragEnded && wParam) {
            const auto* info = reinterpret_cast<const SliderEventInfo*>(wParam);
            // The numbers are copied at once, so the list does not depend on the record after the
            // send is over.
            events.push_back(Event{msg, info->first, info->second});
            // The hook runs after the event is stored, so an event counts even when the hook
            // destroys the slider.
            if (onSlider) onSlider(msg);
        }
        return RecordingParent::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    std::vector<Event> events;
    std::function<void(UINT)> onSlider;
};

// GoogleTest finds this by the argument's type and prints it in failures, in place of raw bytes.
void PrintTo(const SliderParent::Event& e, std::ostream* os) { *os << e.msg << "(" << e.first << ", " << e.second << ")"; }

class SliderTest : public testsupport::ComponentTest<S> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        events = new SliderParent(host());
    }
    // The order matters: the sliders go first while their parent is still there to take events,
    // then the parent is released, and the base class cleans up last.
    void TearDown() override {
        DestroyMade();
        events->Release();
        ComponentTest::TearDown();
    }
    Bag SliderBag(const RECT& rc = RECT{0, 0, 200, 20}) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(events), rc);
        bag.Set(L"TrackMidImage", Bstr(trackMiddle_.Path())).Set(L"ThumbMidImage", Bstr(thumbMiddle_.Path()));
        return bag;
    }
    S* NewSlider() { return Make(SliderBag()); }
    static IUIProperty* Props(S* s) { return static_cast<IUIProperty*>(s); }
    // The mask decides which entries count: 3 covers the range, 4 the page and 8 the value, so 11
    // sets range and value together. The bag holds the other entries too, and the command must
    // ignore them.
    static HRESULT SetInfo(S* s, long mask, long lMin, long lMax, long lPage, long lValue, int notify) {
        Bag bag;
        bag.Set(L"lMask", I4(mask)).Set(L"lMin", I4(lMin)).Set(L"lMax", I4(lMax)).Set(L"lPage", I4(lPage));
        bag.Set(L"lValue", I4(lValue)).Set(L"bNotify", Int(notify));
        return s->Execute(S::kCmdSetInfo, bag);
    }
    static void Mouse(S* s, UINT msg, int x, int y) {
        // The button is already up when its release is reported, so that message carries no
        // MK_LBUTTON.
        SendMessageW(s->m_hWnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    static void Key(S* s, WPARAM key) { SendMessageW(s->m_hWnd, WM_KEYDOWN, key, 0); }
    // Passing FALSE only asks; the pending update stays pending, so the check does not disturb
    // what follows.
    static bool NeedsPaint(S* s) {
        RECT dirty{};
        return GetUpdateRect(s->m_hWnd, &dirty, FALSE) != FALSE;
    }

    SliderParent* events = nullptr;
    // At 6 pixels high the track is centred in the 20-pixel slider, in rows 7..13.
    testsupport::SolidImage trackMiddle_{L"slider_track_mid", 4, 6, kTrack};
    testsupport::SolidImage thumbMiddle_{L"slider_thumb_mid", 10, 20, kThumb};
};

using E = SliderParent::Event;

// Creation corrects a bag that makes no sense. Equal bounds of 50 become 50..150, the default
// value 40 is raised to 50, page -2 becomes 1, and a state count of -3 becomes 1.
TEST_F(SliderTest, CreationKeepsTheNumbersConsistentAndTheValueRuleClamps) {
    CUIComponentPropertyMap2* map = S::GetStaticPropertyMap2();
    EXPECT_EQ(map->m_nMinPropID, 75000);
    EXPECT_EQ(map->GetNamedCount(), 17);
    Bag bag = SliderBag();
    bag.Set(L"Min", Int(50)).Set(L"Max", Int(50)).Set(L"Page", Int(-2)).Set(L"TrackImageStateCount", I4(-3));
    S* s = Make(bag);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Max(), 150);
    EXPECT_EQ(s->Value(), 50);
    EXPECT_EQ(s->Page(), 1);
    // The first row shows that a state count of 0 written later is corrected to 1 as well.
    testsupport::ExpectProperties(Props(s), {
                                                {542, L"TrackImageStateCount", I4(1), I4(0), I4(1)},
                                                {543, L"ThumbImageStateCount", I4(1), I4(4), I4(4)},
                                                {591, L"Vertical", Int(0)},
                                                {212, L"HasToolTip", Int(0)},
                                                {589, L"Value", Int(50)},
                                                {564, L"TrackMidImage", Bstr(trackMiddle_.Path())},
                                            });
    EXPECT_FALSE(s->SetValue(50, true)) << "the same value";
    // The value is cut to 150 and the call still reports a change. The second argument is false,
    // so the parent hears nothing.
    EXPECT_TRUE(s->SetValue(500, false));
    EXPECT_EQ(s->Value(), 150);
    EXPECT_TRUE(events->events.empty());
}

// Each row starts from a new slider at 40 in 0..100. When the range alone pushes the value down to
// 20, the parent is told even with notify 0; when the call also sets the value, the flag decides.
// Range and value together send one event, from 40 straight to 30.
TEST_F(SliderTest, Command503SetsRangePageAndValueByMask) {
    struct Case {
        const char* what;
        long mask, lMin, lMax, lPage, lValue;
        int notify;
        int min, max, page, value;
        std::vector<E> sent;
    } cases[] = {
        {"a range below the value", 3, 0, 20, 0, 0, 0, 0, 20, 10, 20, {{2040, 40, 20}}},
        {"range and value, notified", 11, 0, 50, 0, 30, 1, 0, 50, 10, 30, {{2040, 40, 30}}},
        {"range and value, silent", 11, 0, 50, 0, 30, 0, 0, 50, 10, 30, {}},
        {"page 0 keeps the page", 4, 0, 0, 0, 0, 0, 0, 100, 10, 40, {}},
        {"page 5", 4, 0, 0, 5, 0, 0, 0, 100, 5, 40, {}},
        {"an empty range is ignored", 3, 10, 10, 0, 0, 0, 0, 100, 10, 40, {}},
        {"a reversed range is ignored", 3, 90, 10, 0, 0, 0, 0, 100, 10, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S* s = NewSlider();
        ASSERT_NE(s, nullptr);
        events->events.clear();
        // With creation's pending paint cleared, a later update area can only come from the
        // command.
        ValidateRect(s->m_hWnd, nullptr);
        ASSERT_EQ(SetInfo(s, c.mask, c.lMin, c.lMax, c.lPage, c.lValue, c.notify), S_OK);
        EXPECT_EQ(events->events, c.sent);
        Bag info;
        ASSERT_EQ(s->Execute(S::kCmdGetInfo, info), S_OK);
        EXPECT_EQ(info.GetI4(L"lMin"), c.min);
        EXPECT_EQ(info.GetI4(L"lMax"), c.max);
        EXPECT_EQ(info.GetI4(L"lPage"), c.page);
        EXPECT_EQ(info.GetI4(L"lValue"), c.value);
        // The thumb follows any change of the value, notified or not.
        const LONG left = 190L * (c.value - c.min) / (c.max - c.min);
        // For the value 30 in 0..50 this is 190 x 30 / 50 = 114, and for 20 in 0..20 it is the
        // full 190.
        EXPECT_EQ(s->ThumbRect().left, left);
        // Rows that leave the value at 40 must not cause a repaint, even the one that changes the
        // page.
        EXPECT_EQ(NeedsPaint(s), c.value != 40);
        Destroy(s);
    }
    S* s = NewSlider();
    ASSERT_NE(s, nullptr);
    // Without a bag these commands answer E_POINTER, unlike the progress bar, which answers
    // STG_E_INVALIDPARAMETER.
    for (const long command : {502L, 503L, 840L}) EXPECT_EQ(s->Execute(command, nullptr), E_POINTER) << command;
}

TEST_F(SliderTest, Command840SwitchesTheStateImagesAndTheWindow) {
    S* s = NewSlider();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->TrackStateIndex(), 0);
    // The sequence goes back to 0 and on to 1 again, so the image index and the window's enabled
    // state are checked in both directions.
    for (const int enable : {1, 0, 1}) {
        Bag bag;
        bag.Set(L"bEnable", Int(enable));
        ASSERT_EQ(s->Execute(S::kCmdEnable, bag), S_OK);
        EXPECT_EQ(s->TrackStateIndex(), enable);
        EXPECT_EQ(IsWindowEnabled(s->m_hWnd) != FALSE, enable != 0);
    }
}

// The thumb starts at 190 x 40 / 100 = 76, and the track is seen on either side of it: 76 columns
// on the left and 114 on the right.
TEST_F(SliderTest, TheTrackAndTheThumbAreLaidOutFromTheImageSizes) {
    testsupport::SolidImage wide(L"slider_background", 100, 20,
                                 std::vector<COLORREF>{RGB(200, 0, 0), RGB(200, 200, 0), RGB(0, 200, 200)});
    Bag bag = SliderBag();
    bag.Set(L"BackgroundImage", Bstr(wide.Path()));
    S* s = Make(bag);
    ASSERT_NE(s, nullptr);
    const RECT track = s->TrackRect(), thumb = s->ThumbRect();
    const RECT wantTrack{0, 7, 200, 13}, wantThumb{76, 0, 86, 20};
    EXPECT_TRUE(EqualRect(&track, &wantTrack));
    EXPECT_TRUE(EqualRect(&thumb, &wantThumb));
    const Capture shot = CapturePrintClient(s->m_hWnd);
    EXPECT_EQ(shot.Count(kTrack, RECT{0, 7, 76, 13}), 76 * 6);
    EXPECT_EQ(shot.Count(kTrack, RECT{86, 7, 200, 13}), 114 * 6);
    EXPECT_EQ(shot.Count(kThumb, wantThumb), 10 * 20);
    // The same total over the whole window shows that the thumb is drawn nowhere else.
    EXPECT_EQ(shot.Count(kThumb), 10 * 20);
    // The 300-pixel background is centred: its middle third shows at 50..150.
    EXPECT_EQ(shot.At(10, 2), RGB(200, 0, 0));
    // Centring shifts the image by (200 - 300) / 2 = -50, so its first colour ends at column 49.
    // Row 2 lies above the track and row 17 below it, where the background is uncovered.
    EXPECT_EQ(shot.At(49, 2), RGB(200, 0, 0));
    EXPECT_EQ(shot.At(50, 2), RGB(200, 200, 0));
    EXPECT_EQ(shot.At(190, 17), RGB(0, 200, 200));

    // Without thumb images the thumb is empty and presses reach the track.
    Bag bare = testsupport::CreationBag(static_cast<IUIComponent*>(events), RECT{0, 0, 200, 20});
    bare.Set(L"TrackMidImage", Bstr(trackMiddle_.Path()));
    S* plain = Make(bare);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(IsRectEmpty(&plain->ThumbRect()));
    // With no thumb the travel is the full 200 pixels, so the press gives exactly 50; the same
    // press on a slider with its 10-pixel thumb gives 52.
    Mouse(plain, WM_LBUTTONDOWN, 100, 10);
    Mouse(plain, WM_LBUTTONUP, 100, 10);
    EXPECT_EQ(plain->Value(), 50) << "100 x 100 / 200";
}

// A press on the track sets 100 x 100 / 190 = 52. A drag keeps the distance between pointer and
// thumb: grabbed at 80 with the thumb at 76, a move to 120 puts the thumb at 116, which is 61. The
// first move that changes the value sends 2040 and then 2041; a press without such a move sends
// neither 2041 nor 2042. After the track press the thumb stands at 98, so 119 means 117 and gives
// 61, not 62.
TEST_F(SliderTest, PressesDragsAndKeysMoveTheValueAndTellTheParent) {
    struct Step {
        UINT msg;
        int x, y;  // or the key in x
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int value;
        std::vector<E> sent;
    } cases[] = {
        {"a track press", {{WM_LBUTTONDOWN, 100, 10}, {WM_LBUTTONUP, 100, 10}}, 52, {{2040, 40, 52}}},
        {"a thumb press and release", {{WM_LBUTTONDOWN, 80, 10}, {WM_LBUTTONUP, 80, 10}}, 40, {}},
        {"a thumb drag",
         {{WM_LBUTTONDOWN, 80, 10}, {WM_MOUSEMOVE, 80, 12}, {WM_MOUSEMOVE, 120, 10}, {WM_MOUSEMOVE, 140, 10},
          {WM_LBUTTONUP, 140, 10}},
         71,
         {{2040, 40, 61}, {2041, 0, 61}, {2040, 61, 71}, {2042, 0, 71}}},
        {"a drag from a track press keeps the grab point",
         {{WM_LBUTTONDOWN, 100, 10}, {WM_MOUSEMOVE, 119, 10}, {WM_LBUTTONUP, 119, 10}},
         61,
         {{2040, 40, 52}, {2040, 52, 61}, {2041, 0, 61}, {2042, 0, 61}}},
        {"VK_UP lowers by the page", {{WM_KEYDOWN, VK_UP, 0}}, 30, {{2040, 40, 30}}},
        {"VK_RIGHT raises by the page", {{WM_KEYDOWN, VK_RIGHT, 0}}, 50, {{2040, 40, 50}}},
        {"another key", {{WM_KEYDOWN, VK_HOME, 0}}, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S* s = NewSlider();
        ASSERT_NE(s, nullptr);
        events->events.clear();
        for (const Step& st : c.steps) {
            if (st.msg == WM_KEYDOWN)
                Key(s, static_cast<WPARAM>(st.x));
            else
                Mouse(s, st.msg, st.x, st.y);
        }
        EXPECT_EQ(s->Value(), c.value);
        EXPECT_EQ(events->events, c.sent);
        // After the last step no drag may be left open and the mouse must be free, or later input
        // would still go to this slider.
        EXPECT_FALSE(s->IsDragging());
        EXPECT_NE(GetCapture(), s->m_hWnd);
        Destroy(s);
    }
    // At the maximum VK_RIGHT changes and repaints nothing.
    S* s = NewSlider();
    ASSERT_NE(s, nullptr);
    // Mask 8 uses the value alone, so the zeros for range and page do no harm.
    ASSERT_EQ(SetInfo(s, 8, 0, 0, 0, 100, 0), S_OK);
    ValidateRect(s->m_hWnd, nullptr);
    events->events.clear();
    Key(s, VK_RIGHT);
    EXPECT_EQ(s->Value(), 100);
    EXPECT_TRUE(events->events.empty());
    EXPECT_FALSE(NeedsPaint(s));
}

// Properties written after creation skip its corrections, so the bounds really become equal and
// the layout has no range to divide by. The WM_SIZE makes the slider lay itself out in that state.
TEST_F(SliderTest, AnEmptyRangeSetLaterAndAWideRangeAreSafe) {
    S* s = NewSlider();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Props(s)->SetProperty(L"Min", Int(50)), S_OK);
    ASSERT_EQ(Props(s)->SetProperty(L"Max", Int(50)), S_OK);
    SendMessageW(s->m_hWnd, WM_SIZE, 0, MAKELPARAM(200, 20));
    EXPECT_EQ(s->ThumbRect().left, 0) << "at the track's start";
    events->events.clear();
    Mouse(s, WM_LBUTTONDOWN, 100, 10);
    Mouse(s, WM_MOUSEMOVE, 150, 10);
    Mouse(s, WM_LBUTTONUP, 150, 10);
    // The thumb now covers 0..10, so this press grabs it, while the earlier one at 100 hit the
    // track. Neither may send an event.
    Mouse(s, WM_LBUTTONDOWN, 5, 10);
    Mouse(s, WM_MOUSEMOVE, 150, 10);
    Mouse(s, WM_LBUTTONUP, 150, 10);
    EXPECT_TRUE(events->events.empty());

    // A value set as a property outside the range is drawn at the end and kept.
    S* off = NewSlider();
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(Props(off)->SetProperty(L"Value", Int(500)), S_OK);
    SendMessageW(off->m_hWnd, WM_SIZE, 0, MAKELPARAM(200, 20));
    EXPECT_EQ(off->ThumbRect().left, 190);
    EXPECT_EQ(off->Value(), 500);

    // 0..2,000,000,000: positions map without overflow.
    S* wide = NewSlider();
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(SetInfo(wide, 3, 0, 2000000000, 0, 0, 0), S_OK);
    Mouse(wide, WM_LBUTTONDOWN, 100, 10);
    Mouse(wide, WM_LBUTTONUP, 100, 10);
    // The product 100 x 2,000,000,000 does not fit in 32 bits, so the mapping has to multiply in a
    // wider type.
    EXPECT_EQ(wide->Value(), 1052631578);  // 100 x 2e9 / 190
    // Rounding down on the way to the value and again on the way back leaves the thumb one pixel
    // left of the press.
    EXPECT_EQ(wide->ThumbRect().left, 99);
}

// The slider's own message handler is still running when the parent destroys it, so after each
// send it must not touch its members again. The press at 80 only grabs the thumb, the move sends
// 2040 and 2041, and the release sends 2042.
TEST_F(SliderTest, AParentThatDestroysTheSliderFromItsHandlerIsSafe) {
    for (const UINT when : {UINT(S::kMsgValueChanged), UINT(S::kMsgDragStarted), UINT(S::kMsgDragEnded)}) {
        SCOPED_TRACE(when);
        S* s = NewSlider();
        ASSERT_NE(s, nullptr);
        // The handler destroys and releases the slider itself, so the fixture must give it up
        // first or teardown would do it a second time.
        Take(s);
        bool destroyed = false;
        events->onSlider = [&](UINT msg) {
            // The flag keeps a further event from destroying the slider twice.
            if (msg != when || destroyed) return;
            destroyed = true;
            s->DestroyComponent();
            s->Release();
        };
        // The handle is kept apart because the pointer may no longer be used once the handler has
        // run. The IsWindow checks stop the sequence there.
        const HWND hwnd = s->m_hWnd;
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 10));
        if (IsWindow(hwnd)) SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 10));
        if (IsWindow(hwnd)) SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(120, 10));
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(IsWindow(hwnd));
        // The hook refers to variables of this loop pass and has to be removed before they go out
        // of scope.
        events->onSlider = nullptr;
    }
}

TEST_F(SliderTest, TheTooltipShowsTheValueOverTheThumb) {
    Bag bag = SliderBag();
    bag.Set(L"HasToolTip", Int(1));
    S* s = Make(bag);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(IsWindow(s->ToolTip()));
    const auto toolText = [&] {
        wchar_t text[32] = {};
        TTTOOLINFOW tool{};
        // The shorter first-version size is understood by older and newer common controls alike;
        // the full size can be refused by the older ones.
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        // The tooltip looks a tool up by window and id together, so both must match what the
        // slider registered.
        tool.hwnd = s->m_hWnd;
        tool.uId = 1;
        tool.lpszText = text;
        SendMessageW(s->ToolTip(), TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    EXPECT_EQ(toolText(), L"40");
    EXPECT_EQ(SendMessageW(s->ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    Key(s, VK_UP);
    EXPECT_EQ(toolText(), L"30");
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = s->m_hWnd;
    tool.uId = 1;
    ASSERT_TRUE(SendMessageW(s->ToolTip(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    // The tool's rectangle is in client coordinates of its window, so it compares directly with
    // the thumb's; after VK_UP both must stand at the new place.
    EXPECT_EQ(tool.rect.left, s->ThumbRect().left) << "over the thumb";
}

TEST_F(SliderTest, PaintingDraggingAndTeardownLeakNoGdiObjects) {
    S* s = NewSlider();
    ASSERT_NE(s, nullptr);
    // One paint before counting lets anything created on first use become part of the baseline.
    CapturePrintClient(s->m_hWnd);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0) {
            // Two pixels into the thumb is a sure grab at whatever place the last drag left it.
            Mouse(s, WM_LBUTTONDOWN, s->ThumbRect().left + 2, 10);
            Mouse(s, WM_MOUSEMOVE, (i * 7) % 200, 10);
            Mouse(s, WM_LBUTTONUP, (i * 7) % 200, 10);
        }
        ASSERT_FALSE(CapturePrintClient(s->m_hWnd).Empty());
    }
    EXPECT_EQ(gdi.Delta(), 0) << "painting: " << gdi.Report();
    // One slider is made and destroyed before the counter is reset, so one-time costs do not look
    // like a leak in the loop.
    Destroy(NewSlider());
    gdi.Reset();
    for (int i = 0; i < 100; ++i) Destroy(NewSlider());
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
