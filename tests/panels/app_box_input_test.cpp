// The application-centre box's pointer input that needs no real cursor:
// clicks and their notifications, a press that leaves its item, hover and
// leave, the scroll thumb, deletion with the host's confirmation, and the
// shortcut move the context menu's command asks for.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_box_test_support.h"
#include "core/core_services.h"

namespace {

using abtest::AppBoxTest;
using abtest::C;
using abtest::Notifications;
using abtest::ScriptedHost;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::CapturePrintClient;
using testsupport::Int;
using testsupport::SolidImage;

// Solid colours that do not occur in one another, so one pixel identifies its source. kFill is
// what CapturePrintClient starts from, and finding it means that the box drew nothing there.
constexpr COLORREF kIcon = RGB(0, 0, 255);
constexpr COLORREF kChoose = RGB(0, 200, 0);
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

WORD ControlId(C* box) { return static_cast<WORD>(GetDlgCtrlID(box->m_hWnd)); }

// Searches by id and not by position, so the answer does not depend on the order of the list. The
// -1 for an unknown id differs from every flag value the tests expect.
long NewFlagOf(C* box, long id) {
    for (const AppBoxItem& item : box->Items())
        if (item.id == id) return item.newFlag;
    return -1;
}

// The menu's command as the popup menu delivers it to the box.
LRESULT DeliverMenuCommand(C* box, const wchar_t* id, BOOL* handled) {
    // The record lives on this stack frame, which is enough because DispatchEvent is a direct call
    // and the record is not needed after it.
    CommandRecord record{0, 0, 0, id};
    long result = 0;
    *handled = FALSE;
    // WPARAM holds a pointer to the record, not the id and code of an ordinary WM_COMMAND.
    // `handled` starts as FALSE, so TRUE afterwards can only have been set by the box.
    box->DispatchEvent(nullptr, WM_COMMAND, box->m_hWnd, reinterpret_cast<WPARAM>(&record), 0, &result, handled);
    return result;
}

// ---------------------------------------------------------------------------
// Clicks

TEST_F(AppBoxTest, APressAndReleaseOnAnItemPostsItsClickAndClearsANewFlagOfOne) {
    // The third and fourth cases differ only in the release point, and the third and fifth only in
    // the mobile flag. Together they show that the mobile notification needs both the flag and the
    // right spot.
    struct Case {
        const char* what;
        long newFlag;
        long mobile;
        // 31 + 8 and 28 + 8 lie eight pixels inside the mark's square, clear of its edges.
        int dx, dy;  // the release, from the icon origin
        WORD code;
        long flagAfter;
    } cases[] = {
        {"new flag 1 is cleared", 1, 0, 22, 22, C::kNotifyClicked, 0},
        {"new flag 2 stays", 2, 0, 22, 22, C::kNotifyClicked, 2},
        {"on the mobile mark", 0, 1, 31 + 8, 28 + 8, C::kNotifyMobileClicked, 0},
        {"beside the mark of a mobile item", 0, 1, 10, 10, C::kNotifyClicked, 0},
        {"the mark's square without the mobile flag", 0, 0, 31 + 8, 28 + 8, C::kNotifyClicked, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C* box = FiveItems([&](Bag& b) { b.Set(L"bNewItem", Int(c.newFlag)).Set(L"bMobileApp", Int(c.mobile)); });
        ASSERT_TRUE(box);
        Notifications notes(host());
        const POINT p = At(box, 2, c.dx, c.dy);
        // The press is at the same default point in each case, so the kind of click is decided by
        // where the button is released.
        Press(box, At(box, 2));
        EXPECT_EQ(box->PressedIndex(), 2);
        Release(box, p);
        EXPECT_EQ(box->PressedIndex(), 0);
        // Only the flag value 1 is used up by the click; 2 survives it.
        EXPECT_EQ(NewFlagOf(box, 101), c.flagAfter);
        const auto posted = notes.Take();
        // The mark's notification replaces the ordinary click and does not come in addition to it.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].code, c.code);
        EXPECT_EQ(posted[0].id, ControlId(box));
        EXPECT_EQ(posted[0].lParam, 101);
        Destroy(box);
    }
}

TEST_F(AppBoxTest, APressThatLeavesItsItemWithTheFirstMoveClicksNothingAndRepaintsUnpressed) {
    SolidImage icon(L"abi_icon", 44, 44, kIcon);
    ASSERT_TRUE(icon.Saved());
    C* box = FiveItems([&](Bag& b) { b.Set(L"strImage", Bstr(icon.Path())); });
    ASSERT_TRUE(box);
    Notifications notes(host());
    const POINT o = box->IconOrigin(1);
    Press(box, At(box, 1));
    // Drawn one pixel right and down while pressed.
    auto shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    // The icon is 44 wide, so at rest it covers offsets 0 to 43 and pressed 1 to 44. Offsets 0 and
    // 44 therefore swap colours between the two states, which the last two checks of this test use
    // in reverse.
    EXPECT_EQ(shot.At(o.x, o.y), kFill);
    EXPECT_EQ(shot.At(o.x + 44, o.y + 44), kIcon);
    // The first move is already over the third item: no drag, no press.
    Mouse(box, WM_MOUSEMOVE, MK_LBUTTON, At(box, 3));
    EXPECT_EQ(box->PressedIndex(), 0);
    // The button is down but nothing is dragged, and the hit test reports this as a state of its
    // own.
    EXPECT_EQ(box->HoverState(), C::kHitDragless);
    EXPECT_EQ(box->GetDragObject(), nullptr);
    // Released over the third item, which was never pressed, so it must not be clicked either.
    Release(box, At(box, 3));
    EXPECT_TRUE(notes.Take().empty());
    shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.At(o.x, o.y), kIcon);
    EXPECT_EQ(shot.At(o.x + 44, o.y + 44), kFill);
}

TEST_F(AppBoxTest, HoverFollowsTheGridHitTestAndTheLeaveClearsIt) {
    SolidImage choose(L"abi_choose", 58, 76, kChoose);
    ASSERT_TRUE(choose.Saved());
    C* box = FiveItems();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"ItemChooseBackgroundImage", Bstr(choose.Path())), S_OK);
    // The steps run on one box and their order matters, because each state is relative to the item
    // hit before it. The empty sixth cell clears the hover but not that memory: returning to item
    // 5 gives kHitSame and sets the flag again.
    struct Step {
        const char* what;
        POINT p;
        int state;
        int hovered;
        bool flag;
    } steps[] = {
        {"onto item 2", At(box, 2), C::kHitNew, 2, true},
        {"within item 2", At(box, 2, 30, 30), C::kHitSame, 2, true},
        {"onto item 5", At(box, 5), C::kHitNew, 5, true},
        {"the empty sixth cell", At(box, 6), C::kHitNoItem, 0, false},
        {"back onto item 5", At(box, 5), C::kHitSame, 5, true},
        {"below the grid", POINT{100, 190}, C::kHitOutside, 0, false},
        {"onto item 1", At(box, 1), C::kHitNew, 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Mouse(box, WM_MOUSEMOVE, 0, s.p);
        EXPECT_EQ(box->HoverState(), s.state);
        EXPECT_EQ(box->HoveredIndex(), s.hovered);
        EXPECT_EQ(box->HoverFlag(), s.flag);
    }
    // The choose background over the hovered cell (58 x 76 at icon - 7).
    const POINT o = box->IconOrigin(1);
    const auto shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    // With the icon at o, the background runs from o - 7 to o - 7 + 57 = o + 50 across and to o -
    // 7 + 75 = o + 68 down. These two pixels are its opposite corners.
    EXPECT_EQ(shot.At(o.x - 7, o.y - 7), kChoose);
    EXPECT_EQ(shot.At(o.x + 50, o.y + 68), kChoose);
    EXPECT_EQ(shot.At(o.x + 51, o.y + 20), kFill) << "58 wide";
    EXPECT_EQ(shot.Count(kChoose, RECT{70, 0, 200, 200}), 0) << "only the hovered cell";

    // Sent by hand, since no real cursor leaves the window in this file.
    SendMessageW(box->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(box->HoverFlag());
    EXPECT_EQ(box->HoverState(), C::kHitOutside);
    // The hit test starts afresh: the same item is new again.
    Mouse(box, WM_MOUSEMOVE, 0, At(box, 1));
    EXPECT_EQ(box->HoverState(), C::kHitNew);
}

TEST_F(AppBoxTest, TheThumbDragsPagesAndTakesTheHoverOffTheItems) {
    SolidImage bar(L"abi_bar", 8, 30, RGB(10, 10, 10));
    ASSERT_TRUE(bar.Saved());
    Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), {0, 0, 200, 200});
    // The same picture serves both states of the thumb; this test is about geometry and not about
    // how the thumb looks.
    bag.Set(L"ScrollBarImage", Bstr(bar.Path())).Set(L"ScrollBarSelectedImage", Bstr(bar.Path()));
    C* box = Make(bag);
    ASSERT_TRUE(box);
    Notifications notes(host());
    AddMany(box, 12);  // four rows of three: 320 high in a 186 track
    // The thumb's size follows from the laid-out rows, so the layout has to run again before
    // ThumbRect means anything.
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    const RECT thumb = box->ThumbRect();
    // The thumb is to the track as the visible part is to the content: 186 * 186 / 320 = 108 in
    // whole pixels, which leaves 186 - 108 = 78 to travel.
    ASSERT_EQ(thumb.bottom - thumb.top, 186 * 186 / 320);
    const POINT onThumb{thumb.left + 2, thumb.top + 10};

    // An item is hovered first, so that the next move can show the thumb taking the hover away.
    Mouse(box, WM_MOUSEMOVE, 0, At(box, 1));
    ASSERT_TRUE(box->HoverFlag());
    Mouse(box, WM_MOUSEMOVE, 0, onThumb);
    EXPECT_TRUE(box->ThumbHover());
    EXPECT_FALSE(box->HoverFlag());
    EXPECT_EQ(box->HoverState(), C::kHitOutside);

    Press(box, onThumb);
    EXPECT_TRUE(box->ThumbDragging());
    EXPECT_EQ(GetCapture(), box->m_hWnd);
    // 30 is less than the 78 pixels of travel, so the thumb follows the cursor one to one without
    // meeting its end.
    Mouse(box, WM_MOUSEMOVE, MK_LBUTTON, POINT{onThumb.x, onThumb.y + 30});
    EXPECT_EQ(box->ThumbRect().top, thumb.top + 30);
    // The thumb must stop at the track however far the cursor goes; the capture keeps these moves
    // coming even from outside the box.
    Mouse(box, WM_MOUSEMOVE, MK_LBUTTON, POINT{onThumb.x, onThumb.y + 500});
    EXPECT_EQ(box->ThumbRect().bottom, box->TrackRect().bottom) << "against the track's end";
    Release(box, POINT{onThumb.x, onThumb.y + 500});
    EXPECT_FALSE(box->ThumbDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GT(box->ScrollOffset(), 0);

    // Beside the thumb: a page of one thumb height, or to the track's end
    // when less is left (78 pixels of travel here).
    const RECT track = box->TrackRect();
    // The thumb is at the bottom from the drag before, which is what makes a press near the top
    // land above it.
    Press(box, POINT{onThumb.x, track.top + 1});
    EXPECT_EQ(box->ThumbRect().top, track.top);
    Release(box, POINT{onThumb.x, track.top + 1});
    Press(box, POINT{onThumb.x, track.bottom - 2});
    EXPECT_EQ(box->ThumbRect().bottom, track.bottom);
    Release(box, POINT{onThumb.x, track.bottom - 2});
    // Presses on the track are the scroll bar's, never a click.
    EXPECT_TRUE(notes.Take().empty());
    EXPECT_EQ(box->PressedIndex(), 0);
}

