// The rich edit's creation steps: from a compiled resource as from a bag the
// change and selection notifications come on and the markup clipboard format
// is registered once the window exists; the entries that wait for the window
// notify nobody when they are applied, so it makes no difference whether
// they come before or after the notifications are turned on.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "richedit/rich_edit_component.h"
#include "support/component_fixtures.h"
#include "support/component_test.h"

namespace {

using testsupport::Bag;
using testsupport::CreationBag;
using testsupport::I2;
using testsupport::RecordingParent;

constexpr wchar_t kHolderClass[] = L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}";

// How often the holder was asked for its scan margin: once per scan of the
// typed shortcuts, whether or not a replacement follows.
long Scans() { return DaZuveTest_GetCallCount(kDzvOpHolder + 3); }

class RichEditCreationTest : public testsupport::ComponentTest<CRichEditComponent> {};

TEST_F(RichEditCreationTest, CreationFromAResourceTurnsTheNotificationsOnAndAppliesTheDelayedEntries) {
    testsupport::FakeBinResource resource;
    resource.className = L"RichEditComponent";
    resource.parent = parent;
    resource.rect = {5, 5, 205, 65};
    resource.style = WS_CHILD | WS_VISIBLE;
    resource.properties = {
        {0, L"LimitText", _variant_t(33L), FALSE},
        {0, L"ReadOnly", I2(VARIANT_TRUE), FALSE},
        {0, L"MultiLine", I2(VARIANT_TRUE), FALSE},
    };
    auto* edit = new CRichEditComponent();
    edit->InternalSetClass(L"RichEditComponent");
    edit->AddRef();
    Adopt(edit);
    ASSERT_EQ(edit->InternalCreate(static_cast<IBinUIResource*>(&resource)), S_OK);
    const HWND hwnd = edit->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"RichEditComponent");
    EXPECT_EQ(GetParent(hwnd), host());
    EXPECT_EQ(SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0), ENM_CHANGE | ENM_SELCHANGE);
    EXPECT_NE(CRichEditComponent::MarkupClipboardFormat(), 0u);
    // The delayed entries reached the control once it existed.
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 33);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_MULTILINE);
}

// Every entry a creation bag holds back, with a value that changes the
// control.
struct HeldEntry {
    const wchar_t* name;
    _variant_t value;
};

std::vector<HeldEntry> HeldEntries() {
    return {
        {L"Modify", I2(VARIANT_TRUE)},
        {L"TextMode", _variant_t(static_cast<long>(TM_PLAINTEXT))},
        {L"ReadOnly", I2(VARIANT_TRUE)},
        {L"LimitText", _variant_t(50L)},
        {L"PasswordChar", I2(VARIANT_TRUE)},
        {L"TextColor", _variant_t(static_cast<long>(RGB(0, 90, 0)))},
        {L"UseQuickReplySearch", I2(VARIANT_TRUE)},
    };
}

TEST_F(RichEditCreationTest, TheHeldEntriesNotifyNobodyWhenTheyAreApplied) {
    DaZuveTest_Reset();
    HWND frame = CreateWindowExW(0, testsupport::HostWindowClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                 host(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    auto* frameParent = new RecordingParent(frame);

    // Once the window exists, with the notifications on and the parent
    // watched: none of the entries makes the control notify its parent, so
    // the watcher never scans.
    Bag watched = CreationBag(frameParent, {0, 0, 200, 60});
    watched.Set(L"RichEditHolder", _variant_t(kHolderClass));
    CRichEditComponent* edit = Make(watched);
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->WatchedParent(), frame);
    ASSERT_EQ(SendMessageW(edit->m_hWnd, EM_GETEVENTMASK, 0, 0), ENM_CHANGE | ENM_SELCHANGE);
    const long scansBefore = Scans();
    for (const HeldEntry& entry : HeldEntries()) {
        EXPECT_EQ(edit->SetProperty(entry.name, entry.value), S_OK) << entry.name;
        EXPECT_EQ(Scans(), scansBefore) << entry.name;
    }
    // A change of the text does notify: the watcher scans.
    SetWindowTextW(edit->m_hWnd, L"typed");
    EXPECT_GT(Scans(), scansBefore);
    Destroy(edit);

    // The same entries in a creation bag, after the holder: nothing is
    // scanned or notified while the component is made.
    Bag held = CreationBag(frameParent, {0, 0, 200, 60});
    held.Set(L"RichEditHolder", _variant_t(kHolderClass));
    for (const HeldEntry& entry : HeldEntries()) held.Set(entry.name, entry.value);
    const long scansAtCreation = Scans();
    CRichEditComponent* made = Make(held);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->WatchedParent(), frame);
    EXPECT_EQ(Scans(), scansAtCreation);
    EXPECT_EQ(SendMessageW(made->m_hWnd, EM_GETLIMITTEXT, 0, 0), 50);
    EXPECT_TRUE(GetWindowLongW(made->m_hWnd, GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(made->UseQuickReplySearch());
    Destroy(made);

    DestroyWindow(frame);
    frameParent->Release();
    DaZuveTest_Reset();
}

}  // namespace
