// The XML document object: reading a tree in document order, typed
// attributes, and clear errors (with no partial tree) for malformed input.
#include <comdef.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dazuve/DaZuve.h"
#include "dazuve/DaZuveTest.h"
#include "platform/dazuve/scratch_folder.h"

namespace {

// Loads XML from strings and scratch files and checks the tree, the typed attribute readers and
// the error reports. Ptr owns one COM reference and releases it on reset, on reuse through out()
// and on destruction, so an ASSERT that leaves a test early leaks nothing held in it. The fixture
// creates a new document per test; its helpers turn names, attributes and child lists into plain
// strings to compare. A load replaces the document's tree or, on failure, leaves it without one,
// while elements already taken keep working.
template <class T>
class Ptr {
public:
    Ptr() = default;
    ~Ptr() { reset(); }
    // A copy would hold the same pointer without its own reference, and both destructors would
    // release it.
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    T** out() {
        // Callees overwrite the pointer without looking at it, so the old reference has to go
        // first.
        reset();
        return &p_;
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

std::wstring Take(BSTR s) { return dazuve_test::TakeBstr(s); }

class DaZuveXml : public ::testing::Test {
protected:
    void SetUp() override {
        dazuve::ICore* core = nullptr;
        ASSERT_EQ(GetDaZuve(&core), S_OK);
        ASSERT_EQ(core->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument),
                                     reinterpret_cast<void**>(doc_.out())),
                  S_OK);
        // The document holds its own reference and must work after the core is released.
        core->Release();
    }

    std::wstring Name(dazuve::IXmlElement* e) {
        BSTR name = nullptr;
        EXPECT_EQ(e->GetName(&name), S_OK);
        return Take(name);
    }
    std::wstring Attr(dazuve::IXmlElement* e, const wchar_t* name) {
        BSTR value = nullptr;
        // The marker keeps a missing attribute apart from one that is present but empty.
        return e->GetAttribute(name, &value) == S_OK ? Take(value) : L"<absent>";
    }
    // Names of the children called `name` (null: all), through first
    // child / next sibling.
    std::vector<std::wstring> Children(dazuve::IXmlElement* parent, const wchar_t* name) {
        std::vector<std::wstring> out;
        dazuve::IXmlElement* cur = nullptr;
        HRESULT hr = parent->GetFirstChild(name, &cur);
        while (hr == S_OK) {
            out.push_back(Name(cur) + L":" + Attr(cur, L"ID"));
            dazuve::IXmlElement* next = nullptr;
            // The next sibling is fetched before the current element is released, since the call
            // needs it alive. When there is none, next stays null and becomes cur, so nothing is
            // left to release after the loop.
            hr = cur->GetNextSibling(name, &next);
            cur->Release();
            cur = next;
        }
        // The loop also stops on a failure code; this check accepts the ordinary end alone.
        EXPECT_EQ(hr, S_FALSE);
        EXPECT_EQ(cur, nullptr);
        return out;
    }
    std::wstring ErrorText() {
        BSTR text = nullptr;
        EXPECT_EQ(doc_->GetErrorText(&text), S_OK);
        return Take(text);
    }

