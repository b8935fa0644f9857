// The reminder popup: registration and creation, the commands and their
// bad bags, the rotation on timer 1 and its pause under the mouse, the
// close and next buttons, clicks on links, the placement of the pieces, an
// owner that acts from its handlers, and GDI objects over many cycles.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reminder_test_support.h"
#include "support/gdi_counter.h"

namespace {

using rmtest::Add;
using rmtest::At;
using rmtest::C;
using rmtest::Centre;
using rmtest::Click;
using rmtest::CurrentId;
using rmtest::Link;
using rmtest::Move;
using rmtest::OwnerLog;
using rmtest::Plain;
using rmtest::ReminderTest;
using rmtest::Remove;
using rmtest::Sent;
using rmtest::Show;
using rmtest::StopTimer;
using rmtest::Sub;
using rmtest::Tick;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Int;
using testsupport::UI4;

// Returns the candidates still present, in the order they were given, so the result compares
// directly with an expected list: with 2 removed, {1, 2, 3} gives {1, 3}. An ID that is not among
// the candidates goes unnoticed.
std::vector<DWORD> Ids(C* popup, std::initializer_list<DWORD> candidates) {
    std::vector<DWORD> present;
    for (DWORD id : candidates)
        if (popup->FindItem(id)) present.push_back(id);
    return present;
}

TEST_F(ReminderTest, IsMadeByNameAsAChildWithControlIdZeroAndItsParentWindowAsOwner) {
    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    EXPECT_EQ(C::kPropertyBlock, 150000);
    EXPECT_EQ(map->GetNamedCount(), 0);
    EXPECT_EQ(map->GetByIdCount(), 1);
    EXPECT_EQ(map->GetAt(0)->m_id, 594u);
    // Fatal on failure, because the next line reads entry 0 of the chain.
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());

    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    const HWND hwnd = popup->m_hWnd;
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"ReminderComponent");
    // 0x88B is CS_SAVEBITS, CS_PARENTDC, CS_DBLCLKS, CS_HREDRAW and CS_VREDRAW together. Without
    // CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, which the next button has to take as a
    // press.
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x88Bu);
    // With no class brush the default erase paints nothing, so the background is left to the
    // popup's own painting.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), 0);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    // The low word is masked off because it holds bits that belong to the window class. What
    // remains is WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS and WS_CLIPCHILDREN.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u, 0x56000000u);
    EXPECT_EQ(GetParent(hwnd), host());
    EXPECT_EQ(GetDlgCtrlID(hwnd), 0);
    // Starts at 0, so a call that leaves it unset fails the check below. The count is taken before
    // the second popup joins the same parent.
    long children = 0;
    parent->GetChildComponentCount(&children);
    EXPECT_EQ(children, 1);
    // A named popup is a child with control ID 0 too.
    Bag named = testsupport::CreationBag(parent, kRect);
    named.Set(L"ID", Bstr(L"ReminderPopup"));
    C* second = Make(named);
    ASSERT_TRUE(second);
    EXPECT_EQ(GetDlgCtrlID(second->m_hWnd), 0);
    EXPECT_EQ(GetParent(second->m_hWnd), host());

    const ReminderDrawContext& context = popup->DrawContext();
    EXPECT_EQ(context.owner, host());
    EXPECT_EQ(context.textColour, popup->m_clrText);
    LOGFONTW bold{};
    ASSERT_TRUE(context.boldFont);
    GetObjectW(context.boldFont, sizeof(bold), &bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // Created: nothing on show, nothing to hit.
    EXPECT_EQ(popup->ItemCount(), 0u);
    EXPECT_EQ(popup->CurrentItem(), nullptr);
    EXPECT_TRUE(popup->CloseButton().IsVisible());
    EXPECT_TRUE(popup->NextButton().IsVisible());
}

