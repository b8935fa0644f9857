// Applying a skin and the skin reset that follows it.
#include <algorithm>
#include <vector>

#include "internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/colorize.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/skin.h"

namespace {

bool g_resetting = false;

bool IsUsable(CUIComponent* c) {
    const long refs = c->GetRefCount();
    return !c->IsDestroyed() && refs > 0 && refs < 0x40000000;
}

// Collects a tree in pre-order, taking a reference on every component.
void CollectPreOrder(CUIComponent* c, std::vector<CUIComponent*>* order) {
    if (!IsUsable(c) || std::find(order->begin(), order->end(), c) != order->end()) return;
    c->AddRef();
    order->push_back(c);
    long count = 0;
    if (FAILED(c->GetChildComponentCount(&count))) return;
    for (long i = 0; i < count; ++i) {
        IUIComponent* child = nullptr;
        if (FAILED(c->GetChildComponent(i, &child)) || !child) continue;
        CUIComponent* base = nullptr;
        if (SUCCEEDED(child->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) && base) {
            CollectPreOrder(base, order);
            base->Release();
        }
        child->Release();
    }
}

// OnResetSkin on every live component, the trees in the order their roots
// were made, each tree root first. The references taken keep every
// component alive while others reset.
void ResetLiveComponents() {
    std::vector<CUIComponent*> order;
    for (CUIComponent* c : vuruzo::LiveComponents())
        if (!c->GetParentRaw()) CollectPreOrder(c, &order);
    for (CUIComponent* c : order) {
        if (c->IsDestroyed()) continue;
        platform::GuardEntry("CUIComponent::OnResetSkin", [&] { return c->OnResetSkin(); });
    }
    for (CUIComponent* c : order) c->Release();
}

HRESULT RunReset() {
    if (g_resetting) return E_UNEXPECTED;
    g_resetting = true;
    struct Done {
        ~Done() { g_resetting = false; }
    } done;
    UILoadAllClassSkins();
    ResetLiveComponents();
    vuruzo::ReloadImages();
    UIFireColorizeSinks();
    return S_OK;
}

}  // namespace

HRESULT UIResetSkin() {
    return platform::GuardEntry("UIResetSkin", [&] { return RunReset(); });
}

HRESULT UISetSkinManager(ISkinManager* manager) {
    return platform::GuardEntry("UISetSkinManager", [&]() -> HRESULT {
        if (g_resetting) return E_UNEXPECTED;
        vuruzo::InstallSkinManager(manager);
        return RunReset();
    });
}

HRESULT UIApplySkin(const wchar_t* themeFolder) {
    return platform::GuardEntry("UIApplySkin", [&]() -> HRESULT {
        if (g_resetting) return E_UNEXPECTED;
        ISkinManager* manager = nullptr;
        if (themeFolder) {
            const HRESULT hr = UICreateThemeSkinManager(themeFolder, &manager);
            if (FAILED(hr)) return hr;
        }
        vuruzo::InstallSkinManager(manager);
        if (manager) manager->Release();  // the framework's reference keeps it
        // The new theme's files may differ under the same names.
        UIClearImageCache();
        return RunReset();
    });
}
