// CImageParameter: an animated image whose frames follow the elapsed time.
#include <algorithm>

#include "image_internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/image.h"

namespace {

// Timer IDs above the user address range, so they collide neither with the
// small IDs components use nor with IDs made from object addresses.
UINT_PTR NextTimerId() {
    static UINT_PTR next = 0xC0DE0000u;
    return next++;
}

constexpr int kMinFrameDelay = 100;  // ms
constexpr PROPID kFrameDelayTag = 0x5100;

}  // namespace

// m_image can be null when creation fails, which is why the methods test it before use.
CImageParameter::CImageParameter() : m_image(CResImageObject::_CreateInstance()), m_timerId(NextTimerId()) {}

CImageParameter::~CImageParameter() {
    StopTimer();
    delete[] m_delays;
    if (m_image) m_image->Release();
}

HRESULT CImageParameter::SetImage(const wchar_t* path, bool reload, bool colorize) {
    if (!m_image) return E_OUTOFMEMORY;
    return platform::GuardEntry("CImageParameter::SetImage", [&]() -> HRESULT {
        const HRESULT hr = m_image->SetImage(path, reload, colorize);
        // This runs after a failed load too, so the frame count and delays of the old image do not
        // outlive its bitmap.
        ReadFrames();
        if (m_timerRunning) {
            // StartTimer does nothing while a timer is marked as running, so the old one has to be
            // stopped to pick up the new period.
            StopTimer();
            StartTimer();  // the new image's own timing (none for a still image)
        }
        return hr;
    });
}

const wchar_t* CImageParameter::GetImageFile() const { return m_image ? m_image->GetImageFile() : L""; }

void CImageParameter::ReadFrames() {
    delete[] m_delays;
    m_delays = nullptr;
    m_frames = 0;
    m_current = 0;
    // No frame counts as selected yet, which makes the next GetImage of an animated image select
    // one.
    m_selected = -1;
    m_frameStart = GetTickCount();
    Gdiplus::Bitmap* bitmap = m_image ? m_image->GetImage() : nullptr;
    if (!bitmap) return;
    m_frames = static_cast<int>(vuruzo::CountFrames(*bitmap));
    // A still image gets no delay array; the timing methods treat that as nothing to animate.
    if (m_frames <= 1) return;
    GUID ids[16];
    const UINT dims = bitmap->GetFrameDimensionsCount();
    if (dims == 0 || dims > 16 || bitmap->GetFrameDimensionsList(ids, dims) != Gdiplus::Ok) {
        m_frames = 1;
        return;
    }
    m_dimension = ids[0];
    m_delays = new int[static_cast<size_t>(m_frames)];
    // Every frame starts with the minimum, so frames for which the file gives no delay still have
    // a usable one.
    std::fill(m_delays, m_delays + m_frames, kMinFrameDelay);
    const UINT size = bitmap->GetPropertyItemSize(kFrameDelayTag);
    if (size < sizeof(Gdiplus::PropertyItem)) return;
    std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.get());
    if (bitmap->GetPropertyItem(kFrameDelayTag, size, item) != Gdiplus::Ok || !item->value) return;
    // The value is one 32-bit delay per frame, in hundredths of a second;
    // the item's length bounds what is read.
    const BYTE* end = buffer.get() + size;
    const auto* values = static_cast<const BYTE*>(item->value);
    // An item value pointing outside the buffer yields zero entries. Otherwise the count is the
    // number of whole 4-byte values left up to the buffer's end.
    const size_t inBuffer = values >= buffer.get() && values < end ? static_cast<size_t>(end - values) / 4 : 0;
    const size_t count = std::min<size_t>({item->length / 4u, inBuffer, static_cast<size_t>(m_frames)});
    for (size_t i = 0; i < count; ++i) {
        LONG hundredths = 0;
        memcpy(&hundredths, values + i * 4, 4);
        // Hundredths become milliseconds and are raised to the minimum: 25 gives 250 ms, while 2
        // gives 20 and becomes 100 ms. The wide type keeps the multiplication from overflowing.
        const long long ms = static_cast<long long>(hundredths) * 10;
        m_delays[i] = static_cast<int>(std::min<long long>(std::max<long long>(ms, kMinFrameDelay), 0x7FFFFFFF));
    }
}

