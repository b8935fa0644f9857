// Writes and reads a long mixed-format message (5,000 characters in runs of
// bold, colour and size, 200 emoticons) as the rich edit's markup, and the
// same content as RTF through EM_STREAMOUT / EM_STREAMIN in the same rich
// edit; prints the times, both ratios (markup / RTF) and the objects each
// read gave back. The markup is read with the core library's rich-edit
// holder knowing the emoticon's key, so emoticons come back as objects, as
// they do from a real message.
//
//   vuz_markup.exe [characters] [emoticons]
#include <windows.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "atl/atlbase.h"
#include "core/core_services.h"
#include "dazuve/DaZuveTest.h"
#include "dazuve/RichEditHolder.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"

namespace {

// The difference is taken in whole ticks and only then converted, so large counter values lose no
// precision.
double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// Adds text in its own format at the end. The order counts: with an empty selection at the end,
// EM_SETCHARFORMAT sets the format for the text inserted next, so it has to come after the
// selection and before the replacement.
void Append(HWND edit, const std::wstring& text, DWORD effects, COLORREF color, LONG height) {
    const LONG end = GetWindowTextLengthW(edit);
    CHARRANGE sel{end, end};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    // Only what the mask names is changed. Italic, underline and strikeout are in it although Fill
    // never sets them, so they are switched off instead of being carried over from the text
    // before.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
    cf.dwEffects = effects;
    cf.crTextColor = color;
    // In twips, a twentieth of a point: the 180, 220 and 260 that Fill passes are 9, 11 and 13
    // points.
    cf.yHeight = height;
    wcscpy(cf.szFaceName, L"Arial");
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // FALSE keeps the insertion out of the undo buffer.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void Fill(HWND edit, int characters, int emoticons) {
    SetWindowTextW(edit, L"");
    // 5,000 characters and 200 emoticons give one after every 25th letter. Without emoticons the
    // distance is one more than the text has letters, so the test below never holds.
    const int every = emoticons > 0 ? characters / emoticons : characters + 1;
    int written = 0;
    int run = 0;
    while (written < characters) {
        // Runs grow from 5 to 24 letters and then start again at 5.
        const int length = 5 + run % 20;
        std::wstring text;
        for (int i = 0; i < length && written < characters; ++i, ++written) {
            text += static_cast<wchar_t>(L'a' + (written % 26));
            if (written % every == every - 1) {
                // The letters collected so far must go in before the emoticon or they would end up
                // behind it. Run 3 covers letters 18 to 25: the seven up to number 24 are
                // appended, the emoticon follows, and the last letter comes after it in the same
                // format.
                Append(edit, text, (run % 3 == 0) ? CFE_BOLD : 0, RGB(run % 4 * 60, 0, 0), 180 + run % 3 * 40);
                text.clear();
                richedit::InsertEmoticon(edit, L"/e", L"e.gif");
            }
        }
        // The rest of the run. Bold changes every 3 runs, the red part every 4 and the size every
        // 3, so the formats repeat after 12 runs. The text is empty when an emoticon fell on the
        // run's last letter, and then nothing is added.
        Append(edit, text, (run % 3 == 0) ? CFE_BOLD : 0, RGB(run % 4 * 60, 0, 0), 180 + run % 3 * 40);
        ++run;
    }
}

long ObjectCount(HWND edit) {
    IRichEditOle* ole = nullptr;
    // A control that gives no OLE interface counts as having no objects. The interface comes with
    // a reference of its own, which is released below.
    if (!SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return 0;
    const long n = ole->GetObjectCount();
    ole->Release();
    return n;
}

// The control calls this repeatedly, a piece at a time. Taking the whole piece and returning 0
// makes it go on until the text is complete.
DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
    *done = count;
    return 0;
}

// Borrows the string, which has to outlive the stream-in; at is the number of bytes already handed
// over and never exceeds the size.
struct InCursor {
    const std::string* data;
    size_t at;
};

DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    InCursor* in = reinterpret_cast<InCursor*>(cookie);
    // Handing over 0 bytes tells the control that the data has ended. For 10,000 bytes and a
    // buffer of 4,096 the calls return 4096, 4096, 1808 and then 0.
    const size_t n = std::min(static_cast<size_t>(count), in->data->size() - in->at);
    memcpy(buffer, in->data->data() + in->at, n);
    in->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int characters = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int emoticons = argc > 2 ? std::atoi(argv[2]) : 200;
    OleInitialize(nullptr);
    // Loading the library registers the "RichEdit20W" class, so it has to come before the window
    // is created.
    LoadLibraryW(L"RICHED20.DLL");
    HWND top = CreateWindowExW(0, L"STATIC", L"markup bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 600, 400, top,
                                nullptr, nullptr, nullptr);
    if (!edit) {
        std::printf("no rich edit\n");
        return 1;
    }
    Fill(edit, characters, emoticons);
    // Taken from the control, not from the characters argument, because embedded objects occupy
    // positions in the text as well. It is also the range that WriteRange gets.
    const LONG length = GetWindowTextLengthW(edit);
    // The core library's holder, told the emoticon's key.
    DaZuveTest_HolderSetShortcut(L"/e", L"e", L"e.gif");
    ATL::CComPtr<dazuve::IRichEditHolder> holder;
    if (ATL::CComPtr<dazuve::ICore> core = core::GetDaZuvePtr())
        core->CreateObject(dazuve::kRichEditHolderClsid, nullptr, __uuidof(dazuve::IRichEditHolder),
                           reinterpret_cast<void**>(&holder));
    if (!holder) {
        std::printf("no rich-edit holder\n");
        return 1;
    }
    // One target serves both directions, WriteRange here and Parse below, so the markup is read
    // back into the same control with the same holder.
    vuz::Target target;
    target.edit = edit;
    target.holder = holder;
    target.canPasteImage = true;

