// Geometry types, GDI object and DC wrappers and the double-buffer DC, driven
// on real windows and memory DCs; painting is checked on captured pixels.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "atl/atltypes.h"
#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/test_window.h"

using namespace testsupport;

namespace {

// Formats the four edges in the order left, top, right, bottom, the order of the initialisers in
// the tables below, so a failure message can be compared with its table row directly.
std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// ---------------------------------------------------------------------------
// Geometry

struct RectCase {
  const char* what;
  // Builds the result when the loop calls it and returns it by value, so a row that modifies a
  // rectangle works on its own copy and leaves the shared one unchanged for the rows after it.
  std::function<CRect()> run;
  RECT expected;
};

// The results are raw edges, not tidied ones. Deflating a by 60 on x gives left 10+60=70 and right
// 110-60=50, and the crossed edges are expected to stay that way. Deflating by the rect {1,2,3,4}
// moves all four sides inwards: 11, 22, 107, 66. An intersection with no common pixel gives all
// zeros, and since right edges are exclusive, a rectangle starting at x=110 only touches a.
TEST(AtlGdiRect, OperationsGiveTheDocumentedRectangles) {
  const CRect a(10, 20, 110, 70);
  const std::vector<RectCase> cases = {
      {"copy of RECT", [&] { RECT r = {1, 2, 3, 4}; return CRect(r); }, {1, 2, 3, 4}},
      {"from point+size", [] { return CRect(CPoint(5, 6), CSize(10, 20)); }, {5, 6, 15, 26}},
      {"from two points", [] { return CRect(CPoint(5, 6), CPoint(7, 8)); }, {5, 6, 7, 8}},
      {"null pointer", [] { return CRect(static_cast<const RECT*>(nullptr)); }, {0, 0, 0, 0}},
      {"inflate dx,dy", [&] { CRect r(a); r.InflateRect(2, 3); return r; }, {8, 17, 112, 73}},
      {"inflate 4 sides", [&] { CRect r(a); r.InflateRect(1, 2, 3, 4); return r; }, {9, 18, 113, 74}},
      {"deflate", [&] { CRect r(a); r.DeflateRect(5, 5); return r; }, {15, 25, 105, 65}},
      {"deflate by rect", [&] { CRect r(a); RECT d = {1, 2, 3, 4}; r -= &d; return r; }, {11, 22, 107, 66}},
      {"deflate past empty", [&] { CRect r(a); r.Deflate(60, 0); return r; }, {70, 20, 50, 70}},
      {"offset", [&] { CRect r(a); r.OffsetRect(-10, 5); return r; }, {0, 25, 100, 75}},
      {"+= point", [&] { CRect r(a); r += CPoint(1, 1); return r; }, {11, 21, 111, 71}},
      {"-= size", [&] { CRect r(a); r -= CSize(10, 20); return r; }, {0, 0, 100, 50}},
      {"+ size", [&] { return a + CSize(1, 2); }, {11, 22, 111, 72}},
      {"move to x", [&] { CRect r(a); r.MoveToX(0); return r; }, {0, 20, 100, 70}},
      {"move to y", [&] { CRect r(a); r.MoveToY(-5); return r; }, {10, -5, 110, 45}},
      {"move to xy", [&] { CRect r(a); r.MoveToXY(CPoint(3, 4)); return r; }, {3, 4, 103, 54}},
      {"normalize", [] { CRect r(10, 20, 0, 5); r.NormalizeRect(); return r; }, {0, 5, 10, 20}},
      {"normalize kept", [&] { CRect r(a); r.Normalize(); return r; }, {10, 20, 110, 70}},
      {"intersect", [&] { CRect r(a); r &= CRect(50, 0, 200, 30); return r; }, {50, 20, 110, 30}},
      {"intersect disjoint", [&] { CRect r(a); r &= CRect(200, 200, 300, 300); return r; }, {0, 0, 0, 0}},
      {"intersect touching", [&] { return a & CRect(110, 20, 120, 70); }, {0, 0, 0, 0}},
      {"union", [&] { CRect r(a); r |= CRect(0, 0, 5, 5); return r; }, {0, 0, 110, 70}},
      {"union ignores empty", [&] { return a | CRect(500, 500, 500, 600); }, {10, 20, 110, 70}},
      {"union of empties", [] { return CRect() | CRect(5, 5, 5, 5); }, {0, 0, 0, 0}},
      {"set / empty", [] { CRect r(1, 2, 3, 4); r.SetRectEmpty(); return r; }, {0, 0, 0, 0}},
      {"assign RECT", [] { CRect r; RECT s = {9, 8, 7, 6}; r = s; return r; }, {9, 8, 7, 6}},
      {"top-left alias", [&] { CRect r(a); r.TopLeft() = CPoint(0, 0); return r; }, {0, 0, 110, 70}},
      {"bottom-right alias", [&] { CRect r(a); r.BottomRight().Offset(1, 1); return r; }, {10, 20, 111, 71}},
  };
  for (const auto& c : cases) {
    const CRect got = c.run();
    EXPECT_TRUE(got.EqualRect(&c.expected)) << c.what << ": got " << Str(got) << " expected "
                                            << Str(c.expected);
  }
}

TEST(AtlGdiRect, MeasuresAndPredicates) {
  struct Case {
    RECT r;
    int w, h;
    POINT centre;
    // Empty means there is no area, which includes crossed edges; null means all four edges are
    // zero. A null rectangle is therefore also empty, but {5,5,5,10} is empty without being null.
    bool empty, null;
  };
  // Width and height are plain differences, so crossed edges give negative sizes: 0-10 is -10. The
  // centre uses integer division: for {5,5,5,10} the y value is (5+10)/2, which is 7 and not 7.5.
  const Case cases[] = {
      {{10, 20, 110, 70}, 100, 50, {60, 45}, false, false},
      {{0, 0, 0, 0}, 0, 0, {0, 0}, true, true},
      {{5, 5, 5, 10}, 0, 5, {5, 7}, true, false},     // no width
      {{10, 10, 0, 0}, -10, -10, {5, 5}, true, false}, // not normalised
      {{-7, -3, 3, 1}, 10, 4, {-2, -1}, false, false},
  };
  for (const auto& c : cases) {
    const CRect r(c.r);
    EXPECT_EQ(r.Width(), c.w) << Str(c.r);
    EXPECT_EQ(r.Height(), c.h) << Str(c.r);
    EXPECT_EQ(r.Size(), CSize(c.w, c.h)) << Str(c.r);
    EXPECT_EQ(r.CenterPoint(), CPoint(c.centre)) << Str(c.r);
    EXPECT_EQ(r.IsRectEmpty(), c.empty) << Str(c.r);
    EXPECT_EQ(r.IsRectNull(), c.null) << Str(c.r);
    EXPECT_EQ(r.TopLeft(), CPoint(c.r.left, c.r.top));
    EXPECT_EQ(r.BottomRight(), CPoint(c.r.right, c.r.bottom));
  }

  // Left and top edges are inside, right and bottom outside, like PtInRect.
  const CRect r(10, 20, 30, 40);
  const struct {
    POINT p;
    bool in;
  } points[] = {{{10, 20}, true}, {{29, 39}, true}, {{30, 20}, false}, {{10, 40}, false},
                {{9, 25}, false}, {{20, 19}, false}, {{20, 30}, true}};
  for (const auto& p : points) {
    EXPECT_EQ(r.PtInRect(p.p), p.in) << p.p.x << "," << p.p.y;
    // The same point also goes to the system function, so the wrapper is held to the real edge
    // rule as well as to the table.
    EXPECT_EQ(r.PtInRect(p.p), ::PtInRect(&r, p.p) != FALSE) << p.p.x << "," << p.p.y;
  }

  EXPECT_TRUE(r == CRect(10, 20, 30, 40));
  EXPECT_TRUE(r != CRect(10, 20, 30, 41));
  const RECT* asPointer = r;  // passes where Win32 wants a RECT*
  EXPECT_EQ(asPointer->bottom, 40);
}

TEST(AtlGdiRect, PointAndSizeArithmetic) {
  EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));  // a difference is a size
  EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
  EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
  EXPECT_EQ(CSize(1, 2) + CSize(3, 4), CSize(4, 6));
  // Traced: (1,1) plus (2,3) is (3,4), and minus (1,1) that is (2,3).
  CPoint p(1, 1);
  p += CSize(2, 3);
  p -= CPoint(1, 1);
  EXPECT_EQ(p, CPoint(2, 3));
  // Mouse-message coordinates are signed 16-bit halves.
  EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(-5, 300))), CPoint(-5, 300));
  // Here the high half is negative. Without sign extension y would come out as 65534 instead of
  // -2.
  EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(40, -2))), CPoint(40, -2));
}

