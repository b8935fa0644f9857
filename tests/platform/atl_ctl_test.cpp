// ActiveX control bases of the ATL-like layer: extents and their HIMETRIC
// conversion, the OLE object, view and data interfaces, in-place activation
// against a scripted site, and a control embedded in a real rich edit.
#include "atl/atlctl.h"

#include <gtest/gtest.h>

#include "platform/dib_capture.h"

#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/test_window.h"

namespace {

using testsupport::Capture;

// This id does double duty: the class macros make it the answer of GetUserClassID, and Insert puts
// it in REOBJECT. It differs from CLSID_TestPage in the last byte alone, so a comparison that
// stopped short of the full GUID would confuse the two.
const CLSID CLSID_TestControl = {0x8E5B7D21, 0x3C44, 0x4F0A, {0x9D, 0x61, 0x52, 0x7A, 0x13, 0x0C, 0x44, 0x01}};
const CLSID CLSID_TestPage = {0x8E5B7D21, 0x3C44, 0x4F0A, {0x9D, 0x61, 0x52, 0x7A, 0x13, 0x0C, 0x44, 0x02}};

// Tests count pixels that equal this value exactly, so it must differ from the canvas background.
// Red (0x20) and blue (0xC0) differ as well, so swapped channels would not match.
constexpr COLORREF kInk = RGB(0x20, 0x80, 0xC0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
// Sent only through the windowless message path, where the message map routes it to OnPing.
constexpr UINT kPing = WM_USER + 7;

// Incremented by the destructor of CTestControl. It is shared by the whole process, so a fixture
// that relies on it sets it to 0 in SetUp before the test body runs.
int g_controlsDestroyed = 0;

// A control that fills its bounds with kInk and records how it was drawn.
class CTestControl : public CComObjectRootEx<CComMultiThreadModelNoCS>,
                     public CComCoClass<CTestControl, &CLSID_TestControl>,
                     public CComControl<CTestControl>,
                     public IOleObjectImpl<CTestControl>,
                     public IViewObjectExImpl<CTestControl>,
                     public IDataObjectImpl<CTestControl>,
                     public IOleInPlaceObjectWindowlessImpl<CTestControl>,
                     public IOleInPlaceActiveObjectImpl<CTestControl>,
                     public IOleControlImpl<CTestControl>,
                     public IQuickActivateImpl<CTestControl>,
                     public IProvideClassInfo2Impl<&CLSID_TestControl, nullptr>,
                     public ISpecifyPropertyPagesImpl<CTestControl> {
public:
    // These bits come back unchanged from both GetMiscStatus and QuickActivate, and the tests
    // compare the whole value. Adding or dropping a flag here means changing both expectations.
    DECLARE_OLEMISC_STATUS(OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT)
    DECLARE_VIEW_STATUS(VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE)

    BEGIN_COM_MAP(CTestControl)
        COM_INTERFACE_ENTRY(IViewObjectEx)
        COM_INTERFACE_ENTRY(IViewObject2)
        COM_INTERFACE_ENTRY(IViewObject)
        COM_INTERFACE_ENTRY(IOleInPlaceObjectWindowless)
        COM_INTERFACE_ENTRY(IOleInPlaceObject)
        COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObjectWindowless)
        COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
        COM_INTERFACE_ENTRY(IOleControl)
        COM_INTERFACE_ENTRY(IOleObject)
        COM_INTERFACE_ENTRY(IQuickActivate)
        COM_INTERFACE_ENTRY(IDataObject)
        COM_INTERFACE_ENTRY(IProvideClassInfo)
        COM_INTERFACE_ENTRY(IProvideClassInfo2)
        COM_INTERFACE_ENTRY(ISpecifyPropertyPages)
    END_COM_MAP()

    BEGIN_PROP_MAP(CTestControl)
        PROP_DATA_ENTRY("_cx", m_sizeExtent.cx, VT_UI4)
        PROP_DATA_ENTRY("_cy", m_sizeExtent.cy, VT_UI4)
        PROP_ENTRY("Colour", 1, CLSID_NULL)
        PROP_ENTRY("Pattern", 2, CLSID_TestPage)
        PROP_ENTRY("Border", 3, CLSID_TestPage)
    END_PROP_MAP()

    BEGIN_MSG_MAP(CTestControl)
        MESSAGE_HANDLER(kPing, OnPing)
        CHAIN_MSG_MAP(CComControl<CTestControl>)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    ~CTestControl() { ++g_controlsDestroyed; }

    // Reached from the view's Draw, from GetData and from the control window's paint. The records
    // are taken before the possible throw, so a drawing that fails still counts in draws.
    HRESULT OnDraw(ATL_DRAWINFO& di) override {
        ++draws;
        lastBounds = *di.prcBounds;
        lastZoomed = di.bZoomed != FALSE;
        // Thrown before the brush exists, so the failing path has no GDI object to clean up.
        if (throwInDraw) throw std::runtime_error("drawing failed");
        // The bounds arrive as a RECTL while FillRect wants a RECT. These are distinct types,
        // hence the copy field by field.
        const RECT rc = {di.prcBounds->left, di.prcBounds->top, di.prcBounds->right, di.prcBounds->bottom};
        HBRUSH brush = ::CreateSolidBrush(kInk);
        ::FillRect(di.hdcDraw, &rc, brush);
        ::DeleteObject(brush);
        // Left selected on purpose: the base restores the DC after OnDraw.
        ::SelectObject(di.hdcDraw, ::GetStockObject(BLACK_PEN));
        return S_OK;
    }

    // Answers with a value derived from its argument, so a test can tell that both the parameter
    // and the result made the trip: 41 gives 42. The handled flag stays as it was passed in.
    LRESULT OnPing(UINT, WPARAM wParam, LPARAM, BOOL&) { return static_cast<LRESULT>(wParam) + 1; }

    // Writes the members directly instead of calling SetExtent, so the control is not marked dirty
    // and no sink or site is told. Both extents get the same value; a later SetExtent moves only
    // m_sizeExtent. At 96 dpi, 19 pixels become 19 * 2540 / 96 = 502.7, stored as 503.
    void SetPixelSize(LONG cx, LONG cy) {
        const SIZEL pixels = {cx, cy};
        AtlPixelToHiMetric(&pixels, &m_sizeExtent);
        m_sizeNatural = m_sizeExtent;
    }
    // Reads the count without touching it, unlike the usual AddRef and Release pair, so a test can
    // check for leaked references.
    LONG RefCount() const { return m_dwRef; }

    // Counts calls of OnDraw, not successful drawings. Calls that the base rejects for bad
    // arguments leave it alone, which the tests use to show that the rejection came first.
    int draws = 0;
    RECTL lastBounds = {};
    bool lastZoomed = false;
    // While true, OnDraw throws after recording the call. It stays set until the test clears it.
    bool throwInDraw = false;
};

// Owns one reference to a test control.
class ControlRef {
public:
    // CreateInstance hands the object over with no reference counted, so the AddRef here makes
    // this holder the owner. If creation fails p_ stays null, and the fixtures check get() before
    // they use it.
    ControlRef() {
        if (SUCCEEDED(CComObject<CTestControl>::CreateInstance(&p_))) p_->AddRef();
    }
    // Drops only the holder's own reference. The control lives on if someone else, such as a rich
    // edit, still holds one.
    ~ControlRef() {
        if (p_) p_->Release();
    }
    // A copy would release the same single reference a second time, so copying is ruled out.
    ControlRef(const ControlRef&) = delete;
    ControlRef& operator=(const ControlRef&) = delete;
    // There is no null check here; callers must have made sure that creation succeeded.
    CComObject<CTestControl>* operator->() const { return p_; }
    CComObject<CTestControl>* get() const { return p_; }
    template <class I>
    CComPtr<I> As() const {
        // QueryInterface adds a reference that the returned CComPtr owns, so the count falls back
        // when the caller's pointer goes out of scope. The HRESULT is dropped, which leaves a null
        // pointer as the only sign that the interface is not supported.
        CComPtr<I> out;
        p_->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&out));
        return out;
    }

