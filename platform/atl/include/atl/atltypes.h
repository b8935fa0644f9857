// Geometry value types: CSize, CPoint and CRect. They derive from the Win32
// structures, so a CRect can be passed wherever a RECT*, and keep every
// helper a thin wrapper over plain arithmetic or the user32 rectangle calls.
#pragma once

#include <windows.h>

namespace ATL {

class CPoint;
class CRect;

// Adds no data members and no virtual functions, so a CSize has the same layout as a SIZE.
class CSize : public SIZE {
public:
  CSize() noexcept { cx = 0; cy = 0; }
  CSize(int x, int y) noexcept { cx = x; cy = y; }
  CSize(SIZE s) noexcept { cx = s.cx; cy = s.cy; }
  // Explicit, so a point becomes a size only where the caller writes the conversion out.
  explicit CSize(POINT p) noexcept { cx = p.x; cy = p.y; }

  void SetSize(int x, int y) noexcept { cx = x; cy = y; }

  bool operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const noexcept { return !(*this == s); }
  void operator+=(SIZE s) noexcept { cx += s.cx; cy += s.cy; }
  void operator-=(SIZE s) noexcept { cx -= s.cx; cy -= s.cy; }
  CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

// TopLeft and BottomRight in CRect view two LONG edges through this type, which works only while
// it adds no fields or virtual functions to POINT.
class CPoint : public POINT {
public:
  CPoint() noexcept { x = 0; y = 0; }
  CPoint(int px, int py) noexcept { x = px; y = py; }
  CPoint(POINT p) noexcept { x = p.x; y = p.y; }
  explicit CPoint(SIZE s) noexcept { x = s.cx; y = s.cy; }
  // A packed coordinate pair as carried in a mouse message's lParam
  // (signed 16-bit halves).
  explicit CPoint(LPARAM packed) noexcept {
    // LOWORD and HIWORD yield unsigned words, so the cast to short restores the sign: a packed
    // 0x0005FFF6 gives x = -10 and y = 5. Without it, negative coordinates would come out as large
    // positive ones.
    x = static_cast<short>(LOWORD(static_cast<DWORD>(packed)));
    y = static_cast<short>(HIWORD(static_cast<DWORD>(packed)));
  }

  void SetPoint(int px, int py) noexcept { x = px; y = py; }
  void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
  void Offset(POINT p) noexcept { Offset(p.x, p.y); }
  void Offset(SIZE s) noexcept { Offset(s.cx, s.cy); }

  bool operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const noexcept { return !(*this == p); }
  void operator+=(SIZE s) noexcept { Offset(s); }
  void operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); }
  void operator+=(POINT p) noexcept { Offset(p); }
  void operator-=(POINT p) noexcept { Offset(-p.x, -p.y); }
  // The argument type picks the meaning: adding or subtracting a SIZE gives a point, but
  // subtracting a POINT gives a CSize, so (10,10) - (4,3) is the size (6,7). The compound -= with
  // a POINT still moves this point in place.
  CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator+(POINT p) const noexcept { return CPoint(x + p.x, y + p.y); }
  // The difference of two points is a size (a vector).
  CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

// Edges are stored as given and never reordered on their own; call NormalizeRect when they may be
// reversed.
class CRect : public RECT {
public:
  CRect() noexcept { SetRectEmpty(); }
  CRect(int l, int t, int r, int b) noexcept { SetRect(l, t, r, b); }
  CRect(const RECT& rc) noexcept { CopyRect(&rc); }
  CRect(const RECT* rc) noexcept {
    // CopyRect ignores a null pointer, so without the else branch the four edges would stay
    // uninitialised.
    if (rc) CopyRect(rc); else SetRectEmpty();
  }
  CRect(POINT topLeft, SIZE size) noexcept {
    // The size is added to the corner, so (10,20) with size (30,40) gives (10,20,40,60).
    SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }

  // Sizes may be negative for a rectangle that is not normalised.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }

  // Views of the corners as points; the references alias this rectangle.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
  // Relies on right and bottom being adjacent in RECT, in the order of x and y in POINT. Writing
  // through the reference moves the edges, so BottomRight().Offset(5, 0) widens the rectangle by
  // 5.
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept {
    return *reinterpret_cast<const CPoint*>(&left);
  }
  const CPoint& BottomRight() const noexcept {
    return *reinterpret_cast<const CPoint*>(&right);
  }
  CPoint CenterPoint() const noexcept {
    // Halving truncates toward zero, so the result leans to the left and top edge: edges 0 and 5
    // give 2, while the reversed pair 5 and 0 gives 5 - 2 = 3.
    return CPoint(left + Width() / 2, top + Height() / 2);
  }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // Empty: no area (width or height <= 0). Null: all four coordinates 0.
  bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
  bool IsRectNull() const noexcept {
    return left == 0 && top == 0 && right == 0 && bottom == 0;
  }
  // Left and top edges are inside, right and bottom are outside.
  bool PtInRect(POINT p) const noexcept {
    // For (0,0,10,10) the point (9,9) is inside and (10,9) is not, so rectangles that share an
    // edge never both claim a point. Reversed edges contain no point at all.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) noexcept {
    left = l; top = t; right = r; bottom = b;
  }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
  // A null source leaves the rectangle unchanged, unlike the pointer constructor, which empties
  // it.
  void CopyRect(const RECT* rc) noexcept {
    if (rc) SetRect(rc->left, rc->top, rc->right, rc->bottom);
  }
  // Compares edge by edge, so two empty rectangles with different coordinates are unequal. Null
  // equals nothing.
  bool EqualRect(const RECT* rc) const noexcept {
    return rc && left == rc->left && top == rc->top && right == rc->right &&
           bottom == rc->bottom;
  }

