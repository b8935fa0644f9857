/*
 * Builds and paints a table of reminder settings out of child UI components: a header row, then
 * rows with a name, two check boxes, a play button and a path edit with a browse button. The
 * creation-finished message makes the header as the first entry of rows_, and AddRow appends below
 * it, taking its position from the number of entries and then resizing the component. The header
 * must therefore exist before AddRow is called. UIDrawBkGnd never looks at rows_; it works out the
 * stripes from itemHeight_ and the client area alone, so its pitch of itemHeight_ - 1 has to agree
 * with the one in AddRow.
 */
#include "notify/remind_component.h"

#include <shlwapi.h>

#include "atl/atlgdi.h"
#include "core/core_services.h"
#include "core/creation_timing.h"
#include "core/host_paths.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/colorize.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CRemindComponent, L"RemindComponent");

void CRemindComponent::BuildPropertyMap() {
    using C = CRemindComponent;
    // Each entry ties a number and a name to one getter and setter pair, so a property set under
    // either must keep the same pair. The entries go into the class's static map, not into one
    // instance.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(713, L"ButtonBkImage", &C::GetButtonImage, &C::SetButtonImage)
        .Named(714, L"PlaySoundIcon", &C::GetPlayIcon, &C::SetPlayIcon)
        .Named(715, L"ExplorerSoundIcon", &C::GetBrowseIcon, &C::SetBrowseIcon)
        .Named(82, L"CheckImage", &C::GetCheckImage, &C::SetCheckImage)
        .Named(550, L"TitleBackCol", &C::GetTitleBackCol, &C::SetTitleBackCol)
        .Named(287, L"ItemBackCol", &C::GetItemBackCol, &C::SetItemBackCol)
        .Named(288, L"ItemBackPenCol", &C::GetItemBackPenCol, &C::SetItemBackPenCol)
        .Named(295, L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight)
        .FinishWindow();
}

// ---------------------------------------------------------------------------
// Construction

CRemindComponent::CRemindComponent() {
    m_dwStyle = CRemindWindowImpl::GetWndStyle(0);
    header_.SetImage(kHeaderImage, false, false);
    header_.m_nFrameCount = 2;
    header_.m_nThreePart = 1;
    header_.m_nCapLeft = 3;
    header_.m_nCapRight = 3;
    splitter_.SetImage(kSplitterImage, false, false);
    splitter_.m_nFrameCount = 1;
}

CRemindComponent::~CRemindComponent() = default;

// Answers null for a negative index or one past the end. Index 0 is the header once it is built,
// so the rows added by AddRow start at 1. The result points into rows_ and is not a copy.
const RemindRow* CRemindComponent::Row(int index) const noexcept {
    return index >= 0 && index < RowCount() ? &rows_[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------------------
// Cells

UIObjectPtr<IUIComponent> CRemindComponent::MakeCell(const wchar_t* className, int x, int y, int width, int height,
                                                     const wchar_t* id) {
    // The position, size, id and parent travel to the new component in this bag. Without a bag, or
    // when creation fails or yields no object, the answer is an empty pointer, and the callers
    // test each cell before using it.
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return {};
    XParamSetLeft(bag, x);
    XParamSetTop(bag, y);
    XParamSetWidth(bag, width);
    XParamSetHeight(bag, height);
    XParamSetID(bag, id);
    xparam::SetLong(bag, L"Style", 0);
    XParamSetParentComponent(bag, static_cast<IUIComponent*>(this));
    IUIComponent* raw = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&raw, className, static_cast<IUIComponent*>(this), bag.get())) || !raw)
        return {};
    return UIObjectPtr<IUIComponent>(raw, false);
}

// A null cell is skipped, so the result of a failed MakeCell can be passed straight in. Null text
// is sent as an empty string. The longs go out as VT_I4 and the bools as VT_BOOL.
void CRemindComponent::Configure(IUIComponent* cell, const wchar_t* text, long a, long b, bool c, bool d) {
    if (!cell) return;
    CUICallHelper call(cell);
    call.SetProperty(71, _variant_t(text ? text : L""));
    call.SetProperty(528, _variant_t(a));
    call.SetProperty(529, _variant_t(b));
    call.SetProperty(570, _variant_t(c));
    call.SetProperty(594, _variant_t(d));
}

