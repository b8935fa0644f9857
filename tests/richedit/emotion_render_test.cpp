// The emoticon control in a real rich edit: the picture drawn at its pixel
// size, its extent in HIMETRIC, registration with the animator only for an
// animated image, the exact repaint rectangle of a frame change, the data
// object's pictures, and a deleted control letting go of the animator.
#include "richedit/emotion_render.h"

#include <gtest/gtest.h>

#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <string>

#include "richedit/ole_object_position.h"
#include "support/capture.h"
#include "support/test_window.h"
#include "test_gif.h"

namespace {

using richedit::CEmotionRender;
using richedit::CImageAnimator;
using testsupport::Capture;

// The match is exact and accepts the colour of any frame, so the pixel count works whichever frame
// is showing.
bool IsFrameColour(COLORREF c) {
    return std::find(std::begin(testgif::kFrameColours), std::end(testgif::kFrameColours), c) !=
           std::end(testgif::kFrameColours);
}

// The bounding box of the picture's pixels in a capture, and how many there are.
RECT InkBox(const Capture& shot, int* count) {
    // The box starts inverted, so the first matching pixel sets all four sides. With no match it
    // stays inverted and the count is 0, so check the count as well.
    RECT box = {shot.width, shot.height, -1, -1};
    *count = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!IsFrameColour(shot.At(x, y))) continue;
            ++*count;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            // Right and bottom are exclusive, as in any RECT: pixels 5 to 23 give left 5 and right
            // 24, a width of 19.
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

// Fixture with a live rich edit in the test's host window and two 19 x 19 pictures on disk.
// MakeControl creates a control and records it for TearDown; Insert puts it into the text at the
// current selection, so a test sets the selection first.
class RichEditEmotion : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        still_ = testgif::WriteGif(L"emo_still", 19, 19, {10});
        animated_ = testgif::WriteGif(L"emo_anim", 19, 19, {10, 10, 10});
        // Loading the library registers the RichEdit20W window class, so it must come before the
        // window is created.
        ASSERT_NE(::LoadLibraryW(L"riched20.dll"), nullptr);
        // Without border or scroll bar styles the client area starts at the window's corner, so
        // positions in a capture can be compared directly with update rectangles.
        edit_ = ::CreateWindowExW(0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 300, 200,
                                  host(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
        ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // The message returns a reference that ole_ then owns.
        ASSERT_TRUE(::SendMessageW(edit_, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole_)));
        ASSERT_NE(ole_.p, nullptr);
    }
    void TearDown() override {
        // Close comes before Release because it takes the control off the shared animator, which
        // could otherwise keep it alive into the next test.
        for (CComObject<CEmotionRender>* c : controls_) {
            CComPtr<IOleObject> object;
            c->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
            object->Close(OLECLOSE_NOSAVE);
            c->Release();
        }
        // The interface belongs to the rich edit, so it is let go before the window is destroyed.
        ole_.Release();
        // TearDown also runs when SetUp failed part way; edit_ may then still be null, which
        // IsWindow answers with FALSE.
        if (::IsWindow(edit_)) ::DestroyWindow(edit_);
        testsupport::PumpPending();
        ::DeleteFileW(still_.c_str());
        ::DeleteFileW(animated_.c_str());
        WindowTest::TearDown();
    }

    CComObject<CEmotionRender>* MakeControl(const std::wstring& file) {
        CComObject<CEmotionRender>* control = nullptr;
        if (FAILED(CComObject<CEmotionRender>::CreateInstance(&control))) return nullptr;
        // CreateInstance returns an object with no references. This one belongs to the fixture,
        // and the control is recorded before the image is loaded so that it is cleaned up even if
        // loading fails.
        control->AddRef();
        controls_.push_back(control);
        CComBSTR name(file.c_str());
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. A control whose
        // image failed to load is still returned.
        EXPECT_EQ(control->put_ImageFile(name), S_OK);
        return control;
    }

