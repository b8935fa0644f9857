// Creation of components by class name.
#include "fw_registry.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/ui_plugin.h"

namespace {

// Asks one factory for a class; E_OUTOFMEMORY when it answers success
// without a component.
HRESULT CreateFrom(IUIFactory* factory, const wchar_t* className, IUIComponent** out) {
    *out = nullptr;
    // The factory's own failure code is passed on, so Instantiate can tell a lack of memory from a
    // class the factory does not know.
    const HRESULT hr = factory->CreateComponentByClass(className, out);
    if (FAILED(hr)) {
        *out = nullptr;
        return hr;
    }
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Resolves a class name: the framework's classes, then each factory with the
// exact name, then each factory's registered names ignoring case.
HRESULT Instantiate(const wchar_t* className, IUIComponent** out) {
    *out = vuruzo::CreateFrameworkComponent(className);
    // A framework class wins over a plugin class of the same name, because the factories are not
    // asked once this succeeds.
    if (*out) return S_OK;
    // E_FAIL stands for "no one knows the class". Running out of memory in one factory does not
    // end the search, but it is remembered and replaces E_FAIL if no later factory succeeds.
    HRESULT failure = E_FAIL;
    const long count = UIGetPluginCount();
    for (long i = 0; i < count; ++i) {
        IUIFactory* factory = UIGetPluginFactory(i);
        if (!factory) continue;
        const HRESULT hr = CreateFrom(factory, className, out);
        if (SUCCEEDED(hr)) return hr;
        if (hr == E_OUTOFMEMORY) failure = hr;
    }
    // This second pass starts only after every factory has refused the exact spelling, so an exact
    // match in a later factory beats a match ignoring case in an earlier one.
    for (long i = 0; i < count; ++i) {
        IUIFactory* factory = UIGetPluginFactory(i);
        long classes = 0;
        if (!factory || FAILED(factory->GetComponentClassCount(&classes))) continue;
        for (long k = 0; k < classes; ++k) {
            BSTR name = nullptr;
            if (FAILED(factory->GetComponentClassNameAt(k, &name)) || !name) continue;
            const bool match = vuruzo::EqualsNoCase(name, className);
            HRESULT hr = E_FAIL;
            // The factory gets its own registered spelling, not the caller's: asked for "button",
            // a factory that lists "Button" is called with "Button". The name must stay allocated
            // until this call returns.
            if (match) hr = CreateFrom(factory, name, out);
            SysFreeString(name);
            if (match && SUCCEEDED(hr)) return hr;
            if (hr == E_OUTOFMEMORY) failure = hr;
        }
    }
    return failure;
}

}  // namespace

// Gives a bare instance: InternalCreate has not run, so it has no properties, window or parent
// yet. CreateComponent does those steps.
HRESULT vuruzo::InstantiateComponentClass(const wchar_t* className, IUIComponent** out) {
    if (!out || !className) return STG_E_INVALIDPARAMETER;
    return Instantiate(className, out);
}

HRESULT CUIHelper::CreateComponent(IUIComponent** out, const wchar_t* className, IUIComponent* parent, IXParam* bag) {
    if (!out || !className) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("CUIHelper::CreateComponent", [&]() -> HRESULT {
        // Creation finished reaches the component (and those created with it)
        // when this, the outermost creation, is complete.
        CUICreationBatch batch;
        IUIComponent* component = nullptr;
        HRESULT hr = Instantiate(className, &component);
        if (FAILED(hr)) return hr;

        CUIComponent* base = nullptr;
        // InternalCreate is called through CUIComponent, so an object that does not offer that
        // interface cannot be finished and is given up.
        if (FAILED(component->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) || !base) {
            component->Release();
            return E_NOINTERFACE;
        }
        base->Release();  // the creation reference keeps it

        if (bag) {
            // This reference pairs with the Release after InternalCreate, which also frees a bag
            // made here, so both cases share one cleanup.
            bag->AddRef();
        } else {
            bag = CreateXParam();
            if (!bag) {
                component->Release();
                return E_OUTOFMEMORY;
            }
        }
        // A "ParentComponent" already in the bag wins over the parent argument. If HasValue fails,
        // the bag is left as it is.
        BOOL hasParent = FALSE;
        if (parent && SUCCEEDED(bag->HasValue(const_cast<BSTR>(L"ParentComponent"), &hasParent)) && !hasParent)
            bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), parent);

        hr = base->InternalCreate(bag);
        bag->Release();
        if (FAILED(hr)) {
            component->DestroyComponent();  // leaves a parent it may have joined
            component->Release();
            return hr;
        }
        CUICreationBatch::Add(component);
        *out = component;
        return S_OK;
    });
}

boost::intrusive_ptr<IUIComponent> CUIHelper::CreateComponent(const wchar_t* className, IUIComponent* parent,
                                                              IXParam* bag) {
    IUIComponent* component = nullptr;
    if (FAILED(CreateComponent(&component, className, parent, bag))) return nullptr;
    // Passing false takes over the creation reference without adding another, which would never be
    // released.
    return boost::intrusive_ptr<IUIComponent>(component, false);
}

HRESULT CUIHelper::CreateComponentQI(const wchar_t* className, IUIComponent* parent, IXParam* bag, const wchar_t* iid,
                                     void** out) {
    if (!out || !iid) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    IUIComponent* component = nullptr;
    HRESULT hr = CreateComponent(&component, className, parent, bag);
    if (FAILED(hr)) return hr;
    hr = component->QueryInterface(iid, out);
    if (FAILED(hr)) {
        *out = nullptr;
        // For a window component the window holds a reference of its own, so Release alone would
        // leave both alive. Destroying comes first, while the creation reference still keeps the
        // object valid.
        component->DestroyComponent();
    }
    // On success the caller keeps the reference QueryInterface gave, and the creation reference is
    // dropped here.
    component->Release();
    return hr;
}
