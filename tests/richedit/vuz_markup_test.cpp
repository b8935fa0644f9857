// The rich edit's markup: exact output of the writer for a table of
// documents, the reader's formats and pictures, write -> read round trips in
// several code pages, the plain-text reduction, and malformed or mutated
// markup that must insert what it can and never crash.
#include <windows.h>
#include <malloc.h>
#include <richedit.h>
#include <richole.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"
#include "support/component_test.h"
#include "support/test_window.h"

namespace {

using testsupport::Bag;
using testsupport::CreationBag;
using testsupport::I2;

// A format to type text with (colour, twips, face, effects).
struct Fmt {
    // A COLORREF has red in its low byte, so 0xff is pure red.
    COLORREF color = 0;
    // A twip is a twentieth of a point: 180 is 9 pt, and 190 is 9.5 pt.
    LONG height = 180;
    const wchar_t* face = L"Arial";
    // CFE_ bits: bold 1, italic 2, underline 4, strikeout 8. The random tests rely on this when
    // they draw a number below 16.
    DWORD effects = 0;
};

// The "Text" entry of a bag (empty when missing or null).
std::wstring TextEntry(IXParam* bag) { return testsupport::GetStr(bag, L"Text"); }

// A character whose code-page-936 form ends in the byte of "\" (found in
// the system's own table).
std::wstring CharWithBackslashTrailByte() {
    // Such a character matters because a reader going byte by byte could take its second byte for
    // the start of a command. The search covers CJK ideographs and stops at the first match. If
    // there is none the answer is empty, which the caller asserts against.
    for (wchar_t c = 0x4E00; c < 0x9FA5; ++c) {
        char bytes[4];
        if (WideCharToMultiByte(936, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr) == 2 && bytes[1] == '\\')
            return std::wstring(1, c);
    }
    return std::wstring();
}

// Fixture for the markup tests. It holds one multi-line rich edit with a known format, and its
// helpers build documents at the end of the text and read back text, formats and markup. Most of
// them take a window handle, so that a test can use a second control as the copy. Type, the object
// helpers and FormatAt move the selection.
class VuzMarkup : public testsupport::ComponentTest<CRichEditComponent> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        edit = MakeEdit();
        ASSERT_TRUE(edit);
        hwnd = edit->m_hWnd;
        ASSERT_TRUE(hwnd);
    }

    CRichEditComponent* MakeEdit() {
        CRichEditComponent* e = Make(CreationBag(parent, {0, 0, 300, 200}).Set(L"MultiLine", I2(VARIANT_TRUE)));
        if (!e) return nullptr;
        // Wine's default is a bold "System": start every text from a known format.
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        // An effect named in the mask but absent from dwEffects is switched off, so this removes
        // bold, italic, underline and strikeout as well as setting 9 pt black Arial. The expected
        // markups start with \C0\S0x9.0xb4\FArial for that reason.
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
        cf.yHeight = 180;
        wcscpy(cf.szFaceName, L"Arial");
        SendMessageW(e->m_hWnd, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
        return e;
    }

    // The holder is left unset, so pictures are named by file unless a test fills it in. The flag
    // decides whether the reader inserts pictures or skips them.
    vuz::Target TargetOf(HWND h, bool pictures = true) const {
        vuz::Target t;
        t.edit = h;
        t.canPasteImage = pictures;
        return t;
    }

    // Appends text with a format at the end of the text.
    static void Type(HWND h, const std::wstring& text, const Fmt& f = Fmt()) {
        // The length may count a paragraph mark as two characters and so lie past the last
        // position. The control then puts the caret at the end of the text, which is what is
        // wanted.
        const LONG end = GetWindowTextLengthW(h);
        CHARRANGE sel{end, end};
        SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        // Names every effect, so that one missing from f is turned off instead of carried over
        // from the text before.
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
        cf.dwEffects = f.effects;
        cf.yHeight = f.height;
        cf.crTextColor = f.color;
        // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves a
        // terminating null.
        wcsncpy(cf.szFaceName, f.face, LF_FACESIZE - 1);
        // With an empty selection this sets the format for the text inserted next, so it has to
        // stand between placing the caret and EM_REPLACESEL.
        SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    static void Caret(HWND h, LONG at) {
        CHARRANGE sel{at, at};
        SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    }
    static void CaretAtEnd(HWND h) { Caret(h, GetWindowTextLengthW(h)); }

    static void Picture(HWND h, const std::wstring& file, const std::wstring& key = L"", const std::wstring& desc = L"") {
        CaretAtEnd(h);
        IXParamPtr bag = CreateXParamPtr();
        xparam::SetStr(bag, L"File", file.c_str());
        // Key and description go into the bag only when given, so an empty argument stands for a
        // missing entry, not an empty one.
        if (!key.empty()) xparam::SetStr(bag, L"Key", key.c_str());
        if (!desc.empty()) xparam::SetStr(bag, L"Desc", desc.c_str());
        ASSERT_EQ(richedit::InsertImage(h, bag.get()), S_OK);
    }
    static void Emoticon(HWND h, const std::wstring& key) {
        CaretAtEnd(h);
        // The picture file is the same for all emoticons here, because the markup carries the key
        // alone.
        ASSERT_EQ(richedit::InsertEmoticon(h, key, L"smile.gif"), S_OK);
    }

    std::string WriteAll(HWND h, UINT cp = CP_UTF8, vuz::PictureMode mode = vuz::PictureMode::File) const {
        return vuz::WriteRange(TargetOf(h), 0, GetWindowTextLengthW(h), cp, mode);
    }

    static std::wstring TextOf(HWND h) {
        const int n = GetWindowTextLengthW(h);
        // One extra character for the null that EM_GETTEXTRANGE writes. The string is then cut to
        // the number of characters copied, in which an embedded object counts as one.
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        TEXTRANGEW range{{0, n}, &s[0]};
        const LRESULT copied = SendMessageW(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        s.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        return s;
    }

    static CHARFORMATW FormatAt(HWND h, LONG cp) {
        // Selects the single character at cp to ask for its format. The caller's selection is
        // lost.
        CHARRANGE sel{cp, cp + 1};
        SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        SendMessageW(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        return cf;
    }

    void Clear(HWND h) { SetWindowTextW(h, L""); }

    CRichEditComponent* edit = nullptr;
    HWND hwnd = nullptr;
};

// ---- the writer --------------------------------------------------------------------

TEST_F(VuzMarkup, TheWorkedExampleIsWrittenExactly) {
    Type(hwnd, L"Hi", Fmt{0xff, 180, L"Arial", CFE_BOLD});
    Picture(hwnd, L"C:\\pics\\ok.gif", L"/ok", L"OK");
    // The size is written twice, as 9 points and as 180 twips (0xb4). In the picture's path the
    // backslashes become slashes and "<" ends it. Between the two \Z stand the key and the
    // description, each after its length: 3 for "/ok", 2 for "OK".
    EXPECT_EQ(WriteAll(hwnd), "\\C0xff\\S0x9.0xb4\\FArial\\B\\THi\\PC:/pics/ok.gif<\\Z<3>/ok<2>OK\\Z");
}

TEST_F(VuzMarkup, TableOfDocumentsGivesExactMarkup) {
    struct Case {
        const char* name;
        std::function<void(HWND)> build;
        const char* markup;
    };
    const Fmt plain;
    const Case cases[] = {
        {"a repeated format is written bare", [&](HWND h) { Type(h, L"ab"); Type(h, L"c"); },
         "\\C0\\S0x9.0xb4\\FArial\\Tabc"},
        {"switches on and off", [](HWND h) {
             Type(h, L"a", Fmt{0, 180, L"Arial", CFE_BOLD | CFE_UNDERLINE});
             Type(h, L"b", Fmt{0, 180, L"Arial", CFE_ITALIC | CFE_STRIKEOUT});
             Type(h, L"c");
         },
         "\\C0\\S0x9.0xb4\\FArial\\B\\U\\Ta\\B\\I\\U\\D\\Tb\\I\\D\\Tc"},
        {"9.5 pt", [](HWND h) { Type(h, L"x", Fmt{0, 190}); }, "\\C0\\S0x9.0xbe\\FArial\\Tx"},
        {"colour and size changes", [](HWND h) {
             // 240 twips are 0xc points and 0xf0, 200 are 0xa and 0xc8. The colour is the same for
             // both characters, so the second run names the size alone.
             Type(h, L"x", Fmt{0x123456, 240});
             Type(h, L"y", Fmt{0x123456, 200});
         },
         "\\C0x123456\\S0xc.0xf0\\FArial\\Tx\\S0xa.0xc8\\Ty"},
        {"a face with an apostrophe", [](HWND h) { Type(h, L"x", Fmt{0, 180, L"O'Neil"}); },
         "\\C0\\S0x9.0xb4\\FO&#039;Neil\\Tx"},
        {"text with backslashes", [](HWND h) { Type(h, L"a\\b\\\\"); }, "\\C0\\S0x9.0xb4\\FArial\\Ta\\\\b\\\\\\\\"},
        {"an emoticon key", [](HWND h) {
             // An emoticon's key gets a \T of its own and the text after it starts another, though
             // the format has not changed and is not repeated.
             Type(h, L"a");
             Emoticon(h, L"/:)");
             Type(h, L"b");
         },
         "\\C0\\S0x9.0xb4\\FArial\\Ta\\T/:)\\Tb"},
        {"an emoticon key with a backslash", [](HWND h) { Emoticon(h, L"/\\o"); }, "\\T/\\\\o"},
        {"a picture without key, then \"<\"", [](HWND h) {
             // The picture comes first and has no format in front of it; colour, size and face
             // follow with the first real character. The \T keeps the text's own "<" apart from
             // the one that ends the path.
             Picture(h, L"C:\\p.gif");
             Type(h, L"<x");
         },
         "\\PC:/p.gif<\\C0\\S0x9.0xb4\\FArial\\T<x"},
        {"a picture with key and empty description", [](HWND h) { Picture(h, L"p.gif", L"/k"); },
         "\\Pp.gif<\\Z<2>/k<0>\\Z"},
    };
    (void)plain;
    for (const Case& c : cases) {
        Clear(hwnd);
        c.build(hwnd);
        EXPECT_EQ(WriteAll(hwnd), c.markup) << c.name;
    }
}

TEST_F(VuzMarkup, TheSelectionIsWrittenAndKept) {
    Type(hwnd, L"hello");
    Caret(hwnd, 2);
    // The same bag carries the code page in and the markup out under "Text". Each command replaces
    // the entry of the one before.
    Bag bag;
    bag.Set(L"CodePage", _variant_t(65001UL));
    ASSERT_EQ(edit->Execute(453, bag), S_OK);
    EXPECT_EQ(TextEntry(bag), L"") << "an empty selection gives empty markup";
    // Positions 1 to 4 of "hello" are "ell". The writer may have to move the selection to ask for
    // formats, so the test reads it back after both commands.
    CHARRANGE sel{1, 4};
    SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    ASSERT_EQ(edit->Execute(453, bag), S_OK);
    EXPECT_EQ(TextEntry(bag), L"\\C0\\S0x9.0xb4\\FArial\\Tell");
    CHARRANGE now{};
    SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
    EXPECT_EQ(now.cpMin, 1);
    EXPECT_EQ(now.cpMax, 4);
    // The whole text (455) comes back with the user's selection kept too.
    ASSERT_EQ(edit->Execute(455, bag), S_OK);
    EXPECT_EQ(TextEntry(bag), L"\\C0\\S0x9.0xb4\\FArial\\Thello");
    SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
    EXPECT_EQ(now.cpMin, 1);
    EXPECT_EQ(now.cpMax, 4);
}

TEST_F(VuzMarkup, KeyModeNamesPicturesByTheHoldersKeyAndReadsThemBack) {
    // The test holder's settings are shared between tests. They are reset here, because an earlier
    // test may have stopped early, and again at the end.
    DaZuveTest_Reset();
    DaZuveTest_HolderSetImageKey(L"0123abcd", L"C:\\img\\cat.png");
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}")), S_OK);
    ASSERT_TRUE(edit->Holder());
    // Needed for the reading half: without it command 462 would skip the picture.
    edit->SetCanPasteImage(_variant_t(true));
    Picture(hwnd, L"C:\\img\\cat.png");
    Bag bag;
    bag.Set(L"CodePage", _variant_t(65001UL));
    ASSERT_EQ(edit->Execute(455, bag), S_OK);
    EXPECT_EQ(TextEntry(bag), L"\\P0123abcd<");
    // The key found is kept in the picture's description.
    const std::vector<richedit::EmbeddedPicture> before = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].md5, L"0123abcd");
    // File mode (the clipboard's) names the file.
    vuz::Target t = TargetOf(hwnd);
    t.holder = edit->Holder();
    // The picture takes one position, so 0 to 1 is the whole document. The mode overrules the key
    // although a holder is present.
    EXPECT_EQ(vuz::WriteRange(t, 0, 1, CP_UTF8, vuz::PictureMode::File), "\\PC:/img/cat.png<");
    // Read back, the key resolves to the file again.
    Clear(hwnd);
    // The bag still holds the markup that command 455 left under "Text", and that is what is read
    // back.
    ASSERT_EQ(edit->Execute(462, bag), S_OK);
    const std::vector<richedit::EmbeddedPicture> after = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(after.size(), 1u);
    // The backslashes show that the path came from the holder: the markup held nothing but the
    // key.
    EXPECT_EQ(after[0].file, L"C:\\img\\cat.png");
    EXPECT_EQ(after[0].md5, L"0123abcd");
    DaZuveTest_Reset();
}

