// ATL-like COM objects: thread models, the object root, interface maps with
// a fixed query order, CComObject<T> with creation, CComCoClass, a dispatch
// implementation without a type library and ISupportErrorInfo.
//
// A class of the library implements its interfaces like this:
//
//   class CThing : public CComObjectRootEx<CComMultiThreadModelNoCS>,
//                  public CComCoClass<CThing, &CLSID_Thing>,
//                  public IDispatchImpl<IThing, &IID_IThing>,
//                  public ISupportErrorInfoImpl<&IID_IThing> {
//   public:
//       BEGIN_COM_MAP(CThing)
//           COM_INTERFACE_ENTRY(IThing)
//           COM_INTERFACE_ENTRY(IDispatch)
//           COM_INTERFACE_ENTRY(ISupportErrorInfo)
//       END_COM_MAP()
//
//       BEGIN_DISPATCH_MAP(CThing)
//           DISP_PROPERTY_ENTRY(L"Name", 1, get_Name, put_Name)
//       END_DISPATCH_MAP()
//       ...
//   };
//
//   CComObject<CThing>* thing = nullptr;
//   HRESULT hr = CComObject<CThing>::CreateInstance(&thing);   // reference count 0
//   if (SUCCEEDED(hr)) thing->AddRef();
//
// Every method that a COM caller reaches catches every C++ exception and
// answers its HRESULT (platform::GuardEntry): no exception leaves through a
// COM call.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <unknwn.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "atl/atlbase.h"
#include "platform/entry_guard.h"

namespace ATL {

// ---------------------------------------------------------------------------
// Thread models: how reference counts change and what Lock() takes.

// Objects used from one thread only: plain increments, no lock.
class CComSingleThreadModel {
public:
    class AutoCriticalSection {
    public:
        void Lock() noexcept {}
        void Unlock() noexcept {}
    };
    using CriticalSection = AutoCriticalSection;
    using ThreadModelNoCS = CComSingleThreadModel;

    static ULONG WINAPI Increment(LONG* p) noexcept { return static_cast<ULONG>(++*p); }
    static ULONG WINAPI Decrement(LONG* p) noexcept { return static_cast<ULONG>(--*p); }
};

// Objects whose reference count may change on several threads, without an
// object lock: interlocked counts, Lock() does nothing.
class CComMultiThreadModelNoCS {
public:
    using AutoCriticalSection = CComSingleThreadModel::AutoCriticalSection;
    using CriticalSection = AutoCriticalSection;
    using ThreadModelNoCS = CComMultiThreadModelNoCS;

    static ULONG WINAPI Increment(LONG* p) noexcept {
        return static_cast<ULONG>(::InterlockedIncrement(p));
    }
    static ULONG WINAPI Decrement(LONG* p) noexcept {
        return static_cast<ULONG>(::InterlockedDecrement(p));
    }
};

// Interlocked counts and a real critical section behind Lock()/Unlock().
class CComMultiThreadModel {
public:
    class AutoCriticalSection {
    public:
        AutoCriticalSection() noexcept { ::InitializeCriticalSection(&cs_); }
        ~AutoCriticalSection() { ::DeleteCriticalSection(&cs_); }
        AutoCriticalSection(const AutoCriticalSection&) = delete;
        AutoCriticalSection& operator=(const AutoCriticalSection&) = delete;
        void Lock() noexcept { ::EnterCriticalSection(&cs_); }
        void Unlock() noexcept { ::LeaveCriticalSection(&cs_); }

    private:
        CRITICAL_SECTION cs_;
    };
    using CriticalSection = AutoCriticalSection;
    using ThreadModelNoCS = CComMultiThreadModelNoCS;

