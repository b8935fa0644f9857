// The shared image animator: makes multi-frame images (animated GIFs) move.
//
// One record per registered image keeps the frame shown and the time left
// until the next frame. A timer-queue timer advances every record every
// 30 ms on a pool thread under the animator's critical section and queues
// the listeners of the images whose frame changed; one WM_USER+90 to the
// animator's message-only window then tells them, on the thread that made
// the first registration and outside the lock, that their frame changed.
//
// A frame lasts 10 ms per unit of its entry in the image's frame-delay
// property (hundredths of a second), at least 100 ms; the time by which a
// tick came early or late carries over into the next frame. Frames without
// an entry last 100 ms; an image without a delay table advances on every
// tick.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <vector>

namespace richedit {

// Told on the user-interface thread that the image it listens to shows
// another frame. The result is ignored.
MIDL_INTERFACE("7AE3ECD8-4E9D-43EA-87C8-502024859473")
IFrameChangedHandler : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE OnFrameChanged() = 0;
};

}  // namespace richedit

__CRT_UUID_DECL(richedit::IFrameChangedHandler, 0x7AE3ECD8, 0x4E9D, 0x43EA, 0x87, 0xC8, 0x50, 0x20, 0x24, 0x85,
                0x94, 0x73)

namespace richedit {

extern const IID IID_IFrameChangedHandler;

class CImageAnimator {
public:
    // kTimer: the first registration starts the 30 ms timer. kManual: no
    // timer; the owner calls OnTimerTick itself (the window is still made,
    // so ticks post WM_USER+90 as usual).
    enum class TickSource { kTimer, kManual };

    static constexpr UINT kFrameChangedMessage = WM_USER + 90;
    static constexpr int kTickMs = 30;
    static constexpr int kMinFrameMs = 100;

    explicit CImageAnimator(TickSource source = TickSource::kTimer);
    // Destroys the window, deletes the timer and waits for a tick that is
    // running (unless the process is terminating), then frees the records.
    ~CImageAnimator();
    CImageAnimator(const CImageAnimator&) = delete;
    CImageAnimator& operator=(const CImageAnimator&) = delete;

    // The library's one animator.
    static CImageAnimator& Shared();
    // Called from DllMain's process detach at process termination: the pool
    // threads are gone, so the unload must not wait for a tick.
    static void NoteProcessTermination() noexcept;

    // True when the image's first frame dimension has more than one frame.
    static bool IsAnimated(Gdiplus::Image* image);

    // Adds a listener (null is kept but never called). A listener joining an
    // image that is past frame 0 is told at once.
    void Register(Gdiplus::Image* image, IFrameChangedHandler* listener);
    // Removes every entry naming the listener (same pointer or same
    // IUnknown); the last one erases the image's record.
    void Unregister(Gdiplus::Image* image, IFrameChangedHandler* listener);
    // Selects the record's current frame (frame 0 for an unregistered image).
    Gdiplus::Status SelectCurrentFrame(Gdiplus::Image* image);

    // One tick: the timer callback's work, callable directly.
    void OnTimerTick();
    // Tells every queued listener (WM_USER+90).
    void DispatchFrameChanged();

    // How long a frame lasts by the delay table (hundredths of a second by
    // frame): 10 ms per unit, at least 100 ms, 100 ms for a frame past the
    // table's end; 0 without a table (the image then advances every tick).
    static int FrameDelayMs(const std::vector<UINT>& delays, UINT frame) noexcept;

    // Observations (each under the lock).
    std::size_t RecordCount() const;
    std::size_t ListenerCount(Gdiplus::Image* image) const;
    // -1 for an image without a record.
    int CurrentFrame(Gdiplus::Image* image) const;
    int Remaining(Gdiplus::Image* image) const;
    std::size_t PendingCount() const;
    HWND Window() const;
    bool HasTimer() const;

private:
    struct Listener {
        IFrameChangedHandler* handler = nullptr;  // one reference, or null
        IUnknown* identity = nullptr;             // borrowed: alive while handler is held
    };
    struct Record {
        UINT frames = 0;
        UINT current = 0;
        int remaining = 0;
        std::vector<UINT> delays;  // hundredths of a second, by frame; may be shorter than frames
        std::vector<Listener> listeners;
        void AddFrameDelay() noexcept;
    };

    class Lock {
    public:
        Lock() noexcept { ::InitializeCriticalSectionAndSpinCount(&cs_, 0); }
        ~Lock() { ::DeleteCriticalSection(&cs_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        void Enter() noexcept { ::EnterCriticalSection(&cs_); }
        void Leave() noexcept { ::LeaveCriticalSection(&cs_); }

    private:
        CRITICAL_SECTION cs_;
    };
    class Hold {
    public:
        explicit Hold(Lock& lock) noexcept : lock_(lock) { lock_.Enter(); }
        ~Hold() { lock_.Leave(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Lock& lock_;
    };

    static Record ReadRecord(Gdiplus::Image* image);
    static Listener MakeListener(IFrameChangedHandler* handler);
    static void ReleaseAll(std::vector<Listener>& list) noexcept;
    static void CALLBACK TimerCallback(PVOID parameter, BOOLEAN fired);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void EnsureWindowAndTimer();

    const TickSource source_;
    HWND window_ = nullptr;
    std::map<Gdiplus::Image*, Record> records_;
    std::vector<Listener> pending_;
    HANDLE timer_ = nullptr;
    bool timerTried_ = false;
    mutable Lock lock_;

    static std::atomic<bool> terminating_;
};

}  // namespace richedit
