// The shake effect "Shake": its properties, the moves it makes its top-level
// host window go through (counted with WM_WINDOWPOSCHANGED: without a
// window manager the moves are exact), the command 38 to the component it
// serves, the restore of a minimised host, and the sound it plays through
// the library's sound seam.
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/sound.h"
#include "notify/shake_component.h"
#include "support/component_test.h"

namespace {

using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using S = CShakeComponent;

// What the sound seam was asked, in order: "stop" or "play:<path>".
std::vector<std::wstring>& SoundLog() {
    // The sound backend takes plain function pointers without a context argument, so the recorders
    // need a log they can reach from anywhere. It outlives each test and has to be cleared by
    // hand.
    static std::vector<std::wstring> log;
    return log;
}
void RecordStop() noexcept { SoundLog().push_back(L"stop"); }
void RecordPlay(const wchar_t* path) noexcept { SoundLog().push_back(std::wstring(L"play:") + path); }

// Swaps the library's sound backend for the two recorders during each test, so nothing is played
// and the order of the calls can be compared.
class ShakeTest : public testsupport::ComponentTest<S> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        SoundLog().clear();
        // SetSoundBackend answers the backend it replaces. It is kept for TearDown, as the setting
        // is shared by the whole process and would otherwise leak into other tests.
        previous_ = core::SetSoundBackend(core::SoundBackend{&RecordStop, &RecordPlay});
    }
    void TearDown() override {
        core::SetSoundBackend(previous_);
        ComponentTest::TearDown();
    }

    // The component itself can have an empty rectangle: what moves is the host window, and that is
    // what the tests measure.
    S* NewShake() { return MakeAt(RECT{0, 0, 0, 0}); }
    static IUIProperty* Props(S* s) { return static_cast<IUIProperty*>(s); }
    static void Set(S* s, const wchar_t* name, const _variant_t& value) {
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs
        // on.
        ASSERT_EQ(Props(s)->SetProperty(name, value), S_OK) << std::string(name, name + wcslen(name));
    }
    // Writes "Action"; answers the host's top-left after each move the
    // shake made (and the restore).
    std::vector<POINT> Act(S* s, const _variant_t& action = Bool(true)) {
        std::vector<POINT> at;
        // The spy listens only until Act returns, so moves made before or after are not counted.
        // Messages with SWP_NOMOVE, such as a pure size or order change, carry no new position and
        // are skipped.
        const testsupport::MessageSpy spy(host(), WM_WINDOWPOSCHANGED, 0, [&](WPARAM, LPARAM lp) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            if (!(pos->flags & SWP_NOMOVE)) at.push_back(POINT{pos->x, pos->y});
        });
        // The property write blocks until the whole shake is over, so the list is complete when it
        // is returned.
        EXPECT_EQ(Props(s)->SetProperty(L"Action", action), S_OK);
        return at;
    }
    int ShakeCommands() const {
        // The parent's record is never cleared here, so this is a running total. Callers take it
        // before the action and compare the difference.
        int n = 0;
        for (const auto& e : parent->executions) n += e.command == S::kCmdShakeStarts ? 1 : 0;
        return n;
    }
    RECT HostRect() const {
        RECT rc{};
        GetWindowRect(host(), &rc);
        return rc;
    }

    core::SoundBackend previous_{};
};

