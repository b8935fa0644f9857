// The application-centre box driven with the real cursor: the drag
// reorder (start threshold, drag image, the drop rule as a table, the
// marker, leaving the box, losing the capture, the hit test under the drag
// window), the animated shortcut move with its drag image, the context
// menu, and the GDI objects and windows of many drags and moves.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_box_test_support.h"
#include "core/common_drag_object.h"
#include "core/ui_helpers.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"
#include "vuruzo/Vuruzo.h"

namespace {

using abtest::AppBoxTest;
using abtest::C;
using abtest::Notifications;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::CapturePrintClient;
using testsupport::Int;
using testsupport::SendMouseAt;
using testsupport::SolidImage;

// Each solid colour stands for one thing in the pixel checks, so a single GetPixel tells what was
// drawn. kFill is the background handed to CapturePrintClient, and a pixel that still has it was
// left unpainted by the box.
constexpr COLORREF kIcon = RGB(0, 0, 255);
constexpr COLORREF kMarker = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

RECT WindowRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Gives null while the box holds no drag object. A test that wants to see the window disappear
// must keep this handle from before the end of the drag, because afterwards there is no object
// left to ask.
HWND DragWindow(C* box) {
    IUIDragObject* object = box->GetDragObject();
    return object ? object->GetDragWindow() : nullptr;
}

// Fixture for everything that puts a drag image on the screen. DragTo and ReleaseAt drive the
// mouse reorder, ClickEditButton starts the animated move, and the tests then advance that move
// with ShortcutTick instead of waiting for a timer.
class AppBoxDrag : public AppBoxTest {
protected:
    // The box can show a drag image only if this class is registered. Without it an edit-button
    // click keeps the item and does not even ask the parent, as the last test of
    // app_box_input_test.cpp shows.
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CCommonDragObject>()};
    }
    void SetUp() override {
        AppBoxTest::SetUp();
        // These tests depend on which window lies under the cursor, so the host is raised above
        // ordinary windows of the desktop. Its place and size stay as the base SetUp made them,
        // and that SetUp has to run first because it supplies host().
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
    }

    // The message goes to the box whichever window the point belongs to, and `p` is in client
    // coordinates of `over`. This is what mouse capture does: the box keeps hearing about a cursor
    // that is already over another window.
    static void Send(C* box, UINT msg, WPARAM keys, HWND over, POINT p) {
        SendMouseAt(box->m_hWnd, msg, keys, over, p);
    }
    // Presses on an item, moves past the threshold inside it (the drag
    // starts), then twice to `to` of `over` (the first enters the box, the
    // second is a move over it).
    static void DragTo(C* box, int from, HWND over, POINT to) {
        const POINT press = At(box, from);
        Send(box, WM_LBUTTONDOWN, MK_LBUTTON, box->m_hWnd, press);
        // Four pixels each way give 16 + 16 = 32 squared pixels, well past the ten that start a
        // drag, while the cursor is still over the item that was pressed.
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, box->m_hWnd, POINT{press.x + 4, press.y + 4});
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, over, to);
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, over, to);
    }
    static void DragTo(C* box, int from, POINT to) { DragTo(box, from, box->m_hWnd, to); }
    // The key state is 0 because the left button no longer counts as down in a WM_LBUTTONUP.
    static void ReleaseAt(C* box, HWND over, POINT to) { Send(box, WM_LBUTTONUP, 0, over, to); }
    static void ReleaseAt(C* box, POINT to) { ReleaseAt(box, box->m_hWnd, to); }

    // Edit mode, and a parent that lets every item go to `target`.
    C* EditBox(const RECT& rc = {0, 0, 200, 200}) {
        // Sets up the mode alone; the answer to the shortcut request comes from a ShortcutParent
        // or MessageSpy that each test creates for itself. A null box is passed through for the
        // caller's ASSERT_TRUE.
        C* box = FiveItems(nullptr, rc);
        if (box) {
            // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
            // that returns void.
            EXPECT_EQ(Run(box, C::kCmdSetMode, [](Bag& b) { b.Set(L"bSetOnEdit", Int(1)); }), S_OK);
        }
        return box;
    }
    // The centre of the button, with the button's offset taken from the item's origin like every
    // other offset given to At.
    static POINT EditButton(C* box, int position) {
        return At(box, position, C::kButtonX + C::kButtonSize / 2, C::kButtonY + C::kButtonSize / 2);
    }
    // Clicks the edit button; the ticks of the move are the test's own
    // (WM_TIMER sent), so the window's timer, which pumping the queue
    // would run, is stopped.
    static void ClickEditButton(C* box, int position) {
        Press(box, EditButton(box, position));
        Release(box, EditButton(box, position));
        // The release may have run a parent handler that destroyed the box, so the window is
        // checked before its timer is touched. The C++ object must still be alive here, which is
        // why such a test takes its own reference first.
        if (IsWindow(box->m_hWnd)) KillTimer(box->m_hWnd, C::kShortcutTimer);
    }
};

