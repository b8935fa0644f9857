// Event points and UI messages: DispatchEvent's argument rule, sinks and
// their references, UISendMessage and UIPostMessage to a parent with a
// recording sink, the default event point and the sink base.
#include <gtest/gtest.h>

#include "events_test_components.h"

namespace {

using vuze::CountingSink;
using vuze::Journal;
using vuze::JournalOf;

// The sink and the panel's own handler write to the same Journal under different names, so a test
// can tell who saw a message and who saw it first. The panel's handler declines what it records,
// so recording does not change the answer.
class VuruzoEventPoint : public vuze::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sink = vuze::New<CountingSink>(L"sink");
        // The panel takes a reference of its own beside the one the fixture holds, so the sink
        // survives being replaced in a test. TearDown gives back both.
        panel->SetEventSink(sink);
        panel->onEvent = [](UINT msg, WPARAM wParam, LPARAM lParam, long*, BOOL*) {
            Journal().push_back(vuze::Seen{L"panel", msg, wParam, lParam, nullptr});
            return false;
        };
    }
    void TearDown() override {
        // Detached before the fixture's reference goes, and only if the panel is still there.
        if (panel) panel->SetEventSink(nullptr);
        sink->Release();
        HostTest::TearDown();
    }
    // Packs a message the way UISendMessage and UIPostMessage take it. The tag is set to VT_UINT
    // outright, whichever one the constructor picks, and both parameters travel as pointers to
    // keep their full width. The caller owns the returned reference.
    static IXParam* UIBag(UINT msg, WPARAM wParam, LPARAM lParam) {
        IXParam* bag = CreateXParam();
        _variant_t ui(static_cast<unsigned int>(msg));
        ui.vt = VT_UINT;
        bag->SetValue(const_cast<BSTR>(L"uiMsg"), &ui);
        bag->SetPointer(const_cast<BSTR>(L"wParam"), reinterpret_cast<void*>(wParam));
        bag->SetPointer(const_cast<BSTR>(L"lParam"), reinterpret_cast<void*>(lParam));
        return bag;
    }
    // The answer to a UI message comes back in the bag it was sent with. A missing or differently
    // typed value fails the check and then yields -1, so that lVal is read only when it is valid.
    static long LResult(IXParam* bag) {
        _variant_t v;
        bag->GetValue(const_cast<BSTR>(L"lResult"), &v);
        EXPECT_EQ(v.vt, VT_I4);
        return v.vt == VT_I4 ? v.lVal : -1;
    }
    CountingSink* sink = nullptr;
};

