// What the tab, panel, notification and control components rely on of the
// core: the bag accessors they call (entry name as stored, VARIANT type
// written, what a missing entry reads as), the property setters they use on
// other components, and the few shared behaviours that do not fit a table.
//
// Covered elsewhere and not repeated here:
//   XParamSetLeft, XParamSetText, XParamSetuiMsg, XParamSetResultAsBool,
//   XParamSetResultAsULong, the null-bag E_POINTER and the iterator readers
//   (bag/xparam_access_test.cpp); IsCommand and IsCommandPrefix with the
//   prefix first, SetAutoSizeProperty clearing its argument, InitScrollInfo,
//   MouseWheelEventArgs, GetComponentHWND (bag/ui_helpers_test.cpp);
//   CPopupMenuHelper letting a showing menu go and destroying a loaded one
//   that is not running (helpers/popup_menu_helper_test.cpp); the class
//   skin hook reading again on every skin apply (class_skin_test.cpp); the
//   filter absorbing WM_COMMAND, WM_NOTIFY and the menu notification with
//   routing off or without a parent (frame/io_filter_test.cpp).
#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "support/param_bag.h"
#include "vuruzo/component.h"

namespace {

using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::SameTyped;
using testsupport::Show;
using testsupport::UI4;

// ---- typed reads -------------------------------------------------------------

// A pointer-sized entry as a VARIANT for comparison: its address as VT_I8,
// a type no accessor reads or writes.
_variant_t Ptr(const void* p) {
    _variant_t v;
    V_VT(&v) = VT_I8;
    V_I8(&v) = static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(p));
    return v;
}
_variant_t UInt(UINT value) {
    _variant_t v;
    V_VT(&v) = VT_UINT;
    V_UINT(&v) = value;
    return v;
}

// What a getter answered, typed by its C++ return type.
_variant_t Typed(long v) { return I4(v); }
_variant_t Typed(unsigned long v) { return UI4(v); }
_variant_t Typed(unsigned int v) { return UInt(v); }
_variant_t Typed(const _bstr_t& v) { return Bstr(static_cast<const wchar_t*>(v)); }
template <class T>
_variant_t Typed(T* p) {
    return Ptr(p);
}

int g_target = 0;  // an address for the pointer entries
void* const kTarget = &g_target;
void* const kNegative = reinterpret_cast<void*>(static_cast<std::intptr_t>(-2));

// ---- the bag accessors -------------------------------------------------------

// One accessor. A setter row writes through `set` and expects exactly one
// entry `key` holding `stored` (VT_I8: a pointer-sized entry with that
// address). A getter row reads `missing` from an empty bag, then `readBack`
// from a bag holding `stored` under `key`.
struct BagRow {
    const char* accessor;
    const wchar_t* key;
    std::function<void(const IXParamPtr&)> set;
    _variant_t stored;
    std::function<_variant_t(const IXParamPtr&)> get;
    _variant_t readBack;
    _variant_t missing;
};

#define GETTER(fn) [](const IXParamPtr& b) { return Typed(fn(b)); }
#define SETTER(fn, value) [](const IXParamPtr& b) { fn(b, value); }

BagRow Get(const char* accessor, const wchar_t* key, std::function<_variant_t(const IXParamPtr&)> get,
           _variant_t seeded, _variant_t readBack, _variant_t missing) {
    return BagRow{accessor, key, nullptr, std::move(seeded), std::move(get), std::move(readBack), std::move(missing)};
}
BagRow Set(const char* accessor, const wchar_t* key, std::function<void(const IXParamPtr&)> set, _variant_t stored) {
    return BagRow{accessor, key, std::move(set), std::move(stored), nullptr, _variant_t(), _variant_t()};
}

