// Export macro of Vuruzo.dll, the component framework.
#pragma once

#ifdef VURUZO_BUILD
#define VUZ_API __declspec(dllexport)
#else
#define VUZ_API __declspec(dllimport)
#endif
