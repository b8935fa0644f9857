// Animates 1, 20 and 100 copies of the default theme's loading GIF on one
// host and times the UI thread for one frame round: every image advances
// one frame and the host shows it. Each side draws the same frames at the
// same 16 x 16 size in the same 10 x 10 grid of a 200 x 200 host:
// - "MultiImage" components (one copy each) on a framework panel: their
//   WM_TIMER sent to the panel with each component's stored timer ID, then
//   the panel's paint pass (RedrawWindow, RDW_UPDATENOW), measured after a
//   first cycle in which each image decodes and keeps its frames (timed on
//   its own); apart from the rounds, the paint pass without a frame change,
//   the frame changes alone and the panel's routing of a WM_TIMER no image
//   answers;
// - the floor: a bare GDI+ loop that selects the frame and draws it into a
//   memory DC, once per image, all from one bitmap; and the same loop with
//   a bitmap of its own per image, as each component holds one;
// - plain "STATIC" SS_BITMAP windows on a same-size panel: each given the
//   frame as a new HBITMAP (selected, converted by GDI+, STM_SETIMAGE, the
//   old bitmap deleted), then the same paint pass. Wine's static draws the
//   new bitmap inside STM_SETIMAGE.
// Prints what each side did (images, bitmaps, frames and pixels a round),
// the time per round, the ratios to the floor and each side's growth from
// 1 to 100 images. Each side runs three times in turn with the others; the
// fastest run counts.
//
//   multi_image_animation.exe [rounds per run, 16 unless given]
#include <windows.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "controls/multi_image_component.h"
#include "core/plugin.h"
#include "platform/dib_capture.h"
#include "vuruzo/Vuruzo.h"