// The box writes its answer into the same bag it is handed, under "Result". A null box, a missing
// bag and a failed call all read as kClear, so the caller can't tell them from a box that is
// really clear.
long CRemindComponent::CheckOf(IUIComponent* box) {
    if (!box) return kClear;
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag || FAILED(box->Execute(kCheckGet, bag.get()))) return kClear;
    return xparam::GetLong(bag, L"Result");
}

// Counterpart of CheckOf, but the state goes in under "Check", not "Result". A failure is not
// reported to the caller.
void CRemindComponent::SetCheck(IUIComponent* box, long state) {
    if (!box) return;
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return;
    xparam::SetLong(bag, L"Check", state);
    box->Execute(kCheckSet, bag.get());
}

HWND CRemindComponent::WindowOf(IUIComponent* cell) noexcept { return cell ? GetComponentHWND(cell) : nullptr; }

void CRemindComponent::BuildHeader() {
    const int h = static_cast<int>(itemHeight_);
    const int w = static_cast<int>(CUICallHelper(static_cast<IUIComponent*>(this)).get_Width());
    // Only four slots are filled here. The play, frame and browse slots of the header stay empty,
    // so code that walks over all rows must accept null cells in row 0.
    RemindRow row;
    row.cells[RemindRow::kName] = MakeCell(L"StringItem", 0, 0, kNameWidth, h, L"ID_STATIC");
    row.cells[RemindRow::kTipWindow] = MakeCell(L"CheckBoxItem", kTipLeft, 0, TipWidth(), h, L"ID_BTN_SHOW_WINDOW");
    int x = kTipLeft + TipWidth();
    row.cells[RemindRow::kSound] = MakeCell(L"CheckBoxItem", x, 0, kSoundWidth, h, L"ID_BTN_SHOW_SOUND");
    x += kSoundWidth;
    // The last column takes whatever width is left: with w 600 and x 300 it is 300 wide.
    row.cells[RemindRow::kPath] = MakeCell(L"StringItem", x, 0, w - x, h, L"ID_STATIC");

    const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    // The lambda returns its string by value. The temporary lives until the end of the Configure
    // call it is used in, which keeps the GetString() pointer valid there; don't store that
    // pointer. The keys are matched as spelled, so a spelling changed here must change in the
    // string table too.
    const auto text = [&](const wchar_t* key) { return core::LoadStringByKey(table, key); };
    const _variant_t check(checkImage_.c_str());
    if (IUIComponent* cell = row.Cell(RemindRow::kName)) CUICallHelper(cell).SetProperty(530, _variant_t(0L));
    Configure(row.Cell(RemindRow::kName), text(L"RemindComponetLeixing").GetString(), 1, 1, true, true);
    if (IUIComponent* cell = row.Cell(RemindRow::kTipWindow)) CUICallHelper(cell).SetProperty(80, check);
    Configure(row.Cell(RemindRow::kTipWindow), text(L"RemindComponetFloatWindow").GetString(), 1, 1, true, true);
    if (IUIComponent* cell = row.Cell(RemindRow::kSound)) CUICallHelper(cell).SetProperty(80, check);
    Configure(row.Cell(RemindRow::kSound), text(L"RemindComponetVolumn").GetString(), 1, 1, true, true);
    if (IUIComponent* cell = row.Cell(RemindRow::kPath)) CUICallHelper(cell).SetProperty(530, _variant_t(0L));
    Configure(row.Cell(RemindRow::kPath), text(L"RemindComponetVolumnFile").GetString(), 1, 1, true, true);
    rows_.push_back(std::move(row));
}

