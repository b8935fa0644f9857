// The small controls' views.
#include "views.h"

#include <commctrl.h>

#include <cmath>

#include "atl/atlgdi.h"

namespace gallery {

namespace {

// Copies a w x h capture into a tile of tileW pixels a row at (x, y).
void Place(std::vector<uint32_t>& tile, int tileW, int tileH, const std::vector<uint32_t>& part, int x, int y, int w,
           int h) {
    if (part.size() != size_t(w) * size_t(h)) return;
    for (int row = 0; row < h && y + row < tileH; ++row)
        for (int col = 0; col < w && x + col < tileW; ++col)
            tile[size_t(y + row) * size_t(tileW) + size_t(x + col)] = part[size_t(row) * size_t(w) + size_t(col)];
}

// Progress bars at 25 %: solid with the percentage, a gradient, images with
// a custom text, images converse, an empty range ("0%"), and a vertical one.
std::vector<uint32_t> RenderProgressBars(IUIComponent* bar, HWND hwnd, int w, int h) {
    struct Look {
        long mode;
        bool converse, percent, vertical;
        const wchar_t* text;
        long lower, upper, pos;
        int x, y, bw, bh;
    } looks[] = {
        {0, false, true, false, L"", 0, 200, 50, 8, 8, 180, 16},
        {1, false, true, false, L"", 0, 200, 50, 8, 32, 180, 16},
        {2, false, false, false, L"Copying", 0, 200, 50, 8, 56, 180, 16},
        {2, true, false, false, L"", 0, 200, 50, 8, 80, 180, 16},
        {2, false, true, false, L"", 0, 0, 0, 8, 104, 180, 16},
        {0, false, false, true, L"", 0, 200, 50, 204, 8, 20, 144},
    };
    std::vector<uint32_t> tile(size_t(w) * size_t(h), 0xFFFFFFFFu);
    SetProperty(bar, L"BkColor", _variant_t(static_cast<unsigned long>(RGB(60, 127, 208))));
    SetProperty(bar, L"TextColor", _variant_t(static_cast<unsigned long>(RGB(40, 40, 60))));
    SetProperty(bar, L"BackgroundImage", L"common\\progress_bk.png");
    SetProperty(bar, L"LeftImage", L"common\\progress_left.png");
    SetProperty(bar, L"BarImage", L"common\\progress_bar.png");
    SetProperty(bar, L"RightImage", L"common\\progress_right.png");
    SetProperty(bar, L"StartColor", _variant_t(static_cast<unsigned long>(RGB(230, 240, 250))));
    SetProperty(bar, L"StopColor", _variant_t(static_cast<unsigned long>(RGB(40, 100, 200))));
    for (const Look& look : looks) {
        SetProperty(bar, L"ShowMode", _variant_t(look.mode));
        SetProperty(bar, L"Converse", _variant_t(look.converse));
        SetProperty(bar, L"ShowPercent", _variant_t(look.percent));
        SetProperty(bar, L"CustomerText", look.text);
        SetProperty(bar, L"Vertical", _variant_t(look.vertical));
        SendMessageW(hwnd, PBM_SETRANGE32, static_cast<WPARAM>(look.lower), look.upper);
        SendMessageW(hwnd, PBM_SETPOS, static_cast<WPARAM>(look.pos), 0);
        MoveWindow(hwnd, 0, 0, look.bw, look.bh, FALSE);
        Place(tile, w, h, CaptureClient(hwnd, look.bw, look.bh), look.x, look.y, look.bw, look.bh);
    }
    return tile;
}

// The independent scroll bar is the window's own scroll bar (its non-client
// area): part-way down a content three times the view.
void FillScrollBar(IUIComponent* bar, const std::wstring&) {
    const BagPtr pending = NewBag();
    const BagPtr heights = NewBag();
    if (!pending || !heights) return;
    Put(pending, L"bNeddToEnd", _variant_t(false));
    Put(pending, L"nPos", long(kTileHeight));
    bar->Execute(912, pending);
    Put(heights, L"nViewHeight", long(kTileHeight));
    Put(heights, L"nPageHeight", long(3 * kTileHeight));
    bar->Execute(907, heights);
}

// The date picker opened on today's month with today selected (common
// mode); beside it one in marked-days mode with three marked days, the
// mouse on one of them.
void OpenDatePicker(IUIComponent* picker, const wchar_t* marks, int hoverDay) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    double today = 0;
    SystemTimeToVariantTime(&now, &today);
    Put(bag, L"dateSelected", _variant_t(std::floor(today)));
    Put(bag, L"bCommonMode", _variant_t(marks ? 0 : 1));
    if (marks) {
        Put(bag, L"nYear", _variant_t(2024u));
        Put(bag, L"nMonth", _variant_t(5u));
    }
    picker->Execute(806, bag);
    if (!marks) return;
    const BagPtr days = NewBag();
    if (!days) return;
    Put(days, L"strDays", marks);
    picker->Execute(808, days);
    HWND hwnd = nullptr;
    picker->GetHWND(&hwnd);
    // May 2024 begins on a Wednesday: day d is cell 102 + d, in row
    // (d + 2) / 7 and column (d + 2) % 7 of the day grid.
    const int x = 2 + 24 * ((hoverDay + 2) % 7) + 12;
    const int y = 49 + 21 * ((hoverDay + 2) / 7) + 11;
    if (hwnd) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

Picture MarkedDatePicker(const std::wstring&) {
    Picture picture;
    const BagPtr bag = NewBag();
    if (!bag) return picture;
    Put(bag, L"ID", L"ID_GALLERY_DATE_PICKER_MARKED");
    IUIComponent* picker = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&picker, L"DatePickerCtrl", nullptr, bag)) || !picker) return picture;
    OpenDatePicker(picker, L"3,14,27", 14);
    HWND hwnd = nullptr;
    picker->GetHWND(&hwnd);
    picture = CaptureWindow(hwnd);
    picker->DestroyComponent();
    picker->Release();
    return picture;
}

