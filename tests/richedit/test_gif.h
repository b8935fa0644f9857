// Small, well-formed GIF89a files for the animator and emoticon tests: every
// frame is one solid colour (frame i uses kFrameColours[i % 3]) and carries
// its own delay in hundredths of a second. GDI+ cannot write animated GIFs,
// so the bytes are put together here (LZW with a clear code every two
// pixels keeps every code 3 bits wide).
#pragma once

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testgif {

constexpr COLORREF kFrameColours[3] = {RGB(0xE0, 0x20, 0x20), RGB(0x20, 0xC0, 0x20), RGB(0x20, 0x20, 0xE0)};

inline void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Image data of one solid frame of palette index `colour`.
inline std::vector<uint8_t> SolidFrameData(int pixels, int colour) {
    std::vector<int> codes;
    for (int i = 0; i < pixels; i += 2) {
        codes.push_back(4);  // clear
        codes.push_back(colour);
        if (i + 1 < pixels) codes.push_back(colour);
    }
    codes.push_back(5);  // end of information
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        acc |= static_cast<uint32_t>(code) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
    std::vector<uint8_t> out;
    out.push_back(2);  // minimum code size
    for (size_t at = 0; at < bytes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + n);
    }
    out.push_back(0);
    return out;
}

// One frame per delay entry.
inline std::vector<uint8_t> MakeGif(int width, int height, const std::vector<int>& delays) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, width);
    Put16(out, height);
    out.push_back(0x91);  // global colour table of 4 entries
    out.push_back(3);
    out.push_back(0);
    for (COLORREF c : kFrameColours) {
        out.push_back(GetRValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetBValue(c));
    }
    out.insert(out.end(), {0xFF, 0xFF, 0xFF});
    if (delays.size() > 1) {
        const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
        out.insert(out.end(), std::begin(loop), std::end(loop));
    }
    for (size_t i = 0; i < delays.size(); ++i) {
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
        Put16(out, delays[i]);
        out.insert(out.end(), {0x00, 0x00});
        out.push_back(0x2C);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        out.push_back(0);
        const std::vector<uint8_t> data = SolidFrameData(width * height, static_cast<int>(i % 3));
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

// Writes the GIF to a file in the temporary directory and answers its path.
inline std::wstring WriteGif(const std::wstring& name, int width, int height, const std::vector<int>& delays) {
    wchar_t dir[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + name + L"_" + std::to_wstring(::GetCurrentProcessId()) + L".gif";
    const std::vector<uint8_t> bytes = MakeGif(width, height, delays);
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"";
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return path;
}

}  // namespace testgif
