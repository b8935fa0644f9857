// What the super tab control's tests share: the fixture, tabs and pages
// added through the commands, and a page component that counts its
// references.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/component_test.h"
#include "tabs/super_tab_ctrl.h"
#include "vuruzo/ui_loader.h"

namespace sttest {

using C = CSuperTabCtrl;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;

// A page: a plain framework component without a window; made with one
// reference, the test's.
class Page : public CWindowComponentBase {
public:
    Page() { AddRef(); }
    bool Shown() const { return m_bVisible != FALSE; }
};

class SuperTabTest : public testsupport::ComponentTest<C> {
protected:
    C* MakeStrip(const RECT& rc, const std::function<void(Bag&)>& more = nullptr) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        if (more) more(bag);
        C* strip = Make(bag);
        testsupport::PumpPending();
        return strip;
    }
    // The strip of the skin description with its three child buttons.
    C* LoadStrip(const RECT& rc) {
        const std::wstring file = testsupport::DefaultThemeFolder() + L"\\common\\supertabctrl.xml";
        IUIComponent* out = nullptr;
        BSTR error = nullptr;
        const HRESULT hr = UILoadComponentTree(file.c_str(), L"ID_SUPERTABCTRL", parent, nullptr, &out, &error);
        EXPECT_EQ(hr, S_OK) << (error ? error : L"");
        if (error) SysFreeString(error);
        if (!out) return nullptr;
        Adopt(out);
        C* strip = testsupport::ComponentCast<C>(out);
        SetWindowPos(strip->m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
        return strip;
    }
    static HRESULT Run(C* strip, long command, const std::function<void(Bag&)>& entries = nullptr) {
        Bag bag;
        if (entries) entries(bag);
        return strip->Execute(command, bag);
    }
    // Command 535: a tab of the width with the text and, when given, a page.
    static HRESULT Insert(C* strip, long item, const wchar_t* text, long width = 100, IUIComponent* page = nullptr) {
        return Run(strip, C::kCmdInsertWithPage, [&](Bag& b) {
            b.Set(L"Item", I4(item)).Set(L"szItem", Bstr(text)).Set(L"ItemWidth", I4(width));
            if (page) b.SetPtr(L"pTabPage", page);
        });
    }
    // Command 532: the page of a tab (null for none); the reference it
    // carries is released.
    static IUIComponent* PageOf(C* strip, long item) {
        Bag bag;
        bag.Set(L"Item", I4(item));
        if (FAILED(strip->Execute(C::kCmdGetPage, bag))) return nullptr;
        auto* page = static_cast<IUIComponent*>(testsupport::GetPointerEntry(bag, L"pTabPage"));
        if (page) page->Release();
        return page;
    }
    static std::wstring TextOf(C* strip, long item) {
        const CTabItem* tab = strip->GetItem(item);
        return tab && tab->text.length() ? std::wstring(static_cast<const wchar_t*>(tab->text)) : std::wstring();
    }
};

}  // namespace sttest
