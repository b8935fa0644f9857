// Parameter-bag accessors: missing entries, conversions, the COM errors they
// raise inside the library and the HRESULTs those become at an entry point.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/xparam_access.h"
#include "platform/entry_guard.h"

namespace {

IXParamPtr BagWith(const wchar_t* name, const _variant_t& value) {
    // The value is copied first because SetValue takes a pointer to a non-const variant, while the
    // callers pass constants from their tables.
    IXParamPtr bag = CreateXParamPtr();
    _variant_t copy(value);
    _bstr_t key(name);
    bag->SetValue(key, &copy);
    return bag;
}

// The stored entry, unconverted.
_variant_t Stored(const IXParamPtr& bag, const wchar_t* name) {
    _variant_t v;
    _bstr_t key(name);
    bag->GetValue(key, &v);
    return v;
}

// What an entry point answers when the body uses an accessor.
template <class Body>
HRESULT AtBoundary(Body body) {
    // The guard turns an exception from the body into an HRESULT. S_OK therefore means that the
    // body ran to its end without throwing.
    return platform::GuardEntry("test entry", [&]() -> HRESULT {
        body();
        return S_OK;
    });
}

TEST(CoreBagAccessors, LeftReadsMissingNumericTextAndRefusesOtherText) {
    // The expected number counts only in rows whose boundary code is a success; a refused
    // conversion yields no value to compare.
    struct Case {
        const char* what;
        bool present;
        _variant_t value;
        long expected;
        HRESULT boundary;
    };
    const Case cases[] = {
        {"missing", false, _variant_t(), 0, S_OK},
        {"the string 12", true, _variant_t(L"12"), 12, S_OK},
        {"VT_I2", true, _variant_t(static_cast<short>(-7)), -7, S_OK},
        {"VT_UI4", true, _variant_t(40ul), 40, S_OK},
        {"the string abc", true, _variant_t(L"abc"), 0, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missing row gets a bag without the entry, which is not the same as a bag holding an
        // empty variant.
        IXParamPtr bag = c.present ? BagWith(L"Left", c.value) : CreateXParamPtr();
        // Starts at -1, so the 0 expected for a missing entry has to come from the accessor.
        long got = -1;
        const HRESULT hr = AtBoundary([&] { got = XParamGetLeft(bag); });
        EXPECT_EQ(hr, c.boundary);
        if (SUCCEEDED(c.boundary)) {
            EXPECT_EQ(got, c.expected);
        }
    }
    // Inside the library the refusal is a COM error carrying the conversion's code.
    IXParamPtr bad = BagWith(L"Left", _variant_t(L"abc"));
    // The accessor is called without the guard here, so the exception itself can be examined.
    try {
        XParamGetLeft(bad);
        ADD_FAILURE() << "no COM error";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }
}

TEST(CoreBagAccessors, EveryAccessorRefusesANullBagWithEPointer) {
    const IXParamPtr none;
    // The accessors return different types. Wrapping each call in a void function lets one table
    // hold them all and drops their results, which do not matter when the call is to throw.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetLeft", [&] { XParamGetLeft(none); }},
        {"SetLeft", [&] { XParamSetLeft(none, 1); }},
        {"GetstrText", [&] { XParamGetstrText(none); }},
        {"SetText", [&] { XParamSetText(none, L"x"); }},
        {"GetParentComponent", [&] { XParamGetParentComponent(none); }},
        {"SetwParam", [&] { XParamSetwParam(none, 1); }},
        {"SetuiMsg", [&] { XParamSetuiMsg(none, 1); }},
        {"GetItemAsULong", [&] { XParamGetItemAsULong(none); }},
        {"SetResultAsBool", [&] { XParamSetResultAsBool(none, TRUE); }},
        {"GetCheck", [&] { XParamGetCheck(none); }},
        {"GetHdc", [&] { XParamGetHdc(none); }},
        {"SetStateMask", [&] { XParamSetStateMask(none, 1); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        // The throw happens inside the accessor, so the body never reaches its S_OK.
        EXPECT_EQ(AtBoundary(call.second), E_POINTER);
    }
}

TEST(CoreBagAccessors, SettersStoreTheDocumentedTypes) {
    IXParamPtr bag = CreateXParamPtr();
    XParamSetResultAsBool(bag, TRUE);
    _variant_t v = Stored(bag, L"Result");
    // The flag is stored as a short holding -1 or 0, the values of VARIANT_TRUE and VARIANT_FALSE,
    // but its type is VT_I2 and not VT_BOOL.
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, -1);
    XParamSetResultAsBool(bag, FALSE);
    v = Stored(bag, L"Result");
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 0);

    // Readers of "Result" as a long accept the flag and the unsigned form.
    XParamSetResultAsBool(bag, TRUE);
    // A true flag reads back as -1, so callers must test for non-zero and not compare with TRUE,
    // which is 1.
    EXPECT_EQ(XParamGetResult(bag), -1);
    XParamSetResultAsULong(bag, 7);
    // Storing under the same key replaces the type along with the value: the entry was VT_I2 and
    // is now VT_UI4.
    EXPECT_EQ(Stored(bag, L"Result").vt, VT_UI4);
    EXPECT_EQ(XParamGetResult(bag), 7);

    XParamSetuiMsg(bag, 273);
    EXPECT_EQ(Stored(bag, L"uiMsg").vt, VT_UINT);
    EXPECT_EQ(XParamGetuiMsg(bag), 273u);

    XParamSetLeft(bag, -5);
    v = Stored(bag, L"Left");
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, -5);

