/*
 * Paints a group's header and sub-items from skin images and finds the element under a point. The
 * list's Draw gives each shown element its rectangle, and the element stores it before painting
 * anything. HitTest compares the point with those stored rectangles, so its answers reflect the
 * last paint and a list must be drawn first. The state bits pick the background file at each draw.
 */
#include "tabs/side_bar_elements.h"

#include <gdiplus.h>

#include "atl/atlgdi.h"
#include "core/ui_helpers.h"

namespace {

constexpr wchar_t kSettingsFolder[] = L"SideBarConfig\\SystemSettings\\";

// A skin image for one drawing: a new holder, skin ID 0, the theme-relative
// path. Null when the framework has no image for it.
class SkinImage {
public:
    explicit SkinImage(const ATL::CString& path) {
        if (CResImageObject* object = holder_.Raw()) {
            object->SetSkinID(0);
            object->SetImage(path.GetString(), false, false);
            bitmap_ = object->GetImage();
        }
    }
    Gdiplus::Bitmap* Get() const noexcept { return bitmap_; }
    // GDI+ knows what the image is.
    bool Loaded() const { return bitmap_ && bitmap_->GetType() != Gdiplus::ImageTypeUnknown; }

private:
    // Kept as a member beside the bitmap it supplied; bitmap_ is a plain pointer that is not
    // deleted here.
    CResImageObjectPtr holder_;
    Gdiplus::Bitmap* bitmap_ = nullptr;
};

void DrawStretched(HDC dc, Gdiplus::Bitmap* image, const RECT& rect) {
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    graphics.DrawImage(image, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void DrawCaption(HDC dc, const ATL::CString& text, const RECT& rect) {
    ::SetBkMode(dc, TRANSPARENT);
    RECT box = rect;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The background of the element's state; false (nothing drawn) when the
// framework has no image for the path.
bool DrawBackground(HDC dc, const ATL::CString& path, const RECT& rect) {
    const SkinImage background(path);
    if (!background.Get()) return false;
    // An image of unknown type is not drawn but still counts as present, so the caller goes on to
    // the caption.
    if (background.Loaded()) DrawStretched(dc, background.Get(), rect);
    return true;
}

}  // namespace

// --- ISBElemImpl ---------------------------------------------------------------

ISBElemImpl::~ISBElemImpl() {
    if (data_) data_->Release();
}

void ISBElemImpl::Draw(HDC, const RECT& rect, int) { rect_ = rect; }

void ISBElemImpl::SetData(IUnknown* data) {
    if (data == data_) return;
    // The new reference is taken before the old one is dropped, in case the old object holds the
    // last reference to the new one.
    if (data) data->AddRef();
    if (data_) data_->Release();
    data_ = data;
}

const wchar_t* ISBElemImpl::StateSuffix(int state) noexcept {
    // Later tests overwrite earlier ones: state 3 (normal and hot) gives "Focus.png", state 7
    // gives "Sel.png".
    const wchar_t* suffix = L"";
    if (state & kSBStateNormal) suffix = L"Def.png";
    if (state & kSBStateHot) suffix = L"Focus.png";
    if (state & kSBStateSelected) suffix = L"Sel.png";
    return suffix;
}

// --- SBGroupElem -------------------------------------------------------------------

void SBGroupElem::Draw(HDC dc, const RECT& rect, int) {
    rect_ = rect;
    if (!flag_) {
        if (DrawBackground(dc, ATL::CString(kSettingsFolder) + StateSuffix(state_), rect)) DrawCaption(dc, text_, rect);
        return;
    }
    // With the icon: the caption in bold, the icon at the left.
    LOGFONTW lf{};
    WTL::CFont bold;
    if (::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf) == sizeof(lf)) {
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
    }
    // Declared after bold and so destroyed before it; a GDI font must not be deleted while it is
    // selected into a DC.
    const WTL::CSelectObject keep(dc, bold);
    // The bit stays set in the element after the paint and guarantees a non-empty suffix here.
    state_ |= kSBStateNormal;
    if (!DrawBackground(dc, ATL::CString(kSettingsFolder) + StateSuffix(state_), rect)) return;
    ATL::CString iconPath;
    iconPath.Format(L"%sGroup%d\\icon.png", kSettingsFolder, imageNumber);
    const SkinImage icon(iconPath);
    if (icon.Loaded()) {
        const int height = static_cast<int>(icon.Get()->GetHeight());
        // Centred vertically: in a row from 100 to 140, a 16-pixel icon starts at 100 + (40 - 16)
        // / 2 = 112.
        core::DrawImageAt(dc, icon.Get(), rect.left + 6, rect.top + (rect.bottom - rect.top - height) / 2);
    }
    DrawCaption(dc, text_, rect);
}

// --- SBSubElem -----------------------------------------------------------------------

void SBSubElem::Draw(HDC dc, const RECT& rect, int) {
    rect_ = rect;
    const COLORREF previous = ::SetTextColor(dc, RGB(0, 0, 0));
    const wchar_t* suffix = StateSuffix(state_);
    ATL::CString path(kSettingsFolder);
    // With none of the three bits set, the path stays the bare settings folder.
    if (*suffix) path += ATL::CString(L"SubGroup\\") + suffix;
    if (DrawBackground(dc, path, rect)) DrawCaption(dc, text_, rect);
    ::SetTextColor(dc, previous);
}

// --- SBElemList ----------------------------------------------------------------------

int SBElemList::GetCount() const noexcept {
    if (elements.empty()) return 0;
    return collapsed ? 1 : static_cast<int>(elements.size());
}

// Checks against the full vector, not GetCount, so sub-items of a collapsed list can still be
// fetched.
SBElemPtr SBElemList::GetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(elements.size())) return SBElemPtr();
    return elements[index];
}

void SBElemList::ClearStateBit(int bit) {
    // Hidden sub-items are updated too. Clearing the selected bit turns state 4 into (4 | 1) & ~4
    // = 1.
    for (const SBElemPtr& e : elements)
        if (e) e->SetState((e->GetState() | kSBStateNormal) & ~bit);
}

void SBElemList::Draw(POINT origin, HDC dc) {
    int y = origin.y;
    for (int i = 0; i < GetCount(); ++i) {
        const SBElemPtr& e = elements[i];
        if (!e) continue;
        const RECT rect{origin.x, y, origin.x + width, y + e->GetHeight()};
        e->Draw(dc, rect, 0);
        // The next element starts where this one ended: from y 10, heights 30 and 20 give 10 to 40
        // and 40 to 60.
        y = rect.bottom;
    }
}

SBElemEntry SBElemList::HitTest(POINT pt) const {
    // Stopping at GetCount keeps rectangles left over from an expanded paint from matching once
    // the list is collapsed.
    for (int i = 0; i < GetCount(); ++i) {
        const SBElemPtr& e = elements[i];
        if (!e) break;
        if (e->HitTest(pt)) return SBElemEntry{true, i, e};
    }
    // A miss also carries index 0, the header's index, so callers must test found.
    return SBElemEntry{};
}

int SBElemList::GetHeight() const {
    int height = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (elements[i]) height += elements[i]->GetHeight();
    return height;
}
