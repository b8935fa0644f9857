#include "core/sound.h"

#include <windows.h>
#include <mmsystem.h>

namespace core {

namespace {

// The system's sndPlaySoundW, from winmm.dll loaded at the first sound:
// the library does not tie the multimedia system to every process that
// loads it. Null when it cannot be had (nothing then plays).
using SndPlaySound = BOOL(WINAPI*)(LPCWSTR, UINT);
SndPlaySound SystemSndPlaySound() noexcept {
    static const SndPlaySound play = []() noexcept -> SndPlaySound {
        const HMODULE winmm = ::LoadLibraryW(L"winmm.dll");
        return winmm ? reinterpret_cast<SndPlaySound>(
                           reinterpret_cast<void*>(::GetProcAddress(winmm, "sndPlaySoundW")))
                     : nullptr;
    }();
    return play;
}

void SystemStop() noexcept {
    if (const SndPlaySound play = SystemSndPlaySound()) play(nullptr, SND_ASYNC | SND_NODEFAULT);
}
void SystemPlay(const wchar_t* path) noexcept {
    if (!path || !*path) return;
    if (const SndPlaySound play = SystemSndPlaySound()) play(path, SND_ASYNC | SND_NODEFAULT);
}

SoundBackend& Current() noexcept {
    static SoundBackend backend{&SystemStop, &SystemPlay};
    return backend;
}

}  // namespace

void StopSound() noexcept { Current().stop(); }

void PlaySoundFile(const wchar_t* path) noexcept { Current().play(path); }

SoundBackend SetSoundBackend(SoundBackend backend) noexcept {
    const SoundBackend previous = Current();
    Current() = SoundBackend{backend.stop ? backend.stop : &SystemStop, backend.play ? backend.play : &SystemPlay};
    return previous;
}

}  // namespace core
