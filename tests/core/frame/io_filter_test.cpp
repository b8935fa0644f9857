// The notification filter: a child control's notification reaches the
// parent component as a framework message and the parent's answer comes
// back; with routing off or without a parent it is absorbed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_test_components.h"
#include "support/test_window.h"

namespace {

using frame::CFilterPanel;
using frame::CTestPanel;
using testsupport::CreateByClass;
using testsupport::CreationBag;
using testsupport::PumpPending;

// The parent's sink: records the UI messages it is offered and answers
// them with a result of its choosing.
class ParentSink : public CUIDefaultEventPoint {
public:
    // One routed message. The command code is copied while the call is running, so tests never
    // have to follow wParam after the sender has returned.
    struct Seen {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        WORD code;  // of the command record, for WM_COMMAND
    };
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        *result = 0;
        *handled = FALSE;
        // What the filter routes arrives with a null sender. Everything else is left unhandled and
        // unrecorded, so seen holds routed messages only.
        if (sender != nullptr) return S_OK;  // window messages of the parent itself
        WORD code = 0;
        // For a routed WM_COMMAND wParam is the address of a CommandRecord, not the packed id and
        // code of the Windows message; for other messages the code stays 0.
        if (msg == WM_COMMAND && wParam) code = reinterpret_cast<const CommandRecord*>(wParam)->code;
        seen.push_back(Seen{msg, wParam, lParam, code});
        *result = answer;
        *handled = TRUE;
        return S_OK;
    }
    std::vector<Seen> seen;
    // Differs from the 0 of an absorbed message, so a result alone tells whether the parent
    // answered.
    long answer = 5;
};

// Builds a chain of host, parent panel, filter panel and a plain edit control. The edit notifies
// its parent window, the filter panel, and the filter hands the message to the parent panel, whose
// sink records it and supplies the answer.
class CoreFrameFilter : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host_ = new testsupport::HostWrapper(host());
        parent = CreateByClass<CTestPanel>(L"FrameTestPanel", CreationBag(host_, {0, 0, 200, 100}));
        ASSERT_TRUE(parent);
        // The sink is in place before the filter and the edit exist. The first test counts its
        // records without clearing them, so nothing routed during set-up may be left in the list.
        ASSERT_EQ(parent->SetEventSink(&sink), S_OK);
        filter = CreateByClass<CFilterPanel>(L"FrameFilterPanel", CreationBag(parent, {10, 10, 190, 90}));
        ASSERT_TRUE(filter);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, filter->m_hWnd,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
        ASSERT_TRUE(edit);
    }
    // Takes the chain down from the inside out. The null checks are needed because a failed
    // assertion in SetUp ends it early, and TearDown still runs.
    void TearDown() override {
        if (filter) {
            filter->DestroyComponent();
            filter->Release();
        }
        if (parent) {
            // Detached first, so messages sent while the panel is being destroyed no longer reach
            // the fixture's sink.
            parent->SetEventSink(nullptr);
            parent->DestroyComponent();
            parent->Release();
        }
        host_->Release();
        PumpPending();
        WindowTest::TearDown();
    }

    // Declared first, so the classes are registered before SetUp creates anything and stay
    // registered until the other members are gone.
    frame::Registered registered;
    testsupport::HostWrapper* host_ = nullptr;
    ParentSink sink;
    CTestPanel* parent = nullptr;
    CFilterPanel* filter = nullptr;
    HWND edit = nullptr;
};

TEST_F(CoreFrameFilter, AChildsCommandReachesTheParentAndItsResultComesBack) {
    // Packed as Windows does it: the control id 9 in the low word and the notification code in the
    // high word.
    const WPARAM raw = MAKEWPARAM(9, EN_SETFOCUS);
    // The 5 is the sink's answer, carried back through the filter and the window procedure as the
    // message result.
    EXPECT_EQ(SendMessageW(filter->m_hWnd, WM_COMMAND, raw, reinterpret_cast<LPARAM>(edit)), 5);
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(sink.seen[0].code, EN_SETFOCUS);
    EXPECT_EQ(sink.seen[0].lParam, reinterpret_cast<LPARAM>(edit));

    // Directly: the bag the parent gets, and the answer.
    sink.seen.clear();
    long result = 0;
    BOOL handled = FALSE;
    NMHDR nm{edit, 9, 123};
    // The qualified call skips the panel's own override, so only the filter is tested. Unlike
    // WM_COMMAND, the notification reaches the parent with wParam and lParam unchanged.
    EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, WM_NOTIFY, filter->m_hWnd, 9,
                                                                 reinterpret_cast<LPARAM>(&nm), &result, &handled),
              S_OK);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 5);
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].msg, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(sink.seen[0].wParam, 9u);
    EXPECT_EQ(sink.seen[0].lParam, reinterpret_cast<LPARAM>(&nm));
}

