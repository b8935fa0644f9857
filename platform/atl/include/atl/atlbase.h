// Basic ATL-like types: the HRESULT exception, an owning BSTR, COM interface
// pointers, an owning VARIANT and the module object.
//
// Failures that ATL reports by throwing (out of memory while copying a string,
// a failed conversion) throw ATL::CAtlException, which derives from
// platform::HResultError so that platform::GuardEntry answers its HRESULT.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <unknwn.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/entry_guard.h"

namespace ATL {

// ---------------------------------------------------------------------------
// Exceptions

// An HRESULT thrown as an exception.
class CAtlException : public platform::HResultError {
public:
    explicit CAtlException(HRESULT hr = E_FAIL) noexcept : platform::HResultError(hr), m_hr(hr) {}
    operator HRESULT() const noexcept { return m_hr; }

    HRESULT m_hr;
    const char* what() const noexcept override { return "ATL::CAtlException"; }
};

[[noreturn]] inline void AtlThrow(HRESULT hr) { throw CAtlException(hr); }

// Throws the calling thread's last Win32 error as an HRESULT (E_FAIL when the
// last error is 0, so that a failure never reads as success).
[[noreturn]] inline void AtlThrowLastWin32() {
    const DWORD err = ::GetLastError();
    AtlThrow(err == 0 ? E_FAIL : HRESULT_FROM_WIN32(err));
}

inline HRESULT AtlHresultFromLastError() noexcept {
    const DWORD err = ::GetLastError();
    return err == 0 ? E_FAIL : HRESULT_FROM_WIN32(err);
}

// ---------------------------------------------------------------------------
// CComBSTR: owns one BSTR (m_str, null when empty).
//
// Ordering and equality are ordinal over the whole BSTR length (embedded
// L'\0' characters count): code units compare as unsigned 16-bit values, and
// when one string is a prefix of the other the shorter one comes first. A null
// BSTR is equal to the empty string. This is a strict total order, so a
// CComBSTR can key std::map / std::set. Comparisons with a plain LPCOLESTR use
// that string up to its terminator (a null pointer again being empty).
class CComBSTR {
public:
    BSTR m_str = nullptr;

    CComBSTR() noexcept = default;
    CComBSTR(std::nullptr_t) noexcept {}

    // A string of nSize characters, copied from sz when given (sz must hold
    // that many), otherwise zero-filled.
    explicit CComBSTR(int nSize) {
        if (nSize < 0) AtlThrow(E_INVALIDARG);
        m_str = AllocLen(nullptr, static_cast<UINT>(nSize));
        if (m_str) std::memset(m_str, 0, static_cast<size_t>(nSize) * sizeof(OLECHAR));
    }
    CComBSTR(int nSize, LPCOLESTR sz) {
        if (nSize < 0) AtlThrow(E_INVALIDARG);
        m_str = AllocLen(sz, static_cast<UINT>(nSize));
        if (!sz && m_str) std::memset(m_str, 0, static_cast<size_t>(nSize) * sizeof(OLECHAR));
    }
    CComBSTR(LPCOLESTR psz) {
        if (psz) m_str = AllocLen(psz, static_cast<UINT>(std::wcslen(psz)));
    }
    CComBSTR(LPCSTR psz) { m_str = FromAnsi(psz, psz ? -1 : 0); }
    CComBSTR(int nSize, LPCSTR sz) {
        if (nSize < 0) AtlThrow(E_INVALIDARG);
        m_str = FromAnsi(sz, nSize);
    }
    CComBSTR(REFGUID guid) {
        OLECHAR buf[64] = {};
        ::StringFromGUID2(guid, buf, 64);
        m_str = AllocLen(buf, static_cast<UINT>(std::wcslen(buf)));
    }
    CComBSTR(const CComBSTR& src) { m_str = src.Copy(); }
    CComBSTR(CComBSTR&& src) noexcept : m_str(src.m_str) { src.m_str = nullptr; }

