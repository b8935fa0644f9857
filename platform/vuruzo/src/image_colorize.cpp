// The colorize tint and its sinks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/entry_guard.h"
#include "vuruzo/colorize.h"

namespace {

// CLR_NONE means tinting is off; other values are plain RGB, since UISetColorizeTint strips the
// top byte.
COLORREF g_tint = CLR_NONE;

// Never destroyed: sinks may unregister during process exit.
std::vector<IUIColorizeSink*>& Sinks() {
    static auto* sinks = new std::vector<IUIColorizeSink*>();
    return *sinks;
}

struct Hsl {
    double h, s, l;  // h in [0, 6), s and l in [0, 1]
};

// Converts 8-bit channels to hue, saturation and lightness. Greys, including black and white,
// return early with hue and saturation 0, which also avoids dividing by zero.
Hsl ToHsl(int r8, int g8, int b8) {
    const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsl out{0, 0, (mx + mn) / 2};
    const double d = mx - mn;
    if (d <= 0) return out;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The strongest channel picks the third of the colour circle: red near 0, green near 2, blue
    // near 4. Adding 6 keeps reds that lean to blue from going negative: (255, 0, 128) gives about
    // 5.5.
    if (mx == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    return out;
}

// Value of one channel between the low level p and the high level q, by its position on the
// circle. Callers shift the hue by at most 2 either way, so wrapping once is enough.
double HueChannel(double p, double q, double t) {
    if (t < 0) t += 6;
    if (t >= 6) t -= 6;
    if (t < 1) return p + (q - p) * t;
    if (t < 3) return q;
    if (t < 4) return p + (q - p) * (4 - t);
    return p;
}

// Rounds to the nearest byte and clamps, so small floating-point overshoots cannot wrap.
int ToByte(double v) {
    const long n = std::lround(v * 255.0);
    return static_cast<int>(std::min(255L, std::max(0L, n)));
}

// The tint's hue, the mean of both saturations, the colour's own lightness.
void Tint(int& r, int& g, int& b) {
    const Hsl tint = ToHsl(GetRValue(g_tint), GetGValue(g_tint), GetBValue(g_tint));
    const Hsl c = ToHsl(r, g, b);
    // A pure blue tint (hue 4, saturation 1) on grey 100 gives saturation 0.5, q = 150/255 and p =
    // 50/255, hence (50, 50, 150). Black and white keep their colour, because their lightness
    // makes p and q equal.
    const double s = (c.s + tint.s) / 2, l = c.l;
    // Reached only when both the tint and the colour are grey.
    if (s <= 0) {
        r = g = b = ToByte(l);
        return;
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    r = ToByte(HueChannel(p, q, tint.h + 2));
    g = ToByte(HueChannel(p, q, tint.h));
    b = ToByte(HueChannel(p, q, tint.h - 2));
}

}  // namespace

COLORREF UIColorize(COLORREF colour) {
    // Special values such as CLR_DEFAULT, and those with a non-zero top byte, are not plain RGB
    // colours and pass through unchanged.
    if (g_tint == CLR_NONE || colour == CLR_NONE || colour == CLR_DEFAULT || (colour >> 24) != 0) return colour;
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    Tint(r, g, b);
    return RGB(r, g, b);
}

DWORD UIColorizeArgb(DWORD argb) {
    if (g_tint == CLR_NONE) return argb;
    // ARGB pixels hold red in the higher byte, the reverse of COLORREF, so the channels are taken
    // apart by hand. Alpha is put back unchanged.
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    Tint(r, g, b);
    return (argb & 0xFF000000u) | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) |
           static_cast<DWORD>(b);
}

COLORREF UIGetColorizeTint() { return g_tint; }

HRESULT UISetColorizeTint(COLORREF tint) {
    return platform::GuardEntry("UISetColorizeTint", [&]() -> HRESULT {
        // CLR_NONE is exempt from the mask, which would turn "off" into white.
        if (tint != CLR_NONE) tint &= 0x00FFFFFF;
        if (tint == g_tint) return S_FALSE;
        // Stored before the sinks are told, so they already see the new tint when they recolour.
        g_tint = tint;
        UIFireColorizeSinks();
        return S_OK;
    });
}

// Only the pointer is kept and no reference is taken, so a sink must unregister before it is
// destroyed. A second registration returns S_FALSE, and the sink is still told once per change.
HRESULT UIRegisterColorizeSink(IUIColorizeSink* sink) {
    if (!sink) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("UIRegisterColorizeSink", [&]() -> HRESULT {
        auto& sinks = Sinks();
        if (std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) return S_FALSE;
        sinks.push_back(sink);
        return S_OK;
    });
}

HRESULT UIUnregisterColorizeSink(IUIColorizeSink* sink) {
    if (!sink) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("UIUnregisterColorizeSink", [&]() -> HRESULT {
        auto& sinks = Sinks();
        auto it = std::find(sinks.begin(), sinks.end(), sink);
        if (it == sinks.end()) return S_FALSE;
        sinks.erase(it);
        return S_OK;
    });
}

void UIFireColorizeSinks() {
    platform::GuardCallback<int>("UIFireColorizeSinks", 0, [] {
        // A sink may unregister itself or another one while it is told: tell
        // each of the sinks registered now that is still registered.
        const std::vector<IUIColorizeSink*> snapshot = Sinks();
        for (IUIColorizeSink* sink : snapshot) {
            // The list is fetched again for each sink, and only addresses are compared, so a sink
            // that was removed and destroyed meanwhile is never touched. Sinks added during the
            // round wait for the next one.
            const auto& now = Sinks();
            if (std::find(now.begin(), now.end(), sink) == now.end()) continue;
            // The result is ignored, so a sink that returns an error does not keep the later ones
            // from being told.
            platform::GuardEntry("IUIColorizeSink::OnColorize", [&] { return sink->OnColorize(); });
        }
        return 0;
    });
}
