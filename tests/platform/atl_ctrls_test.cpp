// Control wrappers on real controls: the messages they pack reach the
// control as it expects (state set through a wrapper reads back the same),
// the string getters read texts of any length, and a window implementation
// over a wrapper superclasses that control.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlctrls.h"
#include "atl/atlgdi.h"
#include "support/test_window.h"

using namespace testsupport;

namespace {

// Fixture whose controls are children of the window that host() returns. The wrappers act as plain
// handles: Make returns one by value, and the class-name test keeps only the HWND after the
// wrapper is gone, so a control must outlive its wrapper.
class AtlGdiCtrls : public WindowTest {
protected:
  // Creates a visible child control 300 pixels wide. The creation check is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value; after a failure the
  // wrapper still comes back, so tests that depend on the window assert on it again.
  template <class W>
  W Make(DWORD style, int id = 100, int height = 200) {
    W w;
    RECT rc = {0, 0, 300, height};
    HWND hwnd = w.Create(host(), &rc, nullptr, WS_CHILD | WS_VISIBLE | style, 0, id);
    EXPECT_TRUE(hwnd);
    return w;
  }
};

// The buffer starts zeroed, so a failed lookup gives an empty string. A class name longer than 63
// characters would be cut.
std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

TEST_F(AtlGdiCtrls, WrappersCreateTheirControlClass) {
  // Loading this library registers the RichEdit20W window class. Without it the rich edit entry in
  // the table below could not be created.
  LoadLibraryW(L"riched20.dll");
  struct Case {
    HWND hwnd;
    const wchar_t* cls;
  };
  const Case cases[] = {
      {Make<CListViewCtrl>(LVS_REPORT), L"SysListView32"},
      {Make<CTreeViewCtrl>(0), L"SysTreeView32"},
      {Make<CHeaderCtrl>(0), L"SysHeader32"},
      {Make<CListBox>(LBS_NOTIFY), L"ListBox"},
      {Make<CEdit>(0), L"Edit"},
      {Make<CRichEditCtrl>(ES_MULTILINE), L"RichEdit20W"},
      {Make<CUpDownCtrl>(0), L"msctls_updown32"},
      {Make<CHotKeyCtrl>(0), L"msctls_hotkey32"},
      {Make<CProgressBarCtrl>(0), L"msctls_progress32"},
      {Make<CScrollBar>(SBS_HORZ), L"ScrollBar"},
      {Make<CButton>(BS_AUTOCHECKBOX), L"Button"},
      {Make<CStatic>(SS_BITMAP), L"Static"},
  };
  // All the controls already exist side by side when this loop starts, because the table's
  // initializers created them.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.hwnd) << "no " << std::string(c.cls, c.cls + wcslen(c.cls));
    // Window class names are case-insensitive, so the comparison ignores case.
    EXPECT_EQ(_wcsicmp(ClassOf(c.hwnd).c_str(), c.cls), 0);
  }
  // A tooltip is a popup window, so it cannot go through Make, which adds WS_CHILD, and it is
  // destroyed explicitly.
  CToolTipCtrl tip;
  EXPECT_TRUE(tip.Create(host(), nullptr, nullptr, WS_POPUP | TTS_ALWAYSTIP));
  EXPECT_EQ(ClassOf(tip), L"tooltips_class32");
  tip.DestroyWindow();
}

// Records the buffer sizes the list view is asked to fill.
std::vector<int> g_textRequests;
// The list view's own window procedure, kept while RecordingListView stands in for it. The
// replacement forwards each message here, so the control behaves as usual while being watched.
WNDPROC g_listViewProc = nullptr;
LRESULT CALLBACK RecordingListView(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The size is noted before the message is forwarded, so it is the capacity the wrapper offered
  // and not something the control wrote back.
  if (msg == LVM_GETITEMTEXTW && lp)
    g_textRequests.push_back(reinterpret_cast<const LVITEMW*>(lp)->cchTextMax);
  return CallWindowProcW(g_listViewProc, hwnd, msg, wp, lp);
}

