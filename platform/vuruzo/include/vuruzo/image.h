// Skin images over GDI+: the reference-counted image object, the frame-strip
// image holder that draws stretched, three-part and nine-cell images, the
// animated image with its own timer, and the image exports.
//
// Image files are read and decoded once per absolute path and kept in a
// cache (emptied when a skin is applied); every image object gets a bitmap of
// its own from it, so each selects its own frames, and painting never reads
// or decodes a file.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <string>
#include <utility>
#include <vector>

#include "vuruzo/ui_object.h"
#include "vuruzo/vuruzo_api.h"

#define UIID_ResImageObject L"IID.UI.ResImageObject"

// GDI+ start-up of the framework. UIInitialize may be called any number of
// times (each call is matched by UIUninitialize); the image code also starts
// GDI+ on first use when the host has not. Never call either from DllMain.
VUZ_API HRESULT UIInitialize();
// The last matching call empties the image cache and shuts GDI+ down when
// the framework started it.
VUZ_API void UIUninitialize();

// One skin image: a path (theme-relative or absolute) and the bitmap decoded
// from it. Reference counted; created with _CreateInstance.
class VUZ_API CResImageObject final : public IUIObject {
public:
    // A new empty object holding one reference (null when out of memory).
    static CResImageObject* _CreateInstance();

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // Loads an image. An empty or null path releases the image (S_OK). The
    // same resolved path with the same colorize flag keeps the bitmap (and
    // its selected frame) unless reload asks to read the file again. A file
    // that cannot be read or decoded leaves the object without a bitmap but
    // with the path (HRESULT_FROM_WIN32 of the read error, or E_FAIL).
    // colorize passes the pixels of a single-frame image through the tint.
    HRESULT SetImage(const wchar_t* path, bool reload, bool colorize);
    // The same, also setting the skin ID.
    HRESULT SetImage(long skinId, const wchar_t* path, bool reload, bool colorize);
    // Loads the current path again (after a skin change it resolves in the
    // new theme), from the file itself or from the decoded-image cache, and
    // reports a modification. S_FALSE without a path.
    HRESULT Reload(bool readFileAgain = true);
    // Drops the bitmap and the path: the object holds no image.
    void ReleaseResource();

    void SetSkinID(long id) { m_skinId = id; }
    long GetSkinID() const { return m_skinId; }
    // The path as given, and as resolved to an absolute path (never null).
    const wchar_t* GetImageFile() const { return m_file.c_str(); }
    const wchar_t* GetImageFile2() const { return m_absolute.c_str(); }
    bool IsColorized() const { return m_colorized; }
    // The object's own bitmap, or null. The caller may select its frames
    // (SelectActiveFrame) and read its properties; the object keeps it.
    Gdiplus::Bitmap* GetImage() const { return m_bitmap; }
    bool HasImage() const { return m_bitmap != nullptr; }
    // The bitmap's size (0 without one) and number of frames (0 without one).
    UINT GetWidth() const;
    UINT GetHeight() const;
    UINT GetFrameCount() const { return m_frames; }

    // With reload enabled the object loads its file again whenever a skin is
    // applied, and reports that with the modify flag.
    void EnableReload(bool enable);
    bool IsReloadEnabled() const { return m_reloadEnabled; }
    bool GetModify() const { return m_modified; }
    void SetModify(bool modified) { m_modified = modified; }

    // A pixel copy of a rectangle of a still image, kept until the bitmap
    // changes, so that a part can be stretched without blending in the
    // pixels around it. Null for an animated image or a rectangle outside.
    Gdiplus::Bitmap* GetPart(const Gdiplus::Rect& rect);

private:
    CResImageObject();
    ~CResImageObject();
    CResImageObject(const CResImageObject&) = delete;
    CResImageObject& operator=(const CResImageObject&) = delete;
    void DropBitmap() noexcept;

    volatile long m_refs = 1;
    long m_skinId = 0;
    std::wstring m_file;
    std::wstring m_absolute;
    bool m_colorized = false;
    bool m_reloadEnabled = false;
    bool m_modified = false;
    UINT m_frames = 0;
    Gdiplus::Bitmap* m_bitmap = nullptr;
    std::vector<std::pair<Gdiplus::Rect, Gdiplus::Bitmap*>> m_parts;
};

// The library's owning image pointer is laid out like this holder: the image
// object (one reference, or null) and a flag telling that an image was set.
struct CResImageHolder {
    CResImageObject* p;
    BOOL assigned;
};

// A frame-strip image: one image object whose bitmap holds frames side by
// side, drawn one frame at a time. Its settings are public 32-bit words,
// counted from 0 in declaration order, which components write directly.
//
// Drawing (DrawImage) by the mode of word 2:
//   0 stretch: the frame stretched over the rectangle, unless word 6 asks for
//     three parts;
//   1 strip: the same (a plain frame strip or, with word 6, three parts);
//   2 nine-cell: the corners at the destination margin sizes (words 13..16,
//     or the source margins 9..12 when those are all 0), the edges stretched
//     (word 4 = 1) or tiled (0) along their side, the centre likewise when
//     word 18 is set.
// Three parts (word 6 = 1 horizontal, 2 vertical): the caps of words 7 and 8
// (left/right or top/bottom, in pixels) at their own length, the middle
// stretched (word 4 = 1) or tiled (0).
class VUZ_API CSmartImage {
public:
    enum DrawMode { kStretch = 0, kStrip = 1, kNineCell = 2 };

    CSmartImage();
    explicit CSmartImage(const wchar_t* path);
    // A copy has its own image object loaded with the same file, and the
    // same settings.
    CSmartImage(const CSmartImage& other);
    CSmartImage& operator=(const CSmartImage& other);
    ~CSmartImage();