    static ULONG WINAPI Increment(LONG* p) noexcept { return CComMultiThreadModelNoCS::Increment(p); }
    static ULONG WINAPI Decrement(LONG* p) noexcept { return CComMultiThreadModelNoCS::Decrement(p); }
};

using CComObjectThreadModel = CComSingleThreadModel;
using CComGlobalsThreadModel = CComMultiThreadModel;

// ---------------------------------------------------------------------------
// Interface maps

// One line of a class's interface map. `cast` answers the interface pointer
// of this entry for an object of the map's class (passed as void*); the map
// ends with an entry whose iid is null.
struct ComMapEntry {
    const IID* iid;
    void* (*cast)(void* object);
};

// QueryInterface over an interface map: IID_IUnknown is answered by the first
// entry (so every interface of the object gives the same IUnknown), the other
// identifiers by the first entry with that IID in map order. Unknown IIDs
// answer E_NOINTERFACE with *ppv null; a null ppv answers E_POINTER.
inline HRESULT AtlInternalQueryInterface(void* object, const ComMapEntry* entries, REFIID iid,
                                         void** ppv) noexcept {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!object || !entries || !entries->iid) return E_NOINTERFACE;
    const ComMapEntry* hit = nullptr;
    if (::InlineIsEqualGUID(iid, IID_IUnknown)) {
        hit = entries;
    } else {
        for (const ComMapEntry* e = entries; e->iid; ++e) {
            if (::InlineIsEqualGUID(iid, *e->iid)) {
                hit = e;
                break;
            }
        }
    }
    if (!hit) return E_NOINTERFACE;
    auto* unk = static_cast<IUnknown*>(hit->cast(object));
    unk->AddRef();
    *ppv = unk;
    return S_OK;
}

// BEGIN_COM_MAP(x) ... END_COM_MAP(): the class's interface map and its
// QueryInterface helpers. END_COM_MAP declares AddRef, Release and
// QueryInterface pure virtual, so that CComObject<x> supplies the one
// implementation every interface of the class shares.
#define BEGIN_COM_MAP(x)                                                                  \
public:                                                                                   \
    typedef x _ComMapClass;                                                               \
    IUnknown* _GetRawUnknown() noexcept {                                                 \
        return static_cast<IUnknown*>(_GetEntries()->cast(this));                         \
    }                                                                                     \
    IUnknown* GetUnknown() noexcept { return _GetRawUnknown(); }                          \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject) noexcept {              \
        return ::ATL::AtlInternalQueryInterface(this, _GetEntries(), iid, ppvObject);     \
    }                                                                                     \
    static const ::ATL::ComMapEntry* _GetEntries() noexcept {                             \
        static const ::ATL::ComMapEntry entries[] = {

// The interface I, reached by the only path from the class to I.
#define COM_INTERFACE_ENTRY(I)                                                            \
    {&__uuidof(I),                                                                        \
     [](void* p) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(p)); }},

// Interface I answered for an explicit IID (for interfaces without __uuidof).
#define COM_INTERFACE_ENTRY_IID(iid, I)                                                   \
    {&(iid), [](void* p) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(p)); }},

// Interface I reached through the base I2, for an I the class inherits more
// than once (IDispatch under two dual interfaces, IOleWindow ...).
#define COM_INTERFACE_ENTRY2(I, I2)                                                       \
    {&__uuidof(I), [](void* p) -> void* {                                                 \
         return static_cast<I*>(static_cast<I2*>(static_cast<_ComMapClass*>(p)));         \
     }},

#define COM_INTERFACE_ENTRY2_IID(iid, I, I2)                                              \
    {&(iid), [](void* p) -> void* {                                                       \
         return static_cast<I*>(static_cast<I2*>(static_cast<_ComMapClass*>(p)));         \
     }},

#define END_COM_MAP()                                                                     \
    {nullptr, nullptr}                                                                    \
    }                                                                                     \
    ;                                                                                     \
    return entries;                                                                       \
    }                                                                                     \
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;                                         \
    virtual ULONG STDMETHODCALLTYPE Release() = 0;                                        \
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) = 0;

// Registration and aggregation declarations: objects of this layer are never
// registered nor aggregated, so these say nothing.
#define DECLARE_NOT_AGGREGATABLE(x)
#define DECLARE_PROTECT_FINAL_CONSTRUCT()
#define DECLARE_NO_REGISTRY()
#define DECLARE_REGISTRY_RESOURCEID(x)

// ---------------------------------------------------------------------------
// Object roots

// The reference count and the construction hooks of every COM object.
class CComObjectRootBase {
public:
    CComObjectRootBase() noexcept = default;
    CComObjectRootBase(const CComObjectRootBase&) = delete;
    CComObjectRootBase& operator=(const CComObjectRootBase&) = delete;

    // Second-phase construction, called by CComObject<T>::CreateInstance
    // while the object holds a guard reference; a failure (or an exception)
    // destroys the object and is the creation's answer.
    HRESULT FinalConstruct() { return S_OK; }
    // Called exactly once when the object is destroyed, before T's
    // destructor (also after a failed FinalConstruct, so it can undo a part
    // of it).
    void FinalRelease() {}