    // Inserts the control at the selection as the rich edit inserts pictures.
    HRESULT Insert(CComObject<CEmotionRender>* control) {
        CComPtr<ILockBytes> bytes;
        // The object's storage lives in memory only. TRUE frees the memory block when the last
        // reference to the lock bytes goes.
        HRESULT hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
        if (FAILED(hr)) return hr;
        CComPtr<IStorage> storage;
        hr = ::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage);
        if (FAILED(hr)) return hr;
        CComPtr<IOleClientSite> site;
        hr = ole_->GetClientSite(&site);
        if (FAILED(hr)) return hr;
        CComPtr<IOleObject> object;
        control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
        // The control gets its site before the insertion, and the same site goes into the
        // REOBJECT, so control and rich edit agree on it.
        object->SetClientSite(site);
        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        // This places the object at the selection instead of at a fixed character index.
        reo.cp = REO_CP_SELECTION;
        reo.clsid = richedit::CLSID_EmotionRender;
        // The structure borrows these pointers. The rich edit takes its own references, so the
        // smart pointers here may release theirs on return.
        reo.poleobj = object;
        reo.pstg = storage;
        reo.polesite = site;
        reo.dvaspect = DVASPECT_CONTENT;
        reo.dwFlags = REO_BELOWBASELINE;
        hr = ole_->InsertObject(&reo);
        if (SUCCEEDED(hr)) ::OleSetContainedObject(object, TRUE);
        return hr;
    }

    // The shared object is the one the controls register with, so the tests read registrations
    // from it by image pointer.
    CImageAnimator& animator() { return CImageAnimator::Shared(); }

    std::wstring still_;
    std::wstring animated_;
    HWND edit_ = nullptr;
    CComPtr<IRichEditOle> ole_;
    // Raw pointers, each carrying the one reference taken in MakeControl and given back in
    // TearDown.
    std::vector<CComObject<CEmotionRender>*> controls_;
};

TEST_F(RichEditEmotion, StillImageIsDrawnAtItsSizeAndNotRegistered) {
    ::SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ab"));
    ::SendMessageW(edit_, EM_SETSEL, 2, 2);
    CComObject<CEmotionRender>* control = MakeControl(still_);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->Image(), nullptr);
    EXPECT_FALSE(control->IsAnimated());
    // Loading an image registers a listener only if it has frames to change.
    EXPECT_EQ(animator().ListenerCount(control->Image()), 0u);

    // Extent: 19 x 19 pixels in HIMETRIC at the screen's resolution.
    SIZEL expected = {};
    const SIZEL pixels = {19, 19};
    // One inch is 2540 HIMETRIC, so at 96 dpi 19 pixels come to 19 * 2540 / 96, rounded to 503.
    // Converting here keeps the test independent of the screen's resolution.
    AtlPixelToHiMetric(&pixels, &expected);
    CComPtr<IOleObject> object;
    control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    SIZEL extent = {};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, expected.cx);
    EXPECT_EQ(extent.cy, expected.cy);

    ASSERT_EQ(Insert(control), S_OK);
    ::SendMessageW(edit_, EM_SETSEL, 0, 0);
    ::InvalidateRect(edit_, nullptr, TRUE);
    // The selection was moved to the start, away from the object, so that no highlight changes the
    // picture's colours.
    const Capture shot = testsupport::CaptureScreen(edit_);
    int count = 0;
    const RECT box = InkBox(shot, &count);
    EXPECT_EQ(box.right - box.left, 19);
    EXPECT_EQ(box.bottom - box.top, 19);
    // In a box of 19 x 19, a count of 361 means that every pixel has a frame colour: no gaps, no
    // scaling and no stray pixels elsewhere.
    EXPECT_EQ(count, 19 * 19);
    // Offset 9 is the middle of the pixels 0 to 18.
    EXPECT_EQ(shot.At(box.left + 9, box.top + 9), testgif::kFrameColours[0]);
    POINTL at = {};
    ::SendMessageW(edit_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 2);
    // "ab" takes positions 0 and 1, so the object is the character at position 2 and its picture
    // starts where that character does.
    EXPECT_EQ(box.left, at.x);
    EXPECT_EQ(animator().ListenerCount(control->Image()), 0u);  // drawing did not register it

    // The resolver finds it after "ab".
    CComPtr<IUnknown> unknown;
    control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    EXPECT_EQ(richedit::FindObjectPosition(edit_, ole_, unknown), 2);
    // The last argument changes nothing in the result: with -1, with the wrong position 0 and with
    // the right position 2, the object is found at 2.
    EXPECT_EQ(richedit::ResolveObjectPosition(edit_, ole_, unknown, -1), 2);
    EXPECT_EQ(richedit::ResolveObjectPosition(edit_, ole_, unknown, 0), 2);
    EXPECT_EQ(richedit::ResolveObjectPosition(edit_, ole_, unknown, 2), 2);
}

