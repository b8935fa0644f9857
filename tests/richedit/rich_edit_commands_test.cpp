// The rich edit's commands: each thin wrapper sends the right message with
// the right arguments and answers "Result" in its own type (checked through
// a message spy, since several answers are 0 under Wine); the text-reading
// commands with long lines and the end position; every command without a
// window; bag values of the wrong type.
#include <windows.h>
#include <malloc.h>
#include <richedit.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "richedit/rich_edit_component.h"
#include "support/component_test.h"
#include "support/test_window.h"

namespace {

using testsupport::Bag;
using testsupport::CreationBag;
using testsupport::Get;
using testsupport::I2;
using testsupport::MessageSpy;
using testsupport::Put;

// Every test built on this fixture starts with a live multi-line control, so a spy can be placed
// on hwnd and commands can be run through edit->Execute against a real window.
class RichEditComponentCommands : public testsupport::ComponentTest<CRichEditComponent> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        edit = Make(CreationBag(parent, {0, 0, 300, 200}).Set(L"MultiLine", I2(VARIANT_TRUE)));
        // A fatal failure in SetUp makes Google Test skip the test body, so the tests use edit and
        // hwnd without checking them again.
        ASSERT_TRUE(edit);
        hwnd = edit->m_hWnd;
        // The control's default font differs between Wine versions.
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }

    CRichEditComponent* edit = nullptr;
    HWND hwnd = nullptr;
};

// The variant type that "Result" must have. None means that no value was written, and Bool means a
// VT_I2 holding 0 or VARIANT_TRUE, not a VT_BOOL.
enum class Kind { None, Bool, I4, UI4, UI2 };
// No row expects an argument with all bits set, so this value can mark wParam as one that cannot
// be compared. Command 457 needs it: its message carries the address of a structure there, which
// is not known beforehand.
constexpr WPARAM kByCheck = ~WPARAM(0);  // wParam is a pointer the row's check reads

// One table row: fill loads the command's input bag, msg is the message it must send, and answer
// is what the spy gives back for it.
struct CommandCase {
    long id;
    std::function<void(IXParam*)> fill;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;  // compared unless a check is given
    // An empty function leaves lParam to a plain comparison. When a check is present, lParam is
    // usually an address, so the row's lParam value is ignored, while wParam is still compared
    // unless it is kByCheck.
    std::function<void(WPARAM, LPARAM)> check;
    // answer and expected differ where the command converts. The 5 from EM_CANREDO becomes
    // VARIANT_TRUE, and the 0x10002 from EM_SELECTIONTYPE becomes 2.
    LRESULT answer;
    Kind kind;
    long expected;  // the "Result" value in its type
};

// The type is asserted before the value, because reading the wrong union member would compare
// meaningless bits. A failed ASSERT leaves just this function, so the caller's loop goes on with
// the next row, and the id in the message tells the rows apart.
void ExpectResult(IXParam* bag, Kind kind, long expected, long id) {
    const _variant_t result = Get(bag, L"Result");
    switch (kind) {
        // A command without an answer must leave "Result" out of the bag altogether; a written 0
        // would fail here.
        case Kind::None:
            EXPECT_EQ(V_VT(&result), VT_EMPTY) << id;
            return;
        case Kind::Bool:
            ASSERT_EQ(V_VT(&result), VT_I2) << id;
            // The cast narrows the row's long to the variant's width, so VARIANT_TRUE stays -1 on
            // both sides.
            EXPECT_EQ(V_I2(&result), static_cast<short>(expected)) << id;
            return;
        case Kind::I4:
            ASSERT_EQ(V_VT(&result), VT_I4) << id;
            EXPECT_EQ(V_I4(&result), expected) << id;
            return;
        case Kind::UI4:
            ASSERT_EQ(V_VT(&result), VT_UI4) << id;
            EXPECT_EQ(V_UI4(&result), static_cast<ULONG>(expected)) << id;
            return;
        case Kind::UI2:
            ASSERT_EQ(V_VT(&result), VT_UI2) << id;
            EXPECT_EQ(V_UI2(&result), static_cast<USHORT>(expected)) << id;
            return;
    }
}

