// Fixtures of the skin and image tests: temporary theme folders with their
// skin file and images, DIBs to draw into, and a GIF writer.
#pragma once

#include "platform/dib_capture.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png_encoder.h"
#include "vuruzo/Vuruzo.h"

namespace skintest {

// The folder of the test executable, with a trailing backslash.
inline std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

// The default theme built beside the binaries.
inline std::wstring DefaultTheme() { return ExeFolder() + L"theme\\default"; }

inline bool SaveBitmap(Gdiplus::Bitmap& bitmap, const std::wstring& path, const wchar_t* mime) {
    CLSID encoder = {};
    return platform::FindImageEncoder(mime, &encoder) && bitmap.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

// A temporary theme folder, removed with everything in it.
class TempTheme {
public:
    TempTheme() {
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vuzskin_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                  std::to_wstring(++counter) + L"_" + std::to_wstring(GetTickCount());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    ~TempTheme() { RemoveTree(folder_); }
    TempTheme(const TempTheme&) = delete;
    TempTheme& operator=(const TempTheme&) = delete;

    const std::wstring& Folder() const { return folder_; }
    std::wstring Path(const std::wstring& rel) const { return folder_ + L"\\" + rel; }

    // skin.ini as UTF-16 LE with a BOM, lines joined with CRLF.
    void WriteIni(const std::wstring& text) const {
        std::wstring body = L"\xFEFF";
        for (wchar_t c : text) {
            if (c == L'\n') body += L'\r';
            body += c;
        }
        WriteBytes(L"skin.ini", std::vector<BYTE>(reinterpret_cast<const BYTE*>(body.data()),
                                                  reinterpret_cast<const BYTE*>(body.data() + body.size())));
    }
    void WriteBytes(const std::wstring& rel, const std::vector<BYTE>& bytes) const {
        MakeParents(rel);
        HANDLE f = CreateFileW(Path(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        DWORD done = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
        CloseHandle(f);
    }
    // A PNG whose pixels come from pixel(x, y) as 0xAARRGGBB.
    void WritePng(const std::wstring& rel, int w, int h, const std::function<uint32_t(int, int)>& pixel) const {
        MakeParents(rel);
        Gdiplus::Bitmap bitmap(w, h, PixelFormat32bppARGB);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(pixel(x, y)));
        ASSERT_TRUE(SaveBitmap(bitmap, Path(rel), L"image/png"));
    }
    void WriteSolidPng(const std::wstring& rel, int w, int h, uint32_t argb) const {
        WritePng(rel, w, h, [argb](int, int) { return argb; });
    }

private:
    void MakeParents(const std::wstring& rel) const {
        for (size_t i = rel.find(L'\\'); i != std::wstring::npos; i = rel.find(L'\\', i + 1))
            CreateDirectoryW(Path(rel.substr(0, i)).c_str(), nullptr);
    }
    static void RemoveTree(const std::wstring& dir) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = fd.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring full = dir + L"\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full);
                else
                    DeleteFileW(full.c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(dir.c_str());
    }

    std::wstring folder_;
};

// A 32-bit top-down DIB section selected into a memory DC, filled.
class Dib {
public:
    Dib(int w, int h, COLORREF fill) : dib_(w, h) { dib_.Fill(fill); }

    HDC dc() const { return dib_.Dc(); }
    // The pixel as a COLORREF (alpha dropped).
    COLORREF At(int x, int y) const { return dib_.At(x, y); }

private:
    platform::DibSection dib_;
};

// Whether two colours differ by at most tolerance in every channel.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 2) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline std::string Hex(COLORREF c) {
    char buf[16];
    snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// An animated GIF: frames of palette indexes (w x h, row by row), delays in
// hundredths of a second, palette entries 0x00RRGGBB (index 0 transparent).
// The LZW stream sends a clear code before its table would grow, so every
// code keeps the first width.
// A frame with a non-empty entry in localPalettes carries that colour table of
// its own instead of using the global one.
inline std::vector<BYTE> MakeGif(int w, int h, const std::vector<std::vector<BYTE>>& frames,
                                 const std::vector<int>& delays, const std::vector<uint32_t>& palette,
                                 const std::vector<std::vector<uint32_t>>& localPalettes = {}) {
    std::vector<BYTE> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&](int v) {
        out.push_back(static_cast<BYTE>(v & 0xFF));
        out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
    };
    const int bits = 8;
    u16(w);
    u16(h);
    out.push_back(0xF0 | (bits - 1));
    out.push_back(0);
    out.push_back(0);
    auto table = [&](const std::vector<uint32_t>& colours) {
        for (int i = 0; i < 256; ++i) {
            const uint32_t c = i < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(i)] : 0;
            out.push_back(static_cast<BYTE>(c >> 16));
            out.push_back(static_cast<BYTE>(c >> 8));
            out.push_back(static_cast<BYTE>(c));
        }
    };
    table(palette);
    const char loop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    out.insert(out.end(), loop, loop + 19);
    const int clear = 1 << bits, end = clear + 1, width = bits + 1;
    for (size_t f = 0; f < frames.size(); ++f) {
        const BYTE gce[] = {0x21, 0xF9, 0x04, 0x09};
        out.insert(out.end(), gce, gce + 4);
        u16(delays[f]);
        out.push_back(0);
        out.push_back(0);
        out.push_back(0x2C);
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        const bool local = f < localPalettes.size() && !localPalettes[f].empty();
        out.push_back(local ? static_cast<BYTE>(0x80 | (bits - 1)) : 0);
        if (local) table(localPalettes[f]);
        std::vector<int> codes = {clear};
        int run = 0;
        for (BYTE index : frames[f]) {
            if (run == clear - 2) {
                codes.push_back(clear);
                run = 0;
            }
            codes.push_back(index);
            ++run;
        }
        codes.push_back(end);
        std::vector<BYTE> stream;
        uint32_t acc = 0;
        int nbits = 0;
        for (int code : codes) {
            acc |= static_cast<uint32_t>(code) << nbits;
            nbits += width;
            while (nbits >= 8) {
                stream.push_back(static_cast<BYTE>(acc & 0xFF));
                acc >>= 8;
                nbits -= 8;
            }
        }
        if (nbits) stream.push_back(static_cast<BYTE>(acc & 0xFF));
        out.push_back(bits);
        for (size_t i = 0; i < stream.size(); i += 255) {
            const size_t n = std::min<size_t>(255, stream.size() - i);
            out.push_back(static_cast<BYTE>(n));
            out.insert(out.end(), stream.begin() + static_cast<long>(i), stream.begin() + static_cast<long>(i + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

// Removes any skin and empties the image cache around each test.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        UISetSkinManager(nullptr);
        UIClearImageCache();
    }
    void TearDown() override {
        UISetSkinManager(nullptr);
        UISetColorizeTint(CLR_NONE);
        UIClearImageCache();
    }
};

}  // namespace skintest
