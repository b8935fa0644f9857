// The members that every component class of the library declares the same
// way: its registered name, its block of 1000 property IDs, its one static
// property map with the builder that fills it at load, the two overrides
// through which a component answers its name and map, and, for a class with
// class-level skin values, the statics those values are read into.
//
// In a public section of the class body, and in the class's .cpp:
//
//   class CGauge : public CWindowComponentBase {
//   public:
//       DECLARE_UI_COMPONENT_CLASS(990000);
//   };
//
//   IMPLEMENT_UI_COMPONENT_CLASS(CGauge, L"Gauge");
//   void CGauge::BuildPropertyMap() {
//       core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
//   }
//
// A class with class-level skin values adds, after its struct ClassSkin (the
// values with their initial state), the skin pair, and writes the keys it
// reads, in reading order, each bound to its static:
//
//       struct ClassSkin { int width = 0; };
//       DECLARE_UI_COMPONENT_CLASS_SKIN(CGauge);
//
//   IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CGauge);
//   std::vector<core::ClassSkinValue> CGauge::ClassSkinValues() {
//       ClassSkin& s = ClassSkinStatics();
//       return {{L"Width", s.width}};
//   }
//
// A class without a map of its own (it answers its base's) uses the
// _WITHOUT_MAP pair instead of the first one.
//
// The name, the map and the skin values are function-local statics: each is
// built on its first use, so no initialisation order of the library's files
// matters. Nothing here names the class's base: the overrides reach whatever
// framework base the class derives from, directly or through a template.
// The macros change no access: they belong in a public section.
#pragma once

#include <comutil.h>

#include <type_traits>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

// The registered name (ClassName) and the component's overrides answering it
// and the class's static map (GetComponentClassName, GetPropertyMap2).
#define DECLARE_UI_COMPONENT_CLASS_WITHOUT_MAP()          \
    static _bstr_t ClassName();                           \
    CUIComponentPropertyMap2* GetPropertyMap2() override; \
    _bstr_t GetComponentClassName() override

// As above, plus the lowest ID of the class's block (kPropertyBlock), the
// class's own static map (GetStaticPropertyMap2) and its builder, which the
// class writes (BuildPropertyMap).
#define DECLARE_UI_COMPONENT_CLASS(blockBase)                 \
    DECLARE_UI_COMPONENT_CLASS_WITHOUT_MAP();                 \
    static constexpr long kPropertyBlock = (blockBase);       \
    static CUIComponentPropertyMap2* GetStaticPropertyMap2(); \
    static void BuildPropertyMap()

// The class-level skin values of the class's struct ClassSkin
// (ClassSkinStatics) and the keys read into them (ClassSkinValues, which the
// class writes). ClassSkinOwner names the class that reads them: a class
// derived from this one reads none unless it declares values of its own.
#define DECLARE_UI_COMPONENT_CLASS_SKIN(CClass) \
    static ClassSkin& ClassSkinStatics();       \
    using ClassSkinOwner = CClass;              \
    static std::vector<core::ClassSkinValue> ClassSkinValues()

#define IMPLEMENT_UI_COMPONENT_CLASS_WITHOUT_MAP(CClass, registeredName)                 \
    _bstr_t CClass::ClassName() {                                                        \
        static const _bstr_t name(registeredName);                                       \
        return name;                                                                     \
    }                                                                                    \
    CUIComponentPropertyMap2* CClass::GetPropertyMap2() { return GetStaticPropertyMap2(); } \
    _bstr_t CClass::GetComponentClassName() { return ClassName(); }                      \
    static_assert(std::is_base_of_v<CUIComponent, CClass>, #CClass " is a framework component")

#define IMPLEMENT_UI_COMPONENT_CLASS(CClass, registeredName)      \
    IMPLEMENT_UI_COMPONENT_CLASS_WITHOUT_MAP(CClass, registeredName); \
    CUIComponentPropertyMap2* CClass::GetStaticPropertyMap2() {   \
        static CUIComponentPropertyMap2 map;                      \
        return &map;                                              \
    }                                                             \
    static_assert(CClass::kPropertyBlock > 0, #CClass " has a block of property IDs")

#define IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CClass)   \
    CClass::ClassSkin& CClass::ClassSkinStatics() { \
        static ClassSkin statics;                   \
        return statics;                             \
    }                                               \
    static_assert(std::is_same_v<CClass::ClassSkinOwner, CClass>, #CClass " reads its own skin values")
