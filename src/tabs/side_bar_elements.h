// The side bar's elements: a group header (SBGroupElem) and a sub-item
// (SBSubElem) behind the element interface ISBElem, held by shared
// ownership, and the list of one group's elements (SBElemList: the header
// first, then the sub-items in the order they were added; a collapsed list
// shows, counts and hit-tests its header only).
//
// An element draws itself from the skin images under
// "SideBarConfig\SystemSettings\" chosen by its state (bit 1 normal "Def.png",
// bit 2 hot "Focus.png", bit 4 selected "Sel.png"; selected beats hot, hot
// beats normal), remembers the rectangle it was drawn in for hit tests, and
// is blank when its background image is missing. Images are loaded through
// the framework at every paint (its cache decodes each file once).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <boost/shared_ptr.hpp>

#include <vector>

#include "atl/atlstr.h"

// State bits of an element.
constexpr int kSBStateNormal = 1;
constexpr int kSBStateHot = 2;
constexpr int kSBStateSelected = 4;

// Kind ids the side bar gives its elements.
constexpr int kSBGroupHeaderId = 0;
constexpr int kSBSubItemId = 1;

class ISBElem {
public:
    virtual ~ISBElem() = default;
    virtual int GetHeight() const = 0;
    virtual void SetHeight(int height) = 0;
    // Remembers rect as the element's rectangle and draws into it.
    virtual void Draw(HDC dc, const RECT& rect, int reserved) = 0;
    // Inside the last drawn rectangle (right and bottom edges excluded).
    virtual bool HitTest(POINT pt) const = 0;
    virtual void SetState(int bits) = 0;
    virtual int GetState() const = 0;
    virtual void SetText(const ATL::CString& text) = 0;
    virtual ATL::CString GetText() const = 0;
    // Holds the pointer with a reference (the old one released).
    virtual void SetData(IUnknown* data) = 0;
    // The held pointer, without a reference.
    virtual void GetData(IUnknown** out) const = 0;
    virtual void SetID(int id) = 0;
    virtual int GetID() const = 0;
    virtual ATL::CString GetTypeName() const = 0;
};

using SBElemPtr = boost::shared_ptr<ISBElem>;

class ISBElemImpl : public ISBElem {
public:
    ISBElemImpl() = default;
    ~ISBElemImpl() override;
    ISBElemImpl(const ISBElemImpl&) = delete;
    ISBElemImpl& operator=(const ISBElemImpl&) = delete;

    int GetHeight() const override { return height_; }
    void SetHeight(int height) override { height_ = height; }
    void Draw(HDC dc, const RECT& rect, int reserved) override;
    bool HitTest(POINT pt) const override { return ::PtInRect(&rect_, pt) != FALSE; }
    void SetState(int bits) override { state_ = bits; }
    int GetState() const override { return state_; }
    void SetText(const ATL::CString& text) override { text_ = text; }
    ATL::CString GetText() const override { return text_; }
    void SetData(IUnknown* data) override;
    void GetData(IUnknown** out) const override {
        if (out) *out = data_;
    }
    void SetID(int id) override { id_ = id; }
    int GetID() const override { return id_; }
    virtual void SetFlag(bool flag) { flag_ = flag; }

    bool GetFlag() const noexcept { return flag_; }
    const RECT& GetRect() const noexcept { return rect_; }

    // The image file name the state chooses: "Def.png", "Focus.png",
    // "Sel.png", or empty for none of the three bits.
    static const wchar_t* StateSuffix(int state) noexcept;

protected:
    int height_ = 0;
    bool flag_ = false;
    int state_ = kSBStateNormal;
    RECT rect_{};
    ATL::CString text_;
    IUnknown* data_ = nullptr;
    int id_ = -1;
};

// A group header: the background of its state, the icon of its image
// number ("Group<n>\icon.png", with the icon flag) and the caption centred.
class SBGroupElem : public ISBElemImpl {
public:
    void Draw(HDC dc, const RECT& rect, int reserved) override;
    ATL::CString GetTypeName() const override { return L"sbgroupelem"; }

    int groupIndex = -1;
    int imageNumber = 0;
};

// A sub-item: the "SubGroup" background of its state and the caption in
// black.
class SBSubElem : public ISBElemImpl {
public:
    void Draw(HDC dc, const RECT& rect, int reserved) override;
    ATL::CString GetTypeName() const override { return L"sbsubelem"; }
};

// What a list's hit test found.
struct SBElemEntry {
    bool found = false;
    int index = 0;
    SBElemPtr element;
};

// One group's elements, element 0 its header.
class SBElemList {
public:
    explicit SBElemList(int width = 0) : width(width) {}

    int GetCount() const noexcept;  // 1 when collapsed (and not empty)
    SBElemPtr GetAt(int index) const;
    // Every element becomes (state | normal) & ~bit.
    void ClearStateBit(int bit);
    // Each shown element stacked downward from origin, `width` wide.
    void Draw(POINT origin, HDC dc);
    SBElemEntry HitTest(POINT pt) const;
    int GetHeight() const;

    std::vector<SBElemPtr> elements;
    bool collapsed = true;
    int width = 0;
};
