// The drag-image window "CommonDragObject" as the framework's drag source
// makes it: a disabled, topmost, transparent tool popup without parent that
// WindowFromPoint looks through, painting the drag image.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/common_drag_object.h"
#include "core/plugin.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Runs a real drag source against a window it can inspect. Source supplies a 20 x 20 red bitmap,
// and the base class turns it into a drag window when the test calls CreateDragObject. The fixture
// registers the plugin and puts a topmost window under the cursor position, so the hit test has a
// known answer. The test then checks the window, the component behind it, its painting and its end
// after EndDrag. A last test queries an object that has no window.
class Source : public CUIDragSourceBase {
public:
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override {
        // 20 x 20, pure red.
        HDC screen = GetDC(nullptr);
        // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap,
        // and a bitmap compatible with that would lose the red.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT rc{0, 0, 20, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &rc, red);
        DeleteObject(red);
        // The bitmap has to leave the DC before it is handed out, since GDI lets a bitmap be
        // selected into only one DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }
};

class CoreHelperDragObject : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(UIRegisterPlugin(GetVazUIPlugin()), S_OK);
        // A topmost window below the drag window, at a place of this process.
        const int x = 60 + static_cast<int>(GetCurrentProcessId() % 31) * 13;
        // Process 100 gets x = 60 + (100 % 31) * 13 = 151; the range is 60 to 450, so test
        // processes running side by side seldom overlap.
        below_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, testsupport::HostWindowClass(), L"below",
                                 WS_POPUP | WS_VISIBLE, x, 200, 150, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
        testsupport::PumpPending();
    }
    void TearDown() override {
        DestroyWindow(below_);
        UIUnloadPlugin(GetVazUIPlugin());
        WindowTest::TearDown();
    }
    HWND below_ = nullptr;
};

TEST_F(CoreHelperDragObject, TheWindowIsADisabledTopmostTransparentToolPopupThatPointsPassThrough) {
    RECT area;
    GetWindowRect(below_, &area);
    const POINT at{area.left + 40, area.top + 30};
    SetCursorPos(at.x, at.y);
    Source source;
    RECT rc{at.x - 10, at.y - 10, at.x + 10, at.y + 10};
    ASSERT_EQ(source.CreateDragObject(L"ZURE.DDT.ListBox", at.x, at.y, &rc, nullptr, -1, 192, 0), S_OK);
    IUIDragObject* object = source.GetDragObject();
    ASSERT_NE(object, nullptr);
    HWND drag = object->GetDragWindow();
    ASSERT_TRUE(IsWindow(drag));
    testsupport::PumpPending();

    wchar_t text[32] = {};
    GetClassNameW(drag, text, 32);
    EXPECT_STREQ(text, L"CommonDragObject");
    GetWindowTextW(drag, text, 32);
    EXPECT_STREQ(text, L"CommonDragObject");
    EXPECT_EQ(GetClassLongW(drag, GCL_STYLE) & (CS_DBLCLKS | CS_SAVEBITS), static_cast<DWORD>(CS_DBLCLKS | CS_SAVEBITS));
    // 0x98000000 is WS_POPUP, WS_VISIBLE and WS_DISABLED together; WS_CHILD is in the mask to show
    // that it is clear.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(drag, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_CHILD),
              0x98000000u);
    // 0xA8 is WS_EX_TOOLWINDOW (0x80), WS_EX_TRANSPARENT (0x20) and WS_EX_TOPMOST (0x08).
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(drag, GWL_EXSTYLE)) & 0xA8u, 0xA8u);
    EXPECT_EQ(GetParent(drag), nullptr);
    EXPECT_EQ(GetWindow(drag, GW_OWNER), nullptr);
    // WindowFromPoint skips disabled windows, so the point in the middle of the drag rectangle
    // answers the window beneath.
    EXPECT_EQ(WindowFromPoint(at), below_);

    // The component behind it.
    IUIComponent* component = nullptr;
    ASSERT_EQ(UIGetComponentFromWindow(drag, &component), S_OK);
    BSTR cls = nullptr;
    component->UIGetClassName(&cls);
    EXPECT_STREQ(cls, L"CommonDragObject");
    SysFreeString(cls);
    void* out = nullptr;
    EXPECT_EQ(component->QueryInterface(UIID_DragObject, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(object));
    static_cast<IUIDragObject*>(out)->Release();
    EXPECT_EQ(component->QueryInterface(L"iid.ui.dragobject", &out), E_FAIL);
    // The pointer still held the object from the query before, so null here shows that a failed
    // query clears it.
    EXPECT_EQ(out, nullptr);
    component->Release();
    EXPECT_EQ(object->SetAlpha(10), 0);
    EXPECT_EQ(object->SetCursorOffset(10), 0);
    EXPECT_EQ(object->GetComponentClassName(), _bstr_t(L"CommonDragObject"));

    // WM_PAINT with a DC paints the drag image into it.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    EXPECT_EQ(SendMessageW(drag, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);

    source.EndDrag(host());
    EXPECT_FALSE(IsWindow(drag));
    EXPECT_EQ(UIGetComponentFromWindow(drag, &component), E_FAIL);
}

TEST(CoreHelperDragObjectQuery, NullArgumentsAreRefused) {
    CCommonDragObject object;
    object.AddRef();
    // Starts as a non-null value so that the null expected below must have been written by the
    // call.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object.InternalQueryInterface(nullptr, &out), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object.InternalQueryInterface(UIID_DragObject, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(object.GetDragWindow(), nullptr);
    object.Release();
}

}  // namespace
