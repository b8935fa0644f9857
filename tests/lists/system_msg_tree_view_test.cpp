// The system-message tree: its rows as drawn (folder icons, the band of a
// selected message line, bold rows, the rows drawn for the visible count),
// the press that toggles and selects without reaching the control, the
// tooltip of cut lines fed through the message filter, the stored image
// properties, and the GDI objects of many paints.
#include <windows.h>
#include <commctrl.h>

#include <gdiplus.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/gdi_counter.h"
#include "tree_view_test_support.h"
#include "vuruzo/message_loop.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::Int;
using testsupport::MessageSpy;
using tvtest::Insert;
using tvtest::RowRect;
using tvtest::S;
using tvtest::State;
using tvtest::SystemMsgTreeTest;

// Builds small trees of folders and message lines, prints them into captures and compares pixels,
// or sends mouse messages and watches what reaches the control and the tooltip. The tree's text
// colour is set to the ink colour, so text can be found and counted by exact match. MessageTree
// fills the item handles that the tests use to locate rows, so it has to run before them. The
// tooltip tests also print the tree once before the first mouse move, because the drawn widths
// decide which lines count as cut.
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kBand = RGB(0xE9, 0xE9, 0xE9);
// Given to the trees as ItemHeight, so expected positions can be worked out: a 16-pixel icon is
// centred with (24 - 16) / 2 = 4 pixels above it.
constexpr int kRowHeight = 24;
const wchar_t* const kLong =
    L"A message line far too long for the tree's width, which ends in an ellipsis when it is drawn";

// A fully opaque pixel where the open and the closed folder differ, and
// both colours there.
struct FolderProbe {
    // -1 means that no suitable pixel was found, and the colours mean nothing then.
    int x = -1, y = -1;
    COLORREF closed = 0, open = 0;
};

// Both pixels must be opaque, because a translucent one would be blended with the background and
// could not be compared with the screen. A closed-folder image that does not load has a height of
// 0, so the loop does not run and x stays -1.
FolderProbe ProbeFolders() {
    FolderProbe probe;
    const std::wstring folder = testsupport::DefaultThemeFolder() + L"\\common\\";
    Gdiplus::Bitmap closed((folder + L"folder.png").c_str());
    Gdiplus::Bitmap open((folder + L"folder_expand.png").c_str());
    for (UINT y = 0; y < closed.GetHeight() && probe.x < 0; ++y)
        for (UINT x = 0; x < closed.GetWidth(); ++x) {
            Gdiplus::Color a, b;
            closed.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &a);
            open.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &b);
            if (a.GetA() != 255 || b.GetA() != 255 || a.GetValue() == b.GetValue()) continue;
            probe = FolderProbe{static_cast<int>(x), static_cast<int>(y), RGB(a.GetR(), a.GetG(), a.GetB()),
                                RGB(b.GetR(), b.GetG(), b.GetB())};
            // This leaves the inner loop only. The outer loop ends through its own test, since
            // probe.x is no longer negative.
            break;
        }
    return probe;
}

// Pixels of the ink colour in a rectangle.
int Ink(const Capture& shot, const RECT& area) { return shot.Count(kInk, area); }
// The leftmost column holding ink in the rows' band, or -1.
int FirstInkColumn(const Capture& shot, const RECT& row) {
    // Going column by column makes the first hit the leftmost one. Only exact ink counts, so a
    // blended edge pixel is passed over and the result can lie slightly right of the visible
    // start.
    for (int x = row.left; x < row.right; ++x)
        for (int y = row.top; y < row.bottom; ++y)
            if (shot.At(x, y) == kInk) return x;
    return -1;
}

