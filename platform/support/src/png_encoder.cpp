/*
 * Finds a GDI+ encoder by MIME type and saves images through it.
 */
#include "platform/png_encoder.h"

#include <cwchar>
#include <vector>

namespace platform {

bool FindImageEncoder(const wchar_t* mimeType, CLSID* clsid) {
    if (!mimeType || !clsid) return false;
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    // The encoders' strings lie in the same block as the array, so the buffer needs the reported
    // size in bytes, not just count entries; MimeType points into it.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    // The comparison is case-sensitive and the first match wins.
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

bool SavePng(Gdiplus::Image& image, const std::wstring& path) {
    CLSID png = {};
    return FindImageEncoder(L"image/png", &png) && image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace platform