// A field of the multi-link text label (802).
void AddLabelField(IUIComponent* label, const wchar_t* text, const wchar_t* link, bool lineBreak = false) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"Text", text);
    if (link) Put(bag, L"HyperLink", link);
    Put(bag, L"Color", long(link ? RGB(20, 90, 200) : RGB(40, 40, 60)));
    Put(bag, L"HotColor", long(RGB(220, 60, 20)));
    Put(bag, L"HotFontUnderline", _variant_t(link ? 1 : 0));
    Put(bag, L"Return", _variant_t(lineBreak ? 1 : 0));
    label->Execute(802, bag);
}

// The theme's background in three parts: 4-pixel caps, the middle stretched.
void SetLabelBackground(IUIComponent* label) {
    const ATL::CComPtr<IUIProperty> props = PropertiesOf(label);
    if (!props) return;
    props->SetProperty2_GlobalPropID(816, _variant_t(L"common\\multi_text_label_bk.png"));
    props->SetProperty2_GlobalPropID(818, _variant_t(1));
    props->SetProperty2_GlobalPropID(819, _variant_t(1));
    props->SetProperty2_GlobalPropID(821, _variant_t(4));
    props->SetProperty2_GlobalPropID(822, _variant_t(4));
}

// The width of a text in the label's font (the host's default font).
int LabelTextWidth(const wchar_t* text) {
    const WTL::CClientDC screen(nullptr);
    const HGDIOBJ former = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{};
    DrawTextW(screen, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(screen, former);
    return r.right - r.left;
}

// Four labels on a panel of their own (the stage draws windowless
// components only through their host): a text field and two links on one
// line, the mouse on the second link; a label cut with "..."; an
// auto-width label; a multi-line label with a forced line break.
Picture MultiTextLabels(const std::wstring&) {
    Picture view;
    const OffScreenPanel stage(L"ID_GALLERY_MULTI_TEXT_LABELS", 230, 150);
    IUIComponent* panel = stage.Get();
    if (!panel) return view;
    const HWND hwnd = stage.Window();
    // The cut label leaves its second field room for "..." and a little.
    const long cutWidth = LabelTextWidth(L"Cut short: ") + LabelTextWidth(L"...") + 6;
    struct Look {
        long top, width, height;
        bool multiLink, autoWidth, multiLine;
    } looks[] = {{6, 218, 24, true, false, false},
                 {38, cutWidth, 22, false, false, false},
                 {68, 60, 22, false, true, false},
                 {98, 170, 20, true, false, true}};
    for (int i = 0; i < 4 && hwnd; ++i) {
        const BagPtr item = NewBag();
        if (!item) break;
        Put(item, L"ID", (L"ID_GALLERY_MULTI_TEXT_LABEL_" + std::to_wstring(i)).c_str());
        Put(item, L"Left", 6L);
        Put(item, L"Top", looks[i].top);
        Put(item, L"Width", looks[i].width);
        Put(item, L"Height", looks[i].height);
        Put(item, L"MultiHyperLink", _variant_t(looks[i].multiLink));
        Put(item, L"AutoWidth", _variant_t(looks[i].autoWidth));
        Put(item, L"MaxWidth", looks[i].autoWidth ? 200L : -1L);
        Put(item, L"MultiLine", _variant_t(looks[i].multiLine));
        Put(item, L"AutoHeight", _variant_t(looks[i].multiLine));
        IUIComponent* label = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&label, L"MultiTextLabel", panel, item)) || !label) continue;
        SetLabelBackground(label);
        switch (i) {
        case 0:
            AddLabelField(label, L"Updates: ", nullptr);
            AddLabelField(label, L"Release notes", L"http://example.invalid/notes");
            AddLabelField(label, L" | ", nullptr);
            AddLabelField(label, L"Download", L"http://example.invalid/get");
            break;
        case 1:
            AddLabelField(label, L"Cut short: ", nullptr);
            AddLabelField(label, L"a title far too long for the label", L"http://example.invalid/title");
            break;
        case 2: AddLabelField(label, L"Auto width grows", nullptr); break;
        default:
            AddLabelField(label, L"First line, then a break", nullptr, true);
            AddLabelField(label, L"and a second field that flows over two lines", L"http://example.invalid/more");
            break;
        }
        label->Execute(804, nullptr);
        label->Release();  // the panel holds it
    }
    // The mouse on "Download", through the panel, which passes its mouse
    // moves to its windowless children.
    const int x = 6 + LabelTextWidth(L"Updates: Release notes | ") + LabelTextWidth(L"Download") / 2;
    if (hwnd) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, 6 + 12));
    if (hwnd) view = CaptureWindow(hwnd);
    return view;
}

