// The splitter components' common part: a window divided by a draggable bar
// into two panes, which are the component's first two child components.
// CSplitterComponentImpl<T, W> joins the own layer's splitter (W, a
// CUISplitterWindowT<T, vertical>) to the window-component template:
// panes attached on the first WM_SIZE or on creation finished (2026),
// margins around the splitter rectangle, pixel, proportional and
// right-aligned positions with pane minimums, dragging with a ghost bar,
// double-click centring, the position-changed notification (WM_COMMAND to
// the parent component), command 427 to the children on every resize, the
// property table and the commands 427 and 504-528.
//
// The right-aligned position is read one way in every path (resize,
// property, command 524, double-click): the second pane's extent,
// usable - position, so the right or bottom pane keeps its size across
// resizes in both orientations.
//
// The registered classes: CHorSplitterComponent ("HorSplitterComponent")
// and CVerSplitterComponent ("VerSplitterComponent").
#pragma once

#include <windows.h>

#include <cwchar>

#include "atl/atlsplit.h"
#include "core/command_table.h"
#include "core/creation_timing.h"
#include "core/io_filter_impl.h"
#include "core/paint_dc_helper.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "vuruzo/ui_loader.h"
#include "vuruzo/window_component.h"

namespace splitter {

// A splitter property's value as a number: integer types as they are
// (VT_BOOL as its short), strings and real numbers through VariantChangeType
// to `vt` (VT_I4, VT_UI4 or VT_BOOL). Answers the conversion's error.
HRESULT ReadNumber(const VARIANT& value, VARTYPE vt, long& out) noexcept;

// Sends the position-changed notification: WM_COMMAND to the parent
// component of `component` with a command record {0x0300, low word of the
// integer ID, 0, string ID} in "wParam" and the position in "lParam".
// Nothing without a parent.
void FirePositionChanged(CWindowComponentBase& component, int position);

// Re-applies the component's rectangle: from the bag's "Left", "Top",
// "Width", "Height", or without a bag from what command 162 answers (empty
// when it fails).
HRESULT ResetComponentRect(CWindowComponentBase& component, const IXParamPtr& bag);

}  // namespace splitter

// The splitter window: the own layer's splitter on the window class
// "SplitterBar" (the same class for both orientations).
template <class T, bool t_bVertical>
class CUISplitterWindowT : public WTL::CSplitterWindowImpl<T, t_bVertical> {
public:
    DECLARE_WND_CLASS(L"SplitterBar")
    static constexpr bool kVertical = t_bVertical;
};

// T is the final class and W its splitter window, which supplies the bar position, the splitter
// rectangle and the two pane handles. The stored number m_nProportionalPos has two meanings: a
// share of W::m_nPropMax in proportional mode, and the second pane's extent in pixels in
// right-aligned mode. A resize turns it back into a position through UpdateProportionalPos or
// UpdateRightAlignPos; with neither style bit set, the pixel position simply stays. Code that
// changes the mode or the position has to keep the stored number in the meaning of the current
// mode.
template <class T, class W>
class CSplitterComponentImpl : public CWTLWindowComponentImpl<T, W>, public CIOFilterImpl<T> {
    using Base = CWTLWindowComponentImpl<T, W>;

public:
    // --- Attributes
    enum SplitterCommand : long {
        kCmdResetRect = 427,
        kCmdActivateNextPane = 504,
        kCmdDrawGhostBar = 505,
        kCmdGetActivePane = 506,
        kCmdGetDefaultActivePane = 507,
        kCmdGetSinglePaneMode = 508,
        kCmdGetPaneRect = 509,
        kCmdGetPane = 510,
        kCmdGetPos = 511,
        kCmdNothing = 512,
        kCmdIsInteractive = 513,
        kCmdIsOverBar = 514,
        kCmdIsOverRect = 515,
        kCmdIsProportional = 516,
        kCmdIsRightAligned = 517,
        kCmdSetActivePane = 518,
        kCmdSetDefaultActivePane = 519,
        kCmdSetSinglePaneMode = 520,
        kCmdSetPane = 521,
        kCmdSetPanes = 522,
        kCmdNotImplemented = 523,
        kCmdSetPos = 524,
        kCmdStoreProportionalPos = 525,
        kCmdUpdateProportionalPos = 526,
        kCmdUpdateRightAlignPos = 527,
        kCmdGetBarRect = 528,
    };

    using Base::DispatchEvent;