// ---------------------------------------------------------------------------
// Deleting

class AppBoxDelete : public AppBoxTest {
protected:
    // The flag is given to all five items. In delete mode the square tested by Button is live on
    // each of them, whether or not the item may be deleted.
    C* DeleteBox(long cannotDelete = 0) {
        C* box = FiveItems([&](Bag& b) { b.Set(L"bCannotDel", Int(cannotDelete)); });
        if (box) {
            EXPECT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnDelete", Int(1)); }), S_OK);
        }
        return box;
    }
    // The centre of the delete button of the item at a position.
    static POINT Button(C* box, int position) {
        return At(box, position, C::kButtonX + C::kButtonSize / 2, C::kButtonY + C::kButtonSize / 2);
    }
    // Reads the text from the string table at run time, so the expected message follows the table
    // and no wording is fixed here.
    static std::wstring Text(const wchar_t* key) {
        return core::LoadStringByKey(core::GetStringTable(), key).GetString();
    }
};

TEST_F(AppBoxDelete, TheHostsMessageBoxDecidesWithTheParentDisabledMeanwhile) {
    // IDCANCEL alone keeps the item. IDNO removes it just as IDOK does, so a host that answers
    // with another kind of box must not use IDNO for a refusal.
    struct Case {
        const char* what;
        int answer;
        bool removed;
    } cases[] = {{"IDCANCEL keeps it", IDCANCEL, false}, {"IDOK removes it", IDOK, true}, {"IDNO removes it", IDNO, true}};
    const std::wstring text =
        Text(C::kDeleteTextKey) + L" \"App 1 \"" + Text(C::kDeleteSuffixKey);
    // Guards the comparison below: if the key were missing, both sides could be built from empty
    // strings and still agree.
    ASSERT_FALSE(Text(C::kDeleteTextKey).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C* box = DeleteBox();
        ASSERT_TRUE(box);
        // Made anew for each case and destroyed with it, so that `asked` counts the questions of
        // one deletion only.
        ScriptedHost hostObject(static_cast<IUIComponent*>(parent), static_cast<IUIComponent*>(parent));
        hostObject.answer = c.answer;
        Notifications notes(host());
        Press(box, Button(box, 2));
        EXPECT_EQ(box->PressedIndex(), 0) << "a button press presses no item";
        Release(box, Button(box, 2));
        ASSERT_EQ(hostObject.asked.size(), 1u);
        EXPECT_EQ(hostObject.asked[0].text, text);
        EXPECT_EQ(hostObject.asked[0].caption, Text(C::kDeleteCaptionKey));
        EXPECT_EQ(hostObject.asked[0].type, 1u);
        // Recorded while the question was open, which is the one moment when it can be seen. The
        // parent has to be enabled again after each answer, including the one that keeps the item.
        EXPECT_EQ(hostObject.asked[0].parentEnabled, FALSE);
        BOOL enabled = FALSE;
        parent->UIIsEnabled(&enabled);
        EXPECT_TRUE(enabled) << "enabled again";
        const auto posted = notes.Take();
        if (c.removed) {
            EXPECT_EQ(Ids(box), (std::vector<long>{100, 102, 103, 104}));
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].code, C::kNotifyDeleted);
            EXPECT_EQ(posted[0].lParam, 101);
            // Four items in rows of three still need two rows.
            EXPECT_EQ(box->Rows(), 2) << "laid out again";
        } else {
            EXPECT_EQ(Ids(box).size(), 5u);
            EXPECT_TRUE(posted.empty());
        }
        Destroy(box);
    }
}