TEST_F(ReminderTest, AddReadsEverySubItemAndRefusesBadSequencesWithoutAddingAnything) {
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    Sub bold{31, L"Bold", false, false, true, 1, RGB(1, 2, 3)};
    // The last argument makes the whole reminder clickable. The order of the list is the order of
    // SubItems(), which the index checks below rely on.
    ASSERT_EQ(Add(popup, 3, {bold, Link(32, L"link", true)}, true), S_OK);
    const CReminderItem* item = popup->FindItem(3);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->WholeClickable());
    ASSERT_EQ(item->SubItems().size(), 2u);
    const CReminderSubItem::Fields& f0 = item->SubItems()[0]->Get();
    EXPECT_EQ(f0.subId, 31u);
    EXPECT_EQ(f0.text, L"Bold");
    EXPECT_TRUE(f0.bold);
    EXPECT_EQ(f0.mask, 1u);
    EXPECT_EQ(f0.colour, RGB(1, 2, 3));
    EXPECT_FALSE(f0.clickable);
    EXPECT_FALSE(f0.removeOnClick);
    EXPECT_TRUE(item->SubItems()[1]->Get().clickable);
    EXPECT_TRUE(item->SubItems()[1]->Get().removeOnClick);
    EXPECT_EQ(popup->CurrentItem(), nullptr) << "added, not shown";

    // A bag without "bCanDel": the link stays after a click.
    Bag sub;
    sub.Set(L"uSubID", UI4(41)).Set(L"bstrText", Bstr(L"x")).Set(L"bCanClick", Int(1));
    // The entry carries the address of the vector itself, not of its elements, so the vector and
    // the bags it points into have to live until Execute returns.
    std::vector<IXParam*> one{sub.get()};
    Bag add;
    add.Set(L"uMainID", UI4(4)).SetPtr(L"subItemsPtr", &one);
    ASSERT_EQ(popup->Execute(C::kCmdAddItem, add), S_OK);
    EXPECT_FALSE(popup->FindItem(4)->SubItems()[0]->Get().removeOnClick);
    // An empty sequence (a vector's null data) is a reminder without pieces.
    ASSERT_EQ(Add(popup, 5, {}), S_OK);
    EXPECT_TRUE(popup->FindItem(5)->SubItems().empty());

    // The first element is good and the second null, so the sequence is refused only after one
    // sub-item could already have been read. ItemCount() below shows that no half-built reminder
    // is left behind.
    IXParam* elements[2] = {sub.get(), nullptr};
    // Two bytes past the start, so the distance from begin to end is no multiple of the pointer
    // size.
    IXParam** const odd = reinterpret_cast<IXParam**>(reinterpret_cast<char*>(elements) + 2);
    // Each of these arrays takes the place of a vector: its two pointers are read as begin and
    // end, which lets the test form ranges that a real vector never holds.
    IXParam** const nullPair[2] = {elements, elements + 2};
    IXParam** const backwards[2] = {elements + 1, elements};
    IXParam** const oddLength[2] = {elements, odd};
    IXParam** const endOnly[2] = {nullptr, elements + 1};
    // One sub-item, where reminder 3 has two, so an add that replaced the present reminder would
    // show up in the size check.
    std::vector<IXParam*> other{sub.get()};
    struct Case {
        const char* name;
        DWORD id;
        const void* pair;  // "subItemsPtr"; null: the entry is missing
        HRESULT answer;
    };
    const Case cases[] = {
        {"an ID already present, other sub-items", 3, &other, E_FAIL},
        {"no subItemsPtr", 6, nullptr, E_FAIL},
        {"a null element part-way", 6, nullPair, E_POINTER},
        {"begin after end", 6, backwards, E_INVALIDARG},
        {"an odd byte length", 6, oddLength, E_INVALIDARG},
        {"a null begin with an end", 6, endOnly, E_INVALIDARG},
    };
    // The cases share one popup. It holds 3, 4 and 5 throughout, hence the steady count of 3, and
    // ID 6 must never appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bag bag;
        bag.Set(L"uMainID", UI4(c.id)).Set(L"bCanClick", Int(0));
        if (c.pair) bag.SetPtr(L"subItemsPtr", c.pair);
        EXPECT_EQ(popup->Execute(C::kCmdAddItem, bag), c.answer);
        EXPECT_EQ(popup->ItemCount(), 3u);
        EXPECT_EQ(popup->FindItem(6), nullptr);
        EXPECT_EQ(popup->FindItem(3)->SubItems().size(), 2u) << "no update of a present reminder";
    }
    // A value that does not convert adds nothing either.
    Bag badSub;
    badSub.Set(L"uSubID", Bstr(L"not a number"));
    // The good sub-item comes first again, so the failed conversion of the second has to undo or
    // hold back the whole add.
    std::vector<IXParam*> bad{sub.get(), badSub.get()};
    Bag badAdd;
    badAdd.Set(L"uMainID", UI4(7)).SetPtr(L"subItemsPtr", &bad);
    // A failed HRESULT is negative. The test asks for failure without fixing which code the
    // conversion gives.
    EXPECT_LT(popup->Execute(C::kCmdAddItem, badAdd), 0);
    EXPECT_EQ(popup->FindItem(7), nullptr);
    // A null bag where entries are read.
    EXPECT_EQ(popup->Execute(C::kCmdAddItem, nullptr), E_POINTER);
    EXPECT_EQ(popup->Execute(C::kCmdRemoveItem, nullptr), E_POINTER);
}

