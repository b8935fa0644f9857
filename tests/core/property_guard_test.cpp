// Nothing thrown inside a property accessor leaves it: the value helpers
// answer the exception's HRESULT, and the map's thunks answer it for an
// accessor of the class's own and report it to the exception sink.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com_error.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/ui_object_ptr.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"

namespace {

// Collects what reaches the exception sink while it lives.
class SinkRecorder {
public:
    // Keeps the sink it replaces, and the destructor puts that one back. A copy would restore it a
    // second time, hence the deleted copy operations.
    SinkRecorder() { previous_ = platform::SetExceptionSink(&Record); }
    ~SinkRecorder() { platform::SetExceptionSink(previous_); }
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // The message text the sink also receives is not kept; place and HRESULT are all the tests
    // compare.
    struct Report {
        std::string where;
        HRESULT hr;
    };
    // One list for the whole process, because Record is static and has no recorder to write to. It
    // outlives each recorder and is not emptied by the constructor, so a test clears it before it
    // counts.
    static std::vector<Report>& Reports() {
        static std::vector<Report> reports;
        return reports;
    }

private:
    // A null place becomes an empty string, since a std::string must not be built from null.
    static void Record(const char* where, HRESULT hr, const char*) { Reports().push_back({where ? where : "", hr}); }
    platform::ExceptionSink previous_;
};

// A conversion that throws, installed while it lives.
class ThrowingConversion {
public:
    // Same exchange as in SinkRecorder: the previous converter is kept and put back at the end of
    // the scope.
    explicit ThrowingConversion(core::VariantConverter converter) { previous_ = core::SetVariantConverter(converter); }
    ~ThrowingConversion() { core::SetVariantConverter(previous_); }
    ThrowingConversion(const ThrowingConversion&) = delete;
    ThrowingConversion& operator=(const ThrowingConversion&) = delete;

private:
    core::VariantConverter previous_;
};

HRESULT ThrowBadAlloc(VARIANT&, const VARIANT&, VARTYPE) { throw std::bad_alloc(); }
// A failing code makes ThrowIfFailed throw, so nothing is returned; the return statement only
// satisfies the signature.
HRESULT ThrowComError(VARIANT&, const VARIANT&, VARTYPE) { return kt::ThrowIfFailed(DISP_E_OVERFLOW); }
HRESULT ThrowOther(VARIANT&, const VARIANT&, VARTYPE) { throw std::runtime_error("conversion"); }

// A converter that throws one kind of exception, and the HRESULT the setters must make of it.
struct ThrowCase {
    const char* name;
    core::VariantConverter converter;
    HRESULT expected;
};

// Each setter must catch the exception itself, answer its HRESULT and leave its target as it was.
TEST(CorePropertyValues, SettersAnswerTheHResultOfAThrowingConversionAndKeepTheValue) {
    const ThrowCase cases[] = {
        {"bad_alloc", &ThrowBadAlloc, E_OUTOFMEMORY},
        {"_com_error", &ThrowComError, DISP_E_OVERFLOW},
        {"other", &ThrowOther, E_FAIL},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SinkRecorder sink;
        SinkRecorder::Reports().clear();
        const ThrowingConversion conversion(c.converter);
        // A VT_I4 already, yet PropSetI4 is expected to fail as well: the setters go through the
        // converter even when the type fits.
        const _variant_t value(5L);
        bool b = true;
        long l = 3;
        int i = 4;
        unsigned long u = 6;
        std::wstring s = L"kept";
        EXPECT_EQ(core::PropSetBool(b, value), c.expected);
        EXPECT_EQ(core::PropSetI4(l, value), c.expected);
        EXPECT_EQ(core::PropSetI4(i, value), c.expected);
        EXPECT_EQ(core::PropSetInt(i, value), c.expected);
        EXPECT_EQ(core::PropSetUI4(u, value), c.expected);
        EXPECT_EQ(core::PropSetString(s, value), c.expected);
        EXPECT_TRUE(b);
        EXPECT_EQ(l, 3);
        EXPECT_EQ(i, 4);
        EXPECT_EQ(u, 6u);
        EXPECT_EQ(s, L"kept");
        // One report for each of the six setter calls above; the list was cleared at the start of
        // this round.
        EXPECT_EQ(SinkRecorder::Reports().size(), 6u);
    }
}

// No guard is alive here, so the usual converter must be back in place: the text "12" becomes the
// number 12.
TEST(CorePropertyValues, SettersConvertAgainOnceTheConversionIsBack) {
    long l = 0;
    EXPECT_EQ(core::PropSetI4(l, _variant_t(L"12")), S_OK);
    EXPECT_EQ(l, 12);
}

// A class whose own accessors throw.
class Thrower : public CNoneWindowComponentBase {
public:
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2 map;
        return &map;
    }
    // The same accessors stand behind two items, 994001 with a name and 994002 by ID alone,
    // because the thunks report a named item by its name and a nameless one by its number.
    static void BuildPropertyMap() {
        core::PropertyMapBuilder(*GetStaticPropertyMap2(), 994000)
            .Named<Thrower>(994001, L"Fragile", &Thrower::GetFragile, &Thrower::SetFragile)
            .ById<Thrower>(994002, &Thrower::GetFragile, &Thrower::SetFragile)
            .FinishWindowless();
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    long GetFragile(VARIANT* out) {
        if (fail_ == Fail::Memory) throw std::bad_alloc();
        if (fail_ == Fail::Com) kt::ThrowIfFailed(E_ACCESSDENIED);
        return core::PropGetI4(value_, out);
    }
    // Throws before value_ is touched, so a failed call leaves the old number in place.
    long SetFragile(VARIANT value) {
        if (fail_ == Fail::Memory) throw std::bad_alloc();
        if (fail_ == Fail::Com) kt::ThrowIfFailed(E_ACCESSDENIED);
        return core::PropSetI4(value_, value);
    }

    // Which exception the accessors throw, if any; the test changes it between calls on one
    // object.
    enum class Fail { None, Memory, Com };
    Fail fail_ = Fail::None;
    long value_ = 0;
};

TEST(CorePropertyMapBuilder, AThrowingAccessorAnswersItsHResultAndTheSinkHearsOfIt) {
    // The map is static, so it is filled once per process even if the test is run repeatedly; the
    // comma expression gives the void call a value to initialise with.
    static const bool built = (Thrower::BuildPropertyMap(), true);
    (void)built;
    const UIObjectPtr<Thrower> thrower(new Thrower());
    IUIProperty* props = thrower.get();

    // Unthrown, the thunks pass the accessors' answers through.
    EXPECT_EQ(props->SetProperty(L"Fragile", _variant_t(8L)), S_OK);
    _variant_t read;
    EXPECT_EQ(props->GetProperty2_GlobalPropID(994002, &read), S_OK);
    EXPECT_EQ(long(read), 8);

    const struct {
        Thrower::Fail fail;
        HRESULT expected;
    } cases[] = {{Thrower::Fail::Memory, E_OUTOFMEMORY}, {Thrower::Fail::Com, E_ACCESSDENIED}};
    for (const auto& c : cases) {
        const SinkRecorder sink;
        SinkRecorder::Reports().clear();
        thrower->fail_ = c.fail;
        // Drops the value of the earlier read before the failing calls get the variant.
        read.Clear();
        EXPECT_EQ(props->GetProperty(L"Fragile", &read), c.expected);
        EXPECT_EQ(props->SetProperty(L"Fragile", _variant_t(9L)), c.expected);
        EXPECT_EQ(props->GetProperty2_GlobalPropID(994002, &read), c.expected);
        EXPECT_EQ(props->SetProperty2_GlobalPropID(994002, _variant_t(9L)), c.expected);
        const std::vector<SinkRecorder::Report>& reports = SinkRecorder::Reports();
        // An assertion that stops the test, since the four reports are indexed next. They come in
        // the order of the calls above.
        ASSERT_EQ(reports.size(), 4u);
        EXPECT_EQ(reports[0].where, "property get Fragile");
        EXPECT_EQ(reports[1].where, "property set Fragile");
        EXPECT_EQ(reports[2].where, "property get 994002");
        EXPECT_EQ(reports[3].where, "property set 994002");
        for (const SinkRecorder::Report& r : reports) EXPECT_EQ(r.hr, c.expected);
    }
    // None of the attempts to store 9 got through; the 8 from before the failures is still there.
    EXPECT_EQ(thrower->value_, 8);
}

TEST(CoreEntryGuard, ReportCurrentExceptionTellsTheSinkWhereAndWhat) {
    const SinkRecorder sink;
    SinkRecorder::Reports().clear();
    try {
        throw std::bad_alloc();
    } catch (...) {
        // Must be called inside the handler, because only there is the exception the current one.
        platform::ReportCurrentException("Where");
    }
    ASSERT_EQ(SinkRecorder::Reports().size(), 1u);
    EXPECT_EQ(SinkRecorder::Reports()[0].where, "Where");
    EXPECT_EQ(SinkRecorder::Reports()[0].hr, E_OUTOFMEMORY);
}

}  // namespace