const std::vector<BagRow>& BagRows() {
    static const std::vector<BagRow> rows = {
        Get("XParamGetParentComponent", L"ParentComponent", GETTER(XParamGetParentComponent), Ptr(kTarget),
            Ptr(kTarget), Ptr(nullptr)),
        Set("XParamSetParentComponent", L"ParentComponent",
            SETTER(XParamSetParentComponent, static_cast<IUIComponent*>(kTarget)), Ptr(kTarget)),
        Get("XParamGetLeft", L"Left", GETTER(XParamGetLeft), I4(-12), I4(-12), I4(0)),
        Get("XParamGetTop", L"Top", GETTER(XParamGetTop), I4(13), I4(13), I4(0)),
        Get("XParamGetWidth", L"Width", GETTER(XParamGetWidth), I4(140), I4(140), I4(0)),
        Get("XParamGetHeight", L"Height", GETTER(XParamGetHeight), I4(150), I4(150), I4(0)),
        Set("XParamSetTop", L"Top", SETTER(XParamSetTop, -3), I4(-3)),
        Set("XParamSetWidth", L"Width", SETTER(XParamSetWidth, 40), I4(40)),
        Set("XParamSetHeight", L"Height", SETTER(XParamSetHeight, 30), I4(30)),
        Set("XParamSetStyle", L"Style", SETTER(XParamSetStyle, 0x56000000L), I4(0x56000000L)),
        Get("XParamGetuiMsg", L"uiMsg", GETTER(XParamGetuiMsg), UInt(2034), UInt(2034), UInt(0)),
        Set("XParamSetwParam", L"wParam", SETTER(XParamSetwParam, reinterpret_cast<WPARAM>(kTarget)), Ptr(kTarget)),
        Set("XParamSetlParam", L"lParam", SETTER(XParamSetlParam, -2), Ptr(kNegative)),
        Get("XParamGetlResult", L"lResult", GETTER(XParamGetlResult), I4(-7), I4(-7), I4(0)),
        Set("XParamSetID", L"ID", SETTER(XParamSetID, L"ID_POPUP_MENU_ITEM_3"), Bstr(L"ID_POPUP_MENU_ITEM_3")),
        Set("XParamSetstrImage", L"strImage", SETTER(XParamSetstrImage, L""), Bstr(L"")),
        Get("XParamGetstrImage", L"strImage", GETTER(XParamGetstrImage), Bstr(L"tab\\icon.png"),
            Bstr(L"tab\\icon.png"), Bstr(L"")),
        Get("XParamGetstrText", L"strText", GETTER(XParamGetstrText), Bstr(L"Tab"), Bstr(L"Tab"), Bstr(L"")),
        Get("XParamGetx", L"x", GETTER(XParamGetx), I4(21), I4(21), I4(0)),
        Get("XParamGety", L"y", GETTER(XParamGety), I4(22), I4(22), I4(0)),
        Get("XParamGetX", L"X", GETTER(XParamGetX), I4(-23), I4(-23), I4(0)),
        Get("XParamGetY", L"Y", GETTER(XParamGetY), I4(24), I4(24), I4(0)),
        Get("XParamGetItemAsLong", L"Item", GETTER(XParamGetItemAsLong), I4(-1), I4(-1), I4(0)),
        Get("XParamGetItemAsULong", L"Item", GETTER(XParamGetItemAsULong), UI4(0xFFFFFFF0ul), UI4(0xFFFFFFF0ul),
            UI4(0)),
        Get("XParamGetText", L"Text", GETTER(XParamGetText), Bstr(L"label"), Bstr(L"label"), Bstr(L"")),
        Get("XParamGetSzItem", L"SzItem", GETTER(XParamGetSzItem), Bstr(L"item"), Bstr(L"item"), Bstr(L"")),
        Get("XParamGetImageAsStr", L"Image", GETTER(XParamGetImageAsStr), Bstr(L"a\\b.png"), Bstr(L"a\\b.png"),
            Bstr(L"")),
        Get("XParamGetMask", L"Mask", GETTER(XParamGetMask), UI4(0x80000001ul), UI4(0x80000001ul), UI4(0)),
        Get("XParamGetlMask", L"lMask", GETTER(XParamGetlMask), I4(0x1F), I4(0x1F), I4(0)),
        Get("XParamGetResult", L"Result", GETTER(XParamGetResult), I4(-5), I4(-5), I4(0)),
        Set("XParamSetResultAsLong", L"Result", SETTER(XParamSetResultAsLong, -9), I4(-9)),
        Set("XParamSetResultAsPtr", L"Result", SETTER(XParamSetResultAsPtr, kTarget), Ptr(kTarget)),
        Get("XParamGetPos", L"Pos", GETTER(XParamGetPos), I4(-31), I4(-31), I4(0)),
        Get("XParamGetLower", L"Lower", GETTER(XParamGetLower), I4(-100), I4(-100), I4(0)),
        Get("XParamGetUpper", L"Upper", GETTER(XParamGetUpper), I4(100), I4(100), I4(0)),
        Get("XParamGetAccel", L"Accel", GETTER(XParamGetAccel), I4(3), I4(3), I4(0)),
        Set("XParamSetLower", L"Lower", SETTER(XParamSetLower, -50), I4(-50)),
        Set("XParamSetUpper", L"Upper", SETTER(XParamSetUpper, 50), I4(50)),
        Get("XParamGetPAccel", L"PAccel", GETTER(XParamGetPAccel), Ptr(kTarget), Ptr(kTarget), Ptr(nullptr)),
        Get("XParamGetBuddy", L"Buddy", GETTER(XParamGetBuddy), Ptr(kTarget), Ptr(kTarget), Ptr(nullptr)),
        Get("XParamGetError", L"Error", GETTER(XParamGetError), Ptr(kTarget), Ptr(kTarget), Ptr(nullptr)),
        Get("XParamGetHdc", L"Hdc", GETTER(XParamGetHdc), Ptr(kTarget), Ptr(kTarget), Ptr(nullptr)),
        Get("XParamGetStateAsLong", L"State", GETTER(XParamGetStateAsLong), I4(2), I4(2), I4(0)),
        Get("XParamGetTimes", L"Times", GETTER(XParamGetTimes), I4(-1), I4(-1), I4(0)),
    };
    return rows;
}

