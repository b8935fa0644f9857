// The list box's drag reorder, driven as a user drives it: the real cursor
// moves (SetCursorPos) in step with the mouse messages the box gets. The
// drop rule as a table of releases, the item's data travelling with it,
// the insert mark, a drop on another box, a box without dragging, and the
// GDI objects of many drags.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common_drag_object.h"
#include "list_box_test_support.h"
#include "support/gdi_counter.h"

namespace {

using lbtest::C;
using lbtest::ItemRect;
using lbtest::ListBoxTest;
using testsupport::Bag;
using testsupport::Bool;

constexpr int kItems = 8;
constexpr COLORREF kMark = RGB(200, 0, 0);

POINT ToScreen(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
}

class ListBoxDrag : public ListBoxTest {
protected:
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CCommonDragObject>()};
    }
    void SetUp() override {
        ListBoxTest::SetUp();
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
    }

    C* DragBox(const RECT& rc, bool enableDrag = true) {
        C* box = MakeBox(rc, kItems, [&](Bag& b) {
            b.Set(L"EnableDrag", Bool(enableDrag)).Set(L"NoIntergalHeight", Bool(true));
        });
        if (box) box->m_clrText = kMark;
        return box;
    }

    // The mouse over `box` (which has the capture while it drags) at a
    // point given in the client coordinates of `over`.
    static void Send(C* box, UINT msg, WPARAM keys, HWND over, POINT client) {
        const POINT screen = ToScreen(over, client);
        SetCursorPos(screen.x, screen.y);
        POINT inBox = screen;
        ScreenToClient(box->m_hWnd, &inBox);
        SendMessageW(box->m_hWnd, msg, keys, MAKELPARAM(inBox.x, inBox.y));
    }
    // Presses on item `from`, moves past the drag threshold inside it, then
    // to `to` (twice: the first move over a box enters it, the second is
    // the move over it).
    static void DragTo(C* box, int from, HWND over, POINT to) {
        const RECT item = ItemRect(box->m_hWnd, from);
        const POINT press{item.left + 20, item.top + 4};
        Send(box, WM_LBUTTONDOWN, MK_LBUTTON, box->m_hWnd, press);
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, box->m_hWnd, POINT{press.x, press.y + 8});
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, over, to);
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, over, to);
    }
    static void ReleaseAt(C* box, HWND over, POINT to) { Send(box, WM_LBUTTONUP, 0, over, to); }
};

// Where in the box a release lands.
POINT UpperPart(HWND box, int index) {
    const RECT r = ItemRect(box, index);
    return POINT{r.left + 30, r.top + 2};
}
POINT LowerThird(HWND box, int index) {
    const RECT r = ItemRect(box, index);
    return POINT{r.left + 30, r.bottom - 3};
}
POINT BelowTheLast(HWND box) {
    const RECT r = ItemRect(box, kItems - 1);
    return POINT{r.left + 30, r.bottom + 10};
}

// The items' original positions after moving source to before target.
std::vector<int> Moved(int source, int target) {
    std::vector<int> order;
    for (int i = 0; i < kItems; ++i) order.push_back(i);
    if (target == source || target == source + 1) return order;
    order.erase(order.begin() + source);
    order.insert(order.begin() + (target > source ? target - 1 : target), source);
    return order;
}

