// The core library's rich-edit holder: a table of emoticon shortcuts, a
// table of picture keys, stored bitmaps and HTML conversions. Every holder
// object reads the same module-wide tables, which the DaZuveTest_Holder*
// hooks fill; the typed-shortcut replacement is handed to a handler that a
// test installs (the holder itself cannot reach into the framework's
// component).
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "com_object.h"
#include "objects.h"
#include "platform/entry_guard.h"
#include "test_state.h"

#include "dazuve/DaZuveTest.h"
#include "dazuve/RichEditHolder.h"

namespace dazuve {
namespace {

// LookupShortcut returns both strings together; either may be empty and then comes back as null.
struct Shortcut {
    std::wstring desc;
    std::wstring file;
};

// The one state behind all holders. Code that reads or changes a field takes `lock` first and
// keeps it only for the table work.
struct HolderTables {
    std::mutex lock;
    // ResetRichEditHolders repeats these starting values by hand, so a change here must be made
    // there too.
    long margin = 4;
    // A failure code here makes GetScanMargin fail; a success code has no effect on its answer.
    HRESULT marginResult = S_OK;
    std::map<std::wstring, Shortcut> shortcuts;
    // Read both ways: ResolveImageFile goes from key to file, GetImageMD5 from file to key.
    std::map<std::wstring, std::wstring> keyToFile;
    std::map<std::wstring, std::wstring> html;
    std::vector<DaZuveReplaceCall> replaceCalls;
    DaZuveReplaceHandler handler = nullptr;
    void* handlerContext = nullptr;
    // Number of the last bitmap saved, used to build the next key.
    long bitmaps = 0;
};

HolderTables& Tables() {
    static HolderTables* tables = new HolderTables;  // lives as long as the module
    // The tables are never deleted, so no destructor runs at module exit and a late call still
    // finds a valid mutex and maps.
    return *tables;
}

// Out strings start null; an empty answer stays null.
HRESULT Give(const std::wstring& text, BSTR* out) { return text.empty() ? S_OK : ToBstr(text, out); }

// Holds no data of its own, so two holders give the same answers and a change made through a test
// hook shows at once in existing holders.
class RichEditHolder final : public ComObject<IRichEditHolder> {
public:
    RichEditHolder() = default;

