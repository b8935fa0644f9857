// CResImageObject: one skin image with its own bitmap; the objects a skin
// reset reloads.
#include <algorithm>
#include <cwchar>
#include <set>

#include "image_internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/image.h"

namespace vuruzo {
namespace {

// Never destroyed (objects may outlive this module's statics at exit).
std::vector<CResImageObject*>& ReloadList() {
    static auto* list = new std::vector<CResImageObject*>();
    return *list;
}

}  // namespace

// The list holds plain pointers without a reference, so an object must leave it before it dies;
// the destructor sees to that. Refusing duplicates means one removal is enough.
void AddReloadImage(CResImageObject* image) {
    auto& list = ReloadList();
    if (std::find(list.begin(), list.end(), image) == list.end()) list.push_back(image);
}

void RemoveReloadImage(CResImageObject* image) noexcept {
    auto& list = ReloadList();
    auto it = std::find(list.begin(), list.end(), image);
    if (it != list.end()) list.erase(it);
}

void ReloadImages() {
    // The copy keeps the loops valid if a reload adds or removes list entries, and the extra
    // references keep each object alive until its own turn is over.
    std::vector<CResImageObject*> objects = ReloadList();
    for (CResImageObject* o : objects) o->AddRef();
    // Each file is read again once, however many objects show it.
    std::set<std::wstring> forgotten;
    // All entries are dropped before the first reload. Done in one loop, a second object showing
    // the same file would throw away the entry the first had just filled. Three objects on two
    // files lead to two drops.
    for (CResImageObject* o : objects) {
        const std::wstring path = ResolveThemePath(o->GetImageFile());
        if (!path.empty() && forgotten.insert(path).second) ForgetDecodedImage(path);
    }
    for (CResImageObject* o : objects) {
        // Passing false lets the objects share the fresh cache entry: the first one to ask fills
        // it.
        platform::GuardEntry("CResImageObject::Reload", [&] { return o->Reload(false); });
        o->Release();
    }
}

}  // namespace vuruzo

CResImageObject::CResImageObject() = default;

CResImageObject::~CResImageObject() {
    vuruzo::RemoveReloadImage(this);
    DropBitmap();
}

// The creator owns the first reference: CImageParameter and CSmartImage release it in their
// destructors without an AddRef of their own.
CResImageObject* CResImageObject::_CreateInstance() {
    return platform::GuardCallback<CResImageObject*>("CResImageObject::_CreateInstance", nullptr,
                                                     [] { return new CResImageObject(); });
}

// The interface is matched by the text of its name, not by pointer. An unknown name leaves null in
// out, and a match hands the caller a reference to release.
HRESULT STDMETHODCALLTYPE CResImageObject::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (std::wcscmp(iid, UIID_ResImageObject) != 0) return E_FAIL;
    *out = this;
    AddRef();
    return S_OK;
}

long STDMETHODCALLTYPE CResImageObject::AddRef() { return InterlockedIncrement(&m_refs); }

long STDMETHODCALLTYPE CResImageObject::Release() {
    // The count is kept in a local because no member may be read after the delete.
    const long n = InterlockedDecrement(&m_refs);
    if (n == 0) delete this;
    return n;
}

// Pointers handed out earlier for the bitmap or its parts are dead after this. The path and the
// tint setting stay, which is what lets Reload load the file again.
void CResImageObject::DropBitmap() noexcept {
    for (auto& part : m_parts) delete part.second;
    m_parts.clear();
    delete m_bitmap;
    m_bitmap = nullptr;
    m_frames = 0;
}

