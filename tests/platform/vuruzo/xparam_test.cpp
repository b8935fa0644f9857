// The parameter bag: keys, order, pointer entries, nested bags, iteration,
// and the operation numbers other modules call by.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/param_bag.h"
#include "vuruzo/Vuruzo.h"

namespace {

// The cast gives no length prefix, which a real BSTR has, so use the result only for names that
// are read up to their terminating null, never for SysStringLen or SysFreeString.
BSTR B(const wchar_t* s) { return const_cast<BSTR>(s); }

using testsupport::Bag;

// ASSERT_EQ leaves this helper alone when it fails; the calling test is marked failed but goes on.
void SetLong(IXParam* bag, const wchar_t* name, long value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    ASSERT_EQ(bag->SetValue(B(name), &v), S_OK);
}

// Walks the bag with its iterator: names and values as text.
std::vector<std::pair<std::wstring, std::wstring>> Walk(IXParam* bag) {
    // A fresh iterator stands before the first entry, so Next runs first on each turn and the loop
    // stops when it reports the end. Order in the result is the bag's own order.
    std::vector<std::pair<std::wstring, std::wstring>> out;
    IXParamIterator* it = nullptr;
    if (FAILED(bag->GetIterator(&it))) return out;
    BOOL end = FALSE;
    while (SUCCEEDED(it->Next(&end)) && !end) {
        BSTR name = nullptr;
        VARIANT v;
        VariantInit(&v);
        it->GetName(&name);
        it->GetValue(&v);
        // Text makes entries of different types comparable: a VT_I4 of 10 becomes "10". If the
        // conversion fails, text does not become a VT_BSTR and the entry is listed as "?".
        VARIANT text;
        VariantInit(&text);
        VariantChangeType(&text, &v, 0, VT_BSTR);
        out.emplace_back(name ? name : L"", V_VT(&text) == VT_BSTR ? V_BSTR(&text) : L"?");
        // The name, the value and its text form are all owned by this turn of the loop and freed
        // before the next one. SysFreeString accepts null, so a name that was not delivered needs
        // no check.
        VariantClear(&text);
        VariantClear(&v);
        SysFreeString(name);
    }
    it->Release();
    return out;
}

TEST(VuruzoXParam, KeysAreCaseSensitiveAndKeepTheirPlace) {
    Bag bag;
    ASSERT_TRUE(bag.get());
    SetLong(bag.get(), L"x", 1);
    SetLong(bag.get(), L"X", 2);
    SetLong(bag.get(), L"Left", 3);
    // Four calls but three entries: "x" and "X" are separate keys, while the second "x" overwrites
    // 1 with 10 and stays first.
    SetLong(bag.get(), L"x", 10);  // replaced in place
    using P = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(Walk(bag.get()), (std::vector<P>{{L"x", L"10"}, {L"X", L"2"}, {L"Left", L"3"}}));
    long count = 0;
    bag->GetCount(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bag->Remove(B(L"X")), S_OK);
    // S_FALSE is a success code, so a caller testing with FAILED sees no difference between
    // removing an entry and finding none.
    EXPECT_EQ(bag->Remove(B(L"X")), S_FALSE);
    SetLong(bag.get(), L"X", 4);  // added again: now last
    EXPECT_EQ(Walk(bag.get()), (std::vector<P>{{L"x", L"10"}, {L"Left", L"3"}, {L"X", L"4"}}));
    EXPECT_EQ(bag->Clear(), S_OK);
    EXPECT_TRUE(Walk(bag.get()).empty());
}

TEST(VuruzoXParam, ValuesAreCopiedWithoutConversion) {
    Bag bag;
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(L"12");
    ASSERT_EQ(bag->SetValue(B(L"Left"), &v), S_OK);
    VariantClear(&v);  // the bag keeps its own copy
    VARIANT out;
    // The type is preset so that the checks below can only pass if GetValue wrote it. VT_I4 owns
    // nothing, so overwriting it leaks nothing.
    V_VT(&out) = VT_I4;
    ASSERT_EQ(bag->GetValue(B(L"Left"), &out), S_OK);
    ASSERT_EQ(V_VT(&out), VT_BSTR);
    EXPECT_STREQ(V_BSTR(&out), L"12");
    VariantClear(&out);

    // Preset again: a lookup that misses must reset the output to VT_EMPTY and not leave the old
    // type standing. The key differs from "Left" in case alone.
    V_VT(&out) = VT_I4;
    EXPECT_EQ(bag->GetValue(B(L"left"), &out), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(V_VT(&out), VT_EMPTY);
    EXPECT_EQ(bag->GetValue(B(L"Left"), nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(bag->SetValue(nullptr, &out), STG_E_INVALIDPARAMETER);

    // A string list survives the copy.
    SAFEARRAY* list = SafeArrayCreateVector(VT_BSTR, 0, 2);
    // Index 1 is the last of two elements; element 0 stays a null string.
    LONG i = 1;
    // SafeArrayPutElement stores a copy of the string, so this one is still ours to free.
    BSTR second = SysAllocString(L"two");
    SafeArrayPutElement(list, &i, second);
    SysFreeString(second);
    V_VT(&v) = VT_ARRAY | VT_BSTR;
    V_ARRAY(&v) = list;
    ASSERT_EQ(bag->SetValue(B(L"Data"), &v), S_OK);
    // Clearing v destroys the source array with its strings, so what is read back next must come
    // from the bag's own copy.
    VariantClear(&v);
    ASSERT_EQ(bag->GetValue(B(L"Data"), &out), S_OK);
    ASSERT_EQ(V_VT(&out), VT_ARRAY | VT_BSTR);
    BSTR got = nullptr;
    // SafeArrayGetElement hands out a newly allocated string, separate from the array, hence the
    // two releases below.
    SafeArrayGetElement(V_ARRAY(&out), &i, &got);
    EXPECT_STREQ(got, L"two");
    SysFreeString(got);
    VariantClear(&out);
}

TEST(VuruzoXParam, PointerEntries) {
    Bag bag;
    int target = 0;
    ASSERT_EQ(bag->SetPointer(B(L"ParentComponent"), &target), S_OK);
    void* p = nullptr;
    EXPECT_EQ(bag->GetPointer(B(L"ParentComponent"), &p), S_OK);
    EXPECT_EQ(p, &target);
    // A pointer entry iterates as a 32-bit unsigned number.
    VARIANT v;
    ASSERT_EQ(bag->GetValue(B(L"ParentComponent"), &v), S_OK);
    EXPECT_EQ(V_VT(&v), VT_UI4);
    // Only the low 32 bits of the address survive this way of reading. In a 64-bit build use
    // GetPointer to get the whole address, as above.
    EXPECT_EQ(V_UI4(&v), static_cast<ULONG>(reinterpret_cast<UINT_PTR>(&target)));

    // Numbers read as pointers, whatever their integer type.
    SetLong(bag.get(), L"lParam", -1);
    EXPECT_EQ(bag->GetPointer(B(L"lParam"), &p), S_OK);
    // The -1 is widened without its sign: a 64-bit build gives 0x00000000FFFFFFFF, not all ones.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(p), 0xFFFFFFFFu);
    VariantInit(&v);
    V_VT(&v) = VT_UI8;
    V_UI8(&v) = 0x1234;
    bag->SetValue(B(L"ullParam"), &v);
    EXPECT_EQ(bag->GetPointer(B(L"ullParam"), &p), S_OK);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(p), 0x1234u);

    // A non-null start value shows that a failed lookup clears the output. A missing key gives
    // E_FAIL, while an entry that is no number gives DISP_E_TYPEMISMATCH.
    p = &target;
    EXPECT_EQ(bag->GetPointer(B(L"Missing"), &p), E_FAIL);
    EXPECT_EQ(p, nullptr);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(L"text");
    bag->SetValue(B(L"Text"), &v);
    VariantClear(&v);
    EXPECT_EQ(bag->GetPointer(B(L"Text"), &p), DISP_E_TYPEMISMATCH);
}

TEST(VuruzoXParam, NestedBags) {
    Bag bag;
    IXParam* rc = nullptr;
    EXPECT_EQ(bag->GetChild(B(L"Rc"), FALSE, &rc), E_FAIL);
    EXPECT_EQ(rc, nullptr);
    // TRUE creates the nested bag if the key is missing; with FALSE, as above, a missing key fails
    // and the output is null.
    ASSERT_EQ(bag->GetChild(B(L"Rc"), TRUE, &rc), S_OK);
    SetLong(rc, L"Left", 5);
    IXParam* again = nullptr;
    ASSERT_EQ(bag->GetChild(B(L"Rc"), TRUE, &again), S_OK);
    // Asking to create an existing child returns the same object, so "Left" is not lost. Each
    // successful call adds a reference that the caller must release.
    EXPECT_EQ(again, rc);
    again->Release();
    VARIANT v;
    ASSERT_EQ(bag->GetValue(B(L"Rc"), &v), S_OK);
    EXPECT_EQ(V_VT(&v), VT_UNKNOWN);
    // The variant holds a reference too; clearing it releases that one.
    VariantClear(&v);
    rc->Release();

    // The nested bag lives as long as the entry.
    ASSERT_EQ(bag->GetChild(B(L"Rc"), FALSE, &rc), S_OK);
    VARIANT left;
    EXPECT_EQ(rc->GetValue(B(L"Left"), &left), S_OK);
    EXPECT_EQ(V_I4(&left), 5);
    rc->Release();

    SetLong(bag.get(), L"Plain", 1);
    // The create flag does not replace an entry of another type: the number stays and the call
    // fails with a null output.
    EXPECT_EQ(bag->GetChild(B(L"Plain"), TRUE, &rc), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(rc, nullptr);
}

TEST(VuruzoXParam, IteratorSteps) {
    Bag bag;
    IXParamIterator* it = nullptr;
    ASSERT_EQ(bag->GetIterator(&it), S_OK);
    BOOL end = FALSE;
    EXPECT_EQ(it->Next(&end), S_OK);
    EXPECT_TRUE(end);  // an empty bag ends at once
    it->Release();

    SetLong(bag.get(), L"a", 1);
    ASSERT_EQ(bag->GetIterator(&it), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(it->GetName(&name), E_FAIL);  // before the first Next
    EXPECT_EQ(it->Next(&end), S_OK);
    EXPECT_FALSE(end);
    EXPECT_EQ(it->GetName(&name), S_OK);
    EXPECT_STREQ(name, L"a");
    SysFreeString(name);
    EXPECT_EQ(it->Next(&end), S_OK);
    EXPECT_TRUE(end);
    // Stepping past the end is no error and keeps reporting the end, but there is no current entry
    // to name.
    EXPECT_EQ(it->Next(&end), S_OK);
    EXPECT_TRUE(end);
    EXPECT_EQ(it->GetName(&name), E_FAIL);
    EXPECT_EQ(it->Next(nullptr), STG_E_INVALIDPARAMETER);

    // The iterator keeps the bag alive.
    IXParam* own = CreateXParam();
    SetLong(own, L"k", 9);
    IXParamIterator* kept = nullptr;
    own->GetIterator(&kept);
    // This drops the test's only reference to the bag, so from here the iterator alone holds it.
    own->Release();
    EXPECT_EQ(kept->Next(&end), S_OK);
    VARIANT v;
    EXPECT_EQ(kept->GetValue(&v), S_OK);
    EXPECT_EQ(V_I4(&v), 9);
    kept->Release();
    it->Release();
}

TEST(VuruzoXParam, QueryAndOperationNumbers) {
    Bag bag;
    // A non-null start value, so that the null check proves a refused query clears the output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(bag->QueryInterface(L"IID.UI.ListBox", &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(bag->QueryInterface(nullptr, &out), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(bag->QueryInterface(L"iid.ui.xparam", &out), E_FAIL);  // exact case
    ASSERT_EQ(bag->QueryInterface(UIID_XParam, &out), S_OK);
    // A successful query adds a reference, released here; the Bag object holds its own.
    static_cast<IXParam*>(out)->Release();

    // Call the bag through raw vtable slots, as a module built elsewhere does.
    void** vtbl = *reinterpret_cast<void***>(bag.get());
    using SetPtr = HRESULT(STDMETHODCALLTYPE*)(IXParam*, BSTR, void*);
    using GetPtr = HRESULT(STDMETHODCALLTYPE*)(IXParam*, BSTR, void**);
    using SetVal = HRESULT(STDMETHODCALLTYPE*)(IXParam*, BSTR, VARIANT*);
    using GetVal = HRESULT(STDMETHODCALLTYPE*)(IXParam*, BSTR, VARIANT*);
    using GetIt = HRESULT(STDMETHODCALLTYPE*)(IXParam*, IXParamIterator**);
    // Slots count from zero and include the inherited methods. Adding, removing or reordering a
    // virtual method in either interface shifts these numbers and breaks callers that use them.
    int target = 0;
    EXPECT_EQ(reinterpret_cast<SetPtr>(vtbl[18])(bag.get(), B(L"p"), &target), S_OK);
    void* p = nullptr;
    EXPECT_EQ(reinterpret_cast<GetPtr>(vtbl[17])(bag.get(), B(L"p"), &p), S_OK);
    EXPECT_EQ(p, &target);
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = 42;
    EXPECT_EQ(reinterpret_cast<SetVal>(vtbl[48])(bag.get(), B(L"n"), &v), S_OK);
    // Emptied first, so the 42 below has to come from the bag.
    VariantInit(&v);
    EXPECT_EQ(reinterpret_cast<GetVal>(vtbl[47])(bag.get(), B(L"n"), &v), S_OK);
    EXPECT_EQ(V_I4(&v), 42);
    IXParamIterator* it = nullptr;
    ASSERT_EQ(reinterpret_cast<GetIt>(vtbl[52])(bag.get(), &it), S_OK);
    void** itv = *reinterpret_cast<void***>(it);
    using Next = HRESULT(STDMETHODCALLTYPE*)(IXParamIterator*, BOOL*);
    using Name = HRESULT(STDMETHODCALLTYPE*)(IXParamIterator*, BSTR*);
    using Value = HRESULT(STDMETHODCALLTYPE*)(IXParamIterator*, VARIANT*);
    // Starts as TRUE, so the FALSE below is written by the call.
    BOOL end = TRUE;
    EXPECT_EQ(reinterpret_cast<Next>(itv[9])(it, &end), S_OK);
    EXPECT_FALSE(end);
    BSTR name = nullptr;
    EXPECT_EQ(reinterpret_cast<Name>(itv[7])(it, &name), S_OK);
    EXPECT_STREQ(name, L"p");
    SysFreeString(name);
    EXPECT_EQ(reinterpret_cast<Value>(itv[8])(it, &v), S_OK);
    // "p" was stored as a pointer before "n" was added, so it comes first and reads as VT_UI4.
    EXPECT_EQ(V_VT(&v), VT_UI4);
    it->Release();
}

}  // namespace
