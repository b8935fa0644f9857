// The file dialog: the real system dialog is opened and driven from its hook
// procedure (the hook closes or confirms it), so DoModal returns by itself.
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlapp.h"
#include "atl/atldlgs.h"
#include "support/test_window.h"

namespace {

// The flags the reminder settings use: hide read-only, overwrite prompt,
// hook, Explorer style, sizing.
constexpr DWORD kFlags = 0x880026;
static_assert(kFlags == (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK | OFN_EXPLORER |
                         OFN_ENABLESIZING),
              "flag set");

// If a hook never runs, the dialog would wait for a user forever; a thread
// timer cancels every dialog of this thread after a while instead, so such a
// test fails rather than hangs.
bool g_rescued = false;
BOOL CALLBACK CancelDialog(HWND hwnd, LPARAM) {
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (std::wcscmp(cls, L"#32770") == 0) {
    g_rescued = true;
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}
void CALLBACK RescueTimer(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CancelDialog, 0);
}

class Rescue {
public:
  explicit Rescue(UINT ms = 5000) {
    g_rescued = false;
    id_ = SetTimer(nullptr, 0, ms, RescueTimer);
  }
  ~Rescue() { KillTimer(nullptr, id_); }

private:
  UINT_PTR id_;
};

// A dialog that records what its hook saw and then acts.
class ProbeDialog : public WTL::CFileDialogImpl<ProbeDialog> {
public:
  using CFileDialogImpl<ProbeDialog>::CFileDialogImpl;

  enum class Action { Cancel, Confirm, Throw };
  Action action = Action::Cancel;
  int rejectFirst = 0;  // how many CDN_FILEOK to refuse before accepting

  std::vector<UINT> messages;
  HWND hookWindow = nullptr;
  HWND dialogWindow = nullptr;
  int initDone = 0;
  int fileOk = 0;
  std::wstring pathAtFileOk;