#undef GETTER
#undef SETTER

bool IsPointer(const _variant_t& v) { return V_VT(&v) == VT_I8; }

// The bag's entries by name, in order.
std::vector<std::wstring> Names(const IXParamPtr& bag) {
    std::vector<std::wstring> names;
    long count = 0;
    bag->GetCount(&count);
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        bag->GetNameAt(i, &name);
        names.push_back(name ? name : L"");
        SysFreeString(name);
    }
    return names;
}

// The entry as stored: the address of a pointer-sized one (VT_I8), else the
// VARIANT itself.
_variant_t StoredAs(const IXParamPtr& bag, const wchar_t* key, bool pointer) {
    _bstr_t name(key);
    if (pointer) {
        void* p = nullptr;
        if (FAILED(bag->GetPointer(name, &p))) return _variant_t();
        return Ptr(p);
    }
    _variant_t v;
    bag->GetValue(name, &v);
    return v;
}

TEST(CoreContract, BagAccessorsUseTheirEntryNamesAndTypes) {
    for (const BagRow& row : BagRows()) {
        SCOPED_TRACE(row.accessor);
        if (row.get) {
            const IXParamPtr empty = CreateXParamPtr();
            const _variant_t read = row.get(empty);
            EXPECT_TRUE(SameTyped(read, row.missing)) << "missing: " << Show(read) << " wanted " << Show(row.missing);
        }
        const IXParamPtr bag = CreateXParamPtr();
        ASSERT_TRUE(bag);
        if (row.set) {
            row.set(bag);
            EXPECT_EQ(Names(bag), std::vector<std::wstring>{row.key});
            const _variant_t stored = StoredAs(bag, row.key, IsPointer(row.stored));
            EXPECT_TRUE(SameTyped(stored, row.stored)) << "stored: " << Show(stored) << " wanted " << Show(row.stored);
        } else {
            _bstr_t name(row.key);
            if (IsPointer(row.stored)) {
                bag->SetPointer(name, reinterpret_cast<void*>(static_cast<std::uintptr_t>(V_I8(&row.stored))));
            } else {
                _variant_t copy(row.stored);
                bag->SetValue(name, &copy);
            }
        }
        if (row.get) {
            const _variant_t read = row.get(bag);
            EXPECT_TRUE(SameTyped(read, row.readBack)) << "read: " << Show(read) << " wanted " << Show(row.readBack);
        }
    }
}

// ---- property setters on other components -----------------------------------

