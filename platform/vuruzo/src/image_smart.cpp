// CSmartImage: a frame strip drawn stretched, in three parts or nine-cell.
#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <cwchar>

#include "image_internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/image.h"

// These checks pin the word positions of the public fields and hold where a pointer takes 4 bytes.
// Adding, removing or reordering a member stops the build here.
static_assert(sizeof(CSmartImage) == 19 * 4, "CSmartImage is 19 public 32-bit words");
static_assert(offsetof(CSmartImage, m_nDrawMode) == 2 * 4, "word 2");
static_assert(offsetof(CSmartImage, m_nFrameCount) == 3 * 4, "word 3");
static_assert(offsetof(CSmartImage, m_n9Cell) == 9 * 4, "words 9..16");
static_assert(offsetof(CSmartImage, m_bDrawCenter) == 18 * 4, "word 18");
static_assert(offsetof(CResImageHolder, assigned) == 4 && sizeof(CResImageHolder) == 8, "two words");

namespace {

// Splits a length into two margins and a middle: the margins keep their
// size while they fit, and share the length in proportion when they do not.
void FitMargins(int length, int& a, int& b) {
    a = std::max(0, a);
    b = std::max(0, b);
    if (a + b <= length) return;
    if (length <= 0) {
        a = b = 0;
        return;
    }
    const int sum = a + b;
    // Margins 12 and 8 in a length of 10 become 10 * 12 / 20 = 6 and 10 - 6 = 4. Taking the second
    // as the remainder leaves no pixel lost to rounding.
    a = static_cast<int>(static_cast<long long>(length) * a / sum);
    b = length - a;
}

}  // namespace

CSmartImage::CSmartImage() { m_pImage = CResImageObject::_CreateInstance(); }

// The load result is dropped, so a file that cannot be loaded shows up as GetImage returning null.
CSmartImage::CSmartImage(const wchar_t* path) : CSmartImage() { SetImage(path, false, false); }

// Delegating first gives the copy an image object of its own, which the assignment then loads
// into.
CSmartImage::CSmartImage(const CSmartImage& other) : CSmartImage() { *this = other; }

CSmartImage& CSmartImage::operator=(const CSmartImage& other) {
    if (this == &other) return *this;
    // The pointer is not copied: two holders sharing one object without a reference would both
    // release it. Loading by path, skin id and tint gives each holder a separate bitmap.
    CResImageObject* image = m_pImage;
    // Words 1..18 are plain settings: copy them all, then load the file into
    // this holder's own object.
    m_bAssigned = other.m_bAssigned;
    m_nDrawMode = other.m_nDrawMode;
    m_nFrameCount = other.m_nFrameCount;
    m_nStretchCenter = other.m_nStretchCenter;
    m_nReserved5 = other.m_nReserved5;
    m_nThreePart = other.m_nThreePart;
    m_nCapLeft = other.m_nCapLeft;
    m_nCapRight = other.m_nCapRight;
    std::copy(other.m_n9Cell, other.m_n9Cell + 8, m_n9Cell);
    m_nReserved17 = other.m_nReserved17;
    m_bDrawCenter = other.m_bDrawCenter;
    // With no image object on the other side, this one is emptied so that it does not keep showing
    // its former file.
    if (image && other.m_pImage)
        image->SetImage(other.m_pImage->GetSkinID(), other.m_pImage->GetImageFile(), false,
                        other.m_pImage->IsColorized());
    else if (image)
        image->ReleaseResource();
    return *this;
}

CSmartImage::~CSmartImage() {
    if (m_pImage) m_pImage->Release();
}

HRESULT CSmartImage::SetImage(const wchar_t* path, bool reload, bool colorize) {
    if (!m_pImage) m_pImage = CResImageObject::_CreateInstance();
    if (!m_pImage) return E_OUTOFMEMORY;
    // This records that an image was set, whatever the result of the load below.
    m_bAssigned = TRUE;
    return m_pImage->SetImage(path, reload, colorize);
}

Gdiplus::Bitmap* CSmartImage::GetImage() const { return m_pImage ? m_pImage->GetImage() : nullptr; }

const wchar_t* CSmartImage::GetImageFile() const { return m_pImage ? m_pImage->GetImageFile() : L""; }

SIZE CSmartImage::GetSingleImageSize() const {
    const Gdiplus::Rect r = GetSourceImageRect(0);
    return SIZE{r.Width, r.Height};
}

