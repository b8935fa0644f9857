// Windowless routing through a host window: keyboard and mouse delivery and
// its order, hot tracking, leave tracking and timers, WM_COMMAND records,
// the sink and the registered handlers.

#include <gtest/gtest.h>

#include "events_test_components.h"

namespace {

using vuze::Item;
using vuze::Journal;
using vuze::JournalOf;
using vuze::Seen;

// The tests send window messages to the host and read the routing back from Journal, where each
// item, sink and handler signs with its own name. The order of the entries is the order of the
// calls.
class VuruzoEventRouting : public vuze::HostTest {
protected:
    // The host's own DispatchEvent, recorded into the journal.
    void RecordHost() {
        // Declines each message after recording it, so that routing goes on as if the handler were
        // absent. Without this call the host leaves no "host" entry.
        panel->onEvent = [](UINT msg, WPARAM wParam, LPARAM lParam, long*, BOOL*) {
            Journal().push_back(Seen{L"host", msg, wParam, lParam, nullptr});
            return false;
        };
    }
    std::vector<std::wstring> WhoSaw(UINT msg) const {
        std::vector<std::wstring> who;
        for (const Seen& s : Journal())
            if (s.msg == msg) who.push_back(s.who);
        return who;
    }
};

TEST_F(VuruzoEventRouting, ChildrenSeeKeysBeforeTheHostAndOneCanStopThem) {
    RecordHost();
    Item* a = AddItem(L"a", {0, 0, 50, 20});
    Item* b = AddItem(L"b", {60, 0, 110, 20});
    b->UIShowComponent(FALSE);  // keys reach hidden children too
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(WhoSaw(WM_KEYDOWN), (std::vector<std::wstring>{L"a", L"b", L"host"}));

    Journal().clear();
    a->onEvent = [](UINT msg, WPARAM wParam, LPARAM, long* result, BOOL* handled) {
        // Only the Return key is answered, by setting handled and returning true; after that
        // neither b nor the host sees the key.
        if (msg != WM_KEYDOWN || wParam != VK_RETURN) return false;
        *result = 0;
        *handled = TRUE;
        return true;
    };
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(WhoSaw(WM_KEYDOWN), (std::vector<std::wstring>{L"a"}));
}

TEST_F(VuruzoEventRouting, MouseMessagesGoToVisibleChildrenWithTheirLParam) {
    RecordHost();
    AddItem(L"a", {0, 0, 50, 20});
    // Covers the same rectangle as a, so its absence from the list below can only come from being
    // hidden.
    Item* hidden = AddItem(L"hidden", {0, 0, 50, 20});
    hidden->UIShowComponent(FALSE);
    AddItem(L"b", {60, 0, 110, 20});
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));  // outside every child
    EXPECT_EQ(WhoSaw(WM_LBUTTONDOWN), (std::vector<std::wstring>{L"a", L"b", L"host"}));
    // b begins at x = 60 yet gets (200, 150) unchanged: the coordinates stay the host's and are
    // not shifted to the child.
    for (const Seen& s : JournalOf(L"b", WM_LBUTTONDOWN)) EXPECT_EQ(s.lParam, MAKELPARAM(200, 150));
}

TEST_F(VuruzoEventRouting, MovingOverTwoChildrenTogglesHotAndSendsHighlightAndLeave) {
    Item* a = AddItem(L"a", {0, 0, 50, 20});
    Item* b = AddItem(L"b", {60, 0, 110, 20});

    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(a->m_bHot);
    EXPECT_FALSE(b->m_bHot);
    auto lit = JournalOf(L"a", UIMSG_NW_HIGHLIGHT);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].wParam, 1u);

    Journal().clear();
    // (70, 12) lies in b, which spans x from 60 to 110, and outside a, which ends at 50.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(70, 12));
    EXPECT_FALSE(a->m_bHot);
    EXPECT_TRUE(b->m_bHot);
    // The old child: highlight off, then the leave with the current point;
    // then the new child is lit; then the move itself is broadcast.
    std::vector<std::pair<std::wstring, UINT>> order;
    for (const Seen& s : Journal()) order.emplace_back(s.who, s.msg);
    const std::vector<std::pair<std::wstring, UINT>> expected = {
        {L"a", UIMSG_NW_HIGHLIGHT}, {L"a", WM_MOUSELEAVE}, {L"b", UIMSG_NW_HIGHLIGHT},
        {L"a", WM_MOUSEMOVE},       {L"b", WM_MOUSEMOVE}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(JournalOf(L"a", UIMSG_NW_HIGHLIGHT)[0].wParam, 0u);
    EXPECT_EQ(JournalOf(L"a", WM_MOUSELEAVE)[0].lParam, MAKELPARAM(70, 12));
    EXPECT_EQ(JournalOf(L"b", UIMSG_NW_HIGHLIGHT)[0].wParam, 1u);

    // Staying on the same child changes nothing.
    Journal().clear();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(80, 12));
    EXPECT_TRUE(JournalOf(L"b", UIMSG_NW_HIGHLIGHT).empty());

    // Leaving the host puts the hot child out and tells it where the mouse is.
    Journal().clear();
    // This message carries no position, so the point expected in the child's lParam is read below
    // from the real cursor and turned into client coordinates.
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(b->m_bHot);
    ASSERT_EQ(JournalOf(L"b", UIMSG_NW_HIGHLIGHT).size(), 1u);
    EXPECT_EQ(JournalOf(L"b", UIMSG_NW_HIGHLIGHT)[0].wParam, 0u);
    ASSERT_EQ(JournalOf(L"b", WM_MOUSELEAVE).size(), 1u);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    EXPECT_EQ(JournalOf(L"b", WM_MOUSELEAVE)[0].lParam, MAKELPARAM(cursor.x, cursor.y));
}

