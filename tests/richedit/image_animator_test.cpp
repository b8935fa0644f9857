// The shared image animator: frame arithmetic driven tick by tick, listener
// bookkeeping, one WM_USER+90 per tick, the real 30 ms timer with two
// images, and registration churn from inside the notifications while the
// timer runs.
#include "richedit/image_animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/test_window.h"
#include "test_gif.h"

namespace {

using richedit::CImageAnimator;
using richedit::IFrameChangedHandler;

// A listener that counts its notifications and may run a hook in them.
class CountingListener final : public IFrameChangedHandler {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (InlineIsEqualGUID(iid, IID_IUnknown) || InlineIsEqualGUID(iid, richedit::IID_IFrameChangedHandler)) {
            *out = static_cast<IFrameChangedHandler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(::InterlockedDecrement(&refs)); }
    HRESULT STDMETHODCALLTYPE OnFrameChanged() override {
        ++calls;
        threads.push_back(::GetCurrentThreadId());
        if (hook) hook();
        return S_OK;
    }

    volatile LONG refs = 1;  // the test's own; never freed by Release
    int calls = 0;
    std::vector<DWORD> threads;
    std::function<void()> hook;
    bool inHook = false;
};

class GifImage {
public:
    GifImage(const wchar_t* name, std::vector<int> delays, int size = 19)
        : path_(testgif::WriteGif(name, size, size, delays)), bitmap_(path_.c_str()) {}
    ~GifImage() { ::DeleteFileW(path_.c_str()); }
    Gdiplus::Bitmap* get() { return &bitmap_; }
    bool ok() { return bitmap_.GetLastStatus() == Gdiplus::Ok; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    Gdiplus::Bitmap bitmap_;
};

int CountQueued(HWND window, UINT message) {
    int n = 0;
    MSG msg;
    while (::PeekMessageW(&msg, window, message, message, PM_REMOVE)) ++n;
    return n;
}

TEST(RichEditAnimatorRules, FrameDelayTable) {
    struct Case {
        std::vector<UINT> delays;
        UINT frame;
        int ms;
    } const cases[] = {
        {{0}, 0, 100}, {{5}, 0, 100}, {{9}, 0, 100}, {{10}, 0, 100}, {{12}, 0, 120}, {{10, 250}, 1, 2500},
        // A table shorter than the frame count: frames past its end last 100 ms.
        {{30}, 1, 100}, {{30}, 7, 100},
        // No table: remaining only falls, one frame per tick.
        {{}, 0, 0},
        // An absurd entry does not overflow.
        {{0xFFFFFFFFu}, 0, (0x7FFFFFFF / 10) * 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CImageAnimator::FrameDelayMs(c.delays, c.frame), c.ms) << "frame " << c.frame;
    }
}

TEST(RichEditAnimatorRules, IsAnimatedCountsFramesOfTheFirstDimension) {
    GifImage still(L"anim_still", {10});
    GifImage moving(L"anim_moving", {10, 10});
    ASSERT_TRUE(still.ok());
    ASSERT_TRUE(moving.ok());
    EXPECT_FALSE(CImageAnimator::IsAnimated(still.get()));
    EXPECT_TRUE(CImageAnimator::IsAnimated(moving.get()));
    EXPECT_FALSE(CImageAnimator::IsAnimated(nullptr));
}

class RichEditAnimatorTick : public ::testing::Test {
protected:
    void TearDown() override { testsupport::PumpPending(); }
    CImageAnimator animator_{CImageAnimator::TickSource::kManual};
};

// Three frames of 100 ms registered at time 0, first tick at 30 ms: the
// frame changes at 90, 210, 300, 390, 510 and 600 ms.
TEST_F(RichEditAnimatorTick, WorkedExampleChangesAtTheStatedTimes) {
    GifImage gif(L"anim_worked", {10, 10, 10});
    ASSERT_TRUE(gif.ok());
    CountingListener listener;
    animator_.Register(gif.get(), &listener);
    EXPECT_EQ(animator_.CurrentFrame(gif.get()), 0);
    EXPECT_EQ(animator_.Remaining(gif.get()), 100);
    EXPECT_FALSE(animator_.HasTimer());
    ASSERT_NE(animator_.Window(), nullptr);

    std::vector<int> changes;
    std::vector<int> frames;
    int last = 0;
    for (int t = 30; t <= 600; t += 30) {
        animator_.OnTimerTick();
        const int frame = animator_.CurrentFrame(gif.get());
        if (frame != last) {
            changes.push_back(t);
            frames.push_back(frame);
            last = frame;
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{90, 210, 300, 390, 510, 600}));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0}));

    // Six changes queued six entries; the posted messages tell them all.
    EXPECT_EQ(animator_.PendingCount(), 6u);
    EXPECT_EQ(listener.calls, 0);
    testsupport::PumpPending();
    EXPECT_EQ(listener.calls, 6);
    EXPECT_EQ(animator_.PendingCount(), 0u);
    EXPECT_EQ(listener.threads.front(), ::GetCurrentThreadId());

    animator_.Unregister(gif.get(), &listener);
    EXPECT_EQ(listener.refs, 1);
}