    XParamSetText(bag, L"hello");
    v = Stored(bag, L"Text");
    // The pointer member of the variant is valid only for a BSTR, so a wrong type must stop the
    // test here.
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_STREQ(v.bstrVal, L"hello");
    EXPECT_STREQ(static_cast<const wchar_t*>(XParamGetText(bag)), L"hello");

    XParamSetDoModal(bag, TRUE);
    EXPECT_EQ(Stored(bag, L"DoModal").vt, VT_I2);
}

TEST(CoreBagAccessors, MissingEntriesReadAsZeroOrEmptyAndKeysKeepTheirCase) {
    IXParamPtr bag = CreateXParamPtr();
    EXPECT_EQ(XParamGetstrText(bag).length(), 0u);
    EXPECT_EQ(XParamGetlResult(bag), 0);
    EXPECT_EQ(XParamGetHdc(bag), nullptr);
    EXPECT_EQ(XParamGetCheck(bag), 0);
    EXPECT_EQ(XParamGetItemAsPtr(bag), nullptr);

    // Both keys go into one bag with different values. If the lookup ignored case, the second
    // write would replace the first, and x would read 30.
    XParamSetx(bag, 3);
    XParamSetX(bag, 30);
    EXPECT_EQ(XParamGetx(bag), 3);
    EXPECT_EQ(XParamGetX(bag), 30);

    // Pointer entries round-trip; the flag getter keeps the stored -1.
    int target = 0;
    XParamSetResultAsPtr(bag, &target);
    XParamSetwParam(bag, 0x1234);
    void* p = nullptr;
    _bstr_t key(L"wParam");
    // Read through GetPointer and not through an accessor, which shows that the message parameter
    // is stored as a pointer-sized entry.
    bag->GetPointer(key, &p);
    EXPECT_EQ(reinterpret_cast<WPARAM>(p), 0x1234u);
    IXParamPtr flags = BagWith(L"Check", _variant_t(static_cast<short>(-1)));
    EXPECT_EQ(XParamGetCheck(flags), -1);
}

TEST(CoreBagAccessors, IteratorFailuresCarryTheIteratorsInterfaceId) {
    IXParamPtr bag = BagWith(L"Left", _variant_t(4L));
    IXParamIterator* it = nullptr;
    ASSERT_EQ(bag->GetIterator(&it), S_OK);
    // Before the first Next there is no current entry.
    try {
        XParamIterGetName(it);
        ADD_FAILURE() << "no COM error";
    } catch (const _com_error& e) {
        EXPECT_TRUE(FAILED(e.Error()));
        // Besides the failure code, the error has to name the interface that failed, so a caller
        // can tell an iterator failure from one of the bag.
        EXPECT_TRUE(IsEqualGUID(e.GUID_(), IID_IXParamIterator));
    }
    // Starts as TRUE, so the check that the end is not reached proves that Next wrote the flag.
    BOOL end = TRUE;
    ASSERT_EQ(it->Next(&end), S_OK);
    ASSERT_FALSE(end);
    // The first Next moves onto the bag's only entry; from here on name and value can be read.
    EXPECT_STREQ(static_cast<const wchar_t*>(XParamIterGetName(it)), L"Left");
    EXPECT_EQ(static_cast<long>(XParamIterGetValue(it)), 4);
    // The iterator is a raw pointer with no wrapper around it, so the test gives back the
    // reference that GetIterator handed out.
    it->Release();
}

}  // namespace
