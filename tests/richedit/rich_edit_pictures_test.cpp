// Pictures and emoticons in the rich edit: command 461 and the insertion
// helpers (one emoticon control per picture, its description the given bag,
// positions found through the object-position resolver), the rich-edit
// holder made from "RichEditHolder" and the typed-shortcut scan, driven
// through the core library's holder with its tables filled by the tests.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "richedit/emotion_render.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "support/component_test.h"
#include "support/test_window.h"

namespace {

using testsupport::Bag;
using testsupport::CreationBag;
using testsupport::I2;
using testsupport::MessageSpy;
using testsupport::PumpPending;
using testsupport::Put;

constexpr wchar_t kHolderClass[] = L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}";
// A path meant not to load, so a test can check the object, its bag and the report without a
// picture being decoded.
constexpr wchar_t kMissingFile[] = L"C:\\no such folder\\smile.gif";

// The buffer has one place more than the text because GetWindowTextW writes a terminator, and the
// last resize drops it again. An embedded object counts as one character here, so "ab" with one
// picture between the letters has size 3.
std::wstring Text(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

// Answers -1 when the control hands out no OLE interface, which keeps that case apart from a
// control with no objects. The message gives out a counted reference, hence the Release.
LONG ObjectCount(HWND hwnd) {
    IRichEditOle* ole = nullptr;
    if (!SendMessageW(hwnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return -1;
    const LONG n = ole->GetObjectCount();
    ole->Release();
    return n;
}

// Equal ends place the caret without selecting anything. The insertions and the scans start from
// this selection, so a test sets it right before the call it checks.
void Select(HWND hwnd, LONG from, LONG to) {
    CHARRANGE range = {from, to};
    SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// The character at cp is an embedded object (the text shows it as U+FFFC
// on Windows, as a blank under Wine; the selection type tells either way).
bool IsObjectAt(HWND hwnd, LONG cp) {
    // Selecting the one character replaces the caller's selection and does not put it back. The
    // comparison is for equality because the selection type is a set of flags: SEL_OBJECT alone
    // means one object and no text with it.
    Select(hwnd, cp, cp + 1);
    return SendMessageW(hwnd, EM_SELECTIONTYPE, 0, 0) == SEL_OBJECT;
}

class RichEditPictureTest : public testsupport::ComponentTest<CRichEditComponent> {
protected:
    // The library is reset before the component is made, so reports and call counts start from
    // nothing in each test and a test may expect an exact number. The font is a stock object and
    // needs no deleting.
    void SetUp() override {
        ComponentTest::SetUp();
        DaZuveTest_Reset();
        edit = Make(CreationBag(parent, {0, 0, 300, 120}).Set(L"MultiLine", I2(VARIANT_TRUE)));
        ASSERT_TRUE(edit);
        hwnd = edit->m_hWnd;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    // The base class goes first, so whatever its cleanup still calls in the library meets the
    // tables the test filled and not emptied ones.
    void TearDown() override {
        ComponentTest::TearDown();
        DaZuveTest_Reset();
    }

    // The bag has no "IsSys", "Key" or "MD5" entry. Tests that need one add it to the returned
    // bag.
    static Bag Description(const wchar_t* file) {
        Bag bag;
        bag.Set(L"File", file);
        return bag;
    }

    CRichEditComponent* edit = nullptr;
    // Borrowed from edit and valid as long as that component's window is. Tests that make further
    // components use those components' own m_hWnd.
    HWND hwnd = nullptr;
};

// The caret stands between the letters of "ab", so the object takes position 1 and "b" moves to 2.
TEST_F(RichEditPictureTest, Command461InsertsOneObjectWhoseAttachmentIsTheBag) {
    SetWindowTextW(hwnd, L"ab");
    Select(hwnd, 1, 1);
    Bag bag = Description(kMissingFile);
    // A file that does not load still becomes an (empty) object.
    EXPECT_EQ(edit->Execute(461, bag), S_OK);
    EXPECT_EQ(ObjectCount(hwnd), 1);
    EXPECT_EQ(Text(hwnd).size(), 3u);

    const std::vector<richedit::EmbeddedPicture> pictures = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].cp, 1);
    // Compares pointers, not contents: a copy of the bag with equal entries would fail here.
    EXPECT_EQ(pictures[0].description.get(), bag) << "the control keeps the given bag itself";
    EXPECT_EQ(pictures[0].file, kMissingFile);
    // Later changes of the bag show through the object.
    Put(bag, L"MD5", L"k123");
    // The pictures are listed again because the records in the earlier list were filled before the
    // entry was set.
    EXPECT_EQ(richedit::EnumeratePictures(hwnd)[0].md5, L"k123");

    // The insertion was announced with the file.
    const std::vector<dazuve_test::Report> reports = dazuve_test::Reports();
    // One report exactly, as the library was reset in SetUp and the command has run once.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, L"RichEdit_GetImage");
    EXPECT_EQ(reports[0].source, L"CRichEditComponent::InsertImage");
    ASSERT_EQ(reports[0].params.size(), 1u);
    EXPECT_EQ(reports[0].params[0].first, L"OldFilePath");
    EXPECT_EQ(reports[0].params[0].second, kMissingFile);
    EXPECT_EQ(reports[0].b, 0);

    // A null bag is turned down with its own error code, and the object from the first call is
    // still the only one.
    EXPECT_EQ(edit->Execute(461, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(ObjectCount(hwnd), 1);
}

TEST_F(RichEditPictureTest, Command461WithoutAWindowOrOleInterfaceFailsAndInsertsNothing) {
    Bag bag = Description(kMissingFile);
    {
        // The control hands out no OLE interface.
        MessageSpy spy(hwnd, EM_GETOLEINTERFACE, 0);
        EXPECT_EQ(edit->Execute(461, bag), E_FAIL);
    }
    // The spy is gone at the end of the block above, so this count comes from the control. Asked
    // inside the block, ObjectCount would have answered -1.
    EXPECT_EQ(ObjectCount(hwnd), 0);
    EXPECT_EQ(Text(hwnd), L"");
    // The notification still went out before the insertion was tried.
    EXPECT_EQ(dazuve_test::Reports().size(), 1u);

    // An instance straight from the descriptor never goes through creation and so has no window.
    // It is not handed to the fixture either, which is why the test releases it itself. The cast
    // takes two steps, from the interface to the common base and then to the class.
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    ASSERT_TRUE(raw);
    auto* windowless = static_cast<CRichEditComponent*>(static_cast<CUIComponent*>(raw));
    EXPECT_EQ(windowless->Execute(461, bag), E_FAIL);
    windowless->Release();
}

// The control's OLE interface, except that inserting an object fails.
class FailingInsertOle : public IRichEditOle {
public:
    // Keeps the real interface without a reference of its own, so the test must hold its reference
    // until this object is no longer used.
    explicit FailingInsertOle(IRichEditOle* real) : real_(real) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Hands itself out without counting, which fits the constant answers of AddRef and
        // Release: no number of releases can delete an object that lives on the stack.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IRichEditOle)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override { return real_->GetClientSite(site); }
    LONG STDMETHODCALLTYPE GetObjectCount() override { return real_->GetObjectCount(); }
    LONG STDMETHODCALLTYPE GetLinkCount() override { return real_->GetLinkCount(); }
    HRESULT STDMETHODCALLTYPE GetObject(LONG i, REOBJECT* reo, DWORD flags) override {
        return real_->GetObject(i, reo, flags);
    }
    // Copies the record so the test can look at it after the call. The interface pointers in the
    // copy are not counted and may be stale by then, so just the plain fields should be read.
    HRESULT STDMETHODCALLTYPE InsertObject(REOBJECT* reo) override {
        ++inserts;
        seen = *reo;
        return E_OUTOFMEMORY;
    }
    // The remaining methods are there because the interface demands them. An insertion path that
    // came to depend on one would get E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE ConvertObject(LONG, REFCLSID, LPCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCSTR, LPCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDvaspect(LONG, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LONG, LPSTORAGE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

    int inserts = 0;
    REOBJECT seen = {};

private:
    IRichEditOle* real_;
};

TEST_F(RichEditPictureTest, AFailedInsertionAnswersItsErrorAndLeavesNothing) {
    // This reference has to outlive the fake, which forwards its read calls to it. It is released
    // at the end of the test.
    IRichEditOle* real = nullptr;
    ASSERT_TRUE(SendMessageW(hwnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&real)));
    FailingInsertOle failing(real);
    Bag bag = Description(kMissingFile);
    {
        // The spy answers 1 for success and writes the fake through lParam, as the control would
        // do with its own interface. Its scope ends before the object count below, which must ask
        // the real control.
        MessageSpy spy(hwnd, EM_GETOLEINTERFACE, 1, [&](WPARAM, LPARAM lp) {
            *reinterpret_cast<IRichEditOle**>(lp) = &failing;
        });
        EXPECT_EQ(edit->Execute(461, bag), E_OUTOFMEMORY);
    }
    ASSERT_EQ(failing.inserts, 1);
    // The record the control was offered.
    EXPECT_EQ(failing.seen.cbStruct, sizeof(REOBJECT));
    // The record asks for the place of the selection and not for a fixed position, so command 461
    // depends on the caret being set beforehand.
    EXPECT_EQ(failing.seen.cp, REO_CP_SELECTION);
    EXPECT_TRUE(IsEqualCLSID(failing.seen.clsid, richedit::CLSID_EmotionRender));
    EXPECT_EQ(failing.seen.dvaspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(failing.seen.dwFlags, static_cast<DWORD>(REO_DYNAMICSIZE | REO_DONTNEEDPALETTE));
    EXPECT_EQ(failing.seen.sizel.cx, 0);
    EXPECT_EQ(ObjectCount(hwnd), 0);
    // The control let go of the bag: only our reference is left.
    bag->AddRef();
    // COM has no call that reads a count, so the test adds a reference and looks at what Release
    // returns. A picture control left over from the failed insertion would still hold the bag and
    // make this 2.
    EXPECT_EQ(bag->Release(), 1);
    real->Release();
}

TEST_F(RichEditPictureTest, TheReportIsLeftOutWithoutAParameterObjectAndAFailedPublishStopsTheInsertion) {
    struct Case {
        int op;
        HRESULT answer;  // of command 461
        size_t reports;
        LONG objects;
    };
    // The first case fails the making of the parameter object: no report goes out, yet the picture
    // is inserted and the command succeeds. The second fails the publishing: its error becomes the
    // command's answer and nothing is inserted.
    const Case cases[] = {{kDzvOpCore + 23, S_OK, 0, 1}, {kDzvOpReport + 8, E_ACCESSDENIED, 0, 0}};
    for (const Case& c : cases) {
        // Emptying the text also removes the object the first case inserted, which would otherwise
        // be counted in the second.
        SetWindowTextW(hwnd, L"");
        DaZuveTest_Reset();
        // The first case expects S_OK from the command, but the operation must fail all the same,
        // so it is given E_OUTOFMEMORY in place of the expected answer. Passing S_OK, as done
        // after the command, takes the failure away again.
        DaZuveTest_FailOp(c.op, c.answer == S_OK ? E_OUTOFMEMORY : c.answer);
        EXPECT_EQ(edit->Execute(461, Description(kMissingFile)), c.answer) << c.op;
        DaZuveTest_FailOp(c.op, S_OK);
        EXPECT_EQ(dazuve_test::Reports().size(), c.reports) << c.op;
        EXPECT_EQ(ObjectCount(hwnd), c.objects) << c.op;
    }
}

TEST_F(RichEditPictureTest, PicturesInsertedAtTheCaretAreFoundByPosition) {
    SetWindowTextW(hwnd, L"hello world");
    // At the caret, one after the other, and at given positions.
    Select(hwnd, 5, 5);
    // Without a position the insertion goes to the caret and leaves it behind the new object. So
    // the emoticon lands at 5 and the picture after it at 6, before the later insertion at 0 moves
    // both.
    ASSERT_EQ(richedit::InsertEmoticon(hwnd, L"/smile", L"C:\\e\\smile.gif"), S_OK);
    ASSERT_EQ(richedit::InsertPicture(hwnd, L"C:\\p\\one.png"), S_OK);  // the caret moved past the first
    ASSERT_EQ(richedit::InsertPicture(hwnd, L"C:\\p\\two.png", L"md5two", 0), S_OK);
    ASSERT_EQ(richedit::InsertEmoticon(hwnd, L"\\back", L"C:\\e\\b.gif", 14, L"desc"), S_OK);

    const std::wstring text = Text(hwnd);
    ASSERT_EQ(text.size(), 15u);
    const std::vector<richedit::EmbeddedPicture> pictures = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(pictures.size(), 4u);
    struct Want {
        LONG cp;
        bool isSys;
        const wchar_t* key;
        const wchar_t* file;
        const wchar_t* md5;
    };
    // In the order of the text, not of insertion. The first two objects stand at 5 and 6 until the
    // insertion at 0 moves them to 6 and 7. The text then has 11 + 3 = 14 characters, so position
    // 14 is its end and the last emoticon makes it 15.
    const Want want[] = {{0, false, L"", L"C:\\p\\two.png", L"md5two"},
                         {6, true, L"/smile", L"C:\\e\\smile.gif", L""},
                         {7, false, L"", L"C:\\p\\one.png", L""},
                         {14, true, L"\\back", L"C:\\e\\b.gif", L""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pictures[i].cp, want[i].cp) << i;
        EXPECT_EQ(pictures[i].isSys, want[i].isSys) << i;
        EXPECT_EQ(pictures[i].key, want[i].key) << i;
        EXPECT_EQ(pictures[i].file, want[i].file) << i;
        EXPECT_EQ(pictures[i].md5, want[i].md5) << i;
    }
    EXPECT_EQ(text.substr(1, 5), L"hello");
    // Checks each of the 15 characters, so an object too many fails as well as one in the wrong
    // place.
    for (LONG cp = 0; cp < 15; ++cp)
        EXPECT_EQ(IsObjectAt(hwnd, cp), cp == 0 || cp == 6 || cp == 7 || cp == 14) << cp;

    // A range and a single position.
    EXPECT_EQ(richedit::EnumeratePictures(hwnd, 1, 7).size(), 1u);
    // Of the neighbours at 6 and 7 the range from 1 to 7 above counted just the first: its end is
    // exclusive. PictureAt takes a single position and answers false for plain text and for a
    // negative position.
    richedit::EmbeddedPicture at;
    EXPECT_TRUE(richedit::PictureAt(hwnd, 7, &at));
    EXPECT_EQ(at.file, L"C:\\p\\one.png");
    EXPECT_FALSE(richedit::PictureAt(hwnd, 3, &at));
    EXPECT_FALSE(richedit::PictureAt(hwnd, -1, &at));
}

// --- the holder -------------------------------------------------------------

TEST_F(RichEditPictureTest, TheHolderIsReplacedOnlyByOneThatWasMade) {
    EXPECT_EQ(edit->Holder(), nullptr);
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK);
    dazuve::IRichEditHolder* first = edit->Holder();
    ASSERT_NE(first, nullptr);
    // The extra reference keeps the first holder alive after the edit lets go of it. Without it
    // the new holder could be given the same address, and the comparison of the two pointers would
    // prove nothing.
    first->AddRef();
    EXPECT_EQ(edit->WatchedParent(), host());

    // The same class again: a new holder, still one watcher.
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK);
    EXPECT_NE(edit->Holder(), first);
    EXPECT_EQ(edit->WatchedParent(), host());
    // Taken without a reference, as it is used for comparing alone: the rest of the test expects
    // the edit to keep this very holder.
    dazuve::IRichEditHolder* second = edit->Holder();

    // A class the core cannot make fails and keeps the holder there is.
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"{00000000-0000-0000-0000-000000000001}")),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(edit->Holder(), second);
    // This time the class is one that could be made before, and the creation itself is made to
    // fail. The error comes back unchanged and the holder in place is not given up for it.
    DaZuveTest_FailOp(kDzvOpCore + 8, E_OUTOFMEMORY);
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), E_OUTOFMEMORY);
    DaZuveTest_FailOp(kDzvOpCore + 8, S_OK);
    EXPECT_EQ(edit->Holder(), second);

    // Not a class, or the null class: the holder stays, the watcher is set.
    for (const wchar_t* value : {L"not a class", L"{00000000-0000-0000-0000-000000000000}"}) {
        EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(value)), S_OK) << value;
        EXPECT_EQ(edit->Holder(), second) << value;
        EXPECT_EQ(edit->WatchedParent(), host()) << value;
    }
    // Empty: the watcher goes, the holder stays.
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"")), S_OK);
    EXPECT_EQ(edit->WatchedParent(), nullptr);
    EXPECT_EQ(edit->Holder(), second);
    first->Release();
}