TEST_F(RichEditAnimatorTick, ShortDelaysBecome100msAndLongerOnesCount) {
    GifImage gif(L"anim_delays", {0, 5, 9, 12});
    ASSERT_TRUE(gif.ok());
    CountingListener listener;
    animator_.Register(gif.get(), &listener);
    ASSERT_EQ(animator_.Remaining(gif.get()), 100);  // frame 0, entry 0

    // The delay added on entering frames 1, 2, 3, 0 (remaining carries over).
    std::vector<int> added;
    int frame = 0;
    for (int i = 0; i < 60 && added.size() < 4; ++i) {
        const int before = animator_.Remaining(gif.get());
        animator_.OnTimerTick();
        if (animator_.CurrentFrame(gif.get()) != frame) {
            frame = animator_.CurrentFrame(gif.get());
            added.push_back(animator_.Remaining(gif.get()) - (before - 30));
        }
    }
    EXPECT_EQ(added, (std::vector<int>{100, 100, 120, 100}));
    animator_.Unregister(gif.get(), &listener);
    testsupport::PumpPending();  // the queued entries still hold the listener
    EXPECT_EQ(listener.calls, 4);
    EXPECT_EQ(listener.refs, 1);
}

TEST_F(RichEditAnimatorTick, ListenerTwiceIsToldTwiceAndOneUnregisterRemovesBoth) {
    GifImage gif(L"anim_twice", {10, 10, 10});
    ASSERT_TRUE(gif.ok());
    CountingListener twice;
    CountingListener other;
    animator_.Register(gif.get(), &twice);
    animator_.Register(gif.get(), &twice);
    animator_.Register(gif.get(), &other);
    animator_.Register(gif.get(), nullptr);  // kept, never called
    EXPECT_EQ(animator_.ListenerCount(gif.get()), 4u);
    EXPECT_EQ(twice.refs, 3);
    EXPECT_EQ(twice.calls, 0);  // joined at frame 0: nobody told yet

    for (int i = 0; i < 3; ++i) animator_.OnTimerTick();  // 90 ms: frame 1
    ASSERT_EQ(animator_.CurrentFrame(gif.get()), 1);
    EXPECT_EQ(CountQueued(animator_.Window(), CImageAnimator::kFrameChangedMessage), 1);
    animator_.DispatchFrameChanged();
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(other.calls, 1);
    // A message after the queue was emptied calls nobody.
    animator_.DispatchFrameChanged();
    EXPECT_EQ(twice.calls, 2);

    // A listener joining while the image is past frame 0 is told at once.
    CountingListener late;
    animator_.Register(gif.get(), &late);
    EXPECT_EQ(late.calls, 1);

    animator_.Unregister(gif.get(), &twice);
    EXPECT_EQ(animator_.ListenerCount(gif.get()), 3u);
    EXPECT_EQ(twice.refs, 1);
    // Unknown image or listener: nothing changes.
    CountingListener stranger;
    animator_.Unregister(gif.get(), &stranger);
    animator_.Unregister(reinterpret_cast<Gdiplus::Image*>(&stranger), &other);
    EXPECT_EQ(animator_.ListenerCount(gif.get()), 3u);

    animator_.Unregister(gif.get(), &other);
    animator_.Unregister(gif.get(), &late);
    EXPECT_EQ(animator_.RecordCount(), 1u);  // the null listener is still there
    animator_.Unregister(gif.get(), nullptr);
    EXPECT_EQ(animator_.RecordCount(), 0u);
    EXPECT_EQ(animator_.CurrentFrame(gif.get()), -1);
    EXPECT_EQ(other.refs, 1);
    EXPECT_EQ(late.refs, 1);
}

