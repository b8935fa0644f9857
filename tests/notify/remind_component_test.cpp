// The reminder-settings table "RemindComponent": its properties, header and
// rows, command 15, the painting of strip, splitters and stripes, commands
// 11-14, the check synchronisation after clicks, the sound-file dialog, the
// play button, the events to the parent, and what cycles leave behind.
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/creation_timing.h"
#include "core/host_paths.h"
#include "core/ui_helpers.h"
#include "dazuve/DaZuveTest.h"
#include "notify/remind_component.h"
#include "support/capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/skin.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using T = CRemindComponent;

// A parent that records the table's events (2053-2056) with their values,
// and may run a test's reaction to one.
class EventParent : public testsupport::RecordingParent {
public:
    using RecordingParent::RecordingParent;
    // The event's raw parameters. What wParam counts depends on the event: a row check on table
    // row 1 carries 0, while a chosen file or a play request on that same row carries 1.
    struct Event {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Picks out the table's events by range, so their ids have to stay contiguous from
    // kEventFileChosen to kEventPlay. The event is stored before the reaction runs, so a reaction
    // already finds it in `events`, and it goes on to the base class either way.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (msg >= T::kEventFileChosen && msg <= T::kEventPlay) {
            events.push_back(Event{msg, wParam, lParam});
            if (onTableEvent) onTableEvent(msg);
        }
        return RecordingParent::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    std::vector<Event> events;
    // Runs inside the table's own call to its parent, so the table is still in the middle of its
    // handler. Empty means no reaction.
    std::function<void(UINT)> onTableEvent;
};

// Runs a real table under an EventParent with the default theme applied. Row 0 of a table is its
// header and data rows count from 1, which the helpers below take for granted.
class RemindTest : public testsupport::ComponentTest<T> {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    // Swaps the parent made by the base class for one that records, giving back the reference to
    // the old one first. This has to happen before a table is made, since MakeTable passes
    // `parent` into the creation bag.
    void SetUp() override {
        ComponentTest::SetUp();
        parent->Release();
        events_ = new EventParent(host());
        parent = events_;
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    }
    // The order matters: the reaction goes first because it may capture locals of a test that has
    // ended, then the tables, then the base class, and the theme last, when nothing made here uses
    // it any more.
    void TearDown() override {
        events_->onTableEvent = nullptr;
        DestroyMade();
        ComponentTest::TearDown();
        UIApplySkin(nullptr);
    }