TEST_F(VuruzoEventRouting, TheTopmostEnabledChildUnderThePointBecomesHot) {
    Item* under = AddItem(L"under", {0, 0, 100, 40});
    // (20, 20) lies inside both rectangles. This item was added later, and the test expects the
    // later one to count as topmost.
    Item* over = AddItem(L"over", {10, 10, 60, 30});
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(over->m_bHot);
    EXPECT_FALSE(under->m_bHot);

    over->UIEnableComponent(FALSE);
    // The hot child is chosen when the mouse moves, so a move to a nearby point still inside both
    // items follows the disabling.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(21, 20));
    EXPECT_FALSE(over->m_bHot);
    EXPECT_TRUE(under->m_bHot);
}

TEST_F(VuruzoEventRouting, LeaveTrackingAndTimersReachTheChildThatAskedForThem) {
    Item* a = AddItem(L"a", {0, 0, 50, 20});
    Item* b = AddItem(L"b", {60, 0, 110, 20});
    // No mouse move has made b hot, so the leave it gets below comes from this request and not
    // from hot tracking.
    EXPECT_EQ(b->TrackMouseLeave(hwnd), S_OK);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(JournalOf(L"b", WM_MOUSELEAVE).size(), 1u);
    EXPECT_TRUE(JournalOf(L"a", WM_MOUSELEAVE).empty());
    // One request, one leave.
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(JournalOf(L"b", WM_MOUSELEAVE).size(), 1u);

    // A child's timer on the host reaches it; it recognises its own ID.
    int fired = 0;
    a->onEvent = [&](UINT msg, WPARAM wParam, LPARAM, long*, BOOL* handled) {
        if (msg != WM_TIMER || wParam != 11) return false;
        ++fired;
        // Stopped at the first tick, so that fired stays at 1 however long the pump runs.
        KillTimer(hwnd, 11);
        *handled = TRUE;
        return true;
    };
    SetTimer(hwnd, 11, 10, nullptr);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return fired > 0; }));
    EXPECT_EQ(fired, 1);
}

TEST_F(VuruzoEventRouting, WmCommandReachesTheHostAsARecordWithTheStringId) {
    std::vector<CommandRecord> records;
    std::vector<std::wstring> ids;
    panel->onEvent = [&](UINT msg, WPARAM wParam, LPARAM, long* result, BOOL* handled) {
        if (msg != WM_COMMAND) return false;
        const auto* r = reinterpret_cast<const CommandRecord*>(wParam);
        // The record is valid only while it is dispatched, so it is copied. The copy still holds
        // the sender's stringId pointer, which is why the text is saved separately on the next
        // line.
        records.push_back(*r);
        ids.push_back(r->stringId ? r->stringId : L"(null)");
        *result = 0;
        *handled = TRUE;
        return true;
    };
    // From a windowless item: the low 16 bits of its numeric ID.
    Item* item = AddItem(L"item", {0, 0, 10, 10});
    item->UISetID(L"ID_ROUTING_ITEM");
    // MAKEWPARAM puts the ID in the low word and the code in the high word. The lParam is 0
    // because a windowless item has no window to name.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(item->m_wID, 0), 0);
    // A numeric command the UI core mapped (a menu's).
    long mapped = 0;
    ASSERT_EQ(GetUICoreInstance()->MapCommandId(L"ID_ROUTING_MENU_CMD", &mapped), S_OK);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(mapped, 0), 0);
    // From a child window component: its string ID, the code and the window.
    IXParam* bag = vuzw::Bag(panel, RECT{0, 0, 20, 20});
    vuzw::Put(bag, L"ID", L"ID_ROUTING_CHILD");
    auto* child = vuzw::Create<vuzw::Panel>(L"TestPanel", bag);
    bag->Release();
    ASSERT_TRUE(child);
    HWND childWnd = child->GetWindowHandle();
    // The form a control uses: its ID and code 2 in wParam and its window in lParam, through which
    // the string ID can be found.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(childWnd), 2), reinterpret_cast<LPARAM>(childWnd));
    // Unknown.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(0x7123, 0), 0);

    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"ID_ROUTING_ITEM", L"ID_ROUTING_MENU_CMD", L"ID_ROUTING_CHILD",
                                             L"(null)"}));
    EXPECT_EQ(records[0].id, item->m_wID);
    EXPECT_EQ(records[2].code, 2);
    // The field is a DWORD, so the handle is compared by its low 32 bits only.
    EXPECT_EQ(records[2].reserved, static_cast<DWORD>(reinterpret_cast<LPARAM>(childWnd)));
    // An ID that maps to no string still arrives with its number; only stringId is null.
    EXPECT_EQ(records[3].id, 0x7123);
    child->DestroyComponent();
    child->Release();
}