TEST_F(ListBoxDrag, AReleaseMovesTheItemByTheTwoThirdsRuleWithItsData) {
    struct Case {
        const char* what;
        int source;
        POINT (*where)(HWND, int);
        int over;
        int target;  // the drop index
        int selected;
    } cases[] = {
        {"upper two thirds of item 5", 2, UpperPart, 5, 5, 4},
        {"lower third of item 5", 2, LowerThird, 5, 6, 5},
        {"upper two thirds of itself", 2, UpperPart, 2, 2, 2},
        {"upper two thirds of the item below", 2, UpperPart, 3, 3, 2},
        {"lower third of the item above", 5, LowerThird, 4, 5, 5},
        {"upwards, upper two thirds of item 1", 5, UpperPart, 1, 1, 1},
        {"below the last item", 2, nullptr, 0, kItems, kItems - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C* box = DragBox({10, 10, 210, 250});
        ASSERT_TRUE(box);
        HWND hwnd = box->m_hWnd;
        const POINT to = c.where ? c.where(hwnd, c.over) : BelowTheLast(hwnd);
        DragTo(box, c.source, hwnd, to);
        EXPECT_TRUE(box->IsDragging());
        EXPECT_EQ(box->DragSourceIndex(), c.source);
        EXPECT_EQ(box->DropIndex(), c.target);
        ReleaseAt(box, hwnd, to);
        EXPECT_FALSE(box->IsDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(box->DropIndex(), -1);
        EXPECT_EQ(box->DragSourceIndex(), -1);

        const std::vector<int> order = Moved(c.source, c.target);
        std::vector<std::wstring> texts;
        std::vector<LRESULT> data;
        for (int i : order) {
            texts.push_back(L"Item " + std::to_wstring(i));
            data.push_back(100 + i);
        }
        EXPECT_EQ(lbtest::Texts(hwnd), texts);
        EXPECT_EQ(lbtest::Data(hwnd), data) << "the data travels with the text";
        EXPECT_EQ(SendMessageW(hwnd, LB_GETCURSEL, 0, 0), c.selected);
        Destroy(box);
    }
}

// In a box whose items have heights of their own the height travels too.
TEST_F(ListBoxDrag, AnItemsOwnHeightTravelsWithIt) {
    C* box = MakeBox({10, 10, 210, 250}, kItems, [](Bag& b) {
        b.Set(L"EnableDrag", Bool(true)).Set(L"OwnerDrawVariable", Bool(true)).Set(L"HasStrings", Bool(true));
    });
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    box->SetItemHeight(1, 30);
    ASSERT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 1, 0), 30);
    ASSERT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 4, 0), C::kDefaultItemHeight);
    // No paint runs during the drag, so no height is brought back meanwhile.
    const POINT to = LowerThird(hwnd, 4);
    DragTo(box, 1, hwnd, to);
    ReleaseAt(box, hwnd, to);
    EXPECT_EQ(lbtest::TextOf(hwnd, 4), L"Item 1");
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMDATA, 4, 0), 101);
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 4, 0), 30);
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 1, 0), C::kDefaultItemHeight);
}

TEST_F(ListBoxDrag, TheInsertMarkIsOnePixelInTheTextColourAtTheDropPlace) {
    C* box = DragBox({10, 10, 210, 250});
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    const POINT over5 = UpperPart(hwnd, 5);
    DragTo(box, 2, hwnd, over5);
    ASSERT_EQ(box->DropIndex(), 5);
    // The index change repaints the box; the next move draws the mark.
    UpdateWindow(hwnd);
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, over5);
    const RECT item = ItemRect(hwnd, 5);
    {
        const WTL::CClientDC dc(hwnd);
        EXPECT_EQ(GetPixel(dc, item.left + 10, item.top + 1), kMark);
        EXPECT_EQ(GetPixel(dc, item.right - 6, item.top + 1), kMark);
        EXPECT_NE(GetPixel(dc, item.left + 4, item.top + 1), kMark) << "inset 5 pixels";
        EXPECT_NE(GetPixel(dc, item.right - 5, item.top + 1), kMark);
        EXPECT_NE(GetPixel(dc, item.left + 10, item.top + 2), kMark) << "one pixel high";
        EXPECT_NE(GetPixel(dc, item.left + 10, item.top), kMark);
    }
    // After the last item: at the bottom of the last one.
    const POINT below = BelowTheLast(hwnd);
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, below);
    ASSERT_EQ(box->DropIndex(), kItems);
    UpdateWindow(hwnd);
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, below);
    const RECT last = ItemRect(hwnd, kItems - 1);
    {
        const WTL::CClientDC dc(hwnd);
        EXPECT_EQ(GetPixel(dc, last.left + 10, last.bottom - 2), kMark);
        EXPECT_NE(GetPixel(dc, last.left + 10, last.bottom - 1), kMark);
        EXPECT_NE(GetPixel(dc, item.left + 10, item.top + 1), kMark) << "the repaint took the earlier mark";
    }
    ReleaseAt(box, hwnd, below);
}