// A parent window answering the shortcut request with `answer`, writing
// `target` when it lets the item go.
struct ShortcutParent {
    // The lambda holds `this`, so the object must stay where it was built and must not be copied.
    // It is handed to `spy` before `answer` and `target` are initialised, which works because it
    // reads them only when a request arrives. Inside it `this->` is needed to reach the members
    // past the parameters of the same names.
    ShortcutParent(HWND parent, LRESULT answer, RECT target)
        : spy(parent, C::kShortcutRequest, answer, [this](WPARAM w, LPARAM) {
              // WPARAM carries a pointer to the sender's rectangle, used as an output. It is
              // written only with the answer 0; on a refusal the sender's rectangle stays as it
              // was.
              if (this->answer == 0) *reinterpret_cast<RECT*>(w) = this->target;
          }),
          answer(answer),
          target(target) {}
    testsupport::MessageSpy spy;
    LRESULT answer;
    RECT target;
};

// ---------------------------------------------------------------------------
// Drag reorder

TEST_F(AppBoxDrag, ADragStartsFromTenSquaredPixelsOverThePressedItem) {
    // The sum of the squares decides, in any direction: (3, 0) and (0, -3) give 9 and stay a
    // press, (3, 1) and (-1, 3) give 9 + 1 = 10 and become a drag.
    struct Case {
        int dx, dy;
        bool drags;
    } cases[] = {{3, 0, false}, {0, -3, false}, {3, 1, true}, {-1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        C* box = FiveItems();
        ASSERT_TRUE(box);
        const POINT press = At(box, 2);
        Send(box, WM_LBUTTONDOWN, MK_LBUTTON, box->m_hWnd, press);
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, box->m_hWnd, POINT{press.x + c.dx, press.y + c.dy});
        EXPECT_EQ(box->IsDragging(), c.drags);
        // Starting the drag clears the pressed item, so one gesture is either a click in progress
        // or a drag, not both.
        EXPECT_EQ(box->PressedIndex(), c.drags ? 0 : 2);
        if (c.drags) {
            EXPECT_EQ(box->DragSourceIndex(), 2);
            EXPECT_EQ(box->DragSourceKind(), 1);
            EXPECT_EQ(GetCapture(), box->m_hWnd);
            // ASSERT, since the size checks below would measure nothing without a window.
            ASSERT_TRUE(IsWindow(DragWindow(box)));
            const RECT rc = WindowRect(DragWindow(box));
            EXPECT_EQ(rc.right - rc.left, C::kCellWidth);
            EXPECT_EQ(rc.bottom - rc.top, C::kCellHeight);
        }
        // Releasing within the pressed item leaves the order alone in both outcomes: a short press
        // never became a drag, and a drag dropped on its own place moves nothing.
        ReleaseAt(box, POINT{press.x + c.dx, press.y + c.dy});
        EXPECT_FALSE(box->IsDragging());
        EXPECT_EQ(box->GetDragObject(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 102, 103, 104}));
        Destroy(box);
    }
}

