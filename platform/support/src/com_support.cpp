// The run-time COM support that mingw-w64 declares in <comutil.h>/<comdef.h>
// but does not ship: the 8-bit <-> BSTR conversions behind _bstr_t, and
// _com_issue_errorex. A _com_error here carries just its HRESULT (no
// IErrorInfo is attached). Both use the thread's
// ANSI code page and allocate as the Microsoft run time does (SysAllocString*
// for BSTRs, new[] for 8-bit strings, which _bstr_t frees with delete[]).
#include <comdef.h>

#include <new>

namespace _com_util {

BSTR WINAPI ConvertStringToBSTR(const char* src) {
    if (!src) return nullptr;
    const int len = MultiByteToWideChar(CP_ACP, 0, src, -1, nullptr, 0);
    if (len <= 0) _com_issue_error(E_INVALIDARG);
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(len - 1));
    if (!out) _com_issue_error(E_OUTOFMEMORY);
    MultiByteToWideChar(CP_ACP, 0, src, -1, out, len);
    return out;
}

char* WINAPI ConvertBSTRToString(BSTR src) {
    if (!src) return nullptr;
    const int wlen = static_cast<int>(SysStringLen(src));
    const int len = WideCharToMultiByte(CP_ACP, 0, src, wlen, nullptr, 0, nullptr, nullptr);
    if (len < 0) _com_issue_error(E_INVALIDARG);
    char* out = new (std::nothrow) char[len + 1];
    if (!out) _com_issue_error(E_OUTOFMEMORY);
    WideCharToMultiByte(CP_ACP, 0, src, wlen, out, len, nullptr, nullptr);
    out[len] = '\0';
    return out;
}

}  // namespace _com_util

// Raises the COM error for `hr`; the object and interface that failed are not
// consulted (no error-info object is looked up).
void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* /*punk*/, REFIID /*riid*/) {
    _com_issue_error(hr);
}

// <comdef.h> defines _com_issue_error inline, but <comutil.h> declares it as
// an ordinary function. Keep one out-of-line copy here so that code seeing
// only <comutil.h> (the _bstr_t and _variant_t members) always links.
namespace platform::detail {
extern void(WINAPI* const volatile g_keep_com_issue_error)(HRESULT);
void(WINAPI* const volatile g_keep_com_issue_error)(HRESULT) = &_com_issue_error;
}  // namespace platform::detail
