// Drag and drop: the drag window, the target search through
// WindowFromPoint, and the order of the loop's calls.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_window.h"
#include "test_components.h"
#include "vuruzo/Vuruzo.h"
#include "vuruzo/window_impl.h"

namespace {

// Shared by the sink, the targets and the tests, and built on first use. It lives as long as the
// process, so SetUp clears it. The tests compare it whole, so a push added anywhere here changes
// the sequences they expect.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Raised in TestDragObject's constructor and lowered in its destructor, so a drag object whose
// last reference is never released leaves it above zero, and TearDown reports that.
int& LiveDragObjects() {
    static int live = 0;
    return live;
}

// The drag-image window component, shaped like the library's.
class TestDragObject : public CUIDragObjectBase, public CUIWindowComponentImpl<TestDragObject> {
public:
    DECLARE_WND_CLASS_EX(L"VuzTestDragObject", CS_DBLCLKS | CS_SAVEBITS, -1)
    TestDragObject() { ++LiveDragObjects(); }
    ~TestDragObject() override { --LiveDragObjects(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (iid && out && std::wcscmp(iid, UIID_DragObject) == 0) {
            *out = static_cast<IUIDragObject*>(this);
            AddRef();
            return S_OK;
        }
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    // The drag interface and the window component must share one count, or one side could delete
    // the object while the other still holds it. Both methods therefore forward to the same base.
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }
    HWND STDMETHODCALLTYPE CreateDragWindow(RECT* rect) override {
        // The numbers add up from the flags the first test checks: 0x80000000 (WS_POPUP) +
        // 0x10000000 (WS_VISIBLE) + 0x08000000 (WS_DISABLED) = 0x98000000, and 0x80 (tool window)
        // + 0x20 (transparent) + 0x08 (topmost) = 0xA8. WS_EX_LAYERED is not among them, so it has
        // to come from elsewhere. The rectangle is dereferenced and must not be null.
        return WindowBase::Create(nullptr, *rect, L"CommonDragObject", 0x98000000, 0xA8);
    }
    HWND STDMETHODCALLTYPE GetDragWindow() override { return m_hWnd; }
    long STDMETHODCALLTYPE SetAlpha(long) override { return 0; }
    long STDMETHODCALLTYPE SetCursorOffset(long) override { return 0; }
    _bstr_t GetComponentClassName() override { return _bstr_t(UI_DRAG_OBJECT_CLASS); }
};

class Registered {
private:
    // Declared before classes_, which takes its address: members are built in this order and
    // destroyed in reverse, so the descriptor outlives the registration.
    vuzt::TestDescriptor<TestDragObject> descriptor_{UI_DRAG_OBJECT_CLASS};
    testsupport::RegisteredClasses classes_{{UI_DRAG_OBJECT_CLASS, &descriptor_}};
};

class Source : public CUIDragSourceBase {
public:
    // The handle is returned and also kept in image, so that a test can ask about the bitmap after
    // the drag. Nothing here deletes it; the first test expects EndDrag to have done so.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override {
        HDC screen = GetDC(nullptr);
        image = CreateCompatibleBitmap(screen, 20, 20);
        ReleaseDC(nullptr, screen);
        return image;
    }
    HBITMAP image = nullptr;
};

// Lives on a test's stack, so AddRef and Release return fixed numbers and nothing is deleted
// through them.
class Sink : public IUIDragEvent {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t*, void**) override { return E_FAIL; }
    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnDragBegin(IUIDragSource*, IUIDragObject* object) override {
        Log().push_back(object ? "begin" : "begin without object");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDragEnd(IUIDragSource*, IUIDragObject*, IUIDropTarget* target) override;
};

// A drop target with a topmost tool window of its own; it claims the
// points where its window is the window under the point.
class Target : public CUIDropTargetBase {
public:
    Target(const char* name, RECT rc) : name_(name) {
        // Topmost and visible, so that ordinary windows do not cover it and WindowFromPoint can
        // find it; WS_EX_NOACTIVATE keeps a click from activating it. Register comes after because
        // it needs the handle.
        hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, testsupport::HostWindowClass(),
                               L"target", WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Register(hwnd);
    }
    ~Target() override {
        // Unregistered while the window still exists, so that no search meets a target with a dead
        // handle.
        UnRegister(hwnd);
        DestroyWindow(hwnd);
    }
    POINT Centre() const {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject*, DWORD, long, long) override { return Note("enter"); }
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject*, DWORD, long, long) override { return Note("over"); }
    HRESULT STDMETHODCALLTYPE OnDragLeave() override { return Note("leave"); }
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject*, long, long) override { return Note("drop"); }
    // The point and GetWindowRect both use screen coordinates. Three conditions must hold
    // together: the window is visible, it is the one found under the point, and its rectangle
    // contains the point. The answer goes out twice, through inside and as S_OK or E_FAIL, and the
    // two agree.
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT pt, VARIANT_BOOL* inside) override {
        if (!inside) return STG_E_INVALIDPARAMETER;
        RECT rc;
        GetWindowRect(hwnd, &rc);
        *inside = IsWindowVisible(hwnd) && WindowFromPoint(pt) == hwnd && PtInRect(&rc, pt) ? VARIANT_TRUE
                                                                                             : VARIANT_FALSE;
        return *inside ? S_OK : E_FAIL;
    }

    HWND hwnd = nullptr;
    // Public for Sink::OnDragEnd. Only the pointer is kept, so the text must outlive the target;
    // the fixture passes literals.
    const char* name_;

