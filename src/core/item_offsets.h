// The three horizontal offsets of a menu row or item: where its render
// (check) image, its image and its text begin ("RenderLeft", "ImageLeft",
// "TextLeft", framework-wide IDs 436, 264 and 532). Each class holds them
// with its own value for an offset that was never given.
//
// Inserted between a component class and its framework base, so that the
// accessors are members of a framework component and go into its property
// map as they are:
//
//   class CItem : public core::CItemOffsetsImpl<CNoneWindowComponentBase, -1> { ... };
//
//   .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
//   .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
//   .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "core/property_values.h"

namespace core {

// The stored value that GetIntegerValue reads as "not set": the class's skin
// value applies.
constexpr long kSkinValueNotSet = static_cast<long>(0x80000000UL);

template <class TBase, long NotSet>
class CItemOffsetsImpl : public TBase {
public:
    // An offset that was never given.
    static constexpr long kOffsetNotSet = NotSet;

    using TBase::TBase;

    long GetTextLeft(VARIANT* out) { return PropGetI4(textLeft_, out); }
    long SetTextLeft(VARIANT value) { return PropSetI4(textLeft_, value); }
    long GetRenderLeft(VARIANT* out) { return PropGetI4(renderLeft_, out); }
    long SetRenderLeft(VARIANT value) { return PropSetI4(renderLeft_, value); }
    long GetImageLeft(VARIANT* out) { return PropGetI4(imageLeft_, out); }
    long SetImageLeft(VARIANT value) { return PropSetI4(imageLeft_, value); }

    // The stored offsets (kOffsetNotSet while not given).
    long TextLeft() const noexcept { return textLeft_; }
    long RenderLeft() const noexcept { return renderLeft_; }
    long ImageLeft() const noexcept { return imageLeft_; }
    // Stores all three at once (a skin reset taking the class's values).
    void ResetOffsets(long textLeft, long renderLeft, long imageLeft) noexcept {
        textLeft_ = textLeft;
        renderLeft_ = renderLeft;
        imageLeft_ = imageLeft;
    }

private:
    long textLeft_ = NotSet;
    long renderLeft_ = NotSet;
    long imageLeft_ = NotSet;
};

}  // namespace core
