// The multi-link text label: a windowless row (or flow) of text fields, each
// with its own text, colours, font style, optional link and optional line
// break, appended by the host with command 802 and laid out with 804. On one
// line every field is cut down and ended with "..." when room runs out;
// with "MultiLine" the fields flow over lines. The label can size itself to
// its content ("AutoWidth", "AutoHeight"), paints a background image
// (global properties 816-822) under the text, lights up link fields under
// the mouse ("MultiHyperLink") and reports clicks to its host window as
// WM_COMMAND (wParam the component ID; lParam -1 for the label's own link,
// else the field's index), optionally telling the core library of the
// opened link ("NotifyOpenUrl").
// Registered as "MultiTextLabel"; a windowless component.
//
// The label owns the bold and underlined fonts it makes for its fields and
// frees them with the fields (803, destruction); a field without its own
// font draws with the label's current font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/smart_image_settings.h"
#include "core/windowless_component_impl.h"
#include "core/xparam_access.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

// One field of the label, with its pieces as last laid out.
struct MultiTextField {
    WTL::CFont ownFont;     // the field's own font; null: the label's
    WTL::CFont ownHotFont;  // the field's own hot font; null: the label's
    std::wstring text;
    std::wstring link;
    COLORREF colour = RGB(0, 0, 0);
    COLORREF hotColour = RGB(0, 0, 0);
    std::vector<std::wstring> lines;  // one piece per line rectangle
    std::vector<RECT> lineRects;      // host-window coordinates
    bool hot = false;
    bool lineBreak = false;
    int maxWidth = -1;  // widest on one line; -1 for none

    bool HasLink() const noexcept { return !link.empty(); }
};

class CMultiTextLabel : public CWindowlessComponentImpl<CMultiTextLabel>,
                        public core::CSmartImageSettings<CMultiTextLabel> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(124000);

    // The width allowed beyond the text with auto width.
    static constexpr int kAutoWidthAllowance = 12;
    // lParam of WM_COMMAND for the label's own link.
    static constexpr LPARAM kLabelLink = -1;
    static constexpr const wchar_t* kOpenUrlParam = L"MultiTextLabelOpenUrl";
    static constexpr const wchar_t* kOpenUrlEvent = L"MultiTextLabel_OpenUrl";
    static constexpr const wchar_t* kOpenUrlSource = L"CMultiTextLabel::OnLButtonUp";

    enum MultiTextLabelCommand : long {
        kCmdAddField = 802,
        kCmdClearFields = 803,
        kCmdLayout = 804,
    };

    long GetMultiHyperLink(VARIANT* out) { return core::PropGetBool(multiLink_, out); }
    long SetMultiHyperLink(VARIANT value) { return core::PropSetBool(multiLink_, value); }
    long GetHyperLink(VARIANT* out) { return core::PropGetString(link_, out); }
    long SetHyperLink(VARIANT value) { return core::PropSetString(link_, value); }
    long GetSpace(VARIANT* out) { return core::PropGetInt(space_, out); }
    long SetSpace(VARIANT value) { return core::PropSetInt(space_, value); }
    long GetMultiLine(VARIANT* out) { return core::PropGetBool(multiLine_, out); }
    long SetMultiLine(VARIANT value) { return core::PropSetBool(multiLine_, value); }
    long GetNotify(VARIANT* out) { return core::PropGetBool(notify_, out); }
    long SetNotify(VARIANT value) { return core::PropSetBool(notify_, value); }
    long GetMaxWidth(VARIANT* out) { return core::PropGetI4(maxWidth_, out); }
    long SetMaxWidth(VARIANT value) { return core::PropSetI4(maxWidth_, value); }
    long GetAutoWidth(VARIANT* out) { return core::PropGetBool(autoWidth_, out); }
    long SetAutoWidth(VARIANT value) { return core::PropSetBool(autoWidth_, value); }
    long GetAutoHeight(VARIANT* out) { return core::PropGetBool(autoHeight_, out); }
    long SetAutoHeight(VARIANT value) { return core::PropSetBool(autoHeight_, value); }
    long GetLineSpacing(VARIANT* out) { return core::PropGetInt(lineSpacing_, out); }
    long SetLineSpacing(VARIANT value) { return core::PropSetInt(lineSpacing_, value); }
    long GetNotifyOpenUrl(VARIANT* out) { return core::PropGetBool(notifyOpenUrl_, out); }
    long SetNotifyOpenUrl(VARIANT value) { return core::PropSetBool(notifyOpenUrl_, value); }
    long GetBkImageFile(VARIANT* out);
    long SetBkImageFile(VARIANT value);

    // State, read by owners and tests.
    const std::vector<MultiTextField>& Fields() const noexcept { return fields_; }
    // The font a field draws with (hot or not); never null.
    HFONT FieldFont(const MultiTextField& field, bool hot);

    // --- Operations -------------------------------------------------------------
    CMultiTextLabel();
    ~CMultiTextLabel() override;

    // Cuts the fields into pieces and places them (one line or flowing);
    // with auto width (and auto height) the rectangle follows the content.
    void LayoutFields();

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CMultiTextLabel> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnDraw(WTL::CDC& dc, HRGN clip);
    // The base's, then a new layout.
    HRESULT STDMETHODCALLTYPE UISetRect(RECT* rect, int repaint) override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT SetRectAndLayout(RECT* rect, int repaint);
    void LayoutOneLine(MultiTextField& field, SIZE text, int ellipsis, int& x);
    void LayoutFlow(HDC dc, MultiTextField& field, RECT& pen);
    bool Contains(POINT point) const noexcept { return ::PtInRect(&m_rcComponent, point) != FALSE; }
    // The field with a piece under the point (with a link when asked); -1.
    int FieldAt(POINT point, bool withLink) const noexcept;

    HRESULT CmdAddField(const IXParamPtr& bag);
    HRESULT CmdClearFields(const IXParamPtr& bag);
    HRESULT CmdLayout(const IXParamPtr& bag);

    void OnLButtonDown(POINT point);
    bool OnLButtonUp(POINT point, long& result);
    void OnMouseMove(POINT point);
    void OnMouseLeave(POINT point);
    bool OnSetCursor();
    // Tells the core library that the link was opened; a failure of the
    // report is logged and ends it.
    void ReportOpenUrl(const std::wstring& link);

    CSmartImage background_;
    bool notify_ = false;
    bool multiLink_ = false;
    std::wstring link_;
    std::vector<MultiTextField> fields_;
    int space_ = 0;
    bool multiLine_ = false;
    long maxWidth_ = -1;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
    int lineSpacing_ = 0;
    bool notifyOpenUrl_ = false;
};
