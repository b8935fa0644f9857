// The ATL-like value types and the run-time COM support: CComBSTR ordering
// and ownership, _bstr_t/_com_error, CAtlException through the entry guard,
// CComPtr/CComQIPtr reference counting, CComVariant, CString (Tokenize,
// Format and the editing members), COleDateTime calendar arithmetic and the
// simple collections.
#include "atl/atlbase.h"
#include "atl/atlcomtime.h"
#include "atl/atlsimpcoll.h"
#include "atl/atlstr.h"

#include <comdef.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/entry_guard.h"

namespace {

// A BSTR from a wide buffer of known length (embedded nulls allowed).
CComBSTR MakeBstr(const wchar_t* s, UINT len) {
    // Attach hands the new allocation to b, so the returned object frees it. The explicit length
    // is what lets a value such as L"a\0b" with len 3 keep its embedded null; building from a bare
    // literal would stop at the first null.
    CComBSTR b;
    b.Attach(SysAllocStringLen(s, len));
    return b;
}

// Built from pointer plus length rather than from the terminator, so a token or slice with an
// embedded null would still compare in full.
std::wstring Wide(const CString& s) { return std::wstring(s.GetString(), static_cast<size_t>(s.GetLength())); }

// ---------------------------------------------------------------------------
// CComBSTR

TEST(AtlTypesBstr, OrderingIsStrictOrdinalAndLengthAware) {
    // In ascending order; null and empty are the same key, so they share a
    // rank.
    struct Ranked {
        CComBSTR value;
        // Expected sort position. Equal ranks mean equal keys, so each operator can be checked
        // against the same comparison on ints.
        int rank;
    };
    std::vector<Ranked> items;
    items.push_back({CComBSTR(), 0});
    items.push_back({CComBSTR(L""), 0});
    // Length 1, so it differs from the empty string even though both look empty when read as
    // null-terminated text.
    items.push_back({MakeBstr(L"\0", 1), 1});
    items.push_back({CComBSTR(L"B"), 2});       // upper case sorts before lower (ordinal)
    items.push_back({CComBSTR(L"a"), 3});
    // Shares its first unit with L"a" but is longer, so it follows it. It still precedes L"ab",
    // because the unit after the prefix is 0 rather than 'b'.
    items.push_back({MakeBstr(L"a\0", 2), 4});  // a prefix sorts first
    items.push_back({MakeBstr(L"a\0b", 3), 5});
    items.push_back({MakeBstr(L"a\0c", 3), 6});
    items.push_back({CComBSTR(L"ab"), 7});
    items.push_back({CComBSTR(L"b"), 8});
    items.push_back({CComBSTR(L"\x00E9"), 9});  // code units compare unsigned
    // As a signed 16-bit number 0xFFFF would be -1 and sort first; last place shows that code
    // units are compared unsigned.
    items.push_back({CComBSTR(L"\xFFFF"), 10});

    for (const auto& x : items) {
        EXPECT_FALSE(x.value < x.value) << "irreflexive";
        // The inner loop covers the whole list again, so each pair is seen in both orders and each
        // item also meets itself.
        for (const auto& y : items) {
            SCOPED_TRACE(testing::Message() << "ranks " << x.rank << " vs " << y.rank);
            EXPECT_EQ(x.value < y.value, x.rank < y.rank);
            EXPECT_EQ(x.value == y.value, x.rank == y.rank);
            EXPECT_EQ(x.value != y.value, x.rank != y.rank);
            EXPECT_EQ(x.value > y.value, x.rank > y.rank);
            for (const auto& z : items) {
                // Together with irreflexivity this gives the strict ordering that std::map needs
                // from its key type; the map test below depends on it.
                if (x.value < y.value && y.value < z.value) {
                    EXPECT_TRUE(x.value < z.value) << "transitive";
                }
            }
        }
    }
}

TEST(AtlTypesBstr, MapKeyedByBstrFindsExactly) {
    std::map<CComBSTR, int> registry;
    const wchar_t* names[] = {L"coolmenu", L"CoolMenu", L"coolmenuitem", L"cool", L"StringItem"};
    int id = 0;
    // Ids follow insertion order, 1 to 5, so the second loop can recompute the expected id while
    // the map itself stores the keys sorted.
    for (const wchar_t* n : names) registry[CComBSTR(n)] = ++id;
    registry[MakeBstr(L"cool\0x", 6)] = 100;
    registry[CComBSTR()] = 200;

    // Five names, the key with an embedded null and the null key. Folding case would merge
    // "coolmenu" with "CoolMenu", and stopping at a null would merge "cool" with "cool\0x"; either
    // would give a smaller count.
    EXPECT_EQ(registry.size(), 7u);
    id = 0;
    for (const wchar_t* n : names) {
        auto it = registry.find(CComBSTR(n));
        // Must be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(it, registry.end()) << "missing";
        EXPECT_EQ(it->second, ++id);
    }
    EXPECT_EQ(registry.find(MakeBstr(L"cool\0x", 6))->second, 100);
    EXPECT_EQ(registry.find(CComBSTR(L""))->second, 200);  // empty finds the null key
    EXPECT_EQ(registry.count(CComBSTR(L"coolmen")), 0u);
    EXPECT_EQ(registry.count(CComBSTR(L"COOLMENU")), 0u);
    // Five units long, so it matches neither "cool" (4) nor "cool\0x" (6).
    EXPECT_EQ(registry.count(MakeBstr(L"cool\0", 5)), 0u);
}

TEST(AtlTypesBstr, OwnershipAndEditing) {
    // Copies keep embedded nulls and the exact length.
    CComBSTR a = MakeBstr(L"x\0y", 3);
    CComBSTR b(a);
    // Each object frees its own BSTR, so a copy that shared the pointer would be freed twice.
    EXPECT_NE(a.m_str, b.m_str);
    EXPECT_EQ(b.Length(), 3u);
    EXPECT_EQ(b, a);

    // CopyTo gives the caller a separate allocation, which the caller must release with
    // SysFreeString.
    BSTR copied = nullptr;
    ASSERT_EQ(a.CopyTo(&copied), S_OK);
    EXPECT_EQ(SysStringLen(copied), 3u);
    SysFreeString(copied);
    EXPECT_EQ(a.CopyTo(static_cast<BSTR*>(nullptr)), E_POINTER);

    // Move, Detach and Attach hand the same BSTR on.
    BSTR raw = a.m_str;
    // raw only observes the pointer from here on. Ownership travels from a to moved, to detached
    // and back to a, so the BSTR has one owner at each step and is freed once, by a.
    CComBSTR moved(std::move(a));
    EXPECT_EQ(moved.m_str, raw);
    EXPECT_EQ(a.m_str, nullptr);
    // Between Detach and the Attach below no object owns the BSTR, so an early exit here would
    // leak it.
    BSTR detached = moved.Detach();
    EXPECT_EQ(detached, raw);
    EXPECT_EQ(moved.m_str, nullptr);
    a.Attach(detached);
    EXPECT_EQ(a.m_str, raw);

    // operator& is the address of the owned BSTR (out parameters).
    CComBSTR out;
    // Because operator& is overloaded, &out is a BSTR* and not a pointer to the CComBSTR, which is
    // why it can be compared with &out.m_str.
    EXPECT_EQ(&out, &out.m_str);

    // Appending, including to itself and from 8-bit text.
    CComBSTR s(L"ab");
    EXPECT_EQ(s.Append(L"cd"), S_OK);
    // The source is the very buffer being extended, so the old text has to stay readable until it
    // has been copied: "abcd" becomes eight units.
    EXPECT_EQ(s.Append(s), S_OK);
    EXPECT_EQ(s, L"abcdabcd");
    s.Append("!");
    s += L'?';
    EXPECT_EQ(s, L"abcdabcd!?");
    EXPECT_EQ(s.Append(L"zz", -1), E_INVALIDARG);

    EXPECT_EQ(CComBSTR("narrow"), L"narrow");
    // An integer argument is a length, not text: the result has four units, and the next line
    // checks that the last of them is null.
    EXPECT_EQ(CComBSTR(4).Length(), 4u);
    EXPECT_EQ(CComBSTR(4).m_str[3], L'\0');
    // Takes the first two units of a longer source.
    EXPECT_EQ(CComBSTR(2, L"xyz"), L"xy");
    EXPECT_TRUE(!CComBSTR());
    EXPECT_TRUE(CComBSTR() == L"");
    // The cast selects the string-pointer comparison; a null pointer counts as an empty string, so
    // only non-empty text differs from it.
    EXPECT_TRUE(CComBSTR(L"a") != static_cast<LPCOLESTR>(nullptr));

    CComBSTR upper(L"MiXeD");
    upper.ToLower();
    EXPECT_EQ(upper, L"mixed");
}

// ---------------------------------------------------------------------------
// Run-time COM support and exceptions

TEST(AtlTypesComSupport, BstrTConvertsBothWays) {
    _bstr_t fromNarrow("abc");
    EXPECT_EQ(fromNarrow.length(), 3u);
    EXPECT_STREQ(static_cast<const wchar_t*>(fromNarrow), L"abc");

    _bstr_t fromWide(L"abc");
    EXPECT_STREQ(static_cast<const char*>(fromWide), "abc");

    // The cast picks the narrow-string constructor. A null source gives an empty string, not an
    // error.
    _bstr_t empty(static_cast<const char*>(nullptr));
    EXPECT_EQ(empty.length(), 0u);

    // Attach takes the BSTR over without copying.
    BSTR raw = SysAllocString(L"owned");
    // The false argument means "do not copy", so attached now owns raw and there is no
    // SysFreeString in this test.
    _bstr_t attached(raw, false);
    EXPECT_EQ(static_cast<BSTR>(attached), raw);

    _bstr_t joined = fromNarrow + " " + fromWide;
    EXPECT_STREQ(static_cast<const char*>(joined), "abc abc");
}

TEST(AtlTypesComSupport, ComErrorsCarryTheirHresult) {
    try {
        // The call is expected to throw, so FAIL runs only if it returns. No error object is
        // passed, which is why ErrorInfo() is null.
        _com_issue_error(E_POINTER);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_EQ(e.ErrorInfo(), nullptr);
    }
    try {
        _com_issue_errorex(E_NOINTERFACE, nullptr, IID_IUnknown);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_NOINTERFACE);
    }

