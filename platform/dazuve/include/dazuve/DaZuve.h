// DaZuve.dll, the core library: the core interface (objects by class, named
// service objects, the notification service, parameter objects, the
// localized string table), the XML document object, and the performance
// queue.
//
// The interfaces derive from IUnknown and are reference counted. Their slot
// numbers count from 0 and include IUnknown's three; callers depend on the
// numbered slots (marked "slot N"), so the order of declaration is binary
// contract. Slots named ReservedN answer E_NOTIMPL. Strings cross as BSTRs
// (a null BSTR is the empty string); out strings belong to the caller.
// HRESULTs: S_OK; STG_E_INVALIDPARAMETER for a null out pointer; E_FAIL for a
// missing object.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include "dazuve/dazuve_api.h"

#define DZV_RESERVED(n) virtual HRESULT STDMETHODCALLTYPE Reserved##n() = 0

namespace dazuve {

// Named service objects are looked up in this service (QueryCoreService's
// first argument).
inline constexpr GUID kCoreObjectService = {
    0xB2F5E261, 0xB3BC, 0x4B92, {0x8C, 0xE2, 0xDF, 0xF6, 0x4E, 0x1B, 0x23, 0xE9}};

// Class of the XML document object, created through ICore::CreateObject.
inline constexpr GUID kXmlDocumentClsid = {
    0x679529D0, 0xF50B, 0x4AC7, {0x9F, 0xE7, 0x20, 0x4F, 0xB0, 0x83, 0x99, 0xF2}};

// A table of localized texts by key.
struct IStringTable : public IUnknown {
    // slot 3: the table's name ("" for the default table).
    virtual HRESULT STDMETHODCALLTYPE GetTableName(BSTR* name) = 0;
    // slot 4: S_OK when the table holds `key`, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE HasKey(BSTR key) = 0;
    DZV_RESERVED(5);
    DZV_RESERVED(6);
    DZV_RESERVED(7);
    DZV_RESERVED(8);
    // slot 9: the text of `key`. A missing key answers the key itself (S_OK)
    // unless the core is strict, when it answers
    // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) and a null text.
    virtual HRESULT STDMETHODCALLTYPE GetText(BSTR key, BSTR* text) = 0;
};

// The string-table service.
struct IStringTableService : public IUnknown {
    DZV_RESERVED(3);
    DZV_RESERVED(4);
    DZV_RESERVED(5);
    DZV_RESERVED(6);
    DZV_RESERVED(7);
    DZV_RESERVED(8);
    DZV_RESERVED(9);
    DZV_RESERVED(10);
    // slot 11: the table called `name`; "" (or null) is the default table,
    // the only one there is. Another name answers E_FAIL.
    virtual HRESULT STDMETHODCALLTYPE OpenTable(BSTR name, IStringTable** table) = 0;
};

// A parameter object: named strings, kept in the order first set.
struct IParamObject : public IUnknown {
    // slot 3: number of names.
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;
    // slot 4: the name at `index` (E_INVALIDARG outside 0..count-1).
    virtual HRESULT STDMETHODCALLTYPE GetNameAt(long index, BSTR* name) = 0;
    // slot 5: the value of `name`; S_FALSE and a null value when not set.
    virtual HRESULT STDMETHODCALLTYPE GetString(BSTR name, BSTR* value) = 0;
    DZV_RESERVED(6);
    DZV_RESERVED(7);
    DZV_RESERVED(8);
    DZV_RESERVED(9);
    DZV_RESERVED(10);
    DZV_RESERVED(11);
    DZV_RESERVED(12);
    DZV_RESERVED(13);
    DZV_RESERVED(14);
    DZV_RESERVED(15);
    DZV_RESERVED(16);
    DZV_RESERVED(17);
    DZV_RESERVED(18);
    DZV_RESERVED(19);
    DZV_RESERVED(20);
    DZV_RESERVED(21);
    DZV_RESERVED(22);
    DZV_RESERVED(23);
    DZV_RESERVED(24);
    DZV_RESERVED(25);
    DZV_RESERVED(26);
    DZV_RESERVED(27);
    DZV_RESERVED(28);
    DZV_RESERVED(29);
    DZV_RESERVED(30);
    DZV_RESERVED(31);
    DZV_RESERVED(32);
    DZV_RESERVED(33);
    DZV_RESERVED(34);
    DZV_RESERVED(35);
    DZV_RESERVED(36);
    DZV_RESERVED(37);
    DZV_RESERVED(38);
    DZV_RESERVED(39);
    DZV_RESERVED(40);
    DZV_RESERVED(41);
    // slot 42: sets the string `name` (a name set again keeps its place).
    virtual HRESULT STDMETHODCALLTYPE SetString(BSTR name, BSTR value) = 0;
};

// A core object: what CreateCoreObject hands out, by name or (the
// notification service) as the default object.
struct ICoreObject : public IUnknown {
    // slot 3: the object's name ("" for the default object).
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    DZV_RESERVED(4);
    DZV_RESERVED(5);
    DZV_RESERVED(6);
    DZV_RESERVED(7);
    // slot 8: publishes the notification `name` from `source` with the
    // parameter object `params` (may be null) and two numbers.
    virtual HRESULT STDMETHODCALLTYPE Report(BSTR name, BSTR source, IUnknown* params, long a,
                                             long b) = 0;
};

// One element of a loaded XML document.
struct IXmlElement : public IUnknown {
    // slot 3: the element's name.
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    // slot 4: the first child element (named `name`, or any when null);
    // S_FALSE and null when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetFirstChild(LPCWSTR name, IXmlElement** child) = 0;
    // slot 5: the next sibling element in document order (named `name`, or
    // any when null); S_FALSE and null when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetNextSibling(LPCWSTR name, IXmlElement** sibling) = 0;
    // slot 6: the attribute's value; S_FALSE and null when absent.
    virtual HRESULT STDMETHODCALLTYPE GetAttribute(LPCWSTR name, BSTR* value) = 0;
    // slot 7: the attribute as a number (decimal, or hexadecimal after
    // "0x"); `def` and S_FALSE when absent or not a number.
    virtual HRESULT STDMETHODCALLTYPE GetAttributeInt(LPCWSTR name, long def, long* value) = 0;
    // slot 8: the attribute as a colour: "#RRGGBB", or a number taken as a
    // COLORREF; `def` and S_FALSE when absent or not a colour.
    virtual HRESULT STDMETHODCALLTYPE GetAttributeColor(LPCWSTR name, COLORREF def,
                                                        COLORREF* value) = 0;
    // slot 9: number of attributes.
    virtual HRESULT STDMETHODCALLTYPE GetAttributeCount(long* count) = 0;
    // slot 10: the attribute at `index`, in document order.
    virtual HRESULT STDMETHODCALLTYPE GetAttributeAt(long index, BSTR* name, BSTR* value) = 0;
    // slot 11: the element's own text (text and CDATA children joined).
    virtual HRESULT STDMETHODCALLTYPE GetText(BSTR* text) = 0;
    // slot 12: the parent element; S_FALSE and null for the root.
    virtual HRESULT STDMETHODCALLTYPE GetParent(IXmlElement** parent) = 0;
    // slot 13: line and column of the element's start tag (1-based).
    virtual HRESULT STDMETHODCALLTYPE GetPosition(long* line, long* column) = 0;
};

// The XML document object (kXmlDocumentClsid).
struct IXmlDocument : public IUnknown {
    // slot 3: reads and parses a file (UTF-8 with or without a byte-order
    // mark, or UTF-16 with one). S_OK; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
    // when the file or its folder is missing; another failure (the parser's
    // own code for malformed XML) with the reason in GetErrorText. A failed
    // load leaves the document empty: never a partial tree.
    virtual HRESULT STDMETHODCALLTYPE LoadFile(LPCWSTR path) = 0;
    // slot 4: the root element; E_FAIL and null when nothing is loaded.
    virtual HRESULT STDMETHODCALLTYPE GetRoot(IXmlElement** root) = 0;
    // slot 5: parses XML text, as LoadFile does.
    virtual HRESULT STDMETHODCALLTYPE LoadXml(LPCWSTR text) = 0;
    // slot 6: why the last load failed ("" after a successful one), e.g.
    // "C:\t\menu.xml(3,7): mismatched end tag (0xC00CEE2D)".
    virtual HRESULT STDMETHODCALLTYPE GetErrorText(BSTR* text) = 0;
    // slot 7: line and column of the last load's error (0, 0 when none).
    virtual HRESULT STDMETHODCALLTYPE GetErrorPosition(long* line, long* column) = 0;
};

// The core interface GetDaZuve hands out.
struct ICore : public IUnknown {
    // slot 3: the host's version folder, with its trailing backslash.
    virtual HRESULT STDMETHODCALLTYPE GetVersionFolder(BSTR* folder) = 0;
    DZV_RESERVED(4);
    DZV_RESERVED(5);
    DZV_RESERVED(6);
    DZV_RESERVED(7);
    // slot 8: creates an object of a class the core knows (the XML document).
    // CLASS_E_NOAGGREGATION with an outer object; REGDB_E_CLASSNOTREG for
    // an unknown class; E_NOINTERFACE when the object lacks `iid`.
    virtual HRESULT STDMETHODCALLTYPE CreateObject(REFCLSID clsid, IUnknown* outer, REFIID iid,
                                                   void** out) = 0;
    DZV_RESERVED(9);
    // slot 10: the named object `name` of `service` (kCoreObjectService),
    // queried for `iid`. E_FAIL for an unknown name, E_NOINTERFACE for
    // another service or an interface the object lacks. Known names:
    // "Notify" (the notification service) and "StringTable" (the
    // string-table service).
    virtual HRESULT STDMETHODCALLTYPE QueryCoreService(REFIID service, BSTR name, REFIID iid,
                                                       void** out) = 0;
    DZV_RESERVED(11);
    DZV_RESERVED(12);
    DZV_RESERVED(13);
    DZV_RESERVED(14);
    DZV_RESERVED(15);
    DZV_RESERVED(16);
    // slot 17: the default object, the notification service.
    virtual HRESULT STDMETHODCALLTYPE GetDefaultObject(ICoreObject** out) = 0;
    DZV_RESERVED(18);
    DZV_RESERVED(19);
    DZV_RESERVED(20);
    DZV_RESERVED(21);
    DZV_RESERVED(22);
    // slot 23: a new, empty parameter object.
    virtual HRESULT STDMETHODCALLTYPE CreateParamObject(IParamObject** out) = 0;
    // slot 24: the string-table service.
    virtual HRESULT STDMETHODCALLTYPE GetStringTableService(IStringTableService** out) = 0;
};

}  // namespace dazuve