    ~CComBSTR() { ::SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& src) {
        if (this != std::addressof(src)) {
            BSTR copy = src.Copy();
            ::SysFreeString(m_str);
            m_str = copy;
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& src) noexcept {
        if (this != std::addressof(src)) {
            ::SysFreeString(m_str);
            m_str = src.m_str;
            src.m_str = nullptr;
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR psz) {
        if (psz != m_str) {
            BSTR copy = psz ? AllocLen(psz, static_cast<UINT>(std::wcslen(psz))) : nullptr;
            ::SysFreeString(m_str);
            m_str = copy;
        }
        return *this;
    }
    CComBSTR& operator=(LPCSTR psz) {
        BSTR copy = FromAnsi(psz, psz ? -1 : 0);
        ::SysFreeString(m_str);
        m_str = copy;
        return *this;
    }
    CComBSTR& operator=(std::nullptr_t) noexcept {
        Empty();
        return *this;
    }

    unsigned int Length() const noexcept { return ::SysStringLen(m_str); }
    unsigned int ByteLength() const noexcept { return ::SysStringByteLen(m_str); }
    bool IsEmpty() const noexcept { return Length() == 0; }

    operator BSTR() const noexcept { return m_str; }

    // The address of m_str, for out parameters. The current string is kept
    // (some callers pass it in and out), so pass an empty CComBSTR to a
    // callee that overwrites it, or the old string leaks.
    BSTR* operator&() noexcept { return &m_str; }

    bool operator!() const noexcept { return m_str == nullptr; }

    void Empty() noexcept {
        ::SysFreeString(m_str);
        m_str = nullptr;
    }
    void Attach(BSTR src) noexcept {
        if (src != m_str) {
            ::SysFreeString(m_str);
            m_str = src;
        }
    }
    BSTR Detach() noexcept {
        BSTR s = m_str;
        m_str = nullptr;
        return s;
    }

    // A new BSTR with the same contents (embedded nulls included); null when
    // this one is null.
    BSTR Copy() const {
        if (!m_str) return nullptr;
        return AllocByteLen(reinterpret_cast<const char*>(m_str), ::SysStringByteLen(m_str));
    }
    HRESULT CopyTo(BSTR* pbstr) const noexcept {
        if (!pbstr) return E_POINTER;
        *pbstr = nullptr;
        if (!m_str) return S_OK;
        *pbstr = ::SysAllocStringByteLen(reinterpret_cast<const char*>(m_str),
                                         ::SysStringByteLen(m_str));
        return *pbstr ? S_OK : E_OUTOFMEMORY;
    }
    // Fills an uninitialised VARIANT with a copy as VT_BSTR.
    HRESULT CopyTo(VARIANT* pvar) const noexcept {
        if (!pvar) return E_POINTER;
        BSTR copy = nullptr;
        const HRESULT hr = CopyTo(&copy);
        if (FAILED(hr)) return hr;
        pvar->vt = VT_BSTR;
        pvar->bstrVal = copy;
        return S_OK;
    }

    HRESULT Append(LPCOLESTR psz, int nLen) noexcept {
        if (nLen < 0) return E_INVALIDARG;
        if (nLen == 0) return S_OK;
        if (!psz) return E_INVALIDARG;
        const UINT old = Length();
        if (static_cast<UINT>(nLen) > 0x7FFFFFF0u / sizeof(OLECHAR) - old) return E_OUTOFMEMORY;
        BSTR grown = ::SysAllocStringLen(nullptr, old + static_cast<UINT>(nLen));
        if (!grown) return E_OUTOFMEMORY;
        if (old) std::memcpy(grown, m_str, old * sizeof(OLECHAR));
        std::memmove(grown + old, psz, static_cast<size_t>(nLen) * sizeof(OLECHAR));
        grown[old + static_cast<UINT>(nLen)] = L'\0';
        ::SysFreeString(m_str);
        m_str = grown;
        return S_OK;
    }
    HRESULT Append(LPCOLESTR psz) noexcept {
        return psz ? Append(psz, static_cast<int>(std::wcslen(psz))) : S_OK;
    }
    HRESULT Append(const CComBSTR& src) noexcept {
        // Copy first: src may be *this.
        if (!src.m_str) return S_OK;
        if (std::addressof(src) == this) {
            CComBSTR tmp;
            tmp.m_str = ::SysAllocStringLen(src.m_str, src.Length());
            if (!tmp.m_str) return E_OUTOFMEMORY;
            return Append(tmp.m_str, static_cast<int>(tmp.Length()));
        }
        return Append(src.m_str, static_cast<int>(src.Length()));
    }
    HRESULT Append(OLECHAR ch) noexcept { return Append(&ch, 1); }
    HRESULT Append(char ch) noexcept {
        const char s[2] = {ch, '\0'};
        return Append(s);
    }
    HRESULT Append(LPCSTR psz) noexcept {
        if (!psz || !*psz) return S_OK;
        const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
        if (n <= 0) return AtlHresultFromLastError();
        BSTR w = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
        if (!w) return E_OUTOFMEMORY;
        ::MultiByteToWideChar(CP_ACP, 0, psz, -1, w, n);
        const HRESULT hr = Append(w, n - 1);
        ::SysFreeString(w);
        return hr;
    }
    HRESULT AppendBSTR(BSTR p) noexcept {
        return p ? Append(p, static_cast<int>(::SysStringLen(p))) : S_OK;
    }

    CComBSTR& operator+=(const CComBSTR& src) { return Checked(Append(src)); }
    CComBSTR& operator+=(LPCOLESTR psz) { return Checked(Append(psz)); }
    CComBSTR& operator+=(OLECHAR ch) { return Checked(Append(ch)); }

    HRESULT ToLower() noexcept {
        if (m_str) ::CharLowerBuffW(m_str, Length());
        return S_OK;
    }
    HRESULT ToUpper() noexcept {
        if (m_str) ::CharUpperBuffW(m_str, Length());
        return S_OK;
    }

    // Loads a string resource; false (and empty) when it does not exist.
    bool LoadString(HINSTANCE hInst, UINT nID) {
        Empty();
        const wchar_t* res = nullptr;
        const int n = ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&res), 0);
        if (n <= 0 || !res) return false;
        m_str = AllocLen(res, static_cast<UINT>(n));
        return true;
    }

