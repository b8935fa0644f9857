// Component trees from XML descriptions: typed properties, the element
// search, creation finished, and whole-or-nothing loading.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dazuve/DaZuve.h"
#include "support/test_window.h"
#include "xml_test_support.h"

namespace {

using vuzx::Applied;
using vuzx::As;
using vuzx::Child;
using vuzx::Probe;
using vuzx::ProbeItem;

// Records each event and its sender, then passes the event on to the default handling. The senders
// are raw pointers without a reference, good for comparison while the component lives. Tests keep
// the sink on the stack, so components that were given it have to be destroyed before it goes out
// of scope.
class Sink : public CUIDefaultEventPoint {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        messages.push_back(msg);
        senders.push_back(sender);
        return CUIDefaultEventPoint::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    int Count(UINT msg) const {
        int n = 0;
        for (UINT m : messages) n += m == msg;
        return n;
    }
    std::vector<UINT> messages;
    std::vector<IUIComponent*> senders;
};

// The LPARAM carries the address of an int counter. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CountWindow(HWND, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return TRUE;
}

// Tests write an XML file into a temporary folder, load a tree from it under a parent that stands
// for the host window, and inspect the components. The log of finished components and the count of
// live probes are shared between tests, so the log is cleared at the start and the count is
// checked at the end.
class VuruzoResourceXml : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        vuzx::FinishedLog().clear();
        parent_ = new vuzx::HostParent(host());
    }
    // Children go first, while their parent and the host window still exist. The live count is
    // read last, so a component still referenced after the whole teardown makes the test fail.
    void TearDown() override {
        DestroyChildren();
        parent_->Release();
        WindowTest::TearDown();
        EXPECT_EQ(vuzx::LiveProbes(), 0);
    }

    // Index 0 is taken each time because a destroyed child leaves the parent's list and the next
    // one moves up. The count is read once beforehand, so the loop ends even if a child cannot be
    // fetched. GetChildComponent hands out a reference, which is released here.
    void DestroyChildren() {
        long n = 0;
        parent_->GetChildComponentCount(&n);
        while (n-- > 0) {
            IUIComponent* c = nullptr;
            if (SUCCEEDED(parent_->GetChildComponent(0, &c)) && c) {
                c->DestroyComponent();
                c->Release();
            }
        }
    }
    // The start value of -1 keeps a call that fails to write a count from looking like an empty
    // list.
    long ChildCount() {
        long n = -1;
        parent_->GetChildComponentCount(&n);
        return n;
    }
    // EnumChildWindows also visits nested child windows, so a window left over deeper in a tree is
    // counted too.
    int ChildWindows() {
        int n = 0;
        EnumChildWindows(host(), &CountWindow, reinterpret_cast<LPARAM>(&n));
        return n;
    }

    vuzx::Registered registered_;
    vuzx::TempFolder folder_;
    vuzx::HostParent* parent_ = nullptr;
};

