// The extended scroll menu: the simple scroll menu with a round, framed
// portrait beside every row's text, the hot and the current row drawn by
// the skin's "CoolScrollMenuItem" renders (or filled with "HighlightColor"),
// tooltips for rows whose text is cut, choice by either mouse button, and
// commands to clear the rows and to read or set the current row. Unlike the
// simple scroll menu it is an ordinary window: it takes the activation and
// keeps the focus at its first and last rows.
// Registered as "simplescrollmenuex"; a window component.
#pragma once

#include <windows.h>

#include <string>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/ui_helpers.h"
#include "menus/simple_scroll_menu_component.h"
#include "vuruzo/component.h"

class CSimpleScrollMenuComponentEx : public CSimpleScrollMenuComponent {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(186000);
    DECLARE_WND_CLASS(L"simplescrollmenuex")

    // The scroll menu's skin values and the highlight colour.
    struct ClassSkin : CSimpleScrollMenuComponent::ClassSkin {
        unsigned long highlightColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);

    static constexpr const wchar_t* kRenderClass = L"CoolScrollMenuItem";
    static constexpr const wchar_t* kHotRender = L"ID_HOT_BACKGROUND_IMAGE_RENDER";
    static constexpr const wchar_t* kPushedRender = L"ID_PUSHED_BACKGROUND_IMAGE_RENDER";
    static constexpr const wchar_t* kPortraitFrame = L"contactlist\\portrait_frame_small.png";

    enum : long {
        kCmdClear = 949,
        kCmdGetCurrent = 950,
        kCmdSetCurrentById = 951,
        kCmdIdAtIndex = 953,
    };

    long GetHighlightColor(VARIANT* out);
    long SetHighlightColor(VARIANT value);

    // --- Operations -------------------------------------------------------------
    CSimpleScrollMenuComponentEx();
    ~CSimpleScrollMenuComponentEx() override;

    // With no rows it still updates the scroll bar and repaints; the
    // parent's window is left alone.
    HRESULT RecalcSize() override;

    // --- Hooks ------------------------------------------------------------------
    // An ordinary window component: the framework's creation style, nothing
    // after creation.
    DWORD CreationStyle(DWORD style, HWND parentWindow) override;
    void OnWindowCreated(core::CreationSource source) override;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) override;
    static core::CommandTable<CSimpleScrollMenuComponentEx> ExCommands();

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;
    // The rows, then the tooltips of the rows whose text is cut.
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

protected:
    const CSimpleScrollMenuComponent::ClassSkin& Skin() const noexcept override { return ClassSkinStatics(); }
    void DrawRow(HDC dc, int row, const RECT& rc) override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdClear(const IXParamPtr& bag);
    HRESULT CmdGetCurrent(const IXParamPtr& bag);
    HRESULT CmdSetCurrentById(const IXParamPtr& bag);
    HRESULT CmdIdAtIndex(const IXParamPtr& bag);

    bool OnKeyDownEx(WPARAM key, LPARAM lParam);
    void OnMouseMoveEx(WPARAM wParam, LPARAM lParam);
    void OnButtonUp(POINT pt);
    void OnCreateFinishedEx(IUIComponent* sender, WPARAM wParam);

    // The row's portrait scaled into an ellipse, the frame drawn over it.
    void DrawPortrait(HDC dc, const CScrollMenuItem& item, const RECT& rc);
    // Tools for the rows whose text is wider than its area, rebuilt.
    void UpdateTooltips();
    // The tooltip window goes with the list's window, then its font.
    void DestroyTooltip();
    // The text's width in the component's font, without an ellipsis.
    int MeasureText(const std::wstring& text);

    CResImageObjectPtr portraitFrame_;
    WTL::CFont tooltipFont_;  // outlives the tooltip window, a child of ours
};
