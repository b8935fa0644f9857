// The skin manager: class-level skin values by registered class name and
// key. A skin applied through the framework installs one; until then there is
// none and CUIHelper::GetSkinManager() answers null.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include "vuruzo/ui_object.h"

struct IUIComponent;

struct ISkinManager : IUIObject {
    // slot 3. The theme folder of the applied skin (empty for an in-memory
    // skin).
    virtual HRESULT STDMETHODCALLTYPE GetThemeFolder(BSTR* out) = 0;
    // slot 4. A class-level value; a missing key answers E_FAIL with VT_EMPTY.
    virtual HRESULT STDMETHODCALLTYPE GetClassValue(const wchar_t* className, const wchar_t* key, VARIANT* out) = 0;
    // slot 5. A render of a skin class by ID; E_NOTIMPL where the skin has
    // no renders.
    virtual HRESULT STDMETHODCALLTYPE FindRender(const wchar_t* skinClass, const wchar_t* id, IUIComponent** out) = 0;
    // slot 6. Stores a class-level value (a copy of *value).
    virtual HRESULT STDMETHODCALLTYPE SetClassValue(const wchar_t* className, const wchar_t* key, const VARIANT* value) = 0;
};

// Reads class-level skin values into typed destinations. Strings come as
// they are stored; integers and colours also from text: decimal, 0x-hex, or
// "#RRGGBB" (a colour, turned into a COLORREF). A null manager, a missing key
// or a value that does not convert leaves the destination unchanged and
// answers a failure (E_POINTER, E_FAIL, the conversion's HRESULT). The
// scratch variant (and *out) must be initialised; it is cleared on return.
class VUZ_API CUISkinHelper {
public:
    static HRESULT GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                               VARIANT& scratch, _bstr_t& dest);
    static HRESULT GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                               VARIANT& scratch, unsigned long& dest);
    static HRESULT GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                               VARIANT& scratch, int& dest);
    // The raw value into *out (cleared first; VT_EMPTY on failure).
    static HRESULT GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                               VARIANT* out);
};

// An empty in-memory skin manager with one reference; values are added with
// SetClassValue.
VUZ_API HRESULT UICreateMemorySkinManager(ISkinManager** out);

// Test and host hook: installs a skin manager (the framework takes a
// reference; null removes the skin). Installing one makes every registered
// plug-in read its class-level skin values (LoadComponentClassSkin for every
// class).
VUZ_API HRESULT UISetSkinManager(ISkinManager* manager);
