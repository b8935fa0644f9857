// The windowless base: creation, host, commands, and painting by the host.
#include <gtest/gtest.h>

#include "events_test_components.h"
#include "support/capture.h"

namespace {

using vuze::Item;

// Creates windowless items under a real panel window and checks what the base class reports,
// stores and paints. HostTest makes panel and hwnd before each test, and on the way out compares
// the live Item count with the one from the start, so a test has to give back every reference it
// took through New. Items from AddItem are already held by the panel, and the pointers the tests
// keep to them are borrowed. Paint checks go through one capture of the panel window, which draws
// its children in the order they were attached.
class VuruzoEventWindowless : public vuze::HostTest {};

TEST_F(VuruzoEventWindowless, CreationNeedsAParentWithAHostWindow) {
    // New takes the first reference, so the test owns this item until the Release at its end.
    Item* item = vuze::New<Item>();
    EXPECT_EQ(item->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    IXParam* orphan = vuzw::Bag(nullptr, {0, 0, 5, 5});
    // A bag that names a null parent gives E_FAIL, while a null bag gives STG_E_INVALIDPARAMETER.
    EXPECT_EQ(item->InternalCreate(orphan), E_FAIL);
    orphan->Release();

    // A parent without any window: refused, and the item does not join it.
    Item* windowless = vuze::New<Item>(L"bare");
    IXParam* bag = vuzw::Bag(windowless, {0, 0, 5, 5});
    EXPECT_EQ(item->InternalCreate(bag), E_FAIL);
    // Starting at -1 keeps a call that leaves count untouched from passing as "no children".
    long count = -1;
    windowless->GetChildComponentCount(&count);
    EXPECT_EQ(count, 0);
    bag->Release();
    // A refused creation must not reach OnCreateComponent.
    EXPECT_EQ(item->created, 0);
    windowless->Release();
    item->Release();
}

TEST_F(VuruzoEventWindowless, CreationAttachesAppliesEntriesInstallsTheSinkAndFinishes) {
    Item* item = vuze::New<Item>();
    auto* sink = vuze::New<vuze::CountingSink>();
    IXParam* bag = vuzw::Bag(panel, {5, 6, 45, 26});
    vuzw::Put(bag, L"Caption", L"text");
    vuzw::Put(bag, L"ID", L"ID_ITEM");
    // The bag stores an untyped pointer, so the cast settles which interface address goes in.
    bag->SetPointer(const_cast<BSTR>(L"EventPointPtr"), static_cast<IUIEventPoint*>(sink));
    ASSERT_EQ(item->InternalCreate(bag), S_OK);
    // The bag goes before the sink's count is checked: the 2 expected below is the test's
    // reference plus the item's.
    bag->Release();
    EXPECT_EQ(item->GetHostWindow(), hwnd);
    EXPECT_EQ(item->GetParentRaw(), static_cast<IUIComponent*>(panel));
    EXPECT_EQ(item->m_strCaption, L"text");
    RECT rc{};
    item->UIGetRect(&rc);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.bottom, 26);
    EXPECT_EQ(item->created, 1);
    long numeric = 0;
    item->GetIntegerID(&numeric);
    EXPECT_EQ(item->m_wID, LOWORD(numeric));
    HWND host = nullptr;
    EXPECT_EQ(item->UIGetHostWindow(&host), S_OK);
    EXPECT_EQ(host, hwnd);

    // The sink is held by the item and released once, with the item.
    EXPECT_EQ(sink->refs, 2);
    // The counter runs across all tests in the process, so only its change means anything.
    const int destroyedBefore = vuze::SinkDestructions();
    sink->Release();
    EXPECT_EQ(vuze::SinkDestructions(), destroyedBefore);
    item->DestroyComponent();
    item->Release();
    EXPECT_EQ(vuze::SinkDestructions(), destroyedBefore + 1);
}

TEST_F(VuruzoEventWindowless, BaseCommandsReportMoveAndDoNothing) {
    Item* item = AddItem(L"item", {10, 20, 40, 60});
    IXParam* bag = CreateXParam();
    // Command 162 writes position and size, not edges: {10, 20, 40, 60} comes back as 10, 20, 30,
    // 40.
    ASSERT_EQ(item->Execute(162, bag), S_OK);
    long v[4] = {};
    const wchar_t* names[] = {L"Left", L"Top", L"Width", L"Height"};
    for (int i = 0; i < 4; ++i) {
        _variant_t value;
        bag->GetValue(const_cast<BSTR>(names[i]), &value);
        EXPECT_EQ(value.vt, VT_I4);
        v[i] = value.lVal;
    }
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v[2], 30);
    EXPECT_EQ(v[3], 40);
    bag->Release();

