// The runtime descriptor of a component class: the static object the
// registry keeps under the class's registered name, through which the
// factory creates components, hands out the class's property map and reads
// the class-level skin values.
//
// A component class T provides (the library's classes through the macros of
// core/component_class.h):
//   static _bstr_t ClassName();                          the registered name
//   static CUIComponentPropertyMap2* GetStaticPropertyMap2();
// and, when it has class-level skin values of its own,
//   using ClassSkinOwner = T;
//   static std::vector<core::ClassSkinValue> ClassSkinValues();
// (a class derived from such a class reads none: the alias names its base).
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "core/class_skin.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/runtime_map.h"
#include "vuruzo/ui_helper.h"

namespace core {

// Whether T itself declares class-level skin values (not one of its bases).
template <class T, class = void>
struct HasClassSkinValues : std::false_type {};
template <class T>
struct HasClassSkinValues<T, std::void_t<typename T::ClassSkinOwner, decltype(T::ClassSkinValues())>>
    : std::is_same<typename T::ClassSkinOwner, T> {};

}  // namespace core

// Every operation is an entry point of the framework: none lets an exception
// out. A failure answers an empty name, a null component or E_FAIL.
template <class T>
class CRuntimeUIComponentImpl final : public CRuntimeUIComponent {
public:
    constexpr CRuntimeUIComponentImpl() noexcept = default;

    _bstr_t GetComponentClassName() override {
        try {
            return T::ClassName();
        } catch (...) {
            platform::ReportCurrentException("CRuntimeUIComponentImpl::GetComponentClassName");
            return _bstr_t();
        }
    }

    // A new T carrying the registered name and one reference for the caller;
    // null when it cannot be made.
    IUIComponent* CreateInstance() override {
        return platform::GuardCallback<IUIComponent*>(
            "CRuntimeUIComponentImpl::CreateInstance", nullptr, []() -> IUIComponent* {
                T* component = new (std::nothrow) T();
                if (!component) return nullptr;
                try {
                    component->InternalSetClass(T::ClassName());
                } catch (...) {
                    delete component;
                    throw;
                }
                IUIComponent* ui = static_cast<IUIComponent*>(static_cast<CUIComponent*>(component));
                ui->AddRef();
                return ui;
            });
    }

    CUIComponentPropertyMap2* GetStaticPropertyMap2() override {
        return platform::GuardCallback<CUIComponentPropertyMap2*>(
            "CRuntimeUIComponentImpl::GetStaticPropertyMap2", nullptr, [] { return T::GetStaticPropertyMap2(); });
    }

    // Reads the class-level skin values into the class statics. 0 and
    // nothing read without a skin manager; S_OK otherwise.
    long OnSkinManagerReady(long) override {
        return platform::GuardEntry("CRuntimeUIComponentImpl::OnSkinManagerReady", []() -> HRESULT {
            ISkinManager* skin = CUIHelper::GetSkinManager();
            if (!skin) return 0;
            const _bstr_t name = T::ClassName();
            if constexpr (core::HasClassSkinValues<T>::value)
                core::ReadClassSkin(skin, static_cast<const wchar_t*>(name), T::ClassSkinValues());
            return S_OK;
        });
    }
};

namespace core {

// The one static descriptor of class T.
template <class T>
CRuntimeUIComponent& DescriptorOf() noexcept {
    static CRuntimeUIComponentImpl<T> descriptor;
    return descriptor;
}

}  // namespace core
