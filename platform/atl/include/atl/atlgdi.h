// GDI wrappers: device contexts, drawing objects and the double-buffer DC.
//
// Ownership. Each wrapper comes in an owning form (CDC, CFont, CBrush, CPen,
// CBitmap, CRgn: the destructor deletes the handle; not copyable) and a
// non-owning form (CDCHandle, CFontHandle, ...: a plain view, copyable).
//
// Selections are always undone. A DC wrapper remembers what was current in
// the DC before it first selected a font, brush, pen or bitmap and before it
// first changed the clip region; it puts those back when it is destroyed,
// detached, deleted, or when RestoreSelections() is called. This holds for the
// handle form too: a CDCHandle restores what was selected through it (a copy
// starts with nothing to restore). So a drawing object may be destroyed after
// the DC wrapper that selected it; where an object dies first, scope the
// selection with CSelectObject:
//
//   CFont font; font.CreateFontIndirect(&lf);
//   CSelectObject keep(dc, font);     // selected here, restored at scope end
//
// Painting goes through one double-buffered helper, CMemoryDC:
//
//   CPaintDC dc(m_hWnd);
//   CMemoryDC mem(dc, dc.m_ps.rcPaint);
//   ... draw on mem in the window's coordinates ...
//   // ~CMemoryDC copies the result to the window in one BitBlt.
#pragma once

#include <windows.h>

#include <cwchar>
#include <type_traits>

#include "atl/atltypes.h"

namespace WTL {

namespace detail {

// Base that makes the owning wrappers non-copyable and leaves the handle
// forms copyable.
template <bool Owning>
struct CopyPolicy {};
template <>
struct CopyPolicy<true> {
  CopyPolicy() = default;
  CopyPolicy(const CopyPolicy&) = delete;
  CopyPolicy& operator=(const CopyPolicy&) = delete;
};

inline int TextLength(LPCWSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::wcslen(text)) : count;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Drawing objects

// Common part of every GDI object wrapper: the handle and its lifetime.
template <typename THandle, bool Owning>
class CGdiObjectT : private detail::CopyPolicy<Owning> {
public:
  THandle m_hObject = nullptr;

  CGdiObjectT() noexcept = default;
  explicit CGdiObjectT(THandle h) noexcept : m_hObject(h) {}
  // Handles copy; owning wrappers only move (the source is left empty).
  CGdiObjectT(const CGdiObjectT&) = default;
  CGdiObjectT& operator=(const CGdiObjectT&) = default;
  CGdiObjectT(CGdiObjectT&& other) noexcept : m_hObject(other.m_hObject) {
    if (Owning) other.m_hObject = nullptr;
  }
  CGdiObjectT& operator=(CGdiObjectT&& other) noexcept {
    if (this != &other) {
      Attach(other.m_hObject);
      if (Owning) other.m_hObject = nullptr;
    }
    return *this;
  }
  ~CGdiObjectT() {
    if (Owning) DeleteObject();
  }

  // Handles are views and may be rebound freely.
  CGdiObjectT& operator=(THandle h) noexcept {
    static_assert(!Owning, "use Attach on an owning wrapper");
    m_hObject = h;
    return *this;
  }

  operator THandle() const noexcept { return m_hObject; }
  bool IsNull() const noexcept { return m_hObject == nullptr; }

  // Takes over h (an owning wrapper deletes what it held before).
  void Attach(THandle h) noexcept {
    if (Owning && m_hObject && m_hObject != h) ::DeleteObject(m_hObject);
    m_hObject = h;
  }
  THandle Detach() noexcept {
    THandle h = m_hObject;
    m_hObject = nullptr;
    return h;
  }
  // Deletes the object whatever the form. Must not be selected into a DC.
  BOOL DeleteObject() noexcept {
    if (!m_hObject) return FALSE;
    const BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
  }

protected:
  // Stores a freshly created handle; the old one goes first.
  THandle Take(THandle h) noexcept {
    Attach(h);
    return h;
  }
};

template <bool Owning>
class CFontT : public CGdiObjectT<HFONT, Owning> {
  using Base = CGdiObjectT<HFONT, Owning>;

public:
  CFontT() noexcept = default;
  CFontT(HFONT h) noexcept : Base(h) {}
  // A handle may view an owning wrapper (e.g. CFontHandle h = font;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CFontT(const CFontT<Other>& other) noexcept : Base(other.m_hObject) {}
  using Base::operator=;

