// GDI+ start-up and the cache of decoded image files.
#include <map>

#include "image_internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/colorize.h"
#include "vuruzo/image.h"

namespace vuruzo {
namespace {

// A file larger than this is not an image of a skin.
constexpr ULONGLONG kMaxImageFile = 64ull << 20;

// A token of 0 means GDI+ is not running. The call count covers UIInitialize only, not starts made
// on demand by EnsureGdiplus.
struct GdiplusState {
    ULONG_PTR token = 0;
    long initCalls = 0;
};

GdiplusState& Gdip() {
    static GdiplusState state;
    return state;
}

// Never destroyed: bitmaps must not be freed after GDI+ may have gone at
// process exit.
std::map<std::wstring, std::shared_ptr<DecodedImage>>& Cache() {
    static auto* cache = new std::map<std::wstring, std::shared_ptr<DecodedImage>>();
    return *cache;
}

// Decode attempts per file, failed ones included. Clearing the image cache does not reset them.
std::map<std::wstring, long>& DecodeCounts() {
    static auto* counts = new std::map<std::wstring, long>();
    return *counts;
}

// Lower case makes spellings that differ only in case share an entry, as with "C:\Skin\A.png" and
// "c:\skin\a.PNG". Nothing else is normalised, so a relative and an absolute path to one file get
// separate entries.
std::wstring CacheKey(const std::wstring& path) {
    std::wstring key = path;
    if (!key.empty()) CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

HRESULT ReadWholeFile(const std::wstring& path, std::vector<BYTE>* bytes) {
    // The sharing flags let other programs write, rename or delete the file while it is being
    // read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    // Closes the handle on each return below. The error code in a return statement is computed
    // before the destructor runs, so CloseHandle cannot disturb it.
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{file};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return HRESULT_FROM_WIN32(GetLastError());
    // Checked before memory is reserved. The cap of 67,108,864 bytes also means the size fits the
    // DWORD that ReadFile takes. An empty file counts as invalid data.
    if (size.QuadPart <= 0 || static_cast<ULONGLONG>(size.QuadPart) > kMaxImageFile)
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    bytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    if (!::ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &done, nullptr))
        return HRESULT_FROM_WIN32(GetLastError());
    // The file can shrink between the size query and the read; a partial image is reported as a
    // read fault.
    if (done != bytes->size()) return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    return S_OK;
}

// A stream over a copy of the bytes (the stream owns its memory).
IStream* StreamOver(const std::vector<BYTE>& bytes) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!mem) return nullptr;
    void* p = GlobalLock(mem);
    if (!p) {
        GlobalFree(mem);
        return nullptr;
    }
    memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(mem);
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, which frees it on its last release. If creation fails,
    // the memory is still ours to free.
    if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
        GlobalFree(mem);
        return nullptr;
    }
    return stream;
}

std::unique_ptr<Gdiplus::Bitmap> DecodeBytes(const std::vector<BYTE>& bytes) {
    IStream* stream = StreamOver(bytes);
    if (!stream) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();  // the bitmap keeps its own reference while it needs one
    // FromStream can return an object that is itself in an error state, so a non-null pointer is
    // not enough.
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return nullptr;
    return bitmap;
}

// Never returns null: a failure is an image whose error is set, so the caller can cache failures
// like successes. The attempt is counted before the file is opened.
std::shared_ptr<DecodedImage> Decode(const std::wstring& path) {
    auto image = std::make_shared<DecodedImage>();
    ++DecodeCounts()[CacheKey(path)];
    image->error = ReadWholeFile(path, &image->bytes);
    if (FAILED(image->error)) {
        image->bytes.clear();
        return image;
    }
    if (!EnsureGdiplus()) {
        image->error = E_FAIL;
        return image;
    }
    std::unique_ptr<Gdiplus::Bitmap> decoded = DecodeBytes(image->bytes);
    if (!decoded) {
        image->error = E_FAIL;
        image->bytes.clear();
        return image;
    }
    // The frames are counted on the decoded bitmap, since the master is a plain pixel copy holding
    // a single frame. The file's bytes are kept only for animations, which must be decoded again
    // for each user.
    image->frames = CountFrames(*decoded);
    image->master = CopyPixels(*decoded);
    if (!image->master) {
        image->error = E_FAIL;
        image->bytes.clear();
        return image;
    }
    if (image->frames <= 1) image->bytes.clear();  // still images are copied from the master
    return image;
}

}  // namespace

// Starts GDI+ on first need and does nothing while it runs. The token is stored only on success,
// so a failed start is tried again next time, as is a start after UIUninitialize.
bool EnsureGdiplus() noexcept {
    GdiplusState& s = Gdip();
    if (s.token) return true;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    s.token = token;
    return true;
}

UINT CountFrames(Gdiplus::Image& image) {
    const UINT dimensions = image.GetFrameDimensionsCount();
    // The limit matches the array below. Anything unexpected counts as one frame, so callers never
    // see 0. Only the first frame dimension is used, which for an animated GIF is time.
    if (dimensions == 0 || dimensions > 16) return 1;
    GUID ids[16];
    if (image.GetFrameDimensionsList(ids, dimensions) != Gdiplus::Ok) return 1;
    const UINT frames = image.GetFrameCount(&ids[0]);
    return frames ? frames : 1;
}