    // _variant_t conversions raise the COM error on a mismatch.
    _variant_t number(L"12");
    // The variant holds the text "12", so the cast has to parse it as a number and not just read a
    // field.
    EXPECT_EQ(static_cast<long>(number), 12);
    _variant_t text(L"abc");
    try {
        // The implicit conversion throws before value is initialised; the FAIL line exists to
        // report a wrong result.
        long value = text;
        FAIL() << "converted to " << value;
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }
}

TEST(AtlTypesComSupport, ExceptionsComeBackFromTheEntryGuardAsHresults) {
    // The explicit HRESULT return type is needed, as a lambda whose body only throws would deduce
    // void. The guard must turn the exception into the same code that was thrown.
    EXPECT_EQ(platform::GuardEntry("test", []() -> HRESULT { AtlThrow(E_ACCESSDENIED); }), E_ACCESSDENIED);
    EXPECT_EQ(platform::GuardEntry("test", []() -> HRESULT { _com_issue_error(E_POINTER); return S_OK; }),
              E_POINTER);
    // A library call that throws on bad input: CString::GetAt out of range.
    EXPECT_EQ(platform::GuardEntry("test", []() -> HRESULT {
                  // Index 5 is beyond a two-character string. A result of S_OK or S_FALSE would
                  // mean that a character was read, so only the exception can produce the expected
                  // E_INVALIDARG.
                  CString s(L"ab");
                  return s.GetAt(5) ? S_OK : S_FALSE;
              }),
              E_INVALIDARG);

    // AtlThrowLastWin32 reads the thread's last error, so nothing that might change that value may
    // come between this line and the guarded call.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::GuardEntry("test", []() -> HRESULT { AtlThrowLastWin32(); }),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // HRESULT_FROM_WIN32(0) is S_OK, so a plain conversion would report a failure as success. With
    // no error set the expected result is E_FAIL.
    SetLastError(0);
    EXPECT_EQ(platform::GuardEntry("test", []() -> HRESULT { AtlThrowLastWin32(); }), E_FAIL);

    try {
        AtlThrow(E_OUTOFMEMORY);
    } catch (const CAtlException& e) {
        EXPECT_EQ(e.m_hr, E_OUTOFMEMORY);
        EXPECT_EQ(static_cast<HRESULT>(e), E_OUTOFMEMORY);
    }
}

