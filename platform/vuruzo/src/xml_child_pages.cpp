// CChildPageLoader: pages recorded as "file|node" and loaded as children.
#include "platform/entry_guard.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/ui_loader.h"

CChildPageLoader::CChildPageLoader() = default;
CChildPageLoader::~CChildPageLoader() = default;

// Only records the page; LoadChildPages loads it. The split is at the first bar: "a.xml|main"
// gives file "a.xml" and node "main", "a.xml" gives an empty node, and "|main" is rejected because
// the file is empty.
HRESULT CChildPageLoader::AddChildPage(VARIANT value) {
    return platform::GuardEntry("CChildPageLoader::AddChildPage", [&]() -> HRESULT {
        if (value.vt != VT_BSTR || !value.bstrVal) return E_INVALIDARG;
        const std::wstring text(value.bstrVal, SysStringLen(value.bstrVal));
        const size_t bar = text.find(L'|');
        std::wstring file = text.substr(0, bar);
        std::wstring node = bar == std::wstring::npos ? std::wstring() : text.substr(bar + 1);
        if (file.empty()) return E_INVALIDARG;
        m_pages.emplace_back(std::move(file), std::move(node));
        return S_OK;
    });
}

// Loads the pages in the order they were added. A failing page does not stop the later ones, and
// the first failure is what is returned. The list is kept, so a second call loads the pages again.
HRESULT CChildPageLoader::LoadChildPages(boost::intrusive_ptr<IUIComponent>& parent,
                                         boost::intrusive_ptr<IUIEventPoint>& ep) {
    return platform::GuardEntry("CChildPageLoader::LoadChildPages", [&]() -> HRESULT {
        if (!parent) return STG_E_INVALIDPARAMETER;
        HRESULT first = S_OK;
        for (const auto& page : m_pages) {
            IUIComponent* child = nullptr;
            const HRESULT hr = UILoadComponentTree(page.first.c_str(), page.second.c_str(), parent.get(), ep.get(),
                                                   &child, nullptr);
            if (child) child->Release();  // the parent holds it
            if (FAILED(hr) && SUCCEEDED(first)) first = hr;
        }
        return first;
    });
}
