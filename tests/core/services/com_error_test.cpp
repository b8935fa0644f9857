// kt::ComErrEx and ThrowIfFailed; the bounded frame walk behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "core/com_error.h"
#include "platform/entry_guard.h"

namespace {

// Checks that a failing HRESULT becomes a kt::ComErrEx carrying its code and a bounded list of
// return addresses, and that the frame walk stops at bad links. FailHere and Recurse build real
// call chains for the exception tests; FailHere leaves its return address in g_returnIntoCaller,
// which a test reads after catching. The walk tests mostly use an array laid out like a stack, so
// that each broken link can be set up exactly.
HMODULE ModuleOf(const void* address) {
    HMODULE module = nullptr;
    // FROM_ADDRESS makes the second argument an address inside the module instead of a name, hence
    // the cast. UNCHANGED_REFCOUNT means the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

const void* g_returnIntoCaller = nullptr;

// Must stay out of line: inlined, it would have no frame of its own and the recorded return
// address would belong to an outer function.
__attribute__((noinline)) void FailHere(HRESULT hr) {
    // Recorded before the throw, because nothing after ThrowIfFailed runs for a failing code.
    g_returnIntoCaller = __builtin_return_address(0);
    kt::ThrowIfFailed(hr);
    __asm__ volatile("");  // keeps the call above from becoming a jump
}

// Depth n puts n + 1 frames of this function on the stack. The addition after the inner call, like
// the empty asm, keeps the recursion from being turned into a loop that uses one frame.
__attribute__((noinline)) int Recurse(int depth, HRESULT hr) {
    if (depth == 0) {
        FailHere(hr);
        return 0;
    }
    const int r = Recurse(depth - 1, hr);
    __asm__ volatile("");
    return r + 1;
}

TEST(ServicesComErrEx, ThrowIfFailedPassesSuccessCodes) {
    // 0x7FFFFFFF is the largest code with the sign bit clear, so it still counts as success.
    for (HRESULT hr : {S_OK, S_FALSE, static_cast<HRESULT>(0x7FFFFFFF)}) EXPECT_EQ(kt::ThrowIfFailed(hr), hr);
}

TEST(ServicesComErrEx, FailureCarriesItsCodeAndTheCallChain) {
    try {
        FailHere(E_FAIL);
        FAIL() << "no exception";
    } catch (const kt::ComErrEx& e) {
        EXPECT_EQ(e.Error(), E_FAIL);
        EXPECT_EQ(e.ErrorInfo(), nullptr);
        const auto& frames = e.Frames();
        ASSERT_GE(frames.size(), 1u);
        ASSERT_LE(frames.size(), kt::ComErrEx::kMaxFrames);
        // The innermost frame returns into this module (the constructor).
        EXPECT_EQ(ModuleOf(frames[0]), GetModuleHandleW(nullptr));
        // The walk followed the real chain: FailHere's return into the test.
        bool found = false;
        // Searches the whole list, since the number of frames between the constructor and FailHere
        // depends on inlining.
        for (const void* f : frames) found = found || f == g_returnIntoCaller;
        EXPECT_TRUE(found);

        const kt::ComErrEx copy(e);
        EXPECT_EQ(copy.Error(), E_FAIL);
        EXPECT_EQ(copy.Frames(), frames);
        // Starts with a code and a capture of its own, so the checks below show that assignment
        // replaces both.
        kt::ComErrEx assigned(E_OUTOFMEMORY);
        assigned = e;
        EXPECT_EQ(assigned.Error(), E_FAIL);
        EXPECT_EQ(assigned.Frames(), frames);
    }
}

TEST(ServicesComErrEx, DeepStacksAreCutAt256Frames) {
    try {
        // Leaves 301 Recurse frames on the stack, more than the capture may hold.
        Recurse(300, E_ACCESSDENIED);
        FAIL() << "no exception";
    } catch (const kt::ComErrEx& e) {
        EXPECT_EQ(e.Error(), E_ACCESSDENIED);
        EXPECT_EQ(e.Frames().size(), kt::ComErrEx::kMaxFrames);
    }
}

TEST(ServicesComErrEx, EntryGuardsAnswerItsHresult) {
    EXPECT_EQ(platform::GuardEntry("test", [] {
                  FailHere(E_ACCESSDENIED);
                  return S_OK;
              }),
              E_ACCESSDENIED);
    // EXPECT_THROW also accepts derived types, so this shows that handlers for _com_error catch
    // the exception too.
    EXPECT_THROW(FailHere(E_POINTER), _com_error);
}

TEST(ServicesComErrEx, CapturesOnOtherThreadsToo) {
    // Written by the thread and read only after join. It stays 0 if nothing was caught, which
    // fails the lower bound.
    size_t frames = 0;
    std::thread thread([&frames] {
        try {
            FailHere(E_FAIL);
        } catch (const kt::ComErrEx& e) {
            frames = e.Frames().size();
        }
    });
    thread.join();
    EXPECT_GE(frames, 1u);
    EXPECT_LE(frames, kt::ComErrEx::kMaxFrames);
}

// The walk on made-up frame chains: it never reads outside the range and
// stops at anything that is not a plausible caller frame.
TEST(ServicesFrameWalk, StopsAtImplausibleFrames) {
    alignas(8) uintptr_t stack[32] = {};
    // The upper bound is one past the last slot, so slot 31 is the last one inside.
    const core::StackRange range{reinterpret_cast<uintptr_t>(&stack[0]), reinterpret_cast<uintptr_t>(&stack[32])};
    auto at = [&](int i) { return reinterpret_cast<uintptr_t>(&stack[i]); };
    // Lays out one frame: the link to the caller's frame in slot i, the return address in slot i +
    // 1.
    auto frame = [&](int i, uintptr_t next, uintptr_t ret) {
        stack[i] = next;
        stack[i + 1] = ret;
    };
    struct Case {
        const char* what;
        void (*build)(decltype(frame)&, decltype(at)&);
        int start;
        size_t max;
        // Frames the walk should report. With a link to slot 31, the return address would lie in
        // slot 32, at the upper bound, so only the first frame counts.
        size_t expected;
    } cases[] = {
        {"three frames ending in null", [](auto& f, auto& a) { f(0, a(4), 0x11); f(4, a(8), 0x22); f(8, 0, 0x33); }, 0, 256, 3},
        {"max respected", [](auto& f, auto& a) { f(0, a(4), 0x11); f(4, a(8), 0x22); f(8, 0, 0x33); }, 0, 2, 2},
        {"next frame below", [](auto& f, auto& a) { f(8, a(4), 0x11); f(4, a(8), 0x22); }, 8, 256, 1},
        {"frame loops on itself", [](auto& f, auto& a) { f(4, a(4), 0x11); }, 4, 256, 1},
        {"next frame outside", [](auto& f, auto&) { f(0, 0x7FFF0000, 0x11); }, 0, 256, 1},
        {"null return address", [](auto& f, auto& a) { f(0, a(4), 0x11); f(4, a(8), 0); }, 0, 256, 1},
        {"misaligned next frame", [](auto& f, auto& a) { f(0, a(4) + 2, 0x11); }, 0, 256, 1},
        {"frame straddling the top", [](auto& f, auto& a) { f(0, a(31), 0x11); }, 0, 256, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The array is shared by the cases; links left by an earlier one could lengthen a later
        // chain.
        for (auto& s : stack) s = 0;
        c.build(frame, at);
        const void* out[256];
        EXPECT_EQ(core::WalkFrameChain(reinterpret_cast<const void*>(at(c.start)), range, out, c.max), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(out[0], reinterpret_cast<const void*>(stack[c.start + 1]));
        }
    }
    const void* out[4];
    // A bad starting frame yields no entries at all: null, off by one byte, or exactly at the
    // upper bound.
    EXPECT_EQ(core::WalkFrameChain(nullptr, range, out, 4), 0u);
    EXPECT_EQ(core::WalkFrameChain(reinterpret_cast<const void*>(at(0) + 1), range, out, 4), 0u);
    EXPECT_EQ(core::WalkFrameChain(reinterpret_cast<const void*>(at(32)), range, out, 4), 0u);
}

TEST(ServicesFrameWalk, CurrentStackContainsThisFrame) {
    const core::StackRange range = core::CurrentThreadStack();
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    EXPECT_LT(range.low, here);
    EXPECT_LT(here, range.high);
}

}  // namespace
