// ATL-like strings: CStringW (CString) over UTF-16 and CStringA over 8-bit
// text in the thread's ANSI code page, plus the CW2A/CA2W conversion helpers.
//
// A string is one pointer to its characters; a header with the length and
// the capacity sits in front of them. Storage comes from the C run time's
// malloc, which every module shares, so a string may be created in one module
// and destroyed in another. Copies are deep (no reference counting). The text
// is always terminated, but may hold embedded L'\0' characters; GetLength
// counts them and comparisons between two strings are ordinal over the whole
// length (code units as unsigned values, a prefix sorting first).
//
// Failures throw ATL::CAtlException: E_OUTOFMEMORY when memory runs out,
// E_INVALIDARG for an out-of-range index passed to GetAt/SetAt/operator[] or
// a null format string.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <cwchar>
#include <cwctype>
#include <utility>

#include "atl/atlbase.h"

namespace ATL {

namespace strdetail {

template <class Ch>
struct Ops;

template <>
struct Ops<wchar_t> {
    using Other = char;
    static constexpr wchar_t kEmpty[1] = {L'\0'};
    static int Len(const wchar_t* s) noexcept { return static_cast<int>(std::wcslen(s)); }
    static bool IsSpace(wchar_t c) noexcept { return std::iswspace(c) != 0; }
    static void Lower(wchar_t* s, int n) noexcept { if (n > 0) ::CharLowerBuffW(s, static_cast<DWORD>(n)); }
    static void Upper(wchar_t* s, int n) noexcept { if (n > 0) ::CharUpperBuffW(s, static_cast<DWORD>(n)); }
    static unsigned Fold(wchar_t c) noexcept {
        ::CharLowerBuffW(&c, 1);
        return static_cast<unsigned short>(c);
    }
    static unsigned Unit(wchar_t c) noexcept { return static_cast<unsigned short>(c); }
    // Microsoft printf semantics: %s is a wide string, %S / %hs an 8-bit one.
    static int Count(const wchar_t* fmt, va_list a) noexcept { return _vscwprintf(fmt, a); }
    static int Print(wchar_t* buf, size_t n, const wchar_t* fmt, va_list a) noexcept {
        return _vsnwprintf(buf, n, fmt, a);
    }
    static int Collate(const wchar_t* a, int la, const wchar_t* b, int lb, DWORD flags) noexcept {
        return ::CompareStringW(LOCALE_USER_DEFAULT, flags, a, la, b, lb) - CSTR_EQUAL;
    }
    // Characters needed for `n` units of the other width (n >= 0).
    static int Convert(const char* src, int n, wchar_t* dst, int cap, UINT cp) noexcept {
        if (n == 0) return 0;
        return ::MultiByteToWideChar(cp, 0, src, n, dst, cap);
    }
};

template <>
struct Ops<char> {
    using Other = wchar_t;
    static constexpr char kEmpty[1] = {'\0'};
    static int Len(const char* s) noexcept { return static_cast<int>(std::strlen(s)); }
    static bool IsSpace(char c) noexcept { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static void Lower(char* s, int n) noexcept { if (n > 0) ::CharLowerBuffA(s, static_cast<DWORD>(n)); }
    static void Upper(char* s, int n) noexcept { if (n > 0) ::CharUpperBuffA(s, static_cast<DWORD>(n)); }
    static unsigned Fold(char c) noexcept {
        ::CharLowerBuffA(&c, 1);
        return static_cast<unsigned char>(c);
    }
    static unsigned Unit(char c) noexcept { return static_cast<unsigned char>(c); }
    static int Count(const char* fmt, va_list a) noexcept { return _vscprintf(fmt, a); }
    static int Print(char* buf, size_t n, const char* fmt, va_list a) noexcept {
        return _vsnprintf(buf, n, fmt, a);
    }
    static int Collate(const char* a, int la, const char* b, int lb, DWORD flags) noexcept {
        return ::CompareStringA(LOCALE_USER_DEFAULT, flags, a, la, b, lb) - CSTR_EQUAL;
    }
    static int Convert(const wchar_t* src, int n, char* dst, int cap, UINT cp) noexcept {
        if (n == 0) return 0;
        return ::WideCharToMultiByte(cp, 0, src, n, dst, cap, nullptr, nullptr);
    }
};

}  // namespace strdetail

template <class Ch>
class CStringT {
    using Ops = strdetail::Ops<Ch>;

public:
    using XCHAR = Ch;
    using PXSTR = Ch*;
    using PCXSTR = const Ch*;
    using YCHAR = typename Ops::Other;
    using PYSTR = YCHAR*;
    using PCYSTR = const YCHAR*;