// The value is captured by copy because the lambda outlives the temporary it was built from. The
// name is copied as a bare pointer, so it must be a literal or something else that outlives the
// row.
auto Set(const wchar_t* name, const _variant_t& value) {
    return [name, value](IXParam* bag) { Put(bag, name, value); };
}
// The two-value form of Set, with the same rule for the names: the variants are copied, the
// strings are not.
auto Set2(const wchar_t* a, const _variant_t& va, const wchar_t* b, const _variant_t& vb) {
    return [=](IXParam* bag) {
        Put(bag, a, va);
        Put(bag, b, vb);
    };
}
// The bag takes a position and a size, while the message carries a RECT of edges. Rect(1, 2, 30,
// 40) must therefore arrive as {1, 2, 31, 42}, since 1 + 30 = 31 and 2 + 40 = 42.
auto Rect(long l, long t, long w, long h) {
    return [=](IXParam* bag) {
        Put(bag, L"Left", l);
        Put(bag, L"Top", t);
        Put(bag, L"Width", w);
        Put(bag, L"Height", h);
    };
}
// Holds its own copy of the wanted rectangle and compares it with the one lParam points to; wParam
// is left to the table loop.
auto ExpectRect(RECT want) {
    return [want](WPARAM, LPARAM lp) {
        const RECT* rc = reinterpret_cast<const RECT*>(lp);
        EXPECT_TRUE(EqualRect(rc, &want));
    };
}

