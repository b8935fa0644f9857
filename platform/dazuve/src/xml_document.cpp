// The XML document object and its elements. Elements share the document's
// tree, so they stay valid after the document is released or reloaded.
#include <climits>
#include <cwchar>
#include <new>

#include "com_object.h"
#include "objects.h"
#include "platform/entry_guard.h"
#include "platform/file_read.h"
#include "xml_tree.h"

namespace dazuve {
namespace {

using Tree = std::shared_ptr<const XmlNode>;

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Hexadecimal digits only, at most 8 of them.
bool ParseHex(const std::wstring& digits, unsigned long& value) {
    // Eight digits fill exactly the 32 bits of a Windows unsigned long, so the loop below cannot
    // overflow. "1F" gives 1, then 1 * 16 + 15 = 31.
    if (digits.empty() || digits.size() > 8) return false;
    value = 0;
    for (wchar_t c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

// "-?[0-9]+" within the range of long, or "0x" and up to 8 hex digits.
bool ParseNumber(const std::wstring& text, long& value) {
    // A bare "0x" is too short for this branch and then fails in the decimal loop at the 'x'. So
    // does "-0x10", since a sign is accepted for decimal numbers only.
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        unsigned long u = 0;
        if (!ParseHex(text.substr(2), u)) return false;
        // The bits are kept, so "0xFFFFFFFF" gives -1 instead of a range error.
        value = static_cast<long>(u);
        return true;
    }
    const bool negative = !text.empty() && text[0] == L'-';
    const size_t first = negative ? 1 : 0;
    // Ten digits are enough for LONG_MAX (2147483647) and keep `v` far inside long long, so
    // overflow needs no check in the loop. Leading zeros count towards the ten.
    if (text.size() == first || text.size() - first > 10) return false;
    long long v = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        v = v * 10 + (text[i] - L'0');
    }
    // The sign is applied before the range check, so "-2147483648" is accepted while "2147483648"
    // is not.
    if (negative) v = -v;
    if (v < LONG_MIN || v > LONG_MAX) return false;
    value = static_cast<long>(v);
    return true;
}

bool ParseColor(const std::wstring& text, COLORREF& value) {
    if (!text.empty() && text[0] == L'#') {
        unsigned long rgb = 0;
        if (text.size() != 7 || !ParseHex(text.substr(1), rgb)) return false;
        // The text has red first, but a COLORREF keeps red in its lowest byte, so the channels are
        // taken apart: "#FF8000" becomes RGB(255, 128, 0), which is 0x000080FF.
        value = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    long number = 0;
    if (!ParseNumber(text, number)) return false;
    // A plain number is taken as a finished COLORREF with no swapping, so "0xFF" is red, the same
    // as "#FF0000".
    value = static_cast<COLORREF>(number);
    return true;
}

// One node seen through COM. The object holds a share of the whole tree plus a plain pointer into
// it, so a single element keeps every node alive. Wrap makes a new object on each call, so two
// interface pointers for the same node differ and cannot be compared for identity.
class XmlElement final : public ComObject<IXmlElement> {
public:
    XmlElement(Tree tree, const XmlNode* node) : tree_(std::move(tree)), node_(node) {}

    // Hands out the element for `node` (null: S_FALSE and null).
    static HRESULT Wrap(const Tree& tree, const XmlNode* node, IXmlElement** out) {
        *out = nullptr;
        if (!node) return S_FALSE;
        *out = new (std::nothrow) XmlElement(tree, node);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        return ToBstr(node_->name, name);
    }
    HRESULT STDMETHODCALLTYPE GetFirstChild(LPCWSTR name, IXmlElement** child) override {
        if (!child) return STG_E_INVALIDPARAMETER;
        return Wrap(tree_, Find(*node_, 0, name), child);
    }
    HRESULT STDMETHODCALLTYPE GetNextSibling(LPCWSTR name, IXmlElement** sibling) override {
        if (!sibling) return STG_E_INVALIDPARAMETER;
        // The stored index gives the starting place without searching for this node first. The
        // root has no parent, so it answers S_FALSE like a last child.
        const XmlNode* next = node_->parent ? Find(*node_->parent, node_->index + 1, name) : nullptr;
        return Wrap(tree_, next, sibling);
    }
    HRESULT STDMETHODCALLTYPE GetAttribute(LPCWSTR name, BSTR* value) override {
        if (!value) return STG_E_INVALIDPARAMETER;
        *value = nullptr;
        const std::wstring* v = Attribute(name);
        // S_FALSE with a null string means that the attribute is absent.
        return v ? ToBstr(*v, value) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeInt(LPCWSTR name, long def, long* value) override {
        if (!value) return STG_E_INVALIDPARAMETER;
        *value = def;
        const std::wstring* v = Attribute(name);
        long parsed = 0;
        // A missing attribute and one that is not a number look the same to the caller: S_FALSE,
        // with the default already stored.
        if (!v || !ParseNumber(*v, parsed)) return S_FALSE;
        *value = parsed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeColor(LPCWSTR name, COLORREF def, COLORREF* value) override {
        if (!value) return STG_E_INVALIDPARAMETER;
        *value = def;
        const std::wstring* v = Attribute(name);
        COLORREF parsed = 0;
        if (!v || !ParseColor(*v, parsed)) return S_FALSE;
        *value = parsed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeCount(long* count) override {
        if (!count) return STG_E_INVALIDPARAMETER;
        *count = static_cast<long>(node_->attributes.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeAt(long index, BSTR* name, BSTR* value) override {
        if (!name || !value) return STG_E_INVALIDPARAMETER;
        *name = nullptr;
        *value = nullptr;
        if (index < 0 || static_cast<size_t>(index) >= node_->attributes.size()) return E_INVALIDARG;
        const auto& a = node_->attributes[static_cast<size_t>(index)];
        HRESULT hr = ToBstr(a.first, name);
        if (SUCCEEDED(hr)) hr = ToBstr(a.second, value);
        // The caller gets both strings or neither. If the first conversion failed, `*name` may
        // still be null, which SysFreeString accepts.
        if (FAILED(hr)) {
            SysFreeString(*name);
            *name = nullptr;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetText(BSTR* text) override {
        if (!text) return STG_E_INVALIDPARAMETER;
        return ToBstr(node_->text, text);
    }
    HRESULT STDMETHODCALLTYPE GetParent(IXmlElement** parent) override {
        if (!parent) return STG_E_INVALIDPARAMETER;
        return Wrap(tree_, node_->parent, parent);
    }
    HRESULT STDMETHODCALLTYPE GetPosition(long* line, long* column) override {
        if (!line || !column) return STG_E_INVALIDPARAMETER;
        *line = node_->line;
        *column = node_->column;
        return S_OK;
    }

private:
    // A null `name` matches any child. `from` may lie past the end, as it does after the last
    // sibling, and then nothing is found. Names are compared exactly, case included.
    static const XmlNode* Find(const XmlNode& parent, size_t from, LPCWSTR name) {
        for (size_t i = from; i < parent.children.size(); ++i) {
            const XmlNode* c = parent.children[i].get();
            if (!name || c->name == name) return c;
        }
        return nullptr;
    }
    // The pointer refers into the tree and is good as long as `tree_` is held. The parser refuses
    // duplicate attributes, so the first match is the only one.
    const std::wstring* Attribute(LPCWSTR name) const {
        if (!name) return nullptr;
        for (const auto& a : node_->attributes)
            if (a.first == name) return &a.second;
        return nullptr;
    }

    Tree tree_;
    const XmlNode* node_;
};

// Holds the result of the latest load: a tree after success, an error text and position after
// failure, neither before the first load.
class XmlDocument final : public ComObject<IXmlDocument> {
public:
    HRESULT STDMETHODCALLTYPE LoadFile(LPCWSTR path) override {
        return platform::GuardEntry("IXmlDocument::LoadFile", [&]() -> HRESULT {
            // Clearing comes first, so after a failed load GetRoot answers E_FAIL instead of the
            // previous document's root.
            Clear();
            const std::wstring file = FromWide(path);
            std::string bytes;
            const HRESULT hr = platform::ReadWholeFile(file, kMaxXmlBytes, bytes);
            if (FAILED(hr)) {
                const std::wstring reason = hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? L"file not found"
                                            : hr == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE) ? L"file too large"
                                                                                              : L"file not readable";
                return SetError(file, hr, 0, 0, reason);
            }
            return Parse(file, bytes);
        });
    }
    HRESULT STDMETHODCALLTYPE GetRoot(IXmlElement** root) override {
        if (!root) return STG_E_INVALIDPARAMETER;
        *root = nullptr;
        if (!tree_) return E_FAIL;
        return XmlElement::Wrap(tree_, tree_.get(), root);
    }
    HRESULT STDMETHODCALLTYPE LoadXml(LPCWSTR text) override {
        return platform::GuardEntry("IXmlDocument::LoadXml", [&]() -> HRESULT {
            Clear();
            if (!text) return SetError(L"", STG_E_INVALIDPARAMETER, 0, 0, L"no text");
            // UTF-16 little endian with its byte-order mark.
            const size_t n = std::wcslen(text);
            std::string bytes("\xFF\xFE", 2);
            // A Windows wchar_t is one UTF-16 unit of two bytes, so the text can be copied as
            // bytes. The terminating null is not included.
            bytes.append(reinterpret_cast<const char*>(text), n * sizeof(wchar_t));
            return Parse(L"", bytes);
        });
    }
    HRESULT STDMETHODCALLTYPE GetErrorText(BSTR* text) override {
        if (!text) return STG_E_INVALIDPARAMETER;
        return ToBstr(errorText_, text);
    }
    HRESULT STDMETHODCALLTYPE GetErrorPosition(long* line, long* column) override {
        if (!line || !column) return STG_E_INVALIDPARAMETER;
        *line = errorLine_;
        *column = errorColumn_;
        return S_OK;
    }

private:
    void Clear() {
        // Drops only the document's own share; elements already handed out keep the old tree.
        tree_.reset();
        errorText_.clear();
        errorLine_ = 0;
        errorColumn_ = 0;
    }

    HRESULT Parse(const std::wstring& source, const std::string& bytes) {
        XmlParseError error;
        std::unique_ptr<XmlNode> root = ParseXml(bytes, error);
        if (!root) {
            // A missing root must reach the caller as a failure, even if `error` holds a success
            // code.
            const HRESULT hr = FAILED(error.hr) ? error.hr : E_FAIL;
            return SetError(source, hr, error.line, error.column, error.reason);
        }
        // From here on the nodes are const, so the elements sharing them only ever read.
        tree_ = Tree(std::move(root));
        return S_OK;
    }

    HRESULT SetError(const std::wstring& source, HRESULT hr, long line, long column, const std::wstring& reason) {
        wchar_t where[64] = L"";
        if (line > 0) std::swprintf(where, 64, L"(%ld,%ld)", line, column);
        wchar_t code[16];
        std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
        errorText_ = (source.empty() ? std::wstring(L"<text>") : source) + where + L": " + reason + L" (" +
                     code + L")";
        errorLine_ = line;
        errorColumn_ = column;
        return hr;
    }

    Tree tree_;
    std::wstring errorText_;
    long errorLine_ = 0;
    long errorColumn_ = 0;
};

}  // namespace

HRESULT NewXmlDocument(REFIID iid, void** out) {
    XmlDocument* doc = new (std::nothrow) XmlDocument;
    if (!doc) return E_OUTOFMEMORY;
    const HRESULT hr = doc->QueryInterface(iid, out);
    // Gives up the reference from creation. After a successful QueryInterface the caller's
    // reference remains; after a failed one this destroys the object.
    doc->Release();
    return hr;
}

}  // namespace dazuve
