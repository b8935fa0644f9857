// The DaZuveTest_* exports.
#include "dazuve/DaZuveTest.h"

#include "com_object.h"
#include "objects.h"
#include "platform/entry_guard.h"
#include "strings.h"
#include "test_state.h"

namespace {

HRESULT StoreBstr(const std::wstring& text, BSTR* out) { return dazuve::ToBstr(text, out); }

}  // namespace

extern "C" DZV_API void __cdecl DaZuveTest_Reset() {
    // GuardCallback needs a value type and a fallback, so the body returns a 0 that nobody reads.
    // Texts, operation failures and counts, reports, perf tasks and rich edit holders are all
    // reset in this one call.
    platform::GuardCallback<int>("DaZuveTest_Reset", 0, [] {
        dazuve::ResetStrings();
        dazuve::ResetOps();
        dazuve::ClearReports();
        dazuve::ClearPerfTasks();
        dazuve::ResetRichEditHolders();
        return 0;
    });
}

extern "C" DZV_API void __cdecl DaZuveTest_SetString(LPCWSTR key, LPCWSTR text) {
    platform::GuardCallback<int>("DaZuveTest_SetString", 0, [&] {
        // A null `text` is passed on as it is, because it makes the key missing rather than empty.
        dazuve::SetTestText(dazuve::FromWide(key), text);
        return 0;
    });
}

// Any nonzero BOOL counts as true. SetStrict is noexcept, so this needs no guard.
extern "C" DZV_API void __cdecl DaZuveTest_SetStrict(BOOL strict) { dazuve::SetStrict(strict != FALSE); }

extern "C" DZV_API HRESULT __cdecl DaZuveTest_LoadStringFile(LPCWSTR path) {
    return platform::GuardEntry("DaZuveTest_LoadStringFile",
                                [&] { return dazuve::LoadStringFile(dazuve::FromWide(path)); });
}

extern "C" DZV_API void __cdecl DaZuveTest_FailOp(int op, HRESULT hr) {
    platform::GuardCallback<int>("DaZuveTest_FailOp", 0, [&] {
        // A success code in `hr` removes the failure set for `op`.
        dazuve::SetOpFailure(op, hr);
        return 0;
    });
}

extern "C" DZV_API long __cdecl DaZuveTest_GetCallCount(int op) { return dazuve::CallCount(op); }

extern "C" DZV_API int __cdecl DaZuveTest_GetPerfTaskCount() {
    return platform::GuardCallback<int>("DaZuveTest_GetPerfTaskCount", 0,
                                        [] { return static_cast<int>(dazuve::RecordedPerfTasks().size()); });
}

extern "C" DZV_API HRESULT __cdecl DaZuveTest_GetPerfTask(int index, DaZuvePerfTaskRecord* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = DaZuvePerfTaskRecord{};
    return platform::GuardEntry("DaZuveTest_GetPerfTask", [&]() -> HRESULT {
        // The index is checked against this local vector and `t` refers into it, so both stay
        // consistent even if tasks are recorded or cleared meanwhile.
        const std::vector<dazuve::PerfEntry> tasks = dazuve::RecordedPerfTasks();
        if (index < 0 || static_cast<size_t>(index) >= tasks.size()) return E_INVALIDARG;
        const dazuve::PerfEntry& t = tasks[static_cast<size_t>(index)];
        out->kind = t.kind;
        out->ms = t.ms;
        out->flags = t.flags;
        // The strings are BSTRs for the caller to free. Once one fails, the next is not tried and
        // stays null from the clearing above.
        HRESULT hr = StoreBstr(t.typeName, &out->typeName);
        if (SUCCEEDED(hr)) hr = StoreBstr(t.name, &out->name);
        return hr;
    });
}

extern "C" DZV_API int __cdecl DaZuveTest_GetReportCount() {
    return platform::GuardCallback<int>("DaZuveTest_GetReportCount", 0,
                                        [] { return static_cast<int>(dazuve::RecordedReports().size()); });
}

extern "C" DZV_API HRESULT __cdecl DaZuveTest_GetReport(int index, DaZuveReportRecord* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = DaZuveReportRecord{};
    return platform::GuardEntry("DaZuveTest_GetReport", [&]() -> HRESULT {
        const std::vector<dazuve::ReportEntry> reports = dazuve::RecordedReports();
        if (index < 0 || static_cast<size_t>(index) >= reports.size()) return E_INVALIDARG;
        const dazuve::ReportEntry& r = reports[static_cast<size_t>(index)];
        std::wstring params;
        for (const auto& p : r.params) {
            // U+001E separates pairs and U+001F separates name from value: (a,1) and (b,2) give a,
            // U+001F, 1, U+001E, b, U+001F, 2. A pair adds at least its U+001F, so `params` is
            // empty here only before the first pair, even when names and values are empty.
            if (!params.empty()) params += L'\x1e';
            params += p.first + L'\x1f' + p.second;
        }
        out->a = r.a;
        out->b = r.b;
        HRESULT hr = StoreBstr(r.object, &out->object);
        if (SUCCEEDED(hr)) hr = StoreBstr(r.name, &out->name);
        if (SUCCEEDED(hr)) hr = StoreBstr(r.source, &out->source);
        if (SUCCEEDED(hr)) hr = StoreBstr(params, &out->params);
        return hr;
    });
}