    // --- construction ------------------------------------------------------

    CStringT() noexcept = default;
    CStringT(const CStringT& src) { SetString(src.GetString(), src.GetLength()); }
    CStringT(CStringT&& src) noexcept : m_pszData(src.m_pszData) { src.m_pszData = nullptr; }
    // A null pointer gives an empty string; MAKEINTRESOURCE(id) loads string
    // resource `id` of the module.
    CStringT(PCXSTR psz) { AssignPointer(psz); }
    CStringT(PCXSTR pch, int nLength) {
        if (nLength < 0 || (!pch && nLength > 0)) AtlThrow(E_INVALIDARG);
        SetString(pch, nLength);
    }
    CStringT(PCYSTR psz) { AssignOther(psz, psz ? OtherLen(psz) : 0); }
    CStringT(PCYSTR pch, int nLength) {
        if (nLength < 0 || (!pch && nLength > 0)) AtlThrow(E_INVALIDARG);
        AssignOther(pch, nLength);
    }
    explicit CStringT(XCHAR ch, int nRepeat = 1) {
        if (nRepeat > 0) {
            Ch* buf = PrepareWrite(nRepeat);
            for (int i = 0; i < nRepeat; ++i) buf[i] = ch;
            SetLengthInternal(nRepeat);
        }
    }
    CStringT(const CStringT<YCHAR>& src) { AssignOther(src.GetString(), src.GetLength()); }
    // The whole BSTR of a _bstr_t (its length, not just up to a first null).
    CStringT(const _bstr_t& b) {
        const wchar_t* w = static_cast<const wchar_t*>(b);
        AssignWide(w, static_cast<int>(b.length()));
    }

    ~CStringT() { Free(); }

    CStringT& operator=(const CStringT& src) {
        if (this != &src) SetString(src.GetString(), src.GetLength());
        return *this;
    }
    CStringT& operator=(CStringT&& src) noexcept {
        if (this != &src) {
            Free();
            m_pszData = src.m_pszData;
            src.m_pszData = nullptr;
        }
        return *this;
    }
    CStringT& operator=(PCXSTR psz) {
        AssignPointer(psz);
        return *this;
    }
    CStringT& operator=(PCYSTR psz) {
        AssignOther(psz, psz ? OtherLen(psz) : 0);
        return *this;
    }
    CStringT& operator=(XCHAR ch) {
        SetString(&ch, 1);
        return *this;
    }
    CStringT& operator=(const CStringT<YCHAR>& src) {
        AssignOther(src.GetString(), src.GetLength());
        return *this;
    }
    CStringT& operator=(const _bstr_t& b) {
        AssignWide(static_cast<const wchar_t*>(b), static_cast<int>(b.length()));
        return *this;
    }

    // --- access ------------------------------------------------------------