    static HRESULT WINAPI InternalQueryInterface(void* object, const ComMapEntry* entries,
                                                 REFIID iid, void** ppv) noexcept {
        return AtlInternalQueryInterface(object, entries, iid, ppv);
    }

    LONG m_dwRef = 0;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
public:
    using _ThreadModel = ThreadModel;
    using _CritSec = typename ThreadModel::AutoCriticalSection;

    ULONG InternalAddRef() noexcept { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() noexcept { return ThreadModel::Decrement(&m_dwRef); }

    void Lock() noexcept { m_critsec.Lock(); }
    void Unlock() noexcept { m_critsec.Unlock(); }

private:
    _CritSec m_critsec;
};

using CComObjectRoot = CComObjectRootEx<CComObjectThreadModel>;

// Holds an object's lock for a scope.
template <class Owner>
class CComObjectLockT {
public:
    explicit CComObjectLockT(Owner* owner) noexcept : owner_(owner) {
        if (owner_) owner_->Lock();
    }
    ~CComObjectLockT() {
        if (owner_) owner_->Unlock();
    }
    CComObjectLockT(const CComObjectLockT&) = delete;
    CComObjectLockT& operator=(const CComObjectLockT&) = delete;

private:
    Owner* owner_;
};

// ---------------------------------------------------------------------------
// CComObject<Base>: the object itself, with IUnknown and creation.

template <class Base>
class CComObject final : public Base {
public:
    using _BaseClass = Base;

    CComObject() = default;

    ~CComObject() {
        // A reference taken and dropped from inside FinalRelease must not
        // destroy the object a second time.
        this->m_dwRef = -(LONG_MAX / 2);
        platform::GuardCallback("CComObject::FinalRelease", false, [this] {
            this->FinalRelease();
            return true;
        });
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->InternalAddRef(); }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const ULONG left = this->InternalRelease();
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppvObject) noexcept override {
        return this->_InternalQueryInterface(iid, ppvObject);
    }

    template <class Q>
    HRESULT QueryInterface(Q** pp) noexcept {
        return QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
    }

    // Makes a new object with reference count 0 (the caller takes the first
    // reference) and runs FinalConstruct. Answers E_POINTER for a null out,
    // E_OUTOFMEMORY when the object cannot be allocated, and the HRESULT of a
    // constructor or FinalConstruct that fails or throws (the object is then
    // destroyed and *pp is null).
    static HRESULT WINAPI CreateInstance(CComObject<Base>** pp) noexcept {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        CComObject<Base>* object = nullptr;
        HRESULT hr = platform::GuardEntry("CComObject::CreateInstance", [&]() -> HRESULT {
            object = new (std::nothrow) CComObject<Base>();
            return object ? S_OK : E_OUTOFMEMORY;
        });
        if (FAILED(hr)) return hr;

        // A guard reference around FinalConstruct: an object that hands
        // itself out and takes the reference back there is not destroyed.
        object->InternalAddRef();
        hr = platform::GuardEntry("CComObject::FinalConstruct",
                                  [&]() -> HRESULT { return object->FinalConstruct(); });
        object->InternalRelease();
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *pp = object;
        return hr;
    }
};

// Objects of this layer take no module lock, so the no-lock form is the same.
template <class Base>
using CComObjectNoLock = CComObject<Base>;

// Class identity of a COM class and creation through its interfaces.
template <class T, const CLSID* pclsid = &CLSID_NULL>
class CComCoClass {
public:
    static const CLSID& WINAPI GetObjectCLSID() noexcept { return *pclsid; }
    static LPCOLESTR WINAPI GetObjectDescription() noexcept { return nullptr; }

    // Creates a T and answers its interface Q with one reference.
    template <class Q>
    static HRESULT CreateInstance(IUnknown* outer, Q** pp) noexcept {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        CComObject<T>* object = nullptr;
        HRESULT hr = CComObject<T>::CreateInstance(&object);
        if (FAILED(hr)) return hr;
        object->AddRef();
        hr = object->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
        object->Release();
        return hr;
    }
    template <class Q>
    static HRESULT CreateInstance(Q** pp) noexcept {
        return CreateInstance(static_cast<IUnknown*>(nullptr), pp);
    }
};

