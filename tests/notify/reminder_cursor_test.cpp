// The reminder popup's cursor: the hand over a link (or anywhere on a
// reminder that is one link), the class cursor elsewhere. The items read
// the real cursor position, so these tests place it (desktop lock).
#include <windows.h>

#include <gtest/gtest.h>

#include "reminder_test_support.h"

namespace {

using rmtest::Add;
using rmtest::C;
using rmtest::Centre;
using rmtest::Link;
using rmtest::Move;
using rmtest::Plain;
using rmtest::ReminderTest;
using rmtest::Show;

HCURSOR CursorAt(C* popup, POINT client) {
    Move(popup, client);
    POINT screen = client;
    ClientToScreen(popup->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
    SetCursor(nullptr);
    SendMessageW(popup->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(popup->m_hWnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

TEST_F(ReminderTest, TheHandShowsOverLinksAndOverAReminderThatIsOneLink) {
    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    ASSERT_EQ(Add(popup, 1, {Plain(1, L"Plain words"), Link(2, L"a link", false)}), S_OK);
    ASSERT_EQ(Add(popup, 2, {Plain(1, L"The whole reminder")}, true), S_OK);
    ASSERT_EQ(Show(popup), S_OK);
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const CReminderItem* first = popup->CurrentItem();
    EXPECT_EQ(CursorAt(popup, Centre(first->SubItems()[1]->Bounds())), hand);
    EXPECT_EQ(CursorAt(popup, Centre(first->SubItems()[0]->Bounds())), arrow);
    EXPECT_EQ(CursorAt(popup, POINT{first->Bounds().right - 2, 30}), arrow) << "past the last piece";
    EXPECT_EQ(CursorAt(popup, POINT{2, 58}), arrow) << "nothing hovered";

    SendMessageW(popup->m_hWnd, WM_TIMER, C::kRotationTimer, 0);
    ASSERT_EQ(popup->CurrentItem()->GetID(), 2u);
    EXPECT_EQ(CursorAt(popup, POINT{popup->CurrentItem()->Bounds().right - 2, 30}), hand);
}

}  // namespace
