// The plug-in object the host reaches through the library's one export.
#pragma once

#include "vuruzo/ui_plugin.h"

extern "C" IUIPlugin* WINAPI GetVazUIPlugin();
