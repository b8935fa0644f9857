// Image objects and their decode cache, animated images, image exports and
// fonts.
#include <gtest/gtest.h>

#include "skin_test_support.h"
#include "support/gdi_counter.h"

namespace {

using skintest::TempTheme;

// Each test gets its own skin folder, applied before its body runs, so relative paths such as
// img\red.png resolve against that folder. The decode count these tests read is a running total
// per path. Emptying the cache makes the next load read the file again, but it does not set the
// total back.
class VuruzoSkinImage : public skintest::SkinTest {
protected:
    void SetUp() override {
        skintest::SkinTest::SetUp();
        // The ImageProbe section serves the GetImagePtr test as the defaults of a class of that
        // name. Icon points at a real file, while Broken points at one that is never written.
        theme.WriteIni(L"[ImageProbe]\nIcon=img\\red.png\nBroken=img\\nothing.png\n");
        // Width and height differ so that a swap of the two would show. The colour is ARGB, here
        // opaque red.
        theme.WriteSolidPng(L"img\\red.png", 8, 6, 0xFFFF0000);
        // Applied last, once the ini and the image are on disk. A failure here stops the test,
        // since nothing after it could resolve a path.
        ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    }

    // Image objects are reference counted, so the smart pointer gives back its reference with
    // Release instead of deleting the object.
    struct ObjectRelease {
        void operator()(CResImageObject* p) const { p->Release(); }
    };
    using ObjectPtr = std::unique_ptr<CResImageObject, ObjectRelease>;
    // The pointer takes over the reference that comes with creation, so there is no AddRef here.
    static ObjectPtr NewObject() { return ObjectPtr(CResImageObject::_CreateInstance()); }

    TempTheme theme;
};

// Frames of 4 x 4 pixels in one colour each; delays in hundredths.
std::vector<BYTE> ThreeFrameGif(const std::vector<int>& delays) {
    // Sixteen bytes make one 4 x 4 frame, each byte an index into the colour table. The indices
    // run from 1 to 3, so frame 0 is red, frame 1 green and frame 2 blue. Index 0 is left out
    // because it is the transparent one.
    std::vector<std::vector<BYTE>> frames;
    for (BYTE colour = 1; colour <= 3; ++colour) frames.push_back(std::vector<BYTE>(16, colour));
    return skintest::MakeGif(4, 4, frames, delays, {0xFF00FF, 0xFF0000, 0x00FF00, 0x0000FF});
}

// Alpha is dropped here, so a transparent pixel cannot be told from an opaque one by this value;
// AlphaOf is for that.
COLORREF PixelOf(Gdiplus::Bitmap* bitmap, int x, int y) {
    Gdiplus::Color c;
    bitmap->GetPixel(x, y, &c);
    return RGB(c.GetR(), c.GetG(), c.GetB());
}

BYTE AlphaOf(Gdiplus::Bitmap* bitmap, int x, int y) {
    Gdiplus::Color c;
    bitmap->GetPixel(x, y, &c);
    return c.GetA();
}

// The frame delays an animated bitmap carries, in hundredths of a second.
std::vector<LONG> FrameDelays(Gdiplus::Bitmap* bitmap) {
    // The size covers the PropertyItem header as well as its values. GDI+ gives 0 for a bitmap
    // without the property, and the check below turns that into an empty list.
    const UINT size = bitmap->GetPropertyItemSize(PropertyTagFrameDelay);
    if (size < sizeof(Gdiplus::PropertyItem)) return {};
    std::vector<BYTE> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (bitmap->GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return {};
    // The values lie in the same buffer behind the header, so they have to be copied out before
    // the buffer goes. The length is in bytes: three frames give 12 bytes, and 12 / 4 is 3 delays.
    const auto* delays = static_cast<const LONG*>(item->value);
    return std::vector<LONG>(delays, delays + item->length / sizeof(LONG));
}

TEST_F(VuruzoSkinImage, ObjectsShareOneDecodePerPathButOwnTheirBitmaps) {
    const std::wstring red = theme.Path(L"img\\red.png");
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 0);
    ObjectPtr a = NewObject(), b = NewObject();
    ASSERT_EQ(a->SetImage(L"img\\red.png", false, false), S_OK);
    ASSERT_EQ(b->SetImage(red.c_str(), false, false), S_OK);  // the same file by its absolute path
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 1);
    ASSERT_NE(a->GetImage(), nullptr);
    // One decode but two bitmaps: a frame selected in one object must not change what the other
    // shows.
    EXPECT_NE(a->GetImage(), b->GetImage());
    EXPECT_EQ(a->GetWidth(), 8u);
    EXPECT_EQ(a->GetHeight(), 6u);
    EXPECT_EQ(a->GetFrameCount(), 1u);
    EXPECT_STREQ(a->GetImageFile(), L"img\\red.png");
    EXPECT_EQ(std::wstring(a->GetImageFile2()), red);

