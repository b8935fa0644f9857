// Test hooks of DaZuve.dll: what the core recorded, and switches that make
// its operations fail. The library itself never calls them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dazuve/DaZuve.h"
#include "dazuve/RichEditHolder.h"

// Operation codes for DaZuveTest_FailOp and DaZuveTest_GetCallCount: the
// core interface's slots are their own numbers, the other objects' slots are
// offset by the object kind.
enum DaZuveTestOp : int {
    kDzvOpGetDaZuve = -1,            // the GetDaZuve export itself
    kDzvOpCore = 0,                  // + core slot (8, 10, 17, 23, 24)
    kDzvOpParam = 0x1000,            // + parameter-object slot (42)
    kDzvOpReport = 0x2000,           // + core-object slot (8)
    kDzvOpStringService = 0x3000,    // + string-table service slot (11)
    kDzvOpStringTable = 0x4000,      // + string-table slot (9)
    kDzvOpHolder = 0x5000,           // + rich-edit holder slot (3, 4, 6..10)
};

struct DaZuvePerfTaskRecord {
    int kind;
    int ms;
    BSTR typeName;  // freed by the caller
    BSTR name;      // freed by the caller
    int flags;
};

struct DaZuveReportRecord {
    BSTR object;   // the reporting object's name ("" for the default object)
    BSTR name;
    BSTR source;
    BSTR params;   // the parameter object's strings: name U+001F value, pairs
                   // separated by U+001E
    long a;
    long b;
};

// One IRichEditHolder::ReplaceShortcuts call as the holder saw it.
struct DaZuveReplaceCall {
    IUIComponent* component;  // not referenced
    long from;
    long to;
    long flags;
};

// Does the replacement for a ReplaceShortcuts call (installed by a test).
typedef HRESULT(__cdecl* DaZuveReplaceHandler)(void* context, IUIComponent* component, long from, long to,
                                               long flags);

extern "C" {

// Back to the state of a fresh process: no test texts, lenient, no failing
// operations, nothing recorded, call counts 0, the string file reloaded.
DZV_API void __cdecl DaZuveTest_Reset();

// Sets the text of `key` in the default table; a null `text` makes the key
// missing (it hides the string file and the built-in texts).
DZV_API void __cdecl DaZuveTest_SetString(LPCWSTR key, LPCWSTR text);

// Strict: a missing key answers HRESULT_FROM_WIN32(ERROR_NOT_FOUND) instead
// of the key itself.
DZV_API void __cdecl DaZuveTest_SetStrict(BOOL strict);

// Replaces the texts read from the version folder's "strings.txt" with those
// of `path` (same format); S_OK, or the file's error.
DZV_API HRESULT __cdecl DaZuveTest_LoadStringFile(LPCWSTR path);

// Makes operation `op` (DaZuveTestOp) answer `hr` with null outputs until it
// is set back to S_OK.
DZV_API void __cdecl DaZuveTest_FailOp(int op, HRESULT hr);

// How often operation `op` was called since the last reset.
DZV_API long __cdecl DaZuveTest_GetCallCount(int op);

DZV_API int __cdecl DaZuveTest_GetPerfTaskCount();
// The measurement at `index` (oldest first); E_INVALIDARG outside the list.
DZV_API HRESULT __cdecl DaZuveTest_GetPerfTask(int index, DaZuvePerfTaskRecord* out);

// The rich-edit holder's tables (shared by every holder object, emptied by
// DaZuveTest_Reset). A null file / markup removes the entry.
// Shortcut text -> description and image file (LookupShortcut).
DZV_API void __cdecl DaZuveTest_HolderSetShortcut(LPCWSTR text, LPCWSTR desc, LPCWSTR file);
// Picture key <-> image file (ResolveImageFile, GetImageMD5).
DZV_API void __cdecl DaZuveTest_HolderSetImageKey(LPCWSTR key, LPCWSTR file);
// HTML text -> markup (ConvertHtml).
DZV_API void __cdecl DaZuveTest_HolderSetHtml(LPCWSTR html, LPCWSTR markup);
// What GetScanMargin answers (default 4, S_OK).
DZV_API void __cdecl DaZuveTest_HolderSetScanMargin(long margin, HRESULT result);
// The handler ReplaceShortcuts calls after recording the call (null: none).
DZV_API void __cdecl DaZuveTest_HolderSetReplaceHandler(DaZuveReplaceHandler handler, void* context);
DZV_API int __cdecl DaZuveTest_HolderGetReplaceCount();
DZV_API HRESULT __cdecl DaZuveTest_HolderGetReplaceCall(int index, DaZuveReplaceCall* out);

DZV_API int __cdecl DaZuveTest_GetReportCount();
DZV_API HRESULT __cdecl DaZuveTest_GetReport(int index, DaZuveReportRecord* out);

}  // extern "C"

// Convenience forms for tests, compiled into the caller.
namespace dazuve_test {

struct PerfTask {
    int kind = 0;
    int ms = 0;
    std::wstring typeName;
    std::wstring name;
    int flags = 0;
};

struct Report {
    std::wstring object;
    std::wstring name;
    std::wstring source;
    std::vector<std::pair<std::wstring, std::wstring>> params;
    long a = 0;
    long b = 0;
};

inline std::wstring TakeBstr(BSTR s) {
    std::wstring out = s ? std::wstring(s, SysStringLen(s)) : std::wstring();
    SysFreeString(s);
    return out;
}

inline std::vector<PerfTask> PerfTasks() {
    std::vector<PerfTask> out;
    const int n = DaZuveTest_GetPerfTaskCount();
    for (int i = 0; i < n; ++i) {
        DaZuvePerfTaskRecord r = {};
        if (FAILED(DaZuveTest_GetPerfTask(i, &r))) break;
        PerfTask t;
        t.kind = r.kind;
        t.ms = r.ms;
        t.typeName = TakeBstr(r.typeName);
        t.name = TakeBstr(r.name);
        t.flags = r.flags;
        out.push_back(std::move(t));
    }
    return out;
}

inline std::vector<Report> Reports() {
    std::vector<Report> out;
    const int n = DaZuveTest_GetReportCount();
    for (int i = 0; i < n; ++i) {
        DaZuveReportRecord r = {};
        if (FAILED(DaZuveTest_GetReport(i, &r))) break;
        Report rep;
        rep.object = TakeBstr(r.object);
        rep.name = TakeBstr(r.name);
        rep.source = TakeBstr(r.source);
        const std::wstring params = TakeBstr(r.params);
        size_t start = 0;
        while (start < params.size()) {
            size_t end = params.find(L'\x1e', start);
            if (end == std::wstring::npos) end = params.size();
            const std::wstring pair = params.substr(start, end - start);
            const size_t sep = pair.find(L'\x1f');
            if (sep != std::wstring::npos) rep.params.emplace_back(pair.substr(0, sep), pair.substr(sep + 1));
            start = end + 1;
        }
        rep.a = r.a;
        rep.b = r.b;
        out.push_back(std::move(rep));
    }
    return out;
}

}  // namespace dazuve_test