  HFONT CreateFontIndirect(const LOGFONTW* lf) noexcept {
    return this->Take(lf ? ::CreateFontIndirectW(lf) : nullptr);
  }
  HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                   BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                   BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                   BYTE pitchAndFamily, LPCWSTR faceName) noexcept {
    return this->Take(::CreateFontW(height, width, escapement, orientation, weight, italic,
                                    underline, strikeOut, charSet, outPrecision,
                                    clipPrecision, quality, pitchAndFamily, faceName));
  }
  // A font of pointSize10 tenths of a point on the device of dc (the screen
  // when null).
  HFONT CreatePointFont(int pointSize10, LPCWSTR faceName, HDC dc = nullptr,
                        bool bold = false, bool italic = false) noexcept {
    LOGFONTW lf = {};
    HDC screen = dc ? dc : ::GetDC(nullptr);
    lf.lfHeight = -::MulDiv(pointSize10, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    if (!dc) ::ReleaseDC(nullptr, screen);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName) ::lstrcpynW(lf.lfFaceName, faceName, LF_FACESIZE);
    return CreateFontIndirect(&lf);
  }

  bool GetLogFont(LOGFONTW* lf) const noexcept {
    return lf && this->m_hObject &&
           ::GetObjectW(this->m_hObject, sizeof(LOGFONTW), lf) == sizeof(LOGFONTW);
  }
  bool GetLogFont(LOGFONTW& lf) const noexcept { return GetLogFont(&lf); }
};

template <bool Owning>
class CBrushT : public CGdiObjectT<HBRUSH, Owning> {
  using Base = CGdiObjectT<HBRUSH, Owning>;

public:
  CBrushT() noexcept = default;
  CBrushT(HBRUSH h) noexcept : Base(h) {}
  // A handle may view an owning wrapper (e.g. CFontHandle h = font;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CBrushT(const CBrushT<Other>& other) noexcept : Base(other.m_hObject) {}
  using Base::operator=;

  HBRUSH CreateSolidBrush(COLORREF colour) noexcept {
    return this->Take(::CreateSolidBrush(colour));
  }
  HBRUSH CreateHatchBrush(int style, COLORREF colour) noexcept {
    return this->Take(::CreateHatchBrush(style, colour));
  }
  HBRUSH CreatePatternBrush(HBITMAP bitmap) noexcept {
    return this->Take(::CreatePatternBrush(bitmap));
  }
  HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) noexcept {
    return this->Take(lb ? ::CreateBrushIndirect(lb) : nullptr);
  }
  bool GetLogBrush(LOGBRUSH* lb) const noexcept {
    return lb && this->m_hObject &&
           ::GetObjectW(this->m_hObject, sizeof(LOGBRUSH), lb) == sizeof(LOGBRUSH);
  }
};

template <bool Owning>
class CPenT : public CGdiObjectT<HPEN, Owning> {
  using Base = CGdiObjectT<HPEN, Owning>;

public:
  CPenT() noexcept = default;
  CPenT(HPEN h) noexcept : Base(h) {}
  // A handle may view an owning wrapper (e.g. CFontHandle h = font;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CPenT(const CPenT<Other>& other) noexcept : Base(other.m_hObject) {}
  using Base::operator=;

  HPEN CreatePen(int style, int width, COLORREF colour) noexcept {
    return this->Take(::CreatePen(style, width, colour));
  }
  HPEN CreatePenIndirect(const LOGPEN* lp) noexcept {
    return this->Take(lp ? ::CreatePenIndirect(lp) : nullptr);
  }
  bool GetLogPen(LOGPEN* lp) const noexcept {
    return lp && this->m_hObject &&
           ::GetObjectW(this->m_hObject, sizeof(LOGPEN), lp) == sizeof(LOGPEN);
  }
};

template <bool Owning>
class CBitmapT : public CGdiObjectT<HBITMAP, Owning> {
  using Base = CGdiObjectT<HBITMAP, Owning>;

public:
  CBitmapT() noexcept = default;
  CBitmapT(HBITMAP h) noexcept : Base(h) {}
  // A handle may view an owning wrapper (e.g. CFontHandle h = font;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CBitmapT(const CBitmapT<Other>& other) noexcept : Base(other.m_hObject) {}
  using Base::operator=;

  HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) noexcept {
    return this->Take(::CreateCompatibleBitmap(dc, width, height));
  }
  HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                       const void* bits) noexcept {
    return this->Take(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                           HANDLE section = nullptr, DWORD offset = 0) noexcept {
    return this->Take(::CreateDIBSection(dc, info, usage, bits, section, offset));
  }
  // A 32-bit top-down DIB section of width x height; *bits (when given)
  // receives its pixels, row-major from the top row.
  HBITMAP Create32BitDIB(int width, int height, void** bits = nullptr) noexcept {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* dummy = nullptr;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits ? bits : &dummy);
  }
  HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) noexcept {
    return this->Take(::LoadBitmapW(instance, name));
  }

  bool GetBitmap(BITMAP* bm) const noexcept {
    return bm && this->m_hObject &&
           ::GetObjectW(this->m_hObject, sizeof(BITMAP), bm) == sizeof(BITMAP);
  }
  bool GetSize(SIZE& size) const noexcept {
    BITMAP bm = {};
    if (!GetBitmap(&bm)) return false;
    size.cx = bm.bmWidth;
    size.cy = bm.bmHeight;
    return true;
  }
};

template <bool Owning>
class CRgnT : public CGdiObjectT<HRGN, Owning> {
  using Base = CGdiObjectT<HRGN, Owning>;

public:
  CRgnT() noexcept = default;
  CRgnT(HRGN h) noexcept : Base(h) {}
  // A handle may view an owning wrapper (e.g. CFontHandle h = font;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CRgnT(const CRgnT<Other>& other) noexcept : Base(other.m_hObject) {}
  using Base::operator=;

  HRGN CreateRectRgn(int l, int t, int r, int b) noexcept {
    return this->Take(::CreateRectRgn(l, t, r, b));
  }
  HRGN CreateRectRgnIndirect(LPCRECT rc) noexcept {
    return this->Take(rc ? ::CreateRectRgnIndirect(rc) : nullptr);
  }
  HRGN CreateRoundRectRgn(int l, int t, int r, int b, int ellipseW, int ellipseH) noexcept {
    return this->Take(::CreateRoundRectRgn(l, t, r, b, ellipseW, ellipseH));
  }
  HRGN CreateEllipticRgn(int l, int t, int r, int b) noexcept {
    return this->Take(::CreateEllipticRgn(l, t, r, b));
  }
  HRGN CreateEllipticRgnIndirect(LPCRECT rc) noexcept {
    return this->Take(rc ? ::CreateEllipticRgnIndirect(rc) : nullptr);
  }
  HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) noexcept {
    return this->Take(points ? ::CreatePolygonRgn(points, count, fillMode) : nullptr);
  }
  HRGN CreateFromData(const XFORM* xform, DWORD size, const RGNDATA* data) noexcept {
    return this->Take(data ? ::ExtCreateRegion(xform, size, data) : nullptr);
  }

  // Region operations; each answers the region type (ERROR on failure).
  int CombineRgn(HRGN a, HRGN b, int mode) noexcept {
    return ::CombineRgn(this->m_hObject, a, b, mode);
  }
  int CombineRgn(HRGN other, int mode) noexcept {
    return ::CombineRgn(this->m_hObject, this->m_hObject, other, mode);
  }
  int CopyRgn(HRGN src) noexcept { return ::CombineRgn(this->m_hObject, src, nullptr, RGN_COPY); }
  int OffsetRgn(int dx, int dy) noexcept { return ::OffsetRgn(this->m_hObject, dx, dy); }
  int OffsetRgn(POINT p) noexcept { return OffsetRgn(p.x, p.y); }
  int GetRgnBox(LPRECT rc) const noexcept { return ::GetRgnBox(this->m_hObject, rc); }
  BOOL SetRectRgn(int l, int t, int r, int b) noexcept {
    return ::SetRectRgn(this->m_hObject, l, t, r, b);
  }
  BOOL SetRectRgn(LPCRECT rc) noexcept {
    return rc ? SetRectRgn(rc->left, rc->top, rc->right, rc->bottom) : FALSE;
  }
  bool PtInRegion(int x, int y) const noexcept {
    return ::PtInRegion(this->m_hObject, x, y) != FALSE;
  }
  bool PtInRegion(POINT p) const noexcept { return PtInRegion(p.x, p.y); }
  bool RectInRegion(LPCRECT rc) const noexcept {
    return ::RectInRegion(this->m_hObject, rc) != FALSE;
  }
  bool EqualRgn(HRGN other) const noexcept {
    return ::EqualRgn(this->m_hObject, other) != FALSE;
  }
};

typedef CFontT<true> CFont;
typedef CFontT<false> CFontHandle;
typedef CBrushT<true> CBrush;
typedef CBrushT<false> CBrushHandle;
typedef CPenT<true> CPen;
typedef CPenT<false> CPenHandle;
typedef CBitmapT<true> CBitmap;
typedef CBitmapT<false> CBitmapHandle;
typedef CRgnT<true> CRgn;
typedef CRgnT<false> CRgnHandle;

