// The multi-state image "MultiImage": the row of state copies by pixel
// samples (repeat counts, relayout, the gray part past "MergeRatio", no
// states or no bitmap), the animation of a GIF frame by frame on its own
// timer (delays, one copy at a time, foreign timers, a reload), clicks as
// WM_COMMAND, and painting and teardown without GDI leaks.
#include <windows.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/multi_image_component.h"
#include "platform/dib_capture.h"
#include "richedit/test_gif.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "vuruzo/colorize.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::MessageSpy;
using M = CMultiImageComponent;

// Every test bitmap is filled with this before painting. It differs from kBack, so a pixel the
// component never touched can be told from its own background.
constexpr COLORREF kPaper = RGB(255, 0, 255);
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kStates[3] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};
// All six strip colours differ, so one sampled pixel tells both the state and whether its colour
// or its gray copy was drawn.
constexpr COLORREF kGrays[3] = {RGB(60, 60, 60), RGB(110, 110, 110), RGB(160, 160, 160)};

// Drives the component through its property, command and event interfaces only. Time never passes
// by itself here: a frame moves on when a test hands in a timer message.
class MultiImageTest : public testsupport::ComponentTest<M> {
protected:
    static IUIProperty* Props(M* m) { return static_cast<IUIProperty*>(m); }
    // Gives null when the component could not be made, so callers assert on the result first. With
    // gray copies in the strip each picture is 120 / (2 * 3) = 20 pixels wide.
    M* NewStrip(const RECT& rc, int states = 3) {
        M* m = MakeAt(rc);
        if (!m) return nullptr;
        EXPECT_EQ(Props(m)->SetProperty(L"StateCount", testsupport::Int(states)), S_OK);
        EXPECT_EQ(Props(m)->SetProperty(L"HasGrayImage", Bool(true)), S_OK);
        EXPECT_EQ(Props(m)->SetProperty(L"Image", Bstr(strip_.Path())), S_OK);
        return m;
    }
    // Expects S_OK for whatever state is passed: one outside the state count is ignored by the
    // component and is not an error.
    static void Times(M* m, long state, long times) {
        Bag bag;
        bag.Set(L"State", I4(state)).Set(L"Times", I4(times));
        EXPECT_EQ(m->Execute(M::kCmdSetTimes, bag), S_OK);
    }
    static HRESULT Paint(M* m, platform::DibSection& dib) {
        Bag bag;
        bag.SetPtr(L"Hdc", dib.Dc());
        return m->Execute(M::kCmdPaint, bag);
    }
    // The fill comes before the paint, so leftover kPaper in the result means that nothing was
    // drawn there.
    static std::unique_ptr<platform::DibSection> Painted(M* m, int w = 200, int h = 20) {
        auto dib = std::make_unique<platform::DibSection>(w, h);
        dib->Fill(kPaper);
        EXPECT_EQ(Paint(m, *dib), S_OK);
        return dib;
    }
    // Hands WM_TIMER straight to the component with the id as wParam, so a tick neither waits nor
    // depends on the message loop.
    static void Timer(M* m, UINT_PTR id) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(m))
            ->DispatchEvent(nullptr, WM_TIMER, m->GetHostWindow(), id, 0, &result, &handled);
    }
    static void Send(M* m, UINT msg, POINT pt) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(m))
            ->DispatchEvent(nullptr, msg, m->GetHostWindow(), 0, MAKELPARAM(pt.x, pt.y), &result, &handled);
    }
    // Each GIF under a name of its own: decoded pictures are kept by path.
    M* NewAnimated(const std::vector<int>& delays, long copies) {
        // The path is also put into written_, because gif_ holds just the latest one and TearDown
        // has to delete them all.
        gif_ = testgif::WriteGif(L"multi_image_" + std::to_wstring(++gifs_), 10, 10, delays);
        written_.push_back(gif_);
        M* m = MakeAt(RECT{0, 0, 100, 10});
        if (!m) return nullptr;
        EXPECT_EQ(Props(m)->SetProperty(L"Image", Bstr(gif_.c_str())), S_OK);
        Times(m, 0, copies);
        return m;
    }
    // The base class tears down first, so the GIF files are still there while it does; they are
    // deleted last.
    void TearDown() override {
        testsupport::ComponentTest<M>::TearDown();
        for (const std::wstring& path : written_) ::DeleteFileW(path.c_str());
    }

    // Three colour states of 20 pixels, then their gray copies: 120 pixels.
    testsupport::SolidImage strip_{L"multi_strip", 20, 10,
                                   std::vector<COLORREF>{kStates[0], kStates[1], kStates[2], kGrays[0], kGrays[1],
                                                         kGrays[2]}};
    std::wstring gif_;
    int gifs_ = 0;
    std::vector<std::wstring> written_;
};

