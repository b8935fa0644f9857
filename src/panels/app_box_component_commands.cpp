// The application-centre box's Execute commands 855-932: the items, the
// modes, the id list, blinking and the first cell's icon rectangle.
#include <cstdint>
#include <vector>

#include "panels/app_box_component.h"

namespace {

// Entries read as "long" convert to VT_I4, those read as "int" to VT_INT:
// on this platform both are the same 32-bit range.
long ReadLong(const IXParamPtr& bag, const wchar_t* key) { return xparam::GetLong(bag, key); }
// A null or empty _bstr_t becomes an empty string here, because its pointer may be null and
// std::wstring cannot be built from a null pointer. Passing the length keeps any embedded null
// characters.
std::wstring ReadText(const IXParamPtr& bag, const wchar_t* key) {
    const _bstr_t text = xparam::GetStr(bag, key);
    return text.length() ? std::wstring(static_cast<const wchar_t*>(text), text.length()) : std::wstring();
}

// The caller's vector named by an entry holding its address; null when the
// entry is missing or holds 0.
std::vector<long>* IdVector(const IXParamPtr& bag, const wchar_t* key) {
    // An address of 0x80000000 or above arrives as a negative long. The step through unsigned long
    // stops it from being sign-extended where uintptr_t is wider than 32 bits.
    const long address = xparam::GetLong(bag, key);
    return reinterpret_cast<std::vector<long>*>(static_cast<std::uintptr_t>(static_cast<unsigned long>(address)));
}

// Needs both paths filled in first. The item keeps path and loaded image side by side, so whoever
// changes a path must call this again.
void LoadItemImages(AppBoxItem& item) {
    item.image.SetImage(item.imagePath.c_str(), false, false);
    item.smallImage.SetImage(item.smallImagePath.c_str(), false, false);
}

}  // namespace

core::CommandTable<CAppBoxComponent> CAppBoxComponent::Commands() {
    using C = CAppBoxComponent;
    // The handlers marked kRunsWithoutBag leave their bag parameter unread, while the E_POINTER
    // ones read entries from it. A handler that starts reading the bag must change its mark too.
    static const core::CommandEntry<C> entries[] = {
        {kCmdGetItemRect, &C::CmdGetItemRect, E_POINTER},
        {kCmdSetMode, &C::CmdSetMode, E_POINTER},
        {kCmdGetMode, &C::CmdGetMode, E_POINTER},
        {kCmdRelayout, &C::CmdRelayout, core::kRunsWithoutBag},
        {kCmdAddItem, &C::CmdAddItem, E_POINTER},
        {kCmdAddItemAndLayout, &C::CmdAddItemAndLayout, E_POINTER},
        {kCmdUpdateItem, &C::CmdUpdateItem, E_POINTER},
        {kCmdQueryItem, &C::CmdQueryItem, E_POINTER},
        {kCmdGetIdList, &C::CmdGetIdList, E_POINTER},
        {kCmdBlink, &C::CmdBlink, E_POINTER},
        {kCmdClear, &C::CmdClear, core::kRunsWithoutBag},
        {kCmdSetMsgCount, &C::CmdSetMsgCount, E_POINTER},
        {kCmdSetNewFlag, &C::CmdSetNewFlag, E_POINTER},
    };
    return entries;
}