// ---------------------------------------------------------------------------
// Scoped selection: selects obj into dc and selects the previous object back
// when the scope ends. Regions are not selections (SelectObject copies them
// into the clip region), so they are not accepted here.
class CSelectObject {
public:
  CSelectObject(HDC dc, HGDIOBJ obj) noexcept : m_dc(dc) {
    if (m_dc && obj && ::GetObjectType(obj) != OBJ_REGION) {
      m_old = ::SelectObject(m_dc, obj);
      if (m_old == HGDI_ERROR) m_old = nullptr;
    }
  }
  ~CSelectObject() { Restore(); }
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;

  // Whether the selection took place.
  bool Selected() const noexcept { return m_old != nullptr; }
  HGDIOBJ Previous() const noexcept { return m_old; }
  void Restore() noexcept {
    if (m_old) ::SelectObject(m_dc, m_old);
    m_old = nullptr;
  }

private:
  HDC m_dc;
  HGDIOBJ m_old = nullptr;
};

// ---------------------------------------------------------------------------
// Scoped DC state: saves the whole state of dc (selections, clip region,
// colours, modes, transform) and restores it when the scope ends, so what a
// painter leaves selected or changed does not outlive it. A null DC, or one
// whose state could not be saved, is left alone.
class CSaveDC {
public:
  explicit CSaveDC(HDC dc) noexcept : m_dc(dc), m_saved(dc ? ::SaveDC(dc) : 0) {}
  ~CSaveDC() { Restore(); }
  CSaveDC(const CSaveDC&) = delete;
  CSaveDC& operator=(const CSaveDC&) = delete;

  // Whether the state was saved (and is still to be restored).
  bool Saved() const noexcept { return m_saved != 0; }
  // Restores the state now; the end of the scope then does nothing.
  void Restore() noexcept {
    if (m_saved) ::RestoreDC(m_dc, m_saved);
    m_saved = 0;
  }

private:
  HDC m_dc;
  int m_saved;
};

// ---------------------------------------------------------------------------
// Device contexts

template <bool Owning>
class CDCT : private detail::CopyPolicy<Owning> {
public:
  HDC m_hDC = nullptr;

  CDCT() noexcept = default;
  CDCT(HDC dc) noexcept : m_hDC(dc) {}
  // A handle may view any DC wrapper (CDCHandle h = paintDC;).
  template <bool Other, bool Me = Owning, typename = std::enable_if_t<!Me && Other>>
  CDCT(const CDCT<Other>& other) noexcept : m_hDC(other.m_hDC) {}
  // A copy of a handle is a view of the same DC with nothing to restore.
  CDCT(const CDCT& other) noexcept : detail::CopyPolicy<Owning>(other), m_hDC(other.m_hDC) {
    static_assert(!Owning, "an owning DC cannot be copied");
  }
  CDCT& operator=(const CDCT& other) noexcept {
    static_assert(!Owning, "an owning DC cannot be copied");
    if (this != &other) {
      RestoreSelections();
      m_hDC = other.m_hDC;
    }
    return *this;
  }
  CDCT& operator=(HDC dc) noexcept {
    static_assert(!Owning, "use Attach on an owning DC");
    if (dc != m_hDC) {
      RestoreSelections();
      m_hDC = dc;
    }
    return *this;
  }
  ~CDCT() {
    if (Owning && m_hDC) {
      DeleteDC();
    } else {
      RestoreSelections();
    }
  }

  operator HDC() const noexcept { return m_hDC; }
  bool IsNull() const noexcept { return m_hDC == nullptr; }

  void Attach(HDC dc) noexcept {
    if (dc == m_hDC) return;
    if (Owning && m_hDC) DeleteDC();
    RestoreSelections();
    m_hDC = dc;
  }
  // Gives up the DC after restoring what this wrapper selected into it.
  HDC Detach() noexcept {
    RestoreSelections();
    HDC dc = m_hDC;
    m_hDC = nullptr;
    return dc;
  }

  HDC CreateCompatibleDC(HDC dc = nullptr) noexcept {
    Attach(::CreateCompatibleDC(dc));
    return m_hDC;
  }
  BOOL DeleteDC() noexcept {
    if (!m_hDC) return FALSE;
    RestoreSelections();
    const BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    return ok;
  }
  HWND WindowFromDC() const noexcept { return ::WindowFromDC(m_hDC); }

