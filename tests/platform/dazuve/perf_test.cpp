// queue_perf_task from many threads at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dazuve/DaZuve.h"
#include "dazuve/DaZuveTest.h"

namespace {

// Runs queue_perf_task against a shared record list, from eight threads together and then once
// with null strings, and reads the list back with dazuve_test::PerfTasks. The flags argument
// carries the thread's index, so the mixed list can be split by thread again. Both tests reset the
// list first and last, because the counts they check start from empty.
TEST(DaZuvePerfQueue, RecordsEveryCallFromEveryThreadIntact) {
    DaZuveTest_Reset();
    constexpr int kThreads = 8;
    constexpr int kCalls = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::wstring type = L"class CThread" + std::to_wstring(t);
            // Call 5 of thread 3 carries ms 3005; kCalls stays below 1000 so that two threads'
            // ranges can't overlap.
            for (int i = 0; i < kCalls; ++i) queue_perf_task(2, t * 1000 + i, type.c_str(), L"CreateComponentFinished", t);
        });
    }
    for (auto& th : threads) th.join();

    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), static_cast<size_t>(kThreads * kCalls));
    std::map<int, int> nextPerThread;
    for (const auto& task : tasks) {
        const int t = task.flags;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(task.kind, 2);
        EXPECT_EQ(task.typeName, L"class CThread" + std::to_wstring(t));
        EXPECT_EQ(task.name, L"CreateComponentFinished");
        // Each thread's calls keep their order.
        EXPECT_EQ(task.ms, t * 1000 + nextPerThread[t]++);
    }
    DaZuveTest_Reset();
    EXPECT_EQ(DaZuveTest_GetPerfTaskCount(), 0);
}

TEST(DaZuvePerfQueue, NullStringsCountAsEmpty) {
    DaZuveTest_Reset();
    queue_perf_task(1, 0, nullptr, nullptr, 7);
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].typeName, L"");
    EXPECT_EQ(tasks[0].name, L"");
    EXPECT_EQ(tasks[0].flags, 7);
    // One task is stored, so index 1 is already past the end.
    DaZuvePerfTaskRecord record;
    EXPECT_EQ(DaZuveTest_GetPerfTask(1, &record), E_INVALIDARG);
    EXPECT_EQ(DaZuveTest_GetPerfTask(-1, &record), E_INVALIDARG);
    DaZuveTest_Reset();
}

}  // namespace
