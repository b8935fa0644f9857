// The tab strip template's Execute commands: their entries, results and
// failures, the masked reads and changes, the interface value, and the
// selection event they raise.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tab_strip_test_support.h"

namespace tabtest {
namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::UI4;

// Runs the tab strip's commands through property bags and compares four things: the returned
// HRESULT, the handled flag, the entries written back and the state of the strip afterwards.
// Several tests work through a table on one strip, so a row can depend on the rows before it.
// Reference counts on small test objects show who owns an interface value after it is stored,
// swapped or read.
void* PtrEntry(const Bag& bag, const wchar_t* name) {
    void* p = nullptr;
    // The name is a plain wide literal, so the cast only satisfies the parameter type. With no
    // such entry p stays null, which the tests use to tell that nothing was written.
    bag->GetPointer(const_cast<BSTR>(name), &p);
    return p;
}

// The rows run in order on the same strip. The first removes tab 2 of three, which is why the
// second finds the same index out of range; the insert at the end brings the count back to 3.
TEST_F(TabStripTest, CommandResultsAndTheirTypes) {
    AddTabs(3);
    struct Case {
        const char* name;
        long command;
        long item;
        HRESULT hr;
        // The type matters as much as the value: a VT_I2 result of -1 is a VARIANT_BOOL true,
        // while the VT_I4 -1 of command 567 means that no tab is selected.
        VARTYPE vt;
        long result;
        int countAfter;
    };
    const Case cases[] = {
        {"564 removes", CTabCtrlTemplate::kCmdRemoveTab, 2, S_OK, VT_I2, -1, 2},
        {"564 out of range", CTabCtrlTemplate::kCmdRemoveTab, 2, S_OK, VT_I2, 0, 2},
        {"576 flashes", CTabCtrlTemplate::kCmdFlashTab, 1, S_OK, VT_I2, 1, 2},
        {"576 out of range", CTabCtrlTemplate::kCmdFlashTab, 7, E_FAIL, VT_I2, 0, 2},
        {"567 selection", CTabCtrlTemplate::kCmdGetSelected, 0, S_OK, VT_I4, -1, 2},
        {"570 count", CTabCtrlTemplate::kCmdGetCount, 0, S_OK, VT_I4, 2, 2},
        {"577 inserts", CTabCtrlTemplate::kCmdInsertText, 0, S_OK, VT_I4, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bag bag;
        bag.Set(L"Item", I4(c.item)).Set(L"SzItem", Bstr(L"new"));
        bool handled = false;
        EXPECT_EQ(Execute(c.command, bag, &handled), c.hr);
        // A failing command also reports itself as not handled, as flashing tab 7 shows.
        EXPECT_EQ(handled, c.hr >= 0);
        const _variant_t result = bag.Get(L"Result");
        EXPECT_EQ(V_VT(&result), c.vt);
        // Reads the union member that the expected type names; the other one would mix in bytes
        // that were not set.
        EXPECT_EQ(c.vt == VT_I2 ? V_I2(&result) : V_I4(&result), c.result);
        EXPECT_EQ(strip->GetCount(), c.countAfter);
    }
    // Command 577 puts its tab last although the bag says Item 0, and its Result is 0, not the new
    // index 2.
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"0", L"1", L"new"}));
}

TEST_F(TabStripTest, NullBagsAnswerEPointerAndUnknownCommandsAreNotHandled) {
    AddTabs(2);
    for (long command : {564, 567, 570, 571, 575, 576, 577, 578, 580, 583, 587, 593}) {
        // Starts as true, so the check below passes only if the command clears it.
        bool handled = true;
        EXPECT_EQ(Execute(command, nullptr, &handled), E_POINTER) << command;
        EXPECT_FALSE(handled);
    }
    Bag bag;
    bool handled = true;
    // 565 is not among the commands above, so even a valid bag gets E_FAIL.
    EXPECT_EQ(Execute(565, bag, &handled), E_FAIL);
    EXPECT_FALSE(handled);
    // An entry of the wrong type answers the conversion's error.
    bag.Set(L"Item", Bstr(L"not a number"));
    // The conversion fails before a tab is touched, so both tabs remain.
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdRemoveTab, bag), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(strip->GetCount(), 2);
}

