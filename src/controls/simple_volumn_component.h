// The volume bar: a windowless level display. Its background image has two
// halves: the left half is the empty bar, stretched over the component; the
// right half is drawn over the filled share, the share of the position
// between the lower and the upper bound (commands 421 and 422), never
// beyond the bar.
// Registered as "SimpleVolumn"; a windowless component.
#pragma once

#include <windows.h>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/windowless_component_impl.h"

class CSimpleVolumnComponent : public CWindowlessComponentImpl<CSimpleVolumnComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(40000);

    enum VolumeCommand : long {
        kCmdSetPos = 421,    // "Pos": taken when within the bounds
        kCmdSetRange = 422,  // "Lower", "Upper"
    };

    long GetBackgroundImage(VARIANT* out);
    // A string names the file; any other value empties the image. No redraw.
    long SetBackgroundImage(VARIANT value);
    long GetLowRange(VARIANT* out) { return core::PropGetI4(lower_, out); }
    long SetLowRange(VARIANT value) { return core::PropSetI4(lower_, value); }
    long GetHighRange(VARIANT* out) { return core::PropGetI4(upper_, out); }
    long SetHighRange(VARIANT value) { return core::PropSetI4(upper_, value); }

    long Position() const noexcept { return pos_; }
    // The filled width on a bar of width w: the position's share of the
    // bounds, within [0, w]; 0 for equal bounds.
    static int FilledWidth(long lower, long upper, long pos, int w) noexcept;

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CSimpleVolumnComponent> Commands();
    void OnDraw(WTL::CDC& dc, HRGN clip);

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdSetPos(const IXParamPtr& bag);
    HRESULT CmdSetRange(const IXParamPtr& bag);

    long lower_ = 0;
    long upper_ = 0;
    long pos_ = 0;
    CResImageObjectPtr image_;
};