TEST_F(RichEditAnimatorTick, LastUnregisterErasesTheRecordAndFrameZeroIsSelected) {
    GifImage gif(L"anim_erase", {10, 10, 10});
    ASSERT_TRUE(gif.ok());
    CountingListener listener;
    animator_.Register(gif.get(), &listener);
    for (int i = 0; i < 7; ++i) animator_.OnTimerTick();  // 210 ms: frame 2
    ASSERT_EQ(animator_.CurrentFrame(gif.get()), 2);
    EXPECT_EQ(animator_.SelectCurrentFrame(gif.get()), Gdiplus::Ok);
    Gdiplus::Color shown;
    gif.get()->GetPixel(3, 3, &shown);
    EXPECT_EQ(shown.ToCOLORREF(), testgif::kFrameColours[2]);

    animator_.Unregister(gif.get(), &listener);
    EXPECT_EQ(animator_.RecordCount(), 0u);
    EXPECT_EQ(animator_.SelectCurrentFrame(gif.get()), Gdiplus::Ok);
    gif.get()->GetPixel(3, 3, &shown);
    EXPECT_EQ(shown.ToCOLORREF(), testgif::kFrameColours[0]);

    // Registered again, it restarts at frame 0.
    animator_.Register(gif.get(), &listener);
    EXPECT_EQ(animator_.CurrentFrame(gif.get()), 0);
    EXPECT_EQ(animator_.Remaining(gif.get()), 100);
    animator_.Unregister(gif.get(), &listener);
    testsupport::PumpPending();
    EXPECT_EQ(listener.refs, 1);
}

// Without its window nobody could take the queue: ticks keep the frames
// moving but queue no listener, and the next registration makes a window.
TEST_F(RichEditAnimatorTick, WithoutItsWindowNothingIsQueued) {
    GifImage gif(L"anim_nowindow", {10, 10});
    ASSERT_TRUE(gif.ok());
    CountingListener listener;
    animator_.Register(gif.get(), &listener);
    ASSERT_TRUE(::DestroyWindow(animator_.Window()));
    EXPECT_EQ(animator_.Window(), nullptr);
    for (int i = 0; i < 20; ++i) animator_.OnTimerTick();
    EXPECT_NE(animator_.CurrentFrame(gif.get()), -1);
    EXPECT_EQ(animator_.PendingCount(), 0u);
    EXPECT_EQ(listener.refs, 2);  // only the record's reference

    animator_.Register(gif.get(), nullptr);
    ASSERT_NE(animator_.Window(), nullptr);
    for (int i = 0; i < 4; ++i) animator_.OnTimerTick();
    EXPECT_GT(animator_.PendingCount(), 0u);
    testsupport::PumpPending();
    EXPECT_GT(listener.calls, 0);
    animator_.Unregister(gif.get(), &listener);
    animator_.Unregister(gif.get(), nullptr);
    EXPECT_EQ(listener.refs, 1);
}

// Two images change on the same tick: one message tells both.
TEST_F(RichEditAnimatorTick, OneMessagePerTickForAllChangedImages) {
    GifImage fast(L"anim_fast", {10, 10});
    GifImage slow(L"anim_slow", {30, 30});
    ASSERT_TRUE(fast.ok() && slow.ok());
    CountingListener a;
    CountingListener b;
    animator_.Register(fast.get(), &a);
    animator_.Register(slow.get(), &b);
    for (int t = 30; t <= 300; t += 30) {
        animator_.OnTimerTick();
        const int posted = CountQueued(animator_.Window(), CImageAnimator::kFrameChangedMessage);
        // Changes at 90, 210 (fast) and 300 (both): one message each.
        const bool change = t == 90 || t == 210 || t == 300;
        EXPECT_EQ(posted, change ? 1 : 0) << "at " << t;
        if (t == 300) {
            EXPECT_EQ(animator_.PendingCount(), 2u);
        }
        animator_.DispatchFrameChanged();
    }
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 1);
    // A busy thread: entries of several ticks wait, and a message is posted
    // on every tick while any wait; the next drain tells each entry once.
    for (int t = 330; t <= 510; t += 30) {
        animator_.OnTimerTick();
        if (t >= 390) {
            EXPECT_EQ(CountQueued(animator_.Window(), CImageAnimator::kFrameChangedMessage), 1) << t;
        }
    }
    EXPECT_EQ(animator_.PendingCount(), 2u);  // fast changed at 390 and 510
    animator_.DispatchFrameChanged();
    EXPECT_EQ(a.calls, 5);
    animator_.Unregister(fast.get(), &a);
    animator_.Unregister(slow.get(), &b);
}