namespace {

using bench::Put;
using bench::Seconds;

constexpr int kCell = 20;
constexpr int kColumns = 10;
constexpr int kHost = kCell * kColumns;  // 200 x 200: room for 100 images
constexpr int kCounts[] = {1, 20, 100};
constexpr int kRuns = 3;
const wchar_t* const kGif = L"common\\loading.gif";

POINT CellOf(int i) { return POINT{(i % kColumns) * kCell + 2, (i / kColumns) * kCell + 2}; }

// What one side did for one image count.
struct Result {
    int images = 0;
    int bitmaps = 0;  // GDI+ bitmaps the frames came from
    int rounds = 0;
    long long frames = 0;       // frames advanced, over all rounds
    long long pixels = 0;       // image pixels drawn, over all rounds
    int paintedRounds = 0;      // rounds that found the host (or every static) invalid before the paint
    bool drawnAtOnce = false;   // the windows drew themselves when given the frame (Wine's static)
    double seconds = 0;         // the measured rounds
    double timerSeconds = 0;    // the component's WM_TIMER part of them
    double stillPaintSeconds = 0;  // the component's paint pass without a frame change, as many times
    double selectSeconds = 0;      // the components' frame changes alone, as many rounds
    double routingSeconds = 0;     // N foreign WM_TIMER through the panel, as many rounds
    double firstCycleSeconds = 0;  // the component's first cycle, before the measured rounds
    int firstCycleRounds = 0;
    double PerRound() const { return rounds > 0 ? seconds / rounds : 0; }
};

// The frame dimension and count of a GDI+ image.
struct Frames {
    GUID dimension{};
    UINT count = 1;
    explicit Frames(Gdiplus::Image& image) {
        if (image.GetFrameDimensionsCount() > 0 && image.GetFrameDimensionsList(&dimension, 1) == Gdiplus::Ok)
            count = std::max(1u, image.GetFrameCount(&dimension));
    }
};

bool HostInvalid(HWND hwnd) {
    RECT rc{};
    return GetUpdateRect(hwnd, &rc, FALSE) != FALSE;
}

void PaintNow(HWND host) { RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// N components on a panel; each round sends each one's timer and paints.
Result ComponentSide(int images, int rounds, int* frameCount) {
    Result r;
    r.images = images;
    const bench::Stage stage(kHost, kHost);
    HWND host = stage.Window();
    if (!host) return r;
    std::vector<IUIComponent*> components;
    std::vector<CMultiImageComponent*> parts;
    for (int i = 0; i < images; ++i) {
        const POINT at = CellOf(i);
        IXParam* bag = CreateXParam();
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), stage.Panel());
        Put(bag, L"ID", (L"ID_BENCH_IMAGE" + std::to_wstring(i)).c_str());
        Put(bag, L"Left", long(at.x));
        Put(bag, L"Top", long(at.y));
        Put(bag, L"Width", 16L);
        Put(bag, L"Height", 16L);
        IUIComponent* c = nullptr;
        CUIHelper::CreateComponent(&c, L"MultiImage", stage.Panel(), bag);
        bag->Release();
        if (!c) break;
        components.push_back(c);
        // Created as "MultiImage": the framework object is the component.
        auto* part = static_cast<CMultiImageComponent*>(static_cast<CUIComponent*>(c));
        parts.push_back(part);
        _variant_t file(kGif);
        static_cast<IUIProperty*>(part)->SetProperty(L"Image", file);
        IXParam* times = CreateXParam();
        Put(times, L"State", 0L);
        Put(times, L"Times", 1L);
        c->Execute(800, times);
        times->Release();
    }
    const auto animating = [](CMultiImageComponent* p) { return p->IsAnimating(); };
    const bool ready = static_cast<int>(parts.size()) == images && std::all_of(parts.begin(), parts.end(), animating);
    if (ready) {
        *frameCount = parts.front()->Frames().FrameCount();
        PaintNow(host);
        // One round: every image's timer, then the paint; counted into r
        // unless it is the first cycle, in which each image decodes each
        // frame once and keeps it.
        const auto round = [&](bool counted) {
            std::vector<int> before(parts.size());
            for (size_t i = 0; i < parts.size(); ++i) before[i] = parts[i]->Frames().CurrentFrame();
            const LARGE_INTEGER t0 = bench::Now();
            // The IDs are read each round: the component may restart its timer under a new one.
            for (CMultiImageComponent* p : parts) SendMessageW(host, WM_TIMER, p->TimerId(), 0);
            const LARGE_INTEGER t1 = bench::Now();
            const bool invalid = HostInvalid(host);
            const LARGE_INTEGER t2 = bench::Now();
            PaintNow(host);
            GdiFlush();
            const LARGE_INTEGER t3 = bench::Now();
            if (!counted) {
                r.firstCycleSeconds += Seconds(t0, t1) + Seconds(t2, t3);
                return;
            }
            r.timerSeconds += Seconds(t0, t1);
            r.seconds += Seconds(t0, t1) + Seconds(t2, t3);
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i]->Frames().CurrentFrame() != before[i]) ++r.frames;
            if (invalid) ++r.paintedRounds;
            r.pixels += 16LL * 16 * images;
            ++r.rounds;
        };
        for (int i = 0; i < *frameCount; ++i) round(false);
        r.firstCycleRounds = *frameCount;
        for (int i = 0; i < rounds; ++i) round(true);
        // Where a round's time goes: the paint pass with no frame change,
        // and the frame changes alone on each component's own bitmap.
        const LARGE_INTEGER p0 = bench::Now();
        for (int round = 0; round < rounds; ++round) {
            InvalidateRect(host, nullptr, TRUE);
            PaintNow(host);
        }
        GdiFlush();
        r.stillPaintSeconds = Seconds(p0, bench::Now());
        const LARGE_INTEGER s0 = bench::Now();
        for (int round = 0; round < rounds; ++round)
            for (CMultiImageComponent* p : parts) p->Frames().GetFrame((round + 1) % *frameCount);
        r.selectSeconds = Seconds(s0, bench::Now());
        // The panel's routing alone: a WM_TIMER no image answers visits every one.
        const LARGE_INTEGER w0 = bench::Now();
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i < parts.size(); ++i) SendMessageW(host, WM_TIMER, 1, 0);
        r.routingSeconds = Seconds(w0, bench::Now());
        std::vector<Gdiplus::Bitmap*> bitmaps;
        for (CMultiImageComponent* p : parts) bitmaps.push_back(p->Frames().Object()->GetImage());
        std::sort(bitmaps.begin(), bitmaps.end());
        r.bitmaps = static_cast<int>(std::unique(bitmaps.begin(), bitmaps.end()) - bitmaps.begin());
    } else {
        std::printf("  the components could not be made or do not animate (%zu of %d)\n", parts.size(), images);
    }
    for (IUIComponent* c : components) {
        c->DestroyComponent();
        c->Release();
    }
    return r;
}

