// The core interface: its numbered slots, objects by class and by name, the
// notification service with parameter objects, and failing operations.
#include <comdef.h>
#include <gtest/gtest.h>

#include "dazuve/DaZuve.h"
#include "dazuve/DaZuveTest.h"

namespace {

// Calls slot `index` of a COM object directly, the way a caller that knows
// only the slot number does.
template <class R, class... Args>
R CallSlot(void* object, int index, Args... args) {
    using Fn = R(STDMETHODCALLTYPE*)(void*, Args...);
    // A COM object starts with a pointer to its table of methods, so one dereference gives the
    // table and the index picks the entry. Slots count from zero with IUnknown's three methods at
    // 0 to 2, and the object itself goes first as the hidden this argument. Nothing checks Args
    // against the real method, so each caller must spell out the exact parameter types.
    return reinterpret_cast<Fn>((*static_cast<void***>(object))[index])(object, args...);
}

// Gives each test a core pointer whose one reference the fixture owns. Reset runs on both sides of
// a test, because injected failures, counts and reports live outside the fixture object.
class DaZuveCore : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before GetDaZuve: the last test leaves that call set to fail and relies on a
        // reset to lift it.
        DaZuveTest_Reset();
        ASSERT_EQ(GetDaZuve(&core_), S_OK);
        ASSERT_NE(core_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when core_ may still be null.
        if (core_) core_->Release();
        DaZuveTest_Reset();
    }
    dazuve::ICore* core_ = nullptr;
};

TEST_F(DaZuveCore, NumberedSlotsReachTheirOperations) {
    // Core slot 24: the string-table service; its slot 11 opens the default
    // table, whose slot 9 answers a text.
    void* service = nullptr;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // template list.
    ASSERT_EQ((CallSlot<HRESULT, void**>(core_, 24, &service)), S_OK);
    void* table = nullptr;
    ASSERT_EQ((CallSlot<HRESULT, BSTR, void**>(service, 11, static_cast<BSTR>(nullptr), &table)), S_OK);
    // The text is set after the table was opened, so the lookup below must see entries added to an
    // open table.
    DaZuveTest_SetString(L"Slot.Key", L"slot text");
    _bstr_t key(L"Slot.Key");
    BSTR text = nullptr;
    ASSERT_EQ((CallSlot<HRESULT, BSTR, BSTR*>(table, 9, key.GetBSTR(), &text)), S_OK);
    EXPECT_STREQ(text, L"slot text");
    // The returned string belongs to the caller.
    SysFreeString(text);

    // Core slot 23 makes a parameter object; its slot 42 stores a string.
    void* params = nullptr;
    ASSERT_EQ((CallSlot<HRESULT, void**>(core_, 23, &params)), S_OK);
    _bstr_t name(L"MultiTextLabelOpenUrl"), link(L"http://example.invalid/a");
    EXPECT_EQ((CallSlot<HRESULT, BSTR, BSTR>(params, 42, name.GetBSTR(), link.GetBSTR())), S_OK);

    // Core slot 17: the default object; its slot 8 reports.
    void* notify = nullptr;
    ASSERT_EQ((CallSlot<HRESULT, void**>(core_, 17, &notify)), S_OK);
    _bstr_t event(L"MultiTextLabel_OpenUrl"), source(L"CMultiTextLabel::OnLButtonUp");
    // The last two numbers differ, 0 and 1, so swapped arguments would show in the recorded
    // report.
    EXPECT_EQ((CallSlot<HRESULT, BSTR, BSTR, IUnknown*, long, long>(notify, 8, event.GetBSTR(), source.GetBSTR(),
                                                                      static_cast<IUnknown*>(params), 0L, 1L)),
              S_OK);

    // Core slot 10 with the object service finds the same service by name.
    void* byName = nullptr;
    _bstr_t notifyName(L"Notify");
    // REFIID must be named in the list. Left to deduction, the GUID would be passed by value,
    // while the slot takes its address.
    EXPECT_EQ((CallSlot<HRESULT, REFIID, BSTR, REFIID, void**>(core_, 10, dazuve::kCoreObjectService,
                                                                 notifyName.GetBSTR(),
                                                                 __uuidof(dazuve::ICoreObject), &byName)),
              S_OK);
    EXPECT_EQ(byName, notify);

    // Core slot 8 creates the XML document.
    void* doc = nullptr;
    EXPECT_EQ((CallSlot<HRESULT, REFCLSID, IUnknown*, REFIID, void**>(
                  core_, 8, dazuve::kXmlDocumentClsid, static_cast<IUnknown*>(nullptr),
                  __uuidof(dazuve::IXmlDocument), &doc)),
              S_OK);
    EXPECT_NE(doc, nullptr);

    // byName and doc come from EXPECT checks that let the test go on after a failure, hence the
    // null test.
    for (void* p : {service, table, params, notify, byName, doc})
        if (p) static_cast<IUnknown*>(p)->Release();

    // Read after the test has dropped its reference to the parameter object, so a report must keep
    // the names and values available by itself.
    const auto reports = dazuve_test::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, L"MultiTextLabel_OpenUrl");
    EXPECT_EQ(reports[0].source, L"CMultiTextLabel::OnLButtonUp");
    ASSERT_EQ(reports[0].params.size(), 1u);
    EXPECT_EQ(reports[0].params[0].first, L"MultiTextLabelOpenUrl");
    EXPECT_EQ(reports[0].params[0].second, L"http://example.invalid/a");
    EXPECT_EQ(reports[0].a, 0);
    EXPECT_EQ(reports[0].b, 1);
}