TEST_F(AppBoxDelete, WithoutAHostObjectOrOwnerTheItemGoesWithoutAsking) {
    for (bool withHost : {false, true}) {
        SCOPED_TRACE(withHost ? "host without an owner" : "no host object");
        C* box = DeleteBox();
        ASSERT_TRUE(box);
        // Optional, so that the first round runs without any host object and the second builds one
        // that lives until the end of the round.
        std::optional<ScriptedHost> hostObject;
        if (withHost) hostObject.emplace(nullptr, static_cast<IUIComponent*>(parent));
        Notifications notes(host());
        Press(box, Button(box, 1));
        Release(box, Button(box, 1));
        if (hostObject) {
            // A host object that has no owner for the message box counts as no host: the question
            // is dropped and the deletion goes on.
            EXPECT_TRUE(hostObject->asked.empty());
        }
        EXPECT_EQ(Ids(box), (std::vector<long>{101, 102, 103, 104}));
        const auto posted = notes.Take();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].code, C::kNotifyDeleted);
        EXPECT_EQ(posted[0].lParam, 100);
        Destroy(box);
    }
}

TEST_F(AppBoxDelete, TheButtonPressDecidesWhereverTheReleaseIs) {
    C* box = DeleteBox();
    ASSERT_TRUE(box);
    Notifications notes(host());
    Press(box, Button(box, 4));
    Release(box, At(box, 1));  // over another item
    // The item under the press is removed and the one under the release is left alone. The single
    // notification below also shows that item 1 was not clicked.
    EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 102, 104}));
    auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyDeleted);
    EXPECT_EQ(posted[0].lParam, 103);
    // A later plain click is a click: the armed button did not carry over.
    Press(box, At(box, 1));
    Release(box, At(box, 1));
    posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyClicked);
}