// The same frames drawn by GDI+ into a memory DC of the host's size, image
// i from bitmaps[i] (all one bitmap, or one of its own each).
Result FloorSide(const std::vector<Gdiplus::Bitmap*>& bitmaps, int rounds) {
    Result r;
    r.images = static_cast<int>(bitmaps.size());
    const int images = r.images;
    const Frames frames(*bitmaps.front());
    std::vector<Gdiplus::Bitmap*> distinct = bitmaps;
    std::sort(distinct.begin(), distinct.end());
    r.bitmaps = static_cast<int>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    platform::DibSection dib(kHost, kHost);
    if (!dib.Valid()) return r;
    UINT frame = 0;
    for (int round = 0; round < rounds; ++round) {
        frame = (frame + 1) % frames.count;
        const LARGE_INTEGER t0 = bench::Now();
        {
            Gdiplus::Graphics graphics(dib.Dc());
            for (int i = 0; i < images; ++i) {
                const POINT at = CellOf(i);
                Gdiplus::Bitmap* gif = bitmaps[static_cast<size_t>(i)];
                gif->SelectActiveFrame(&frames.dimension, frame);
                graphics.DrawImage(gif, Gdiplus::Rect(at.x, at.y, 16, 16), 0, 0, 16, 16, Gdiplus::UnitPixel);
            }
        }
        GdiFlush();
        r.seconds += Seconds(t0, bench::Now());
        r.frames += images;
        r.pixels += 16LL * 16 * images;
        ++r.rounds;
    }
    r.paintedRounds = r.rounds;
    return r;
}

// N STATIC SS_BITMAP windows on a panel, each given the frame's HBITMAP.
Result StaticSide(Gdiplus::Bitmap& gif, int images, int rounds) {
    Result r;
    r.images = images;
    r.bitmaps = 1;
    const Frames frames(gif);
    const bench::Stage stage(kHost, kHost);
    HWND host = stage.Window();
    if (!host) return r;
    std::vector<HWND> statics;
    for (int i = 0; i < images; ++i) {
        const POINT at = CellOf(i);
        HWND s = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, at.x, at.y, 16, 16, host,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + i)), GetModuleHandleW(nullptr),
                                 nullptr);
        if (!s) break;
        statics.push_back(s);
    }
    const auto give = [&](HWND s, UINT frame) {
        gif.SelectActiveFrame(&frames.dimension, frame);
        HBITMAP bitmap = nullptr;
        if (gif.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) != Gdiplus::Ok || !bitmap) return false;
        const LRESULT old = SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        if (old) DeleteObject(reinterpret_cast<HBITMAP>(old));
        return true;
    };
    if (static_cast<int>(statics.size()) == images) {
        for (HWND s : statics) give(s, 0);
        PaintNow(host);
        UINT frame = 0;
        for (int round = 0; round < rounds; ++round) {
            frame = (frame + 1) % frames.count;
            int given = 0;
            const LARGE_INTEGER t0 = bench::Now();
            for (HWND s : statics) given += give(s, frame) ? 1 : 0;
            const LARGE_INTEGER t1 = bench::Now();
            const bool invalid = std::all_of(statics.begin(), statics.end(), HostInvalid);
            const LARGE_INTEGER t2 = bench::Now();
            PaintNow(host);
            GdiFlush();
            r.seconds += Seconds(t0, t1) + Seconds(t2, bench::Now());
            r.frames += given;
            if (invalid) ++r.paintedRounds;
            r.pixels += 16LL * 16 * given;
            ++r.rounds;
        }
        r.drawnAtOnce = r.rounds > 0 && r.paintedRounds == 0;
    } else {
        std::printf("  the STATIC windows could not be made (%zu of %d)\n", statics.size(), images);
    }
    for (HWND s : statics) {
        const LRESULT old = SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, 0);
        if (old) DeleteObject(reinterpret_cast<HBITMAP>(old));
        DestroyWindow(s);
    }
    return r;
}

// Keeps the faster of two runs of a side.
void Keep(Result& best, const Result& run) {
    if (best.rounds == 0 || (run.rounds > 0 && run.PerRound() < best.PerRound())) best = run;
}

