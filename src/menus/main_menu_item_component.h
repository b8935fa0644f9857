// The main-menu item: a row of the main (menu-bar) menu and of the
// transparent menu, drawn for a layered, image-skinned menu. It is a menu
// item in every way (sub-menu, click, Enter, marks, offsets, highlight
// effect) except that its hot state is its own "MMICHot", set by the
// owning menu; while hot it shows its hot image strip (frame 0), or without
// one a solid fill in the class's "HighlightColor". Its caption is drawn
// with GDI+ at alpha 254, so a layered window keeps the text.
// Registered as "coolmainmenuitem"; a windowless component.
#pragma once

#include <windows.h>

#include "core/component_class.h"
#include "core/smart_image_settings.h"
#include "core/property_values.h"
#include "menus/menu_item_component.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

class CMainMenuItemComponent : public CMenuItemComponent, public core::CSmartImageSettings<CMainMenuItemComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(129000);

    // A menu item's skin values, then the hot fill.
    struct ClassSkin : CMenuItemComponent::ClassSkin {
        unsigned long highlightColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMainMenuItemComponent);

    // The hot fill until a skin gives the class's "HighlightColor".
    static constexpr COLORREF kDefaultHotFill = 0xCD9732;
    static constexpr int kDefaultItemHeight = 24;
    // The caption's alpha: below 255, so that a layered window treats the
    // text as drawn.
    static constexpr BYTE kCaptionAlpha = 254;

    CMainMenuItemComponent();
    ~CMainMenuItemComponent() override;

    // Properties.
    long GetMMICHot(VARIANT* out) { return core::PropGetBool(mmicHot_, out); }
    long SetMMICHot(VARIANT value) { return core::PropSetBool(mmicHot_, value); }
    long GetItemHeight(VARIANT* out) { return core::PropGetInt(itemHeight_, out); }
    long SetItemHeight(VARIANT value) { return core::PropSetInt(itemHeight_, value); }
    long GetHotImage(VARIANT* out);
    long SetHotImage(VARIANT value);

    // State, read by tests.
    bool IsMainItemHot() const noexcept { return mmicHot_; }
    COLORREF HotFill() const noexcept { return hotFill_; }
    const CSmartImage& HotImage() const noexcept { return hotImage_; }

    // --- Hooks ------------------------------------------------------------------
    void OnDraw(WTL::CDC& dc, HRGN clip) override;
    // The menu item's reset with this class's values; the hot fill becomes
    // the class's "HighlightColor".
    HRESULT OnSkinReset() override;

protected:
    // --- Implementation ---------------------------------------------------------
    bool IsItemHot() const noexcept override { return mmicHot_; }
    void OnMouseLeave() override;

private:
    void DrawHotBackground(HDC dc, const RECT& rc);
    void DrawMainCaption(HDC dc, const RECT& rc);

    COLORREF hotFill_ = kDefaultHotFill;
    bool mmicHot_ = false;
    CSmartImage hotImage_;
    int itemHeight_ = kDefaultItemHeight;
};