TEST_F(AppBoxDelete, AnItemThatCannotBeDeletedNeitherGoesNorOpensFromItsButtonSquare) {
    // With the flag set to 1 the press on the button square does nothing visible, and the release
    // must not fall back to an ordinary click on the item.
    C* box = DeleteBox(1);
    ASSERT_TRUE(box);
    Notifications notes(host());
    Press(box, Button(box, 2));
    Release(box, Button(box, 2));
    EXPECT_EQ(Ids(box).size(), 5u);
    EXPECT_TRUE(notes.Take().empty());
    // A button armed in delete mode does not turn a later click in edit
    // mode into a shortcut move.
    ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnEdit", Int(1)); }), S_OK);
    // The answer 1 would keep the item anyway; the spy is here to show that no request is sent in
    // the first place.
    testsupport::MessageSpy request(host(), C::kShortcutRequest, 1);
    Press(box, At(box, 3));
    Release(box, At(box, 3));
    EXPECT_TRUE(request.Calls().empty());
    const auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyClicked);
    // Item 102 gets a plain click, which shows that edit mode itself does not stop clicks outside
    // the button.
    EXPECT_EQ(posted[0].lParam, 102);
}

// ---------------------------------------------------------------------------
// The context menu's shortcut move (the menu itself: app_box_drag_test.cpp)