    int GetLength() const noexcept { return m_pszData ? Hdr()->length : 0; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    int GetAllocLength() const noexcept { return m_pszData ? Hdr()->capacity : 0; }
    PCXSTR GetString() const noexcept { return m_pszData ? m_pszData : Ops::kEmpty; }
    operator PCXSTR() const noexcept { return GetString(); }

    void Empty() noexcept { Free(); }

    // Index 0..GetLength() (the last reads the terminator).
    XCHAR GetAt(int i) const {
        if (i < 0 || i > GetLength()) AtlThrow(E_INVALIDARG);
        return GetString()[i];
    }
    XCHAR operator[](int i) const { return GetAt(i); }
    void SetAt(int i, XCHAR ch) {
        if (i < 0 || i >= GetLength()) AtlThrow(E_INVALIDARG);
        m_pszData[i] = ch;
    }

    // --- buffer access -----------------------------------------------------

    // A writable buffer of at least nMinBufferLength characters plus the
    // terminator; the contents are kept. Call ReleaseBuffer when done.
    PXSTR GetBuffer(int nMinBufferLength) {
        if (nMinBufferLength < 0) AtlThrow(E_INVALIDARG);
        const int len = GetLength();
        return PrepareWriteKeep(nMinBufferLength > len ? nMinBufferLength : len);
    }
    PXSTR GetBuffer() { return GetBuffer(0); }
    // Sets the length after a write into the buffer: nNewLength, or up to the
    // first terminator when -1 (never past the buffer's end).
    void ReleaseBuffer(int nNewLength = -1) {
        if (!m_pszData) {
            if (nNewLength > 0) AtlThrow(E_INVALIDARG);
            return;
        }
        const int cap = Hdr()->capacity;
        if (nNewLength < 0) {
            int n = 0;
            while (n < cap && m_pszData[n] != 0) ++n;
            nNewLength = n;
        }
        if (nNewLength > cap) AtlThrow(E_INVALIDARG);
        SetLengthInternal(nNewLength);
    }
    PXSTR GetBufferSetLength(int nLength) {
        if (nLength < 0) AtlThrow(E_INVALIDARG);
        PXSTR buf = GetBuffer(nLength);
        SetLengthInternal(nLength);
        return buf;
    }
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }
    void Preallocate(int nLength) { GetBuffer(nLength); }
    void Truncate(int nNewLength) {
        if (nNewLength < 0) AtlThrow(E_INVALIDARG);
        if (nNewLength < GetLength()) SetLengthInternal(nNewLength);
    }
    void FreeExtra() {
        if (m_pszData && Hdr()->capacity > Hdr()->length) {
            CStringT tight(GetString(), GetLength());
            *this = std::move(tight);
        }
    }

    // --- assignment and appending ------------------------------------------

    void SetString(PCXSTR psz) { SetString(psz, psz ? Ops::Len(psz) : 0); }
    void SetString(PCXSTR pch, int nLength) {
        if (nLength < 0) AtlThrow(E_INVALIDARG);
        if (nLength == 0) {
            if (m_pszData) SetLengthInternal(0);
            return;
        }
        if (!pch) AtlThrow(E_INVALIDARG);
        if (m_pszData && nLength <= Hdr()->capacity) {
            std::memmove(m_pszData, pch, static_cast<size_t>(nLength) * sizeof(Ch));
            SetLengthInternal(nLength);
            return;
        }
        CStringT fresh;
        std::memcpy(fresh.PrepareWrite(nLength), pch, static_cast<size_t>(nLength) * sizeof(Ch));
        fresh.SetLengthInternal(nLength);
        *this = std::move(fresh);
    }

    void Append(PCXSTR psz) {
        if (psz) Append(psz, Ops::Len(psz));
    }
    void Append(PCXSTR pch, int nLength) {
        if (nLength < 0) AtlThrow(E_INVALIDARG);
        if (nLength == 0) return;
        if (!pch) AtlThrow(E_INVALIDARG);
        const int len = GetLength();
        if (nLength > kMaxLength - len) AtlThrow(E_OUTOFMEMORY);
        const int total = len + nLength;
        if (m_pszData && total <= Hdr()->capacity) {
            std::memmove(m_pszData + len, pch, static_cast<size_t>(nLength) * sizeof(Ch));
            SetLengthInternal(total);
            return;
        }
        // Grow into a fresh block; pch may point into the old one, which stays
        // alive until the copy is done.
        int cap = GetAllocLength() * 2;
        if (cap < total) cap = total;
        if (cap > kMaxLength) cap = kMaxLength;
        CStringT grown;
        Ch* buf = grown.PrepareWrite(cap);
        if (len) std::memcpy(buf, m_pszData, static_cast<size_t>(len) * sizeof(Ch));
        std::memcpy(buf + len, pch, static_cast<size_t>(nLength) * sizeof(Ch));
        grown.SetLengthInternal(total);
        *this = std::move(grown);
    }
    void Append(const CStringT& s) { Append(s.GetString(), s.GetLength()); }
    void AppendChar(XCHAR ch) { Append(&ch, 1); }

    CStringT& operator+=(const CStringT& s) {
        Append(s);
        return *this;
    }
    CStringT& operator+=(PCXSTR psz) {
        Append(psz);
        return *this;
    }
    CStringT& operator+=(PCYSTR psz) {
        Append(CStringT(psz));
        return *this;
    }
    CStringT& operator+=(XCHAR ch) {
        AppendChar(ch);
        return *this;
    }
    CStringT& operator+=(const _bstr_t& b) {
        Append(CStringT(b));
        return *this;
    }