private:
    HRESULT Note(const char* what) {
        Log().push_back(std::string(name_) + " " + what);
        return S_OK;
    }
};

HRESULT STDMETHODCALLTYPE Sink::OnDragEnd(IUIDragSource*, IUIDragObject*, IUIDropTarget* target) {
    // The cast is unchecked and holds because the targets the fixture makes are Target objects. A
    // null target means that the drag ended over none.
    Log().push_back(std::string("end ") + (target ? static_cast<Target*>(target)->name_ : "nowhere"));
    return S_OK;
}

class VuruzoResourceDrag : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Log().clear();
        // Places of their own, so parallel test processes rarely overlap.
        const int x = 40 + static_cast<int>(GetCurrentProcessId() % 37) * 11;
        // With process ID 100, 100 % 37 = 26 gives x = 40 + 286 = 326, and 100 % 23 = 8 gives y =
        // 120 + 72 = 192. The largest values are 436 and 318, so B's lower right corner is at most
        // (716, 398).
        const int y = 120 + static_cast<int>(GetCurrentProcessId() % 23) * 9;
        a_ = std::make_unique<Target>("A", RECT{x, y, x + 120, y + 80});
        b_ = std::make_unique<Target>("B", RECT{x + 160, y, x + 280, y + 80});
        a_->AddType(L"ZURE.DDT.ListBox");
        // A ends at x + 120 and B begins at x + 160, so this point lies over neither.
        gap_ = POINT{x + 140, y + 40};
        testsupport::PumpPending();
    }
    void TearDown() override {
        a_.reset();
        b_.reset();
        WindowTest::TearDown();
        EXPECT_EQ(LiveDragObjects(), 0);
    }
    // DoDragging is given no point, so the real cursor has to be in place before the call.
    void MoveTo(Source& source, POINT pt) {
        SetCursorPos(pt.x, pt.y);
        testsupport::PumpPending();
        source.DoDragging(MK_LBUTTON);
    }
    HRESULT Create(Source& source, const wchar_t* type, POINT at, long alpha = 192) {
        // Puts the hot spot 10 pixels right of and 8 below the corner: for (100, 160) the
        // rectangle runs from (90, 152) to (130, 172). The source data passed below is wider than
        // 32 bits, so a truncated copy would show.
        RECT rc{at.x - 10, at.y - 8, at.x + 30, at.y + 12};
        return source.CreateDragObject(type, at.x, at.y, &rc, nullptr, -1, alpha, 0x1234567890ULL);
    }

    Registered registered_;
    std::unique_ptr<Target> a_, b_;
    POINT gap_{};
};

