// The tooltips, reminders and the shake effect' views.
#include "views.h"

#include <algorithm>
#include <vector>

#include "platform/dib_capture.h"

namespace gallery {
namespace {

// One piece of a reminder: text, bold, own colour (mask bit 0), link.
struct ReminderPiece {
    const wchar_t* text;
    long bold;
    unsigned long colour;  // 0: the popup's text colour
    long link;
};

void AddReminder(IUIComponent* popup, unsigned long id, std::initializer_list<ReminderPiece> pieces) {
    std::vector<BagPtr> bags;
    std::vector<IXParam*> pointers;
    unsigned long subId = 1;
    for (const ReminderPiece& piece : pieces) {
        const BagPtr sub = NewBag();
        if (!sub) return;
        Put(sub, L"uSubID", _variant_t(subId++));
        Put(sub, L"bstrText", piece.text);
        Put(sub, L"bBold", _variant_t(static_cast<int>(piece.bold)));
        Put(sub, L"dwMask", _variant_t(piece.colour ? 1ul : 0ul));
        Put(sub, L"dwColor", _variant_t(piece.colour));
        Put(sub, L"bCanClick", _variant_t(static_cast<int>(piece.link)));
        Put(sub, L"bCanDel", _variant_t(0));
        bags.push_back(sub);
        pointers.push_back(sub);
    }
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"uMainID", _variant_t(id));
    Put(bag, L"bCanClick", _variant_t(0));
    bag->SetPointer(const_cast<BSTR>(L"subItemsPtr"), &pointers);  // {first, one past the last}
    popup->Execute(926, bag);
}

// The popup at 56 pixels high, twice, one above the other: with one
// reminder (no next button), then with three, the mouse on the first
// one's link and then on the next button (hot).
std::vector<uint32_t> RenderReminders(IUIComponent* popup, HWND hwnd, int w, int h) {
    constexpr int kHeight = 56;
    constexpr int kGap = 8;
    constexpr unsigned long kBlue = RGB(20, 90, 200);
    constexpr unsigned long kRed = RGB(200, 40, 30);
    if (h < 2 * kHeight + kGap) return {};
    MoveWindow(hwnd, 0, 0, w, kHeight, FALSE);
    // The background's rounded corners show what lies behind: white here.
    const auto capture = [&] {
        return Capture(w, kHeight, [&](HDC dc) {
            RECT all{0, 0, w, kHeight};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        });
    };
    AddReminder(popup, 1, {{L"Backup finished ", 0, 0, 0}, {L"12 files", 1, 0, 0}, {L" Show", 0, kBlue, 1}});
    popup->Execute(930, nullptr);
    const std::vector<uint32_t> one = capture();
    popup->Execute(929, nullptr);
    AddReminder(popup, 2, {{L"Open", 0, kBlue, 1}, {L" Meeting ", 0, 0, 0}, {L"10:30", 1, kRed, 0},
                           {L" in room 4, bring the quarterly figures", 0, 0, 0}});
    AddReminder(popup, 3, {{L"Second reminder", 0, 0, 0}});
    AddReminder(popup, 4, {{L"Third reminder", 0, 0, 0}});
    popup->Execute(930, nullptr);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 16));      // the link
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(w - 13, 14));  // the next button
    const std::vector<uint32_t> three = capture();
    if (one.empty() || three.empty()) return {};
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFFFFu);
    std::copy(one.begin(), one.end(), pixels.begin());
    std::copy(three.begin(), three.end(), pixels.begin() + ptrdiff_t(w) * (kHeight + kGap));
    return pixels;
}

// The common tooltip, as a host fills it: rows (861), separators (868) or
// one block of text (866), then the build (864). Its window is layered:
// WM_PRINTCLIENT copies the premultiplied buffer it pushes to the screen,
// which is blended here over white so the arrow's surroundings show.
void AddTooltipRow(IUIComponent* tip, unsigned long id, const wchar_t* text, long kind, bool separator) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"uIDTool", _variant_t(id));
    Put(bag, L"emType", kind);
    Put(bag, L"bstrText", text);
    tip->Execute(861, bag);
    if (separator) tip->Execute(868, nullptr);
}

void SetTooltipText(IUIComponent* tip, const wchar_t* text) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"uIDTool", _variant_t(1ul));
    Put(bag, L"emType", 1L);
    Put(bag, L"bstrText", text);
    Put(bag, L"bHasSeparate", 0L);
    tip->Execute(866, bag);
}

// Three rows (the first a link) with separators between them.
void FillTooltipRows(IUIComponent* tip) {
    AddTooltipRow(tip, 1, L"Open the meeting notes", 2, true);
    AddTooltipRow(tip, 2, L"Backup finished", 1, true);
    AddTooltipRow(tip, 3, L"3 new messages", 1, false);
    tip->Execute(864, nullptr);
}

