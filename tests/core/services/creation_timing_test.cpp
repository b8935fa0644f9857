// Creation timing: what one measured creation-finished handling logs and
// queues, with the millisecond clock under the test's control.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/creation_timing.h"
#include "core/log_module.h"
#include "core/ui_object_ptr.h"
#include "dazuve/DaZuveTest.h"
#include "fake_logger.h"
#include "lists/list_box_component.h"

// The library's list box, and a class derived from it.
class CDerivedListBox : public CListBoxComponent {};

namespace menus {
// Measures simulated creation handlings and checks the log line and the queued task that each
// leaves behind. The fixture swaps the tick source for FakeTicks, so time moves only when
// HandleCreateFinished adds to g_now between the start and the end of a core::CreationTiming.
// Results are read from the recording logger and from the DaZuveTest task list. The closing tests
// cover type names and the logger slot on their own.
template <int N>
class CSplitterLike {
public:
    virtual ~CSplitterLike() = default;
};
}  // namespace menus

namespace {

// Not reset between tests; that is harmless because only differences between two readings count.
DWORD g_now = 1000;
DWORD WINAPI FakeTicks() { return g_now; }

class ServicesCreationTiming : public ::testing::Test {
protected:
    void SetUp() override {
        DaZuveTest_Reset();
        // The tick source is global to the library, so the previous one is kept and put back in
        // TearDown.
        previous_ = core::SetCreationTickSource(&FakeTicks);
    }
    void TearDown() override {
        core::SetCreationTickSource(previous_);
        DaZuveTest_Reset();
    }
    testsupport::RecordingLogger log_;
    // Declared after log_, so it is destroyed first and its pointer never outlives the logger.
    core::PerfLoggerSlot slot_{&log_};
    core::TickSource previous_ = nullptr;
};

}  // namespace

namespace {

// A creation-finished handling of `component` that "takes" `cost`
// milliseconds of the clock, timed as the list box times its own.
template <class T>
void HandleCreateFinished(core::PerfLoggerSlot& slot, const T* component, DWORD cost, bool fail = false) {
    // Reads the clock on construction and reports when the scope ends, so the cost has to be added
    // after this line.
    core::CreationTiming timing(slot, component, L"CListBoxComponent::DispatchEvent", 135);
    g_now += cost;
    // Leaves through the destructor of `timing`, which must notice the exception and record
    // nothing.
    if (fail) throw std::runtime_error("creation failed");
}

// A component of class T with one reference, released with the scope.
template <class T>
UIObjectPtr<T> Make() {
    return UIObjectPtr<T>(new T());
}

}  // namespace

namespace {

TEST_F(ServicesCreationTiming, MeasuredHandlingLogsOneLineAndQueuesOneTask) {
    const auto component = Make<CListBoxComponent>();
    HandleCreateFinished(slot_, component.get(), 16);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(log_.lines[0].level, 2);
    // The logger receives the unexpanded format as well as the finished text; the two are checked
    // separately.
    EXPECT_EQ(log_.lines[0].format, L"CListBoxComponent::DispatchEvent 135 %s");
    EXPECT_EQ(log_.lines[0].text,
              L"CListBoxComponent::DispatchEvent 135 ::CreateComponentFinished  consumerTime = 16,"
              L"class CListBoxComponent");
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, 2);
    EXPECT_EQ(tasks[0].ms, 16);
    EXPECT_EQ(tasks[0].typeName, L"class CListBoxComponent");
    EXPECT_EQ(tasks[0].name, L"CreateComponentFinished");
    EXPECT_EQ(tasks[0].flags, 0);
}

TEST_F(ServicesCreationTiming, HandlingWithinOneTickRecordsNothing) {
    const auto component = Make<CListBoxComponent>();
    // A cost of 0 leaves both readings equal, which is too short to report.
    HandleCreateFinished(slot_, component.get(), 0);
    EXPECT_TRUE(log_.lines.empty());
    EXPECT_EQ(DaZuveTest_GetPerfTaskCount(), 0);
}

TEST_F(ServicesCreationTiming, HandlingThatThrowsRecordsNothing) {
    const auto component = Make<CListBoxComponent>();
    // A cost of 5 would normally be recorded, so only the exception can explain the silence.
    EXPECT_THROW(HandleCreateFinished(slot_, component.get(), 5, true), std::runtime_error);
    EXPECT_TRUE(log_.lines.empty());
    EXPECT_EQ(DaZuveTest_GetPerfTaskCount(), 0);
}

TEST_F(ServicesCreationTiming, ClockWrapAroundStillMeasures) {
    // Adding 12 wraps the clock to 4; the unsigned difference 4 - 0xFFFFFFF8 is still 12.
    g_now = 0xFFFFFFF8u;
    const auto component = Make<CListBoxComponent>();
    HandleCreateFinished(slot_, component.get(), 12);
    ASSERT_EQ(dazuve_test::PerfTasks().size(), 1u);
    EXPECT_EQ(dazuve_test::PerfTasks()[0].ms, 12);
}

TEST_F(ServicesCreationTiming, WithoutLoggerTheMeasurementIsStillQueued) {
    // An explicit null means no logger at all, unlike a default-built slot, which acquires one on
    // demand.
    core::PerfLoggerSlot none{nullptr};
    const auto component = Make<CDerivedListBox>();
    // The cast makes the static type the base class, so the derived name below can only come from
    // the object's run-time type.
    HandleCreateFinished(none, static_cast<const CListBoxComponent*>(component.get()), 3);
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    // The run-time type is the object's own.
    EXPECT_EQ(tasks[0].typeName, L"class CDerivedListBox");
}

TEST(ServicesRuntimeTypeName, DemangledWithClassPrefix) {
    EXPECT_EQ(core::RuntimeTypeName(typeid(CListBoxComponent)), L"class CListBoxComponent");
    EXPECT_EQ(core::RuntimeTypeName(typeid(menus::CSplitterLike<1>)), L"class menus::CSplitterLike<1>");
}

TEST(ServicesPerfLoggerSlot, AcquiresOnFirstUseAndHandsBackOnce) {
    logger::IModule* module = core::GetLogModule() ? core::GetLogModule()->Interface() : nullptr;
    ASSERT_NE(module, nullptr);
    // The module may already hold other loggers, so the checks compare with this count and not
    // with zero.
    const int before = module->GetLoggerCount();
    {
        core::PerfLoggerSlot slot;
        EXPECT_EQ(module->GetLoggerCount(), before);  // nothing until the first measurement
        logger::ILogger* first = slot.Acquire();
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->GetName(), L"UIPerfromence");
        // A second call returns the logger already held; the count below therefore rises by one,
        // not two.
        EXPECT_EQ(slot.Acquire(), first);
        EXPECT_EQ(module->GetLoggerCount(), before + 1);
    }
    // The slot's destructor has run at the closing brace and given its logger back.
    EXPECT_EQ(module->GetLoggerCount(), before);
}

}  // namespace