TEST_F(VuruzoResourceDrag, TheDragWindowIsATransparentToolPopupThatPointsSeeThrough) {
    Source source;
    const POINT at = a_->Centre();
    SetCursorPos(at.x, at.y);
    ASSERT_EQ(Create(source, L"ZURE.DDT.ListBox", at), S_OK);
    IUIDragObject* object = source.GetDragObject();
    ASSERT_NE(object, nullptr);
    HWND drag = object->GetDragWindow();
    ASSERT_TRUE(IsWindow(drag));
    testsupport::PumpPending();

    const DWORD style = static_cast<DWORD>(GetWindowLongW(drag, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(drag, GWL_EXSTYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_CHILD),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_DISABLED));
    EXPECT_EQ(ex & (WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED),
              static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED));
    EXPECT_EQ(GetParent(drag), nullptr);
    EXPECT_EQ(GetWindow(drag, GW_OWNER), nullptr);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(drag, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 192);
    EXPECT_TRUE(flags & LWA_ALPHA);
    RECT rc;
    GetWindowRect(drag, &rc);
    EXPECT_EQ(rc.left, at.x - 10);
    EXPECT_EQ(rc.top, at.y - 8);

    // The drag window covers the point, yet the target below is found.
    ASSERT_TRUE(PtInRect(&rc, at));
    // Target::HitTestScreenPoint depends on this: if the drag window itself were found here, no
    // target could claim the point.
    EXPECT_EQ(WindowFromPoint(at), a_->hwnd);

    BSTR type = nullptr;
    object->GetType(&type);
    EXPECT_STREQ(type, L"ZURE.DDT.ListBox");
    SysFreeString(type);
    unsigned __int64 data = 0;
    object->GetSourceData(&data);
    EXPECT_EQ(data, 0x1234567890ULL);

    // Ending the drag destroys the window and the image it was given.
    const HBITMAP image = source.image;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GetObjectType(image), static_cast<DWORD>(OBJ_BITMAP));
    source.EndDrag(host());
    EXPECT_EQ(source.GetDragObject(), nullptr);
    EXPECT_FALSE(IsWindow(drag));
    EXPECT_EQ(GetObjectType(image), 0u);
    testsupport::PumpPending();
    EXPECT_EQ(LiveDragObjects(), 0);
}

TEST_F(VuruzoResourceDrag, TheLoopEntersLeavesAndDropsInOrder) {
    Source source;
    Sink sink;
    source.SetDragEvent(&sink);
    const POINT at = a_->Centre();
    SetCursorPos(at.x, at.y);
    ASSERT_EQ(Create(source, L"ZURE.DDT.ListBox", at), S_OK);
    ASSERT_EQ(source.BeginDrag(host()), S_OK);
    EXPECT_TRUE(source.IsDragging());
    EXPECT_EQ(GetCapture(), host());

    MoveTo(source, at);
    MoveTo(source, POINT{at.x + 5, at.y + 3});
    RECT rc;
    GetWindowRect(source.GetDragObject()->GetDragWindow(), &rc);
    EXPECT_EQ(rc.left, at.x + 5 - 10);  // follows the cursor, keeping its hot spot
    EXPECT_EQ(rc.top, at.y + 3 - 8);
    MoveTo(source, b_->Centre());  // B takes no drag of this type
    MoveTo(source, gap_);
    MoveTo(source, at);
    source.EndDrag(host());

    // The first move enters A and the second stays there. The move to B counts as leaving A, the
    // gap adds nothing, and the return enters A again. OnDragEnd is heard before the target's
    // OnDrop.
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "A enter", "A over", "A leave", "A enter", "end A", "A drop"}));
    EXPECT_FALSE(source.IsDragging());
    EXPECT_NE(GetCapture(), host());
    source.EndDrag(host());  // nothing more
    EXPECT_EQ(Log().size(), 7u);
}

TEST_F(VuruzoResourceDrag, ATypelessDragFindsOnlyTargetsWithoutTypesAndHiddenOnesAreSkipped) {
    Source source;
    Sink sink;
    source.SetDragEvent(&sink);
    ASSERT_EQ(Create(source, nullptr, a_->Centre(), 120), S_OK);
    ASSERT_EQ(source.BeginDrag(host()), S_OK);
    MoveTo(source, a_->Centre());
    MoveTo(source, b_->Centre());
    // Hiding makes HitTestScreenPoint fail although the cursor stays where it is, so B gets a
    // leave and no drop.
    ShowWindow(b_->hwnd, SW_HIDE);
    MoveTo(source, b_->Centre());
    source.EndDrag(host());
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "B enter", "B leave", "end nowhere"}));
}