// Each row is one call of Execute with a spy on the expected message. The spy supplies the answer,
// so "Result" shows the command's own conversion and not what this platform's control can do.
TEST_F(RichEditComponentCommands, ThinWrappersSendTheirMessageAndAnswerInTheirType) {
    const auto none = [](IXParam*) {};
    // Rows with two inputs use different values, so swapped arguments are caught. In 474 an Enable
    // of 1 sends FALSE, because just VARIANT_TRUE counts as on, and its "Result" is true when the
    // control answers 0 and false on an error code. In 476 a mask of 0 still sends ENM_CHANGE and
    // ENM_SELCHANGE. In 477 an Op of 0x10002 is cut to its low word, 2.
    const CommandCase cases[] = {
        {429, none, EM_CANREDO, 0, 0, {}, 5, Kind::Bool, VARIANT_TRUE},
        {430, none, EM_CANUNDO, 0, 0, {}, 0, Kind::Bool, 0},
        {431, Set2(L"X", 12L, L"Y", 34L), EM_CHARFROMPOS, 0, 0,
         [](WPARAM, LPARAM lp) {
             // A rich edit takes the point by address in lParam, unlike the plain edit control,
             // which takes both coordinates packed into the value.
             const POINTL* pt = reinterpret_cast<const POINTL*>(lp);
             EXPECT_EQ(pt->x, 12);
             EXPECT_EQ(pt->y, 34);
         },
         17, Kind::I4, 17},
        {435, Rect(1, 2, 30, 40), EM_DISPLAYBAND, 0, 0, ExpectRect({1, 2, 31, 42}), 1, Kind::Bool, VARIANT_TRUE},
        {436, none, EM_EMPTYUNDOBUFFER, 0, 0, {}, 0, Kind::None, 0},
        {438, Set2(L"Code", _variant_t(5UL), L"Start", _variant_t(7UL)), EM_FINDWORDBREAK, 5, 7, {}, 9, Kind::I4, 9},
        {441, none, EM_GETEVENTMASK, 0, 0, {}, 0x80001, Kind::I4, 0x80001},
        {442, none, EM_GETFIRSTVISIBLELINE, 0, 0, {}, 3, Kind::I4, 3},
        {445, none, EM_GETLINECOUNT, 0, 0, {}, 12, Kind::I4, 12},
        {446, none, EM_GETOPTIONS, 0, 0, {}, 0x40, Kind::UI4, 0x40},
        {449, none, EM_GETREDONAME, 0, 0, {}, 2, Kind::UI2, 2},
        {452, none, EM_SELECTIONTYPE, 0, 0, {}, 0x10002, Kind::UI4, 2},
        {456, none, WM_GETTEXTLENGTH, 0, 0, {}, 42, Kind::I4, 42},
        {457, Set2(L"Flags", _variant_t(8UL), L"CodePage", _variant_t(1200UL)), EM_GETTEXTLENGTHEX, kByCheck, 0,
         [](WPARAM wp, LPARAM) {
             // EM_GETTEXTLENGTHEX takes its structure in wParam, so this is the one check that
             // reads the first argument.
             const GETTEXTLENGTHEX* q = reinterpret_cast<const GETTEXTLENGTHEX*>(wp);
             EXPECT_EQ(q->flags, 8u);
             EXPECT_EQ(q->codepage, 1200u);
         },
         6, Kind::I4, 6},
        {459, none, EM_GETUNDONAME, 0, 0, {}, 1, Kind::UI2, 1},
        {460, Set2(L"Hide", I2(VARIANT_TRUE), L"Perm", I2(1)), EM_HIDESELECTION, TRUE, FALSE, {}, 0, Kind::None, 0},
        {463, Set(L"Char", _variant_t(100UL)), EM_EXLIMITTEXT, 0, 100, {}, 0, Kind::None, 0},
        {464, Set(L"Index", 7L), EM_EXLINEFROMCHAR, 0, 7, {}, 1, Kind::I4, 1},
        {465, Set(L"Index", 2L), EM_LINEINDEX, 2, 0, {}, 11, Kind::I4, 11},
        {466, Set(L"Line", 4L), EM_LINELENGTH, 4, 0, {}, 8, Kind::I4, 8},
        {467, Set2(L"Char", 3L, L"Lines", -2L), EM_LINESCROLL, 3, -2, {}, 1, Kind::I4, 1},
        {469, [](IXParam* b) {
             // The inputs part ways here: ClipFormat travels as wParam, while Aspect and the
             // pointer go into a REPASTESPECIAL. The pointer is an arbitrary number that the check
             // compares and does not follow.
             Put(b, L"ClipFormat", _variant_t(2UL));
             Put(b, L"Aspect", _variant_t(4UL));
             b->SetPointer(const_cast<BSTR>(L"Mf"), reinterpret_cast<void*>(0x1234));
         },
         EM_PASTESPECIAL, 2, 0,
         [](WPARAM, LPARAM lp) {
             const REPASTESPECIAL* r = reinterpret_cast<const REPASTESPECIAL*>(lp);
             EXPECT_EQ(r->dwAspect, 4u);
             EXPECT_EQ(r->dwParam, 0x1234u);
         },
         0, Kind::None, 0},
        {471, none, EM_REDO, 0, 0, {}, 1, Kind::Bool, VARIANT_TRUE},
        {473, none, EM_REQUESTRESIZE, 0, 0, {}, 0, Kind::None, 0},
        {474, Set(L"Enable", I2(VARIANT_TRUE)), EM_AUTOURLDETECT, TRUE, 0, {}, 0, Kind::Bool, VARIANT_TRUE},
        {474, Set(L"Enable", I2(1)), EM_AUTOURLDETECT, FALSE, 0, {}, E_INVALIDARG, Kind::Bool, 0},
        {476, Set(L"EventMask", _variant_t(0UL)), EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE, {}, 0x10,
         Kind::UI4, 0x10},
        {477, Set2(L"Op", _variant_t(0x10002UL), L"Flags", _variant_t(0x40UL)), EM_SETOPTIONS, 2, 0x40, {}, 0,
         Kind::None, 0},
        {479, Rect(5, 6, 10, 20), EM_SETRECT, 0, 0, ExpectRect({5, 6, 15, 26}), 0, Kind::None, 0},
        {480, Set2(L"Start", 3L, L"End", 9L), EM_EXSETSEL, 0, 0,
         [](WPARAM, LPARAM lp) {
             // The range goes by address in a CHARRANGE, which holds 32-bit positions and so is
             // not bound to the 16-bit limits of EM_SETSEL's older form.
             const CHARRANGE* r = reinterpret_cast<const CHARRANGE*>(lp);
             EXPECT_EQ(r->cpMin, 3);
             EXPECT_EQ(r->cpMax, 9);
         },
         0, Kind::None, 0},
        {482, [](IXParam* b) {
             // A device context is a handle, so it goes into the bag as a pointer and must come
             // out unchanged in wParam.
             b->SetPointer(const_cast<BSTR>(L"Hdc"), reinterpret_cast<void*>(0x4321));
             Put(b, L"LineWidth", 500L);
         },
         EM_SETTARGETDEVICE, 0x4321, 500, {}, 1, Kind::Bool, VARIANT_TRUE},
        {483, Set(L"Limit", _variant_t(10UL)), EM_SETUNDOLIMIT, 10, 0, {}, 10, Kind::UI4, 10},
        {485, none, EM_STOPGROUPTYPING, 0, 0, {}, 0, Kind::None, 0},
        {488, none, EM_UNDO, 0, 0, {}, 0, Kind::Bool, 0},
        {428, Set(L"Format", 1L), EM_CANPASTE, 1, 0, {}, 1, Kind::Bool, VARIANT_TRUE},
    };
    for (const CommandCase& c : cases) {
        // The spy must be in place before Execute. It and the bag last for one pass of the loop,
        // so no answer or "Result" carries over to the next row.
        MessageSpy spy(hwnd, c.msg, c.answer, c.check);
        Bag bag;
        c.fill(bag);
        EXPECT_EQ(edit->Execute(c.id, bag), S_OK) << c.id;
        // Exactly one call is required: a second message would be a fault of its own, and with
        // none the indexing below would run past the end.
        ASSERT_EQ(spy.Calls().size(), 1u) << c.id;
        if (c.wParam != kByCheck) {
            EXPECT_EQ(spy.Calls()[0].wParam, c.wParam) << c.id;
        }
        if (!c.check) {
            EXPECT_EQ(spy.Calls()[0].lParam, c.lParam) << c.id;
        }
        ExpectResult(bag, c.kind, c.expected, c.id);
    }
}

