// The application module object of the window layer: the module's instance
// handles (from ATL's CComModule) plus the thread that initialised it.
#pragma once

#include <windows.h>

#include "atl/atlbase.h"

namespace WTL {

class CAppModule : public ATL::CComModule {
public:
  DWORD m_dwMainThreadID = 0;

  // hInstance null: the module this code is linked into.
  HRESULT Init(ATL::_ATL_OBJMAP_ENTRY* pObjMap, HINSTANCE hInstance,
               const GUID* pLibID = nullptr) noexcept {
    m_dwMainThreadID = ::GetCurrentThreadId();
    return ATL::CComModule::Init(pObjMap, hInstance, pLibID);
  }
  void Term() noexcept {
    ATL::CComModule::Term();
    m_dwMainThreadID = 0;
  }
};

}  // namespace WTL

using namespace WTL;
