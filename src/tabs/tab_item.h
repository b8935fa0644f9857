// One tab of a tab strip (CTabCtrlTemplate): its size, state, caption,
// icon, the caller's values, tooltip, flashing, placed rectangle and hover
// fade. A copy is a full copy: the icon is loaded again into an image object
// of its own, the strings and the interface value are shared.
#pragma once

#include <windows.h>
#include <comutil.h>

#include "core/ui_helpers.h"
#include "core/ui_object_ptr.h"

class CTabItem {
public:
    enum State : long { kNormal = 0, kHot = 1, kSelected = 3 };
    enum Fade : long { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };
    // The size a tab gets when none (or one of 0 or less) is given.
    static constexpr long kDefaultSize = 60;

    // A tab that flashes has toggles left above 0; -1 and 0 mean it does not.
    bool IsFlashing() const noexcept { return flashTogglesLeft > 0; }
    bool IsSelected() const noexcept { return state == kSelected; }

    long width = kDefaultSize;
    long height = kDefaultSize;
    long state = kNormal;
    _bstr_t text;
    CResImageObjectPtr image;
    ULONGLONG param = 0;
    UIObjectPtr<IUnknown> interfaceParam;
    _bstr_t tooltip;
    long flashTogglesLeft = -1;
    bool flashHighlight = false;
    RECT rect{};
    long fadeState = kFadeNone;
    float fadeAlpha = 0.0f;
    DWORD fadeStart = 0;
};