    const LARGE_INTEGER w0 = Now();
    const std::string markup = vuz::WriteRange(target, 0, length, CP_UTF8, vuz::PictureMode::File);
    // Ends the markup's time and starts that of the RTF.
    const LARGE_INTEGER w1 = Now();
    std::string rtf;
    EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&rtf), 0, &StreamOut};
    SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&out));
    const LARGE_INTEGER w2 = Now();

    // Emptied before the clock starts, so removing the old content is not part of the read. The
    // markup and the RTF are already held in strings.
    SetWindowTextW(edit, L"");
    const LARGE_INTEGER r0 = Now();
    vuz::Parse(target, CP_UTF8, markup);
    const LARGE_INTEGER r1 = Now();
    // Length and object count have to be read now, since the text is cleared again for the RTF.
    const LONG readLength = GetWindowTextLengthW(edit);
    const long markupObjects = ObjectCount(edit);
    SetWindowTextW(edit, L"");
    InCursor cursor{&rtf, 0};
    EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&cursor), 0, &StreamIn};
    const LARGE_INTEGER r2 = Now();
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in));
    const LARGE_INTEGER r3 = Now();
    const long rtfObjects = ObjectCount(edit);

    // Where the markup read's time goes: the emoticon controls alone,
    // inserted one by one into an empty text.
    SetWindowTextW(edit, L"");
    const LARGE_INTEGER e0 = Now();
    // Repeats as often as the markup read gave objects back, not as often as the command line
    // asked, so the time can be set against readMarkup.
    for (long i = 0; i < markupObjects; ++i) richedit::InsertEmoticon(edit, L"/e", L"e.gif", -1, L"e");
    const LARGE_INTEGER e1 = Now();

    const double writeMarkup = Ms(w0, w1), writeRtf = Ms(w1, w2);
    const double readMarkup = Ms(r0, r1), readRtf = Ms(r2, r3);
    std::printf("content: %ld characters (%d emoticons); markup %u bytes, RTF %u bytes\n", static_cast<long>(length),
                emoticons, static_cast<unsigned>(markup.size()), static_cast<unsigned>(rtf.size()));
    std::printf("write: markup %.1f ms, RTF stream-out %.1f ms, ratio %.2f\n", writeMarkup, writeRtf,
                writeRtf > 0 ? writeMarkup / writeRtf : 0.0);
    std::printf("read:  markup %.1f ms (%ld characters, %ld objects back), RTF stream-in %.1f ms (%ld objects back), "
                "ratio %.2f\n",
                readMarkup, static_cast<long>(readLength), markupObjects, readRtf, rtfObjects,
                readRtf > 0 ? readMarkup / readRtf : 0.0);
    std::printf("       of the markup read, inserting the %ld emoticon controls alone takes %.1f ms\n", markupObjects,
                Ms(e0, e1));
    // Released by hand because the CComPtr would otherwise do so only at the end of main, after
    // OleUninitialize.
    holder.Release();
    DestroyWindow(top);
    OleUninitialize();
    return 0;
}