    friend CStringT operator+(const CStringT& a, const CStringT& b) {
        CStringT r(a);
        r.Append(b);
        return r;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b) {
        CStringT r(a);
        r.Append(b);
        return r;
    }
    friend CStringT operator+(PCXSTR a, const CStringT& b) {
        CStringT r(a);
        r.Append(b);
        return r;
    }
    friend CStringT operator+(const CStringT& a, XCHAR b) {
        CStringT r(a);
        r.AppendChar(b);
        return r;
    }
    friend CStringT operator+(XCHAR a, const CStringT& b) {
        CStringT r(a);
        r.Append(b);
        return r;
    }

    // --- comparison --------------------------------------------------------

    // Ordinal: <0, 0 or >0. A null psz compares as the empty string.
    int Compare(PCXSTR psz) const noexcept {
        return CompareRange(GetString(), GetLength(), psz ? psz : Ops::kEmpty, psz ? Ops::Len(psz) : 0, false);
    }
    int Compare(const CStringT& s) const noexcept {
        return CompareRange(GetString(), GetLength(), s.GetString(), s.GetLength(), false);
    }
    // Ordinal after lower-casing both sides character by character.
    int CompareNoCase(PCXSTR psz) const noexcept {
        return CompareRange(GetString(), GetLength(), psz ? psz : Ops::kEmpty, psz ? Ops::Len(psz) : 0, true);
    }
    int CompareNoCase(const CStringT& s) const noexcept {
        return CompareRange(GetString(), GetLength(), s.GetString(), s.GetLength(), true);
    }
    // Linguistic comparison in the user's locale.
    int Collate(PCXSTR psz) const noexcept {
        return Ops::Collate(GetString(), GetLength(), psz ? psz : Ops::kEmpty, -1, 0);
    }
    int CollateNoCase(PCXSTR psz) const noexcept {
        return Ops::Collate(GetString(), GetLength(), psz ? psz : Ops::kEmpty, -1, NORM_IGNORECASE);
    }

