// Sound playback, the one seam the library plays sounds through: by default
// the system's sndPlaySoundW, asynchronous and without the default sound;
// tests install a recorder in its place.
#pragma once

namespace core {

// What plays and stops sounds.
struct SoundBackend {
    void (*stop)() noexcept;                   // stops any sound that is playing
    void (*play)(const wchar_t* path) noexcept;  // plays a .wav file in the background
};

// Stops any sound that is playing.
void StopSound() noexcept;
// Plays the file in the background; a file that cannot be played plays nothing.
void PlaySoundFile(const wchar_t* path) noexcept;
// Installs a backend (null members: the system's); answers the previous one.
SoundBackend SetSoundBackend(SoundBackend backend) noexcept;

}  // namespace core
