// A component's Execute commands as a table: one entry per command ID with
// the member that runs it and the answer for a null parameter bag.
//
//   // in the header
//   enum GaugeCommand : long { kCmdSetLevel = 1200, kCmdReset = 1201 };
//   static core::CommandTable<CGauge> Commands();
//   HRESULT CmdSetLevel(const IXParamPtr& bag);
//
//   // in the .cpp (or <name>_commands.cpp for a component with many)
//   core::CommandTable<CGauge> CGauge::Commands() {
//       static const core::CommandEntry<CGauge> entries[] = {
//           {kCmdSetLevel, &CGauge::CmdSetLevel, STG_E_INVALIDPARAMETER},
//           {kCmdReset, &CGauge::CmdReset, core::kRunsWithoutBag},
//       };
//       return entries;
//   }
//
// The window and windowless templates look the command up, answer the
// entry's null-bag answer when the bag is null (kRunsWithoutBag runs the
// member with a null bag instead), run the member inside the entry guard
// (core::RunCommand) and report the command handled exactly when the
// HRESULT is >= 0.
#pragma once

#include <windows.h>

#include <cstddef>

#include "core/xparam_access.h"
#include "platform/entry_guard.h"

namespace core {

// A null-bag answer meaning: the member runs, with a null bag.
constexpr HRESULT kRunsWithoutBag = S_OK;

template <class T>
struct CommandEntry {
    long id;
    HRESULT (T::*run)(const IXParamPtr& bag);
    // Answered without running the member when the bag is null, unless it
    // is kRunsWithoutBag.
    HRESULT nullBagAnswer;
};

// A view of a class's static array of entries.
template <class T>
class CommandTable {
public:
    constexpr CommandTable() noexcept = default;
    template <std::size_t N>
    constexpr CommandTable(const CommandEntry<T> (&entries)[N]) noexcept : entries_(entries), count_(N) {}

    // The entry for a command ID, null when the class has none.
    const CommandEntry<T>* Find(long id) const noexcept {
        for (std::size_t i = 0; i < count_; ++i)
            if (entries_[i].id == id) return &entries_[i];
        return nullptr;
    }
    std::size_t size() const noexcept { return count_; }
    const CommandEntry<T>* begin() const noexcept { return entries_; }
    const CommandEntry<T>* end() const noexcept { return entries_ + count_; }

private:
    const CommandEntry<T>* entries_ = nullptr;
    std::size_t count_ = 0;
};

// Runs `command` from `table` on `self` inside the entry guard named
// `trace` (a null bag gets the entry's answer unless it runs without one);
// false, and hr untouched, when the table has no such command.
template <class T>
bool RunCommand(const CommandTable<T>& table, T& self, long command, IXParam* bag, HRESULT& hr, const char* trace) {
    const CommandEntry<T>* entry = table.Find(command);
    if (!entry) return false;
    hr = platform::GuardEntry(trace, [&]() -> HRESULT {
        if (!bag && entry->nullBagAnswer != kRunsWithoutBag) return entry->nullBagAnswer;
        return (self.*(entry->run))(IXParamPtr(bag));
    });
    return true;
}

}  // namespace core