// ---------------------------------------------------------------------------
// GDI objects

TEST(AtlGdiObjects, OwningWrappersDeleteAndHandlesDoNot) {
  // Starts counting before any object exists, so both Delta checks below cover everything this
  // test creates.
  GdiObjectCounter gdi;
  // The raw handles live outside the block so that they can still be queried once the wrappers
  // that own the objects are gone.
  HFONT font;
  HBRUSH brush;
  HPEN pen;
  HBITMAP bitmap;
  HRGN rgn;
  {
    CFont f;
    CBrush b;
    CPen p;
    CBitmap bm;
    CRgn r;
    font = f.CreatePointFont(90, L"Tahoma");
    brush = b.CreateSolidBrush(RGB(1, 2, 3));
    pen = p.CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    bitmap = bm.Create32BitDIB(8, 4);
    rgn = r.CreateRectRgn(0, 0, 10, 10);
    ASSERT_TRUE(font && brush && pen && bitmap && rgn);

    // Handles view the same objects and leave them alive.
    { CFontHandle hf = f; CBrushHandle hb = b; CPenHandle hp = p; CBitmapHandle hbm = bm;
      CRgnHandle hr = r;
      EXPECT_EQ(static_cast<HFONT>(hf), font);
      EXPECT_EQ(static_cast<HRGN>(hr), rgn);
      (void)hb; (void)hp; (void)hbm; }
    // The five handle wrappers have gone out of scope here, so a live object type shows that their
    // destructors deleted nothing.
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectType(rgn), static_cast<DWORD>(OBJ_REGION));

    LOGFONTW lf = {};
    EXPECT_TRUE(f.GetLogFont(lf));
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    LOGPEN lp = {};
    EXPECT_TRUE(p.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));
    SIZE sz = {};
    EXPECT_TRUE(bm.GetSize(sz));
    EXPECT_EQ(sz.cx, 8);
    EXPECT_EQ(sz.cy, 4);

    // Creating again replaces (and frees) the previous object.
    b.CreateSolidBrush(RGB(7, 7, 7));
    // GetObjectType returns 0 for a handle that no longer names an object, which is how this test
    // recognises a deletion throughout.
    EXPECT_EQ(GetObjectType(brush), 0u);
    // Track the second brush from here on; the first is already gone, so the loop below would
    // prove nothing about the wrapper's destructor if it kept the old handle.
    brush = b;
  }
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(brush),
                    static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(bitmap),
                    static_cast<HGDIOBJ>(rgn)})
    EXPECT_EQ(GetObjectType(h), 0u) << "object " << h << " outlived its owner";
  EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();

  // Detach hands the object over.
  HBRUSH kept;
  {
    CBrush b;
    b.CreateSolidBrush(RGB(9, 9, 9));
    // After Detach the wrapper is null and its destructor has nothing to delete, so the brush
    // outlives the block until another wrapper adopts it and deletes it.
    kept = b.Detach();
    EXPECT_TRUE(b.IsNull());
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  { CBrush adopt; adopt.Attach(kept); }
  EXPECT_EQ(GetObjectType(kept), 0u);

  // Moving hands ownership on; the moved-from wrapper deletes nothing.
  HPEN moved;
  {
    std::vector<CPen> pens;
    CPen p;
    moved = p.CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    pens.push_back(std::move(p));
    EXPECT_TRUE(p.IsNull());
    CPen other;
    other.CreatePen(PS_SOLID, 1, RGB(2, 2, 2));
    HPEN replaced = other;
    // Ownership of this pen has gone from p to the vector element and now to other. The assignment
    // must first dispose of the pen that other held, or that one would leak.
    other = std::move(pens.front());
    EXPECT_EQ(GetObjectType(replaced), 0u) << "the replaced pen is deleted";
    EXPECT_EQ(static_cast<HPEN>(other), moved);
    EXPECT_EQ(GetObjectType(moved), static_cast<DWORD>(OBJ_PEN));
  }
  // The last owner was other, so the pen dies with it at the end of the block.
  EXPECT_EQ(GetObjectType(moved), 0u);
  EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

TEST(AtlGdiObjects, RegionOperations) {
  CRgn a, b;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 20, 20);
  // Two overlapping squares offset diagonally do not form a rectangle, hence COMPLEXREGION. The
  // bounding box is still 0,0-20,20, so (15,2) lies inside the box but outside the region.
  EXPECT_EQ(a.CombineRgn(b, RGN_OR), COMPLEXREGION);
  CRect box;
  a.GetRgnBox(box);
  EXPECT_EQ(box, CRect(0, 0, 20, 20));
  EXPECT_TRUE(a.PtInRegion(15, 15));
  EXPECT_FALSE(a.PtInRegion(15, 2));
  a.OffsetRgn(100, 0);
  // The point (2,2) of the first square has moved to (102,2).
  EXPECT_TRUE(a.PtInRegion(102, 2));
  CRgn c;
  // A region copy needs an existing region as its destination, so an empty one is created first.
  c.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(c.CopyRgn(a), COMPLEXREGION);
  EXPECT_TRUE(c.EqualRgn(a));
}

