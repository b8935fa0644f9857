// The notification service (the core's default object) and the record of
// what was published through it.
#include <mutex>

#include "com_object.h"
#include "objects.h"
#include "test_state.h"

#include "dazuve/DaZuveTest.h"

namespace dazuve {
namespace {

// Guards g_reports; it is not recursive, so no outside object may be called while it is held.
std::mutex g_lock;
std::vector<ReportEntry> g_reports;

// The strings of a parameter object, read through its interface.
std::vector<std::pair<std::wstring, std::wstring>> ReadParams(IUnknown* params) {
    // A null object, or one without IParamObject, yields an empty list, and the report is still
    // recorded.
    std::vector<std::pair<std::wstring, std::wstring>> out;
    if (!params) return out;
    IParamObject* p = nullptr;
    if (FAILED(params->QueryInterface(__uuidof(IParamObject), reinterpret_cast<void**>(&p))) || !p)
        return out;
    long count = 0;
    if (SUCCEEDED(p->GetCount(&count))) {
        for (long i = 0; i < count; ++i) {
            BSTR name = nullptr;
            BSTR value = nullptr;
            // The value is asked for only when the name was read. A failed read still adds a pair,
            // so the list keeps one entry per index.
            if (SUCCEEDED(p->GetNameAt(i, &name))) p->GetString(name, &value);
            out.emplace_back(FromBstr(name), FromBstr(value));
            SysFreeString(name);
            SysFreeString(value);
        }
    }
    // Balances the reference that QueryInterface added.
    p->Release();
    return out;
}

class NotificationService final : public StaticComObject<ICoreObject> {
public:
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        return ToBstr(L"", name);
    }
    DZV_RESERVED_IMPL(4)
    DZV_RESERVED_IMPL(5)
    DZV_RESERVED_IMPL(6)
    DZV_RESERVED_IMPL(7)
    HRESULT STDMETHODCALLTYPE Report(BSTR name, BSTR source, IUnknown* params, long a, long b) override {
        const HRESULT hr = EnterOp(kDzvOpReport + 8);
        if (FAILED(hr)) return hr;
        // Exceptions must not cross the COM boundary, so a failure while copying becomes an
        // HRESULT and nothing is recorded.
        try {
            ReportEntry entry;
            entry.name = FromBstr(name);
            entry.source = FromBstr(source);
            // Runs before the lock is taken because it calls into the caller's object, which could
            // itself call Report and deadlock.
            entry.params = ReadParams(params);
            entry.a = a;
            entry.b = b;
            std::lock_guard<std::mutex> guard(g_lock);
            g_reports.push_back(std::move(entry));
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
};

}  // namespace

ICoreObject* TheNotificationService() {
    static NotificationService service;
    return &service;
}

std::vector<ReportEntry> RecordedReports() {
    std::lock_guard<std::mutex> guard(g_lock);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // reporting.
    return g_reports;
}

void ClearReports() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_reports.clear();
}

}  // namespace dazuve