TEST(VuzMarkupWriter, ASurrogatePairIsOneCharacterAndBackslashesAreDoubled) {
    vuz::MarkupWriter w(CP_UTF8);
    vuz::Format f;
    f.height = 180;
    f.face = L"Arial";
    // The last argument counts UTF-16 units. Both units go through one call, because half a pair
    // has no UTF-8 form; together they give the four bytes F0 9F 98 80. The backslash has the same
    // format and joins the run without a new \T.
    w.AppendChar(f, L"\xD83D\xDE00", 2);
    w.AppendChar(f, L"\\", 1);
    EXPECT_EQ(w.Markup(), "\\C0\\S0x9.0xb4\\FArial\\T\xF0\x9F\x98\x80\\\\");
}

// ---- the reader --------------------------------------------------------------------

TEST_F(VuzMarkup, TheReaderAppliesFormatsAndSizes) {
    struct Case {
        const char* markup;
        const wchar_t* text;
        LONG height;
        COLORREF color;
        DWORD effects;
        const wchar_t* face;
    };
    // With two numbers after \S the second, in twips, decides: 0xbe is 190. A single number is in
    // points: 12 gives 240. Numbers follow the C prefixes, so 0xff is hexadecimal, 255 decimal and
    // 010 octal, which is 8. The reader leaves the entity in a face name as it stands, while the
    // writer turns an apostrophe into one. An unknown command such as \R changes nothing.
    const Case cases[] = {
        {"\\C0xff\\S0x9.0xb4\\FArial\\B\\THi", L"Hi", 180, 0xff, CFE_BOLD, L"Arial"},
        {"\\S0x9.0xbe\\FArial\\Tx", L"x", 190, 0, 0, L"Arial"},
        {"\\S12\\FArial\\Tx", L"x", 240, 0, 0, L"Arial"},
        {"\\C255\\FTimes New Roman\\I\\U\\Tab", L"ab", 180, 255, CFE_ITALIC | CFE_UNDERLINE, L"Times New Roman"},
        {"\\C010\\FO&#039;Neil\\D\\Tx", L"x", 180, 8, CFE_STRIKEOUT, L"O&#039;Neil"},
        {"\\FArial\\B\\Ta\\\\b\\R\\Tc", L"a\\bc", 180, 0, CFE_BOLD, L"Arial"},
    };
    for (const Case& c : cases) {
        Clear(hwnd);
        vuz::Parse(TargetOf(hwnd), CP_UTF8, c.markup);
        EXPECT_EQ(TextOf(hwnd), c.text) << c.markup;
        // Only the first character is asked, as each case keeps one format for its whole text.
        const CHARFORMATW cf = FormatAt(hwnd, 0);
        EXPECT_EQ(cf.yHeight, c.height) << c.markup;
        EXPECT_EQ(cf.crTextColor, c.color) << c.markup;
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT), c.effects) << c.markup;
        EXPECT_STREQ(cf.szFaceName, c.face) << c.markup;
    }
}