// ---------------------------------------------------------------------------
// DC wrappers restore what they selected

// A memory DC with known current objects and the objects to select into it.
class AtlGdiDc : public ::testing::Test {
protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc_);
    font_.CreatePointFont(100, L"Arial");
    brush_.CreateSolidBrush(RGB(10, 20, 30));
    pen_.CreatePen(PS_DASH, 1, RGB(30, 20, 10));
    bitmap_.Create32BitDIB(16, 16);
    // Taken before any test selects something, so before_ holds the objects the DC was created
    // with.
    Snapshot(before_);
  }
  // TearDown runs before the fixture's members are destroyed. The DC is therefore gone by the time
  // the font, brush, pen and bitmap wrappers delete their objects, and none of them is still
  // selected.
  void TearDown() override { DeleteDC(dc_); }

  struct Current {
    HGDIOBJ font, brush, pen, bitmap;
  };
  void Snapshot(Current& c) const {
    c = {GetCurrentObject(dc_, OBJ_FONT), GetCurrentObject(dc_, OBJ_BRUSH),
         GetCurrentObject(dc_, OBJ_PEN), GetCurrentObject(dc_, OBJ_BITMAP)};
  }
  // Reads the current objects through the raw DC handle, so the check does not depend on what a
  // wrapper believes it has restored.
  void ExpectOriginals(const char* where) const {
    Current now;
    Snapshot(now);
    EXPECT_EQ(now.font, before_.font) << where;
    EXPECT_EQ(now.brush, before_.brush) << where;
    EXPECT_EQ(now.pen, before_.pen) << where;
    EXPECT_EQ(now.bitmap, before_.bitmap) << where;
  }
  template <class Dc>
  void SelectAll(Dc& dc) {
    // The DC must hold its original objects on entry, because the return values are compared with
    // before_. Calling this a second time in a test thus also checks that the earlier restore
    // worked.
    EXPECT_EQ(dc.SelectFont(font_), before_.font);
    EXPECT_EQ(dc.SelectBrush(brush_), before_.brush);
    EXPECT_EQ(dc.SelectPen(pen_), before_.pen);
    EXPECT_EQ(dc.SelectBitmap(bitmap_), before_.bitmap);
    EXPECT_EQ(dc.GetCurrentFont(), static_cast<HFONT>(font_));
    EXPECT_EQ(dc.GetCurrentBitmap(), static_cast<HBITMAP>(bitmap_));
    // Selecting again (and through SelectObject) still restores the first
    // originals.
    EXPECT_EQ(dc.SelectObject(GetStockObject(BLACK_BRUSH)), static_cast<HGDIOBJ>(brush_));
    // The DC now holds a stock brush and a stock pen as second selections. A wrapper that
    // remembered only the latest previous object would put back brush_ and pen_ instead of the
    // originals.
    EXPECT_EQ(dc.SelectObject(GetStockObject(NULL_PEN)), static_cast<HGDIOBJ>(pen_));
  }

  HDC dc_ = nullptr;
  CFont font_;
  CBrush brush_;
  CPen pen_;
  CBitmap bitmap_;
  Current before_ = {};
};