TEST_F(AppBoxDrag, TheDragImageIsTheItemOnWhite) {
    SolidImage icon(L"abd_icon", 44, 44, kIcon);
    ASSERT_TRUE(icon.Saved());
    C* box = FiveItems([&](Bag& b) { b.Set(L"strImage", Bstr(icon.Path())); });
    ASSERT_TRUE(box);
    // Asked before any drag, the call must return null and not a blank bitmap; only once DragTo
    // has set a source item is there something to draw.
    EXPECT_EQ(box->CreateDragImage(), nullptr) << "nothing dragged";
    DragTo(box, 2, At(box, 2));
    // Each call makes a bitmap that the test then owns and has to delete.
    HBITMAP image = box->CreateDragImage();
    ASSERT_TRUE(image);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(image, sizeof(bm), &bm));
    // 58 is the 44 pixel icon with 7 pixels on either side.
    EXPECT_EQ(bm.bmWidth, 58);
    EXPECT_EQ(bm.bmHeight, 76);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(dc, 0, 0), white);
    EXPECT_EQ(GetPixel(dc, 57, 75), white);
    EXPECT_EQ(GetPixel(dc, 6, 20), white);
    // A 44 pixel icon starting at 7 covers 7 to 50, so 6 and 51 are the first white pixels beside
    // it and 50 is its last.
    EXPECT_EQ(GetPixel(dc, 7, 7), kIcon) << "the icon at (7, 7)";
    EXPECT_EQ(GetPixel(dc, 50, 50), kIcon);
    EXPECT_EQ(GetPixel(dc, 51, 20), white) << "44 wide";
    int title = 0;
    // Counts the pixels that differ from white below the icon instead of comparing shapes, so the
    // check holds whatever font and smoothing draw the title.
    for (int y = 54; y < 70; ++y)
        for (int x = 2; x < 56; ++x) title += GetPixel(dc, x, y) != white;
    EXPECT_GT(title, 0) << "the title under the icon";
    // The bitmap has to leave the DC before DeleteObject, because GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(image);
    ReleaseAt(box, At(box, 2));
}

TEST_F(AppBoxDrag, TheDropRuleOnFiveItems) {
    // `insert` is the 1-based position the item would go in front of, counted while it is still in
    // the list; 6 means after the fifth. Once the source is taken out, later positions slide down
    // by one. So the 3rd item dropped at 6 lands at 5, and the 2nd dropped at 5 lands at 4, while
    // the 5th dropped at 1 stays at 1. Inserting at 3 or 4 with source 3 would change nothing.
    struct Case {
        const char* what;
        int source;
        // A function pointer instead of a point, because the place can be worked out only once the
        // case's own box exists. The lambdas capture nothing, so they convert to it.
        POINT (*to)(C*);
        int insert;  // while dragging
        POINT marker;
        std::vector<long> order;
        // The position reported with the notification, or -1 when the item ends where it was.
        LPARAM landed;
    } cases[] = {
        {"3rd on the right half of the 5th", 3, [](C* b) { return At(b, 5, 40); }, 6, {132, 80},
         {100, 101, 103, 104, 102}, 5},
        {"3rd on its own left half", 3, [](C* b) { return At(b, 3, 2); }, 3, {132, 0}, {100, 101, 102, 103, 104}, -1},
        {"3rd on the right half of the 2nd", 3, [](C* b) { return At(b, 2, 40); }, 3, {132, 0},
         {100, 101, 102, 103, 104}, -1},
        {"1st below the last row", 1, [](C*) { return POINT{100, 180}; }, 6, {132, 80}, {101, 102, 103, 104, 100}, 5},
        {"1st in the empty sixth cell", 1, [](C* b) { return At(b, 6); }, 6, {132, 80},
         {101, 102, 103, 104, 100}, 5},
        {"5th on the left half of the 1st", 5, [](C* b) { return At(b, 1, 2); }, 1, {8, 0},
         {104, 100, 101, 102, 103}, 1},
        {"2nd on the left half of the 5th", 2, [](C* b) { return At(b, 5, 2); }, 5, {68, 80},
         {100, 102, 103, 101, 104}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C* box = FiveItems();
        ASSERT_TRUE(box);
        Notifications notes(host());
        const POINT to = c.to(box);
        DragTo(box, c.source, to);
        ASSERT_TRUE(box->IsDragging());
        // These are read before the release, because the drop resets the insert position to -1.
        EXPECT_EQ(box->InsertPosition(), c.insert);
        EXPECT_TRUE(box->MarkerFlag());
        EXPECT_EQ(box->MarkerPoint().x, c.marker.x);
        EXPECT_EQ(box->MarkerPoint().y, c.marker.y);
        ReleaseAt(box, to);
        EXPECT_FALSE(box->IsDragging());
        EXPECT_EQ(box->InsertPosition(), -1);
        EXPECT_EQ(Ids(box), c.order);
        const auto posted = notes.Take();
        // A drop inside the box is reported exactly once even if the order is unchanged; the
        // parent has to look at lParam to tell the two apart.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].code, C::kNotifyDropped);
        EXPECT_EQ(posted[0].id, static_cast<WORD>(GetDlgCtrlID(box->m_hWnd)));
        EXPECT_EQ(posted[0].lParam, c.landed);
        // The next case makes a new box in the same place, so this one must be gone before the
        // cursor is used again.
        Destroy(box);
    }
}

TEST_F(AppBoxDrag, TheMarkerIsDrawnTenByFiftyTwoWhileDragging) {
    // The image has exactly the size that the marker is drawn in, so the pixel count further down
    // would also reveal any scaling.
    SolidImage mid(L"abd_mid", 10, 52, kMarker);
    ASSERT_TRUE(mid.Saved());
    C* box = FiveItems();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"MidLinelImage", Bstr(mid.Path())), S_OK);
    DragTo(box, 3, At(box, 1, 40));  // after the first item: marker at (68, 0)
    ASSERT_EQ(box->InsertPosition(), 2);
    const auto shot = CapturePrintClient(box->m_hWnd, PRF_CLIENT, kFill);
    // The marker is centred on its point across and starts 5 pixels below it: x runs from 68 - 5 =
    // 63 to 72, and y from 0 + 5 = 5 to 56. The four kFill checks sit one pixel outside each edge.
    EXPECT_EQ(shot.At(63, 5), kMarker);
    EXPECT_EQ(shot.At(72, 56), kMarker);
    EXPECT_EQ(shot.At(62, 30), kFill);
    EXPECT_EQ(shot.At(73, 30), kFill);
    EXPECT_EQ(shot.At(67, 4), kFill);
    EXPECT_EQ(shot.At(67, 57), kFill);
    // With the edges known, the exact total of 520 pixels shows that the marker is whole and that
    // there is no second one elsewhere.
    EXPECT_EQ(shot.Count(kMarker), 10 * 52);
    EXPECT_FALSE(box->MarkerFlag()) << "the paint took it";
    ReleaseAt(box, At(box, 1, 40));
}

