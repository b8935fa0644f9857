/*
 * Runs the sound and the window shake synchronously when the action property is written. SetAction
 * is the entry: it plays the sound first, then Shake asks PlanShake for the step count and the
 * pause and moves the host around its starting place.
 */
#include "notify/shake_component.h"

#include <shlwapi.h>

#include "core/property_map_builder.h"
#include "core/sound.h"

IMPLEMENT_UI_COMPONENT_CLASS(CShakeComponent, L"Shake");

void CShakeComponent::BuildPropertyMap() {
    using C = CShakeComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(518, L"SwingX", &C::GetSwingX, &C::SetSwingX)
        .Named(519, L"SwingY", &C::GetSwingY, &C::SetSwingY)
        .Named(196, L"Frequency", &C::GetFrequency, &C::SetFrequency)
        .Named(108, L"DampX", &C::GetDampX, &C::SetDampX)
        .Named(109, L"DampY", &C::GetDampY, &C::SetDampY)
        .Named(467, L"ShakeStyleX", &C::GetShakeStyleX, &C::SetShakeStyleX)
        .Named(468, L"ShakeStyleY", &C::GetShakeStyleY, &C::SetShakeStyleY)
        .Named(469, L"ShakeTime", &C::GetShakeTime, &C::SetShakeTime)
        .Named(155, L"EnableShake", &C::GetEnableShake, &C::SetEnableShake)
        .Named(156, L"EnableSound", &C::GetEnableSound, &C::SetEnableSound)
        .Named(494, L"Sound", &C::GetSound, &C::SetSound)
        .Named<C>(6, L"Action", nullptr, &C::SetAction)
        .FinishWindowless();
}

long CShakeComponent::SetAction(VARIANT value) {
    if (V_I2(&value) == 0) return S_OK;
    if (enableSound_) PlayShakeSound();
    if (enableShake_) Shake();
    return S_OK;
}

CShakeComponent::ShakePlan CShakeComponent::PlanShake(long shakeTime, long frequency) noexcept {
    const long f = frequency < kMinimumFrequency ? kMinimumFrequency : frequency;
    // The defaults of 1000 ms and frequency 10 give 10 steps of 100 ms. A time of zero or less
    // gives no positive step count, so the loop in Shake does not run.
    return ShakePlan{static_cast<std::int64_t>(shakeTime) * f / 1000, static_cast<DWORD>(1000 / f)};
}

void CShakeComponent::PlayShakeSound() {
    // Comes before the checks, so a sound already playing stops even when the new file does not
    // exist.
    core::StopSound();
    if (enableSound_ && !sound_.empty() && ::PathFileExistsW(sound_.c_str())) core::PlaySoundFile(sound_.c_str());
}

void CShakeComponent::Shake() {
    const HWND host = GetHostWindow();
    // Restored before the position is read, because a minimised window does not report its normal
    // place.
    if (::GetWindowLongW(host, GWL_STYLE) & WS_MINIMIZE) ::ShowWindow(host, SW_SHOWNORMAL);
    if (m_pRefComponent) m_pRefComponent->Execute(kCmdShakeStarts, nullptr);
    RECT origin{};
    ::GetWindowRect(host, &origin);
    const ShakePlan plan = PlanShake(shakeTime_, frequency_);
    for (std::int64_t i = 0; i < plan.steps; ++i) {
        // Each move starts from the origin, so offsets do not add up: with a swing of 2, a window
        // at x 100 goes to 98, 102, 98 and ends at 100.
        RECT moved = origin;
        if (i % 2 == 0)
            ::OffsetRect(&moved, -swingX_, -swingY_);
        else
            ::OffsetRect(&moved, swingX_, swingY_);
        ::SetWindowPos(host, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::UpdateWindow(host);
        ::Sleep(plan.delay);
    }
    ::SetWindowPos(host, nullptr, origin.left, origin.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::UpdateWindow(host);
}