__CRT_UUID_DECL(dazuve::ICore, 0xFEEF73C1, 0x149E, 0x4EBF, 0xAF, 0x06, 0x4E, 0xE7, 0x57, 0xF7, 0x33,
                0xB1)
__CRT_UUID_DECL(dazuve::IStringTableService, 0x180BDA94, 0x3F13, 0x473C, 0xB1, 0x74, 0xC8, 0x67,
                0xB4, 0x80, 0x39, 0x5B)
__CRT_UUID_DECL(dazuve::IStringTable, 0xE77F2AB6, 0x5CE4, 0x4EE1, 0xAB, 0x0D, 0x1E, 0xC9, 0x44,
                0x9A, 0xA4, 0xE0)
__CRT_UUID_DECL(dazuve::IParamObject, 0x510647C8, 0x0760, 0x48FE, 0x9F, 0xC4, 0x05, 0x46, 0x1E,
                0xC9, 0xC0, 0x0B)
__CRT_UUID_DECL(dazuve::ICoreObject, 0x62376271, 0xA891, 0x4DEA, 0xB8, 0xF4, 0x0B, 0x78, 0xF2,
                0xEE, 0x35, 0x6C)
__CRT_UUID_DECL(dazuve::IXmlElement, 0xB6A34984, 0x6DD6, 0x4DE0, 0x89, 0x52, 0xB6, 0xA6, 0xFF,
                0xBC, 0x84, 0xC4)
__CRT_UUID_DECL(dazuve::IXmlDocument, 0xD5421566, 0xAB8F, 0x4457, 0xB3, 0x7A, 0x55, 0x62, 0xB2,
                0x55, 0xA2, 0x8B)

extern "C" {

// The core interface, with a reference (STG_E_INVALIDPARAMETER for a null
// `out`).
DZV_API HRESULT __cdecl GetDaZuve(dazuve::ICore** out);

// Queues one performance measurement, e.g. (2, 16, L"class CListBoxComponent",
// L"CreateComponentFinished", 0). Any thread may call it; null strings count
// as empty.
DZV_API void __cdecl queue_perf_task(int kind, int ms, const wchar_t* typeName, const wchar_t* name,
                                     int flags);

}  // extern "C"