    // Ordinal three-way comparison (see the class comment).
    static int Compare(BSTR a, BSTR b) noexcept {
        return CompareRange(a, ::SysStringLen(a), b, ::SysStringLen(b));
    }
    static int CompareRange(const OLECHAR* a, size_t la, const OLECHAR* b, size_t lb) noexcept {
        const size_t n = la < lb ? la : lb;
        for (size_t i = 0; i < n; ++i) {
            const unsigned ca = static_cast<unsigned short>(a[i]);
            const unsigned cb = static_cast<unsigned short>(b[i]);
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return la == lb ? 0 : (la < lb ? -1 : 1);
    }

    int CompareTo(const CComBSTR& other) const noexcept { return Compare(m_str, other.m_str); }
    int CompareTo(LPCOLESTR psz) const noexcept {
        return CompareRange(m_str, Length(), psz, psz ? std::wcslen(psz) : 0);
    }

    bool operator==(const CComBSTR& o) const noexcept { return CompareTo(o) == 0; }
    bool operator!=(const CComBSTR& o) const noexcept { return CompareTo(o) != 0; }
    bool operator<(const CComBSTR& o) const noexcept { return CompareTo(o) < 0; }
    bool operator>(const CComBSTR& o) const noexcept { return CompareTo(o) > 0; }
    bool operator<=(const CComBSTR& o) const noexcept { return CompareTo(o) <= 0; }
    bool operator>=(const CComBSTR& o) const noexcept { return CompareTo(o) >= 0; }

    bool operator==(LPCOLESTR psz) const noexcept { return CompareTo(psz) == 0; }
    bool operator!=(LPCOLESTR psz) const noexcept { return CompareTo(psz) != 0; }
    bool operator<(LPCOLESTR psz) const noexcept { return CompareTo(psz) < 0; }
    bool operator>(LPCOLESTR psz) const noexcept { return CompareTo(psz) > 0; }
    bool operator==(LPOLESTR psz) const noexcept { return CompareTo(psz) == 0; }
    bool operator!=(LPOLESTR psz) const noexcept { return CompareTo(psz) != 0; }
    bool operator==(std::nullptr_t) const noexcept { return m_str == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return m_str != nullptr; }

private:
    // SysAllocStringLen that throws E_OUTOFMEMORY instead of answering null.
    static BSTR AllocLen(const OLECHAR* src, UINT len) {
        BSTR s = ::SysAllocStringLen(src, len);
        if (!s) AtlThrow(E_OUTOFMEMORY);
        return s;
    }
    static BSTR AllocByteLen(const char* src, UINT len) {
        BSTR s = ::SysAllocStringByteLen(src, len);
        if (!s) AtlThrow(E_OUTOFMEMORY);
        return s;
    }
    // Converts `len` bytes (-1: up to the terminator) through the ANSI code
    // page; a null source gives a null BSTR.
    static BSTR FromAnsi(const char* src, int len) {
        if (!src) return len > 0 ? AllocZeroed(static_cast<UINT>(len)) : nullptr;
        if (len == 0) return AllocLen(L"", 0);
        const int n = ::MultiByteToWideChar(CP_ACP, 0, src, len, nullptr, 0);
        if (n <= 0) AtlThrowLastWin32();
        const UINT chars = static_cast<UINT>(len < 0 ? n - 1 : n);
        BSTR s = AllocLen(nullptr, chars);
        ::MultiByteToWideChar(CP_ACP, 0, src, len, s, n);
        s[chars] = L'\0';
        return s;
    }
    static BSTR AllocZeroed(UINT len) {
        BSTR s = AllocLen(nullptr, len);
        std::memset(s, 0, len * sizeof(OLECHAR));
        return s;
    }
    CComBSTR& Checked(HRESULT hr) {
        if (FAILED(hr)) AtlThrow(hr);
        return *this;
    }
};

inline bool operator==(LPCOLESTR a, const CComBSTR& b) noexcept { return b == a; }
inline bool operator!=(LPCOLESTR a, const CComBSTR& b) noexcept { return b != a; }


// ---------------------------------------------------------------------------
// Critical sections

// A Win32 critical section with explicit Init/Term (ATL's manual form).
class CComCriticalSection {
public:
    CComCriticalSection() noexcept { std::memset(&m_sec, 0, sizeof(m_sec)); }
    CComCriticalSection(const CComCriticalSection&) = delete;
    CComCriticalSection& operator=(const CComCriticalSection&) = delete;