// Several traps are built in: a byte-order mark, an earlier ID that merely begins with ID_ROOT, a
// property the class does not know, and AfterWindow written before the properties that have to be
// applied ahead of it.
const char kTree[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UI>\n"
    "  <Other ID=\"ID_ROOT_ELSEWHERE\"/>\n"
    "  <XmlProbe ID=\"ID_ROOT\" Left=\"10\" Top=\"20\" Width=\"200\" Height=\"100\" Caption=\"Root\"\n"
    "            AfterWindow=\"'12\" Label=\"hello\" Count=\"42\" Mask=\"0x1F\" Flag=\"TRUE\" LimitText=\"7\"\n"
    "            NoSuchProperty=\"x\">\n"
    "    <XmlProbe ID=\"ID_CHILD\" Left=\"5\" Top=\"6\" Width=\"50\" Height=\"40\" Label=\"inner\"/>\n"
    "    <XmlItem ID=\"ID_ITEM\" Left=\"60\" Top=\"6\" Width=\"30\" Height=\"20\" Count=\"-3\"/>\n"
    "  </XmlProbe>\n"
    "</UI>\n";

TEST_F(VuruzoResourceXml, BuildsTheTreeWithTypedPropertiesInDocumentOrder) {
    const std::wstring file = folder_.Write(L"tree.xml", kTree);
    Sink sink;
    IUIComponent* root = CUIHelper::LoadUIComponent2(file.c_str(), L"ID_ROOT", parent_, &sink);
    ASSERT_NE(root, nullptr) << vuzx::LastError();
    // A successful load leaves the error text empty, so the text can be read after any load
    // without confusing old and new failures.
    EXPECT_EQ(vuzx::LastError(), L"");

    Probe* probe = As<Probe>(root);
    ASSERT_NE(probe, nullptr);
    const wchar_t* id = nullptr;
    root->UIGetID(&id);
    EXPECT_STREQ(id, L"ID_ROOT");
    RECT rc{};
    root->UIGetRect(&rc);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    // The description gives position and size while the rectangle holds edges: 10 + 200 is 210,
    // and below it 20 + 100 is 120.
    EXPECT_EQ(rc.right, 210);
    EXPECT_EQ(rc.bottom, 120);

    // A visible child window of the parent's window, with its caption.
    HWND hwnd = nullptr;
    ASSERT_EQ(root->GetHWND(&hwnd), S_OK);
    EXPECT_EQ(GetParent(hwnd), host());
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    wchar_t caption[32] = {};
    GetWindowTextW(hwnd, caption, 32);
    EXPECT_STREQ(caption, L"Root");

    // Document order; the delayed property last, once the window exists.
    struct Expected {
        const wchar_t* name;
        VARTYPE vt;
        const wchar_t* text;
    };
    // The ID, the geometry and the caption do not appear in this list, and neither does the
    // unknown NoSuchProperty, which is skipped without failing the load. The numbers appear in
    // decimal, so the mask 0x1F reads 31.
    const Expected expected[] = {{L"Label", VT_BSTR, L"hello"}, {L"Count", VT_I4, L"42"},
                                 {L"Mask", VT_UI4, L"31"},      {L"Flag", VT_BOOL, L"True"},
                                 {L"LimitText", VT_I4, L"7"},   {L"AfterWindow", VT_BSTR, L"12"}};
    // The sizes have to match before the loop, which indexes both lists together.
    ASSERT_EQ(probe->applied.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(probe->applied[i].name, expected[i].name);
        EXPECT_EQ(probe->applied[i].vt, expected[i].vt);
        EXPECT_EQ(probe->applied[i].text, expected[i].text);
    }
    EXPECT_TRUE(probe->applied.back().hadWindow);

    // Children in document order: a window inside the root's window, and a
    // windowless item hosted by it.
    long count = 0;
    root->GetChildComponentCount(&count);
    ASSERT_EQ(count, 2);
    Probe* inner = As<Probe>(Child(root, 0));
    ASSERT_NE(inner, nullptr);
    HWND innerWindow = nullptr;
    inner->GetHWND(&innerWindow);
    EXPECT_EQ(GetParent(innerWindow), hwnd);
    ASSERT_NE(inner->Find(L"Label"), nullptr);
    EXPECT_EQ(inner->Find(L"Label")->text, L"inner");
    ProbeItem* item = As<ProbeItem>(Child(root, 1));
    ASSERT_NE(item, nullptr);
    // The item has no window of its own and answers with the root's window.
    EXPECT_EQ(item->GetHostWindow(), hwnd);
    ASSERT_NE(item->Find(L"Count"), nullptr);
    EXPECT_EQ(item->Find(L"Count")->vt, VT_I4);
    EXPECT_EQ(item->Find(L"Count")->text, L"-3");

    // Creation finished once each, children first, after the whole tree;
    // the sink given for the root sees the root's.
    EXPECT_EQ(vuzx::FinishedLog(), (std::vector<std::wstring>{L"ID_CHILD", L"ID_ITEM", L"ID_ROOT"}));
    // The message carries the finished component in wParam. The sink's count of one shows that the
    // children's messages do not reach the sink given for the root.
    EXPECT_EQ(probe->finishedWParam, reinterpret_cast<WPARAM>(root));
    EXPECT_EQ(sink.Count(UIMSG_CREATE_FINISHED), 1);

    EXPECT_EQ(ChildCount(), 1);
    // The tree is destroyed here, while the local sink it reports to still exists.
    root->DestroyComponent();
    root->Release();
}

TEST_F(VuruzoResourceXml, ValuesAreTypedFromTheirText) {
    struct Case {
        const char* text;
        VARTYPE vt;
        const wchar_t* value;
    };
    // The cases sit on the edges of the typing rules. Decimal text becomes VT_I4 down to
    // -2147483648, and one past the upper limit stays text. Hexadecimal becomes VT_UI4 up to eight
    // F digits, and nine digits or none stay text. One leading apostrophe is removed and forces
    // text, so '12 gives the string 12 and two apostrophes give one. An empty value is still
    // applied, as an empty string.
    const Case cases[] = {
        {"42", VT_I4, L"42"},
        {"-2147483648", VT_I4, L"-2147483648"},
        {"2147483648", VT_BSTR, L"2147483648"},  // past 32 bits: kept as text
        {"0x1F", VT_UI4, L"31"},
        {"0XFFFFFFFF", VT_UI4, L"4294967295"},
        {"0x123456789", VT_BSTR, L"0x123456789"},
        {"0x", VT_BSTR, L"0x"},
        {"true", VT_BOOL, L"True"},
        {"False", VT_BOOL, L"False"},
        {"'12", VT_BSTR, L"12"},
        {"'true", VT_BSTR, L"true"},
        {"''", VT_BSTR, L"'"},
        {"", VT_BSTR, L""},
        {"1.5", VT_BSTR, L"1.5"},
        {"#FF0000", VT_BSTR, L"#FF0000"},
        {"12px", VT_BSTR, L"12px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes into the attribute unescaped, so a case must not contain a double quote,
        // an ampersand or a less-than sign. The same file name is rewritten each time, so a loader
        // that kept the earlier contents would fail from the second case on.
        const std::wstring file = folder_.Write(
            L"value.xml", std::string("<XmlProbe ID=\"V\" Width=\"10\" Height=\"10\" Label=\"") + c.text + "\"/>");
        IUIComponent* root = CUIHelper::LoadUIComponent2(file.c_str(), L"V", parent_, nullptr);
        ASSERT_NE(root, nullptr) << vuzx::LastError();
        Probe* probe = As<Probe>(root);
        // Width and Height are not recorded as applied properties, which leaves Label as the
        // single entry.
        ASSERT_EQ(probe->applied.size(), 1u);
        EXPECT_EQ(probe->applied[0].vt, c.vt);
        EXPECT_EQ(probe->applied[0].text, c.value);
        root->DestroyComponent();
        root->Release();
    }
}

TEST_F(VuruzoResourceXml, TheFirstElementWithTheIdDepthFirstIsLoaded) {
    // The nested X comes first in document order but lies one level deeper than the second X, so a
    // search level by level would pick "shallow" instead.
    const std::wstring file = folder_.Write(L"search.xml",
                                            "<UI>\n"
                                            "  <Group>\n"
                                            "    <XmlProbe ID=\"X\" Label=\"deep\"/>\n"
                                            "  </Group>\n"
                                            "  <XmlProbe ID=\"X\" Label=\"shallow\"/>\n"
                                            "  <XmlProbe ID=\"Y\" Label=\"other\"/>\n"
                                            "</UI>\n");
    IUIComponent* root = CUIHelper::LoadUIComponent2(file.c_str(), L"X", parent_, nullptr);
    ASSERT_NE(root, nullptr) << vuzx::LastError();
    ASSERT_NE(As<Probe>(root)->Find(L"Label"), nullptr);
    EXPECT_EQ(As<Probe>(root)->Find(L"Label")->text, L"deep");
    root->DestroyComponent();
    root->Release();

    // IDs compare exactly.
    IUIComponent* out = reinterpret_cast<IUIComponent*>(1);
    // The out pointer begins as a non-null dummy, so the check for null below proves that a failed
    // load clears it.
    BSTR error = nullptr;
    EXPECT_EQ(UILoadComponentTree(file.c_str(), L"x", parent_, nullptr, &out, &error),
              HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(out, nullptr);
    // The error text is a BSTR owned by the caller, who frees it. It quotes the ID that was
    // searched for.
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::wstring(error).find(L"\"x\""), std::wstring::npos) << error;
    SysFreeString(error);
    EXPECT_EQ(ChildCount(), 0);
}

TEST_F(VuruzoResourceXml, MalformedOrMissingFilesGiveAClearErrorAndNoTree) {
    const std::wstring file = folder_.Write(L"broken.xml",
                                            "<UI>\n"
                                            "  <XmlProbe ID=\"A\" Width=\"10\" Height=\"10\">\n"
                                            "    <XmlProbe ID=\"B\" Width=\"10\" Height=\"10\">\n"
                                            "  </XmlProbe>\n"
                                            "</UI>\n");
    EXPECT_EQ(CUIHelper::LoadUIComponent2(file.c_str(), L"A", parent_, nullptr), nullptr);
    const std::wstring error = vuzx::LastError();
    EXPECT_NE(error.find(file), std::wstring::npos) << error;   // names the file
    EXPECT_NE(error.find(L"(5,"), std::wstring::npos) << error;  // and where
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(ChildWindows(), 0);
    // The file is rejected as a whole: A itself is complete up to the mismatch, yet no component
    // remains from it.
    EXPECT_EQ(vuzx::LiveProbes(), 0);

    const std::wstring missing = folder_.Folder() + L"\\nothing.xml";
    IUIComponent* out = nullptr;
    // The error argument may be null; the message is then still available through LastError.
    EXPECT_EQ(UILoadComponentTree(missing.c_str(), L"A", parent_, nullptr, &out, nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(vuzx::LastError().find(L"nothing.xml"), std::wstring::npos);

    // The document-level form the library reads its own files with.
    ATL::CComPtr<dazuve::ICore> core;
    ASSERT_EQ(GetDaZuve(&core), S_OK);
    ATL::CComPtr<dazuve::IXmlDocument> doc;
    ASSERT_EQ(core->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument),
                                 reinterpret_cast<void**>(&doc)),
              S_OK);
    // One document object serves all these calls, so the good file also shows that two failed
    // loads do not spoil it. Malformed text gives E_FAIL, whereas a missing file keeps its own
    // Win32 code.
    EXPECT_EQ(FromXmlFileEx(doc, file.c_str()), E_FAIL);
    EXPECT_EQ(FromXmlFileEx(doc, missing.c_str()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FromXmlFileEx(doc, folder_.Write(L"fine.xml", "<a><b/></a>").c_str()), S_OK);
    ATL::CComPtr<dazuve::IXmlElement> rootElement;
    EXPECT_EQ(doc->GetRoot(&rootElement), S_OK);
    EXPECT_EQ(FromXmlFileEx(nullptr, file.c_str()), STG_E_INVALIDPARAMETER);
}

TEST_F(VuruzoResourceXml, AFailureInsideTheTreeLeavesNothingBehind) {
    struct Case {
        const char* inner;
        HRESULT hr;
        const wchar_t* says;
    };
    // Each case fails for a different reason: an unknown class, a component that refuses creation,
    // a width that is no number, a style list with a word in it, and a negative height. The
    // HRESULT tells the kinds apart, and the text names the element or attribute at fault.
    const Case cases[] = {
        {"<Nope ID=\"N\"/>", E_FAIL, L"unknown component class <Nope>"},
        {"<XmlBroken ID=\"BAD\"/>", E_ABORT, L"<XmlBroken> \"BAD\" could not be created"},
        {"<XmlProbe ID=\"W\" Width=\"wide\"/>", E_INVALIDARG, L"Width=\"wide\" is not a number"},
        {"<XmlProbe ID=\"S\" Style=\"0x10000000|visible\"/>", E_INVALIDARG, L"Style"},
        {"<XmlProbe ID=\"H\" Height=\"-4\"/>", E_INVALIDARG, L"negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        const std::wstring file = folder_.Write(L"partial.xml", std::string("<XmlProbe ID=\"TOP\" Width=\"100\" Height=\"50\">\n"
                                                                            "  <XmlProbe ID=\"FIRST\" Width=\"10\" Height=\"10\">\n"
                                                                            "    <XmlItem ID=\"DEEP\"/>\n"
                                                                            "  </XmlProbe>\n  ") +
                                                                    c.inner + "\n</XmlProbe>\n");
        vuzx::FinishedLog().clear();
        IUIComponent* out = nullptr;
        EXPECT_EQ(UILoadComponentTree(file.c_str(), L"TOP", parent_, nullptr, &out, nullptr), c.hr);
        EXPECT_EQ(out, nullptr);
        const std::wstring error = vuzx::LastError();
        EXPECT_NE(error.find(c.says), std::wstring::npos) << error;
        EXPECT_NE(error.find(L"partial.xml(5,"), std::wstring::npos) << error;
        EXPECT_EQ(ChildCount(), 0);
        EXPECT_EQ(ChildWindows(), 0);
        EXPECT_EQ(vuzx::LiveProbes(), 0);
        // No component is announced as finished, not even FIRST, because the announcements wait
        // until the whole tree stands.
        EXPECT_TRUE(vuzx::FinishedLog().empty());
    }
}

TEST_F(VuruzoResourceXml, WithoutAParentTheRootIsATopLevelWindow) {
    // The numbers in Style are WS_POPUP and WS_BORDER, and the one in ExStyle is WS_EX_TOOLWINDOW.
    // Spaces around the bar are accepted.
    const std::wstring file = folder_.Write(
        L"popup.xml", "<XmlProbe ID=\"POP\" Left=\"30\" Top=\"40\" Width=\"120\" Height=\"60\" Style=\"0x80000000 | 0x00800000\" ExStyle=\"0x80\"/>");
    IUIComponent* root = CUIHelper::LoadUIComponent2(file.c_str(), L"POP", nullptr, nullptr);
    ASSERT_NE(root, nullptr) << vuzx::LastError();
    HWND hwnd = nullptr;
    ASSERT_EQ(root->GetHWND(&hwnd), S_OK);
    // GetAncestor with GA_PARENT answers the desktop for a top-level window, whereas GetParent
    // would answer a popup's owner. WS_CHILD is part of the mask below so that its absence is
    // checked as well.
    EXPECT_EQ(GetAncestor(hwnd, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & (WS_POPUP | WS_BORDER | WS_CHILD),
              static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // This root has no parent component, so the fixture's DestroyChildren would not find it and
    // the test has to destroy it itself.
    root->DestroyComponent();
    root->Release();
}

// The skin text contains zero bytes, so its length of 12 is passed explicitly; a string built from
// the plain literal would end at the first zero.
TEST_F(VuruzoResourceXml, FileNamesAreThemeRelative) {
    // An empty skin file (UTF-16 with its byte-order mark).
    folder_.Write(L"skin.ini", std::string("\xFF\xFE[\0T\0]\0\r\0\n\0", 12));
    folder_.Write(L"common\\relative.xml", "<XmlProbe ID=\"REL\" Width=\"10\" Height=\"10\" Label=\"themed\"/>");
    ASSERT_EQ(UIApplySkin(folder_.Folder().c_str()), S_OK);
    IUIComponent* root = CUIHelper::LoadUIComponent2(L"common\\relative.xml", L"REL", parent_, nullptr);
    // The applied skin is global state. It is reset before the assertion, so a failed load does
    // not leave it switched on for later tests.
    UIApplySkin(nullptr);
    ASSERT_NE(root, nullptr) << vuzx::LastError();
    EXPECT_EQ(As<Probe>(root)->Find(L"Label")->text, L"themed");
    root->DestroyComponent();
    root->Release();
}

TEST_F(VuruzoResourceXml, ChildPagesLoadInOrderUnderTheParent) {
    const std::wstring file = folder_.Write(L"pages.xml",
                                            "<Pages>\n"
                                            "  <XmlProbe ID=\"PAGE_A\" Width=\"10\" Height=\"10\"/>\n"
                                            "  <XmlProbe ID=\"PAGE_B\" Width=\"10\" Height=\"10\"/>\n"
                                            "</Pages>\n");
    CChildPageLoader pages;
    // A page is named by a file and an element ID with a bar between them. Adding checks the form
    // alone: the missing ID is accepted and fails at loading, while a number or an empty file name
    // is refused at once and not counted. B is added before A, the reverse of the file, so the
    // order checked below is that of the calls.
    EXPECT_EQ(pages.AddChildPage(_variant_t((file + L"|PAGE_B").c_str())), S_OK);
    EXPECT_EQ(pages.AddChildPage(_variant_t((file + L"|MISSING").c_str())), S_OK);
    EXPECT_EQ(pages.AddChildPage(_variant_t((file + L"|PAGE_A").c_str())), S_OK);
    EXPECT_EQ(pages.AddChildPage(_variant_t(12L)), E_INVALIDARG);
    EXPECT_EQ(pages.AddChildPage(_variant_t(L"|PAGE_A")), E_INVALIDARG);
    EXPECT_EQ(pages.GetPageCount(), 3);

    Sink sink;
    // The smart pointer takes a reference of its own and gives it back at the end, so the
    // fixture's reference to the parent stays intact.
    boost::intrusive_ptr<IUIComponent> parent(parent_);
    boost::intrusive_ptr<IUIEventPoint> ep(&sink);
    // The missing page's failure is answered; the others load all the same.
    EXPECT_EQ(pages.LoadChildPages(parent, ep), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    ASSERT_EQ(ChildCount(), 2);
    const wchar_t* first = nullptr;
    const wchar_t* second = nullptr;
    // The ID pointers are not freed here, and they are compared before the components are
    // destroyed.
    Child(parent_, 0)->UIGetID(&first);
    Child(parent_, 1)->UIGetID(&second);
    EXPECT_STREQ(first, L"PAGE_B");
    EXPECT_STREQ(second, L"PAGE_A");
    EXPECT_EQ(sink.Count(UIMSG_CREATE_FINISHED), 2);  // each page's root has the sink
    DestroyChildren();  // before the sink goes
}

}  // namespace

namespace {

// The default theme's descriptions parse and hold the IDs the components
// load them by.
TEST(VuruzoResourceTheme, TheDefaultThemesDescriptionsHoldTheirIds) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    // The path starts from the folder of the test executable instead of the current directory, so
    // the theme has to lie next to the executable.
    folder = folder.substr(0, folder.find_last_of(L'\\')) + L"\\theme\\default\\common\\";
    struct File {
        const wchar_t* name;
        std::vector<const wchar_t*> ids;
    };
    const File files[] = {
        {L"appbox_menu.xml", {L"ID_MENU_APPBOX_ITEM", L"ID_MITEM_SET_SHORTCUT"}},
        {L"commonmenu.xml", {L"ID_COMMON_EVEN_MORE_MENU_SELECTOR", L"ID_MENU_ITEM_LIST_BOX", L"IDOK"}},
        {L"supertabctrl_menu.xml", {L"ID_SUPERTABCTRL_MENU"}},
        {L"supertabctrl.xml",
         {L"ID_SUPERTABCTRL_PREV_BUTTON", L"ID_SUPERTABCTRL_NEXT_BUTTON", L"ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON"}},
    };
    ATL::CComPtr<dazuve::ICore> core;
    ASSERT_EQ(GetDaZuve(&core), S_OK);
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        ATL::CComPtr<dazuve::IXmlDocument> doc;
        ASSERT_EQ(core->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument),
                                     reinterpret_cast<void**>(&doc)),
                  S_OK);
        ASSERT_EQ(FromXmlFileEx(doc, (folder + f.name).c_str()), S_OK);
        // Every ID, searched depth-first.
        std::vector<std::wstring> found;
        // An explicit stack replaces recursion. It starts with one empty slot, which GetRoot fills
        // in place.
        std::vector<ATL::CComPtr<dazuve::IXmlElement>> pending(1);
        doc->GetRoot(&pending[0]);
        while (!pending.empty()) {
            // The element is copied before the pop, so its reference outlives the slot. Children
            // are pushed in document order and the last is taken first; the order does not matter,
            // as the IDs are merely looked up afterwards.
            ATL::CComPtr<dazuve::IXmlElement> e = pending.back();
            pending.pop_back();
            BSTR id = nullptr;
            if (e->GetAttribute(L"ID", &id) == S_OK) found.push_back(id);
            // The list keeps its own copy of the text, so the BSTR can be freed. SysFreeString
            // accepts null, which covers elements without an ID.
            SysFreeString(id);
            ATL::CComPtr<dazuve::IXmlElement> child;
            e->GetFirstChild(nullptr, &child);
            while (child) {
                pending.push_back(child);
                // A fresh pointer is needed for each step, because CComPtr expects to be empty
                // when its address is passed for output.
                ATL::CComPtr<dazuve::IXmlElement> next;
                child->GetNextSibling(nullptr, &next);
                child = next;
            }
        }
        for (const wchar_t* id : f.ids)
            EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << id;
    }
}

}  // namespace
