/*
 * Moves multi-frame GDI+ images forward and tells their listeners when another frame is due.
 * Registration reads frame count and delays into a record, then sees to a message-only window and
 * a timer. A tick works on the records alone: it queues listeners with a reference of their own
 * and posts a message, upon which the window procedure swaps the queue out and calls them.
 * Records, queue, window and timer handle are shared between threads under one critical section,
 * which is left before listeners are told, so they may register or unregister from inside the
 * call.
 */
#include "richedit/image_animator.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/entry_guard.h"

namespace richedit {

namespace {

constexpr wchar_t kWindowClass[] = L"ImageAnimator";
constexpr PROPID kFrameDelayTag = 0x5100;     // PropertyTagFrameDelay
constexpr DWORD kWindowStyle = 0x56000000;    // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
constexpr ULONG kTimerFlags = 0x40;           // WT_EXECUTEINPERSISTENTIOTHREAD
// Half a tick, 15 ms: a frame with no more than this left changes now, since waiting for the next
// tick would miss its due time by more.
constexpr int kFrameThresholdMs = CImageAnimator::kTickMs / 2;

HINSTANCE ThisModule() noexcept {
    // The function's own address picks the module this code is linked into, be it DLL or program.
    // The reference count stays unchanged, so there is nothing to free.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// Frame dimensions of an image: the first one and its frame count.
UINT FirstDimensionFrames(Gdiplus::Image* image) {
    // Null, a failing call or no dimension at all gives 0, which callers treat like a still image.
    if (!image) return 0;
    const UINT count = image->GetFrameDimensionsCount();
    if (count == 0) return 0;
    std::vector<GUID> dims(count);
    if (image->GetFrameDimensionsList(dims.data(), count) != Gdiplus::Ok) return 0;
    return image->GetFrameCount(&dims[0]);
}

}  // namespace

const IID IID_IFrameChangedHandler = {0x7AE3ECD8, 0x4E9D, 0x43EA, {0x87, 0xC8, 0x50, 0x20, 0x24, 0x85, 0x94, 0x73}};

std::atomic<bool> CImageAnimator::terminating_{false};

CImageAnimator::CImageAnimator(TickSource source) : source_(source) {}

CImageAnimator::~CImageAnimator() {
    HANDLE timer = nullptr;
    HWND window = nullptr;
    {
        // Both handles are taken in one step. A tick that gets the lock afterwards finds no window
        // and queues nothing, and the WM_NCDESTROY sent by DestroyWindow finds nothing left to
        // clear. The timer must be gone before the members are, because its callback holds a bare
        // pointer to this object.
        Hold hold(lock_);
        timer = std::exchange(timer_, nullptr);
        window = std::exchange(window_, nullptr);
    }
    if (timer) {
        // Waiting outside the lock: the running tick takes it. At process
        // termination the pool thread is already gone and would never finish.
        ::DeleteTimerQueueTimer(nullptr, timer, terminating_.load() ? nullptr : INVALID_HANDLE_VALUE);
    }
    if (window && ::IsWindow(window)) ::DestroyWindow(window);
    // Fails while another animator's window still uses the class.
    ::UnregisterClassW(kWindowClass, ThisModule());
    std::vector<Listener> pending;
    std::map<Gdiplus::Image*, Record> records;
    {
        // The lists move to locals so that the final releases, which may run foreign destructors,
        // happen without the lock.
        Hold hold(lock_);
        pending.swap(pending_);
        records.swap(records_);
    }
    if (terminating_.load()) return;  // the objects' modules may be gone: leak rather than call them
    ReleaseAll(pending);
    for (auto& entry : records) ReleaseAll(entry.second.listeners);
}

CImageAnimator& CImageAnimator::Shared() {
    static CImageAnimator animator;
    return animator;
}

void CImageAnimator::NoteProcessTermination() noexcept { terminating_.store(true); }

bool CImageAnimator::IsAnimated(Gdiplus::Image* image) { return FirstDimensionFrames(image) > 1; }

int CImageAnimator::FrameDelayMs(const std::vector<UINT>& delays, UINT frame) noexcept {
    if (delays.empty()) return 0;
    if (frame >= delays.size()) return kMinFrameMs;
    // Capping at 214748364 units keeps the product at 2147483640, which still fits an int.
    const UINT hundredths = std::min<UINT>(delays[frame], 0x7FFFFFFF / 10);
    // An entry of 12 gives 120 ms; entries of 0 or 5 are raised to 100 ms.
    return std::max(static_cast<int>(hundredths) * 10, kMinFrameMs);
}

// Added, not set: the time by which a tick came early or late carries over.
void CImageAnimator::Record::AddFrameDelay() noexcept { remaining += FrameDelayMs(delays, current); }

CImageAnimator::Record CImageAnimator::ReadRecord(Gdiplus::Image* image) {
    Record record;
    record.frames = FirstDimensionFrames(image);
    if (record.frames > 1) {
        // The size covers the PropertyItem and the data behind it, so one buffer takes both, and
        // item->value then points into that buffer. Size 0 means the image has no such property.
        const UINT size = image->GetPropertyItemSize(kFrameDelayTag);
        if (size >= sizeof(Gdiplus::PropertyItem)) {
            std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
            auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.get());
            if (image->GetPropertyItem(kFrameDelayTag, size, item) == Gdiplus::Ok && item->value) {
                // Read only what lies inside both the item's stated length and the buffer.
                const BYTE* begin = buffer.get();
                const BYTE* value = static_cast<const BYTE*>(item->value);
                if (value >= begin && value <= begin + size) {
                    const std::size_t room = static_cast<std::size_t>(begin + size - value);
                    const std::size_t bytes = std::min<std::size_t>(item->length, room);
                    // The division drops an incomplete last entry: 14 bytes make three delays.
                    record.delays.resize(bytes / sizeof(UINT));
                    if (!record.delays.empty()) std::memcpy(record.delays.data(), value, record.delays.size() * sizeof(UINT));
                }
            }
        }
        record.current = 0;
    }
    // Remaining starts at 0, so this gives frame 0 its full time; it adds 0 when no delays were
    // read.
    record.AddFrameDelay();
    return record;
}

// Takes one reference on the handler, which the entry carries along when copied; entries do not
// count references themselves. Whoever drops an entry for good must release it, as ReleaseAll
// does.
CImageAnimator::Listener CImageAnimator::MakeListener(IFrameChangedHandler* handler) {
    Listener entry;
    entry.handler = handler;
    if (handler) {
        handler->AddRef();
        IUnknown* unknown = nullptr;
        // COM guarantees one IUnknown pointer per object, so Unregister can recognize the listener
        // even through another interface pointer.
        if (SUCCEEDED(handler->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) && unknown) {
            entry.identity = unknown;
            unknown->Release();  // the handler's own reference keeps it alive
        }
    }
    return entry;
}

void CImageAnimator::ReleaseAll(std::vector<Listener>& list) noexcept {
    for (Listener& entry : list) {
        if (entry.handler) entry.handler->Release();
    }
    list.clear();
}

void CImageAnimator::Register(Gdiplus::Image* image, IFrameChangedHandler* listener) {
    if (!image) return;
    // GDI+ is read here on the caller's thread, outside the lock.
    Record fresh = ReadRecord(image);
    // The reference is taken before locking and passes to the record below.
    Listener entry = MakeListener(listener);
    bool tellNow = false;
    {
        Hold hold(lock_);
        // Records are keyed by the image's address and do not keep the image alive, so it should
        // be unregistered before it is deleted. If a record exists, the fresh one is discarded and
        // the running frame and time stay as they are. A listener registered twice is listed, and
        // told, twice.
        auto found = records_.find(image);
        if (found == records_.end()) {
            fresh.listeners.push_back(entry);
            records_.emplace(image, std::move(fresh));
        } else {
            found->second.listeners.push_back(entry);
            tellNow = found->second.current != 0 && listener;
        }
    }
    EnsureWindowAndTimer();
    // A listener joining a running animation draws the frame now shown.
    if (tellNow) listener->OnFrameChanged();
}

// Entries already in the pending queue are left there with their own reference, so a listener may
// still be told once after it has been unregistered.
void CImageAnimator::Unregister(Gdiplus::Image* image, IFrameChangedHandler* listener) {
    IUnknown* identity = nullptr;
    if (listener && SUCCEEDED(listener->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) && identity)
        identity->Release();  // compared only
    std::vector<Listener> removed;
    {
        Hold hold(lock_);
        auto found = records_.find(image);
        if (found == records_.end()) return;
        auto& list = found->second.listeners;
        auto same = [&](const Listener& e) {
            // A null listener matches the null entries by the first comparison.
            return e.handler == listener || (identity && e.identity == identity);
        };
        // The matches are copied out before remove_if, which leaves the tail of the vector
        // unspecified; their references move to the removed list.
        for (const Listener& e : list)
            if (same(e)) removed.push_back(e);
        list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
        if (list.empty()) records_.erase(found);
    }
    // Released outside the lock: a last release may run the listener's destructor.
    ReleaseAll(removed);
}

Gdiplus::Status CImageAnimator::SelectCurrentFrame(Gdiplus::Image* image) {
    if (!image) return Gdiplus::InvalidParameter;
    UINT frame = 0;
    {
        // The lock covers just the lookup; GDI+ works on the image after it is left, so a slow
        // decode does not hold up the ticks.
        Hold hold(lock_);
        auto found = records_.find(image);
        if (found != records_.end()) frame = found->second.current;
    }
    return image->SelectActiveFrame(&Gdiplus::FrameDimensionTime, frame);
}

void CImageAnimator::OnTimerTick() {
    Hold hold(lock_);
    for (auto& entry : records_) {
        Record& record = entry.second;
        // With 100 ms frames the time left runs 70, 40, 10, and the third tick changes the frame.
        // The next one starts at 110 and runs 80, 50, 20, -10, so it takes four ticks; the one
        // after starts at 90 and takes three. Ten ticks for three frames keep the average at 100
        // ms.
        record.remaining -= kTickMs;
        if (record.remaining > kFrameThresholdMs) continue;
        ++record.current;
        // Wraps to frame 0 after the last one; a record with one frame or none stays at 0 but
        // still notifies.
        if (record.current >= record.frames) record.current = 0;
        // Must follow the step above, because it adds the delay of the frame now current.
        record.AddFrameDelay();
        // Without a window nobody would ever take the queue: queue nothing.
        if (!window_) continue;
        for (const Listener& listener : record.listeners) {
            // This extra reference belongs to the queue and is given back after the call in
            // DispatchFrameChanged.
            if (listener.handler) listener.handler->AddRef();
            pending_.push_back(listener);
        }
    }
    // Posts while anything is pending, even from an earlier tick, so a post that failed is made
    // good by the next tick. Surplus messages find an empty queue and do nothing.
    if (window_ && !pending_.empty()) ::PostMessageW(window_, kFrameChangedMessage, 0, 0);
}

void CImageAnimator::DispatchFrameChanged() {
    std::vector<Listener> local;
    {
        Hold hold(lock_);
        // Taking the whole queue at once lets ticks fill a new one while the listeners run.
        local.swap(pending_);
    }
    for (Listener& entry : local) {
        if (!entry.handler) continue;
        IFrameChangedHandler* handler = std::exchange(entry.handler, nullptr);
        handler->OnFrameChanged();
        handler->Release();
    }
}

void CImageAnimator::EnsureWindowAndTimer() {
    Hold hold(lock_);
    // Also true after the old window was destroyed from outside. The new window belongs to the
    // calling thread, which must pump messages for its listeners to be told.
    if (!window_) {
        const HINSTANCE module = ThisModule();
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        // Another animator in this module may have registered the class already. The failed query
        // may have touched the structure, so it is filled anew.
        if (!::GetClassInfoExW(module, kWindowClass, &wc)) {
            wc = {};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &CImageAnimator::WindowProc;
            wc.hInstance = module;
            wc.lpszClassName = kWindowClass;
            ::RegisterClassExW(&wc);
        }
        // The this pointer reaches WindowProc through WM_NCCREATE. Messages sent during creation
        // arrive on this thread while the lock is held, which works because a critical section can
        // be entered again by its owner.
        window_ = ::CreateWindowExW(0, kWindowClass, nullptr, kWindowStyle, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    module, this);
    }
    if (source_ == TickSource::kTimer && !timerTried_) {
        // Set before the attempt, so a failed creation is not repeated and a second timer is never
        // started.
        timerTried_ = true;
        HANDLE timer = nullptr;
        if (::CreateTimerQueueTimer(&timer, nullptr, &CImageAnimator::TimerCallback, this, kTickMs, kTickMs,
                                    kTimerFlags))
            timer_ = timer;
    }
}

void CALLBACK CImageAnimator::TimerCallback(PVOID parameter, BOOLEAN) {
    platform::GuardCallback<int>("CImageAnimator::TimerCallback", 0, [&] {
        if (parameter) static_cast<CImageAnimator*>(parameter)->OnTimerTick();
        return 0;
    });
}

LRESULT CALLBACK CImageAnimator::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return platform::GuardCallback<LRESULT>("CImageAnimator::WindowProc", 0, [&]() -> LRESULT {
        if (msg == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        } else if (msg == kFrameChangedMessage) {
            // Without a stored pointer, before WM_NCCREATE or after WM_NCDESTROY, the message
            // falls through to DefWindowProc.
            if (auto* self = reinterpret_cast<CImageAnimator*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
                self->DispatchFrameChanged();
                return 0;
            }
        } else if (msg == WM_NCDESTROY) {
            // A window destroyed from outside (or with its thread) takes no
            // more messages: forget it, so ticks stop queueing listeners and
            // the next registration makes a new one.
            if (auto* self = reinterpret_cast<CImageAnimator*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
                Hold hold(self->lock_);
                // The comparison keeps a late destroy message from clearing the handle of another
                // window.
                if (self->window_ == hwnd) self->window_ = nullptr;
            }
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    });
}

std::size_t CImageAnimator::RecordCount() const {
    Hold hold(lock_);
    return records_.size();
}

std::size_t CImageAnimator::ListenerCount(Gdiplus::Image* image) const {
    Hold hold(lock_);
    auto found = records_.find(image);
    return found == records_.end() ? 0 : found->second.listeners.size();
}

int CImageAnimator::CurrentFrame(Gdiplus::Image* image) const {
    Hold hold(lock_);
    auto found = records_.find(image);
    return found == records_.end() ? -1 : static_cast<int>(found->second.current);
}

int CImageAnimator::Remaining(Gdiplus::Image* image) const {
    Hold hold(lock_);
    auto found = records_.find(image);
    // 0 can also be a real value; CurrentFrame tells an unregistered image apart by -1.
    return found == records_.end() ? 0 : found->second.remaining;
}

std::size_t CImageAnimator::PendingCount() const {
    Hold hold(lock_);
    return pending_.size();
}

HWND CImageAnimator::Window() const {
    Hold hold(lock_);
    // The handle is a snapshot: the window may be gone once the lock is left.
    return window_;
}

bool CImageAnimator::HasTimer() const {
    Hold hold(lock_);
    // False for a manual animator, before the first registration, and when the timer could not be
    // created.
    return timer_ != nullptr;
}

}  // namespace richedit
