// The class registry and creation by class name through registered
// factories.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_components.h"

namespace {

using vuzt::Census;
using vuzt::TestDescriptor;
using testsupport::TestFactory;
using testsupport::TestPlugin;
using vuzt::TestWindowComponent;
using vuzt::TestWindowlessComponent;

// Checks how a class name turns into a live component. The fixture fills two name maps with
// descriptors, gives each map to a factory and registers the factories through plugins, which
// CUIHelper then searches. The new component is set up from a bag that also carries its parent,
// and the tests judge the outcome by class name, reference counts and the parent's child count.
// The registry refers to plugins owned by the fixture, so they must be unloaded before the fixture
// goes away. Names lists a map by index until GetAt fails.
std::vector<std::wstring> Names(CRumtimeUIComponentMap& map) {
    std::vector<std::wstring> names;
    CRumtimeUIComponentMap::iterator it;
    for (long i = 0; map.GetAt(i, it); ++i) names.push_back(it.GetName());
    return names;
}

TEST(VuruzoRegistry, OrdinalOrderAndExactFind) {
    TestDescriptor<TestWindowComponent> d1(L"b"), d2(L"B");
    CRumtimeUIComponentMap map;
    wchar_t name[] = L"ListBox";
    EXPECT_TRUE(map.Add(name, &d1));
    name[0] = L'X';  // the map keeps its own copy
    EXPECT_TRUE(map.Add(L"b", &d1));
    EXPECT_TRUE(map.Add(L"B", &d2));
    EXPECT_TRUE(map.Add(L"a", &d2));
    // A duplicate is refused rather than replacing the entry, so the order of registration decides
    // which descriptor a name has.
    EXPECT_FALSE(map.Add(L"b", &d2));  // the first descriptor stays
    EXPECT_FALSE(map.Add(nullptr, &d2));
    EXPECT_EQ(map.GetCount(), 4);
    // Ordinal order compares character codes, so capitals come before small letters: B is 0x42, L
    // 0x4C, a 0x61 and b 0x62. A locale-aware sort would place "a" first.
    EXPECT_EQ(Names(map), (std::vector<std::wstring>{L"B", L"ListBox", L"a", L"b"}));

    CRumtimeUIComponentMap::iterator it;
    ASSERT_TRUE(map.Find(L"b", it));
    EXPECT_EQ(it.GetComponent(), &d1);
    // The iterator still holds the hit for "b" here. A failed search must reset it, or the caller
    // would go on with the previous entry.
    EXPECT_FALSE(map.Find(L"listbox", it));
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.GetComponent(), nullptr);
    EXPECT_FALSE(map.Find(nullptr, it));
    EXPECT_FALSE(map.GetAt(4, it));
    EXPECT_FALSE(map.GetAt(-1, it));
}

// A class whose map is found through its registered class name: it does not
// override GetPropertyMap2.
class Mapped : public TestWindowComponent {
public:
    // Builds the map on the first call and returns the same one afterwards; C++ guarantees that
    // the static is initialised only once, even with several threads. It is not deleted, so
    // pointers to it stay good until the process ends.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2* map = [] {
            auto* m = new CUIComponentPropertyMap2();
            // Static because the map outlives this lambda and is handed the item's address.
            static UIPropertyItem item(289, L"ItemCount", static_cast<UIPropertyGetter>(&Mapped::GetItems),
                                       static_cast<UIPropertySetter>(&Mapped::SetItems), false);
            UIPropertyItem* items[] = {&item};
            m->AddArray(items, 1);
            // Names that this map lacks are looked up in the window base's map. Without the chain,
            // setting Width on a Mapped component would not work.
            m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
            return m;
        }();
        return map;
    }
    long GetItems(VARIANT* v) {
        V_VT(v) = VT_I4;
        V_I4(v) = items;
        return S_OK;
    }
    long SetItems(VARIANT v) {
        items = vuzt::AsLong(v);
        return S_OK;
    }
    long items = 0;
};

