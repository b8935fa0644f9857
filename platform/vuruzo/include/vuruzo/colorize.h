// Colorizing: the skin's colour tint applied to fixed colours and to the
// pixels of images loaded with their colorize flag, and the sinks told when
// the skin's colours change (after a skin is applied or the tint changes).
#pragma once

#include <windows.h>
#include <commctrl.h>  // CLR_NONE, CLR_DEFAULT

#include "vuruzo/ui_object.h"
#include "vuruzo/vuruzo_api.h"

#define UIID_ColorizeSink L"IID.UI.ColorizeSink"

// Told after the skin colours changed. The framework holds no reference on a
// registered sink: a sink unregisters itself before it goes away.
struct IUIColorizeSink : IUIObject {
    // slot 3
    virtual HRESULT STDMETHODCALLTYPE OnColorize() = 0;
};

// A colour through the current tint: the colour itself while no tint is set
// (CLR_NONE), else a fixed blend towards the tint's hue that keeps the
// colour's lightness. CLR_NONE and CLR_DEFAULT pass unchanged.
VUZ_API COLORREF UIColorize(COLORREF colour);
// Sets the tint (CLR_NONE removes it) and, when it changed, tells every sink.
VUZ_API HRESULT UISetColorizeTint(COLORREF tint);
VUZ_API COLORREF UIGetColorizeTint();
// A 32-bit premultiplied or straight ARGB pixel through the tint (alpha kept).
VUZ_API DWORD UIColorizeArgb(DWORD argb);

// Registering twice keeps one entry (S_FALSE); unregistering an unknown sink
// answers S_FALSE. Null: STG_E_INVALIDPARAMETER.
VUZ_API HRESULT UIRegisterColorizeSink(IUIColorizeSink* sink);
VUZ_API HRESULT UIUnregisterColorizeSink(IUIColorizeSink* sink);
// Calls OnColorize on every registered sink, in registration order (a sink
// may unregister itself or others meanwhile).
VUZ_API void UIFireColorizeSinks();
