// Window components: creation from a bag and from a compiled resource,
// creation finished, the window's reference on its component, and which
// windows the framework answers for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/component_fixtures.h"
#include "support/test_window.h"
#include "window_test_components.h"

namespace {

using testsupport::PumpPending;
using vuzw::Bag;
using vuzw::Panel;
using vuzw::Put;
using vuzw::Static;

// Every test here is also a leak test: the number of live components must be back at its starting
// value once the parent is released.
class VuruzoWindow : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Read before the parent wrapper is made, so nothing created by the test is part of the
        // starting value.
        startLive = vuzw::Live();
        parent = new vuzw::HostWrapper(host());
    }
    void TearDown() override {
        parent->Release();
        // Pending messages are handled before the count, so that work still queued for a component
        // doesn't look like a leak.
        PumpPending();
        EXPECT_EQ(vuzw::Live(), startLive) << "window components leaked";
        WindowTest::TearDown();
    }

    // Creates a component under the fixture's parent. The optional fill adds entries to the bag
    // before creation, and hr receives the creation's result. The caller owns one reference on
    // what comes back and must release it, or TearDown reports a leak.
    template <class T = Panel>
    T* Make(const wchar_t* cls, RECT rc, const std::function<void(IXParam*)>& fill = nullptr, HRESULT* hr = nullptr) {
        IXParam* bag = Bag(parent, rc);
        if (fill) fill(bag);
        T* c = vuzw::Create<T>(cls, bag, hr);
        bag->Release();
        return c;
    }

    // Outlives SetUp and TearDown as a member, so it is in place for each creation and each
    // destruction in a test.
    vuzw::Registered registered;
    vuzw::HostWrapper* parent = nullptr;
    int startLive = 0;
};

TEST_F(VuruzoWindow, CreationFromABagMakesAChildWindowWithDelayedEntriesAfterIt) {
    Panel* c = Make(L"TestPanel", {10, 20, 110, 70}, [](IXParam* bag) {
        Put(bag, L"ToolTip", L"tip");          // delayed in the base map
        Put(bag, L"Caption", L"hello");
        Put(bag, L"NoSuchProperty", 1L);       // ignored
        Put(bag, L"ID", L"panel");
    });
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetParent(hwnd), host());
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(nullptr, host(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 110);
    EXPECT_EQ(rc.bottom, 70);
    wchar_t text[16] = {};
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(text, L"hello");
    // The string ID has an integer counterpart, and the window's control ID is the low 16 bits of
    // it.
    long id = 0;
    c->GetIntegerID(&id);
    EXPECT_EQ(GetDlgCtrlID(hwnd), id & 0xFFFF);

    // The rectangle and caption went in before the window; the tooltip, held
    // back, once it existed.
    ASSERT_FALSE(c->applied.empty());
    // Each pair holds a property's ID and whether the window existed when it was applied. Being
    // first with false and last with true is what proves the order.
    EXPECT_EQ(c->applied.front(), std::make_pair(static_cast<long>(CUIComponent::kRectChanged), false));
    EXPECT_EQ(c->applied.back(), std::make_pair(552L, true));
    EXPECT_EQ(c->m_strToolTip, L"tip");

    // Creation finished, once, after the window, with wParam = the component.
    ASSERT_EQ(c->Count(UIMSG_CREATE_FINISHED), 1);
    for (const vuzw::Event& e : c->events) {
        if (e.msg != UIMSG_CREATE_FINISHED) continue;
        // The cast goes through IUIComponent because an interface pointer can differ in value from
        // the pointer to the whole Panel. The other comparisons in these tests cast for the same
        // reason.
        EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(static_cast<IUIComponent*>(c)));
        EXPECT_TRUE(e.hadWindow);
    }
    EXPECT_EQ(c->GetParentRaw(), static_cast<IUIComponent*>(parent));
    // Both calls are needed: DestroyComponent ends the window and the link to the parent with
    // their references, and Release gives up the creator's.
    c->DestroyComponent();
    c->Release();
}