// ---------------------------------------------------------------------------
// CComPtr / CComQIPtr

// An IPersist object that counts its references and its deletion.
class CountedObject : public IPersist {
public:
    // The object starts with one reference that belongs to its creator. The counter behind deleted
    // must outlive the object, since the last Release writes to it.
    explicit CountedObject(int* deleted) : deleted_(deleted) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // Both interfaces answer with the same pointer, so identity comparison through IUnknown
        // works.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPersist)) {
            *ppv = static_cast<IPersist*>(this);
            // The pointer handed out carries its own reference, which the receiver has to release.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        // The out pointer has been set to null by now, as COM requires on failure, so a caller
        // never sees a stale value.
        return E_NOINTERFACE;
    }
    // A plain increment, not an interlocked one: the object may be used from one thread only.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local, because refs_ cannot be read once the object has deleted itself.
        const ULONG n = --refs_;
        if (n == 0) {
            // Must come before the delete, as deleted_ is itself a member of the object.
            ++*deleted_;
            delete this;
        }
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = CLSID_NULL;
        return S_OK;
    }
    // Reads the live object, so it must not be called after the last Release; from then on the
    // test looks at its own deleted counter.
    ULONG refs() const { return refs_; }

private:
    // Private, so the object can be neither placed on the stack nor deleted directly, and Release
    // stays the one way to destroy it.
    virtual ~CountedObject() = default;
    ULONG refs_ = 1;
    int* deleted_;
};

TEST(AtlTypesComPtr, ReferencesStayBalanced) {
    int deleted = 0;
    auto* obj = new CountedObject(&deleted);  // one reference, ours
    {
        CComPtr<IPersist> a(obj);
        EXPECT_EQ(obj->refs(), 2u);
        CComPtr<IPersist> b = a;
        CComPtr<IPersist> c;
        c = b;
        // The count stays at 4 afterwards: the creator, a, b and c.
        c = c;  // self-assignment keeps the reference
        EXPECT_EQ(obj->refs(), 4u);
        // A move passes the reference on without AddRef, so b becomes null and the holders are the
        // creator, a, c and d, again 4.
        CComPtr<IPersist> d(std::move(b));
        EXPECT_EQ(b.p, nullptr);
        EXPECT_EQ(obj->refs(), 4u);

        // QueryInterface-based pointers.
        CComQIPtr<IPersist> qi(static_cast<IUnknown*>(obj));
        EXPECT_EQ(qi.p, obj);
        // CountedObject refuses IID_IStream, so the pointer stays null and adds nothing to the
        // count.
        CComQIPtr<IStream> none(static_cast<IUnknown*>(obj));
        EXPECT_EQ(none.p, nullptr);
        CComQIPtr<IPersist, &IID_IPersist> byIid(a);
        EXPECT_EQ(byIid.p, obj);
        CComPtr<IUnknown> unk;
        EXPECT_EQ(a.QueryInterface(&unk), S_OK);
        EXPECT_TRUE(a.IsEqualObject(unk));
        // Seven holders: the creator, a, c, d, qi, byIid and unk. The temporary references taken
        // by IsEqualObject must have been given back.
        EXPECT_EQ(obj->refs(), 7u);

        // Detach hands the reference out; Attach takes one over.
        IPersist* raw = d.Detach();
        EXPECT_EQ(d.p, nullptr);
        // Neither Detach nor Attach changes the count; between the two calls raw carries d's
        // reference.
        d.Attach(raw);
        EXPECT_EQ(obj->refs(), 7u);

        IPersist* copy = nullptr;
        EXPECT_EQ(a.CopyTo(&copy), S_OK);
        // CopyTo added a reference for copy, which is returned here. Releasing c as well takes the
        // count from 7 to 6.
        copy->Release();
        c.Release();
        EXPECT_EQ(c.p, nullptr);
        EXPECT_EQ(obj->refs(), 6u);
    }
    // Leaving the scope released a, d, qi, byIid and unk; b, c and none were null. From 6 that
    // leaves only the creator's reference.
    EXPECT_EQ(obj->refs(), 1u);
    EXPECT_EQ(deleted, 0);
    // The last reference goes here, so obj is dangling afterwards and only the counter may be
    // checked.
    obj->Release();
    EXPECT_EQ(deleted, 1);
}

// ---------------------------------------------------------------------------
// CComVariant