// Frames lie side by side over the full height. A 100 px wide strip with 3 frames gives 33 px
// each, so frame 2 starts at 66 and the last column is unused. Frame numbers out of range go to
// the nearest end, and without a bitmap the rectangle is empty.
Gdiplus::Rect CSmartImage::GetSourceImageRect(int frame) const {
    Gdiplus::Bitmap* bitmap = GetImage();
    if (!bitmap) return Gdiplus::Rect();
    const int w = static_cast<int>(bitmap->GetWidth()), h = static_cast<int>(bitmap->GetHeight());
    int frames = GetFrameCount();
    if (frames > w) frames = 1;  // settings that do not fit the bitmap: one frame
    const int fw = w / frames;
    frame = std::min(std::max(frame, 0), frames - 1);
    return Gdiplus::Rect(frame * fw, 0, fw, h);
}

// Takes four or eight comma-separated numbers in the order left, top, right, bottom: first the
// source margins, then the destination margins. They are collected in a local array, so a rejected
// text leaves the margins and draw mode as they were.
bool CSmartImage::Parse9CellParams(const wchar_t* text) {
    if (!text) return false;
    int values[8];
    int count = 0;
    const wchar_t* p = text;
    for (;;) {
        while (std::iswspace(*p)) ++p;
        wchar_t* end = nullptr;
        const long v = std::wcstol(p, &end, 10);
        // An unchanged end pointer means no digits, which rejects empty text and a trailing comma.
        // The count test refuses a ninth number before it could be written past the array.
        if (end == p || v < 0 || v > 0x7FFF || count == 8) return false;
        values[count++] = static_cast<int>(v);
        p = end;
        while (std::iswspace(*p)) ++p;
        if (*p == 0) break;
        if (*p != L',') return false;
        ++p;
    }
    if (count != 4 && count != 8) return false;
    for (int i = 0; i < 4; ++i) {
        m_n9Cell[i] = values[i];
        // Four numbers serve both sets, so "3,4,3,4" gives margins that are not scaled as long as
        // they fit.
        m_n9Cell[4 + i] = count == 8 ? values[4 + i] : values[i];
    }
    m_nDrawMode = kNineCell;
    return true;
}