// ---------------------------------------------------------------------------
// IDispatch without a type library
//
// Names and calls are routed to the derived class through its dispatch map:
//
//   BEGIN_DISPATCH_MAP(CThing)
//       DISP_PROPERTY_ENTRY(L"Name", 1, get_Name, put_Name)           // HRESULT get_Name(BSTR*), put_Name(BSTR)
//       DISP_PROPERTY_GET_ENTRY(L"Count", 2, get_Count)                // read-only
//       DISP_PROPERTY_ENTRY_VT(L"Enabled", 3, get_Enabled, put_Enabled, VT_BOOL)
//       DISP_METHOD_ENTRY(L"Add", 4, Add)                              // HRESULT Add(LONG, LONG, LONG* result)
//   END_DISPATCH_MAP()
//
// Supported value types: BSTR, LONG, int, ULONG, unsigned int, short,
// unsigned short, double, float, IUnknown*, IDispatch* and VARIANT. A method's
// last parameter is its return value when it points to one of these types.
// VARIANT_BOOL is a short to the compiler: give VT_BOOL with the _VT form.
// Names match without regard to case; named arguments are not supported
// except DISPID_PROPERTYPUT for a property put.

namespace dispatch_detail {

template <class A>
struct Value {
    static constexpr bool kSupported = false;
};

#define ATL_DISPATCH_VALUE(type, vartype, field)                               \
    template <>                                                                \
    struct Value<type> {                                                       \
        static constexpr bool kSupported = true;                               \
        static constexpr VARTYPE kVt = vartype;                                \
        static type Get(const VARIANT& v) noexcept { return static_cast<type>(v.field); } \
        static void Put(VARIANT& v, type x) noexcept {                         \
            v.vt = vartype;                                                    \
            v.field = x;                                                       \
        }                                                                      \
    };
ATL_DISPATCH_VALUE(BSTR, VT_BSTR, bstrVal)
ATL_DISPATCH_VALUE(LONG, VT_I4, lVal)
ATL_DISPATCH_VALUE(int, VT_I4, lVal)
ATL_DISPATCH_VALUE(ULONG, VT_UI4, ulVal)
ATL_DISPATCH_VALUE(unsigned int, VT_UI4, ulVal)
ATL_DISPATCH_VALUE(short, VT_I2, iVal)
ATL_DISPATCH_VALUE(unsigned short, VT_UI2, uiVal)
ATL_DISPATCH_VALUE(double, VT_R8, dblVal)
ATL_DISPATCH_VALUE(float, VT_R4, fltVal)
ATL_DISPATCH_VALUE(IUnknown*, VT_UNKNOWN, punkVal)
ATL_DISPATCH_VALUE(IDispatch*, VT_DISPATCH, pdispVal)
#undef ATL_DISPATCH_VALUE

template <>
struct Value<VARIANT> {
    static constexpr bool kSupported = true;
    static constexpr VARTYPE kVt = VT_VARIANT;
};

template <class P>
constexpr bool IsRetval() {
    if constexpr (std::is_pointer_v<P>) {
        return Value<std::remove_pointer_t<P>>::kSupported;
    } else {
        return false;
    }
}

template <class... Args>
struct LastIsRetval {
    static constexpr bool value = false;
};
template <class First, class... Rest>
struct LastIsRetval<First, Rest...> {
    static constexpr bool value =
        IsRetval<std::tuple_element_t<sizeof...(Rest), std::tuple<First, Rest...>>>();
};

// Converts one argument to A. `holder` (initialised by the caller, cleared
// after the call) keeps converted strings and interfaces alive for the call.
template <class A>
HRESULT ArgFromVariant(VARIANTARG* src, VARTYPE vtHint, VARIANT& holder, A& out) noexcept {
    if constexpr (std::is_same_v<A, VARIANT>) {
        (void)vtHint;
        const HRESULT hr = ::VariantCopyInd(&holder, src);
        if (FAILED(hr)) return hr;
        out = holder;
        return S_OK;
    } else {
        VARIANT* from = src;
        if (from->vt == (VT_BYREF | VT_VARIANT) && from->pvarVal) from = from->pvarVal;
        if constexpr (std::is_same_v<A, IUnknown*> || std::is_same_v<A, IDispatch*>) {
            if (from->vt == VT_EMPTY || from->vt == VT_NULL) {
                out = nullptr;
                return S_OK;
            }
        }
        HRESULT hr = S_OK;
        if (vtHint != VT_EMPTY && vtHint != Value<A>::kVt) {
            hr = ::VariantChangeType(&holder, from, 0, vtHint);
            if (SUCCEEDED(hr)) hr = ::VariantChangeType(&holder, &holder, 0, Value<A>::kVt);
        } else {
            hr = ::VariantChangeType(&holder, from, 0, Value<A>::kVt);
        }
        if (FAILED(hr)) return hr;
        out = Value<A>::Get(holder);
        return S_OK;
    }
}

// Moves a returned value into a VARIANT, coerced to vtHint when given.
template <class A>
HRESULT ResultToVariant(A& value, VARTYPE vtHint, VARIANT& out) noexcept {
    ::VariantInit(&out);
    if constexpr (std::is_same_v<A, VARIANT>) {
        out = value;
        ::VariantInit(&value);
    } else {
        Value<A>::Put(out, value);
    }
    if (vtHint != VT_EMPTY && vtHint != out.vt) {
        const HRESULT hr = ::VariantChangeType(&out, &out, 0, vtHint);
        if (FAILED(hr)) {
            ::VariantClear(&out);
            return hr;
        }
    }
    return S_OK;
}

template <class A>
void InitValue(A& value) noexcept {
    if constexpr (std::is_same_v<A, VARIANT>) {
        ::VariantInit(&value);
    } else {
        value = A();
    }
}

template <class C, class... Args>
struct Signature {};
template <class C, class... Args>
Signature<C, Args...> SignatureOf(HRESULT (STDMETHODCALLTYPE C::*)(Args...));
template <class C, class... Args>
Signature<C, Args...> SignatureOf(HRESULT (C::*)(Args...));

// Outcome of one call through the map: the HRESULT, and whether it came from
// the member itself (a failure there is reported as DISP_E_EXCEPTION when
// the caller passed an EXCEPINFO).
struct CallResult {
    HRESULT hr;
    bool fromMember;
};

template <class T, auto Member, class Sig = decltype(SignatureOf(Member))>
struct Caller;

template <class T, auto Member, class C, class... Args>
struct Caller<T, Member, Signature<C, Args...>> {
    static constexpr std::size_t kCount = sizeof...(Args);
    static constexpr bool kHasRetval = LastIsRetval<Args...>::value;
    static constexpr std::size_t kIn = kHasRetval ? kCount - 1 : kCount;
    template <std::size_t I>
    using Arg = std::decay_t<std::tuple_element_t<I, std::tuple<Args...>>>;