    friend bool operator==(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) == 0; }
    friend bool operator==(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) == 0; }
    friend bool operator==(const CStringT& a, XCHAR b) noexcept { return a.GetLength() == 1 && a.m_pszData[0] == b; }
    friend bool operator==(XCHAR a, const CStringT& b) noexcept { return b == a; }
    friend bool operator!=(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) != 0; }
    friend bool operator!=(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) != 0; }
    friend bool operator!=(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) != 0; }
    friend bool operator!=(const CStringT& a, XCHAR b) noexcept { return !(a == b); }
    friend bool operator!=(XCHAR a, const CStringT& b) noexcept { return !(b == a); }
    friend bool operator<(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) < 0; }
    friend bool operator<(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) <= 0; }

    // --- searching ---------------------------------------------------------

    // Index of ch at or after iStart, or -1.
    int Find(XCHAR ch, int iStart = 0) const noexcept {
        const int len = GetLength();
        if (iStart < 0) iStart = 0;
        for (int i = iStart; i < len; ++i)
            if (m_pszData[i] == ch) return i;
        return -1;
    }
    // Index of the substring at or after iStart, or -1. An empty substring
    // is found at iStart itself (when iStart is within the string).
    int Find(PCXSTR pszSub, int iStart = 0) const noexcept {
        if (!pszSub) return -1;
        const int len = GetLength();
        const int sub = Ops::Len(pszSub);
        if (iStart < 0) iStart = 0;
        if (iStart > len) return -1;
        for (int i = iStart; i + sub <= len; ++i)
            if (std::memcmp(GetString() + i, pszSub, static_cast<size_t>(sub) * sizeof(Ch)) == 0) return i;
        return -1;
    }
    int FindOneOf(PCXSTR pszCharSet) const noexcept {
        const int len = GetLength();
        for (int i = 0; i < len; ++i)
            if (InSet(m_pszData[i], pszCharSet)) return i;
        return -1;
    }
    int ReverseFind(XCHAR ch) const noexcept {
        for (int i = GetLength() - 1; i >= 0; --i)
            if (m_pszData[i] == ch) return i;
        return -1;
    }

    // --- extraction --------------------------------------------------------

    CStringT Left(int nCount) const {
        if (nCount < 0) nCount = 0;
        if (nCount >= GetLength()) return *this;
        return CStringT(GetString(), nCount);
    }
    CStringT Right(int nCount) const {
        const int len = GetLength();
        if (nCount < 0) nCount = 0;
        if (nCount >= len) return *this;
        return CStringT(GetString() + (len - nCount), nCount);
    }
    CStringT Mid(int iFirst) const { return Mid(iFirst, kMaxLength); }
    // Up to nCount characters from iFirst; out-of-range arguments are clipped.
    CStringT Mid(int iFirst, int nCount) const {
        const int len = GetLength();
        if (iFirst < 0) iFirst = 0;
        if (nCount < 0) nCount = 0;
        if (iFirst > len) iFirst = len;
        if (nCount > len - iFirst) nCount = len - iFirst;
        if (iFirst == 0 && nCount == len) return *this;
        return CStringT(GetString() + iFirst, nCount);
    }
    // The leading run of characters that are (Including) / are not
    // (Excluding) in the set.
    CStringT SpanIncluding(PCXSTR pszCharSet) const {
        int n = 0;
        while (n < GetLength() && InSet(m_pszData[n], pszCharSet)) ++n;
        return Left(n);
    }
    CStringT SpanExcluding(PCXSTR pszCharSet) const {
        int n = 0;
        while (n < GetLength() && !InSet(m_pszData[n], pszCharSet)) ++n;
        return Left(n);
    }

    // The next token at or after iStart, for a loop like
    //   int pos = 0; for (CString t = s.Tokenize(L",", pos); pos != -1; t = s.Tokenize(L",", pos)) ...
    // Leading separators are skipped, so a run of separators counts as one
    // and no token is ever empty. On return iStart is one past the separator
    // that ended the token. When no token is left the result is empty and
    // iStart becomes -1 (also for a negative or past-the-end iStart). With an
    // empty or null separator set the rest of the string is one token.
    CStringT Tokenize(PCXSTR pszTokens, int& iStart) const {
        const int len = GetLength();
        if (iStart < 0 || iStart >= len) {
            iStart = -1;
            return CStringT();
        }
        if (!pszTokens || !*pszTokens) {
            CStringT rest = Mid(iStart);
            iStart = len + 1;
            return rest;
        }
        int from = iStart;
        while (from < len && InSet(m_pszData[from], pszTokens)) ++from;
        if (from >= len) {
            iStart = -1;
            return CStringT();
        }
        int to = from;
        while (to < len && !InSet(m_pszData[to], pszTokens)) ++to;
        iStart = to + 1;
        return CStringT(GetString() + from, to - from);
    }

    // --- modification ------------------------------------------------------

    CStringT& MakeLower() {
        if (!IsEmpty()) Ops::Lower(m_pszData, GetLength());
        return *this;
    }
    CStringT& MakeUpper() {
        if (!IsEmpty()) Ops::Upper(m_pszData, GetLength());
        return *this;
    }
    CStringT& MakeReverse() {
        for (int i = 0, j = GetLength() - 1; i < j; ++i, --j) std::swap(m_pszData[i], m_pszData[j]);
        return *this;
    }

    // White space is what iswspace (isspace for 8-bit) reports.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& Trim(XCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& Trim(PCXSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }
    CStringT& TrimLeft() {
        return TrimLeftWhile([](Ch c) { return Ops::IsSpace(c); });
    }
    CStringT& TrimLeft(XCHAR ch) {
        return TrimLeftWhile([ch](Ch c) { return c == ch; });
    }
    CStringT& TrimLeft(PCXSTR pszTargets) {
        return TrimLeftWhile([pszTargets](Ch c) { return InSet(c, pszTargets); });
    }
    CStringT& TrimRight() {
        return TrimRightWhile([](Ch c) { return Ops::IsSpace(c); });
    }
    CStringT& TrimRight(XCHAR ch) {
        return TrimRightWhile([ch](Ch c) { return c == ch; });
    }
    CStringT& TrimRight(PCXSTR pszTargets) {
        return TrimRightWhile([pszTargets](Ch c) { return InSet(c, pszTargets); });
    }

    // Replaces every chOld by chNew; answers how many were replaced.
    int Replace(XCHAR chOld, XCHAR chNew) {
        int n = 0;
        for (int i = 0; i < GetLength(); ++i) {
            if (m_pszData[i] == chOld) {
                m_pszData[i] = chNew;
                ++n;
            }
        }
        return n;
    }
    // Replaces every non-overlapping occurrence of pszOld (left to right) by
    // pszNew (null: removed); answers how many were replaced. An empty or
    // null pszOld replaces nothing.
    int Replace(PCXSTR pszOld, PCXSTR pszNew) {
        const int oldLen = pszOld ? Ops::Len(pszOld) : 0;
        if (oldLen == 0) return 0;
        const int newLen = pszNew ? Ops::Len(pszNew) : 0;
        CStringT out;
        int count = 0;
        int pos = 0;
        for (int hit = Find(pszOld, 0); hit >= 0; hit = Find(pszOld, pos)) {
            out.Append(GetString() + pos, hit - pos);
            if (newLen) out.Append(pszNew, newLen);
            pos = hit + oldLen;
            ++count;
        }
        if (count) {
            out.Append(GetString() + pos, GetLength() - pos);
            *this = std::move(out);
        }
        return count;
    }
    // Removes every ch; answers how many were removed.
    int Remove(XCHAR ch) {
        const int len = GetLength();
        int w = 0;
        for (int r = 0; r < len; ++r)
            if (m_pszData[r] != ch) m_pszData[w++] = m_pszData[r];
        if (w != len) SetLengthInternal(w);
        return len - w;
    }
    // Inserts at iIndex (clipped to 0..GetLength()); answers the new length.
    int Insert(int iIndex, XCHAR ch) { return Insert(iIndex, &ch, 1); }
    int Insert(int iIndex, PCXSTR psz) { return psz ? Insert(iIndex, psz, Ops::Len(psz)) : GetLength(); }
    // Deletes up to nCount characters from iIndex; answers the new length.
    int Delete(int iIndex, int nCount = 1) {
        const int len = GetLength();
        if (iIndex < 0) iIndex = 0;
        if (nCount <= 0 || iIndex >= len) return len;
        if (nCount > len - iIndex) nCount = len - iIndex;
        std::memmove(m_pszData + iIndex, m_pszData + iIndex + nCount,
                     static_cast<size_t>(len - iIndex - nCount) * sizeof(Ch));
        SetLengthInternal(len - nCount);
        return len - nCount;
    }

    // --- formatting --------------------------------------------------------

    // printf-style formatting with the C run time's rules (for the wide
    // string %s takes a wide string). The arguments may refer to this string.
    void Format(PCXSTR pszFormat, ...) {
        va_list args;
        va_start(args, pszFormat);
        CStringT out;
        Exception e = out.FormatInto(pszFormat, args);
        va_end(args);
        if (FAILED(e.hr)) AtlThrow(e.hr);
        *this = std::move(out);
    }
    void FormatV(PCXSTR pszFormat, va_list args) {
        CStringT out;
        const Exception e = out.FormatInto(pszFormat, args);
        if (FAILED(e.hr)) AtlThrow(e.hr);
        *this = std::move(out);
    }
    void AppendFormat(PCXSTR pszFormat, ...) {
        va_list args;
        va_start(args, pszFormat);
        CStringT out;
        Exception e = out.FormatInto(pszFormat, args);
        va_end(args);
        if (FAILED(e.hr)) AtlThrow(e.hr);
        Append(out);
    }
    void AppendFormatV(PCXSTR pszFormat, va_list args) {
        CStringT out;
        const Exception e = out.FormatInto(pszFormat, args);
        if (FAILED(e.hr)) AtlThrow(e.hr);
        Append(out);
    }

    // --- resources and BSTRs -----------------------------------------------

    // Loads string resource nID from the module's resource instance (or
    // hInstance); FALSE, leaving the string empty, when it does not exist.
    BOOL LoadString(UINT nID) { return LoadString(_AtlBaseModule.GetResourceInstance(), nID); }
    BOOL LoadString(HINSTANCE hInstance, UINT nID) {
        Empty();
        const wchar_t* res = nullptr;
        const int n = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&res), 0);
        if (n <= 0 || !res) return FALSE;
        AssignWide(res, n);
        return TRUE;
    }

    // A new BSTR with the whole string (8-bit text converted through the ANSI
    // code page). Throws E_OUTOFMEMORY.
    BSTR AllocSysString() const {
        const CStringT<wchar_t> wide = ToWide();
        BSTR b = ::SysAllocStringLen(wide.GetString(), static_cast<UINT>(wide.GetLength()));
        if (!b) AtlThrow(E_OUTOFMEMORY);
        return b;
    }
    // Replaces *pbstr with the string; answers the new BSTR.
    BSTR SetSysString(BSTR* pbstr) const {
        if (!pbstr) AtlThrow(E_POINTER);
        const CStringT<wchar_t> wide = ToWide();
        if (!::SysReAllocStringLen(pbstr, wide.GetString(), static_cast<UINT>(wide.GetLength())))
            AtlThrow(E_OUTOFMEMORY);
        return *pbstr;
    }

