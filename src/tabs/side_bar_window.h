// The side bar: a vertical bar of groups, each a header with its sub-items
// below it, one group open at a time when a sub-item is chosen. The host
// describes the groups with patterns ("Item0".."Item8", or "ItemEx0"..
// "ItemEx4" in the second layout type: the caption and the sub-item
// captions separated by "%"), adds the elements one by one with command
// 258, learns of every press by WM_COMMAND to the parent window and asks
// for the hit with command 169, or selects an element itself with 415.
// Registered as "SideBarWindow"; a window component. The elements are in
// src/tabs/side_bar_elements.h.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "atl/atlstr.h"
#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "tabs/side_bar_elements.h"

// The current hit: the last press, or the last selection by command 415.
struct SBHitInfo {
    bool hit = false;
    int parentIndex = 0;
    int selfIndex = 0;
    SBElemPtr element;
};

class CSideBarWindow : public CWTLWindowComponentImpl<CSideBarWindow> {
public:
    // --- Attributes
    DECLARE_UI_COMPONENT_CLASS(74000);
    DECLARE_WND_CLASS(L"SideBarWindow")

    enum SideBarCommand : long {
        kCmdAddElement = 258,
        kCmdSetLayoutType = 556,
        kCmdQueryHit = 169,
        kCmdSelectElement = 415,
    };
    // Patterns: "Item0".."Item8", then "ItemEx0".."ItemEx4".
    static constexpr int kItemPatterns = 9;
    static constexpr int kItemExPatterns = 5;
    static constexpr COLORREF kDefaultBackground = RGB(62, 165, 204);

    long GetBkColor(VARIANT* out);
    long SetBkColor(VARIANT value);
    long GetBkPic(VARIANT* out);
    long SetBkPic(VARIANT value);
    template <int N>
    long GetPattern(VARIANT* out);
    template <int N>
    long SetPattern(VARIANT value);
    long GetGroupMargin(VARIANT* out);
    long SetGroupMargin(VARIANT value);
    long GetGroupHeight(VARIANT* out);
    long SetGroupHeight(VARIANT value);
    long GetHasIcon(VARIANT* out);
    long SetHasIcon(VARIANT value);
    long GetItemHeight(VARIANT* out);
    long SetItemHeight(VARIANT value);

    // --- Operations
    // The tokens of the patterns of the current layout type, made again.
    void RebuildPatterns();
    // Adds the element for token `k` of group `g` with the caption `text`.
    void AddElement(int g, int k, const ATL::CString& text);
    // Selects an element as a press would, without telling the parent.
    void SelectElement(int parentIndex, int selfIndex);
    // The top of a group: the groups above stacked, a collapsed or absent
    // group adding the margin.
    int GetGroupTop(int index) const;
    SBHitInfo HitTest(POINT pt) const;
    void DrawSideBar(HDC dc);

    // What the host and the tests read.
    const std::map<int, std::vector<ATL::CString>>& Tokens() const noexcept { return tokens_; }
    const std::map<int, SBElemList>& Groups() const noexcept { return groups_; }
    SBElemList* Group(int index);
    const SBHitInfo& CurrentHit() const noexcept { return hit_; }
    // The first value set under a property name (empty when none was).
    const _variant_t* StoredProperty(const wchar_t* name) const;

    // --- Hooks
    static core::CommandTable<CSideBarWindow> Commands();
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    void OnWindowCreated(core::CreationSource) { RebuildPatterns(); }
    HRESULT AdjustBinUIResource(IBinUIResource* resource) override;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    // The background is part of the side bar's own drawing.
    HRESULT UIDrawBkGnd(HDC, RECT*) override { return S_OK; }
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- commands
    HRESULT CmdAddElement(const IXParamPtr& bag);
    HRESULT CmdSetLayoutType(const IXParamPtr& bag);
    HRESULT CmdQueryHit(const IXParamPtr& bag);
    HRESULT CmdSelectElement(const IXParamPtr& bag);

    // --- message handlers
    void OnMouseMove(POINT pt);
    void OnMouseLeave();
    void OnLButtonDown(POINT pt);
    void ApplySelection();
    void ExpandGroup(int index, bool keepOthers);
    void ParsePattern(int g, const ATL::CString& pattern);
    void ClearStateBit(int bit);
    // Repaints the element's rectangle.
    void InvalidateElement(const SBElemPtr& element);
    void DrawBackground(HDC dc, const RECT& client);
    long Remember(const wchar_t* name, const VARIANT& value);
    long SetNumber(const wchar_t* name, const VARIANT& value, int& stored);

    std::map<std::wstring, _variant_t> propertyStore_;  // the first value of each
    COLORREF bkColor_ = kDefaultBackground;
    std::wstring bkPic_;
    int groupHeight_ = 40;
    int itemHeight_ = 30;
    int groupMargin_ = 3;
    std::array<ATL::CString, kItemPatterns + kItemExPatterns> patterns_;
    bool hasIcon_ = true;
    SBHitInfo hit_;
    std::map<int, SBElemList> groups_;
    bool trackingLeave_ = false;
    SBElemPtr hot_;  // the element last made hot
    std::map<int, std::vector<ATL::CString>> tokens_;
    bool layoutType_ = true;
};