TEST_F(RichEditEmotion, AnimatedImageRegistersAndRepaintsExactlyItsRectangle) {
    ::SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello\r\nab"));
    ::SendMessageW(edit_, EM_SETSEL, 3, 3);
    // The selection at 3 puts the object between "hel" and "lo", with another line below, so a
    // repaint that is too large would reach neighbouring text.
    CComObject<CEmotionRender>* control = MakeControl(animated_);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->IsAnimated());
    EXPECT_EQ(animator().ListenerCount(control->Image()), 1u);
    ASSERT_EQ(Insert(control), S_OK);
    ::SendMessageW(edit_, EM_SETSEL, 0, 0);
    ::HideCaret(edit_);
    ::InvalidateRect(edit_, nullptr, TRUE);
    const Capture shot = testsupport::CaptureScreen(edit_);
    int count = 0;
    const RECT box = InkBox(shot, &count);
    EXPECT_EQ(count, 19 * 19);
    EXPECT_EQ(box.right - box.left, 19);
    EXPECT_EQ(box.bottom - box.top, 19);

    // A frame change invalidates the object's rectangle and nothing else.
    ::UpdateWindow(edit_);
    ::ValidateRect(edit_, nullptr);
    // The window was painted and validated just before, so its update region is empty. The test
    // pumps no messages until it reads the region, so what it finds comes from this call.
    ASSERT_EQ(control->OnFrameChanged(), S_OK);
    // GetUpdateRgn needs an existing region to write into; its first contents do not matter.
    HRGN update = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetUpdateRgn(edit_, update, FALSE), NULLREGION);
    RECT dirty = {};
    // SIMPLEREGION means a single rectangle, so the bounding box is the region itself. Several
    // separate areas would give COMPLEXREGION even if their box matched.
    EXPECT_EQ(::GetRgnBox(update, &dirty), SIMPLEREGION);
    ::DeleteObject(update);
    // Both rectangles have exclusive right and bottom sides, so they compare without adjustment.
    EXPECT_EQ(dirty.left, box.left);
    EXPECT_EQ(dirty.top, box.top);
    EXPECT_EQ(dirty.right, box.right);
    EXPECT_EQ(dirty.bottom, box.bottom);

    // The real timer moves it on: another frame colour shows.
    const COLORREF first = shot.At(box.left + 9, box.top + 9);
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] {
            const Capture now = testsupport::CaptureScreen(edit_);
            // A changed colour is not enough: the background could show for a moment during a
            // repaint, so the new colour must also belong to a frame.
            return now.At(box.left + 9, box.top + 9) != first && IsFrameColour(now.At(box.left + 9, box.top + 9));
        },
        3000));
}

TEST_F(RichEditEmotion, DataObjectAnswersTheCurrentFrame) {
    // The control is never inserted here: its data object answers without a rich edit or a site.
    CComObject<CEmotionRender>* control = MakeControl(still_);
    ASSERT_NE(control, nullptr);
    CComPtr<IDataObject> data;
    control->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    ASSERT_NE(data.p, nullptr);

    // The -1 asks for the whole picture, not for one page of it.
    FORMATETC bitmapFormat = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    ASSERT_EQ(data->GetData(&bitmapFormat, &medium), S_OK);
    BITMAP info = {};
    ASSERT_TRUE(::GetObjectW(medium.hBitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 19);
    EXPECT_EQ(info.bmHeight, 19);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, medium.hBitmap);
    EXPECT_EQ(::GetPixel(dc, 9, 9), testgif::kFrameColours[0]);
    // The bottom left corner is checked as well as the middle, so a picture that fills only part
    // of the bitmap is noticed.
    EXPECT_EQ(::GetPixel(dc, 0, 18), testgif::kFrameColours[0]);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseStgMedium(&medium);

    FORMATETC emfFormat = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    // The medium is used again, which is possible because the bitmap was released first. That in
    // turn needed the bitmap to be selected out of the device context.
    ASSERT_EQ(data->GetData(&emfFormat, &medium), S_OK);
    ENHMETAHEADER header = {};
    ASSERT_TRUE(::GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header));
    SIZEL extent = {};
    const SIZEL pixels = {19, 19};
    AtlPixelToHiMetric(&pixels, &extent);
    // The frame (HIMETRIC, inclusive) agrees with the extent within a unit.
    EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, extent.cx, 30);
    // The tolerance of 30 is a little over one pixel at 96 dpi, where 2540 / 96 is about 26.5, so
    // rounding to device pixels passes but an error of two pixels does not.
    EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, extent.cy, 30);
    ::ReleaseStgMedium(&medium);
}