  // Each side moves out by the full amount, so the width grows by 2 * dx: (10,10,20,20) inflated
  // by (2,3) becomes (8,7,22,23).
  void InflateRect(int dx, int dy) noexcept { InflateRect(dx, dy, dx, dy); }
  void InflateRect(SIZE s) noexcept { InflateRect(s.cx, s.cy); }
  // The argument holds four separate margins, not a position; null changes nothing.
  void InflateRect(const RECT* by) noexcept {
    if (by) InflateRect(by->left, by->top, by->right, by->bottom);
  }
  void InflateRect(int l, int t, int r, int b) noexcept {
    left -= l; top -= t; right += r; bottom += b;
  }
  void DeflateRect(int dx, int dy) noexcept { DeflateRect(dx, dy, dx, dy); }
  void DeflateRect(SIZE s) noexcept { DeflateRect(s.cx, s.cy); }
  void DeflateRect(const RECT* by) noexcept {
    if (by) DeflateRect(by->left, by->top, by->right, by->bottom);
  }
  // Nothing is clamped: taking 6 from both sides of a width of 10 leaves a width of -2, which
  // IsRectEmpty reports as empty.
  void DeflateRect(int l, int t, int r, int b) noexcept {
    left += l; top += t; right -= r; bottom -= b;
  }
  void OffsetRect(int dx, int dy) noexcept {
    left += dx; right += dx; top += dy; bottom += dy;
  }
  void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }

  // The right edge must be set first, while left still holds the old value that Width reads.
  // Moving edges 10 and 30 to x = 100 gives 100 and 120; setting left first would leave right at
  // 30.
  void MoveToX(int x) noexcept { right = x + Width(); left = x; }
  void MoveToY(int y) noexcept { bottom = y + Height(); top = y; }
  void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }

  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() noexcept {
    // The axes are swapped independently. Reversed edges otherwise count as empty in IsRectEmpty
    // and PtInRect.
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }

  // Like the user32 calls: the intersection of disjoint rectangles is the
  // empty rectangle (0,0,0,0); the union ignores empty operands. Both answer
  // whether the result is non-empty.
  bool IntersectRect(const RECT* a, const RECT* b) noexcept {
    // The leading :: selects the user32 function; unqualified, the name would find this member
    // instead.
    return ::IntersectRect(this, a, b) != FALSE;
  }
  bool UnionRect(const RECT* a, const RECT* b) noexcept {
    // The union is the bounding rectangle, gaps included: (0,0,10,10) and (20,20,30,30) give
    // (0,0,30,30).
    return ::UnionRect(this, a, b) != FALSE;
  }
  bool SubtractRect(const RECT* from, const RECT* what) noexcept {
    // The result must itself be a rectangle, so something is cut off only when what spans from
    // completely in one direction. From (0,0,10,10), removing (6,0,20,10) leaves (0,0,6,10), but
    // removing (6,6,20,20) changes nothing.
    return ::SubtractRect(this, from, what) != FALSE;
  }

  // Short names.
  void Inflate(int dx, int dy) noexcept { InflateRect(dx, dy); }
  void Inflate(int l, int t, int r, int b) noexcept { InflateRect(l, t, r, b); }
  void Deflate(int dx, int dy) noexcept { DeflateRect(dx, dy); }
  void Deflate(int l, int t, int r, int b) noexcept { DeflateRect(l, t, r, b); }
  void Offset(int dx, int dy) noexcept { OffsetRect(dx, dy); }
  void Normalize() noexcept { NormalizeRect(); }
  bool Intersect(const RECT* a, const RECT* b) noexcept { return IntersectRect(a, b); }
  bool Union(const RECT* a, const RECT* b) noexcept { return UnionRect(a, b); }

  CRect& operator=(const RECT& rc) noexcept { CopyRect(&rc); return *this; }
  bool operator==(const RECT& rc) const noexcept { return EqualRect(&rc); }
  bool operator!=(const RECT& rc) const noexcept { return !EqualRect(&rc); }
  void operator+=(POINT p) noexcept { OffsetRect(p); }
  void operator+=(SIZE s) noexcept { OffsetRect(s); }
  // Unlike the POINT and SIZE overloads, which move the rectangle, a RECT pointer is taken as
  // margins and grows it.
  void operator+=(const RECT* by) noexcept { InflateRect(by); }
  void operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); }
  void operator-=(SIZE s) noexcept { OffsetRect(-s.cx, -s.cy); }
  void operator-=(const RECT* by) noexcept { DeflateRect(by); }
  // The left operand is copied first, so it is read from the copy while the result is written into
  // this rectangle.
  void operator&=(const RECT& rc) noexcept { CRect a(*this); IntersectRect(&a, &rc); }
  void operator|=(const RECT& rc) noexcept { CRect a(*this); UnionRect(&a, &rc); }
  CRect operator+(POINT p) const noexcept { CRect r(*this); r.OffsetRect(p); return r; }
  CRect operator-(POINT p) const noexcept { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
  CRect operator+(SIZE s) const noexcept { CRect r(*this); r.OffsetRect(s); return r; }
  CRect operator-(SIZE s) const noexcept { CRect r(*this); r.OffsetRect(-s.cx, -s.cy); return r; }
  // The non-empty flag is dropped here; callers test the returned rectangle with IsRectEmpty
  // instead.
  CRect operator&(const RECT& rc) const noexcept { CRect r; r.IntersectRect(this, &rc); return r; }
  CRect operator|(const RECT& rc) const noexcept { CRect r; r.UnionRect(this, &rc); return r; }
};

}  // namespace ATL

using namespace ATL;