TEST_F(AtlGdiDc, HandleRestoresAtScopeEndAndOnDetach) {
  {
    CDCHandle dc(dc_);
    SelectAll(dc);
  }
  ExpectOriginals("after ~CDCHandle");

  CDCHandle dc(dc_);
  SelectAll(dc);
  // Detach gives back the raw handle but must undo the selections first, since the wrapper no
  // longer knows the DC afterwards.
  EXPECT_EQ(dc.Detach(), dc_);
  ExpectOriginals("after Detach");

  // A detached wrapper can be attached again and has to start with fresh records of what to
  // restore.
  dc.Attach(dc_);
  SelectAll(dc);
  dc.RestoreSelections();
  ExpectOriginals("after RestoreSelections");

  // Manual restore in the usual style is harmless too.
  HFONT old = dc.SelectFont(font_);
  // Puts the original font back by hand; the RestoreSelections that follows must cope with a DC
  // that is already in its original state.
  dc.SelectFont(old);
  dc.RestoreSelections();
  ExpectOriginals("after a manual restore");
}

TEST_F(AtlGdiDc, ACopyOfAHandleDoesNotUndoTheOriginalsSelections) {
  CDCHandle dc(dc_);
  dc.SelectFont(font_);
  { CDCHandle view(dc); EXPECT_EQ(view.GetCurrentFont(), static_cast<HFONT>(font_)); }
  // The view selected nothing itself, so its destructor must leave the font chosen through dc in
  // place.
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), static_cast<HGDIOBJ>(font_));
  { CDCHandle view = dc; view.SelectBrush(brush_); }
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), before_.brush) << "the view restores its own";
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), static_cast<HGDIOBJ>(font_));
  dc.RestoreSelections();
  ExpectOriginals("after RestoreSelections");
}

