// Creation of components by class name, and the framework services the
// components reach through static helpers.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vuruzo/skin.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

class VUZ_API CUIHelper {
public:
    // Creates a component by class name: the framework's own classes first
    // (exact name, then ignoring case), then each registered plug-in factory
    // in registration order (exact name, then its registered spelling found
    // ignoring case). A null bag becomes an empty one; "ParentComponent" =
    // parent is added when absent. The component's InternalCreate runs with
    // the bag; on failure the component is released and the error returned
    // (never S_OK with a null out). Unknown class: E_FAIL.
    static HRESULT CreateComponent(IUIComponent** out, const wchar_t* className, IUIComponent* parent,
                                   IXParam* bag);
    // The same, answering the new reference (null on failure).
    static boost::intrusive_ptr<IUIComponent> CreateComponent(const wchar_t* className, IUIComponent* parent,
                                                              IXParam* bag);
    // The same, then queries iid on the new component (the creation
    // reference is dropped; *out holds the queried one).
    static HRESULT CreateComponentQI(const wchar_t* className, IUIComponent* parent, IXParam* bag,
                                     const wchar_t* iid, void** out);

    // The applied skin's manager (borrowed, no reference), or null.
    static ISkinManager* GetSkinManager();

    // Loads the component tree of a skin XML file's element whose "ID" is
    // id (the first one, depth-first in document order) under parent (null:
    // a top-level component), ep becoming the root's sink. The file name is
    // theme-relative. One reference on the root, or null with the reason
    // kept for UIGetLastLoadError (see vuruzo/ui_loader.h).
    static IUIComponent* LoadUIComponent2(const wchar_t* file, const wchar_t* id, IUIComponent* parent,
                                          IUIEventPoint* ep);
};