TEST(AtlTypesVariant, ConstructsConvertsAndOwns) {
    struct Case {
        CComVariant v;
        VARTYPE vt;
    };
    // The C++ type of the argument selects the variant type: int and long both give VT_I4. A date
    // is a plain double and an HRESULT a plain long, so VT_DATE and VT_ERROR have to be named
    // explicitly.
    const Case cases[] = {
        {CComVariant(), VT_EMPTY},          {CComVariant(true), VT_BOOL},
        {CComVariant(42), VT_I4},           {CComVariant(42L), VT_I4},
        {CComVariant(42u), VT_UI4},         {CComVariant(short(4)), VT_I2},
        {CComVariant(BYTE(4)), VT_UI1},     {CComVariant(2.5), VT_R8},
        {CComVariant(2.5f), VT_R4},         {CComVariant(45351.0, VT_DATE), VT_DATE},
        {CComVariant(L"text"), VT_BSTR},    {CComVariant("text"), VT_BSTR},
        {CComVariant(LONGLONG(1)), VT_I8},  {CComVariant(E_FAIL, VT_ERROR), VT_ERROR},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.vt, c.vt);
    // VARIANT_TRUE is -1, not 1, so storing the C++ bool unchanged would fail here.
    EXPECT_EQ(CComVariant(true).boolVal, VARIANT_TRUE);
    EXPECT_STREQ(CComVariant("text").bstrVal, L"text");

    // Copies are deep.
    CComVariant s(L"abc");
    CComVariant t(s);
    EXPECT_NE(s.bstrVal, t.bstrVal);
    EXPECT_TRUE(s == t);
    // Assigning an int replaces t's own copy of the text and leaves s untouched, which the later
    // checks on s rely on.
    t = 7;
    EXPECT_EQ(t.vt, VT_I4);
    EXPECT_TRUE(s != t);

    CComVariant n(42);
    // The conversion happens in place, so n itself holds a BSTR afterwards.
    ASSERT_EQ(n.ChangeType(VT_BSTR), S_OK);
    EXPECT_STREQ(n.bstrVal, L"42");
    CComVariant bad(L"abc");
    EXPECT_EQ(bad.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);

    BSTR out = nullptr;
    EXPECT_EQ(s.CopyTo(&out), S_OK);
    EXPECT_STREQ(out, L"abc");
    SysFreeString(out);
    // Only a variant that holds a BSTR can be copied out as one; the integer is refused, not
    // converted.
    EXPECT_EQ(CComVariant(1).CopyTo(&out), DISP_E_TYPEMISMATCH);

    // Detach moves the contents into a plain VARIANT; Attach takes them back.
    VARIANT plain;
    // Needed because a local VARIANT starts with an undefined vt, and any call that clears or
    // reads it would act on that garbage.
    VariantInit(&plain);
    BSTR owned = s.bstrVal;
    ASSERT_EQ(s.Detach(&plain), S_OK);
    EXPECT_EQ(s.vt, VT_EMPTY);
    // The same pointer, not just equal text, proves a move without reallocation. The Attach below
    // then makes t the sole owner in place of its integer 7.
    EXPECT_EQ(plain.bstrVal, owned);
    ASSERT_EQ(t.Attach(&plain), S_OK);
    EXPECT_EQ(plain.vt, VT_EMPTY);
    EXPECT_EQ(t.bstrVal, owned);

    EXPECT_TRUE(CComVariant(1) < CComVariant(2));
    EXPECT_TRUE(CComVariant(3) > CComVariant(2));
    // 1L * 2 is also VT_I4, so here the types agree and the values 1 and 2 differ; on the next
    // line the values agree and the types do not.
    EXPECT_FALSE(CComVariant(1) == CComVariant(1L * 2));
    EXPECT_FALSE(CComVariant(1) == CComVariant(1.0));  // types differ
}

// ---------------------------------------------------------------------------
// CString

