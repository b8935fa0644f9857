// The core library's objects, as the core interface hands them out.
#pragma once

#include <string>
#include <vector>

#include "dazuve/DaZuve.h"

namespace dazuve {

// Module-lifetime singletons (their reference counts never free them).
IStringTableService* TheStringTableService();
ICoreObject* TheNotificationService();

// New objects with one reference.
HRESULT NewParamObject(IParamObject** out);
HRESULT NewXmlDocument(REFIID iid, void** out);
HRESULT NewRichEditHolder(REFIID iid, void** out);
// Empties the rich-edit holder's tables (the test reset).
void ResetRichEditHolders();

// A published notification, as recorded for the tests.
struct ReportEntry {
    std::wstring object;
    std::wstring name;
    std::wstring source;
    std::vector<std::pair<std::wstring, std::wstring>> params;
    long a = 0;
    long b = 0;
};
std::vector<ReportEntry> RecordedReports();
void ClearReports();

struct PerfEntry {
    int kind = 0;
    int ms = 0;
    std::wstring typeName;
    std::wstring name;
    int flags = 0;
};
std::vector<PerfEntry> RecordedPerfTasks();
void ClearPerfTasks();

}  // namespace dazuve
