// Factories of the framework's own component classes (one reference each).
#pragma once

struct IUIComponent;

namespace vuruzo {

IUIComponent* NewFwEdit();
IUIComponent* NewFwCheckBox();
IUIComponent* NewFwCoolButton();
IUIComponent* NewFwDialog();
IUIComponent* NewFwButton();
IUIComponent* NewFwPanel();

}  // namespace vuruzo
