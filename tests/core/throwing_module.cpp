// A small module whose entry points throw inside their guard, the way a
// component's would on a failed call.
#include <comdef.h>

#include <new>
#include <stdexcept>

#include "platform/entry_guard.h"

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE ThrowingEntry(int kind) {
    return platform::GuardEntry("ThrowingEntry", [&]() -> HRESULT {
        switch (kind) {
        case 0: return S_OK;
        case 1: _com_issue_error(E_POINTER); return S_OK;
        case 2: throw std::bad_alloc();
        case 3: throw std::runtime_error("boom");
        case 4: throw platform::HResultError(STG_E_INVALIDPARAMETER);
        default: throw 42;
        }
    });
}
