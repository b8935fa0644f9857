// The reminder popup's objects on their own: an item's sub-items laid out
// left to right (measured as DrawTextW measures them in the same font), a
// click on an item and what it reports to the owner window, the button's
// states and the repaints they cause, and a sub-item's colours and font.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "notify/reminder_objects.h"
#include "platform/dib_capture.h"
#include "reminder_test_support.h"
#include "support/capture.h"
#include "support/test_window.h"

namespace {

using rmtest::Centre;
using rmtest::OwnerLog;
using rmtest::Sent;

// Bold, mask and colour keep their defaults. A test that needs them sets them on the result before
// it builds the item.
CReminderSubItem::Fields Field(DWORD id, const wchar_t* text, bool clickable = false, bool canDel = false) {
    CReminderSubItem::Fields f;
    f.subId = id;
    f.text = text;
    f.clickable = clickable;
    f.removeOnClick = canDel;
    return f;
}

// The item takes ownership of the sub-items and keeps the order of the list, so SubItems()[i]
// belongs to subs[i].
std::unique_ptr<CReminderItem> MakeItem(DWORD mainId, bool whole, const std::vector<CReminderSubItem::Fields>& subs) {
    auto item = std::make_unique<CReminderItem>(mainId, whole);
    for (const auto& f : subs) item->Append(std::make_unique<CReminderSubItem>(f));
    return item;
}

// Gives each test a host window and a drawing context with real fonts, so that items and buttons
// can be laid out and clicked without a popup around them. The context names the host as owner,
// which is where OwnerLog picks up the reports.
class ReminderObjectsTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        // The base class goes first, since host() is read below.
        WindowTest::SetUp();
        context.normalFont = normal_.GetFont();
        context.boldFont = bold_.GetFont();
        context.owner = host();
    }
    // The width DrawTextW measures for the text in the font, plus the pixel
    // every sub-item adds.
    LONG Measured(const wchar_t* text, HFONT font) const {
        WTL::CClientDC dc(host());
        // Declared after the DC and so destroyed before it: the old font is back in place when the
        // DC is released.
        WTL::CSelectObject selected(dc, font);
        RECT rc{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only widens the rectangle to fit the text.
        DrawTextW(dc, text, -1, &rc, DT_CALCRECT | DT_VCENTER);
        return rc.right - rc.left + 1;
    }
    // Uses a DC of the same window as Measured, so both measure on the same device and the widths
    // can be compared to the pixel.
    void LayOut(CReminderItem& item, const RECT& rc) {
        WTL::CClientDC dc(host());
        item.Layout(dc, context, rc);
    }

    ReminderDrawContext context;

private:
    // Members rather than locals of SetUp, so the fonts last as long as the context that refers to
    // them.
    CResFontHelper normal_{L"Tahoma", -12, 400};
    CResFontHelper bold_{L"Tahoma", -12, 700};
};