TEST_F(CoreFrameFilter, ThePartsOfOneTypedCharacterArriveInOrder) {
    // Typing into the child edit: its notifications, and nothing else, reach
    // the parent, in the order the control sends them.
    SendMessageW(edit, WM_CHAR, L'a', 1);
    std::vector<WORD> codes;
    for (const ParentSink::Seen& s : sink.seen) {
        EXPECT_EQ(s.msg, static_cast<UINT>(WM_COMMAND));
        codes.push_back(s.code);
    }
    EXPECT_EQ(codes, (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(CoreFrameFilter, RoutingOffOrNoParentAbsorbsOtherMessagesPassThrough) {
    // A row gives the routing switch, whether the parent is detached, the message, and what is
    // expected. TRUE in handled together with 0 in parentCalls is the absorbed case: the message
    // stops at the filter and nobody sees it.
    struct Case {
        const char* what;
        BOOL route;
        bool detach;
        UINT msg;
        BOOL handled;
        size_t parentCalls;
    };
    const Case cases[] = {
        {"routing on, WM_COMMAND", TRUE, false, WM_COMMAND, TRUE, 1},
        {"routing on, menu notification", TRUE, false, UIMSG_MENU_NOTIFY, TRUE, 1},
        {"routing on, another message", TRUE, false, WM_SIZE, FALSE, 0},
        {"routing off, WM_NOTIFY", FALSE, false, WM_NOTIFY, TRUE, 0},
        {"routing off, WM_COMMAND", FALSE, false, WM_COMMAND, TRUE, 0},
        {"no parent, WM_COMMAND", TRUE, true, WM_COMMAND, TRUE, 0},
        {"no parent, another message", TRUE, true, WM_KEYDOWN, FALSE, 0},
    };
    for (const Case& k : cases) {
        sink.seen.clear();
        filter->m_bIOFilter = k.route;
        if (k.detach) parent->RemoveChild(filter);  // the creator's reference keeps it
        // Both outputs start at -1, a value the filter is not expected to give, so a path that
        // forgets to write them fails the checks.
        long result = -1;
        BOOL handled = -1;
        EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, k.msg, nullptr, 0, 0, &result, &handled),
                  S_OK)
            << k.what;
        EXPECT_EQ(handled, k.handled) << k.what;
        EXPECT_EQ(result, k.parentCalls ? 5 : 0) << k.what;
        EXPECT_EQ(sink.seen.size(), k.parentCalls) << k.what;
        // Attached again at once, because the rows share one filter and the next one may need the
        // parent.
        if (k.detach) parent->AddChildComponent(filter);
    }
    // With valid pointers this WM_COMMAND would succeed, so each failure below comes from the one
    // null output.
    long result = 0;
    BOOL handled = FALSE;
    EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, WM_COMMAND, nullptr, 0, 0, nullptr, &handled),
              E_FAIL);
    EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, WM_COMMAND, nullptr, 0, 0, &result, nullptr),
              E_FAIL);
}

TEST_F(CoreFrameFilter, TheThreeNotificationsAreAbsorbedWithRoutingOffOrWithoutAParent) {
    struct Case {
        const char* what;
        BOOL route;
        bool detach;
        UINT msg;
    };
    const Case cases[] = {
        {"routing off, menu notification", FALSE, false, UIMSG_MENU_NOTIFY},
        {"no parent, WM_NOTIFY", TRUE, true, WM_NOTIFY},
        {"no parent, menu notification", TRUE, true, UIMSG_MENU_NOTIFY},
        {"no parent, routing off, WM_NOTIFY", FALSE, true, WM_NOTIFY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.seen.clear();
        filter->m_bIOFilter = c.route;
        if (c.detach) parent->RemoveChild(filter);  // the creator's reference keeps it
        long result = -1;
        // Starts as FALSE so that the TRUE expected below must have been written by the filter.
        BOOL handled = FALSE;
        EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, c.msg, nullptr, 0, 0, &result,
                                                                            &handled),
                  S_OK);
        EXPECT_TRUE(handled);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(sink.seen.size(), 0u);
        if (c.detach) parent->AddChildComponent(filter);
    }
    // Routed again, the menu notification reaches the parent.
    filter->m_bIOFilter = TRUE;
    // The last row left routing off but the parent attached, so switching routing on is enough to
    // get the sink's 5 back.
    long result = -1;
    BOOL handled = FALSE;
    EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, UIMSG_MENU_NOTIFY, nullptr, 0, 0,
                                                                        &result, &handled),
              S_OK);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(sink.seen.size(), 1u);
}

TEST_F(CoreFrameFilter, AParentThatLeavesItUnhandledStillCountsAsReceived) {
    // The parent's sink leaves it unhandled: UISendMessage answers S_FALSE,
    // no "lResult" beyond 0.
    struct Refuse : CUIDefaultEventPoint {};
    // Overrides nothing, so the framework's default event point gives the answer.
    Refuse refuse;
    parent->SetEventSink(&refuse);
    long result = -1;
    BOOL handled = TRUE;
    EXPECT_EQ(filter->CIOFilterImpl<CFilterPanel>::DispatchEvent(filter, WM_COMMAND, nullptr, 0, 0, &result, &handled),
              S_OK);
    EXPECT_EQ(result, 0);
    // S_FALSE is not negative: the parent received it, which counts as handled.
    EXPECT_TRUE(handled);
    // The refusing sink lives on this test's stack, so the parent must be given the fixture's sink
    // back before the test returns.
    parent->SetEventSink(&sink);
}

}  // namespace
