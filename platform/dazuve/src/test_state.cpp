/*
 * Counts calls per operation number and answers the failure registered for that number, so a test
 * can force an error and see how often an operation ran. One mutex guards both maps. A failure
 * stays in force until it is replaced, removed or reset.
 */
#include "test_state.h"

#include <map>
#include <mutex>

namespace dazuve {
namespace {

std::mutex g_lock;
std::map<int, HRESULT> g_failures;
std::map<int, long> g_calls;

}  // namespace

HRESULT EnterOp(int op) noexcept {
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        // Counted before the lookup, so calls that are made to fail count too.
        ++g_calls[op];
        const auto it = g_failures.find(op);
        return it == g_failures.end() ? S_OK : it->second;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

void SetOpFailure(int op, HRESULT hr) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (SUCCEEDED(hr))
        g_failures.erase(op);
    else
        g_failures[op] = hr;
}

long CallCount(int op) noexcept {
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        const auto it = g_calls.find(op);
        return it == g_calls.end() ? 0 : it->second;
    } catch (...) {
        return 0;
    }
}

void ResetOps() noexcept {
    std::lock_guard<std::mutex> guard(g_lock);
    g_failures.clear();
    g_calls.clear();
}

}  // namespace dazuve
