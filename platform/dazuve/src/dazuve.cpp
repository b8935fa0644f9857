// DaZuve.dll: the core library (string table, named service objects,
// performance queue). Its services are added as the components need them.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
