// Static property maps of component classes, the framework-wide table of
// property IDs and names, and the small value tables components use.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <vector>

#include "vuruzo/vuruzo_api.h"

class CUIComponent;

using UIPropertyGetter = long (CUIComponent::*)(VARIANT*);
using UIPropertySetter = long (CUIComponent::*)(VARIANT);

// One entry of a class's property table. The library allocates items with
// new and hands them to a map, which keeps them for the library's lifetime
// (the map does not delete them). A null getter or setter makes the property
// write-only or read-only.
struct UIPropertyItem {
    UIPropertyItem(long id, const wchar_t* name, UIPropertyGetter get, UIPropertySetter set, bool delayed)
        : m_id(static_cast<unsigned long>(id)), m_name(name), m_get(get), m_set(set), m_delayed(delayed) {}

    unsigned long m_id;   // framework-wide property ID (0: known by name only)
    _bstr_t m_name;       // empty for a property added by ID alone
    UIPropertyGetter m_get;
    UIPropertySetter m_set;
    bool m_delayed;       // applied only once the component's window exists
};

// A class's static property map: its items, and the maps of its base classes
// (chained by address only, so a base map may be built after the derived
// one). The two block words are written by the library after construction.
class VUZ_API CUIComponentPropertyMap2 {
public:
    CUIComponentPropertyMap2();
    ~CUIComponentPropertyMap2();
    CUIComponentPropertyMap2(const CUIComponentPropertyMap2&) = delete;
    CUIComponentPropertyMap2& operator=(const CUIComponentPropertyMap2&) = delete;

    long m_nMinPropID = 0;  // lowest ID of the class's block of 1000
    long m_nMaxPropID = 0;  // highest ID of the block (lowest + 999)

    // Adds named items in array order. Null items are skipped. The items are
    // not copied and not deleted.
    void AddArray(UIPropertyItem** items, long count);
    // Adds a property known only by its framework-wide ID.
    void Add(long globalId, UIPropertyGetter get, UIPropertySetter set, bool delayed);
    // Records a base map (its address only; it may not be built yet). Chaining
    // null or a map already chained does nothing.
    void Chain(CUIComponentPropertyMap2* base);

    // Lookup through the whole chain (own items first, then each chained map
    // depth-first; a map reached twice is searched once). By name: a named
    // item answers to its name, an item added by ID to the framework-wide
    // name of its ID; an exact match anywhere wins over a case-insensitive
    // one; a name no map holds is turned into an ID by the framework-wide
    // table (or "Prop<ID>") and looked up by ID. By ID: the first item with
    // that ID. Null when not found.
    const UIPropertyItem* FindByName(const wchar_t* name) const;
    const UIPropertyItem* FindById(long globalId) const;

    // This map's own entries, in the order added (named and by-ID alike).
    long GetCount() const;
    const UIPropertyItem* GetAt(long index) const;
    bool IsAddedById(long index) const;   // added with Add rather than AddArray
    long GetNamedCount() const;
    long GetByIdCount() const;
    long GetDelayedCount() const;        // named items flagged delayed
    long GetChainCount() const;
    CUIComponentPropertyMap2* GetChainAt(long index) const;

private:
    struct Entry {
        UIPropertyItem* item;
        bool owned;  // created by Add
    };
    const UIPropertyItem* FindExact(const wchar_t* name, long tableId,
                                    std::vector<const CUIComponentPropertyMap2*>& seen) const;
    const UIPropertyItem* FindNoCase(const wchar_t* name, long tableId,
                                     std::vector<const CUIComponentPropertyMap2*>& seen) const;
    const UIPropertyItem* FindId(unsigned long id, std::vector<const CUIComponentPropertyMap2*>& seen) const;

    std::vector<Entry> m_entries;
    std::vector<CUIComponentPropertyMap2*> m_chain;
};

// The framework-wide property-ID table. Names compare case-insensitively.
// Every ID, named or not, is also reachable as "Prop<ID>" (for example
// "Prop134"). Unknown: E_FAIL with the out untouched; null out:
// STG_E_INVALIDPARAMETER.
VUZ_API HRESULT UIGetGlobalPropertyName(long id, BSTR* name);
VUZ_API HRESULT UIGetGlobalPropertyId(const wchar_t* name, long* id);

// Value tables: {value, name} pairs ended by a null name. Names compare
// case-insensitively; an unknown value or name (or an empty table) answers
// E_FAIL with the out untouched.
struct UIPropertyValueName {
    long value;
    const wchar_t* name;
};
VUZ_API HRESULT UIGetPropertyName(const UIPropertyValueName* table, long value, BSTR* name);
VUZ_API HRESULT UIGetPropertyKey(const UIPropertyValueName* table, const wchar_t* name, long* value);

// Splits "l,t,r,b" style lists of integers (commas or spaces between them)
// into out; answers how many were read (at most max). Stops at the first
// item that is not a number.
VUZ_API int SplitStringNumber(const wchar_t* text, long* out, int max);
