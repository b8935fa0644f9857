// The toolbar button "toolbarbutton": its properties, the frame it draws
// for each state and alignment, auto-size, the highlight effect, the
// WM_COMMAND a click sends the host (and a host that destroys the button
// meanwhile), the check style and checked bit, and painting and teardown
// without leaks.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/tool_bar_button.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;
using testsupport::MessageSpy;
using testsupport::UI4;
using T = CToolBarButton;

// Normal, hot, pressed, disabled.
const std::vector<COLORREF> kFrames = {RGB(10, 10, 10), RGB(0, 200, 0), RGB(0, 0, 200), RGB(150, 150, 150)};
constexpr COLORREF kPaper = RGB(255, 255, 255);

class ToolBarButtonTest : public testsupport::ComponentTest<T> {
protected:
    static constexpr RECT kRect{10, 10, 70, 40};  // 60 x 30; frames of 30 x 20

    T* NewButton(const RECT& rc = kRect, long id = 0x10077) {
        T* button = MakeAt(rc);
        if (button) {
            button->m_wID = LOWORD(id);
            Set(button, L"Image", Bstr(strip_.Path()));
        }
        return button;
    }
    static IUIProperty* Props(T* b) { return static_cast<IUIProperty*>(b); }
    static void Set(T* b, const wchar_t* name, const _variant_t& value) {
        ASSERT_EQ(Props(b)->SetProperty(name, value), S_OK) << std::string(name, name + wcslen(name));
    }
    static void Send(T* b, UINT msg, POINT pt) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(b))
            ->DispatchEvent(nullptr, msg, b->GetHostWindow(), 0, MAKELPARAM(pt.x, pt.y), &result, &handled);
    }
    static std::unique_ptr<platform::DibSection> Paint(T* b) {
        auto dib = std::make_unique<platform::DibSection>(100, 60);
        dib->Fill(kPaper);
        WTL::CDC dc;
        dc.Attach(dib->Dc());
        b->DrawComponent(dc, nullptr);
        dc.Detach();
        return dib;
    }
    bool HostNeedsPaint() const {
        RECT dirty{};
        return GetUpdateRect(host(), &dirty, FALSE) != FALSE;
    }

    testsupport::SolidImage strip_{L"toolbar_strip", 30, 20, kFrames};
    const POINT inside_{40, 25};
    const POINT outside_{90, 50};
};