TEST_F(AtlGdiDc, OwningDcRestoresBeforeDeleting) {
  HDC made;
  {
    CDC dc;
    made = dc.CreateCompatibleDC(dc_);
    ASSERT_TRUE(made);
    dc.SelectFont(font_);
    dc.SelectBitmap(bitmap_);
  }
  // The DC handle is dead, so the wrapper deleted the DC that it created.
  EXPECT_EQ(GetObjectType(made), 0u);
  // The objects were deselected, so they can be deleted now.
  HBITMAP bmp = bitmap_.Detach();
  // DeleteObject fails for a bitmap that is still selected into a DC, so success here depends on
  // the selection having been undone.
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(GetObjectType(bmp), 0u);
}

TEST_F(AtlGdiDc, ScopedSelectionRestoresItsObject) {
  {
    CSelectObject sel(dc_, font_);
    EXPECT_TRUE(sel.Selected());
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), static_cast<HGDIOBJ>(font_));
    {
      CSelectObject inner(dc_, GetStockObject(SYSTEM_FIXED_FONT));
      // The nested scope remembers font_, not the DC's first font, so nested selections unwind one
      // level at a time.
      EXPECT_EQ(inner.Previous(), static_cast<HGDIOBJ>(font_));
    }
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), static_cast<HGDIOBJ>(font_));
  }
  ExpectOriginals("after CSelectObject");
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 1, 1);
  // For a region, SelectObject changes the clipping and returns a complexity code instead of the
  // previous object, so there is no object to put back.
  CSelectObject none(dc_, rgn);
  EXPECT_FALSE(none.Selected()) << "a region is not a selection";
}

TEST_F(AtlGdiDc, ClipChangesAreUndone) {
  CRect box;
  {
    CDCHandle dc(dc_);
    // A new memory DC has a one-pixel surface. Without the 16x16 bitmap the clip box would be cut
    // to that pixel and the expected boxes could not appear.
    dc.SelectBitmap(bitmap_);
    EXPECT_EQ(dc.IntersectClipRect(2, 2, 8, 8), SIMPLEREGION);
    dc.GetClipBox(box);
    EXPECT_EQ(box, CRect(2, 2, 8, 8));
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 4, 4);
    // RGN_AND keeps only the overlap: 2,2-8,8 with 0,0-4,4 leaves 2,2-4,4.
    dc.SelectClipRgn(rgn, RGN_AND);
    dc.GetClipBox(box);
    EXPECT_EQ(box, CRect(2, 2, 4, 4));
  }
  // There was no clip region before.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 0 when the DC has no clip region and 1 when it has copied one into probe,
  // so 0 means the wrapper removed its clipping altogether.
  EXPECT_EQ(GetClipRgn(dc_, probe), 0);

  // An existing clip region comes back as it was.
  SelectObject(dc_, bitmap_);
  HRGN existing = CreateRectRgn(1, 1, 12, 12);
  SelectClipRgn(dc_, existing);
  // SelectClipRgn works with a copy, so the caller still owns this region and can delete it at
  // once.
  DeleteObject(existing);
  {
    CDCHandle dc(dc_);
    dc.ExcludeClipRect(0, 0, 16, 6);
    // Dropping the clip exposes the whole bitmap. The original region must have been saved before
    // the first change above, as neither the excluded form nor the cleared one could give back
    // 1,1-12,12.
    dc.SelectClipRgn(nullptr);
    dc.GetClipBox(box);
    EXPECT_EQ(box, CRect(0, 0, 16, 16));
  }
  EXPECT_EQ(GetClipRgn(dc_, probe), 1);
  GetRgnBox(probe, box);
  EXPECT_EQ(box, CRect(1, 1, 12, 12));
  DeleteObject(probe);
  // These changes were made on the raw DC with no wrapper to undo them, so the test resets the
  // clip and the bitmap itself.
  SelectClipRgn(dc_, nullptr);
  SelectObject(dc_, before_.bitmap);
}