// Command 484 is checked through a spy. Commands 475 and 440 then run against the real control, so
// a colour and a bold flag written by one have to come back through the other.
TEST_F(RichEditComponentCommands, CharacterFormatsTravelThroughTheBag) {
    Bag bag;
    // Mask names the fields that count; a value whose bit is missing would be ignored by the
    // control. The height is in twips, twenty to the point, so 200 is 10 points.
    bag.Set(L"Mask", _variant_t(static_cast<unsigned long>(CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_SIZE)))
        .Set(L"Effects", _variant_t(static_cast<unsigned long>(CFE_BOLD)))
        .Set(L"Height", 200L)
        .Set(L"TextColor", _variant_t(static_cast<unsigned long>(RGB(0, 128, 0))))
        .Set(L"FaceName", _variant_t(L"Tahoma and a name far longer than thirty-one characters"));
    {
        // The inner scope removes the spy before 475 runs; that command uses the same message and
        // has to reach the control.
        MessageSpy spy(hwnd, EM_SETCHARFORMAT, 1, [](WPARAM wp, LPARAM lp) {
            const CHARFORMATW* f = reinterpret_cast<const CHARFORMATW*>(lp);
            // SCF_WORD together with SCF_SELECTION formats the word at the caret when nothing is
            // selected.
            EXPECT_EQ(wp, WPARAM(SCF_SELECTION | SCF_WORD));
            // The size tells the control which structure it was given. CHARFORMATW has 24 bytes of
            // 32-bit fields, 2 single bytes and 64 bytes of face name, which makes 90, padded to
            // 92.
            EXPECT_EQ(f->cbSize, 92u);
            EXPECT_EQ(f->yHeight, 200);
            // The face name array holds 32 characters, one of them the terminator, so 31 are left
            // of the long name.
            EXPECT_EQ(std::wstring(f->szFaceName).size(), 31u) << "cut and terminated";
        });
        EXPECT_EQ(edit->Execute(484, bag), S_OK);
        EXPECT_EQ(spy.Calls().size(), 1u);
    }
    // The other values stay in the bag from the first call, so just the name is replaced with one
    // that fits.
    bag.Set(L"FaceName", _variant_t(L"Tahoma"));
    EXPECT_EQ(edit->Execute(475, bag), S_OK);  // to the control's default format

    Bag read;
    // A fresh bag holding nothing but the mask makes sure that the colour and effects below were
    // written by the command.
    read.Set(L"Mask", _variant_t(static_cast<unsigned long>(CFM_COLOR | CFM_BOLD)));
    EXPECT_EQ(edit->Execute(440, read), S_OK);
    EXPECT_EQ(testsupport::GetUI4(read, L"TextColor"), RGB(0, 128, 0));
    EXPECT_TRUE(testsupport::GetUI4(read, L"Effects") & CFE_BOLD);
    EXPECT_EQ(testsupport::GetVT(read, L"Result"), VT_UI4);
}