    // `more` runs after the standard images are set, so a test can replace them or add properties
    // before the window exists. Creation-finished is sent by hand, after which the table holds its
    // header row. Returns null if creation fails, so callers check the result.
    T* MakeTable(const std::function<void(Bag&)>& more = nullptr, const RECT& rc = {0, 0, 320, 200}) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        bag.Set(L"CheckImage", Bstr(L"common\\remind_checkbox.png"))
            .Set(L"ButtonBkImage", Bstr(L"common\\remind_button_bk.png"))
            .Set(L"PlaySoundIcon", Bstr(L"common\\remind_play.png"))
            .Set(L"ExplorerSoundIcon", Bstr(L"common\\remind_browse.png"));
        if (more) more(bag);
        T* table = Make(bag);
        if (table) Finished(table);
        return table;
    }
    // Sends the creation-finished notice with the table as both sender and subject. It may be sent
    // again to the same table, which must not add another header.
    static void Finished(T* table) {
        IUIComponent* self = static_cast<IUIComponent*>(table);
        long result = -1;
        BOOL handled = FALSE;
        table->DispatchEvent(self, UIMSG_CREATE_FINISHED, table->m_hWnd, reinterpret_cast<WPARAM>(self), 0, &result,
                             &handled);
    }
    static HRESULT AddRow(T* table, const wchar_t* name) {
        Bag bag;
        bag.Set(L"Caption", Bstr(name));
        return table->Execute(T::kCmdAddRow, bag);
    }
    // Adds the rows "Kind 1", "Kind 2" and so on, so the number in the name equals the row's index
    // in Cell(). With 0 only the header is there.
    T* TableWithRows(int rows) {
        T* table = MakeTable();
        if (!table) return nullptr;
        for (int i = 1; i <= rows; ++i) AddRow(table, (L"Kind " + std::to_wstring(i)).c_str());
        return table;
    }
    // Asks the cell for its position by command 162 and turns left, top, width and height into
    // edges, so a column of width 0 comes back with right equal to left.
    static RECT Place(IUIComponent* cell) {
        Bag bag;
        CUICallHelper(cell).Execute(162, bag);
        const long l = bag.GetI4(L"Left"), t = bag.GetI4(L"Top");
        return RECT{l, t, l + bag.GetI4(L"Width"), t + bag.GetI4(L"Height")};
    }
    // 0 is unchecked and 1 checked; a header box can also answer kMixed when its rows differ.
    static long Check(IUIComponent* box) {
        Bag bag;
        box->Execute(T::kCheckGet, bag);
        return bag.GetI4(L"Result");
    }
    // Both messages are sent, not posted, so the cell's handlers have finished on return,
    // including a modal dialog they open. The window is looked up once beforehand because the
    // click may destroy the cell. The point (5, 5) lies inside even the 20 x 16 buttons.
    static void ClickCell(IUIComponent* cell) {
        const HWND w = GetComponentHWND(cell);
        SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    // The row must exist, as it is dereferenced unchecked. The answer may be null: the header has
    // no browse cell, for example.
    static IUIComponent* Cell(T* table, int row, int slot) { return table->Row(row)->Cell(slot); }
    // Runs a command of 11-14 and answers its "Result" (true / false).
    static bool Run(T* table, long command, const std::function<void(Bag&)>& entries, Bag* out = nullptr) {
        Bag bag;
        if (entries) entries(bag);
        // An item or column the command can't serve is still S_OK; the refusal shows only in
        // "Result". A failure code is left for a null bag.
        EXPECT_EQ(table->Execute(command, bag), S_OK);
        EXPECT_EQ(bag.GetVT(L"Result"), VT_I2);
        const _variant_t value = bag.Get(L"Result");
        // Any nonzero VT_I2 counts as true, so both 1 and -1 do.
        const bool result = V_VT(&value) == VT_I2 && V_I2(&value) != 0;
        // Moved out last, once "Result" has been read from it.
        if (out) *out = std::move(bag);
        return result;
    }

    // The same object as `parent`, kept under its own type to reach the recorded events. It holds
    // no reference of its own.
    EventParent* events_ = nullptr;
};

// ---------------------------------------------------------------------------
// Structure