TEST_F(TabStripTest, InsertWithAllFieldsAndMove) {
    AddTabs(1);
    Bag bag;
    // Item -1 inserts in front of the existing tab, and an ItemWidth of 0 leaves the width to the
    // strip, which makes it 60 here.
    bag.Set(L"Image", Bstr(L"tabs\\icon.png")).Set(L"SzItem", Bstr(L"full")).SetPtr(L"Param", reinterpret_cast<void*>(0x55))
        .Set(L"ItemHeight", I4(24)).Set(L"ItemWidth", I4(0)).Set(L"Item", I4(-1));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdInsertTab, bag), S_OK);
    EXPECT_EQ(bag.GetI4(L"Result"), 0);
    ASSERT_EQ(strip->Texts(), (std::vector<std::wstring>{L"full", L"0"}));
    const CTabItem& tab = strip->m_tabs[0];
    EXPECT_EQ(tab.width, 60);
    EXPECT_EQ(tab.height, 24);
    EXPECT_EQ(tab.param, 0x55u);
    ASSERT_TRUE(tab.image.Raw());
    EXPECT_STREQ(tab.image->GetImageFile(), L"tabs\\icon.png");

    Bag move;
    // ItemTo names a gap counted before the tab is taken out. With two tabs, 2 is the gap behind
    // the last one, so the tab moves from index 0 to index 1.
    move.Set(L"ItemFrom", I4(0)).Set(L"ItemTo", I4(2));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdMoveTab, move), S_OK);
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"0", L"full"}));
    // Gap 1 lies directly behind tab 0, so this move would change nothing.
    move.Set(L"ItemFrom", I4(0)).Set(L"ItemTo", I4(1));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdMoveTab, move), S_OK);  // refused, still S_OK
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"0", L"full"}));
}

TEST_F(TabStripTest, SelectCommandRaisesTheEventUnlessNotifyIsOff) {
    StripOf(RECT{0, 0, 250, 30}, 3, 100);
    Bag bag;
    bag.Set(L"Item", I4(2));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdSelectTab, bag), S_OK);
    EXPECT_EQ(strip->GetSelectedIndex(), 2);
    // Two tabs of 100 fit into 250, so tab 2 comes into view only when tab 1 is the first one
    // shown.
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 1);  // shown
    ASSERT_EQ(strip->selChanges.size(), 1u);
    // An extra of 0 marks a selection made by a command; clicks and keys give 1.
    EXPECT_EQ(strip->selChanges[0].extra, 0);
    ASSERT_EQ(parent->events.size(), 1u);

    Bag quiet;
    // With Notify 0 the selection still changes and the strip still redraws, but neither the
    // strip's own hook nor the parent hears of it. The parent's count therefore stays at the one
    // event from before.
    quiet.Set(L"Item", I4(0)).Set(L"Notify", I2(0));
    strip->ClearCalls();
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdSelectTab, quiet), S_OK);
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
    EXPECT_TRUE(strip->selChanges.empty());
    EXPECT_EQ(parent->events.size(), 1u);
    EXPECT_FALSE(strip->redraws.empty());

    // Reselecting with notify reports no previous selection.
    Bag again;
    again.Set(L"Item", I4(0)).Set(L"Notify", I2(-1));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdSelectTab, again), S_OK);
    ASSERT_EQ(strip->selChanges.size(), 1u);
    EXPECT_EQ(strip->selChanges[0].oldIndex, -1);
    EXPECT_EQ(strip->selChanges[0].newIndex, 0);
}

// Reads (571) and changes (587) with one mask bit at a time.
TEST_F(TabStripTest, MaskedReadsAndChangesTouchExactlyTheirField) {
    struct Case {
        // Bit 0x1 stands for the text, 0x2 for the image and 0x8 for the param; 0xB is the three
        // together.
        UINT mask;
        const wchar_t* text;
        const wchar_t* image;
        std::uintptr_t param;
    };
    const Case cases[] = {
        {0x1, L"changed", L"old.png", 7},
        {0x2, L"old", L"new.png", 7},
        {0x8, L"old", L"old.png", 9},
        {0x0, L"old", L"old.png", 7},
        {0xB, L"changed", L"new.png", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A new tab with the old values for each row, so changes from the row before cannot hide a
        // field that was missed.
        strip->RemoveAllTabs();
        strip->InsertTab(60, 60, 0, L"old", L"old.png", 7);
        Bag change;
        // The bag holds new values for the three fields whatever the mask says, so only the mask
        // can keep a field from changing.
        change.Set(L"Item", I4(0)).Set(L"Mask", UI4(c.mask)).Set(L"Text", Bstr(L"changed"))
            .Set(L"Image", Bstr(L"new.png")).SetPtr(L"Param", reinterpret_cast<void*>(9));
        EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdModifyTab, change), S_OK);

        Bag read;
        // Reads the three fields back at once, so a change outside the mask would show.
        read.Set(L"Item", I4(0)).Set(L"Mask", UI4(0xB));
        EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdGetItem, read), S_OK);
        EXPECT_EQ(read.GetStr(L"Text"), c.text);
        EXPECT_EQ(read.GetStr(L"Image"), c.image);
        EXPECT_EQ(PtrEntry(read, L"Param"), reinterpret_cast<void*>(c.param));
    }
    // A read writes only the masked entries.
    Bag textOnly;
    textOnly.Set(L"Item", I4(0)).Set(L"Mask", UI4(0x1));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdGetItem, textOnly), S_OK);
    EXPECT_EQ(textOnly.GetVT(L"Image"), VT_EMPTY);
    EXPECT_EQ(PtrEntry(textOnly, L"Param"), nullptr);

    for (long command : {CTabCtrlTemplate::kCmdGetItem, CTabCtrlTemplate::kCmdModifyTab}) {
        Bag bad;
        // The strip holds one tab, so index 1 is just past the end. The text is still the one left
        // by the last row of the table.
        bad.Set(L"Item", I4(1)).Set(L"Mask", UI4(0x1)).Set(L"Text", Bstr(L"x"));
        EXPECT_EQ(Execute(command, bad), E_FAIL) << command;
        EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"changed"}));
    }
}

