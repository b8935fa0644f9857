/*
 * Keeps menu entries in a vector in display order and finds, inserts and removes them by index or
 * by ID, with -1 or null standing for an entry that does not exist.
 */
#include "menus/scroll_menu_item_list.h"

#include <algorithm>

int CScrollMenuItemList::AddItem(const std::wstring& id, const std::wstring& text, const std::wstring& image,
                                 int state, int flag) {
    items_.push_back(CScrollMenuItem{id, text, image, state, flag});
    return GetCount();
}

int CScrollMenuItemList::InsertItem(int index, const std::wstring& id, const std::wstring& text,
                                    const std::wstring& image) {
    CScrollMenuItem item{id, text, image, 0, 1};
    // With three entries, index 1 inserts before the second; 3 and -1 both append.
    if (index < 0 || index >= GetCount()) {
        items_.push_back(std::move(item));
    } else {
        items_.insert(items_.begin() + index, std::move(item));
    }
    return GetCount();
}

int CScrollMenuItemList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return -1;
    items_.erase(items_.begin() + index);
    return GetCount();
}

int CScrollMenuItemList::RemoveItemByID(const std::wstring& id) {
    // An unknown ID becomes index -1, which RemoveAt rejects, so the -1 passes straight through.
    return RemoveAt(IndexOfID(id));
}

int CScrollMenuItemList::IndexOfID(const std::wstring& id) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const CScrollMenuItem& item) { return item.id == id; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// The pointer is good only until entries are next added, inserted or removed, since the vector may
// move its elements.
const CScrollMenuItem* CScrollMenuItemList::GetAt(int index) const noexcept {
    return index >= 0 && index < GetCount() ? &items_[static_cast<size_t>(index)] : nullptr;
}

CScrollMenuItem* CScrollMenuItemList::GetAt(int index) noexcept {
    return index >= 0 && index < GetCount() ? &items_[static_cast<size_t>(index)] : nullptr;
}