TEST_F(AtlGdiCtrls, ListViewItemTextOfAnyLengthIsReadWhole) {
  CListViewCtrl list = Make<CListViewCtrl>(LVS_REPORT);
  ASSERT_TRUE(list.IsWindow());
  ASSERT_EQ(list.InsertColumn(0, L"first", LVCFMT_LEFT, 100), 0);
  ASSERT_EQ(list.InsertColumn(1, L"second", LVCFMT_LEFT, 100), 1);
  EXPECT_EQ(list.GetHeader().GetItemCount(), 2);
  g_listViewProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingListView)));

  // Lengths around the first buffer (256) and its doublings; the text
  // differs at every position, so a cut or a stale buffer shows.
  const struct {
    // A reply that fills the buffer up to its terminator may have been cut, so the getter must
    // double and ask again. With 256 slots, 254 characters leave room to spare and one request is
    // enough; 255 fill it exactly and force a request with 512. In the same way 1023 fills 1024
    // and goes on to 2048.
    int length;
    std::vector<int> requests;  // buffer sizes asked for
  } cases[] = {
      {0, {256}},          {1, {256}},           {254, {256}},
      {255, {256, 512}},   {256, {256, 512}},    {600, {256, 512, 1024}},
      {1023, {256, 512, 1024, 2048}}, {3000, {256, 512, 1024, 2048, 4096}},
  };
  for (const auto& c : cases) {
    std::wstring text;
    // Stepping by 7 through 26 letters gives a, h, o, v, c and so on, repeating only after 26
    // characters.
    for (int i = 0; i < c.length; ++i) text.push_back(static_cast<wchar_t>(L'a' + (i * 7) % 26));
    list.DeleteAllItems();
    ASSERT_EQ(list.InsertItem(0, L"row"), 0);
    ASSERT_TRUE(list.SetItemText(0, 1, text.c_str()));

    // Clearing here leaves only the requests of the CString getter for the comparison below. The
    // BSTR read later in the loop is recorded too, but is dropped on the next pass.
    g_textRequests.clear();
    CString got;
    EXPECT_EQ(list.GetItemText(0, 1, got), c.length);
    EXPECT_EQ(std::wstring(got.GetString(), static_cast<size_t>(got.GetLength())), text)
        << "length " << c.length;
    EXPECT_EQ(g_textRequests, c.requests) << "length " << c.length;

    // The pointer goes in already holding a string, so the getter's result has to replace it.
    BSTR bstr = SysAllocString(L"old");
    EXPECT_TRUE(list.GetItemText(0, 1, bstr));
    EXPECT_EQ(std::wstring(bstr, SysStringLen(bstr)), text);
    SysFreeString(bstr);
  }

  // The fixed-buffer form cuts and terminates.
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  // The result counts the characters copied without the terminator: "row" plus its null exactly
  // fits four slots, while three slots leave room for two characters.
  EXPECT_EQ(list.GetItemText(0, 0, small, 4), 3);
  EXPECT_STREQ(small, L"row");
  wchar_t tiny[3];
  EXPECT_EQ(list.GetItemText(0, 0, tiny, 3), 2);
  EXPECT_STREQ(tiny, L"ro");
  // Puts the control's own procedure back, so later messages no longer pass through the recorder.
  SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listViewProc));
}

