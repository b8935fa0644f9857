// The system open/save file dialog (GetOpenFileNameW / GetSaveFileNameW).
//
//   CFileDialog dlg(TRUE, L"wav", nullptr, 0x880026, L"Media File (*.wav)|*.wav|");
//   dlg.m_ofn.lpstrInitialDir = folder;
//   if (dlg.DoModal(::GetActiveWindow()) == IDOK) use(dlg.GetPathName());
//
// The filter is given as pairs of display text and pattern, separated by '|'
// (a trailing '|' is optional); a filter without '|' is taken in the system
// form, each string ended by L'\0' and the list by a second L'\0'.
//
// With OFN_ENABLEHOOK a real hook procedure is installed. It finds the dialog
// object from WM_INITDIALOG on and passes the messages to the class given to
// CFileDialogImpl<T>: T may redefine ProcessHookMessage for any message and
// the CDN_* handlers OnInitDone, OnFileOK (answer FALSE to keep the dialog
// open), OnFolderChange, OnSelChange, OnTypeChange, OnHelp and
// OnShareViolation. While the dialog is up, m_hWnd is the hook's dialog (for
// the Explorer style the child of the file dialog; GetFileDialogWindow gives
// the file dialog itself).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cwchar>
#include <string>

#include "platform/entry_guard.h"

namespace WTL {

template <class T>
class CFileDialogImpl {
public:
  OPENFILENAMEW m_ofn;
  BOOL m_bOpenFileDialog;
  WCHAR m_szFileTitle[_MAX_FNAME];
  WCHAR m_szFileName[MAX_PATH];
  HWND m_hWnd = nullptr;

  explicit CFileDialogImpl(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr,
                           LPCWSTR lpszFileName = nullptr,
                           DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           LPCWSTR lpszFilter = nullptr, HWND hWndParent = nullptr)
      : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle(), m_szFileName() {
    if (lpszFileName) ::lstrcpynW(m_szFileName, lpszFileName, MAX_PATH);
    if (lpszDefExt) m_defExt = lpszDefExt;
    SetFilter(lpszFilter);

    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = hWndParent;
    m_ofn.hInstance = nullptr;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = _MAX_FNAME;
    m_ofn.lpstrDefExt = lpszDefExt ? m_defExt.c_str() : nullptr;
    m_ofn.Flags = dwFlags;
    m_ofn.nFilterIndex = m_ofn.lpstrFilter ? 1 : 0;
  }
  ~CFileDialogImpl() = default;
  // m_ofn points into this object.
  CFileDialogImpl(const CFileDialogImpl&) = delete;
  CFileDialogImpl& operator=(const CFileDialogImpl&) = delete;

  // Shows the dialog; IDOK when the user chose a file (its path is then in
  // m_szFileName), IDCANCEL when the dialog was cancelled or failed.
  INT_PTR DoModal(HWND hWndParent = ::GetActiveWindow()) {
    m_ofn.hwndOwner = hWndParent;
    m_ofn.lStructSize = sizeof(m_ofn);
    if ((m_ofn.Flags & OFN_ENABLEHOOK) && !m_ofn.lpfnHook) m_ofn.lpfnHook = &HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    m_hWnd = nullptr;
    return ok ? IDOK : IDCANCEL;
  }

  // The chosen path (the file buffer).
  LPCWSTR GetPathName() const noexcept { return m_szFileName; }
  // The chosen file's name without its folder.
  LPCWSTR GetFileTitle() const noexcept { return m_szFileTitle; }

  // A copy of the folder the dialog opens in (m_ofn.lpstrInitialDir may also
  // be set directly to a string that outlives DoModal).
  void SetInitialDir(LPCWSTR folder) {
    m_initialDir = folder ? folder : L"";
    m_ofn.lpstrInitialDir = folder ? m_initialDir.c_str() : nullptr;
  }

  // --- While the dialog is up (from the hook's handlers) ---
  HWND GetFileDialogWindow() const noexcept {
    return (m_ofn.Flags & OFN_EXPLORER) ? ::GetParent(m_hWnd) : m_hWnd;
  }
  // The path, folder or file name currently selected in an Explorer-style
  // dialog: the characters needed including the terminator, or < 0.
  int GetFilePath(LPWSTR buffer, int count) const noexcept {
    return Query(CDM_GETFILEPATH, buffer, count);
  }
  int GetFolderPath(LPWSTR buffer, int count) const noexcept {
    return Query(CDM_GETFOLDERPATH, buffer, count);
  }
  int GetSpec(LPWSTR buffer, int count) const noexcept {
    return Query(CDM_GETSPEC, buffer, count);
  }
  void SetControlText(int id, LPCWSTR text) noexcept {
    ::SendMessageW(GetFileDialogWindow(), CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(text));
  }
  void HideControl(int id) noexcept {
    ::SendMessageW(GetFileDialogWindow(), CDM_HIDECONTROL, id, 0);
  }