    CSplitterComponentImpl() {
        // Starts with neither mode bit set, so the position is plain pixels until a property sets
        // a mode.
        this->m_dwExtendedStyle = 0;
        this->m_bFullDrag = false;
        this->m_bCreateFinished = TRUE;
    }

    long GetIOFilter(VARIANT* out) { return core::PropGetInt(this->m_bIOFilter, out); }
    long SetIOFilter(VARIANT value) { return core::PropSetInt(this->m_bIOFilter, value); }
    long GetProportional(VARIANT* out) { return core::PropGetBool(HasStyle(WTL::SPLIT_PROPORTIONAL), out); }
    // Flips the style bit and nothing else: the bar does not move and the stored number is not
    // converted. The new reading is applied at the next SetSplitterRect.
    long SetProportional(VARIANT value) { return SetStyleBit(WTL::SPLIT_PROPORTIONAL, value); }
    long GetRightAligned(VARIANT* out) { return core::PropGetBool(HasStyle(WTL::SPLIT_RIGHTALIGNED), out); }
    long SetRightAligned(VARIANT value) { return SetStyleBit(WTL::SPLIT_RIGHTALIGNED, value); }
    long GetBarWidth(VARIANT* out) { return core::PropGetInt(barWidth_, out); }
    // Stored here and handed to the splitter by AttachPanes, so a new width waits for the next
    // WM_SIZE. A value of 0 or less leaves the splitter's own width in place.
    long SetBarWidth(VARIANT value) { return core::PropSetInt(barWidth_, value); }
    long GetSplitterExStyle(VARIANT* out) { return core::PropGetUI4(this->m_dwExtendedStyle, out); }
    long SetSplitterExStyle(VARIANT value) {
        long style = 0;
        const HRESULT hr = splitter::ReadNumber(value, VT_UI4, style);
        // Replaces the whole style word, so it also overwrites the proportional and right-aligned
        // bits set through their own properties; the order in which the three are set matters.
        if (SUCCEEDED(hr)) this->m_dwExtendedStyle = static_cast<DWORD>(style);
        return hr;
    }
    long GetSplitterPosition(VARIANT* out) { return core::PropGetI4(this->m_xySplitterPos, out); }
    long SetSplitterPosition(VARIANT value) {
        long pos = 0;
        const HRESULT hr = splitter::ReadNumber(value, VT_I4, pos);
        if (SUCCEEDED(hr)) this->SetSplitterPos(static_cast<int>(pos), true);
        return hr;
    }
    long GetFirstPaneMin(VARIANT* out) { return core::PropGetInt(firstPaneMin_, out); }
    long SetFirstPaneMin(VARIANT value) { return core::PropSetInt(firstPaneMin_, value); }
    long GetSecondPaneMin(VARIANT* out) { return core::PropGetInt(secondPaneMin_, out); }
    long SetSecondPaneMin(VARIANT value) { return core::PropSetInt(secondPaneMin_, value); }
    long GetMarginX(VARIANT* out) { return core::PropGetI4(marginX_, out); }
    long SetMarginX(VARIANT value) { return core::PropSetI4(marginX_, value); }
    long GetMarginY(VARIANT* out) { return core::PropGetI4(marginY_, out); }
    long SetMarginY(VARIANT value) { return core::PropSetI4(marginY_, value); }
    // Pages gathered here are loaded in OnCreate, so they have to be set before the window is
    // created.
    long SetChildPage(VARIANT value) { return childPages_.AddChildPage(value); }

    int FirstPaneMin() const noexcept { return firstPaneMin_; }
    int SecondPaneMin() const noexcept { return secondPaneMin_; }

    // The property table, shared by both classes.
    static void BuildSplitterPropertyMap(CUIComponentPropertyMap2& map, long block) {
        // IDs 84 and 85 share one setter and have no getter; the cast gives the null a
        // member-pointer type that the ById template can take. The accessors are named through T,
        // so each final class gets its own table entries from this one list.
        core::PropertyMapBuilder(map, block)
            .template ById<T>(256, &T::GetIOFilter, &T::SetIOFilter)
            .template ById<T>(423, &T::GetProportional, &T::SetProportional)
            .template ById<T>(448, &T::GetRightAligned, &T::SetRightAligned)
            .template ById<T>(495, &T::GetBarWidth, &T::SetBarWidth)
            .template ById<T>(496, &T::GetSplitterExStyle, &T::SetSplitterExStyle)
            .template ById<T>(497, &T::GetSplitterPosition, &T::SetSplitterPosition, true)
            .template ById<T>(407, &T::GetFirstPaneMin, &T::SetFirstPaneMin)
            .template ById<T>(408, &T::GetSecondPaneMin, &T::SetSecondPaneMin)
            .template ById<T>(331, &T::GetMarginX, &T::SetMarginX)
            .template ById<T>(332, &T::GetMarginY, &T::SetMarginY)
            .template ById<T>(84, static_cast<long (T::*)(VARIANT*)>(nullptr), &T::SetChildPage)
            .template ById<T>(85, static_cast<long (T::*)(VARIANT*)>(nullptr), &T::SetChildPage)
            .FinishWindow();
    }