// Up-down controls from the default theme's class images, each a window of
// its own on a panel: vertical with the up arrow hot and the down arrow
// pressed, horizontal likewise, and disabled.
Picture UpDownLooks(const std::wstring&) {
    struct Look {
        bool horizontal, disabled;
        int x, y, bw, bh;
    } looks[] = {{false, false, 8, 8, 16, 32}, {true, false, 40, 16, 32, 16}, {false, true, 88, 8, 16, 32}};
    Picture view;
    const OffScreenPanel stage(L"ID_GALLERY_UPDOWNS", 120, 48);
    IUIComponent* panel = stage.Get();
    if (!panel) return view;
    view.width = 112;
    view.height = 48;
    view.pixels.assign(size_t(view.width) * size_t(view.height), 0xFFFFFFFFu);
    int index = 0;
    for (const Look& look : looks) {
        const BagPtr item = NewBag();
        if (!item) break;
        Put(item, L"ID", (L"ID_GALLERY_UPDOWN_" + std::to_wstring(index++)).c_str());
        Put(item, L"Left", long(look.x));
        Put(item, L"Top", long(look.y));
        Put(item, L"Width", long(look.bw));
        Put(item, L"Height", long(look.bh));
        Put(item, L"Horz", _variant_t(look.horizontal));
        IUIComponent* updown = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&updown, L"UpDownComponent", panel, item)) || !updown) continue;
        HWND hwnd = nullptr;
        updown->GetHWND(&hwnd);
        if (hwnd) {
            MoveWindow(hwnd, look.x, look.y, look.bw, look.bh, FALSE);
            if (look.disabled) EnableWindow(hwnd, FALSE);
            const LPARAM first = look.horizontal ? MAKELPARAM(4, 8) : MAKELPARAM(8, 4);
            const LPARAM second = look.horizontal ? MAKELPARAM(look.bw - 4, 8) : MAKELPARAM(8, look.bh - 4);
            SendMessageW(hwnd, WM_MOUSEMOVE, 0, first);
            if (!look.disabled) {
                SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, second);
                ReleaseCapture();  // the control stops spinning; the look stays
            }
            RECT rc{};
            GetClientRect(hwnd, &rc);
            Place(view.pixels, view.width, view.height, CaptureClient(hwnd, rc.right, rc.bottom), look.x, look.y,
                  rc.right, rc.bottom);
        }
        updown->Release();  // the panel holds it
    }
    return view;
}

