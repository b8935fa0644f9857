// The string-table service and its one, default table.
#include "com_object.h"
#include "objects.h"
#include "strings.h"
#include "test_state.h"

#include "dazuve/DaZuveTest.h"

namespace dazuve {
namespace {

// Holds no texts itself: its lookups go to FindText, whose state is shared by the module.
class DefaultTable final : public StaticComObject<IStringTable> {
public:
    HRESULT STDMETHODCALLTYPE GetTableName(BSTR* name) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        return ToBstr(L"", name);
    }
    HRESULT STDMETHODCALLTYPE HasKey(BSTR key) override {
        try {
            std::wstring text;
            // Uses the same lookup as GetText, so a key that GetText would merely echo back is
            // reported here as S_FALSE.
            return FindText(FromBstr(key), text) ? S_OK : S_FALSE;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    DZV_RESERVED_IMPL(5)
    DZV_RESERVED_IMPL(6)
    DZV_RESERVED_IMPL(7)
    DZV_RESERVED_IMPL(8)
    HRESULT STDMETHODCALLTYPE GetText(BSTR key, BSTR* text) override {
        if (!text) return STG_E_INVALIDPARAMETER;
        *text = nullptr;
        const HRESULT hr = EnterOp(kDzvOpStringTable + 9);
        if (FAILED(hr)) return hr;
        try {
            const std::wstring k = FromBstr(key);
            std::wstring found;
            if (FindText(k, found)) return ToBstr(found, text);
            // In strict mode a missing text is an error and the output stays null.
            if (IsStrict()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
            // Otherwise the key stands in for its text: asking for an unknown "a.b" succeeds and
            // returns "a.b".
            return ToBstr(k, text);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
};

// The reserved entries start at 3, after the IUnknown methods, which puts OpenTable at 11, the
// number added to its operation code.
class Service final : public StaticComObject<IStringTableService> {
public:
    DZV_RESERVED_IMPL(3)
    DZV_RESERVED_IMPL(4)
    DZV_RESERVED_IMPL(5)
    DZV_RESERVED_IMPL(6)
    DZV_RESERVED_IMPL(7)
    DZV_RESERVED_IMPL(8)
    DZV_RESERVED_IMPL(9)
    DZV_RESERVED_IMPL(10)
    HRESULT STDMETHODCALLTYPE OpenTable(BSTR name, IStringTable** table) override {
        if (!table) return STG_E_INVALIDPARAMETER;
        *table = nullptr;
        const HRESULT hr = EnterOp(kDzvOpStringService + 11);
        if (FAILED(hr)) return hr;
        // SysStringLen gives 0 for a null BSTR, so null and empty names both open the default
        // table; other names fail with the output null.
        if (SysStringLen(name) != 0) return E_FAIL;
        // Shared by later calls and built on the first one that gets this far.
        static DefaultTable defaultTable;
        *table = &defaultTable;
        return S_OK;
    }
};

}  // namespace

IStringTableService* TheStringTableService() {
    static Service service;
    return &service;
}

}  // namespace dazuve