TEST_F(RemindTest, HeaderRowsHeightsAndCounts) {
    const CUIComponentPropertyMap2* map = T::GetStaticPropertyMap2();
    EXPECT_EQ(map->GetNamedCount(), 8);
    T* table = MakeTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->RowCount(), 1);
    const std::wstring titles[] = {L"Type", L"Pop-up window", L"Sound", L"Sound file"};
    for (int slot = 0; slot < 4; ++slot) {
        IUIComponent* cell = Cell(table, 0, slot);
        ASSERT_TRUE(cell) << slot;
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(CUICallHelper(cell).get_Caption())), titles[slot]);
    }
    EXPECT_FALSE(Cell(table, 0, RemindRow::kBrowse));
    Bag count;
    ASSERT_EQ(table->Execute(T::kCmdRowCount, count), S_OK);
    EXPECT_EQ(count.GetVT(L"Result"), VT_UI4);
    // The command leaves out the header, which RowCount() includes: 0 here against 1 above.
    EXPECT_EQ(count.GetUI4(L"Result"), 0u);

    Finished(table);
    EXPECT_EQ(table->RowCount(), 1) << "a second creation-finished adds no header";

    ASSERT_EQ(AddRow(table, L"Messages"), S_OK);
    // Rows follow each other every 19 pixels but a cell is 20 high, so neighbours overlap by one.
    // The table's height is therefore 19 x rows + 20: 39 with one data row, 58 with two.
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kName)).top, 19);
    EXPECT_EQ(CUICallHelper(static_cast<IUIComponent*>(table)).get_Height(), 39);
    ASSERT_EQ(AddRow(table, L"Mail"), S_OK);
    EXPECT_EQ(CUICallHelper(static_cast<IUIComponent*>(table)).get_Height(), 58);
    ASSERT_EQ(table->Execute(T::kCmdRowCount, count), S_OK);
    EXPECT_EQ(count.GetUI4(L"Result"), 2u);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(CUICallHelper(Cell(table, 2, 0)).get_Caption())), L"Mail");
    // The columns of a data row.
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kSound)).left, 147);
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kPlay)).left, 173);
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kFrame)).left, 203);
    // One pixel inside the frame, which starts at 203.
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kPath)).left, 204);
    // Measured from the right edge: 289 in a table 320 wide.
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kBrowse)).left, 320 - 31);

    // A string height converts; it applies to later rows only.
    IUIProperty* props = static_cast<IUIProperty*>(table);
    ASSERT_EQ(props->SetProperty(L"ItemHeight", Bstr(L"30")), S_OK);
    EXPECT_EQ(table->ItemHeight(), 30);
    // Row 2 was made before the change and keeps its 20 pixels; row 3, added below, gets 30.
    EXPECT_EQ(Place(Cell(table, 2, RemindRow::kName)).bottom - Place(Cell(table, 2, RemindRow::kName)).top, 20);
    ASSERT_EQ(AddRow(table, L"Calls"), S_OK);
    EXPECT_EQ(Place(Cell(table, 3, RemindRow::kName)).bottom - Place(Cell(table, 3, RemindRow::kName)).top, 30);
    // Text that isn't a number is refused with an error, unlike "30" above.
    EXPECT_NE(props->SetProperty(L"ItemHeight", Bstr(L"tall")), S_OK);
    EXPECT_EQ(table->Execute(T::kCmdAddRow, nullptr), STG_E_INVALIDPARAMETER);
}