TEST_F(VuruzoEventPoint, DispatchEventRefusesNullOutputs) {
    // These start values differ from the 0 and FALSE expected below, so that those must have been
    // written.
    long result = 7;
    BOOL handled = TRUE;
    vuze::Item* item = AddItem(L"item", {0, 0, 5, 5});
    IUIEventPoint* points[] = {static_cast<IUIEventPoint*>(item), static_cast<IUIEventPoint*>(panel), sink};
    for (IUIEventPoint* p : points) {
        EXPECT_EQ(p->DispatchEvent(nullptr, WM_USER, nullptr, 0, 0, nullptr, &handled), E_FAIL);
        EXPECT_EQ(p->DispatchEvent(nullptr, WM_USER, nullptr, 0, 0, &result, nullptr), E_FAIL);
    }
    CUIDefaultEventPoint plain;
    EXPECT_EQ(plain.DispatchEvent(nullptr, WM_USER, nullptr, 0, 0, &result, &handled), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(handled);
    // Stack-friendly: its count does not move, and it answers its event-point ID.
    EXPECT_EQ(plain.AddRef(), 2);
    EXPECT_EQ(plain.Release(), 1);
    void* out = nullptr;
    EXPECT_EQ(plain.QueryInterface(UIID_EventPoint, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUIEventPoint*>(&plain));
    EXPECT_EQ(plain.QueryInterface(UIID_Component, &out), E_FAIL);
    EXPECT_EQ(plain.SetEventSink(&plain), E_INVALIDARG);

    // The component answers its event point too.
    ASSERT_EQ(item->QueryInterface(UIID_EventPoint, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUIEventPoint*>(item));
    item->Release();
}

TEST_F(VuruzoEventPoint, UISendMessageOffersTheSinkFirstAndAnswersThroughLResult) {
    EXPECT_EQ(panel->UISendMessage(2040, nullptr), E_POINTER);

    // Not handled: S_FALSE, lResult 0, and the component saw it after the sink.
    IXParam* bag = UIBag(2040, 11, 22);
    EXPECT_EQ(panel->UISendMessage(2040, bag), S_FALSE);
    EXPECT_EQ(LResult(bag), 0);
    ASSERT_EQ(JournalOf(L"sink", 2040).size(), 1u);
    const vuze::Seen seen = JournalOf(L"sink", 2040)[0];
    EXPECT_EQ(seen.wParam, 11u);
    EXPECT_EQ(seen.lParam, 22);
    EXPECT_EQ(seen.sender, nullptr);  // UI messages have no sender
    EXPECT_EQ(JournalOf(L"panel", 2040).size(), 1u);
    EXPECT_EQ(Journal().front().who, L"sink");
    bag->Release();

    // The parent's sink answers 5: handled, with 5 in the bag.
    Journal().clear();
    sink->onEvent = [](UINT msg, WPARAM, LPARAM, long* result, BOOL* handled) {
        if (msg == WM_COMMAND) {
            *result = 5;
            *handled = TRUE;
        }
    };
    // The record is on the stack and its address travels as wParam. That works because
    // UISendMessage delivers before it returns; a posted message would need a record that lives
    // longer.
    CommandRecord record{0, 7, 0, L"ID_X"};
    bag = UIBag(WM_COMMAND, reinterpret_cast<WPARAM>(&record), 0);
    EXPECT_EQ(panel->UISendMessage(WM_COMMAND, bag), S_OK);
    EXPECT_EQ(LResult(bag), 5);
    EXPECT_TRUE(JournalOf(L"panel", WM_COMMAND).empty());
    ASSERT_EQ(JournalOf(L"sink", WM_COMMAND).size(), 1u);
    EXPECT_EQ(JournalOf(L"sink", WM_COMMAND)[0].wParam, reinterpret_cast<WPARAM>(&record));
    bag->Release();
}

TEST_F(VuruzoEventPoint, UIPostMessageKeepsTheBagUntilDeliveryAndDropsItForADestroyedReceiver) {
    EXPECT_EQ(panel->UIPostMessage(2055, nullptr), E_POINTER);
    IXParam* bag = UIBag(2055, 3, 4);
    bag->AddRef();  // a second reference to watch the bag with
    ASSERT_EQ(panel->UIPostMessage(2055, bag), S_OK);
    EXPECT_TRUE(JournalOf(L"sink", 2055).empty());  // not yet
    // The bag had one reference from CreateXParam, one from the AddRef above and one taken by the
    // post: 3 - 1 = 2.
    EXPECT_EQ(bag->Release(), 2);  // ours and the posted one remain
    EXPECT_TRUE(testsupport::PumpUntil([] { return !JournalOf(L"sink", 2055).empty(); }));
    EXPECT_EQ(JournalOf(L"sink", 2055)[0].wParam, 3u);
    EXPECT_EQ(JournalOf(L"panel", 2055).size(), 1u);
    EXPECT_EQ(LResult(bag), 0);
    // One reference is left after delivery, so AddRef makes 2, and the two releases below bring
    // the count to zero.
    EXPECT_EQ(bag->AddRef(), 2);  // the posted reference is gone
    bag->Release();
    bag->Release();

    // A receiver destroyed before delivery gets nothing.
    Journal().clear();
    vuze::Item* item = AddItem(L"receiver", {0, 0, 5, 5});
    bag = UIBag(2055, 0, 0);
    ASSERT_EQ(item->UIPostMessage(2055, bag), S_OK);
    bag->Release();
    // The test has let go of its own bag reference, so the pending message is all that keeps the
    // bag. Destroying the item before pumping leaves that message without a receiver.
    item->DestroyComponent();
    testsupport::PumpPending();
    EXPECT_TRUE(JournalOf(L"receiver", 2055).empty());
}

TEST_F(VuruzoEventPoint, ASinkReleasedToZeroIsDestroyedOnce) {
    const int destroyed = vuze::SinkDestructions();
    auto* other = vuze::New<CountingSink>(L"other");
    panel->SetEventSink(other);  // the old sink is released, not destroyed (we hold it)
    EXPECT_EQ(sink->refs, 1);
    EXPECT_EQ(other->refs, 2);
    panel->SetEventSink(other);  // the same again: no new reference
    // One reference from New and one from the panel. Setting the same sink must neither add a
    // third nor drop the panel's own.
    EXPECT_EQ(other->refs, 2);
    // From here the panel holds the last reference, so setting a null sink below is what destroys
    // the object.
    other->Release();
    EXPECT_EQ(vuze::SinkDestructions(), destroyed);
    panel->SetEventSink(nullptr);
    EXPECT_EQ(vuze::SinkDestructions(), destroyed + 1);
    // Starts as a non-null value that must not be used, so that the null found afterwards proves
    // the output was cleared on failure. The loading test below does the same.
    IUIEventPoint* none = reinterpret_cast<IUIEventPoint*>(1);
    EXPECT_EQ(panel->GetEventSink(&none), E_FAIL);
    EXPECT_EQ(none, nullptr);
}

TEST(VuruzoEventBase, SinkBaseAnswersBothInterfaces) {
    CUIEventBase base;
    void* out = nullptr;
    ASSERT_EQ(base.QueryInterface(UIID_SkinObject, &out), S_OK);
    // A cast from void* does not adjust the address, so this works only if QueryInterface stored
    // exactly the interface that was asked for.
    EXPECT_EQ(static_cast<IUISkinObject*>(out)->OnResetSkin(), S_OK);
    EXPECT_EQ(static_cast<IUISkinObject*>(out)->ChangeSkinColor(RGB(1, 2, 3)), S_OK);
    ASSERT_EQ(base.QueryInterface(UIID_EventPoint, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUIEventPoint*>(&base));
}

TEST(VuruzoEventBase, LoadsATreeWithItselfAsTheRootsSink) {
    CUIEventBase base;
    IUIComponent* loaded = reinterpret_cast<IUIComponent*>(1);
    EXPECT_EQ(base.LoadUIComponent(nullptr, nullptr, L"node", &loaded), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(base.LoadUIComponent(nullptr, L"a.xml", L"node", nullptr), STG_E_INVALIDPARAMETER);
    loaded = reinterpret_cast<IUIComponent*>(1);
    // Failing results are negative, so this accepts whichever error the loader reports for the
    // absent file.
    EXPECT_LT(base.LoadUIComponent(nullptr, L"Z:\\no\\such\\tree.xml", L"node", &loaded), 0);
    EXPECT_EQ(loaded, nullptr);

    wchar_t folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number this also creates an empty file to claim the name; CREATE_ALWAYS then
    // opens that file and overwrites it.
    GetTempFileNameW(folder, L"vzt", 0, file);
    const char xml[] = "<Panel ID=\"ROOT\" Width=\"40\" Height=\"30\" Style=\"0x80000000\"/>";
    HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The size of the array counts the closing zero, which must not end up in the file.
    WriteFile(h, xml, DWORD(sizeof xml - 1), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(base.LoadCacheableUIComponent(nullptr, file, L"ROOT", &loaded), S_OK);
    ASSERT_NE(loaded, nullptr);
    IUIEventPoint* sink = nullptr;
    IUIEventPoint* point = nullptr;
    ASSERT_EQ(loaded->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point)), S_OK);
    ASSERT_EQ(point->GetEventSink(&sink), S_OK);
    EXPECT_EQ(sink, static_cast<IUIEventPoint*>(&base));
    sink->Release();
    point->Release();
    // The root goes before base does: base is its sink and lives on this stack. The references
    // from GetEventSink and QueryInterface have been given back above.
    loaded->DestroyComponent();
    loaded->Release();
    DeleteFileW(file);
}

}  // namespace
