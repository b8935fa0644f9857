// queue_perf_task: measurements from any thread, kept for the tests.
#include <deque>
#include <mutex>

#include "objects.h"
#include "platform/entry_guard.h"

namespace dazuve {
namespace {

// The newest measurements are kept; older ones are dropped past this.
constexpr size_t kMaxPerfTasks = 10000;

std::mutex g_lock;
// Oldest first: new entries go in at the back and the surplus leaves at the front.
std::deque<PerfEntry> g_tasks;

}  // namespace

std::vector<PerfEntry> RecordedPerfTasks() {
    std::lock_guard<std::mutex> guard(g_lock);
    return std::vector<PerfEntry>(g_tasks.begin(), g_tasks.end());
}

void ClearPerfTasks() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_tasks.clear();
}

}  // namespace dazuve

extern "C" DZV_API void __cdecl queue_perf_task(int kind, int ms, const wchar_t* typeName,
                                                const wchar_t* name, int flags) {
    // The int result exists only for the guard's signature; the exported function returns nothing
    // and ignores it.
    platform::GuardCallback<int>("queue_perf_task", 0, [&] {
        dazuve::PerfEntry entry;
        entry.kind = kind;
        entry.ms = ms;
        // A null pointer cannot be assigned to a std::wstring, so it is stored as an empty string.
        entry.typeName = typeName ? typeName : L"";
        entry.name = name ? name : L"";
        entry.flags = flags;
        std::lock_guard<std::mutex> guard(dazuve::g_lock);
        // Making room before the push caps the queue at kMaxPerfTasks: with 10000 stored, the next
        // call drops the oldest and the size stays 10000.
        if (dazuve::g_tasks.size() >= dazuve::kMaxPerfTasks) dazuve::g_tasks.pop_front();
        dazuve::g_tasks.push_back(std::move(entry));
        return 0;
    });
}