TEST_F(ReminderObjectsTest, SubItemsTakeTheirTextWidthPlusOneFromLeftToRightAndTheLineEndCutsThem) {
    const RECT area{25, 7, 275, 55};
    CReminderSubItem::Fields boldField = Field(2, L"Bold words");
    boldField.bold = true;
    auto item = MakeItem(1, false, {Field(1, L"Meeting at"), boldField, Field(3, L""), Field(4, L"room 5")});
    LayOut(*item, area);
    EXPECT_EQ(item->Bounds(), area);
    EXPECT_EQ(item->ClickRect(), area);
    EXPECT_TRUE(item->IsVisible());
    // The third piece has no text: width 0 plus the added pixel gives 1, so it still moves its
    // successor along.
    const LONG widths[] = {Measured(L"Meeting at", context.normalFont), Measured(L"Bold words", context.boldFont), 1,
                           Measured(L"room 5", context.normalFont)};
    // If both fonts gave the same width, the comparison below could not tell which of them the
    // layout had used.
    EXPECT_GT(widths[1], Measured(L"Bold words", context.normalFont)) << "measured in the bold font";
    LONG left = area.left;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each piece starts where the one before it ended and takes the full height of the area,
        // whatever the height of its text.
        EXPECT_EQ(item->SubItems()[i]->Bounds(), (RECT{left, area.top, left + widths[i], area.bottom}));
        left += widths[i];
    }

    // A long piece ends at the right edge; what follows gets nothing, and is
    // neither drawn nor clickable.
    auto cut = MakeItem(2, false, {Field(1, L"Short"), Field(2, std::wstring(200, L'W').c_str(), true),
                                   Field(3, L"after", true)});
    LayOut(*cut, area);
    const LONG first = Measured(L"Short", context.normalFont);
    // The area is 250 wide, far too little for 200 letters, so the right edge is 275 and not left
    // plus the measured width.
    EXPECT_EQ(cut->SubItems()[1]->Bounds(), (RECT{area.left + first, area.top, area.right, area.bottom}));
    EXPECT_EQ(cut->SubItems()[2]->Bounds(), RECT{});
    OwnerLog owner(host());
    // x 274 is the last column inside, as the right edge of a rectangle is exclusive. The answer
    // is FALSE because this link does not ask for removal, though the click is still reported.
    EXPECT_TRUE(cut->OnClick(POINT{area.right - 1, 20}, host(), context) == FALSE);
    EXPECT_EQ(owner.sent, (std::vector<Sent>{{CReminderItem::kMsgLinkClicked, 2, 2}})) << "the cut link itself";

    // Laid out again in an empty rectangle, the item disappears.
    LayOut(*item, RECT{});
    for (const auto& sub : item->SubItems()) EXPECT_EQ(sub->Bounds(), RECT{});
}

