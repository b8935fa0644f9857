/*
 * Turns XML bytes into a tree of XmlNode objects. ParseXml wraps the bytes in a memory stream,
 * sets an XmlLite reader on it and lets Parser pull node after node. Parser keeps a stack of open
 * elements: a start tag hangs a new node under the top one and, unless the element is empty,
 * pushes it; text goes to the top, and an end tag pops it. The first error stops the run and fills
 * the caller's XmlParseError, and the partial tree is dropped.
 */
#include "xml_tree.h"

#include <objbase.h>
#include <xmllite.h>

#include <cstring>
#include <unordered_set>

namespace dazuve {
namespace {

// Owns one COM reference and releases it at the end of the scope. Copying is disabled because two
// owners would release the same reference twice. out() exposes the pointer without releasing what
// it holds, so use it only while the Ref is empty.
template <class T>
class Ref {
public:
    Ref() = default;
    ~Ref() {
        if (p_) p_->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// A read-only stream over a copy of `bytes`.
HRESULT MemoryStream(const std::string& bytes, IStream** out) {
    // At least one byte is asked for, because a movable block of size 0 is created discarded and
    // cannot be locked.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!memory) return E_OUTOFMEMORY;
    if (void* p = GlobalLock(memory)) {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    // TRUE hands the block to the stream, which frees it on its last release. Only when no stream
    // was made is it freed here.
    const HRESULT hr = CreateStreamOnHGlobal(memory, TRUE, out);
    if (FAILED(hr)) {
        GlobalFree(memory);
        return hr;
    }
    ULARGE_INTEGER size;
    // A new stream is as long as its memory block, which can be larger than requested and is one
    // byte for empty input. Setting the exact size keeps the reader from seeing stray bytes after
    // the document.
    size.QuadPart = bytes.size();
    (*out)->SetSize(size);
    return S_OK;
}

// Tests single UTF-16 units. Everything from U+00C0 up passes, including the surrogate halves that
// make up characters beyond 16 bits.
bool IsNameStart(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':' || c >= 0xC0;
}

bool IsNameChar(wchar_t c) {
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
}

// The XML name rules, checked here because not every XmlLite checks them.
bool IsXmlName(const WCHAR* name, UINT length) {
    // The first character has the stricter rule: "a1" is a name, "1a" is not.
    if (length == 0 || !IsNameStart(name[0])) return false;
    for (UINT i = 1; i < length; ++i)
        if (!IsNameChar(name[i])) return false;
    return true;
}

// Builds the tree from the reader's nodes. Besides what the reader reports,
// it checks names, duplicate attributes, a single root and closed elements,
// and stops a reader that keeps answering empty nodes at the end of input.
class Parser {
public:
    // The node limit relies on real nodes taking up input: a 100-byte document is stopped after
    // 116 nodes, more than it can hold.
    Parser(IXmlReader* reader, size_t inputSize, XmlParseError& error)
        : reader_(reader), maxNodes_(inputSize + 16), error_(error) {}

    std::unique_ptr<XmlNode> Run() {
        XmlNodeType type = XmlNodeType_None;
        HRESULT hr;
        size_t nodes = 0;
        while ((hr = reader_->Read(&type)) == S_OK) {
            if (++nodes > maxNodes_) return Fail(MX_E_INPUTEND, XmlErrorReason(MX_E_INPUTEND));
            if (!Handle(type)) return nullptr;
        }
        // The empty reason makes Error look up the standard text for `hr`.
        if (FAILED(hr)) return Fail(hr, std::wstring());
        if (!stack_.empty()) return Fail(MX_E_INPUTEND, L"element <" + stack_.back()->name + L"> is not closed");
        if (!root_) return Fail(WC_E_ROOTELEMENT, L"no root element");
        // The move is written out because a member, unlike a local variable, is not moved by a
        // plain return.
        return std::move(root_);
    }

private:
    bool Handle(XmlNodeType type) {
        switch (type) {
        case XmlNodeType_Element: return StartElement();
        case XmlNodeType_EndElement:
            // Without this check pop_back would run on an empty vector. Only the nesting is tested
            // here; comparing the tag names is the reader's work.
            if (stack_.empty()) return Error(WC_E_ELEMENTMATCH, L"end tag without a start tag");
            stack_.pop_back();
            return true;
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
        case XmlNodeType_Whitespace: {
            const WCHAR* value = nullptr;
            UINT length = 0;
            if (FAILED(reader_->GetValue(&value, &length))) return Error(E_FAIL, L"unreadable text");
            // Only a CDATA section can be empty; an empty text node means the
            // input ended inside an element.
            if (length == 0 && type != XmlNodeType_CDATA) {
                const std::wstring open = stack_.empty() ? std::wstring() : stack_.back()->name;
                return Error(MX_E_INPUTEND, open.empty() ? XmlErrorReason(MX_E_INPUTEND)
                                                         : L"element <" + open + L"> is not closed");
            }
            // Pieces are appended because child elements and CDATA sections split the text: in
            // <a>x<b>y</b>z</a>, a gets "xz" and b gets "y". Whitespace nodes and text outside the
            // root are dropped.
            if (type != XmlNodeType_Whitespace && !stack_.empty()) stack_.back()->text.append(value, length);
            return true;
        }
        // Comments, processing instructions and the XML declaration leave no trace in the tree.
        default: return true;
        }
    }

    bool StartElement() {
        auto node = std::make_unique<XmlNode>();
        UINT line = 0;
        UINT column = 0;
        // Read before the attribute loop, which moves the reader on and changes its position.
        reader_->GetLineNumber(&line);
        reader_->GetLinePosition(&column);
        node->line = static_cast<long>(line);
        node->column = static_cast<long>(column);
        const WCHAR* name = nullptr;
        UINT length = 0;
        if (FAILED(reader_->GetQualifiedName(&name, &length))) return Error(E_FAIL, L"unreadable element name");
        if (!IsXmlName(name, length)) return Error(WC_E_NAMECHARACTER, L"invalid element name");
        node->name.assign(name, length);
        // Must be asked while the reader is still on the element, since it answers FALSE once
        // moved to an attribute. An empty element such as <a/> brings no end tag, so it must not
        // be pushed.
        const bool empty = reader_->IsEmptyElement() != FALSE;
        std::unordered_set<std::wstring> seen;
        for (HRESULT hr = reader_->MoveToFirstAttribute(); hr == S_OK; hr = reader_->MoveToNextAttribute()) {
            const WCHAR* attrName = nullptr;
            UINT attrLength = 0;
            const WCHAR* value = nullptr;
            UINT valueLength = 0;
            if (FAILED(reader_->GetQualifiedName(&attrName, &attrLength)) ||
                FAILED(reader_->GetValue(&value, &valueLength)))
                return Error(E_FAIL, L"unreadable attribute");
            if (!IsXmlName(attrName, attrLength)) return Error(WC_E_NAMECHARACTER, L"invalid attribute name");
            std::wstring key(attrName, attrLength);
            if (!seen.insert(key).second)
                return Error(WC_E_UNIQUEATTRIBUTE, L"attribute " + key + L" given twice");
            node->attributes.emplace_back(std::move(key), std::wstring(value, valueLength));
        }
        // `node` is null after the moves below, so the plain pointer is taken first.
        XmlNode* raw = node.get();
        if (stack_.empty()) {
            // An empty stack with a root present means that the root is already complete.
            if (root_) return Error(WC_E_ROOTELEMENT, L"more than one root element");
            root_ = std::move(node);
        } else {
            XmlNode* parent = stack_.back();
            raw->parent = parent;
            // Taken before push_back, so the size is the new child's own place: the third child
            // gets 2. GetNextSibling relies on it.
            raw->index = parent->children.size();
            parent->children.push_back(std::move(node));
        }
        if (!empty) {
            // With 256 elements open, this check refuses another one with content but lets an
            // empty one through. The limit also bounds the recursion when the tree is destroyed,
            // as nodes own their children.
            if (stack_.size() >= kMaxXmlDepth) return Error(SC_E_MAXELEMENTDEPTH, L"elements nested too deeply");
            stack_.push_back(raw);
        }
        return true;
    }

    std::unique_ptr<XmlNode> Fail(HRESULT hr, std::wstring reason) {
        Error(hr, std::move(reason));
        return nullptr;
    }

    // Records the error at the reader's position; answers false.
    bool Error(HRESULT hr, std::wstring reason) {
        UINT line = 0;
        UINT column = 0;
        reader_->GetLineNumber(&line);
        reader_->GetLinePosition(&column);
        error_.hr = hr;
        error_.line = static_cast<long>(line);
        error_.column = static_cast<long>(column);
        error_.reason = reason.empty() ? XmlErrorReason(hr) : std::move(reason);
        return false;
    }

    IXmlReader* reader_;
    const size_t maxNodes_;
    XmlParseError& error_;
    std::unique_ptr<XmlNode> root_;
    // The open elements, innermost last. The nodes are owned through unique_ptr, so these pointers
    // stay good when a children vector grows.
    std::vector<XmlNode*> stack_;
};

}  // namespace

std::wstring XmlErrorReason(HRESULT hr) {
    // HRESULT is signed; the cast lets it match unsigned labels such as 0x8007000EUL.
    switch (static_cast<unsigned long>(hr)) {
    case MX_E_INPUTEND: return L"unexpected end of input";
    case MX_E_ENCODING:
    case MX_E_ENCODINGSWITCH:
    case MX_E_ENCODINGSIGNATURE:
    case XML_E_INVALIDENCODING: return L"unsupported or inconsistent encoding";
    case WC_E_GREATERTHAN: return L"'>' expected";
    case WC_E_QUOTE: return L"quote expected";
    case WC_E_EQUAL: return L"'=' expected";
    case WC_E_LESSTHAN: return L"'<' not allowed here";
    case WC_E_XMLCHARACTER: return L"character not allowed in XML";
    case WC_E_NAMECHARACTER:
    case WC_E_NAME: return L"invalid name";
    case WC_E_SYNTAX: return L"syntax error";
    case WC_E_ROOTELEMENT: return L"missing or extra root element";
    case WC_E_ELEMENTMATCH: return L"end tag does not match the start tag";
    case WC_E_UNIQUEATTRIBUTE: return L"attribute given twice";
    case WC_E_UNDECLAREDENTITY: return L"undeclared entity";
    case WC_E_DTDPROHIBITED: return L"document type definitions are not allowed";
    case SC_E_MAXELEMENTDEPTH: return L"elements nested too deeply";
    case 0x8007000EUL: return L"out of memory";
    default: return L"malformed XML";
    }
}

std::unique_ptr<XmlNode> ParseXml(const std::string& bytes, XmlParseError& error) {
    // Removes whatever an earlier parse left in the caller's object.
    error = XmlParseError();
    // Declared before the reader so that it is released after it.
    Ref<IStream> stream;
    Ref<IXmlReader> reader;
    HRESULT hr = MemoryStream(bytes, stream.out());
    if (SUCCEEDED(hr)) hr = CreateXmlReader(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.out()), nullptr);
    if (FAILED(hr)) {
        error.hr = hr;
        error.reason = L"the XML reader is not available";
        return nullptr;
    }
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
    reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxXmlDepth);
    hr = reader->SetInput(stream.get());
    if (FAILED(hr)) {
        error.hr = hr;
        error.reason = XmlErrorReason(hr);
        return nullptr;
    }
    return Parser(reader.get(), bytes.size(), error).Run();
}

}  // namespace dazuve
