// Loading component trees from the skin's XML descriptions (see
// vuruzo/ui_loader.h): the document comes from the core library's XML
// document object, each element becomes a compiled resource for its
// component's InternalCreate, and the tree is built whole or not at all.
#include <cwchar>
#include <string>

#include "atl/atlbase.h"
#include "dazuve/DaZuve.h"
#include "fw_registry.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/component.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/ui_loader.h"
#include "vuruzo/window_component.h"
#include "xml_resource.h"

namespace {

using dazuve::IXmlDocument;
using dazuve::IXmlElement;

// The last load's message (the framework runs on one UI thread).
std::wstring& LastError() {
    // Not deleted, so the text stays readable during static destruction.
    static auto* text = new std::wstring();
    return *text;
}

// The cast prints the signed HRESULT as eight hex digits: E_FAIL becomes 0x80004005.
std::wstring Hex(HRESULT hr) {
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return code;
}

// Takes ownership: b is freed here and must not be used afterwards. Null gives an empty string.
std::wstring TakeString(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

// Ignores case, so "left" and "Left" name the same attribute. ID values, in contrast, are compared
// exactly in FindById.
bool IsFixed(const std::wstring& name, const wchar_t* fixed) { return _wcsicmp(name.c_str(), fixed) == 0; }

// Visible, clipping child window: the style of a child that gives none.
constexpr DWORD kDefaultChildStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// A success code without an object is turned into E_FAIL, so on success doc can be used without a
// further test.
HRESULT NewDocument(ATL::CComPtr<IXmlDocument>& doc) {
    ATL::CComPtr<dazuve::ICore> core;
    HRESULT hr = GetDaZuve(&core);
    if (FAILED(hr) || !core) return FAILED(hr) ? hr : E_FAIL;
    hr = core->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(IXmlDocument),
                            reinterpret_cast<void**>(&doc));
    if (SUCCEEDED(hr) && !doc) hr = E_FAIL;
    return hr;
}

// One load: the file, the message of its failure, the tree built so far.
class TreeLoader {
public:
    explicit TreeLoader(std::wstring path) : m_path(std::move(path)) {}

    // An empty or null id selects the root element. out must not be null, as Build writes to it
    // unchecked; LoadTree makes sure of that. After a failure Error() holds the message.
    HRESULT Load(const wchar_t* id, IUIComponent* parent, IUIEventPoint* ep, HWND owner, IUIComponent** out) {
        ATL::CComPtr<IXmlDocument> doc;
        HRESULT hr = NewDocument(doc);
        if (FAILED(hr)) return Fail(hr, nullptr, L"the XML document object is not available");
        hr = doc->LoadFile(m_path.c_str());
        if (FAILED(hr)) {
            BSTR text = nullptr;
            doc->GetErrorText(&text);
            // The document's own text is preferred, since it can describe the parse error; path
            // and code are the fallback.
            m_error = TakeString(text);
            if (m_error.empty()) m_error = m_path + L": cannot be loaded (" + Hex(hr) + L")";
            return hr;
        }
        ATL::CComPtr<IXmlElement> root;
        hr = doc->GetRoot(&root);
        if (FAILED(hr) || !root) return Fail(E_FAIL, nullptr, L"the document has no root element");

        ATL::CComPtr<IXmlElement> target;
        if (id && *id) {
            // FindById returns a reference, which Attach takes over without adding another.
            target.Attach(FindById(root, id, 0));
            if (!target) return Fail(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), nullptr,
                                     std::wstring(L"no element has the ID \"") + id + L"\"");
        } else {
            target = root;
        }
        // Must stay a named local: its scope has to span the whole recursion of Build, which adds
        // the finished components to it.
        CUICreationBatch batch;  // creation finished once the whole tree exists
        return Build(target, parent, ep, owner, out);
    }