TEST_F(VuruzoEventRouting, SinkComesFirstThenBeforeHandlersThenTheHostThenAfterHandlers) {
    RecordHost();
    auto* sink = vuze::New<vuze::CountingSink>(L"sink");
    ASSERT_EQ(panel->SetEventSink(sink), S_OK);
    // The handlers are static because RegisterEvent takes plain function pointers. What they need
    // comes through data, the pointer given at registration: calls for Before and null for After.
    struct Log {
        static HRESULT __stdcall Before(void* data, IUIComponent*, UINT msg, WPARAM wParam, LPARAM, long*, BOOL*) {
            static_cast<std::vector<std::wstring>*>(data)->push_back(L"before");
            Journal().push_back(Seen{L"before", msg, wParam, 0, nullptr});
            return S_OK;
        }
        static HRESULT __stdcall After(void*, IUIComponent*, UINT msg, WPARAM wParam, LPARAM, long* result,
                                       BOOL* handled) {
            Journal().push_back(Seen{L"after", msg, wParam, 0, nullptr});
            if (wParam == 'Q') {  // an after-handler may answer too
                *result = 42;
                *handled = TRUE;
            }
            return S_OK;
        }
    };
    std::vector<std::wstring> calls;
    panel->RegisterEvent(WM_CHAR, Log::Before, UI_EVENT_BEFORE, &calls);
    panel->RegisterEvent(WM_CHAR, Log::Before, UI_EVENT_BEFORE, &calls);  // again: replaced, not doubled
    panel->RegisterEvent(WM_CHAR, Log::After, UI_EVENT_AFTER, nullptr);
    AddItem(L"child", {0, 0, 10, 10});
    SendMessageW(hwnd, WM_CHAR, 'x', 0);
    EXPECT_EQ(WhoSaw(WM_CHAR), (std::vector<std::wstring>{L"sink", L"before", L"child", L"host", L"after"}));
    EXPECT_EQ(calls.size(), 1u);
    // The sink, the before-handler, the child and the host all decline 'Q', so the answer set by
    // the after-handler becomes SendMessage's result.
    EXPECT_EQ(SendMessageW(hwnd, WM_CHAR, 'Q', 0), 42);

    // A sink that handles stops the rest.
    Journal().clear();
    sink->onEvent = [](UINT msg, WPARAM, LPARAM, long* result, BOOL* handled) {
        if (msg == WM_CHAR) {
            *result = 9;
            *handled = TRUE;
        }
    };
    EXPECT_EQ(SendMessageW(hwnd, WM_CHAR, 'y', 0), 9);
    EXPECT_EQ(WhoSaw(WM_CHAR), (std::vector<std::wstring>{L"sink"}));

    // The entry is found by message, function and data pointer. The first call removes it, so the
    // second finds nothing and says S_FALSE.
    EXPECT_EQ(panel->UnregisterEvent(WM_CHAR, Log::Before, &calls), S_OK);
    EXPECT_EQ(panel->UnregisterEvent(WM_CHAR, Log::Before, &calls), S_FALSE);
    IUIEventPoint* got = nullptr;
    ASSERT_EQ(panel->GetEventSink(&got), S_OK);
    EXPECT_EQ(got, sink);
    // GetEventSink handed out a counted reference, which goes back here; the next line drops the
    // one from New. The panel still holds its own.
    got->Release();
    sink->Release();
}

TEST_F(VuruzoEventRouting, AChildDestroyedByItsOwnNotificationDoesNotCrash) {
    const int before = vuze::LiveItems();
    Item* doomed = AddItem(L"doomed", {0, 0, 50, 20});
    AddItem(L"next", {0, 0, 50, 20});
    // The handler belongs to the item it destroys, so the item must stay alive until the call
    // returns. After DestroyComponent the handler touches nothing of the item and only returns.
    doomed->onEvent = [doomed](UINT msg, WPARAM, LPARAM, long*, BOOL*) {
        if (msg == WM_LBUTTONUP) doomed->DestroyComponent();  // the host releases it here
        return false;
    };
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Two items were added and doomed is gone, so only next remains above the starting count.
    EXPECT_EQ(vuze::LiveItems(), before + 1);  // gone after the dispatch
    // The item after the destroyed one still gets the message once, so removing a child during the
    // walk must neither skip nor repeat its neighbour.
    EXPECT_EQ(JournalOf(L"next", WM_LBUTTONUP).size(), 1u);
}

}  // namespace
