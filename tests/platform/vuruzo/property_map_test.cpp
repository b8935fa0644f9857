// Property maps: lookup by name and by ID through chains, and the failure
// rules, seen through a component's IUIProperty.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "test_components.h"

namespace {

using vuzt::AsLong;
using vuzt::AsString;
using vuzt::Long;

// A mix-in placed before the framework base, so that the CUIComponent part
// sits at an offset and every handler call needs the this adjustment.
struct Padding {
    virtual ~Padding() = default;
    long padding[3] = {1, 2, 3};
};

class Widget : public Padding, public CWindowComponentBase {
public:
    static CUIComponentPropertyMap2* Map();
    // All widgets share one map. Property access through IUIProperty starts from the map returned
    // here.
    CUIComponentPropertyMap2* GetPropertyMap2() override { return Map(); }

    long GetCount(VARIANT* v) {
        V_VT(v) = VT_I4;
        V_I4(v) = count;
        return S_OK;
    }
    long SetCount(VARIANT v) {
        count = AsLong(v);
        // Lets the failure test see that a refused call did not reach this setter.
        ++countSets;
        return S_OK;
    }
    long GetLabel(VARIANT* v) {
        V_VT(v) = VT_BSTR;
        // A fresh string that then belongs to the caller, who frees it with VariantClear.
        V_BSTR(v) = SysAllocString(label.c_str());
        return S_OK;
    }
    long SetLabel(VARIANT v) {
        label = AsString(v);
        return S_OK;
    }
    long SetLower(VARIANT v) {
        lowerCase = AsString(v);
        return S_OK;
    }
    long GetFileOwn(VARIANT* v) {
        V_VT(v) = VT_BSTR;
        V_BSTR(v) = SysAllocString(L"own");
        return S_OK;
    }
    long SetFileOwn(VARIANT v) {
        ownFile = AsString(v);
        return S_OK;
    }
    // Refuses everything, which serves two checks: the setter's own error reaches the caller, and
    // an item hidden behind another with the same ID is not called.
    long SetRefuse(VARIANT) { return E_INVALIDARG; }

    long count = 0;
    int countSets = 0;
    std::wstring label;
    std::wstring lowerCase;
    std::wstring ownFile;
};

// The derived map chains a base map that is built only afterwards.
struct Maps {
    CUIComponentPropertyMap2 derived;
    // Empty until the constructor fills it, so the derived map can chain it at a moment when it
    // has no items yet.
    std::optional<CUIComponentPropertyMap2> base;
    // The maps are given raw pointers, so the items must live as long as they do. Holding each one
    // by unique_ptr keeps its address fixed while the vector grows.
    std::vector<std::unique_ptr<UIPropertyItem>> items;

    Maps() {
        derived.m_nMinPropID = 64000;
        derived.m_nMaxPropID = 64999;
        auto add = [&](long id, const wchar_t* name, UIPropertyGetter g, UIPropertySetter s, bool delayed = false) {
            items.push_back(std::make_unique<UIPropertyItem>(id, name, g, s, delayed));
            return items.back().get();
        };
        // static_cast to a member pointer of the base keeps the offset that Padding causes.
        // Without it a handler would run with the wrong this.
        UIPropertyItem* own[] = {
            add(289, L"ItemCount", static_cast<UIPropertyGetter>(&Widget::GetCount),
                static_cast<UIPropertySetter>(&Widget::SetCount)),
            add(276, L"IsMenuItem", static_cast<UIPropertyGetter>(&Widget::GetCount), nullptr),
            add(809, L"NineCell", nullptr, static_cast<UIPropertySetter>(&Widget::SetCount)),
            add(0, L"caption", nullptr, static_cast<UIPropertySetter>(&Widget::SetLower)),
            nullptr,
            add(289, L"SecondCount", nullptr, static_cast<UIPropertySetter>(&Widget::SetRefuse)),
        };
        // 6 is the number of slots, the null one included, so five items are added.
        derived.AddArray(own, 6);
        // 171 by ID alone: the class's own handler for the framework's
        // "FileName", which the window base also has.
        derived.Add(171, static_cast<UIPropertyGetter>(&Widget::GetFileOwn),
                    static_cast<UIPropertySetter>(&Widget::SetFileOwn), false);
        // The chain keeps the address, not a copy. Items put into the base afterwards are
        // therefore found through the derived map.
        derived.Chain(&base.emplace());  // address recorded before filling
        UIPropertyItem* inherited[] = {
            add(0, L"Label", static_cast<UIPropertyGetter>(&Widget::GetLabel),
                static_cast<UIPropertySetter>(&Widget::SetLabel), true),
        };
        base->AddArray(inherited, 1);
        base->Add(697, static_cast<UIPropertyGetter>(&Widget::GetCount), nullptr, false);
        base->Chain(CWindowComponentBase::GetStaticPropertyMap2());
        base->Chain(&derived);  // a loop must not hang the lookup
        // Added after the chaining and still part of the map's own items, where it comes last.
        derived.Add(594, static_cast<UIPropertyGetter>(&CWindowComponentBase::GetVisible),
                    static_cast<UIPropertySetter>(&CWindowComponentBase::SetVisible), false);
    }
};

// Built on first use and once only. The tests compare addresses inside it, so it must stay the
// same object.
Maps& TheMaps() {
    static Maps maps;
    return maps;
}

CUIComponentPropertyMap2* Widget::Map() { return &TheMaps().derived; }

class VuruzoPropertyMap : public ::testing::Test {
protected:
    void SetUp() override {
        // Created on the heap with one reference, since the component ends through Release in
        // TearDown and not through delete.
        widget = new Widget();
        widget->AddRef();
    }
    void TearDown() override { widget->Release(); }

