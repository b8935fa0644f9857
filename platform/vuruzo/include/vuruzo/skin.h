// The skin: a theme folder with class-level skin values and renders, the
// manager that answers them, the skin reset, and theme-relative paths.
//
// A theme folder holds its images and XML files under relative paths with
// single backslashes ("common\edit_bkgnd.png") and a "skin.ini" (UTF-16 LE
// with a BOM) with one section per registered class name:
//
//   [coolmenu]
//   Width=120                 ; integers: decimal or 0x-hex
//   HighlightTextColor=#FFFFFF ; colours: #RRGGBB or a COLORREF number
//   SubMenuArrow=common\menu_arrow.png  ; strings and paths: raw text
//
// and render sections of a skin class:
//
//   [Render:coolmenuitem]
//   ID_HOT_BACKGROUND_IMAGE_RENDER=image:common\menuitem_hot.png|3,3,3,3
//   ID_PUSHED_BACKGROUND_IMAGE_RENDER=color:#C8DCF0
//
// (an image render is stretched, or drawn nine-cell with "|l,t,r,b"
// margins). Class names and keys compare exactly.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include "atl/atlstr.h"
#include "vuruzo/ui_object.h"
#include "vuruzo/vuruzo_api.h"

struct IUIComponent;
struct IUIProperty;

struct ISkinManager : IUIObject {
    // slot 3. The theme folder of the applied skin, without a trailing
    // backslash (empty for an in-memory skin).
    virtual HRESULT STDMETHODCALLTYPE GetThemeFolder(BSTR* out) = 0;
    // slot 4. A class-level value (a theme's values are VT_BSTR raw text); a
    // missing key answers E_FAIL with VT_EMPTY.
    virtual HRESULT STDMETHODCALLTYPE GetClassValue(const wchar_t* className, const wchar_t* key, VARIANT* out) = 0;
    // slot 5. The render of a skin class by ID, with one reference; E_FAIL
    // with null when the skin defines none.
    virtual HRESULT STDMETHODCALLTYPE FindRender(const wchar_t* skinClass, const wchar_t* id, IUIComponent** out) = 0;
    // slot 6. Stores a class-level value (a copy of *value). A render is the
    // value of its ID in the class "Render:<skinClass>".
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

    // A helper bound to one component (by window or by its property
    // interface, neither referenced) and the class whose values it reads. A
    // null class name reads the registered class name of the component given
    // by its property interface.
    CUISkinHelper(HWND hwnd, const wchar_t* className);
    CUISkinHelper(IUIProperty* component, const wchar_t* className);
    ~CUISkinHelper();
    CUISkinHelper(const CUISkinHelper&) = delete;
    CUISkinHelper& operator=(const CUISkinHelper&) = delete;

    // A value of the bound class from the applied skin. type kPathValue
    // answers the value as an absolute path (MakeAbsoluteThemePath); any
    // other type the raw text. *out is null on failure: E_POINTER without a
    // skin, E_FAIL for a missing key, STG_E_INVALIDPARAMETER for null
    // arguments.
    static constexpr long kPathValue = 96;
    HRESULT GetPathValue(const wchar_t* key, long type, BSTR* out) const;
    // The class the helper reads (never null).
    const wchar_t* GetSkinClass() const { return m_className ? m_className : L""; }

private:
    HWND m_hwnd = nullptr;
    IUIProperty* m_component = nullptr;
    BSTR m_className = nullptr;
};

// An empty in-memory skin manager with one reference; values are added with
// SetClassValue.
VUZ_API HRESULT UICreateMemorySkinManager(ISkinManager** out);
// A skin manager over a theme folder: reads its "skin.ini" (a missing or
// unreadable file: HRESULT_FROM_WIN32 of the error, *out null). The folder is
// made absolute (against the current directory) and loses a trailing
// backslash.
VUZ_API HRESULT UICreateThemeSkinManager(const wchar_t* themeFolder, ISkinManager** out);

// Installs a skin manager (the framework takes a reference; null removes the
// skin) and runs the skin reset (UIResetSkin).
VUZ_API HRESULT UISetSkinManager(ISkinManager* manager);
// Applies the theme in a folder: a new skin manager over its "skin.ini"
// replaces the current one, the decoded-image cache is emptied and the skin
// reset runs. NULL removes the skin (and runs the reset). A folder without a
// readable "skin.ini" fails and leaves the current skin in place.
VUZ_API HRESULT UIApplySkin(const wchar_t* themeFolder);
// The skin reset with the current skin: every registered plug-in reads its
// class-level values (LoadComponentClassSkin for every class), every live
// component gets OnResetSkin (pre-order from the roots of the trees), image
// objects with reload enabled load their file again and report a
// modification, and the colorize sinks are told. A reset started from within
// a reset answers E_UNEXPECTED and does nothing.
VUZ_API HRESULT UIResetSkin();
// The applied theme's folder (no trailing backslash), or empty.
VUZ_API CString UIGetThemeFolder();

// Theme paths. An absolute path (drive letter, UNC, or a leading "\") comes
// back unchanged; "/" becomes "\"; a relative path becomes the theme folder +
// "\" + path, or the host program's folder + path without a theme (or with an
// in-memory one); ".." is kept as it is; "" and null give "".
VUZ_API CString MakeAbsoluteThemePath(const wchar_t* path);
// The same as a new BSTR (STG_E_INVALIDPARAMETER for a null out).
VUZ_API HRESULT MakeAbsoluteThemePathB(const wchar_t* path, BSTR* out);