TEST_F(AtlGdiCtrls, ListViewItemsStateAndGeometry) {
  CListViewCtrl list = Make<CListViewCtrl>(LVS_REPORT | LVS_SHOWSELALWAYS);
  list.InsertColumn(0, L"name", LVCFMT_LEFT, 120);
  // With no mask given, the call applies to all extended styles.
  list.SetExtendedListViewStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list.GetExtendedListViewStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
            static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
  // A mask limits the change to its bits.
  list.SetExtendedListViewStyle(0, LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list.GetExtendedListViewStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
            static_cast<DWORD>(LVS_EX_CHECKBOXES));

  for (int i = 0; i < 5; ++i) list.InsertItem(i, (L"item" + std::to_wstring(i)).c_str());
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_TRUE(list.SetItemData(3, 0xC0FFEE));
  EXPECT_EQ(list.GetItemData(3), static_cast<DWORD_PTR>(0xC0FFEE));
  // Check marks depend on LVS_EX_CHECKBOXES, which the masked change above must have left in
  // place.
  EXPECT_TRUE(list.SetCheckState(2, TRUE));
  EXPECT_TRUE(list.GetCheckState(2));
  EXPECT_FALSE(list.GetCheckState(1));

  EXPECT_TRUE(list.SelectItem(4));
  EXPECT_EQ(list.GetSelectedIndex(), 4);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  // Starting at -1 searches from the first item. SelectItem is expected to move the focus as well
  // as the selection.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);

  CRect item, sub;
  ASSERT_TRUE(list.GetItemRect(1, item, LVIR_BOUNDS));
  ASSERT_TRUE(list.GetSubItemRect(1, 0, LVIR_LABEL, sub));
  EXPECT_GT(item.Height(), 0);
  EXPECT_EQ(list.HitTest(item.CenterPoint(), nullptr), 1);
  UINT flags = 0;
  // The bottom of item 1 is the top of item 2. One more height reaches the top of item 3, and
  // another half lands in its middle, so the hit must be 3.
  EXPECT_EQ(list.HitTest(CPoint(item.CenterPoint().x, item.bottom + item.Height() + item.Height() / 2), &flags), 3);
  EXPECT_NE(flags, 0u);

  LVFINDINFOW find = {};
  find.flags = LVFI_STRING;
  find.psz = L"item2";
  EXPECT_EQ(list.FindItem(&find), 2);
  EXPECT_TRUE(list.DeleteItem(0));
  // Removing item 0 shifts the later items up by one, so "item2" moves from index 2 to 1.
  EXPECT_EQ(list.FindItem(&find), 1);
  EXPECT_GT(list.GetCountPerPage(), 0);
  EXPECT_GT(list.GetStringWidth(L"WWWW"), list.GetStringWidth(L"W"));
}

