// The image thumbnail "ImageThumb": painting only after a slide has ended,
// the slide's steps by pixel samples (both directions, away from the host's
// origin, after a size change), each thumbnail's own step counter and
// timer, the hover zone and close button, clicks as WM_COMMAND, the
// properties' failure answers, and slides and teardown without GDI leaks.
#include <windows.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image_thumb_component.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::MessageSpy;
using T = CImageThumbComponent;

// These colours all differ, so one sampled pixel tells which layer it shows. A pixel still in
// kPaper was never painted, while kBack proves that the thumbnail drew its background there.
constexpr COLORREF kPaper = RGB(255, 0, 255);
constexpr COLORREF kBack = RGB(255, 255, 255);  // the default background colour
constexpr COLORREF kNew = RGB(0, 160, 0);
constexpr COLORREF kOld = RGB(200, 0, 0);
constexpr COLORREF kClose = RGB(0, 0, 210);

// The fixture drives the component by direct calls for both timer ticks and mouse messages, so a
// test decides exactly which step a slide has reached before it samples a pixel.
class ImageThumbTest : public testsupport::ComponentTest<T> {
protected:
    static IUIProperty* Props(T* t) { return static_cast<IUIProperty*>(t); }

    // A thumbnail whose pictures are stretched over their boxes.
    T* NewThumb(const RECT& rc) {
        // A null from MakeAt is handed on, so callers must assert the pointer before using it.
        // Without layout 3 the 40 by 30 pictures would not fill their boxes, and samples near a
        // box's edge would hit the background.
        T* t = MakeAt(rc);
        if (!t) return nullptr;
        EXPECT_EQ(Props(t)->SetProperty(L"ImageLayout", I4(3)), S_OK);
        return t;
    }
    // The direction picks the half of the surface that holds the new picture: 1 the left half, 0
    // the right. The command only starts the slide; its steps come from Tick.
    static HRESULT Slide(T* t, const wchar_t* newImage, const wchar_t* oldImage, long leftToRight,
                         const wchar_t* description = L"") {
        Bag bag;
        bag.Set(L"bstrNewImage", Bstr(newImage)).Set(L"bstrOldImage", Bstr(oldImage));
        bag.Set(L"bstrDescription", Bstr(description)).Set(L"bLeft2right", I4(leftToRight));
        return t->Execute(T::kCmdSlide, bag);
    }
    // The test host hands no messages on: WM_TIMER goes to the component as the
    // framework's host passes it.
    static void Tick(T* t, int n) {
        for (int i = 0; i < n; ++i) Timer(t, t->SlideTimerId());
    }
    // The id travels in wParam, as in a real WM_TIMER, so a test can also pass an id that is not
    // the component's own. The cast through CUIComponent settles which IUIEventPoint base takes
    // the call.
    static void Timer(T* t, UINT_PTR id) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(t))
            ->DispatchEvent(nullptr, WM_TIMER, t->GetHostWindow(), id, 0, &result, &handled);
    }
    // One tick more than there are steps: tick 20 reaches the last step with the slide still
    // running, and tick 21 ends it.
    static void FinishSlide(T* t) { Tick(t, T::kSlideSteps + 1); }
    // The raw HRESULT is returned because S_FALSE means that nothing was painted; a SUCCEEDED test
    // would take it for success.
    static HRESULT Paint(T* t, platform::DibSection& dib, long command = T::kCmdPaint) {
        Bag bag;
        bag.SetPtr(L"Hdc", dib.Dc());
        return t->Execute(command, bag);
    }
    static std::unique_ptr<platform::DibSection> Canvas(int w, int h) {
        auto dib = std::make_unique<platform::DibSection>(w, h);
        dib->Fill(kPaper);
        return dib;
    }
    // The tests that use this place their thumbnail at 0,0, so the same point is valid in the
    // host's and in the thumbnail's coordinates.
    static void Send(T* t, UINT msg, POINT pt) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(t))
            ->DispatchEvent(nullptr, msg, t->GetHostWindow(), 0, MAKELPARAM(pt.x, pt.y), &result, &handled);
    }

    testsupport::SolidImage newPicture_{L"thumb_new", 40, 30, kNew};
    testsupport::SolidImage oldPicture_{L"thumb_old", 40, 30, kOld};
    testsupport::SolidImage closePicture_{L"thumb_close", 36, 36, kClose};
};