TEST_F(VuruzoWindow, NoWindowFailsWithoutJoiningTheParent) {
    // A child style without a parent window cannot be made.
    IXParam* bag = Bag(nullptr, {0, 0, 10, 10});
    Put(bag, L"Style", static_cast<long>(WS_CHILD | WS_VISIBLE));
    // Starts as success, so the E_FAIL checked below must have been written by the creation.
    HRESULT hr = S_OK;
    EXPECT_EQ(vuzw::Create<Panel>(L"TestPanel", bag, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    bag->Release();

    // Nor under a parent component that has no window: the component does
    // not join it.
    auto* windowless = new vuzt::TestWindowComponent();
    windowless->AddRef();
    // Made by hand so that InternalCreate can be called directly. The test's own reference keeps
    // the object alive after the failure, and its parent link can then be examined.
    auto* direct = new Panel();
    direct->AddRef();
    IXParam* childBag = Bag(windowless, {0, 0, 10, 10});
    Put(childBag, L"Style", static_cast<long>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(direct->InternalCreate(childBag), E_FAIL);
    // Starts at -1, so the 0 checked below must come from the call.
    long children = -1;
    windowless->GetChildComponentCount(&children);
    EXPECT_EQ(children, 0);
    EXPECT_EQ(direct->GetParentRaw(), nullptr);
    // InternalCreate is overloaded for bags and compiled resources, so a bare nullptr would be
    // ambiguous; the cast picks the bag version.
    EXPECT_EQ(direct->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    childBag->Release();
    direct->Release();
    windowless->Release();
}

TEST_F(VuruzoWindow, CreationFinishedGoesToChildrenBeforeParents) {
    std::vector<std::wstring> order;
    // Gives a panel a handler that notes its name when creation finishes and returns false, so the
    // message isn't taken. The name is captured by value since the lambda outlives this call,
    // order by reference.
    const auto record = [&](Panel* p, const wchar_t* name) {
        p->onEvent = [&order, name](UINT msg, WPARAM, LPARAM, long*, BOOL*) {
            if (msg == UIMSG_CREATE_FINISHED) order.push_back(name);
            return false;
        };
    };
    Panel* root = nullptr;
    Panel* child = nullptr;
    Panel* grandchild = nullptr;
    Panel* sibling = nullptr;
    {
        // A loader building a tree opens one batch around it.
        CUICreationBatch batch;
        root = Make(L"TestPanel", {0, 0, 200, 200});
        record(root, L"root");
        IXParam* bag = Bag(root, {0, 0, 100, 100});
        child = vuzw::Create<Panel>(L"TestPanel", bag);
        bag->Release();
        record(child, L"child");
        bag = Bag(child, {0, 0, 50, 50});
        grandchild = vuzw::Create<Panel>(L"TestPanel", bag);
        bag->Release();
        record(grandchild, L"grandchild");
        bag = Bag(root, {100, 0, 150, 50});
        sibling = vuzw::Create<Panel>(L"TestPanel", bag);
        bag->Release();
        record(sibling, L"sibling");
        EXPECT_TRUE(order.empty());
    }
    // Depth first: grandchild comes before child, and child before its later sibling, although
    // child was created before grandchild. The root, created first, comes last.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"grandchild", L"child", L"sibling", L"root"}));
    for (Panel* p : {root, child, grandchild, sibling}) EXPECT_EQ(p->Count(UIMSG_CREATE_FINISHED), 1);

    // A component destroyed before the batch ends gets nothing.
    Panel* gone = nullptr;
    {
        CUICreationBatch batch;
        gone = Make(L"TestPanel", {0, 0, 10, 10});
        // Destroyed while its message is still held back. The test's reference keeps the object,
        // so its event count can be read after the batch has closed.
        gone->DestroyComponent();
    }
    EXPECT_EQ(gone->Count(UIMSG_CREATE_FINISHED), 0);
    gone->Release();

    // The descendants only lose the test's references here. Destroying the root then takes down
    // the tree that still holds them.
    for (Panel* p : {grandchild, child, sibling}) p->Release();
    root->DestroyComponent();
    root->Release();
}

TEST_F(VuruzoWindow, TheWindowKeepsItsComponentAliveUntilItsLastMessage) {
    Panel* c = Make(L"TestPanel", {0, 0, 50, 50});
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    const long held = c->GetRefCount();  // creator, parent, window
    EXPECT_EQ(held, 3);
    // Takes away the parent's reference, and the next line the creator's. Of the three only the
    // window's is left, so c stays valid just as long as the window does.
    parent->RemoveChild(c);
    c->Release();
    ASSERT_EQ(vuzw::Live(), startLive + 1);  // only the window holds it now

    IUIComponent* found = nullptr;
    ASSERT_EQ(UIGetComponentFromWindow(hwnd, &found), S_OK);
    EXPECT_EQ(found, static_cast<IUIComponent*>(c));
    // The lookup returned a counted reference. Kept, it would hold the component past the closing
    // of its window and the live count below would not drop.
    found->Release();

    // Closing the window ends it cleanly.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(vuzw::Live(), startLive);
    // found still holds the old pointer here, so the check after this shows that a failed lookup
    // clears it.
    EXPECT_EQ(UIGetComponentFromWindow(hwnd, &found), E_FAIL);
    EXPECT_EQ(found, nullptr);
}

TEST_F(VuruzoWindow, DestroyingTheWindowKeepsTheParentLinkDestroyComponentCuts) {
    Panel* c = Make(L"TestPanel", {0, 0, 50, 50});
    ASSERT_TRUE(c);
    // Only the window's reference goes, which takes the count from 3 to 2. The parent still holds
    // the component as a child without a window.
    DestroyWindow(c->GetWindowHandle());
    EXPECT_EQ(c->GetWindowHandle(), nullptr);
    EXPECT_EQ(c->GetParentRaw(), static_cast<IUIComponent*>(parent));  // still a child
    EXPECT_EQ(c->GetRefCount(), 2);                                     // creator, parent

    Panel* d = Make(L"TestPanel", {0, 0, 50, 50});
    ASSERT_TRUE(d);
    HWND hwnd = d->GetWindowHandle();
    // Drops the window's and the parent's references together, from 3 to 1, leaving the creator's.
    d->DestroyComponent();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(d->GetParentRaw(), nullptr);
    EXPECT_EQ(d->GetRefCount(), 1);  // the creator's
    d->Release();
    // Still needed although the window is long gone: it cuts the link to the parent, whose
    // reference would otherwise remain.
    c->DestroyComponent();
    c->Release();
}

TEST_F(VuruzoWindow, AComponentDroppedByItsOwnerDuringItsOwnNotificationLivesToTheEnd) {
    Panel* c = Make(L"TestPanel", {0, 0, 50, 50});
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    bool aliveAfterDrop = false;
    int liveAtDrop = 0;
    // The handler is stored in the component it destroys, so freeing c in the middle of the call
    // would also free the captures used after the drop. The message path must hold a reference
    // until the handler returns.
    c->onEvent = [&](UINT msg, WPARAM, LPARAM, long* result, BOOL* handled) {
        if (msg != WM_APP + 7) return false;
        // The owner destroys it and lets go of its last reference.
        c->DestroyComponent();
        // Counted before the last Release, so an unchanged number right after it shows that the
        // object wasn't freed inside the call.
        liveAtDrop = vuzw::Live();
        c->Release();
        aliveAfterDrop = vuzw::Live() == liveAtDrop;  // not freed under its own feet
        c->events.push_back({msg, 0, false});         // still usable
        *result = 42;
        *handled = TRUE;
        return true;
    };
    // By the time this returns the component is gone. The checks after it use only the handle, the
    // live count and a local flag.
    SendMessageW(hwnd, WM_APP + 7, 0, 0);
    EXPECT_TRUE(aliveAfterDrop);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(vuzw::Live(), startLive);
}

TEST_F(VuruzoWindow, OnlyFrameworkWindowsAnswerForAComponent) {
    Panel* c = Make(L"TestPanel", {0, 0, 50, 50});
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    // 2039 through the message path answers the component, unreferenced.
    const long before = c->GetRefCount();
    EXPECT_EQ(SendMessageW(hwnd, UIMSG_GET_COMPONENT, 0, 0),
              reinterpret_cast<LRESULT>(static_cast<IUIComponent*>(c)));
    EXPECT_EQ(c->GetRefCount(), before);
    wchar_t prop[] = L"UIComponent";
    // The property holds the CUIComponent pointer, whereas the message above answers with the
    // IUIComponent one; the two casts keep them apart.
    EXPECT_EQ(GetPropW(hwnd, prop), static_cast<HANDLE>(static_cast<CUIComponent*>(c)));

    // A foreign window carrying the same property, or answering 2039 with
    // anything, is not taken for a component.
    HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, host(), nullptr, nullptr, nullptr);
    SetPropW(foreign, prop, static_cast<HANDLE>(static_cast<CUIComponent*>(c)));
    // Starts as a pointer that isn't null, so the next checks show that the failing lookup sets it
    // to null.
    IUIComponent* out = reinterpret_cast<IUIComponent*>(1);
    EXPECT_EQ(UIGetComponentFromWindow(foreign, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(UIGetComponentFromWindow(nullptr, &out), E_FAIL);
    EXPECT_EQ(UIGetComponentFromWindow(host(), &out), E_FAIL);
    EXPECT_EQ(UIGetComponentFromWindow(hwnd, nullptr), STG_E_INVALIDPARAMETER);
    // Properties set with SetPropW have to be removed before their window is destroyed.
    RemovePropW(foreign, prop);
    DestroyWindow(foreign);

    ASSERT_EQ(UIGetComponentFromWindow(hwnd, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUIComponent*>(c));
    // Unlike the message, the lookup returns a counted reference, one more than before, and the
    // caller releases it.
    EXPECT_EQ(c->GetRefCount(), before + 1);
    out->Release();
    IWindowComponent* window = nullptr;
    ASSERT_EQ(c->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&window)), S_OK);
    IUIComponent* self = nullptr;
    // Also hands out a reference, so both self and window are released before the component is
    // destroyed.
    ASSERT_EQ(window->UIComponent(&self), S_OK);
    EXPECT_EQ(self, static_cast<IUIComponent*>(c));
    self->Release();
    window->Release();
    c->DestroyComponent();
    c->Release();
}

TEST_F(VuruzoWindow, CreationFromACompiledResource) {
    testsupport::FakeBinResource resource;
    resource.className = L"TestPanel";
    resource.id = L"fromResource";
    resource.parent = parent;
    resource.rect = {5, 6, 45, 36};
    resource.caption = L"caption";
    // One entry is given by its ID, 552, and the other by its name with ID 0. Both ways must reach
    // the property, as the checks on m_strToolTip and m_clrBk show.
    resource.properties = {{552, L"", _variant_t(L"resource tip"), FALSE},  // "ToolTip" by ID: delayed by the map
                           {0, L"BkColor", _variant_t(0x123456L), FALSE}};
    // Made directly, not through vuzw::Create, because the test calls the InternalCreate overload
    // that takes a compiled resource.
    auto* c = new Panel();
    c->AddRef();
    ASSERT_EQ(c->InternalCreate(&resource), S_OK);
    HWND hwnd = c->GetWindowHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    // The parent has a window: the popup style became a child's.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CHILD | WS_POPUP), static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(GetParent(hwnd), host());
    const wchar_t* id = nullptr;
    c->UIGetID(&id);
    EXPECT_STREQ(id, L"fromResource");
    EXPECT_EQ(c->m_clrBk, 0x123456u);
    EXPECT_EQ(c->m_strToolTip, L"resource tip");
    // As with a bag, the tooltip is applied last and with the window already there.
    EXPECT_EQ(c->applied.back(), std::make_pair(552L, true));
    EXPECT_EQ(c->GetParentRaw(), static_cast<IUIComponent*>(parent));
    EXPECT_EQ(c->InternalCreate(static_cast<IBinUIResource*>(nullptr)), STG_E_INVALIDPARAMETER);
    c->DestroyComponent();
    c->Release();
}

}  // namespace