TEST_F(MultiImageTest, RepeatCountsDrawTheirStatesInARowAndRelayoutSizesIt) {
    M* m = NewStrip(RECT{0, 0, 200, 20});
    ASSERT_NE(m, nullptr);
    // Two copies of state 0 fill x 0 to 39 and one of state 1 fills 40 to 59. State 2 with a count
    // of 0 takes no room, so the background starts at 60.
    Times(m, 0, 2);
    Times(m, 1, 1);
    Times(m, 2, 0);
    const auto dib = Painted(m);
    // The 10-pixel copies are centred in the 20-pixel height.
    const struct { int x; COLORREF colour; } samples[] = {
        {0, kStates[0]}, {19, kStates[0]}, {20, kStates[0]}, {40, kStates[1]}, {59, kStates[1]}, {60, kBack}};
    for (const auto& s : samples) EXPECT_EQ(dib->At(s.x, 10), s.colour) << s.x;
    // Centring puts the copies at y (20 - 10) / 2 = 5 up to 14, so y 2 lies above them and shows
    // background.
    EXPECT_EQ(dib->At(10, 2), kBack);
    // The strip's width over the state count alone: 3 copies of 40.
    EXPECT_EQ(m->Execute(M::kCmdRelayout, nullptr), S_OK);
    // Relayout takes 120 / 3 = 40 for each copy and does not halve it for the gray pictures,
    // although painting draws copies of 20.
    EXPECT_EQ(m->GetWidth(), 120);
    // The maximum is below the 120 just computed, so the next relayout is cut to 100.
    ASSERT_EQ(Props(m)->SetProperty(L"MaxWidth", I4(100)), S_OK);
    EXPECT_EQ(m->Execute(M::kCmdRelayout, nullptr), S_OK);
    EXPECT_EQ(m->GetWidth(), 100);
    // States outside the count change nothing.
    Times(m, 3, 5);
    Times(m, -1, 5);
    EXPECT_EQ(m->RepeatCounts(), (std::vector<long>{2, 1, 0}));
    // A reset puts each count to zero but keeps one entry per state.
    EXPECT_EQ(m->Execute(M::kCmdReset, nullptr), S_OK);
    EXPECT_EQ(m->RepeatCounts(), (std::vector<long>{0, 0, 0}));
    // Setting a count and painting need their bag, the one for its entries and the other for the
    // DC. Relayout and reset work without one.
    EXPECT_EQ(m->Execute(M::kCmdSetTimes, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(m->Execute(M::kCmdPaint, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(MultiImageTest, PastTheMergeRatioTheGrayCopiesShow) {
    struct Case {
        double ratio;
        // Four copies of 20 make a row of 80, and the gray part starts at 80 * ratio: 40 for 0.5
        // and 20 for 0.25. A ratio just above 1 must not reach past the row: 80 * 1.0005 is cut to
        // 80.
        int colourUpTo;  // first x of the gray part
    } cases[] = {{0.5, 40}, {1.0005, 80}, {0.25, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        M* m = NewStrip(RECT{0, 0, 200, 20});
        ASSERT_NE(m, nullptr);
        Times(m, 0, 4);
        ASSERT_EQ(Props(m)->SetProperty(L"MergeRatio", _variant_t(c.ratio)), S_OK);
        const auto dib = Painted(m);
        EXPECT_EQ(dib->At(c.colourUpTo - 1, 10), kStates[0]);
        // When the colour part covers the whole row, x 80 is already past its end, so background
        // is expected there and not gray.
        EXPECT_EQ(dib->At(c.colourUpTo, 10), c.colourUpTo < 80 ? kGrays[0] : kBack);
        // The last pixel of the row is gray unless the ratio keeps the whole row in colour.
        EXPECT_EQ(dib->At(79, 10), c.colourUpTo < 80 ? kGrays[0] : kStates[0]);
        EXPECT_EQ(dib->At(100, 10), kBack);
        // Each case gets a new component at the same place, so the one before it has to go first.
        Destroy(m);
    }
}

TEST_F(MultiImageTest, NoStatesOrNoBitmapDrawNothingAndLayOutToZero) {
    M* none = NewStrip(RECT{0, 0, 200, 20}, 0);
    ASSERT_NE(none, nullptr);
    // The command succeeds, but with no states there is no entry to hold the count.
    Times(none, 0, 3);
    EXPECT_TRUE(none->RepeatCounts().empty());
    auto dib = Painted(none);
    // Painting returned S_OK and left the paper colour: without states not even the background is
    // drawn.
    EXPECT_EQ(dib->At(10, 10), kPaper);
    EXPECT_EQ(none->Execute(M::kCmdRelayout, nullptr), S_OK);
    // The width of a copy is the strip's width divided by the state count, so a count of 0 has to
    // give width 0 without dividing.
    EXPECT_EQ(none->GetWidth(), 0);
    _variant_t count;
    ASSERT_EQ(Props(none)->GetProperty(L"StateCount", &count.GetVARIANT()), S_OK);
    EXPECT_EQ(static_cast<long>(count), 0) << "the value is kept";

    M* empty = MakeAt(RECT{0, 30, 200, 50});
    ASSERT_NE(empty, nullptr);
    // A picture that cannot be loaded fails the property call, but the component stays usable and
    // the commands below still succeed.
    EXPECT_EQ(Props(empty)->SetProperty(L"Image", Bstr(L"no_such_strip.png")), E_FAIL);
    Times(empty, 0, 2);
    EXPECT_EQ(empty->Execute(M::kCmdRelayout, nullptr), S_OK);
    EXPECT_EQ(empty->GetWidth(), 0);
}

TEST_F(MultiImageTest, EachFrameLastsItsDelayOnTheComponentsOwnTimer) {
    // GIF delays count hundredths of a second. 25 becomes 250 ms, while 5 would be 50 ms and is
    // lengthened to 100.
    struct Case {
        int delay;
        UINT period;
    } cases[] = {{5, 100}, {25, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        M* m = NewAnimated({c.delay, c.delay, c.delay}, 1);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->IsAnimating());
        EXPECT_EQ(m->Frames().FrameCount(), 3);
        // A simulated clock: each tick comes after the period the timer asked for.
        UINT clock = 0;
        std::vector<UINT> frameStarts(3, 0);
        for (int tick = 1; tick <= 6; ++tick) {
            // The period is read before the tick, because the tick moves to the next frame, which
            // may last for another time.
            clock += m->TimerPeriod();
            Timer(m, m->TimerId());
            EXPECT_EQ(m->Frames().CurrentFrame(), tick % 3);
            // The second cycle overwrites the first. After six ticks frame 1 started at 4 periods,
            // frame 2 at 5 and frame 0 at 6, so the differences below stay positive in unsigned
            // arithmetic.
            frameStarts[static_cast<size_t>(tick % 3)] = clock;
        }
        EXPECT_EQ(frameStarts[2] - frameStarts[1], c.period);
        EXPECT_EQ(frameStarts[0] - frameStarts[2], c.period);
        // Six ticks are two full cycles of three frames, which also shows that the wrap to frame 0
        // costs no extra time.
        EXPECT_EQ(clock, 6 * c.period);
        // Another timer changes nothing.
        Timer(m, m->TimerId() + 1);
        // The sixth tick left frame 0, and a timer id one off from the component's own must not
        // move it.
        EXPECT_EQ(m->Frames().CurrentFrame(), 0);
        Destroy(m);
    }
}

TEST_F(MultiImageTest, OneCopyAtATimeMovesOnAfterEachFullCycle) {
    M* m = NewAnimated({5, 5}, 3);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsAnimating());
    const COLORREF frame0 = testgif::kFrameColours[0], frame1 = testgif::kFrameColours[1];
    // Entry i belongs to tick i + 1. With two frames, every even tick returns to frame 0 and hands
    // the animation to the next copy: tick 2 to copy 1, tick 4 to copy 2, and tick 6 wraps to copy
    // 0.
    const int expectedFlash[] = {0, 1, 1, 2, 2, 0, 0};
    for (int tick = 1; tick <= 7; ++tick) {
        SCOPED_TRACE(tick);
        Timer(m, m->TimerId());
        ASSERT_EQ(m->FlashIndex(), expectedFlash[tick - 1]);
        const auto dib = Painted(m, 100, 10);
        // Two frames starting at 0: odd ticks show frame 1 and even ticks frame 0.
        const COLORREF current = tick % 2 ? frame1 : frame0;
        // The copies whose turn it is not must stand still on frame 0. The odd ticks prove this,
        // since only then do the two colours differ.
        for (int copy = 0; copy < 3; ++copy)
            EXPECT_EQ(dib->At(copy * 10 + 5, 5), copy == m->FlashIndex() ? current : frame0) << copy;
    }
    // Every copy animates when not one by one.
    ASSERT_EQ(Props(m)->SetProperty(L"FlashOnebyOne", Bool(false)), S_OK);
    // Tick 7 left frame 1, so this tick wraps to 0 and the next one reaches frame 1, where a copy
    // standing still would show.
    Timer(m, m->TimerId());
    ASSERT_EQ(m->Frames().CurrentFrame(), 0);
    Timer(m, m->TimerId());
    const auto dib = Painted(m, 100, 10);
    for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(dib->At(copy * 10 + 5, 5), frame1) << copy;
}

// A small GIF's frames are kept once shown; one larger than the frames kept
// is selected on its bitmap each time. Either way every paint shows the
// current frame, over more than one cycle and after a new picture.
TEST_F(MultiImageTest, EveryPaintShowsTheCurrentFrameWhetherFramesAreKeptOrNot) {
    // Three frames at 4 bytes a pixel: 10 by 10 needs 1200 bytes, 400 by 400 needs 1920000.
    const struct {
        int size;
        bool kept;
    } cases[] = {{10, true}, {400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Checks the premise that the two sizes fall on different sides of the limit. If the limit
        // moved, both cases could run the same path unnoticed.
        ASSERT_EQ(4ull * c.size * c.size * 3 <= M::CImageParameter::kMaxFrameCopyBytes, c.kept);
        gif_ = testgif::WriteGif(L"multi_image_frames_" + std::to_wstring(c.size), c.size, c.size, {5, 5, 5});
        written_.push_back(gif_);
        M* m = MakeAt(RECT{0, 0, 100, 10});
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(Props(m)->SetProperty(L"FlashOnebyOne", Bool(false)), S_OK);
        ASSERT_EQ(Props(m)->SetProperty(L"Image", Bstr(gif_.c_str())), S_OK);
        Times(m, 0, 1);
        // Painting comes before each tick, so frames 0, 1, 2, 0, 1, 2, 0 are drawn. From the
        // fourth paint on, a kept frame is drawn from its copy.
        for (int tick = 0; tick < 7; ++tick) {
            const int frame = m->Frames().CurrentFrame();
            ASSERT_EQ(frame, tick % 3);
            EXPECT_EQ(Painted(m, 100, 10)->At(5, 5), testgif::kFrameColours[frame]) << tick;
            Timer(m, m->TimerId());
        }
        // A new picture of other frames: none of the old ones is shown.
        const std::wstring other = testgif::WriteGif(L"multi_image_frames_other", 10, 10, {5, 5});
        written_.push_back(other);
        ASSERT_EQ(Props(m)->SetProperty(L"Image", Bstr(other.c_str())), S_OK);
        // The old animation stood at frame 1 after seven ticks. The new picture has to begin at 0,
        // because carrying on from 1 would make this tick wrap to 0.
        Timer(m, m->TimerId());
        EXPECT_EQ(Painted(m, 100, 10)->At(5, 5), testgif::kFrameColours[1]);
        Timer(m, m->TimerId());
        EXPECT_EQ(Painted(m, 100, 10)->At(5, 5), testgif::kFrameColours[0]);
        Destroy(m);
    }
}

TEST_F(MultiImageTest, AColorizedGifIsTintedInEveryFrame) {
    // The tint is set for the whole process, so the destructor takes it back even when a failed
    // assertion leaves the test early.
    struct TintScope {
        explicit TintScope(COLORREF tint) { UISetColorizeTint(tint); }
        ~TintScope() { UISetColorizeTint(CLR_NONE); }
    } tint(RGB(255, 160, 0));
    gif_ = testgif::WriteGif(L"multi_image_tinted", 10, 10, {5, 5});
    written_.push_back(gif_);
    M* m = MakeAt(RECT{0, 0, 100, 10});
    ASSERT_NE(m, nullptr);
    m->m_bColorize = TRUE;
    ASSERT_EQ(Props(m)->SetProperty(L"FlashOnebyOne", Bool(false)), S_OK);
    ASSERT_EQ(Props(m)->SetProperty(L"Image", Bstr(gif_.c_str())), S_OK);
    Times(m, 0, 2);
    ASSERT_TRUE(m->IsAnimating());
    // Frame 0 comes round a second time, which would show a kept frame that was tinted twice or
    // had lost its tint.
    for (int frame : {0, 1, 0}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(m->Frames().CurrentFrame(), frame);
        const COLORREF want = UIColorize(testgif::kFrameColours[frame]);
        // If the tint left this colour as it is, the comparisons below would pass without any
        // tinting.
        ASSERT_NE(want, testgif::kFrameColours[frame]);
        const auto dib = Painted(m, 100, 10);
        EXPECT_EQ(dib->At(5, 5), want);
        // The second copy starts at x 10, so x 15 is its middle.
        EXPECT_EQ(dib->At(15, 5), want);
        Timer(m, m->TimerId());
    }
}

TEST_F(MultiImageTest, AfterAReloadTheAnimationRestartsUnderItsNewTimer) {
    // The two delays give periods of 100 and 250, so the period alone tells which frame the timer
    // is running for.
    M* m = NewAnimated({5, 25}, 1);
    ASSERT_NE(m, nullptr);
    const UINT_PTR first = m->TimerId();
    Timer(m, first);
    EXPECT_EQ(m->Frames().CurrentFrame(), 1);
    EXPECT_EQ(m->TimerPeriod(), 250u);
    ASSERT_TRUE(m->Frames().Object().Raw());
    m->Frames().Object()->SetModify(true);  // as a skin change leaves it
    // The mark by itself does nothing yet; the paint finds it and loads the picture again. The
    // bitmap it returns is not needed.
    Painted(m, 100, 10);
    EXPECT_TRUE(m->IsAnimating());
    EXPECT_NE(m->TimerId(), first);
    // The timer id is the address of the object behind Frames(). An id other than the first
    // therefore means that the reload put a new object there.
    EXPECT_EQ(m->TimerId(), reinterpret_cast<UINT_PTR>(&m->Frames()));
    EXPECT_EQ(m->Frames().CurrentFrame(), 0);
    EXPECT_EQ(m->TimerPeriod(), 100u);
    Timer(m, first);
    EXPECT_EQ(m->Frames().CurrentFrame(), 0) << "the old timer is gone";
    Timer(m, m->TimerId());
    EXPECT_EQ(m->Frames().CurrentFrame(), 1);
}

TEST_F(MultiImageTest, ClicksAreSentOnlyForAPressAndReleaseInside) {
    M* m = NewStrip(RECT{10, 10, 110, 30});
    ASSERT_NE(m, nullptr);
    m->m_wID = 41;
    // The component covers x 10 to 109 and y 10 to 29, so {5, 5} lies outside it.
    struct Case {
        bool notify;
        POINT down, up;
        bool press;
        size_t sent;
    } cases[] = {
        {true, {20, 20}, {30, 20}, true, 1},
        {true, {5, 5}, {30, 20}, true, 0},    // pressed outside
        {true, {20, 20}, {30, 20}, false, 0}, // a release without a press
        {false, {20, 20}, {30, 20}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notify << " " << c.down.x << " " << c.press);
        ASSERT_EQ(Props(m)->SetProperty(L"Notify", Bool(c.notify)), S_OK);
        // A new spy for each case starts counting at zero.
        MessageSpy spy(host(), WM_COMMAND, 0);
        if (c.press) Send(m, WM_LBUTTONDOWN, c.down);
        Send(m, WM_LBUTTONUP, c.up);
        // A second release finds no press left, so the count below stays at one at most.
        Send(m, WM_LBUTTONUP, c.up);
        ASSERT_EQ(spy.Calls().size(), c.sent);
        if (c.sent) {
            EXPECT_EQ(spy.Calls()[0].wParam, 41u);
        }
    }
    // A host that destroys the component while it handles the click.
    Take(m);
    // This reference is the one the handler gives up. Setting it to null keeps a second message
    // from destroying the component again.
    IUIComponent* held = m;
    MessageSpy spy(host(), WM_COMMAND, 0, [&](WPARAM, LPARAM) {
        if (!held) return;
        held->DestroyComponent();
        held->Release();
        held = nullptr;
    });
    ASSERT_EQ(Props(m)->SetProperty(L"Notify", Bool(true)), S_OK);
    // A reference of the test's own, so that m is still valid after the handler's Release. It is
    // given back at the end.
    m->AddRef();
    Send(m, WM_LBUTTONDOWN, POINT{20, 20});
    Send(m, WM_LBUTTONUP, POINT{20, 20});
    // Shows that the handler did run, inside the release of the button.
    EXPECT_EQ(held, nullptr);
    m->Release();
}

TEST_F(MultiImageTest, PropertiesKeepTheirValues) {
    M* m = MakeAt(RECT{0, 0, 100, 20});
    ASSERT_NE(m, nullptr);
    // Each row has the global id, the name, the value a new component starts with and the value to
    // store. Where there is one more, it is what reads back.
    testsupport::ExpectProperties(Props(m), {{500, L"StateCount", testsupport::Int(1), testsupport::Int(4)},
                                             {813, L"HasGrayImage", Bool(false), Bool(true)},
                                             {812, L"FlashOnebyOne", Bool(true), Bool(false)},
                                             {814, L"MergeRatio", _variant_t(1.0), _variant_t(0.5), _variant_t(0.5)},
                                             {340, L"MaxWidth", I4(-1), I4(80)},
                                             {391, L"Notify", Bool(false), Bool(true)}});
    // With auto size on, setting the width reports success but leaves it at 100.
    m->m_bAutoSize = TRUE;
    EXPECT_EQ(Props(m)->SetProperty(L"Width", I4(30)), S_OK);
    EXPECT_EQ(m->GetWidth(), 100);
}

TEST_F(MultiImageTest, FrameRoundsPaintingAndTeardownLeakNoGdiObjects) {
    // Made before the counter starts, so its own GDI objects do not enter the difference.
    auto dib = std::make_unique<platform::DibSection>(200, 20);
    {
        // One full round before counting, so that objects made once on first use and then kept are
        // not taken for leaks.
        M* warm = NewStrip(RECT{0, 0, 200, 20});
        ASSERT_NE(warm, nullptr);
        Times(warm, 0, 2);
        Paint(warm, *dib);
        Destroy(warm);
    }
    testsupport::GdiObjectCounter counter;
    M* animated = NewAnimated({5, 5}, 3);
    M* strip = NewStrip(RECT{0, 0, 200, 20});
    ASSERT_TRUE(animated && strip);
    Times(strip, 0, 2);
    Times(strip, 1, 2);
    ASSERT_EQ(Props(strip)->SetProperty(L"MergeRatio", _variant_t(0.5)), S_OK);
    // A thousand ticks over two frames and three copies pass through the whole cycle many times,
    // so even one object lost per frame adds up. The strip is painted on every tenth tick, 100
    // times in all.
    for (int i = 0; i < 1000; ++i) {
        Timer(animated, animated->TimerId());
        Paint(animated, *dib);
        if (i % 10 == 0) Paint(strip, *dib);
    }
    Destroy(animated);
    Destroy(strip);
    // Each round makes, paints and destroys a strip of another width, from 100 to 199, so objects
    // kept until teardown are covered too.
    for (int i = 0; i < 100; ++i) {
        M* m = NewStrip(RECT{0, 0, 100 + i, 20});
        ASSERT_NE(m, nullptr);
        Times(m, 1, 1);
        Paint(m, *dib);
        Destroy(m);
    }
    // Read after all the components are destroyed, since a living one may rightly hold GDI
    // objects.
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
}

}  // namespace