TEST_F(ReminderTest, ShowRemoveAndDeleteAllAnswerAsTheirContractsSay) {
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    OwnerLog log(host());
    EXPECT_EQ(Show(popup), S_FALSE) << "nothing to show";
    EXPECT_EQ(popup->CurrentItem(), nullptr);
    // StopTimer answers whether the rotation was running and also stops it, so each check changes
    // the state that the following lines start from.
    EXPECT_FALSE(StopTimer(popup));
    EXPECT_EQ(Remove(popup, 1), E_FAIL);

    // Adding alone puts nothing on show. The Show that follows picks the first one added.
    for (DWORD id : {1u, 2u, 3u}) ASSERT_EQ(Add(popup, id, {Plain(1, L"r")}), S_OK);
    EXPECT_EQ(Show(popup), S_OK);
    EXPECT_EQ(CurrentId(popup), 1u);
    EXPECT_TRUE(popup->NextButton().IsVisible());
    EXPECT_EQ(Remove(popup, 9), E_FAIL);
    EXPECT_TRUE(StopTimer(popup)) << "restarted with two or more left";
    EXPECT_EQ(popup->ItemCount(), 3u);

    ASSERT_EQ(rmtest::DeleteAll(popup), S_OK);
    EXPECT_EQ(popup->ItemCount(), 0u);
    EXPECT_EQ(popup->CurrentItem(), nullptr);
    EXPECT_EQ(Show(popup), S_FALSE);
    // The timer is off by now, so the tick is delivered by hand to reach the rotation with an
    // empty list.
    Tick(popup);
    EXPECT_EQ(popup->CurrentItem(), nullptr) << "the rotation finds nothing";
    EXPECT_TRUE(log.sent.empty());
}

TEST_F(ReminderTest, TheRotationWrapsAndRemovalKeepsOrMovesTheReminderOnShow) {
    // The rotation goes 1, 2, 3 and back to 1. Removing the current reminder moves to its
    // successor, while removing another leaves the current one in place. None of this may send the
    // owner anything.
    C* popup = MakeShownWithThree();
    ASSERT_TRUE(popup);
    OwnerLog log(host());
    EXPECT_EQ(CurrentId(popup), 1u);
    Tick(popup);
    Tick(popup);
    EXPECT_EQ(CurrentId(popup), 3u);
    Tick(popup);
    EXPECT_EQ(CurrentId(popup), 1u);
    SendMessageW(popup->m_hWnd, WM_TIMER, 2, 0);
    EXPECT_EQ(CurrentId(popup), 1u) << "another timer does nothing";

    // The current one removed: the one after it, without 2093.
    Tick(popup);
    ASSERT_EQ(CurrentId(popup), 2u);
    // From {1, 2, 3} with 2 on show, the removal leaves {1, 3} and shows 3, not the first of the
    // list.
    EXPECT_EQ(Remove(popup, 2), S_OK);
    EXPECT_EQ(CurrentId(popup), 3u);
    EXPECT_TRUE(log.sent.empty());
    // This also stops the timer, so the StopTimer after the next removal tells whether that
    // removal started it again.
    EXPECT_TRUE(StopTimer(popup)) << "two left: still rotating";

    // Another one removed with one left: the next button goes, the timer
    // stays off.
    EXPECT_EQ(Remove(popup, 1), S_OK);
    EXPECT_EQ(CurrentId(popup), 3u);
    EXPECT_FALSE(popup->NextButton().IsVisible());
    EXPECT_FALSE(StopTimer(popup));
    Tick(popup);
    EXPECT_EQ(CurrentId(popup), 3u);

    // A non-current one removed with two or more left: the timer restarts.
    C* other = MakeShownWithThree();
    ASSERT_TRUE(other);
    // Stopped beforehand, so that the true answer after the removal can only come from a restart.
    ASSERT_TRUE(StopTimer(other));
    EXPECT_EQ(Remove(other, 3), S_OK);
    EXPECT_EQ(CurrentId(other), 1u);
    EXPECT_TRUE(StopTimer(other));
    EXPECT_TRUE(other->NextButton().IsVisible());
    EXPECT_TRUE(log.sent.empty());
}

