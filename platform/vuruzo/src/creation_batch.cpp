// Creation finished (UIMSG_CREATE_FINISHED): collected while components are
// being created and delivered once the outermost creation is complete,
// children before their parents.
#include <functional>
#include <set>
#include <vector>

#include "internal.h"
#include "platform/entry_guard.h"
#include "routing.h"
#include "vuruzo/component.h"

namespace {

struct BatchState {
    int depth = 0;
    std::vector<IUIComponent*> pending;  // one reference each
};

// Components are created on the UI thread only. Never destroyed (see the
// live registry).
BatchState& State() {
    static auto* state = new BatchState();
    return *state;
}

// The event goes to the component's sink first (and the handlers registered
// before it), then to the component, then to the handlers registered after
// it; windowless children are not involved.
void Deliver(IUIComponent* component) {
    CUIComponent* base = nullptr;
    if (FAILED(component->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) || !base) return;
    if (!base->IsDestroyed()) {
        IUIComponent* self = static_cast<IUIComponent*>(base);
        HWND hwnd = nullptr;
        if (FAILED(self->UIGetHostWindow(&hwnd))) hwnd = nullptr;
        const WPARAM wParam = reinterpret_cast<WPARAM>(self);
        LRESULT result = 0;
        if (!vuruzo::RouteToSink(base, UIMSG_CREATE_FINISHED, hwnd, wParam, 0, &result)) {
            long own = 0;
            BOOL handled = FALSE;
            base->DispatchEvent(self, UIMSG_CREATE_FINISHED, hwnd, wParam, 0, &own, &handled);
            result = own;
            vuruzo::RouteToRegisteredHandlers(base, UIMSG_CREATE_FINISHED, hwnd, wParam, 0, &result, &handled);
        }
    }
    base->Release();
}

// The components in post-order of the trees they form: a component comes
// after every recorded component below it; siblings keep child order.
std::vector<IUIComponent*> PostOrder(const std::vector<IUIComponent*>& created) {
    std::set<IUIComponent*> left(created.begin(), created.end());
    std::vector<IUIComponent*> order;
    const auto hasRecordedAncestor = [&](IUIComponent* c) {
        IUIComponent* up = nullptr;
        if (FAILED(c->GetParentComponent(&up))) up = nullptr;
        while (up) {
            const bool recorded = left.count(up) != 0;
            IUIComponent* next = nullptr;
            if (recorded || FAILED(up->GetParentComponent(&next))) next = nullptr;
            up->Release();
            if (recorded) return true;
            up = next;
        }
        return false;
    };
    std::function<void(IUIComponent*)> walk = [&](IUIComponent* node) {
        long count = 0;
        if (FAILED(node->GetChildComponentCount(&count))) count = 0;
        for (long i = 0; i < count; ++i) {
            IUIComponent* child = nullptr;
            if (SUCCEEDED(node->GetChildComponent(i, &child)) && child) {
                walk(child);
                child->Release();
            }
        }
        if (left.erase(node)) order.push_back(node);
    };
    for (IUIComponent* c : created)
        if (left.count(c) && !hasRecordedAncestor(c)) walk(c);
    for (IUIComponent* c : created)
        if (left.erase(c)) order.push_back(c);
    return order;
}

}  // namespace

CUICreationBatch::CUICreationBatch() noexcept { ++State().depth; }

CUICreationBatch::~CUICreationBatch() {
    BatchState& state = State();
    if (--state.depth > 0) return;
    std::vector<IUIComponent*> created;
    created.swap(state.pending);
    platform::GuardCallback<int>("CUICreationBatch", 0, [&] {
        for (IUIComponent* c : PostOrder(created)) Deliver(c);
        return 0;
    });
    for (IUIComponent* c : created) c->Release();
}

void CUICreationBatch::Add(IUIComponent* component) noexcept {
    if (!component) return;
    BatchState& state = State();
    platform::GuardCallback<int>("CUICreationBatch::Add", 0, [&] {
        if (state.depth == 0) {
            component->AddRef();
            Deliver(component);
            component->Release();
            return 0;
        }
        state.pending.reserve(state.pending.size() + 1);
        component->AddRef();
        state.pending.push_back(component);
        return 0;
    });
}