// A holder whose every answer fails but still hands out strings, or
// succeeds with null strings: both read as empty, nothing leaks.
class BadHolder : public dazuve::IRichEditHolder {
public:
    // The one answer given here is what the methods return, Reserved5 and QueryInterface aside, so
    // the same class serves for the failing and for the succeeding holder.
    explicit BadHolder(HRESULT answer) : answer_(answer) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetScanMargin(long* m) override {
        *m = 3;
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE ReplaceShortcuts(IUIComponent*, long, long, long) override { return answer_; }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LookupShortcut(BSTR, BSTR* d, BSTR* f) override {
        *d = Out();
        *f = Out();
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE ResolveImageFile(BSTR, BSTR* f) override {
        *f = Out();
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE GetImageMD5(BSTR, BSTR* k) override {
        *k = Out();
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE SaveBitmap(HBITMAP, BSTR* k) override {
        *k = Out();
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE ConvertHtml(BSTR, BSTR* m) override {
        *m = Out();
        return answer_;
    }

private:
    // A failing call still allocates a string, which the caller has to free though it must not use
    // the text. A succeeding call gives null, which is a valid empty BSTR and must not be read as
    // a plain pointer.
    BSTR Out() const { return FAILED(answer_) ? SysAllocString(L"junk") : nullptr; }
    HRESULT answer_;
};

TEST(RichEditPictureHolderAnswers, FailedOrNullAnswersReadAsEmpty) {
    for (HRESULT answer : {E_FAIL, S_OK}) {
        BadHolder holder(answer);
        // Filled beforehand, so finding them empty shows that the helper clears its outputs and
        // does not merely leave them alone.
        std::wstring desc = L"x", file = L"y";
        EXPECT_EQ(richedit::HolderLookupShortcut(&holder, L":)", &desc, &file), answer == S_OK) << answer;
        EXPECT_EQ(desc, L"");
        EXPECT_EQ(file, L"");
        // Starts as the opposite of what is expected, true for E_FAIL and false for S_OK, so the
        // check below passes only if the helper writes the flag in both cases.
        bool exact = answer != S_OK;
        EXPECT_EQ(richedit::HolderResolveImageFile(&holder, L"k", &exact), L"");
        EXPECT_EQ(exact, answer == S_OK);
        EXPECT_EQ(richedit::HolderGetImageMD5(&holder, L"f"), L"");
        EXPECT_EQ(richedit::HolderConvertHtml(&holder, L"<b>"), L"");
    }
    std::wstring desc = L"x";
    // Without a holder the lookup answers false but still clears the description. The file output
    // may be null when the caller has no use for it.
    EXPECT_FALSE(richedit::HolderLookupShortcut(nullptr, L":)", &desc, nullptr));
    EXPECT_EQ(desc, L"");
    EXPECT_EQ(richedit::HolderResolveImageFile(nullptr, L"k"), L"");
}

// The test's part of the holder: replaces each shortcut of the holder's
// table found in [from, to) by its emoticon, through the component.
struct Replacer {
    // Not owned. The test points it at the component of the current case, and Replace turns down a
    // call for another one.
    CRichEditComponent* edit;
    std::vector<std::wstring> shortcuts;

    static HRESULT __cdecl Replace(void* context, IUIComponent* component, long from, long to, long) {
        auto* self = static_cast<Replacer*>(context);
        if (component != static_cast<IUIComponent*>(self->edit)) return E_INVALIDARG;
        const HWND hwnd = self->edit->m_hWnd;
        const std::wstring text = Text(hwnd);
        // The end of the stretch includes the scan margin and can lie beyond the text. With a
        // caret at 11 in 11 characters and a margin of 2 it would be 13, and is cut back to 11.
        const long end = std::min<long>(to, static_cast<long>(text.size()));
        for (const std::wstring& key : self->shortcuts) {
            const size_t at = text.find(key, static_cast<size_t>(from));
            // A shortcut must lie wholly inside the stretch: ":)" found at 3 ends at 5 and needs
            // an end of at least 5. Just the first match from the start is looked at for each key.
            if (at == std::wstring::npos || static_cast<long>(at + key.size()) > end) continue;
            std::wstring desc, file;
            if (!richedit::HolderLookupShortcut(self->edit->Holder(), key, &desc, &file)) continue;
            // Replacing the selected shortcut with nothing leaves the caret where it began, and
            // command 461 inserts at the caret. Running the command first would put the picture
            // over the selection instead of at a known caret.
            Select(hwnd, static_cast<LONG>(at), static_cast<LONG>(at + key.size()));
            SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
            Bag bag;
            bag.Set(L"IsSys", I2(VARIANT_TRUE)).Set(L"Key", key.c_str()).Set(L"File", file.c_str());
            const HRESULT hr = component->Execute(461, bag);
            if (FAILED(hr)) return hr;
            return S_OK;  // one per call is enough here
        }
        return S_OK;
    }
};

TEST_F(RichEditPictureTest, ShortcutTextsBecomeEmoticonsOnlyWithAHolderAndQuickReplySearchOff) {
    DaZuveTest_HolderSetShortcut(L":)", L"smile", L"C:\\e\\smile.gif");
    Replacer replacer{edit, {L":)"}};
    DaZuveTest_HolderSetReplaceHandler(&Replacer::Replace, &replacer);
    struct Case {
        bool holder;
        bool quickReply;
        bool replaced;
    };
    // Of the four combinations just a holder with the quick-reply search off leads to a
    // replacement.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // A fresh component per case: the holder is never released by an
        // empty value.
        CRichEditComponent* e = Make(CreationBag(parent, {0, 130, 300, 60}));
        ASSERT_TRUE(e);
        // Has to be set before the text is, since the change of text can already start a scan that
        // calls Replace with this component.
        replacer.edit = e;
        if (c.holder) {
            ASSERT_EQ(e->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK);
        }
        e->SetProperty(L"UseQuickReplySearch", I2(c.quickReply ? VARIANT_TRUE : VARIANT_FALSE));
        // Both counts are taken before the text is set, so that scans started by the change
        // notifications are included along with the one from command 905.
        const long replaceBefore = DaZuveTest_HolderGetReplaceCount();
        const long marginBefore = DaZuveTest_GetCallCount(kDzvOpHolder + 3);
        SetWindowTextW(e->m_hWnd, L"hi :) there");
        // The caret stands right behind the shortcut, which takes up positions 3 and 4 of "hi :)
        // there".
        Select(e->m_hWnd, 5, 5);
        EXPECT_EQ(e->Execute(905, Bag()), S_OK);

        const std::wstring label = std::to_wstring(c.holder) + L"/" + std::to_wstring(c.quickReply);
        EXPECT_EQ(ObjectCount(e->m_hWnd), c.replaced ? 1 : 0) << label;
        if (c.replaced) {
            // Two characters of the shortcut go and one object comes: 11 - 2 + 1 = 10.
            EXPECT_EQ(Text(e->m_hWnd).size(), 10u) << label;
            EXPECT_TRUE(IsObjectAt(e->m_hWnd, 3)) << label;
            EXPECT_EQ(richedit::EnumeratePictures(e->m_hWnd)[0].key, L":)") << label;
        } else {
            EXPECT_EQ(Text(e->m_hWnd), L"hi :) there") << label;
        }
        // With a holder the margin is asked for (by 905 and by the change
        // notifications the parent watcher sees) and the scan position
        // follows the caret, also when no replacement is asked for.
        const long margins = DaZuveTest_GetCallCount(kDzvOpHolder + 3) - marginBefore;
        const long replaces = DaZuveTest_HolderGetReplaceCount() - replaceBefore;
        if (c.holder) {
            EXPECT_GE(margins, 1) << label;
        } else {
            EXPECT_EQ(margins, 0) << label;
        }
        if (c.replaced) {
            EXPECT_GE(replaces, 1) << label;
        } else {
            EXPECT_EQ(replaces, 0) << label;
        }
        // The caret after the scan: past the emoticon, or where it was.
        if (c.holder) {
            // The emoticon at 3 leaves the caret at 4. Without a replacement it is still at 5,
            // where the test put it.
            EXPECT_EQ(e->LastScanPosition(), c.replaced ? 4 : 5) << label;
        }
        Destroy(e);
    }
}

TEST_F(RichEditPictureTest, TheScanOffersTheStretchSinceTheLastScanWidenedByTheMargin) {
    DaZuveTest_HolderSetScanMargin(2, S_OK);
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK);
    SetWindowTextW(hwnd, L"hello world");
    const Bag none;
    // Read after the text was set, so a scan started by that change is not among the four expected
    // below.
    const long before = DaZuveTest_HolderGetReplaceCount();

    struct Step {
        LONG selFrom, selTo;
        bool canPasteImage;
        long from, to, flags;
    };
    // The first scan starts at 0; later ones at the last caret when it lies
    // before the selection's end, else at the selection's start.
    const Step steps[] = {{5, 5, false, 0, 7, 0},
                          {8, 8, true, 3, 10, 0xFFFF},
                          {2, 4, false, 0, 6, 0},
                          {9, 9, false, 0, 11, 0}};
    for (const Step& s : steps) {
        edit->SetProperty(L"CanPasteImage", I2(s.canPasteImage ? VARIANT_TRUE : VARIANT_FALSE));
        Select(hwnd, s.selFrom, s.selTo);
        EXPECT_EQ(edit->Execute(905, none), S_OK);
    }
    // Exactly four: moving the selection and setting "CanPasteImage" must not start scans of their
    // own.
    ASSERT_EQ(DaZuveTest_HolderGetReplaceCount() - before, 4);
    for (int i = 0; i < 4; ++i) {
        DaZuveReplaceCall call = {};
        ASSERT_EQ(DaZuveTest_HolderGetReplaceCall(static_cast<int>(before) + i, &call), S_OK);
        EXPECT_EQ(call.component, static_cast<IUIComponent*>(edit)) << i;
        // With a margin of 2, the second step goes from 5 - 2 = 3 to 8 + 2 = 10. In the third the
        // last position 8 lies behind the selection's end 4, so it goes from its start, 2 - 2 = 0,
        // to 4 + 2 = 6. The fourth again begins at 0, which fits a remembered position of 2, the
        // start of the third selection, and not 4.
        EXPECT_EQ(call.from, steps[i].from) << i;
        EXPECT_EQ(call.to, steps[i].to) << i;
        EXPECT_EQ(call.flags, steps[i].flags) << i;
    }

    // A failed margin skips the scan and keeps the position.
    DaZuveTest_HolderSetScanMargin(2, E_FAIL);
    Select(hwnd, 3, 3);
    EXPECT_EQ(edit->Execute(905, none), S_OK);
    EXPECT_EQ(DaZuveTest_HolderGetReplaceCount() - before, 4);
    // Still the caret of the fourth step and not 3, so the next scan that works covers what this
    // one left out.
    EXPECT_EQ(edit->LastScanPosition(), 9);
}

TEST_F(RichEditPictureTest, TypingReachesTheHolderThroughTheParentWatcher) {
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK);
    // Adds the change flag to whatever mask is set. Without it the control sends its parent no
    // change notification and the watcher has nothing to react to.
    SendMessageW(hwnd, EM_SETEVENTMASK, 0, ENM_CHANGE | SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0));
    const long before = DaZuveTest_HolderGetReplaceCount();
    SetFocus(hwnd);
    SendMessageW(hwnd, WM_CHAR, L'a', 0);
    PumpPending();
    // A lower bound, because one keystroke may lead to more than one change notification.
    EXPECT_GE(DaZuveTest_HolderGetReplaceCount() - before, 1);
    // Without the watcher typing offers nothing.
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"")), S_OK);
    // Counted anew once the watcher is gone. The holder itself stays in place after the empty
    // value, so an unchanged count shows that typing reaches it through the watcher alone.
    const long after = DaZuveTest_HolderGetReplaceCount();
    SendMessageW(hwnd, WM_CHAR, L'b', 0);
    PumpPending();
    EXPECT_EQ(DaZuveTest_HolderGetReplaceCount(), after);
}

}  // namespace
