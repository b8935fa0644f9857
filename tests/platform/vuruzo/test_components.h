// Components of the framework tests' own, built on the framework's bases
// the way the library builds its classes (the factory and plug-in that
// register them are in support/registered_classes.h).
#pragma once

#include <string>

#include "support/registered_classes.h"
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