    // Members are destroyed in reverse order, so the document is released before its files are
    // deleted.
    testsupport::ScratchFolder folder_{L"dzv-xml"};
    Ptr<dazuve::IXmlDocument> doc_;
};

const char kItems[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<LinkList>\r\n"
    "  <!-- links -->\r\n"
    "  <item ID=\"a\" Type=\"Link\" Text=\"~LinkList.A\" Width=\"120\" Color=\"#FF8000\"/>\r\n"
    "  <separator ID=\"s\"/>\r\n"
    "  <item ID=\"b\" Type=\"Button\" Width=\"-7\" Height=\"0x1F\" Color=\"255\" Z=\"1\" A=\"2\">caption <![CDATA[<raw>]]> &amp; more</item>\r\n"
    "  <item ID=\"\xE6\x97\xA5\" Width=\"12px\" Color=\"#12345\"><item ID=\"nested\"/></item>\r\n"
    "</LinkList>\r\n";

TEST_F(DaZuveXml, ReadsTheTreeInDocumentOrder) {
    ASSERT_EQ(doc_->LoadFile(folder_.Write(L"items.xml", kItems).c_str()), S_OK);
    EXPECT_EQ(ErrorText(), L"");
    Ptr<dazuve::IXmlElement> root;
    ASSERT_EQ(doc_->GetRoot(root.out()), S_OK);
    EXPECT_EQ(Name(root.get()), L"LinkList");
    // The item "nested" is missing from the list because the walk stays on one level and does not
    // descend.
    EXPECT_EQ(Children(root.get(), L"item"), (std::vector<std::wstring>{L"item:a", L"item:b", L"item:\x65E5"}));
    EXPECT_EQ(Children(root.get(), nullptr),
              (std::vector<std::wstring>{L"item:a", L"separator:s", L"item:b", L"item:\x65E5"}));
    EXPECT_TRUE(Children(root.get(), L"Item").empty());  // names are case-sensitive

    Ptr<dazuve::IXmlElement> a, sep, b;
    ASSERT_EQ(root->GetFirstChild(L"item", a.out()), S_OK);
    // A null name accepts whatever element comes next, here the separator; the named search after
    // it goes on to the following item.
    ASSERT_EQ(a->GetNextSibling(nullptr, sep.out()), S_OK);
    ASSERT_EQ(sep->GetNextSibling(L"item", b.out()), S_OK);
    EXPECT_EQ(Attr(a.get(), L"Text"), L"~LinkList.A");
    EXPECT_EQ(Attr(a.get(), L"text"), L"<absent>");
    BSTR none = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(a->GetAttribute(L"Missing", &none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    // Attributes keep document order.
    long count = 0;
    ASSERT_EQ(b->GetAttributeCount(&count), S_OK);
    ASSERT_EQ(count, 7);
    std::wstring order;
    for (long i = 0; i < count; ++i) {
        BSTR n = nullptr, v = nullptr;
        ASSERT_EQ(b->GetAttributeAt(i, &n, &v), S_OK);
        order += Take(n) + L"=" + Take(v) + L";";
    }
    // Z stands before A, so a reader that sorted its attributes would fail here.
    EXPECT_EQ(order, L"ID=b;Type=Button;Width=-7;Height=0x1F;Color=255;Z=1;A=2;");
    BSTR n = nullptr, v = nullptr;
    // Seven attributes have indexes 0 to 6, so 7 is the first one refused.
    EXPECT_EQ(b->GetAttributeAt(7, &n, &v), E_INVALIDARG);

    BSTR text = nullptr;
    ASSERT_EQ(b->GetText(&text), S_OK);
    // Character data, CDATA and the decoded entity are joined into one text: "caption ", "<raw>"
    // and " & more".
    EXPECT_EQ(Take(text), L"caption <raw> & more");

    Ptr<dazuve::IXmlElement> parent, none2;
    ASSERT_EQ(b->GetParent(parent.out()), S_OK);
    EXPECT_EQ(Name(parent.get()), L"LinkList");
    EXPECT_EQ(root->GetParent(none2.out()), S_FALSE);
    EXPECT_EQ(none2.get(), nullptr);
    long line = 0, column = 0;
    ASSERT_EQ(b->GetPosition(&line, &column), S_OK);
    // Lines count from 1, and a CR LF pair counts as one line end.
    EXPECT_EQ(line, 6);
}

TEST_F(DaZuveXml, TypedAttributes) {
    // Integers must use up the whole value: a unit, a leading blank, "0x" without digits or a
    // number too large for a long gives the default and S_FALSE. Hex may fill all 32 bits, so
    // 0xFFFFFFFF reads as -1.
    ASSERT_EQ(doc_->LoadXml(L"<r I1='12' I2='-7' I3='0x1F' I4='0xFFFFFFFF' I5='12px' I6='' I7='0x' I8=' 5'"
                            L" I9='99999999999' C1='#FF8000' C2='255' C3='#12345' C4='#GG0000' C5='0x00FF00'/>"),
              S_OK);
    Ptr<dazuve::IXmlElement> r;
    ASSERT_EQ(doc_->GetRoot(r.out()), S_OK);
    struct IntCase {
        const wchar_t* name;
        HRESULT hr;
        long value;
    } ints[] = {{L"I1", S_OK, 12},      {L"I2", S_OK, -7},     {L"I3", S_OK, 31},     {L"I4", S_OK, -1},
                {L"I5", S_FALSE, 42},   {L"I6", S_FALSE, 42},  {L"I7", S_FALSE, 42},  {L"I8", S_FALSE, 42},
                {L"I9", S_FALSE, 42},   {L"Nope", S_FALSE, 42}};
    for (const auto& c : ints) {
        long value = 0;
        // The default 42 equals none of the parsed numbers and value starts at 0, so a fallback
        // can't be mistaken for a parsed result.
        EXPECT_EQ(r->GetAttributeInt(c.name, 42, &value), c.hr) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    struct ColorCase {
        const wchar_t* name;
        HRESULT hr;
        // '#FF8000' is written red first, but RGB keeps red in the low byte, giving 0x000080FF. A
        // plain 255 is taken as the COLORREF itself. Five digits, or a G among them, give the
        // default.
        COLORREF value;
    } colors[] = {{L"C1", S_OK, RGB(0xFF, 0x80, 0x00)}, {L"C2", S_OK, 255},          {L"C3", S_FALSE, 0xABCDEF},
                  {L"C4", S_FALSE, 0xABCDEF},           {L"C5", S_OK, 0x00FF00},     {L"Nope", S_FALSE, 0xABCDEF}};
    for (const auto& c : colors) {
        COLORREF value = 0;
        EXPECT_EQ(r->GetAttributeColor(c.name, 0xABCDEF, &value), c.hr) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(DaZuveXml, Utf16FileWithByteOrderMark) {
    const std::wstring text = L"<menu ID=\"\x65E5\"><entry/></menu>";
    std::string bytes("\xFF\xFE", 2);
    // wchar_t is two bytes on Windows and stored low byte first, which matches the FF FE mark; the
    // document has no declaration, so the mark alone gives the encoding.
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    ASSERT_EQ(doc_->LoadFile(folder_.Write(L"u16.xml", bytes).c_str()), S_OK);
    Ptr<dazuve::IXmlElement> root;
    ASSERT_EQ(doc_->GetRoot(root.out()), S_OK);
    EXPECT_EQ(Attr(root.get(), L"ID"), L"\x65E5");
}

TEST_F(DaZuveXml, MalformedInputGivesAClearErrorAndNoTree) {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<d>";
    // The tags are balanced, which leaves the depth of 300 as the reason for the failure.
    for (int i = 0; i < 300; ++i) deep += "</d>";
    struct Case {
        const char* what;
        std::string bytes;
        long line;  // 0: not checked
    } cases[] = {
        {"mismatched end tag", "<a>\n<b></c>\n</a>", 2},
        {"unclosed element", "<a>\n<b>\n", 0},
        {"two roots", "<a/>\n<b/>", 0},
        {"unquoted attribute", "<a x=1/>", 1},
        {"bad name", "<a><1b/></a>", 1},
        {"duplicate attribute", "<a x='1' x='2'/>", 1},
        {"document type", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", 0},
        {"empty file", "", 0},
        {"text only", "just text", 0},
        {"nested too deeply", deep, 0},
    };
    const std::wstring good = folder_.Write(L"good.xml", "<ok/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good load first, so that there is a tree which the failing load has to drop.
        ASSERT_EQ(doc_->LoadFile(good.c_str()), S_OK);
        Ptr<dazuve::IXmlElement> before;
        ASSERT_EQ(doc_->GetRoot(before.out()), S_OK);

        const std::wstring file = folder_.Write(L"bad.xml", c.bytes);
        const HRESULT hr = doc_->LoadFile(file.c_str());
        EXPECT_TRUE(FAILED(hr));
        Ptr<dazuve::IXmlElement> root;
        EXPECT_EQ(doc_->GetRoot(root.out()), E_FAIL);
        EXPECT_EQ(root.get(), nullptr);
        const std::wstring error = ErrorText();
        // Position 0 means that the message begins with the full path of the file.
        EXPECT_EQ(error.find(file), 0u) << error;
        wchar_t code[16];
        swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
        // The message also has to contain the very code LoadFile returned, as 0x and eight
        // upper-case digits.
        EXPECT_NE(error.find(code), std::wstring::npos) << error;
        if (c.line) {
            long line = 0, column = 0;
            doc_->GetErrorPosition(&line, &column);
            EXPECT_EQ(line, c.line) << error;
        }
        // An element taken before the failed load still reads its tree.
        EXPECT_EQ(Name(before.get()), L"ok");
    }
}

TEST_F(DaZuveXml, MissingFileOrFolder) {
    // The second path lacks its folder as well, for which Windows has a separate path-not-found
    // error; LoadFile reports both as file not found.
    for (const std::wstring& path : {folder_.path() + L"none.xml", folder_.path() + L"no\\such\\folder.xml"}) {
        EXPECT_EQ(doc_->LoadFile(path.c_str()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        EXPECT_NE(ErrorText().find(L"file not found"), std::wstring::npos);
    }
    EXPECT_EQ(doc_->LoadFile(nullptr), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    Ptr<dazuve::IXmlElement> root;
    // No load has succeeded on this document, so there is no root to give.
    EXPECT_EQ(doc_->GetRoot(root.out()), E_FAIL);
}

}  // namespace