TEST_F(AtlGdiCtrls, TreeViewItemsAndNavigation) {
  CTreeViewCtrl tree = Make<CTreeViewCtrl>(TVS_HASBUTTONS | TVS_CHECKBOXES);
  HTREEITEM root = tree.InsertItem(L"root", TVI_ROOT, TVI_LAST);
  HTREEITEM a = tree.InsertItem(L"a", root, TVI_LAST);
  // Long enough that a getter with a 256-character buffer has to retry.
  const std::wstring longText(700, L'q');
  HTREEITEM b = tree.InsertItem(longText.c_str(), root, TVI_LAST);
  ASSERT_TRUE(root && a && b);
  // The count covers nested items: the root and its two children.
  EXPECT_EQ(tree.GetCount(), 3u);
  EXPECT_EQ(tree.GetRootItem(), root);
  EXPECT_EQ(tree.GetChildItem(root), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
  EXPECT_EQ(tree.GetParentItem(b), root);
  EXPECT_TRUE(tree.ItemHasChildren(root));

  CString text;
  EXPECT_TRUE(tree.GetItemText(b, text));
  EXPECT_EQ(text.GetLength(), 700) << "the long text is read whole";
  BSTR bstr = nullptr;
  EXPECT_TRUE(tree.GetItemText(a, bstr));
  EXPECT_STREQ(bstr, L"a");
  SysFreeString(bstr);
  EXPECT_TRUE(tree.SetItemText(a, L"renamed"));
  EXPECT_TRUE(tree.GetItemText(a, text));
  EXPECT_STREQ(text.GetString(), L"renamed");

  EXPECT_TRUE(tree.SetItemData(a, 42));
  EXPECT_EQ(tree.GetItemData(a), 42u);
  EXPECT_TRUE(tree.SetCheckState(b, TRUE));
  EXPECT_TRUE(tree.GetCheckState(b));
  EXPECT_FALSE(tree.GetCheckState(a));
  // The root must be expanded before the geometry checks, because a tree view gives no rectangle
  // for an item hidden under a collapsed parent.
  EXPECT_TRUE(tree.Expand(root));
  EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(tree.SelectItem(a));
  EXPECT_EQ(tree.GetSelectedItem(), a);

  CRect rc;
  // TRUE limits the rectangle to the label text, so its centre must hit the label rather than the
  // button or check box.
  ASSERT_TRUE(tree.GetItemRect(a, rc, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(rc.CenterPoint(), &flags), a);
  EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.GetChildItem(root), b);
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(AtlGdiCtrls, ListBoxItemsSelectionAndText) {
  CListBox box = Make<CListBox>(LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL);
  EXPECT_EQ(box.AddString(L"one"), 0);
  EXPECT_EQ(box.AddString(L"two"), 1);
  // Without LBS_SORT, AddString appends and InsertString shifts the rest down. The order is now
  // "zero", "one", "two", and the long text lands at index 3.
  EXPECT_EQ(box.InsertString(0, L"zero"), 0);
  const std::wstring longText(1500, L'z');
  EXPECT_EQ(box.AddString(longText.c_str()), 3);
  EXPECT_EQ(box.GetCount(), 4);

  CString text;
  EXPECT_EQ(box.GetText(3, text), 1500);
  EXPECT_EQ(std::wstring(text.GetString()), longText);
  EXPECT_EQ(box.GetText(1, text), 3);
  EXPECT_STREQ(text.GetString(), L"one");
  EXPECT_EQ(box.GetText(9, text), LB_ERR);
  // A failed read must empty the string, so the "one" from the previous call cannot be taken for a
  // result.
  EXPECT_TRUE(text.IsEmpty());
  BSTR bstr = nullptr;
  EXPECT_TRUE(box.GetTextBSTR(2, bstr));
  EXPECT_STREQ(bstr, L"two");
  // On failure the pointer must become null, even though it held "two" before the call.
  EXPECT_FALSE(box.GetTextBSTR(7, bstr));
  EXPECT_EQ(bstr, nullptr);

  EXPECT_EQ(box.FindStringExact(-1, L"two"), 2);
  EXPECT_NE(box.SetItemData(2, 77), LB_ERR);
  EXPECT_EQ(box.GetItemData(2), 77u);
  int value = 5;
  box.SetItemDataPtr(1, &value);
  EXPECT_EQ(box.GetItemDataPtr(1), &value);

  // Range selection needs a multiple-selection list box, which LBS_EXTENDEDSEL provides. Both ends
  // are included, so 1 to 2 selects two items.
  EXPECT_NE(box.SelItemRangeEx(1, 2), LB_ERR);
  EXPECT_EQ(box.GetSelCount(), 2);
  int sel[4] = {};
  EXPECT_EQ(box.GetSelItems(4, sel), 2);
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[1], 2);
  // Index -1 applies the change to all items.
  box.SetSel(-1, FALSE);
  EXPECT_EQ(box.GetSelCount(), 0);

  EXPECT_NE(box.SetItemHeight(0, 24), LB_ERR);
  EXPECT_EQ(box.GetItemHeight(0), 24);
  CRect rc;
  EXPECT_NE(box.GetItemRect(2, rc), LB_ERR);
  BOOL outside = TRUE;
  EXPECT_EQ(box.ItemFromPoint(rc.CenterPoint(), outside), 2u);
  EXPECT_FALSE(outside);
  // Make gave the box a height of 200, so y = 250 lies below it.
  box.ItemFromPoint(CPoint(rc.left + 2, 250), outside);
  EXPECT_TRUE(outside) << "outside the client area";
  // The result is the number of strings left, 4 - 1 = 3.
  EXPECT_EQ(box.DeleteString(0), 3);
  box.ResetContent();
  EXPECT_EQ(box.GetCount(), 0);
}

TEST_F(AtlGdiCtrls, RangesAndPositionsArePackedAsTheControlsExpect) {
  CUpDownCtrl spin = Make<CUpDownCtrl>(0);
  spin.SetRange(-5, 300);
  int lo = 0, hi = 0;
  spin.GetRange(lo, hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 300);
  spin.SetPos(-3);
  // The 16-bit message carries -3 as 0xFFFD. The wrapper must sign-extend that word, or the caller
  // would see 65533.
  EXPECT_EQ(spin.GetPos(), -3) << "a negative 16-bit position";
  // These limits do not fit in 16 bits, so they need the 32-bit messages.
  spin.SetRange32(-100000, 100000);
  spin.GetRange32(lo, hi);
  EXPECT_EQ(lo, -100000);
  EXPECT_EQ(hi, 100000);
  spin.SetPos32(99999);
  EXPECT_EQ(spin.GetPos32(), 99999);
  spin.SetBase(16);
  EXPECT_EQ(spin.GetBase(), 16u);
  CEdit buddy = Make<CEdit>(0, 101, 20);
  spin.SetBuddy(buddy);
  EXPECT_EQ(spin.GetBuddy(), static_cast<HWND>(buddy));

  CProgressBarCtrl bar = Make<CProgressBarCtrl>(0);
  bar.SetRange(10, 90);
  EXPECT_EQ(bar.GetRangeLimit(TRUE), 10);
  EXPECT_EQ(bar.GetRangeLimit(FALSE), 90);
  // The position runs 20, then 25 after the offset, then 35 after one step of 10.
  bar.SetPos(20);
  EXPECT_EQ(bar.OffsetPos(5), 20) << "answers the previous position";
  bar.SetStep(10);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 35);
  bar.SetRange32(-1000, 70000);
  PBRANGE range = {};
  bar.GetRange(&range);
  EXPECT_EQ(range.iLow, -1000);
  EXPECT_EQ(range.iHigh, 70000);

  CHotKeyCtrl hot = Make<CHotKeyCtrl>(0, 102, 20);
  // The control takes the key in the low byte and the modifiers in the high byte of one word.
  // Reading both back shows that packing and unpacking agree.
  hot.SetHotKey('K', HOTKEYF_CONTROL | HOTKEYF_ALT);
  WORD vk = 0, mods = 0;
  hot.GetHotKey(vk, mods);
  EXPECT_EQ(vk, 'K');
  EXPECT_EQ(mods, HOTKEYF_CONTROL | HOTKEYF_ALT);

  CScrollBar scroll = Make<CScrollBar>(SBS_HORZ, 103, 16);
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 40, 0};
  scroll.SetScrollInfo(&si);
  EXPECT_EQ(scroll.GetScrollPos(), 40);
  // The page shortens the reachable range: 100 - (10 - 1) = 91 is the last position the thumb can
  // take.
  EXPECT_EQ(scroll.GetScrollLimit(), 91);

  CButton check = Make<CButton>(BS_AUTOCHECKBOX, 104, 20);
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  // An automatic check box toggles itself when clicked, so the checked state set above is cleared.
  check.Click();
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
}

