// Export macro of DaZuve.dll, the core library.
#pragma once

#ifdef DAZUVE_BUILD
#define DZV_API __declspec(dllexport)
#else
#define DZV_API __declspec(dllimport)
#endif