    IUIProperty* prop() { return widget; }

    Widget* widget = nullptr;
};

TEST_F(VuruzoPropertyMap, CountsAndOrderOfTheOwnMap) {
    CUIComponentPropertyMap2& map = TheMaps().derived;
    EXPECT_EQ(map.m_nMinPropID, 64000);
    EXPECT_EQ(map.m_nMaxPropID, 64999);
    // Five items from the array plus 171 and 594, which were added by ID alone.
    EXPECT_EQ(map.GetCount(), 7);  // the null item is skipped
    EXPECT_EQ(map.GetNamedCount(), 5);
    EXPECT_EQ(map.GetByIdCount(), 2);
    EXPECT_EQ(map.GetDelayedCount(), 0);
    EXPECT_EQ(map.GetAt(map.GetCount() - 1)->m_id, 594u);
    EXPECT_TRUE(map.IsAddedById(map.GetCount() - 1));
    EXPECT_EQ(map.GetChainCount(), 1);
    EXPECT_EQ(map.GetChainAt(0), &*TheMaps().base);
    // The valid indices are 0 to 6; one past the end gives null.
    EXPECT_EQ(map.GetAt(7), nullptr);
    EXPECT_EQ(TheMaps().base->GetDelayedCount(), 1);
}

TEST_F(VuruzoPropertyMap, ReadAndWriteByNameAndByIdThroughTheChain) {
    // Own named item, by name (any case) and by its ID.
    EXPECT_EQ(prop()->SetProperty(L"ItemCount", Long(5)), S_OK);
    EXPECT_EQ(widget->count, 5);
    EXPECT_EQ(prop()->SetProperty(L"ITEMCOUNT", Long(6)), S_OK);
    EXPECT_EQ(widget->count, 6);
    EXPECT_EQ(prop()->SetProperty2_GlobalPropID(289, Long(7)), S_OK);
    EXPECT_EQ(widget->count, 7);
    // Left uninitialised on purpose of the check: the call has to treat it purely as an output.
    VARIANT v;
    EXPECT_EQ(prop()->GetProperty2_GlobalPropID(289, &v), S_OK);
    EXPECT_EQ(AsLong(v), 7);

    // An item of the base map that was filled after the chain was recorded.
    _variant_t text(L"hello");
    EXPECT_EQ(prop()->SetProperty(L"label", text), S_OK);
    EXPECT_EQ(widget->label, L"hello");
    ASSERT_EQ(prop()->GetProperty(L"Label", &v), S_OK);
    EXPECT_EQ(AsString(v), L"hello");
    // The variant owns the string from GetLabel, so it is cleared before v is used again.
    VariantClear(&v);

    // Added by ID alone in the base, reachable by the framework-wide name.
    EXPECT_EQ(prop()->GetProperty(L"HotItem", &v), S_OK);
    EXPECT_EQ(AsLong(v), 7);

    // The window base's own stored properties at the end of the chain.
    EXPECT_EQ(prop()->SetProperty(L"Width", Long(120)), S_OK);
    EXPECT_EQ(prop()->SetProperty2_GlobalPropID(215, Long(30)), S_OK);
    RECT rc{};
    widget->UIGetRect(&rc);
    EXPECT_EQ(rc.right - rc.left, 120);
    EXPECT_EQ(rc.bottom - rc.top, 30);

    // The synthetic name reaches any ID.
    EXPECT_EQ(prop()->SetProperty(L"Prop289", Long(9)), S_OK);
    EXPECT_EQ(widget->count, 9);
}

TEST_F(VuruzoPropertyMap, ExactCaseWinsAndOwnByIdItemsWinOverTheBase) {
    // "caption" (own, exact) and "Caption" (window base, exact): each case
    // finds its own item.
    _variant_t text(L"x");
    EXPECT_EQ(prop()->SetProperty(L"caption", text), S_OK);
    EXPECT_EQ(widget->lowerCase, L"x");
    EXPECT_TRUE(widget->m_strCaption.empty());
    _variant_t title(L"Title");
    EXPECT_EQ(prop()->SetProperty(L"Caption", title), S_OK);
    EXPECT_EQ(widget->m_strCaption, L"Title");
    EXPECT_EQ(widget->lowerCase, L"x");

    // 171 added by ID in the class answers "FileName" before the base's item.
    _variant_t file(L"menu.xml");
    EXPECT_EQ(prop()->SetProperty(L"FileName", file), S_OK);
    EXPECT_EQ(widget->ownFile, L"menu.xml");
    EXPECT_TRUE(widget->m_strFileName.empty());

    // Duplicate IDs: the first item with the ID wins.
    EXPECT_EQ(prop()->SetProperty2(289, Long(3)), S_OK);
    EXPECT_EQ(widget->count, 3);
}

TEST_F(VuruzoPropertyMap, FailuresAreQuietAndHaveNoSideEffect) {
    struct Case {
        const wchar_t* name;
        HRESULT set;
        HRESULT get;
    };
    // SecondCount is found by its own name, so its refusal comes through. Having no getter, it
    // gives E_NOTIMPL and does not fall back to ItemCount, which shares its ID. Prop123456 is a
    // well-formed name, but no map in the chain has that ID.
    const Case cases[] = {
        {L"ParentComponent", DISP_E_MEMBERNOTFOUND, DISP_E_MEMBERNOTFOUND},
        {L"NoSuchProperty", DISP_E_MEMBERNOTFOUND, DISP_E_MEMBERNOTFOUND},
        {L"", DISP_E_MEMBERNOTFOUND, DISP_E_MEMBERNOTFOUND},
        {L"IsMenuItem", E_NOTIMPL, S_OK},  // read-only
        {L"NineCell", S_OK, E_NOTIMPL},     // write-only
        {L"SecondCount", E_INVALIDARG, E_NOTIMPL},
        {L"Prop123456", DISP_E_MEMBERNOTFOUND, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << c.name);
        const long before = widget->countSets;
        const HRESULT set = prop()->SetProperty(c.name, Long(1));
        EXPECT_EQ(set, c.set);
        if (FAILED(set)) {
            EXPECT_EQ(widget->countSets, before);
        }
        VARIANT v;
        // Given a type beforehand, so that VT_EMPTY after a failed read can only have been written
        // by the call.
        V_VT(&v) = VT_I4;
        EXPECT_EQ(prop()->GetProperty(c.name, &v), c.get);
        if (FAILED(c.get)) {
            EXPECT_EQ(V_VT(&v), VT_EMPTY);
        }
        VariantClear(&v);
    }
    VARIANT v;
    EXPECT_EQ(prop()->GetProperty2_GlobalPropID(809, &v), E_NOTIMPL);
    EXPECT_EQ(prop()->SetProperty2_GlobalPropID(276, Long(1)), E_NOTIMPL);
    EXPECT_EQ(prop()->SetProperty2_GlobalPropID(12345, Long(1)), DISP_E_MEMBERNOTFOUND);
    // 0 is no key, although caption and Label were both created with that ID.
    EXPECT_EQ(prop()->GetProperty2_GlobalPropID(0, &v), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(prop()->SetProperty(nullptr, Long(1)), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(prop()->GetProperty(L"ItemCount", nullptr), STG_E_INVALIDPARAMETER);
}

TEST(VuruzoPropertyMapBase, BaseMapsHoldTheStoredProperties) {
    struct Case {
        const wchar_t* name;
        long id;
        bool window;
        bool windowless;
    };
    // The two flags say which base map should have the property. The last seven rows belong to one
    // map only, which guards against a handler put on the wrong side.
    const Case cases[] = {
        {L"Visible", 594, true, true},   {L"Enable", 145, true, true},    {L"Caption", 71, true, true},
        {L"ID", 255, true, true},        {L"Left", 307, true, true},      {L"Top", 555, true, true},
        {L"Right", 446, true, true},     {L"Bottom", 55, true, true},     {L"Width", 599, true, true},
        {L"Height", 215, true, true},    {L"TextColor", 530, true, true}, {L"BkColor", 46, true, true},
        {L"TextStartX", 535, true, true}, {L"TextStartY", 536, true, true}, {L"TextAlignX", 528, true, true},
        {L"TextAlignY", 529, true, true}, {L"Transparent", 570, true, true}, {L"FileName", 171, true, true},
        {L"Style", 1002, true, false},   {L"ExStyle", 1003, true, false}, {L"ToolTip", 552, true, false},
        {L"Hot", 1001, false, true},     {L"AutoSize", 30, false, true},  {L"NoPrefix", 376, false, true},
        {L"NonSelectable", 987, false, true},
    };
    CUIComponentPropertyMap2* window = CWindowComponentBase::GetStaticPropertyMap2();
    CUIComponentPropertyMap2* windowless = CNoneWindowComponentBase::GetStaticPropertyMap2();
    // The same map must come back each time, as other maps chain it by address.
    EXPECT_EQ(window, CWindowComponentBase::GetStaticPropertyMap2());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const UIPropertyItem* w = window->FindByName(c.name);
        const UIPropertyItem* n = windowless->FindByName(c.name);
        EXPECT_EQ(w != nullptr, c.window);
        EXPECT_EQ(n != nullptr, c.windowless);
        if (w) {
            EXPECT_EQ(w->m_id, static_cast<unsigned long>(c.id));
            // Name and ID have to lead to the very same item, not merely to equal ones.
            EXPECT_EQ(window->FindById(c.id), w);
        }
        if (n) {
            EXPECT_EQ(windowless->FindById(c.id), n);
        }
    }
    EXPECT_TRUE(window->FindByName(L"ToolTip")->m_delayed);
}

TEST(VuruzoPropertyMapBase, StoredPropertiesConvertAndValidate) {
    auto* c = new vuzt::TestWindowlessComponent();
    c->AddRef();
    IUIProperty* p = c;
    _variant_t yes(L"true");
    // The text true is converted to a flag, as values from a skin arrive as strings.
    EXPECT_EQ(p->SetProperty(L"NoPrefix", yes), S_OK);
    EXPECT_NE(c->m_uTextFormat & DT_NOPREFIX, 0u);
    EXPECT_EQ(p->SetProperty(L"TextAlignX", Long(1)), S_OK);
    EXPECT_EQ(p->SetProperty(L"TextAlignY", Long(2)), S_OK);
    // DT_LEFT and DT_TOP are 0, so an alignment can be checked only by masking the bits of its
    // group. Value 1 sets DT_CENTER and leaves DT_RIGHT clear; for the vertical group, 2 gives
    // DT_BOTTOM alone.
    EXPECT_EQ(c->m_uTextFormat & (DT_CENTER | DT_RIGHT), static_cast<UINT>(DT_CENTER));
    EXPECT_EQ(c->m_uTextFormat & (DT_VCENTER | DT_BOTTOM), static_cast<UINT>(DT_BOTTOM));
    // The horizontal alignments are 0 to 2, so 3 is refused.
    EXPECT_EQ(p->SetProperty(L"TextAlignX", Long(3)), E_INVALIDARG);
    _variant_t colour(L"#102030");
    EXPECT_EQ(p->SetProperty(L"TextColor", colour), S_OK);
    // The text has red first, while COLORREF keeps red in its lowest byte; a plain hexadecimal
    // conversion would swap red and blue.
    EXPECT_EQ(c->m_clrText, RGB(0x10, 0x20, 0x30));
    _variant_t junk(L"abc");
    EXPECT_EQ(p->SetProperty(L"Width", junk), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(c->m_bTransparent);  // windowless default
    // Left and Top move keeping the size; Right and Bottom move one edge.
    EXPECT_EQ(p->SetProperty(L"Width", Long(50)), S_OK);
    EXPECT_EQ(p->SetProperty(L"Height", Long(20)), S_OK);
    EXPECT_EQ(p->SetProperty(L"Left", Long(10)), S_OK);
    EXPECT_EQ(p->SetProperty(L"Top", Long(5)), S_OK);
    // Width 50 and height 20 were set first, so moving left to 10 puts right at 60, and moving top
    // to 5 puts bottom at 25. Setting right to 100 then leaves left at 10, and the width grows to
    // 90.
    EXPECT_EQ(c->m_rcComponent.right, 60);
    EXPECT_EQ(c->m_rcComponent.bottom, 25);
    EXPECT_EQ(p->SetProperty2_GlobalPropID(446, Long(100)), S_OK);
    EXPECT_EQ(c->m_rcComponent.left, 10);
    EXPECT_EQ(c->m_rcComponent.right, 100);
    _variant_t id(L"ID_OK");
    EXPECT_EQ(p->SetProperty(L"ID", id), S_OK);
    // Unlike a BSTR result, this pointer is not freed here, and it is used only while the
    // component is alive.
    const wchar_t* got = nullptr;
    c->UIGetID(&got);
    EXPECT_STREQ(got, L"ID_OK");
    long numeric = 0;
    c->GetIntegerID(&numeric);
    // A textual ID has a number as well. The test asks only that it is not 0 and does not fix its
    // value.
    EXPECT_NE(numeric, 0);
    c->Release();
}

}  // namespace
