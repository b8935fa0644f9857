/*
 * Wraps the core library's raw interfaces in owning pointers and turns failures into exceptions.
 * Each operation fetches the core interface afresh through GetDaZuvePtr and keeps it only for the
 * call. Tables and named objects are reached through that interface, and LoadStringByKey builds on
 * LoadBstrByKey.
 */
#include "core/core_services.h"

#include "core/com_error.h"

namespace core {
namespace {

// The BSTR inside a _bstr_t (the callee only reads it).
BSTR Bstr(const _bstr_t& s) { return static_cast<wchar_t*>(s); }

}  // namespace

ATL::CComPtr<dazuve::ICore> GetDaZuvePtr() {
    ATL::CComPtr<dazuve::ICore> core;
    GetDaZuve(&core);
    return core;
}

ATL::CComPtr<dazuve::IStringTable> GetStringTable(const _bstr_t& name) {
    ATL::CComPtr<dazuve::ICore> core = GetDaZuvePtr();
    if (!core) _com_issue_error(E_POINTER);
    ATL::CComPtr<dazuve::IStringTableService> service;
    kt::ThrowIfFailed(core->GetStringTableService(&service));
    // A call can succeed and still leave the pointer null, so the pointer is checked separately
    // from the HRESULT.
    if (!service) _com_issue_error(E_POINTER);
    ATL::CComPtr<dazuve::IStringTable> table;
    kt::ThrowIfFailed(service->OpenTable(Bstr(name), &table));
    return table;
}

_bstr_t LoadBstrByKey(dazuve::IStringTable* table, const _bstr_t& key) {
    if (!table) _com_issue_error(E_POINTER);
    BSTR text = nullptr;
    const HRESULT hr = table->GetText(Bstr(key), &text);
    // Passing false adopts the BSTR without copying it. This comes before the check on hr, so a
    // text returned along with a failure is still freed when the throw unwinds.
    _bstr_t owned(text, false);
    kt::ThrowIfFailed(hr);
    return owned;
}

ATL::CString LoadStringByKey(dazuve::IStringTable* table, const _bstr_t& key) {
    return ATL::CString(LoadBstrByKey(table, key));
}

void ReportWithString(const _bstr_t& name, const _bstr_t& source, const _bstr_t& key, const _bstr_t& value, long a,
                      long b) {
    ATL::CComPtr<dazuve::ICore> core = GetDaZuvePtr();
    if (!core) return;
    ATL::CComPtr<dazuve::IParamObject> params;
    // Up to here a failure ends quietly; from SetString on, it throws.
    if (FAILED(core->CreateParamObject(&params)) || !params) return;
    kt::ThrowIfFailed(params->SetString(key, value));
    ATL::CComPtr<dazuve::ICoreObject> service = CreateCoreObject(_bstr_t(L""));
    if (!service) kt::ThrowIfFailed(E_POINTER);
    kt::ThrowIfFailed(service->Report(name, source, params, a, b));
}

ATL::CComPtr<dazuve::ICoreObject> CreateCoreObject(const _bstr_t& name) {
    ATL::CComPtr<dazuve::ICore> core = GetDaZuvePtr();
    if (!core) _com_issue_error(E_POINTER);
    ATL::CComPtr<dazuve::ICoreObject> object;
    // A null _bstr_t also has length 0 and takes this branch.
    if (name.length() == 0) {
        kt::ThrowIfFailed(core->GetDefaultObject(&object));
    } else {
        kt::ThrowIfFailed(QueryCoreService(core, dazuve::kCoreObjectService, Bstr(name),
                                           __uuidof(dazuve::ICoreObject), reinterpret_cast<void**>(&object)));
    }
    return object;
}

HRESULT QueryCoreService(dazuve::ICore* core, REFIID service, BSTR name, REFIID iid, void** out) {
    if (!core) _com_issue_error(E_POINTER);
    // The HRESULT is returned unthrown, so the caller decides; only a null core raises.
    return core->QueryCoreService(service, name, iid, out);
}

}  // namespace core
