// The identifier strings of the framework interfaces a window component may
// implement itself, as the window template's extra interfaces
// (CWTLWindowComponentImpl<T, TWindow, IExtra...>) look them up.
#pragma once

#include "core/wtl_window_component_impl.h"
#include "vuruzo/colorize.h"
#include "vuruzo/message_loop.h"
#include "vuruzo/ui_object.h"

namespace core {

template <>
struct UIInterfaceId<IUIWin32MessageFilter> {
    static constexpr const wchar_t* value = UIID_Win32MessageFilter;
};

template <>
struct UIInterfaceId<IUIColorizeSink> {
    static constexpr const wchar_t* value = UIID_ColorizeSink;
};

}  // namespace core
