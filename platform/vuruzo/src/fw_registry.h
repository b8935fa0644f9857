// Creation of components by class name without running their creation:
// the framework's own classes and the plug-ins' classes, resolved the way
// CUIHelper::CreateComponent resolves them. The XML loader and the drag
// source use it to make a component and then create it their own way.
#pragma once

#include <windows.h>

struct IUIComponent;

namespace vuruzo {

// A new instance of one of the framework's own component classes (exact
// name first, then ignoring case), with one reference; null for a name that
// is not one of them.
IUIComponent* CreateFrameworkComponent(const wchar_t* className);

// A new instance of a class by name (the framework's classes, then each
// plug-in factory: exact name, then its registered spelling found ignoring
// case), with one reference and nothing created yet. E_FAIL for an unknown
// class.
HRESULT InstantiateComponentClass(const wchar_t* className, IUIComponent** out);

// Gives a top-level component about to be created the window that owns it
// (the framework's dialog uses it); other components ignore it.
void SetTopLevelOwner(IUIComponent* component, HWND owner);

}  // namespace vuruzo
