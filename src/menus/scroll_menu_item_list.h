// The entries of a scroll menu, and of the items a popup menu keeps beyond
// its maximum item count: plain records in display order, indices from 0.
#pragma once

#include <string>
#include <vector>

struct CScrollMenuItem {
    std::wstring id;     // string command identifier
    std::wstring text;   // text shown
    std::wstring image;  // image path
    int state = 0;       // the caller's value (a popup menu keeps the highlight request here)
    int flag = 0;        // the caller's value (a popup menu keeps the flash request here)
};

class CScrollMenuItemList {
public:
    // Each answers the new number of entries unless stated.
    int AddItem(const std::wstring& id, const std::wstring& text, const std::wstring& image, int state, int flag);
    // Inserts {id, text, image, 0, 1} before the entry at index; a negative
    // index or one not below the count appends.
    int InsertItem(int index, const std::wstring& id, const std::wstring& text, const std::wstring& image);
    // -1 (nothing changes) for an index outside the list.
    int RemoveAt(int index);
    // Erases the first entry whose ID equals id exactly; -1 when none does.
    int RemoveItemByID(const std::wstring& id);
    // The first entry whose ID equals id exactly, -1 when none.
    int IndexOfID(const std::wstring& id) const;
    void Clear() noexcept { items_.clear(); }

    int GetCount() const noexcept { return static_cast<int>(items_.size()); }
    bool IsEmpty() const noexcept { return items_.empty(); }
    // Null for an index outside the list.
    const CScrollMenuItem* GetAt(int index) const noexcept;
    CScrollMenuItem* GetAt(int index) noexcept;

    const std::vector<CScrollMenuItem>& Items() const noexcept { return items_; }

private:
    std::vector<CScrollMenuItem> items_;
};