class SystemMsgTree : public SystemMsgTreeTest {
protected:
    // Two folders ("Inbox" expanded with three lines, "Archive" collapsed
    // with one), in a tree of the given width.
    S* MessageTree(int width = 300) {
        // The row height goes in through the creation bag, and a failed creation is passed on as
        // null for the test to assert on.
        S* tree = MakeTree({0, 0, width, 200}, [](Bag& b) { b.Set(L"ItemHeight", I4(kRowHeight)); });
        if (!tree) return nullptr;
        tree->m_clrText = kInk;
        const HWND w = tree->m_hWnd;
        inbox = Insert(w, TVI_ROOT, L"Hello inbox");
        first = Insert(w, inbox, L"Hello");
        second = Insert(w, inbox, L"Hello bold", TVIS_BOLD);
        cut = Insert(w, inbox, kLong);
        archive = Insert(w, TVI_ROOT, L"Archive");
        Insert(w, archive, L"Old");
        // The expanding comes after the inserts, because an item without children does not expand.
        // "Archive" stays collapsed, so both folder icons are on show.
        SendMessageW(w, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(inbox));
        return tree;
    }
    // Top and bottom come from the item, while left and right are widened to the client area,
    // because the band and the press concern the full row and not just the label.
    static RECT Row(S* tree, HTREEITEM item) {
        RECT rc = RowRect(tree->m_hWnd, item);
        rc.left = 0;
        RECT client{};
        GetClientRect(tree->m_hWnd, &client);
        rc.right = client.right;
        return rc;
    }
    // Starting at TextLeft keeps the folder icon out of ink counts and searches.
    static RECT TextArea(S* tree, HTREEITEM item) {
        RECT rc = Row(tree, item);
        rc.left = tree->TextLeft();
        return rc;
    }
    // Handles into the tree that MessageTree made last; null until it has run.
    HTREEITEM inbox = nullptr, first = nullptr, second = nullptr, cut = nullptr, archive = nullptr;
};

TEST_F(SystemMsgTree, FoldersShowTheirIconAndMessageLinesStartAtTheSameTextLeft) {
    S* tree = MessageTree();
    ASSERT_TRUE(tree);
    const FolderProbe probe = ProbeFolders();
    ASSERT_GE(probe.x, 0) << "the theme's folder images differ nowhere";
    // The icon is drawn from x = 3 and is 16 wide, which leaves 3 pixels before the text: 3 + 16 +
    // 3 = 22.
    EXPECT_EQ(tree->TextLeft(), 6 + 16);
    const Capture shot = CapturePrintClient(tree->m_hWnd);

    const RECT open = Row(tree, inbox), closed = Row(tree, archive);
    const int iconTop = (kRowHeight - 16) / 2;
    // The probe's place in the image is moved to the icon's place in the row. A probe at (5, 7) is
    // expected at x = 8 and 4 + 7 = 11 pixels below the row's top.
    EXPECT_EQ(shot.At(3 + probe.x, open.top + iconTop + probe.y), probe.open);
    EXPECT_EQ(shot.At(3 + probe.x, closed.top + iconTop + probe.y), probe.closed);

    // No icon and no ink left of the text on a message line; its text
    // begins where the folders' does.
    const RECT line = Row(tree, first);
    // One pixel near the corner serves as the background, so the test does not depend on a fixed
    // colour. The loop asserts, which stops at the first wrong pixel and not after as many as 22 *
    // 24 failures.
    const COLORREF back = shot.At(1, line.top + 1);
    for (int x = 0; x < tree->TextLeft(); ++x)
        for (int y = line.top; y < line.bottom; ++y) ASSERT_EQ(shot.At(x, y), back) << x << "," << y;
    const int folderText = FirstInkColumn(shot, TextArea(tree, inbox));
    const int lineText = FirstInkColumn(shot, TextArea(tree, first));
    EXPECT_GE(lineText, tree->TextLeft());
    // Both texts begin with "H" and so have the same space before the first stroke. One pixel of
    // difference is allowed for smoothing.
    EXPECT_NEAR(lineText, folderText, 1);
    EXPECT_LT(lineText, tree->TextLeft() + 4);
}