TEST_F(AppBoxDrag, LeavingTheBoxAndReleasingOutsideMovesNothingAndPostsNothing) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    Notifications notes(host());
    DragTo(box, 3, At(box, 5, 40));
    // The drag first has a valid drop place, so the -1 after leaving shows that it was cleared and
    // not merely never set.
    ASSERT_EQ(box->InsertPosition(), 6);
    const POINT outside{300, 250};  // the host, beside the box
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, host(), outside);
    EXPECT_EQ(box->InsertPosition(), -1);
    EXPECT_FALSE(box->MarkerFlag());
    // A release outside posts nothing at all, unlike a drop on the item's own place, which posts
    // kNotifyDropped with -1.
    ReleaseAt(box, host(), outside);
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 102, 103, 104}));
    EXPECT_TRUE(notes.Take().empty());
}

TEST_F(AppBoxDrag, LosingTheCaptureEndsTheDragWithoutAMove) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    Notifications notes(host());
    DragTo(box, 3, At(box, 5, 40));
    ASSERT_TRUE(box->IsDragging());
    const HWND dragWindow = DragWindow(box);
    // Windows sends WM_CAPTURECHANGED to the old owner from inside SetCapture, so the drag is
    // already over when the call returns and needs no message pump.
    SetCapture(host());
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(box->GetDragObject(), nullptr);
    EXPECT_FALSE(IsWindow(dragWindow));
    EXPECT_EQ(box->InsertPosition(), -1);
    // The host took the capture for this test alone; it is given back so that later mouse input is
    // not routed to it.
    ReleaseCapture();
    // The release that follows is the box's no more.
    ReleaseAt(box, At(box, 5, 40));
    EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 102, 103, 104}));
    // Accepts silence as well as a notification, provided that it says nothing moved. The exact
    // count of the drop table is deliberately not required here.
    for (const auto& note : notes.Take()) {
        EXPECT_EQ(note.code, C::kNotifyDropped);
        EXPECT_EQ(note.lParam, -1) << "nothing moved";
    }
}

