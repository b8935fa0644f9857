#include "core/sound.h"

#include <windows.h>
#include <mmsystem.h>

namespace core {

namespace {

void SystemStop() noexcept { ::sndPlaySoundW(nullptr, SND_ASYNC | SND_NODEFAULT); }
void SystemPlay(const wchar_t* path) noexcept {
    if (path && *path) ::sndPlaySoundW(path, SND_ASYNC | SND_NODEFAULT);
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