// The object ends with its own bitmap, or with none if loading fails. In that case the path is
// still stored, so a later Reload can try again. An empty path releases the image and counts as
// success.
HRESULT CResImageObject::SetImage(const wchar_t* path, bool reload, bool colorize) {
    return platform::GuardEntry("CResImageObject::SetImage", [&]() -> HRESULT {
        if (!path || !*path) {
            ReleaseResource();
            m_colorized = colorize;
            return S_OK;
        }
        const std::wstring absolute = vuruzo::ResolveThemePath(path);
        // The same resolved file with the same tint keeps the current bitmap, so pointers to it
        // stay valid. m_file is still updated, since two spellings can resolve to one path.
        if (!reload && m_bitmap && absolute == m_absolute && colorize == m_colorized) {
            m_file = path;
            return S_OK;
        }
        const std::wstring file(path);  // path may point into m_file
        DropBitmap();
        m_file = file;
        m_absolute = absolute;
        m_colorized = colorize;
        std::shared_ptr<const vuruzo::DecodedImage> decoded = vuruzo::GetDecodedImage(absolute, reload);
        if (FAILED(decoded->error)) return decoded->error;
        std::unique_ptr<Gdiplus::Bitmap> own = vuruzo::MakeOwnBitmap(*decoded, colorize);
        if (!own) return E_FAIL;
        m_frames = decoded->frames;
        m_bitmap = own.release();
        return S_OK;
    });
}

HRESULT CResImageObject::SetImage(long skinId, const wchar_t* path, bool reload, bool colorize) {
    m_skinId = skinId;
    return SetImage(path, reload, colorize);
}

// Without a file this returns S_FALSE and leaves the modified flag alone. Otherwise the flag is
// set even when loading fails; CImageParameter::GetImage uses it to notice that its frame data is
// out of date.
HRESULT CResImageObject::Reload(bool readFileAgain) {
    if (m_file.empty()) return S_FALSE;
    const std::wstring file = m_file;
    // Without this, SetImage would find path and tint unchanged and return early with the old
    // bitmap.
    DropBitmap();  // a new bitmap even where the path stays the same
    const HRESULT hr = SetImage(file.c_str(), readFileAgain, m_colorized);
    m_modified = true;
    return hr;
}

// Clearing the path makes a later Reload do nothing. The skin id, the tint setting and the place
// in the reload list are not touched.
void CResImageObject::ReleaseResource() {
    DropBitmap();
    m_file.clear();
    m_absolute.clear();
}

UINT CResImageObject::GetWidth() const { return m_bitmap ? m_bitmap->GetWidth() : 0; }
UINT CResImageObject::GetHeight() const { return m_bitmap ? m_bitmap->GetHeight() : 0; }

void CResImageObject::EnableReload(bool enable) {
    m_reloadEnabled = enable;
    platform::GuardCallback<int>("CResImageObject::EnableReload", 0, [&] {
        if (enable)
            vuruzo::AddReloadImage(this);
        else
            vuruzo::RemoveReloadImage(this);
        return 0;
    });
}

// Copies are cached by exact rectangle and owned by this object until DropBitmap. Animated images
// are refused because a copy would freeze one frame; CSmartImage then draws from the whole bitmap.
Gdiplus::Bitmap* CResImageObject::GetPart(const Gdiplus::Rect& rect) {
    if (!m_bitmap || m_frames > 1 || rect.Width <= 0 || rect.Height <= 0 || rect.X < 0 || rect.Y < 0 ||
        rect.X + rect.Width > static_cast<INT>(m_bitmap->GetWidth()) ||
        rect.Y + rect.Height > static_cast<INT>(m_bitmap->GetHeight()))
        return nullptr;
    for (auto& part : m_parts)
        if (part.first.Equals(rect)) return part.second;
    return platform::GuardCallback<Gdiplus::Bitmap*>("CResImageObject::GetPart", nullptr, [&]() -> Gdiplus::Bitmap* {
        std::unique_ptr<Gdiplus::Bitmap> part(m_bitmap->Clone(rect, PixelFormat32bppARGB));
        if (!part || part->GetLastStatus() != Gdiplus::Ok) return nullptr;
        std::unique_ptr<Gdiplus::Bitmap> own = vuruzo::CopyPixels(*part);  // independent of the whole
        if (!own) return nullptr;
        // The pointer is released only after it is in the list, so a failing insertion still frees
        // the copy.
        m_parts.emplace_back(rect, own.get());
        return own.release();
    });
}
