// The integer settings of a framework image (CSmartImage) a component keeps,
// as properties: the frame count, then the five further settings in the
// image's member order (stretch, reserved, three-part, left and right cap),
// each converted to and read as VT_INT. A component that keeps such
// an image derives from core::CSmartImageSettings<T> and lists the group in
// its property table with the builder's ImageSettings:
//
//   class CBox : public ..., public core::CSmartImageSettings<CBox> {
//       CSmartImage selection_;
//   };
//   builder.ImageSettings<CBox, &CBox::selection_>({645, 642, 643, 644, 646, 647});
#pragma once

#include <windows.h>

#include "core/property_values.h"
#include "vuruzo/image.h"

namespace core {

// The settings in their property order.
inline constexpr int CSmartImage::*kSmartImageSettings[6] = {
    &CSmartImage::m_nFrameCount, &CSmartImage::m_nStretchCenter, &CSmartImage::m_nReserved5,
    &CSmartImage::m_nThreePart,  &CSmartImage::m_nCapLeft,       &CSmartImage::m_nCapRight};

template <class T>
class CSmartImageSettings {
public:
    // The property accessors of setting F of T's image member Image.
    template <CSmartImage T::*Image, int F>
    long GetImageSetting(VARIANT* out) {
        return PropGetInt(static_cast<T&>(*this).*Image.*kSmartImageSettings[F], out);
    }
    template <CSmartImage T::*Image, int F>
    long SetImageSetting(VARIANT value) {
        return PropSetInt(static_cast<T&>(*this).*Image.*kSmartImageSettings[F], value);
    }
};

}  // namespace core