TEST_F(AtlGdiCtrls, RichEditSelectionTextAndOle) {
  ASSERT_TRUE(LoadLibraryW(CRichEditCtrl::GetLibraryName()));
  CRichEditCtrl edit = Make<CRichEditCtrl>(ES_MULTILINE | ES_AUTOVSCROLL);
  ASSERT_TRUE(edit.IsWindow());
  edit.SetWindowText(L"first line\r\nsecond");
  EXPECT_EQ(edit.GetLineCount(), 2);
  // "first line" has 10 characters and the paragraph mark adds one, so the second line starts at
  // 11; counting both \r and \n would give 12.
  const int secondLine = edit.LineIndex(1);
  EXPECT_EQ(secondLine, 11) << "a rich edit keeps one paragraph mark";
  EXPECT_EQ(edit.LineFromChar(secondLine + 2), 1);

  edit.SetSel(0, 5);
  LONG s = -1, e = -1;
  edit.GetSel(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 5);
  CString sel;
  EXPECT_EQ(edit.GetSelText(sel), 5);
  EXPECT_STREQ(sel.GetString(), L"first");
  // The selected "first" becomes "1st", so the first line now covers positions 0 to 8.
  edit.ReplaceSel(L"1st");
  CString range;
  EXPECT_TRUE(edit.GetTextRange(0, 8, range));
  EXPECT_STREQ(range.GetString(), L"1st line");

  // A selection longer than any first guess comes back whole.
  const std::wstring longText(2000, L'm');
  edit.SetSelAll();
  edit.ReplaceSel(longText.c_str());
  // Replacing the selection leaves only a caret behind it, so the new text must be selected again
  // before it is read.
  edit.SetSelAll();
  EXPECT_EQ(edit.GetSelText(sel), 2000);
  // An end of -1 means the end of the text, which leaves 2000 - 100 = 1900 characters.
  EXPECT_TRUE(edit.GetTextRange(100, -1, range));
  EXPECT_EQ(range.GetLength(), 1900);

  // Positions: the point of a character maps back to it.
  edit.SetWindowText(L"abcdef");
  const POINT p = edit.PosFromChar(3);
  // Moving one pixel inward keeps the point inside the character instead of on its edge.
  EXPECT_EQ(edit.CharFromPos(CPoint(p.x + 1, p.y + 1)), 3);

  CHARFORMAT2W cf = {};
  // The mask says which attributes are valid; without CFM_BOLD the bold effect would be ignored.
  cf.dwMask = CFM_BOLD;
  cf.dwEffects = CFE_BOLD;
  edit.SetSel(0, 2);
  EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
  CHARFORMAT2W back = {};
  edit.GetSelectionCharFormat(back);
  EXPECT_TRUE(back.dwEffects & CFE_BOLD);

  edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
  EXPECT_EQ(edit.GetEventMask(), static_cast<DWORD>(ENM_CHANGE | ENM_SELCHANGE));
  IRichEditOle* ole = edit.GetOleInterface();
  ASSERT_NE(ole, nullptr);
  EXPECT_EQ(ole->GetObjectCount(), 0);
  // The interface was handed over with a reference that the caller has to release.
  ole->Release();
}