// Records the place of every cell, hides the column, checks the shifts against the record, and
// shows the column again. Comparing with the first record rather than fixed numbers also catches a
// pixel lost on the way there and back.
TEST_F(RemindTest, HidingTheFloatingWindowColumnMovesTheCellsAfterItAndShowingRestoresThem) {
    T* table = TableWithRows(2);
    ASSERT_TRUE(table);
    std::vector<std::vector<RECT>> before;
    for (int r = 0; r < table->RowCount(); ++r) {
        before.emplace_back();
        // A slot without a cell gets an empty rectangle, so that before[r][s] stays indexed by
        // slot number; the comparison below skips it.
        for (int s = 0; s < RemindRow::kSlots; ++s)
            before.back().push_back(Cell(table, r, s) ? Place(Cell(table, r, s)) : RECT{});
    }
    // ASSERT_EQ in a lambda leaves only the lambda, so after a failure here the test itself goes
    // on.
    const auto show = [&](bool on) {
        Bag bag;
        bag.Set(L"ShowTipWindow", testsupport::I2Bool(on));
        ASSERT_EQ(table->Execute(T::kCmdShowTipColumn, bag), S_OK);
    };
    const auto unchanged = [&] {
        for (int r = 0; r < table->RowCount(); ++r)
            for (int s = 0; s < RemindRow::kSlots; ++s) {
                if (!Cell(table, r, s)) continue;
                const RECT now = Place(Cell(table, r, s));
                EXPECT_TRUE(EqualRect(&now, &before[r][s])) << "row " << r << " slot " << s;
            }
    };
    show(true);  // shown already: nothing moves
    unchanged();
    show(false);
    EXPECT_FALSE(table->TipColumnShown());
    const RECT sound = Place(Cell(table, 1, RemindRow::kSound));
    // The hidden column is 56 wide, so the sound box goes from 147 to 91.
    EXPECT_EQ(sound.left, before[1][RemindRow::kSound].left - 56);
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kTipWindow)).right - Place(Cell(table, 1, RemindRow::kTipWindow)).left, 0);
    const RECT path = Place(Cell(table, 1, RemindRow::kPath));
    EXPECT_EQ(path.left, before[1][RemindRow::kPath].left - 56);
    // The path takes up the freed space: its left edge goes from 204 to 148 while the right edge
    // stays, and the browse button beyond it doesn't move.
    EXPECT_EQ(path.right, before[1][RemindRow::kPath].right) << "wider by the column";
    EXPECT_EQ(Place(Cell(table, 1, RemindRow::kBrowse)).left, before[1][RemindRow::kBrowse].left);
    // The header's "Sound file" title moves by the same 56, keeping it over its column.
    EXPECT_EQ(Place(Cell(table, 0, 3)).left, before[0][3].left - 56);
    show(true);
    unchanged();
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(RemindTest, StripesAlternateBelowTheHeaderAndNoHeightPaintsNone) {
    // No data rows, so no cells cover the stripes where they are sampled.
    T* table = TableWithRows(0);
    ASSERT_TRUE(table);
    // Makes room for several stripes below the 19 pixels of the header.
    MoveWindow(table->m_hWnd, 0, 0, 320, 120, FALSE);
    const testsupport::Capture shot = testsupport::CapturePrintClient(table->m_hWnd, PRF_CLIENT | PRF_ERASEBKGND);
    // Stripes from y 19, 38, 57 ... of height 19: grey, white, grey.
    EXPECT_EQ(shot.At(300, 25), RGB(0xF7, 0xF7, 0xF7));
    // The three samples fall in successive stripes: y 25 in 19 to 37, y 45 in 38 to 56, y 64 in 57
    // to 75.
    EXPECT_EQ(shot.At(300, 45), RGB(255, 255, 255));
    EXPECT_EQ(shot.At(300, 64), RGB(0xF7, 0xF7, 0xF7));
    // The header strip is the image's first frame (not the stripes' colours).
    const COLORREF header = shot.At(300, 8);
    EXPECT_NE(header, RGB(0xF7, 0xF7, 0xF7));
    EXPECT_NE(header, RGB(255, 255, 255));

    // Zero and negative heights are accepted as property values here, so the painting itself has
    // to cope with them and leave out the grey altogether.
    for (const _variant_t& height : {I4(0), I4(-3)}) {
        static_cast<IUIProperty*>(table)->SetProperty(L"ItemHeight", height);
        const testsupport::Capture none = testsupport::CapturePrintClient(table->m_hWnd, PRF_CLIENT | PRF_ERASEBKGND);
        EXPECT_EQ(none.Count(RGB(0xF7, 0xF7, 0xF7)), 0);
    }
    static_cast<IUIProperty*>(table)->SetProperty(L"ItemHeight", I4(200));
    const testsupport::Capture tall = testsupport::CapturePrintClient(table->m_hWnd, PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(tall.Count(RGB(0xF7, 0xF7, 0xF7)), 0) << "a client shorter than one row";
}

// The play and browse buttons draw the theme's background frame and icon.
TEST_F(RemindTest, ThePlayAndBrowseButtonsDrawTheirImages) {
    // The row's sound box is not ticked, so both buttons are disabled while they are captured, and
    // the plain images are still expected.
    T* table = TableWithRows(1);
    ASSERT_TRUE(table);
    // Takes the expected colour from the theme's own file, so a new image needs no new number
    // here. Alpha is dropped, so a sampled pixel has to be opaque to match the screen. An image
    // that fails to load is reported and gives black.
    const auto pixel = [](const wchar_t* file, int x, int y) {
        CSmartImage image;
        EXPECT_EQ(image.SetImage((testsupport::DefaultThemeFolder() + L"\\common\\" + file).c_str()), S_OK);
        Gdiplus::Color c;
        if (image.GetImage()) image.GetImage()->GetPixel(x, y, &c);
        return RGB(c.GetR(), c.GetG(), c.GetB());
    };
    for (int slot : {RemindRow::kPlay, RemindRow::kBrowse}) {
        const HWND button = GetComponentHWND(Cell(table, 1, slot));
        ASSERT_TRUE(button);
        const testsupport::Capture shot = testsupport::CapturePrintClient(button);
        ASSERT_EQ(shot.width, 20);
        ASSERT_EQ(shot.height, 16);
        // Only the browse button has the background strip (the play button
        // stands on the row).
        if (slot == RemindRow::kBrowse) {
            // Row 1 lies above the icon, which starts at y 2, so only the background shows there.
            EXPECT_EQ(shot.At(10, 1), pixel(L"remind_button_bk.png", 10, 1));
        }
        // The 12 x 12 icon, centred in the 20 x 16 button.
        const int iconLeft = 4, iconTop = 2;
        // The margins are (20 - 12) / 2 = 4 and (16 - 12) / 2 = 2, so icon pixel (5, 6) is
        // expected at (9, 8) of the button.
        const wchar_t* icon = slot == RemindRow::kPlay ? L"remind_play.png" : L"remind_browse.png";
        const int ix = 5, iy = 6;
        EXPECT_EQ(shot.At(iconLeft + ix, iconTop + iy), pixel(icon, ix, iy)) << slot;
    }
}

// The default theme gives the super tab control's three child buttons (from
// "common\\supertabctrl.xml") a background strip and icons: they draw those,
// not a text.
TEST_F(RemindTest, TheSuperTabsChildButtonsDrawTheirImages) {
    const std::wstring file = testsupport::DefaultThemeFolder() + L"\\common\\supertabctrl.xml";
    IUIComponent* tree = nullptr;
    BSTR error = nullptr;
    ASSERT_EQ(UILoadComponentTree(file.c_str(), L"ID_SUPERTABCTRL", parent, nullptr, &tree, &error), S_OK)
        << (error ? error : L"");
    // The loader may hand back a message, which the caller has to free.
    if (error) SysFreeString(error);
    ASSERT_TRUE(tree);
    // Passed to the fixture before the next assertion can leave the test early.
    Adopt(tree);
    CSmartImage strip;
    ASSERT_EQ(strip.SetImage((testsupport::DefaultThemeFolder() + L"\\common\\supertab_button.png").c_str()), S_OK);
    Gdiplus::Color face;
    strip.GetImage()->GetPixel(8, 2, &face);
    for (const wchar_t* id : {L"ID_SUPERTABCTRL_PREV_BUTTON", L"ID_SUPERTABCTRL_NEXT_BUTTON",
                              L"ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON"}) {
        IUIComponent* raw = nullptr;
        ASSERT_EQ(tree->UIGetChildComponentByName(id, &raw), S_OK) << std::wstring(id).size();
        const UIObjectPtr<IUIComponent> button(raw, false);
        const HWND window = GetComponentHWND(button.get());
        ASSERT_TRUE(window);
        // Forces a known size, so the sample points below hold whatever layout the tree gave the
        // button.
        MoveWindow(window, 0, 0, 16, 24, FALSE);
        const testsupport::Capture shot = testsupport::CapturePrintClient(window);
        EXPECT_EQ(shot.At(8, 2), RGB(face.GetR(), face.GetG(), face.GetB())) << "the background's first frame";
        // Counts dark pixels in the 9 x 9 area where the icon sits, each comparison adding 0 or 1.
        // More than 4 of the 81 shows that something is drawn there, without tying the test to one
        // icon's shape.
        int ink = 0;
        for (int y = 7; y < 16; ++y)
            for (int x = 3; x < 12; ++x) ink += GetRValue(shot.At(x, y)) < 120;
        EXPECT_GT(ink, 4) << "the icon";
    }
}

// ---------------------------------------------------------------------------
// Commands 11-14

TEST_F(RemindTest, CellCommandsReadAndWriteChecksAndPaths) {
    T* table = TableWithRows(2);
    ASSERT_TRUE(table);
    Bag out;
    // Item 0 addresses the header, whose boxes can be read like those of a row.
    EXPECT_TRUE(Run(table, T::kCmdGetCheck, [](Bag& b) { b.Set(L"Item", I4(0)).Set(L"SubItem", I4(2)); }, &out));
    EXPECT_EQ(out.GetI4(L"CheckState"), Check(Cell(table, 0, RemindRow::kSound)));
    // One call with the "Result" it must give. Each bag carries all three entries, whether the
    // command uses them or not.
    struct Case {
        long command;
        long item;
        long sub;
        bool result;
    };
    // With two data rows, items 3 and 5 are past the end. Columns 0 and 3 have no check box, so
    // the check commands refuse them, and the path commands refuse item 0, the header. Only item 2
    // with column 1 succeeds.
    for (const Case& c : {Case{T::kCmdGetCheck, 3, 1, false}, Case{T::kCmdGetCheck, 1, 3, false},
                          Case{T::kCmdGetCheck, 2, 1, true}, Case{T::kCmdGetPath, 0, 0, false},
                          Case{T::kCmdGetPath, 3, 0, false}, Case{T::kCmdSetPath, 0, 0, false},
                          Case{T::kCmdSetCheck, 1, 0, false}, Case{T::kCmdSetCheck, 5, 2, false}}) {
        EXPECT_EQ(Run(table, c.command, [&](Bag& b) {
                      b.Set(L"Item", I4(c.item)).Set(L"SubItem", I4(c.sub)).Set(L"FilePath", Bstr(L"x"));
                  }),
                  c.result)
            << c.command << " " << c.item << " " << c.sub;
    }
    EXPECT_TRUE(events_->events.empty()) << "nothing changed";
    EXPECT_TRUE(Run(table, T::kCmdSetPath, [](Bag& b) { b.Set(L"Item", I4(2)).Set(L"FilePath", Bstr(L"C:\\a.wav")); }));
    EXPECT_TRUE(Run(table, T::kCmdGetPath, [](Bag& b) { b.Set(L"Item", I4(2)); }, &out));
    EXPECT_EQ(out.GetStr(L"FilePath"), L"C:\\a.wav");

    // 13 on a data row is a click: 2054 and the header follows.
    EXPECT_TRUE(Run(table, T::kCmdSetCheck,
                    [](Bag& b) { b.Set(L"Item", I4(1)).Set(L"SubItem", I4(2)).Set(L"CheckState", I4(1)); }));
    // Exactly one event in total, so setting the path above sent none.
    ASSERT_EQ(events_->events.size(), 1u);
    EXPECT_EQ(events_->events[0].msg, T::kEventRowCheck);
    // The row check counts data rows from 0, so item 1 arrives as 0; lParam is the column.
    EXPECT_EQ(events_->events[0].wParam, 0u);
    EXPECT_EQ(events_->events[0].lParam, 2);
    // One of the two rows is ticked, so the header shows neither state.
    EXPECT_EQ(Check(Cell(table, 0, RemindRow::kSound)), T::kMixed);
    // Disabled: the header's click leaves it as it is.
    EXPECT_TRUE(Run(table, T::kCmdSetCheck, [](Bag& b) {
        b.Set(L"Item", I4(2)).Set(L"SubItem", I4(1)).Set(L"CheckState", I4(0)).Set(L"Disable", testsupport::I2Bool(true));
    }));
    EXPECT_TRUE(Run(table, T::kCmdSetCheck,
                    [](Bag& b) { b.Set(L"Item", I4(0)).Set(L"SubItem", I4(1)).Set(L"CheckState", I4(1)); }));
    EXPECT_EQ(Check(Cell(table, 1, RemindRow::kTipWindow)), 1);
    EXPECT_EQ(Check(Cell(table, 2, RemindRow::kTipWindow)), 0) << "disabled";

    // The numbers are written out, so renumbering the constants would show up here.
    for (long command : {11L, 12L, 13L, 14L}) EXPECT_EQ(table->Execute(command, nullptr), STG_E_INVALIDPARAMETER);
}

// ---------------------------------------------------------------------------
// Clicks

TEST_F(RemindTest, ClicksKeepHeaderAndRowsInStep) {
    T* table = TableWithRows(3);
    ASSERT_TRUE(table);
    ClickCell(Cell(table, 2, RemindRow::kSound));
    ASSERT_EQ(events_->events.size(), 1u);
    EXPECT_EQ(events_->events[0].msg, T::kEventRowCheck);
    EXPECT_EQ(events_->events[0].wParam, 1u);
    EXPECT_EQ(events_->events[0].lParam, 2);
    EXPECT_EQ(Check(Cell(table, 0, RemindRow::kSound)), T::kMixed);
    // Play and browse follow the sound box of their own row: only row 2 has been ticked so far.
    EXPECT_TRUE(CUICallHelper(Cell(table, 2, RemindRow::kPlay)).get_Enable());
    EXPECT_FALSE(CUICallHelper(Cell(table, 1, RemindRow::kPlay)).get_Enable()) << "unchecked: disabled";
    EXPECT_FALSE(CUICallHelper(Cell(table, 1, RemindRow::kBrowse)).get_Enable());
    ClickCell(Cell(table, 1, RemindRow::kSound));
    ClickCell(Cell(table, 3, RemindRow::kSound));
    EXPECT_EQ(Check(Cell(table, 0, RemindRow::kSound)), T::kChecked) << "all three agree";

    // The three row clicks each left an event, which would blur the count for the header's click.
    events_->events.clear();
    // A header click changes the rows at once, but its event is posted: the rows can be checked
    // straight away, while the event needs PumpPending. The parent then hears one event for the
    // column instead of one per row.
    ClickCell(Cell(table, 0, RemindRow::kTipWindow));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Check(Cell(table, r, RemindRow::kTipWindow)), 1) << r;
    EXPECT_TRUE(events_->events.empty()) << "posted, and no 2054";
    testsupport::PumpPending();
    ASSERT_EQ(events_->events.size(), 1u);
    EXPECT_EQ(events_->events[0].msg, T::kEventHeaderCheck);
    EXPECT_EQ(events_->events[0].lParam, 1);
}