// Makes a 32-bit ARGB bitmap with its own pixels, independent of the source and its stream. Sides
// of 0 or above 32767 are refused. LockBits converts the source format, so the rows can be copied
// as raw bytes.
std::unique_ptr<Gdiplus::Bitmap> CopyPixels(Gdiplus::Bitmap& source) {
    const UINT w = source.GetWidth(), h = source.GetHeight();
    if (w == 0 || h == 0 || w > 32767 || h > 32767) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> copy(new Gdiplus::Bitmap(static_cast<INT>(w), static_cast<INT>(h),
                                                              PixelFormat32bppARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData from{}, to{};
    if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok)
        return nullptr;
    if (copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) != Gdiplus::Ok) {
        source.UnlockBits(&from);
        return nullptr;
    }
    // Row by row, because the two bitmaps may have different strides; each row carries 4 bytes per
    // pixel, so 100 pixels copy 400 bytes.
    for (UINT y = 0; y < h; ++y)
        memcpy(static_cast<BYTE*>(to.Scan0) + y * to.Stride, static_cast<const BYTE*>(from.Scan0) + y * from.Stride,
               w * 4);
    copy->UnlockBits(&to);
    source.UnlockBits(&from);
    return copy;
}

// A cached failure is also returned without another attempt until the entry is refreshed,
// forgotten or cleared. A refresh replaces the entry, while holders of the earlier shared pointer
// keep the old image alive.
std::shared_ptr<const DecodedImage> GetDecodedImage(const std::wstring& absolutePath, bool refresh) {
    auto& cache = Cache();
    const std::wstring key = CacheKey(absolutePath);
    if (!refresh) {
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    std::shared_ptr<DecodedImage> image = Decode(absolutePath);
    cache[key] = image;
    return image;
}

void ForgetDecodedImage(const std::wstring& absolutePath) { Cache().erase(CacheKey(absolutePath)); }

// The caller owns the result and may change it freely. The cached image stays untinted, so a later
// tint starts from the original colours instead of adding to the previous one.
std::unique_ptr<Gdiplus::Bitmap> MakeOwnBitmap(const DecodedImage& image, bool colorize) {
    if (FAILED(image.error) || !image.master) return nullptr;
    const bool tint = colorize && UIGetColorizeTint() != CLR_NONE;
    if (image.frames > 1 && !image.bytes.empty()) {
        if (tint) {
            // The tables are changed in a copy because the cached bytes are shared. If that fails,
            // decoding starts from the untouched bytes.
            std::vector<BYTE> tinted = image.bytes;
            if (TintGifColourTables(tinted)) return DecodeBytes(tinted);
        }
        return DecodeBytes(image.bytes);  // another animated format, or a GIF that cannot be walked: untinted
    }
    std::unique_ptr<Gdiplus::Bitmap> copy = CopyPixels(*image.master);
    if (copy && tint) {
        Gdiplus::Rect all(0, 0, static_cast<INT>(copy->GetWidth()), static_cast<INT>(copy->GetHeight()));
        Gdiplus::BitmapData data{};
        if (copy->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                           &data) == Gdiplus::Ok) {
            for (INT y = 0; y < all.Height; ++y) {
                // The stride counts bytes, so the row address is worked out on a byte pointer
                // before it is used as pixels. If the lock fails, the copy is returned untinted.
                auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride);
                for (INT x = 0; x < all.Width; ++x) row[x] = UIColorizeArgb(row[x]);
            }
            copy->UnlockBits(&data);
        }
    }
    return copy;
}

}  // namespace vuruzo

// Each successful call needs a matching UIUninitialize; a failed one is not counted.
HRESULT UIInitialize() {
    return platform::GuardEntry("UIInitialize", [&]() -> HRESULT {
        if (!vuruzo::EnsureGdiplus()) return E_FAIL;
        ++vuruzo::Gdip().initCalls;
        return S_OK;
    });
}

void UIUninitialize() {
    platform::GuardCallback<int>("UIUninitialize", 0, [&] {
        vuruzo::GdiplusState& s = vuruzo::Gdip();
        // Only the call that brings the count to 0 goes on: after two starts, the first call
        // leaves 1 and returns. Surplus calls are ignored.
        if (s.initCalls <= 0 || --s.initCalls > 0) return 0;
        // Cached bitmaps must go before GDI+ shuts down. Bitmaps and shared images still held
        // elsewhere are not released here, so their holders have to let go of them first.
        vuruzo::Cache().clear();
        if (s.token) Gdiplus::GdiplusShutdown(s.token);
        s.token = 0;
        return 0;
    });
}

long UIGetImageDecodeCount(const wchar_t* absolutePath) {
    if (!absolutePath) return 0;
    return platform::GuardCallback<long>("UIGetImageDecodeCount", 0, [&]() -> long {
        auto& counts = vuruzo::DecodeCounts();
        auto it = counts.find(vuruzo::CacheKey(absolutePath));
        return it == counts.end() ? 0 : it->second;
    });
}

// Leaves GDI+ running and the decode counts intact. The next request for a file decodes it again.
void UIClearImageCache() {
    platform::GuardCallback<int>("UIClearImageCache", 0, [] {
        vuruzo::Cache().clear();
        return 0;
    });
}