    HRESULT STDMETHODCALLTYPE GetScanMargin(long* margin) override {
        if (!margin) return STG_E_INVALIDPARAMETER;
        *margin = 0;
        const HRESULT hr = EnterOp(kDzvOpHolder + 3);
        if (FAILED(hr)) return hr;
        HolderTables& t = Tables();
        std::lock_guard<std::mutex> guard(t.lock);
        // The margin stays 0 on this path, as set above.
        if (FAILED(t.marginResult)) return t.marginResult;
        *margin = t.margin;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReplaceShortcuts(IUIComponent* component, long from, long to, long flags) override {
        const HRESULT hr = EnterOp(kDzvOpHolder + 4);
        if (FAILED(hr)) return hr;
        return platform::GuardEntry("IRichEditHolder::ReplaceShortcuts", [&]() -> HRESULT {
            HolderTables& t = Tables();
            DaZuveReplaceHandler handler = nullptr;
            void* context = nullptr;
            {
                std::lock_guard<std::mutex> guard(t.lock);
                // Recorded before the handler runs, so the call counts even when no handler is
                // installed or the handler fails.
                t.replaceCalls.push_back(DaZuveReplaceCall{component, from, to, flags});
                // Both values are copied under one lock, so the handler is never paired with
                // another handler's context.
                handler = t.handler;
                context = t.handlerContext;
            }
            // Called after the lock is released: the handler may call back into a holder or a test
            // hook, which would deadlock on this non-recursive mutex. Its result becomes the
            // result of the method.
            return handler ? handler(context, component, from, to, flags) : S_OK;
        });
    }
    DZV_RESERVED_IMPL(5)
    HRESULT STDMETHODCALLTYPE LookupShortcut(BSTR text, BSTR* desc, BSTR* file) override {
        // Each pointer that is present is cleared before the check, so a call with one null
        // argument still leaves the other output null.
        if (desc) *desc = nullptr;
        if (file) *file = nullptr;
        if (!desc || !file) return STG_E_INVALIDPARAMETER;
        const HRESULT hr = EnterOp(kDzvOpHolder + 6);
        if (FAILED(hr)) return hr;
        return platform::GuardEntry("IRichEditHolder::LookupShortcut", [&]() -> HRESULT {
            Shortcut found;
            {
                HolderTables& t = Tables();
                std::lock_guard<std::mutex> guard(t.lock);
                const auto it = t.shortcuts.find(FromBstr(text));
                // The whole text must equal a stored shortcut; no prefix or part of it is tried.
                // S_FALSE means unknown, with both outputs null.
                if (it == t.shortcuts.end()) return S_FALSE;
                // Copied so that the strings for the caller can be allocated after the lock is
                // released.
                found = it->second;
            }
            HRESULT r = Give(found.desc, desc);
            if (SUCCEEDED(r)) r = Give(found.file, file);
            // Reduces any success code to S_OK, which keeps S_FALSE for an unknown shortcut.
            return FAILED(r) ? r : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ResolveImageFile(BSTR key, BSTR* file) override {
        if (!file) return STG_E_INVALIDPARAMETER;
        *file = nullptr;
        const HRESULT hr = EnterOp(kDzvOpHolder + 7);
        if (FAILED(hr)) return hr;
        return platform::GuardEntry("IRichEditHolder::ResolveImageFile", [&]() -> HRESULT {
            std::wstring found;
            {
                HolderTables& t = Tables();
                std::lock_guard<std::mutex> guard(t.lock);
                const auto it = t.keyToFile.find(FromBstr(key));
                if (it == t.keyToFile.end()) return S_FALSE;
                // A known key with an empty file name still ends in S_OK, with a null output; only
                // an unknown key gives S_FALSE.
                found = it->second;
            }
            const HRESULT r = Give(found, file);
            return FAILED(r) ? r : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetImageMD5(BSTR file, BSTR* key) override {
        if (!key) return STG_E_INVALIDPARAMETER;
        *key = nullptr;
        const HRESULT hr = EnterOp(kDzvOpHolder + 8);
        if (FAILED(hr)) return hr;
        return platform::GuardEntry("IRichEditHolder::GetImageMD5", [&]() -> HRESULT {
            const std::wstring wanted = FromBstr(file);
            std::wstring found;
            {
                HolderTables& t = Tables();
                std::lock_guard<std::mutex> guard(t.lock);
                // The map is indexed by key, so finding a file means walking it. An empty file
                // name matches nothing.
                for (const auto& entry : t.keyToFile)
                    if (!wanted.empty() && entry.second == wanted) {
                        // Keys are visited in sorted order, so when keys "a" and "b" both name
                        // x.bmp, the answer is "a".
                        found = entry.first;
                        break;
                    }
            }
            // With no match this gives S_OK and a null key, not the S_FALSE that ResolveImageFile
            // uses, so callers must test the string.
            return Give(found, key);
        });
    }
    HRESULT STDMETHODCALLTYPE SaveBitmap(HBITMAP bitmap, BSTR* key) override {
        if (!key) return STG_E_INVALIDPARAMETER;
        *key = nullptr;
        const HRESULT hr = EnterOp(kDzvOpHolder + 9);
        if (FAILED(hr)) return hr;
        // Rejects null and handles of other GDI object types, before a number is used up.
        if (!bitmap || ::GetObjectType(bitmap) != OBJ_BITMAP) return E_INVALIDARG;
        return platform::GuardEntry("IRichEditHolder::SaveBitmap", [&]() -> HRESULT {
            // The stored picture is known by a key of its own; its file is
            // the key's name under the pictures folder.
            HolderTables& t = Tables();
            std::wstring name;
            {
                std::lock_guard<std::mutex> guard(t.lock);
                // The counter is raised first, under the lock, so numbers are not shared between
                // threads. The first save yields "bitmap1" with the file "pictures\bitmap1.bmp".
                name = L"bitmap" + std::to_wstring(++t.bitmaps);
                // With this entry ResolveImageFile can turn the returned key into a path, and
                // GetImageMD5 can find the key again from that path.
                t.keyToFile[name] = L"pictures\\" + name + L".bmp";
            }
            return ToBstr(name, key);
        });
    }
    HRESULT STDMETHODCALLTYPE ConvertHtml(BSTR html, BSTR* markup) override {
        if (!markup) return STG_E_INVALIDPARAMETER;
        *markup = nullptr;
        const HRESULT hr = EnterOp(kDzvOpHolder + 10);
        if (FAILED(hr)) return hr;
        return platform::GuardEntry("IRichEditHolder::ConvertHtml", [&]() -> HRESULT {
            std::wstring found;
            {
                HolderTables& t = Tables();
                std::lock_guard<std::mutex> guard(t.lock);
                // Nothing is parsed here: the complete HTML text is the lookup key, so one
                // differing character gives S_FALSE.
                const auto it = t.html.find(FromBstr(html));
                if (it == t.html.end()) return S_FALSE;
                found = it->second;
            }
            return Give(found, markup);
        });
    }
};

}  // namespace

HRESULT NewRichEditHolder(REFIID iid, void** out) {
    auto* holder = new RichEditHolder;
    // On success QueryInterface adds the caller's reference, and the Release below drops the one
    // from construction. If the interface is refused, that Release destroys the holder.
    const HRESULT hr = holder->QueryInterface(iid, out);
    holder->Release();
    return hr;
}

void ResetRichEditHolders() {
    HolderTables& t = Tables();
    std::lock_guard<std::mutex> guard(t.lock);
    // Brings back the defaults of HolderTables field by field, since the struct holds a mutex and
    // cannot be assigned. Existing holders stay usable and see the emptied tables.
    t.margin = 4;
    t.marginResult = S_OK;
    t.shortcuts.clear();
    t.keyToFile.clear();
    t.html.clear();
    t.replaceCalls.clear();
    t.handler = nullptr;
    t.handlerContext = nullptr;
    // Numbering starts over, so the next saved bitmap is "bitmap1" again; the old entry of that
    // name went with keyToFile.
    t.bitmaps = 0;
}

}  // namespace dazuve

using dazuve::FromWide;
using dazuve::Tables;

extern "C" DZV_API void __cdecl DaZuveTest_HolderSetShortcut(LPCWSTR text, LPCWSTR desc, LPCWSTR file) {
    platform::GuardCallback<int>("DaZuveTest_HolderSetShortcut", 0, [&] {
        auto& t = Tables();
        std::lock_guard<std::mutex> guard(t.lock);
        // A null file removes the shortcut, while an empty one keeps it known with no file.
        // Removing an unknown shortcut does nothing.
        if (file)
            t.shortcuts[FromWide(text)] = dazuve::Shortcut{FromWide(desc), FromWide(file)};
        else
            t.shortcuts.erase(FromWide(text));
        return 0;
    });
}

extern "C" DZV_API void __cdecl DaZuveTest_HolderSetImageKey(LPCWSTR key, LPCWSTR file) {
    platform::GuardCallback<int>("DaZuveTest_HolderSetImageKey", 0, [&] {
        auto& t = Tables();
        std::lock_guard<std::mutex> guard(t.lock);
        // Null removes the key. A second call with the same key replaces its file.
        if (file)
            t.keyToFile[FromWide(key)] = FromWide(file);
        else
            t.keyToFile.erase(FromWide(key));
        return 0;
    });
}

extern "C" DZV_API void __cdecl DaZuveTest_HolderSetHtml(LPCWSTR html, LPCWSTR markup) {
    platform::GuardCallback<int>("DaZuveTest_HolderSetHtml", 0, [&] {
        auto& t = Tables();
        std::lock_guard<std::mutex> guard(t.lock);
        // Null markup removes the conversion, so ConvertHtml answers S_FALSE for that text again.
        if (markup)
            t.html[FromWide(html)] = FromWide(markup);
        else
            t.html.erase(FromWide(html));
        return 0;
    });
}

extern "C" DZV_API void __cdecl DaZuveTest_HolderSetScanMargin(long margin, HRESULT result) {
    auto& t = Tables();
    std::lock_guard<std::mutex> guard(t.lock);
    // The margin is stored even with a failing result, but GetScanMargin reports it only while the
    // result is a success code.
    t.margin = margin;
    t.marginResult = result;
}

extern "C" DZV_API void __cdecl DaZuveTest_HolderSetReplaceHandler(DaZuveReplaceHandler handler, void* context) {
    auto& t = Tables();
    std::lock_guard<std::mutex> guard(t.lock);
    // Set together under the lock that ReplaceShortcuts reads them under. A call that has already
    // copied the old pair may still run it after this returns, so the old context must outlive
    // such calls.
    t.handler = handler;
    t.handlerContext = context;
}

extern "C" DZV_API int __cdecl DaZuveTest_HolderGetReplaceCount() {
    auto& t = Tables();
    std::lock_guard<std::mutex> guard(t.lock);
    return static_cast<int>(t.replaceCalls.size());
}

extern "C" DZV_API HRESULT __cdecl DaZuveTest_HolderGetReplaceCall(int index, DaZuveReplaceCall* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    auto& t = Tables();
    std::lock_guard<std::mutex> guard(t.lock);
    // Index 0 is the oldest call since the last reset. The check and the copy share one lock, so a
    // reset cannot come between them; a bad index leaves `out` untouched.
    if (index < 0 || index >= static_cast<int>(t.replaceCalls.size())) return E_INVALIDARG;
    *out = t.replaceCalls[static_cast<size_t>(index)];
    return S_OK;
}