    // --- Operations
    // The splitter rectangle from the client rectangle less the margins; the
    // bar follows the proportional or right-aligned reading; the panes are
    // laid out.
    void SetSplitterRect() {
        ::GetClientRect(this->m_hWnd, &this->m_rcSplitter);
        ::InflateRect(&this->m_rcSplitter, -marginX_, -marginY_);
        // The rectangle has to be set before this point, since the usable extent comes from it,
        // and the panes are laid out last, when the position is final. With both style bits set
        // the proportional reading wins.
        if (HasStyle(WTL::SPLIT_PROPORTIONAL))
            UpdateProportionalPos();
        else if (HasStyle(WTL::SPLIT_RIGHTALIGNED))
            UpdateRightAlignPos();
        this->UpdateSplitterLayout();
    }

    // The position from the stored proportion, held to the pane minimums.
    void UpdateProportionalPos() {
        const int usable = this->UsableExtent();
        // With no room to divide, the stored share and the position are left alone, so a window
        // that shrinks to nothing and grows again gets its old proportion back.
        if (usable <= 0) return;
        // MulDiv uses a 64-bit product, so a large share does not overflow, and it rounds. Half of
        // m_nPropMax with 600 usable pixels gives 300.
        int pos = ::MulDiv(this->m_nProportionalPos, usable, W::m_nPropMax);
        // In WTL this flag makes the next SetSplitterPos keep the stored share instead of deriving
        // it from the pixel position. Without it, each resize would store a rounded or held value
        // and the proportion would drift.
        this->m_bUpdateProportionalPos = false;
        pos = HoldToPaneMinimums(pos);
        this->SetSplitterPos(pos, false);
    }

    // The position from the stored extent of the second pane, held to the
    // pane minimums; a held position is stored again and notified.
    void UpdateRightAlignPos() {
        const int usable = this->UsableExtent();
        if (usable <= 0) return;
        this->m_bUpdateProportionalPos = false;
        // In this mode m_nProportionalPos is the second pane's extent. With 200 stored, 600 usable
        // pixels give position 400 and 800 give 600, and the second pane stays 200.
        const int wanted = usable - this->m_nProportionalPos;
        const int pos = HoldToPaneMinimums(wanted);
        if (pos != wanted) {
            // With 300 usable, 250 stored and a first minimum of 100, wanted is 50 and pos becomes
            // 100, so 200 is stored and a later, larger window keeps 200, not 250. The parent is
            // told before SetSplitterPos applies the value, so the position to use is the one in
            // the message.
            this->m_nProportionalPos = usable - pos;
            splitter::FirePositionChanged(*this, pos);
        }
        this->SetSplitterPos(pos, false);
    }

    // The bar width when configured; the first two children's windows as
    // the panes, once. 0 when the component has no child.
    int AttachPanes() {
        // Runs before the early return, so a changed width is picked up even when the panes are
        // attached.
        if (barWidth_ > 0) this->m_cxySplitBar = barWidth_;
        // Two panes already set, by an earlier call or by commands 521 and 522, are kept. As long
        // as one is null, each call assigns again from the children, which covers a second child
        // that arrives late.
        if (this->m_hWndPane[0] && this->m_hWndPane[1]) return 1;
        long count = 0;
        if (FAILED(this->GetChildComponentCount(&count)) || count <= 0) return 0;
        // Child order decides the side: child 0 becomes the left or top pane, child 1 the right or
        // bottom one. Further children are not panes.
        for (long i = 0; i < 2 && i < count; ++i) {
            IUIComponent* child = nullptr;
            if (FAILED(this->GetChildComponent(i, &child))) child = nullptr;
            const UIObjectPtr<IUIComponent> held(child, false);
            this->m_hWndPane[i] = GetComponentHWND(child);
            this->UpdateSplitterLayout();
        }
        return 1;
    }

