// The splitter tests' fixture: a splitter of either class under the
// recording parent, pane components added as its children (each counts the
// 427 commands it gets and paints a colour of its own), resizing, and
// reading where a pane window was put.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "atl/atltypes.h"
#include "support/component_test.h"
#include "tabs/hor_splitter_component.h"
#include "tabs/ver_splitter_component.h"
#include "vuruzo/window_impl.h"

namespace sptest {

using testsupport::Bag;
using testsupport::I4;

// A pane: a plain window component filled with its colour.
class Pane : public CUIWindowComponentImpl<Pane> {
public:
    DECLARE_WND_CLASS(L"SplitterTestPane")
    explicit Pane(COLORREF colour) : colour_(colour) {}

    // 427 is counted; a pane has no layout of its own to apply (the
    // framework's would put the window back where it was first laid out).
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        if (command == 427 && !bag) {
            ++resets;
            hr = S_OK;
            return true;
        }
        return CUIWindowComponentImpl<Pane>::ProcessExecuteCommand(command, bag, hr);
    }
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override {
        if (!rect) return S_OK;
        WTL::CBrush brush;
        brush.CreateSolidBrush(colour_);
        ::FillRect(dc, rect, brush);
        return S_OK;
    }
    _bstr_t GetComponentClassName() override { return L"SplitterTestPane"; }

    int resets = 0;

private:
    COLORREF colour_;
};

template <class T>
class SplitterTest : public testsupport::ComponentTest<T> {
protected:
    static constexpr bool kVertical = std::is_same_v<T, CVerSplitterComponent>;

    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        if (kVertical) return {testsupport::LibraryClass<CHorSplitterComponent>()};
        return {testsupport::LibraryClass<CVerSplitterComponent>()};
    }

    // A rectangle `along` long on the axis and `across` wide.
    static RECT Rect(int along, int across) {
        return kVertical ? RECT{0, 0, along, across} : RECT{0, 0, across, along};
    }

    // A splitter under the recording parent at rc, with further bag entries.
    T* MakeSplitter(const RECT& rc, const std::vector<std::pair<const wchar_t*, _variant_t>>& entries = {},
                    HRESULT* hr = nullptr) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(this->parent), rc);
        for (const auto& e : entries) bag.Set(e.first, e.second);
        return this->Make(bag, hr);
    }

    // A pane made as the splitter's next child (its window at 0,0 10 x 10).
    Pane* AddPane(T* splitter, COLORREF colour) {
        Pane* pane = new Pane(colour);
        pane->AddRef();
        RECT rc{0, 0, 10, 10};
        pane->_Create(splitter->m_hWnd, &rc, L"", WS_CHILD | WS_VISIBLE, 0, 0U, nullptr);
        splitter->AddChildComponent(pane);
        pane->Release();
        return pane;
    }

    // Both panes, attached by the creation-finished message.
    std::pair<Pane*, Pane*> AddPanes(T* splitter) {
        Pane* a = AddPane(splitter, RGB(255, 0, 0));
        Pane* b = AddPane(splitter, RGB(0, 0, 255));
        CreationFinished(splitter);
        return {a, b};
    }

    static void CreationFinished(T* splitter) {
        long result = 0;
        BOOL handled = FALSE;
        splitter->DispatchEvent(splitter, UIMSG_CREATE_FINISHED, splitter->m_hWnd, reinterpret_cast<WPARAM>(
                                    static_cast<IUIComponent*>(splitter)), 0, &result, &handled);
    }

    // The splitter window's size (its client size: it has no border).
    static void Resize(T* splitter, int width, int height) {
        ::SetWindowPos(splitter->m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Resizes so that the usable extent along the axis is `usable`.
    void ResizeToUsable(T* splitter, int usable, int across = 200) {
        const int extent = usable + splitter->m_cxySplitBar + splitter->m_cxyBarEdge + 6;
        if (kVertical)
            Resize(splitter, extent, across);
        else
            Resize(splitter, across, extent);
    }

    // Where a pane window is, in the splitter's client coordinates.
    static ATL::CRect PaneRect(T* splitter, Pane* pane) {
        ATL::CRect rc;
        ::GetWindowRect(pane->m_hWnd, &rc);
        ::MapWindowPoints(nullptr, splitter->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    // The component's command with a bag; the command's answer.
    static HRESULT Run(T* splitter, long command, Bag& bag) { return splitter->Execute(command, bag); }

    static void Send(T* splitter, UINT msg, WPARAM wParam, int x, int y) {
        ::SendMessageW(splitter->m_hWnd, msg, wParam, MAKELPARAM(x, y));
    }
    // A mouse point at `along` on the axis and `across` on the other.
    static std::pair<int, int> At(int along, int across) {
        return kVertical ? std::make_pair(along, across) : std::make_pair(across, along);
    }
    static void Mouse(T* splitter, UINT msg, WPARAM keys, int along, int across = 50) {
        const auto [x, y] = At(along, across);
        Send(splitter, msg, keys, x, y);
    }
    // Positions of the parent's WM_COMMAND notifications (273), in order.
    std::vector<long> Notified() const {
        std::vector<long> out;
        for (const auto& call : this->parent->calls)
            if (call.msg == WM_COMMAND) out.push_back(static_cast<long>(call.lParam));
        return out;
    }
};

using HorSplitterTest = SplitterTest<CHorSplitterComponent>;
using VerSplitterTest = SplitterTest<CVerSplitterComponent>;
using BothSplitters = ::testing::Types<CHorSplitterComponent, CVerSplitterComponent>;

// The start and end of a rectangle along the axis.
template <class T>
std::pair<long, long> Along(const RECT& rc) {
    return std::is_same_v<T, CVerSplitterComponent> ? std::make_pair(rc.left, rc.right)
                                                    : std::make_pair(rc.top, rc.bottom);
}

}  // namespace sptest
