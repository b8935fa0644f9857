// What the main menu and the transparent menu share: a popup menu drawn as
// a per-pixel-alpha layered window. On its own creation-finished event the
// menu lays out, composes its background and children once into a picture
// and puts it on the screen; afterwards only the hot item is redrawn, over
// a copy of that picture, and pushed with UpdateLayeredWindow. The hot item
// is kept through the items' "MMICHot" flag (not the popup menu's "Hot").
// A menu whose picture cannot be prepared stays an ordinary painted menu.
// Not registered itself: the base of "coolmainmenu" and "transparentmenu".
#pragma once

#include <windows.h>

#include "core/layered_composition.h"
#include "menus/menu_component.h"

class CLayeredMenuComponent : public CMenuComponent {
public:
    // --- Attributes -------------------------------------------------------------
    // State for tests: the index among the menu items drawn hot (-1: none),
    // how many times the menu rendered, the answer of its last
    // UpdateLayeredWindow, and its composition.
    int HotIndex() const noexcept { return hotIndex_; }
    int RenderCount() const noexcept { return renderCount_; }
    BOOL LastPushResult() const noexcept { return lastPush_; }
    const core::CLayeredComposition& Composition() const noexcept { return composition_; }

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) override;

protected:
    // --- Implementation ---------------------------------------------------------
    // The own creation-finished event (wParam the sender, the sender this
    // menu): layout, then the picture (the window becomes layered only when
    // it could be prepared), the first render and the focus. Handled; a
    // child's event goes to the popup menu.
    core::EventAnswer OnCreateFinishedEvent(const core::UIEvent& e, long& result);

    // What each menu decides.
    // The image drawn under the children.
    virtual const CSmartImage& LayeredBackground() const = 0;
    // Whether the picture may be prepared at all.
    virtual bool CanCompose() const { return true; }
    // The size of the picture copied into the composition on a render.
    virtual SIZE RestoredSize() const = 0;
    // Called when the picture was prepared at this client size.
    virtual void OnPicturePrepared(SIZE) {}
    // Up or Down: the index that becomes hot, or -1; `changes` is false when
    // nothing is to change at all.
    virtual int KeyTarget(const std::vector<UIObjectPtr<IUIComponent>>& items, int current, bool down,
                          bool& changes) = 0;
    // Whether an item's "MMICHot" follows the keys.
    virtual bool FollowsKeys(IUIComponent*) const { return true; }
    // Whether an item takes part in the mouse walk.
    virtual bool TakesPointer(IUIComponent*) const { return true; }
    virtual core::EventAnswer OnButtonUp(POINT pt, long& result) = 0;

    // An item's framework property 987 ("NonSelectable") read as a BOOL.
    static bool IsNonSelectable(IUIComponent* item);
    static bool IsMainHot(IUIComponent* item);
    static void SetMainHot(IUIComponent* item, bool hot);

    SIZE ClientSize() const;

private:
    bool PrepareComposition();
    // Copies the picture into the composition, draws the hot item over it
    // (command 129 with the composition DC) and pushes the result to the
    // screen. A menu without a picture is repainted instead.
    void Render();
    void OnKey(bool down);
    void OnMouseMove(POINT pt);
    void OnMouseLeave();
    void TrackLeave();
    // The first item whose "MMICHot" is set, or -1.
    static int FirstMainHot(const std::vector<UIObjectPtr<IUIComponent>>& items);

    core::CLayeredComposition composition_;
    int hotIndex_ = -1;
    // The hot index the menu last rendered: a move that comes back to an
    // item still flagged after the mouse left renders it again.
    int renderedHot_ = -1;
    BLENDFUNCTION blend_{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT lastMouse_{-1, -1};
    int renderCount_ = 0;
    BOOL lastPush_ = FALSE;
};