  BOOL ProcessHookMessage(HWND hook, UINT msg, WPARAM, LPARAM, LRESULT&) {
    messages.push_back(msg);
    if (msg == WM_INITDIALOG) hookWindow = hook;
    return FALSE;
  }
  void OnInitDone(LPOFNOTIFYW) {
    ++initDone;
    dialogWindow = GetFileDialogWindow();
    if (action == Action::Throw) throw std::runtime_error("handler failure");
    PostMessageW(dialogWindow, WM_COMMAND, action == Action::Confirm ? IDOK : IDCANCEL, 0);
  }
  BOOL OnFileOK(LPOFNOTIFYW) {
    ++fileOk;
    wchar_t path[MAX_PATH] = {};
    if (GetFilePath(path, MAX_PATH) > 0) pathAtFileOk = path;
    if (fileOk <= rejectFirst) {
      PostMessageW(dialogWindow, WM_COMMAND, IDOK, 0);  // try again
      return FALSE;
    }
    return TRUE;
  }
};

std::wstring TempFolder() {
  wchar_t buf[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, buf);
  std::wstring s = buf;
  if (!s.empty() && s.back() == L'\\') s.pop_back();
  return s;
}

TEST(AtlGdiFileDialog, HookRunsAndCancelEndsDoModal) {
  Rescue rescue;
  ProbeDialog dlg(TRUE, L"wav", nullptr, kFlags, L"Media File (*.wav)|*.wav|");
  EXPECT_EQ(dlg.DoModal(nullptr), IDCANCEL);
  EXPECT_FALSE(g_rescued) << "the dialog had to be closed from outside: the hook never acted";
  ASSERT_FALSE(dlg.messages.empty()) << "the hook procedure was never called";
  EXPECT_EQ(dlg.messages.front(), static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(dlg.initDone, 1);
  EXPECT_EQ(dlg.fileOk, 0);
  EXPECT_NE(dlg.hookWindow, nullptr);
  // Explorer style: the hook runs the child dialog of the file dialog.
  EXPECT_NE(dlg.dialogWindow, dlg.hookWindow);
  EXPECT_FALSE(IsWindow(dlg.hookWindow));
  EXPECT_EQ(dlg.m_hWnd, nullptr) << "no window is left bound once DoModal returns";
  EXPECT_STREQ(dlg.GetPathName(), L"");
}

TEST(AtlGdiFileDialog, ConfirmReturnsThePathAndFileOkMayRefuse) {
  const std::wstring folder = TempFolder();
  const std::wstring name = L"atl_dlgs_" + std::to_wstring(GetCurrentProcessId()) + L".wav";
  const std::wstring path = folder + L"\\" + name;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);

  {
    Rescue rescue;
    ProbeDialog dlg(TRUE, L"wav", name.c_str(), kFlags, L"Media File (*.wav)|*.wav");
    dlg.SetInitialDir(folder.c_str());
    dlg.action = ProbeDialog::Action::Confirm;
    dlg.rejectFirst = 1;
    EXPECT_EQ(dlg.DoModal(nullptr), IDOK);
    EXPECT_FALSE(g_rescued);
    EXPECT_EQ(dlg.fileOk, 2) << "one refused confirmation, then the accepted one";
    EXPECT_EQ(_wcsicmp(dlg.GetPathName(), path.c_str()), 0) << dlg.GetPathName();
    EXPECT_EQ(_wcsicmp(dlg.GetFileTitle(), name.c_str()), 0) << dlg.GetFileTitle();
    EXPECT_EQ(_wcsicmp(dlg.pathAtFileOk.c_str(), path.c_str()), 0) << dlg.pathAtFileOk;
  }
  DeleteFileW(path.c_str());
}

TEST(AtlGdiFileDialog, AnExceptionInAHandlerIsContained) {
  Rescue rescue(1000);
  ProbeDialog dlg(TRUE, nullptr, nullptr, kFlags, nullptr);
  dlg.action = ProbeDialog::Action::Throw;
  EXPECT_EQ(dlg.DoModal(nullptr), IDCANCEL);
  EXPECT_EQ(dlg.initDone, 1);
  EXPECT_TRUE(g_rescued) << "the handler threw, so only the timer closed the dialog";
}

TEST(AtlGdiFileDialog, FilterSeparatorsBecomeTheSystemForm) {
  struct Case {
    const wchar_t* given;
    std::wstring expected;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {L"Media File (*.wav)|*.wav|", L"Media File (*.wav)\0*.wav\0\0"s},
      {L"Media File (*.wav)|*.wav", L"Media File (*.wav)\0*.wav\0\0"s},
      {L"A|*.a|B|*.b;*.c|", L"A\0*.a\0B\0*.b;*.c\0\0"s},
      {L"A\0*.a\0B\0*.b\0", L"A\0*.a\0B\0*.b\0\0"s},
  };
  for (const auto& c : cases) {
    WTL::CFileDialog dlg(TRUE, nullptr, nullptr, kFlags, c.given);
    ASSERT_NE(dlg.m_ofn.lpstrFilter, nullptr);
    const std::wstring got(dlg.m_ofn.lpstrFilter, c.expected.size());
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 1u);
  }
  WTL::CFileDialog none(TRUE, nullptr, nullptr, kFlags, nullptr);
  EXPECT_EQ(none.m_ofn.lpstrFilter, nullptr);

  // The file buffer is the 260-character MAX_PATH buffer; a longer initial
  // name is cut, never overrun.
  const std::wstring longName(400, L'x');
  WTL::CFileDialog cut(TRUE, nullptr, longName.c_str());
  EXPECT_EQ(cut.m_ofn.nMaxFile, static_cast<DWORD>(MAX_PATH));
  EXPECT_EQ(std::wcslen(cut.m_szFileName), static_cast<size_t>(MAX_PATH - 1));
}

TEST(AtlGdiAppModule, InitRecordsInstanceAndThread) {
  WTL::CAppModule module;
  EXPECT_EQ(module.Init(nullptr, nullptr), S_OK);
  EXPECT_EQ(module.GetModuleInstance(), GetModuleHandleW(nullptr));
  EXPECT_EQ(module.m_dwMainThreadID, GetCurrentThreadId());
  module.Term();
}

}  // namespace