// Adds helpers for commands that run against the control itself, without a spy in between.
class RichEditComponentText : public RichEditComponentCommands {
protected:
    // Runs a command on a fresh bag; answers the bag.
    Bag Run(long id, const std::function<void(IXParam*)>& fill, HRESULT expected = S_OK) {
        Bag bag;
        fill(bag);
        EXPECT_EQ(edit->Execute(id, bag), expected) << id;
        // Checks the C runtime heap after each command, so a text buffer written past its end is
        // reported with the id that did it and not as a later crash.
        EXPECT_EQ(_heapchk(), _HEAPOK) << id;
        return bag;
    }
    static std::wstring Str(IXParam* bag, const wchar_t* name) { return testsupport::GetStr(bag, name); }
    static long Result(IXParam* bag) { return testsupport::GetI4(bag, L"Result"); }
};

TEST_F(RichEditComponentText, LongLinesComeBackWholeAndTheHeapStaysIntact) {
    // Both lines are far longer than a small fixed buffer, so a command that sizes its buffer
    // wrongly either cuts the text or damages the heap.
    const std::wstring first(5000, L'a');
    const std::wstring second = L"second line " + std::wstring(3000, L'b');
    SendMessageW(hwnd, EM_SETTARGETDEVICE, 0, 1);  // no word wrap: a line is a paragraph
    SetWindowTextW(hwnd, (first + L"\r" + second).c_str());
    // The paragraph break counts as one character: 5000 + 1 + 3012 = 8013.
    const long total = static_cast<long>(first.size() + 1 + second.size());

    // 458: ranges, with -1 for the text length.
    struct RangeCase {
        long start, end;
        std::wstring want;
    };
    // With both ends at -1 the range is empty, as each stands for the text length. The range 4990
    // to 5010 crosses the break: ten 'a', the break and the nine characters of "second li" make
    // 20. The last one is 8009 to 8013.
    const RangeCase ranges[] = {
        {0, -1, first + L"\r" + second}, {-1, -1, L""}, {4990, 5010, std::wstring(10, L'a') + L"\r" + L"second l" + L"i"},
        {total - 4, total, L"bbbb"}};
    for (const RangeCase& r : ranges) {
        Bag bag = Run(458, [&](IXParam* b) {
            Put(b, L"Start", r.start);
            Put(b, L"End", r.end);
        });
        EXPECT_EQ(Str(bag, L"String"), r.want.substr(0, r.want.size())) << r.start << ".." << r.end;
        // The answer counts the characters of the string returned, without a terminator.
        EXPECT_EQ(Result(bag), static_cast<long>(Str(bag, L"String").size()));
    }
    // An end before the start is refused with an error and not treated as a swapped or empty
    // range.
    Run(458, [](IXParam* b) {
        Put(b, L"Start", 10L);
        Put(b, L"End", 5L);
    }, E_INVALIDARG);

    // 454: the whole selection of a long text.
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    Bag sel = Run(454, [](IXParam*) {});
    EXPECT_EQ(Str(sel, L"Buffer"), first + L"\r" + second);
    EXPECT_EQ(Result(sel), total);
    // Equal ends leave just a caret, for which the command must succeed with an empty string.
    SendMessageW(hwnd, EM_SETSEL, 100, 100);
    Bag empty = Run(454, [](IXParam*) {});
    EXPECT_EQ(Str(empty, L"Buffer"), L"");

    // 444: the capacity in the buffer's first character, small and large.
    struct LineCase {
        long index;
        wchar_t capacity;
        std::wstring want;
    };
    // The line is cut to the capacity: 10 gives ten of the 5000 characters, and 12 ends exactly
    // after "second line ". The values 60000 and 65000 exceed what a signed 16-bit number holds,
    // so a capacity read as signed would fail.
    const LineCase lines[] = {{0, 10, std::wstring(10, L'a')},
                              {0, 60000, first},
                              {1, 12, L"second line "},
                              {1, 65000, second},
                              {0, 0, L""}};
    for (const LineCase& l : lines) {
        Bag bag = Run(444, [&](IXParam* b) {
            Put(b, L"Index", l.index);
            // EM_GETLINE expects the size of its buffer in the buffer's first word, and the
            // command takes its capacity the same way, as the code of the string's first
            // character.
            const wchar_t buffer[2] = {l.capacity, L'\0'};
            Put(b, L"Buffer", _variant_t(l.capacity ? buffer : L""));
        });
        // A line may come back with its paragraph break, which depends on the capacity, so
        // trailing breaks are dropped before the comparison.
        std::wstring got = Str(bag, L"Buffer");
        while (!got.empty() && (got.back() == L'\r' || got.back() == L'\n')) got.pop_back();
        EXPECT_EQ(got, l.want) << l.index << " capacity " << int(l.capacity);
        // This is an upper bound because a line shorter than the capacity gives a smaller count.
        EXPECT_LE(Result(bag), static_cast<long>(l.capacity));
    }
}