    // --- Hooks
    static core::CommandTable<T> Commands();
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT&) override {
        // Matches this one spelling, case included, unlike the check for a creation bag below. The
        // position is measured inside the splitter rectangle, which needs the window.
        return name && std::wcscmp(name, L"SplitterPos") == 0;
    }
    // The position in a creation bag waits for the window, in any spelling.
    bool IsHeldAtCreation(const wchar_t* name) noexcept { return name && _wcsicmp(name, L"splitterpos") == 0; }
    DWORD CreationStyle(DWORD style, HWND parentWindow) {
        // A style of 0, or a missing parent, passes through unchanged.
        if (parentWindow && style != 0) style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return style;
    }
    HRESULT AdjustBinUIResource(IBinUIResource* resource) override {
        IUIComponent* parent = nullptr;
        if (resource && FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
        const UIObjectPtr<IUIComponent> held(parent, false);
        // The mask clears the top two bits, WS_POPUP and WS_CHILD, before WS_CHILD is set, because
        // a window can't be both a popup and a child.
        if (GetComponentHWND(parent)) this->m_dwStyle = (this->m_dwStyle & 0x3FFFFFFF) | WS_CHILD;
        this->m_dwStyle |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return S_OK;
    }
    // The bar is the framework's background: nothing of its own.
    HRESULT UIDrawClient(HDC, RECT*) override { return S_OK; }

    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) {
        using core::EventAnswer;
        // The sign must survive: during a drag the mouse is captured and can be left of or above
        // the window, where 0xFFFF means -1 and not 65535.
        const int x = static_cast<short>(LOWORD(e.lParam));
        const int y = static_cast<short>(HIWORD(e.lParam));
        switch (e.msg) {
        case WM_CREATE: OnCreate(); return result = 1, EventAnswer::Handled;
        case WM_SIZE: OnSize(e.wParam); return EventAnswer::Default;
        case WM_PAINT: OnPaint(reinterpret_cast<HDC>(e.wParam)); return EventAnswer::Handled;
        case WM_MOUSEMOVE: return OnMouseMove(e.wParam, x, y);
        case WM_LBUTTONDOWN: OnLButtonDown(x, y); return result = 1, EventAnswer::Handled;
        case WM_LBUTTONUP: OnLButtonUp(); return result = 1, EventAnswer::Default;
        case WM_CAPTURECHANGED: OnCaptureChanged(); return EventAnswer::Handled;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(); return EventAnswer::Handled;
        case WM_SETCURSOR: return OnSetCursorOverBar(reinterpret_cast<HWND>(e.wParam), LOWORD(e.lParam), result);
        case WM_SETFOCUS: this->OnSetFocus(); return EventAnswer::Unhandled;
        case WM_MOUSEACTIVATE: return result = static_cast<long>(this->OnMouseActivate()), EventAnswer::Handled;
        // Answered here so that a change of the system's full-drag setting does not turn off the
        // ghost bar, on which the drag handlers rely.
        case WM_SETTINGCHANGE: this->m_bFullDrag = false; return EventAnswer::Handled;
        case UIMSG_CREATE_FINISHED: OnCreateFinished(e.sender, e.wParam); return EventAnswer::Handled;
        case WM_COMMAND:
        case WM_NOTIFY:
        case UIMSG_MENU_NOTIFY: return Filter(e, result);
        default: return EventAnswer::Default;
        }
    }

protected:
    bool HasStyle(DWORD bit) const noexcept { return (this->m_dwExtendedStyle & bit) != 0; }
    bool Interactive() const noexcept { return !HasStyle(WTL::SPLIT_NONINTERACTIVE); }