private:
    template <class>
    friend class CStringT;

    struct Header {
        int length;
        int capacity;
    };
    struct Exception {
        HRESULT hr;
    };
    static constexpr int kMaxLength = (0x7FFFFFF0 - static_cast<int>(sizeof(Header))) / static_cast<int>(sizeof(Ch)) - 1;

    Ch* m_pszData = nullptr;

    Header* Hdr() const noexcept { return reinterpret_cast<Header*>(m_pszData) - 1; }

    void Free() noexcept {
        if (m_pszData) std::free(Hdr());
        m_pszData = nullptr;
    }
    // A buffer of at least `cap` characters plus the terminator. The old
    // contents are discarded.
    Ch* PrepareWrite(int cap) {
        if (m_pszData && Hdr()->capacity >= cap) return m_pszData;
        Ch* fresh = Allocate(cap);
        Free();
        m_pszData = fresh;
        return m_pszData;
    }
    // Like PrepareWrite, but keeps the contents (and length).
    Ch* PrepareWriteKeep(int cap) {
        if (m_pszData && Hdr()->capacity >= cap) return m_pszData;
        const int len = GetLength();
        Ch* fresh = Allocate(cap);
        if (len) std::memcpy(fresh, m_pszData, static_cast<size_t>(len) * sizeof(Ch));
        reinterpret_cast<Header*>(fresh)[-1].length = len;
        fresh[len] = 0;
        Free();
        m_pszData = fresh;
        return m_pszData;
    }
    static Ch* Allocate(int cap) {
        if (cap < 0 || cap > kMaxLength) AtlThrow(E_OUTOFMEMORY);
        void* block = std::malloc(sizeof(Header) + (static_cast<size_t>(cap) + 1) * sizeof(Ch));
        if (!block) AtlThrow(E_OUTOFMEMORY);
        Header* h = static_cast<Header*>(block);
        h->length = 0;
        h->capacity = cap;
        Ch* data = reinterpret_cast<Ch*>(h + 1);
        data[0] = 0;
        return data;
    }
    void SetLengthInternal(int n) noexcept {
        Hdr()->length = n;
        m_pszData[n] = 0;
    }

    void AssignPointer(PCXSTR psz) {
        if (!psz) {
            Empty();
        } else if (IS_INTRESOURCE(psz)) {
            LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        } else {
            SetString(psz, Ops::Len(psz));
        }
    }
    static int OtherLen(PCYSTR p) noexcept { return strdetail::Ops<YCHAR>::Len(p); }
    // Converts `n` units of the other width through the ANSI code page.
    void AssignOther(PCYSTR src, int n) {
        if (n <= 0 || !src) {
            Empty();
            return;
        }
        const int need = Ops::Convert(src, n, nullptr, 0, CP_ACP);
        if (need <= 0) AtlThrowLastWin32();
        CStringT out;
        Ops::Convert(src, n, out.PrepareWrite(need), need, CP_ACP);
        out.SetLengthInternal(need);
        *this = std::move(out);
    }
    void AssignWide(const wchar_t* w, int n) {
        if constexpr (sizeof(Ch) == sizeof(wchar_t)) {
            SetString(w ? w : Ops::kEmpty, w ? n : 0);
        } else {
            AssignOther(w, n);
        }
    }
    CStringT<wchar_t> ToWide() const {
        if constexpr (sizeof(Ch) == sizeof(wchar_t)) {
            return *this;
        } else {
            return CStringT<wchar_t>(*this);
        }
    }

    static bool InSet(Ch c, PCXSTR set) noexcept {
        if (!set || c == 0) return false;
        for (; *set; ++set)
            if (*set == c) return true;
        return false;
    }
    static int CompareRange(PCXSTR a, int la, PCXSTR b, int lb, bool fold) noexcept {
        const int n = la < lb ? la : lb;
        for (int i = 0; i < n; ++i) {
            const unsigned ca = fold ? Ops::Fold(a[i]) : Ops::Unit(a[i]);
            const unsigned cb = fold ? Ops::Fold(b[i]) : Ops::Unit(b[i]);
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return la == lb ? 0 : (la < lb ? -1 : 1);
    }

    template <class Pred>
    CStringT& TrimLeftWhile(Pred pred) {
        const int len = GetLength();
        int n = 0;
        while (n < len && pred(m_pszData[n])) ++n;
        if (n) Delete(0, n);
        return *this;
    }
    template <class Pred>
    CStringT& TrimRightWhile(Pred pred) {
        int len = GetLength();
        while (len > 0 && pred(m_pszData[len - 1])) --len;
        if (len != GetLength()) SetLengthInternal(len);
        return *this;
    }

    int Insert(int iIndex, PCXSTR pch, int n) {
        const int len = GetLength();
        if (iIndex < 0) iIndex = 0;
        if (iIndex > len) iIndex = len;
        if (n <= 0) return len;
        CStringT out;
        out.PrepareWrite(len + n);
        out.Append(GetString(), iIndex);
        out.Append(pch, n);
        out.Append(GetString() + iIndex, len - iIndex);
        *this = std::move(out);
        return GetLength();
    }

    // Formats into this (empty) string; reports failure rather than throwing
    // so that the caller can end its va_list first.
    Exception FormatInto(PCXSTR fmt, va_list args) noexcept {
        if (!fmt) return {E_INVALIDARG};
        va_list counting;
        va_copy(counting, args);
        const int n = Ops::Count(fmt, counting);
        va_end(counting);
        if (n < 0) return {E_INVALIDARG};
        if (n == 0) return {S_OK};
        try {
            Ch* buf = PrepareWrite(n);
            Ops::Print(buf, static_cast<size_t>(n) + 1, fmt, args);
            SetLengthInternal(n);
        } catch (const CAtlException& e) {
            return {e.m_hr};
        }
        return {S_OK};
    }
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

// ---------------------------------------------------------------------------
// Conversion helpers in the style of ATL's CW2A family: a temporary holding
// the converted text, readable through its pointer conversion. The code page
// defaults to the thread's ANSI code page.

class CW2A {
public:
    explicit CW2A(LPCWSTR psz, UINT codePage = CP_ACP) { Convert(psz, codePage); }
    CW2A(const CW2A&) = delete;
    CW2A& operator=(const CW2A&) = delete;
    operator LPSTR() const noexcept { return m_null ? nullptr : const_cast<LPSTR>(m_text.GetString()); }

private:
    void Convert(LPCWSTR psz, UINT cp) {
        m_null = psz == nullptr;
        if (!psz || !*psz) return;
        const int n = ::WideCharToMultiByte(cp, 0, psz, -1, nullptr, 0, nullptr, nullptr);
        if (n <= 0) AtlThrowLastWin32();
        ::WideCharToMultiByte(cp, 0, psz, -1, m_text.GetBuffer(n - 1), n, nullptr, nullptr);
        m_text.ReleaseBuffer(n - 1);
    }
    CStringA m_text;
    bool m_null = false;
};

class CA2W {
public:
    explicit CA2W(LPCSTR psz, UINT codePage = CP_ACP) { Convert(psz, codePage); }
    CA2W(const CA2W&) = delete;
    CA2W& operator=(const CA2W&) = delete;
    operator LPWSTR() const noexcept { return m_null ? nullptr : const_cast<LPWSTR>(m_text.GetString()); }

private:
    void Convert(LPCSTR psz, UINT cp) {
        m_null = psz == nullptr;
        if (!psz || !*psz) return;
        const int n = ::MultiByteToWideChar(cp, 0, psz, -1, nullptr, 0);
        if (n <= 0) AtlThrowLastWin32();
        ::MultiByteToWideChar(cp, 0, psz, -1, m_text.GetBuffer(n - 1), n);
        m_text.ReleaseBuffer(n - 1);
    }
    CStringW m_text;
    bool m_null = false;
};

// TCHAR is wide in this code base.
using CT2A = CW2A;
using CA2T = CA2W;
using CT2CA = CW2A;
using CA2CT = CA2W;

}  // namespace ATL

using namespace ATL;
