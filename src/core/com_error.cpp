#include "core/com_error.h"

#include <windows.h>

namespace core {

StackRange CurrentThreadStack() noexcept {
    // The thread information block at fs:0 holds StackBase at offset 4 and
    // StackLimit (the lowest committed address) at offset 8.
    uintptr_t base = 0;
    uintptr_t limit = 0;
    __asm__("movl %%fs:4, %0" : "=r"(base));
    __asm__("movl %%fs:8, %0" : "=r"(limit));
    return {limit, base};
}

size_t WalkFrameChain(const void* frame, StackRange range, const void** out, size_t max) noexcept {
    // A frame holds the caller's frame pointer, then the return address.
    constexpr uintptr_t kFrameSize = 2 * sizeof(void*);
    size_t count = 0;
    uintptr_t current = reinterpret_cast<uintptr_t>(frame);
    while (count < max) {
        if (current == 0 || current % sizeof(void*) != 0) break;
        if (current < range.low || range.high < kFrameSize || current > range.high - kFrameSize) break;
        const void* const* slots = reinterpret_cast<const void* const*>(current);
        const void* returnAddress = slots[1];
        if (!returnAddress) break;
        out[count++] = returnAddress;
        const uintptr_t next = reinterpret_cast<uintptr_t>(slots[0]);
        if (next <= current) break;  // callers' frames lie above
        current = next;
    }
    return count;
}

}  // namespace core

namespace kt {

ComErrEx::ComErrEx(HRESULT hr) : _com_error(hr, nullptr, false) {
    frames_.reserve(32);
    CaptureStack();
}

__attribute__((noinline)) void ComErrEx::CaptureStack() {
    const void* frames[kMaxFrames];
    const size_t n = core::WalkFrameChain(__builtin_frame_address(0), core::CurrentThreadStack(), frames, kMaxFrames);
    frames_.assign(frames, frames + n);
}

HRESULT ThrowIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw ComErrEx(hr);
    return hr;
}

}  // namespace kt