private:
    // --- message handlers
    void OnCreate() {
        boost::intrusive_ptr<IUIComponent> self(this->SelfComponent());
        boost::intrusive_ptr<IUIEventPoint> none;
        // Windows sends WM_CREATE before the first WM_SIZE, so the pages loaded here can already
        // be attached as panes by the first OnSize.
        if (childPages_.GetPageCount() > 0) childPages_.LoadChildPages(self, none);
        this->GetSystemSettings(false);
        // Has to follow GetSystemSettings, which may take the full-drag setting from the system.
        this->m_bFullDrag = false;
    }

    // The panes are laid out again after the children's 427: a plain
    // component answers it by going back to its own layout rectangle, which
    // is not where the splitter puts a pane.
    void OnSize(WPARAM kind) {
        AttachPanes();
        // A minimized window has no useful client area, so neither the bar nor the panes are moved
        // until it is restored.
        if (kind != SIZE_MINIMIZED) SetSplitterRect();
        long count = 0;
        if (FAILED(this->GetChildComponentCount(&count))) return;
        for (long i = 0; i < count; ++i) {
            IUIComponent* child = nullptr;
            if (FAILED(this->GetChildComponent(i, &child)) || !child) continue;
            const UIObjectPtr<IUIComponent> held(child, false);
            // Goes to every child, not just the two panes. The null bag makes a nested splitter
            // ask for its own rectangle in ResetComponentRect.
            child->Execute(kCmdResetRect, nullptr);
        }
        if (kind != SIZE_MINIMIZED) this->UpdateSplitterLayout();
    }

    void OnPaint(HDC given) { CPaintDCHelper paint(this->m_hWnd, given); }

    void OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
        static core::PerfLoggerSlot perfLogger;
        core::CreationTiming timing(perfLogger, this, L"CSplitterComponentImpl::DispatchEvent", __LINE__);
        // Attaches only when the message's wParam names the sender itself. The call changes no
        // pane when both were attached by an earlier WM_SIZE.
        if (reinterpret_cast<IUIComponent*>(wParam) == sender) AttachPanes();
    }

    void OnLButtonDown(int x, int y) {
        if (!Interactive() || !this->IsOverSplitterBar(x, y)) return;
        ::SetCapture(this->m_hWnd);
        ::SetCursor(W::BarCursor());
        // The ghost bar is drawn by inverting pixels, so drawing it a second time at the same
        // place erases it. ghostShown_ records that one is on the screen and still has to be
        // erased.
        this->DrawGhostBar();
        ghostShown_ = true;
        // Remembers where inside the bar it was grabbed, so it does not jump to the mouse. With
        // the splitter starting at 3 and the bar at 200, a press at 205 gives an offset of 2;
        // moving to 255 then asks for 255 - 2 - 3 = 250.
        this->m_cxyDragOffset = Along(x, y) - this->m_xySplitterPos - this->SplitterStart();
    }

    core::EventAnswer OnMouseMove(WPARAM keys, int x, int y) {
        // The flag matters besides button and capture: it shows that the drag began on the bar,
        // with a ghost to erase at each step.
        if ((keys & MK_LBUTTON) && ::GetCapture() == this->m_hWnd && ghostShown_) {
            DragTo(Along(x, y) - this->m_cxyDragOffset - this->SplitterStart());
            return core::EventAnswer::Handled;
        }
        if (Interactive() && this->IsOverSplitterBar(x, y)) ::SetCursor(W::BarCursor());
        return core::EventAnswer::Default;
    }

    // One step of the ghost bar toward `pos`, held to the pane minimums.
    void DragTo(int pos) {
        if (pos == -1) pos = -2;  // -1 would read as the middle
        if (pos == this->m_xySplitterPos) return;
        const int extent = this->SplitterExtent();
        int target = pos;
        // A minimum holds only against movement toward it. With a first minimum of 100 and the bar
        // at 150, a drag to 80 stops at 100; a bar that already stands at 40 may still be dragged
        // right to 60.
        if (pos < this->m_xySplitterPos && pos < firstPaneMin_) {
            target = firstPaneMin_;
        } else if (pos > this->m_xySplitterPos && extent - pos < secondPaneMin_) {
            // With an extent of 600 and a second minimum of 150, a drag to 500 stops at 450.
            target = extent - secondPaneMin_;
        }
        if (target != pos && this->m_xySplitterPos == target) return;
        // Erase, move, draw again: the first call must still see the old position, or a stripe
        // would stay on the screen. The false leaves the panes where they are until the drag ends.
        this->DrawGhostBar();
        this->SetSplitterPos(target, false);
        this->DrawGhostBar();
    }

    void OnLButtonUp() {
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so OnCaptureChanged has erased
        // the ghost and laid out the panes by the time the parent is told. The notification goes
        // out on each release over an interactive splitter, whether or not the bar was dragged.
        if (::GetCapture() == this->m_hWnd) ::ReleaseCapture();
        if (Interactive()) splitter::FirePositionChanged(*this, this->m_xySplitterPos);
    }

    void OnCaptureChanged() {
        // Reached both on button release and when another window takes the capture in mid-drag. In
        // either case the bar stays where the drag left it, and the panes follow now.
        if (!ghostShown_) return;
        ghostShown_ = false;
        this->DrawGhostBar();
        this->UpdateSplitterLayout();
        this->Invalidate(TRUE);
    }

    void OnLButtonDblClk() {
        // -1 asks for the middle. No notification is sent from here, but the button release that
        // ends a double-click sends the new position through OnLButtonUp.
        if (Interactive()) this->SetSplitterPos(-1, true);
    }

    core::EventAnswer OnSetCursorOverBar(HWND hwnd, UINT hitTest, long& result) {
        if (!Interactive() || !this->OnSetCursor(hwnd, hitTest)) return core::EventAnswer::Default;
        result = 1;
        return core::EventAnswer::Handled;
    }

    core::EventAnswer Filter(const core::UIEvent& e, long& result) {
        BOOL handled = FALSE;
        const HRESULT hr =
            CIOFilterImpl<T>::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam, e.lParam, &result, &handled);
        return SUCCEEDED(hr) && handled ? core::EventAnswer::Handled : core::EventAnswer::Default;
    }

    int Along(int x, int y) const noexcept { return W::kVertical ? x : y; }

    int HoldToPaneMinimums(int pos) const noexcept {
        // With an extent of 600 and minimums of 100 and 150, position 40 becomes 100, 500 becomes
        // 450 and 300 stays. A position below the first minimum returns at once, before the second
        // is looked at.
        if (pos < firstPaneMin_) return firstPaneMin_;
        if (this->SplitterExtent() - pos < secondPaneMin_) return this->SplitterExtent() - secondPaneMin_;
        return pos;
    }

    long SetStyleBit(DWORD bit, const VARIANT& value) {
        long number = 0;
        const HRESULT hr = splitter::ReadNumber(value, VT_BOOL, number);
        if (FAILED(hr)) return hr;
        // Looks at the low 16 bits, the size of a VARIANT_BOOL: -1 and 1 set the bit, while 65536
        // clears it.
        if (number & 0xFFFF)
            this->m_dwExtendedStyle |= bit;
        else
            this->m_dwExtendedStyle &= ~bit;
        return S_OK;
    }

    // --- commands
    HRESULT CmdResetRect(const IXParamPtr& bag) { return splitter::ResetComponentRect(*this, bag); }
    HRESULT CmdActivateNextPane(const IXParamPtr& bag);
    // The comma runs the action first and then answers S_OK; many handlers below use the same
    // form.
    HRESULT CmdDrawGhostBar(const IXParamPtr&) { return this->DrawGhostBar(), S_OK; }
    HRESULT CmdGetActivePane(const IXParamPtr& bag) { return xparam::SetLong(bag, L"Result", this->GetActivePane()), S_OK; }
    HRESULT CmdGetDefaultActivePane(const IXParamPtr& bag) {
        return xparam::SetLong(bag, L"Result", this->m_nDefActivePane), S_OK;
    }
    HRESULT CmdGetSinglePaneMode(const IXParamPtr& bag) {
        // Written as a short, while the other pane numbers go out as long.
        return xparam::SetShort(bag, L"Result", static_cast<short>(this->m_nSinglePane)), S_OK;
    }
    HRESULT CmdGetPaneRect(const IXParamPtr& bag) {
        RECT rc{};
        const bool ok = this->GetSplitterPaneRect(xparam::GetLong(bag, L"Pane"), &rc);
        return WriteRect(bag, ok, rc);
    }
    HRESULT CmdGetPane(const IXParamPtr& bag) {
        const long pane = xparam::GetLong(bag, L"Pane");
        xparam::SetPtr(bag, L"Result", pane == 0 || pane == 1 ? this->m_hWndPane[pane] : nullptr);
        return S_OK;
    }
    HRESULT CmdGetPos(const IXParamPtr& bag) { return xparam::SetLong(bag, L"Result", this->m_xySplitterPos), S_OK; }
    HRESULT CmdNothing(const IXParamPtr&) { return S_OK; }
    HRESULT CmdIsInteractive(const IXParamPtr& bag) { return xparam::SetFlag(bag, L"Result", Interactive()), S_OK; }
    HRESULT CmdIsOverBar(const IXParamPtr& bag) {
        xparam::SetFlag(bag, L"Result", this->IsOverSplitterBar(xparam::GetLong(bag, L"X"), xparam::GetLong(bag, L"Y")));
        return S_OK;
    }
    HRESULT CmdIsOverRect(const IXParamPtr& bag) {
        xparam::SetFlag(bag, L"Result",
                        this->IsOverSplitterRect(xparam::GetLong(bag, L"X"), xparam::GetLong(bag, L"Y")));
        return S_OK;
    }
    HRESULT CmdIsProportional(const IXParamPtr& bag) {
        return xparam::SetFlag(bag, L"Result", HasStyle(WTL::SPLIT_PROPORTIONAL)), S_OK;
    }
    HRESULT CmdIsRightAligned(const IXParamPtr& bag) {
        return xparam::SetFlag(bag, L"Result", HasStyle(WTL::SPLIT_RIGHTALIGNED)), S_OK;
    }
    HRESULT CmdSetActivePane(const IXParamPtr& bag) {
        return xparam::SetFlag(bag, L"Result", this->SetActivePane(xparam::GetLong(bag, L"Pane"))), S_OK;
    }
    HRESULT CmdSetDefaultActivePane(const IXParamPtr& bag) {
        const long pane = xparam::GetLong(bag, L"Pane");
        const bool ok = pane == 0 || pane == 1;
        if (ok) this->m_nDefActivePane = pane;
        return xparam::SetFlag(bag, L"Result", ok), S_OK;
    }
    HRESULT CmdSetSinglePaneMode(const IXParamPtr& bag) {
        return xparam::SetFlag(bag, L"Result", this->SetSinglePaneMode(xparam::GetLong(bag, L"Pane"))), S_OK;
    }
    HRESULT CmdSetPane(const IXParamPtr& bag) {
        const HWND wnd = WindowOf(bag, L"Wnd");
        const bool update = IsTrue(bag, L"Update");
        const long pane = xparam::GetLong(bag, L"Pane");
        if (pane != 0 && pane != 1) return S_OK;
        // Setting a null window empties the pane. If either pane is null at the next WM_SIZE,
        // AttachPanes assigns from the component's children again and replaces what was set here.
        this->m_hWndPane[pane] = wnd;
        if (update) this->UpdateSplitterLayout();
        return S_OK;
    }
    HRESULT CmdSetPanes(const IXParamPtr& bag) {
        this->m_hWndPane[0] = WindowOf(bag, L"WndLeftTop");
        this->m_hWndPane[1] = WindowOf(bag, L"WndRightBottom");
        if (IsTrue(bag, L"Update")) this->UpdateSplitterLayout();
        return S_OK;
    }
    HRESULT CmdNotImplemented(const IXParamPtr&) { return E_NOTIMPL; }
    HRESULT CmdSetPos(const IXParamPtr& bag) {
        const bool update = IsTrue(bag, L"Update");
        const bool changed = this->SetSplitterPos(static_cast<int>(xparam::GetLong(bag, L"Pos")), update);
        return xparam::SetFlag(bag, L"Result", changed), S_OK;
    }
    HRESULT CmdStoreProportionalPos(const IXParamPtr&) { return this->StoreProportionalPos(), S_OK; }
    HRESULT CmdUpdateProportionalPos(const IXParamPtr&) { return UpdateProportionalPos(), S_OK; }
    HRESULT CmdUpdateRightAlignPos(const IXParamPtr&) { return UpdateRightAlignPos(), S_OK; }
    HRESULT CmdGetBarRect(const IXParamPtr& bag) {
        RECT rc{};
        const bool ok = this->GetSplitterBarRect(&rc);
        return WriteRect(bag, ok, rc);
    }

    static HRESULT WriteRect(const IXParamPtr& bag, bool ok, RECT rc) {
        // A failed lookup writes zeros with "Result" false, so old numbers in the bag can't pass
        // for an answer. A rectangle from 3,3 to 203,103 goes out as Left 3, Top 3, Width 200,
        // Height 100.
        if (!ok) rc = RECT{};
        xparam::SetLong(bag, L"Top", rc.top);
        xparam::SetLong(bag, L"Left", rc.left);
        xparam::SetLong(bag, L"Height", rc.bottom - rc.top);
        xparam::SetLong(bag, L"Width", rc.right - rc.left);
        xparam::SetFlag(bag, L"Result", ok);
        return S_OK;
    }
    // A 16-bit flag counts only as VARIANT_TRUE.
    static bool IsTrue(const IXParamPtr& bag, const wchar_t* key) { return xparam::GetFlag(bag, key) == -1; }
    // The bag holds a component pointer, not a window handle. It comes back untyped, so the caller
    // must have stored exactly an IUIComponent pointer, as the cast can't adjust any other.
    static HWND WindowOf(const IXParamPtr& bag, const wchar_t* key) {
        return GetComponentHWND(static_cast<IUIComponent*>(xparam::GetPtr(bag, key)));
    }

    CChildPageLoader childPages_;
    bool ghostShown_ = false;  // a drag's ghost bar is on the screen
    // Taken off on both sides, so 3 makes the splitter rectangle 6 narrower than the client area.
    long marginX_ = 3;
    long marginY_ = 3;
    int barWidth_ = 0;
    int firstPaneMin_ = 0;
    int secondPaneMin_ = 0;
};

