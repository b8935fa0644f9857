// The extended scroll menu "simplescrollmenuex": its map and window, its
// four commands, the choice by either button, its keys without the focus
// hand-off, portraits clipped to an ellipse with their frame, the hot and
// current rows' backgrounds, and the tooltips of rows whose text is cut.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "menus/simple_scroll_menu_component_ex.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "support/param_bag.h"
#include "vuruzo/Vuruzo.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Int;
using testsupport::UI4;
using C = CSimpleScrollMenuComponentEx;

// Gives each test fresh class-wide skin values with rows 24 pixels high, and puts the earlier
// values back afterwards. The skin values are static, so without this one test's changes would
// reach the lists of the next.
class ScrollMenuEx : public testsupport::ComponentTest<C> {
protected:
    static constexpr int kRow = 24;

    void SetUp() override {
        ComponentTest::SetUp();
        // The copy is taken before anything is changed; TearDown writes it back.
        saved_ = C::ClassSkinStatics();
        C::ClassSkinStatics() = C::ClassSkin{};
        C::ClassSkinStatics().itemHeight = kRow;
    }
    void TearDown() override {
        // The base is torn down while the test's skin values are still in place; only then do the
        // saved values return. The null skin call runs after every test, whether or not it applied
        // a theme.
        ComponentTest::TearDown();
        C::ClassSkinStatics() = saved_;
        UIApplySkin(nullptr);
    }
    // A list of `rows` rows ("ID_ROW_<n>", "Row <n>", the images given) at
    // (10, 10), 150 x 120, shown.
    C* MakeList(int rows, const std::vector<std::wstring>& images = {}) {
        // The rectangle is left, top, right, bottom. Four rows of 24 take 96 of the 120 pixels, so
        // the tests here, with at most four rows, can turn a y directly into a row.
        C* menu = MakeAt({10, 10, 160, 130});
        if (!menu) return nullptr;
        for (int i = 0; i < rows; ++i) {
            Bag bag;
            bag.Set(L"ID", (L"ID_ROW_" + std::to_wstring(i)).c_str())
                .Set(L"strText", (L"Row " + std::to_wstring(i)).c_str());
            // A list of images shorter than the rows leaves the later rows with no strImage in the
            // bag at all, which is a different input from an empty strImage.
            if (i < static_cast<int>(images.size())) bag.Set(L"strImage", images[i].c_str());
            EXPECT_EQ(menu->Execute(C::kCmdAddItem, bag), S_OK);
        }
        ShowWindow(menu->m_hWnd, SW_SHOWNA);
        return menu;
    }
    static LRESULT Key(C* menu, WPARAM key) { return SendMessageW(menu->m_hWnd, WM_KEYDOWN, key, 0); }
    // Sends the matching button press before the release, at x = 20 and the given client y, so the
    // list sees a whole click.
    static void Release(C* menu, UINT msg, int y) {
        SendMessageW(menu->m_hWnd, msg == WM_RBUTTONUP ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MAKELPARAM(20, y));
        SendMessageW(menu->m_hWnd, msg, 0, MAKELPARAM(20, y));
    }
    // The list's client area through WM_PRINTCLIENT over a white DIB.
    static std::unique_ptr<platform::DibSection> Print(C* menu) {
        RECT rc{};
        GetClientRect(menu->m_hWnd, &rc);
        auto dib = std::make_unique<platform::DibSection>(rc.right, rc.bottom);
        // White is the base the painting tests count against: a pixel that is still white was not
        // visibly drawn on.
        dib->Fill(RGB(255, 255, 255));
        SendMessageW(menu->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib->Dc()), PRF_CLIENT);
        return dib;
    }

private:
    C::ClassSkin saved_;
};

// ---------------------------------------------------------------------------
// Registration, window and commands

