// ATL-like simple collections: CSimpleArray<T> (a growable array searched by
// operator==) and CSimpleMap<K, V> (parallel key and value arrays, searched
// linearly, in insertion order). Both copy their elements. Indexing outside
// the collection throws CAtlException(E_INVALIDARG) instead of reading past
// the end.
#pragma once

#include <utility>
#include <vector>

#include "atl/atlbase.h"

namespace ATL {

template <class T>
class CSimpleArray {
public:
    CSimpleArray() = default;
    CSimpleArray(const CSimpleArray&) = default;
    CSimpleArray(CSimpleArray&&) noexcept = default;
    CSimpleArray& operator=(const CSimpleArray&) = default;
    CSimpleArray& operator=(CSimpleArray&&) noexcept = default;

    int GetSize() const noexcept { return static_cast<int>(m_items.size()); }

    // Appends a copy; TRUE on success.
    BOOL Add(const T& t) {
        m_items.push_back(t);
        return TRUE;
    }
    // Removes the first element equal to t; FALSE when there is none.
    BOOL Remove(const T& t) {
        const int i = Find(t);
        return i < 0 ? FALSE : RemoveAt(i);
    }
    BOOL RemoveAt(int nIndex) {
        if (!Valid(nIndex)) return FALSE;
        m_items.erase(m_items.begin() + nIndex);
        return TRUE;
    }
    void RemoveAll() noexcept { m_items.clear(); }
    // Replaces the element at nIndex; FALSE when the index is out of range.
    BOOL SetAtIndex(int nIndex, const T& t) {
        if (!Valid(nIndex)) return FALSE;
        m_items[static_cast<size_t>(nIndex)] = t;
        return TRUE;
    }

    // Index of the first element equal to t, or -1.
    template <class U>
    int Find(const U& t) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == t) return static_cast<int>(i);
        return -1;
    }

    T& operator[](int nIndex) { return m_items[Checked(nIndex)]; }
    const T& operator[](int nIndex) const { return m_items[Checked(nIndex)]; }

    // The elements in order (null when empty).
    T* GetData() noexcept { return m_items.empty() ? nullptr : m_items.data(); }
    const T* GetData() const noexcept { return m_items.empty() ? nullptr : m_items.data(); }

private:
    bool Valid(int i) const noexcept { return i >= 0 && static_cast<size_t>(i) < m_items.size(); }
    size_t Checked(int i) const {
        if (!Valid(i)) AtlThrow(E_INVALIDARG);
        return static_cast<size_t>(i);
    }

    std::vector<T> m_items;
};

template <class TKey, class TVal>
class CSimpleMap {
public:
    int GetSize() const noexcept { return m_keys.GetSize(); }

    // Appends a pair (duplicate keys are allowed, as in ATL; Lookup finds the
    // first).
    BOOL Add(const TKey& key, const TVal& val) {
        m_keys.Add(key);
        m_vals.Add(val);
        return TRUE;
    }
    BOOL Remove(const TKey& key) {
        const int i = FindKey(key);
        return i < 0 ? FALSE : RemoveAt(i);
    }
    BOOL RemoveAt(int nIndex) {
        if (nIndex < 0 || nIndex >= GetSize()) return FALSE;
        m_keys.RemoveAt(nIndex);
        m_vals.RemoveAt(nIndex);
        return TRUE;
    }
    void RemoveAll() noexcept {
        m_keys.RemoveAll();
        m_vals.RemoveAll();
    }
    // Replaces the value of an existing key; FALSE when the key is absent.
    BOOL SetAt(const TKey& key, const TVal& val) {
        const int i = FindKey(key);
        return i < 0 ? FALSE : m_vals.SetAtIndex(i, val);
    }
    BOOL SetAtIndex(int nIndex, const TKey& key, const TVal& val) {
        if (nIndex < 0 || nIndex >= GetSize()) return FALSE;
        m_keys.SetAtIndex(nIndex, key);
        return m_vals.SetAtIndex(nIndex, val);
    }

    // The value of the first pair with this key, or a value-initialised TVal.
    TVal Lookup(const TKey& key) const {
        const int i = FindKey(key);
        return i < 0 ? TVal() : m_vals[i];
    }
    // The key of the first pair with this value, or a value-initialised TKey.
    TKey ReverseLookup(const TVal& val) const {
        const int i = FindVal(val);
        return i < 0 ? TKey() : m_keys[i];
    }
    int FindKey(const TKey& key) const { return m_keys.Find(key); }
    int FindVal(const TVal& val) const { return m_vals.Find(val); }

    TKey& GetKeyAt(int nIndex) { return m_keys[nIndex]; }
    const TKey& GetKeyAt(int nIndex) const { return m_keys[nIndex]; }
    TVal& GetValueAt(int nIndex) { return m_vals[nIndex]; }
    const TVal& GetValueAt(int nIndex) const { return m_vals[nIndex]; }

private:
    CSimpleArray<TKey> m_keys;
    CSimpleArray<TVal> m_vals;
};

}  // namespace ATL

using namespace ATL;
