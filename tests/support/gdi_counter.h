// Counts the process's live GDI objects by probing handle values with
// GetObjectType. GetGuiResources answers 0 under Wine, so tests that check
// for leaked GDI objects use this instead:
//
//   GdiObjectCounter gdi;     // warms up and takes the baseline
//   ... paint 1000 times ...
//   EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace testsupport {

class GdiObjectCounter {
public:
    GdiObjectCounter();

    // Live GDI objects now, in all and by object type (OBJ_BRUSH ...).
    static int CountLive(std::map<DWORD, int>* byType = nullptr);

    // Objects now minus objects at construction (or at the last Reset).
    int Delta() const;
    void Reset();
    // The per-type difference, for a failure message.
    std::string Report() const;

private:
    int baseline_ = 0;
    std::map<DWORD, int> baselineByType_;
};

}  // namespace testsupport