TEST_F(ScrollMenuEx, ItsMapHasThirteenNamedItemsAndItsWindowClassAndActivationAreItsOwn) {
    C* menu = MakeList(0);
    ASSERT_NE(menu, nullptr);
    testsupport::ExpectProperties(static_cast<IUIProperty*>(menu),
                                  {{276, L"IsMenuItem", Bool(true)},
                                   {30, L"AutoSize", Bool(false)},
                                   {591, L"Vertical", Bool(true)},
                                   {705, L"CheckItem", Int(-1)},
                                   {697, L"HotItem", Int(-1)},
                                   {289, L"ItemCount", Int(0)},
                                   {222, L"HighlightColor", UI4(0xE9E9E9), UI4(0x00FF00), UI4(0x00FF00)}});
    EXPECT_EQ(C::GetStaticPropertyMap2()->GetNamedCount(), 13);
    wchar_t name[64] = {};
    GetClassNameW(menu->m_hWnd, name, 64);
    EXPECT_STREQ(name, L"simplescrollmenuex");
    // The list may answer anything but MA_NOACTIVATE, so a click is allowed to activate its
    // window. The low word of the last argument is the hit-test code, the high word the mouse
    // message.
    EXPECT_NE(SendMessageW(menu->m_hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(host()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

TEST_F(ScrollMenuEx, TheCommandsClearReadAndSetTheCurrentRow) {
    C* menu = MakeList(3);
    ASSERT_NE(menu, nullptr);
    struct IdCase {
        long idx;
        const wchar_t* id;
        HRESULT hr;
    } ids[] = {{0, L"ID_ROW_0", S_OK}, {2, L"ID_ROW_2", S_OK}, {3, L"", S_FALSE}, {-1, L"", S_FALSE}};
    for (const IdCase& c : ids) {
        Bag bag;
        bag.Set(L"Idx", c.idx);
        EXPECT_EQ(menu->Execute(C::kCmdIdAtIndex, bag), c.hr) << c.idx;
        EXPECT_EQ(bag.GetStr(L"ID"), c.id) << c.idx;
    }
    {
        Bag none;
        EXPECT_EQ(menu->Execute(C::kCmdGetCurrent, none), S_OK);
        EXPECT_EQ(none.GetVT(L"nItem"), VT_INT);
        // With no current row the command still succeeds: nItem is -1 and ID is never set, rather
        // than set to an empty string.
        EXPECT_EQ(V_INT(&testsupport::Get(none.get(), L"nItem").GetVARIANT()), -1);
        EXPECT_EQ(none.GetVT(L"ID"), VT_EMPTY);
    }
    Bag set;
    set.Set(L"ID", L"ID_ROW_1");
    EXPECT_EQ(menu->Execute(C::kCmdSetCurrentById, set), S_OK);
    EXPECT_EQ(menu->CurrentRow(), 1);
    Bag current;
    EXPECT_EQ(menu->Execute(C::kCmdGetCurrent, current), S_OK);
    EXPECT_EQ(current.GetStr(L"ID"), L"ID_ROW_1");
    Bag unknown;
    unknown.Set(L"ID", L"ID_NONE");
    // An ID that no row has is not an error. It drops the current row, here from 1 to -1.
    EXPECT_EQ(menu->Execute(C::kCmdSetCurrentById, unknown), S_OK);
    EXPECT_EQ(menu->CurrentRow(), -1);
    // These three commands need the bag and refuse a null one; the clear command below takes null.
    for (const long command : {C::kCmdGetCurrent, C::kCmdSetCurrentById, C::kCmdIdAtIndex})
        EXPECT_EQ(menu->Execute(command, nullptr), E_POINTER) << command;

    // A hot row is set first so that the clear has something to reset.
    menu->SetProperty(L"HotItem", Int(2));
    EXPECT_EQ(menu->Execute(C::kCmdClear, nullptr), S_OK);
    EXPECT_EQ(menu->Items().GetCount(), 0);
    EXPECT_EQ(menu->HotRow(), -1);
    EXPECT_EQ(menu->ItemCount(), -1) << "not 0 until a row is added";
    Bag row;
    row.Set(L"ID", L"ID_NEW").Set(L"strText", L"New");
    EXPECT_EQ(menu->Execute(C::kCmdAddItem, row), S_OK);
    // The count goes from -1 straight to 1, so adding a row does more than add one to the old
    // value, which would give 0.
    EXPECT_EQ(menu->ItemCount(), 1);
}

// ---------------------------------------------------------------------------
// Choice and keys

TEST_F(ScrollMenuEx, EitherButtonChoosesTheRowUnderItAndNothingBelowTheLastRow) {
    C* menu = MakeList(3);
    ASSERT_NE(menu, nullptr);
    // The row is y / 24 rounded down: 30 gives 1, 55 gives 2 and 5 gives 0. Three rows end at y =
    // 72, so 80 and 100 lie below them.
    struct Case {
        UINT msg;
        int y;
        const wchar_t* chosen;  // null: nothing
    } cases[] = {{WM_LBUTTONUP, 30, L"ID_ROW_1"}, {WM_RBUTTONUP, 55, L"ID_ROW_2"}, {WM_RBUTTONUP, 5, L"ID_ROW_0"},
                 {WM_RBUTTONUP, 100, nullptr},    {WM_LBUTTONUP, 80, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.msg == WM_RBUTTONUP ? "right " : "left ") << c.y);
        // The parent records commands across the cases, so the record is emptied before each
        // click.
        parent->commands.clear();
        Release(menu, c.msg, c.y);
        if (c.chosen) {
            ASSERT_EQ(parent->commands.size(), 1u);
            EXPECT_EQ(parent->commands[0].stringId, c.chosen);
            // WM_COMMAND carries the ID in the low word of its wParam, so only the low 16 bits of
            // the mapped ID can be compared.
            EXPECT_EQ(parent->commands[0].id, LOWORD(core::MapCommandId(c.chosen)));
            EXPECT_EQ(menu->CurrentRow(), c.y / kRow);
        } else {
            EXPECT_TRUE(parent->commands.empty());
            // A click below the rows also drops the current row: the case before the first miss
            // had left row 0 current.
            EXPECT_EQ(menu->CurrentRow(), -1);
        }
    }
}

TEST_F(ScrollMenuEx, UpAndDownStopAtTheEndsAndKeepTheFocus) {
    C* menu = MakeList(3);
    ASSERT_NE(menu, nullptr);
    SetFocus(menu->m_hWnd);
    // Each key starts from the row the one before it left. The first Down goes from no hot row to
    // row 0, the fourth stays on 2, and the last Up stays on 0.
    struct Case {
        WPARAM key;
        int hot;
    } cases[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0}};
    for (const Case& c : cases) {
        Key(menu, c.key);
        EXPECT_EQ(menu->HotRow(), c.hot);
        EXPECT_EQ(GetFocus(), menu->m_hWnd) << "the focus is not handed to the parent";
    }
    // Enter chooses only a hot row below the item count.
    Key(menu, VK_RETURN);
    ASSERT_EQ(parent->commands.size(), 1u);
    EXPECT_EQ(parent->commands[0].stringId, L"ID_ROW_0");
    // The rows are still in the list and row 0 is still hot; only the property says 0. Enter must
    // therefore test the hot row against ItemCount and not against the stored rows.
    menu->SetProperty(L"ItemCount", Int(0));
    parent->commands.clear();
    Key(menu, VK_RETURN);
    EXPECT_TRUE(parent->commands.empty());
}

// A parent that destroys the list while it hears the choice: the list
// touches nothing of itself afterwards.
TEST_F(ScrollMenuEx, AParentThatDestroysTheListOnTheChoiceIsSafe) {
    C* menu = MakeList(2);
    ASSERT_NE(menu, nullptr);
    // From here the test does the destroying and releasing itself, inside the parent's handler.
    Take(menu);
    parent->onEvent = [&](UINT msg) {
        if (msg != WM_COMMAND || !menu) return;
        C* gone = menu;
        // The handler holds menu by reference. Clearing it before the destruction makes any event
        // that arrives meanwhile return at the check above, so the list is not destroyed twice.
        menu = nullptr;
        gone->DestroyComponent();
        gone->Release();
    };
    // Only the release is sent: the choice is made on button up. The window handle is read before
    // the call, so clearing menu during it does no harm here.
    SendMessageW(menu->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 5));
    // A null menu shows that the handler really ran and destroyed the list within the call.
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(parent->commands.size(), 1u);
    // The handler refers to the local menu, so it is taken away before that variable goes out of
    // scope.
    parent->onEvent = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(ScrollMenuEx, APortraitIsClippedToAnEllipseWithItsFrameAndARowWithoutOneDrawsNeither) {
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    const testsupport::SolidImage portrait(L"ssmex_portrait.png", 40, 40, RGB(200, 0, 0));
    // Row 0 has an image that loads, row 1 an empty name and row 2 a path with no file; the last
    // two must look the same.
    C* menu = MakeList(3, {portrait.Path(), L"", L"no\\such\\portrait.png"});
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->SetProperty(L"RenderLeft", Int(4)), S_OK);
    // Keeps the text to the right of the columns scanned below, where any pixel that is not white
    // counts as a portrait or frame.
    ASSERT_EQ(menu->SetProperty(L"TextLeft", Int(70)), S_OK);
    const auto dib = Print(menu);
    // The frame's size gives the portrait's: frame width - 2 from x = 4.
    CResImageObjectPtr frame;
    ASSERT_EQ(frame.SetImage(C::kPortraitFrame, false, false), S_OK);
    ASSERT_NE(frame->GetImage(), nullptr);
    const int w = static_cast<int>(frame->GetImage()->GetWidth()) - 2;
    const int h = static_cast<int>(frame->GetImage()->GetHeight()) - 2;
    // The portrait is centred in the row: a height of 20, for example, would put its top at (24 -
    // 20) / 2 = 2.
    const int x = 4, y = (kRow - h) / 2;
    EXPECT_EQ(dib->At(x + w / 2, y + h / 2), RGB(200, 0, 0)) << "the portrait's centre";
    // One pixel in from the corner is still outside an ellipse that fills the box. In a 20 x 20
    // box that point is 9 from the centre on both axes, and 0.81 + 0.81 is more than 1.
    EXPECT_NE(dib->At(x + 1, y + 1), RGB(200, 0, 0)) << "the ellipse cuts the corner";
    int red = 0, marked = 0;
    for (int row = 1; row <= 2; ++row)
        for (int py = row * kRow; py < (row + 1) * kRow; ++py)
            for (int px = 0; px < x + w + 4; ++px) {
                red += dib->At(px, py) == RGB(200, 0, 0);
                marked += dib->At(px, py) != RGB(255, 255, 255);
            }
    EXPECT_EQ(red, 0);
    EXPECT_EQ(marked, 0) << "neither portrait nor frame on rows without a loaded image";
    int framePixels = 0;
    for (int px = x - 1; px < x + w + 1; ++px)
        for (int py = 0; py < kRow; ++py) {
            // Within row 0 and one pixel to either side of the portrait, counts what is neither
            // the background nor the portrait's red.
            const COLORREF c = dib->At(px, py);
            framePixels += c != RGB(255, 255, 255) && c != RGB(200, 0, 0);
        }
    EXPECT_GT(framePixels, 0) << "the frame over the portrait";
}

TEST_F(ScrollMenuEx, TheHotAndCurrentRowsAreFilledOrDrawnByTheSkinsRenders) {
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    C* menu = MakeList(3);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->SetProperty(L"HighlightColor", UI4(RGB(0, 0, 220))), S_OK);
    menu->SetProperty(L"HotItem", Int(0));
    menu->SetProperty(L"CheckItem", Int(2));
    const POINT sample{140, 0};
    const auto filled = Print(menu);
    // The samples are taken at half the row height, 12 of 24, and near the right edge, where the
    // background shows.
    EXPECT_EQ(filled->At(sample.x, 0 * kRow + 12), RGB(0, 0, 220)) << "hot";
    EXPECT_EQ(filled->At(sample.x, 2 * kRow + 12), RGB(0, 0, 220)) << "current";
    EXPECT_EQ(filled->At(sample.x, 1 * kRow + 12), RGB(255, 255, 255)) << "plain";
    // Switches the same list, with the same hot and current rows, from the plain fill to the
    // skin's renders, so the two prints differ only in this.
    menu->m_bRenderBackground = TRUE;
    const auto rendered = Print(menu);
    const COLORREF hot = rendered->At(sample.x, 0 * kRow + 12);
    const COLORREF current = rendered->At(sample.x, 2 * kRow + 12);
    // The render's colours belong to the theme, so the test asks only that they are neither the
    // fill nor the untouched white, and that the two states differ.
    EXPECT_NE(hot, RGB(0, 0, 220));
    EXPECT_NE(hot, RGB(255, 255, 255));
    EXPECT_NE(current, RGB(0, 0, 220));
    EXPECT_NE(current, hot) << "hot and pushed renders differ";
}