TEST_F(SystemMsgTree, ASelectedMessageLineLiesOnTheBandAndASelectedFolderDoesNot) {
    S* tree = MessageTree();
    ASSERT_TRUE(tree);
    RECT client{};
    GetClientRect(tree->m_hWnd, &client);
    const int width = client.right;

    // Selecting by message changes the caret without a press, so no folder is toggled on the way.
    SendMessageW(tree->m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    Capture shot = CapturePrintClient(tree->m_hWnd);
    const RECT line = Row(tree, first);
    const int mid = line.top + 2;
    // The band leaves one pixel free at either side: in a client area 300 wide it covers x = 1 to
    // 298. It fills the full height of the row, from its top to 23 pixels below. The samples lie
    // near the edges to keep clear of the text.
    EXPECT_NE(shot.At(0, mid), kBand);
    EXPECT_EQ(shot.At(1, mid), kBand);
    EXPECT_EQ(shot.At(width - 2, mid), kBand);
    EXPECT_NE(shot.At(width - 1, mid), kBand);
    EXPECT_EQ(shot.At(1, line.top), kBand);
    EXPECT_EQ(shot.At(1, line.top + kRowHeight - 1), kBand);
    EXPECT_EQ(shot.Count(kBand, Row(tree, second)), 0);

    SendMessageW(tree->m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(inbox));
    shot = CapturePrintClient(tree->m_hWnd);
    EXPECT_EQ(shot.Count(kBand, Row(tree, inbox)), 0);
    // Counting over the whole capture also shows that the band of the line selected before is
    // gone.
    EXPECT_EQ(shot.Count(kBand), 0);
}

TEST_F(SystemMsgTree, ABoldItemIsDrawnHeavier) {
    S* tree = MessageTree();
    ASSERT_TRUE(tree);
    // The same text, once normal and once bold.
    const HTREEITEM normal = Insert(tree->m_hWnd, inbox, L"Hello bold");
    const Capture shot = CapturePrintClient(tree->m_hWnd);
    const int light = Ink(shot, TextArea(tree, normal));
    const int heavy = Ink(shot, TextArea(tree, second));
    // Without any ink the comparison below would say nothing about the weight. The bold text must
    // have more than a fifth more ink: with 100 pixels for the normal line, over 120.
    ASSERT_GT(light, 0);
    EXPECT_GT(heavy, light + light / 5) << light << " vs " << heavy;
}

TEST_F(SystemMsgTree, AtMostOneRowMoreThanTheVisibleCountIsDrawn) {
    S* tree = MakeTree({0, 0, 200, 100}, [](Bag& b) { b.Set(L"ItemHeight", I4(kRowHeight)); });
    ASSERT_TRUE(tree);
    const HTREEITEM folder = Insert(tree->m_hWnd, TVI_ROOT, L"Folder");
    for (int i = 0; i < 40; ++i) Insert(tree->m_hWnd, folder, (L"Line " + std::to_wstring(i)).c_str());
    SendMessageW(tree->m_hWnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    // The control counts rows that are fully visible. In a client area 100 high that is 100 / 24 =
    // 4, and the fifth row is the one cut off at the bottom.
    const int visible = static_cast<int>(SendMessageW(tree->m_hWnd, TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(visible, 0);
    // The spy is set just before the paint, so it counts the rectangles asked for while drawing.
    // With 41 rows in the tree, drawing beyond the visible part would show at once.
    MessageSpy rects(tree->m_hWnd, TVM_GETITEMRECT);
    CapturePrintClient(tree->m_hWnd);
    EXPECT_EQ(static_cast<int>(rects.Calls().size()), visible + 1);
    EXPECT_EQ(tree->DrawnRows(), visible + 1);
}

// ---- the press ------------------------------------------------------------------

// Records the button messages the superclassed control procedure gets.
std::vector<UINT> g_controlSaw;
// A window procedure has no parameter for the test's own data, so the original procedure and the
// record are kept in globals.
WNDPROC g_control = nullptr;
LRESULT CALLBACK ControlSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) g_controlSaw.push_back(msg);
    return CallWindowProcW(g_control, hwnd, msg, wParam, lParam);
}

TEST_F(SystemMsgTree, APressAnywhereOnARowTogglesAndSelectsItWithoutReachingTheControl) {
    S* tree = MessageTree();
    ASSERT_TRUE(tree);
    // The original is saved before the spy takes its place, because the spy forwards to it from
    // the first message on.
    g_control = tree->m_pfnSuperWindowProc;
    tree->m_pfnSuperWindowProc = ControlSpy;
    g_controlSaw.clear();
    RECT client{};
    GetClientRect(tree->m_hWnd, &client);
    struct Place {
        const char* what;
        int x;
    };
    // The text starts at 22, so x = 40 is on the label and x = 8 is on the icon, which covers 3 to
    // 18. The last place is 5 pixels from the right edge.
    for (const Place& place : {Place{"label", 40}, Place{"icon area", 8}, Place{"empty right part", client.right - 5}}) {
        SCOPED_TRACE(place.what);
        const RECT row = Row(tree, archive);
        // The folder changes between collapsed and expanded from one place to the next, so the
        // test compares with the state just before the press and not with a fixed one.
        const UINT before = State(tree->m_hWnd, archive, TVIS_EXPANDED);
        const LPARAM at = MAKELPARAM(place.x, row.top + kRowHeight / 2);
        SendMessageW(tree->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tree->m_hWnd, WM_LBUTTONUP, 0, at);
        EXPECT_NE(State(tree->m_hWnd, archive, TVIS_EXPANDED), before);
        EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETNEXTITEM, TVGN_CARET, 0), reinterpret_cast<LRESULT>(archive));
        // Another row, so that the next press selects anew.
        SendMessageW(tree->m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    }
    // The original goes back before the tree is torn down, so the spy is not called for later
    // messages.
    tree->m_pfnSuperWindowProc = g_control;
    EXPECT_TRUE(g_controlSaw.empty());
}

// ---- the tooltip ------------------------------------------------------------------

class SystemMsgTreeTip : public SystemMsgTree {
protected:
    std::wstring ToolText(S* tree) { return testsupport::WindowToolText(tree->ToolTipWindow(), tree->m_hWnd); }
    // Sends the move straight to the tree with client coordinates and leaves the real pointer
    // where it is.
    static void MoveTo(S* tree, int x, int y) { SendMessageW(tree->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    // The last activation the tooltip was sent (-1: none).
    static int Active(const MessageSpy& spy) {
        return spy.Calls().empty() ? -1 : static_cast<int>(spy.Calls().back().wParam != 0);
    }
};

TEST_F(SystemMsgTreeTip, ACutLineShowsItsFullTextAndOthersNone) {
    // At a width of 200 the long line does not fit while "Hello" does, which gives both cases in
    // one tree.
    S* tree = MessageTree(200);
    ASSERT_TRUE(tree);
    CapturePrintClient(tree->m_hWnd);  // the widths as drawn
    const int mid = kRowHeight / 2;

    // The first move over a line creates the tooltip. The spy on its activation can therefore be
    // set only after this move.
    MoveTo(tree, 60, Row(tree, first).top + mid);
    const HWND tip = tree->ToolTipWindow();
    ASSERT_TRUE(tip);
    // The tooltip's font is alive for as long as the tooltip.
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(tip, WM_GETFONT, 0, 0));
    // GetObjectType gives 0 for a deleted handle. The same check at the end shows that the font
    // has outlived the changes of line in between.
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));

    MessageSpy activation(tip, TTM_ACTIVATE);
    MoveTo(tree, 60, Row(tree, cut).top + mid);
    EXPECT_EQ(tree->TipItem(), cut);
    EXPECT_EQ(Active(activation), 1);
    EXPECT_EQ(ToolText(tree), kLong);

    // Moving onto a folder row changes nothing.
    MoveTo(tree, 60, Row(tree, archive).top + mid);
    EXPECT_EQ(tree->TipItem(), cut);
    // Still the one activation from the cut line, so the folder row sent neither an activation nor
    // a deactivation.
    EXPECT_EQ(activation.Calls().size(), 1u);

    // The icon area of a line: no tip.
    MoveTo(tree, 5, Row(tree, cut).top + mid);
    // x = 5 is left of the text start at 22. The item is cleared here, so the next move onto the
    // line counts as a new one and activates the tip again.
    EXPECT_EQ(tree->TipItem(), nullptr);
    EXPECT_EQ(Active(activation), 0);

    MoveTo(tree, 60, Row(tree, cut).top + mid);
    EXPECT_EQ(Active(activation), 1);
    // A line that fits.
    MoveTo(tree, 60, Row(tree, first).top + mid);
    // TipItem names the line under the pointer even when that line needs no tip. Whether a tip
    // shows is told by the activation.
    EXPECT_EQ(tree->TipItem(), first);
    EXPECT_EQ(Active(activation), 0);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(SystemMsgTreeTip, MessagesReachTheTooltipThroughTheFilter) {
    S* tree = MessageTree(200);
    ASSERT_TRUE(tree);
    CapturePrintClient(tree->m_hWnd);
    MoveTo(tree, 60, Row(tree, cut).top + 4);
    ASSERT_TRUE(tree->ToolTipWindow());

    void* filter = nullptr;
    ASSERT_EQ(tree->QueryInterface(UIID_Win32MessageFilter, &filter), S_OK);
    ASSERT_EQ(filter, static_cast<IUIWin32MessageFilter*>(tree));
    // QueryInterface added a reference, and releasing it here keeps the tree's count balanced.
    static_cast<IUIWin32MessageFilter*>(filter)->Release();

    std::vector<UINT> relayed;
    // The callback copies the message number during the send, because the MSG that lParam points
    // to need not live longer than that.
    MessageSpy relay(tree->ToolTipWindow(), TTM_RELAYEVENT, 0,
                     [&](WPARAM, LPARAM lp) { relayed.push_back(reinterpret_cast<const MSG*>(lp)->message); });
    // Posted and not sent: a sent message goes straight to the window procedure and would not pass
    // through the message loop, where the filter is called.
    PostMessageW(tree->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(61, Row(tree, cut).top + 4));
    UIPumpMessages(30);
    // Looks for the move among the relayed messages and does not compare the full list, since the
    // pump may deliver others too.
    EXPECT_NE(std::find(relayed.begin(), relayed.end(), static_cast<UINT>(WM_MOUSEMOVE)), relayed.end());

    // The filter never takes a message.
    MSG msg{tree->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(62, 5), 0, {}};
    BOOL handled = FALSE;
    // The pump may have relayed any number of messages, so the direct call is measured against the
    // count just before it.
    const size_t before = relay.Calls().size();
    EXPECT_EQ(tree->FilterWin32Message(&msg, &handled), 0);
    EXPECT_FALSE(handled);
    ASSERT_EQ(relay.Calls().size(), before + 1);
    // The tooltip gets the caller's own MSG and not a copy.
    EXPECT_EQ(relay.Calls().back().lParam, reinterpret_cast<LPARAM>(&msg));
}

// ---- properties and resources ---------------------------------------------------------

TEST_F(SystemMsgTree, TheImagePropertiesAreStoredAndTheTreesAreInherited) {
    S* tree = MessageTree();
    ASSERT_TRUE(tree);
    // The last row expects the height that MessageTree put into the creation bag.
    testsupport::ExpectProperties(tree, {
        {886, nullptr, Bstr(L""), Bstr(L"common\\folder.png"), Bstr(L"common\\folder.png")},
        {890, nullptr, Int(1), I4(3), Int(3)},
        {887, nullptr, Int(0), I4(1), Int(1)},
        {892, nullptr, Int(0), I4(7), Int(7)},
        {893, nullptr, Bstr(L""), I4(5), Bstr(L"")},
        {897, nullptr, Int(1), I4(2), Int(2)},
        {899, nullptr, Int(0), I4(9), Int(9)},
        {295, L"ItemHeight", I4(kRowHeight)},
    });
}

TEST_F(SystemMsgTree, ManyPaintsOfALargeTreeLeakNoGdiObjects) {
    S* tree = MakeTree({0, 0, 200, 300}, [](Bag& b) { b.Set(L"ItemHeight", I4(kRowHeight)); });
    ASSERT_TRUE(tree);
    const HWND w = tree->m_hWnd;
    for (int f = 0; f < 10; ++f) {
        const HTREEITEM folder = Insert(w, TVI_ROOT, L"Folder");
        for (int i = 0; i < 49; ++i) Insert(w, folder, i % 3 ? L"A line of text" : kLong, i % 5 ? 0 : TVIS_BOLD);
        SendMessageW(w, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    }
    // Ten folders with 49 lines each: 10 * 50 = 500.
    ASSERT_EQ(SendMessageW(w, TVM_GETCOUNT, 0, 0), 500);
    // The first row after the root folder is a message line, so the paints include the band of a
    // selected line.
    SendMessageW(w, TVM_SELECTITEM, TVGN_CARET,
                 SendMessageW(w, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, SendMessageW(w, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    // Scrolling and the first paints fill the system's caches; a move over a
    // line makes the tooltip (and its fonts) the tree keeps for its life, so
    // the pointer of the shared display passing over the tree adds nothing.
    SendMessageW(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(w, WM_VSCROLL, SB_PAGEUP, 0);
    CapturePrintClient(w);
    // y = 36 falls in the second row, which is the first line of the first folder now that the
    // view is back at the top.
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(60, kRowHeight + kRowHeight / 2));
    ASSERT_TRUE(tree->ToolTipWindow());
    // Messages still waiting are handled before the counter starts, so objects they create or free
    // do not enter the count.
    testsupport::PumpPending();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        // Scrolls down at 0 and 500 and up at 250 and 750, so the paints cover two parts of the
        // tree.
        if (i % 250 == 0) SendMessageW(w, WM_VSCROLL, i % 500 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        const Capture shot = CapturePrintClient(w);
        // An empty capture would mean that nothing was painted, and the count would then prove
        // nothing.
        ASSERT_FALSE(shot.Empty());
    }
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