TEST_F(RichEditComponentText, FindingTextFillsTheRangeFound) {
    // "two" stands at 4 and at 14, so the starting point decides which one is found.
    SetWindowTextW(hwnd, L"one two three two");
    Bag bag = Run(437, [](IXParam* b) {
        Put(b, L"Flags", _variant_t(static_cast<unsigned long>(FR_DOWN)));
        Put(b, L"String", _variant_t(L"two"));
        IXParam* chrg = nullptr;
        b->GetChild(const_cast<BSTR>(L"Chrg"), TRUE, &chrg);
        // Starting at 5 passes the first "two" at 4, so the match must be 14 to 17. A Max of -1
        // searches to the end of the text.
        Put(chrg, L"Min", 5L);
        Put(chrg, L"Max", -1L);
        chrg->Release();
    });
    EXPECT_EQ(Result(bag), 14);
    IXParam* found = nullptr;
    // The caller did not put "ChrgText" into the bag, and FALSE asks for it without creating it,
    // so finding it shows that the command wrote the match there.
    ASSERT_EQ(bag->GetChild(const_cast<BSTR>(L"ChrgText"), FALSE, &found), S_OK);
    EXPECT_EQ(testsupport::GetI4(found, L"Min"), 14);
    EXPECT_EQ(testsupport::GetI4(found, L"Max"), 17);
    found->Release();

    // Replaces the selection with CanUndo set; the control must then have something to undo.
    Run(472, [](IXParam* b) {
        Put(b, L"Text", _variant_t(L"!"));
        Put(b, L"CanUndo", I2(VARIANT_TRUE));
    });
    EXPECT_TRUE(SendMessageW(hwnd, EM_CANUNDO, 0, 0));

    Bag ole = Run(443, [](IXParam*) {});
    // The variant holds its own reference to the interface and releases it when it goes out of
    // scope.
    const _variant_t richOle = Get(ole, L"RichEditOle");
    EXPECT_EQ(V_VT(&richOle), VT_UNKNOWN);
    EXPECT_TRUE(V_UNKNOWN(&richOle));
}

