// The small component helpers: properties by ID, command-ID tests, the
// mouse-wheel record, scroll info, child destruction, the image pointer.
#include <cstring>
#include <cwchar>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "vuruzo/component.h"

namespace {

// A windowless component, and one that hides its IUIProperty.
class Item : public CNoneWindowComponentBase {};

// Stands in for a component without properties, so the tests can reach the failure paths of the
// property helpers.
class NoProperty : public CNoneWindowComponentBase {
public:
    // Interface IDs here are wide strings, so the match is on their text and not on the pointer.
    // The refusal also nulls the out pointer when there is one; requests for other interfaces go
    // on to the base class, which keeps the rest of the component usable.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (iid && std::wcscmp(iid, UIID_Property) == 0) {
            if (out) *out = nullptr;
            return E_FAIL;
        }
        return CNoneWindowComponentBase::QueryInterface(iid, out);
    }
};

template <class T>
T* New() {
    // The caller owns the one reference taken here and gives it back with Release; the tests do
    // not delete these objects themselves.
    T* c = new T();
    c->AddRef();
    return c;
}

TEST(CoreBagHelpers, PropertiesByIdReachTheComponentOrFailWithoutIUIProperty) {
    Item* item = New<Item>();
    EXPECT_EQ(SetUIPropertyById(item, 599, 40), S_OK);  // "Width"
    EXPECT_EQ(item->GetWidth(), 40);
    EXPECT_EQ(SetUIPropertyByIdBool(item, 594, false), S_OK);
    EXPECT_FALSE(item->IsVisible());
    // -1 is VARIANT_TRUE, the COM form of true. The component was hidden just before, so the next
    // check can pass only if this call made it visible again.
    EXPECT_EQ(SetUIPropertyByIdShort(item, 594, -1), S_OK);
    EXPECT_TRUE(item->IsVisible());

    // "AutoSize" by name; the argument is cleared whatever happens.
    VARIANT v;
    VariantInit(&v);
    // The string needs no SysFreeString here: the helper clears the variant, and that frees the
    // BSTR.
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"true");
    EXPECT_EQ(SetAutoSizeProperty(item, v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_TRUE(item->m_bAutoSize);

    NoProperty* bare = New<NoProperty>();
    // The helper answers with its own code and does not pass on the E_FAIL that QueryInterface
    // returned.
    EXPECT_EQ(SetUIPropertyById(bare, 599, 40), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(SetMenuXmlProperty(bare, L"menu.xml"), STG_E_INVALIDPARAMETER);
    // The variant was left empty by the first call, so its fields can be set again without
    // clearing it.
    v.vt = VT_I4;
    v.lVal = 1;
    EXPECT_EQ(SetAutoSizeProperty(bare, v), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(v.vt, VT_EMPTY);
    bare->Release();
    item->Release();
}

TEST(CoreBagHelpers, CommandTestsIgnoreCaseAndNeedAnId) {
    CommandRecord record{0, 5, 0, L"ID_Menu_Copy"};
    CommandRecord noId{0, 5, 0, nullptr};
    EXPECT_TRUE(IsCommand(&record, L"id_menu_copy"));
    // One character short of the record's ID, so a match here would mean that the test compares
    // prefixes and not whole IDs.
    EXPECT_FALSE(IsCommand(&record, L"ID_MENU_COP"));
    EXPECT_FALSE(IsCommand(&noId, L"ID_MENU_COPY"));
    EXPECT_FALSE(IsCommand(nullptr, L"ID_MENU_COPY"));

    struct Case {
        const wchar_t* prefix;
        const CommandRecord* record;
        bool expected;
    };
    // The prefix comes first and the record second, the reverse of IsCommand. The rows cover both
    // sides of the length limit, a mismatch inside the prefix, and each way an operand can be
    // absent.
    const Case cases[] = {
        {L"id_menu_", &record, true},       // followed by more
        {L"ID_MENU_COPY", &record, true},   // equal
        {L"ID_MENU_COPY_ALL", &record, false},  // the ID is shorter
        {L"ID_MENX", &record, false},       // differs within the prefix
        {nullptr, &record, false},
        {L"ID", nullptr, false},
        {L"ID", &noId, false},
    };
    for (const Case& c : cases) {
        // The row with a null prefix still needs some text for the trace.
        SCOPED_TRACE(c.prefix ? c.prefix : L"(null)");
        EXPECT_EQ(IsCommandPrefix(c.prefix, c.record), c.expected);
    }
}

TEST(CoreBagHelpers, MouseWheelRecordAndScrollInfo) {
    // Both arguments pack two 16-bit halves, and the upper ones are signed. In the first, the low
    // word is 8 and the high word 0xFF88 is 65416 - 65536 = -120. In the second, 0x0014 is 20 and
    // 0xFFF6 is -10, a negative coordinate that an unsigned read would turn into 65526.
    const MouseWheelEventArgs args(0xFF880008u, static_cast<LPARAM>(0xFFF60014u));
    EXPECT_EQ(args.keyState, 8u);
    EXPECT_EQ(args.delta, -120);
    EXPECT_EQ(args.x, 20);
    EXPECT_EQ(args.y, -10);
    EXPECT_EQ(args.wParam, 0xFF880008u);

    SCROLLINFO si;
    // Filled with a non-zero pattern so that the zeros checked below must have been written by the
    // helper.
    std::memset(&si, 0xCC, sizeof(si));
    SCROLLINFO& same = InitScrollInfo(si);
    EXPECT_EQ(&same, &si);
    // Seven fields of four bytes each.
    EXPECT_EQ(si.cbSize, 28u);
    // SIF_ALL: range 1, page 2, position 4 and track position 0x10 together.
    EXPECT_EQ(si.fMask, 0x17u);
    // The OR is zero only if all four signed fields are zero; nPage is unsigned and gets its own
    // check.
    EXPECT_EQ(si.nMin | si.nMax | si.nPos | si.nTrackPos, 0);
    EXPECT_EQ(si.nPage, 0u);
}

TEST(CoreBagHelpers, DestroyChildComponentDetachesReleasesAndClears) {
    Item* parent = New<Item>();
    Item* child = New<Item>();
    ASSERT_EQ(parent->AddChildComponent(child), S_OK);
    child->AddRef();  // to watch it after the helper's release
    // The helper takes the pointer by reference in order to null it, so it needs a variable of the
    // interface type.
    IUIComponent* owned = child;
    DestroyChildComponent(owned);
    EXPECT_EQ(owned, nullptr);
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(child->GetParentRaw(), nullptr);
    // New took one reference and the test a second. The helper gives up one, and the parent must
    // not keep any, so only the test's own is left.
    EXPECT_EQ(child->GetRefCount(), 1);
    DestroyChildComponent(owned);  // nothing held: nothing happens
    child->Release();

    EXPECT_EQ(GetComponentHWND(nullptr), nullptr);
    EXPECT_EQ(GetComponentHWND(parent), nullptr);  // windowless
    parent->Release();
}

TEST(CoreBagHelpers, ImagePointerMakesItsOwnObjects) {
    CResImageObjectPtr a;
    ASSERT_NE(a.Raw(), nullptr);
    a->SetSkinID(12);
    // Copying makes a second image object with the same settings; the two pointers do not share
    // one object.
    CResImageObjectPtr b(a);
    ASSERT_NE(b.Raw(), nullptr);
    EXPECT_NE(b.Raw(), a.Raw());
    EXPECT_EQ(b->GetSkinID(), 12);  // the source's image settings
    // Get hands out a reference that the caller must release, while Raw only looks at the pointer.
    CResImageObject* held = b.Get();
    EXPECT_EQ(held, b.Raw());
    held->Release();
    b.Release();
    EXPECT_EQ(b.Get(), nullptr);
    // An emptied pointer can be filled again.
    EXPECT_TRUE(b.Create());
    EXPECT_NE(b.Raw(), nullptr);
}

}  // namespace