TEST_F(AppBoxDrag, UnderTheDragWindowTheBoxStillClaimsThePoint) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    DragTo(box, 2, At(box, 2, 30, 30));
    const HWND dragWindow = DragWindow(box);
    ASSERT_TRUE(IsWindow(dragWindow));
    POINT cursor{};
    GetCursorPos(&cursor);
    const RECT image = WindowRect(dragWindow);
    // Without this the next checks could pass simply because the image lay somewhere else.
    ASSERT_TRUE(PtInRect(&image, cursor)) << "the drag window is under the cursor";
    // The system's own hit test has to look through the drag window. If it found that window
    // instead, the box would stop being the window under the point in the middle of its own drag.
    EXPECT_EQ(WindowFromPoint(cursor), box->m_hWnd);
    IUIDropTarget* target = nullptr;
    // QueryInterface hands out a reference, which the Release below gives back.
    ASSERT_EQ(box->QueryInterface(UIID_DropTarget, reinterpret_cast<void**>(&target)), S_OK);
    VARIANT_BOOL inside = VARIANT_FALSE;
    EXPECT_EQ(target->HitTestScreenPoint(cursor, &inside), S_OK);
    EXPECT_EQ(inside, VARIANT_TRUE);
    target->Release();
    ReleaseAt(box, At(box, 2, 30, 30));
}

// ---------------------------------------------------------------------------
// The animated shortcut move

TEST_F(AppBoxDrag, TheImageTravelsInFiveStepsRestsThreeTicksThenTheMoveEnds) {
    C* box = EditBox();
    ASSERT_TRUE(box);
    Notifications notes(host());
    // 116 by 152 against a cell of 58 by 76, so size and position both change on the way. The
    // rectangle is in screen coordinates, as it is compared with window rectangles.
    const RECT target{300, 200, 416, 352};  // twice the size
    ShortcutParent parentWindow(host(), 0, target);
    const POINT o = box->IconOrigin(2);
    // Taken before the click, because the item leaves the list at once and position 2 then belongs
    // to its neighbour.
    const POINT start = testsupport::ScreenPoint(box->m_hWnd, o);
    ClickEditButton(box, 2);
    ASSERT_EQ(parentWindow.spy.Calls().size(), 1u);
    EXPECT_EQ(parentWindow.spy.Calls()[0].lParam, reinterpret_cast<LPARAM>(box->m_hWnd));
    EXPECT_EQ(Ids(box), (std::vector<long>{100, 102, 103, 104})) << "out of the list at once";
    EXPECT_EQ(box->ShortcutPendingId(), 101);
    // Kind 2 marks the animated move, where a drag with the mouse has kind 1.
    EXPECT_EQ(box->DragSourceKind(), 2);
    const HWND image = DragWindow(box);
    ASSERT_TRUE(IsWindow(image));
    RECT rc = WindowRect(image);
    EXPECT_EQ(rc.left, start.x);
    EXPECT_EQ(rc.top, start.y);
    EXPECT_EQ(rc.right - rc.left, C::kCellWidth);
    EXPECT_EQ(rc.bottom - rc.top, C::kCellHeight);

    // Multiplies before dividing, so the fifth step hits the target exactly. The steps between are
    // cut to whole pixels: the width goes 58, 69, 81, 92, 104, 116.
    const auto between = [](long from, long to, int step) { return from + (to - from) * step / 5; };
    for (int tick = 1; tick <= 7; ++tick) {
        SCOPED_TRACE(tick);
        ShortcutTick(box);
        rc = WindowRect(image);
        // The first tick still shows step 0, the start. Tick 6 is the first at the target, tick 7
        // keeps the image there, and the eighth, sent after the loop, ends the move.
        const int step = tick <= 5 ? tick - 1 : 5;
        EXPECT_EQ(rc.left, between(start.x, target.left, step));
        EXPECT_EQ(rc.top, between(start.y, target.top, step));
        EXPECT_EQ(rc.right - rc.left, between(C::kCellWidth, target.right - target.left, step));
        EXPECT_EQ(rc.bottom - rc.top, between(C::kCellHeight, target.bottom - target.top, step));
        EXPECT_TRUE(notes.Take().empty());
    }
    ShortcutTick(box);
    const auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyMovedOut);
    // Here lParam is the item's id, whereas kNotifyDropped carries a position.
    EXPECT_EQ(posted[0].lParam, 101);
    EXPECT_FALSE(IsWindow(image));
    EXPECT_EQ(box->GetDragObject(), nullptr);
    EXPECT_EQ(box->ShortcutPendingId(), -1);
    // One tick too many must be harmless and must not report the same item again.
    ShortcutTick(box);
    EXPECT_TRUE(notes.Take().empty());
}

