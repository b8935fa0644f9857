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
//   skin.h           ISkinManager, CUISkinHelper
//   ui_helper.h      CUIHelper
//   plugin_loader.h  plug-in loading and registration
#pragma once

#include "vuruzo/vuruzo_api.h"
#include "vuruzo/ui_object.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/property_map.h"
#include "vuruzo/component.h"
#include "vuruzo/runtime_map.h"
#include "vuruzo/ui_plugin.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/plugin_loader.h"
