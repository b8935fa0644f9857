// The menu item: one row of a popup menu, painted into the menu's window.
// From left to right a check or radio mark, an icon, the caption and, for an
// item that leads to a sub-menu, an arrow. Hot (set by the menu) it shows
// the hot background; pressed, the pushed one. A click or Enter chooses it:
// WM_COMMAND to the menu window with the low word of its numeric ID. Its
// sub-menu ("SubMenuParam": "<file>|<node>") opens through command 411 on
// the parent menu when it is highlighted or with the Right key.
// Registered as "coolmenuitem"; a windowless component with the framework's
// highlight effect mixed in.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "core/component_class.h"
#include "core/item_offsets.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/highlight.h"

namespace core {
class PropertyMapBuilder;
}

class CMenuItemComponent;

using CMenuItemBase =
    CWindowlessComponentImpl<CMenuItemComponent, core::CItemOffsetsImpl<CNoneWindowComponentBase, core::kSkinValueNotSet>>;

// Its offsets read 0x80000000 (the skin's "not set") until given.
class CMenuItemComponent : public CMenuItemBase, public CUIComponentHighlight {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(38000);

    // The skin values every kind of menu item reads first.
    struct ItemSkin {
        _bstr_t subMenuArrow;
        _bstr_t checkImage;
        _bstr_t radioImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
    };
    // The keys of ItemSkin bound to `skin`, in reading order.
    static std::vector<core::ClassSkinValue> ItemSkinValues(ItemSkin& skin);

    struct ClassSkin : ItemSkin {
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);

    static constexpr int kDefaultHeight = 16;
    static constexpr COLORREF kDefaultHighlightColor = 0xCD9732;
    static constexpr long kDefaultHighlightTextColor = 0x3F2E25;
    // DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS.
    static constexpr UINT kDefaultTextFormat = 0x8024;
    // Pixels between the arrow and the item's right edge.
    static constexpr int kArrowMargin = 10;
    // Pixels a measured caption gets beyond its text.
    static constexpr int kCaptionPadding = 16;
    static constexpr const wchar_t* kHotRenderId = L"ID_HOT_BACKGROUND_IMAGE_RENDER";
    static constexpr const wchar_t* kPushedRenderId = L"ID_PUSHED_BACKGROUND_IMAGE_RENDER";
    // The parent menu's command that pops a sub-menu up from XML.
    static constexpr long kCmdPopupSubMenu = 411;

    CMenuItemComponent();
    ~CMenuItemComponent() override;

    // Properties.
    // "IsMenuItem": always TRUE (read only).
    long GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }
    long GetSubMenuParam(VARIANT* out);
    long SetSubMenuParam(VARIANT value);
    long GetSubMenuArrow(VARIANT* out) { return GetImagePath(subMenuArrow_, out); }
    long SetSubMenuArrow(VARIANT value) { return SetImagePath(subMenuArrow_, value); }
    long GetImage(VARIANT* out) { return GetImagePath(icon_, out); }
    long SetImage(VARIANT value) { return SetImagePath(icon_, value); }
    long GetCheck(VARIANT* out) { return core::PropGetBool((m_dwState & kStateCheck) != 0, out); }
    long SetCheck(VARIANT value) { return SetStateBit(kStateCheck, value); }
    long GetRadio(VARIANT* out) { return core::PropGetBool((m_dwState & kStateRadio) != 0, out); }
    long SetRadio(VARIANT value) { return SetStateBit(kStateRadio, value); }
    long GetHighlightColor(VARIANT* out) { return core::PropGetUI4(highlightColor_, out); }
    long SetHighlightColor(VARIANT value) { return core::PropSetUI4(highlightColor_, value); }
    long GetCheckImage(VARIANT* out) { return GetImagePath(checkImage_, out); }
    long SetCheckImage(VARIANT value) { return SetImagePath(checkImage_, value); }
    long GetRadioImage(VARIANT* out) { return GetImagePath(radioImage_, out); }
    long SetRadioImage(VARIANT value) { return SetImagePath(radioImage_, value); }
    long GetHighlightTextColor(VARIANT* out) { return core::PropGetI4(highlightTextColor_, out); }
    long SetHighlightTextColor(VARIANT value) { return core::PropSetI4(highlightTextColor_, value); }
    long GetEnableHighlightTextColor(VARIANT* out) { return core::PropGetBool(highlightTextEnabled_, out); }
    long SetEnableHighlightTextColor(VARIANT value) { return core::PropSetBool(highlightTextEnabled_, value); }
    long GetHotRenderId(VARIANT* out) { return core::PropGetString(hotRenderId_, out); }
    long SetHotRenderId(VARIANT value) { return core::PropSetString(hotRenderId_, value); }
    long GetPushedRenderId(VARIANT* out) { return core::PropGetString(pushedRenderId_, out); }
    long SetPushedRenderId(VARIANT value) { return core::PropSetString(pushedRenderId_, value); }

    // State, read by the menu and tests.
    const std::wstring& SubMenuFile() const noexcept { return subMenuFile_; }
    const std::wstring& SubMenuNode() const noexcept { return subMenuNode_; }
    // Both parts of "SubMenuParam" are given.
    bool HasSubMenu() const noexcept { return !subMenuFile_.empty() && !subMenuNode_.empty(); }
    bool IsPressed() const noexcept { return m_bPressed != FALSE; }
    bool IsHot() const noexcept { return m_bHot != FALSE; }

    // --- Operations -------------------------------------------------------------
    // Asks the parent menu to pop the sub-menu up at the item's top-right
    // corner (command 411); nothing without a parent. Its answer is not read.
    void PopupSubMenu();

    // --- Hooks ------------------------------------------------------------------
    // Virtual for the main-menu item, which shares the rest.
    virtual core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    virtual void OnDraw(WTL::CDC& dc, HRGN clip);
    // The caption's extent in the item's font: the item's rectangle ending
    // at left + effective "TextLeft" + text width + 16, plus the arrow's width
    // for an item with a sub-menu whose arrow is loaded. TRUE.
    BOOL OnCalcForegroundRect(RECT& rect);
    // The four images are dropped (loaded again from their class paths when
    // next drawn); the offsets, the highlight text settings and the height
    // become the class's values.
    virtual HRESULT OnSkinReset();

    // One handler for the event point and the highlight effect.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return CMenuItemBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    // The highlight effect's window and repaint.
    HWND GetHostWindow() override { return m_hHostWnd; }
    void InvalidateHost(BOOL erase) override { Invalidate(erase); }

