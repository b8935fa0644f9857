// The properties of the highlight mix-in (CUIComponentHighlight) on a
// component that mixes it in: the ten framework-wide IDs, each served by
// the mix-in's own accessors.
//
//   core::AddHighlightProperties<CToolBarButton>(builder);
#pragma once

#include "core/property_map_builder.h"
#include "vuruzo/highlight.h"

namespace core {

template <class C>
PropertyMapBuilder& AddHighlightProperties(PropertyMapBuilder& builder) {
    return builder.ById<C>(220, &C::OnGetHighlight, &C::OnSetHighlight)
        .template ById<C>(224, &C::OnGetHighlightElapse, &C::OnSetHighlightElapse)
        .template ById<C>(337, &C::OnGetMaxHighlightCount, &C::OnSetMaxHighlightCount)
        .template ById<C>(226, &C::OnGetHighlightColor1, &C::OnSetHighlightColor1)
        .template ById<C>(227, &C::OnGetHighlightColor2, &C::OnSetHighlightColor2)
        .template ById<C>(228, &C::OnGetHighlightGradient, &C::OnSetHighlightGradient)
        .template ById<C>(229, &C::OnGetHighlightGradientAngle, &C::OnSetHighlightGradientAngle)
        .template ById<C>(230, &C::OnGetHighlightHollow, &C::OnSetHighlightHollow)
        .template ById<C>(231, &C::OnGetHighlightMargin, &C::OnSetHighlightMargin)
        .template ById<C>(614, &C::OnGetAutoCancelHighlight, &C::OnSetAutoCancelHighlight);
}

}  // namespace core
