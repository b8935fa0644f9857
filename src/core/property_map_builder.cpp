#include "core/property_map_builder.h"

namespace core {

PropertyMapBuilder::PropertyMapBuilder(CUIComponentPropertyMap2& map, long blockBase) noexcept : map_(map) {
    map_.m_nMinPropID = blockBase;
    map_.m_nMaxPropID = blockBase + 999;
}

void PropertyMapBuilder::FinishWindow(CUIComponentPropertyMap2* base) {
    Finish(base, static_cast<UIPropertyGetter>(&CWindowComponentBase::GetVisible),
           static_cast<UIPropertySetter>(&CWindowComponentBase::SetVisible));
}

void PropertyMapBuilder::FinishWindowless(CUIComponentPropertyMap2* base) {
    Finish(base, static_cast<UIPropertyGetter>(&CNoneWindowComponentBase::GetVisible),
           static_cast<UIPropertySetter>(&CNoneWindowComponentBase::SetVisible));
}

void PropertyMapBuilder::Finish(CUIComponentPropertyMap2* base, UIPropertyGetter getVisible,
                                UIPropertySetter setVisible) {
    if (!items_.empty()) {
        std::vector<UIPropertyItem*> raw;
        raw.reserve(items_.size());
        for (const auto& item : items_) raw.push_back(item.get());
        map_.AddArray(raw.data(), static_cast<long>(raw.size()));
        // The map keeps the items for the library's lifetime.
        for (auto& item : items_) item.release();
        items_.clear();
    }
    for (const ByIdEntry& entry : byId_) map_.Add(entry.id, entry.get, entry.set, entry.delayed);
    byId_.clear();
    map_.Chain(base);
    map_.Add(kVisiblePropertyId, getVisible, setVisible, false);
}

}  // namespace core