TEST_F(AtlGdiDc, DrawsWithTheCommonCalls) {
  CDCHandle dc(dc_);
  dc.SelectBitmap(bitmap_);
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255)) << "FillSolidRect keeps the background colour";
  CRect inner(4, 4, 12, 12);
  dc.FillRect(inner, brush_);
  dc.SelectPen(pen_);
  dc.MoveTo(0, 15);
  dc.LineTo(16, 15);
  CBrush frame;
  frame.CreateSolidBrush(RGB(0, 255, 0));
  // The frame is one pixel wide and lies on the edges, so it also covers the dashed line drawn
  // along row 15. That is why no pixel of the line is checked.
  dc.FrameRect(CRect(0, 0, 16, 16), frame);
  // A bitmap can be selected into only one DC at a time, so dc has to let go of it before the
  // reader can select it.
  dc.RestoreSelections();

  // Read back through a second wrapper over the same bitmap.
  CDC reader;
  reader.CreateCompatibleDC(dc_);
  reader.SelectBitmap(bitmap_);
  // The sampled points are inside the inner block (8,8), between the frame and the block (2,2),
  // and on the left and right frame edges.
  EXPECT_EQ(reader.GetPixel(8, 8), RGB(10, 20, 30));
  EXPECT_EQ(reader.GetPixel(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(reader.GetPixel(0, 5), RGB(0, 255, 0));
  EXPECT_EQ(reader.GetPixel(15, 5), RGB(0, 255, 0));

  // Text measurement with the selected font.
  reader.SelectFont(font_);
  CSize one, two;
  EXPECT_TRUE(reader.GetTextExtent(L"WW", 1, &one));
  // A count of -1 means the text is measured up to its terminator, here two characters, so the
  // width is twice that of the single W.
  EXPECT_TRUE(reader.GetTextExtent(L"WW", -1, &two));
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
}

TEST_F(AtlGdiDc, BlendsAndGradients) {
  CDC target, source;
  target.CreateCompatibleDC(dc_);
  source.CreateCompatibleDC(dc_);
  void* bits = nullptr;
  CBitmap src;
  src.Create32BitDIB(4, 4, &bits);
  // Premultiplied half-transparent black: blended over white gives grey.
  auto* px = static_cast<DWORD*>(bits);
  // The top byte is alpha 0x80 and the colour is zero, as premultiplied pixels require. Over white
  // this leaves 255*(255-128)/255 = 127, or 0x7F; the check allows 2 for rounding.
  for (int i = 0; i < 16; ++i) px[i] = 0x80000000u;
  source.SelectBitmap(src);
  target.SelectBitmap(bitmap_);
  target.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
  // The constant alpha of 255 leaves the blending entirely to the alpha in the pixels.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(target.AlphaBlend(0, 0, 4, 4, source, 0, 0, 4, 4, blend));
  const COLORREF grey = target.GetPixel(1, 1);
  EXPECT_NEAR(GetRValue(grey), 0x7F, 2);

  // DIB pixels hold red in the third byte and blue in the lowest, the reverse of COLORREF. Rows
  // are 4 pixels wide, so even columns are blue and odd ones magenta: target x=8 receives blue,
  // while x=9 is skipped and keeps the white fill.
  for (int i = 0; i < 16; ++i) px[i] = i % 2 ? 0x00FF00FFu : 0x000000FFu;  // magenta / blue
  EXPECT_TRUE(target.TransparentBlt(8, 0, 4, 4, source, 0, 0, 4, 4, RGB(255, 0, 255)));
  EXPECT_EQ(target.GetPixel(8, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.GetPixel(9, 0), RGB(255, 255, 255)) << "magenta is transparent";

  EXPECT_TRUE(target.GradientFillRect(CRect(0, 8, 16, 16), RGB(0, 0, 0), RGB(255, 0, 0), false));
  // Both samples are on row 10 of the gradient area. Red grows from left to right, so the last
  // argument of false selects the horizontal direction.
  EXPECT_LT(GetRValue(target.GetPixel(0, 10)), GetRValue(target.GetPixel(15, 10)));
}

// ---------------------------------------------------------------------------
// Painting through CPaintDC + CMemoryDC on a real window

using Painter = std::function<void(HWND)>;
// The current test's drawing code, called by PaintProc for WM_PAINT. While it is empty, paints are
// only counted and validated.
Painter g_painter;
int g_paints = 0;

LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      ++g_paints;
      if (g_painter) {
        g_painter(hwnd);
      } else {
        // With nothing calling BeginPaint, the update region has to be cleared here, or the system
        // would keep generating WM_PAINT.
        ValidateRect(hwnd, nullptr);
      }
      return 0;
    case WM_ERASEBKGND:
      // Claiming the erase is done leaves the old pixels in place, which the tests on partial and
      // buffered painting rely on.
      return 1;  // the painter covers what it needs
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* PaintClass() {
  // The static initialiser registers the class once per process, however many tests ask for it.
  // The returned name is a string literal, so it stays valid after wc is gone.
  static const wchar_t* name = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"AtlGdiPaintProbe";
    RegisterClassExW(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

class AtlGdiPaint : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    child_ = CreateWindowExW(0, PaintClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 120, host(),
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(child_);
    // Delivers the first WM_PAINT while no painter is set, so the tests start with a window that
    // has no paint pending.
    UpdateWindow(child_);
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so that no late paint can call a lambda whose
    // captured locals went away with the test body.
    g_painter = nullptr;
    if (child_) DestroyWindow(child_);
    WindowTest::TearDown();
  }
  // Invalidates the area, or the whole client area for null, and has it painted before returning,
  // as UpdateWindow sends WM_PAINT directly. The fatal assertion only leaves this helper, so a
  // caller that must stop has to check HasFatalFailure.
  void Repaint(const RECT* area = nullptr) {
    const int before = g_paints;
    InvalidateRect(child_, area, FALSE);
    UpdateWindow(child_);
    ASSERT_GT(g_paints, before) << "no WM_PAINT";
  }

  HWND child_ = nullptr;
};

// The paint of the leak and pixel tests: blue background, a 1-pixel red frame
// at 10,10-60,40 drawn with a pen and a hollow brush, green text, all through
// the double buffer with objects created for every paint.
void PaintScene(HWND hwnd, COLORREF background) {
  CPaintDC dc(hwnd);
  // Declared after dc and so destroyed before it. The buffer can therefore reach the window while
  // the paint DC is still valid; no explicit copy appears in this function.
  CMemoryDC mem(dc, dc.m_ps.rcPaint);
  CFont font;
  font.CreatePointFont(90, L"Arial");
  CBrush back;
  back.CreateSolidBrush(background);
  CPen red;
  red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  CRect client;
  GetClientRect(hwnd, client);
  mem.FillRect(client, back);
  mem.SelectPen(red);
  mem.SelectStockBrush(NULL_BRUSH);
  // Right and bottom are exclusive, so the outline runs over columns 10 to 59 and rows 10 to 39.
  mem.Rectangle(10, 10, 60, 40);
  mem.SelectFont(font);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(RGB(0, 255, 0));
  CRect text(70, 10, 190, 40);
  mem.DrawText(L"Wg", -1, text, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

TEST_F(AtlGdiPaint, ThousandDoubleBufferedPaintsLeaveNoObjectBehind) {
  g_painter = [](HWND hwnd) { PaintScene(hwnd, RGB(0, 0, 255)); };
  Repaint();  // warm up caches (fonts) before counting
  GdiObjectCounter gdi;
  for (int i = 0; i < 1000; ++i) {
    Repaint();
    // Stops at the first missing paint instead of reporting the same failure up to a thousand
    // times.
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();

  const Capture cap = CaptureScreen(child_);
  ASSERT_FALSE(cap.Empty());
  EXPECT_EQ(cap.At(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(cap.At(10, 10), RGB(255, 0, 0)) << "frame corner";
  EXPECT_EQ(cap.At(59, 39), RGB(255, 0, 0)) << "frame corner";
  EXPECT_EQ(cap.At(30, 25), RGB(0, 0, 255)) << "hollow inside";
  // Two horizontal edges of 50 pixels, plus two vertical edges of 30 less the 2 corners already
  // counted, give 156.
  EXPECT_EQ(cap.Count(RGB(255, 0, 0)), 2 * 50 + 2 * 28);
  // Only pixels of the exact text colour count, and smoothed glyph edges may differ from it, so
  // this is a low minimum and not an exact number.
  EXPECT_GT(cap.Count(RGB(0, 255, 0), CRect(70, 10, 190, 40)), 10) << "the text";
  EXPECT_EQ(cap.Count(RGB(0, 255, 0), CRect(0, 0, 70, 120)), 0);
}

TEST_F(AtlGdiPaint, PartialPaintLandsInWindowCoordinates) {
  g_painter = [](HWND hwnd) { PaintScene(hwnd, RGB(0, 0, 255)); };
  Repaint();
  // Repaint only a strip crossing the frame's bottom-right corner, in
  // another colour: the buffer covers just that strip, but the drawing is
  // still placed in window coordinates, and nothing outside the strip changes.
  g_painter = [](HWND hwnd) { PaintScene(hwnd, RGB(255, 255, 0)); };
  // Covers columns 40 to 67 and rows 30 to 59, and ends before the text area, which starts at
  // x=70.
  const CRect strip(40, 30, 68, 60);
  Repaint(strip);
  const Capture cap = CaptureScreen(child_);
  ASSERT_FALSE(cap.Empty());
  const COLORREF yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  EXPECT_EQ(cap.At(5, 5), blue) << "outside the strip";
  EXPECT_EQ(cap.At(40, 30), yellow) << "strip's first pixel";
  EXPECT_EQ(cap.At(67, 59), yellow) << "strip's last pixel";
  EXPECT_EQ(cap.At(68, 59), blue) << "right of the strip";
  EXPECT_EQ(cap.At(67, 60), blue) << "below the strip";
  EXPECT_EQ(cap.At(59, 30), red) << "right edge of the frame, inside the strip";
  EXPECT_EQ(cap.At(59, 29), red) << "the same edge above the strip, unchanged";
  EXPECT_EQ(cap.At(50, 39), red) << "bottom edge inside the strip";
  // In the strip: 10 pixels of the right edge, 20 of the bottom edge, one shared.
  EXPECT_EQ(cap.Count(red, strip), 29);
  // The strip has 28*30 = 840 pixels, so 811 remain yellow. The next check then shows that no
  // yellow landed outside the strip.
  EXPECT_EQ(cap.Count(yellow, strip), strip.Width() * strip.Height() - 29);
  EXPECT_EQ(cap.Count(yellow), cap.Count(yellow, strip));
  // The frame is still complete, so the part redrawn in the strip joins up with the part left from
  // the first paint.
  EXPECT_EQ(cap.Count(red), 2 * 50 + 2 * 28);
}

TEST_F(AtlGdiPaint, BufferStartsWithWhatTheWindowShows) {
  // A first paint fills the window; the second one draws only a small block
  // and must not blank the rest of its paint area.
  g_painter = [](HWND hwnd) {
    CPaintDC dc(hwnd);
    dc.FillSolidRect(CRect(0, 0, 200, 120), RGB(0, 128, 0));
  };
  Repaint();
  g_painter = [](HWND hwnd) {
    CPaintDC dc(hwnd);
    CMemoryDC mem(dc, dc.m_ps.rcPaint);
    mem.FillSolidRect(CRect(20, 20, 30, 30), RGB(255, 0, 255));
  };
  Repaint();
  const Capture cap = CaptureScreen(child_);
  ASSERT_FALSE(cap.Empty());
  EXPECT_EQ(cap.Count(RGB(255, 0, 255)), 100);
  // Of 24000 pixels all but the 10x10 block must still be green. The second painter never draws
  // green, so those pixels can only have come from what the window already showed.
  EXPECT_EQ(cap.Count(RGB(0, 128, 0)), 200 * 120 - 100);
}

TEST_F(AtlGdiPaint, EmptyPaintAreaDrawsNothingAndLeaksNothing) {
  GdiObjectCounter gdi;
  CClientDC client(child_);
  ASSERT_FALSE(client.IsNull());
  {
    // Left and right are both 10, so the width is zero and there is nothing to buffer, although
    // the height is 40.
    CMemoryDC mem(client, CRect(10, 10, 10, 50));
    EXPECT_TRUE(mem.IsNull());
    mem.FillSolidRect(CRect(0, 0, 5, 5), RGB(1, 1, 1));  // harmless
  }
  EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

// A window class with its own DC keeps that DC's state between GetDC calls,
// which shows whether CClientDC and CPaintDC restored their selections.
TEST_F(AtlGdiPaint, ClientAndPaintDcRestoreOnAnOwnDc) {
  static const wchar_t* ownDcClass = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    // Sharing PaintProc means that g_painter and g_paints serve this window too.
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"AtlGdiOwnDcProbe";
    RegisterClassExW(&wc);
    return wc.lpszClassName;
  }();
  HWND own = CreateWindowExW(0, ownDcClass, L"", WS_CHILD | WS_VISIBLE, 0, 130, 50, 50, host(),
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(own);
  HDC raw = GetDC(own);
  const HGDIOBJ font0 = GetCurrentObject(raw, OBJ_FONT);
  const HGDIOBJ brush0 = GetCurrentObject(raw, OBJ_BRUSH);
  const HGDIOBJ pen0 = GetCurrentObject(raw, OBJ_PEN);
  // Releasing an own DC does not reset it, so the three recorded handles are the state that the
  // later checks must find again.
  ReleaseDC(own, raw);

  CFont font;
  font.CreatePointFont(120, L"Arial");
  CBrush brush;
  brush.CreateSolidBrush(RGB(1, 2, 3));
  CPen pen;
  pen.CreatePen(PS_SOLID, 3, RGB(3, 2, 1));
  // Fetches the DC afresh and compares it with the recorded objects. It is called only after a
  // wrapper's scope has closed, when the restore must already have happened.
  auto check = [&](const char* where) {
    HDC dc = GetDC(own);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font0) << where;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0) << where;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0) << where;
    ReleaseDC(own, dc);
  };
  {
    CClientDC dc(own);
    dc.SelectFont(font);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
  }
  check("after CClientDC");
  {
    CWindowDC dc(own);
    dc.SelectFont(font);
  }
  check("after CWindowDC");
  g_painter = [&](HWND hwnd) {
    CPaintDC dc(hwnd);
    dc.SelectFont(font);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
    // Confirms that the font really was selected during the paint; otherwise the check after it
    // would pass without proving a restore.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(font));
  };
  const int before = g_paints;
  // Repaint works on child_, so the invalidate, update and count steps are repeated here for the
  // second window.
  InvalidateRect(own, nullptr, FALSE);
  UpdateWindow(own);
  EXPECT_GT(g_paints, before);
  check("after CPaintDC");
  DestroyWindow(own);
}

}  // namespace
