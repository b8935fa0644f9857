// Appends 2,000 chat lines to the rich edit component (through its commands,
// with an emoticon every fifth line) and the same text and objects to a
// plain "RichEdit20W", both with redraw off, and prints the times and their
// ratio.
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

namespace {

// Until the component inserts pictures itself (command 461), an emoticon is
// stood for by a still 19 x 19 embedded object drawn as a yellow square,
// inserted the way the component inserts its emoticon control.
class PlaceholderEmoticon final : public testsupport::OleObjectStub, public IViewObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject))
            *out = static_cast<IOleObject*>(this);
        else if (IsEqualIID(iid, IID_IViewObject))
            *out = static_cast<IViewObject*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    // IViewObject
    HRESULT STDMETHODCALLTYPE Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        if (!dc || !bounds) return E_INVALIDARG;
        const RECT rc{bounds->left, bounds->top, bounds->right, bounds->bottom};
        HBRUSH brush = CreateSolidBrush(RGB(255, 210, 0));
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }

private:
    LONG refs_ = 1;
};

// Inserts a placeholder emoticon at the selection of a rich edit.
bool InsertPlaceholder(HWND edit) {
    IRichEditOle* ole = nullptr;
    if (!SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return false;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IOleClientSite* site = nullptr;
    bool ok = false;
    if (SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
        SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                               &storage)) &&
        SUCCEEDED(ole->GetClientSite(&site))) {
        auto* object = new PlaceholderEmoticon();
        REOBJECT reo{};
        reo.cbStruct = sizeof(reo);
        reo.cp = REO_CP_SELECTION;
        reo.poleobj = object;
        reo.pstg = storage;
        reo.polesite = site;
        reo.sizel = SIZEL{503, 503};
        reo.dvaspect = DVASPECT_CONTENT;
        ok = SUCCEEDED(ole->InsertObject(&reo));
        object->Release();
    }
    if (site) site->Release();
    if (storage) storage->Release();
    if (bytes) bytes->Release();
    ole->Release();
    return ok;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

std::wstring ChatLine(int i) {
    wchar_t line[160];
    std::swprintf(line, 160, L"[12:%02d:%02d] friend %d: message number %d, a few words of chat text\r", (i / 60) % 60,
                  i % 60, i % 7, i);
    return line;
}

using testsupport::Put;

constexpr int kEmoticonEvery = 5;

// Appends through the component's commands: caret to the end (480 with
// -1, -1), the line as a replacement of the selection (472), and every
// fifth line an emoticon picture (461, else the placeholder). Answers the
// commands' pictures and the placeholders inserted.
int AppendToComponent(IUIComponent* edit, HWND hwnd, int lines, int* placeholders) {
    int pictures = 0;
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
            IXParam* picture = CreateXParam();
            Put(picture, L"Key", _variant_t(L"/smile"));
            Put(picture, L"Desc", _variant_t(L"smile"));
            Put(picture, L"IsSys", _variant_t(true));
            if (SUCCEEDED(edit->Execute(461, picture)))
                ++pictures;
            else if (InsertPlaceholder(hwnd))
                ++*placeholders;
            picture->Release();
        }
    }
    return pictures;
}

void AppendToPlain(HWND hwnd, int lines) {
    for (int i = 0; i < lines; ++i) {
        SendMessageW(hwnd, EM_SETSEL, -1, -1);
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ChatLine(i).c_str()));
        if (i % kEmoticonEvery == kEmoticonEvery - 1) InsertPlaceholder(hwnd);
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
    int placeholders = 0;
    const int pictures = AppendToComponent(raw, edit->m_hWnd, lines, &placeholders);
    QueryPerformanceCounter(&t1);
    SendMessageW(edit->m_hWnd, WM_SETREDRAW, TRUE, 0);

    SendMessageW(plain, WM_SETREDRAW, FALSE, 0);
    QueryPerformanceCounter(&t2);
    AppendToPlain(plain, lines);
    QueryPerformanceCounter(&t3);
    SendMessageW(plain, WM_SETREDRAW, TRUE, 0);

    const double component = Seconds(t0, t1);
    const double reference = Seconds(t2, t3);
    std::printf("lines appended:         %d (emoticons: %d pictures, %d placeholders; the same placeholders "
                "in the plain rich edit)\n",
                lines, pictures, placeholders);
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
