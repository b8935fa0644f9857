/*
 * Keys both BeginPaint and EndPaint on m_hGivenDC, so that member must stay unchanged in between.
 */
#include "core/paint_dc_helper.h"

CPaintDCHelper::CPaintDCHelper(HWND hwnd, HDC given) : m_hDC(given), m_hWnd(hwnd), m_hGivenDC(given) {
    if (!m_hGivenDC) m_hDC = ::BeginPaint(hwnd, &m_ps);
}

CPaintDCHelper::~CPaintDCHelper() {
    if (!m_hGivenDC) ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
    m_hGivenDC = nullptr;
}