TEST_F(ListBoxDrag, ADropOnAnotherListBoxMovesNothingInEither) {
    C* a = DragBox({10, 10, 160, 250});
    C* b = DragBox({200, 10, 350, 250});
    ASSERT_TRUE(a && b);
    const POINT over = UpperPart(b->m_hWnd, 5);
    DragTo(a, 2, b->m_hWnd, over);
    EXPECT_TRUE(a->IsDragging());
    EXPECT_EQ(b->DropIndex(), 5);
    EXPECT_EQ(a->DropIndex(), -1) << "the pointer left the source";
    ReleaseAt(a, b->m_hWnd, over);
    EXPECT_EQ(b->DropIndex(), -1);
    EXPECT_EQ(lbtest::Texts(a->m_hWnd), lbtest::Texts(b->m_hWnd));
    EXPECT_EQ(lbtest::Data(a->m_hWnd), lbtest::Data(b->m_hWnd));
    EXPECT_EQ(lbtest::TextOf(a->m_hWnd, 2), L"Item 2");
    EXPECT_EQ(lbtest::TextOf(b->m_hWnd, 4), L"Item 4");
}

TEST_F(ListBoxDrag, WithoutEnableDragPressesMovesAndReleasesAreAPlainListBoxs) {
    C* box = DragBox({10, 10, 210, 250}, false);
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    testsupport::MessageSpy redraw(hwnd, WM_SETREDRAW);
    DragTo(box, 2, hwnd, UpperPart(hwnd, 5));
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(box->GetDragObject(), nullptr);
    EXPECT_EQ(SendMessageW(hwnd, LB_GETCURSEL, 0, 0), 2) << "the press selected as the control does";
    ASSERT_EQ(redraw.Calls().size(), 2u) << "the press runs with redraw off";
    EXPECT_EQ(redraw.Calls()[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(redraw.Calls()[1].wParam, WPARAM(TRUE));
    ReleaseAt(box, hwnd, UpperPart(hwnd, 5));
    EXPECT_EQ(box->DropIndex(), -1);
    EXPECT_EQ(lbtest::TextOf(hwnd, 2), L"Item 2");
    EXPECT_EQ(lbtest::TextOf(hwnd, 5), L"Item 5");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxDrag, ADragStartsOnlyPastTheThresholdAndOverTheSelectedItem) {
    C* box = DragBox({10, 10, 210, 250});
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    const RECT item = ItemRect(hwnd, 3);
    const POINT press{item.left + 20, item.top + 10};
    Send(box, WM_LBUTTONDOWN, MK_LBUTTON, hwnd, press);
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, POINT{press.x + 1, press.y + 1});
    EXPECT_FALSE(box->IsDragging()) << "inside the drag rectangle";
    // Past the threshold but off the selected item: no drag either.
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, UpperPart(hwnd, 6));
    EXPECT_FALSE(box->IsDragging());
    Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, POINT{press.x, press.y + 6});
    EXPECT_TRUE(box->IsDragging());
    ReleaseAt(box, hwnd, POINT{press.x, press.y + 6});
    EXPECT_EQ(lbtest::TextOf(hwnd, 3), L"Item 3");
}

TEST_F(ListBoxDrag, ManyDragsLeaveNoGdiObjectsBehind) {
    C* box = DragBox({10, 10, 210, 250});
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    const auto once = [&] {
        const POINT to = LowerThird(hwnd, 3);
        DragTo(box, 0, hwnd, to);
        UpdateWindow(hwnd);
        Send(box, WM_MOUSEMOVE, MK_LBUTTON, hwnd, to);
        ReleaseAt(box, hwnd, to);
        testsupport::PumpPending();
    };
    once();
    testsupport::GdiObjectCounter gdi;
    // The counter's own warm-up gives back a cached system DC (and its
    // region) that the next drag window takes again: count from there.
    once();
    gdi.Reset();
    for (int i = 0; i < 100; ++i) once();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    // Each drag moved the first item down three places.
    EXPECT_EQ(lbtest::Texts(hwnd).size(), size_t(kItems));
}

// The drag image: a copy of the dragged item's pixels, owned by the caller.
TEST_F(ListBoxDrag, TheDragImageIsTheItemsPixels) {
    C* box = DragBox({10, 10, 210, 250});
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    EXPECT_EQ(box->CreateDragImage(), nullptr) << "nothing dragged";
    const POINT to = UpperPart(hwnd, 5);
    DragTo(box, 2, hwnd, to);
    HBITMAP image = box->CreateDragImage();
    ASSERT_TRUE(image);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(image, sizeof(bm), &bm));
    const RECT item = ItemRect(hwnd, 2);
    EXPECT_EQ(bm.bmWidth, item.right - item.left);
    EXPECT_EQ(bm.bmHeight, item.bottom - item.top);
    DeleteObject(image);
    ReleaseAt(box, hwnd, to);
}

}  // namespace