TEST_F(AppBoxDrag, ARefusalEndsTheImageAndKeepsTheItem) {
    C* box = EditBox();
    ASSERT_TRUE(box);
    Notifications notes(host());
    ShortcutParent parentWindow(host(), 1, RECT{});
    // Counted with the box already present, so an equal number after the click means that the
    // image window was destroyed.
    const int windows = testsupport::CountThreadWindows();
    ClickEditButton(box, 4);
    ASSERT_EQ(parentWindow.spy.Calls().size(), 1u);
    EXPECT_EQ(box->GetDragObject(), nullptr);
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    EXPECT_EQ(box->ShortcutPendingId(), -1);
    EXPECT_EQ(Ids(box).size(), 5u);
    // Ten ticks are more than the eight of a full move, so a move left running by mistake would
    // have reported itself by now.
    for (int i = 0; i < 10; ++i) ShortcutTick(box);
    EXPECT_TRUE(notes.Take().empty());
}

TEST_F(AppBoxDrag, DestroyingTheBoxMidMovePostsTheMoveAtOnce) {
    C* box = EditBox();
    ASSERT_TRUE(box);
    Notifications notes(host());
    ShortcutParent parentWindow(host(), 0, RECT{300, 200, 358, 276});
    ClickEditButton(box, 5);
    const HWND image = DragWindow(box);
    ASSERT_TRUE(IsWindow(image));
    ShortcutTick(box);
    ShortcutTick(box);
    // After two of the eight ticks the item is already out of the list but not yet reported. The
    // notification has to come from the destruction, or the parent would never hear of item 104.
    Destroy(box);
    EXPECT_FALSE(IsWindow(image)) << "the drag window goes with the box";
    const auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyMovedOut);
    EXPECT_EQ(posted[0].lParam, 104);
}

TEST_F(AppBoxDrag, AParentThatDestroysTheBoxWhenAskedGetsNoMoveAndKeepsNoImage) {
    C* box = EditBox();
    ASSERT_TRUE(box);
    // The handler below destroys the box in the middle of its own mouse release. This reference
    // keeps the object readable for the checks, and the Release at the end gives it back.
    Take(box);
    Notifications notes(host());
    const int windows = testsupport::CountThreadWindows();
    testsupport::MessageSpy request(host(), C::kShortcutRequest, 0, [&](WPARAM, LPARAM) { box->DestroyComponent(); });
    ClickEditButton(box, 2);
    ASSERT_EQ(request.Calls().size(), 1u);
    // The answer was 0, so the item was free to go, yet no move starts: after the request returns,
    // the box has to notice that its window is gone.
    EXPECT_EQ(box->GetDragObject(), nullptr);
    EXPECT_EQ(testsupport::CountThreadWindows(), windows - 2) << "the box and its tooltip; no drag window";
    EXPECT_TRUE(notes.Take().empty());
    box->Release();
}

TEST_F(AppBoxDrag, TwoBoxesMovingAtOnceEachTakeTheirEightTicks) {
    C* a = EditBox({0, 0, 200, 200});
    // Beside the first box, not over it, with the same five ids. Taking item 100 from one and 102
    // from the other lets the notifications be told apart.
    C* b = EditBox({200, 0, 400, 200});
    ASSERT_TRUE(a && b);
    Notifications notes(host());
    ShortcutParent parentWindow(host(), 0, RECT{300, 200, 358, 276});
    ClickEditButton(a, 1);
    ClickEditButton(b, 3);
    ASSERT_EQ(a->ShortcutPendingId(), 100);
    ASSERT_EQ(b->ShortcutPendingId(), 102);
    // The ticks alternate, so a step counter shared by the boxes would reach its end after about
    // four rounds.
    for (int round = 1; round <= 7; ++round) {
        ShortcutTick(a);
        ShortcutTick(b);
    }
    EXPECT_TRUE(notes.Take().empty()) << "neither ends before its eighth tick";
    ShortcutTick(a);
    ShortcutTick(b);
    const auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].lParam, 100);
    EXPECT_EQ(posted[1].lParam, 102);
}

// ---------------------------------------------------------------------------
// Resources