TEST_F(ToolBarButtonTest, PropertiesStoreTheirValuesAndAnswerConversionFailures) {
    T* b = MakeAt(kRect);
    ASSERT_NE(b, nullptr);
    testsupport::ExpectProperties(Props(b), {
                                                {259, L"Image", Bstr(L"")},
                                                {76, L"Check", UI4(0), UI4(2), UI4(2)},
                                                {269, L"ImageTextSpace", I4(0), I4(4), I4(4)},
                                                {396, L"Order", I4(-1024), I4(3), I4(3)},
                                                {631, L"MenuImage", Bstr(L""), Bstr(L"a.png"), Bstr(L"a.png")},
                                                {632, L"MenuImageLeft", Int(0), Int(6), Int(6)},
                                                {62, L"ButtonImageAlignX", Bstr(L"AlignLeft"), Bstr(L"alignright"),
                                                 Bstr(L"AlignRight")},
                                                {63, L"ButtonImageAlignY", Bstr(L"AlignVCenter"),
                                                 Bstr(L"AlignBottom"), Bstr(L"AlignBottom")},
                                                {220, nullptr, I4(0)},
                                                {614, nullptr, I4(0), I4(1), I4(1)},
                                            });
    // A name of the other table is unknown here.
    EXPECT_EQ(Props(b)->SetProperty(L"ButtonImageAlignX", Bstr(L"AlignTop")), E_FAIL);
    _variant_t v;
    ASSERT_EQ(Props(b)->GetProperty(L"ButtonImageAlignX", &v.GetVARIANT()), S_OK);
    EXPECT_EQ(std::wstring(_bstr_t(v)), L"AlignRight");
    EXPECT_EQ(Props(b)->SetProperty(L"ImageTextSpace", Bstr(L"wide")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Props(b)->SetProperty(L"Check", Bstr(L"x")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Props(b)->GetProperty(L"Order", nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(ToolBarButtonTest, TheFrameFollowsDisabledOverPressedOverHot) {
    struct Case {
        bool enabled, pressed, hot;
        int frame;
    } cases[] = {
        {true, false, false, 0}, {true, false, true, 1}, {true, true, false, 2},
        {true, true, true, 2},   {false, true, true, 3}, {false, false, false, 3},
    };
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.pressed << c.hot);
        b->m_bEnable = c.enabled;
        b->m_bPressed = c.pressed;
        b->m_bHot = c.hot;
        EXPECT_EQ(b->FrameIndex(), c.frame);
        const auto dib = Paint(b);
        // Left aligned and centred vertically: (10, 15) .. (40, 35).
        EXPECT_EQ(dib->At(10, 15), kFrames[c.frame]);
        EXPECT_EQ(dib->At(39, 34), kFrames[c.frame]);
        EXPECT_EQ(dib->At(40, 25), kPaper);
        EXPECT_EQ(dib->At(20, 14), kPaper) << "no background";
    }
}

TEST_F(ToolBarButtonTest, TheAlignmentsPlaceTheFrame) {
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        POINT at;
    } cases[] = {
        {L"AlignLeft", L"AlignTop", {10, 10}},      {L"AlignCenter", L"AlignVCenter", {25, 15}},
        {L"AlignRight", L"AlignBottom", {40, 20}},  {L"AlignCenter", L"AlignTop", {25, 10}},
    };
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        Set(b, L"ButtonImageAlignX", Bstr(c.x));
        Set(b, L"ButtonImageAlignY", Bstr(c.y));
        const RECT frame = b->FrameRect();
        EXPECT_EQ(frame.left, c.at.x);
        EXPECT_EQ(frame.top, c.at.y);
        const auto dib = Paint(b);
        EXPECT_EQ(dib->At(c.at.x, c.at.y), kFrames[0]);
        EXPECT_EQ(dib->At(c.at.x + 29, c.at.y + 19), kFrames[0]);
        EXPECT_EQ(dib->At(c.at.x - 1, c.at.y), kPaper);
        EXPECT_EQ(dib->At(c.at.x + 30, c.at.y + 19), kPaper);
    }
}

TEST_F(ToolBarButtonTest, AutoSizeFitsAButtonWithoutTextToOneFrame) {
    testsupport::SolidImage wide(L"toolbar_wide", 32, 32, std::vector<COLORREF>(4, RGB(1, 2, 3)));
    T* b = MakeAt(RECT{5, 6, 65, 46});
    ASSERT_NE(b, nullptr);
    b->m_bAutoSize = TRUE;
    Set(b, L"Image", Bstr(wide.Path()));
    EXPECT_EQ(b->m_rcComponent.left, 5);
    EXPECT_EQ(b->m_rcComponent.top, 6);
    EXPECT_EQ(b->m_rcComponent.right, 37);
    EXPECT_EQ(b->m_rcComponent.bottom, 46);
    // Without auto-size the rectangle stays.
    T* fixed = MakeAt(RECT{5, 6, 65, 46});
    ASSERT_NE(fixed, nullptr);
    Set(fixed, L"Image", Bstr(wide.Path()));
    EXPECT_EQ(fixed->m_rcComponent.right, 65);
}

TEST_F(ToolBarButtonTest, TheHighlightIsDrawnWithRoundedCorners) {
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    Set(b, L"Image", Bstr(L""));
    ASSERT_EQ(Props(b)->SetProperty2_GlobalPropID(337, I4(0)), S_OK);  // on at once, no blinking
    ASSERT_EQ(Props(b)->SetProperty2_GlobalPropID(226, UI4(RGB(250, 0, 250))), S_OK);
    EXPECT_EQ(Paint(b)->At(40, 25), kPaper);
    ASSERT_EQ(Props(b)->SetProperty2_GlobalPropID(220, I4(1)), S_OK);
    ASSERT_TRUE(b->IsHighlightShown());
    const auto dib = Paint(b);
    EXPECT_EQ(dib->At(40, 25), RGB(250, 0, 250));
    EXPECT_EQ(dib->At(10, 10), kPaper) << "a rounded corner";
}

TEST_F(ToolBarButtonTest, AClickInsideSendsTheHostItsCommand) {
    struct Case {
        const char* what;
        bool press;
        POINT down, up;
        size_t commands;
    } cases[] = {
        {"press and release inside", true, inside_, inside_, 1},
        {"release outside", true, inside_, outside_, 0},
        {"press outside", true, outside_, inside_, 0},
        {"release without a press", false, inside_, inside_, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T* b = NewButton();
        ASSERT_NE(b, nullptr);
        const MessageSpy commands(host(), WM_COMMAND);
        if (c.press) Send(b, WM_LBUTTONDOWN, c.down);
        EXPECT_EQ(b->IsPressed(), c.press && PtInRect(&kRect, c.down));
        ValidateRect(host(), nullptr);
        Send(b, WM_LBUTTONUP, c.up);
        EXPECT_FALSE(b->IsPressed());
        EXPECT_EQ(HostNeedsPaint(), b->IsPressed() || (c.press && PtInRect(&kRect, c.down))) << "redrawn";
        ASSERT_EQ(commands.Calls().size(), c.commands);
        if (c.commands) {
            EXPECT_EQ(commands.Calls()[0].wParam, WPARAM(0x0077));
            EXPECT_EQ(commands.Calls()[0].lParam, 0);
        }
        Destroy(b);
    }
}

TEST_F(ToolBarButtonTest, AHostThatDestroysTheButtonWhileHandlingTheCommandIsSafe) {
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    Take(b);
    int seen = 0;
    const MessageSpy commands(host(), WM_COMMAND, 0, [&](WPARAM, LPARAM) {
        ++seen;
        b->DestroyComponent();
        b->Release();
    });
    Send(b, WM_LBUTTONDOWN, inside_);
    Send(b, WM_LBUTTONUP, inside_);
    EXPECT_EQ(seen, 1);
}

TEST_F(ToolBarButtonTest, TheCheckStyleAndTheCheckedBitAreKeptApart) {
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    const auto state = [&] {
        Bag bag;
        EXPECT_EQ(b->Execute(T::kCmdGetState, bag), S_OK);
        EXPECT_EQ(bag.GetVT(L"state"), VT_UI4);
        return bag.GetUI4(L"state");
    };
    const auto setChecked = [&](unsigned long value) {
        Bag bag;
        bag.Set(L"state", UI4(value));
        EXPECT_EQ(b->Execute(T::kCmdSetChecked, bag), S_OK);
    };
    Set(b, L"Check", UI4(7));
    EXPECT_EQ(state(), 3u);
    setChecked(1);
    EXPECT_EQ(state(), 7u);
    _variant_t check;
    ASSERT_EQ(Props(b)->GetProperty(L"Check", &check.GetVARIANT()), S_OK);
    EXPECT_TRUE(testsupport::SameTyped(check, UI4(3)));
    EXPECT_EQ(b->FrameIndex(), 0) << "checked draws no other frame";
    setChecked(0);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(b->Execute(T::kCmdGetState, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(b->Execute(T::kCmdSetChecked, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(ToolBarButtonTest, PaintingAndTeardownLeakNoGdiObjects) {
    T* b = NewButton();
    ASSERT_NE(b, nullptr);
    b->m_strCaption = L"Tool";
    ASSERT_EQ(Props(b)->SetProperty2_GlobalPropID(337, I4(0)), S_OK);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            b->m_bHot = (i / 100) % 2;
            Props(b)->SetProperty2_GlobalPropID(220, I4((i / 100) % 3 == 0));
        }
        Paint(b);
    }
    for (int i = 0; i < 100; ++i) {
        T* other = NewButton();
        ASSERT_NE(other, nullptr);
        Destroy(other);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