TEST_F(AtlGdiCtrls, ToolTipToolsComeAndGo) {
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(host(), nullptr, nullptr, WS_POPUP | TTS_ALWAYSTIP));
  CButton target = Make<CButton>(BS_PUSHBUTTON, 105, 30);
  EXPECT_TRUE(tip.AddTool(target, L"hello"));
  CRect area(0, 0, 20, 20);
  // A tool for part of a window is identified by the window and a number, here 7, while the button
  // tool above uses its own window handle as its id. Deleting a tool needs the same identity.
  EXPECT_TRUE(tip.AddTool(host(), L"area", area, 7));
  EXPECT_EQ(tip.GetToolCount(), 2);
  tip.UpdateTipText(L"changed", target);
  wchar_t text[32] = {};
  // With id 0, CToolInfo must fill in the window handle as the id, or the lookup would not match
  // the tool added for the button. The text buffer gives the control somewhere to write.
  CToolInfo info(0, target, 0, nullptr, text);
  EXPECT_TRUE(tip.GetToolInfo(&info));
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(static_cast<HWND>(target)));
  tip.DelTool(target);
  tip.DelTool(host(), 7);
  EXPECT_EQ(tip.GetToolCount(), 0);
  tip.SetMaxTipWidth(200);
  EXPECT_EQ(tip.GetMaxTipWidth(), 200);
  tip.DestroyWindow();
}

// The list box component's shape: a window implementation over the list box
// wrapper superclasses "LISTBOX"; the wrapper's calls reach the control and
// the implementation still sees the messages first.
class SuperList : public CWindowImpl<SuperList, CListBoxT<ATL::CWindow>>,
                  public COwnerDraw<SuperList> {
public:
  // Registers a new window class based on the list box class and keeps the original procedure for
  // messages the map does not handle.
  DECLARE_WND_SUPERCLASS(L"AtlGdiSuperList", CListBoxT<ATL::CWindow>::GetWndClassName())
  int adds = 0;
  BEGIN_MSG_MAP(SuperList)
    MESSAGE_HANDLER(LB_ADDSTRING, OnAdd)
  END_MSG_MAP()
  LRESULT OnAdd(UINT, WPARAM, LPARAM, BOOL& handled) {
    ++adds;
    // The return value below is ignored once this is false, and the caller gets the list box's own
    // index. Left true, both AddString calls would answer 0 and nothing would be added.
    handled = FALSE;  // the list box still adds it
    return 0;
  }
};

TEST_F(AtlGdiCtrls, WindowImplementationOverAWrapper) {
  SuperList list;
  RECT rc = {0, 0, 100, 100};
  ASSERT_TRUE(list.Create(host(), &rc, nullptr, WS_CHILD | WS_VISIBLE | LBS_NOTIFY));
  EXPECT_EQ(ClassOf(list), L"AtlGdiSuperList");
  EXPECT_EQ(list.AddString(L"x"), 0);
  EXPECT_EQ(list.AddString(L"y"), 1);
  // Both wrapper calls passed through OnAdd, while the indexes 0 and 1 above came from the list
  // box itself.
  EXPECT_EQ(list.adds, 2);
  CString text;
  EXPECT_EQ(list.GetText(1, text), 1);
  EXPECT_STREQ(text.GetString(), L"y");
  // The window sends its messages to this local object, so it must be destroyed before the object
  // goes out of scope.
  list.DestroyWindow();
}

}  // namespace