// Nine-cell mode comes first, then three parts, then a plain stretch, and all of them draw through
// drawCell. FALSE means there was nothing to draw from or into.
BOOL CSmartImage::DrawImage(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, int frame, float alpha) const {
    return platform::GuardCallback<BOOL>("CSmartImage::DrawImage", FALSE, [&]() -> BOOL {
        Gdiplus::Bitmap* bitmap = GetImage();
        if (!bitmap || rect.Width <= 0 || rect.Height <= 0) return FALSE;
        const Gdiplus::Rect src = GetSourceImageRect(frame);
        if (src.Width <= 0 || src.Height <= 0) return FALSE;
        if (!(alpha > 0.0f)) return TRUE;  // fully transparent (or NaN): nothing shows
        alpha = std::min(alpha, 1.0f);

        Gdiplus::ImageAttributes attributes;
        attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        if (alpha < 1.0f) {
            // The identity matrix leaves the colours alone, and the fourth diagonal entry
            // multiplies each pixel's own alpha.
            Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha, 0},
                                       {0, 0, 0, 0, 1}}};
            attributes.SetColorMatrix(&m, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
        }
        const bool tile = m_nStretchCenter == 0;
        // A scaled part is drawn from a copy of its own pixels: GDI+ would
        // blend in the neighbouring frame or cell at its edges.
        auto drawCell = [&](const Gdiplus::Rect& d, const Gdiplus::Rect& s, bool tileX, bool tileY) {
            if (d.Width <= 0 || d.Height <= 0 || s.Width <= 0 || s.Height <= 0) return;
            // A tiled axis keeps its pixel size, so only a stretched axis with differing lengths
            // counts as scaled. If GetPart returns null, the cell is drawn straight from the whole
            // bitmap.
            const bool scaled = (!tileX && d.Width != s.Width) || (!tileY && d.Height != s.Height);
            if (scaled && m_pImage) {
                if (Gdiplus::Bitmap* part = m_pImage->GetPart(s)) {
                    vuruzo::DrawPartAlong(graphics, part, d, Gdiplus::Rect(0, 0, s.Width, s.Height), &attributes,
                                          tileX, tileY);
                    return;
                }
            }
            vuruzo::DrawPartAlong(graphics, bitmap, d, s, &attributes, tileX, tileY);
        };

        if (m_nDrawMode == kNineCell) {
            int sl = m_n9Cell[0], st = m_n9Cell[1], sr = m_n9Cell[2], sb = m_n9Cell[3];
            int dl = m_n9Cell[4], dt = m_n9Cell[5], dr = m_n9Cell[6], db = m_n9Cell[7];
            // Four zero destination margins mean that the source margins apply. They are copied
            // before fitting, so the destination is shrunk by its own size and not by the source
            // frame's.
            if (dl == 0 && dt == 0 && dr == 0 && db == 0) {
                dl = sl;
                dt = st;
                dr = sr;
                db = sb;
            }
            FitMargins(src.Width, sl, sr);
            FitMargins(src.Height, st, sb);
            FitMargins(rect.Width, dl, dr);
            FitMargins(rect.Height, dt, db);
            // Four boundaries per axis enclose three cells. A 30 px frame at X 0 with margins 5
            // and 8 has boundaries 0, 5, 22 and 30, so its cells are 5, 17 and 8 px wide.
            const int xs[4] = {src.X, src.X + sl, src.X + src.Width - sr, src.X + src.Width};
            const int ys[4] = {src.Y, src.Y + st, src.Y + src.Height - sb, src.Y + src.Height};
            const int xd[4] = {rect.X, rect.X + dl, rect.X + rect.Width - dr, rect.X + rect.Width};
            const int yd[4] = {rect.Y, rect.Y + dt, rect.Y + rect.Height - db, rect.Y + rect.Height};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    // With the centre switched off, only the frame is painted and whatever lies
                    // under the middle stays visible.
                    if (r == 1 && c == 1 && !m_bDrawCenter) continue;
                    const Gdiplus::Rect s(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]);
                    const Gdiplus::Rect d(xd[c], yd[r], xd[c + 1] - xd[c], yd[r + 1] - yd[r]);
                    // Corners stretch to their destination size; edges tile
                    // along their side, the centre both ways (when tiling).
                    drawCell(d, s, tile && c == 1, tile && r == 1);
                }
            }
            return TRUE;
        }

        if (m_nThreePart == 1 || m_nThreePart == 2) {
            const bool horizontal = m_nThreePart == 1;
            int a = m_nCapLeft, b = m_nCapRight;
            FitMargins(horizontal ? src.Width : src.Height, a, b);
            // The caps keep their source size on the destination and shrink only when it is too
            // short. Caps of 6 and 4 over 5 px become 3 and 2, which leaves an empty middle that
            // drawCell skips.
            int da = a, db = b;
            FitMargins(horizontal ? rect.Width : rect.Height, da, db);
            Gdiplus::Rect s[3], d[3];
            if (horizontal) {
                s[0] = Gdiplus::Rect(src.X, src.Y, a, src.Height);
                s[1] = Gdiplus::Rect(src.X + a, src.Y, src.Width - a - b, src.Height);
                s[2] = Gdiplus::Rect(src.X + src.Width - b, src.Y, b, src.Height);
                d[0] = Gdiplus::Rect(rect.X, rect.Y, da, rect.Height);
                d[1] = Gdiplus::Rect(rect.X + da, rect.Y, rect.Width - da - db, rect.Height);
                d[2] = Gdiplus::Rect(rect.X + rect.Width - db, rect.Y, db, rect.Height);
            } else {
                s[0] = Gdiplus::Rect(src.X, src.Y, src.Width, a);
                s[1] = Gdiplus::Rect(src.X, src.Y + a, src.Width, src.Height - a - b);
                s[2] = Gdiplus::Rect(src.X, src.Y + src.Height - b, src.Width, b);
                d[0] = Gdiplus::Rect(rect.X, rect.Y, rect.Width, da);
                d[1] = Gdiplus::Rect(rect.X, rect.Y + da, rect.Width, rect.Height - da - db);
                d[2] = Gdiplus::Rect(rect.X, rect.Y + rect.Height - db, rect.Width, db);
            }
            // Only the middle part can tile, and only along the split axis; across it, all three
            // parts stretch to the full side.
            for (int i = 0; i < 3; ++i) drawCell(d[i], s[i], i == 1 && tile && horizontal, i == 1 && tile && !horizontal);
            return TRUE;
        }

        // Without a cell layout the frame is stretched over the whole rectangle, whatever the
        // tiling setting says.
        drawCell(rect, src, false, false);
        return TRUE;
    });
}
