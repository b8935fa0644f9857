// A class's property map as the builder fills it, and properties reached
// through a chain whose base map was built after the derived one.
#include <gtest/gtest.h>

#include "core/class_registration.h"
#include "core/property_map_builder.h"
#include "registry_guard.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Builds the property maps of two test classes, Gauge and its derived Dial, and checks the order
// of a map's items and how a lookup passes from one map to the next. Dial's map adds no properties
// and chains Gauge's static map by address, so it can be built before that map is filled. The
// fixture loads both classes in that order before each test. The second test then sets and reads
// Gauge's properties on a Dial and compares the fields behind them.
constexpr long kLevel = 5001, kSerial = 5002, kSecret = 5003, kByIdOnly = 5004;

// A base class with a read-write, a read-only and a write-only property and
// one known by ID alone.
class Gauge : public CWindowComponentBase {
public:
    static _bstr_t ClassName() { return L"Gauge"; }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2 map;
        return &map;
    }
    // The 992000 given to the builder sets the map's range, 992000 to 992999; the items keep their
    // own IDs outside it. A null getter or setter makes an item write-only or read-only, and the
    // final true on Secret marks it as delayed.
    static void BuildPropertyMap() {
        // Added by ID first on purpose: named items still come first.
        core::PropertyMapBuilder(*GetStaticPropertyMap2(), 992000)
            .ById<Gauge>(kByIdOnly, &Gauge::GetLevel, &Gauge::SetLevel)
            .Named<Gauge>(kLevel, L"Level", &Gauge::GetLevel, &Gauge::SetLevel)
            .Named<Gauge>(kSerial, L"Serial", &Gauge::GetSerial, nullptr)
            .Named<Gauge>(kSecret, L"Secret", nullptr, &Gauge::SetSecret, true)
            .FinishWindow();
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    long GetLevel(VARIANT* out) {
        V_VT(out) = VT_I4;
        V_I4(out) = level_;
        return S_OK;
    }
    // Takes VT_I4 alone and leaves level_ unchanged otherwise, so callers must pass a long
    // variant.
    long SetLevel(VARIANT value) {
        if (V_VT(&value) != VT_I4) return DISP_E_TYPEMISMATCH;
        level_ = V_I4(&value);
        return S_OK;
    }
    long GetSerial(VARIANT* out) {
        V_VT(out) = VT_I4;
        V_I4(out) = 77;
        return S_OK;
    }
    // Stores -1 for any other type instead of refusing it, so the field tells whether the value
    // arrived as VT_I4.
    long SetSecret(VARIANT value) {
        secret_ = V_VT(&value) == VT_I4 ? V_I4(&value) : -1;
        return S_OK;
    }

    long level_ = 0;
    long secret_ = 0;
};

class Dial : public Gauge {
public:
    static _bstr_t ClassName() { return L"Dial"; }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2 map;
        return &map;
    }
    static void BuildPropertyMap() {
        // Given a map, FinishWindow chains that one, so the window base is reached through Gauge's
        // map.
        core::PropertyMapBuilder(*GetStaticPropertyMap2(), 993000).FinishWindow(Gauge::GetStaticPropertyMap2());
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }
};

class RegistrationPropertyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The derived class first: its chain names a map not built yet.
        const core::ClassEntry entries[] = {core::ClassWithMap<Dial>(), core::ClassWithMap<Gauge>()};
        ASSERT_EQ(core::LoadClasses(entries, std::size(entries)), 2u);
    }
    // As a member it is made before SetUp loads the classes and destroyed only after the test body
    // has ended.
    coretest::RegistryGuard restore_;
};

TEST_F(RegistrationPropertyMapTest, NamedItemsThenByIdThenVisibilityLast) {
    CUIComponentPropertyMap2* map = Gauge::GetStaticPropertyMap2();
    EXPECT_EQ(map->m_nMinPropID, 992000);
    EXPECT_EQ(map->m_nMaxPropID, 992999);
    const long expectedIds[] = {kLevel, kSerial, kSecret, kByIdOnly, core::kVisiblePropertyId};
    ASSERT_EQ(map->GetCount(), long(std::size(expectedIds)));
    for (long i = 0; i < map->GetCount(); ++i) {
        EXPECT_EQ(map->GetAt(i)->m_id, unsigned(expectedIds[i])) << i;
        // Indexes 0 to 2 are the named items; 3 is kByIdOnly and 4 the visibility item, both added
        // by ID.
        EXPECT_EQ(map->IsAddedById(i), i >= 3) << i;
    }
    EXPECT_EQ(map->GetNamedCount(), 3);
    // Secret is the one item added with the delayed flag.
    EXPECT_EQ(map->GetDelayedCount(), 1);
    EXPECT_EQ(std::wstring(map->GetAt(0)->m_name), L"Level");
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());
}

TEST_F(RegistrationPropertyMapTest, PropertiesThroughALaterBuiltBaseMap) {
    IUIComponent* component = core::FindRegisteredClass(L"Dial")->CreateInstance();
    ASSERT_TRUE(component);
    // Cast down in two steps, from the interface to the library's base class and from there to
    // Dial. Neither pointer adds a reference, so the single Release at the end frees the object.
    auto* dial = static_cast<Dial*>(static_cast<CUIComponent*>(component));
    IUIProperty* props = dial;

    EXPECT_EQ(props->SetProperty(L"Level", _variant_t(7L)), S_OK);
    _variant_t read;
    EXPECT_EQ(props->GetProperty2_GlobalPropID(kLevel, &read), S_OK);
    EXPECT_EQ(long(read), 7);
    // This ID shares its accessors with Level, so the 9 stored here is what the name lookup below
    // finds. That lookup also shows that case does not matter in property names.
    EXPECT_EQ(props->SetProperty2_GlobalPropID(kByIdOnly, _variant_t(9L)), S_OK);
    read.Clear();
    EXPECT_EQ(props->GetProperty(L"level", &read), S_OK);
    EXPECT_EQ(long(read), 9);

    // Read-only and write-only items, and unknown names, fail quietly.
    read.Clear();
    EXPECT_EQ(props->GetProperty(L"Serial", &read), S_OK);
    EXPECT_EQ(long(read), 77);
    EXPECT_EQ(props->SetProperty(L"Serial", _variant_t(1L)), E_NOTIMPL);
    EXPECT_EQ(props->SetProperty(L"Secret", _variant_t(5L)), S_OK);
    EXPECT_EQ(dial->secret_, 5);
    read.Clear();
    EXPECT_EQ(props->GetProperty(L"Secret", &read), E_NOTIMPL);
    EXPECT_EQ(props->GetProperty(L"NoSuchProperty", &read), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(props->SetProperty2_GlobalPropID(5999, _variant_t(1L)), DISP_E_MEMBERNOTFOUND);
    // The last Level value is untouched by the refused and unknown writes above.
    EXPECT_EQ(dial->level_, 9);
    EXPECT_EQ(component->Release(), 0);
}

}  // namespace