// Toolbar buttons on a panel of their own: normal, hot, pressed, disabled,
// checked, with the highlight effect, and with the image right and bottom.
Picture ToolBarButtonLooks(const std::wstring&) {
    Picture view;
    constexpr int kWidth = 96, kRow = 36;
    static const wchar_t* const kLooks[] = {L"Normal", L"Hot",       L"Pressed",      L"Disabled",
                                            L"Checked", L"Highlight", L"Right, bottom"};
    constexpr int kCount = 7;
    const OffScreenPanel stage(L"ID_GALLERY_TOOLBAR_BUTTONS", kWidth + 8, kRow * kCount + 4);
    IUIComponent* panel = stage.Get();
    if (!panel) return view;
    const HWND hwnd = stage.Window();
    for (int i = 0; i < kCount && hwnd; ++i) {
        const BagPtr item = NewBag();
        if (!item) break;
        const long top = 2 + i * kRow;
        Put(item, L"ID", (L"ID_GALLERY_TOOLBAR_BUTTON_" + std::to_wstring(i)).c_str());
        Put(item, L"Left", 4L);
        Put(item, L"Top", top);
        Put(item, L"Width", long(kWidth));
        Put(item, L"Height", 32L);
        IUIComponent* button = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&button, L"toolbarbutton", panel, item)) || !button) continue;
        SetProperty(button, L"Image", L"common\\toolbar_button.png");
        SetProperty(button, L"ImageTextSpace", _variant_t(4L));
        SetProperty(button, L"Caption", kLooks[i]);
        switch (i) {
        case 1: SetProperty(button, L"Hot", _variant_t(1L)); break;
        case 2: SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, top + 16)); break;
        case 3: button->UIEnableComponent(FALSE); break;
        case 4: {
            const BagPtr state = NewBag();
            if (state) {
                Put(state, L"state", _variant_t(1ul));
                button->Execute(60, state);
            }
            SetProperty(button, L"Check", _variant_t(1ul));
            break;
        }
        case 5:
            if (const ATL::CComPtr<IUIProperty> props = PropertiesOf(button)) {
                props->SetProperty2_GlobalPropID(337, _variant_t(0L));
                props->SetProperty2_GlobalPropID(220, _variant_t(1L));
            }
            break;
        case 6:
            SetProperty(button, L"ButtonImageAlignX", L"AlignRight");
            SetProperty(button, L"ButtonImageAlignY", L"AlignBottom");
            break;
        default: break;
        }
        button->Release();  // the panel holds it
    }
    if (hwnd) view = CaptureWindow(hwnd);
    return view;
}

// A panel of its own for windowless components side by side; each made by
// `dress` (index, component) after creation at its rectangle. `finish`, when
// given, runs after the capture (panel, its window, the capture) and may
// paste in what the components draw on the screen only.
Picture PanelOf(const wchar_t* className, int count, int columns, SIZE cell, SIZE item,
                void (*dress)(int index, IUIComponent* component),
                void (*finish)(IUIComponent* panel, HWND hwnd, Picture& view) = nullptr) {
    Picture view;
    const int rows = (count + columns - 1) / columns;
    const OffScreenPanel stage(std::wstring(L"ID_GALLERY_PANEL_") + className, columns * cell.cx + 8,
                               rows * cell.cy + 8);
    IUIComponent* panel = stage.Get();
    if (!panel) return view;
    const HWND hwnd = stage.Window();
    for (int i = 0; i < count && hwnd; ++i) {
        const BagPtr item_bag = NewBag();
        if (!item_bag) break;
        Put(item_bag, L"ID", (std::wstring(L"ID_GALLERY_ITEM_") + std::to_wstring(i)).c_str());
        Put(item_bag, L"Left", long(4 + (i % columns) * cell.cx));
        Put(item_bag, L"Top", long(4 + (i / columns) * cell.cy));
        Put(item_bag, L"Width", long(item.cx));
        Put(item_bag, L"Height", long(item.cy));
        IUIComponent* component = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&component, className, panel, item_bag)) || !component) continue;
        dress(i, component);
        component->Release();  // the panel holds it
    }
    if (hwnd) view = CaptureWindow(hwnd);
    if (hwnd && finish && !view.Empty()) finish(panel, hwnd, view);
    return view;
}