void PrintSide(const char* name, const Result& r, const char* what) {
    const double rounds = r.rounds > 0 ? r.rounds : 1;
    char painted[48];
    if (!r.drawnAtOnce)
        std::snprintf(painted, sizeof(painted), "%3d of %d rounds painted", r.paintedRounds, r.rounds);
    else
        std::snprintf(painted, sizeof(painted), "%d rounds, each drawn at once", r.rounds);
    std::printf("  %-13s %3d images, %3d bitmaps, %5.1f frames and %6.0f pixels a round, %s: %8.3f ms a round\n"
                "  %-13s (%s)\n",
                name, r.images, r.bitmaps, double(r.frames) / rounds, double(r.pixels) / rounds, painted,
                r.PerRound() * 1000.0, "", what);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    const bench::Library library;
    if (!library.Ready()) return 1;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::printf("GDI+ could not be started\n");
        return 1;
    }
    int result = 0;
    {
        const std::wstring path = bench::ProgramFolder() + L"theme\\default\\" + kGif;
        Gdiplus::Bitmap gif(path.c_str());
        const Frames frames(gif);
        if (gif.GetLastStatus() != Gdiplus::Ok || gif.GetWidth() != 16 || gif.GetHeight() != 16 || frames.count < 2) {
            std::printf("the theme's %ls is missing or not a 16 x 16 animated GIF\n", kGif);
            result = 1;
        } else {
            std::printf("GIF: theme\\default\\%ls, 16 x 16, %u frames; host %d x %d (%d pixels); per side and "
                        "count the fastest of %d runs of %d rounds\n",
                        kGif, frames.count, kHost, kHost, kHost * kHost, kRuns, rounds);
            enum { kComponent, kFloor, kOwnFloor, kStatic, kSides };
            const char* const names[kSides] = {"MultiImage", "floor", "floor, own", "STATIC"};
            Result sides[kSides][3];
            for (int n = 0; n < 3; ++n) {
                const int images = kCounts[n];
                int componentFrames = 0;
                std::vector<std::unique_ptr<Gdiplus::Bitmap>> own;
                std::vector<Gdiplus::Bitmap*> ownBitmaps;
                for (int i = 0; i < images; ++i) {
                    own.push_back(std::make_unique<Gdiplus::Bitmap>(path.c_str()));
                    ownBitmaps.push_back(own.back().get());
                }
                // The machine may be shared: the sides take turns, and each keeps its fastest run.
                for (int run = 0; run < kRuns; ++run) {
                    Keep(sides[kComponent][n], ComponentSide(images, rounds, &componentFrames));
                    Keep(sides[kFloor][n],
                         FloorSide(std::vector<Gdiplus::Bitmap*>(static_cast<size_t>(images), &gif), rounds));
                    Keep(sides[kOwnFloor][n], FloorSide(ownBitmaps, rounds));
                    Keep(sides[kStatic][n], StaticSide(gif, images, rounds));
                }
                const Result& c = sides[kComponent][n];
                const double cr = c.rounds > 0 ? c.rounds : 1;
                std::printf("%d image%s (the component reads %d frames):\n", images, images == 1 ? "" : "s",
                            componentFrames);
                PrintSide(names[kComponent], c, "its WM_TIMER sent to the panel per image, one paint pass");
                std::printf("  %-13s of which timers %.3f ms, paint %.3f ms; apart: paint pass without a frame "
                            "change %.3f ms,\n  %-13s frame changes alone %.3f ms, %d WM_TIMER no image answers "
                            "%.3f ms\n",
                            "", c.timerSeconds / cr * 1000.0, (c.seconds - c.timerSeconds) / cr * 1000.0,
                            c.stillPaintSeconds / cr * 1000.0, "", c.selectSeconds / cr * 1000.0, images,
                            c.routingSeconds / cr * 1000.0);
                if (c.firstCycleRounds > 0)
                    std::printf("  %-13s before them, the first cycle (%d rounds, each image decoding and keeping "
                                "its frames): %.3f ms a round\n",
                                "", c.firstCycleRounds, c.firstCycleSeconds / c.firstCycleRounds * 1000.0);
                PrintSide(names[kFloor], sides[kFloor][n], "SelectActiveFrame + DrawImage per image, one memory DC");
                PrintSide(names[kOwnFloor], sides[kOwnFloor][n],
                          "the same, each image from a bitmap of its own, as each component has");
                PrintSide(names[kStatic], sides[kStatic][n],
                          "SelectActiveFrame + GetHBITMAP + STM_SETIMAGE per image (Wine's static draws at once), "
                          "one paint pass");
            }
            const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            const auto per = [&](int side, int n) { return sides[side][n].PerRound(); };
            std::printf("ratio to the floor          %8s %8s %8s\n", "1", "20", "100");
            for (int side : {kComponent, kStatic, kOwnFloor})
                std::printf("  %-13s / floor     %8.2f %8.2f %8.2f%s\n", names[side],
                            ratio(per(side, 0), per(kFloor, 0)), ratio(per(side, 1), per(kFloor, 1)),
                            ratio(per(side, 2), per(kFloor, 2)),
                            side == kComponent ? "  (goal: 2.00 or less)" : "");
            std::printf("  %-13s / floor, own%8.2f %8.2f %8.2f  (the same bitmaps on both sides)\n",
                        names[kComponent], ratio(per(kComponent, 0), per(kOwnFloor, 0)),
                        ratio(per(kComponent, 1), per(kOwnFloor, 1)), ratio(per(kComponent, 2), per(kOwnFloor, 2)));
            std::printf("growth from 1 to 100 images (time at 100 / time at 1; linear: 100 or less)\n");
            for (int side = 0; side < kSides; ++side)
                std::printf("  %-13s %7.1f   (20 / 1: %5.1f; a round per image at 100 / at 1: %.2f)\n", names[side],
                            ratio(per(side, 2), per(side, 0)), ratio(per(side, 1), per(side, 0)),
                            ratio(per(side, 2) / 100, per(side, 0)));
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}