TEST_F(DaZuveCore, CreateObjectKnowsOnlyTheXmlDocument) {
    // A non-null start value proves that the failing call clears the pointer; starting from null,
    // an untouched pointer would pass too.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(core_->CreateObject(IID_IUnknown, nullptr, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    // A non-null outer object asks for aggregation, which is refused even though the class is
    // known.
    EXPECT_EQ(core_->CreateObject(dazuve::kXmlDocumentClsid, core_, __uuidof(dazuve::IXmlDocument), &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(core_->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::ICore), &out),
              E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A null out pointer gives the storage error code, which is a different value from
    // E_INVALIDARG.
    EXPECT_EQ(core_->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument), nullptr),
              STG_E_INVALIDPARAMETER);
    // Each call makes a new document.
    dazuve::IXmlDocument* a = nullptr;
    dazuve::IXmlDocument* b = nullptr;
    ASSERT_EQ(core_->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument),
                                  reinterpret_cast<void**>(&a)),
              S_OK);
    ASSERT_EQ(core_->CreateObject(dazuve::kXmlDocumentClsid, nullptr, IID_IUnknown, reinterpret_cast<void**>(&b)),
              S_OK);
    // b holds an IUnknown pointer in an IXmlDocument variable; only its address and Release are
    // used.
    EXPECT_NE(static_cast<void*>(a), static_cast<void*>(b));
    a->Release();
    b->Release();
}

TEST_F(DaZuveCore, NamedObjects) {
    // The rows separate the failures: a known name with the wrong interface gives E_NOINTERFACE,
    // while an unknown, differently cased or empty name gives E_FAIL. In the last row the name is
    // valid but the service id is not, which gives E_NOINTERFACE again.
    struct Case {
        const GUID* service;
        const wchar_t* name;
        const GUID* iid;
        HRESULT expected;
    } cases[] = {
        {&dazuve::kCoreObjectService, L"Notify", &__uuidof(dazuve::ICoreObject), S_OK},
        {&dazuve::kCoreObjectService, L"StringTable", &__uuidof(dazuve::IStringTableService), S_OK},
        {&dazuve::kCoreObjectService, L"StringTable", &__uuidof(dazuve::ICoreObject), E_NOINTERFACE},
        {&dazuve::kCoreObjectService, L"NoSuchObject", &__uuidof(dazuve::ICoreObject), E_FAIL},
        {&dazuve::kCoreObjectService, L"notify", &__uuidof(dazuve::ICoreObject), E_FAIL},
        {&dazuve::kCoreObjectService, L"", &__uuidof(dazuve::ICoreObject), E_FAIL},
        {&IID_IUnknown, L"Notify", &__uuidof(dazuve::ICoreObject), E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << c.name);
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        _bstr_t name(c.name);
        EXPECT_EQ(core_->QueryCoreService(*c.service, name, *c.iid, reinterpret_cast<void**>(&out)), c.expected);
        EXPECT_EQ(out != nullptr, SUCCEEDED(c.expected));
        if (out) out->Release();
    }
    // "Notify" is the default object.
    dazuve::ICoreObject* named = nullptr;
    dazuve::ICoreObject* deflt = nullptr;
    _bstr_t notify(L"Notify");
    ASSERT_EQ(core_->QueryCoreService(dazuve::kCoreObjectService, notify, __uuidof(dazuve::ICoreObject),
                                      reinterpret_cast<void**>(&named)),
              S_OK);
    ASSERT_EQ(core_->GetDefaultObject(&deflt), S_OK);
    // Both lookups return the same pointer, yet each hands out its own reference, so two releases
    // follow.
    EXPECT_EQ(named, deflt);
    named->Release();
    deflt->Release();
}