// The real timer: two images advance independently; listeners are told on
// this thread, and no more messages come than ticks with changes.
TEST(RichEditAnimatorTimer, TwoImagesAdvanceIndependently) {
    GifImage fast(L"anim_rt_fast", {10, 10, 10});
    GifImage slow(L"anim_rt_slow", {30, 30});
    ASSERT_TRUE(fast.ok() && slow.ok());
    CountingListener a;
    CountingListener b;
    {
        CImageAnimator animator;
        animator.Register(fast.get(), &a);
        animator.Register(slow.get(), &b);
        EXPECT_TRUE(animator.HasTimer());
        const HWND window = animator.Window();
        int messages = 0;
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < 1000) {
            MSG msg;
            while (::PeekMessageW(&msg, window, CImageAnimator::kFrameChangedMessage,
                                  CImageAnimator::kFrameChangedMessage, PM_REMOVE)) {
                ++messages;
                ::DispatchMessageW(&msg);
            }
            ::Sleep(5);
        }
        animator.Unregister(fast.get(), &a);
        animator.Unregister(slow.get(), &b);
        testsupport::PumpPending();
        // 100 ms frames against 300 ms frames over one second.
        EXPECT_GE(a.calls, 6);
        EXPECT_LE(a.calls, 11);
        EXPECT_GE(b.calls, 2);
        EXPECT_LE(b.calls, 4);
        EXPECT_GT(a.calls, 2 * b.calls);
        // Every slow change falls on a fast change's tick: one message for both.
        EXPECT_GE(messages, 1);
        EXPECT_LE(messages, a.calls);
        for (DWORD thread : a.threads) EXPECT_EQ(thread, ::GetCurrentThreadId());
    }
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 1);
}

// Listeners register and unregister from inside their notifications and from
// a loop while the timer runs; then the animator goes away with the timer
// still running. Nothing crashes and every reference comes back.
TEST(RichEditAnimatorTimer, ChurnWhileTheTimerRunsThenUnload) {
    std::vector<std::unique_ptr<GifImage>> gifs;
    for (int i = 0; i < 4; ++i)
        gifs.push_back(std::make_unique<GifImage>((L"anim_churn" + std::to_wstring(i)).c_str(), std::vector<int>{0, 0, 0}));
    for (auto& g : gifs) ASSERT_TRUE(g->ok());
    std::vector<CountingListener> listeners(8);
    {
        auto animator = std::make_unique<CImageAnimator>();
        // Listener i re-registers itself on the next image when told.
        for (size_t i = 0; i < listeners.size(); ++i) {
            CountingListener* self = &listeners[i];
            Gdiplus::Image* image = gifs[i % gifs.size()]->get();
            Gdiplus::Image* next = gifs[(i + 1) % gifs.size()]->get();
            // Joining a running animation is told at once, from inside
            // Register: the hook must not recurse from there.
            self->hook = [&animator, self, image, next] {
                if (self->inHook) return;
                self->inHook = true;
                animator->Unregister(image, self);
                animator->Register(next, self);
                animator->Unregister(next, self);
                animator->Register(image, self);
                self->inHook = false;
            };
            animator->Register(image, self);
        }
        CountingListener churner;
        const DWORD start = ::GetTickCount();
        int round = 0;
        while (::GetTickCount() - start < 800) {
            Gdiplus::Image* image = gifs[round % gifs.size()]->get();
            animator->Register(image, &churner);
            animator->Register(image, &churner);
            testsupport::PumpPending();
            animator->Unregister(image, &churner);
            ++round;
            ::Sleep(1);
        }
        int told = 0;
        for (auto& l : listeners) told += l.calls;
        EXPECT_GT(told, 0);
        // Unload with registrations and queued entries still held.
        animator.reset();
        EXPECT_EQ(churner.refs, 1);
        for (auto& l : listeners) l.hook = nullptr;
    }
    testsupport::PumpPending();
    for (auto& l : listeners) EXPECT_EQ(l.refs, 1);
}

}  // namespace