TEST_F(VuruzoResourceDrag, ATargetThatUnregistersDuringTheDragIsNotCalledAgain) {
    Source source;
    Sink sink;
    source.SetDragEvent(&sink);
    ASSERT_EQ(Create(source, L"ZURE.DDT.ListBox", a_->Centre()), S_OK);
    ASSERT_EQ(source.BeginDrag(host()), S_OK);
    MoveTo(source, a_->Centre());
    const long registered = UIGetDropTargetCount();
    // Deletes the target the drag is currently over. The expected log has no "A leave", so the
    // loop must forget its pointer when the target unregisters.
    a_.reset();  // unregisters and destroys its window
    EXPECT_EQ(UIGetDropTargetCount(), registered - 1);
    MoveTo(source, gap_);
    source.EndDrag(host());
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "A enter", "end nowhere"}));
}

TEST_F(VuruzoResourceDrag, ABadRequestMakesNoDragObject) {
    Source source;
    EXPECT_EQ(source.CreateDragObject(L"x", 0, 0, nullptr, nullptr, 0, 100, 0), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(source.BeginDrag(host()), E_FAIL);  // nothing to drag
    EXPECT_FALSE(source.IsDragging());
    EXPECT_EQ(a_->CanDrop(L"ZURE.DDT.ListBox"), S_OK);
    // Types compare with case. A null type does not match a target that has types, while an empty
    // one counts as no type for B.
    EXPECT_EQ(a_->CanDrop(L"zure.ddt.listbox"), S_FALSE);
    EXPECT_EQ(a_->CanDrop(nullptr), S_FALSE);
    EXPECT_EQ(b_->CanDrop(L""), S_OK);
    EXPECT_EQ(a_->Register(a_->hwnd), S_FALSE);
    void* out = nullptr;
    EXPECT_EQ(source.QueryInterface(UIID_DragSource, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUIDragSource*>(&source));
    EXPECT_EQ(a_->QueryInterface(L"iid.ui.droptarget", &out), E_FAIL);
}

// The slot a virtual member occupies (g++ encodes a pointer to a virtual
// member as 1 + its byte offset in the table).
template <class F>
long Slot(F f) {
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    } raw;
    static_assert(sizeof(raw) == sizeof(f), "a pointer to member is two words");
    std::memcpy(&raw, &f, sizeof raw);
    // With 8-byte pointers a method at byte offset 24 is stored as 25, and (25 - 1) / 8 = 3. The
    // result means something only for virtual members.
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// Callers reach these methods by number, so a virtual method inserted or moved in an interface
// shifts the ones after it and fails here.
TEST(VuruzoResourceDragSlots, TheNumberedSlotsAreWhereTheirUsersCallThem) {
    EXPECT_EQ(Slot(&IUIDragSource::CreateDragObject), 3);
    EXPECT_EQ(Slot(&IUIDragSource::SetDragEvent), 6);
    EXPECT_EQ(Slot(&IUIDragSource::CreateDragImage), 7);
    EXPECT_EQ(Slot(&IUIDropTarget::AddType), 3);
    EXPECT_EQ(Slot(&IUIDropTarget::CanDrop), 5);
    EXPECT_EQ(Slot(&IUIDropTarget::OnDragEnter), 6);
    EXPECT_EQ(Slot(&IUIDropTarget::OnDrop), 9);
    EXPECT_EQ(Slot(&IUIDropTarget::HitTestScreenPoint), 10);
    EXPECT_EQ(Slot(&IUIDragObject::Create), 3);
    EXPECT_EQ(Slot(&IUIDragObject::MoveEx), 17);
    EXPECT_EQ(Slot(&IUIDragObject::CreateDragWindow), 18);
    EXPECT_EQ(Slot(&IUIDragObject::GetDragWindow), 19);
    EXPECT_EQ(Slot(&IUIDragObject::GetComponentClassName), 22);
    EXPECT_EQ(Slot(&IEditComponent::SetLimitText), 3);
    EXPECT_EQ(Slot(&IEditComponent::GetPasswordChar), 6);
}

}  // namespace