    static CallResult Call(T* self, DISPPARAMS* params, VARIANT* result, UINT* argErr,
                           VARTYPE vtHint) {
        return Run(self, params, result, argErr, vtHint, std::make_index_sequence<kIn>{});
    }

private:
    template <std::size_t... I>
    static CallResult Run(T* self, DISPPARAMS* params, VARIANT* result, UINT* argErr,
                          VARTYPE vtHint, std::index_sequence<I...>) {
        static_assert((Value<Arg<I>>::kSupported && ...),
                      "a dispatch map member takes a value type the map cannot convert");
        (void)argErr;
        if (params->cArgs != kIn) return {DISP_E_BADPARAMCOUNT, false};
        VARIANT holders[kIn + 1];
        for (VARIANT& h : holders) ::VariantInit(&h);
        std::tuple<Arg<I>...> values;
        HRESULT hr = S_OK;
        // Arguments arrive last first: the first parameter is rgvarg[kIn - 1].
        // For a property put the single value is rgvarg[0].
        (void)((SUCCEEDED(hr = ConvertOne<I>(params, vtHint, holders[I], std::get<I>(values), argErr))) && ...);
        CallResult out{hr, false};
        if (SUCCEEDED(hr)) out = Invoke(self, result, vtHint, std::get<I>(values)...);
        for (VARIANT& h : holders) ::VariantClear(&h);
        return out;
    }

