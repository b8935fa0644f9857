// Skin renders: small components that paint a rectangle for a component,
// defined by the skin for a skin class and an ID ("ImageRender", an image
// stretched or nine-cell; "ColorRender", a fill).
#pragma once

#include <windows.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

#define UIID_Render L"IID.UI.Render"

struct IUIRender : IUIObject {
    // slot 3. Paints into the rectangle of the DC. The two longs and the
    // flags are reserved (0).
    virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc, long reserved1, long reserved2, const RECT* rect, long flags) = 0;
};

namespace _UI_Utils {

// The render the applied skin defines for a skin class and ID, with one
// reference, or null (no skin, no such render). The component asking and the
// flags are not used.
VUZ_API IUIComponent* SysGetUIComponent(IUIComponent* component, long flags, const wchar_t* skinClass,
                                        const wchar_t* renderId);

}  // namespace _UI_Utils

// Creates a render component by class name ("ImageRender", "ColorRender",
// exact) from its definition ("image:<path>[|l,t,r,b]" or "color:#RRGGBB").
// E_FAIL for an unknown class or a definition that does not parse.
VUZ_API HRESULT UICreateRender(const wchar_t* className, const wchar_t* definition, IUIComponent** out);