    // 500 moves from the entries given; a missing one keeps its value.
    IXParam* move = CreateXParam();
    vuzw::Put(move, L"Left", 50L);
    vuzw::Put(move, L"Height", 5L);
    // Left 50 keeps the width of 30, so right becomes 80; Height 5 keeps top 20, so bottom becomes
    // 25.
    ASSERT_EQ(item->Execute(500, move), S_OK);
    move->Release();
    RECT rc{};
    item->UIGetRect(&rc);
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 80);
    EXPECT_EQ(rc.bottom, 25);

    // Command 38 needs no bag; 162, 500 and 129 refuse a null one, and an unknown number ends in
    // E_FAIL.
    EXPECT_EQ(item->Execute(38, nullptr), S_OK);
    EXPECT_EQ(item->Execute(162, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(item->Execute(500, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(item->Execute(129, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(item->Execute(4242, nullptr), E_FAIL);
}

TEST_F(VuruzoEventWindowless, TheHostPaintsVisibleChildrenInOrderAndCommand129Paints) {
    Item* red = AddItem(L"red", {10, 10, 60, 40});
    red->colour = RGB(200, 0, 0);
    // It covers red's columns 40 to 59, so 30 x 30 of red's 50 x 30 pixels stay visible, the
    // number counted below.
    Item* over = AddItem(L"over", {40, 10, 90, 40});  // drawn after red, on top of it
    over->colour = RGB(0, 0, 200);
    Item* hidden = AddItem(L"hidden", {100, 10, 150, 40});
    hidden->colour = RGB(0, 200, 200);
    hidden->UIShowComponent(FALSE);
    Item* erased = AddItem(L"erased", {160, 10, 200, 40});  // not transparent: background filled
    erased->m_bTransparent = FALSE;
    erased->m_clrBk = RGB(250, 200, 0);
    auto* viaCommand = vuze::New<vuze::CommandPainted>();
    vuze::SetRect(viaCommand, {10, 60, 60, 90});
    viaCommand->AttachParent(panel, TRUE);
    viaCommand->Release();
    auto* shake = vuze::New<vuze::Virtual>();
    vuze::SetRect(shake, {0, 0, 300, 200});
    shake->m_bTransparent = FALSE;  // would cover everything if it were painted
    shake->AttachParent(panel, TRUE);
    shake->Release();
    EXPECT_EQ(shake->m_pRefComponent, static_cast<IUIComponent*>(panel));

    // The draw counts below are exact, so this has to be the first pass that paints these
    // children.
    const testsupport::Capture cap = testsupport::CapturePrintClient(hwnd);
    ASSERT_FALSE(cap.Empty());
    EXPECT_EQ(cap.At(20, 20), RGB(200, 0, 0));
    EXPECT_EQ(cap.At(50, 20), RGB(0, 0, 200));  // the later child wins
    EXPECT_NE(cap.At(120, 20), RGB(0, 200, 200));
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(cap.At(180, 20), RGB(250, 200, 0));
    EXPECT_EQ(erased->draws, 1);  // the base's DrawComponent: only command 129, which draws nothing
    EXPECT_EQ(cap.At(30, 75), RGB(0, 160, 0));
    EXPECT_EQ(viaCommand->painted, 1);
    // Nothing drawn outside the children's rectangles by them.
    EXPECT_EQ(cap.Count(RGB(200, 0, 0), RECT{0, 0, 300, 200}), 30 * 30);

    // Command 129 paints a windowless component into the given DC.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // A new memory DC holds a 1 x 1 monochrome bitmap; one compatible with the screen is needed to
    // read colours back.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 100);
    HGDIOBJ old = SelectObject(mem, bmp);
    IXParam* bag = CreateXParam();
    bag->SetPointer(const_cast<BSTR>(L"Hdc"), mem);
    // The capture has already drawn red, so the test looks at the increase.
    const int drawsBefore = red->draws;
    EXPECT_EQ(red->Execute(129, bag), S_OK);
    EXPECT_EQ(red->draws, drawsBefore + 1);
    EXPECT_EQ(GetPixel(mem, 20, 20), RGB(200, 0, 0));
    bag->Release();
    // A bitmap cannot be deleted properly while it is selected into a DC, hence the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_F(VuruzoEventWindowless, GeometryHelpersAndTextExtent) {
    Item* item = AddItem(L"item", {10, 10, 60, 30});
    item->SetWidth(80);
    item->SetHeight(25);
    EXPECT_EQ(item->GetWidth(), 80);
    EXPECT_EQ(item->GetHeight(), 25);
    RECT client{};
    item->GetClientRect(&client);
    EXPECT_EQ(client.right, 80);
    EXPECT_EQ(client.bottom, 25);
    EXPECT_EQ(client.left, 0);

    RECT fg{};
    EXPECT_FALSE(item->CalcForegroundRect(fg));  // no caption
    item->m_strCaption = L"Hello";
    item->m_nTextStartX = 3;
    ASSERT_TRUE(item->CalcForegroundRect(fg));
    // The item's left edge 10 plus the text start 3.
    EXPECT_EQ(fg.left, 13);
    // Text size depends on the font in use, so only lower bounds are checked.
    EXPECT_GT(fg.right - fg.left, 10);
    EXPECT_GT(fg.bottom - fg.top, 5);
    EXPECT_NE(item->GetCurrentFont(), nullptr);
}

}  // namespace