// Appends one row under the existing ones and grows the component to fit. The check marks and
// button images are read from the members at this moment, while the row is built.
void CRemindComponent::AddRow(const std::wstring& name) {
    const int h = static_cast<int>(itemHeight_);
    const int w = static_cast<int>(CUICallHelper(static_cast<IUIComponent*>(this)).get_Width());
    // The header counts in rows_.size(), so with h 30 the first added row lies at y 29 and the
    // second at 58.
    const int y = static_cast<int>(rows_.size()) * (h - 1);  // rows overlap by one pixel
    RemindRow row;
    row.cells[RemindRow::kName] = MakeCell(L"StringItem", 0, y, kNameWidth, h, L"ID_STATIC");
    row.cells[RemindRow::kTipWindow] = MakeCell(L"CheckBoxItem", kTipLeft, y, TipWidth(), h, L"ID_BTN_SHOW_WINDOW");
    int x = kTipLeft + TipWidth();
    row.cells[RemindRow::kSound] = MakeCell(L"CheckBoxItem", x, y, kSoundBoxWidth, h, L"ID_BTN_SHOW_SOUND");
    x += kSoundBoxWidth;
    row.cells[RemindRow::kPlay] = MakeCell(L"coolbutton", x, y + 2, kButtonWidth, h - 4, L"ID_STATIC");
    x += 30;
    row.cells[RemindRow::kFrame] = MakeCell(L"StringItem", x, y, w - x, h, L"ID_STATIC_ROUND");
    // The edit is inset in the frame cell, which spans the rest of the row. With w 600, x 300 and
    // h 30 the frame covers 300 to 600, while the edit covers 301 to 569 and is 18 high with 6
    // pixels free above and below. The 31 pixels at the right are kept clear of it.
    row.cells[RemindRow::kPath] = MakeCell(L"EditComponent", x + 1, y + 6, w - x - 32, h - 12, L"ID_STATIC");
    row.cells[RemindRow::kBrowse] =
        MakeCell(L"coolbutton", w - kBrowseFromRight, y + 2, kButtonWidth, h - 4, L"ID_STATIC");

    if (IUIComponent* cell = row.Cell(RemindRow::kName)) CUICallHelper(cell).SetProperty(530, _variant_t(0L));
    Configure(row.Cell(RemindRow::kName), name.c_str(), 1, 1, true, true);
    if (IUIComponent* cell = row.Cell(RemindRow::kFrame)) CUICallHelper(cell).SetProperty(530, _variant_t(0L));
    Configure(row.Cell(RemindRow::kFrame), L"", 1, 1, true, true);
    const _variant_t check(checkImage_.c_str());
    for (int slot : {RemindRow::kTipWindow, RemindRow::kSound}) {
        if (IUIComponent* cell = row.Cell(slot)) CUICallHelper(cell).SetProperty(80, check);
        Configure(row.Cell(slot), L"", 1, 1, true, true);
    }
    if (IUIComponent* edit = row.Cell(RemindRow::kPath)) {
        CUICallHelper call(edit);
        for (long id : {435L, 24L, 616L, 603L}) call.SetProperty(id, _variant_t(true));
        Configure(edit, L"", 0, 1, true, true);
    }
    if (IUIComponent* browse = row.Cell(RemindRow::kBrowse)) {
        CUICallHelper call(browse);
        call.SetProperty(619, _variant_t(buttonImage_.c_str()));
        // The variant is tagged VT_INT explicitly, unlike the long values in Configure, which
        // arrive as VT_I4.
        call.SetProperty(623, core::IntegerVariant(VT_INT, 4));
        call.SetProperty(61, _variant_t(browseIcon_.c_str()));
        call.SetProperty(712, core::IntegerVariant(VT_INT, 2));
    }
    if (IUIComponent* play = row.Cell(RemindRow::kPlay)) {
        CUICallHelper call(play);
        call.SetProperty(39, _variant_t(L""));
        call.SetProperty(623, core::IntegerVariant(VT_INT, 1));
        call.SetProperty(61, _variant_t(playIcon_.c_str()));
        call.SetProperty(712, core::IntegerVariant(VT_INT, 2));
    }
    Configure(row.Cell(RemindRow::kBrowse), L"", 1, 1, true, true);
    Configure(row.Cell(RemindRow::kPlay), L"", 1, 1, true, true);
    rows_.push_back(std::move(row));
    // Runs after push_back so that the new row is counted. The extra pixel makes up for the
    // overlap: with h 30 and a RowCount() of 2 the height is 59, which is where a row starting at
    // 29 ends.
    CUICallHelper(static_cast<IUIComponent*>(this)).put_Height((h - 1) * RowCount() + 1);
}

