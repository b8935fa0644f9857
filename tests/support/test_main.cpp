// main() of every test executable: OLE, GDI+ and the common controls are
// started once for the process.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace {

class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override {
        Gdiplus::GdiplusShutdown(gdiplusToken_);
        OleUninitialize();
    }

private:
    ULONG_PTR gdiplusToken_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // A crash must end the process, not wait on an error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ProcessEnvironment);
    return RUN_ALL_TESTS();
}