TEST_F(ImageThumbTest, PaintsNothingUntilASlideHasEnded) {
    T* t = NewThumb(RECT{0, 0, 200, 100});
    ASSERT_NE(t, nullptr);
    auto dib = Canvas(200, 100);
    EXPECT_EQ(Paint(t, *dib), S_FALSE) << "right after creation";
    // This command answers S_OK even with no finished slide to show, so only the pixel below tells
    // that the canvas stayed untouched.
    EXPECT_EQ(Paint(t, *dib, T::kCmdPaintAlways), S_OK);
    EXPECT_EQ(dib->At(100, 50), kPaper);
    ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    // The last step still belongs to the slide, so the ordinary paint keeps answering S_FALSE
    // until the extra tick.
    Tick(t, T::kSlideSteps);
    EXPECT_TRUE(t->IsSliding());
    EXPECT_EQ(Paint(t, *dib), S_FALSE);
    Tick(t, 1);
    EXPECT_FALSE(t->IsSliding());
    EXPECT_EQ(Paint(t, *dib), S_OK);
    EXPECT_EQ(dib->At(100, 50), kNew) << "the new picture's half";
    // In a width of 200 the new picture's box runs from x 21 to 185, so 10 and 199 lie in the
    // margins on either side.
    EXPECT_EQ(dib->At(10, 50), kBack);
    EXPECT_EQ(dib->At(199, 50), kBack);
    EXPECT_EQ(t->Execute(T::kCmdPaint, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(t->Execute(T::kCmdSlide, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(t->Execute(T::kCmdPaintAlways, nullptr), S_OK);
}

TEST_F(ImageThumbTest, EachStepCopiesItsShareOfTheSurface) {
    // The boxes start at surface x 21 (left half) and 221 (right half); the
    // step's source x moves that edge to edge - source x on the target.
    struct Case {
        // Each step moves the source by 10, a twentieth of the width of 200. From left to right it
        // falls from 200 (190 after step 1, 0 after step 20); the other way it rises from 0 to
        // 200.
        long leftToRight;
        int steps, sourceX, edge;
        COLORREF colour;
    } cases[] = {
        {1, 1, 190, 221, kOld}, {1, 10, 100, 221, kOld}, {1, 20, 0, 21, kNew},
        {0, 1, 10, 21, kOld},   {0, 10, 100, 221, kNew}, {0, 20, 200, 221, kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftToRight << " step " << c.steps);
        T* t = NewThumb(RECT{0, 0, 200, 100});
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), c.leftToRight), S_OK);
        Tick(t, c.steps);
        EXPECT_EQ(t->SlideStep(), c.steps);
        EXPECT_EQ(t->StepSourceX(), c.sourceX);
        auto dib = Canvas(200, 100);
        t->DrawSlideStep(dib->Dc());
        // For step 10 from left to right, the edge at 221 lands at 221 - 100 = 121: 122 must show
        // the old picture and 120 the background, so a box drawn a few pixels off fails one of the
        // two.
        const int x = c.edge - c.sourceX;
        // Wine's GDI+ may leave the box's first column to the background.
        EXPECT_EQ(dib->At(x + 1, 50), c.colour);
        EXPECT_EQ(dib->At(x - 1, 50), kBack);
        Destroy(t);
    }
}

TEST_F(ImageThumbTest, ASlideAwayFromTheOriginIsDrawnAtTheThumbnailAndFollowsItsSize) {
    T* t = NewThumb(RECT{50, 30, 250, 130});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    Tick(t, T::kSlideSteps);
    auto step = Canvas(400, 200);
    // The step is drawn in the host's coordinates and must stay within x 50 to 249: 49 and 250
    // keep the paper. At step 20 the source x is 0, so the new picture's box starts at 50 + 21 =
    // 71.
    t->DrawSlideStep(step->Dc());
    EXPECT_EQ(step->At(49, 80), kPaper);
    EXPECT_EQ(step->At(50, 30), kBack);
    EXPECT_EQ(step->At(50 + 22, 80), kNew);
    EXPECT_EQ(step->At(250, 80), kPaper);
    Tick(t, 1);
    auto rest = Canvas(400, 200);
    ASSERT_EQ(Paint(t, *rest), S_OK);
    // At rest the box starts at 21,12 within the thumbnail: 22,13 is just inside it and 20,12 just
    // left of it.
    EXPECT_EQ(rest->At(50 + 22, 30 + 13), kNew);
    EXPECT_EQ(rest->At(50 + 20, 30 + 12), kBack);
    EXPECT_EQ(rest->At(49, 30), kPaper);
    EXPECT_EQ(rest->At(50, 29), kPaper);
    // Wider: the new picture's box grows with it (21 .. w - 15).
    ASSERT_EQ(Props(t)->SetProperty(L"Width", I4(300)), S_OK);
    auto wide = Canvas(400, 200);
    // No new slide is started, so the change of width alone has to lay out the resting picture
    // again. The box now ends at 300 - 15 = 285, which makes 284 its last column.
    ASSERT_EQ(Paint(t, *wide), S_OK);
    EXPECT_EQ(wide->At(50 + 284, 80), kNew);
    EXPECT_EQ(wide->At(50 + 299, 80), kBack);
    EXPECT_EQ(wide->At(50 + 300, 80), kPaper);
}

TEST_F(ImageThumbTest, ThumbnailsSlideOnTheirOwnTimersAndASlideStartsOver) {
    T* a = NewThumb(RECT{0, 0, 200, 100});
    T* b = NewThumb(RECT{0, 100, 200, 200});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->SlideTimerId(), b->SlideTimerId());
    ASSERT_EQ(Slide(a, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    ASSERT_EQ(Slide(b, oldPicture_.Path(), newPicture_.Path(), 0), S_OK);
    // The ticks alternate, so a counter shared by both thumbnails would run at double speed and
    // the steps checked below would not both be 20.
    for (int i = 0; i < T::kSlideSteps; ++i) {
        Tick(a, 1);
        Tick(b, 1);
    }
    EXPECT_EQ(a->SlideStep(), 20);
    EXPECT_EQ(b->SlideStep(), 20);
    Tick(a, 1);
    EXPECT_FALSE(a->IsSliding());
    EXPECT_TRUE(b->IsSliding());
    Tick(b, 1);
    EXPECT_FALSE(b->IsSliding());
    auto dib = Canvas(200, 200);
    ASSERT_EQ(Paint(a, *dib), S_OK);
    ASSERT_EQ(Paint(b, *dib), S_OK);
    EXPECT_EQ(dib->At(100, 50), kNew);
    EXPECT_EQ(dib->At(100, 150), kOld) << "b's new picture";
    // A timer of neither changes nothing.
    ASSERT_EQ(Slide(a, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    Tick(a, 7);
    Timer(a, a->SlideTimerId() + 1);
    EXPECT_EQ(a->SlideStep(), 7);
    // This slide begins while the previous one stands at step 7, without ending it first. From 0
    // it again needs the full 21 ticks, given below as 1 and 20.
    ASSERT_EQ(Slide(a, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    EXPECT_EQ(a->SlideStep(), 0);
    Tick(a, 1);
    EXPECT_EQ(a->SlideStep(), 1) << "a new slide starts from its first step";
    Tick(a, T::kSlideSteps);
    EXPECT_FALSE(a->IsSliding());
}

TEST_F(ImageThumbTest, HoverZonesFitThePictureInItsBox) {
    struct Case {
        int iw, ih;
        RECT hover;
    } cases[] = {{40, 30, {72, 25, 102, 65}}, {400, 300, {34, 6, 151, 94}}};
    for (const Case& c : cases) {
        // The picture's size is followed by the box's left, top, width and height; a 200 by 100
        // thumbnail gives 200 - 15 - 21 = 164 and 100 - 12 = 88. The 400 by 300 picture is limited
        // by the height: 88 * 400 / 300 gives 117, the distance from 34 to 151.
        const RECT r = T::FitImageRect(c.iw, c.ih, 21, 12, 164, 88);
        EXPECT_TRUE(EqualRect(&r, &c.hover)) << c.iw << ": " << r.left << "," << r.top << "," << r.right << ","
                                              << r.bottom;
    }
    T* t = MakeAt(RECT{0, 0, 200, 100});  // drawn at its own size
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    const RECT expected{72, 25, 102, 65};
    // No tick has been sent, so the hover zone must be ready as soon as the slide command returns.
    EXPECT_TRUE(EqualRect(&t->ImageHoverRect(), &expected));
}

TEST_F(ImageThumbTest, ClicksOnTheCloseButtonAndThePictureAreSentToTheHost) {
    T* t = MakeAt(RECT{0, 0, 200, 100});
    ASSERT_NE(t, nullptr);
    // The id comes back as the wParam of WM_COMMAND, which is how the host tells the sender.
    t->m_wID = 77;
    ASSERT_EQ(Props(t)->SetProperty(L"CloseBtnImg", Bstr(closePicture_.Path())), S_OK);
    ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
    FinishSlide(t);
    Send(t, WM_MOUSEMOVE, POINT{80, 40});
    EXPECT_TRUE(t->IsHover());
    auto dib = Canvas(200, 100);
    ASSERT_EQ(Paint(t, *dib), S_OK);
    // The button has its picture's size: 108 + 36 = 144 and 29 + 36 = 65. Its bottom is level with
    // that of the hover zone, which ends at x 102, to the left of the button.
    const RECT close{108, 29, 144, 65};
    EXPECT_TRUE(EqualRect(&t->CloseRect(), &close));
    EXPECT_EQ(dib->At(120, 40), kClose);
    EXPECT_EQ(dib->At(107, 40), kBack);

    // The picture's clicks use x 60, left of the hover zone's start at 72, so a click on the
    // picture is not confined to that zone.
    struct Case {
        bool notify, press;
        POINT at;
        std::vector<LPARAM> codes;
    } cases[] = {
        {true, true, {120, 40}, {T::kClickClose}},
        {true, true, {60, 50}, {T::kClickImage}},
        {false, true, {60, 50}, {}},
        {true, false, {60, 50}, {}},  // a release without a press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notify << c.press << " " << c.at.x);
        ASSERT_EQ(Props(t)->SetProperty(L"Notify", Bool(c.notify)), S_OK);
        // A new spy for each case starts the count at zero. The expected single code also shows
        // that the first release uses up the press.
        MessageSpy spy(host(), WM_COMMAND, 0);
        if (c.press) Send(t, WM_LBUTTONDOWN, c.at);
        Send(t, WM_LBUTTONUP, c.at);
        Send(t, WM_LBUTTONUP, c.at);  // a second release clicks nothing
        ASSERT_EQ(spy.Calls().size(), c.codes.size());
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(spy.Calls()[i].wParam, 77u);
            EXPECT_EQ(spy.Calls()[i].lParam, c.codes[i]);
        }
    }
    Send(t, WM_MOUSELEAVE, POINT{0, 0});
    EXPECT_FALSE(t->IsHover());
}

TEST_F(ImageThumbTest, AHostMayDestroyTheThumbnailWhileHandlingItsClick) {
    T* t = MakeAt(RECT{0, 0, 200, 100});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Props(t)->SetProperty(L"Notify", Bool(true)), S_OK);
    // Take comes first because here the handler, not the fixture, destroys and releases the
    // component.
    Take(t);
    IUIComponent* held = t;
    MessageSpy spy(host(), WM_COMMAND, 0, [&](WPARAM, LPARAM) {
        // Clearing held keeps a second notification from destroying the component twice; the count
        // of calls below would still reveal it.
        if (!held) return;
        held->DestroyComponent();
        held->Release();
        held = nullptr;
    });
    // This extra reference keeps the object alive after the handler's Release, while the click's
    // code is still running on it. It is given back at the end of the test.
    t->AddRef();
    Send(t, WM_LBUTTONDOWN, POINT{60, 50});
    Send(t, WM_LBUTTONUP, POINT{60, 50});
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(spy.Calls().size(), 1u);
    t->Release();
}

TEST_F(ImageThumbTest, PropertiesAnswerTheirFailuresAndAutoSizeKeepsTheSize) {
    T* t = MakeAt(RECT{0, 0, 200, 100});
    ASSERT_NE(t, nullptr);
    testsupport::ExpectProperties(Props(t), {{263, L"ImageLayout", I4(0), I4(4)},
                                             {391, L"Notify", Bool(false), Bool(true)},
                                             {253, L"Description", Bstr(L""), Bstr(L"text")},
                                             {252, L"HyperLink", Bstr(L""), Bstr(L"http://x")}});
    EXPECT_EQ(Props(t)->SetProperty(L"Image", Bstr(L"no_such_picture.png")), E_FAIL);
    t->m_bAutoSize = TRUE;
    // With auto-size on, a size is accepted with S_OK but not applied, so the answer alone does
    // not prove a change.
    EXPECT_EQ(Props(t)->SetProperty(L"Width", I4(50)), S_OK);
    EXPECT_EQ(Props(t)->SetProperty(L"Height", I4(50)), S_OK);
    EXPECT_EQ(t->GetWidth(), 200);
    EXPECT_EQ(t->GetHeight(), 100);
    EXPECT_EQ(Props(t)->SetProperty(L"Image", Bstr(newPicture_.Path())), S_OK);
    EXPECT_EQ(t->GetWidth(), 40) << "auto-size takes the picture's size";
    EXPECT_EQ(t->GetHeight(), 30);
    t->m_bAutoSize = FALSE;
    EXPECT_EQ(Props(t)->SetProperty(L"Width", I4(120)), S_OK);
    EXPECT_EQ(t->GetWidth(), 120);
}

TEST_F(ImageThumbTest, SlidesAndTeardownLeakNoGdiObjects) {
    {
        // One slide runs before counting starts, so that objects created once on first use are not
        // taken for leaks. The canvas is also made before the counter, which keeps its own objects
        // out of the difference.
        T* warm = NewThumb(RECT{0, 0, 200, 100});
        ASSERT_NE(warm, nullptr);
        ASSERT_EQ(Slide(warm, newPicture_.Path(), oldPicture_.Path(), 1, L"warm"), S_OK);
        Destroy(warm);
    }
    auto dib = Canvas(300, 100);
    testsupport::GdiObjectCounter counter;
    T* t = NewThumb(RECT{0, 0, 200, 100});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Props(t)->SetProperty(L"CloseBtnImg", Bstr(closePicture_.Path())), S_OK);
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            // The width goes from 200 to 290 in steps of 10, which the canvas of 300 still holds.
            ASSERT_EQ(Props(t)->SetProperty(L"Width", I4(200 + i / 10)), S_OK);
        }
        ASSERT_EQ(Slide(t, newPicture_.Path(), oldPicture_.Path(), i % 2, L"description"), S_OK);
        // Every fiftieth slide runs to its end; the others stop after two ticks and are replaced
        // by the next while still sliding. Both ways must free what the slide held.
        Tick(t, i % 50 == 0 ? T::kSlideSteps + 1 : 2);
        Send(t, WM_MOUSEMOVE, POINT{80, 40});
        Paint(t, *dib);
    }
    Destroy(t);
    for (int i = 0; i < 100; ++i) {
        T* c = NewThumb(RECT{0, 0, 100 + i, 60});
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(Slide(c, newPicture_.Path(), oldPicture_.Path(), 1), S_OK);
        // Destroyed before its first tick, so teardown has to clean up a slide that has only just
        // started.
        Destroy(c);
    }
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
}

}  // namespace