std::vector<uint32_t> BlendTooltip(HWND hwnd, int w, int h) {
    return Capture(w, h, [&](HDC dc) {
        platform::DibSection buffer(w, h);
        if (!buffer.Valid()) return;
        buffer.Fill(0);
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer.Dc()), PRF_CLIENT);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, 0, 0, w, h, buffer.Dc(), 0, 0, w, h, blend);
    });
}

// The tile: style 7 (title, rows, button), arrow at the top left, the
// link row hot under the mouse (the first row lies below the arrow's 3
// pixels and the 27 of the title).
std::vector<uint32_t> RenderTooltip(IUIComponent*, HWND hwnd, int w, int h) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 9 + 3 + 27 + 8));
    return BlendTooltip(hwnd, w, h);
}

// One more tooltip made as a host makes one (no parent), captured and
// destroyed.
Picture OtherTooltip(long style, long direction, bool rows, POINT hover) {
    Picture picture;
    const BagPtr bag = NewBag();
    if (!bag) return picture;
    Put(bag, L"ID", L"ID_GALLERY_TOOLTIP_VIEW");
    Put(bag, L"TooltipStyle", style);
    Put(bag, L"ArrowDirection", direction);
    Put(bag, L"Width", 200L);
    IUIComponent* tip = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&tip, L"CommonTooltip", nullptr, bag)) || !tip) return picture;
    if (rows)
        FillTooltipRows(tip);
    else {
        SetTooltipText(tip, L"The download is complete. Open the folder to see the files.");
        tip->Execute(864, nullptr);
    }
    HWND hwnd = nullptr;
    tip->GetHWND(&hwnd);
    RECT rc{};
    if (hwnd && GetClientRect(hwnd, &rc) && rc.right > 0 && rc.bottom > 0) {
        if (hover.x || hover.y) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(hover.x, hover.y));
        picture.pixels = BlendTooltip(hwnd, rc.right, rc.bottom);
        if (!picture.Empty()) {
            picture.width = rc.right;
            picture.height = rc.bottom;
        }
    }
    tip->DestroyComponent();
    tip->Release();
    return picture;
}

// Beside the tile: style 0 (text alone, arrow at the bottom left), style 3
// (title, text and button, arrow on the left) and style 11 (title, rows
// with delete icons and button, arrow on the right; the second row hot).
Picture OtherTooltips(const std::wstring&) {
    const Picture plain = OtherTooltip(0, 4, false, POINT{0, 0});
    const Picture titled = OtherTooltip(3, 6, false, POINT{0, 0});
    const Picture removable = OtherTooltip(11, 3, true, POINT{60, 9 + 27 + 20 + 5 + 8});
    return SideBySide(SideBySide(plain, titled), removable);
}

}  // namespace

// A reminder-settings table: its header and three rows with the default
// theme's check boxes, buttons and icons; the first row's sound box checked
// (so the header's sound box shows mixed) and its sound file set.
void FillRemindTable(IUIComponent* table, const std::wstring&) {
    IUIComponent* self = table;
    HWND hwnd = nullptr;
    table->GetHWND(&hwnd);
    long result = 0;
    BOOL handled = FALSE;
    if (IUIEventPoint* point = nullptr; SUCCEEDED(table->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point))) && point) {
        point->DispatchEvent(self, 2026, hwnd, reinterpret_cast<WPARAM>(self), 0, &result, &handled);
        point->Release();
    }
    for (const wchar_t* kind : {L"Messages", L"Mail", L"Calendar"}) {
        const BagPtr row = NewBag();
        if (!row) return;
        Put(row, L"Caption", kind);
        table->Execute(9, row);
    }
    const BagPtr check = NewBag();
    const BagPtr path = NewBag();
    if (!check || !path) return;
    Put(check, L"Item", 1L);
    Put(check, L"SubItem", 2L);
    Put(check, L"CheckState", 1L);
    table->Execute(13, check);
    Put(path, L"Item", 1L);
    Put(path, L"FilePath", L"sound\\remind.wav");
    table->Execute(14, path);
}

std::vector<ClassView> NotifyViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"Shake");
    views.back().drawsNothing = L"a behaviour: it shakes its host window, it has no look of its own";
    views.emplace_back(L"ReminderComponent");
    views.back().capture = RenderReminders;
    views.emplace_back(L"CommonTooltip");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"TooltipStyle", 7L);
        Put(bag, L"ArrowDirection", 0L);
        Put(bag, L"ArrowOffset", 24L);
    };
    views.back().fill = [](IUIComponent* tip, const std::wstring&) { FillTooltipRows(tip); };
    views.back().capture = RenderTooltip;
    views.back().beside = OtherTooltips;
    views.emplace_back(L"RemindComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"CheckImage", L"common\\remind_checkbox.png");
        Put(bag, L"ButtonBkImage", L"common\\remind_button_bk.png");
        Put(bag, L"PlaySoundIcon", L"common\\remind_play.png");
        Put(bag, L"ExplorerSoundIcon", L"common\\remind_browse.png");
    };
    views.back().fill = FillRemindTable;
    views.back().paintsOnlyOnScreen = true;
    return views;
}

}  // namespace gallery
