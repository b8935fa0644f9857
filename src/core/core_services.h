// The core library DaZuve.dll as the components use it: its core interface,
// the localized string table and texts by key, and named core objects.
//
// Every failed step throws: a null interface raises the run time's COM error
// E_POINTER (_com_error), a failed HRESULT goes through kt::ThrowIfFailed.
// Callers run inside an entry guard, which turns both into HRESULTs.
#pragma once

#include <comdef.h>

#include "atl/atlbase.h"
#include "atl/atlstr.h"
#include "dazuve/DaZuve.h"

namespace core {

// The core interface from GetDaZuve, owned (null when the core gives none).
ATL::CComPtr<dazuve::ICore> GetDaZuvePtr();

// The string table called `name` ("" is the default table, the one every
// component uses).
ATL::CComPtr<dazuve::IStringTable> GetStringTable(const _bstr_t& name = _bstr_t(L""));

// The text of `key` in `table`.
ATL::CString LoadStringByKey(dazuve::IStringTable* table, const _bstr_t& key);
_bstr_t LoadBstrByKey(dazuve::IStringTable* table, const _bstr_t& key);

// A core object: with an empty name the core's default object (the
// notification service), otherwise the object of that name.
ATL::CComPtr<dazuve::ICoreObject> CreateCoreObject(const _bstr_t& name);

// Publishes the notification `name` from `source` through the core's
// default object with one string parameter (key = value) and the two
// numbers. Without a core interface or a parameter object nothing is
// published; a failed step after that throws its HRESULT.
void ReportWithString(const _bstr_t& name, const _bstr_t& source, const _bstr_t& key, const _bstr_t& value, long a,
                      long b);

// The core interface's named-object lookup (slot 10) with its HRESULT.
HRESULT QueryCoreService(dazuve::ICore* core, REFIID service, BSTR name, REFIID iid, void** out);

}  // namespace core