// With duplicate ids the first item in list order wins. The pointer stays valid while other items
// come and go, since the list moves no elements, but not once this item is erased.
AppBoxItem* CAppBoxComponent::FindItem(long id) noexcept {
    for (AppBoxItem& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

// Counts from 1, as HitTest and ItemAt do, so that 0 can mean "not in the list".
int CAppBoxComponent::PositionOf(long id) const noexcept {
    int position = 1;
    for (const AppBoxItem& item : items_) {
        if (item.id == id) return position;
        ++position;
    }
    return 0;
}

HRESULT CAppBoxComponent::CmdGetItemRect(const IXParamPtr& bag) {
    if (ReadLong(bag, L"index") != 0) return E_FAIL;
    // The cell is centred in its pitch, then the icon in the cell. With a pitch of 100, a cell of
    // 80 and an icon of 40, the icon starts 10 + 20 = 30 right of gridLeft_. The vertical inset
    // also comes from the cell width, so the margin above the icon equals the one beside it. The
    // scroll offset is not applied.
    xparam::SetLong(bag, L"startX", (colPitch_ - kCellWidth) / 2 + gridLeft_ + (kCellWidth - kIconSize) / 2);
    xparam::SetLong(bag, L"startY", (rowPitch_ - kCellHeight) / 2 + gridTop_ + (kCellWidth - kIconSize) / 2);
    xparam::SetLong(bag, L"nWidth", kIconSize);
    xparam::SetLong(bag, L"nHeight", kIconSize);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdSetMode(const IXParamPtr& bag) {
    const long edit = ReadLong(bag, L"bSetOnEdit");
    const long remove = ReadLong(bag, L"bSetOnDelete");
    // Both entries are read before either field changes. Edit mode wins: with both entries set to
    // 1, deleteMode_ becomes 0.
    editMode_ = edit;
    deleteMode_ = edit ? 0 : remove;
    RebuildToolTips();
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdGetMode(const IXParamPtr& bag) {
    // The same rule as in CmdSetMode, applied to the field itself and not just to the answer, so
    // this query can change deleteMode_.
    if (editMode_) deleteMode_ = 0;
    xparam::SetInt(bag, L"bSetOnDelete", static_cast<int>(deleteMode_));
    xparam::SetInt(bag, L"bSetOnEdit", static_cast<int>(editMode_));
    return S_OK;
}

HRESULT CAppBoxComponent::CmdRelayout(const IXParamPtr&) {
    Relayout(true);
    return S_OK;
}

// The item is completed, images included, before the list is touched. The id is not compared with
// those already present, and the message count starts at 0 until CmdSetMsgCount changes it.
void CAppBoxComponent::AddItemFrom(const IXParamPtr& bag) {
    AppBoxItem item;
    item.newFlag = ReadLong(bag, L"bNewItem");
    item.text = ReadText(bag, L"strText");
    item.id = ReadLong(bag, L"nID");
    item.imagePath = ReadText(bag, L"strImage");
    item.smallImagePath = ReadText(bag, L"strSmallImage");
    item.cannotDelete = ReadLong(bag, L"bCannotDel");
    item.mobile = ReadLong(bag, L"bMobileApp");
    item.msgCount = 0;
    item.tipText = ReadText(bag, L"strTipText");
    const bool pushBack = ReadLong(bag, L"bPushBack") != 0;
    LoadItemImages(item);
    if (pushBack) {
        items_.push_back(std::move(item));
    } else {
        items_.push_front(std::move(item));
        // The view shows the top of the list, where the item went.
        MoveThumbTo(track_.top);
    }
}

HRESULT CAppBoxComponent::CmdAddItem(const IXParamPtr& bag) {
    // No layout follows, so a caller can add many items this way and finish with one CmdRelayout.
    // CmdAddItemAndLayout pays for a layout on each item.
    AddItemFrom(bag);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdAddItemAndLayout(const IXParamPtr& bag) {
    AddItemFrom(bag);
    Relayout(true);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdUpdateItem(const IXParamPtr& bag) {
    AppBoxItem* item = FindItem(ReadLong(bag, L"nID"));
    if (!item) return E_FAIL;
    // Read everything before anything changes: a bad entry changes nothing.
    const long newFlag = ReadLong(bag, L"bNewItem");
    std::wstring text = ReadText(bag, L"strText");
    std::wstring image = ReadText(bag, L"strImage");
    std::wstring smallImage = ReadText(bag, L"strSmallImage");
    std::wstring tip = ReadText(bag, L"strTipText");
    const long cannotDelete = ReadLong(bag, L"bCannotDel");
    const long mobile = ReadLong(bag, L"bMobileApp");
    // From here on the strings are only moved. The id and the message count keep their values.
    item->newFlag = newFlag;
    item->text = std::move(text);
    item->imagePath = std::move(image);
    item->smallImagePath = std::move(smallImage);
    item->tipText = std::move(tip);
    item->cannotDelete = cannotDelete;
    item->mobile = mobile;
    LoadItemImages(*item);
    Relayout(true);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdQueryItem(const IXParamPtr& bag) {
    const AppBoxItem* item = FindItem(ReadLong(bag, L"nID"));
    if (!item) return E_FAIL;
    // The entry names are those CmdUpdateItem reads, and nID is still in the bag, so a caller can
    // query, change one entry and send the same bag back.
    xparam::SetInt(bag, L"bNewItem", static_cast<int>(item->newFlag));
    xparam::SetStr(bag, L"strText", item->text.c_str());
    xparam::SetStr(bag, L"strImage", item->imagePath.c_str());
    xparam::SetStr(bag, L"strSmallImage", item->smallImagePath.c_str());
    xparam::SetStr(bag, L"strTipText", item->tipText.c_str());
    xparam::SetInt(bag, L"bCannotDel", static_cast<int>(item->cannotDelete));
    xparam::SetInt(bag, L"bMobileApp", static_cast<int>(item->mobile));
    return S_OK;
}

HRESULT CAppBoxComponent::CmdGetIdList(const IXParamPtr& bag) {
    std::vector<long>* ids = IdVector(bag, L"NormalItemIdList_ptr");
    if (!ids) return E_POINTER;
    // The caller owns the vector and gets the ids in display order, replacing what it held. Both
    // sides must agree on the layout and the heap of std::vector, since it grows here.
    ids->clear();
    for (const AppBoxItem& item : items_) ids->push_back(item.id);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdBlink(const IXParamPtr& bag) {
    const std::vector<long>* ids = IdVector(bag, L"ItemIdList_ptr");
    if (!ids) return E_POINTER;
    // The running blink ends before the new list is looked at, so an empty id list is the way to
    // stop blinking; it answers S_FALSE.
    if (!blink_.empty()) {
        StopBlinkTimer();
        blink_.clear();
    }
    Relayout(false);
    if (ids->empty()) return S_FALSE;
    bool added = false;
    for (const long id : *ids) {
        // Ids without an item are skipped. If only 5 is in the list, {5, 99} makes one record and
        // starts the timer, while {99} makes none and starts nothing; both answer S_OK.
        if (PositionOf(id) == 0) continue;
        AppBoxFlashRecord record;
        record.id = id;
        blink_.push_back(record);
        added = true;
    }
    if (added) {
        StartBlinkTimer();
        // The view shows the end of the list.
        MoveThumbTo(track_.bottom);
        RebuildToolTips();
        if (HasWindow()) Invalidate(TRUE);
    }
    return S_OK;
}

HRESULT CAppBoxComponent::CmdClear(const IXParamPtr&) {
    items_.clear();
    Relayout(true);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdSetMsgCount(const IXParamPtr& bag) {
    AppBoxItem* item = FindItem(ReadLong(bag, L"nID"));
    // S_FALSE passes a SUCCEEDED test, unlike the E_FAIL of CmdUpdateItem, so a caller who cares
    // about an unknown id must compare with S_OK.
    if (!item) return S_FALSE;
    item->msgCount = ReadLong(bag, L"nMsgCount");
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT CAppBoxComponent::CmdSetNewFlag(const IXParamPtr& bag) {
    AppBoxItem* item = FindItem(ReadLong(bag, L"nID"));
    if (!item) return S_FALSE;
    // Click resets this flag only when it is exactly 1; another non-zero value outlives the click.
    item->newFlag = ReadLong(bag, L"bNew");
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}