    const std::wstring& Error() const { return m_error; }

private:
    // The first element, depth-first in document order, whose "ID" is id;
    // one reference, or null.
    static IXmlElement* FindById(IXmlElement* element, const wchar_t* id, int depth) {
        BSTR value = nullptr;
        // Tests for S_OK rather than SUCCEEDED, so S_FALSE does not count as a match.
        if (element->GetAttribute(L"ID", &value) == S_OK && value && std::wcscmp(value, id) == 0) {
            SysFreeString(value);
            element->AddRef();
            return element;
        }
        SysFreeString(value);
        // Bounds the recursion, so an extremely deep document cannot exhaust the stack; elements
        // below the limit are not found.
        if (depth > 1024) return nullptr;
        ATL::CComPtr<IXmlElement> child;
        element->GetFirstChild(nullptr, &child);
        while (child) {
            if (IXmlElement* found = FindById(child, id, depth + 1)) return found;
            // A fresh pointer for each step, because CComPtr's address operator expects an empty
            // one. Assigning it to child then releases the previous sibling.
            ATL::CComPtr<IXmlElement> next;
            child->GetNextSibling(nullptr, &next);
            child = next;
        }
        return nullptr;
    }

    // Replaces any earlier message and returns hr unchanged, so callers can fail in one statement.
    // With a position the text reads like main.xml(12,5): reason (0x80070057); the brackets with
    // line and column are left out when there is no element or no valid line.
    HRESULT Fail(HRESULT hr, IXmlElement* at, const std::wstring& reason) {
        m_error = m_path;
        long line = 0, column = 0;
        if (at && SUCCEEDED(at->GetPosition(&line, &column)) && line > 0)
            m_error += L"(" + std::to_wstring(line) + L"," + std::to_wstring(column) + L")";
        m_error += L": " + reason + L" (" + Hex(hr) + L")";
        return hr;
    }

    static std::wstring Describe(const std::wstring& cls, const std::wstring& id) {
        std::wstring s = L"<" + cls + L">";
        if (!id.empty()) s += L" \"" + id + L"\"";
        return s;
    }

    // Fills the resource from the element's attributes; the component's map
    // resolves the property names.
    HRESULT Compile(IXmlElement* element, const std::wstring& cls, CUIComponent* component, IUIComponent* parent,
                    vuruzo::CBinUIResource& res) {
        res.className = cls;
        res.SetParent(parent);
        // A Style attribute replaces this value altogether; it is not combined with the default.
        res.style = parent ? kDefaultChildStyle : 0;
        long left = 0, top = 0, width = 0, height = 0;
        long count = 0;
        element->GetAttributeCount(&count);
        CUIComponentPropertyMap2* map = component->GetPropertyMap2();
        for (long i = 0; i < count; ++i) {
            BSTR n = nullptr, v = nullptr;
            if (FAILED(element->GetAttributeAt(i, &n, &v))) continue;
            const std::wstring name = TakeString(n);
            const std::wstring value = TakeString(v);
            const bool isRect = IsFixed(name, L"Left") || IsFixed(name, L"Top") || IsFixed(name, L"Width") ||
                                IsFixed(name, L"Height");
            if (IsFixed(name, L"ID")) {
                res.id = value;
            } else if (IsFixed(name, L"Caption")) {
                res.caption = value;
            } else if (isRect || IsFixed(name, L"Style") || IsFixed(name, L"ExStyle")) {
                unsigned long number = 0;
                // Numbers come back unsigned, so a negative coordinate arrives as its bit pattern
                // and the casts below restore it: 0xFFFFFFFB becomes -5.
                if (!vuruzo::ParseFixedNumber(value, !isRect, &number))
                    return Fail(E_INVALIDARG, element,
                                Describe(cls, res.id) + L": " + name + L"=\"" + value + L"\" is not a number");
                if (IsFixed(name, L"Left")) left = static_cast<long>(number);
                else if (IsFixed(name, L"Top")) top = static_cast<long>(number);
                else if (IsFixed(name, L"Width")) width = static_cast<long>(number);
                else if (IsFixed(name, L"Height")) height = static_cast<long>(number);
                else if (IsFixed(name, L"Style")) res.style = number;
                else res.exStyle = number;
            } else {
                vuruzo::BinUIProperty p;
                p.name = name;
                p.value = vuruzo::TypeXmlValue(value);
                // The component's own map has priority over the global property names. A name
                // found in neither is still passed on, identified by its name alone.
                const UIPropertyItem* item = map ? map->FindByName(name.c_str()) : nullptr;
                if (item) {
                    p.id = static_cast<long>(item->m_id);
                    p.delayed = item->m_delayed;
                } else {
                    long global = 0;
                    if (SUCCEEDED(UIGetGlobalPropertyId(name.c_str(), &global))) p.id = global;
                }
                res.properties.push_back(std::move(p));
            }
        }
        // Checked after the loop because the attributes can come in any order.
        if (width < 0 || height < 0)
            return Fail(E_INVALIDARG, element, Describe(cls, res.id) + L": a negative width or height");
        // Attributes that are absent count as 0. Left 10 and Width 80 give a right edge of 90.
        res.rect = RECT{left, top, left + width, top + height};
        return S_OK;
    }