int CImageParameter::GetFrameDelay(int frame) const {
    if (m_frames <= 1 || !m_delays) return 0;
    return m_delays[std::min(std::max(frame, 0), m_frames - 1)];
}

// Moves m_current to the frame due at now and tells whether it changed. The unsigned subtraction
// stays right when the tick count wraps around.
bool CImageParameter::Advance(DWORD now) {
    if (m_frames <= 1 || !m_delays) return false;
    DWORD elapsed = now - m_frameStart;
    long long cycle = 0;
    for (int i = 0; i < m_frames; ++i) cycle += m_delays[i];
    const int before = m_current;
    // A full cycle ends on the frame it started from, so whole cycles can be skipped. With delays
    // of 100 and 200 ms and 750 ms elapsed, 150 remain: frame 0 uses 100, and frame 1 is left 50
    // ms in.
    if (cycle > 0 && elapsed >= cycle) elapsed = static_cast<DWORD>(elapsed % cycle);
    while (elapsed >= static_cast<DWORD>(m_delays[m_current])) {
        elapsed -= static_cast<DWORD>(m_delays[m_current]);
        m_current = (m_current + 1) % m_frames;
    }
    // The time already spent in the new frame is carried over, so late calls do not make the
    // animation drift.
    m_frameStart = now - elapsed;
    return m_current != before;
}

// A negative frame means the one due now, and a number past the end gives the last frame. The
// bitmap belongs to m_image and is shared by all calls, so selecting another frame changes what an
// earlier returned pointer shows.
Gdiplus::Image* CImageParameter::GetImage(int frame) {
    return platform::GuardCallback<Gdiplus::Image*>("CImageParameter::GetImage", nullptr, [&]() -> Gdiplus::Image* {
        Gdiplus::Bitmap* bitmap = m_image ? m_image->GetImage() : nullptr;
        if (!bitmap) return nullptr;
        if (m_image->GetModify()) {
            // The framework loaded the file again (a skin change).
            m_image->SetModify(false);
            ReadFrames();
        }
        if (m_frames <= 1) return bitmap;
        int f = frame;
        if (f < 0) {
            Advance(GetTickCount());
            f = m_current;
        }
        f = std::min(f, m_frames - 1);
        // Selecting makes GDI+ decode the frame, so it is skipped when nothing changes. If it
        // fails, m_selected keeps its value and the next call tries again.
        if (f != m_selected && bitmap->SelectActiveFrame(&m_dimension, static_cast<UINT>(f)) == Gdiplus::Ok)
            m_selected = f;
        return bitmap;
    });
}

void CImageParameter::SetHostWnd(HWND hwnd) {
    if (hwnd == m_host) return;
    const bool running = m_timerRunning;
    // The timer must be stopped before m_host changes, because KillTimer needs the window it was
    // set on.
    StopTimer();
    m_host = hwnd;
    if (running) StartTimer();
}

void CImageParameter::StartTimer() {
    if (m_timerRunning || !m_host || m_frames <= 1 || !m_delays) return;
    // The shortest delay is the period, and Advance decides on each tick whether a frame is over.
    // With delays of 100 and 300 ms, some ticks during the longer frame change nothing.
    const int period = *std::min_element(m_delays, m_delays + m_frames);
    if (SetTimer(m_host, m_timerId, static_cast<UINT>(period), nullptr)) {
        m_timerRunning = true;
        m_frameStart = GetTickCount();
    }
}

void CImageParameter::StopTimer() {
    if (!m_timerRunning) return;
    KillTimer(m_host, m_timerId);
    m_timerRunning = false;
}

// TRUE means the timer is this object's and the visible frame changed. A foreign id and a tick
// within the same frame both give FALSE.
BOOL CImageParameter::OnTimer(UINT_PTR id) {
    if (id != m_timerId) return FALSE;
    return platform::GuardCallback<BOOL>("CImageParameter::OnTimer", FALSE,
                                         [&] { return Advance(GetTickCount()) ? TRUE : FALSE; });
}