private:
    CComObject<CTestControl>* p_ = nullptr;
};

// ---------------------------------------------------------------------------
// Scripted container objects

struct SinkLog {
    // Running totals over the life of the sink. Tests compare against the total so far, not
    // against the change since the last check.
    int viewChanges = 0;
    // Holds the values of the latest OnViewChange only; an earlier notification is overwritten.
    DWORD lastAspect = 0;
    LONG lastIndex = 0;
    int dataChanges = 0;
    int closes = 0;
};

// An advise sink that only records. Tests create it through CComObject, add a reference of their
// own and later compare m_dwRef with 1 to see that the control has let go of it.
class CTestSink : public CComObjectRootEx<CComSingleThreadModel>, public IAdviseSink {
public:
    BEGIN_COM_MAP(CTestSink)
        COM_INTERFACE_ENTRY(IAdviseSink)
    END_COM_MAP()
    STDMETHOD_(void, OnDataChange)(FORMATETC*, STGMEDIUM*) override { ++log.dataChanges; }
    STDMETHOD_(void, OnViewChange)(DWORD aspect, LONG index) override {
        ++log.viewChanges;
        log.lastAspect = aspect;
        log.lastIndex = index;
    }
    // Renames and saves are accepted but leave no trace in the log.
    STDMETHOD_(void, OnRename)(IMoniker*) override {}
    STDMETHOD_(void, OnSave)() override {}
    STDMETHOD_(void, OnClose)() override { ++log.closes; }
    SinkLog log;
};

// What the site was told, in totals. The log lives inside the site, so a test must read it before
// releasing its last reference.
struct SiteLog {
    int saves = 0;
    // Counts windowed and windowless activations together; windowlessActivations is the part of
    // them that carried the windowless flag.
    int activations = 0;
    int windowlessActivations = 0;
    // Raised by both deactivation methods of the site, so a test need not know which of the two
    // the control called.
    int deactivations = 0;
    int uiActivations = 0;
    int uiDeactivations = 0;
    int invalidates = 0;
    BOOL lastErase = FALSE;
    // True when the last InvalidateRect came with a null rectangle, which stands for the whole
    // control.
    bool lastInvalidateWhole = false;
    RECT lastPosRect = {};
};

// A client site that is also an in-place site (windowless when asked to).
class CTestSite : public CComObjectRootEx<CComSingleThreadModel>,
                  public IOleClientSite,
                  public IOleInPlaceSiteWindowless {
public:
    // The in-place interfaces form one inheritance chain: IOleWindow, IOleInPlaceSite,
    // IOleInPlaceSiteEx, IOleInPlaceSiteWindowless. One base pointer can therefore answer for each
    // of them, and the _IID entries name that base explicitly.
    BEGIN_COM_MAP(CTestSite)
        COM_INTERFACE_ENTRY(IOleClientSite)
        COM_INTERFACE_ENTRY_IID(IID_IOleInPlaceSite, IOleInPlaceSiteWindowless)
        COM_INTERFACE_ENTRY_IID(IID_IOleWindow, IOleInPlaceSiteWindowless)
        COM_INTERFACE_ENTRY_IID(IID_IOleInPlaceSiteEx, IOleInPlaceSiteWindowless)
        COM_INTERFACE_ENTRY(IOleInPlaceSiteWindowless)
    END_COM_MAP()

    // Without windowless support the site answers only IOleInPlaceSite.
    HRESULT Query(REFIID iid, void** ppv) {
        // The flag is read on each query, not stored at construction, so a test may set it after
        // the site has been given to the control, as long as it does so before the activating
        // verb.
        if (!windowless && (InlineIsEqualGUID(iid, IID_IOleInPlaceSiteWindowless) ||
                            InlineIsEqualGUID(iid, IID_IOleInPlaceSiteEx))) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        // Hides the plain in-place interface together with its base IOleWindow. A control that
        // asks for IOleInPlaceSite then gets E_NOINTERFACE, which DoVerb is expected to pass on.
        if (!inPlace && (InlineIsEqualGUID(iid, IID_IOleInPlaceSite) || InlineIsEqualGUID(iid, IID_IOleWindow))) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        // Anything not hidden above goes to the COM map, which also answers IUnknown.
        return _InternalQueryInterface(iid, ppv);
    }

    // IOleClientSite
    STDMETHOD(SaveObject)() override {
        // Only counts the request and stores nothing. Clearing the dirty flag is left to the
        // control, and the test on Close checks it there.
        ++log.saves;
        return S_OK;
    }
    STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker** ppmk) override {
        *ppmk = nullptr;
        return E_NOTIMPL;
    }
    // The out pointer is cleared even on failure, as COM requires, so a caller that ignores the
    // HRESULT does not pick up garbage.
    STDMETHOD(GetContainer)(IOleContainer** pp) override {
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD(ShowObject)() override { return S_OK; }
    STDMETHOD(OnShowWindow)(BOOL) override { return S_OK; }
    STDMETHOD(RequestNewObjectLayout)() override { return E_NOTIMPL; }

    // IOleWindow / IOleInPlaceSite
    STDMETHOD(GetWindow)(HWND* phwnd) override {
        *phwnd = window;
        // Fails until the fixture has assigned the host window. A windowed activation needs that
        // window as the parent.
        return window ? S_OK : E_FAIL;
    }
    STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(CanInPlaceActivate)() override { return S_OK; }
    STDMETHOD(OnInPlaceActivate)() override {
        ++log.activations;
        return S_OK;
    }
    STDMETHOD(OnUIActivate)() override {
        ++log.uiActivations;
        return S_OK;
    }
    // Hands out no frame and no document window, so the control has to cope with both being null.
    // Position and clip are the same rectangle, which means nothing of the control is cut off.
    STDMETHOD(GetWindowContext)(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = position;
        *clip = position;
        return S_OK;
    }
    STDMETHOD(Scroll)(SIZE) override { return E_NOTIMPL; }
    STDMETHOD(OnUIDeactivate)(BOOL) override {
        ++log.uiDeactivations;
        return S_OK;
    }
    STDMETHOD(OnInPlaceDeactivate)() override {
        ++log.deactivations;
        return S_OK;
    }
    STDMETHOD(DiscardUndoState)() override { return S_OK; }
    STDMETHOD(DeactivateAndUndo)() override { return S_OK; }
    // Records the rectangle but leaves position alone, so a later GetWindowContext still gives the
    // original one.
    STDMETHOD(OnPosRectChange)(LPCRECT rect) override {
        log.lastPosRect = *rect;
        return S_OK;
    }

    // IOleInPlaceSiteEx
    STDMETHOD(OnInPlaceActivateEx)(BOOL* noRedraw, DWORD flags) override {
        // The pointer may be null. FALSE tells the control that it must redraw itself after
        // activation.
        if (noRedraw) *noRedraw = FALSE;
        // A windowless activation raises both counters, a windowed one through this method raises
        // activations only.
        if (flags & ACTIVATE_WINDOWLESS) ++log.windowlessActivations;
        ++log.activations;
        return S_OK;
    }
    STDMETHOD(OnInPlaceDeactivateEx)(BOOL) override {
        ++log.deactivations;
        return S_OK;
    }
    STDMETHOD(RequestUIActivate)() override { return S_OK; }

    // IOleInPlaceSiteWindowless
    STDMETHOD(CanWindowlessActivate)() override { return S_OK; }
    // S_FALSE is the answer for "the control does not hold it", here for the capture and below for
    // the focus.
    STDMETHOD(GetCapture)() override { return S_FALSE; }
    STDMETHOD(SetCapture)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(GetFocus)() override { return S_FALSE; }
    STDMETHOD(SetFocus)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(GetDC)(LPCRECT, DWORD, HDC* phdc) override {
        *phdc = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(ReleaseDC)(HDC) override { return E_NOTIMPL; }
    // Stands in for real painting: a windowless control has no window to invalidate, so its view
    // changes must end up here. Only the fact of a null rectangle is kept, since the pointer is
    // not ours after the call.
    STDMETHOD(InvalidateRect)(LPCRECT rect, BOOL erase) override {
        ++log.invalidates;
        log.lastErase = erase;
        log.lastInvalidateWhole = rect == nullptr;
        return S_OK;
    }
    STDMETHOD(InvalidateRgn)(HRGN, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(ScrollRect)(INT, INT, LPCRECT, LPCRECT) override { return E_NOTIMPL; }
    STDMETHOD(AdjustRect)(LPRECT) override { return E_NOTIMPL; }
    // S_FALSE says that the default handling did nothing with the message; the result is still set
    // so that the caller has a defined value.
    STDMETHOD(OnDefWindowMessage)(UINT, WPARAM, LPARAM, LRESULT* result) override {
        *result = 0;
        return S_FALSE;
    }

    SiteLog log;
    // Borrowed from the fixture; the site does not destroy it.
    HWND window = nullptr;
    // In client coordinates of the host window. It measures 50 - 10 = 40 by 40 - 10 = 30 pixels,
    // the same size the activation fixture gives the control. Changing one without the other
    // breaks the expected pixel counts.
    RECT position = {10, 10, 50, 40};
    // Both switches change only what Query answers. The methods themselves work the same whatever
    // the values.
    bool inPlace = true;
    bool windowless = false;
};

// CComObject with the site's own QueryInterface (to hide interfaces).
class CTestSiteObject final : public CTestSite {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = InternalRelease();
        // The class is final, so the object deleted here has exactly this type even though no
        // virtual destructor is declared.
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        return Query(iid, ppv);
    }
    // The caller receives the one reference and must end with Release. Tests that read m_dwRef
    // count this one in: 2 means that the control holds the site too.
    static CTestSiteObject* New() {
        auto* site = new CTestSiteObject;
        site->AddRef();
        return site;
    }
};

// A 32-bit top-down DIB section selected into a memory DC, filled.
class DibCanvas {
public:
    // The fill gives every pixel a known colour, so whatever differs afterwards was drawn by the
    // test.
    DibCanvas(int width, int height, COLORREF fill) : dib_(width, height) { dib_.Fill(fill); }

    HDC dc() const { return dib_.Dc(); }
    COLORREF At(int x, int y) const { return dib_.At(x, y); }
    // Right and bottom are exclusive, as in GDI rectangles: {5, 6, 24, 25} covers 19 * 19 = 361
    // pixels. The area is not clipped to the bitmap, so the caller must keep it inside.
    int Count(COLORREF colour, const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
        return n;
    }
    // Counts over the whole bitmap. Paired with a count over the target area, equal totals prove
    // that nothing was painted outside it.
    int Count(COLORREF colour) const { return Count(colour, RECT{0, 0, dib_.Width(), dib_.Height()}); }

private:
    platform::DibSection dib_;
};

// Converts at the current screen resolution, so expectations built with it hold on a machine with
// any dpi setting.
SIZEL HiMetric(LONG cx, LONG cy) {
    const SIZEL pixels = {cx, cy};
    SIZEL him = {};
    AtlPixelToHiMetric(&pixels, &him);
    return him;
}

// Reads the two axes separately, since they need not be equal. The screen DC is borrowed and must
// be released.
SIZE ScreenDpi() {
    HDC dc = ::GetDC(nullptr);
    const SIZE dpi = {::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY)};
    ::ReleaseDC(nullptr, dc);
    return dpi;
}