    // Creates the element's component under parent, then its children; on
    // failure everything this call created is destroyed again.
    HRESULT Build(IXmlElement* element, IUIComponent* parent, IUIEventPoint* ep, HWND owner, IUIComponent** out) {
        *out = nullptr;
        BSTR n = nullptr;
        element->GetName(&n);
        const std::wstring cls = TakeString(n);

        IUIComponent* component = nullptr;
        // The reference obtained here is the one handed out through out on success; the error
        // paths below have to release it.
        HRESULT hr = vuruzo::InstantiateComponentClass(cls.c_str(), &component);
        if (FAILED(hr) || !component) return Fail(FAILED(hr) ? hr : E_FAIL, element, L"unknown component class <" + cls + L">");
        CUIComponent* base = nullptr;
        // Property map, event sink and InternalCreate are reached through the CUIComponent class,
        // so a component that does not offer it cannot be built.
        if (FAILED(component->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) || !base) {
            component->Release();
            return Fail(E_NOINTERFACE, element, L"<" + cls + L"> is not a framework component");
        }
        base->Release();  // the creation reference keeps it

        vuruzo::CBinUIResource* res = vuruzo::CBinUIResource::Create();
        if (!res) {
            component->Release();
            return Fail(E_OUTOFMEMORY, element, L"out of memory");
        }
        hr = Compile(element, cls, base, parent, *res);
        const std::wstring id = res->id;
        if (SUCCEEDED(hr)) {
            // Sink and owner are set before InternalCreate, so they are in place while the
            // component creates itself.
            if (ep) base->SetEventSink(ep);
            if (owner) vuruzo::SetTopLevelOwner(component, owner);
            hr = base->InternalCreate(res);
            // Fail is called for its message alone; hr already holds the code. Compile has written
            // its own message if it was the step that failed.
            if (FAILED(hr)) Fail(hr, element, Describe(cls, id) + L" could not be created");
        }
        res->Release();
        if (FAILED(hr)) {
            component->DestroyComponent();
            component->Release();
            return hr;
        }
        if (parent) {
            IUIComponent* joined = nullptr;
            // InternalCreate may have joined the parent already, as the windowless base does.
            // Asking first avoids adding the component twice.
            if (FAILED(component->GetParentComponent(&joined)) || joined != parent) parent->AddChildComponent(component);
            if (joined) joined->Release();
        }

        ATL::CComPtr<IXmlElement> child;
        element->GetFirstChild(nullptr, &child);
        while (child) {
            IUIComponent* built = nullptr;
            // Sink and owner go to the top element alone; children get neither.
            hr = Build(child, component, nullptr, nullptr, &built);
            // Each level destroys its own component and passes hr upwards. Fail is not called
            // again, so the message still names the element where the failure arose.
            if (FAILED(hr)) {
                component->DestroyComponent();
                component->Release();
                return hr;
            }
            built->Release();  // the parent holds it
            ATL::CComPtr<IXmlElement> next;
            child->GetNextSibling(nullptr, &next);
            child = next;
        }
        // Reached after the children are built, so they enter the batch before their parent: for A
        // with children B and C the order is B, C, A.
        CUICreationBatch::Add(component);
        *out = component;
        return S_OK;
    }

