#include "support/gdi_counter.h"

#include <cstdio>

namespace testsupport {

int GdiObjectCounter::CountLive(std::map<DWORD, int>* byType) {
    // A handle value whose high word is zero names the table entry of its
    // low word, whatever its generation: probing every low word finds every
    // live object once.
    int n = 0;
    for (UINT_PTR h = 1; h <= 0xFFFF; ++h) {
        const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(h));
        if (type) {
            ++n;
            if (byType) ++(*byType)[type];
        }
    }
    return n;
}

GdiObjectCounter::GdiObjectCounter() {
    // The first calls of a process create stock and cached objects lazily;
    // warm those up so they are not counted as the test's.
    HDC dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(dc);
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(mem, b);
    SelectObject(mem, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
    DeleteDC(mem);
    ReleaseDC(nullptr, dc);
    CountLive();
    Reset();
}

void GdiObjectCounter::Reset() {
    baselineByType_.clear();
    baseline_ = CountLive(&baselineByType_);
}

int GdiObjectCounter::Delta() const { return CountLive() - baseline_; }

std::string GdiObjectCounter::Report() const {
    std::map<DWORD, int> now;
    CountLive(&now);
    std::string out = "GDI objects by type (now - baseline):";
    std::map<DWORD, int> all = now;
    for (const auto& kv : baselineByType_) all[kv.first];
    for (const auto& kv : all) {
        const int before = baselineByType_.count(kv.first) ? baselineByType_.at(kv.first) : 0;
        const int after = now.count(kv.first) ? now.at(kv.first) : 0;
        if (after != before) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " type %lu: %+d", static_cast<unsigned long>(kv.first), after - before);
            out += buf;
        }
    }
    return out;
}

}  // namespace testsupport