// Every shape type, outlined (left) and filled (right). The framework's
// windowless base offers no property for the pen: its width stays 1.
void DressShape(int index, IUIComponent* shape) {
    static const wchar_t* const kTypes[] = {L"Point", L"Line", L"VLine", L"Rectangle", L"RoundRectangle", L"Ellipse"};
    SetProperty(shape, L"ShapeType", kTypes[index / 2]);
    SetProperty(shape, L"OutlineOnly", _variant_t(index % 2 == 0));
    SetProperty(shape, L"BkColor", _variant_t(static_cast<unsigned long>(RGB(150, 190, 235))));
}

// Volume bars at 0 %, 25 % and 100 %.
void DressVolume(int index, IUIComponent* volume) {
    static const long kPositions[] = {0, 25, 100};
    SetProperty(volume, L"BackgroundImage", L"common\\volume_bk.png");
    const BagPtr range = NewBag();
    const BagPtr pos = NewBag();
    if (!range || !pos) return;
    Put(range, L"Lower", 0L);
    Put(range, L"Upper", 100L);
    volume->Execute(422, range);
    Put(pos, L"Pos", kPositions[index]);
    volume->Execute(421, pos);
}

// Sliders from the default theme: horizontal enabled, horizontal disabled
// (the state strips), and vertical; the value tooltip is on.
std::vector<uint32_t> RenderSliders(IUIComponent* slider, HWND hwnd, int w, int h) {
    struct Look {
        bool vertical, enabled, strips;
        long value;
        int x, y, bw, bh;
    } looks[] = {
        {false, true, false, 30, 8, 12, 180, 20},
        {false, false, true, 70, 8, 44, 180, 20},
        {true, true, true, 40, 200, 8, 20, 140},
    };
    std::vector<uint32_t> tile(size_t(w) * size_t(h), 0xFFFFFFFFu);
    for (const Look& look : looks) {
        SetProperty(slider, L"Vertical", _variant_t(look.vertical ? 1L : 0L));
        SetProperty(slider, L"HasToolTip", _variant_t(1L));
        const wchar_t* none = L"";
        SetProperty(slider, L"TrackLeftImage", look.vertical ? none : L"common\\slider_track_left.png");
        SetProperty(slider, L"TrackMidImage", look.strips ? none : L"common\\slider_track_mid.png");
        SetProperty(slider, L"TrackRightImage", look.vertical ? none : L"common\\slider_track_right.png");
        SetProperty(slider, L"ThumbTopImage", look.strips ? none : L"common\\slider_thumb_top.png");
        SetProperty(slider, L"ThumbMidImage", look.strips ? none : L"common\\slider_thumb_mid.png");
        SetProperty(slider, L"ThumbBottomImage", look.strips ? none : L"common\\slider_thumb_bottom.png");
        SetProperty(slider, L"TrackImage", look.strips ? L"common\\slider_track_state.png" : none);
        SetProperty(slider, L"ThumbImage", look.strips ? L"common\\slider_thumb_state.png" : none);
        SetProperty(slider, L"TrackImageStateCount", _variant_t(2L));
        SetProperty(slider, L"ThumbImageStateCount", _variant_t(2L));
        const BagPtr enable = NewBag();
        const BagPtr info = NewBag();
        if (!enable || !info) return {};
        Put(enable, L"bEnable", _variant_t(look.enabled ? 1 : 0));
        slider->Execute(840, enable);
        MoveWindow(hwnd, 0, 0, look.bw, look.bh, FALSE);
        Put(info, L"lMask", 8L);
        Put(info, L"lValue", look.value);
        Put(info, L"bNotify", _variant_t(0));
        slider->Execute(503, info);
        // The slider paints no background of its own: it stands on white.
        const std::vector<uint32_t> part = Capture(look.bw, look.bh, [&](HDC dc) {
            RECT all{0, 0, look.bw, look.bh};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        });
        Place(tile, w, h, part, look.x, look.y, look.bw, look.bh);
    }
    return tile;
}