    HRESULT Init() noexcept {
        ::InitializeCriticalSection(&m_sec);
        m_initialized = true;
        return S_OK;
    }
    HRESULT Term() noexcept {
        if (m_initialized) ::DeleteCriticalSection(&m_sec);
        m_initialized = false;
        return S_OK;
    }
    HRESULT Lock() noexcept {
        ::EnterCriticalSection(&m_sec);
        return S_OK;
    }
    HRESULT Unlock() noexcept {
        ::LeaveCriticalSection(&m_sec);
        return S_OK;
    }

    CRITICAL_SECTION m_sec;

private:
    bool m_initialized = false;
};

// Initialised on construction, deleted on destruction.
class CComAutoCriticalSection : public CComCriticalSection {
public:
    CComAutoCriticalSection() noexcept { Init(); }
    ~CComAutoCriticalSection() { Term(); }
};

// A lock that does nothing, for objects used on one thread only.
class CComFakeCriticalSection {
public:
    HRESULT Init() noexcept { return S_OK; }
    HRESULT Term() noexcept { return S_OK; }
    HRESULT Lock() noexcept { return S_OK; }
    HRESULT Unlock() noexcept { return S_OK; }
};

// Scoped lock over any of the critical sections above.
template <class TLock>
class CComCritSecLock {
public:
    explicit CComCritSecLock(TLock& cs, bool bInitialLock = true) : m_cs(cs) {
        if (bInitialLock) Lock();
    }
    ~CComCritSecLock() {
        if (m_locked) Unlock();
    }
    CComCritSecLock(const CComCritSecLock&) = delete;
    CComCritSecLock& operator=(const CComCritSecLock&) = delete;

    HRESULT Lock() {
        if (m_locked) return S_OK;
        const HRESULT hr = m_cs.Lock();
        if (FAILED(hr)) return hr;
        m_locked = true;
        return S_OK;
    }
    void Unlock() {
        if (!m_locked) return;
        m_cs.Unlock();
        m_locked = false;
    }

private:
    TLock& m_cs;
    bool m_locked = false;
};

// The lock that guards one-time initialisation of class-wide static data
// (shared cursors, registered classes). One per module.
inline CComAutoCriticalSection& AtlStaticDataLock() {
    static CComAutoCriticalSection lock;
    return lock;
}

class CStaticDataInitCriticalSectionLock {
public:
    CStaticDataInitCriticalSectionLock() = default;
    ~CStaticDataInitCriticalSectionLock() { Unlock(); }
    CStaticDataInitCriticalSectionLock(const CStaticDataInitCriticalSectionLock&) = delete;
    CStaticDataInitCriticalSectionLock& operator=(const CStaticDataInitCriticalSectionLock&) = delete;