  // --- Handlers T may redefine ---
  // Sees every hook message first; answer TRUE with `result` to handle it.
  BOOL ProcessHookMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
  void OnInitDone(LPOFNOTIFYW) {}
  BOOL OnFileOK(LPOFNOTIFYW) { return TRUE; }
  void OnFolderChange(LPOFNOTIFYW) {}
  void OnSelChange(LPOFNOTIFYW) {}
  void OnTypeChange(LPOFNOTIFYW) {}
  void OnHelp(LPOFNOTIFYW) {}
  // Answer OFN_SHAREWARN (default), OFN_SHAREFALLTHROUGH or OFN_SHARENOWARN.
  UINT OnShareViolation(LPOFNOTIFYW) { return OFN_SHAREWARN; }

private:
  static constexpr const wchar_t* kThisProperty = L"WTL.CFileDialogImpl.this";

  void SetFilter(LPCWSTR filter) {
    m_filter.clear();
    if (!filter || !*filter) {
      m_ofn.lpstrFilter = nullptr;
      return;
    }
    if (std::wcschr(filter, L'|')) {
      m_filter = filter;
      for (auto& ch : m_filter)
        if (ch == L'|') ch = L'\0';
    } else {
      // Already in the system form: copy up to the double terminator.
      const wchar_t* p = filter;
      while (*p) p += std::wcslen(p) + 1;
      m_filter.assign(filter, static_cast<size_t>(p - filter));
    }
    // The list ends with an empty string.
    if (m_filter.empty() || m_filter.back() != L'\0') m_filter.push_back(L'\0');
    m_filter.push_back(L'\0');
    m_ofn.lpstrFilter = m_filter.c_str();
  }

  int Query(UINT msg, LPWSTR buffer, int count) const noexcept {
    if (!m_hWnd) return -1;
    return static_cast<int>(::SendMessageW(GetFileDialogWindow(), msg, static_cast<WPARAM>(count),
                                           reinterpret_cast<LPARAM>(buffer)));
  }

  // Answers a notification: DWLP_MSGRESULT carries the value for the dialog.
  static UINT_PTR Answer(HWND hook, LRESULT value) noexcept {
    ::SetWindowLongPtrW(hook, DWLP_MSGRESULT, value);
    return value ? 1 : 0;
  }

  UINT_PTR Dispatch(HWND hook, UINT msg, WPARAM wp, LPARAM lp) {
    T* self = static_cast<T*>(this);
    LRESULT result = 0;
    if (self->ProcessHookMessage(hook, msg, wp, lp, result)) return static_cast<UINT_PTR>(result);
    if (msg != WM_NOTIFY || !lp) return 0;
    auto* note = reinterpret_cast<LPOFNOTIFYW>(lp);
    switch (note->hdr.code) {
      case CDN_INITDONE: self->OnInitDone(note); return 0;
      case CDN_FILEOK: return Answer(hook, self->OnFileOK(note) ? 0 : 1);
      case CDN_FOLDERCHANGE: self->OnFolderChange(note); return 0;
      case CDN_SELCHANGE: self->OnSelChange(note); return 0;
      case CDN_TYPECHANGE: self->OnTypeChange(note); return 0;
      case CDN_HELP: self->OnHelp(note); return 0;
      case CDN_SHAREVIOLATION: return Answer(hook, self->OnShareViolation(note));
      default: return 0;
    }
  }

  static UINT_PTR CALLBACK HookProc(HWND hook, UINT msg, WPARAM wp, LPARAM lp) {
    return platform::GuardCallback<UINT_PTR>("CFileDialogImpl hook", 0, [&]() -> UINT_PTR {
      CFileDialogImpl* dlg = nullptr;
      if (msg == WM_INITDIALOG) {
        // lParam is the OPENFILENAMEW the dialog was opened with.
        const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lp);
        dlg = ofn ? reinterpret_cast<CFileDialogImpl*>(ofn->lCustData) : nullptr;
        if (!dlg) return 0;
        dlg->m_hWnd = hook;
        ::SetPropW(hook, kThisProperty, dlg);
      } else {
        dlg = static_cast<CFileDialogImpl*>(::GetPropW(hook, kThisProperty));
        if (!dlg) return 0;
      }
      const UINT_PTR answer = dlg->Dispatch(hook, msg, wp, lp);
      if (msg == WM_NCDESTROY) {
        ::RemovePropW(hook, kThisProperty);
        dlg->m_hWnd = nullptr;
      }
      // Zero lets the dialog's default processing run.
      return answer;
    });
  }

  std::wstring m_filter;
  std::wstring m_defExt;
  std::wstring m_initialDir;
};

class CFileDialog : public CFileDialogImpl<CFileDialog> {
public:
  using CFileDialogImpl<CFileDialog>::CFileDialogImpl;
};

}  // namespace WTL

using namespace WTL;