TEST_F(DaZuveCore, ParameterObjectKeepsFirstSetOrder) {
    dazuve::IParamObject* params = nullptr;
    ASSERT_EQ(core_->CreateParamObject(&params), S_OK);
    // Four sets make three entries: the second B replaces 1 with 3 but keeps its place, giving
    // B=3, A=2 and the empty name.
    const wchar_t* sets[][2] = {{L"B", L"1"}, {L"A", L"2"}, {L"B", L"3"}, {L"", L"empty name"}};
    for (const auto& s : sets) EXPECT_EQ(params->SetString(_bstr_t(s[0]), _bstr_t(s[1])), S_OK);
    long count = 0;
    ASSERT_EQ(params->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    const wchar_t* names[] = {L"B", L"A", L""};
    const wchar_t* values[] = {L"3", L"2", L"empty name"};
    for (long i = 0; i < 3; ++i) {
        BSTR name = nullptr;
        BSTR value = nullptr;
        ASSERT_EQ(params->GetNameAt(i, &name), S_OK);
        // A null BSTR counts as an empty string, so either form is accepted for the empty name.
        EXPECT_STREQ(name ? name : L"", names[i]);
        EXPECT_EQ(params->GetString(name, &value), S_OK);
        EXPECT_STREQ(value ? value : L"", values[i]);
        SysFreeString(name);
        SysFreeString(value);
    }
    BSTR none = reinterpret_cast<BSTR>(1);
    // With three entries the valid indexes are 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(params->GetNameAt(3, &none), E_INVALIDARG);
    // S_FALSE passes SUCCEEDED, so a caller can tell a missing name only by the exact code or the
    // null text.
    EXPECT_EQ(params->GetString(_bstr_t(L"C"), &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    params->Release();
}

TEST_F(DaZuveCore, FailedOperationsAnswerTheirCodeAndNothingElse) {
    // An operation number is an interface's base plus the slot number, here slot 23,
    // CreateParamObject.
    DaZuveTest_FailOp(kDzvOpCore + 23, E_ACCESSDENIED);
    dazuve::IParamObject* params = reinterpret_cast<dazuve::IParamObject*>(1);
    EXPECT_EQ(core_->CreateParamObject(&params), E_ACCESSDENIED);
    EXPECT_EQ(params, nullptr);
    // A call that is made to fail is still counted.
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 23), 1);
    // Setting S_OK lifts the injected failure.
    DaZuveTest_FailOp(kDzvOpCore + 23, S_OK);
    ASSERT_EQ(core_->CreateParamObject(&params), S_OK);

    DaZuveTest_FailOp(kDzvOpParam + 42, E_UNEXPECTED);
    EXPECT_EQ(params->SetString(_bstr_t(L"a"), _bstr_t(L"b")), E_UNEXPECTED);
    // Starting at -1 shows that GetCount really wrote the 0, and so that the failed SetString
    // stored nothing.
    long count = -1;
    params->GetCount(&count);
    EXPECT_EQ(count, 0);

    dazuve::ICoreObject* notify = nullptr;
    ASSERT_EQ(core_->GetDefaultObject(&notify), S_OK);
    DaZuveTest_FailOp(kDzvOpReport + 8, E_FAIL);
    EXPECT_EQ(notify->Report(_bstr_t(L"n"), _bstr_t(L"s"), params, 0, 0), E_FAIL);
    EXPECT_EQ(DaZuveTest_GetReportCount(), 0);
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpReport + 8), 1);
    notify->Release();
    params->Release();

    // Lambdas without captures convert to plain function pointers, which gives operations with
    // different signatures one common shape.
    struct {
        int op;
        HRESULT (*call)(dazuve::ICore*, IUnknown**);
    } ops[] = {
        {kDzvOpCore + 8,
         [](dazuve::ICore* c, IUnknown** o) {
             return c->CreateObject(dazuve::kXmlDocumentClsid, nullptr, IID_IUnknown, reinterpret_cast<void**>(o));
         }},
        {kDzvOpCore + 10,
         [](dazuve::ICore* c, IUnknown** o) {
             return c->QueryCoreService(dazuve::kCoreObjectService, _bstr_t(L"Notify"), IID_IUnknown,
                                        reinterpret_cast<void**>(o));
         }},
        {kDzvOpCore + 17,
         [](dazuve::ICore* c, IUnknown** o) {
             return c->GetDefaultObject(reinterpret_cast<dazuve::ICoreObject**>(o));
         }},
        {kDzvOpCore + 24,
         [](dazuve::ICore* c, IUnknown** o) {
             return c->GetStringTableService(reinterpret_cast<dazuve::IStringTableService**>(o));
         }},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.op);
        // The count is taken as a baseline because GetDefaultObject, slot 17, was already called
        // above.
        const long calls = DaZuveTest_GetCallCount(op.op);
        DaZuveTest_FailOp(op.op, E_OUTOFMEMORY);
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(op.call(core_, &out), E_OUTOFMEMORY);
        EXPECT_EQ(out, nullptr);
        DaZuveTest_FailOp(op.op, S_OK);
        EXPECT_EQ(op.call(core_, &out), S_OK);
        if (out) out->Release();
        // One failing and one successful call add two.
        EXPECT_EQ(DaZuveTest_GetCallCount(op.op), calls + 2);
    }

    DaZuveTest_FailOp(kDzvOpGetDaZuve, E_NOINTERFACE);
    dazuve::ICore* core = reinterpret_cast<dazuve::ICore*>(1);
    EXPECT_EQ(GetDaZuve(&core), E_NOINTERFACE);
    EXPECT_EQ(core, nullptr);
    // The injected E_NOINTERFACE is still active here, so the null check must come before it.
    EXPECT_EQ(GetDaZuve(nullptr), STG_E_INVALIDPARAMETER);
    // The fixture's core pointer outlives this reset and is released only in TearDown.
    DaZuveTest_Reset();
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpCore + 17), 0);
}

}  // namespace