    HRESULT Lock() {
        if (!m_locked) {
            AtlStaticDataLock().Lock();
            m_locked = true;
        }
        return S_OK;
    }
    void Unlock() {
        if (m_locked) {
            AtlStaticDataLock().Unlock();
            m_locked = false;
        }
    }

private:
    bool m_locked = false;
};

// ---------------------------------------------------------------------------
// Module objects

}  // namespace ATL

// The module that the code using these headers is linked into (every module
// links the layer statically, so this names the DLL or EXE itself).
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ATL {

inline HINSTANCE AtlCurrentModule() noexcept { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// Module and resource instance of the current module. The getters also
// answer correctly before the object's own initialisation has run (for
// static objects of other translation units).
class CAtlBaseModule {
public:
    HINSTANCE m_hInst = AtlCurrentModule();
    HINSTANCE m_hInstResource = AtlCurrentModule();

    HINSTANCE GetModuleInstance() const noexcept { return m_hInst ? m_hInst : AtlCurrentModule(); }
    HINSTANCE GetResourceInstance() const noexcept {
        return m_hInstResource ? m_hInstResource : GetModuleInstance();
    }
    HINSTANCE SetResourceInstance(HINSTANCE h) noexcept {
        HINSTANCE old = m_hInstResource;
        m_hInstResource = h ? h : m_hInst;
        return old;
    }
};

inline CAtlBaseModule _AtlBaseModule;

class CAtlModule;
inline CAtlModule* _pAtlModule = nullptr;

// The module's lock count (outstanding objects and server locks). The first
// module object constructed in a module becomes _pAtlModule.
class CAtlModule {
public:
    CAtlModule() noexcept {
        m_csStaticDataInitAndTypeInfo.Init();
        if (!_pAtlModule) _pAtlModule = this;
    }
    virtual ~CAtlModule() {
        if (_pAtlModule == this) _pAtlModule = nullptr;
        m_csStaticDataInitAndTypeInfo.Term();
    }
    CAtlModule(const CAtlModule&) = delete;
    CAtlModule& operator=(const CAtlModule&) = delete;

    virtual LONG Lock() noexcept { return ::InterlockedIncrement(&m_nLockCnt); }
    virtual LONG Unlock() noexcept { return ::InterlockedDecrement(&m_nLockCnt); }
    virtual LONG GetLockCount() noexcept { return m_nLockCnt; }

    LONG m_nLockCnt = 0;
    CComCriticalSection m_csStaticDataInitAndTypeInfo;
};

template <class T>
class CAtlModuleT : public CAtlModule {};

// A DLL's module object: the DLL may unload once nothing holds a lock.
template <class T>
class CAtlDllModuleT : public CAtlModuleT<T> {
public:
    BOOL DllMain(DWORD /*reason*/, LPVOID /*reserved*/) noexcept { return TRUE; }
    HRESULT DllCanUnloadNow() noexcept { return this->GetLockCount() == 0 ? S_OK : S_FALSE; }
};

struct _ATL_OBJMAP_ENTRY;

// The classic module object: instance handles plus the lock count. Init and
// Term take an object map for source compatibility; it is not used.
class CComModule : public CAtlModuleT<CComModule> {
public:
    HRESULT Init(_ATL_OBJMAP_ENTRY* /*pObjMap*/, HINSTANCE hInstance,
                 const GUID* pLibID = nullptr) noexcept {
        m_hInst = hInstance ? hInstance : AtlCurrentModule();
        m_hInstResource = m_hInst;
        m_hInstTypeLib = m_hInst;
        if (pLibID) m_libid = *pLibID;
        return S_OK;
    }
    void Term() noexcept {}

    HINSTANCE GetModuleInstance() const noexcept { return m_hInst; }
    HINSTANCE GetResourceInstance() const noexcept { return m_hInstResource; }
    HINSTANCE GetTypeLibInstance() const noexcept { return m_hInstTypeLib; }
    HINSTANCE SetResourceInstance(HINSTANCE h) noexcept {
        HINSTANCE old = m_hInstResource;
        m_hInstResource = h ? h : m_hInst;
        return old;
    }

    HINSTANCE m_hInst = AtlCurrentModule();
    HINSTANCE m_hInstResource = AtlCurrentModule();
    HINSTANCE m_hInstTypeLib = AtlCurrentModule();
    GUID m_libid = GUID_NULL;
};

// Resource/string-or-ID argument: a string pointer or MAKEINTRESOURCE(id).
class _U_STRINGorID {
public:
    _U_STRINGorID(LPCTSTR lpString) noexcept : m_lpstr(lpString) {}
    _U_STRINGorID(UINT nID) noexcept : m_lpstr(MAKEINTRESOURCE(nID)) {}
    LPCTSTR m_lpstr;
};

// ---------------------------------------------------------------------------
// COM interface pointers

// Owns one reference to an interface pointer `p` (null when empty).
template <class T>
class CComPtr {
public:
    T* p = nullptr;

    CComPtr() noexcept = default;
    CComPtr(std::nullptr_t) noexcept {}
    CComPtr(T* lp) noexcept : p(lp) {
        if (p) p->AddRef();
    }
    CComPtr(const CComPtr& lp) noexcept : p(lp.p) {
        if (p) p->AddRef();
    }
    CComPtr(CComPtr&& lp) noexcept : p(lp.p) { lp.p = nullptr; }
    ~CComPtr() {
        if (p) p->Release();
    }

    CComPtr& operator=(T* lp) noexcept {
        Assign(lp);
        return *this;
    }
    CComPtr& operator=(const CComPtr& lp) noexcept {
        Assign(lp.p);
        return *this;
    }
    CComPtr& operator=(CComPtr&& lp) noexcept {
        if (this != std::addressof(lp)) {
            T* old = p;
            p = lp.p;
            lp.p = nullptr;
            if (old) old->Release();
        }
        return *this;
    }
    CComPtr& operator=(std::nullptr_t) noexcept {
        Release();
        return *this;
    }
    // Assignment from a pointer to another interface queries for T.
    template <class Q>
    CComPtr& operator=(const CComPtr<Q>& lp) {
        if (static_cast<void*>(lp.p) != static_cast<void*>(p)) {
            T* q = nullptr;
            if (lp.p) lp.p->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&q));
            Release();
            p = q;
        }
        return *this;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    T* operator->() const noexcept { return p; }
    // The address of p, for out parameters: pass an empty CComPtr, or the
    // reference it holds leaks when the callee overwrites it.
    T** operator&() noexcept { return &p; }
    bool operator!() const noexcept { return p == nullptr; }
    bool operator==(T* pT) const noexcept { return p == pT; }
    bool operator!=(T* pT) const noexcept { return p != pT; }
    bool operator==(std::nullptr_t) const noexcept { return p == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return p != nullptr; }
    bool operator<(T* pT) const noexcept { return p < pT; }

    void Release() noexcept {
        T* old = p;
        p = nullptr;
        if (old) old->Release();
    }
    void Attach(T* p2) noexcept {
        if (p != p2) {
            T* old = p;
            p = p2;
            if (old) old->Release();
        } else if (p2) {
            // Attaching the pointer already held: the extra reference it
            // brings is dropped so that the count stays balanced.
            p2->Release();
        }
    }
    T* Detach() noexcept {
        T* old = p;
        p = nullptr;
        return old;
    }
    HRESULT CopyTo(T** ppT) const noexcept {
        if (!ppT) return E_POINTER;
        *ppT = p;
        if (p) p->AddRef();
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) const noexcept {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        if (!p) return E_POINTER;
        return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
    }
    // True when both pointers belong to the same COM object (IUnknown identity).
    bool IsEqualObject(IUnknown* pOther) const noexcept {
        if (!p && !pOther) return true;
        if (!p || !pOther) return false;
        IUnknown* a = nullptr;
        IUnknown* b = nullptr;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        pOther->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        const bool same = a && a == b;
        if (a) a->Release();
        if (b) b->Release();
        return same;
    }
    HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter = nullptr,
                             DWORD dwClsContext = CLSCTX_ALL) noexcept {
        if (p) return E_UNEXPECTED;
        return ::CoCreateInstance(rclsid, pUnkOuter, dwClsContext, __uuidof(T),
                                  reinterpret_cast<void**>(&p));
    }
    HRESULT CoCreateInstance(LPCOLESTR szProgID, LPUNKNOWN pUnkOuter = nullptr,
                             DWORD dwClsContext = CLSCTX_ALL) noexcept {
        CLSID clsid;
        const HRESULT hr = ::CLSIDFromProgID(szProgID, &clsid);
        return FAILED(hr) ? hr : CoCreateInstance(clsid, pUnkOuter, dwClsContext);
    }

private:
    void Assign(T* lp) noexcept {
        if (lp) lp->AddRef();
        T* old = p;
        p = lp;
        if (old) old->Release();
    }
};

// A CComPtr that is filled by QueryInterface from any interface pointer. The
// IID is `*piid`, or __uuidof(T) when piid is left out.
template <class T, const IID* piid = &__uuidof(T)>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(std::nullptr_t) noexcept {}
    CComQIPtr(T* lp) noexcept : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& lp) noexcept : CComPtr<T>(lp.p) {}
    CComQIPtr(CComQIPtr&& lp) noexcept : CComPtr<T>(std::move(lp)) {}
    CComQIPtr(IUnknown* lp) noexcept { Query(lp); }
    template <class Q, typename = typename std::enable_if<!std::is_same<Q, T>::value>::type>
    CComQIPtr(const CComPtr<Q>& lp) noexcept {
        Query(lp.p);
    }

    CComQIPtr& operator=(T* lp) noexcept {
        CComPtr<T>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& lp) noexcept {
        CComPtr<T>::operator=(lp.p);
        return *this;
    }
    CComQIPtr& operator=(CComQIPtr&& lp) noexcept {
        CComPtr<T>::operator=(std::move(lp));
        return *this;
    }
    CComQIPtr& operator=(IUnknown* lp) noexcept {
        T* q = nullptr;
        if (lp) lp->QueryInterface(*piid, reinterpret_cast<void**>(&q));
        this->Release();
        this->p = q;
        return *this;
    }
    CComQIPtr& operator=(std::nullptr_t) noexcept {
        this->Release();
        return *this;
    }