// ---------------------------------------------------------------------------

TEST(AtlComCtlUnits, PixelsAndHiMetricConvertAtTheScreenResolutionAndRoundTrip) {
    const SIZE dpi = ScreenDpi();
    // Zero and one cover the small end. The height is twice the width, so a conversion that mixed
    // up the two axes would show.
    for (LONG px : {0L, 1L, 19L, 96L, 100L, 1234L}) {
        SCOPED_TRACE(px);
        const SIZEL him = HiMetric(px, px * 2);
        // MulDiv rounds to the nearest unit. At 96 dpi, 100 pixels give 254000 / 96 = 2645.8, so
        // 2646.
        EXPECT_EQ(him.cx, ::MulDiv(px, 2540, dpi.cx));
        EXPECT_EQ(him.cy, ::MulDiv(px * 2, 2540, dpi.cy));
        SIZEL back = {};
        AtlHiMetricToPixel(&him, &back);
        // The way back is exact because a pixel spans many HIMETRIC units. At 96 dpi, 2646 * 96 /
        // 2540 = 100.006, which rounds to 100 again.
        EXPECT_EQ(back.cx, px);
        EXPECT_EQ(back.cy, px * 2);
    }
    // One inch is 2540 HIMETRIC.
    const SIZEL inch = {2540, 2540};
    SIZEL pixels = {};
    AtlHiMetricToPixel(&inch, &pixels);
    // Follows from the definition of dpi: an inch holds exactly that many pixels, with nothing to
    // round.
    EXPECT_EQ(pixels.cx, dpi.cx);
    EXPECT_EQ(pixels.cy, dpi.cy);
}

// Gives each test a fresh control of 19 by 19 pixels with one reference, held by control_. There
// is no site and no window, so what the tests see comes from the control's own interfaces.
class AtlComCtlControl : public ::testing::Test {
protected:
    void SetUp() override {
        g_controlsDestroyed = 0;
        // The control was created when the fixture object was constructed. A fatal check here
        // keeps the next line and the test body from using a null pointer.
        ASSERT_NE(control_.get(), nullptr);
        control_->SetPixelSize(19, 19);
    }
    ControlRef control_;
};

TEST_F(AtlComCtlControl, EveryInterfaceOfTheMapAnswersWithOneIdentity) {
    const IID* iids[] = {&IID_IViewObjectEx,  &IID_IViewObject2,           &IID_IViewObject,
                         &IID_IOleInPlaceObjectWindowless, &IID_IOleInPlaceObject, &IID_IOleWindow,
                         &IID_IOleInPlaceActiveObject, &IID_IOleControl,   &IID_IOleObject,
                         &IID_IQuickActivate,  &IID_IDataObject,            &IID_IProvideClassInfo,
                         &IID_IProvideClassInfo2, &IID_ISpecifyPropertyPages};
    // Compared by address only; the loop releases just the references it obtained itself.
    IUnknown* identity = control_->GetUnknown();
    for (const IID* iid : iids) {
        IUnknown* p = nullptr;
        ASSERT_EQ(control_->QueryInterface(*iid, reinterpret_cast<void**>(&p)), S_OK);
        // COM identity rests on this query: asking any interface of an object for IUnknown must
        // give the same pointer. The check goes through p rather than the control, so the entry's
        // own vtable is exercised.
        IUnknown* unk = nullptr;
        ASSERT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
        EXPECT_EQ(unk, identity);
        unk->Release();
        p->Release();
    }
    // IOleWindow comes from the in-place object: no window yet.
    {
        CComPtr<IOleWindow> window = control_.As<IOleWindow>();
        // Starts as a non-null dummy, so the null found afterwards proves that the failing call
        // wrote the out parameter. Other tests here use the same trick.
        HWND hwnd = reinterpret_cast<HWND>(1);
        EXPECT_EQ(window->GetWindow(&hwnd), E_FAIL);
        EXPECT_EQ(hwnd, nullptr);
    }
    // The queries of the loop are released and the smart pointer's scope has ended, so only the
    // fixture's reference is left. A higher number would mean a leaked reference.
    EXPECT_EQ(control_->RefCount(), 1);
}

