// The framework's object root and its named-parameter bag.
//
// Interfaces are abstract classes of STDMETHODCALLTYPE methods without a
// virtual destructor; the order of declaration is the slot order and part of
// the binary contract. Slots whose numbers other modules rely on are marked
// "slot N"; the remaining slots are ours and may be put to use later, but
// never reordered.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "vuruzo/vuruzo_api.h"

// Interface IDs are strings, compared exactly and case-sensitively.
#define UIID_Component L"IID.UI.Component"
#define UIID_Property L"IID.UI.Property"
#define UIID_EventPoint L"IID.UI.EventPoint"
#define UIID_WindowComponent L"IID.UI.WindowComponent"
#define UIID_Layout L"IID.UI.Layout"
#define UIID_Win32MessageFilter L"IID.UI.Win32MessageFilter"
#define UIID_XParam L"IID.UI.XParam"
#define UIID_XParamIterator L"IID.UI.XParamIterator"
#define UIID_SkinManager L"IID.UI.SkinManager"

// The root of every framework object: a query by string interface ID and one
// reference count.
struct IUIObject {
    // slot 0. A null iid or out answers STG_E_INVALIDPARAMETER; an unknown
    // iid answers E_FAIL with *out null. A success carries one reference.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) = 0;
    // slot 1, slot 2: the new count.
    virtual long STDMETHODCALLTYPE AddRef() = 0;
    virtual long STDMETHODCALLTYPE Release() = 0;
};

struct IXParamIterator;

// A named-parameter bag: entries in insertion order, names compared exactly
// (case-sensitive, "x" and "X" are different entries). Setting an existing
// name replaces its value in place and keeps its position. Pointer entries are
// stored as VT_UI4 (this is a 32-bit process), so they iterate as VARIANTs;
// the bag takes no reference on what they point at. Nested bags are
// VT_UNKNOWN entries holding an IXParam (see GetChild).
struct IXParam : IUIObject {
    // slots 3..16
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasValue(BSTR name, BOOL* out) = 0;
    // S_OK when removed, S_FALSE when there was no such entry.
    virtual HRESULT STDMETHODCALLTYPE Remove(BSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    // The nested bag stored under name (VT_UNKNOWN); with create, a missing
    // entry is added as a new empty bag. Missing and not created: E_FAIL,
    // *out null. An entry of another type: DISP_E_TYPEMISMATCH.
    virtual HRESULT STDMETHODCALLTYPE GetChild(BSTR name, BOOL create, IXParam** out) = 0;
    // Name and value of the entry at an index in insertion order.
    virtual HRESULT STDMETHODCALLTYPE GetNameAt(long index, BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValueAt(long index, VARIANT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved16() = 0;
    // slot 17. A missing name: E_FAIL with *out 0. A numeric entry gives its
    // number as the pointer.
    virtual HRESULT STDMETHODCALLTYPE GetPointer(BSTR name, void** out) = 0;
    // slot 18. Stored as VT_UI4.
    virtual HRESULT STDMETHODCALLTYPE SetPointer(BSTR name, void* value) = 0;
    // slots 19..46
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved27() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved28() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved32() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved33() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved34() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved35() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved36() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved37() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved38() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved39() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved40() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved41() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved42() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved43() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved44() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved45() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved46() = 0;
    // slot 47. A copy of the stored value, unconverted. A missing name
    // leaves *out VT_EMPTY and answers DISP_E_MEMBERNOTFOUND; a null out
    // answers STG_E_INVALIDPARAMETER.
    virtual HRESULT STDMETHODCALLTYPE GetValue(BSTR name, VARIANT* out) = 0;
    // slot 48. Stores a copy of *value (a null value pointer stores VT_EMPTY).
    virtual HRESULT STDMETHODCALLTYPE SetValue(BSTR name, VARIANT* value) = 0;
    // slots 49..51
    virtual HRESULT STDMETHODCALLTYPE Reserved49() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved50() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved51() = 0;
    // slot 52. A new iterator over the entries, holding a reference on the bag.
    virtual HRESULT STDMETHODCALLTYPE GetIterator(IXParamIterator** out) = 0;
};

// {B85E09A2-2927-42A0-8230-B3777857057D}: the iterator's interface ID as a
// GUID, carried by the COM errors raised when one of its operations fails.
inline constexpr GUID IID_IXParamIterator = {0xB85E09A2, 0x2927, 0x42A0,
                                             {0x82, 0x30, 0xB3, 0x77, 0x78, 0x57, 0x05, 0x7D}};

// Walks a bag in insertion order, by position. Next moves to the first entry
// on its first call and sets *end once past the last one. Entries added
// meanwhile at the end are visited too.
struct IXParamIterator : IUIObject {
    // slots 3..6
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndex(long* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    // slot 7, slot 8: the current entry; E_FAIL before the first Next or past
    // the end.
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(VARIANT* out) = 0;
    // slot 9
    virtual HRESULT STDMETHODCALLTYPE Next(BOOL* end) = 0;
};

// A new empty bag carrying one reference (null only when out of memory).
VUZ_API IXParam* CreateXParam();