    template <std::size_t I, class A>
    static HRESULT ConvertOne(DISPPARAMS* params, VARTYPE vtHint, VARIANT& holder, A& value,
                              UINT* argErr) noexcept {
        const UINT index = static_cast<UINT>(kIn - 1 - I);
        // The map's type applies to a lone value (a property put), not to the
        // arguments of a method.
        const VARTYPE hint = (kHasRetval || kIn != 1) ? VARTYPE(VT_EMPTY) : vtHint;
        const HRESULT hr = ArgFromVariant(&params->rgvarg[index], hint, holder, value);
        if (FAILED(hr) && argErr) *argErr = index;
        return hr;
    }

    template <class... In>
    static CallResult Invoke(T* self, VARIANT* result, VARTYPE vtHint, In&... in) {
        if constexpr (kHasRetval) {
            using R = std::remove_pointer_t<std::tuple_element_t<kCount - 1, std::tuple<Args...>>>;
            R value;
            InitValue(value);
            const HRESULT hr = (self->*Member)(in..., &value);
            if (FAILED(hr)) return {hr, true};
            VARIANT v;
            const HRESULT conv = ResultToVariant(value, vtHint, v);
            if (FAILED(conv)) return {conv, false};
            if (result) {
                *result = v;
            } else {
                ::VariantClear(&v);
            }
            return {hr, true};
        } else {
            (void)vtHint;
            const HRESULT hr = (self->*Member)(in...);
            if (result) ::VariantInit(result);
            return {hr, true};
        }
    }
};

}  // namespace dispatch_detail

// One member of a dispatch map; built by the DISP_* macros.
template <class T>
struct DispatchMapEntry {
    using Call = dispatch_detail::CallResult (*)(T*, DISPPARAMS*, VARIANT*, UINT*, VARTYPE);
    LPCOLESTR name;
    DISPID dispid;
    VARTYPE vt;   // VT_EMPTY: the member's own type
    Call get;     // property get (or null)
    Call put;     // property put (or null)
    Call method;  // method (or null)
};