TEST_F(AtlComCtlControl, ExtentsAreHiMetricAndCheckedOnTheWayIn) {
    CComPtr<IOleObject> ole = control_.As<IOleObject>();
    CComPtr<IViewObjectEx> view = control_.As<IViewObjectEx>();
    const SIZEL expected = HiMetric(19, 19);

    SIZEL size = {};
    EXPECT_EQ(ole->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);

    SIZEL bigger = HiMetric(32, 24);
    EXPECT_EQ(ole->SetExtent(DVASPECT_CONTENT, &bigger), S_OK);
    // Setting an extent counts as a change worth saving; Close with OLECLOSE_SAVEIFDIRTY depends
    // on this flag.
    EXPECT_TRUE(control_->GetDirty());
    // Reads back through the other interface, to show that IOleObject and IViewObjectEx share one
    // extent. Index -1 stands for the whole object.
    EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &size), S_OK);
    EXPECT_EQ(size.cx, bigger.cx);
    EXPECT_EQ(size.cy, bigger.cy);
    // The pixel size survives the trip through HIMETRIC: 32 by 24 went in and comes out.
    EXPECT_EQ(control_->ExtentInPixels().cx, 32);
    EXPECT_EQ(control_->ExtentInPixels().cy, 24);

    // The natural extent stays what the control said.
    DVEXTENTINFO info = {sizeof info, DVEXTENT_CONTENT, {0, 0}};
    // SetPixelSize stored this value in m_sizeNatural, and SetExtent has not touched it. The
    // answer is thus still 19 pixels' worth, not 32.
    EXPECT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, &info, &size), S_OK);
    EXPECT_EQ(size.cx, expected.cx);

    // One bad component is enough for a refusal, even though the other is valid.
    SIZEL negative = {-1, 10};
    EXPECT_EQ(ole->SetExtent(DVASPECT_CONTENT, &negative), E_INVALIDARG);
    EXPECT_EQ(ole->SetExtent(DVASPECT_ICON, &bigger), DV_E_DVASPECT);
    EXPECT_EQ(ole->SetExtent(DVASPECT_CONTENT, nullptr), E_POINTER);
    EXPECT_EQ(ole->GetExtent(DVASPECT_ICON, &size), DV_E_DVASPECT);
    EXPECT_EQ(ole->GetExtent(DVASPECT_CONTENT, nullptr), E_POINTER);
    // The refused calls must leave the last good extent in place, so the check comes after all of
    // them.
    EXPECT_EQ(control_->m_sizeExtent.cx, bigger.cx);
}

TEST_F(AtlComCtlControl, ClientSiteIsKeptWithAReferenceAndGivenBack) {
    CTestSiteObject* site = CTestSiteObject::New();
    CComPtr<IOleObject> ole = control_.As<IOleObject>();
    EXPECT_EQ(ole->SetClientSite(site), S_OK);
    // One reference belongs to the test, the other to the control.
    EXPECT_EQ(site->m_dwRef, 2);

    IOleClientSite* got = nullptr;
    EXPECT_EQ(ole->GetClientSite(&got), S_OK);
    EXPECT_EQ(got, static_cast<IOleClientSite*>(site));
    // GetClientSite adds a reference for the caller. Without this release the count of 1 expected
    // below would not be reached.
    got->Release();
    EXPECT_EQ(ole->GetClientSite(nullptr), E_POINTER);

    EXPECT_EQ(ole->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(site->m_dwRef, 1);
    // Having no site is not an error: the call succeeds and hands back null.
    EXPECT_EQ(ole->GetClientSite(&got), S_OK);
    EXPECT_EQ(got, nullptr);
    site->Release();
}

TEST_F(AtlComCtlControl, ObjectDescribesItselfWithoutTheRegistry) {
    CComPtr<IOleObject> ole = control_.As<IOleObject>();
    DWORD status = 0;
    EXPECT_EQ(ole->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, DWORD(OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT));
    CLSID clsid = {};
    EXPECT_EQ(ole->GetUserClassID(&clsid), S_OK);
    EXPECT_TRUE(InlineIsEqualGUID(clsid, CLSID_TestControl));
    IEnumOLEVERB* verbs = reinterpret_cast<IEnumOLEVERB*>(1);
    // The object registers no verbs, and the enumerator pointer must be null so that a container
    // does not try to walk it.
    EXPECT_EQ(ole->EnumVerbs(&verbs), OLEOBJ_E_NOVERBS);
    EXPECT_EQ(verbs, nullptr);
    LPOLESTR type = reinterpret_cast<LPOLESTR>(1);
    // A success code, not a failure: it tells the container to look the name up in the registry
    // itself.
    EXPECT_EQ(ole->GetUserType(USERCLASSTYPE_FULL, &type), OLE_S_USEREG);
    EXPECT_EQ(type, nullptr);

    CComPtr<IViewObjectEx> view = control_.As<IViewObjectEx>();
    EXPECT_EQ(view->GetViewStatus(&status), S_OK);
    EXPECT_EQ(status, DWORD(VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE));

    CComPtr<IProvideClassInfo2> info = control_.As<IProvideClassInfo2>();
    // Starts with a valid id, so that the GUID_NULL below can only have been written by the call.
    GUID guid = CLSID_TestPage;
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), E_FAIL);  // no events
    EXPECT_TRUE(InlineIsEqualGUID(guid, GUID_NULL));
    // 99 is no GUIDKIND value, which gives a different error from a known kind that has no answer.
    EXPECT_EQ(info->GetGUID(99, &guid), E_INVALIDARG);
    ITypeInfo* ti = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(info->GetClassInfo(&ti), E_NOTIMPL);
    EXPECT_EQ(ti, nullptr);

    CComPtr<IOleControl> oleControl = control_.As<IOleControl>();
    EXPECT_EQ(oleControl->FreezeEvents(TRUE), S_OK);
    EXPECT_EQ(oleControl->FreezeEvents(TRUE), S_OK);
    EXPECT_EQ(oleControl->FreezeEvents(FALSE), S_OK);
    // Freezing nests: two calls with TRUE and one with FALSE leave 2 - 1 = 1, so events are still
    // frozen. A plain flag would have been cleared by the single FALSE.
    EXPECT_EQ(control_->m_nFreezeEvents, 1);
}

TEST_F(AtlComCtlControl, PropertyMapListsItsEntriesAndPages) {
    const ATL_PROPMAP_ENTRY* map = CTestControl::GetPropertyMap();
    const wchar_t* names[] = {L"_cx", L"_cy", L"Colour", L"Pattern", L"Border"};
    // The order in the map is the order of the macros in the class, and the indices used below
    // depend on it.
    for (size_t i = 0; i < 5; ++i) EXPECT_STREQ(map[i].szDesc, names[i]);
    // A null description ends the table, which lets code walk it without a count.
    EXPECT_EQ(map[5].szDesc, nullptr);

    // The data entries are the extent's members.
    CTestControl* object = control_.get();
    // The entry computes the member's address within the object it is given, so the one static
    // table serves any instance.
    EXPECT_EQ(map[0].data(object), &object->m_sizeExtent.cx);
    EXPECT_EQ(map[1].data(object), &object->m_sizeExtent.cy);
    EXPECT_EQ(map[0].dwSizeData, sizeof(LONG));
    EXPECT_EQ(map[0].vt, VT_UI4);
    // An entry made with PROP_ENTRY has no storage of its own; it is identified by its dispatch
    // id.
    EXPECT_EQ(map[2].data, nullptr);
    EXPECT_EQ(map[3].dispid, 2);

    CComPtr<ISpecifyPropertyPages> pages = control_.As<ISpecifyPropertyPages>();
    CAUUID list = {};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    // Pattern and Border name the same page and must be merged. The check is fatal because the
    // next line reads the first element. The array belongs to the caller, who frees it with the
    // COM task allocator.
    ASSERT_EQ(list.cElems, 1u);  // one distinct page, CLSID_NULL left out
    EXPECT_TRUE(InlineIsEqualGUID(list.pElems[0], CLSID_TestPage));
    ::CoTaskMemFree(list.pElems);
}

