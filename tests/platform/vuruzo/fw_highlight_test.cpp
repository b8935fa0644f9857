// The highlight mix-in: its properties through a component's map, the
// blinking on the host's timer, and what it draws.
#include "vuruzo/Vuruzo.h"

#include <gdiplus.h>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_window.h"

namespace {

// Fixes the type at VT_I4. A COLORREF is unsigned, so handing RGB() straight to _variant_t would
// pick the overload that makes a VT_UI4.
_variant_t Int(long n) { return _variant_t(n); }

// The mix-in alone, on a given host window, counting repaints.
class Effect : public CUIComponentHighlight {
public:
    // The drawing test passes no window; it sets the blink count to 0 first, so the effect needs
    // no timer there.
    explicit Effect(HWND host = nullptr) : host_(host) {}
    HWND GetHostWindow() override { return host_; }
    void InvalidateHost(BOOL) override { ++repaints; }
    int repaints = 0;

private:
    HWND host_;
};

// A windowless item with the mix-in as its second base, its properties
// added by ID with the handlers cast through the item's class.
class Item : public CNoneWindowComponentBase, public CUIComponentHighlight {
public:
    // Built once, on the first call, by the lambda that initialises the static. Every Item then
    // shares the one map, which stays allocated until the process ends.
    static CUIComponentPropertyMap2* Map() {
        static CUIComponentPropertyMap2* map = [] {
            // The handlers are members of the second base. Storing them as members of Item first
            // takes in that base's offset, and it gives static_cast a related class to convert
            // from. The converted pointers are valid only when called on an object that really is
            // an Item.
            auto* m = new CUIComponentPropertyMap2();
            using G = long (Item::*)(VARIANT*);
            using S = long (Item::*)(VARIANT);
            struct Pair {
                long id;
                G get;
                S set;
            };
            const Pair pairs[] = {
                {220, &CUIComponentHighlight::OnGetHighlight, &CUIComponentHighlight::OnSetHighlight},
                {337, &CUIComponentHighlight::OnGetMaxHighlightCount, &CUIComponentHighlight::OnSetMaxHighlightCount},
                {226, &CUIComponentHighlight::OnGetHighlightColor1, &CUIComponentHighlight::OnSetHighlightColor1},
                {614, &CUIComponentHighlight::OnGetAutoCancelHighlight,
                 &CUIComponentHighlight::OnSetAutoCancelHighlight},
            };
            for (const Pair& p : pairs)
                m->Add(p.id, static_cast<UIPropertyGetter>(p.get), static_cast<UIPropertySetter>(p.set), false);
            m->Chain(CNoneWindowComponentBase::GetStaticPropertyMap2());
            return m;
        }();
        return map;
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return Map(); }
    HWND GetHostWindow() override { return m_hHostWnd; }
    void InvalidateHost(BOOL erase) override { Invalidate(erase); }
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        // The mix-in sees the message first. The component base gets it when the mix-in fails or
        // leaves handled false, so a tick taken by the blinking stops here. handled must not be
        // null, because it is read after a success.
        HRESULT hr = CUIComponentHighlight::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        if (SUCCEEDED(hr) && *handled) return hr;
        return CNoneWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
};

TEST(VuruzoResourceHighlight, PropertiesReachTheMixInThroughTheComponentsMap) {
    Item* item = new Item();
    item->AddRef();
    // One VARIANT serves several reads without VariantClear, since the values read into it are
    // plain longs that own nothing.
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(item->GetProperty2_GlobalPropID(337, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 3);  // blinks by default
    // The count goes to 0 before the highlight is turned on, so the highlight shows at once and
    // steadily, as the IsBlinking check below expects.
    EXPECT_EQ(item->SetProperty2_GlobalPropID(337, Int(0)), S_OK);
    EXPECT_EQ(item->SetProperty2_GlobalPropID(226, Int(RGB(1, 2, 3))), S_OK);
    EXPECT_EQ(item->SetProperty2_GlobalPropID(614, _variant_t(true)), S_OK);
    EXPECT_FALSE(item->IsHighlightShown());
    EXPECT_EQ(item->SetProperty2_GlobalPropID(220, Int(1)), S_OK);
    EXPECT_TRUE(item->IsHighlightShown());
    EXPECT_FALSE(item->IsBlinking());
    EXPECT_TRUE(item->GetAutoCancel());
    ASSERT_EQ(item->GetProperty2_GlobalPropID(226, &v), S_OK);
    EXPECT_EQ(v.lVal, static_cast<long>(RGB(1, 2, 3)));
    // Text that does not convert to a number is refused, and the check after it shows that the
    // refused value leaves the highlight on.
    EXPECT_EQ(item->SetProperty2_GlobalPropID(220, _variant_t(L"not a number")), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(item->IsHighlightShown());
    EXPECT_EQ(item->GetProperty2_GlobalPropID(220, nullptr), STG_E_INVALIDPARAMETER);
    item->SetHighlight(false);
    EXPECT_FALSE(item->IsHighlightShown());
    item->Release();
}

class VuruzoResourceHighlightTimer : public testsupport::WindowTest {
protected:
    // Delivers the host's timer messages for ms, recording the state after
    // each one the effect handled.
    std::vector<bool> Run(Effect& effect, DWORD ms) {
        std::vector<bool> states;
        const DWORD end = GetTickCount() + ms;
        while (GetTickCount() < end) {
            MSG msg;
            // The filter removes only this window's timer messages. They go straight to the
            // effect, not through the window procedure, so the test can see what the effect
            // answers to each one.
            while (PeekMessageW(&msg, host(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
                long result = -1;
                // Cleared for each message, so that a tick the effect ignores is not recorded on
                // the strength of an earlier one.
                BOOL handled = FALSE;
                effect.DispatchEvent(nullptr, msg.message, msg.hwnd, msg.wParam, msg.lParam, &result, &handled);
                if (handled) states.push_back(effect.IsHighlightShown());
            }
            testsupport::PumpPending();
            // Gives up the processor between polls; the wait is much shorter than the blink
            // intervals the tests set.
            Sleep(2);
        }
        return states;
    }
};

TEST_F(VuruzoResourceHighlightTimer, BlinksTheGivenNumberOfTimesThenStaysOn) {
    Effect effect(host());
    // Two blinks take four ticks, nominally 4 x 15 = 60 ms, so the 400 ms run below leaves ample
    // room for a coarse system timer.
    effect.OnSetHighlightElapse(Int(15));
    effect.OnSetMaxHighlightCount(Int(2));
    effect.SetHighlight(true);
    EXPECT_TRUE(effect.IsHighlightShown());
    EXPECT_TRUE(effect.IsBlinking());
    const std::vector<bool> states = Run(effect, 400);
    // The highlight is already on when the ticks begin, so one blink is an off tick and an on
    // tick. A count of 2 gives off, on, off, on, and ends in the on state.
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(effect.IsBlinking());
    EXPECT_TRUE(effect.IsHighlightShown());
    // One repaint for turning on and one for each of the four ticks make 5. More are allowed,
    // since an extra repaint does no harm.
    EXPECT_GE(effect.repaints, 5);

    // Another timer's ticks are not the effect's.
    long result = -1;
    // Starts as TRUE so that the effect has to write FALSE itself for the check to pass.
    BOOL handled = TRUE;
    EXPECT_EQ(effect.DispatchEvent(nullptr, WM_TIMER, host(), 1, 0, &result, &handled), S_OK);
    EXPECT_FALSE(handled);
    EXPECT_EQ(effect.DispatchEvent(nullptr, WM_TIMER, host(), 1, 0, nullptr, &handled), E_FAIL);
}

TEST_F(VuruzoResourceHighlightTimer, ACountOfZeroStaysOnWithoutATimerAndOffStopsBlinking) {
    Effect steady(host());
    steady.OnSetMaxHighlightCount(Int(0));
    steady.SetHighlight(true);
    EXPECT_FALSE(steady.IsBlinking());
    // An empty list means that the effect handled no tick at all during the 60 ms.
    EXPECT_TRUE(Run(steady, 60).empty());
    EXPECT_TRUE(steady.IsHighlightShown());

    Effect blinking(host());
    blinking.OnSetHighlightElapse(Int(10));
    // No count is set here, so the default of 3 applies and this call does start the blinking that
    // the next one has to stop.
    blinking.SetHighlight(true);
    blinking.SetHighlight(false);
    EXPECT_FALSE(blinking.IsBlinking());
    EXPECT_TRUE(Run(blinking, 60).empty());
    EXPECT_FALSE(blinking.IsHighlightShown());
}

// A 40 x 30 white DIB to draw into.
class Canvas {
public:
    Canvas() {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = kW;
        // A negative height makes the DIB top-down, so row 0 is the top row and At can index with
        // y * kW + x. At 32 bits a pixel the rows need no padding either.
        bi.bmiHeader.biHeight = -kH;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < kW * kH; ++i) bits_[i] = 0xFFFFFF;
    }
    ~Canvas() {
        // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected
        // into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // The DIB holds 0x00RRGGBB and a COLORREF holds 0x00BBGGRR, so the channels are taken
        // apart and put together again. For example, 0x00C80000 becomes RGB(200, 0, 0).
        const DWORD p = bits_[y * kW + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    static constexpr int kW = 40, kH = 30;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

TEST(VuruzoResourceHighlight, DrawsTheEffectAsItsPropertiesSay) {
    const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200), white = RGB(255, 255, 255);
    struct Case {
        const char* what;
        bool on, gradient, hollow;
        long margin;
        int mode;
        // (x, y, colour) probes; CLR_INVALID stands for "mostly colour 1".
        std::vector<std::tuple<int, int, COLORREF>> probes;
    };
    // With a margin of 5 the 40 x 30 box shrinks to columns 5 to 34 and rows 5 to 24, hence red at
    // (34, 24) and white at (35, 25).
    const Case cases[] = {
        {"solid", true, false, false, 0, 0, {{20, 15, red}, {0, 0, red}, {39, 29, red}}},
        {"off", false, false, false, 0, 0, {{20, 15, white}}},
        {"hollow frame", true, false, true, 0, 0, {{0, 15, red}, {39, 15, red}, {20, 0, red}, {20, 15, white}}},
        {"margin", true, false, false, 5, 0, {{2, 2, white}, {5, 5, red}, {34, 24, red}, {35, 25, white}}},
        {"rounded corners", true, false, false, 0, 1, {{0, 0, white}, {20, 15, red}, {20, 0, red}}},
        {"gradient left to right", true, true, false, 0, 0, {{0, 15, CLR_INVALID}, {39, 15, blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        Effect effect;
        effect.OnSetMaxHighlightCount(Int(0));
        effect.OnSetHighlightColor1(Int(red));
        effect.OnSetHighlightColor2(Int(blue));
        effect.OnSetHighlightGradient(_variant_t(c.gradient));
        effect.OnSetHighlightGradientAngle(Int(0));
        effect.OnSetHighlightHollow(_variant_t(c.hollow));
        effect.OnSetHighlightMargin(Int(c.margin));
        effect.SetHighlight(c.on);
        {
            // The inner block destroys the Graphics before the probes read the bitmap, so that all
            // drawing has reached the pixels.
            Gdiplus::Graphics graphics(canvas.dc());
            const RECT rc{0, 0, Canvas::kW, Canvas::kH};
            // Mode 0 goes through the overload that takes a pointer and the other modes through
            // the one that takes a reference, so both are exercised.
            if (c.mode == 0)
                effect.DrawHighlightEffect(&graphics, rc, 0);
            else
                effect.DrawHighlightEffect(graphics, rc, c.mode);
        }
        for (const auto& [x, y, colour] : c.probes) {
            const COLORREF got = canvas.At(x, y);
            // The ends of the gradient: mostly colour 1 at the start,
            // mostly colour 2 at the far end.
            if (colour == CLR_INVALID) {
                // The factor of 2 rejects an even mix: (100, 0, 100) fails, while (195, 0, 5)
                // passes. Both colours have no green, so any green would be wrong.
                EXPECT_GT(GetRValue(got), 2 * GetBValue(got)) << x << "," << y << " got " << std::hex << got;
                EXPECT_EQ(GetGValue(got), 0);
            } else if (colour == blue) {
                EXPECT_GT(GetBValue(got), 2 * GetRValue(got)) << x << "," << y << " got " << std::hex << got;
                EXPECT_EQ(GetGValue(got), 0);
            } else {
                EXPECT_EQ(got, colour) << x << "," << y << " got " << std::hex << got;
            }
        }
    }
}

}  // namespace
