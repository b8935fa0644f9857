// Static property maps: items, chains and lookup.
#include <algorithm>
#include <cwchar>

#include "internal.h"
#include "vuruzo/property_map.h"

namespace {

using Seen = std::vector<const CUIComponentPropertyMap2*>;

// Marks a map visited; false when it was already (chains may loop).
bool Visit(Seen& seen, const CUIComponentPropertyMap2* map) {
    // Maps are compared by address. A map that two chains both lead to is therefore searched once
    // per pass, at the first place it is met.
    if (std::find(seen.begin(), seen.end(), map) != seen.end()) return false;
    seen.push_back(map);
    return true;
}

const wchar_t* ItemName(const UIPropertyItem* item) {
    const wchar_t* n = item->m_name;
    return n ? n : L"";
}

}  // namespace

CUIComponentPropertyMap2::CUIComponentPropertyMap2() = default;

// Only items made by Add are deleted. Those passed to AddArray stay with the caller and must
// outlive this map, as must pointers a lookup returned.
CUIComponentPropertyMap2::~CUIComponentPropertyMap2() {
    for (Entry& e : m_entries)
        if (e.owned) delete e.item;
}

void CUIComponentPropertyMap2::AddArray(UIPropertyItem** items, long count) {
    // A negative count must stop here, since the cast below would turn it into a huge size.
    if (!items || count <= 0) return;
    m_entries.reserve(m_entries.size() + static_cast<size_t>(count));
    // Null slots are skipped, so an array of 5 with one null adds 4 entries and later indexes
    // shift down by one.
    for (long i = 0; i < count; ++i)
        if (items[i]) m_entries.push_back(Entry{items[i], false});
}

// The item gets a null name, so it can be found only through its ID. The owned flag set here
// doubles as the "added by ID" mark that lookups and counts read.
void CUIComponentPropertyMap2::Add(long globalId, UIPropertyGetter get, UIPropertySetter set, bool delayed) {
    auto* item = new UIPropertyItem(globalId, nullptr, get, set, delayed);
    try {
        m_entries.push_back(Entry{item, true});
    } catch (...) {
        // If the vector cannot grow, the item is in no entry yet and the destructor would never
        // see it.
        delete item;
        throw;
    }
}

void CUIComponentPropertyMap2::Chain(CUIComponentPropertyMap2* base) {
    if (!base || base == this) return;
    // Only a direct repeat is refused. A longer loop, such as A to B to A, is accepted and is cut
    // short by Visit during lookup.
    if (std::find(m_chain.begin(), m_chain.end(), base) != m_chain.end()) return;
    m_chain.push_back(base);
}

// Searches depth first: this map's entries in the order added, then each chained map with all its
// own bases. The first match wins, so a derived map hides its bases.
const UIPropertyItem* CUIComponentPropertyMap2::FindExact(const wchar_t* name, long tableId, Seen& seen) const {
    if (!Visit(seen, this)) return nullptr;
    for (const Entry& e : m_entries) {
        // An entry added by ID has no name to compare, so it matches on the table ID instead. A
        // tableId of 0 switches that off, leaving only named entries to match.
        if (e.owned ? (tableId > 0 && e.item->m_id == static_cast<unsigned long>(tableId))
                    : std::wcscmp(ItemName(e.item), name) == 0)
            return e.item;
    }
    for (const CUIComponentPropertyMap2* base : m_chain)
        if (const UIPropertyItem* found = base->FindExact(name, tableId, seen)) return found;
    return nullptr;
}

const UIPropertyItem* CUIComponentPropertyMap2::FindNoCase(const wchar_t* name, long tableId, Seen& seen) const {
    if (!Visit(seen, this)) return nullptr;
    for (const Entry& e : m_entries) {
        if (e.owned ? (tableId > 0 && e.item->m_id == static_cast<unsigned long>(tableId))
                    : vuruzo::EqualsNoCase(ItemName(e.item), name))
            return e.item;
    }
    for (const CUIComponentPropertyMap2* base : m_chain)
        if (const UIPropertyItem* found = base->FindNoCase(name, tableId, seen)) return found;
    return nullptr;
}

// Unlike the name searches, this compares the ID of every entry, named or not.
const UIPropertyItem* CUIComponentPropertyMap2::FindId(unsigned long id, Seen& seen) const {
    if (!Visit(seen, this)) return nullptr;
    for (const Entry& e : m_entries)
        if (e.item->m_id == id) return e.item;
    for (const CUIComponentPropertyMap2* base : m_chain)
        if (const UIPropertyItem* found = base->FindId(id, seen)) return found;
    return nullptr;
}

const UIPropertyItem* CUIComponentPropertyMap2::FindByName(const wchar_t* name) const {
    if (!name || !*name) return nullptr;
    // A property added by ID alone answers to the framework-wide name of its
    // ID, exactly like a named item, so a class's own by-ID handler wins over
    // a base's named one.
    bool exactCase = false;
    const long tableId = vuruzo::LookupGlobalName(name, &exactCase);
    Seen seen;
    // Unless the table reports an exact-case hit, 0 is passed and by-ID entries sit out this pass.
    // They get their turn in the case-blind pass, which uses tableId as found.
    if (const UIPropertyItem* item = FindExact(name, exactCase ? tableId : 0, seen)) return item;
    // Without the clear, this map would still count as visited and the second pass would return
    // null at once.
    seen.clear();
    if (const UIPropertyItem* item = FindNoCase(name, tableId, seen)) return item;
    long id = 0;
    // Last resort: the name is turned into an ID, which can also reach a named item that carries
    // that ID under another name.
    if (FAILED(UIGetGlobalPropertyId(name, &id))) return nullptr;
    return FindById(id);
}

const UIPropertyItem* CUIComponentPropertyMap2::FindById(long globalId) const {
    if (globalId <= 0) return nullptr;
    Seen seen;
    return FindId(static_cast<unsigned long>(globalId), seen);
}

long CUIComponentPropertyMap2::GetCount() const { return static_cast<long>(m_entries.size()); }

const UIPropertyItem* CUIComponentPropertyMap2::GetAt(long index) const {
    // Indexes cover named and by-ID entries together, in the order added. With 3 entries, 0 to 2
    // are valid and 3 gives null.
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return nullptr;
    return m_entries[static_cast<size_t>(index)].item;
}

bool CUIComponentPropertyMap2::IsAddedById(long index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return false;
    return m_entries[static_cast<size_t>(index)].owned;
}

long CUIComponentPropertyMap2::GetNamedCount() const {
    return static_cast<long>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.owned; }));
}

long CUIComponentPropertyMap2::GetByIdCount() const {
    return static_cast<long>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.owned; }));
}

// Counts named entries only; one added by ID with the delayed flag set is left out.
long CUIComponentPropertyMap2::GetDelayedCount() const {
    return static_cast<long>(std::count_if(m_entries.begin(), m_entries.end(),
                                           [](const Entry& e) { return !e.owned && e.item->m_delayed; }));
}

long CUIComponentPropertyMap2::GetChainCount() const { return static_cast<long>(m_chain.size()); }

CUIComponentPropertyMap2* CUIComponentPropertyMap2::GetChainAt(long index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_chain.size()) return nullptr;
    return m_chain[static_cast<size_t>(index)];
}
