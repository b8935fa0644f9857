// Vuruzo.dll, the component framework: everything a component plug-in and a
// host use of it.
//
//   ui_object.h      IUIObject, IXParam, IXParamIterator, CreateXParam
//   ui_component.h   IUIComponent, IUIProperty, IBinUIResource
//   property_map.h   UIPropertyItem, CUIComponentPropertyMap2, property IDs
//   component.h      CUIComponentLayout, CUIComponent, CWindowComponentBase,
//                    CNoneWindowComponentBase
//   runtime_map.h    CRuntimeUIComponent, CRumtimeUIComponentMap
//   ui_plugin.h      IUIPlugin, IUIFactory, IUIHost
//   skin.h           ISkinManager, CUISkinHelper, UIApplySkin, theme paths
//   image.h          CResImageObject, CSmartImage, CImageParameter, UILoadImage
//   font.h           CResFontHelper, default font names
//   colorize.h       UIColorize, IUIColorizeSink
//   render.h         IUIRender, _UI_Utils::SysGetUIComponent
//   ui_helper.h      CUIHelper
//   plugin_loader.h  plug-in loading and registration
//   ui_loader.h      component trees from XML, FromXmlFileEx, CChildPageLoader
//   highlight.h      CUIComponentHighlight
//   drag.h           drag sources, drop targets and drag objects
//   fw_components.h  the framework's own classes, IEditComponent
//   window_component.h  IWindowComponent, UIEraseRecord, UIGetComponentFromWindow,
//                    CUICreationBatch (creation finished, 2026)
//   window_impl.h    CUIWindowComponentImpl (the framework's window template)
//   ui_event.h       IUIEventPoint, CommandRecord, CUIDefaultEventPoint, CUIEventBase
//   ui_core.h        GetUICoreInstance, ISysMenuStack, MultiMonitor, message boxes
//   message_loop.h   IUIWin32MessageFilter, UIPreTranslateMessage, CUIMessageLoop
//   call_helper.h    CUICallHelper, CDialogHelper
#pragma once

#include "vuruzo/vuruzo_api.h"
#include "vuruzo/ui_object.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/property_map.h"
#include "vuruzo/component.h"
#include "vuruzo/runtime_map.h"
#include "vuruzo/ui_plugin.h"
#include "vuruzo/skin.h"
#include "vuruzo/image.h"
#include "vuruzo/font.h"
#include "vuruzo/colorize.h"
#include "vuruzo/render.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/ui_loader.h"
#include "vuruzo/highlight.h"
#include "vuruzo/drag.h"
#include "vuruzo/fw_components.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/window_component.h"
#include "vuruzo/window_impl.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/message_loop.h"
#include "vuruzo/call_helper.h"
