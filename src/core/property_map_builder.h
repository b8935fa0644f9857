// Fills a component class's static property map. Every class builds its map
// the same way, in this order: its block of 1000 property IDs, its named
// items, the properties it adds by framework-wide ID alone, its base map, and
// last the framework's visibility property 594 with the base's accessors.
//
// The class's own accessors are entry points of the framework: the map holds
// each behind a guarded thunk, so that an accessor that throws answers its
// HRESULT (std::bad_alloc E_OUTOFMEMORY) and the exception sink hears of it.
#pragma once

#include <memory>
#include <vector>

#include "core/smart_image_settings.h"
#include "vuruzo/component.h"
#include "vuruzo/property_map.h"

namespace core {

namespace detail {

// The thunk that runs the accessor inside platform::GuardEntry, reporting
// as "property <id>" (or "property <name>"); null stays null. Throws
// std::length_error when the library's thunks are used up.
UIPropertyGetter GuardedGetter(UIPropertyGetter get, long id, const wchar_t* name);
UIPropertySetter GuardedSetter(UIPropertySetter set, long id, const wchar_t* name);

}  // namespace detail

// The framework's visibility property, added last to every class's map.
constexpr long kVisiblePropertyId = 594;

class PropertyMapBuilder {
public:
    // Writes the block blockBase..blockBase+999 into the map.
    PropertyMapBuilder(CUIComponentPropertyMap2& map, long blockBase) noexcept;
    PropertyMapBuilder(const PropertyMapBuilder&) = delete;
    PropertyMapBuilder& operator=(const PropertyMapBuilder&) = delete;

    // A named item: framework-wide ID, name, the class's getter and setter.
    // A read-only or write-only property passes nullptr for the accessor it
    // lacks (then name the class: Named<T>(...)).
    template <class T>
    PropertyMapBuilder& Named(long id, const wchar_t* name, long (T::*get)(VARIANT*), long (T::*set)(VARIANT),
                              bool delayed = false) {
        items_.push_back(std::make_unique<UIPropertyItem>(
            id, name, detail::GuardedGetter(static_cast<UIPropertyGetter>(get), id, name),
            detail::GuardedSetter(static_cast<UIPropertySetter>(set), id, name), delayed));
        return *this;
    }

    // A property the framework knows by its ID alone.
    template <class T>
    PropertyMapBuilder& ById(long id, long (T::*get)(VARIANT*), long (T::*set)(VARIANT), bool delayed = false) {
        byId_.push_back({id, detail::GuardedGetter(static_cast<UIPropertyGetter>(get), id, nullptr),
                         detail::GuardedSetter(static_cast<UIPropertySetter>(set), id, nullptr), delayed});
        return *this;
    }

    // The six settings of T's image member Image (core::CSmartImageSettings),
    // by ID: the frame count's first, then the five further ones.
    template <class T, CSmartImage T::*Image>
    PropertyMapBuilder& ImageSettings(const long (&ids)[6]) {
        ImageSetting<T, Image, 0>(ids[0]);
        ImageSetting<T, Image, 1>(ids[1]);
        ImageSetting<T, Image, 2>(ids[2]);
        ImageSetting<T, Image, 3>(ids[3]);
        ImageSetting<T, Image, 4>(ids[4]);
        return ImageSetting<T, Image, 5>(ids[5]);
    }

    // Adds what was collected, chains `base` and adds 594 with the window
    // base's accessors (a window class) or the windowless base's.
    void FinishWindow(CUIComponentPropertyMap2* base = CWindowComponentBase::GetStaticPropertyMap2());
    void FinishWindowless(CUIComponentPropertyMap2* base = CNoneWindowComponentBase::GetStaticPropertyMap2());

private:
    struct ByIdEntry {
        long id;
        UIPropertyGetter get;
        UIPropertySetter set;
        bool delayed;
    };

    void Finish(CUIComponentPropertyMap2* base, UIPropertyGetter getVisible, UIPropertySetter setVisible);

    template <class T, CSmartImage T::*Image, int F>
    PropertyMapBuilder& ImageSetting(long id) {
        return ById<T>(id, &T::template GetImageSetting<Image, F>, &T::template SetImageSetting<Image, F>);
    }

    CUIComponentPropertyMap2& map_;
    std::vector<std::unique_ptr<UIPropertyItem>> items_;
    std::vector<ByIdEntry> byId_;
};

}  // namespace core
