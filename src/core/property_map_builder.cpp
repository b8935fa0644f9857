#include "core/property_map_builder.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/entry_guard.h"

namespace core {

namespace {

// Every class's accessors share one pool of thunks of each kind; the
// library's maps hold several hundred accessors (over 500 once every class
// has its table), so the pool has room for twice that.
constexpr std::size_t kThunkCount = 1024;

// The accessor behind one thunk, and the name it reports under.
template <class Accessor>
struct Slot {
    Accessor accessor = nullptr;
    char where[48] = {};
};

template <class Accessor>
struct Pool {
    std::array<Slot<Accessor>, kThunkCount> slots;
    std::size_t used = 0;
};

template <class Accessor>
Pool<Accessor>& PoolOf() {
    static Pool<Accessor> pool;
    return pool;
}

// The thunks, as members that the framework calls on a component of any
// class. They add nothing to CUIComponent and touch nothing but the
// component they are called on and their own slot.
class GuardedAccessors : public CUIComponent {
public:
    template <std::size_t I>
    long Get(VARIANT* out) {
        return Call<UIPropertyGetter, I>(out);
    }
    template <std::size_t I>
    long Set(VARIANT value) {
        return Call<UIPropertySetter, I>(value);
    }

private:
    template <class Accessor, std::size_t I, class Argument>
    long Call(Argument argument) {
        const Slot<Accessor>& slot = PoolOf<Accessor>().slots[I];
        CUIComponent* const self = this;
        return platform::GuardEntry(slot.where, [&]() -> HRESULT { return (self->*slot.accessor)(argument); });
    }
};

template <std::size_t... I>
std::array<UIPropertyGetter, sizeof...(I)> Thunks(UIPropertyGetter, std::index_sequence<I...>) {
    return {static_cast<UIPropertyGetter>(&GuardedAccessors::Get<I>)...};
}
template <std::size_t... I>
std::array<UIPropertySetter, sizeof...(I)> Thunks(UIPropertySetter, std::index_sequence<I...>) {
    return {static_cast<UIPropertySetter>(&GuardedAccessors::Set<I>)...};
}

// Binds the next free thunk of the accessor's kind to it.
template <class Accessor>
Accessor Guarded(Accessor accessor, const char* kind, long id, const wchar_t* name) {
    if (!accessor) return nullptr;
    static const std::array<Accessor, kThunkCount> thunks =
        Thunks(Accessor{}, std::make_index_sequence<kThunkCount>());
    Pool<Accessor>& pool = PoolOf<Accessor>();
    if (pool.used == kThunkCount) throw std::length_error("no property thunk left");
    const std::size_t i = pool.used++;
    Slot<Accessor>& slot = pool.slots[i];
    slot.accessor = accessor;
    if (name && *name)
        std::snprintf(slot.where, sizeof slot.where, "property %s %ls", kind, name);
    else
        std::snprintf(slot.where, sizeof slot.where, "property %s %ld", kind, id);
    return thunks[i];
}

}  // namespace

namespace detail {

UIPropertyGetter GuardedGetter(UIPropertyGetter get, long id, const wchar_t* name) {
    return Guarded(get, "get", id, name);
}

UIPropertySetter GuardedSetter(UIPropertySetter set, long id, const wchar_t* name) {
    return Guarded(set, "set", id, name);
}

}  // namespace detail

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