TEST_F(ReminderObjectsTest, AClickReportsTheLinkToTheOwnerAndAnswersWhetherTheReminderGoes) {
    const RECT area{25, 7, 275, 55};
    struct Case {
        const char* name;
        bool whole;
        int target;         // sub-item clicked; -1 a point outside the item
        bool withOwner;
        BOOL answer;
        std::vector<Sent> sent;
    };
    const UINT m = CReminderItem::kMsgLinkClicked;
    // The answer and the report are separate things. A keeping link reports and answers FALSE, and
    // a removing one answers TRUE even when there is no owner to tell. A whole item reports
    // sub-item 0 and answers TRUE for any piece, but not for a point outside it.
    const Case cases[] = {
        {"link that removes", false, 1, true, TRUE, {{m, 7, 21}}},
        {"link that stays", false, 2, true, FALSE, {{m, 7, 22}}},
        {"plain piece", false, 0, true, FALSE, {}},
        {"outside the item", false, -1, true, FALSE, {}},
        {"whole item on a plain piece", true, 0, true, TRUE, {{m, 7, 0}}},
        {"whole item, outside", true, -1, true, FALSE, {}},
        {"link without an owner", false, 1, false, TRUE, {}},
        {"whole item without an owner", true, 2, false, TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = MakeItem(7, c.whole, {Field(20, L"Plain"), Field(21, L"remove", true, true),
                                          Field(22, L"keep", true, false)});
        LayOut(*item, area);
        // x 278 lies 3 past the right edge of the area, which ends at 275.
        const POINT p = c.target < 0 ? POINT{area.right + 3, 20} : Centre(item->SubItems()[c.target]->Bounds());
        // A copy, so that taking the owner away does not carry over into the cases that follow.
        ReminderDrawContext ctx = context;
        if (!c.withOwner) ctx.owner = nullptr;
        // Listens on the host in the cases without an owner too. OnClick is given the host as its
        // window there, so an empty log shows that the report goes by the context's owner alone.
        OwnerLog owner(host());
        EXPECT_EQ(item->OnClick(p, host(), ctx), c.answer);
        EXPECT_EQ(owner.sent, c.sent);
        EXPECT_EQ(item->GetState(), CReminderObject::kHot) << "a click leaves the item hot";
    }
}

TEST_F(ReminderObjectsTest, AButtonRepaintsOnlyWhenItsStateChanges) {
    CReminderButton button(L"");
    WTL::CClientDC dc(host());
    const RECT bounds{100, 10, 117, 28};
    button.Layout(dc, context, bounds);
    EXPECT_EQ(button.Bounds(), bounds);
    // Clears the update area after reading it, so each step is judged by its own invalidation.
    const auto repainted = [this](RECT* area) {
        const bool any = GetUpdateRect(host(), area, FALSE) != FALSE;
        ValidateRect(host(), nullptr);
        return any;
    };
    ValidateRect(host(), nullptr);
    RECT area{};
    struct Step {
        const char* name;
        std::function<void()> act;
        int state;
        bool repaint;
    };
    // The steps share one button and each starts from the state the last one left, so their order
    // matters: normal, hot, pressed, and back to normal. Moving within a pressed button must not
    // turn it hot again, while moving out drops the press.
    const Step steps[] = {
        {"move inside", [&] { button.OnMouseMove(POINT{105, 15}, host()); }, CReminderObject::kHot, true},
        {"move within", [&] { button.OnMouseMove(POINT{110, 20}, host()); }, CReminderObject::kHot, false},
        {"press", [&] { button.OnMouseDown(POINT{110, 20}, host()); }, CReminderObject::kPressed, true},
        {"move within pressed", [&] { button.OnMouseMove(POINT{111, 20}, host()); }, CReminderObject::kPressed, false},
        {"move outside", [&] { button.OnMouseMove(POINT{50, 20}, host()); }, CReminderObject::kNormal, true},
        {"move outside again", [&] { button.OnMouseMove(POINT{40, 20}, host()); }, CReminderObject::kNormal, false},
        {"leave when normal", [&] { button.OnMouseLeave(POINT{}, host()); }, CReminderObject::kNormal, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(button.GetState(), s.state);
        EXPECT_EQ(repainted(&area), s.repaint);
        // The rectangle means something only when there was an update area, so it is not compared
        // after a quiet step.
        if (s.repaint) {
            EXPECT_EQ(area, bounds);
        }
    }
    // A hidden button is not hit.
    EXPECT_TRUE(button.HitTest(Centre(bounds)));
    button.SetVisible(false);
    EXPECT_FALSE(button.HitTest(Centre(bounds)));
}

TEST_F(ReminderObjectsTest, ASubItemDrawsInItsOwnColourOnlyWithMaskBitZeroAndRestoresTheDc) {
    context.textColour = RGB(0, 0, 255);
    CReminderSubItem::Fields own = Field(1, L"WWW");
    own.mask = CReminderSubItem::kOwnColourMask;
    own.colour = RGB(255, 0, 0);
    // The same text as the first piece and the same colour value, so only the mask can make the
    // two look different.
    CReminderSubItem::Fields unmasked = Field(2, L"WWW");
    unmasked.colour = RGB(255, 0, 0);  // ignored without the mask bit
    auto item = MakeItem(1, false, {own, unmasked});

    testsupport::Capture picture;
    picture.width = 200;
    picture.height = 40;
    picture.pixels = platform::CaptureDib(200, 40, RGB(255, 255, 255), [&](HDC dc) {
        // Laid out in the DC it is drawn in, so the measured widths fit the picture.
        item->Layout(dc, context, RECT{0, 0, 200, 40});
        // Read after the layout, so the comparison below is about what Draw alone leaves behind.
        const HGDIOBJ fontBefore = GetCurrentObject(dc, OBJ_FONT);
        const COLORREF colourBefore = GetTextColor(dc);
        const int modeBefore = GetBkMode(dc);
        item->Draw(dc, context);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), fontBefore);
        EXPECT_EQ(GetTextColor(dc), colourBefore);
        EXPECT_EQ(GetBkMode(dc), modeBefore);
    });
    ASSERT_FALSE(picture.Empty());
    // The bounds exist only now, because the layout ran inside the capture callback.
    const RECT first = item->SubItems()[0]->Bounds();
    const RECT second = item->SubItems()[1]->Bounds();
    EXPECT_GT(picture.Count(RGB(255, 0, 0), first), 0);
    // Checked both ways, so that a piece drawn partly in the other colour fails as well.
    EXPECT_EQ(picture.Count(RGB(0, 0, 255), first), 0);
    EXPECT_GT(picture.Count(RGB(0, 0, 255), second), 0);
    EXPECT_EQ(picture.Count(RGB(255, 0, 0), second), 0);
}

}  // namespace