TEST_F(AtlComCtlControl, OleAdviseSinksHearCloseAndDirtyControlsSaveThroughTheirSite) {
    CComPtr<IOleObject> ole = control_.As<IOleObject>();
    CComObject<CTestSink>* sink = nullptr;
    ASSERT_EQ(CComObject<CTestSink>::CreateInstance(&sink), S_OK);
    sink->AddRef();
    CTestSiteObject* site = CTestSiteObject::New();
    // The site has to be set before the Close calls, because saving goes through its SaveObject.
    ole->SetClientSite(site);

    DWORD cookie = 0;
    ASSERT_EQ(ole->Advise(sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(ole->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    // Closing is announced to the sinks whether or not there was anything to save.
    EXPECT_EQ(sink->log.closes, 1);
    EXPECT_EQ(site->log.saves, 0);  // not dirty

    SIZEL size = HiMetric(20, 20);
    // Used here only to make the control dirty.
    ole->SetExtent(DVASPECT_CONTENT, &size);
    // Skips the save and leaves the dirty flag set, so the next Close still finds something to
    // save.
    EXPECT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(site->log.saves, 0);
    EXPECT_EQ(ole->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    EXPECT_EQ(site->log.saves, 1);
    EXPECT_FALSE(control_->GetDirty());
    // One notification for each of the three Close calls so far.
    EXPECT_EQ(sink->log.closes, 3);

    EXPECT_EQ(ole->Unadvise(cookie), S_OK);
    // The first call has removed the connection, so the same cookie no longer names anything.
    EXPECT_EQ(ole->Unadvise(cookie), OLE_E_NOCONNECTION);
    EXPECT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(sink->log.closes, 3);
    EXPECT_EQ(ole->Advise(nullptr, &cookie), E_INVALIDARG);
    EXPECT_EQ(ole->Advise(sink, nullptr), E_POINTER);

    ole->SetClientSite(nullptr);
    // Unadvise has already dropped the control's reference, so only the one taken by the test
    // remains.
    EXPECT_EQ(sink->m_dwRef, 1);
    sink->Release();
    site->Release();
}

TEST_F(AtlComCtlControl, ViewChangesReachTheViewSinkForItsAspects) {
    CComPtr<IViewObjectEx> view = control_.As<IViewObjectEx>();
    CComObject<CTestSink>* sink = nullptr;
    ASSERT_EQ(CComObject<CTestSink>::CreateInstance(&sink), S_OK);
    sink->AddRef();

    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, sink), S_OK);
    // The non-zero start value of advf shows that GetAdvise really writes the zero.
    DWORD aspects = 0, advf = 99;
    IAdviseSink* got = nullptr;
    EXPECT_EQ(view->GetAdvise(&aspects, &advf, &got), S_OK);
    EXPECT_EQ(aspects, DWORD(DVASPECT_CONTENT));
    EXPECT_EQ(advf, 0u);
    EXPECT_EQ(got, static_cast<IAdviseSink*>(sink));
    got->Release();

    EXPECT_EQ(control_->FireViewChange(), S_OK);
    EXPECT_EQ(sink->log.viewChanges, 1);
    EXPECT_EQ(sink->log.lastAspect, DWORD(DVASPECT_CONTENT));
    // Index -1 means that the whole view changed.
    EXPECT_EQ(sink->log.lastIndex, -1);

    // A sink for another aspect hears nothing; a prime-first sink hears at
    // once; a once-only sink hears once.
    view->SetAdvise(DVASPECT_ICON, 0, sink);
    control_->FireViewChange();
    EXPECT_EQ(sink->log.viewChanges, 1);
    view->SetAdvise(DVASPECT_CONTENT, ADVF_PRIMEFIRST | ADVF_ONLYONCE, sink);
    // The call comes from SetAdvise itself, with no view change in between, and takes the count
    // from 1 to 2. The once-only flag then uses the sink up.
    EXPECT_EQ(sink->log.viewChanges, 2);
    view->SetAdvise(DVASPECT_CONTENT, ADVF_ONLYONCE, sink);
    control_->FireViewChange();
    control_->FireViewChange();
    // Of the two changes only the first is heard, which takes the count from 2 to 3.
    EXPECT_EQ(sink->log.viewChanges, 3);

    // Clearing the sink drops its reference.
    view->SetAdvise(DVASPECT_CONTENT, 0, sink);
    view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    // Each SetAdvise replaces the sink set before it, so after the final null only the test's
    // reference is left. The once-only sinks must not have leaked one either.
    EXPECT_EQ(sink->m_dwRef, 1);
    sink->Release();
}

TEST_F(AtlComCtlControl, DrawPaintsThroughOnDrawWithinTheBoundsAndRestoresTheDC) {
    CComPtr<IViewObject> view = control_.As<IViewObject>();
    // Larger than the bounds on each side, so that paint spilling over would land on white pixels
    // and be counted.
    DibCanvas canvas(40, 30, kWhite);
    HGDIOBJ penBefore = ::GetCurrentObject(canvas.dc(), OBJ_PEN);

    // 24 - 5 and 25 - 6 both give 19, the extent in pixels, so this call is not a zoom. The offset
    // from the origin shows that the drawing follows the bounds.
    const RECTL bounds = {5, 6, 24, 25};
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr,
                         nullptr, 0),
              S_OK);
    EXPECT_EQ(control_->draws, 1);
    EXPECT_EQ(control_->lastBounds.left, 5);
    EXPECT_EQ(control_->lastBounds.bottom, 25);
    EXPECT_FALSE(control_->lastZoomed);
    EXPECT_EQ(canvas.Count(kInk, RECT{5, 6, 24, 25}), 19 * 19);
    // The same number as inside the bounds, hence no ink outside them.
    EXPECT_EQ(canvas.Count(kInk), 19 * 19);
    EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), penBefore);

    // Bounds other than the extent are a zoom.
    const RECTL wide = {0, 0, 38, 19};
    view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &wide, nullptr, nullptr, 0);
    EXPECT_TRUE(control_->lastZoomed);

    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr, nullptr, 0),
              E_INVALIDARG);
    // Null bounds are refused here because the control is not active. A control activated without
    // a window accepts them and uses its position instead.
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), nullptr, nullptr, nullptr,
                         0),
              E_INVALIDARG);
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr, 0),
              DV_E_DVASPECT);
    // Only the two valid calls reached OnDraw; the three refused ones were stopped before it.
    EXPECT_EQ(control_->draws, 2);

    // An exception thrown while drawing becomes the HRESULT.
    control_->throwInDraw = true;
    // A C++ exception must not cross a COM interface, so the base has to catch it and return a
    // failure code.
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr,
                         0),
              E_FAIL);
    EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), penBefore);
}

