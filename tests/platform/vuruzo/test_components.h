// Components, a factory and a plug-in of the tests' own, built on the
// framework's bases the way the library builds its classes.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vuruzo/Vuruzo.h"

namespace vuzt {

// Counts live test components, so tests see leaks and double frees.
struct Census {
    static int& Live() {
        static int live = 0;
        return live;
    }
    static int& Destroyed() {
        static int destroyed = 0;
        return destroyed;
    }
};

// A window-based test component (no window is created).
class TestWindowComponent : public CWindowComponentBase {
public:
    TestWindowComponent() { ++Census::Live(); }
    ~TestWindowComponent() override {
        --Census::Live();
        ++Census::Destroyed();
    }

    // Commands: 7 answers S_OK, 8 answers a failure as handled=false.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        lastCommand = command;
        lastBag = bag;
        if (command == 7) {
            hr = S_OK;
            return true;
        }
        if (command == 8) {
            hr = E_ACCESSDENIED;
            return false;
        }
        return CWindowComponentBase::ProcessExecuteCommand(command, bag, hr);
    }
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override {
        if (iid && out && std::wstring(iid) == L"IID.Test.Special") {
            *out = static_cast<IUIComponent*>(this);
            AddRef();
            return S_OK;
        }
        return CWindowComponentBase::InternalQueryInterface(iid, out);
    }
    using CWindowComponentBase::InternalCreate;
    HRESULT InternalCreate(IXParam* bag) override {
        ++createCalls;
        if (failCreate) return E_ABORT;
        return CWindowComponentBase::InternalCreate(bag);
    }
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT&) override {
        return std::wstring(name) == L"Caption";
    }

    long lastCommand = 0;
    IXParam* lastBag = nullptr;
    int createCalls = 0;
    bool failCreate = false;
};

class TestWindowlessComponent : public CNoneWindowComponentBase {
public:
    TestWindowlessComponent() { ++Census::Live(); }
    ~TestWindowlessComponent() override {
        --Census::Live();
        ++Census::Destroyed();
    }
    // Creatable under any parent, with a window or not (the framework's
    // windowless base also wants the parent to have a host window).
    using CNoneWindowComponentBase::InternalCreate;
    HRESULT InternalCreate(IXParam* bag) override {
        void* parent = nullptr;
        if (bag && (FAILED(bag->GetPointer(const_cast<BSTR>(L"ParentComponent"), &parent)) || !parent)) return E_FAIL;
        return CUIComponent::InternalCreate(bag);
    }
};

// A runtime descriptor in the shape the library uses.
template <class T>
class TestDescriptor : public CRuntimeUIComponent {
public:
    explicit TestDescriptor(const wchar_t* name) : name_(name) {}
    _bstr_t GetComponentClassName() override { return _bstr_t(name_); }
    IUIComponent* CreateInstance() override {
        if (failAllocation) return nullptr;
        T* p = new T();
        p->InternalSetClass(name_);
        p->AddRef();
        return p;
    }
    CUIComponentPropertyMap2* GetStaticPropertyMap2() override { return T::GetStaticPropertyMap2(); }
    long OnSkinManagerReady(long) override {
        ++skinCalls;
        ISkinManager* skin = CUIHelper::GetSkinManager();
        if (!skin) return 0;
        VARIANT scratch;
        VariantInit(&scratch);
        CUISkinHelper::GetSkinProp(skin, name_, L"Width", scratch, skinWidth);
        return S_OK;
    }

    const wchar_t* name_;
    bool failAllocation = false;
    int skinCalls = 0;
    int skinWidth = 0;
};

// A factory over a registry, with the plug-in's argument checks.
class TestFactory : public IUIFactory {
public:
    explicit TestFactory(CRumtimeUIComponentMap* map) : map_(map) {}
    HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* className, IUIComponent** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        requested.push_back(className);
        CRumtimeUIComponentMap::iterator it;
        if (!map_->Find(className, it) || !it.GetComponent()) return E_FAIL;
        *out = it.GetComponent()->CreateInstance();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassCount(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = map_->GetCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassNameAt(long index, BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        CRumtimeUIComponentMap::iterator it;
        if (!map_->GetAt(index, it)) return E_FAIL;
        *out = SysAllocString(it.GetName());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentPropertyMap(const wchar_t* className, CUIComponentPropertyMap2** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        CRumtimeUIComponentMap::iterator it;
        if (!map_->Find(className, it) || !it.GetComponent()) return E_FAIL;
        *out = it.GetComponent()->GetStaticPropertyMap2();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LoadComponentClassSkin(const wchar_t* className, long value) override {
        if (!className) return STG_E_INVALIDPARAMETER;
        CRumtimeUIComponentMap::iterator it;
        if (!map_->Find(className, it) || !it.GetComponent()) return E_FAIL;
        skinLoads.push_back(className);
        it.GetComponent()->OnSkinManagerReady(value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = map_;
        return S_OK;
    }

    std::vector<std::wstring> requested;
    std::vector<std::wstring> skinLoads;

private:
    CRumtimeUIComponentMap* map_;
};

class TestPlugin : public IUIPlugin {
public:
    explicit TestPlugin(IUIFactory* factory) : factory_(factory) {}
    HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) override {
        if (name) *name = SysAllocString(L"Test plug-in");
        if (description) *description = SysAllocString(L"components of the tests");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFactory(IUIFactory** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = factory_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InvokeHook1(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook2(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook3() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE SetHost(long cookie, IUIHost*) override {
        this->cookie = cookie;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Terminate() override {
        ++terminated;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHostCookie(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = cookie;
        return S_OK;
    }

    long cookie = 0;
    int terminated = 0;

private:
    IUIFactory* factory_;
};

// Component classes registered with the framework for the length of a test,
// through a plug-in of their own (the descriptors are borrowed).
class RegisteredClasses {
public:
    RegisteredClasses(std::initializer_list<std::pair<const wchar_t*, CRuntimeUIComponent*>> classes) {
        for (const auto& c : classes) map_.Add(c.first, c.second);
        UIRegisterPlugin(&plugin_);
    }
    ~RegisteredClasses() { UIUnloadPlugin(&plugin_); }
    RegisteredClasses(const RegisteredClasses&) = delete;
    RegisteredClasses& operator=(const RegisteredClasses&) = delete;

private:
    CRumtimeUIComponentMap map_;
    TestFactory factory_{&map_};
    TestPlugin plugin_{&factory_};
};

// Reads the VARIANT-typed value of a property as a long / string.
inline long AsLong(const VARIANT& v) {
    VARIANT t;
    VariantInit(&t);
    if (FAILED(VariantChangeType(&t, const_cast<VARIANT*>(&v), 0, VT_I4))) return -12345;
    return V_I4(&t);
}

inline std::wstring AsString(const VARIANT& v) {
    VARIANT t;
    VariantInit(&t);
    if (FAILED(VariantChangeType(&t, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return L"<none>";
    std::wstring s = V_BSTR(&t) ? V_BSTR(&t) : L"";
    VariantClear(&t);
    return s;
}

inline VARIANT Long(long n) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = n;
    return v;
}

}  // namespace vuzt