// Group boxes with and without a caption.
void DressGroupBox(int index, IUIComponent* box) {
    SetProperty(box, L"Caption", index == 0 ? L"Sound" : L"");
}

// Sends a windowless component's own host timer `ticks` times.
void TickOwnTimer(IUIComponent* component, int ticks) {
    HWND host = nullptr;
    if (FAILED(component->UIGetHostWindow(&host)) || !host) return;
    const WPARAM id = reinterpret_cast<WPARAM>(WindowlessBase(component));
    for (int i = 0; i < ticks && id; ++i) SendMessageW(host, WM_TIMER, id, 0);
}

// Starts a thumbnail's slide from one picture of the default theme to
// another, with a description band.
void StartSlide(IUIComponent* thumb, const wchar_t* from, const wchar_t* to, const wchar_t* description,
                bool leftToRight) {
    const BagPtr slide = NewBag();
    if (!slide) return;
    Put(slide, L"bstrNewImage", to);
    Put(slide, L"bstrOldImage", from);
    Put(slide, L"bstrDescription", description);
    Put(slide, L"bLeft2right", long(leftToRight));
    thumb->Execute(821, slide);
}

// Thumbnails: the first after its whole slide (its 10 ms timer sent 21
// times), with the description band and the pointer over the picture so its
// close button shows; the second is slid in `CatchHalfSlid`.
void DressThumbnail(int index, IUIComponent* thumb) {
    SetProperty(thumb, L"ImageLayout", _variant_t(2L));
    SetProperty(thumb, L"CloseBtnImg", L"common\\thumb_close.png");
    if (index != 0) return;
    StartSlide(thumb, L"appcenter\\icon_photos.png", L"TMCtrl\\commodity_sample.png", L"Commodity", true);
    TickOwnTimer(thumb, 21);
    HWND host = nullptr;
    RECT rc{};
    thumb->UIGetHostWindow(&host);
    thumb->UIGetRect(&rc);
    if (host) SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 100, rc.top + 45));
}

// The second thumbnail caught half-way through its slide (step 10 of 20).
// The slide's steps are drawn on the host window's screen DC only: the panel
// comes on screen, the slide is driven by its timer and that part of the
// screen is pasted into the capture.
void CatchHalfSlid(IUIComponent* panel, HWND hwnd, Picture& view) {
    IUIComponent* thumb = ChildAt(panel, 1);
    RECT rc{};
    if (!thumb || FAILED(thumb->UIGetRect(&rc))) return;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const OnScreen shown(hwnd);
    UpdateWindow(hwnd);
    StartSlide(thumb, L"TMCtrl\\commodity_sample.png", L"appcenter\\icon_mail.png", L"Mail", false);
    TickOwnTimer(thumb, 10);
    const std::vector<uint32_t> part = Capture(w, h, [&](HDC dc) {
        const WTL::CClientDC screen(hwnd);
        BitBlt(dc, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    });
    Place(view.pixels, view.width, view.height, part, rc.left, rc.top, w, h);
}

// Multi-state images of the default theme's star strip (three states and
// their gray copies, 16 pixels each): repeat counts 2, 1, 3 in colour;
// counts 4, 1, 1 with "MergeRatio" 0.5, gray past the first half; and four
// copies of the animated dot, one animated at a time, its copy a frame ahead.
// `colorize`: the images are loaded with the colorize flag.
void DressMultiImageWith(int index, IUIComponent* image, bool colorize) {
    if (colorize)
        if (CNoneWindowComponentBase* base = WindowlessBase(image)) base->m_bColorize = TRUE;
    const BagPtr times = NewBag();
    if (!times) return;
    if (index < 2) {
        SetProperty(image, L"StateCount", _variant_t(3L));
        SetProperty(image, L"HasGrayImage", _variant_t(true));
        if (index == 1) SetProperty(image, L"MergeRatio", _variant_t(0.5));
        SetProperty(image, L"Image", L"common\\multi_state.png");
        const long counts[2][3] = {{2, 1, 3}, {4, 1, 1}};
        for (long state = 0; state < 3; ++state) {
            Put(times, L"State", state);
            Put(times, L"Times", counts[index][state]);
            image->Execute(800, times);
        }
        return;
    }
    SetProperty(image, L"Image", L"common\\multi_anim.gif");
    Put(times, L"State", 0L);
    Put(times, L"Times", 4L);
    image->Execute(800, times);
    TickOwnTimer(image, 1);
}

void DressMultiImage(int index, IUIComponent* image) { DressMultiImageWith(index, image, false); }
void DressColorizedMultiImage(int index, IUIComponent* image) { DressMultiImageWith(index, image, true); }

// The multi-state images as they are, and beside them the same loaded with
// the colorize flag under a blue tint (set for this view only).
Picture MultiImageLooks(const std::wstring&) {
    const Picture plain = PanelOf(L"MultiImage", 3, 1, SIZE{104, 22}, SIZE{96, 18}, DressMultiImage);
    const COLORREF before = UIGetColorizeTint();
    UISetColorizeTint(RGB(0, 120, 255));
    const Picture tinted = PanelOf(L"MultiImage", 3, 1, SIZE{104, 22}, SIZE{96, 18}, DressColorizedMultiImage);
    UISetColorizeTint(before);
    return SideBySide(plain, tinted);
}

}  // namespace

