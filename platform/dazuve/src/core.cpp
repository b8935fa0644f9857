// The core interface and the GetDaZuve export.
#include <cwchar>

#include "com_object.h"
#include "host_folder.h"
#include "objects.h"
#include "platform/entry_guard.h"
#include "test_state.h"

#include "dazuve/DaZuveTest.h"
#include "dazuve/RichEditHolder.h"

namespace dazuve {
namespace {

// Classes CreateObject knows.
struct CoreClass {
    // Held as an address; CreateObject dereferences it and compares the GUID by value.
    const GUID* clsid;
    // Makes the object and answers `iid` on it. It may throw, since CreateObject calls it inside
    // GuardEntry.
    HRESULT (*create)(REFIID iid, void** out);
};
// CreateObject scans this table from the top, so a further class needs just a row here.
const CoreClass kClasses[] = {
    {&kXmlDocumentClsid, &NewXmlDocument},
    {&kRichEditHolderClsid, &NewRichEditHolder},
};

// Named objects of kCoreObjectService.
IUnknown* NamedObject(const std::wstring& name) {
    // The match is exact and case-sensitive. The pointer comes back without an added reference;
    // QueryCoreService gets the caller's one through QueryInterface.
    if (name == L"Notify") return TheNotificationService();
    if (name == L"StringTable") return TheStringTableService();
    return nullptr;
}

class Core final : public StaticComObject<ICore> {
public:
    HRESULT STDMETHODCALLTYPE GetVersionFolder(BSTR* folder) override {
        if (!folder) return STG_E_INVALIDPARAMETER;
        return platform::GuardEntry("ICore::GetVersionFolder", [&] { return ToBstr(VersionFolder(), folder); });
    }
    // The numbers are vtable positions: IUnknown takes 0 to 2 and GetVersionFolder 3, so
    // CreateObject is 8, the same number it adds to kDzvOpCore. Moving or dropping an entry would
    // shift the methods after it.
    DZV_RESERVED_IMPL(4)
    DZV_RESERVED_IMPL(5)
    DZV_RESERVED_IMPL(6)
    DZV_RESERVED_IMPL(7)
    HRESULT STDMETHODCALLTYPE CreateObject(REFCLSID clsid, IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        // The out pointer is cleared before this, so a failure reported here leaves the caller
        // with null.
        const HRESULT hr = EnterOp(kDzvOpCore + 8);
        if (FAILED(hr)) return hr;
        // Tested before the class lookup, so an unknown class with an outer object reports the
        // aggregation error.
        if (outer) return CLASS_E_NOAGGREGATION;
        for (const CoreClass& c : kClasses)
            if (IsEqualCLSID(clsid, *c.clsid))
                return platform::GuardEntry("ICore::CreateObject", [&] { return c.create(iid, out); });
        return REGDB_E_CLASSNOTREG;
    }
    DZV_RESERVED_IMPL(9)
    HRESULT STDMETHODCALLTYPE QueryCoreService(REFIID service, BSTR name, REFIID iid, void** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        const HRESULT hr = EnterOp(kDzvOpCore + 10);
        if (FAILED(hr)) return hr;
        // An unknown service gives E_NOINTERFACE, while an unknown name within the known service
        // gives E_FAIL below.
        if (!IsEqualGUID(service, kCoreObjectService)) return E_NOINTERFACE;
        // FromBstr builds a std::wstring, which can throw, so the lookup runs inside the guard.
        return platform::GuardEntry("ICore::QueryCoreService", [&]() -> HRESULT {
            IUnknown* object = NamedObject(FromBstr(name));
            return object ? object->QueryInterface(iid, out) : E_FAIL;
        });
    }
    DZV_RESERVED_IMPL(11)
    DZV_RESERVED_IMPL(12)
    DZV_RESERVED_IMPL(13)
    DZV_RESERVED_IMPL(14)
    DZV_RESERVED_IMPL(15)
    DZV_RESERVED_IMPL(16)
    HRESULT STDMETHODCALLTYPE GetDefaultObject(ICoreObject** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        // The default object is the same singleton that QueryCoreService returns for "Notify".
        const HRESULT hr = EnterOp(kDzvOpCore + 17);
        if (FAILED(hr)) return hr;
        *out = TheNotificationService();
        (*out)->AddRef();
        return S_OK;
    }
    DZV_RESERVED_IMPL(18)
    DZV_RESERVED_IMPL(19)
    DZV_RESERVED_IMPL(20)
    DZV_RESERVED_IMPL(21)
    DZV_RESERVED_IMPL(22)
    HRESULT STDMETHODCALLTYPE CreateParamObject(IParamObject** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        const HRESULT hr = EnterOp(kDzvOpCore + 23);
        if (FAILED(hr)) return hr;
        // No guard is needed around this call: NewParamObject allocates with nothrow and returns
        // E_OUTOFMEMORY.
        return NewParamObject(out);
    }
    HRESULT STDMETHODCALLTYPE GetStringTableService(IStringTableService** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        const HRESULT hr = EnterOp(kDzvOpCore + 24);
        if (FAILED(hr)) return hr;
        *out = TheStringTableService();
        (*out)->AddRef();
        return S_OK;
    }
};

}  // namespace
}  // namespace dazuve

extern "C" DZV_API HRESULT __cdecl GetDaZuve(dazuve::ICore** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    const HRESULT hr = dazuve::EnterOp(kDzvOpGetDaZuve);
    if (FAILED(hr)) return hr;
    // Constructed on the first call that passes EnterOp, then shared by later callers. The pointer
    // is handed out without AddRef.
    static dazuve::Core core;
    *out = &core;
    return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // DllMain does nothing on thread attach or detach, so those notifications are turned off.
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
