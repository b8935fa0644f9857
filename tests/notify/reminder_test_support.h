// What the reminder popup's tests share: the fixture, reminders added
// through command 926, the owner's log of 2093, 2094 and 2095 (with a hook
// that lets the owner act from its handler), the timer probe and a
// three-frame strip image of flat colours.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notify/reminder_component.h"
#include "support/component_test.h"

// Rectangles compared and printed by the checks.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace rmtest {

using C = CReminderComponent;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Int;
using testsupport::UI4;

// One sub-item as the add command takes it.
struct Sub {
    DWORD id = 0;
    std::wstring text;
    bool clickable = false;
    bool canDel = false;
    bool bold = false;
    DWORD mask = 0;
    COLORREF colour = 0;
};

inline Sub Plain(DWORD id, const wchar_t* text) { return Sub{id, text}; }
inline Sub Link(DWORD id, const wchar_t* text, bool canDel) { return Sub{id, text, true, canDel}; }

// The sub-item bags of one add command, held for its length.
class SubBags {
public:
    explicit SubBags(const std::vector<Sub>& subs) {
        for (const Sub& s : subs) {
            bags_.emplace_back();
            Bag& b = bags_.back();
            b.Set(L"uSubID", UI4(s.id)).Set(L"bstrText", Bstr(s.text.c_str()));
            b.Set(L"bCanClick", Int(s.clickable ? 1 : 0)).Set(L"bCanDel", Int(s.canDel ? 1 : 0));
            b.Set(L"bBold", Int(s.bold ? 1 : 0)).Set(L"dwMask", UI4(s.mask)).Set(L"dwColor", UI4(s.colour));
        }
        for (const Bag& b : bags_) pointers.push_back(b.get());
    }
    std::vector<IXParam*> pointers;  // what "subItemsPtr" points to

private:
    std::vector<Bag> bags_;
};

// 926 with the sub-items; the vector's address stands for {first, end}.
inline HRESULT Add(C* popup, DWORD mainId, const std::vector<Sub>& subs, bool wholeClickable = false) {
    SubBags subBags(subs);
    Bag bag;
    bag.Set(L"uMainID", UI4(mainId)).Set(L"bCanClick", Int(wholeClickable ? 1 : 0));
    bag.SetPtr(L"subItemsPtr", &subBags.pointers);
    return popup->Execute(C::kCmdAddItem, bag);
}
inline HRESULT Run(C* popup, long command, const std::function<void(Bag&)>& entries = nullptr) {
    Bag bag;
    if (entries) entries(bag);
    return popup->Execute(command, bag);
}
inline HRESULT Show(C* popup) { return popup->Execute(C::kCmdShowItems, nullptr); }
inline HRESULT Remove(C* popup, DWORD mainId) {
    return Run(popup, C::kCmdRemoveItem, [mainId](Bag& b) { b.Set(L"uMainID", UI4(mainId)); });
}
inline HRESULT DeleteAll(C* popup) { return popup->Execute(C::kCmdDeleteAll, nullptr); }
inline void Tick(C* popup) { SendMessageW(popup->m_hWnd, WM_TIMER, C::kRotationTimer, 0); }
// The main ID on show; 0 when none.
inline DWORD CurrentId(C* popup) { return popup->CurrentItem() ? popup->CurrentItem()->GetID() : 0; }
// Whether timer 1 runs (the probe stops it).
inline bool StopTimer(C* popup) { return KillTimer(popup->m_hWnd, C::kRotationTimer) != FALSE; }

inline LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
inline POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
inline void Move(C* popup, POINT p) { SendMessageW(popup->m_hWnd, WM_MOUSEMOVE, 0, At(p)); }
inline void Click(C* popup, POINT p) {
    SendMessageW(popup->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    SendMessageW(popup->m_hWnd, WM_LBUTTONUP, 0, At(p));
}

// A message the popup sent to its parent or owner window, as seen during
// the send.
struct Sent {
    UINT msg;
    DWORD mainId;
    DWORD subId;
    bool operator==(const Sent& o) const { return msg == o.msg && mainId == o.mainId && subId == o.subId; }
};
inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << "{" << s.msg << ", " << s.mainId << ", " << s.subId << "}";
}

// Answers 2093, 2094 and 2095 on a window (answer 0), logging each with its
// record; react (when set) runs inside the send, as an owner's handler.
class OwnerLog {
public:
    explicit OwnerLog(HWND owner)
        : dismissed_(owner, C::kMsgDismissed, 0, Inspect(C::kMsgDismissed)),
          link_(owner, C::kMsgLinkClicked, 0, Inspect(C::kMsgLinkClicked)),
          gone_(owner, C::kMsgAllGone, 0, Inspect(C::kMsgAllGone)) {}

    std::vector<Sent> sent;
    std::function<void(const Sent&)> react;

private:
    testsupport::MessageSpy::Inspect Inspect(UINT msg) {
        return [this, msg](WPARAM, LPARAM lParam) {
            Sent s{msg, 0, 0};
            if (lParam) {
                const auto* ids = reinterpret_cast<const ReminderIds*>(lParam);
                s.mainId = ids->mainId;
                s.subId = ids->subId;
            }
            sent.push_back(s);
            if (react) react(s);
        };
    }

    testsupport::MessageSpy dismissed_;
    testsupport::MessageSpy link_;
    testsupport::MessageSpy gone_;
};

class ReminderTest : public testsupport::ComponentTest<C> {
protected:
    static constexpr RECT kRect{10, 10, 310, 70};

    C* MakePopup(const RECT& rc = kRect) {
        C* popup = MakeAt(rc);
        testsupport::PumpPending();
        return popup;
    }
    // A popup with reminders 1, 2, 3 (one link each), shown.
    C* MakeShownWithThree() {
        C* popup = MakePopup();
        if (!popup) return nullptr;
        for (DWORD id : {1u, 2u, 3u}) Add(popup, id, {Plain(10, L"Reminder"), Link(11, L"open", false)});
        Show(popup);
        return popup;
    }
};

// A PNG strip of three frames, each w x h of one colour, in the temporary
// folder, deleted with the object.
class StripImage {
public:
    StripImage(const wchar_t* name, int w, int h, const COLORREF (&colours)[3]) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"strip_" + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        testsupport::Capture image;
        image.width = 3 * w;
        image.height = h;
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = colours[x / w];
                image.pixels[static_cast<size_t>(y * image.width + x)] =
                    (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
            }
        saved_ = image.SavePng(path_);
    }
    ~StripImage() { DeleteFileW(path_.c_str()); }
    StripImage(const StripImage&) = delete;
    StripImage& operator=(const StripImage&) = delete;

    bool Saved() const { return saved_; }
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
    bool saved_ = false;
};

}  // namespace rmtest