TEST_F(VuzMarkup, PicturesAreReadOnlyWhenImagesMayBePasted) {
    const std::string markup = "\\FArial\\Ta\\PC:/pics/ok.gif<\\Z<3>/ok<2>OK\\Z\\Tb\\Pq.gif<\\T<c";
    vuz::Parse(TargetOf(hwnd, true), CP_UTF8, markup);
    const std::vector<richedit::EmbeddedPicture> pictures = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(pictures.size(), 2u);
    // Each object takes one position: "a" is 0, the first picture 1, "b" 2, the second picture 3,
    // and "<c" follows.
    EXPECT_EQ(pictures[0].cp, 1);
    EXPECT_EQ(pictures[0].file, L"C:/pics/ok.gif");
    EXPECT_EQ(pictures[0].key, L"/ok");
    EXPECT_EQ(pictures[1].cp, 3);
    EXPECT_EQ(pictures[1].file, L"q.gif");
    EXPECT_EQ(pictures[1].key, L"");
    // What is written back names colour and size, which the markup read did not: the writer states
    // the full format at the first character.
    EXPECT_EQ(WriteAll(hwnd), "\\C0\\S0x9.0xb4\\FArial\\Ta\\PC:/pics/ok.gif<\\Z<3>/ok<2>OK\\Z\\Tb\\Pq.gif<\\T<c");

    Clear(hwnd);
    // With pictures refused, the path, key and description must vanish together. None of their
    // characters may end up in the text.
    vuz::Parse(TargetOf(hwnd, false), CP_UTF8, markup);
    EXPECT_EQ(TextOf(hwnd), L"ab<c");
    EXPECT_TRUE(richedit::EnumeratePictures(hwnd).empty());
}