    // Painting reads nothing; loading the same path again keeps the bitmap.
    CSmartImage smart(L"img\\red.png");
    skintest::Dib dib(16, 16, RGB(0, 0, 0));
    Gdiplus::Graphics g(dib.dc());
    // If painting read the file, these twenty calls would push the count past 1, which is checked
    // below after the repeated load.
    for (int i = 0; i < 20; ++i) smart.DrawImage(g, Gdiplus::Rect(0, 0, 16, 16), 0, 1.0f);
    Gdiplus::Bitmap* kept = a->GetImage();
    EXPECT_EQ(a->SetImage(L"img\\red.png", false, false), S_OK);
    EXPECT_EQ(a->GetImage(), kept);
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 1);

    // reload reads the file again; applying a skin empties the cache.
    EXPECT_EQ(a->SetImage(L"img\\red.png", true, false), S_OK);
    // The total goes from 1 to 2 here and stays 2 when the skin is applied, although that empties
    // the cache.
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 2);
    ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    EXPECT_EQ(b->SetImage(L"img\\red.png", false, false), S_OK);  // same path: kept without reading
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 2);
    // A new object has no bitmap to keep, so it finds the cache empty and has to decode: 2 becomes
    // 3.
    ObjectPtr c = NewObject();
    EXPECT_EQ(c->SetImage(L"img\\red.png", false, false), S_OK);
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 3);
}

