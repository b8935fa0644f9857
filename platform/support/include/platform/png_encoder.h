// Writing images as PNG through GDI+: the gallery's pictures and the tests'
// captures. GDI+ must be started (GdiplusStartup) before any call.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>

namespace platform {

// The CLSID of GDI+'s encoder for `mimeType` (such as L"image/png"); false
// when GDI+ has no such encoder or is not started.
bool FindImageEncoder(const wchar_t* mimeType, CLSID* clsid);

// Writes `image` to `path` as a PNG, replacing any file there; false when
// there is no PNG encoder or the write fails.
bool SavePng(Gdiplus::Image& image, const std::wstring& path);

}  // namespace platform