    std::wstring m_path;
    std::wstring m_error;
};

// Common path of the public loaders and the dialog loader. On success the caller owns one
// reference in *out; on failure *error, if asked for, receives a BSTR the caller must free.
HRESULT LoadTree(const wchar_t* file, const wchar_t* id, IUIComponent* parent, IUIEventPoint* ep, HWND owner,
                 IUIComponent** out, BSTR* error) {
    if (error) *error = nullptr;
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // Lives outside the guarded body, so it can still be read when that body ends early.
    std::wstring message;
    const HRESULT hr = platform::GuardEntry("UILoadComponentTree", [&]() -> HRESULT {
        if (!file || !*file) {
            message = L"no file name given";
            return STG_E_INVALIDPARAMETER;
        }
        const CString path = MakeAbsoluteThemePath(file);
        TreeLoader loader(std::wstring(static_cast<const wchar_t*>(path)));
        const HRESULT result = loader.Load(id, parent, ep, owner, out);
        message = loader.Error();
        return result;
    });
    if (FAILED(hr)) {
        // Covers failures that left no text, so a failed load has a message to report.
        if (message.empty()) message = std::wstring(file ? file : L"") + L": loading failed (" + Hex(hr) + L")";
        ::OutputDebugStringW((L"UI loader: " + message + L"\n").c_str());
        if (error) *error = SysAllocString(message.c_str());
    }
    // Storing the text can throw for lack of memory; that must not change the result of the load.
    // A successful load clears the previous message.
    try {
        LastError() = FAILED(hr) ? message : std::wstring();
    } catch (...) {
    }
    return hr;
}

// The dialog helper's loader: the node as a top-level component owned by
// the owner window.
HRESULT LoadDialog(HWND owner, LPCWSTR file, LPCWSTR node, void*, IUIComponent** out) {
    // No parent and no event sink: the owner window is the component's one tie to the caller.
    return LoadTree(file, node, nullptr, nullptr, owner, out, nullptr);
}

// The comma expression exists for its side effect: the loader is installed during static
// initialization, and the constant just gives the call a place to run.
const bool g_dialogLoaderInstalled = (UISetDialogLoader(&LoadDialog, nullptr), true);

}  // namespace

HRESULT UILoadComponentTree(const wchar_t* file, const wchar_t* id, IUIComponent* parent, IUIEventPoint* ep,
                            IUIComponent** out, BSTR* error) {
    return LoadTree(file, id, parent, ep, nullptr, out, error);
}

// Gives an empty string when the last load succeeded. The caller frees the BSTR.
HRESULT UIGetLastLoadError(BSTR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = SysAllocString(LastError().c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Returns an owned reference the caller must release, or null; the reason for a null can then be
// read with UIGetLastLoadError.
IUIComponent* CUIHelper::LoadUIComponent2(const wchar_t* file, const wchar_t* id, IUIComponent* parent,
                                          IUIEventPoint* ep) {
    IUIComponent* component = nullptr;
    if (FAILED(LoadTree(file, id, parent, ep, nullptr, &component, nullptr))) return nullptr;
    return component;
}

// Uses the path as given, whereas LoadTree resolves it against the theme first.
HRESULT FromXmlFileEx(dazuve::IXmlDocument* doc, LPCWSTR absolutePath) {
    if (!doc || !absolutePath) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("FromXmlFileEx", [&]() -> HRESULT {
        const HRESULT hr = doc->LoadFile(absolutePath);
        if (SUCCEEDED(hr)) return S_OK;
        // A missing folder and a missing file are reported alike; other failures collapse to
        // E_FAIL, so callers need to tell just these two apart.
        if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return E_FAIL;
    });
}