TEST_F(ReminderTest, TheMouseOverAPartPausesTheRotationAndLeavingResumesIt) {
    C* popup = MakeShownWithThree();
    ASSERT_TRUE(popup);
    struct Case {
        const char* name;
        // A function rather than a point, because the bounds are to be read when the case runs,
        // from the reminder on show at that moment.
        std::function<POINT()> where;
        bool pauses;
    };
    const Case cases[] = {
        {"close button", [&] { return Centre(popup->CloseButton().Bounds()); }, true},
        {"next button", [&] { return Centre(popup->NextButton().Bounds()); }, true},
        {"the reminder", [&] { return Centre(popup->CurrentItem()->Bounds()); }, true},
        {"the margin", [] { return POINT{2, 58}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last check of the previous round stopped the timer. Showing again starts it, without
        // which the margin case would find it off and look like a pause.
        Show(popup);
        Move(popup, c.where());
        // In the margin case this check itself stops the running timer, so the restart below is
        // tested there too, although no part was hovered.
        EXPECT_EQ(StopTimer(popup), !c.pauses);
        // Posted, so it is handled in PumpPending together with whatever else is waiting, and the
        // checks see the state after all of it.
        PostMessageW(popup->m_hWnd, WM_MOUSELEAVE, 0, 0);
        testsupport::PumpPending();
        EXPECT_EQ(popup->Hovered(), nullptr);
        EXPECT_TRUE(StopTimer(popup)) << "started again on leaving";
    }

    // With one reminder left the leave starts nothing.
    Remove(popup, 2);
    Remove(popup, 3);
    Move(popup, Centre(popup->CurrentItem()->Bounds()));
    PostMessageW(popup->m_hWnd, WM_MOUSELEAVE, 0, 0);
    testsupport::PumpPending();
    EXPECT_FALSE(StopTimer(popup));
}

TEST_F(ReminderTest, TheCloseButtonDismissesAndTheNextButtonMovesOnOnlyAfterAPressInTheWindow) {
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    OwnerLog log(host());
    ASSERT_EQ(Add(popup, 5, {Plain(1, L"only one")}), S_OK);
    ASSERT_EQ(Show(popup), S_OK);
    EXPECT_FALSE(popup->NextButton().IsVisible());
    EXPECT_FALSE(StopTimer(popup)) << "one reminder does not rotate";

    // A release without a press does nothing.
    const POINT close = Centre(popup->CloseButton().Bounds());
    SendMessageW(popup->m_hWnd, WM_LBUTTONUP, 0, At(close));
    EXPECT_EQ(popup->ItemCount(), 1u);
    EXPECT_TRUE(log.sent.empty());

    Click(popup, close);
    // The order counts: the dismissed reminder's ID is reported first, and only then that none is
    // left.
    EXPECT_EQ(log.sent, (std::vector<Sent>{{C::kMsgDismissed, 5, 0}, {C::kMsgAllGone, 0, 0}}));
    EXPECT_EQ(popup->ItemCount(), 0u);
    EXPECT_EQ(popup->CurrentItem(), nullptr);
    log.sent.clear();
    Click(popup, close);
    EXPECT_TRUE(log.sent.empty()) << "nothing on show, nothing to close";

    // Next: the following reminder, nothing sent; a double-click counts as
    // a press.
    C* three = MakeShownWithThree();
    ASSERT_TRUE(three);
    const POINT next = Centre(three->NextButton().Bounds());
    Click(three, next);
    EXPECT_EQ(CurrentId(three), 2u);
    // The release takes the button from pressed back to hot, not to normal, because the mouse is
    // still over it.
    EXPECT_EQ(three->NextButton().GetState(), CReminderObject::kHot);
    // In a fast pair of clicks Windows sends this in place of the second WM_LBUTTONDOWN. If it did
    // not count as a press, the release after it would do nothing and every second fast click
    // would be lost.
    SendMessageW(three->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(next));
    SendMessageW(three->m_hWnd, WM_LBUTTONUP, 0, At(next));
    EXPECT_EQ(CurrentId(three), 3u);
    EXPECT_EQ(three->ItemCount(), 3u);
    EXPECT_TRUE(log.sent.empty());
}

TEST_F(ReminderTest, ALinkClickReportsToTheOwnerAndRemovesTheReminderWhenTheLinkAsks) {
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    ASSERT_EQ(Add(popup, 1, {Plain(10, L"Plain"), Link(11, L"remove", true), Link(12, L"keep", false)}), S_OK);
    ASSERT_EQ(Add(popup, 2, {Plain(20, L"the whole reminder")}, true), S_OK);
    ASSERT_EQ(Show(popup), S_OK);
    OwnerLog log(host());
    // Looks up the current reminder at every call. A pointer kept from before would dangle once
    // the removing link has taken reminder 1 away.
    const auto subCentre = [popup](int i) { return Centre(popup->CurrentItem()->SubItems()[i]->Bounds()); };

    // The keeping link is clicked first, since the removing one ends reminder 1 and with it the
    // pieces under test.
    Click(popup, subCentre(2));
    EXPECT_EQ(log.sent, (std::vector<Sent>{{C::kMsgLinkClicked, 1, 12}}));
    EXPECT_EQ(CurrentId(popup), 1u) << "kept";
    log.sent.clear();
    Click(popup, subCentre(0));
    EXPECT_TRUE(log.sent.empty()) << "a plain piece is no link";
    Click(popup, subCentre(1));
    EXPECT_EQ(log.sent, (std::vector<Sent>{{C::kMsgLinkClicked, 1, 11}})) << "removed without 2093";
    EXPECT_EQ(popup->FindItem(1), nullptr);
    EXPECT_EQ(CurrentId(popup), 2u);
    log.sent.clear();
    Click(popup, subCentre(0));
    // A reminder that is clickable as a whole reports sub-item 0, whatever piece was hit. It was
    // the last one, so the all-gone message follows, again without a dismissal.
    EXPECT_EQ(log.sent, (std::vector<Sent>{{C::kMsgLinkClicked, 2, 0}, {C::kMsgAllGone, 0, 0}}));
    EXPECT_EQ(popup->ItemCount(), 0u);
}

TEST_F(ReminderTest, ThePiecesLieAtFixedPlacesOfTheClientAreaAlsoAfterAResize) {
    // A client area of 300 by 60. The next button keeps 5 from the right edge (300 - 5 = 295). The
    // reminder keeps 25 from the right and 5 from the bottom, giving 275 and 55. The close button
    // depends on neither size.
    C* popup = MakePopup(RECT{10, 10, 310, 70});
    ASSERT_TRUE(popup);
    Add(popup, 1, {Plain(1, L"a")});
    Add(popup, 2, {Plain(1, L"b")});
    // Before anything is shown the buttons have no place.
    EXPECT_EQ(popup->CloseButton().Bounds(), RECT{});
    Show(popup);
    EXPECT_EQ(popup->CloseButton().Bounds(), (RECT{10, 10, 17, 18}));
    EXPECT_EQ(popup->NextButton().Bounds(), (RECT{278, 5, 295, 23}));
    EXPECT_EQ(popup->CurrentItem()->Bounds(), (RECT{25, 7, 275, 55}));
    // The size message is handled before MoveWindow returns, so the new places can be read at
    // once. At 400 by 80 the right-hand edges become 395 and 375 and the reminder's bottom 75.
    MoveWindow(popup->m_hWnd, 0, 0, 400, 80, TRUE);
    EXPECT_EQ(popup->CloseButton().Bounds(), (RECT{10, 10, 17, 18}));
    EXPECT_EQ(popup->NextButton().Bounds(), (RECT{378, 5, 395, 23}));
    EXPECT_EQ(popup->CurrentItem()->Bounds(), (RECT{25, 7, 375, 75}));
    Tick(popup);
    EXPECT_EQ(popup->CurrentItem()->Bounds(), (RECT{25, 7, 375, 75})) << "the next one in the same place";
    EXPECT_EQ(popup->FindItem(1)->Bounds(), RECT{}) << "the one before disappeared";
}

TEST_F(ReminderTest, AButtonRepaintsWhenTheMouseEntersAndLeavesItNotWhileItMovesWithin) {
    C* popup = MakeShownWithThree();
    ASSERT_TRUE(popup);
    const RECT next = popup->NextButton().Bounds();
    // Reads the pending update area and then clears it, so each call reports only what was
    // invalidated since the call before.
    const auto repainted = [popup](RECT* area) {
        const bool any = GetUpdateRect(popup->m_hWnd, area, FALSE) != FALSE;
        ValidateRect(popup->m_hWnd, nullptr);
        return any;
    };
    // Clears what creation and showing left to paint, which would otherwise count as a repaint by
    // the first move.
    ValidateRect(popup->m_hWnd, nullptr);
    RECT area{};
    Move(popup, POINT{next.left + 2, next.top + 2});
    EXPECT_TRUE(repainted(&area));
    // The update area is the bounding box of all that is invalid, so equality shows that nothing
    // outside the button was touched.
    EXPECT_EQ(area, next);
    EXPECT_EQ(popup->NextButton().GetState(), CReminderObject::kHot);
    Move(popup, POINT{next.left + 5, next.top + 6});
    EXPECT_FALSE(repainted(&area));
    Move(popup, POINT{2, 58});
    EXPECT_TRUE(repainted(&area));
    EXPECT_EQ(area, next);
    EXPECT_EQ(popup->NextButton().GetState(), CReminderObject::kNormal);
    Move(popup, POINT{3, 58});
    EXPECT_FALSE(repainted(&area));
}

// An owner that acts on the popup from its handlers: the popup goes on
// with what is left, removes nothing it was not asked to, and survives
// being destroyed there.
TEST_F(ReminderTest, AnOwnerThatActsFromItsHandlersRemovesOnlyWhatItAsksFor) {
    // kShow first removes reminder 1 and then shows, so it changes the list and the current
    // reminder within one handler.
    enum Act { kNothing, kDeleteAll, kRemove1, kRemove2, kShow, kDestroy };
    // kCloseLast is the same button as kClose, but with a single reminder, which is what brings
    // the all-gone message.
    enum Target { kClose, kRemoveLink, kKeepLink, kCloseLast };
    struct Case {
        const char* name;
        Target target;
        UINT on;    // the message the owner acts on
        Act act;
        std::vector<DWORD> left;  // reminders left (when not destroyed)
        DWORD current;
    };
    // The names use the numbers of the commands (927 remove, 929 delete all, 930 show) and
    // messages (2093 dismissed, 2094 link clicked, 2095 all gone). When the owner removes the
    // dismissed reminder itself, the popup must not remove its successor as well: {1, 2, 3} leaves
    // {2, 3}, not {3}.
    const Case cases[] = {
        {"929 on 2093", kClose, C::kMsgDismissed, kDeleteAll, {}, 0},
        {"927 of the next one on 2093", kClose, C::kMsgDismissed, kRemove2, {3}, 3},
        {"927 of the dismissed one on 2093", kClose, C::kMsgDismissed, kRemove1, {2, 3}, 2},
        {"930 on 2093", kClose, C::kMsgDismissed, kShow, {2, 3}, 2},
        {"destroyed on 2093", kClose, C::kMsgDismissed, kDestroy, {}, 0},
        {"927 of the clicked one on 2094", kRemoveLink, C::kMsgLinkClicked, kRemove1, {2, 3}, 2},
        {"927 of another on a removing 2094", kRemoveLink, C::kMsgLinkClicked, kRemove2, {3}, 3},
        {"927 of another on a keeping 2094", kKeepLink, C::kMsgLinkClicked, kRemove2, {1, 3}, 1},
        {"929 on 2094", kRemoveLink, C::kMsgLinkClicked, kDeleteAll, {}, 0},
        {"930 after a rotation on 2094", kRemoveLink, C::kMsgLinkClicked, kShow, {2, 3}, 2},
        {"destroyed on 2094", kRemoveLink, C::kMsgLinkClicked, kDestroy, {}, 0},
        {"929 on 2095", kCloseLast, C::kMsgAllGone, kDeleteAll, {}, 0},
        {"destroyed on 2095", kCloseLast, C::kMsgAllGone, kDestroy, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C* popup = MakePopup();
        ASSERT_TRUE(popup);
        const DWORD count = c.target == kCloseLast ? 1 : 3;
        for (DWORD id = 1; id <= count; ++id)
            Add(popup, id, {Plain(10, L"Reminder"), Link(11, L"remove", true), Link(12, L"keep", false)});
        Show(popup);
        bool destroyed = false;
        // Declared after the popup pointer and the flag, so it goes first at the end of the round
        // and its handler never outlives what it refers to.
        OwnerLog log(host());
        log.react = [&](const Sent& s) {
            // Once the popup is destroyed its pointer must not be used, even if a further matching
            // message arrives.
            if (s.msg != c.on || destroyed) return;
            switch (c.act) {
            case kNothing: break;
            case kDeleteAll: rmtest::DeleteAll(popup); break;
            case kRemove1: Remove(popup, 1); break;
            case kRemove2: Remove(popup, 2); break;
            case kShow:
                Remove(popup, 1);
                Show(popup);
                break;
            case kDestroy:
                // Set before the call, so that messages sent during the destruction are already
                // ignored.
                destroyed = true;
                Destroy(popup);
                break;
            }
        };
        // Taken before the click, because the click may remove the reminder whose bounds are read
        // here. Index 1 is the removing link and 2 the keeping one.
        const POINT p = c.target == kClose || c.target == kCloseLast
                            ? Centre(popup->CloseButton().Bounds())
                            : Centre(popup->CurrentItem()->SubItems()[c.target == kRemoveLink ? 1 : 2]->Bounds());
        Click(popup, p);
        testsupport::PumpPending();
        // For these cases the test is that the click and the pump return at all. The popup may not
        // be asked anything afterwards.
        if (destroyed) continue;
        EXPECT_EQ(Ids(popup, {1, 2, 3}), c.left);
        EXPECT_EQ(CurrentId(popup), c.current);
        Destroy(popup);
    }
}

TEST_F(ReminderTest, ManyCyclesOfRemindersAndOfPopupsLeaveNoGdiObjects) {
    // One piece for each way of drawing: plain, bold, own colour and link.
    const std::vector<Sub> subs{Plain(1, L"Plain text"), Sub{2, L"bold", false, false, true},
                                Sub{3, L"red", false, false, false, 1, RGB(255, 0, 0)}, Link(4, L"link", true)};
    OwnerLog log(host());
    // Two reminders added, shown, rotated, hovered, painted and removed.
    const auto cycle = [&](C* popup, DWORD i, bool paint) {
        Add(popup, 2 * i + 1, subs);
        Add(popup, 2 * i + 2, subs, true);
        Show(popup);
        Tick(popup);
        // Both reminders are still there, so the next button is visible and can be hovered.
        Move(popup, Centre(popup->NextButton().Bounds()));
        if (paint) testsupport::CapturePrintClient(popup->m_hWnd);
        Remove(popup, 2 * i + 1);
        Click(popup, Centre(popup->CloseButton().Bounds()));
    };
    // ASSERT_TRUE returns from the function it stands in, so this has to be a lambda without a
    // result, and a failure leaves only the lambda.
    const auto madeAndGone = [&] {
        C* made = MakeShownWithThree();
        ASSERT_TRUE(made);
        testsupport::CapturePrintClient(made->m_hWnd);
        Destroy(made);
    };
    // Once before counting: the window class, the images and the system's
    // DC cache are made on first use.
    C* first = MakePopup();
    ASSERT_TRUE(first);
    cycle(first, 5000, true);
    Destroy(first);
    madeAndGone();
    testsupport::PumpPending();

    // Must come after the warm-up and the pump, or objects that are made once and kept would count
    // as leaks.
    testsupport::GdiObjectCounter gdi;
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    // Every fiftieth cycle paints, 20 in all. One object lost per cycle would add up to 1000, far
    // from the exact 0 asked for below.
    for (DWORD i = 0; i < 1000; ++i) cycle(popup, i, i % 50 == 0);
    EXPECT_EQ(popup->ItemCount(), 0u);
    Destroy(popup);
    for (int i = 0; i < 100; ++i) madeAndGone();
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