TEST_F(RichEditComponentText, ABagValueOfTheWrongTypeAnswersItsErrorAndNothingEscapes) {
    // The index cannot be converted to a number, so the conversion's own error code must be the
    // return value; an exception leaving Execute would fail the test.
    Run(465, [](IXParam* b) { Put(b, L"Index", _variant_t(L"not a number")); }, DISP_E_TYPEMISMATCH);
}

// Needs no fixture, because the component is made straight from its descriptor and gets neither a
// parent nor a window.
TEST(RichEditComponentWithoutWindow, CommandsAnswerZeroAndNeedABag) {
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    ASSERT_TRUE(raw);
    // Commands whose bag may be null.
    for (long id : {432L, 433L, 434L, 436L, 468L, 473L, 485L, 905L}) EXPECT_EQ(raw->Execute(id, nullptr), S_OK) << id;
    // Walks the whole id range, so a command in it that accepts a null bag has to be listed both
    // above and in the skip below. Id 905 lies outside the range and needs no skip.
    for (long id = 428; id <= 488; ++id) {
        if (id == 432 || id == 433 || id == 434 || id == 436 || id == 468 || id == 473 || id == 485) continue;
        const HRESULT hr = raw->Execute(id, nullptr);
        // These three answer a null bag with E_POINTER, while the others in the range answer
        // STG_E_INVALIDPARAMETER.
        if (id == 453 || id == 455 || id == 462)
            EXPECT_EQ(hr, E_POINTER) << id;
        else
            EXPECT_EQ(hr, STG_E_INVALIDPARAMETER) << id;
    }
    // With a bag: answers of 0 where a "Result" is written.
    for (long id : {429L, 430L, 441L, 442L, 445L, 446L, 449L, 456L, 459L, 464L, 465L, 466L, 471L, 488L}) {
        Bag bag;
        EXPECT_EQ(raw->Execute(id, bag), S_OK) << id;
        const _variant_t result = Get(bag, L"Result");
        // "Result" has to be written even without a window, so that a caller reading it does not
        // find an empty variant.
        EXPECT_NE(V_VT(&result), VT_EMPTY) << id;
        _variant_t asLong;
        // The commands answer in different types, VT_I2 and VT_UI2 among them, so the value is
        // converted to one type before it is compared with 0.
        asLong.ChangeType(VT_I4, &result);
        EXPECT_EQ(V_I4(&asLong), 0) << id;
    }
    Bag bag;
    // Without a window the text length is 0, so both ends become 0 and the range is empty but
    // valid.
    bag.Set(L"Start", -1L).Set(L"End", -1L);
    EXPECT_EQ(raw->Execute(458, bag), S_OK);
    EXPECT_EQ(testsupport::GetI4(bag, L"Result"), 0);
    // One character with the code 0x100, a capacity of 256. The same bag then serves 454, which
    // has no selection to read and must still succeed.
    bag.Set(L"Buffer", _variant_t(L"\x0100"));
    EXPECT_EQ(raw->Execute(444, bag), S_OK);
    EXPECT_EQ(raw->Execute(454, bag), S_OK);
    raw->Release();
}

}  // namespace
