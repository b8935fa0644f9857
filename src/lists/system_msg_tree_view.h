// The system-message tree view: the tree view drawn wholly by the component,
// for system messages grouped under folders. Top-level items are folders
// with a closed or open folder icon, their children message lines; a press
// anywhere on a row opens or closes it and selects it (the control never
// sees the button); a selected message line lies on a light grey band;
// bold items are drawn bold; a line cut with an ellipsis shows its full
// text in a tooltip, which sees the mouse through the message filter.
// Creation, window class, properties and commands are the tree view's; the
// 14 image properties are stored only.
// Registered as "SystemMsgTreeView"; a window component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>

#include "core/component_class.h"
#include "core/smart_image_settings.h"
#include "core/ui_helpers.h"
#include "lists/tree_view_component.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"
#include "vuruzo/message_loop.h"

class CSystemMsgTreeView : public CTreeViewComponent,
                           public IUIWin32MessageFilter,
                           public core::CSmartImageSettings<CSystemMsgTreeView> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(132000);

    static constexpr const wchar_t* kOpenFolderImage = L"common\\folder_expand.png";
    static constexpr const wchar_t* kClosedFolderImage = L"common\\folder.png";
    static constexpr COLORREF kSelectedBand = 0xE9E9E9;
    static constexpr int kFolderLeft = 3;
    static constexpr int kTextGap = 6;
    static constexpr int kTextRightInset = 3;
    static constexpr UINT kRowTextFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

    // The paths of the two image holders (stored only); their settings are
    // core::CSmartImageSettings'.
    long GetImage886(VARIANT* out) { return GetHolderFile(image886_, out); }
    long SetImage886(VARIANT value) { return LoadHolder(image886_, value); }
    long GetImage893(VARIANT* out) { return GetHolderFile(image893_, out); }
    long SetImage893(VARIANT value) { return LoadHolder(image893_, value); }

    // State, read by owners and tests.
    int TextLeft() const noexcept { return textLeft_; }
    HTREEITEM TipItem() const noexcept { return tipItem_; }
    HTREEITEM HoverItem() const noexcept { return hoverItem_; }
    HWND ToolTipWindow() const noexcept { return m_hToolTip; }
    // Rows drawn by the last paint.
    int DrawnRows() const noexcept { return drawnRows_; }
    const std::map<HTREEITEM, int>& TextWidths() const noexcept { return textWidths_; }

    // --- Operations -------------------------------------------------------------
    CSystemMsgTreeView();
    ~CSystemMsgTreeView() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }
    // Relays every message to the tooltip; never takes one.
    HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) override;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) override;
    bool QueryOwnInterface(const wchar_t* iid, void** out) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    static long GetHolderFile(const CSmartImage& holder, VARIANT* out);
    long LoadHolder(CSmartImage& holder, const VARIANT& value);
    HRESULT RelayToToolTip(MSG* msg);

    void OnLButtonDown(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    void OnDestroy();
    HTREEITEM HitTest(POINT pt) const;
    // The one invalidation funnel: the row's box, without erasing; nothing
    // while redraw is off.
    void InvalidateRow(HTREEITEM item);
    void OnSetRedraw(WPARAM redraw) { redrawOff_ = redraw == FALSE; }
    bool EnsureToolTip();
    void UpdateToolTip();
    void DestroyToolTip() noexcept;
    void DrawRow(HDC dc, HTREEITEM item, int top, UINT state, bool topLevel, HFONT normal, HFONT bold);

    CSmartImage image893_;
    CSmartImage image886_;
    CResImageObjectPtr openFolder_;
    CResImageObjectPtr closedFolder_;
    // The tooltip's font: it lives as long as the tooltip may use it.
    CResFontHelper tipFont_;
    std::map<HTREEITEM, int> textWidths_;
    int textLeft_ = kTextGap;
    int rowHeight_ = 0;
    int clientWidth_ = 0;
    int drawnRows_ = 0;
    HTREEITEM tipItem_ = nullptr;
    HTREEITEM hoverItem_ = nullptr;
    bool redrawOff_ = false;
};