TEST_F(AppBoxTest, ARightPressOutsideTheItemsAnswersOneAndOnAnItemZero) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    // The empty cell and the area below the grid both answer 1, and the remembered item stays at
    // 0, meaning none.
    EXPECT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 6)), 1);
    EXPECT_EQ(box->ContextMenuIndex(), 0);
    EXPECT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, POINT{100, 190}), 1);
    EXPECT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 4)), 0);
    // The position outlives the press, because the menu's command arrives later and carries no
    // item of its own.
    EXPECT_EQ(box->ContextMenuIndex(), 4);
}

TEST_F(AppBoxTest, TheMenusShortcutCommandAsksTheParentAndItsAnswerDecides) {
    // Exactly 0 means yes. Any other value tried here, -1 included, is a refusal.
    struct Case {
        const char* what;
        LRESULT answer;
        bool removed;
    } cases[] = {{"0 lets it go", 0, true}, {"1 keeps it", 1, false}, {"-1 keeps it", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C* box = FiveItems();
        ASSERT_TRUE(box);
        Notifications notes(host());
        // Starts with ones, so zeros afterwards prove that the box really passed an empty
        // rectangle and that the handler ran.
        RECT seen{1, 1, 1, 1};
        LPARAM from = 0;
        testsupport::MessageSpy request(host(), C::kShortcutRequest, c.answer, [&](WPARAM w, LPARAM l) {
            seen = *reinterpret_cast<const RECT*>(w);
            from = l;
        });
        ASSERT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 3)), 0);
        BOOL handled = FALSE;
        // The id is in lower case here and still matches, so the comparison ignores case.
        DeliverMenuCommand(box, L"id_mitem_set_shortcut", &handled);  // any case
        EXPECT_TRUE(handled);
        ASSERT_EQ(request.Calls().size(), 1u);
        EXPECT_TRUE(seen.left == 0 && seen.top == 0 && seen.right == 0 && seen.bottom == 0);
        EXPECT_EQ(from, reinterpret_cast<LPARAM>(box->m_hWnd));
        const auto posted = notes.Take();
        if (c.removed) {
            EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 103, 104}));
            // Reported without a single ShortcutTick: the move from the menu ends inside the
            // command.
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].code, C::kNotifyMovedOut);
            EXPECT_EQ(posted[0].lParam, 102);
        } else {
            EXPECT_EQ(Ids(box).size(), 5u);
            EXPECT_TRUE(posted.empty());
        }
        Destroy(box);
    }
}