TEST_F(ShakeTest, PropertiesStoreTheirValuesAndTheShakeStylesKnowNoName) {
    S* s = NewShake();
    ASSERT_NE(s, nullptr);
    // Each row holds the id, the name, the value at the start, the value written and the value
    // read back. The -3 for SwingY shows that a negative swing is stored as given, without
    // clamping.
    testsupport::ExpectProperties(Props(s), {
                                                {518, L"SwingX", I4(2), I4(5), I4(5)},
                                                {519, L"SwingY", I4(2), I4(-3), I4(-3)},
                                                {196, L"Frequency", I4(10), I4(20), I4(20)},
                                                {108, L"DampX", Bool(true), Bool(false), Bool(false)},
                                                {109, L"DampY", Bool(true), Bool(false), Bool(false)},
                                                {469, L"ShakeTime", I4(1000), I4(300), I4(300)},
                                                {155, L"EnableShake", Bool(true), Bool(false), Bool(false)},
                                                {156, L"EnableSound", Bool(true), Bool(false), Bool(false)},
                                                {494, L"Sound", Bstr(L""), Bstr(L"c:\\a.wav"), Bstr(L"c:\\a.wav")},
                                            });
    for (const wchar_t* style : {L"ShakeStyleX", L"ShakeStyleY"}) {
        // Writing a style fails, yet reading it succeeds with a string of length 0. SysStringLen
        // also gives 0 for a null BSTR, so either form passes.
        EXPECT_EQ(Props(s)->SetProperty(style, Bstr(L"Linear")), E_FAIL);
        _variant_t name;
        ASSERT_EQ(Props(s)->GetProperty(style, &name.GetVARIANT()), S_OK);
        EXPECT_EQ(V_VT(&name), VT_BSTR);
        EXPECT_EQ(SysStringLen(V_BSTR(&name)), 0u) << "no name";
    }
    // "Action" can only be written.
    _variant_t v;
    EXPECT_NE(Props(s)->GetProperty(L"Action", &v.GetVARIANT()), S_OK);
    EXPECT_EQ(Props(s)->GetProperty(L"SwingX", nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(ShakeTest, TheHostVisitsMinusAndPlusSwingByTheFrequencyAndEndsWhereItWas) {
    // The number of moves is shakeTime x frequency / 1000, with frequencies below 5 raised to 5,
    // and each move waits 1000 / frequency ms. For frequency 0 and 600 ms that is 600 x 5 / 1000 =
    // 3 moves of 200 ms. At frequency 5000 the wait is 1000 / 5000 = 0, and 1 ms still gives 5
    // moves. minMs lies a little below the nominal time to allow for the coarse tick counter.
    struct Case {
        const char* what;
        long frequency, shakeTime;
        size_t moves;  // before the restore
        DWORD minMs;   // the blocking time at least
    } cases[] = {
        {"defaults: 10 moves of 100 ms", 10, 1000, 10, 950},
        {"frequency 4 counts as 5", 4, 1000, 5, 950},
        {"frequency 0 counts as 5 (odd count)", 0, 600, 3, 550},
        {"a negative frequency counts as 5", -3, 400, 2, 350},
        {"frequency 1000: 1 ms each", 1000, 7, 7, 5},
        {"above 1000: no delay", 5000, 1, 5, 0},
        {"shake time 0: only the restore", 10, 0, 0, 0},
    };
    // Taken once for all cases, so a case that left the host displaced would also upset those
    // after it.
    const RECT origin = HostRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S* s = NewShake();
        ASSERT_NE(s, nullptr);
        Set(s, L"Frequency", I4(c.frequency));
        Set(s, L"ShakeTime", I4(c.shakeTime));
        // SwingY stays at its start value 2, so the two axes have different swings and a mix-up of
        // x and y would show.
        Set(s, L"SwingX", I4(3));
        const int before = ShakeCommands();
        const DWORD start = GetTickCount();
        const std::vector<POINT> at = Act(s);
        // Unsigned subtraction gives the right duration even if the tick counter wraps in between.
        const DWORD took = GetTickCount() - start;
        EXPECT_GE(took, c.minMs);
        EXPECT_EQ(ShakeCommands(), before + 1) << "command 38 before the shake";
        // The restore is a move only when the host was moved (without a
        // move the system sends nothing).
        ASSERT_EQ(at.size(), c.moves ? c.moves + 1 : 0);
        for (size_t i = 0; i < c.moves; ++i) {
            // Offsets are measured from the starting position, not from the previous move: move 0
            // is at left - 3, top - 2 and move 1 at left + 3, top + 2.
            const LONG sx = i % 2 == 0 ? -3 : 3, sy = i % 2 == 0 ? -2 : 2;
            EXPECT_EQ(at[i].x, origin.left + sx) << "move " << i;
            EXPECT_EQ(at[i].y, origin.top + sy) << "move " << i;
        }
        // An even count ends on +swing, an odd one on -swing.
        if (c.moves) {
            EXPECT_EQ(at[c.moves - 1].x, origin.left + (c.moves % 2 == 0 ? 3 : -3));
        }
        if (c.moves) {
            EXPECT_EQ(at.back().x, origin.left);
            EXPECT_EQ(at.back().y, origin.top);
        }
        const RECT now = HostRect();
        EXPECT_TRUE(EqualRect(&now, &origin));
        Destroy(s);
    }
}

TEST_F(ShakeTest, TheStepCountIsComputedIn64Bits) {
    struct Case {
        long shakeTime, frequency;
        long long steps;
        DWORD delay;
    } cases[] = {
        {1000, 10, 10, 100},
        {1000, 4, 5, 200},
        {1000, LONG_MIN, 5, 200},
        {0, 10, 0, 100},
        {1000, 1000, 1000, 1},
        {1000, 1001, 1001, 0},
        // 2e9 x 2e9 is far beyond 32 bits.
        {2000000000, 2000000000, 4000000000000000LL, 0},
        {LONG_MAX, 1000, LONG_MAX, 1},
        {-1000, 10, -10, 100},
    };
    for (const Case& c : cases) {
        // Checks the plan alone, without running a shake, so extreme values cost no time. 2e9 x
        // 2e9 = 4e18 still fits in 64 bits and gives 4e15 steps after the division by 1000.
        // LONG_MIN counts as 5 like any low frequency, and a negative time gives a negative step
        // count: -1000 x 10 / 1000 = -10.
        const S::ShakePlan plan = S::PlanShake(c.shakeTime, c.frequency);
        EXPECT_EQ(plan.steps, c.steps) << c.shakeTime << " x " << c.frequency;
        EXPECT_EQ(plan.delay, c.delay) << c.shakeTime << " x " << c.frequency;
    }
}

TEST_F(ShakeTest, AMinimisedHostIsRestoredBeforeItShakes) {
    S* s = NewShake();
    ASSERT_NE(s, nullptr);
    // With no moves to make, only the restore step itself can bring the host back from its
    // minimised state.
    Set(s, L"ShakeTime", I4(0));
    ShowWindow(host(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(host()));
    Act(s);
    EXPECT_FALSE(IsIconic(host()));
}

TEST_F(ShakeTest, ActionFalseAndTheEnableFlagsDecideWhatRuns) {
    // Must outlive the loop: the cases keep its path, and the play call is expected only for a
    // file that exists.
    testsupport::SolidImage existing(L"shake_sound", 1, 1, RGB(0, 0, 0));  // any existing file
    ASSERT_TRUE(existing.Saved());
    // In the first two rows shake and sound are both on, so the empty result can come only from
    // the action value. 0x10000 is non-zero as a whole, but its low word is 0 and counts as false.
    struct Case {
        const char* what;
        _variant_t action;
        bool shake, sound;
        const wchar_t* file;
        std::vector<std::wstring> soundLog;
        size_t moves;
    } cases[] = {
        {"false does nothing", Bool(false), true, true, existing.Path(), {}, 0},
        {"zero low word does nothing", I4(0x10000), true, true, existing.Path(), {}, 0},
        {"any non-zero low word acts", I4(1), false, true, existing.Path(),
         {L"stop", std::wstring(L"play:") + existing.Path()}, 0},
        {"shake off, sound on: only the sound", Bool(true), false, true, existing.Path(),
         {L"stop", std::wstring(L"play:") + existing.Path()}, 0},
        {"a missing file: only the stop", Bool(true), false, true, L"c:\\no\\such\\file.wav", {L"stop"}, 0},
        {"no file: only the stop", Bool(true), false, true, L"", {L"stop"}, 0},
        {"sound off", Bool(true), true, false, existing.Path(), {}, 2},
        {"both off", Bool(true), false, false, existing.Path(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S* s = NewShake();
        ASSERT_NE(s, nullptr);
        Set(s, L"EnableShake", Bool(c.shake));
        Set(s, L"EnableSound", Bool(c.sound));
        Set(s, L"Sound", Bstr(c.file));
        // Gives 2 x 1000 / 1000 = 2 moves of 1 ms each, so a case that shakes yields three
        // positions with the restore.
        Set(s, L"Frequency", I4(1000));
        Set(s, L"ShakeTime", I4(2));
        // Cleared after the properties are set, so the log holds only what the write of "Action"
        // causes.
        SoundLog().clear();
        const int before = ShakeCommands();
        const std::vector<POINT> at = Act(s, c.action);
        EXPECT_EQ(SoundLog(), c.soundLog);
        EXPECT_EQ(at.size(), c.moves ? c.moves + 1 : 0);
        // Command 38 goes with the shake, not with the sound: the rows that only play a file must
        // not send it.
        EXPECT_EQ(ShakeCommands(), before + (c.moves ? 1 : 0));
        Destroy(s);
    }
}

}  // namespace
