// The shake effect: an invisible windowless component that gives its host
// window a nudge. Writing "Action" TRUE stops any sound, plays the "Sound"
// file (when sound is enabled and the file exists), restores a minimised
// host, sends command 38 to the component it serves, then moves the host
// window by -swing and +swing alternately "Frequency" times a second for
// "ShakeTime" milliseconds and puts it back. All of it happens inside the
// setter, which blocks the calling thread meanwhile.
// Registered as "Shake"; a windowless component of virtual geometry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/component_class.h"
#include "core/property_values.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/component.h"

class CShakeComponent : public CWindowlessComponentImpl<CShakeComponent, CVirtualNoneWindowComponentBase> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(23000);

    // The command the served component hears before the shake (no bag).
    static constexpr long kCmdShakeStarts = 38;
    static constexpr long kMinimumFrequency = 5;

    long GetSwingX(VARIANT* out) { return core::PropGetI4(swingX_, out); }
    long SetSwingX(VARIANT value) { return core::PropSetI4(swingX_, value); }
    long GetSwingY(VARIANT* out) { return core::PropGetI4(swingY_, out); }
    long SetSwingY(VARIANT value) { return core::PropSetI4(swingY_, value); }
    long GetFrequency(VARIANT* out) { return core::PropGetI4(frequency_, out); }
    long SetFrequency(VARIANT value) { return core::PropSetI4(frequency_, value); }
    long GetDampX(VARIANT* out) { return core::PropGetBool(dampX_, out); }
    long SetDampX(VARIANT value) { return core::PropSetBool(dampX_, value); }
    long GetDampY(VARIANT* out) { return core::PropGetBool(dampY_, out); }
    long SetDampY(VARIANT value) { return core::PropSetBool(dampY_, value); }
    // The shake styles are names of value tables that hold no names: every
    // name answers E_FAIL and the value stays 0.
    long GetShakeStyleX(VARIANT* out) { return core::PropGetNamed(kShakeStyles, shakeStyleX_, out); }
    long SetShakeStyleX(VARIANT value) { return core::PropSetNamed(kShakeStyles, shakeStyleX_, value); }
    long GetShakeStyleY(VARIANT* out) { return core::PropGetNamed(kShakeStyles, shakeStyleY_, out); }
    long SetShakeStyleY(VARIANT value) { return core::PropSetNamed(kShakeStyles, shakeStyleY_, value); }
    long GetShakeTime(VARIANT* out) { return core::PropGetI4(shakeTime_, out); }
    long SetShakeTime(VARIANT value) { return core::PropSetI4(shakeTime_, value); }
    long GetEnableShake(VARIANT* out) { return core::PropGetBool(enableShake_, out); }
    long SetEnableShake(VARIANT value) { return core::PropSetBool(enableShake_, value); }
    long GetEnableSound(VARIANT* out) { return core::PropGetBool(enableSound_, out); }
    long SetEnableSound(VARIANT value) { return core::PropSetBool(enableSound_, value); }
    long GetSound(VARIANT* out) { return core::PropGetString(sound_, out); }
    long SetSound(VARIANT value) { return core::PropSetString(sound_, value); }
    // Write-only: a value whose low 16 bits are not zero runs the effect.
    long SetAction(VARIANT value);

    // How a shake runs: the number of moves and the pause after each.
    struct ShakePlan {
        std::int64_t steps;
        DWORD delay;  // ms
    };
    // Frequencies below 5 count as 5; steps = time x frequency / 1000
    // (computed in 64 bits: the product of two 32-bit settings overflows
    // 32 bits), delay = 1000 / frequency.
    static ShakePlan PlanShake(long shakeTime, long frequency) noexcept;

    // --- Operations -------------------------------------------------------------
    // Stops any sound, then plays the sound file when sound is enabled and
    // the file exists.
    void PlayShakeSound();
    // Shakes the host window and puts it back where it was.
    void Shake();

private:
    // --- Implementation ---------------------------------------------------------
    // The shake styles' value table: no names, only the end marker.
    static constexpr UIPropertyValueName kShakeStyles[] = {{0, nullptr}};

    bool dampX_ = true;
    bool dampY_ = true;
    bool enableSound_ = true;
    bool enableShake_ = true;
    long swingX_ = 2;
    long swingY_ = 2;
    long frequency_ = 10;
    long shakeStyleX_ = 0;
    long shakeStyleY_ = 0;
    long shakeTime_ = 1000;
    std::wstring sound_;
};
