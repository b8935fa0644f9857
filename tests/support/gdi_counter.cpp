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
    // Objects the system creates lazily on first use, and keeps for the life
    // of the process, must not be counted as the test's. Which of them a test
    // touches depends on timing: a window exposed by another process's
    // window gets a default erase with a system colour brush, edges are drawn
    // with system colour pens. Create them all now.
    for (int i = 0; i <= STOCK_LAST; ++i) GetStockObject(i);
    for (int i = 0; i <= COLOR_MENUBAR; ++i) GetSysColorBrush(i);
    HDC dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT rc = {0, 0, 32, 32};
    const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_RAISEDINNER, BDR_SUNKENOUTER};
    for (UINT e : edges) DrawEdge(mem, &rc, e, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST);
    RECT fc = {0, 0, 16, 16};
    DrawFrameControl(mem, &fc, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawFrameControl(mem, &fc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    DrawFrameControl(mem, &fc, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(mem, &fc, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    DrawFocusRect(mem, &fc);
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ oldBrush = SelectObject(mem, b);
    SelectObject(mem, oldBrush);
    DeleteObject(b);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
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