class VuruzoCreation : public ::testing::Test {
protected:
    void SetUp() override {
        startLive = Census::Live();
        map1.Add(L"TestPanel", &panel);
        map1.Add(L"TestItem", &item);
        // This name and the "shared" in the second map differ only in case, which sets an exact
        // match in the later factory against a looser one in the earlier.
        map1.Add(L"Shared", &panel);
        map1.Add(L"Broken", &broken);
        map1.Add(L"Mapped", &mapped);
        map2.Add(L"shared", &other);
        ASSERT_EQ(UIRegisterPlugin(&plugin1), S_OK);
        ASSERT_EQ(UIRegisterPlugin(&plugin2), S_OK);
    }
    void TearDown() override {
        // Runs before the live count is compared, and before the plugins are destroyed as members,
        // so that the registry is not left with pointers to them. It drops all registrations,
        // whatever the test itself has already unloaded.
        UIUnloadPlugins();
        EXPECT_EQ(UIGetPluginCount(), 0);
        EXPECT_EQ(Census::Live(), startLive) << "components leaked";
    }

    // Wraps creation for the tests: a null return means failure, and the code is stored only if hr
    // is given. A successful result carries a reference that the test must release.
    IUIComponent* Create(const wchar_t* cls, IUIComponent* parent = nullptr, IXParam* bag = nullptr,
                         HRESULT* hr = nullptr) {
        // Not null on purpose, so the check below proves that a failed creation clears the
        // caller's pointer.
        IUIComponent* out = reinterpret_cast<IUIComponent*>(1);
        const HRESULT result = CUIHelper::CreateComponent(&out, cls, parent, bag);
        if (hr) *hr = result;
        if (FAILED(result)) {
            EXPECT_EQ(out, nullptr);
        }
        return SUCCEEDED(result) ? out : nullptr;
    }

    static std::wstring ClassOf(IUIComponent* c) {
        BSTR name = nullptr;
        c->UIGetClassName(&name);
        std::wstring s = name ? name : L"";
        SysFreeString(name);
        return s;
    }

    int startLive = 0;
    // From here on the order of the members matters. Factories take the addresses of maps, and
    // plugins those of factories, so each must be declared after what it points to; destruction
    // then runs the other way round.
    TestDescriptor<TestWindowComponent> panel{L"TestPanel"};
    TestDescriptor<TestWindowlessComponent> item{L"TestItem"};
    TestDescriptor<TestWindowComponent> broken{L"Broken"};
    TestDescriptor<Mapped> mapped{L"Mapped"};
    TestDescriptor<TestWindowComponent> other{L"shared"};
    CRumtimeUIComponentMap map1, map2;
    TestFactory factory1{&map1}, factory2{&map2};
    TestPlugin plugin1{&factory1}, plugin2{&factory2};
};