TEST_F(VuruzoSkinImage, MissingFilesAndEmptyPaths) {
    ObjectPtr o = NewObject();
    const std::wstring missing = theme.Path(L"img\\nothing.png");
    EXPECT_EQ(o->SetImage(L"img\\nothing.png", false, false), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(o->GetImage(), nullptr);
    EXPECT_STREQ(o->GetImageFile(), L"img\\nothing.png");  // the path stays for a getter
    // A missing file is looked for once, not on every paint.
    EXPECT_TRUE(FAILED(o->SetImage(L"img\\nothing.png", false, false)));
    // The failed attempt counts as a decode itself. Two calls with a count of 1 show that the
    // failure is remembered.
    EXPECT_EQ(UIGetImageDecodeCount(missing.c_str()), 1);

    // Not an image at all.
    theme.WriteBytes(L"img\\junk.png", std::vector<BYTE>(100, 'x'));
    // A file that exists but cannot be decoded gives a different code from a missing one, so a
    // caller can tell the two apart.
    EXPECT_EQ(o->SetImage(L"img\\junk.png", false, false), E_FAIL);
    EXPECT_EQ(o->GetImage(), nullptr);

    // A good image is loaded first so that the empty path has something to clear. An empty path is
    // a success, not an error: it drops both the bitmap and the path.
    ASSERT_EQ(o->SetImage(L"img\\red.png", false, false), S_OK);
    o->SetSkinID(7);
    EXPECT_EQ(o->SetImage(L"", false, false), S_OK);
    EXPECT_EQ(o->GetImage(), nullptr);
    EXPECT_STREQ(o->GetImageFile(), L"");
    // This overload takes the skin ID along with the path, so 11 replaces the 7 set above.
    ASSERT_EQ(o->SetImage(11, L"img\\red.png", false, true), S_OK);
    EXPECT_EQ(o->GetSkinID(), 11);
    EXPECT_TRUE(o->IsColorized());
    // The resource goes but the object stays usable, as the QueryInterface calls below rely on.
    o->ReleaseResource();
    EXPECT_EQ(o->GetImage(), nullptr);
    EXPECT_STREQ(o->GetImageFile(), L"");
    EXPECT_STREQ(o->GetImageFile2(), L"");

    void* self = nullptr;
    EXPECT_EQ(o->QueryInterface(UIID_ResImageObject, &self), S_OK);
    EXPECT_EQ(self, o.get());
    // Balances the reference that the successful QueryInterface added. The one held by the smart
    // pointer is still needed for the next call.
    o->Release();
    // The out pointer still holds the object from the call before, so the null below shows that a
    // refusal clears it.
    EXPECT_EQ(o->QueryInterface(L"IID.UI.Other", &self), E_FAIL);
    EXPECT_EQ(self, nullptr);
}

TEST_F(VuruzoSkinImage, ColorizedImagesTakeTheTint) {
    ObjectPtr plain = NewObject(), tinted = NewObject();
    // The tint is in place before either object loads its image.
    ASSERT_EQ(UISetColorizeTint(RGB(0, 0, 255)), S_OK);
    ASSERT_EQ(plain->SetImage(L"img\\red.png", false, false), S_OK);
    ASSERT_EQ(tinted->SetImage(L"img\\red.png", false, true), S_OK);
    EXPECT_EQ(PixelOf(plain->GetImage(), 1, 1), RGB(255, 0, 0));
    const COLORREF t = PixelOf(tinted->GetImage(), 1, 1);
    // An image pixel must come out exactly as UIColorize turns the single colour, or tinted images
    // would not match flat colours beside them. The next check makes sure the tint did something
    // at all: blue has to outweigh red.
    EXPECT_EQ(t, UIColorize(RGB(255, 0, 0)));
    EXPECT_GT(GetBValue(t), GetRValue(t));
    // The plain and the tinted bitmap both come from one decode, so tinting costs no second read.
    EXPECT_EQ(UIGetImageDecodeCount(theme.Path(L"img\\red.png").c_str()), 1);
}

TEST_F(VuruzoSkinImage, SkinChangeReloadsObjectsThatAskForIt) {
    TempTheme blue;
    blue.WriteIni(L"[x]\ny=1\n");
    blue.WriteSolidPng(L"img\\red.png", 8, 6, 0xFF0000FF);  // the same name, blue
    ObjectPtr reloading = NewObject(), fixed = NewObject();
    ASSERT_EQ(reloading->SetImage(L"img\\red.png", false, false), S_OK);
    ASSERT_EQ(fixed->SetImage(L"img\\red.png", false, false), S_OK);
    // Asking for reloads does not mark the object as modified by itself; only a reload does.
    reloading->EnableReload(true);
    EXPECT_FALSE(reloading->GetModify());

    ASSERT_EQ(UIApplySkin(blue.Folder().c_str()), S_OK);
    // The reload happens inside UIApplySkin, with no SetImage call in between. The relative path
    // is resolved anew, so the full path moves to the blue folder.
    EXPECT_TRUE(reloading->GetModify());
    EXPECT_FALSE(fixed->GetModify());
    EXPECT_EQ(PixelOf(reloading->GetImage(), 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(std::wstring(reloading->GetImageFile2()), blue.Path(L"img\\red.png"));
    // Without EnableReload the object keeps the pixels of the old skin, even though its relative
    // path now names a blue file.
    EXPECT_EQ(PixelOf(fixed->GetImage(), 2, 2), RGB(255, 0, 0));
    // Cleared so that the check after the reset sees a flag set by that reset and not the one left
    // from the skin change.
    reloading->SetModify(false);

    // A reset without a new skin reads the file again too.
    blue.WriteSolidPng(L"img\\red.png", 8, 6, 0xFF00FF00);
    ASSERT_EQ(UIResetSkin(), S_OK);
    EXPECT_TRUE(reloading->GetModify());
    EXPECT_EQ(PixelOf(reloading->GetImage(), 2, 2), RGB(0, 255, 0));

    reloading->EnableReload(false);
    reloading->SetModify(false);
    ASSERT_EQ(UIResetSkin(), S_OK);
    EXPECT_FALSE(reloading->GetModify());
}

TEST_F(VuruzoSkinImage, AnimatedGifFramesDelaysAndIndependentSelection) {
    theme.WriteBytes(L"img\\anim.gif", ThreeFrameGif({5, 20, 30}));
    ObjectPtr a = NewObject(), b = NewObject();
    ASSERT_EQ(a->SetImage(L"img\\anim.gif", false, false), S_OK);
    ASSERT_EQ(b->SetImage(L"img\\anim.gif", false, false), S_OK);
    EXPECT_EQ(UIGetImageDecodeCount(theme.Path(L"img\\anim.gif").c_str()), 1);  // the file is read once
    EXPECT_EQ(a->GetFrameCount(), 3u);
    ASSERT_NE(a->GetImage(), b->GetImage());

    // The bitmap carries the delays as they are in the file, 5 included. The minimum is applied
    // only later, by CImageParameter.
    EXPECT_EQ(FrameDelays(a->GetImage()), (std::vector<LONG>{5, 20, 30}));

    // Each object selects its own frame.
    const GUID time = Gdiplus::FrameDimensionTime;
    ASSERT_EQ(a->GetImage()->SelectActiveFrame(&time, 2), Gdiplus::Ok);
    // Selected after the frame of a and before either is read. With a shared bitmap, a would now
    // show green instead of blue.
    ASSERT_EQ(b->GetImage()->SelectActiveFrame(&time, 1), Gdiplus::Ok);
    EXPECT_EQ(PixelOf(a->GetImage(), 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(b->GetImage(), 1, 1), RGB(0, 255, 0));

    CImageParameter animation;
    ASSERT_EQ(animation.SetImage(L"img\\anim.gif"), S_OK);
    EXPECT_EQ(animation.GetFrameCount(), 3);
    EXPECT_EQ(animation.GetFrameDelay(0), 100);  // 50 ms is raised to the minimum
    // Hundredths become milliseconds: 20 * 10 is 200. An index past the end, such as 9 below,
    // answers for the last frame.
    EXPECT_EQ(animation.GetFrameDelay(1), 200);
    EXPECT_EQ(animation.GetFrameDelay(2), 300);
    EXPECT_EQ(animation.GetFrameDelay(9), 300);
    EXPECT_STREQ(animation.GetImageFile(), L"img\\anim.gif");
    Gdiplus::Image* frame2 = animation.GetImage(2);
    ASSERT_NE(frame2, nullptr);
    EXPECT_EQ(PixelOf(static_cast<Gdiplus::Bitmap*>(frame2), 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(static_cast<Gdiplus::Bitmap*>(animation.GetImage(7)), 0, 0), RGB(0, 0, 255));  // clamped
}

// Frame 0 takes the global colour table (a transparent corner, one gray
// pixel), frame 1 a table of its own; a still image holds the same colours.
TEST_F(VuruzoSkinImage, ColorizedAnimatedImagesTintEveryFrameAsAStillImageOfTheSameColours) {
    constexpr uint32_t kRed = 0xC04020, kGray = 0x808080, kBlue = 0x2050F0;
    // Index 1 fills both frames. In the first one, pixel 0 is the transparent corner and pixel 15
    // is gray; 15 is 3 * 4 + 3, so it is read back at (3, 3).
    std::vector<BYTE> first(16, 1), second(16, 1);
    first[0] = 0;
    first[15] = 2;
    // Index 1 means red in frame 0 and blue in frame 1. Tinting the global table alone would leave
    // the second frame in its old colour.
    theme.WriteBytes(L"img\\two.gif", skintest::MakeGif(4, 4, {first, second}, {5, 25}, {0xFF00FF, kRed, kGray},
                                                        {{}, {0xFF00FF, kBlue}}));
    // The still image has one column for each colour: x = 0 is red, 1 is gray and 2 is blue.
    const uint32_t stillColours[] = {kRed, kGray, kBlue};
    theme.WritePng(L"img\\still.png", 3, 1, [&](int x, int) { return 0xFF000000u | stillColours[x]; });
    // COLORREF keeps red in the lowest byte, so 0xC04020 has to be taken apart and rebuilt as
    // RGB(0xC0, 0x40, 0x20).
    auto asColour = [](uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); };

    // Only the first case changes pixels. The second has a tint that the image does not ask for,
    // the third asks while no tint is set.
    const struct {
        COLORREF tint;
        bool colorize;
    } cases[] = {{RGB(0, 160, 80), true}, {RGB(0, 160, 80), false}, {CLR_NONE, true}};
    const GUID time = Gdiplus::FrameDimensionTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tint " << std::hex << c.tint << " colorize " << c.colorize);
        UISetColorizeTint(c.tint);
        // New objects for each case, since an object that already holds the path can keep its
        // bitmap.
        ObjectPtr gif = NewObject(), still = NewObject();
        ASSERT_EQ(gif->SetImage(L"img\\two.gif", false, c.colorize), S_OK);
        ASSERT_EQ(still->SetImage(L"img\\still.png", false, c.colorize), S_OK);
        Gdiplus::Bitmap* frames = gif->GetImage();
        ASSERT_NE(frames, nullptr);
        EXPECT_EQ(gif->GetFrameCount(), 2u);
        // The count is asked of the bitmap as well as of the object, because tinting must not
        // flatten the animation into one picture.
        EXPECT_EQ(frames->GetFrameCount(&time), 2u);
        EXPECT_EQ(FrameDelays(frames), (std::vector<LONG>{5, 25}));

        const bool tinted = c.colorize && c.tint != CLR_NONE;
        ASSERT_EQ(frames->SelectActiveFrame(&time, 0), Gdiplus::Ok);
        EXPECT_EQ(PixelOf(frames, 1, 1), PixelOf(still->GetImage(), 0, 0));
        EXPECT_EQ(PixelOf(frames, 3, 3), PixelOf(still->GetImage(), 1, 0));
        // Comparing the inequality with the flag checks both directions: the colour must change
        // when tinted and must be exact when not.
        EXPECT_EQ(PixelOf(frames, 1, 1) != asColour(kRed), tinted);
        EXPECT_EQ(AlphaOf(frames, 0, 0), 0) << "the transparent index stays transparent";
        ASSERT_EQ(frames->SelectActiveFrame(&time, 1), Gdiplus::Ok);
        EXPECT_EQ(PixelOf(frames, 1, 1), PixelOf(still->GetImage(), 2, 0));
        EXPECT_EQ(PixelOf(frames, 1, 1) != asColour(kBlue), tinted);
        // Back to the first frame: the tint is in the file the frames come from.
        ASSERT_EQ(frames->SelectActiveFrame(&time, 0), Gdiplus::Ok);
        EXPECT_EQ(PixelOf(frames, 2, 2), PixelOf(still->GetImage(), 0, 0));
    }
}

TEST_F(VuruzoSkinImage, AnimationFollowsElapsedTimeNotCalls) {
    theme.WriteBytes(L"img\\slow.gif", ThreeFrameGif({100, 100, 100}));  // one second each
    CImageParameter animation;
    ASSERT_EQ(animation.SetImage(L"img\\slow.gif", false, false), S_OK);
    // Many paints and foreign ticks within the first frame change nothing.
    for (int i = 0; i < 50; ++i) {
        // -1 asks for the current frame. Asking does not advance it, however often it happens.
        animation.GetImage(-1);
        EXPECT_FALSE(animation.OnTimer(animation.GetTimerId() + 1));
    }
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    // Its own timer ID this time, but the second is not over yet, so there is still no change to
    // report.
    EXPECT_FALSE(animation.OnTimer(animation.GetTimerId()));
    // 1150 ms lies between one and two frame times of 1000 ms, so exactly one step is due, with
    // some slack for the coarse system clock.
    Sleep(1150);
    EXPECT_TRUE(animation.OnTimer(animation.GetTimerId()));
    EXPECT_EQ(animation.GetCurrentFrame(), 1);
    EXPECT_EQ(PixelOf(static_cast<Gdiplus::Bitmap*>(animation.GetImage(-1)), 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(animation.GetCurrentFrame(), 1);

    CImageParameter other;
    // Each animation has its own timer ID, so several can share one host window and tell their
    // ticks apart.
    EXPECT_NE(other.GetTimerId(), animation.GetTimerId());
    EXPECT_EQ(other.GetImage(-1), nullptr);
}

TEST_F(VuruzoSkinImage, AnimationTimerRunsOnItsHostWhileThereAreFrames) {
    theme.WriteBytes(L"img\\fast.gif", ThreeFrameGif({10, 10, 10}));
    // A popup that is never shown is enough, as only its message queue is needed.
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    CImageParameter animation;
    animation.SetHostWnd(host);
    animation.StartTimer();
    EXPECT_FALSE(animation.IsTimerRunning());  // nothing to animate yet
    ASSERT_EQ(animation.SetImage(L"img\\fast.gif", false, false), S_OK);
    animation.StartTimer();
    EXPECT_TRUE(animation.IsTimerRunning());
    int ticks = 0;
    // Three changes at 100 ms each need about 300 ms; 1500 is the limit on a slow machine. The
    // unsigned subtraction stays right when the tick count wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 1500 && ticks < 3;) {
        MSG msg;
        // Messages are taken out and not dispatched, so the loop plays the part of the host's
        // window procedure and calls OnTimer itself. A tick counts only if it changed the frame.
        while (PeekMessageW(&msg, host, WM_TIMER, WM_TIMER, PM_REMOVE))
            if (msg.wParam == animation.GetTimerId() && animation.OnTimer(msg.wParam)) ++ticks;
        Sleep(10);
    }
    EXPECT_GE(ticks, 3);
    // A still image stops the timer.
    ASSERT_EQ(animation.SetImage(L"img\\red.png", false, false), S_OK);
    EXPECT_FALSE(animation.IsTimerRunning());
    EXPECT_EQ(animation.GetFrameDelay(0), 0);
    DestroyWindow(host);
}

TEST_F(VuruzoSkinImage, GetImagePtrLoadsTheClassDefaultIntoAnEmptyHolder) {
    struct Probe : CUIComponent {};
    Probe* probe = new Probe();
    probe->AddRef();
    // The class name picks the ini section written in SetUp.
    probe->InternalSetClass(L"ImageProbe");
    CResImageHolder holder{CResImageObject::_CreateInstance(), FALSE};
    Gdiplus::Image* image = probe->GetImagePtr(holder, L"Icon");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(holder.assigned);
    EXPECT_STREQ(holder.p->GetImageFile(), L"img\\red.png");
    // The path of Broken is never tried here: a holder that has an image returns it whatever name
    // is asked for.
    EXPECT_EQ(probe->GetImagePtr(holder, L"Broken"), image);  // it holds one now

    CResImageHolder empty{CResImageObject::_CreateInstance(), FALSE};
    EXPECT_EQ(probe->GetImagePtr(empty, L"Broken"), nullptr);
    EXPECT_EQ(probe->GetImagePtr(empty, L"Nothing"), nullptr);
    CResImageHolder none{nullptr, FALSE};
    EXPECT_EQ(probe->GetImagePtr(none, L"Icon"), nullptr);
    // Without a skin manager there are no class defaults to look up, so even the good name Icon
    // gives null.
    UISetSkinManager(nullptr);
    empty.p->ReleaseResource();
    EXPECT_EQ(probe->GetImagePtr(empty, L"Icon"), nullptr);
    // The holder is a plain struct that releases nothing, so each object created for one is
    // released by hand.
    holder.p->Release();
    empty.p->Release();
    probe->Release();
}

TEST_F(VuruzoSkinImage, LoadImageGivesACallerOwnedBitmapAtNaturalSize) {
    testsupport::GdiObjectCounter gdi;
    // The caller owns this bitmap and has to delete it. The zero difference at the end shows that
    // nothing else was left behind, neither by this call nor by the three failing ones.
    HBITMAP bitmap = UILoadImage(L"img\\red.png", TRUE, TRUE);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 6);
    DeleteObject(bitmap);
    EXPECT_EQ(UILoadImage(L"img\\nothing.png", TRUE, TRUE), nullptr);
    EXPECT_EQ(UILoadImage(L"", TRUE, TRUE), nullptr);
    EXPECT_EQ(UILoadImage(nullptr, TRUE, TRUE), nullptr);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

TEST_F(VuruzoSkinImage, StartUpCallsNestAndImagesLoadAfterTheLast) {
    const std::wstring red = theme.Path(L"img\\red.png");
    EXPECT_EQ(UIInitialize(), S_OK);
    EXPECT_EQ(UIInitialize(), S_OK);
    // One of two start-up calls is undone, so the framework is still up for the load below.
    UIUninitialize();
    {
        // The inner scope releases this object before the last UIUninitialize, so its bitmap is
        // gone by then.
        ObjectPtr a = NewObject();
        ASSERT_EQ(a->SetImage(L"img\\red.png", false, false), S_OK);
    }
    UIUninitialize();  // the last one empties the cache
    ObjectPtr b = NewObject();
    EXPECT_EQ(b->SetImage(L"img\\red.png", false, false), S_OK);  // GDI+ is there again on first use
    EXPECT_NE(b->GetImage(), nullptr);
    // The second load had to decode again, which makes 2. The total itself survived the shutdown.
    EXPECT_EQ(UIGetImageDecodeCount(red.c_str()), 2);
    UIUninitialize();  // unmatched: nothing happens
    EXPECT_NE(b->GetImage(), nullptr);
}

TEST(VuruzoSkinFont, NamesAndHelpers) {
    EXPECT_STREQ(GetDefaultFontName(), L"Tahoma");
    EXPECT_STREQ(GetSongtiFontName(), L"SimSun");
    // A null argument leaves that name as it is. The names hold for the whole process, so they are
    // put back further down.
    EXPECT_EQ(UISetFontNames(L"Arial", nullptr), S_OK);
    EXPECT_STREQ(GetDefaultFontName(), L"Arial");
    EXPECT_STREQ(GetSongtiFontName(), L"SimSun");
    // A LOGFONT face name has room for 32 characters including the terminator, so 40 are refused.
    // The second name is fine by itself but is not taken either.
    EXPECT_EQ(UISetFontNames(std::wstring(40, L'x').c_str(), L"Y"), E_INVALIDARG);
    EXPECT_STREQ(GetSongtiFontName(), L"SimSun");  // nothing changes on a refusal

    CResFontHelper arial;
    LOGFONTW lf{};
    ASSERT_EQ(arial.GetLogFont(&lf), S_OK);
    EXPECT_STREQ(lf.lfFaceName, L"Arial");
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(UISetFontNames(L"Tahoma", L"SimSun"), S_OK);

    // Both helpers below end with the inner scope and must delete their fonts by then, the
    // replaced one included.
    testsupport::GdiObjectCounter gdi;
    {
        CResFontHelper font;
        HFONT first = font.GetFont();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(font.GetFont(), first);  // one font until the next SetFont
        // 900 is in tenths of a degree, a quarter turn. The checks that follow use values other
        // than the defaults, so a swapped argument would show.
        ASSERT_EQ(font.SetFont(L"Tahoma", -15, 700, 900, TRUE, TRUE, FALSE), S_OK);
        ASSERT_EQ(font.GetLogFont(&lf), S_OK);
        EXPECT_EQ(lf.lfHeight, -15);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(lf.lfEscapement, 900);
        EXPECT_TRUE(lf.lfItalic);
        EXPECT_TRUE(lf.lfUnderline);
        EXPECT_FALSE(lf.lfStrikeOut);
        // Read back from the font handle itself, which shows that SetFont dropped the font handed
        // out before.
        LOGFONTW made{};
        ASSERT_EQ(GetObjectW(font.GetFont(), sizeof made, &made), static_cast<int>(sizeof made));
        EXPECT_EQ(made.lfHeight, -15);
        EXPECT_STREQ(made.lfFaceName, L"Tahoma");

        CResFontHelper copy(font);
        // A copy takes over the description but makes a font of its own. With a shared handle,
        // both helpers would delete the same font.
        EXPECT_NE(copy.GetFont(), font.GetFont());
        ASSERT_EQ(copy.GetLogFont(&made), S_OK);
        EXPECT_EQ(made.lfWeight, 700);
        copy.SetFont(nullptr, -9, 400);  // a null face keeps the face
        ASSERT_EQ(copy.GetLogFont(&made), S_OK);
        EXPECT_STREQ(made.lfFaceName, L"Tahoma");
        EXPECT_EQ(copy.GetLogFont(nullptr), STG_E_INVALIDPARAMETER);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
