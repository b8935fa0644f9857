// CPaintDCHelper: the DC a paint handler draws on. The one that came with
// the message when there is one; otherwise one from BeginPaint, which the
// destructor ends again. It never deletes a DC.
#pragma once

#include <windows.h>

class CPaintDCHelper {
public:
    CPaintDCHelper(HWND hwnd, HDC given);
    ~CPaintDCHelper();
    CPaintDCHelper(const CPaintDCHelper&) = delete;
    CPaintDCHelper& operator=(const CPaintDCHelper&) = delete;

    HDC GetDC() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // Filled when the helper began painting.
    const PAINTSTRUCT& GetPaintStruct() const { return m_ps; }

    HDC m_hDC = nullptr;
    PAINTSTRUCT m_ps{};
    HWND m_hWnd = nullptr;
    HDC m_hGivenDC = nullptr;
};
