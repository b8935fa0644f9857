// The skin manager the framework holds (in memory or over a theme folder),
// the typed readers of class-level skin values and the skin helper.
#include <cwchar>
#include <map>
#include <string>

#include "internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/component.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/render.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_helper.h"

namespace {

// Keeps class-level skin values in a manager object, tracks which manager is applied, and reads
// values back as text, numbers, paths or raw variants. A theme manager is filled from skin.ini and
// an in-memory one starts empty; either takes effect when InstallSkinManager puts it in g_skin,
// which owns one reference. Typed reads go through GetClassValue, with ReadRaw turning a missing
// manager or an empty value into an error before any conversion. Renders are built on first
// request from definitions stored among the values, then cached until that definition is set
// again.
ISkinManager* g_skin = nullptr;

const wchar_t kRenderPrefix[] = L"Render:";

// Class-level values by class name and key (both exact), the theme folder
// they came from (empty for an in-memory skin), and the renders made from
// them so far.
class CSkinManager final : public vuruzo::SingleInterfaceObject<ISkinManager> {
public:
    explicit CSkinManager(std::wstring folder)
        : SingleInterfaceObject(UIID_SkinManager), folder_(std::move(folder)) {}

    HRESULT STDMETHODCALLTYPE GetThemeFolder(BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        return vuruzo::CopyToBstr(folder_, out);
    }
    HRESULT STDMETHODCALLTYPE GetClassValue(const wchar_t* className, const wchar_t* key, VARIANT* out) override {
        if (!className || !key || !out) return STG_E_INVALIDPARAMETER;
        VariantInit(out);
        return platform::GuardEntry("ISkinManager::GetClassValue", [&]() -> HRESULT {
            auto it = values_.find(Key(className, key));
            if (it == values_.end()) return E_FAIL;
            return VariantCopy(out, &it->second);
        });
    }
    // The definition is stored under the class name "Render:" plus skinClass, with id as the key:
    // "Button" and "back" read key back of section [Render:Button]. The caller must release the
    // reference it receives. A failed creation is not cached, so the next call tries again.
    HRESULT STDMETHODCALLTYPE FindRender(const wchar_t* skinClass, const wchar_t* id, IUIComponent** out) override {
        if (!skinClass || !id || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return platform::GuardEntry("ISkinManager::FindRender", [&]() -> HRESULT {
            const std::wstring renderClass = std::wstring(kRenderPrefix) + skinClass;
            const std::wstring key = Key(renderClass.c_str(), id);
            auto cached = renders_.find(key);
            if (cached != renders_.end()) {
                *out = cached->second;
                (*out)->AddRef();
                return S_OK;
            }
            auto it = values_.find(key);
            if (it == values_.end() || V_VT(&it->second) != VT_BSTR || !V_BSTR(&it->second)) return E_FAIL;
            IUIComponent* render = nullptr;
            HRESULT hr = CreateRender(V_BSTR(&it->second), &render);
            if (FAILED(hr)) return hr;
            renders_[key] = render;  // the cache keeps the creation reference
            render->AddRef();
            *out = render;
            return S_OK;
        });
    }
    // Setting a value also drops the render cached under the same key, so the next FindRender
    // builds from the new definition. Callers still holding the old render keep it alive through
    // their own references.
    HRESULT STDMETHODCALLTYPE SetClassValue(const wchar_t* className, const wchar_t* key, const VARIANT* value) override {
        if (!className || !key || !value) return STG_E_INVALIDPARAMETER;
        return platform::GuardEntry("ISkinManager::SetClassValue", [&]() -> HRESULT {
            _variant_t copy(*value);  // throws on a failed copy, before anything changes
            const std::wstring k = Key(className, key);
            values_[k] = copy;
            DropRender(k);
            return S_OK;
        });
    }

    // Adds the values of a skin file's sections (raw text).
    void AddSections(const std::vector<vuruzo::SkinSection>& sections) {
        // No cached render is dropped here, so this belongs on a new manager before it is handed
        // out, as in UICreateThemeSkinManager. When a section repeats a key, the last value stays.
        for (const vuruzo::SkinSection& section : sections)
            for (const auto& kv : section.values)
                values_[Key(section.name.c_str(), kv.first.c_str())] = _variant_t(kv.second.c_str());
    }

private:
    ~CSkinManager() {
        for (auto& r : renders_) r.second->Release();
    }
    static std::wstring Key(const wchar_t* className, const wchar_t* key) {
        // The newline keeps the two parts apart: without it, class "ab" with key "c" and class "a"
        // with key "bc" would both become "abc".
        return std::wstring(className) + L'\n' + key;
    }
    void DropRender(const std::wstring& key) {
        auto it = renders_.find(key);
        if (it == renders_.end()) return;
        // The entry leaves the map before Release, so code run by the render's destruction cannot
        // find the dying pointer in the cache.
        IUIComponent* old = it->second;
        renders_.erase(it);
        old->Release();
    }
    // "image:<path>[|margins]" with the path made absolute in this skin's
    // theme, or "color:<colour>".
    HRESULT CreateRender(const wchar_t* definition, IUIComponent** out) {
        const wchar_t kImage[] = L"image:";
        const wchar_t kColor[] = L"color:";
        const size_t imageLen = (sizeof kImage / sizeof kImage[0]) - 1;
        const size_t colorLen = (sizeof kColor / sizeof kColor[0]) - 1;
        if (_wcsnicmp(definition, kImage, imageLen) == 0) {
            std::wstring rest(definition + imageLen);
            // For "image:a.png|2,2,2,2" in folder C:\T, path is "a.png" and margins is "|2,2,2,2",
            // giving "image:C:\T\a.png|2,2,2,2". Without a bar, substr(0, npos) takes the whole
            // rest as the path.
            const size_t bar = rest.find(L'|');
            std::wstring path = rest.substr(0, bar);
            std::wstring margins = bar == std::wstring::npos ? std::wstring() : rest.substr(bar);
            // Uses this manager's own folder, not the applied theme's, so the path is also right
            // for a manager that is not installed.
            const std::wstring resolved = vuruzo::ResolveThemePath(path.c_str(), folder_);
            return UICreateRender(L"ImageRender", (L"image:" + resolved + margins).c_str(), out);
        }
        if (_wcsnicmp(definition, kColor, colorLen) == 0) return UICreateRender(L"ColorRender", definition, out);
        return E_FAIL;
    }

    std::wstring folder_;
    std::map<std::wstring, _variant_t> values_;
    // Each pointer owns one reference. The key equals that of the definition in values_, which is
    // how SetClassValue finds the render to drop.
    std::map<std::wstring, IUIComponent*> renders_;
};

// Reads the raw value into scratch; E_POINTER without a manager.
HRESULT ReadRaw(ISkinManager* manager, const wchar_t* className, const wchar_t* key, VARIANT& scratch) {
    // scratch must already be a valid VARIANT. Clearing it here frees what an earlier read left,
    // because GetClassValue initialises its output without freeing.
    VariantClear(&scratch);
    if (!manager) return E_POINTER;
    if (!className || !key) return STG_E_INVALIDPARAMETER;
    const HRESULT hr = manager->GetClassValue(className, key, &scratch);
    if (FAILED(hr)) return hr;
    return V_VT(&scratch) == VT_EMPTY ? E_FAIL : S_OK;
}

// Shared by the integer overloads of GetSkinProp. scratch is left empty on success and failure
// alike, and a value that VariantToLong refuses gives DISP_E_TYPEMISMATCH.
HRESULT ReadNumber(ISkinManager* manager, const wchar_t* className, const wchar_t* key, VARIANT& scratch,
                   long* value) {
    HRESULT hr = ReadRaw(manager, className, key, scratch);
    if (SUCCEEDED(hr) && !vuruzo::VariantToLong(scratch, value)) hr = DISP_E_TYPEMISMATCH;
    VariantClear(&scratch);
    return hr;
}

}  // namespace

namespace vuruzo {
// Hands out a borrowed pointer with no AddRef, null when no skin is applied; a caller that keeps
// it past the next InstallSkinManager needs its own reference.
ISkinManager* CurrentSkinManager() noexcept { return g_skin; }

HRESULT ReadComponentClassValue(CUIComponent* component, const wchar_t* key, VARIANT* out) {
    VariantInit(out);
    if (!component || !key) return STG_E_INVALIDPARAMETER;
    if (!g_skin) return E_POINTER;
    const std::wstring* skinClass = nullptr;
    if (auto* w = dynamic_cast<CWindowComponentBase*>(component))
        skinClass = &w->m_strSkinClass;
    else if (auto* n = dynamic_cast<CNoneWindowComponentBase*>(component))
        skinClass = &n->m_strSkinClass;
    if (skinClass && !skinClass->empty() && SUCCEEDED(g_skin->GetClassValue(skinClass->c_str(), key, out)) &&
        V_VT(out) != VT_EMPTY)
        return S_OK;
    // The first lookup may have left something in out, and the second starts by initialising it,
    // so it is cleared in between.
    VariantClear(out);
    const HRESULT hr = g_skin->GetClassValue(component->GetClassNameString(), key, out);
    if (FAILED(hr)) return hr;
    return V_VT(out) == VT_EMPTY ? E_FAIL : S_OK;
}

// Installs a manager (taking a reference) and drops the old one.
void InstallSkinManager(ISkinManager* manager) {
    // The new reference is taken before the old one goes, so installing the manager that is
    // already applied cannot destroy it: a count of 1 goes to 2 and back to 1. Null leaves no skin
    // applied.
    if (manager) manager->AddRef();
    ISkinManager* old = g_skin;
    g_skin = manager;
    if (old) old->Release();
}
}  // namespace vuruzo

ISkinManager* CUIHelper::GetSkinManager() { return g_skin; }

HRESULT UICreateMemorySkinManager(ISkinManager** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("UICreateMemorySkinManager", [&]() -> HRESULT {
        *out = new CSkinManager(std::wstring());
        return S_OK;
    });
}

HRESULT UICreateThemeSkinManager(const wchar_t* themeFolder, ISkinManager** out) {
    if (!themeFolder || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("UICreateThemeSkinManager", [&]() -> HRESULT {
        if (!*themeFolder) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        std::wstring folder(themeFolder);
        for (wchar_t& c : folder)
            if (c == L'/') c = L'\\';
        // With no buffer the call returns the size needed including the terminator, and the second
        // call returns the length without it: "C:\T" gives n = 5, then m = 4.
        const DWORD n = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
        if (n == 0) return HRESULT_FROM_WIN32(GetLastError());
        std::wstring full(n, L'\0');
        const DWORD m = GetFullPathNameW(folder.c_str(), n, &full[0], nullptr);
        if (m == 0 || m >= n) return E_FAIL;
        // Trailing backslashes are cut, but a root such as "C:\" keeps its own, as the loop stops
        // at three characters.
        full.resize(m);
        while (full.size() > 3 && full.back() == L'\\') full.pop_back();

        std::vector<vuruzo::SkinSection> sections;
        // The path has to be absolute, since the GetPrivateProfile functions look for a bare file
        // name in the Windows folder. On a read error no manager is made and out stays null.
        const HRESULT hr = vuruzo::ReadSkinFile(full + L"\\skin.ini", &sections);
        if (FAILED(hr)) return hr;
        auto* manager = new CSkinManager(full);
        manager->AddSections(sections);
        *out = manager;
        return S_OK;
    });
}

// dest changes only on success, so a caller can preload a default; scratch ends up empty either
// way.
HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, _bstr_t& dest) {
    return platform::GuardEntry("CUISkinHelper::GetSkinProp", [&]() -> HRESULT {
        HRESULT hr = ReadRaw(manager, className, key, scratch);
        if (SUCCEEDED(hr)) {
            std::wstring text;
            if (vuruzo::VariantToString(scratch, &text))
                dest = _bstr_t(text.c_str());
            else
                hr = DISP_E_TYPEMISMATCH;
        }
        VariantClear(&scratch);
        return hr;
    });
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, unsigned long& dest) {
    return platform::GuardEntry("CUISkinHelper::GetSkinProp", [&]() -> HRESULT {
        long value = 0;
        const HRESULT hr = ReadNumber(manager, className, key, scratch, &value);
        // A negative number wraps, so -1 becomes 0xFFFFFFFF.
        if (SUCCEEDED(hr)) dest = static_cast<unsigned long>(value);
        return hr;
    });
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, int& dest) {
    return platform::GuardEntry("CUISkinHelper::GetSkinProp", [&]() -> HRESULT {
        long value = 0;
        const HRESULT hr = ReadNumber(manager, className, key, scratch, &value);
        if (SUCCEEDED(hr)) dest = static_cast<int>(value);
        return hr;
    });
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantClear(out);
    return platform::GuardEntry("CUISkinHelper::GetSkinProp", [&]() -> HRESULT {
        return ReadRaw(manager, className, key, *out);
    });
}

CUISkinHelper::CUISkinHelper(HWND hwnd, const wchar_t* className) : m_hwnd(hwnd) {
    m_className = SysAllocString(className ? className : L"");
}

CUISkinHelper::CUISkinHelper(IUIProperty* component, const wchar_t* className) : m_component(component) {
    // A given name wins even when it is empty; only null asks the component for its own class.
    if (className) {
        m_className = SysAllocString(className);
        return;
    }
    // The registered class of the component itself.
    CUIComponent* base = nullptr;
    if (component && SUCCEEDED(component->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) &&
        base) {
        m_className = SysAllocString(base->GetClassNameString());
        base->Release();
    } else {
        m_className = SysAllocString(L"");
    }
}

CUISkinHelper::~CUISkinHelper() { SysFreeString(m_className); }

HRESULT CUISkinHelper::GetPathValue(const wchar_t* key, long type, BSTR* out) const {
    if (!key || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("CUISkinHelper::GetPathValue", [&]() -> HRESULT {
        VARIANT v;
        VariantInit(&v);
        HRESULT hr = ReadRaw(vuruzo::CurrentSkinManager(), GetSkinClass(), key, v);
        std::wstring text;
        if (SUCCEEDED(hr) && !vuruzo::VariantToString(v, &text)) hr = DISP_E_TYPEMISMATCH;
        VariantClear(&v);
        if (FAILED(hr)) return hr;
        // Only kPathValue is resolved against the applied theme; for other types the text goes
        // back as stored. With the theme in C:\T, "img/a.png" becomes "C:\T\img\a.png".
        if (type == kPathValue) text = vuruzo::ResolveThemePath(text.c_str());
        return vuruzo::CopyToBstr(text, out);
    });
}