TEST_F(AtlComCtlControl, GetDataRendersTheDrawingAsBitmapAndMetafileOfTheExtent) {
    CComPtr<IDataObject> data = control_.As<IDataObject>();

    FORMATETC bitmapFormat = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    ASSERT_EQ(data->GetData(&bitmapFormat, &medium), S_OK);
    ASSERT_EQ(medium.tymed, DWORD(TYMED_GDI));
    // Null means that the receiver owns the handle, and ReleaseStgMedium deletes the bitmap
    // itself.
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    BITMAP bm = {};
    ASSERT_NE(::GetObjectW(medium.hBitmap, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 19);
    EXPECT_EQ(bm.bmHeight, 19);
    {
        DibCanvas canvas(19, 19, kWhite);
        HDC src = ::CreateCompatibleDC(nullptr);
        // The bitmap is selected into a DC only for the copy. The old one goes back in before the
        // medium is released, since a bitmap still selected cannot be deleted.
        HGDIOBJ old = ::SelectObject(src, medium.hBitmap);
        ::BitBlt(canvas.dc(), 0, 0, 19, 19, src, 0, 0, SRCCOPY);
        ::SelectObject(src, old);
        ::DeleteDC(src);
        EXPECT_EQ(canvas.Count(kInk), 19 * 19);
    }
    ::ReleaseStgMedium(&medium);

    FORMATETC emfFormat = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    ASSERT_EQ(data->GetData(&emfFormat, &medium), S_OK);
    ASSERT_EQ(medium.tymed, DWORD(TYMED_ENHMF));
    ENHMETAHEADER header = {};
    ASSERT_NE(::GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header), 0u);
    const SIZEL extent = control_->m_sizeExtent;
    // The frame of an enhanced metafile is stored in units of 0.01 mm, the same as HIMETRIC, so
    // the two compare directly. One unit of rounding is allowed.
    EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, extent.cx, 1);
    EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, extent.cy, 1);
    {
        DibCanvas canvas(40, 40, kWhite);
        // Played at the control's size in pixels, on a larger canvas so that an overrun would
        // show.
        const RECT target = {0, 0, 19, 19};
        ::PlayEnhMetaFile(canvas.dc(), medium.hEnhMetaFile, &target);
        EXPECT_EQ(canvas.Count(kInk, target), 19 * 19);
        EXPECT_EQ(canvas.Count(kInk), 19 * 19);
    }
    ::ReleaseStgMedium(&medium);
    // One OnDraw per GetData. Playing the metafile repeats the recorded calls and does not come
    // back to the control.
    EXPECT_EQ(control_->draws, 2);
}

TEST_F(AtlComCtlControl, DataFormatsAreCheckedAndEnumerated) {
    CComPtr<IDataObject> data = control_.As<IDataObject>();
    // Each of the first five rows departs from a supported request in one respect and names the
    // error for it. The last shows that extra medium bits do no harm as long as the right one is
    // among them.
    const struct {
        const char* what;
        FORMATETC format;
        HRESULT hr;
    } cases[] = {
        {"text", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {"bitmap in global memory", {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_TYMED},
        {"metafile as a bitmap", {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI}, DV_E_TYMED},
        {"icon aspect", {CF_BITMAP, nullptr, DVASPECT_ICON, -1, TYMED_GDI}, DV_E_DVASPECT},
        {"page index", {CF_BITMAP, nullptr, DVASPECT_CONTENT, 0, TYMED_GDI}, DV_E_LINDEX},
        {"any medium with a bitmap", {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI | TYMED_HGLOBAL}, S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the interface methods take a pointer to a non-const FORMATETC.
        FORMATETC f = c.format;
        EXPECT_EQ(data->QueryGetData(&f), c.hr);
        STGMEDIUM medium = {};
        // Must agree with QueryGetData for each row, so that a container can trust the cheaper
        // question. On failure the medium must be left empty.
        EXPECT_EQ(data->GetData(&f, &medium), c.hr);
        if (SUCCEEDED(c.hr)) ::ReleaseStgMedium(&medium);
        else EXPECT_EQ(medium.tymed, DWORD(TYMED_NULL));
    }
    // Just the one accepted row was rendered, and QueryGetData drew nothing for it.
    EXPECT_EQ(control_->draws, 1);

    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, so the call returns S_FALSE but still delivers the two.
    EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_BITMAP);
    EXPECT_EQ(got[0].tymed, DWORD(TYMED_GDI));
    EXPECT_EQ(got[1].cfFormat, CF_ENHMETAFILE);
    EXPECT_EQ(got[1].tymed, DWORD(TYMED_ENHMF));
    EXPECT_EQ(formats->Next(1, got, nullptr), S_FALSE);
    // The count pointer may be null only when a single element is requested; otherwise the caller
    // could not know how many it got.
    EXPECT_EQ(formats->Next(2, got, nullptr), E_INVALIDARG);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    // A clone starts at the position of its source. After Skip(1) its next element is therefore
    // the second format, the metafile.
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(formats->Clone(&clone), S_OK);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_ENHMETAFILE);
    // One element is left at this point, so skipping five runs off the end. Reading from the clone
    // has not moved the original.
    EXPECT_EQ(formats->Skip(5), S_FALSE);
    clone->Release();
    formats->Release();

    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    // The variable still held the released enumerator, so the null shows that the failing call
    // cleared it.
    EXPECT_EQ(formats, nullptr);
}

TEST_F(AtlComCtlControl, DataSinksHearExtentChangesAndEmptyExtentsRenderNothing) {
    CComPtr<IDataObject> data = control_.As<IDataObject>();
    CComPtr<IOleObject> ole = control_.As<IOleObject>();
    CComObject<CTestSink>* sink = nullptr;
    ASSERT_EQ(CComObject<CTestSink>::CreateInstance(&sink), S_OK);
    sink->AddRef();

    FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    DWORD cookie = 0;
    // ADVF_NODATA asks for the news only, without a rendered bitmap. Registering does not notify
    // by itself: the count after the first change is 1.
    ASSERT_EQ(data->DAdvise(&format, ADVF_NODATA, sink, &cookie), S_OK);
    SIZEL size = HiMetric(30, 30);
    ole->SetExtent(DVASPECT_CONTENT, &size);
    EXPECT_EQ(sink->log.dataChanges, 1);
    ole->SetExtent(DVASPECT_CONTENT, &size);  // unchanged: no news
    EXPECT_EQ(sink->log.dataChanges, 1);
    EXPECT_EQ(data->DUnadvise(cookie), S_OK);

    SIZEL empty = {0, 0};
    ole->SetExtent(DVASPECT_CONTENT, &empty);
    STGMEDIUM medium = {};
    // An extent of zero leaves no bitmap to create. The call must fail with the handle still null,
    // not return an empty picture.
    EXPECT_EQ(data->GetData(&format, &medium), E_FAIL);
    EXPECT_EQ(medium.hBitmap, nullptr);
    sink->Release();
}

TEST_F(AtlComCtlControl, RenderingLeavesNoGdiObjectsBehind) {
    CComPtr<IDataObject> data = control_.As<IDataObject>();
    CComPtr<IViewObject> view = control_.As<IViewObject>();
    DibCanvas canvas(40, 40, kWhite);
    // One round of each rendering path. A fatal check inside leaves only the lambda, so later
    // rounds would still run.
    auto cycle = [&] {
        for (CLIPFORMAT cf : {CLIPFORMAT(CF_BITMAP), CLIPFORMAT(CF_ENHMETAFILE)}) {
            FORMATETC format = {cf, nullptr, DVASPECT_CONTENT, -1,
                                cf == CF_BITMAP ? DWORD(TYMED_GDI) : DWORD(TYMED_ENHMF)};
            STGMEDIUM medium = {};
            ASSERT_EQ(data->GetData(&format, &medium), S_OK);
            ::ReleaseStgMedium(&medium);
        }
        const RECTL bounds = {0, 0, 19, 19};
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr, 0);
    };
    cycle();  // the system caches the screen DC on first use
    testsupport::GdiObjectCounter gdi;
    // Many rounds make even one leaked object per round stand out from the zero that is expected.
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

TEST_F(AtlComCtlControl, QuickActivateTakesTheSiteAndTheViewSink) {
    CComPtr<IQuickActivate> quick = control_.As<IQuickActivate>();
    CTestSiteObject* site = CTestSiteObject::New();
    CComObject<CTestSink>* sink = nullptr;
    ASSERT_EQ(CComObject<CTestSink>::CreateInstance(&sink), S_OK);
    sink->AddRef();

    QACONTAINER container = {};
    // Both structures carry their size, and the call rejects a wrong one, as the end of this test
    // shows.
    container.cbSize = sizeof container;
    container.pClientSite = site;
    container.pAdviseSink = reinterpret_cast<IAdviseSinkEx*>(static_cast<IAdviseSink*>(sink));
    QACONTROL answer = {};
    answer.cbSize = sizeof answer;
    ASSERT_EQ(quick->QuickActivate(&container, &answer), S_OK);
    EXPECT_EQ(answer.dwMiscStatus, DWORD(OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT));
    EXPECT_EQ(answer.dwViewStatus, DWORD(VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE));
    EXPECT_EQ(control_->m_spClientSite.p, static_cast<IOleClientSite*>(site));
    // Proves that the sink from the container structure was connected, with no separate SetAdvise
    // call.
    control_->FireViewChange();
    EXPECT_EQ(sink->log.viewChanges, 1);

    SIZEL size = HiMetric(25, 15);
    // Sets the same extent as IOleObject::SetExtent, read back below in HIMETRIC.
    EXPECT_EQ(quick->SetContentExtent(&size), S_OK);
    SIZEL got = {};
    EXPECT_EQ(quick->GetContentExtent(&got), S_OK);
    EXPECT_EQ(got.cx, size.cx);
    EXPECT_EQ(got.cy, size.cy);

    // Too small to hold the answer, so the call must refuse rather than write past what the caller
    // declared.
    answer.cbSize = 4;
    EXPECT_EQ(quick->QuickActivate(&container, &answer), E_INVALIDARG);
    EXPECT_EQ(quick->QuickActivate(nullptr, &answer), E_POINTER);

    // The control outlives the test body, so its references are dropped by hand. The two releases
    // below then end the sink and the site here.
    control_->m_spClientSite.Release();
    control_->m_spAdviseSink.Release();
    sink->Release();
    site->Release();
}

// ---------------------------------------------------------------------------
// In-place activation

class AtlComCtlActivation : public testsupport::WindowTest {
protected:
    void SetUp() override {
        // The base class goes first, because host() is used as the site's window a few lines
        // below.
        WindowTest::SetUp();
        ASSERT_NE(control_.get(), nullptr);
        // The same 40 by 30 pixels as the site's position, so the activated control is drawn
        // unscaled.
        control_->SetPixelSize(40, 30);
        site_ = CTestSiteObject::New();
        site_->window = host();
        ole_ = control_.As<IOleObject>();
        ole_->SetClientSite(site_);
    }
    // The order matters. Close deactivates the control and destroys its window while the host and
    // the site still exist; then the site is detached and released, and the host window goes last.
    void TearDown() override {
        ole_->Close(OLECLOSE_NOSAVE);
        ole_->SetClientSite(nullptr);
        ole_.Release();
        site_->Release();
        WindowTest::TearDown();
    }
    // Runs a verb as a container would, with the host as parent and the site's position as the
    // rectangle. The site is passed as an argument as well, independent of SetClientSite.
    HRESULT Verb(LONG verb) { return ole_->DoVerb(verb, nullptr, site_, 0, host(), &site_->position); }

    ControlRef control_;
    // A plain pointer that owns the reference from New; TearDown gives it back.
    CTestSiteObject* site_ = nullptr;
    CComPtr<IOleObject> ole_;
};

TEST_F(AtlComCtlActivation, WindowedActivationCreatesAWindowThatPaintsThroughOnDraw) {
    ASSERT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_TRUE(control_->m_bInPlaceActive);
    // The site hides its windowless interfaces by default, so the control has to fall back to a
    // window of its own.
    EXPECT_FALSE(control_->m_bWndLess);
    EXPECT_EQ(site_->log.activations, 1);
    HWND window = control_->ControlWindow();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), host());
    RECT rc = {};
    ::GetWindowRect(window, &rc);
    ::MapWindowPoints(nullptr, host(), reinterpret_cast<POINT*>(&rc), 2);
    // The window's screen rectangle has been mapped to the host's client area, where it must equal
    // the site's position.
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right, 50);
    EXPECT_EQ(rc.bottom, 40);

    CComPtr<IOleInPlaceObject> inPlace = control_.As<IOleInPlaceObject>();
    HWND reported = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&reported), S_OK);
    EXPECT_EQ(reported, window);

    // Its paint is the control's drawing.
    const Capture shot = testsupport::CapturePrintClient(window, PRF_CLIENT);
    EXPECT_EQ(shot.Count(kInk), 40 * 30);
    ::ValidateRect(window, nullptr);
    control_->FireViewChange();
    RECT update = {};
    // The window was validated just before, so a pending update can only come from FireViewChange.
    EXPECT_TRUE(::GetUpdateRect(window, &update, FALSE));
    ::UpdateWindow(window);
    // At least one drawing for the print and one for the forced update. Further paints by the
    // system are allowed, hence no exact number.
    EXPECT_GE(control_->draws, 2);

    // A second activating verb changes nothing; deactivation destroys the
    // window and tells the site.
    EXPECT_EQ(Verb(OLEIVERB_SHOW), S_OK);
    EXPECT_EQ(site_->log.activations, 1);
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(control_->ControlWindow(), nullptr);
    EXPECT_FALSE(control_->m_bInPlaceActive);
    EXPECT_EQ(site_->log.deactivations, 1);
    // After deactivation the interface is still usable but reports that there is no window.
    EXPECT_EQ(inPlace->GetWindow(&reported), E_FAIL);
}