// Changing the text of the selected, flashing tab keeps everything else.
TEST_F(TabStripTest, ModifyKeepsTheFieldsItDoesNotName) {
    // Measuring would give a width that comes from 10, so the 80 checked below shows that the new
    // text was not measured.
    strip->measure = [](const wchar_t*) { return 10L; };
    strip->InsertTab(80, 24, 0, L"first", nullptr, 0, L"tip");
    strip->InsertTab(0, L"second");
    CountedUnknown object;
    // The count starts at 1 for the test's own object, and the tab's pointer makes it 2.
    strip->m_tabs[0].interfaceParam = UIObjectPtr<IUnknown>(&object);
    strip->SelectTab(0, FALSE, 0);
    strip->FlashTab(0, TRUE);
    ASSERT_EQ(strip->timers, (std::set<UINT_PTR>{kFlash}));

    Bag change;
    change.Set(L"Item", I4(0)).Set(L"Mask", UI4(0x1)).Set(L"Text", Bstr(L"renamed"));
    strip->ClearCalls();
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdModifyTab, change), S_OK);
    const CTabItem& tab = strip->m_tabs[0];
    EXPECT_EQ(tab.text, _bstr_t(L"renamed"));
    EXPECT_EQ(tab.width, 80);
    EXPECT_EQ(tab.height, 24);
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
    EXPECT_EQ(tab.tooltip, _bstr_t(L"tip"));
    EXPECT_EQ(tab.interfaceParam.get(), &object);
    EXPECT_EQ(object.refs, 2u);
    // Still the full six toggles: renaming neither restarts nor shortens the flash.
    EXPECT_EQ(tab.flashTogglesLeft, 6);
    EXPECT_TRUE(tab.flashHighlight);
    EXPECT_EQ(strip->timers, (std::set<UINT_PTR>{kFlash}));
    EXPECT_TRUE(strip->calls.empty());  // no relayout, no redraw
    strip->RemoveAllTabs();
    EXPECT_EQ(object.refs, 1u);
}

TEST_F(TabStripTest, InterfaceValueCommands) {
    AddTabs(2);
    CountedUnknown first;
    CountedUnknown second;

    // 593 stores the new value and hands the old one's reference over.
    Bag set;
    // The cast to IUnknown is needed because the bag keeps an untyped pointer and the command
    // takes it for exactly that interface.
    set.Set(L"Item", I4(1)).SetPtr(L"spIUnknownPtrParam", static_cast<IUnknown*>(&first));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdSetItemParam, set), S_OK);
    // The tab had no value yet, so there is no old one to hand over.
    EXPECT_EQ(PtrEntry(set, L"spOldIUnknownPtrParam"), nullptr);
    // One reference is the test's own and one is the tab's; the bag adds none.
    EXPECT_EQ(first.refs, 2u);
    Bag swap;
    swap.Set(L"Item", I4(1)).SetPtr(L"spIUnknownPtrParam", static_cast<IUnknown*>(&second));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdSetItemParam, swap), S_OK);
    EXPECT_EQ(PtrEntry(swap, L"spOldIUnknownPtrParam"), static_cast<IUnknown*>(&first));
    EXPECT_EQ(first.refs, 2u);  // the caller's now
    first.Release();
    EXPECT_EQ(second.refs, 2u);

    // 575 answers the value with a reference for the caller.
    Bag get;
    get.Set(L"Item", I4(1));
    EXPECT_EQ(Execute(CTabCtrlTemplate::kCmdGetItemParam, get), S_OK);
    EXPECT_EQ(PtrEntry(get, L"spIUnknownPtrParam"), static_cast<IUnknown*>(&second));
    // The test's own, the tab's and the one that came with the answer, which the caller has to
    // release.
    EXPECT_EQ(second.refs, 3u);
    second.Release();

    // Out of range: E_FAIL and nothing written.
    for (long command : {CTabCtrlTemplate::kCmdGetItemParam, CTabCtrlTemplate::kCmdSetItemParam}) {
        Bag bad;
        bad.Set(L"Item", I4(2));
        bool handled = true;
        EXPECT_EQ(Execute(command, bad, &handled), E_FAIL) << command;
        EXPECT_FALSE(handled);
        EXPECT_EQ(bad.GetVT(L"spIUnknownPtrParam"), VT_EMPTY);
        EXPECT_EQ(bad.GetVT(L"spOldIUnknownPtrParam"), VT_EMPTY);
    }
    // Removing the tab drops its reference, and only the test's own is left.
    strip->RemoveAllTabs();
    EXPECT_EQ(second.refs, 1u);
}

}  // namespace
}  // namespace tabtest
