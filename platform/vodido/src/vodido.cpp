// vodido.dll: the logging module, loaded at run time from the host's version
// folder through its module-interface entry points.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