TEST_F(AtlComCtlActivation, UiActivationAndCloseUndoEachOther) {
    ASSERT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
    EXPECT_TRUE(control_->m_bUIActive);
    // A single verb takes the control through both stages: it is active in place, with a window,
    // and UI active on top.
    EXPECT_EQ(site_->log.uiActivations, 1);
    HWND window = control_->ControlWindow();
    EXPECT_TRUE(::IsWindow(window));

    // Close must undo both stages and tell the site about each one, leaving no window behind.
    EXPECT_EQ(ole_->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(control_->m_bUIActive);
    EXPECT_FALSE(control_->m_bInPlaceActive);
    EXPECT_EQ(site_->log.uiDeactivations, 1);
    EXPECT_EQ(site_->log.deactivations, 1);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(AtlComCtlActivation, WindowlessActivationInvalidatesThroughTheSiteAndTakesMessages) {
    // Has to be set before the verb runs, since the control asks for the windowless interface
    // during activation.
    site_->windowless = true;
    ASSERT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_TRUE(control_->m_bWndLess);
    EXPECT_EQ(site_->log.windowlessActivations, 1);
    EXPECT_EQ(control_->ControlWindow(), nullptr);

    control_->FireViewChange();
    // With no window of its own, the control has to send the view change to the site, which logs
    // one call for the whole area.
    EXPECT_EQ(site_->log.invalidates, 1);
    EXPECT_TRUE(site_->log.lastInvalidateWhole);
    EXPECT_TRUE(site_->log.lastErase);

    CComPtr<IOleInPlaceObjectWindowless> windowless = control_.As<IOleInPlaceObjectWindowless>();
    LRESULT result = 0;
    // The message travels through the control's message map to OnPing, just as it would from a
    // window procedure, and brings back 41 + 1.
    EXPECT_EQ(windowless->OnWindowMessage(kPing, 41, 0, &result), S_OK);
    EXPECT_EQ(result, 42);
    // No handler takes this message, and S_FALSE tells the container so.
    EXPECT_EQ(windowless->OnWindowMessage(WM_USER + 99, 0, 0, &result), S_FALSE);

    // Drawing without bounds uses the position the site gave.
    DibCanvas canvas(60, 60, kWhite);
    CComPtr<IViewObject> view = control_.As<IViewObject>();
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), nullptr, nullptr, nullptr,
                         0),
              S_OK);
    // The position lies entirely within the 60 by 60 canvas, so the full 40 * 30 = 1200 pixels can
    // be counted.
    EXPECT_EQ(canvas.Count(kInk, site_->position), 40 * 30);

    // A new extent is reported to the site as a new position.
    SIZEL size = HiMetric(20, 20);
    // While the control is active, a new extent also has to reach the site through
    // OnPosRectChange. The size is compared in pixels, after the conversion back from HIMETRIC.
    ole_->SetExtent(DVASPECT_CONTENT, &size);
    EXPECT_EQ(site_->log.lastPosRect.right - site_->log.lastPosRect.left, 20);
    EXPECT_EQ(site_->log.lastPosRect.bottom - site_->log.lastPosRect.top, 20);

    EXPECT_EQ(windowless->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(site_->log.deactivations, 1);
    EXPECT_FALSE(control_->m_bWndLess);
}