TEST_F(RichEditEmotion, ImageChangesCloseAndRedrawKeepRegistrationRight) {
    CComObject<CEmotionRender>* control = MakeControl(animated_);
    ASSERT_NE(control, nullptr);
    // Kept because registrations are looked up by image, and the control answers another image
    // after the next change.
    Gdiplus::Image* first = control->Image();
    EXPECT_EQ(animator().ListenerCount(first), 1u);

    // Animated to still: nothing stays registered.
    CComBSTR still(still_.c_str());
    ASSERT_EQ(control->put_ImageFile(still), S_OK);
    EXPECT_FALSE(control->IsAnimated());
    EXPECT_EQ(animator().ListenerCount(control->Image()), 0u);
    // Both images are checked, since a registration left under the old one would not show under
    // the new one.
    EXPECT_EQ(animator().ListenerCount(first), 0u);

    // Back to animated, then closed: unregistered; drawn again: registered.
    CComBSTR moving(animated_.c_str());
    ASSERT_EQ(control->put_ImageFile(moving), S_OK);
    Gdiplus::Image* image = control->Image();
    EXPECT_EQ(animator().ListenerCount(image), 1u);
    CComPtr<IOleObject> object;
    control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    ASSERT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    // Closing ends the registration but does not unload the image, which the drawing below still
    // uses.
    EXPECT_EQ(animator().ListenerCount(image), 0u);

    CComPtr<IViewObject> view;
    control->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 19, 19);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECTL bounds = {0, 0, 19, 19};
    // The control is drawn straight into a memory bitmap, with no reference device and no rich
    // edit involved.
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(::GetPixel(dc, 9, 9), testgif::kFrameColours[0]);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    // Drawing an animated image registers it again after a close. For a still image drawing leaves
    // the count at 0, as the first test checks.
    EXPECT_EQ(animator().ListenerCount(image), 1u);

    // "" releases the image; the extent stays.
    CComPtr<IOleObject> ole;
    SIZEL before = {};
    // Measured while the animated picture is still loaded, to compare with the extent after its
    // release.
    object->GetExtent(DVASPECT_CONTENT, &before);
    CComBSTR empty(L"");
    ASSERT_EQ(control->put_ImageFile(empty), S_OK);
    EXPECT_EQ(control->Image(), nullptr);
    EXPECT_EQ(animator().ListenerCount(image), 0u);
    SIZEL after = {};
    object->GetExtent(DVASPECT_CONTENT, &after);
    EXPECT_EQ(after.cx, before.cx);

    // The getters.
    BSTR name = nullptr;
    EXPECT_EQ(control->get_ImageFile(nullptr), E_INVALIDARG);
    EXPECT_EQ(control->get_ImageFile(&name), S_OK);
    ::SysFreeString(name);
    // An invalid start value, so the null below shows that the getter writes its output even when
    // nothing is attached.
    IUnknown* attached = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(control->get_Attachment(&attached), S_OK);
    EXPECT_EQ(attached, nullptr);
    EXPECT_EQ(control->get_Attachment(nullptr), E_INVALIDARG);
    EXPECT_EQ(control->put_Attachment(view), S_OK);
    ASSERT_EQ(control->get_Attachment(&attached), S_OK);
    // COM identity is compared, not pointer values: two interface pointers of the same object may
    // differ.
    EXPECT_TRUE(richedit::SameComObject(attached, view));
    // The getter hands out a reference that the caller must release.
    attached->Release();

    CComPtr<ISupportErrorInfo> errors;
    control->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors));
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(richedit::IID_IEmotionRender), S_OK);
    // S_FALSE is the answer for an interface without rich error information; it is a success code,
    // so compare it exactly.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

// The user deletes an animated emoticon; the rich edit may release it
// without closing it. Its next frame change finds it gone and it stops
// listening, so the animator no longer keeps it alive.
TEST_F(RichEditEmotion, DeletedControlUnregistersItself) {
    ::SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    ::SendMessageW(edit_, EM_SETSEL, 1, 1);
    CComObject<CEmotionRender>* control = MakeControl(animated_);
    ASSERT_NE(control, nullptr);
    Gdiplus::Image* image = control->Image();
    ASSERT_EQ(Insert(control), S_OK);
    // Exactly one registration, so inserting the control did not add a second one for the same
    // image.
    EXPECT_EQ(animator().ListenerCount(image), 1u);

    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    // The object has left the text, but the control still exists because the fixture holds its own
    // reference. The count can therefore not fall merely because the control was destroyed.
    EXPECT_EQ(ole_->GetObjectCount(), 0);
    // Messages must be pumped here, since the control notices its removal only when the animator's
    // timer reports the next frame.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return animator().ListenerCount(image) == 0; }, 3000));
}

}  // namespace
