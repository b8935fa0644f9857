// The interfaces a component plug-in offers the framework and its host.
// Plain interfaces: no reference counting, no query operation. The slot order
// is part of the binary contract with the host; do not reorder.
#pragma once

#include <windows.h>
#include <oleauto.h>

struct IUIComponent;
class CUIComponentPropertyMap2;
class CRumtimeUIComponentMap;

// The host object a host hands its plug-ins (kept without a reference).
struct IUIHost {
    // The component that owns message boxes; E_FAIL with null when none.
    virtual HRESULT STDMETHODCALLTYPE GetMessageBoxOwner(IUIComponent** out) = 0;
};

struct IUIFactory {
    virtual HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* className, IUIComponent** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetComponentClassCount(long* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetComponentClassNameAt(long index, BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetComponentPropertyMap(const wchar_t* className, CUIComponentPropertyMap2** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadComponentClassSkin(const wchar_t* className, long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) = 0;
};

struct IUIPlugin {
    virtual HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFactory(IUIFactory** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvokeHook1(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvokeHook2(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvokeHook3() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHost(long cookie, IUIHost* host) = 0;
    virtual HRESULT STDMETHODCALLTYPE Terminate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHostCookie(long* out) = 0;
};

// The plug-in's one export, undecorated, ordinal 1.
extern "C" typedef IUIPlugin* (WINAPI* GetVazUIPluginFn)();
#define VAZ_PLUGIN_ENTRY_NAME "GetVazUIPlugin"