TEST_F(ScrollMenuEx, ARowWhoseTextIsCutHasATooltipWithItsFullText) {
    C* menu = MakeAt({10, 10, 160, 130});
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->SetProperty(L"TextLeft", Int(10)), S_OK);
    RECT client{};
    GetClientRect(menu->m_hWnd, &client);
    // The width left for text: the client width less the TextLeft of 10 set above.
    const int area = client.right - 10;
    // Texts measured in the list's own font: one 10 pixels too wide, one
    // that fits.
    const auto width = [&](const std::wstring& text) {
        const WTL::CClientDC dc(menu->m_hWnd);
        const HGDIOBJ old = SelectObject(dc, menu->GetCurrentFont());
        RECT box{0, 0, 200, 30};
        // DT_CALCRECT draws nothing and sets box.right to the width of the single line, even
        // beyond the 200 it starts with. As box.left is 0, right is the width itself.
        DrawTextW(dc, text.c_str(), -1, &box, DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        SelectObject(dc, old);
        return static_cast<int>(box.right);
    };
    std::wstring wide = L"W";
    while (width(wide) < area + 10) wide += L"i";
    const std::wstring fits = L"Short";
    for (const std::wstring& text : {fits, wide}) {
        Bag bag;
        // The ID is built from the text's length, so the two rows get different IDs: the short one
        // is ID_5.
        bag.Set(L"ID", (L"ID_" + std::to_wstring(text.size())).c_str()).Set(L"strText", text.c_str());
        ASSERT_EQ(menu->Execute(C::kCmdAddItem, bag), S_OK);
    }
    ShowWindow(menu->m_hWnd, SW_SHOWNA);
    // The tools are rebuilt by painting, so the list is painted before the tooltip is asked.
    Print(menu);
    ASSERT_NE(menu->m_hToolTip, nullptr);
    // Two rows but one tool: the row whose text fits gets none.
    ASSERT_EQ(SendMessageW(menu->m_hToolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = menu->m_hWnd;
    // A tool is identified by its window and number together; the cut text is the row at index 1.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(menu->m_hToolTip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), wide);
    // Repainting rebuilds the tools rather than adding more.
    Print(menu);
    EXPECT_EQ(SendMessageW(menu->m_hToolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ScrollMenuEx, PaintingAndTeardownLeakNoGdiObject) {
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    const testsupport::SolidImage portrait(L"ssmex_leak.png", 30, 30, RGB(0, 120, 0));
    const auto round = [&] {
        // Rows 0 and 1 have the portrait and rows 2 and 3 have none, so each round paints both
        // kinds, with hot row 1 among the portraits.
        C* menu = MakeList(4, {portrait.Path(), portrait.Path()});
        ASSERT_NE(menu, nullptr);
        menu->SetProperty(L"HotItem", Int(1));
        Print(menu);
        Destroy(menu);
    };
    // Three uncounted rounds let whatever is created once and kept come into being first. After
    // that a single object lost per round would show as 100.
    for (int i = 0; i < 3; ++i) round();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 100; ++i) round();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