  // --- Selections (restored later, see the header comment) ---
  HFONT SelectFont(HFONT font) noexcept {
    return static_cast<HFONT>(SelectTracked(m_saved.font, OBJ_FONT, font));
  }
  HBRUSH SelectBrush(HBRUSH brush) noexcept {
    return static_cast<HBRUSH>(SelectTracked(m_saved.brush, OBJ_BRUSH, brush));
  }
  HPEN SelectPen(HPEN pen) noexcept {
    // Cosmetic and geometric (extended) pens share the one pen slot.
    const DWORD type = pen && ::GetObjectType(pen) == OBJ_EXTPEN ? OBJ_EXTPEN : OBJ_PEN;
    return static_cast<HPEN>(SelectTracked(m_saved.pen, type, pen));
  }
  HBITMAP SelectBitmap(HBITMAP bitmap) noexcept {
    return static_cast<HBITMAP>(SelectTracked(m_saved.bitmap, OBJ_BITMAP, bitmap));
  }
  HGDIOBJ SelectStockFont(int index) noexcept {
    return SelectFont(static_cast<HFONT>(::GetStockObject(index)));
  }
  HGDIOBJ SelectStockBrush(int index) noexcept {
    return SelectBrush(static_cast<HBRUSH>(::GetStockObject(index)));
  }
  HGDIOBJ SelectStockPen(int index) noexcept {
    return SelectPen(static_cast<HPEN>(::GetStockObject(index)));
  }
  // Any selectable object; a region becomes the clip region (copied) and the
  // answer is then the region type cast to a handle, as with SelectObject.
  HGDIOBJ SelectObject(HGDIOBJ obj) noexcept {
    switch (obj ? ::GetObjectType(obj) : 0) {
      case OBJ_FONT: return SelectFont(static_cast<HFONT>(obj));
      case OBJ_BRUSH: return SelectBrush(static_cast<HBRUSH>(obj));
      case OBJ_PEN: case OBJ_EXTPEN: return SelectPen(static_cast<HPEN>(obj));
      case OBJ_BITMAP: return SelectBitmap(static_cast<HBITMAP>(obj));
      case OBJ_REGION:
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(static_cast<HRGN>(obj))));
      default: return nullptr;
    }
  }

  HFONT GetCurrentFont() const noexcept {
    return static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT));
  }
  HBRUSH GetCurrentBrush() const noexcept {
    return static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH));
  }
  HPEN GetCurrentPen() const noexcept {
    return static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN));
  }
  HBITMAP GetCurrentBitmap() const noexcept {
    return static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP));
  }

  // Selects back everything this wrapper replaced and the clip region it
  // found; afterwards the wrapper has nothing left to restore.
  void RestoreSelections() noexcept {
    if (m_hDC) {
      if (m_saved.font) ::SelectObject(m_hDC, m_saved.font);
      if (m_saved.brush) ::SelectObject(m_hDC, m_saved.brush);
      if (m_saved.pen) ::SelectObject(m_hDC, m_saved.pen);
      if (m_saved.bitmap) ::SelectObject(m_hDC, m_saved.bitmap);
      if (m_saved.clipSaved) ::SelectClipRgn(m_hDC, m_saved.clip);
    }
    if (m_saved.clip) ::DeleteObject(m_saved.clip);
    m_saved = Saved();
  }

  // --- Clipping (the first change records the clip region to restore) ---
  int SelectClipRgn(HRGN rgn) noexcept {
    SaveClip();
    return ::SelectClipRgn(m_hDC, rgn);
  }
  int SelectClipRgn(HRGN rgn, int mode) noexcept {
    SaveClip();
    return ::ExtSelectClipRgn(m_hDC, rgn, mode);
  }
  int IntersectClipRect(int l, int t, int r, int b) noexcept {
    SaveClip();
    return ::IntersectClipRect(m_hDC, l, t, r, b);
  }
  int IntersectClipRect(LPCRECT rc) noexcept {
    return rc ? IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom) : ERROR;
  }
  int ExcludeClipRect(int l, int t, int r, int b) noexcept {
    SaveClip();
    return ::ExcludeClipRect(m_hDC, l, t, r, b);
  }
  int ExcludeClipRect(LPCRECT rc) noexcept {
    return rc ? ExcludeClipRect(rc->left, rc->top, rc->right, rc->bottom) : ERROR;
  }
  int GetClipBox(LPRECT rc) const noexcept { return ::GetClipBox(m_hDC, rc); }
  // Copies the clip region into rgn: 1 when there is one, 0 when there is
  // none, -1 on error.
  int GetClipRgn(HRGN rgn) const noexcept { return ::GetClipRgn(m_hDC, rgn); }
  bool PtVisible(int x, int y) const noexcept { return ::PtVisible(m_hDC, x, y) != FALSE; }
  bool RectVisible(LPCRECT rc) const noexcept { return ::RectVisible(m_hDC, rc) != FALSE; }

  // --- State ---
  int SaveDC() noexcept { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) noexcept { return ::RestoreDC(m_hDC, saved); }
  COLORREF SetTextColor(COLORREF c) noexcept { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const noexcept { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF c) noexcept { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const noexcept { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) noexcept { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const noexcept { return ::GetBkMode(m_hDC); }
  int SetROP2(int mode) noexcept { return ::SetROP2(m_hDC, mode); }
  int SetStretchBltMode(int mode) noexcept { return ::SetStretchBltMode(m_hDC, mode); }
  int SetMapMode(int mode) noexcept { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const noexcept { return ::GetMapMode(m_hDC); }
  UINT SetTextAlign(UINT align) noexcept { return ::SetTextAlign(m_hDC, align); }
  int GetDeviceCaps(int index) const noexcept { return ::GetDeviceCaps(m_hDC, index); }
  BOOL SetBrushOrg(int x, int y, LPPOINT old = nullptr) noexcept {
    return ::SetBrushOrgEx(m_hDC, x, y, old);
  }
  BOOL SetViewportOrg(int x, int y, LPPOINT old = nullptr) noexcept {
    return ::SetViewportOrgEx(m_hDC, x, y, old);
  }
  BOOL OffsetViewportOrg(int dx, int dy, LPPOINT old = nullptr) noexcept {
    return ::OffsetViewportOrgEx(m_hDC, dx, dy, old);
  }
  BOOL GetViewportOrg(LPPOINT p) const noexcept { return ::GetViewportOrgEx(m_hDC, p); }
  BOOL SetWindowOrg(int x, int y, LPPOINT old = nullptr) noexcept {
    return ::SetWindowOrgEx(m_hDC, x, y, old);
  }
  BOOL DPtoLP(LPPOINT points, int count = 1) const noexcept {
    return ::DPtoLP(m_hDC, points, count);
  }
  BOOL LPtoDP(LPPOINT points, int count = 1) const noexcept {
    return ::LPtoDP(m_hDC, points, count);
  }

  // --- Text ---
  int DrawText(LPCWSTR text, int count, LPRECT rc, UINT format) noexcept {
    // DT_MODIFYSTRING writes into the text, which a const string forbids.
    return ::DrawTextW(m_hDC, text, count, rc, format & ~static_cast<UINT>(DT_MODIFYSTRING));
  }
  int DrawText(LPWSTR text, int count, LPRECT rc, UINT format) noexcept {
    return ::DrawTextW(m_hDC, text, count, rc, format);
  }
  int DrawTextEx(LPWSTR text, int count, LPRECT rc, UINT format,
                 LPDRAWTEXTPARAMS params = nullptr) noexcept {
    return ::DrawTextExW(m_hDC, text, count, rc, format, params);
  }
  BOOL TextOut(int x, int y, LPCWSTR text, int count = -1) noexcept {
    return ::TextOutW(m_hDC, x, y, text, detail::TextLength(text, count));
  }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCWSTR text, int count = -1,
                  const INT* dx = nullptr) noexcept {
    return ::ExtTextOutW(m_hDC, x, y, options, rc, text,
                         static_cast<UINT>(detail::TextLength(text, count)), dx);
  }
  BOOL GetTextExtent(LPCWSTR text, int count, LPSIZE size) const noexcept {
    return ::GetTextExtentPoint32W(m_hDC, text, detail::TextLength(text, count), size);
  }
  BOOL GetTextExtentExPoint(LPCWSTR text, int count, int maxExtent, LPINT fit,
                            LPINT dx, LPSIZE size) const noexcept {
    return ::GetTextExtentExPointW(m_hDC, text, detail::TextLength(text, count), maxExtent,
                                   fit, dx, size);
  }
  BOOL GetTextMetrics(LPTEXTMETRICW tm) const noexcept { return ::GetTextMetricsW(m_hDC, tm); }

  // --- Lines and shapes (current pen and brush) ---
  BOOL MoveTo(int x, int y, LPPOINT old = nullptr) noexcept {
    return ::MoveToEx(m_hDC, x, y, old);
  }
  BOOL MoveTo(POINT p, LPPOINT old = nullptr) noexcept { return MoveTo(p.x, p.y, old); }
  BOOL LineTo(int x, int y) noexcept { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) noexcept { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count) noexcept {
    return ::Polyline(m_hDC, points, count);
  }
  BOOL Polygon(const POINT* points, int count) noexcept {
    return ::Polygon(m_hDC, points, count);
  }
  BOOL Rectangle(int l, int t, int r, int b) noexcept { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT rc) noexcept {
    return rc ? Rectangle(rc->left, rc->top, rc->right, rc->bottom) : FALSE;
  }
  BOOL RoundRect(int l, int t, int r, int b, int ellipseW, int ellipseH) noexcept {
    return ::RoundRect(m_hDC, l, t, r, b, ellipseW, ellipseH);
  }
  BOOL RoundRect(LPCRECT rc, POINT ellipse) noexcept {
    return rc ? RoundRect(rc->left, rc->top, rc->right, rc->bottom, ellipse.x, ellipse.y) : FALSE;
  }
  BOOL Ellipse(int l, int t, int r, int b) noexcept { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT rc) noexcept {
    return rc ? Ellipse(rc->left, rc->top, rc->right, rc->bottom) : FALSE;
  }

  // --- Fills and frames ---
  int FillRect(LPCRECT rc, HBRUSH brush) noexcept { return ::FillRect(m_hDC, rc, brush); }
  // colourIndex is a COLOR_* system colour index.
  int FillRect(LPCRECT rc, int colourIndex) noexcept {
    return ::FillRect(m_hDC, rc, ::GetSysColorBrush(colourIndex));
  }
  // Fills with one colour without creating a brush; the background colour is
  // left as it was.
  void FillSolidRect(LPCRECT rc, COLORREF colour) noexcept {
    if (!rc) return;
    const COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
  }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) noexcept {
    const RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(&rc, colour);
  }
  int FrameRect(LPCRECT rc, HBRUSH brush) noexcept { return ::FrameRect(m_hDC, rc, brush); }
  // A frame with a top-left and a bottom-right colour, one pixel wide.
  void Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight) noexcept {
    if (!rc) return;
    const int w = rc->right - rc->left, h = rc->bottom - rc->top;
    FillSolidRect(rc->left, rc->top, w - 1, 1, topLeft);
    FillSolidRect(rc->left, rc->top, 1, h - 1, topLeft);
    FillSolidRect(rc->right - 1, rc->top, 1, h, bottomRight);
    FillSolidRect(rc->left, rc->bottom - 1, w, 1, bottomRight);
  }
  BOOL InvertRect(LPCRECT rc) noexcept { return ::InvertRect(m_hDC, rc); }
  BOOL DrawFocusRect(LPCRECT rc) noexcept { return ::DrawFocusRect(m_hDC, rc); }
  BOOL DrawEdge(LPRECT rc, UINT edge, UINT flags) noexcept {
    return ::DrawEdge(m_hDC, rc, edge, flags);
  }
  BOOL DrawFrameControl(LPRECT rc, UINT type, UINT state) noexcept {
    return ::DrawFrameControl(m_hDC, rc, type, state);
  }
  BOOL FillRgn(HRGN rgn, HBRUSH brush) noexcept { return ::FillRgn(m_hDC, rgn, brush); }
  BOOL FrameRgn(HRGN rgn, HBRUSH brush, int w, int h) noexcept {
    return ::FrameRgn(m_hDC, rgn, brush, w, h);
  }
  BOOL DrawIcon(int x, int y, HICON icon) noexcept { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT step = 0,
                  HBRUSH flicker = nullptr, UINT flags = DI_NORMAL) noexcept {
    return ::DrawIconEx(m_hDC, x, y, icon, cx, cy, step, flicker, flags);
  }
  COLORREF GetPixel(int x, int y) const noexcept { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF c) noexcept { return ::SetPixel(m_hDC, x, y, c); }

  // Two-colour linear gradient over rc, left to right or top to bottom.
  BOOL GradientFillRect(LPCRECT rc, COLORREF from, COLORREF to, bool vertical) noexcept {
    if (!rc) return FALSE;
    TRIVERTEX v[2] = {};
    v[0].x = rc->left;
    v[0].y = rc->top;
    v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
    v[1].x = rc->right;
    v[1].y = rc->bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
    GRADIENT_RECT mesh = {0, 1};
    return GradientFill(v, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
  }

  // --- Block transfers ---
  // AlphaBlend, TransparentBlt and GradientFill use gdi32's exports, which
  // are what msimg32's functions of the same names forward to.
  BOOL BitBlt(int x, int y, int w, int h, HDC src, int xSrc, int ySrc, DWORD rop) noexcept {
    return ::BitBlt(m_hDC, x, y, w, h, src, xSrc, ySrc, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                  DWORD rop) noexcept {
    return ::StretchBlt(m_hDC, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) noexcept {
    return ::PatBlt(m_hDC, x, y, w, h, rop);
  }
  BOOL AlphaBlend(int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                  BLENDFUNCTION blend) noexcept {
    return ::GdiAlphaBlend(m_hDC, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, blend);
  }
  BOOL TransparentBlt(int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc,
                      int hSrc, UINT transparent) noexcept {
    return ::GdiTransparentBlt(m_hDC, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, transparent);
  }
  BOOL GradientFill(PTRIVERTEX vertices, ULONG count, PVOID mesh, ULONG meshCount,
                    ULONG mode) noexcept {
    return ::GdiGradientFill(m_hDC, vertices, count, mesh, meshCount, mode);
  }

private:
  // What was current before this wrapper first replaced it (null: nothing
  // replaced), and the clip region found before the first clip change
  // (clipSaved; clip null means there was none).
  struct Saved {
    HGDIOBJ font = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ bitmap = nullptr;
    HRGN clip = nullptr;
    bool clipSaved = false;
  };

  HGDIOBJ SelectTracked(HGDIOBJ& original, DWORD type, HGDIOBJ obj) noexcept {
    if (!m_hDC || !obj || ::GetObjectType(obj) != type) return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, obj);
    if (!old || old == HGDI_ERROR) return nullptr;
    if (!original) original = old;
    return old;
  }
  void SaveClip() noexcept {
    if (!m_hDC || m_saved.clipSaved) return;
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    if (!copy) return;
    if (::GetClipRgn(m_hDC, copy) != 1) {
      ::DeleteObject(copy);
      copy = nullptr;  // no clip region: restoring selects none
    }
    m_saved.clip = copy;
    m_saved.clipSaved = true;
  }

  Saved m_saved;
};

typedef CDCT<true> CDC;
typedef CDCT<false> CDCHandle;

// The DC of a window's client area (GetDC / ReleaseDC).
class CClientDC : public CDC {
public:
  HWND m_hWnd;

  explicit CClientDC(HWND wnd) noexcept : m_hWnd(wnd) { Attach(::GetDC(wnd)); }
  ~CClientDC() {
    HDC dc = Detach();
    if (dc) ::ReleaseDC(m_hWnd, dc);
  }
};

// The DC of a whole window, non-client area included (GetWindowDC).
class CWindowDC : public CDC {
public:
  HWND m_hWnd;

  explicit CWindowDC(HWND wnd) noexcept : m_hWnd(wnd) { Attach(::GetWindowDC(wnd)); }
  ~CWindowDC() {
    HDC dc = Detach();
    if (dc) ::ReleaseDC(m_hWnd, dc);
  }
};

// The DC of a WM_PAINT handler (BeginPaint / EndPaint); m_ps holds the paint
// information (rcPaint is the area to repaint).
class CPaintDC : public CDC {
public:
  HWND m_hWnd;
  PAINTSTRUCT m_ps;

  explicit CPaintDC(HWND wnd) noexcept : m_hWnd(wnd), m_ps() {
    Attach(::BeginPaint(wnd, &m_ps));
  }
  ~CPaintDC() {
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
  }
};

// The double-buffer DC. Drawing done on it in the target's coordinates lands
// in an off-screen bitmap the size of `area`, which starts as a copy of what
// the target shows there; the destructor copies the bitmap back to `area` of
// the target in one BitBlt, then restores and frees everything it made.
// With an empty area (or when no off-screen surface can be made) the DC is
// null, drawing on it does nothing and nothing is copied back.
class CMemoryDC : public CDC {
public:
  HDC m_hDCOriginal;
  CRect m_rcPaint;

  CMemoryDC(HDC target, const RECT& area) noexcept : m_hDCOriginal(target), m_rcPaint(area) {
    if (!target || m_rcPaint.IsRectEmpty()) return;
    CDC dc;
    dc.CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, m_rcPaint.Width(), m_rcPaint.Height());
    if (dc.IsNull() || m_bitmap.IsNull()) {
      m_bitmap.DeleteObject();
      return;
    }
    Attach(dc.Detach());
    m_hBitmapOld = ::SelectObject(m_hDC, m_bitmap);
    ::SetViewportOrgEx(m_hDC, -m_rcPaint.left, -m_rcPaint.top, nullptr);
    ::BitBlt(m_hDC, m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(), m_rcPaint.Height(),
             target, m_rcPaint.left, m_rcPaint.top, SRCCOPY);
  }
  ~CMemoryDC() {
    if (!m_hDC) return;
    RestoreSelections();
    ::BitBlt(m_hDCOriginal, m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(),
             m_rcPaint.Height(), m_hDC, m_rcPaint.left, m_rcPaint.top, SRCCOPY);
    ::SelectObject(m_hDC, m_hBitmapOld);
    // m_bitmap is deleted next, then the base deletes the DC.
  }

private:
  CBitmap m_bitmap;
  HGDIOBJ m_hBitmapOld = nullptr;
};

}  // namespace WTL

using namespace WTL;
