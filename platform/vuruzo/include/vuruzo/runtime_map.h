// The runtime descriptor of a component class and the registry a plug-in
// keeps of its classes. Both are used by the plug-in itself; the registry is
// implemented inline, so no allocation crosses a module boundary.
#pragma once

#include <windows.h>
#include <comutil.h>

#include <iterator>
#include <map>

#include "atl/atlbase.h"
#include "vuruzo/ui_component.h"

class CUIComponentPropertyMap2;

// One static descriptor per component class (the plug-in's
// CRuntimeUIComponentImpl<T> derives from it). Four virtual slots, in order.
class CRuntimeUIComponent {
public:
    // slot 0: the registered class name.
    virtual _bstr_t GetComponentClassName() = 0;
    // slot 1: a new component carrying one reference for the caller; null on
    // failure.
    virtual IUIComponent* CreateInstance() = 0;
    // slot 2: the class's static property map.
    virtual CUIComponentPropertyMap2* GetStaticPropertyMap2() = 0;
    // slot 3: reads the class-level skin values from the skin manager. May
    // run any number of times; answers 0 without a skin manager.
    virtual long OnSkinManagerReady(long value) = 0;

protected:
    ~CRuntimeUIComponent() = default;
};

// Class name -> descriptor, ordered by ATL::CComBSTR's ordinal less-than
// (so Find is exact and case-sensitive, and index order is ordinal). The map
// copies names and does not own the descriptors.
class CRumtimeUIComponentMap {
public:
    using Map = std::map<ATL::CComBSTR, CRuntimeUIComponent*>;

    // Gives an entry's name and its descriptor.
    class iterator {
    public:
        iterator() = default;
        const wchar_t* GetName() const { return m_valid ? static_cast<const wchar_t*>(m_it->first.m_str) : nullptr; }
        CRuntimeUIComponent* GetComponent() const { return m_valid ? m_it->second : nullptr; }
        bool IsValid() const { return m_valid; }

    private:
        friend class CRumtimeUIComponentMap;
        Map::iterator m_it{};
        bool m_valid = false;
    };

    CRumtimeUIComponentMap() = default;
    ~CRumtimeUIComponentMap() = default;
    CRumtimeUIComponentMap(const CRumtimeUIComponentMap&) = delete;
    CRumtimeUIComponentMap& operator=(const CRumtimeUIComponentMap&) = delete;

    // Adds an entry (the name is copied). A name already present keeps its
    // first descriptor; answers FALSE then, and for a null name.
    BOOL Add(const wchar_t* name, CRuntimeUIComponent* component) {
        if (!name) return FALSE;
        return m_map.emplace(ATL::CComBSTR(name), component).second ? TRUE : FALSE;
    }
    // Exact lookup; non-zero when found.
    BOOL Find(const wchar_t* name, iterator& out) {
        out = iterator();
        if (!name) return FALSE;
        auto it = m_map.find(ATL::CComBSTR(name));
        if (it == m_map.end()) return FALSE;
        out.m_it = it;
        out.m_valid = true;
        return TRUE;
    }
    // The entry at an index in the map's order; non-zero for a valid index.
    BOOL GetAt(long index, iterator& out) {
        out = iterator();
        if (index < 0 || static_cast<size_t>(index) >= m_map.size()) return FALSE;
        out.m_it = std::next(m_map.begin(), index);
        out.m_valid = true;
        return TRUE;
    }
    long GetCount() const { return static_cast<long>(m_map.size()); }

private:
    Map m_map;
};