// A windowless component that records the properties set on it and answers
// them with `answer`.
class PropertyRecorder : public CNoneWindowComponentBase {
public:
    struct Seen {
        long id;
        std::wstring name;
        _variant_t value;
    };
    HRESULT STDMETHODCALLTYPE SetProperty2_GlobalPropID(long id, VARIANT value) override {
        seen.push_back(Seen{id, L"", _variant_t(value)});
        return answer;
    }
    HRESULT STDMETHODCALLTYPE SetProperty(const wchar_t* name, VARIANT value) override {
        seen.push_back(Seen{0, name ? name : L"", _variant_t(value)});
        return answer;
    }
    std::vector<Seen> seen;
    HRESULT answer = S_FALSE;  // a success the helpers must pass back as it is
};

TEST(CoreContract, PropertySettersPassTheirValueTypes) {
    struct Row {
        const char* helper;
        std::function<HRESULT(IUIComponent*)> call;
        long id;             // by framework-wide ID, or 0
        const wchar_t* name; // by name when id is 0
        _variant_t value;    // as the component receives it
    };
    const Row rows[] = {
        {"SetUIPropertyById", [](IUIComponent* c) { return SetUIPropertyById(c, 307, -20); }, 307, nullptr, I4(-20)},
        {"SetUIPropertyByIdBool true", [](IUIComponent* c) { return SetUIPropertyByIdBool(c, 594, true); }, 594,
         nullptr, testsupport::Bool(true)},
        {"SetUIPropertyByIdBool false", [](IUIComponent* c) { return SetUIPropertyByIdBool(c, 594, false); }, 594,
         nullptr, testsupport::Bool(false)},
        {"SetUIPropertyByIdShort", [](IUIComponent* c) { return SetUIPropertyByIdShort(c, 912, -1); }, 912, nullptr,
         I2(-1)},
        {"SetMenuXmlProperty", [](IUIComponent* c) { return SetMenuXmlProperty(c, L"common\\menu.xml"); }, 171,
         nullptr, Bstr(L"common\\menu.xml")},
        {"SetAutoSizeProperty",
         [](IUIComponent* c) {
             VARIANT v;
             VariantInit(&v);
             V_VT(&v) = VT_BOOL;
             V_BOOL(&v) = VARIANT_TRUE;
             return SetAutoSizeProperty(c, v);
         },
         0, L"AutoSize", testsupport::Bool(true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.helper);
        auto* recorder = new PropertyRecorder();
        recorder->AddRef();
        EXPECT_EQ(row.call(recorder), S_FALSE);
        ASSERT_EQ(recorder->seen.size(), 1u);
        const PropertyRecorder::Seen& seen = recorder->seen[0];
        EXPECT_EQ(seen.id, row.id);
        EXPECT_EQ(seen.name, row.name ? std::wstring(row.name) : std::wstring());
        EXPECT_TRUE(SameTyped(seen.value, row.value)) << Show(seen.value) << " wanted " << Show(row.value);
        recorder->Release();
    }
}

// ---- the image pointer's "given" mark ----------------------------------------

TEST(CoreContract, ImagePointerMarksAGivenImageWithoutLoadingOne) {
    CResImageObjectPtr image;
    ASSERT_NE(image.Raw(), nullptr);
    CResImageObject* const held = image.Raw();
    EXPECT_FALSE(image.IsAssigned());
    EXPECT_FALSE(image.Holder().assigned);

    image.MarkAssigned();
    EXPECT_TRUE(image.IsAssigned());
    EXPECT_TRUE(image.Holder().assigned);
    EXPECT_EQ(image.Raw(), held);  // the same object, nothing loaded into it
    EXPECT_EQ(image.Holder().p, held);

    // A copy carries the mark; a new object does not.
    const CResImageObjectPtr copy(image);
    EXPECT_TRUE(copy.IsAssigned());
    EXPECT_NE(copy.Raw(), held);

    image.MarkAssigned(false);
    EXPECT_FALSE(image.IsAssigned());
    image.MarkAssigned(true);
    ASSERT_TRUE(image.Create());
    EXPECT_FALSE(image.IsAssigned());
}

}  // namespace