TEST_F(AppBoxTest, TheMenuCommandTakesTheItemItWasOpenedOnAndOthersGoToTheBase) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    testsupport::MessageSpy request(host(), C::kShortcutRequest, 0);
    // DeliverMenuCommand resets this to FALSE before dispatching, so the value given here has no
    // effect on the check.
    BOOL handled = TRUE;
    DeliverMenuCommand(box, L"ID_MITEM_OTHER", &handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(request.Calls().empty());
    DeliverMenuCommand(box, C::kShortcutCommand, &handled);
    EXPECT_TRUE(request.Calls().empty()) << "no menu was opened on an item";

    ASSERT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 4)), 0);
    // The list changes while the menu is open: the first item goes.
    ASSERT_EQ(Run(box, C::kCmdClear), S_OK);
    AddMany(box, 5);
    Add(box, 99, L"front", 0);
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    DeliverMenuCommand(box, C::kShortcutCommand, &handled);
    EXPECT_EQ(Ids(box), (std::vector<long>{99, 100, 101, 102, 104})) << "item 103, now fifth";
}

TEST_F(AppBoxTest, AParentThatDestroysTheBoxWhileAskingLeavesNothingToTouch) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    // The extra reference keeps the object valid after DestroyComponent runs inside its own
    // request; the Release at the end returns it.
    Take(box);
    Notifications notes(host());
    testsupport::MessageSpy request(host(), C::kShortcutRequest, 0, [&](WPARAM, LPARAM) { box->DestroyComponent(); });
    ASSERT_EQ(Mouse(box, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 2)), 0);
    BOOL handled = FALSE;
    DeliverMenuCommand(box, C::kShortcutCommand, &handled);
    EXPECT_EQ(request.Calls().size(), 1u);
    EXPECT_EQ(box->m_hWnd, nullptr);
    // The answer 0 allowed the move, but after the request the box must stop at once: it neither
    // edits its list nor notifies the parent.
    EXPECT_EQ(box->Items().size(), 5u) << "nothing removed from a box that is gone";
    EXPECT_TRUE(notes.Take().empty());
    box->Release();
}

// ---------------------------------------------------------------------------
// The animated shortcut move without a drag-image class

TEST_F(AppBoxTest, AnAnimatedMoveWithoutADragObjectKeepsTheItemAndAsksNothing) {
    // The plain fixture registers no drag object class, so the box cannot create its image.
    C* box = FiveItems();
    ASSERT_TRUE(box);
    ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnEdit", Int(1)); }), S_OK);
    Notifications notes(host());
    testsupport::MessageSpy request(host(), C::kShortcutRequest, 0);
    const POINT button = At(box, 2, C::kButtonX + 9, C::kButtonY + 9);
    Press(box, button);
    Release(box, button);
    // The image comes before the question. If it cannot be made, the parent is not asked, and so
    // it cannot agree to a move that will not happen.
    EXPECT_TRUE(request.Calls().empty());
    EXPECT_EQ(Ids(box).size(), 5u);
    EXPECT_EQ(box->ShortcutPendingId(), -1);
    // The kind is already set when the image fails, so it cannot serve as a sign that a move is
    // running; the pending id of -1 tells that.
    EXPECT_EQ(box->DragSourceKind(), 2);
    // A tick with no pending item must do nothing and report nothing.
    ShortcutTick(box);
    EXPECT_TRUE(notes.Take().empty());
}

}  // namespace
