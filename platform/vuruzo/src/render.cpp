// Skin renders: "ImageRender" (a skin image, stretched or nine-cell) and
// "ColorRender" (a fill), made from a skin's render definitions.
#include <cwchar>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/render.h"
#include "vuruzo/skin.h"

namespace {

// A component that only paints: the render interface on the framework's
// component base (so it can be handed out as an IUIComponent).
class CRenderComponent : public CUIComponent, public IUIRender {
public:
    // These three forward to CUIComponent so that calls made through either base reach the same
    // reference count.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CUIComponent::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CUIComponent::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CUIComponent::Release(); }
    // IUIRender is a separate base with its own address, so the pointer must be cast before it is
    // handed out. The caller owns the reference added here; other IDs go on to the component base.
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override {
        if (iid && out && std::wcscmp(iid, UIID_Render) == 0) {
            *out = static_cast<IUIRender*>(this);
            CUIComponent::AddRef();
            return S_OK;
        }
        return CUIComponent::InternalQueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE Draw(HDC dc, long, long, const RECT* rect, long) override {
        if (!dc || !rect) return STG_E_INVALIDPARAMETER;
        // An empty or inverted rectangle, such as left 10 and right 10, is not an error: S_FALSE
        // says nothing was painted. Paint can thus rely on a positive width and height.
        if (rect->right <= rect->left || rect->bottom <= rect->top) return S_FALSE;
        return platform::GuardEntry("IUIRender::Draw", [&] { return Paint(dc, *rect); });
    }
    HRESULT UIDrawClient(HDC dc, RECT* rect) override { return Draw(dc, 0, 0, rect, 0); }

protected:
    // Called from Draw inside the entry guard, with a non-null dc and a non-empty rect.
    virtual HRESULT Paint(HDC dc, const RECT& rect) = 0;
};

class CImageRender final : public CRenderComponent {
public:
    // The spec is a path, optionally followed by a bar and nine-cell parameters. "a.png|P" gives
    // the path "a.png" and the parameters "P"; with no bar, the whole text is the path.
    HRESULT Load(const wchar_t* spec) {
        std::wstring text(spec);
        const size_t bar = text.find(L'|');
        const std::wstring path = text.substr(0, bar);
        if (path.empty()) return E_FAIL;
        if (bar != std::wstring::npos && !image_.Parse9CellParams(text.c_str() + bar + 1)) return E_FAIL;
        // Set after the parse, so the value is 1 whatever the parameters said.
        image_.m_nStretchCenter = 1;
        image_.SetImage(path.c_str(), false, false);  // a missing file paints nothing
        return S_OK;
    }

protected:
    HRESULT Paint(HDC dc, const RECT& rect) override {
        if (!image_.HasImage()) return S_FALSE;
        Gdiplus::Graphics g(dc);
        // GDI+ takes a width and height where RECT holds edges: left 10 and right 110 become x 10
        // and width 100.
        image_.DrawImage(g, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), 0,
                         1.0f);
        return S_OK;
    }

private:
    CSmartImage image_;
};

class CColorRender final : public CRenderComponent {
public:
    HRESULT Load(const wchar_t* spec) {
        long value = 0;
        if (!vuruzo::ParseNumberText(spec, &value)) return E_FAIL;
        // Keeps the low 24 bits, so 0xFF112233 becomes 0x112233. A non-zero high byte would change
        // how GDI reads a COLORREF.
        colour_ = static_cast<COLORREF>(value) & 0x00FFFFFF;
        return S_OK;
    }

protected:
    HRESULT Paint(HDC dc, const RECT& rect) override {
        HBRUSH brush = CreateSolidBrush(colour_);
        if (!brush) return E_FAIL;
        FillRect(dc, &rect, brush);
        // FillRect does not take over the brush, so each paint must delete the one it made or GDI
        // handles would run out.
        DeleteObject(brush);
        return S_OK;
    }

private:
    COLORREF colour_ = 0;
};

template <class T>
HRESULT MakeRender(const wchar_t* className, const wchar_t* spec, IUIComponent** out) {
    T* render = new T();
    render->InternalSetClass(className);
    // This reference is taken before Load. On success it passes to the caller through out; on
    // failure the Release below gives it up and out is not written.
    render->CUIComponent::AddRef();
    const HRESULT hr = render->Load(spec);
    if (FAILED(hr)) {
        render->CUIComponent::Release();
        return hr;
    }
    *out = static_cast<IUIComponent*>(render);
    return S_OK;
}

}  // namespace

HRESULT UICreateRender(const wchar_t* className, const wchar_t* definition, IUIComponent** out) {
    if (!className || !definition || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("UICreateRender", [&]() -> HRESULT {
        // The kind prefix is optional ("image:<path>", "color:#RRGGBB").
        const wchar_t* spec = definition;
        // Both prefixes are six characters long, so "color:#102030" leaves "#102030". The prefix
        // matches in any case and does not pick the kind; the class name does, and its case must
        // match.
        if (_wcsnicmp(spec, L"image:", 6) == 0 || _wcsnicmp(spec, L"color:", 6) == 0) spec += 6;
        if (std::wcscmp(className, L"ImageRender") == 0) return MakeRender<CImageRender>(className, spec, out);
        if (std::wcscmp(className, L"ColorRender") == 0) return MakeRender<CColorRender>(className, spec, out);
        return E_FAIL;
    });
}

IUIComponent* _UI_Utils::SysGetUIComponent(IUIComponent*, long, const wchar_t* skinClass, const wchar_t* renderId) {
    if (!skinClass || !renderId) return nullptr;
    return platform::GuardCallback<IUIComponent*>("_UI_Utils::SysGetUIComponent", nullptr, [&]() -> IUIComponent* {
        ISkinManager* skin = vuruzo::CurrentSkinManager();
        IUIComponent* render = nullptr;
        // With no current skin manager, or when the lookup fails, the answer is null, so callers
        // must test the result before using it.
        if (!skin || FAILED(skin->FindRender(skinClass, renderId, &render))) return nullptr;
        return render;
    });
}
