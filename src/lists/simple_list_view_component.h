// The simple list view: a self-drawn table in its own window. A skinned
// header of fixed height (26) with columns whose boundaries are dragged to
// resize them (the library's cursor 103, at least 25 pixels a column), rows
// of plain text cells wrapped by characters onto as many lines as their
// column needs, a vertical scroll bar in pixels, zebra rows and a selected
// row, the arrow keys and the wheel. Hosts fill it with commands 814
// (column), 815 (cell), 816 (layout), 817 (clear rows) and 304 (scroll a
// row into view); it sends no notifications.
// Registered as "SimpleListViewComponent"; a window component.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

class CSimpleListViewComponent;

using CSimpleListViewWindowImpl =
    ATL::CWindowImpl<CSimpleListViewComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CSimpleListViewComponent : public CWTLWindowComponentImpl<CSimpleListViewComponent, CSimpleListViewWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(127000);
    DECLARE_WND_CLASS_EX(L"SimpleListViewComponent", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS,
                         -1)

    struct ClassSkin {
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleListViewComponent);

    static constexpr int kDefaultItemHeight = 24;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kMinColumnWidth = 25;
    // A boundary zone reaches this far to either side of a column's edge.
    static constexpr int kBoundaryReach = 5;
    // Cell texts start this far inside their cells (and wrap that much
    // short of the width).
    static constexpr int kCellInset = 5;
    static constexpr int kWheelStep = 80;
    static constexpr COLORREF kSelectedFill = 0xD1B269;
    static constexpr COLORREF kEvenRowFill = 0xF7F7F7;
    static constexpr UINT kHeaderTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    static constexpr WORD kResizeCursorId = 103;
    static constexpr const wchar_t* kHeaderImage = L"common\\listviewheader.png";
    static constexpr const wchar_t* kDividerImage = L"common\\Splitter.png";

    enum SimpleListViewCommand : long {
        kCmdEnsureVisible = 304,
        kCmdAddColumn = 814,
        kCmdSetCell = 815,
        kCmdLayout = 816,
        kCmdClearRows = 817,
    };

    long GetItemHeightProp(VARIANT* out) { return core::PropGetInt(itemHeight_, out); }
    long SetItemHeightProp(VARIANT value) { return core::PropSetI4(itemHeight_, value); }
    long GetRowImage(VARIANT* out);
    long SetRowImage(VARIANT value);
    long GetRowImageFrames(VARIANT* out) { return core::PropGetInt(rowImage_.m_nFrameCount, out); }
    long SetRowImageFrames(VARIANT value) { return core::PropSetInt(rowImage_.m_nFrameCount, value); }
    long GetRowImageParam870(VARIANT* out) { return core::PropGetInt(rowImageParam870_, out); }
    long SetRowImageParam870(VARIANT value) { return core::PropSetInt(rowImageParam870_, value); }
    long GetRowImageParam876(VARIANT* out) { return core::PropGetInt(rowImageParam876_, out); }
    long SetRowImageParam876(VARIANT value) { return core::PropSetInt(rowImageParam876_, value); }
    long SetRowImageNineCell(VARIANT value);

    struct Column {
        std::wstring text;
        int width;
    };
    struct Row {
        std::vector<std::wstring> cells;
        int height;
    };

    // State, read by owners and tests.
    const std::vector<Column>& Columns() const noexcept { return columns_; }
    const std::vector<Row>& Rows() const noexcept { return rows_; }
    int SelectedRow() const noexcept { return selected_; }
    int PressedColumn() const noexcept { return pressedColumn_; }
    bool NeedsScrollBar() const noexcept { return needsScrollBar_; }
    bool Resizing() const noexcept { return resizing_; }
    bool Moved() const noexcept { return moved_; }
    HCURSOR ResizeCursor() const noexcept { return resizeCursor_.handle; }

    // --- Operations -------------------------------------------------------------
    CSimpleListViewComponent();
    ~CSimpleListViewComponent() override = default;

    // Appends a column when `index` is the column count; false otherwise.
    bool AddColumn(long index, const std::wstring& text, int width);
    // Row == the row count appends a row; a cell of an existing row is
    // replaced, or appended at the row's next free position.
    void SetCell(long row, long column, const std::wstring& text);
    // Column widths, row heights and the scroll bar from the client size and
    // the font; with repaint the parent is repainted when there is a bar.
    void Layout(bool repaint);
    void ClearRows();
    // Scrolls the row wholly into view (only when there is a scroll bar).
    void EnsureRowVisible(long row);
    // The boundary (between columns k and k + 1) whose zone holds the client
    // point; -1 when none.
    int BoundaryAt(POINT p) const;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CSimpleListViewComponent> Commands();
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    // The cursor resource, destroyed with the component.
    struct OwnedCursor {
        HCURSOR handle = nullptr;
        OwnedCursor() = default;
        OwnedCursor(const OwnedCursor&) = delete;
        OwnedCursor& operator=(const OwnedCursor&) = delete;
        ~OwnedCursor() {
            if (handle) ::DestroyCursor(handle);
        }
    };

    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    int RowsHeight() const noexcept;
    int PageHeight() const;
    int ScrollPos() const { return HasWindow() ? ::GetScrollPos(m_hWnd, SB_VERT) : 0; }
    // Where each line of a text starts within w pixels, wrapping by
    // characters; stops at a character that does not fit.
    static std::vector<std::pair<size_t, size_t>> WrapLines(HDC dc, const std::wstring& text, int w);
    void SetScrollPosition(int position);

    HRESULT CmdEnsureVisible(const IXParamPtr& bag);
    HRESULT CmdAddColumn(const IXParamPtr& bag);
    HRESULT CmdSetCell(const IXParamPtr& bag);
    HRESULT CmdLayout(const IXParamPtr& bag);
    HRESULT CmdClearRows(const IXParamPtr& bag);

    void OnSetCursor();
    void OnLButtonDown(POINT p);
    void OnLButtonUp(POINT p);
    void OnMouseMove(POINT p);
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(WPARAM key);
    void OnVScroll(int code);
    void DrawRows(HDC dc, const RECT& client);
    void DrawHeader(HDC dc, const RECT& client);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int itemHeight_ = kDefaultItemHeight;
    int selected_ = -1;
    int pressedColumn_ = -1;
    bool needsScrollBar_ = false;
    CSmartImage rowImage_;
    int rowImageParam870_ = 0;
    int rowImageParam876_ = 0;
    std::wstring rowImageNineCell_;
    CSmartImage headerImage_;
    CSmartImage dividerImage_;
    bool buttonDown_ = false;
    bool resizing_ = false;
    POINT lastPoint_{0, 0};
    bool moved_ = false;
    int resizedBoundary_ = -1;
    OwnedCursor resizeCursor_;
};
