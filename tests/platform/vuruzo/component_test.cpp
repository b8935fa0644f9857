// CUIComponent: the one reference count, children and parent, commands,
// queries, creation from a bag, and the fixed operation numbers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_components.h"

namespace {

using vuzt::Census;
using vuzt::TestWindowComponent;
using vuzt::TestWindowlessComponent;

// A component with a string ID and one reference.
template <class T = TestWindowComponent>
T* Make(const wchar_t* id) {
    // Construction leaves the count at zero, so the AddRef below makes the one reference the
    // caller owns. Each test must release it, or the fixture reports a leak.
    T* c = new T();
    c->AddRef();
    c->UISetID(id);
    return c;
}

// Lists the IDs in child order. GetChildComponent hands out a counted reference, so each child is
// released, and only after its ID has been copied, because the ID pointer is not owned here.
std::vector<std::wstring> ChildIds(IUIComponent* parent) {
    std::vector<std::wstring> ids;
    long count = 0;
    parent->GetChildComponentCount(&count);
    for (long i = 0; i < count; ++i) {
        IUIComponent* child = nullptr;
        if (FAILED(parent->GetChildComponent(i, &child))) continue;
        const wchar_t* id = nullptr;
        child->UIGetID(&id);
        ids.push_back(id);
        child->Release();
    }
    return ids;
}

class VuruzoComponent : public ::testing::Test {
protected:
    // The live count is compared with its value at the start rather than with zero, so a leak in
    // one test is not blamed on those that follow.
    void SetUp() override { startLive = Census::Live(); }
    void TearDown() override { EXPECT_EQ(Census::Live(), startLive) << "components leaked"; }
    int startLive = 0;
};

TEST_F(VuruzoComponent, ParentHoldsEachChildOnce) {
    TestWindowComponent* root = Make(L"root");
    TestWindowComponent* a = Make(L"a");
    TestWindowlessComponent* b = Make<TestWindowlessComponent>(L"b");
    EXPECT_EQ(root->AddChildComponent(a), S_OK);
    EXPECT_EQ(root->AddChildComponent(b), S_OK);
    // Adding the same child again changes nothing: the count of 2 below is the reference from Make
    // plus one from the parent.
    EXPECT_EQ(root->AddChildComponent(a), S_FALSE);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(root->AddChildComponent(root), E_INVALIDARG);
    // Accepting an ancestor would close a ring in which a and root hold each other, and neither
    // count could reach zero.
    EXPECT_EQ(a->AddChildComponent(root), E_INVALIDARG);  // an ancestor
    EXPECT_EQ(root->AddChildComponent(nullptr), STG_E_INVALIDPARAMETER);

    IUIComponent* parent = nullptr;
    ASSERT_EQ(b->GetParentComponent(&parent), S_OK);
    EXPECT_EQ(parent, static_cast<IUIComponent*>(root));
    parent->Release();
    EXPECT_EQ(root->GetParentComponent(&parent), E_FAIL);
    EXPECT_EQ(parent, nullptr);

    // Releasing our references leaves the children to the parent; releasing
    // the parent frees all three, each once.
    const int destroyed = Census::Destroyed();
    // Both children drop from two references to one, so nothing is destroyed until root lets go of
    // them.
    a->Release();
    b->Release();
    EXPECT_EQ(Census::Destroyed(), destroyed);
    root->Release();
    EXPECT_EQ(Census::Destroyed(), destroyed + 3);
}

TEST_F(VuruzoComponent, ChildrenAddRemoveMoveAndFind) {
    TestWindowComponent* root = Make(L"root");
    TestWindowComponent* a = Make(L"a");
    TestWindowComponent* b = Make(L"b");
    TestWindowComponent* c = Make(L"c");
    TestWindowlessComponent* deep = Make<TestWindowlessComponent>(L"deep");
    TestWindowlessComponent* shadow = Make<TestWindowlessComponent>(L"c");  // same ID, one level down
    root->AddChildComponent(a);
    root->AddChildComponent(b);
    root->AddChildComponent(c);
    a->AddChildComponent(shadow);
    b->AddChildComponent(deep);
    EXPECT_EQ(ChildIds(root), (std::vector<std::wstring>{L"a", L"b", L"c"}));

    // By string ID: direct children first, then depth-first.
    IUIComponent* found = nullptr;
    // The child a stands before c and holds another component called "c", so a plain depth-first
    // walk would have returned that one instead.
    ASSERT_EQ(root->GetChildComponentByName(L"c", &found), S_OK);
    EXPECT_EQ(found, static_cast<IUIComponent*>(c));
    found->Release();
    ASSERT_EQ(root->UIGetChildComponentByName(L"deep", &found), S_OK);
    EXPECT_EQ(found, static_cast<IUIComponent*>(deep));
    found->Release();
    EXPECT_EQ(root->GetChildComponentByName(L"C", &found), E_FAIL);  // exact
    EXPECT_EQ(found, nullptr);

    // Takes the child at index 2 out and puts it at index 0, and the others shift down. With three
    // children the valid indexes are 0 to 2, so 3 and -1 are refused below.
    EXPECT_EQ(root->MoveChildComponent(2, 0), S_OK);
    EXPECT_EQ(ChildIds(root), (std::vector<std::wstring>{L"c", L"a", L"b"}));
    EXPECT_EQ(root->UIMoveChildComponent(0, 3), E_INVALIDARG);
    EXPECT_EQ(root->MoveChildComponent(-1, 0), E_INVALIDARG);

    // Reparenting moves the child and its reference.
    EXPECT_EQ(c->AddChildComponent(deep), S_OK);
    // Starts at -1 so that a call that leaves it untouched cannot pass for an empty list.
    long count = -1;
    b->GetChildComponentCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(deep->GetRefCount(), 2);

    EXPECT_EQ(root->RemoveChildComponent(L"a"), S_OK);
    EXPECT_EQ(root->RemoveChildComponent(L"a"), E_FAIL);
    // The back pointer must be cleared on removal, as the parent no longer keeps the child and may
    // go away before it.
    EXPECT_EQ(a->GetParentRaw(), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(root->RemoveChild(b), S_OK);
    EXPECT_EQ(root->RemoveChild(b), E_FAIL);
    EXPECT_EQ(ChildIds(root), (std::vector<std::wstring>{L"c"}));
    // A non-null start value proves that the call itself writes null on failure. Index 1 is one
    // past the only child left.
    IUIComponent* none = reinterpret_cast<IUIComponent*>(1);
    EXPECT_EQ(root->GetChildComponent(1, &none), E_FAIL);
    EXPECT_EQ(none, nullptr);

    // The order is free because each parent holds its own references. Here a dies first and leaves
    // shadow with one, c stays alive through root, and deep through c. Releasing root then frees
    // c, which frees deep.
    for (IUIComponent* p : std::vector<IUIComponent*>{a, b, c, deep, shadow, root}) p->Release();
}

TEST_F(VuruzoComponent, DestroyComponentTearsDownTheSubtreeAndLeavesTheParent) {
    TestWindowComponent* root = Make(L"root");
    TestWindowComponent* mid = Make(L"mid");
    TestWindowlessComponent* leaf = Make<TestWindowlessComponent>(L"leaf");
    root->AddChildComponent(mid);
    mid->AddChildComponent(leaf);
    leaf->Release();  // only the tree holds the leaf now
    const int destroyed = Census::Destroyed();
    // Destroying is not the same as freeing. The call takes mid out of root, which drops root's
    // reference, and lets go of the leaf, which dies with its last one. The object itself lives on
    // through the test's reference, so its state can still be read.
    EXPECT_EQ(mid->DestroyComponent(), S_OK);
    EXPECT_EQ(Census::Destroyed(), destroyed + 1);  // the leaf
    EXPECT_TRUE(mid->IsDestroyed());
    EXPECT_EQ(mid->GetParentRaw(), nullptr);
    long count = -1;
    root->GetChildComponentCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mid->GetRefCount(), 1);  // the caller's reference remains
    mid->Release();
    root->Release();
}

TEST_F(VuruzoComponent, ExecuteRunsProcessExecuteCommand) {
    TestWindowComponent* c = Make(L"c");
    IXParam* bag = CreateXParam();
    EXPECT_EQ(c->Execute(7, bag), S_OK);
    EXPECT_EQ(c->lastCommand, 7);
    EXPECT_EQ(c->lastBag, bag);
    // A handler that fails has its own error passed on, which lets a caller tell a refused command
    // from one that nobody handles, answered with E_NOTIMPL.
    EXPECT_EQ(c->Execute(8, nullptr), E_ACCESSDENIED);  // not handled, its error
    EXPECT_EQ(c->Execute(99, nullptr), E_NOTIMPL);     // nobody handles it
    bag->Release();
    c->Release();
}

TEST_F(VuruzoComponent, QueryInterfaceByStringIds) {
    TestWindowComponent* c = Make(L"c");
    // Starts as a non-null value so that the check below shows a failed query clearing it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(c->QueryInterface(L"IID.UI.Unknown", &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(c->QueryInterface(nullptr, &out), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(c->QueryInterface(UIID_Component, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(c->QueryInterface(L"iid.ui.component", &out), E_FAIL);  // case matters

    const long refs = c->GetRefCount();
    ASSERT_EQ(c->QueryInterface(UIID_Property, &out), S_OK);
    // A void pointer carries no type, so the address must be exactly that of the interface asked
    // for. The caller casts it straight to IUIProperty, and with another base's address would call
    // through the wrong table.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IUIProperty*>(c)));
    EXPECT_EQ(c->GetRefCount(), refs + 1);
    // IUIProperty's AddRef and Release count the same object.
    static_cast<IUIProperty*>(out)->Release();
    EXPECT_EQ(c->GetRefCount(), refs);
    ASSERT_EQ(c->QueryInterface(L"IID.Test.Special", &out), S_OK);  // the class's own
    static_cast<IUIComponent*>(out)->Release();
    EXPECT_EQ(c->GetRefCount(), refs);
    c->Release();
}

TEST_F(VuruzoComponent, ClassNameAndStateReadBack) {
    TestWindowComponent* c = Make(L"c");
    c->InternalSetClass(L"ListBoxComponent");
    BSTR name = nullptr;
    ASSERT_EQ(c->UIGetClassName(&name), S_OK);
    EXPECT_STREQ(name, L"ListBoxComponent");
    // The BSTR belongs to the caller, who has to free it.
    SysFreeString(name);
    EXPECT_EQ(c->GetComponentClassName(), _bstr_t(L"ListBoxComponent"));

    RECT rc = {1, 2, 30, 40};
    EXPECT_EQ(c->UISetRect(&rc, TRUE), S_OK);
    RECT got{};
    c->UIGetRect(&got);
    EXPECT_TRUE(EqualRect(&rc, &got));
    c->UIShowComponent(FALSE);
    BOOL flag = TRUE;
    c->UIIsVisible(&flag);
    EXPECT_FALSE(flag);
    c->UIEnableComponent(FALSE);
    c->UIIsEnabled(&flag);
    EXPECT_FALSE(flag);
    HWND hwnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(c->GetHWND(&hwnd), E_FAIL);  // no window yet
    EXPECT_EQ(hwnd, nullptr);
    // GetIntegerValue: a stored value wins; "not set" falls back.
    EXPECT_EQ(c->GetIntegerValue(5, L"Width", 9), 5);
    // As a 32-bit long this is -2147483648, so that one number cannot be given as a real value: it
    // always yields the fallback, here 9.
    EXPECT_EQ(c->GetIntegerValue(static_cast<long>(0x80000000UL), L"Width", 9), 9);
    c->Release();
}

// Records the order in which stored properties change.
class Recorder : public TestWindowComponent {
public:
    // Only notes the ID, so the vector shows the order in which creation applied the entries,
    // which the final values alone could not show.
    void OnStoredPropertyChanged(long id) override { changes.push_back(id); }
    std::vector<long> changes;
};

TEST_F(VuruzoComponent, CreationFromABagAppliesEntriesDelayedOnesLast) {
    TestWindowComponent* parent = Make(L"parent");
    auto* c = new Recorder();
    c->AddRef();
    IXParam* bag = CreateXParam();
    // SetValue asks for a BSTR but gets a plain literal, which has no length prefix. The names
    // therefore have to be read up to their terminating null.
    auto put = [&](const wchar_t* name, _variant_t v) { bag->SetValue(const_cast<BSTR>(name), &v); };
    // The cast matters because the bag gives the pointer back without a type: what goes in as
    // IUIComponent must be read as IUIComponent.
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), static_cast<IUIComponent*>(parent));
    put(L"Caption", _variant_t(L"Hello"));   // held back by IsDelayedProperty
    put(L"Left", _variant_t(10L));
    put(L"ToolTip", _variant_t(L"tip"));     // a delayed item
    put(L"Width", _variant_t(80L));
    put(L"NotAProperty", _variant_t(1L));    // ignored
    put(L"Style", _variant_t(0x50000000L));
    ASSERT_EQ(c->InternalCreate(bag), S_OK);
    // Left and Width each report a change of the rectangle, then Style follows, and the two
    // held-back entries come last although Caption was put in first. The parent entry and the
    // unknown name report nothing.
    EXPECT_EQ(c->changes, (std::vector<long>{CUIComponent::kRectChanged, CUIComponent::kRectChanged, 1002, 71, 552}));
    EXPECT_EQ(c->m_strCaption, L"Hello");
    EXPECT_EQ(c->m_strToolTip, L"tip");
    EXPECT_EQ(c->m_dwStyle, 0x50000000u);
    EXPECT_EQ(c->m_rcComponent.left, 10);
    // Right is derived from the other two entries: left 10 plus width 80.
    EXPECT_EQ(c->m_rcComponent.right, 90);
    EXPECT_EQ(c->GetParentRaw(), static_cast<IUIComponent*>(parent));
    EXPECT_EQ(c->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    bag->Release();

    // A windowless component needs a parent.
    TestWindowlessComponent* orphan = Make<TestWindowlessComponent>(L"o");
    IXParam* empty = CreateXParam();
    // The failed call does not consume the reference from Make, so orphan is still released below.
    EXPECT_EQ(orphan->InternalCreate(empty), E_FAIL);
    empty->Release();
    orphan->Release();
    c->Release();
    parent->Release();
}

