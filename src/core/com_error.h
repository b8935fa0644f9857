// kt::ComErrEx: the library's exception for a failed HRESULT that is checked
// explicitly (ThrowIfFailed). It is a _com_error, so every entry guard maps
// it to its HRESULT, and it carries the return addresses of the frames that
// led to the failure, innermost first.
#pragma once

#include <comdef.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kt {

class ComErrEx : public _com_error {
public:
    static constexpr size_t kMaxFrames = 256;

    // The HRESULT, no error info, and the captured stack.
    explicit ComErrEx(HRESULT hr);
    ComErrEx(const ComErrEx& other) = default;
    ComErrEx& operator=(const ComErrEx& other) = default;
    ~ComErrEx() override = default;

    // Return addresses, innermost first (1 to kMaxFrames of them): the first
    // is the return into the constructor.
    const std::vector<const void*>& Frames() const noexcept { return frames_; }

    // Records the calling frames again, replacing the list.
    void CaptureStack();

private:
    std::vector<const void*> frames_;
};

// Answers `hr` when it is not negative; otherwise throws ComErrEx(hr).
HRESULT ThrowIfFailed(HRESULT hr);

}  // namespace kt

namespace core {

// Addresses [low, high) of a thread's stack.
struct StackRange {
    uintptr_t low;
    uintptr_t high;
};

// The calling thread's stack, from its thread information block.
StackRange CurrentThreadStack() noexcept;

// Follows the saved-frame-pointer chain from `frame`, storing each frame's
// return address in `out` (at most `max`). It reads only inside `range`:
// it stops at a frame that is null, misaligned, outside the range or not
// above the previous one, and at a null return address. Answers the count.
size_t WalkFrameChain(const void* frame, StackRange range, const void** out, size_t max) noexcept;

}  // namespace core