protected:
    // --- Implementation ---------------------------------------------------------
    // What the Enter key and the highlight text follow: the framework's hot
    // flag here, the main-menu item's own hot state there.
    virtual bool IsItemHot() const noexcept { return m_bHot != FALSE; }
    // The base's reset, then the images dropped and the class values of a
    // kind of item taken.
    HRESULT ResetFromSkin(const ClassSkin& skin);
    // Loads the arrow, check and radio images from the class paths where
    // none is given; the arrow with the colorize flag given.
    void EnsureDefaultImages(const ItemSkin& skin, bool colorizeArrow);

    static long GetImagePath(const CResImageObjectPtr& image, VARIANT* out);
    static long SetImagePath(CResImageObjectPtr& image, const VARIANT& value);
    long SetStateBit(DWORD bit, const VARIANT& value);

    // Message handlers.
    bool OnKeyDown(WPARAM key);
    void OnLButtonDown(POINT pt);
    bool OnLButtonUp(POINT pt);
    // Hot and pressed end (the main-menu item: its own hot state).
    virtual void OnMouseLeave();
    void OnHighlight(WPARAM highlighted);

    // The one way the item repaints itself.
    void InvalidateItem() { InvalidateHost(TRUE); }
    // WM_COMMAND with the low word of the numeric ID to the host window.
    void SendCommand();
    // The focused window shows this item's own sub-menu: its component's
    // file (171) and ID (255) are the item's file and node. A window that is
    // not a live framework component's counts as having neither.
    bool FocusShowsOwnSubMenu(HWND focus);
    long EffectiveOffset(long stored, const wchar_t* name) { return GetIntegerValue(stored, name, 0); }

    // Painting.
    void DrawBackground(HDC dc, const RECT& rc);
    void FillBackground(HDC dc, const RECT& rc, COLORREF colour);
    void DrawCheckMark(HDC dc, const RECT& rc);
    void DrawIcon(HDC dc, const RECT& rc);
    void DrawCaption(HDC dc, const RECT& rc);
    void DrawSubMenuArrow(HDC dc, const RECT& rc);

    std::wstring subMenuFile_;
    std::wstring subMenuNode_;
    std::wstring hotRenderId_ = kHotRenderId;
    std::wstring pushedRenderId_ = kPushedRenderId;
    CResImageObjectPtr icon_;
    CResImageObjectPtr subMenuArrow_;
    CResImageObjectPtr checkImage_;
    CResImageObjectPtr radioImage_;
    unsigned long highlightColor_ = kDefaultHighlightColor;
    long highlightTextColor_ = kDefaultHighlightTextColor;
    bool highlightTextEnabled_ = false;
};