// The open-file dialog, driven from a timer: the file name typed into its
// edit and OK, or Cancel.
std::wstring g_answer;  // empty: cancel
// Runs inside the dialog's own message loop, while the click that opened it is still waiting.
// Until the dialog exists it returns with the timer alive and tries again 50 ms later; once found,
// it kills the timer so the dialog is answered once. The closing command is posted, so this
// callback returns before the dialog handles it.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, id);
    if (g_answer.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND edit = GetDlgItem(dialog, 0x47C);  // cmb13, the file name
    if (edit) {
        HWND inner = FindWindowExW(edit, nullptr, L"Edit", nullptr);
        // The name goes to the combo's direct Edit child if there is one, otherwise to the control
        // itself.
        SetWindowTextW(inner ? inner : edit, g_answer.c_str());
    } else if (HWND plain = GetDlgItem(dialog, 0x480)) {  // edt1
        SetWindowTextW(plain, g_answer.c_str());
    }
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(RemindTest, BrowseChoosesASoundFileAndPlayAsksTheParent) {
    const std::wstring sound = core::GetVersionFolder() + L"sound\\remind.wav";
    ASSERT_NE(GetFileAttributesW(sound.c_str()), INVALID_FILE_ATTRIBUTES) << "the test host's sound";
    // With no file chosen yet the dialog starts in the sound folder, with a trailing backslash;
    // for a chosen file it is that file's folder, without one.
    EXPECT_EQ(T::DialogFolder(L""), core::GetVersionFolder() + L"sound\\");
    EXPECT_EQ(T::DialogFolder(sound), core::GetVersionFolder() + L"sound");
    T* table = TableWithRows(2);
    ASSERT_TRUE(table);
    ClickCell(Cell(table, 1, RemindRow::kSound));  // enables its buttons
    // Drops the row check event sent by ticking the box.
    events_->events.clear();

    g_answer.clear();
    // The timer has to be set before the click, because ClickCell doesn't return until the dialog
    // is closed.
    SetTimer(nullptr, 0, 50, DriveDialog);
    ClickCell(Cell(table, 1, RemindRow::kBrowse));
    EXPECT_TRUE(events_->events.empty()) << "cancelled: nothing";

    g_answer = sound;
    SetTimer(nullptr, 0, 50, DriveDialog);
    ClickCell(Cell(table, 1, RemindRow::kBrowse));
    ASSERT_EQ(events_->events.size(), 1u);
    EXPECT_EQ(events_->events[0].msg, T::kEventFileChosen);
    // Here the row is the table's own index, 1 for the first data row, unlike the row check event.
    // The 4 stands for the browse button, as 5 does for play below.
    EXPECT_EQ(events_->events[0].wParam, 1u);
    EXPECT_EQ(events_->events[0].lParam, 4);
    Bag out;
    EXPECT_TRUE(Run(table, T::kCmdGetPath, [](Bag& b) { b.Set(L"Item", I4(1)); }, &out));
    // Case is ignored because the dialog may return the path spelled differently from how it was
    // typed.
    EXPECT_EQ(_wcsicmp(out.GetStr(L"FilePath").c_str(), sound.c_str()), 0);

    events_->events.clear();
    ClickCell(Cell(table, 1, RemindRow::kPlay));
    ASSERT_EQ(events_->events.size(), 1u);
    EXPECT_EQ(events_->events[0].msg, T::kEventPlay);
    EXPECT_EQ(events_->events[0].wParam, 1u);
    EXPECT_EQ(events_->events[0].lParam, 5);
}

// For a check box and then a play button, the parent destroys the table from inside the event that
// a click raises. The click must still come back through the table's and the cell's handlers.
TEST_F(RemindTest, AParentMayDestroyTheTableWhileItHearsAnEvent) {
    for (int cell : {RemindRow::kSound, RemindRow::kPlay}) {
        T* table = TableWithRows(2);
        ASSERT_TRUE(table);
        ClickCell(Cell(table, 1, RemindRow::kSound));
        // The first click only serves to enable the play button. For the sound box it is undone,
        // so that the click under test ticks it again.
        if (cell == RemindRow::kSound) ClickCell(Cell(table, 1, RemindRow::kSound));  // back off, then on
        // Takes the table out of the fixture's hands, since the reaction destroys and releases it
        // itself.
        Take(static_cast<IUIComponent*>(table));
        IUIComponent* held = static_cast<IUIComponent*>(table);
        events_->onTableEvent = [&](UINT) {
            if (!held) return;
            IUIComponent* going = held;
            // Cleared before the destruction starts, so an event raised during it finds null and
            // does nothing.
            held = nullptr;
            going->DestroyComponent();
            going->Release();
        };
        // Keeps the cell object alive through the click although its table goes away in the middle
        // of it.
        const UIObjectPtr<IUIComponent> target(Cell(table, 1, cell));
        ClickCell(target.get());
        // Null shows that the event did arrive and the reaction ran.
        EXPECT_EQ(held, nullptr) << cell;
        // The reaction refers to `held`, which ends with this turn of the loop.
        events_->onTableEvent = nullptr;
        // Lets messages still queued for the destroyed table run out before the next one is made.
        testsupport::PumpPending();
    }
}

// ---------------------------------------------------------------------------
// Cycles

DWORD g_slow = 9000;
// A clock that moves 3 ticks per reading, starting at 9003, so any two readings differ and a timed
// step never seems to take no time.
DWORD WINAPI SlowTicks() { return g_slow += 3; }

TEST_F(RemindTest, CreationIsTimedAndCyclesLeaveNoGdiObjectsOrWindows) {
    DaZuveTest_Reset();
    const core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    T* timed = MakeTable();
    // Restored before the assertion, so a failed creation can't leave the false clock in place for
    // later tests.
    core::SetCreationTickSource(previous);
    ASSERT_TRUE(timed);
    bool found = false;
    for (const auto& task : dazuve_test::PerfTasks())
        found = found || (task.typeName == L"class CRemindComponent" && task.name == L"CreateComponentFinished");
    EXPECT_TRUE(found);
    Destroy(static_cast<IUIComponent*>(timed));
    DaZuveTest_Reset();

    const auto cycle = [&] {
        T* table = TableWithRows(5);
        ASSERT_TRUE(table);
        testsupport::CapturePrintClient(table->m_hWnd);
        Destroy(static_cast<IUIComponent*>(table));
    };
    // Warm-up: whatever is created once and kept, such as cached images, should exist before the
    // baseline is taken.
    for (int i = 0; i < 3; ++i) cycle();
    testsupport::PumpPending();
    testsupport::GdiObjectCounter gdi;
    // The baseline is taken after pumping, as is the final count, so pending messages don't
    // distort either.
    const int windows = testsupport::CountThreadWindows();
    // A single object left behind per cycle would add up to 100 here, and the comparison allows
    // none.
    for (int i = 0; i < 100; ++i) cycle();
    testsupport::PumpPending();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