std::vector<ClassView> ControlViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"ProgressBarComponent");
    views.back().capture = RenderProgressBars;
    views.emplace_back(L"IndependentScrollBar");
    views.back().fill = FillScrollBar;
    views.back().withNonClient = true;
    views.emplace_back(L"UpDownComponent");
    views.back().beside = UpDownLooks;
    views.emplace_back(L"toolbarbutton");
    views.back().fill = [](IUIComponent* button, const std::wstring&) {
        SetProperty(button, L"Image", L"common\\toolbar_button.png");
        SetProperty(button, L"ImageTextSpace", _variant_t(6L));
        SetProperty(button, L"Caption", L"Open file");
    };
    views.back().beside = ToolBarButtonLooks;
    views.emplace_back(L"SimpleShape");
    views.back().fill = [](IUIComponent* shape, const std::wstring&) { DressShape(11, shape); };
    views.back().beside = [](const std::wstring&) {
        return PanelOf(L"SimpleShape", 12, 2, SIZE{70, 40}, SIZE{60, 32}, DressShape);
    };
    views.emplace_back(L"SimpleVolumn");
    views.back().fill = [](IUIComponent* volume, const std::wstring&) { DressVolume(1, volume); };
    views.back().beside = [](const std::wstring&) {
        return PanelOf(L"SimpleVolumn", 3, 1, SIZE{130, 20}, SIZE{120, 12}, DressVolume);
    };
    views.emplace_back(L"ImageThumb");
    views.back().beside = [](const std::wstring&) {
        return PanelOf(L"ImageThumb", 2, 1, SIZE{210, 110}, SIZE{200, 100}, DressThumbnail, CatchHalfSlid);
    };
    views.emplace_back(L"MultiImage");
    views.back().beside = MultiImageLooks;
    views.emplace_back(L"SliderBar");
    views.back().capture = RenderSliders;
    views.emplace_back(L"DatePickerCtrl");
    views.back().fill = [](IUIComponent* picker, const std::wstring&) { OpenDatePicker(picker, nullptr, 0); };
    views.back().beside = MarkedDatePicker;
    views.emplace_back(L"MultiTextLabel");
    views.back().beside = MultiTextLabels;
    views.emplace_back(L"StringItem");
    views.back().fill = [](IUIComponent* item, const std::wstring&) {
        SetProperty(item, L"Caption", L"Reminder sound, drawn 10 pixels in");
    };
    views.emplace_back(L"GroupBox");
    views.back().fill = [](IUIComponent* box, const std::wstring&) { DressGroupBox(0, box); };
    views.back().beside = [](const std::wstring&) {
        return PanelOf(L"GroupBox", 2, 2, SIZE{120, 90}, SIZE{110, 80}, DressGroupBox);
    };
    return views;
}

}  // namespace gallery