// Picks the starting folder for a file dialog. An existing "D:\Media\a.wav" gives "D:\Media",
// without the trailing backslash. A path that is empty, has no backslash or no longer exists falls
// back to the sound folder under the version folder.
std::wstring CRemindComponent::DialogFolder(const std::wstring& current) {
    const size_t slash = current.rfind(L'\\');
    if (!current.empty() && slash != std::wstring::npos && ::PathFileExistsW(current.c_str()))
        return current.substr(0, slash);
    return core::GetVersionFolder() + kSoundFolder;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CRemindComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Both handled messages set result to 0 before answering Handled; for others result is left
    // untouched.
    switch (e.msg) {
    case UIMSG_CREATE_FINISHED: OnCreateFinished(e.sender, e.wParam); return result = 0, A::Handled;
    case WM_COMMAND:
        // Here wParam carries a pointer to a CommandRecord and not the usual packed id and
        // notification code, so a sender must use the same layout.
        OnChildCommand(reinterpret_cast<const CommandRecord*>(e.wParam), reinterpret_cast<HWND>(e.lParam));
        return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CRemindComponent::OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
    // Only a message whose wParam names its own sender goes on to build the header. OnEvent
    // answers Handled either way.
    if (wParam != reinterpret_cast<WPARAM>(sender)) return;
    // Being static, the slot is shared by all instances. The timing object is declared ahead of
    // BuildHeader so that it is alive while the header is built.
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CRemindComponent::DispatchEvent", 0);
    // One header only: a second creation-finished message adds none.
    if (rows_.empty()) BuildHeader();
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CRemindComponent::UIDrawBkGnd(HDC dc, RECT*) {
    // With no DC or no window nothing is drawn, and the answer is still S_OK. The rectangle
    // argument is ignored: the whole client area is painted each time.
    if (!dc || !HasWindow()) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int h = static_cast<int>(itemHeight_);
    // Must come before the font, background mode and text colour are changed, since it is what
    // puts the caller's DC state back on return.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    {
        // The Graphics lives in its own block so that it is destroyed before the plain GDI calls
        // below use the same DC.
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        if (header_.HasImage() && h > 0)
            header_.DrawImage(graphics, Gdiplus::Rect(client.left, client.top, client.right - client.left, h), 0,
                              1.0f);
        if (header_.HasImage() && splitter_.HasImage()) {
            const int widths[4] = {kNameWidth, kTipWidth, kSoundWidth, 165};
            // A splitter is centred on the header's height and placed just left of where its
            // column begins. An image 3 wide and 20 high, for a column at x 100 with h 30, is
            // drawn at 97, 5. The first column gets none, and the fourth is skipped unless
            // tipColumn_ is set.
            const SIZE size = splitter_.GetSingleImageSize();
            int x = client.left;
            for (int i = 0; i < 4; ++i) {
                if (i == 3 && !tipColumn_) continue;
                const int right = x + widths[i];
                const int edge = i == 0 ? x + 1 : x - 1;
                if (i >= 1)
                    splitter_.DrawImage(graphics,
                                        Gdiplus::Rect(edge - (size.cx + 1) / 2, client.top + (h - size.cy) / 2,
                                                      size.cx, size.cy),
                                        0, 1.0f);
                x = right;
            }
        }
    }
    // Stripes of height H - 1 below the header; none without a height.
    if (h >= 1) {
        const int pitch = h - 1;
        // The h >= 1 test keeps this division from dividing by zero. A client 150 high with h 30
        // gives 5 stripes, starting at 29, 58, 87, 116 and 145.
        const int n = (client.bottom - client.top) / h;
        // Only the grey goes through UIColorize; the white stripes stay white in either case.
        const COLORREF grey = m_bColorize ? UIColorize(kStripe) : kStripe;
        for (int i = 0; i < n; ++i) {
            // Each stripe reaches past the bottom of the client, and the next one paints over all
            // but its top pitch pixels. The loop must therefore run from top to bottom.
            const RECT stripe{client.left, client.top + (i + 1) * pitch, client.right, client.bottom + (i + 1) * pitch};
            // The opaque ExtTextOutW with no text fills the rectangle with the background colour,
            // so no brush is needed. The first stripe below the header is grey, the next white,
            // and so on.
            const COLORREF previous = ::SetBkColor(dc, i % 2 == 0 ? grey : RGB(255, 255, 255));
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &stripe, nullptr, 0, nullptr);
            ::SetBkColor(dc, previous);
        }
    }
    return S_OK;
}
