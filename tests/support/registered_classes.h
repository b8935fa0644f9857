// Component classes registered with the framework the way a plug-in
// registers them: a factory over a registry of runtime descriptors, a
// plug-in handing it out, and RegisteredClasses, which registers a set of
// descriptors for the length of a test. No GoogleTest here: the framework
// tests' plug-in DLL uses the factory and plug-in too.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vuruzo/Vuruzo.h"

namespace testsupport {

// A factory over a registry, with the plug-in's argument checks.
class TestFactory : public IUIFactory {
public:
    // The map is borrowed and kept as a plain pointer, so it must outlive the factory. Classes
    // added to it later are found too, since every lookup goes to the map itself.
    explicit TestFactory(CRumtimeUIComponentMap* map) : map_(map) {}
    HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* className, IUIComponent** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        // Recorded before the lookup, so `requested` also holds names that turn out to be unknown.
        // Only a null name or a null `out` leaves no entry.
        requested.push_back(className);
        CRumtimeUIComponentMap::iterator it;
        // A name that is missing and a name registered with a null descriptor both end in E_FAIL,
        // with `*out` already cleared.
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
        // The index is not checked here: the map's GetAt decides what is in range. On success the
        // name goes out as a newly allocated BSTR, which the caller frees.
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
        // Recorded only once the class is found, unlike `requested`, so each entry stands for one
        // OnSkinManagerReady call.
        skinLoads.push_back(className);
        it.GetComponent()->OnSkinManagerReady(value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) override {
        // Hands out the live map, not a copy: what the caller changes in it changes what this
        // factory finds.
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = map_;
        return S_OK;
    }

    std::vector<std::wstring> requested;
    std::vector<std::wstring> skinLoads;

private:
    CRumtimeUIComponentMap* map_;
};

// The least a plug-in needs to hand out its factory. It also keeps the host's cookie and counts
// Terminate calls, which a test can read.
class TestPlugin : public IUIPlugin {
public:
    explicit TestPlugin(IUIFactory* factory) : factory_(factory) {}
    HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) override {
        // Either pointer may be null when the caller wants just the other text. Each string is a
        // new BSTR for the caller to free.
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
        // The cookie alone is kept, and GetHostCookie answers it later. The host pointer is
        // ignored.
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
    using Entry = std::pair<std::wstring, CRuntimeUIComponent*>;

    RegisteredClasses(std::initializer_list<std::pair<const wchar_t*, CRuntimeUIComponent*>> classes) {
        // The map is filled before the plug-in is registered, so the classes can be found from the
        // first moment the framework asks.
        for (const auto& c : classes) map_.Add(c.first, c.second);
        UIRegisterPlugin(&plugin_);
    }
    explicit RegisteredClasses(const std::vector<Entry>& classes) {
        for (const Entry& c : classes) map_.Add(c.first.c_str(), c.second);
        UIRegisterPlugin(&plugin_);
    }
    // Runs before the members are destroyed, so the plug-in, its factory and the map are still
    // whole while the framework lets go of them.
    ~RegisteredClasses() { UIUnloadPlugin(&plugin_); }
    // No copies: `factory_` and `plugin_` hold addresses of members of this very object, and a
    // copy's would point back into the original.
    RegisteredClasses(const RegisteredClasses&) = delete;
    RegisteredClasses& operator=(const RegisteredClasses&) = delete;

private:
    // The order of these three matters: each is built from the address of the one before and
    // destroyed ahead of it.
    CRumtimeUIComponentMap map_;
    TestFactory factory_{&map_};
    TestPlugin plugin_{&factory_};
};

}  // namespace testsupport