private:
    template <class Q>
    void Query(Q* lp) noexcept {
        if (lp) lp->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
    }
};

// IUnknown has nothing to query for: the pointer is simply kept.
template <const IID* piid>
class CComQIPtr<IUnknown, piid> : public CComPtr<IUnknown> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(std::nullptr_t) noexcept {}
    CComQIPtr(IUnknown* lp) noexcept : CComPtr<IUnknown>(lp) {}
    CComQIPtr(const CComQIPtr& lp) noexcept : CComPtr<IUnknown>(lp.p) {}
    CComQIPtr& operator=(IUnknown* lp) noexcept {
        CComPtr<IUnknown>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& lp) noexcept {
        CComPtr<IUnknown>::operator=(lp.p);
        return *this;
    }
};

// ---------------------------------------------------------------------------
// CComVariant: a VARIANT that owns its contents and clears them on
// destruction. Copies that fail (out of memory) throw CAtlException.
class CComVariant : public tagVARIANT {
public:
    CComVariant() noexcept { ::VariantInit(this); }
    ~CComVariant() { ::VariantClear(this); }

    CComVariant(const VARIANT& src) {
        ::VariantInit(this);
        Throw(::VariantCopy(this, const_cast<VARIANT*>(&src)));
    }
    CComVariant(const CComVariant& src) : CComVariant(static_cast<const VARIANT&>(src)) {}
    CComVariant(CComVariant&& src) noexcept {
        std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&src), sizeof(VARIANT));
        ::VariantInit(&src);
    }
    CComVariant(LPCOLESTR psz) { InitBstr(psz ? psz : L"", psz ? std::wcslen(psz) : 0); }
    CComVariant(LPCSTR psz) {
        ::VariantInit(this);
        CComBSTR b(psz ? psz : "");
        vt = VT_BSTR;
        bstrVal = b.Detach();
    }
    CComVariant(const CComBSTR& b) { InitBstr(b.m_str ? b.m_str : L"", b.Length()); }
    CComVariant(bool b) noexcept {
        ::VariantInit(this);
        vt = VT_BOOL;
        boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // An int is VT_I4 unless vtSrc asks for VT_INT.
    CComVariant(int n, VARTYPE vtSrc = VT_I4) noexcept {
        ::VariantInit(this);
        if (vtSrc == VT_INT) {
            vt = VT_INT;
            intVal = n;
        } else {
            vt = VT_I4;
            lVal = n;
        }
    }
    CComVariant(BYTE n) noexcept { Set(VT_UI1, &VARIANT::bVal, n); }
    CComVariant(char n) noexcept { Set(VT_I1, &VARIANT::cVal, static_cast<CHAR>(n)); }
    CComVariant(short n) noexcept { Set(VT_I2, &VARIANT::iVal, n); }
    CComVariant(unsigned short n) noexcept { Set(VT_UI2, &VARIANT::uiVal, n); }
    // A long is VT_I4 unless vtSrc asks for VT_ERROR (an SCODE).
    CComVariant(long n, VARTYPE vtSrc = VT_I4) noexcept {
        ::VariantInit(this);
        if (vtSrc == VT_ERROR) {
            vt = VT_ERROR;
            scode = n;
        } else {
            vt = VT_I4;
            lVal = n;
        }
    }
    CComVariant(unsigned int n, VARTYPE vtSrc = VT_UI4) noexcept {
        ::VariantInit(this);
        if (vtSrc == VT_UINT) {
            vt = VT_UINT;
            uintVal = n;
        } else {
            vt = VT_UI4;
            ulVal = n;
        }
    }
    CComVariant(unsigned long n) noexcept { Set(VT_UI4, &VARIANT::ulVal, static_cast<ULONG>(n)); }
    CComVariant(LONGLONG n) noexcept { Set(VT_I8, &VARIANT::llVal, n); }
    CComVariant(ULONGLONG n) noexcept { Set(VT_UI8, &VARIANT::ullVal, n); }
    CComVariant(float f) noexcept { Set(VT_R4, &VARIANT::fltVal, f); }
    // A double is VT_R8 unless vtSrc asks for VT_DATE.
    CComVariant(double d, VARTYPE vtSrc = VT_R8) noexcept {
        ::VariantInit(this);
        vt = vtSrc == VT_DATE ? VT_DATE : VT_R8;
        if (vt == VT_DATE) date = d;
        else dblVal = d;
    }
    CComVariant(CY cy) noexcept { Set(VT_CY, &VARIANT::cyVal, cy); }
    CComVariant(IDispatch* p) noexcept {
        ::VariantInit(this);
        vt = VT_DISPATCH;
        pdispVal = p;
        if (p) p->AddRef();
    }
    CComVariant(IUnknown* p) noexcept {
        ::VariantInit(this);
        vt = VT_UNKNOWN;
        punkVal = p;
        if (p) p->AddRef();
    }
    CComVariant(const SAFEARRAY* psa) {
        ::VariantInit(this);
        if (!psa) return;
        VARTYPE vtElem = VT_EMPTY;
        SAFEARRAY* copy = nullptr;
        Throw(::SafeArrayGetVartype(const_cast<SAFEARRAY*>(psa), &vtElem));
        Throw(::SafeArrayCopy(const_cast<SAFEARRAY*>(psa), &copy));
        vt = static_cast<VARTYPE>(VT_ARRAY | vtElem);
        parray = copy;
    }

    CComVariant& operator=(const CComVariant& src) {
        if (this != std::addressof(src)) Throw(Copy(&src));
        return *this;
    }
    CComVariant& operator=(CComVariant&& src) noexcept {
        if (this != std::addressof(src)) {
            ::VariantClear(this);
            std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&src), sizeof(VARIANT));
            ::VariantInit(&src);
        }
        return *this;
    }
    CComVariant& operator=(const VARIANT& src) {
        if (static_cast<const VARIANT*>(this) != &src) Throw(Copy(&src));
        return *this;
    }
    template <class V>
    CComVariant& operator=(const V& value) {
        CComVariant tmp(value);
        return *this = std::move(tmp);
    }

    HRESULT Clear() noexcept { return ::VariantClear(this); }

    // Replaces the contents with a copy of *pSrc. On failure the variant
    // holds VT_ERROR with the failing HRESULT.
    HRESULT Copy(const VARIANT* pSrc) noexcept {
        if (!pSrc) return E_POINTER;
        if (pSrc == static_cast<const VARIANT*>(this)) return S_OK;
        const HRESULT hr = ::VariantCopy(this, const_cast<VARIANT*>(pSrc));
        if (FAILED(hr)) {
            ::VariantClear(this);
            vt = VT_ERROR;
            scode = hr;
        }
        return hr;
    }
    // Copies a VT_BSTR value into *pstrDest; DISP_E_TYPEMISMATCH otherwise.
    HRESULT CopyTo(BSTR* pstrDest) const noexcept {
        if (!pstrDest) return E_POINTER;
        *pstrDest = nullptr;
        if (vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        *pstrDest = ::SysAllocStringByteLen(reinterpret_cast<const char*>(bstrVal),
                                            ::SysStringByteLen(bstrVal));
        return (*pstrDest || !bstrVal) ? S_OK : E_OUTOFMEMORY;
    }
    // Takes over *pSrc (which is left VT_EMPTY).
    HRESULT Attach(VARIANT* pSrc) noexcept {
        if (!pSrc) return E_INVALIDARG;
        if (pSrc == static_cast<VARIANT*>(this)) return S_OK;
        const HRESULT hr = ::VariantClear(this);
        if (FAILED(hr)) return hr;
        std::memcpy(static_cast<VARIANT*>(this), pSrc, sizeof(VARIANT));
        pSrc->vt = VT_EMPTY;
        return S_OK;
    }
    // Moves the contents into *pDest (cleared first); this one is left VT_EMPTY.
    HRESULT Detach(VARIANT* pDest) noexcept {
        if (!pDest) return E_POINTER;
        if (pDest == static_cast<VARIANT*>(this)) return S_OK;
        const HRESULT hr = ::VariantClear(pDest);
        if (FAILED(hr)) return hr;
        std::memcpy(pDest, static_cast<VARIANT*>(this), sizeof(VARIANT));
        vt = VT_EMPTY;
        return S_OK;
    }
    // Converts in place (pSrc null) or from *pSrc into this variant.
    HRESULT ChangeType(VARTYPE vtNew, const VARIANT* pSrc = nullptr) noexcept {
        VARIANT* src = const_cast<VARIANT*>(pSrc ? pSrc : static_cast<const VARIANT*>(this));
        return ::VariantChangeType(this, src, 0, vtNew);
    }

    // Equal when the types agree and the values compare equal (VarCmp);
    // interface pointers compare by address, VT_EMPTY and VT_NULL by type.
    bool operator==(const VARIANT& o) const noexcept {
        if (static_cast<const VARIANT*>(this) == &o) return true;
        if (vt != o.vt) return false;
        switch (vt) {
        case VT_EMPTY:
        case VT_NULL: return true;
        case VT_UNKNOWN:
        case VT_DISPATCH: return punkVal == o.punkVal;
        case VT_BSTR:
            return CComBSTR::Compare(bstrVal, o.bstrVal) == 0;
        default: break;
        }
        return Cmp(o) == static_cast<HRESULT>(VARCMP_EQ);
    }
    bool operator!=(const VARIANT& o) const noexcept { return !(*this == o); }
    bool operator<(const VARIANT& o) const noexcept {
        return Cmp(o) == static_cast<HRESULT>(VARCMP_LT);
    }
    bool operator>(const VARIANT& o) const noexcept {
        return Cmp(o) == static_cast<HRESULT>(VARCMP_GT);
    }

private:
    template <class M, class V>
    void Set(VARTYPE t, M VARIANT::*member, V value) noexcept {
        ::VariantInit(this);
        vt = t;
        this->*member = value;
    }
    void InitBstr(const OLECHAR* s, size_t len) {
        ::VariantInit(this);
        BSTR b = ::SysAllocStringLen(s, static_cast<UINT>(len));
        if (!b) {
            vt = VT_ERROR;
            scode = E_OUTOFMEMORY;
            AtlThrow(E_OUTOFMEMORY);
        }
        vt = VT_BSTR;
        bstrVal = b;
    }
    HRESULT Cmp(const VARIANT& o) const noexcept {
        return ::VarCmp(const_cast<VARIANT*>(static_cast<const VARIANT*>(this)),
                        const_cast<VARIANT*>(&o), LOCALE_USER_DEFAULT, 0);
    }
    static void Throw(HRESULT hr) {
        if (FAILED(hr)) AtlThrow(hr);
    }
};

// ---------------------------------------------------------------------------
// Diagnostics macros used by ATL-style code. Assertions compile away.
#ifndef ATLASSERT
#define ATLASSERT(expr) ((void)0)
#endif
#ifndef ATLVERIFY
#define ATLVERIFY(expr) ((void)(expr))
#endif
#ifndef ATLTRACE
#define ATLTRACE(...) ((void)0)
#endif
#ifndef ATL_NO_VTABLE
#define ATL_NO_VTABLE
#endif

}  // namespace ATL

using namespace ATL;