TEST_F(AtlComCtlActivation, VerbsNeedAnInPlaceSite) {
    // Set after the site was handed over; it takes effect because the control queries for the
    // in-place interface when the verb runs.
    site_->inPlace = false;
    EXPECT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), E_NOINTERFACE);
    EXPECT_FALSE(control_->m_bInPlaceActive);
    EXPECT_EQ(Verb(OLEIVERB_PROPERTIES), E_NOTIMPL);
    // An unknown positive verb gets a success code with a warning, unlike the failure for the
    // properties verb above.
    EXPECT_EQ(Verb(5), OLEOBJ_S_INVALIDVERB);
    ole_->SetClientSite(nullptr);
    // The site is still passed as an argument, so this shows that activation relies on the stored
    // client site.
    EXPECT_EQ(Verb(OLEIVERB_PRIMARY), E_UNEXPECTED);
}

// ---------------------------------------------------------------------------
// A control embedded in a real rich edit

class AtlComCtlRichEdit : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        g_controlsDestroyed = 0;
        // Loading the library registers the window class used on the next line; without it the
        // window could not be created.
        ASSERT_NE(::LoadLibraryW(L"riched20.dll"), nullptr);
        edit_ = ::CreateWindowExW(0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 300, 200,
                                  host(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
        ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // The rich edit returns its interface with a reference added, and ole_ takes that over.
        ASSERT_TRUE(::SendMessageW(edit_, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole_)));
        ASSERT_NE(ole_.p, nullptr);
    }
    void TearDown() override {
        ole_.Release();
        // The test destroys the window itself as part of its check, so it may already be gone
        // here.
        if (::IsWindow(edit_)) ::DestroyWindow(edit_);
        WindowTest::TearDown();
    }

    // Inserts the control at the selection as the rich edit's own objects
    // are inserted: storage on global memory, the rich edit's client site.
    HRESULT Insert(CComObject<CTestControl>* control) {
        CComPtr<ILockBytes> bytes;
        // TRUE lets the memory go together with the lock bytes, so nothing has to free it
        // separately.
        HRESULT hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
        if (FAILED(hr)) return hr;
        CComPtr<IStorage> storage;
        hr = ::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                            &storage);
        if (FAILED(hr)) return hr;
        CComPtr<IOleClientSite> site;
        // The rich edit makes a new site for the object to be inserted. The same site goes to the
        // control and into the REOBJECT.
        hr = ole_->GetClientSite(&site);
        if (FAILED(hr)) return hr;
        CComPtr<IOleObject> object;
        control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
        object->SetClientSite(site);

        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        // Puts the object at the current selection, so the caller must place the caret beforehand.
        reo.cp = REO_CP_SELECTION;
        reo.clsid = CLSID_TestControl;
        // The structure holds plain pointers. The local smart pointers keep the interfaces alive
        // through InsertObject and release their own references on return.
        reo.poleobj = object;
        reo.pstg = storage;
        reo.polesite = site;
        reo.dvaspect = DVASPECT_CONTENT;
        reo.dwFlags = REO_DYNAMICSIZE | REO_DONTNEEDPALETTE;
        hr = ole_->InsertObject(&reo);
        // Marks the object as embedded, which makes sense only once the insertion has succeeded.
        // The HRESULT returned is still that of the insertion.
        if (SUCCEEDED(hr)) ::OleSetContainedObject(object, TRUE);
        return hr;
    }

    // The bounding box of the control's ink in a capture of the rich edit.
    static RECT InkBox(const Capture& shot) {
        // Starts inside out, so the first ink pixel sets all four edges. Without any ink the box
        // stays that way and its width is negative, which cannot pass for a real size.
        RECT box = {shot.width, shot.height, -1, -1};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.At(x, y) != kInk) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // The extra 1 makes the edge exclusive: ink in columns 3 to 21 gives left 3 and
                // right 22, a width of 19.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box;
    }

    HWND edit_ = nullptr;
    CComPtr<IRichEditOle> ole_;
};

TEST_F(AtlComCtlRichEdit, InsertedControlIsDrawnAtItsExtentAndReleasedWithTheText) {
    ::SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ab"));
    ::SendMessageW(edit_, EM_SETSEL, 2, 2);
    {
        // The inner scope ends the test's own references, so that afterwards only the rich edit
        // can be keeping the control alive.
        ControlRef control;
        ASSERT_NE(control.get(), nullptr);
        control->SetPixelSize(19, 19);
        ASSERT_EQ(Insert(control.get()), S_OK);
        EXPECT_EQ(ole_->GetObjectCount(), 1);

        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        // Asks for the object pointer alone. It comes with a reference, which is released after
        // the comparison.
        ASSERT_EQ(ole_->GetObject(0, &reo, REO_GETOBJ_POLEOBJ), S_OK);
        CComPtr<IOleObject> expected = control.As<IOleObject>();
        EXPECT_EQ(reo.poleobj, expected.p);
        if (reo.poleobj) reo.poleobj->Release();

        // Move the caret away so that the object is not drawn selected.
        ::SendMessageW(edit_, EM_SETSEL, 0, 0);
        ::InvalidateRect(edit_, nullptr, TRUE);
        const Capture shot = testsupport::CaptureScreen(edit_);
        const RECT box = InkBox(shot);
        EXPECT_EQ(box.right - box.left, 19);
        EXPECT_EQ(box.bottom - box.top, 19);
        // As many ink pixels as the box has in total, so the box is completely filled and nothing
        // covers part of it.
        EXPECT_EQ(shot.Count(kInk), 19 * 19);

        // The picture sits after "ab", where the rich edit puts character 2.
        POINTL at = {};
        ::SendMessageW(edit_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 2);
        // "a" and "b" are characters 0 and 1, and the object itself takes up position 2.
        EXPECT_EQ(box.left, at.x);

        // Its extent in HIMETRIC is the drawn size in pixels.
        SIZEL size = {};
        expected->GetExtent(DVASPECT_CONTENT, &size);
        SIZEL pixels = {};
        AtlHiMetricToPixel(&size, &pixels);
        // Ties the two sides together: the extent the control reports must match what the rich
        // edit really drew, or text would be laid out around the wrong size.
        EXPECT_EQ(pixels.cx, box.right - box.left);
        EXPECT_EQ(pixels.cy, box.bottom - box.top);
        EXPECT_GE(control->draws, 1);
    }
    EXPECT_EQ(g_controlsDestroyed, 0);  // the text still holds it

    // Deleting the text lets the control go.
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    ::SendMessageW(edit_, EM_EMPTYUNDOBUFFER, 0, 0);
    ::DestroyWindow(edit_);
    // The interface is a reference to the rich edit's own object, so it has to go too before the
    // control's release can be expected.
    ole_.Release();
    // Handles messages still waiting in the queue before the final count is taken.
    testsupport::PumpPending();
    // Exactly one: the control was destroyed, so no reference to it was left over from the
    // insertion, the query or the drawing.
    EXPECT_EQ(g_controlsDestroyed, 1);
}

}  // namespace