    // Loads the file into the image object (see CResImageObject::SetImage)
    // and marks the holder as assigned. The settings are kept.
    HRESULT SetImage(const wchar_t* path, bool reload = false, bool colorize = false);
    Gdiplus::Bitmap* GetImage() const;
    const wchar_t* GetImageFile() const;
    bool HasImage() const { return GetImage() != nullptr; }
    // The number of frames the settings give (word 3, at least 1).
    int GetFrameCount() const { return m_nFrameCount > 0 ? m_nFrameCount : 1; }
    // The size of one frame: (bitmap width / frames) x bitmap height; 0 x 0
    // without a bitmap.
    SIZE GetSingleImageSize() const;
    // A frame's rectangle in the bitmap, the index clamped to the frames.
    Gdiplus::Rect GetSourceImageRect(int frame) const;
    // "l,t,r,b" or "l,t,r,b,l,t,r,b" into words 9..16 (with four values the
    // destination margins repeat the source ones) and the mode nine-cell.
    // Anything else changes nothing and answers false.
    bool Parse9CellParams(const wchar_t* text);
    // Draws a frame (clamped to [0, frames - 1]) into the rectangle with an
    // opacity of alpha (0..1, through a colour matrix). FALSE when there is
    // nothing to draw.
    BOOL DrawImage(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, int frame, float alpha) const;

    // --- the public words ---------------------------------------------------
    CResImageObject* m_pImage = nullptr;  // 0  the image object (one reference)
    BOOL m_bAssigned = FALSE;             // 1  an image was set
    int m_nDrawMode = kStretch;           // 2  DrawMode
    int m_nFrameCount = 1;                // 3  frames side by side
    int m_nStretchCenter = 0;             // 4  middle parts stretched (1) or tiled (0)
    int m_nReserved5 = 0;                 // 5
    int m_nThreePart = 0;                 // 6  0 none, 1 horizontal, 2 vertical
    int m_nCapLeft = 0;                   // 7  left (top) cap in pixels
    int m_nCapRight = 0;                  // 8  right (bottom) cap in pixels
    int m_n9Cell[8] = {};                 // 9..16 source L,T,R,B; destination L,T,R,B
    int m_nReserved17 = 0;                // 17
    int m_bDrawCenter = 1;                // 18 draw the nine-cell centre
};

// An animated image on a host window: frames advance by the time that has
// passed (each frame lasts its GIF delay, at least 100 ms), both when its
// timer ticks and when the current frame is asked for, so extra ticks or
// paints do not speed it up. The owner routes WM_TIMER with GetTimerId() to
// OnTimer (or just repaints). The timer ID is unique per instance.
class VUZ_API CImageParameter {
public:
    CImageParameter();
    ~CImageParameter();
    CImageParameter(const CImageParameter&) = delete;
    CImageParameter& operator=(const CImageParameter&) = delete;

    // Loads an image (see CResImageObject::SetImage) and starts it at frame 0.
    HRESULT SetImage(const wchar_t* path, bool reload, bool colorize);
    HRESULT SetImage(const wchar_t* path) { return SetImage(path, false, false); }
    // The image with a frame selected: -1 the current frame (advanced by the
    // elapsed time first), else that frame (clamped). Null without an image.
    Gdiplus::Image* GetImage(int frame = -1);
    const wchar_t* GetImageFile() const;
    CResImageObject* GetImageObject() const { return m_image; }
    int GetFrameCount() const { return m_frames; }
    int GetCurrentFrame() const { return m_current; }
    // A frame's delay in milliseconds (at least 100; 0 for a still image).
    int GetFrameDelay(int frame) const;

    void SetHostWnd(HWND hwnd);
    HWND GetHostWnd() const { return m_host; }
    // Runs the timer on the host window while the image has several frames.
    void StartTimer();
    void StopTimer();
    bool IsTimerRunning() const { return m_timerRunning; }
    // TRUE when id is this image's timer and its frame changed.
    BOOL OnTimer(UINT_PTR id);
    UINT_PTR GetTimerId() const { return m_timerId; }

private:
    void ReadFrames();
    bool Advance(DWORD now);

    CResImageObject* m_image = nullptr;
    HWND m_host = nullptr;
    UINT_PTR m_timerId = 0;
    bool m_timerRunning = false;
    int m_frames = 0;
    int m_current = 0;
    DWORD m_frameStart = 0;     // tick at which the current frame began
    int* m_delays = nullptr;    // per-frame delays in ms (m_frames entries)
    GUID m_dimension{};         // the frame dimension frames are selected in
    int m_selected = -1;        // the frame last selected in the bitmap
};

// Loads an image file as a bitmap the caller owns (DeleteObject), at its
// natural size: a 32-bit DIB section composed over the window colour. With
// fromFile the path follows the theme rules (MakeAbsoluteThemePath); without
// it the path names a bitmap resource of the host program. Null on failure.
VUZ_API HBITMAP UILoadImage(const wchar_t* path, BOOL fromFile, BOOL naturalSize);

// How many times the file at an absolute path (as MakeAbsoluteThemePath
// gives it) was read and decoded since the process started.
VUZ_API long UIGetImageDecodeCount(const wchar_t* absolutePath);
// Empties the decoded-image cache (objects keep their own bitmaps).
VUZ_API void UIClearImageCache();

namespace _UI_Utils {
namespace Graphics {

// Draws the source rectangle of an image at its own size (in `unit`) with
// its top-left at the destination's; the destination's size is not used.
VUZ_API Gdiplus::Status DrawImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const Gdiplus::Rect& dst,
                                  const Gdiplus::Rect& src, Gdiplus::Unit unit = Gdiplus::UnitPixel);

}  // namespace Graphics
}  // namespace _UI_Utils
