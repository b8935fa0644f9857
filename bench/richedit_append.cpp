// Appends 2,000 chat lines to the rich edit component (through its commands,
// with an emoticon every fifth line) and the same text and the same emoticon
// controls to a plain "RichEdit20W", both with redraw off, and prints the
// times, their ratio and the objects inserted on each side.
//
//   richedit_append.exe [lines]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <comutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/runtime_component.h"
#include "core/xparam_access.h"
#include "richedit/rich_edit_component.h"
#include "vuruzo/Vuruzo.h"
#include "../tests/support/component_fixtures.h"
#include "../tests/support/param_bag.h"
#include "richedit/rich_edit_pictures.h"

#include "bench_kit.h"

namespace {

using bench::Seconds;

using testsupport::Put;

// The embedded objects of a rich edit.
long ObjectCount(HWND edit) {
    IRichEditOle* ole = nullptr;
    if (!SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return 0;
    const long n = ole->GetObjectCount();
    ole->Release();
    return n;
}

// The emoticon's description, the same on both sides.
IXParam* EmoticonDescription() {
    IXParam* picture = CreateXParam();
    Put(picture, L"File", _variant_t(L"smile.gif"));
    Put(picture, L"Key", _variant_t(L"/smile"));
    Put(picture, L"Desc", _variant_t(L"smile"));
    Put(picture, L"IsSys", _variant_t(true));
    return picture;
}

std::wstring ChatLine(int i) {
    wchar_t line[160];
    std::swprintf(line, 160, L"[12:%02d:%02d] friend %d: message number %d, a few words of chat text\r", (i / 60) % 60,
                  i % 60, i % 7, i);
    return line;
}

constexpr int kEmoticonEvery = 5;

// Appends through the component's commands: caret to the end (480 with
// -1, -1), the line as a replacement of the selection (472), and every
// fifth line an emoticon (461).
void AppendToComponent(IUIComponent* edit, int lines) {
    for (int i = 0; i < lines; ++i) {
        IXParam* sel = CreateXParam();
        Put(sel, L"Start", -1L);
        Put(sel, L"End", -1L);
        edit->Execute(480, sel);
        sel->Release();
        IXParam* text = CreateXParam();
        Put(text, L"Text", _variant_t(ChatLine(i).c_str()));
        Put(text, L"CanUndo", _variant_t(false));
        edit->Execute(472, text);
        text->Release();
        if (i % kEmoticonEvery == kEmoticonEvery - 1) {
            IXParam* picture = EmoticonDescription();
            edit->Execute(461, picture);
            picture->Release();
        }
    }
}

// The same text, and the same emoticon control inserted the same way
// (richedit::InsertImage is what command 461 runs), straight into the plain
// rich edit.
void AppendToPlain(HWND hwnd, int lines) {
    for (int i = 0; i < lines; ++i) {
        SendMessageW(hwnd, EM_SETSEL, -1, -1);
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ChatLine(i).c_str()));
        if (i % kEmoticonEvery == kEmoticonEvery - 1) {
            IXParam* picture = EmoticonDescription();
            try {
                richedit::InsertImage(hwnd, picture);
            } catch (...) {
            }
            picture->Release();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    LoadLibraryW(L"RICHED20.DLL");
    HWND top = CreateWindowExW(0, L"STATIC", L"richedit bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);

    CRichEditComponent::BuildPropertyMap();
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    auto* edit = static_cast<CRichEditComponent*>(static_cast<CUIComponent*>(raw));
    auto* parent = new testsupport::HostWrapper(top);
    IXParam* bag = CreateXParam();
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), static_cast<IUIComponent*>(parent));
    Put(bag, L"Width", 600L);
    Put(bag, L"Height", 220L);
    Put(bag, L"MultiLine", _variant_t(true));
    const HRESULT created = edit ? edit->InternalCreate(bag) : E_FAIL;
    bag->Release();
    if (FAILED(created)) {
        std::printf("the rich edit component could not be created (0x%08lx)\n", static_cast<unsigned long>(created));
        return 1;
    }
    long ignored = 0;
    BOOL handled = FALSE;
    edit->DispatchEvent(edit, UIMSG_CREATE_FINISHED, edit->m_hWnd, reinterpret_cast<WPARAM>(raw), 0, &ignored,
                        &handled);

    HWND plain = CreateWindowExW(0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 240, 600, 220, top,
                                 nullptr, nullptr, nullptr);

    LARGE_INTEGER t0, t1, t2, t3;
    SendMessageW(edit->m_hWnd, WM_SETREDRAW, FALSE, 0);
    QueryPerformanceCounter(&t0);
    AppendToComponent(raw, lines);
    QueryPerformanceCounter(&t1);
    SendMessageW(edit->m_hWnd, WM_SETREDRAW, TRUE, 0);

    SendMessageW(plain, WM_SETREDRAW, FALSE, 0);
    QueryPerformanceCounter(&t2);
    AppendToPlain(plain, lines);
    QueryPerformanceCounter(&t3);
    SendMessageW(plain, WM_SETREDRAW, TRUE, 0);

    const double component = Seconds(t0, t1);
    const double reference = Seconds(t2, t3);
    std::printf("lines appended:         %d (emoticon controls inserted: component %ld, plain %ld)\n", lines,
                ObjectCount(edit->m_hWnd), ObjectCount(plain));
    std::printf("RichEditComponent:      %.3f s\n", component);
    std::printf("plain RichEdit20W:      %.3f s (redraw off)\n", reference);
    std::printf("ratio component/plain:  %.2f\n", reference > 0 ? component / reference : 0.0);

    edit->DestroyComponent();
    edit->Release();
    parent->Release();
    DestroyWindow(top);
    OleUninitialize();
    return 0;
}