// ---- round trips ---------------------------------------------------------------------

TEST_F(VuzMarkup, WriteThenReadKeepsTextFormatsAndObjectsInEveryCodePage) {
    // The reading side knows the emoticon's shortcut through its holder.
    DaZuveTest_Reset();
    DaZuveTest_HolderSetShortcut(L"/:)", L"smile", L"smile.gif");
    CRichEditComponent* other = MakeEdit();
    // Set on the copy alone, since that is the control which reads.
    other->SetCanPasteImage(_variant_t(true));
    ASSERT_EQ(other->SetProperty(L"RichEditHolder", _variant_t(L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}")), S_OK);
    ASSERT_TRUE(other->Holder());
    const HWND copy = other->m_hWnd;
    const std::wstring trail = CharWithBackslashTrailByte();
    ASSERT_FALSE(trail.empty());
    // Each run tests something different: a trail byte that looks like a backslash, a bold colour
    // change, Chinese text in a half-point size, a surrogate pair beside a real backslash, both
    // kinds of object and a line break.
    Type(hwnd, L"plain " + trail);
    Type(hwnd, L"bold red", Fmt{0x0000ff, 240, L"Arial", CFE_BOLD});
    Type(hwnd, L" \x4E2D\x6587\x8F6F\x4EF6 ", Fmt{0x00ff00, 190, L"Courier New", CFE_ITALIC});
    Type(hwnd, L"\xD83D\xDE00 back\\slash", Fmt{0, 200, L"Arial", CFE_UNDERLINE | CFE_STRIKEOUT});
    Emoticon(hwnd, L"/:)");
    Picture(hwnd, L"C:\\x\\y.png", L"/pic", L"desc");
    Type(hwnd, L"\rnext line");
    for (UINT cp : {65001u, 936u}) {
        SCOPED_TRACE(cp);
        Caret(hwnd, 0);
        Bag bag;
        bag.Set(L"CodePage", _variant_t(static_cast<unsigned long>(cp)));
        ASSERT_EQ(edit->Execute(455, bag), S_OK);
        const std::wstring markup = TextEntry(bag);
        Clear(copy);
        Bag in;
        in.Set(L"CodePage", _variant_t(static_cast<unsigned long>(cp))).Set(L"Text", _variant_t(markup.c_str()));
        ASSERT_EQ(other->Execute(462, in), S_OK);
        if (cp == 936) {
            // The emoji is outside the code page: it comes back as the
            // system's conversion of it gives it.
            std::wstring want = TextOf(hwnd);
            const size_t emoji = want.find(L"\xD83D\xDE00");
            ASSERT_NE(emoji, std::wstring::npos);
            std::string bytes;
            std::wstring back;
            // The expected text is built with the same two conversions the markup goes through, so
            // the test does not depend on which replacement the system picks. The emoji's two
            // units are then swapped for the result.
            ASSERT_TRUE(vuz::ToCodePage(936, L"\xD83D\xDE00", 2, &bytes));
            ASSERT_TRUE(vuz::FromCodePage(936, bytes.data(), static_cast<int>(bytes.size()), &back));
            want.replace(emoji, 2, back);
            EXPECT_EQ(TextOf(copy), want);
        } else {
            EXPECT_EQ(TextOf(copy), TextOf(hwnd));
        }
        const std::string a = WriteAll(hwnd, cp);
        const std::string b = WriteAll(copy, cp);
        // In 936 the copy has lost the emoji, so the markups are compared for UTF-8 alone.
        if (cp == 65001) {
            EXPECT_EQ(a, b);
        }
        // The emoticon and the picture.
        EXPECT_EQ(richedit::EnumeratePictures(copy).size(), 2u);
    }
}

TEST_F(VuzMarkup, RandomDocumentsRoundTrip) {
    const HWND copy = MakeEdit()->m_hWnd;
    // A fixed seed, so that a failure comes back on the next run with the same document.
    std::mt19937 rng(1234);
    const wchar_t* faces[] = {L"Arial", L"Courier New", L"Times New Roman"};
    const wchar_t* pieces[] = {L"a", L"xyz", L" ", L"\\", L"\x00e9t\x00e9", L"\x4E2D", L"\xD83D\xDE00", L"<>", L"\r"};
    for (int doc = 0; doc < 12; ++doc) {
        Clear(hwnd);
        for (int run = 0; run < 20; ++run) {
            Fmt f;
            f.color = RGB(rng() % 3 * 100, 0, rng() % 2 * 255);
            // 160 to 200 twips in steps of 10, that is 8 to 10 pt with the half points between.
            f.height = 160 + static_cast<LONG>(rng() % 5) * 10;
            f.face = faces[rng() % 3];
            f.effects = rng() % 16;
            Type(hwnd, pieces[rng() % (sizeof pieces / sizeof *pieces)], f);
        }
        const std::string markup = WriteAll(hwnd);
        Clear(copy);
        vuz::Parse(TargetOf(copy), CP_UTF8, markup);
        EXPECT_EQ(TextOf(copy), TextOf(hwnd)) << markup;
        // Writing the copy again must give the same markup. That compares formats as well as text,
        // since the markup carries both.
        EXPECT_EQ(WriteAll(copy), markup);
    }
}

// The straightforward writer: every character's format asked for on its
// own, objects in the control's order (file mode, no holder).
std::string ReferenceWrite(HWND h, UINT cp) {
    // Serves as the yardstick for vuz::WriteRange: slower, but simple enough to check by reading.
    // It feeds the same MarkupWriter, so a difference points to how the runs were gathered and not
    // to how they are put into markup. It moves the selection.
    const LONG end = GetWindowTextLengthW(h);
    std::wstring text(static_cast<size_t>(end) + 1, L'\0');
    TEXTRANGEW range{{0, end}, &text[0]};
    text.resize(static_cast<size_t>(SendMessageW(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    vuz::MarkupWriter writer(cp);
    const std::vector<richedit::EmbeddedPicture> objects = richedit::EnumeratePictures(h);
    size_t next = 0;
    for (LONG i = 0; i < static_cast<LONG>(text.size());) {
        // An object stands in the text as one placeholder character. Its entry is written in place
        // of that character, which is then stepped over.
        if (next < objects.size() && objects[next].cp == i) {
            const richedit::EmbeddedPicture& o = objects[next++];
            if (o.isSys) {
                writer.AppendEmoticon(o.key);
            } else {
                const _bstr_t desc = xparam::GetStr(o.description, L"Desc");
                writer.AppendPicture(o.file, o.key, desc.length() ? static_cast<const wchar_t*>(desc) : L"");
            }
            ++i;
            continue;
        }
        // A high surrogate counts as a pair only when a low one follows within the text. A lone
        // one is written as a single unit.
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < static_cast<LONG>(text.size()) &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        CHARRANGE sel{i, i + 1};
        SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        // Asks for colour, size and face (the top three bits) and for bold, italic, underline and
        // strikeout (the low four).
        cf.dwMask = 0xE000000F;
        SendMessageW(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        vuz::Format f;
        f.effects = cf.dwEffects & 0xF;
        f.height = cf.yHeight;
        f.color = cf.crTextColor;
        f.face = cf.szFaceName;
        writer.AppendChar(f, text.data() + i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
    return writer.Take();
}

TEST_F(VuzMarkup, TheRunWriterMatchesTheCharacterByCharacterWriter) {
    std::mt19937 rng(777);
    // "arial" and "Arial" differ only in case, which tests whether both writers agree on when a
    // face has changed.
    const wchar_t* faces[] = {L"Arial", L"Courier New", L"arial"};
    const wchar_t* pieces[] = {L"a", L"long run of text", L" ", L"\\", L"\x4E2D\x6587", L"\xD83D\xDE00", L"\r", L"x\ry"};
    for (int doc = 0; doc < 40; ++doc) {
        Clear(hwnd);
        const int runs = 1 + static_cast<int>(rng() % 30);
        for (int run = 0; run < runs; ++run) {
            // One run in ten is an emoticon, one in ten a picture and the rest text.
            const unsigned kind = rng() % 10;
            if (kind == 0) {
                Emoticon(hwnd, L"/e");
            } else if (kind == 1) {
                Picture(hwnd, L"C:\\p.gif", rng() % 2 ? L"/k" : L"", L"d");
            } else {
                Fmt f;
                // Colour, size and effects mostly keep their defaults, so neighbouring runs often
                // share a format. Run writing has to merge those just as the
                // character-by-character writer does.
                f.color = rng() % 4 == 0 ? RGB(255, 0, 0) : 0;
                f.height = rng() % 3 == 0 ? 240 : 180;
                f.face = faces[rng() % 3];
                f.effects = rng() % 4 == 0 ? (rng() % 16) : 0;
                std::wstring text = pieces[rng() % (sizeof pieces / sizeof *pieces)];
                // Adds up to seven of the first three pieces, which gives long stretches of one
                // format.
                for (unsigned r = rng() % 8; r; --r) text += pieces[rng() % 3];
                Type(hwnd, text, f);
            }
        }
        for (UINT cp : {65001u, 936u}) EXPECT_EQ(WriteAll(hwnd, cp), ReferenceWrite(hwnd, cp)) << doc << " " << cp;
    }
}

// ---- line breaks in the reader ------------------------------------------------------

class VuzMarkupLines : public VuzMarkup {
protected:
    // A message of short lines, each in a format of its own, typed run by run.
    static void TypeShortLines(HWND h, int lines, const wchar_t* lineEnd) {
        for (int i = 0; i < lines; ++i) {
            Fmt f;
            // Effects repeat every three lines and colours every two, so neighbouring lines always
            // differ in format and each line becomes a run of its own.
            f.effects = i % 3 == 0 ? CFE_BOLD : i % 3 == 1 ? CFE_ITALIC : 0;
            f.color = i % 2 ? RGB(0, 0, 255) : 0;
            std::wstring text = L"line " + std::to_wstring(i);
            if (i % 7 == 3) text += L"\t|";
            Type(h, text + lineEnd, f);
        }
    }
};

TEST_F(VuzMarkupLines, ShortLinesReadBackWithTheSameTextAndFormats) {
    CRichEditComponent* other = MakeEdit();
    ASSERT_TRUE(other);
    const HWND copy = other->m_hWnd;
    TypeShortLines(hwnd, 80, L"\r");
    // Two empty paragraphs before the last word, a case the lines above do not contain.
    Type(hwnd, L"\r\rend");
    const std::string markup = WriteAll(hwnd);
    vuz::Parse(TargetOf(copy), CP_UTF8, markup);
    EXPECT_EQ(TextOf(copy), TextOf(hwnd));
    EXPECT_EQ(WriteAll(copy), markup);
    for (LONG cp : {0L, 5L, 9L, 40L, 200L}) {
        const CHARFORMATW a = FormatAt(hwnd, cp);
        const CHARFORMATW b = FormatAt(copy, cp);
        EXPECT_EQ(a.dwEffects & (CFE_BOLD | CFE_ITALIC), b.dwEffects & (CFE_BOLD | CFE_ITALIC)) << cp;
        EXPECT_EQ(a.crTextColor, b.crTextColor) << cp;
    }

    // CR LF and a lone LF in markup from elsewhere are one line break each,
    // as the control makes of them.
    const struct {
        const char* markup;
        const wchar_t* text;
    } breaks[] = {
        {"\\Ta\r\n\\B\\Tb\n\\B\\Tc\r", L"a\rb\rc\r"},
        {"\\Ta\r\r\n\\B\\Tb", nullptr},  // whatever the control makes of it, both ways alike
    };
    for (const auto& b : breaks) {
        Clear(copy);
        vuz::Parse(TargetOf(copy), CP_UTF8, b.markup);
        if (b.text) {
            EXPECT_EQ(TextOf(copy), b.text) << b.markup;
        } else {
            // No fixed text is expected here. The same characters are put straight into the first
            // control, and the reader's result must match what the control made of them.
            Clear(hwnd);
            SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a\r\r\n"));
            SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"b"));
            EXPECT_EQ(TextOf(copy), TextOf(hwnd)) << b.markup;
        }
    }
    Destroy(other);
}

TEST_F(VuzMarkupLines, ReadingShortLinesCostsWhatTheirLengthCosts) {
    // The same runs once with line breaks and once with spaces between them.
    auto timeToRead = [&](const wchar_t* lineEnd) {
        Clear(hwnd);
        TypeShortLines(hwnd, 600, lineEnd);
        const std::string markup = WriteAll(hwnd);
        Clear(hwnd);
        LARGE_INTEGER f, a, b;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&a);
        vuz::Parse(TargetOf(hwnd), CP_UTF8, markup);
        QueryPerformanceCounter(&b);
        return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
    };
    timeToRead(L" ");  // warm-up
    const double spaces = timeToRead(L" ");
    const double breaks = timeToRead(L"\r");
    // The breaks may cost up to three times the spaces plus 50 ms: with 20 ms for the spaces,
    // anything under 110 ms passes. The fixed part absorbs timer noise when both times are small,
    // while a cost that grows with the square of the number of lines would exceed the limit.
    EXPECT_LT(breaks, 3.0 * spaces + 50.0) << "spaces " << spaces << " ms, line breaks " << breaks << " ms";
}

TEST_F(VuzMarkupLines, OneUndoTakesBackAWholeRead) {
    Type(hwnd, L"kept ");
    // Leaves nothing older to undo, so that EM_UNDO can act on the read alone.
    SendMessageW(hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
    CaretAtEnd(hwnd);
    vuz::Parse(TargetOf(hwnd), CP_UTF8, "\\Tone\r\\B\\Ttwo\r\\B\\I\\Tthree");
    EXPECT_EQ(TextOf(hwnd), L"kept one\rtwo\rthree");
    // A single undo, although the markup holds three formatted runs and two breaks. If the reader
    // left them as separate steps, part of the text would remain.
    SendMessageW(hwnd, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(hwnd), L"kept ");
}

// ---- plain text and malformed markup --------------------------------------------------

TEST(VuzMarkupPlainText, TextRunsAndEmoticonKeysRemain) {
    // Pictures go with their key and description, while an emoticon's key stays because it is
    // ordinary \T text. Anything before the first command is dropped, a doubled backslash becomes
    // one, and a single one at the end disappears.
    const struct {
        const char* markup;
        const char* text;
    } cases[] = {
        {"", ""},
        {"\\C0xff\\S0x9.0xb4\\FArial\\B\\THi\\PC:/p.gif<\\Z<3>/ok<2>OK\\Z", "Hi"},
        {"\\Ta\\\\b", "a\\b"},
        {"\\Ta\\T/:)\\Tb", "a/:)b"},
        {"\\", ""},
        {"junk\\T", ""},
        {"\\Ttrailing\\", "trailing"},
    };
    for (const auto& c : cases) EXPECT_EQ(vuz::ToPlainText(c.markup), c.text) << c.markup;
}

TEST_F(VuzMarkup, MalformedMarkupInsertsWhatItCan) {
    // A key block whose length is negative, too large or longer than what is left loses its
    // picture, and reading goes on at the next command: in "<2>ab<50>cd" the 50 exceeds the rest,
    // yet "x" arrives. Markup that merely ends inside the block keeps the picture. A path without
    // its closing "<" gives none.
    const struct {
        const char* markup;
        const wchar_t* text;
        size_t pictures;
    } cases[] = {
        {"\\", L"", 0},
        {"\\Tab\\", L"ab", 0},
        {"\\Pfile.gif<\\Z<-3>abc\\Tx", L"x", 0},
        {"\\Pfile.gif<\\Z<99999999999999999999>abc\\Tx", L"x", 0},
        {"\\Pfile.gif<\\Z<4>ab", L"", 0},
        {"\\Pfile.gif<\\Z<2>ab<50>cd\\Tx", L"x", 0},
        {"\\Pfile.gif<\\Z<2", L"", 1},
        {"\\Pfile.gif<\\Z<2>ab<1>c", L"", 1},
        {"\\Pfile.gif", L"", 0},
        {"\\Pfile.gif<x\\Ty", L"y", 0},
        {"\\C\\S\\S.\\Sx.y\\C0xzz\\F\\Tz", L"z", 0},
        {"\\S99999999\\S-5\\S0x7fffffff.0x7fffffff\\Tq", L"q", 0},
        {"\\Q\\Z\\\\\\Tw", L"w", 0},
    };
    for (const auto& c : cases) {
        Clear(hwnd);
        vuz::Parse(TargetOf(hwnd, true), CP_UTF8, c.markup);
        // Each picture adds one character to the text, so the lengths are compared and not the
        // strings.
        EXPECT_EQ(TextOf(hwnd).size(), std::wstring(c.text).size() + c.pictures) << c.markup;
        EXPECT_EQ(richedit::EnumeratePictures(hwnd).size(), c.pictures) << c.markup;
    }
}

// The characters the control holds, each paragraph mark one (as the reader
// inserts them).
LONG StoredLength(HWND h) {
    // GTL_PRECISE asks for the exact count, and 1200 is the code page of UTF-16. Without
    // GTL_USECRLF a paragraph mark counts once, so the figure can be set against the bytes fed in.
    GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

// What one round of mutated markup may leave behind: the process heap and
// the C run-time's heap intact, and no more characters than bytes were fed
// in (every character, picture or emoticon the reader inserts comes from at
// least one byte of markup).
testing::AssertionResult RoundLeftItSound(HWND h, LONG before, const std::string& fed) {
    // With a null block the whole heap is walked. Checking after each round ties the damage to the
    // markup that caused it, instead of to some later allocation.
    if (!HeapValidate(GetProcessHeap(), 0, nullptr)) return testing::AssertionFailure() << "the process heap is corrupt";
    const int crt = _heapchk();
    if (crt != _HEAPOK) return testing::AssertionFailure() << "the C run-time heap answers " << crt;
    const LONG after = StoredLength(h);
    // With 10 characters before and 30 bytes of markup, up to 40 characters pass. More would mean
    // that the reader inserted something it did not read.
    if (after < 0 || after > before + static_cast<LONG>(fed.size()))
        return testing::AssertionFailure() << after << " characters after " << before << " and " << fed.size()
                                           << " bytes of markup";
    return testing::AssertionSuccess();
}

TEST_F(VuzMarkup, ThousandsOfMutatedMarkupsNeverCrash) {
    const std::string seeds[] = {
        "\\C0xff\\S0x9.0xb4\\FArial\\B\\THi\\PC:/pics/ok.gif<\\Z<3>/ok<2>OK\\Z\\T<x",
        "\\FArial\\Ta\\\\b\\R\\I\\Tc\\Pq<\\T\xE4\xB8\xAD",
    };
    // Mostly characters that mean something in markup, so the edits hit the parser's branches more
    // often than random bytes would. 0xE4 opens a three-byte UTF-8 sequence and 0xFF is never
    // valid in UTF-8.
    const char alphabet[] = "\\<>0123456789-TPZCSFBRx.\xE4\xFF";
    std::mt19937 rng(42);
    for (int round = 0; round < 3000; ++round) {
        std::string m = seeds[round % 2];
        const int edits = 1 + static_cast<int>(rng() % 6);
        // Stops once the markup is empty, as rng() % m.size() would then divide by zero.
        for (int e = 0; e < edits && !m.empty(); ++e) {
            const size_t at = rng() % m.size();
            switch (rng() % 4) {
                // The subtraction keeps the array's terminating null out of the choice.
                case 0: m[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
                case 1: m.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
                case 2: m.erase(at, 1); break;
                // Cuts the markup off at a random place, possibly at its start, and so in the
                // middle of a command, a length or a multi-byte character.
                default: m.resize(at); break;
            }
        }
        // Text from up to 50 rounds piles up, so the reader also works in a filled document, but
        // its size stays bounded.
        if (round % 50 == 0) Clear(hwnd);
        const LONG before = StoredLength(hwnd);
        // Pictures are allowed in every third round and code page 936 is used in every fifth. As
        // the seeds alternate by two, 30 rounds go through all combinations.
        vuz::Parse(TargetOf(hwnd, round % 3 == 0), round % 5 == 0 ? 936u : CP_UTF8, m);
        (void)vuz::ToPlainText(m);
        ASSERT_TRUE(RoundLeftItSound(hwnd, before, m)) << "round " << round << ": " << testing::PrintToString(m);
    }
    EXPECT_TRUE(IsWindow(hwnd));
    // Random bytes too.
    for (int round = 0; round < 500; ++round) {
        // 0 to 63 bytes of any value, nulls included, so the reader must go by the string's size
        // and not by a terminator.
        std::string m(rng() % 64, '\0');
        for (char& c : m) c = static_cast<char>(rng());
        const LONG before = StoredLength(hwnd);
        vuz::Parse(TargetOf(hwnd, false), CP_UTF8, m);
        ASSERT_TRUE(RoundLeftItSound(hwnd, before, m)) << "random round " << round << ": " << testing::PrintToString(m);
    }
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST(VuzMarkupCommands, WithoutWindowTheyAnswerEmpty) {
    // The component is created but never given a window, so the commands have no control to read
    // from or insert into. They must still answer S_OK.
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    ASSERT_TRUE(raw);
    Bag bag;
    bag.Set(L"CodePage", _variant_t(65001UL));
    EXPECT_EQ(raw->Execute(453, bag), S_OK);
    EXPECT_EQ(raw->Execute(455, bag), S_OK);
    bag.Set(L"Text", _variant_t(L"\\Tx"));
    EXPECT_EQ(raw->Execute(462, bag), S_OK);
    // Made outside the fixture, so the test gives its reference back itself.
    raw->Release();
}

}  // namespace