TEST(AtlTypesString, TokenizeFollowsAtlSemantics) {
    struct Case {
        const wchar_t* text;
        const wchar_t* separators;
        // An empty list means that the loop below must not run its body even once.
        std::vector<std::wstring> tokens;
    };
    // The separators form a set of characters, not one delimiter string. Runs of them collapse,
    // and leading or trailing ones yield no token, so ",,a,b,," gives just two. With an empty set
    // the whole text is one token.
    const Case cases[] = {
        {L"%First Second#Third", L"% #", {L"First", L"Second", L"Third"}},
        {L"a,,b", L",", {L"a", L"b"}},
        {L",,a,b,,", L",", {L"a", L"b"}},
        {L"abc", L",", {L"abc"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"Friends#2%Alice%%Bob", L"%", {L"Friends#2", L"Alice", L"Bob"}},
        {L"%item1%item2", L"%", {L"item1", L"item2"}},
        {L" 3,5;;12 x/0|\\7 ", L",;/\\| ", {L"3", L"5", L"12", L"x", L"0", L"7"}},
        {L"rest of it", L"", {L"rest of it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        const CString text(c.text);
        std::vector<std::wstring> got;
        int pos = 0;
        // The end is signalled by pos == -1, not by the returned text. Each call moves pos
        // forward, so it must be the same variable in both calls.
        for (CString token = text.Tokenize(c.separators, pos); pos != -1;
             token = text.Tokenize(c.separators, pos)) {
            EXPECT_FALSE(token.IsEmpty());
            got.push_back(Wide(token));
            // Stops a Tokenize that fails to advance from looping forever; the longest row yields
            // six tokens.
            ASSERT_LE(got.size(), 20u) << "runaway loop";
        }
        EXPECT_EQ(got, c.tokens);
    }

    // The position after each token is one past the separator that ended it.
    const CString s(L"ab,,cd");
    int pos = 0;
    // "ab" ends at the comma at index 2, so pos becomes 3. The next call skips the second comma,
    // reads "cd" from 4 to 5 and sets pos to 7, one past the length of 6, as if a separator had
    // followed. The third call starts beyond the text and reports -1.
    EXPECT_EQ(s.Tokenize(L",", pos), L"ab");
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(s.Tokenize(L",", pos), L"cd");
    EXPECT_EQ(pos, 7);
    EXPECT_TRUE(s.Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    // A finished (or negative) position stays finished instead of throwing.
    EXPECT_TRUE(s.Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    // Starting on a separator is allowed: the commas at 2 and 3 are both skipped.
    pos = 2;
    EXPECT_EQ(s.Tokenize(L",", pos), L"cd");
}

TEST(AtlTypesString, FormatUsesWideStringArguments) {
    CString s;
    s.Format(L"%02d %04d", 3, 2024);
    EXPECT_EQ(s, L"03 2024");
    s.Format(L"%s,%04d/%02d/%02d", L"Thursday", 2024, 2, 29);
    EXPECT_EQ(s, L"Thursday,2024/02/29");
    s.Format(L"%.02f", 3.14159);
    EXPECT_EQ(s, L"3.14");
    s.Format(L"%s(%d)", L"Inbox", 12);
    EXPECT_EQ(s, L"Inbox(12)");
    s.Format(L"%d,%d,%d", 255, -1, 0);
    EXPECT_EQ(s, L"255,-1,0");
    s.Format(L"ID_MITEM_%i", 7);
    EXPECT_EQ(s, L"ID_MITEM_7");
    s.Format(L"%5s|%-3s|%c|%08X|%%", L"ab", L"c", L'z', 0xBEEFu);
    EXPECT_EQ(s, L"   ab|c  |z|0000BEEF|%");
    // In a wide format string %S takes narrow text, while %hs is narrow whatever the format's own
    // width.
    s.Format(L"%S/%hs", "narrow", "too");
    EXPECT_EQ(s, L"narrow/too");
    s.Format(L"");
    EXPECT_TRUE(s.IsEmpty());

    // Long output grows the buffer; the string may be its own argument.
    const CString chunk(L'x', 3000);
    // 3000 characters plus the two brackets.
    s.Format(L"<%s>", chunk.GetString());
    EXPECT_EQ(s.GetLength(), 3002);
    s = L"me";
    // The argument points into the buffer being formatted, so the output has to be complete before
    // the old contents are overwritten or freed.
    s.Format(L"[%s]", s.GetString());
    EXPECT_EQ(s, L"[me]");
    s.AppendFormat(L"+%d", 5);
    EXPECT_EQ(s, L"[me]+5");

    CStringA a;
    a.Format("%s=%d", "n", 4);
    EXPECT_EQ(a, "n=4");

    EXPECT_THROW(s.Format(static_cast<const wchar_t*>(nullptr)), CAtlException);
}

TEST(AtlTypesString, SearchAndExtraction) {
    const CString s(L"hello world");
    EXPECT_EQ(s.Find(L'o'), 4);
    EXPECT_EQ(s.Find(L'o', 5), 7);
    // A start index beyond the end is simply "not found", not an error.
    EXPECT_EQ(s.Find(L'o', 50), -1);
    EXPECT_EQ(s.Find(L"world"), 6);
    // The only match starts at 6, before the start index of 7.
    EXPECT_EQ(s.Find(L"world", 7), -1);
    // An empty search string matches at the start index itself.
    EXPECT_EQ(s.Find(L"", 3), 3);
    EXPECT_EQ(s.Find(L"x"), -1);
    EXPECT_EQ(s.ReverseFind(L'o'), 7);
    EXPECT_EQ(s.ReverseFind(L'z'), -1);
    // The argument is a set of characters: 'w' at 6 comes before 'd' at 10.
    EXPECT_EQ(s.FindOneOf(L"wd"), 6);

    struct Slice {
        CString got;
        const wchar_t* expected;
    };
    // Out-of-range arguments are clamped, never rejected. Mid(-3, 2) moves the start to 0 but
    // keeps the count, giving "he"; Mid(10, 5) is cut to the one character left; negative counts
    // give an empty string.
    const Slice slices[] = {
        {s.Left(5), L"hello"},     {s.Left(-1), L""},         {s.Left(99), L"hello world"},
        {s.Right(5), L"world"},    {s.Right(0), L""},         {s.Right(99), L"hello world"},
        {s.Mid(6), L"world"},      {s.Mid(6, 2), L"wo"},      {s.Mid(-3, 2), L"he"},
        {s.Mid(10, 5), L"d"},      {s.Mid(20), L""},          {s.Mid(3, -1), L""},
        {s.SpanIncluding(L"hel"), L"hell"}, {s.SpanExcluding(L" "), L"hello"},
    };
    for (const Slice& c : slices) EXPECT_EQ(Wide(c.got), c.expected);
}

TEST(AtlTypesString, Editing) {
    CString s(L" \t\r\n padded \n");
    EXPECT_EQ(s.Trim(), L"padded");
    s = L"xx..text..x";
    // Characters of the set are removed only from the ends, so the 'x' inside "text" survives.
    EXPECT_EQ(s.Trim(L"x."), L"text");
    s = L"--a--";
    EXPECT_EQ(s.TrimLeft(L'-'), L"a--");
    EXPECT_EQ(s.TrimRight(L'-'), L"a");
    s = L"   ";
    EXPECT_TRUE(s.Trim().IsEmpty());

    s = L"MiXeD Case";
    EXPECT_EQ(s.MakeLower(), L"mixed case");
    EXPECT_EQ(s.MakeUpper(), L"MIXED CASE");
    EXPECT_EQ(s.MakeReverse(), L"ESAC DEXIM");

    s = L"a-b-c";
    EXPECT_EQ(s.Replace(L'-', L'+'), 2);
    EXPECT_EQ(s, L"a+b+c");
    // The replacement is longer than the match, so the string grows from 5 to 9 characters.
    EXPECT_EQ(s.Replace(L"+", L"<->"), 2);
    EXPECT_EQ(s, L"a<->b<->c");
    // A null replacement means deletion.
    EXPECT_EQ(s.Replace(L"<->", nullptr), 2);
    EXPECT_EQ(s, L"abc");
    // An empty search string matches nothing; treating it as a match at each position would never
    // finish.
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    s = L"aaaa";
    EXPECT_EQ(s.Replace(L"aa", L"a"), 2);  // non-overlapping, left to right
    EXPECT_EQ(s, L"aa");

    s = L"banana";
    EXPECT_EQ(s.Remove(L'a'), 3);
    EXPECT_EQ(s, L"bnn");
    // Insert returns the new length. The index is clamped, so -4 puts '<' at the front and 99 puts
    // '>' at the end.
    EXPECT_EQ(s.Insert(1, L"aa"), 5);
    EXPECT_EQ(s.Insert(-4, L'<'), 6);
    EXPECT_EQ(s.Insert(99, L'>'), 7);
    EXPECT_EQ(s, L"<baann>");
    // Removes "ba" after the '<'. Delete also returns the new length; a count that is too large
    // stops at the end, and an index past the end removes nothing.
    EXPECT_EQ(s.Delete(1, 2), 5);
    EXPECT_EQ(s, L"<ann>");
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(10), 3);
    EXPECT_EQ(s, L"<an");

    s.SetAt(0, L'(');
    EXPECT_EQ(s.GetAt(0), L'(');
    EXPECT_EQ(s[1], L'a');
    // Reading at index 3, the length, is allowed and yields the terminator. Writing there throws,
    // since it would destroy the terminator.
    EXPECT_EQ(s.GetAt(3), L'\0');
    EXPECT_THROW(s.SetAt(3, L'x'), CAtlException);
    EXPECT_THROW(s.GetAt(-1), CAtlException);

    // Concatenation in every combination.
    CString joined = CString(L"a") + L"b" + L'c';
    // joined is read while its replacement is built, so the right-hand side has to be finished
    // before the assignment.
    joined = L"<" + joined + CString(L">");
    joined += L"!";
    joined += "8";
    EXPECT_EQ(joined, L"<abc>!8");
}

TEST(AtlTypesString, BufferAccess) {
    CString s(L"keep");
    wchar_t* buf = s.GetBuffer(100);
    EXPECT_STREQ(buf, L"keep");  // contents survive growing
    // An ASSERT, because the next call may write up to 101 units: GetBuffer's 100 leaves out the
    // terminator, while the count passed to GetWindowTextW includes it.
    ASSERT_GE(s.GetAllocLength(), 100);
    const int n = GetWindowTextW(GetDesktopWindow(), buf, 101);  // writes a terminated string
    // Without an argument the length is found by searching for the terminator, so the buffer must
    // hold one unless it is completely full. buf must not be used after this call.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), n);

    // A write without a terminator is cut at the buffer's end, never read past.
    buf = s.GetBuffer(4);
    // The buffer may be larger than the 4 requested, as it was grown earlier, so the real capacity
    // has to be asked for.
    const int cap = s.GetAllocLength();
    // The <= is deliberate: it also overwrites the slot reserved for the terminator, leaving no
    // null at all for ReleaseBuffer to find.
    for (int i = 0; i <= cap; ++i) buf[i] = L'z';
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), cap);

    buf = s.GetBufferSetLength(3);
    buf[0] = L'a';
    buf[1] = L'b';
    buf[2] = L'c';
    // With an explicit length no terminator needs to have been written.
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, L"abc");
    s.Truncate(1);
    EXPECT_EQ(s, L"a");

    CString empty;
    // Even a string that holds nothing must offer one writable unit for the terminator.
    empty.GetBuffer()[0] = 0;
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(AtlTypesString, ComparisonsBstrsAndConversion) {
    EXPECT_LT(CString(L"B").Compare(L"a"), 0);  // ordinal
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABC"), 0);
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
    // result.
    EXPECT_LT(CString(L"_").CompareNoCase(L"A"), 0);  // compares lower-cased
    EXPECT_GT(CString(L"abd").CompareNoCase(L"ABC"), 0);
    EXPECT_LT(CString(L"ab"), CString(L"abc"));
    EXPECT_EQ(CString().Compare(nullptr), 0);
    const CString withNull(L"a\0b", 3);
    EXPECT_EQ(withNull.GetLength(), 3);
    EXPECT_NE(withNull, CString(L"a\0c", 3));
    EXPECT_NE(withNull, L"a");
    std::map<CString, int> byName{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(byName.begin()->second, 1);

    // BSTRs carry the whole length.
    BSTR b = withNull.AllocSysString();
    EXPECT_EQ(SysStringLen(b), 3u);
    SysFreeString(b);
    b = SysAllocString(L"old");
    // The old BSTR is replaced through the pointer and the new one returned. EXPECT_EQ holds b by
    // reference, so it compares the updated value.
    EXPECT_EQ(CString(L"new text").SetSysString(&b), b);
    EXPECT_STREQ(b, L"new text");
    SysFreeString(b);
    const CString fromBstrT(_bstr_t(L"bstr"));
    EXPECT_EQ(fromBstrT, L"bstr");

    // 8-bit <-> wide through the ANSI code page.
    const CStringA narrow(L"ascii text");
    EXPECT_EQ(narrow, "ascii text");
    // The text is pure ASCII, so the result does not depend on the machine's ANSI code page.
    const CStringW wide(narrow);
    EXPECT_EQ(wide, L"ascii text");
    CStringA assigned;
    assigned = L"x";
    EXPECT_EQ(assigned, "x");
    BSTR fromNarrow = narrow.AllocSysString();
    EXPECT_STREQ(fromNarrow, L"ascii text");
    SysFreeString(fromNarrow);
    // The converter is a temporary that owns the buffer; the pointer is valid only until the end
    // of the full expression, here the comparison.
    EXPECT_STREQ(static_cast<LPSTR>(CW2A(L"conv")), "conv");
    EXPECT_STREQ(static_cast<LPWSTR>(CA2W("conv")), L"conv");
    EXPECT_EQ(static_cast<LPSTR>(CW2A(nullptr)), nullptr);

    // A missing string resource leaves the string empty.
    CString res(L"x");
    // The string starts as "x" so that the clearing can be seen.
    EXPECT_FALSE(res.LoadString(54321));
    EXPECT_TRUE(res.IsEmpty());
}

// ---------------------------------------------------------------------------
// COleDateTime

TEST(AtlTypesDateTime, CalendarTable) {
    struct Case {
        int y, m, d;
        // Days since 1899-12-30, which is day 0; earlier days are negative.
        double date;
        int dayOfWeek;  // 1 = Sunday
        int dayOfYear;
    };
    // The rows cover both leap-year exceptions: 1600 and 2000 have a 29 February, while in 1900
    // and 2100 March 1 is day 60 of the year. They also cover the days around 0 and both ends of
    // the range, years 100 and 9999.
    const Case cases[] = {
        {2000, 2, 29, 36585, 3, 60},   {2024, 2, 29, 45351, 5, 60},   {1900, 3, 1, 61, 5, 60},
        {1899, 12, 31, 1, 1, 365},     {1899, 12, 30, 0, 7, 364},     {1899, 12, 29, -1, 6, 363},
        {1900, 1, 1, 2, 2, 1},         {1900, 2, 28, 60, 4, 59},      {2000, 3, 1, 36586, 4, 61},
        {2023, 12, 31, 45291, 1, 365}, {2100, 3, 1, 73110, 2, 60},    {1600, 2, 29, -109512, 3, 60},
        {1800, 1, 1, -36522, 4, 1},    {100, 1, 1, -657434, 6, 1},    {9999, 12, 31, 2958465, 6, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        COleDateTime t(c.y, c.m, c.d, 0, 0, 0);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
        // Exact comparison is fine, because whole days are represented exactly in a double.
        EXPECT_EQ(t.m_dt, c.date);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.GetDayOfYear(), c.dayOfYear);

        const COleDateTime back(c.date);
        EXPECT_EQ(back.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.m);
        EXPECT_EQ(back.GetDay(), c.d);
        SYSTEMTIME st;
        ASSERT_TRUE(back.GetAsSystemTime(st));
        // SYSTEMTIME counts Sunday as 0 while GetDayOfWeek counts it as 1, so Thursday 2024-02-29
        // is 4 here and 5 there.
        EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek - 1);
    }
}

TEST(AtlTypesDateTime, InvalidValuesAreFlagged) {
    struct Case {
        int y, m, d, h, mi, s;
    };
    // Each row has one bad field. Years 99 and 10000 lie just outside the range, and 24 hours, 60
    // minutes or 60 seconds must be refused, not carried over.
    const Case cases[] = {
        {2023, 4, 31, 0, 0, 0},  {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},   {2024, 1, 0, 0, 0, 0},  {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0},  {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        COleDateTime t;
        // SetDateTime and SetDate return 0 for success and 1 for failure; the status is set as
        // well, and the getters then return -1.
        EXPECT_EQ(t.SetDateTime(c.y, c.m, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.GetDay(), -1);
        EXPECT_EQ(t.GetDayOfWeek(), -1);
        SYSTEMTIME st;
        EXPECT_FALSE(t.GetAsSystemTime(st));
    }
    COleDateTime ok;
    EXPECT_EQ(ok.SetDate(2024, 2, 29), 0);
    EXPECT_EQ(ok.GetStatus(), COleDateTime::valid);

    // One day past 9999-12-31, which is 2958465; the next line is one day before year 100.
    EXPECT_EQ(COleDateTime(2958466.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-657435.0).GetStatus(), COleDateTime::invalid);
    // Comparisons with NaN are false, so a check written as "below minimum or above maximum" would
    // let it through.
    EXPECT_EQ(COleDateTime(std::nan("")).GetStatus(), COleDateTime::invalid);
    COleDateTime nullDate(1.0);
    // The stored value 1.0 is a valid date, so the -1 below can only come from the status.
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.GetYear(), -1);
}

TEST(AtlTypesDateTime, TimeOfDayAndNegativeDates) {
    const COleDateTime evening(36585.75);
    EXPECT_EQ(evening.GetHour(), 18);
    EXPECT_EQ(evening.GetMinute(), 0);

    // Before DATE 0 the fraction still counts forward from midnight.
    const COleDateTime morning(1899, 12, 29, 6, 0, 0);
    // The day is -1 and the quarter day is added to its magnitude, giving -1.25. Plain addition
    // would give -0.75, which means 18:00 on 1899-12-30.
    EXPECT_EQ(morning.m_dt, -1.25);
    const COleDateTime noon(-1.5);
    EXPECT_EQ(noon.GetDay(), 29);
    EXPECT_EQ(noon.GetHour(), 12);
    // As raw numbers -1.25 is greater than -1.5, yet 06:00 comes before 12:00, so the comparison
    // has to use real time and not m_dt.
    EXPECT_TRUE(morning < noon);
    EXPECT_TRUE(noon < COleDateTime(0.0));

    // Rounding to the second, across midnight.
    const COleDateTime almost(1.0 - 0.1 / 86400);
    // A tenth of a second before midnight rounds up, and the carry has to reach the date: 00:00 on
    // the 31st, not 00:00 on the 30th.
    EXPECT_EQ(almost.GetDay(), 31);
    EXPECT_EQ(almost.GetHour(), 0);
    const COleDateTime withSeconds(2024, 2, 29, 23, 59, 59);
    // The fraction for 23:59:59 is not exact in binary, so truncating instead of rounding could
    // give 58.
    EXPECT_EQ(withSeconds.GetSecond(), 59);
    EXPECT_EQ(withSeconds.GetMinute(), 59);
    EXPECT_EQ(withSeconds.GetHour(), 23);

    // Spans: leap days and the crossing of DATE 0.
    COleDateTime d(2024, 2, 28, 0, 0, 0);
    d += COleDateTimeSpan(1.0);
    EXPECT_EQ(d.GetDay(), 29);
    d += COleDateTimeSpan(1, 0, 0, 0);
    EXPECT_EQ(d.GetMonth(), 3);
    EXPECT_EQ(d.GetDay(), 1);
    // Noon on the 29th is stored as -1.5 but lies half a day before day 0, so adding 0.75 gives
    // 0.25, 06:00 on the 30th. Adding to the raw value would give -0.75.
    const COleDateTime crossed = COleDateTime(1899, 12, 29, 12, 0, 0) + COleDateTimeSpan(0.75);
    EXPECT_EQ(crossed.m_dt, 0.25);
    EXPECT_DOUBLE_EQ((COleDateTime(2024, 3, 1, 0, 0, 0) - COleDateTime(2024, 2, 1, 0, 0, 0)).GetTotalDays(), 29.0);
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(2.0)).GetStatus(), COleDateTime::invalid);
}

TEST(AtlTypesDateTime, AgreesWithTheSystemConversion) {
    // Runs from 1800 to 2100 in steps of 37 days. As 37 is not a multiple of 7, the weekday
    // changes with each step.
    for (double day = -36522; day < 73110; day += 37.0) {
        // Noon is the one time whose fraction is the same for positive and negative dates, so
        // wHour is 12 throughout and the exact comparison of m_dt holds.
        const double date = day + 0.5;
        SYSTEMTIME expected;
        ASSERT_TRUE(VariantTimeToSystemTime(date, &expected));
        SYSTEMTIME got;
        ASSERT_TRUE(COleDateTime(date).GetAsSystemTime(got));
        ASSERT_EQ(got.wYear, expected.wYear) << day;
        ASSERT_EQ(got.wMonth, expected.wMonth) << day;
        ASSERT_EQ(got.wDay, expected.wDay) << day;
        ASSERT_EQ(got.wDayOfWeek, expected.wDayOfWeek) << day;
        ASSERT_EQ(got.wHour, 12) << day;
        EXPECT_EQ(COleDateTime(expected).m_dt, date);
    }
}

TEST(AtlTypesDateTime, CurrentTimeIsToday) {
    SYSTEMTIME before;
    GetLocalTime(&before);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    SYSTEMTIME after;
    GetLocalTime(&after);
    ASSERT_EQ(now.GetStatus(), COleDateTime::valid);
    // Midnight may pass between the calls, so the date before and the date after are both
    // accepted.
    EXPECT_TRUE(now.GetDay() == before.wDay || now.GetDay() == after.wDay);
    EXPECT_TRUE(now.GetYear() == before.wYear || now.GetYear() == after.wYear);
    EXPECT_TRUE(now.GetMonth() == before.wMonth || now.GetMonth() == after.wMonth);
}

// ---------------------------------------------------------------------------
// Collections, locks and module objects

TEST(AtlTypesCollections, SimpleArrayAndMap) {
    CSimpleArray<CString> a;
    EXPECT_EQ(a.GetData(), nullptr);
    a.Add(L"one");
    a.Add(L"two");
    a.Add(L"one");
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.Find(CString(L"one")), 0);
    EXPECT_EQ(a.Find(CString(L"six")), -1);
    // Later elements move down, leaving "two" and "one", so index 2 is already out of range below.
    EXPECT_TRUE(a.Remove(L"one"));  // the first only
    EXPECT_EQ(a[0], L"two");
    EXPECT_EQ(a[1], L"one");
    EXPECT_FALSE(a.RemoveAt(2));
    EXPECT_FALSE(a.RemoveAt(-1));
    EXPECT_THROW(a[2], CAtlException);
    EXPECT_TRUE(a.SetAtIndex(1, L"three"));
    EXPECT_EQ(a.GetData()[1], L"three");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);

    CSimpleMap<int, CString> m;
    m.Add(2, L"b");
    m.Add(1, L"a");
    // Add does not check for an existing key; both pairs stay, and Lookup returns the first.
    m.Add(2, L"dup");
    EXPECT_EQ(m.GetSize(), 3);
    EXPECT_EQ(m.Lookup(2), L"b");
    // A missing key gives a default-constructed value, which cannot be told apart from a stored
    // empty string.
    EXPECT_TRUE(m.Lookup(9).IsEmpty());
    EXPECT_EQ(m.ReverseLookup(L"a"), 1);
    EXPECT_TRUE(m.SetAt(1, L"A"));
    // SetAt only replaces the value of an existing key; it never adds a pair.
    EXPECT_FALSE(m.SetAt(7, L"x"));
    EXPECT_EQ(m.GetKeyAt(1), 1);
    EXPECT_EQ(m.GetValueAt(1), L"A");
    // Removes only the first pair with that key, so the later duplicate becomes visible to Lookup.
    EXPECT_TRUE(m.Remove(2));
    EXPECT_EQ(m.Lookup(2), L"dup");
}

