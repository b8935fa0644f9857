// The core-library helpers: string table and texts by key, named core
// objects, and what each failure raises.
#include <gtest/gtest.h>

#include "core/com_error.h"
#include "core/core_services.h"
#include "dazuve/DaZuveTest.h"

namespace {

// Drives the core-library helpers against the DaZuveTest double, which can be told to fail a
// chosen operation and counts calls. Raised turns whatever a helper throws into an Outcome, so
// tests compare both the code and the exception type. Injected failures, strictness and counts
// live in the double and outlast a call, so the fixture resets it before and after each test.
class ServicesCore : public ::testing::Test {
protected:
    void SetUp() override { DaZuveTest_Reset(); }
    void TearDown() override { DaZuveTest_Reset(); }
};

// Runs `f`; answers the HRESULT of the _com_error it raised (S_OK when none)
// and whether that error was a kt::ComErrEx.
template <class F>
std::pair<HRESULT, bool> Raised(F&& f) {
    // The kt::ComErrEx handler has to come first: it is also a _com_error, and the general handler
    // would otherwise take it and report false.
    try {
        f();
    } catch (const kt::ComErrEx& e) {
        return {e.Error(), true};
    } catch (const _com_error& e) {
        return {e.Error(), false};
    }
    return {S_OK, false};
}

using Outcome = std::pair<HRESULT, bool>;
// What a null interface raises: a plain _com_error, as opposed to the kt::ComErrEx raised for a
// failing HRESULT.
const Outcome kComError_E_POINTER{E_POINTER, false};

TEST_F(ServicesCore, TextsByKeyFromTheDefaultTable) {
    DaZuveTest_SetString(L"DPCtrl.Sun", L"Dim");
    ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    ASSERT_TRUE(table);
    EXPECT_STREQ(core::LoadStringByKey(table, L"DPCtrl.Sun"), L"Dim");
    EXPECT_STREQ(static_cast<const wchar_t*>(core::LoadBstrByKey(table, L"DPCtrl.Sun")), L"Dim");
    EXPECT_STREQ(core::LoadStringByKey(table, L"Unknown.Key"), L"Unknown.Key");  // lenient core
    // The same unknown key now raises instead of coming back as its own text.
    DaZuveTest_SetStrict(TRUE);
    EXPECT_EQ(Raised([&] { core::LoadStringByKey(table, L"Unknown.Key"); }),
              Outcome(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), true));
}

TEST_F(ServicesCore, EveryFailedStepRaises) {
    // Each row makes one step on the way to the string table fail. In the first, the injected
    // E_FAIL does not surface: the missing core is reported as E_POINTER.
    struct {
        const char* what;
        int op;
        HRESULT hr;
        Outcome raised;
    } cases[] = {
        {"no core interface", kDzvOpGetDaZuve, E_FAIL, kComError_E_POINTER},
        {"string-table service fails", kDzvOpCore + 24, E_ACCESSDENIED, {E_ACCESSDENIED, true}},
        {"table cannot be opened", kDzvOpStringService + 11, E_UNEXPECTED, {E_UNEXPECTED, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DaZuveTest_FailOp(c.op, c.hr);
        EXPECT_EQ(Raised([] { core::GetStringTable(); }), c.raised);
        // S_OK lifts the injected failure; left in place, an earlier step would hide the one the
        // next row tests.
        DaZuveTest_FailOp(c.op, S_OK);
    }
    // Fetched before the next failure is injected, so only the lookup itself can raise.
    ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    DaZuveTest_FailOp(kDzvOpStringTable + 9, E_OUTOFMEMORY);
    EXPECT_EQ(Raised([&] { core::LoadStringByKey(table, L"DPCtrl.Sun"); }), Outcome(E_OUTOFMEMORY, true));
    EXPECT_EQ(Raised([] { core::LoadStringByKey(nullptr, L"DPCtrl.Sun"); }), kComError_E_POINTER);
    EXPECT_EQ(Raised([] { core::LoadBstrByKey(nullptr, L"DPCtrl.Sun"); }), kComError_E_POINTER);
}

TEST_F(ServicesCore, GetDaZuvePtrOwnsTheCoreOrIsNull) {
    EXPECT_TRUE(core::GetDaZuvePtr());
    // Here a missing core gives a null pointer, not an exception; GetStringTable and
    // CreateCoreObject turn it into E_POINTER.
    DaZuveTest_FailOp(kDzvOpGetDaZuve, E_FAIL);
    EXPECT_FALSE(core::GetDaZuvePtr());
}

TEST_F(ServicesCore, CoreObjectByEmptyNameIsTheDefaultObject) {
    ATL::CComPtr<dazuve::ICoreObject> deflt = core::CreateCoreObject(L"");
    ASSERT_TRUE(deflt);
    // Counts add up from SetUp. The empty name uses one operation and a real name the other, so
    // the named request below leaves this count at 1.
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 17), 1);
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 10), 0);

    ATL::CComPtr<dazuve::ICoreObject> named = core::CreateCoreObject(L"Notify");
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 17), 1);
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 10), 1);
    // Both routes reach the same object in the double, so only the call counts tell them apart.
    EXPECT_EQ(named.p, deflt.p);

    EXPECT_EQ(Raised([] { core::CreateCoreObject(L"NoSuchObject"); }), Outcome(E_FAIL, true));
    DaZuveTest_FailOp(kDzvOpCore + 17, E_ACCESSDENIED);
    EXPECT_EQ(Raised([] { core::CreateCoreObject(L""); }), Outcome(E_ACCESSDENIED, true));
    DaZuveTest_FailOp(kDzvOpGetDaZuve, E_FAIL);
    EXPECT_EQ(Raised([] { core::CreateCoreObject(L"Notify"); }), kComError_E_POINTER);
}

TEST_F(ServicesCore, QueryCoreServiceAnswersTheCoresCode) {
    // A null core raises, while a failure reported by a live core is returned as a code, as the
    // second half shows.
    EXPECT_EQ(Raised([] {
                  void* out = nullptr;
                  core::QueryCoreService(nullptr, dazuve::kCoreObjectService, nullptr, IID_IUnknown, &out);
              }),
              kComError_E_POINTER);
    ATL::CComPtr<dazuve::ICore> coreIf = core::GetDaZuvePtr();
    // Starts null so that the last check can tell that the failed query handed out nothing.
    IUnknown* out = nullptr;
    _bstr_t name(L"Nope");
    EXPECT_EQ(core::QueryCoreService(coreIf, dazuve::kCoreObjectService, name, IID_IUnknown,
                                     reinterpret_cast<void**>(&out)),
              E_FAIL);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
