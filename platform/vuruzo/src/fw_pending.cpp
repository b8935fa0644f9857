// Temporary: the framework classes not built yet.
#include "fw_components.h"
#include "fw_registry.h"

namespace vuruzo {
IUIComponent* NewFwEdit() { return nullptr; }
IUIComponent* NewFwCheckBox() { return nullptr; }
IUIComponent* NewFwCoolButton() { return nullptr; }
IUIComponent* NewFwDialog() { return nullptr; }
IUIComponent* NewFwButton() { return nullptr; }
void SetTopLevelOwner(IUIComponent*, HWND) {}
}  // namespace vuruzo