TEST_F(VuruzoComponent, OperationNumbersOfIUIComponent) {
    TestWindowComponent* c = Make(L"c");
    TestWindowComponent* child = Make(L"child");
    c->AddChildComponent(child);
    // Converting to the interface first is essential: the class has several bases, and the table
    // read below is the one found at the address of this base.
    IUIComponent* itf = c;
    // The first word of the interface is the address of its function table, whose slots count from
    // zero. Inserting or reordering virtual methods shifts the slots, and callers that rely on the
    // numbers would then reach another method.
    void** vtbl = *reinterpret_cast<void***>(itf);
    using Self = HRESULT(STDMETHODCALLTYPE*)(IUIComponent*, IUIComponent**);
    using Hwnd = HRESULT(STDMETHODCALLTYPE*)(IUIComponent*, HWND*);
    using Draw = HRESULT(STDMETHODCALLTYPE*)(IUIComponent*, HDC, RECT*, BOOL);
    using Destroy = HRESULT(STDMETHODCALLTYPE*)(IUIComponent*);
    IUIComponent* self = nullptr;
    // Called through a plain function pointer, the method needs its object passed explicitly as
    // the first argument. The answer carries a reference of its own, hence the Release.
    EXPECT_EQ(reinterpret_cast<Self>(vtbl[47])(itf, &self), S_OK);
    EXPECT_EQ(self, itf);
    self->Release();
    HWND hwnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(reinterpret_cast<Hwnd>(vtbl[40])(itf, &hwnd), E_FAIL);
    EXPECT_EQ(hwnd, nullptr);
    RECT rc = {0, 0, 1, 1};
    EXPECT_EQ(reinterpret_cast<Draw>(vtbl[26])(itf, nullptr, &rc, TRUE), S_OK);
    // Slot 8 takes no argument but the object. The child can be examined afterwards only because
    // the test still holds a reference to it.
    EXPECT_EQ(reinterpret_cast<Destroy>(vtbl[8])(itf), S_OK);
    EXPECT_TRUE(child->IsDestroyed());
    child->Release();
    c->Release();
}

}  // namespace