template <class T, class W>
HRESULT CSplitterComponentImpl<T, W>::CmdActivateNextPane(const IXParamPtr& bag) {
    const bool next = IsTrue(bag, L"Next");
    int pane;
    // In single-pane mode the visible pane is the only choice. Otherwise the active pane gives way
    // to the other one, whatever "Next" says; "Next" decides only when neither is active, with
    // pane 0 for true and pane 1 for false.
    if (this->m_nSinglePane != WTL::SPLIT_PANE_NONE) {
        pane = this->m_nSinglePane;
    } else {
        switch (this->GetActivePane()) {
        case 0: pane = 1; break;
        case 1: pane = 0; break;
        default: pane = next ? 0 : 1; break;
        }
    }
    xparam::SetFlag(bag, L"Result", this->SetActivePane(pane));
    return S_OK;
}

template <class T, class W>
core::CommandTable<T> CSplitterComponentImpl<T, W>::Commands() {
    using Self = CSplitterComponentImpl<T, W>;
    constexpr HRESULT kNoBag = STG_E_INVALIDPARAMETER;
    // The third value says how a command without a bag is met. The entries marked kRunsWithoutBag
    // have handlers that either ignore the bag or, for 427, test it for null. A handler that reads
    // or writes the bag without such a test has to be listed with kNoBag.
    static const core::CommandEntry<T> entries[] = {
        {kCmdResetRect, &Self::CmdResetRect, core::kRunsWithoutBag},
        {kCmdActivateNextPane, &Self::CmdActivateNextPane, kNoBag},
        {kCmdDrawGhostBar, &Self::CmdDrawGhostBar, core::kRunsWithoutBag},
        {kCmdGetActivePane, &Self::CmdGetActivePane, kNoBag},
        {kCmdGetDefaultActivePane, &Self::CmdGetDefaultActivePane, kNoBag},
        {kCmdGetSinglePaneMode, &Self::CmdGetSinglePaneMode, kNoBag},
        {kCmdGetPaneRect, &Self::CmdGetPaneRect, kNoBag},
        {kCmdGetPane, &Self::CmdGetPane, kNoBag},
        {kCmdGetPos, &Self::CmdGetPos, kNoBag},
        {kCmdNothing, &Self::CmdNothing, kNoBag},
        {kCmdIsInteractive, &Self::CmdIsInteractive, kNoBag},
        {kCmdIsOverBar, &Self::CmdIsOverBar, kNoBag},
        {kCmdIsOverRect, &Self::CmdIsOverRect, kNoBag},
        {kCmdIsProportional, &Self::CmdIsProportional, kNoBag},
        {kCmdIsRightAligned, &Self::CmdIsRightAligned, kNoBag},
        {kCmdSetActivePane, &Self::CmdSetActivePane, kNoBag},
        {kCmdSetDefaultActivePane, &Self::CmdSetDefaultActivePane, kNoBag},
        {kCmdSetSinglePaneMode, &Self::CmdSetSinglePaneMode, kNoBag},
        {kCmdSetPane, &Self::CmdSetPane, kNoBag},
        {kCmdSetPanes, &Self::CmdSetPanes, kNoBag},
        {kCmdNotImplemented, &Self::CmdNotImplemented, core::kRunsWithoutBag},
        {kCmdSetPos, &Self::CmdSetPos, kNoBag},
        {kCmdStoreProportionalPos, &Self::CmdStoreProportionalPos, core::kRunsWithoutBag},
        {kCmdUpdateProportionalPos, &Self::CmdUpdateProportionalPos, core::kRunsWithoutBag},
        {kCmdUpdateRightAlignPos, &Self::CmdUpdateRightAlignPos, core::kRunsWithoutBag},
        {kCmdGetBarRect, &Self::CmdGetBarRect, kNoBag},
    };
    return entries;
}