TEST_F(AppBoxDrag, ManyDragsAndMovesLeaveNoGdiObjectsOrWindowsBehind) {
    C* box = EditBox();
    ASSERT_TRUE(box);
    ShortcutParent parentWindow(host(), 0, RECT{300, 200, 358, 276});
    // Far from 100 to 104, so an item added later never repeats an id that is still in the list.
    long nextId = 1000;
    const auto drag = [&] {
        // A fatal assertion inside the lambda leaves the lambda only; the test goes on with its
        // next step.
        ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& m) { m.Set(L"bSetOnEdit", Int(0)); }), S_OK);
        DragTo(box, 1, At(box, 3, 40));
        // Forces a paint while the drag is still running, so the GDI objects used for the marker
        // are part of the count.
        UpdateWindow(box->m_hWnd);
        ReleaseAt(box, At(box, 3, 40));
        testsupport::PumpPending();
    };
    const auto move = [&] {
        ASSERT_EQ(Run(box, C::kCmdSetMode, [](Bag& m) { m.Set(L"bSetOnEdit", Int(1)); }), S_OK);
        ClickEditButton(box, 2);
        // Eight ticks finish the move. Fewer would leave the image window alive into the next
        // round.
        for (int i = 0; i < 8; ++i) ShortcutTick(box);
        // Replaces the item that was just moved out, so each round starts with five items again
        // and positions 1 to 3 exist for the drag.
        Add(box, nextId++, L"again");
        ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
        testsupport::PumpPending();
    };
    drag();
    move();
    testsupport::GdiObjectCounter gdi;
    // The counter's own warm-up gives back a cached system DC that the next
    // drag window takes again: count from there.
    drag();
    move();
    gdi.Reset();
    const int windows = testsupport::CountThreadWindows();
    // A single object lost in each round would show as a difference of 100, too much to be taken
    // for noise.
    for (int i = 0; i < 100; ++i) {
        drag();
        move();
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    EXPECT_EQ(Ids(box).size(), 5u);
}

// ---------------------------------------------------------------------------
// The context menu

class AppBoxMenu : public AppBoxTest {
protected:
    // A menu needs more classes than the box alone, so this fixture registers all of them.
    bool RegistersWholeLibrary() const override { return true; }
    void SetUp() override {
        AppBoxTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        stack_ = core::MenuStack();
        ASSERT_NE(stack_, nullptr);
        // The stack comes from a shared accessor and may outlive a test, so it is emptied on the
        // way in as well as on the way out.
        stack_->Clear();
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then the stack may never have
        // been fetched. Menus are closed before the skin is removed and before the base fixture
        // takes the host down.
        if (stack_) {
            stack_->CloseMenus(nullptr);
            stack_->Clear();
        }
        UIApplySkin(nullptr);
        AppBoxTest::TearDown();
    }
    ISysMenuStack* stack_ = nullptr;
};

TEST_F(AppBoxMenu, TheMenuOpensAtTheCursorStaysOpenAndItsCommandMovesTheItemOut) {
    C* box = FiveItems();
    ASSERT_TRUE(box);
    Notifications notes(host());
    ShortcutParent parentWindow(host(), 0, RECT{});
    const int windows = testsupport::CountThreadWindows();
    // Position 6 is the empty cell after the five items. The answer 1 means that the press was not
    // taken, and 0 below that a menu was opened.
    EXPECT_EQ(SendMouseAt(box->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 6)), 1);
    EXPECT_EQ(stack_->GetTopMenu(), nullptr) << "no menu outside the items";
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);

    EXPECT_EQ(SendMouseAt(box->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, At(box, 3)), 0);
    // The handler has returned and the menu is still there, so the menu does not block the caller
    // and the test can drive it with plain messages.
    const HWND menu = stack_->GetTopMenu();
    ASSERT_TRUE(IsWindow(menu)) << "still open after the handler returned";
    EXPECT_TRUE(IsWindowVisible(menu));
    POINT cursor{};
    GetCursorPos(&cursor);
    const RECT rc = WindowRect(menu);
    EXPECT_EQ(rc.left, cursor.x);
    EXPECT_EQ(rc.top, cursor.y + 1) << "the menu's style opens it a pixel below the point";
    // Opening the menu does not ask the parent yet; the request goes out when the command is
    // chosen.
    EXPECT_TRUE(parentWindow.spy.Calls().empty());

    // Down selects the first entry and Return chooses it. Both are sent, not posted, so the whole
    // move has happened when the second call returns.
    SendMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(parentWindow.spy.Calls().size(), 1u);
    EXPECT_EQ(Ids(box), (std::vector<long>{100, 101, 103, 104}));
    // No ShortcutTick is needed: a move from the menu has no animation and reports the item at
    // once.
    const auto posted = notes.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, C::kNotifyMovedOut);
    EXPECT_EQ(posted[0].lParam, 102);
    EXPECT_FALSE(IsWindow(menu)) << "the chosen item closed the menu";
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
}

}  // namespace
