// What the list view's tests share: the fixture (a "Panel" under the
// kit's parent, which reflects the list's owner-draw messages back to it,
// with a recorder of the UI messages the list sends it), lists made in
// report view with columns and rows, and image strips for pixel tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lists/list_view_component.h"
#include "support/capture.h"
#include "support/component_test.h"

namespace lvtest {

using C = CListViewComponent;

// One event as the panel received it (copied during the send).
struct Event {
    UINT uiMsg;
    unsigned long id;
    std::wstring stringId;
    bool hasStringId;
    HWND from;
    UINT_PTR headerId;
    UINT code;
    int item;
    int subItem;
    LPARAM lParam;
};

class ListViewTest : public testsupport::ComponentTest<C> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        savedSkin_ = C::ClassSkinStatics();
        testsupport::Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), {0, 0, 400, 300});
        bag.Set(L"ID", L"ID_LV_PANEL");
        ASSERT_EQ(CUIHelper::CreateComponent(&panel, L"Panel", static_cast<IUIComponent*>(parent), bag), S_OK);
        ASSERT_TRUE(panel);
        PanelPart()->RegisterEvent(C::kEventMessage, &RecordEvent, UI_EVENT_AFTER, this);
    }
    void TearDown() override {
        DestroyMade();
        if (panel) {
            PanelPart()->UnregisterEvent(C::kEventMessage, &RecordEvent, this);
            panel->DestroyComponent();
            panel->Release();
            panel = nullptr;
        }
        C::ClassSkinStatics() = savedSkin_;
        ComponentTest::TearDown();
    }

    CUIComponent* PanelPart() const { return static_cast<CUIComponent*>(panel); }
    HWND PanelWindow() const {
        HWND hwnd = nullptr;
        panel->GetHWND(&hwnd);
        return hwnd;
    }

    // A list under the panel at rc in report view with the ID "ID_LIST",
    // the bag's further entries set by `more`.
    template <class F>
    C* MakeList(const RECT& rc, F&& more, HRESULT* hr = nullptr) {
        testsupport::Bag bag = testsupport::CreationBag(panel, rc);
        bag.Set(L"ID", L"ID_LIST").Set(L"Report", true);
        more(bag);
        return Make(bag, hr);
    }
    C* MakeList(const RECT& rc = {0, 0, 300, 200}) {
        return MakeList(rc, [](testsupport::Bag&) {});
    }

    // Columns of the given widths, captions "Col <n>" unless given.
    static void AddColumns(C* list, const std::vector<int>& widths, const std::vector<std::wstring>& captions = {}) {
        for (size_t i = 0; i < widths.size(); ++i) {
            std::wstring caption = i < captions.size() ? captions[i] : L"Col " + std::to_wstring(i);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = widths[i];
            column.pszText = &caption[0];
            SendMessageW(list->m_hWnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
    }
    // Rows "R<row>C<column>" in every column.
    static void AddRows(C* list, int rows, int columns) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::wstring text = L"R" + std::to_wstring(r) + L"C" + std::to_wstring(c);
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = r;
                item.iSubItem = c;
                item.pszText = &text[0];
                SendMessageW(list->m_hWnd, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                             reinterpret_cast<LPARAM>(&item));
            }
        }
    }
    static RECT RowRect(C* list, int row) {
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        SendMessageW(list->m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    static void Select(C* list, int row) {
        LVITEMW item{};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list->m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    static void SetCheck(C* list, int row, bool checked) {
        LVITEMW item{};
        item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageW(list->m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    IUIComponent* panel = nullptr;
    std::vector<Event> events;

private:
    static HRESULT __stdcall RecordEvent(void* data, IUIComponent* sender, UINT msg, WPARAM wParam, LPARAM lParam,
                                         long*, BOOL*) {
        // Window messages reach the panel with itself as the sender; the
        // list's events come through UISendMessage, without one.
        if (sender || !wParam || !lParam) return S_OK;
        const auto* info = reinterpret_cast<const ListViewNotifyInfo*>(wParam);
        const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
        Event e{msg,
                info->id,
                info->stringId ? info->stringId : L"",
                info->stringId != nullptr,
                info->header ? info->header->hwndFrom : nullptr,
                info->header ? info->header->idFrom : 0,
                info->header ? info->header->code : 0,
                record->iItem,
                record->iSubItem,
                record->lParam};
        static_cast<ListViewTest*>(data)->events.push_back(e);
        return S_OK;
    }

    C::ClassSkin savedSkin_;
};

// The rectangles the control gives the rows it has drawn (the
// DRAWITEMSTRUCTs the parent window receives), by row.
class DrawnRows {
public:
    explicit DrawnRows(HWND parentWindow) : hwnd_(parentWindow) {
        SetWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    }
    ~DrawnRows() { RemoveWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this)); }
    DrawnRows(const DrawnRows&) = delete;
    DrawnRows& operator=(const DrawnRows&) = delete;

    // The last rectangle of the row; empty when it was not drawn.
    RECT Row(int row) const {
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
            if (it->first == row) return it->second;
        return RECT{};
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        if (msg == WM_DRAWITEM && lParam) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            reinterpret_cast<DrawnRows*>(data)->rows_.emplace_back(static_cast<int>(item->itemID), item->rcItem);
        }
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_;
    std::vector<std::pair<int, RECT>> rows_;
};

// A PNG of frames side by side, each of one flat colour, in the temporary
// folder; deleted with the object.
class StripImage {
public:
    StripImage(const wchar_t* name, const std::vector<COLORREF>& frames, int frameWidth, int height) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"lvstrip_" + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        testsupport::Capture image;
        image.width = frameWidth * static_cast<int>(frames.size());
        image.height = height;
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = frames[static_cast<size_t>(x / frameWidth)];
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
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

}  // namespace lvtest