// Runs on a second thread. It signals the event only after taking the lock, so the signal proves
// that the lock was free; the destructor releases it on return.
DWORD WINAPI TakeStaticDataLock(void* done) {
    CStaticDataInitCriticalSectionLock lock;
    lock.Lock();
    SetEvent(static_cast<HANDLE>(done));
    return 0;
}

TEST(AtlTypesModule, ModuleObjectsAndLocks) {
    EXPECT_EQ(_AtlBaseModule.GetModuleInstance(), GetModuleHandleW(nullptr));
    {
        // Constructing the module publishes it through _pAtlModule and destroying it clears the
        // pointer again, hence the inner scope.
        CComModule module;
        EXPECT_EQ(_pAtlModule, &module);
        EXPECT_EQ(module.Init(nullptr, GetModuleHandleW(nullptr)), S_OK);
        EXPECT_EQ(module.GetModuleInstance(), GetModuleHandleW(nullptr));
        EXPECT_EQ(module.Lock(), 1);
        EXPECT_EQ(module.Lock(), 2);
        EXPECT_EQ(module.Unlock(), 1);
        EXPECT_EQ(module.GetLockCount(), 1);
        // Brings the count from 1 to 0 before Term.
        module.Unlock();
        module.Term();
    }
    EXPECT_EQ(_pAtlModule, nullptr);

    CAtlDllModuleT<CComModule> dll;
    EXPECT_EQ(dll.DllCanUnloadNow(), S_OK);
    dll.Lock();
    EXPECT_EQ(dll.DllCanUnloadNow(), S_FALSE);
    dll.Unlock();

    // The static-data lock is re-entrant on one thread and released by scope.
    {
        CStaticDataInitCriticalSectionLock outer;
        EXPECT_EQ(outer.Lock(), S_OK);
        CStaticDataInitCriticalSectionLock inner;
        // The second lock succeeds because the same thread already holds the section. The
        // destructors must undo both, or the thread started below would block.
        EXPECT_EQ(inner.Lock(), S_OK);
    }
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &TakeStaticDataLock, done, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The timeout turns a lock that is still held into a test failure instead of a hang.
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0) << "lock left held";
    // The thread still uses the event handle, so it should have ended before the handles are
    // closed.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(done);

    CComAutoCriticalSection cs;
    {
        CComCritSecLock<CComAutoCriticalSection> lock(cs);
        // The guard took the lock when it was constructed. After being unlocked early it can lock
        // again, and the destructor then releases it.
        lock.Unlock();
        EXPECT_EQ(lock.Lock(), S_OK);
    }
}

}  // namespace