TEST_F(VuruzoCreation, ExactNameFirstThenIgnoringCase) {
    IUIComponent* root = Create(L"TestPanel");
    ASSERT_TRUE(root);
    EXPECT_EQ(ClassOf(root), L"TestPanel");
    // An exact hit costs one request. A second entry here would mean that the looser search ran
    // without need.
    EXPECT_EQ(factory1.requested, (std::vector<std::wstring>{L"TestPanel"}));

    // Another spelling: every factory is asked the exact name, then the
    // registered spelling is used.
    factory1.requested.clear();
    IUIComponent* child = Create(L"testitem", root);
    ASSERT_TRUE(child);
    EXPECT_EQ(ClassOf(child), L"TestItem");
    // The first request has the caller's spelling and fails; the second has the spelling found in
    // the map. The component takes its class name from the latter.
    EXPECT_EQ(factory1.requested, (std::vector<std::wstring>{L"testitem", L"TestItem"}));

    // An exact match in a later factory beats a case-insensitive one in an
    // earlier factory.
    IUIComponent* shared = Create(L"shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(ClassOf(shared), L"shared");

    HRESULT hr = S_OK;
    // Neither map has this name in any spelling, so both passes fail and the answer is E_FAIL.
    EXPECT_EQ(Create(L"NoSuchClass", nullptr, nullptr, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    IUIComponent* out = nullptr;
    EXPECT_EQ(CUIHelper::CreateComponent(&out, nullptr, nullptr, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(CUIHelper::CreateComponent(nullptr, L"TestPanel", nullptr, nullptr), STG_E_INVALIDPARAMETER);

    shared->Release();
    child->Release();
    root->Release();
}

TEST_F(VuruzoCreation, TheBagCarriesTheParent) {
    IUIComponent* root = Create(L"TestPanel");
    ASSERT_TRUE(root);
    // Without a bag: one is made, and the parent reaches the component.
    IUIComponent* a = Create(L"TestItem", root);
    ASSERT_TRUE(a);
    IUIComponent* parent = nullptr;
    ASSERT_EQ(a->GetParentComponent(&parent), S_OK);
    EXPECT_EQ(parent, root);
    parent->Release();

    // With a bag: "ParentComponent" is added when absent, kept when present.
    IXParam* bag = CreateXParam();
    _variant_t caption(L"first");
    bag->SetValue(const_cast<BSTR>(L"Caption"), &caption);
    IUIComponent* b = Create(L"TestPanel", root, bag);
    ASSERT_TRUE(b);
    void* stored = nullptr;
    // The entry is written into the caller's own bag, not into a private copy. A bag that is used
    // again therefore still names the first parent, which is what the creation of c below depends
    // on.
    EXPECT_EQ(bag->GetPointer(const_cast<BSTR>(L"ParentComponent"), &stored), S_OK);
    EXPECT_EQ(stored, root);
    EXPECT_EQ(static_cast<TestWindowComponent*>(b)->m_strCaption, L"first");
    IUIComponent* other = Create(L"TestPanel");
    IUIComponent* c = Create(L"TestPanel", other, bag);  // the bag's parent wins
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetParentComponent(&parent), S_OK);
    EXPECT_EQ(parent, root);
    parent->Release();
    bag->Release();

    // A windowless class without any parent fails.
    HRESULT hr = S_OK;
    EXPECT_EQ(Create(L"TestItem", nullptr, nullptr, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);

    long count = 0;
    root->GetChildComponentCount(&count);
    // These are a, b and c; other was passed as the parent of c but got no child.
    EXPECT_EQ(count, 3);
    for (IUIComponent* p : {a, b, c, other, root}) p->Release();
}

TEST_F(VuruzoCreation, FailuresNeverAnswerSuccess) {
    IUIComponent* root = Create(L"TestPanel");
    ASSERT_TRUE(root);
    // The factory answers S_OK without a component.
    broken.failAllocation = true;
    HRESULT hr = S_OK;
    EXPECT_EQ(Create(L"Broken", root, nullptr, &hr), nullptr);
    // An S_OK without an object is turned into an error, so a caller that tests only the result
    // cannot go on to use a null pointer.
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    broken.failAllocation = false;

    // InternalCreate fails after joining its parent: the component is
    // detached and freed, and the error comes back.
    struct FailingPanel : TestWindowComponent {
        FailingPanel() { failCreate = true; }
    };
    TestDescriptor<FailingPanel> failing(L"Failing");
    map1.Add(L"Failing", &failing);
    const int destroyed = Census::Destroyed();
    EXPECT_EQ(Create(L"Failing", root, nullptr, &hr), nullptr);
    // The component's own error comes back unchanged. One more destroyed object and an empty child
    // list show that neither the creation reference nor the parent's was left behind.
    EXPECT_EQ(hr, E_ABORT);
    EXPECT_EQ(Census::Destroyed(), destroyed + 1);
    long count = -1;
    root->GetChildComponentCount(&count);
    EXPECT_EQ(count, 0);
    root->Release();
}

TEST_F(VuruzoCreation, ReturnedReferenceAndQueryForms) {
    boost::intrusive_ptr<IUIComponent> p = CUIHelper::CreateComponent(L"TestPanel", nullptr, nullptr);
    ASSERT_TRUE(p);
    // The smart pointer takes over the reference made at creation without adding its own. A count
    // of 2 would mean that the component outlives p.
    EXPECT_EQ(static_cast<TestWindowComponent*>(p.get())->GetRefCount(), 1);
    EXPECT_FALSE(CUIHelper::CreateComponent(L"Nothing", nullptr, nullptr));

    void* special = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponentQI(L"TestPanel", p.get(), nullptr, L"IID.Test.Special", &special), S_OK);
    // The query answered with an IUIComponent pointer, so the void pointer goes back to that type
    // first. Casting it straight to the class would skip any adjustment between base and object.
    auto* child = static_cast<TestWindowComponent*>(static_cast<IUIComponent*>(special));
    EXPECT_EQ(child->GetRefCount(), 2);  // the parent's and the caller's
    static_cast<IUIComponent*>(special)->Release();

    void* none = reinterpret_cast<void*>(1);
    // The component is created and joined to its parent before the query can fail, so the failure
    // has to undo both steps. The child count below would otherwise be 2.
    EXPECT_EQ(CUIHelper::CreateComponentQI(L"TestPanel", p.get(), nullptr, L"IID.UI.ListBox", &none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    long count = 0;
    p->GetChildComponentCount(&count);
    EXPECT_EQ(count, 1);  // the failed one did not stay
}

TEST_F(VuruzoCreation, ClassMapIsFoundThroughTheRegisteredName) {
    // The small m is deliberate. The property map is found only under the exact name "Mapped", so
    // the component must have been given the registered spelling and not the one asked for.
    IUIComponent* c = Create(L"mapped");
    ASSERT_TRUE(c);
    IUIProperty* prop = static_cast<Mapped*>(c);
    EXPECT_EQ(prop->SetProperty(L"ItemCount", vuzt::Long(4)), S_OK);
    EXPECT_EQ(static_cast<Mapped*>(c)->items, 4);
    EXPECT_EQ(prop->SetProperty(L"Width", vuzt::Long(12)), S_OK);  // the chained window base
    EXPECT_EQ(UIFindComponentPropertyMap(L"Mapped"), Mapped::GetStaticPropertyMap2());
    EXPECT_EQ(UIFindComponentPropertyMap(L"mapped"), nullptr);  // the factories' lookup is exact
    c->Release();
}

TEST_F(VuruzoCreation, RegistrationIsCountedAndUnregisteringTerminates) {
    EXPECT_EQ(UIGetPluginCount(), 2);
    EXPECT_EQ(UIGetPluginFactory(0), &factory1);
    EXPECT_EQ(UIGetPluginFactory(1), &factory2);
    EXPECT_EQ(UIGetPluginFactory(2), nullptr);
    // S_FALSE means that the plugin was already there: its count rises to two, but no second entry
    // is made. It then takes two unloads to terminate it.
    EXPECT_EQ(UIRegisterPlugin(&plugin1), S_FALSE);
    EXPECT_EQ(UIUnloadPlugin(&plugin1), S_OK);
    EXPECT_EQ(plugin1.terminated, 0);  // still registered once
    EXPECT_EQ(UIUnloadPlugin(&plugin1), S_OK);
    EXPECT_EQ(plugin1.terminated, 1);
    EXPECT_EQ(UIGetPluginCount(), 1);
    EXPECT_EQ(UIUnloadPlugin(&plugin1), E_FAIL);
    HRESULT hr = S_OK;
    // TestPanel stood only in the first plugin's map, so once that plugin is gone the name is
    // unknown.
    EXPECT_EQ(Create(L"TestPanel", nullptr, nullptr, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(UIRegisterPlugin(nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(VuruzoCreation, UnloadingDestroysTheLiveTrees) {
    IUIComponent* root = Create(L"TestPanel");
    IUIComponent* child = Create(L"TestItem", root);
    ASSERT_TRUE(root && child);
    // Unloading destroys the trees but does not free what others still hold. Both objects remain
    // readable through the test's references, with the child already cut from its parent, and must
    // still be released.
    EXPECT_EQ(UIUnloadPlugins(), S_OK);
    EXPECT_TRUE(static_cast<TestWindowComponent*>(root)->IsDestroyed());
    EXPECT_EQ(static_cast<TestWindowlessComponent*>(child)->GetParentRaw(), nullptr);
    // Terminated exactly once, since each plugin was registered once in SetUp.
    EXPECT_EQ(plugin1.terminated, 1);
    EXPECT_EQ(plugin2.terminated, 1);
    child->Release();
    root->Release();
}

}  // namespace