template <class T>
HRESULT AtlDispatchFindName(const DispatchMapEntry<T>* entries, LPCOLESTR name,
                            DISPID* dispid) noexcept {
    if (!name || !dispid) return E_POINTER;
    for (const DispatchMapEntry<T>* e = entries; e && e->name; ++e) {
        if (::CompareStringOrdinal(e->name, -1, name, -1, TRUE) == CSTR_EQUAL) {
            *dispid = e->dispid;
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

// Invoke over a dispatch map (arguments already checked for null pointers).
template <class T>
HRESULT AtlDispatchInvoke(T* self, const DispatchMapEntry<T>* entries, DISPID dispid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                          UINT* argErr) {
    const DispatchMapEntry<T>* entry = nullptr;
    for (const DispatchMapEntry<T>* e = entries; e && e->name; ++e) {
        if (e->dispid == dispid) {
            entry = e;
            break;
        }
    }
    if (!entry) return DISP_E_MEMBERNOTFOUND;

    typename DispatchMapEntry<T>::Call call = nullptr;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        call = entry->put;
        if (!call) return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        result = nullptr;
    } else {
        if ((flags & DISPATCH_PROPERTYGET) && entry->get) {
            call = entry->get;
        } else if (flags & DISPATCH_METHOD) {
            call = entry->method ? entry->method : entry->get;
        }
        if (!call) return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    }

    const dispatch_detail::CallResult r = call(self, params, result, argErr, entry->vt);
    if (FAILED(r.hr) && r.fromMember && excepInfo) {
        std::memset(excepInfo, 0, sizeof *excepInfo);
        excepInfo->scode = r.hr;
        return DISP_E_EXCEPTION;
    }
    return r.hr;
}

#define BEGIN_DISPATCH_MAP(cls)                                                              \
public:                                                                                      \
    HRESULT DispatchFindName(LPCOLESTR name, DISPID* dispid) override {                      \
        return ::ATL::AtlDispatchFindName(_GetDispatchEntries(), name, dispid);              \
    }                                                                                        \
    HRESULT DispatchInvoke(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,   \
                           EXCEPINFO* excepInfo, UINT* argErr) override {                    \
        return ::ATL::AtlDispatchInvoke(this, _GetDispatchEntries(), dispid, flags, params,  \
                                        result, excepInfo, argErr);                          \
    }                                                                                        \
    static const ::ATL::DispatchMapEntry<cls>* _GetDispatchEntries() {                       \
        typedef cls _DispMapClass;                                                           \
        static const ::ATL::DispatchMapEntry<cls> entries[] = {

#define ATL_DISPATCH_CALL(member) \
    &::ATL::dispatch_detail::Caller<_DispMapClass, &_DispMapClass::member>::Call

#define DISP_PROPERTY_ENTRY_VT(name, dispid, getter, setter, vt) \
    {name, dispid, vt, ATL_DISPATCH_CALL(getter), ATL_DISPATCH_CALL(setter), nullptr},
#define DISP_PROPERTY_ENTRY(name, dispid, getter, setter) \
    DISP_PROPERTY_ENTRY_VT(name, dispid, getter, setter, VT_EMPTY)
#define DISP_PROPERTY_GET_ENTRY_VT(name, dispid, getter, vt) \
    {name, dispid, vt, ATL_DISPATCH_CALL(getter), nullptr, nullptr},
#define DISP_PROPERTY_GET_ENTRY(name, dispid, getter) \
    DISP_PROPERTY_GET_ENTRY_VT(name, dispid, getter, VT_EMPTY)
#define DISP_METHOD_ENTRY_VT(name, dispid, method, vt) \
    {name, dispid, vt, nullptr, nullptr, ATL_DISPATCH_CALL(method)},
#define DISP_METHOD_ENTRY(name, dispid, method) DISP_METHOD_ENTRY_VT(name, dispid, method, VT_EMPTY)

#define END_DISPATCH_MAP()                                                                   \
    {nullptr, 0, VT_EMPTY, nullptr, nullptr, nullptr}                                        \
    }                                                                                        \
    ;                                                                                        \
    return entries;                                                                          \
    }

// The IDispatch part of a dual interface T (T derives from IDispatch). There
// is no type library: GetTypeInfoCount answers 0, GetTypeInfo has nothing to
// give, and names and calls go to the derived class's dispatch map (or to
// its own overrides of DispatchFindName/DispatchInvoke).
template <class T, const IID* piid, const GUID* plibid = nullptr, WORD wMajor = 1,
          WORD wMinor = 0>
class IDispatchImpl : public T {
public:
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }

    STDMETHOD(GetTypeInfo)(UINT itinfo, LCID, ITypeInfo** pptinfo) override {
        if (!pptinfo) return E_POINTER;
        *pptinfo = nullptr;
        return itinfo != 0 ? DISP_E_BADINDEX : TYPE_E_ELEMENTNOTFOUND;
    }

    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID,
                             DISPID* dispids) override {
        return platform::GuardEntry("IDispatchImpl::GetIDsOfNames", [&]() -> HRESULT {
            if (!::InlineIsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
            if (!names || !dispids) return E_POINTER;
            if (count == 0) return E_INVALIDARG;
            for (UINT i = 0; i < count; ++i) dispids[i] = DISPID_UNKNOWN;
            DISPID id = DISPID_UNKNOWN;
            if (!names[0] || FAILED(DispatchFindName(names[0], &id))) return DISP_E_UNKNOWNNAME;
            dispids[0] = id;
            // Parameter names are not known.
            return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
        });
    }

    STDMETHOD(Invoke)(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override {
        return platform::GuardEntry("IDispatchImpl::Invoke", [&]() -> HRESULT {
            if (!::InlineIsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
            if (!params) return E_INVALIDARG;
            if ((params->cArgs && !params->rgvarg) ||
                (params->cNamedArgs && !params->rgdispidNamedArgs) ||
                params->cNamedArgs > params->cArgs)
                return E_INVALIDARG;
            return DispatchInvoke(dispid, flags, params, result, excepInfo, argErr);
        });
    }

    static const IID& GetDispatchIID() noexcept { return *piid; }

protected:
    // Hooks for the derived class; BEGIN_DISPATCH_MAP overrides both.
    virtual HRESULT DispatchFindName(LPCOLESTR, DISPID*) { return DISP_E_UNKNOWNNAME; }
    virtual HRESULT DispatchInvoke(DISPID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
        return DISP_E_MEMBERNOTFOUND;
    }
};

// ISupportErrorInfo for one interface: S_OK for *piid, S_FALSE otherwise.
template <const IID* piid>
class ISupportErrorInfoImpl : public ISupportErrorInfo {
public:
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) override {
        return ::InlineIsEqualGUID(riid, *piid) ? S_OK : S_FALSE;
    }
};

}  // namespace ATL

using namespace ATL;
