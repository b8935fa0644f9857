// The rich edit's view: text in its own markup with an animated emoticon.
#include "views.h"

#include <string>

namespace gallery {
namespace {

// A rich edit shows nothing until it has text: a bold line, a coloured line
// and a plain one put in as the rich edit's own markup (462), with the
// theme's animated picture inserted as an emoticon (461) in the last line.
void FillRichEdit(IUIComponent* edit, const std::wstring& themeFolder) {
    const auto markup = [edit](const wchar_t* text) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"CodePage", _variant_t(static_cast<unsigned long>(CP_UTF8)));
        Put(bag, L"Text", text);
        edit->Execute(462, bag);
    };
    // Colours are COLORREFs (0x00BBGGRR).
    markup(L"\\FTahoma\\S10\\B\\TBold: the first line\r"
           L"\\B\\C0xb05010\\TA coloured second line\r"
           L"\\C0\\TPlain text, an emoticon ");
    const BagPtr picture = NewBag();
    if (!picture) return;
    Put(picture, L"IsSys", _variant_t(true));
    Put(picture, L"Key", L"/wait");
    Put(picture, L"Desc", L"waiting");
    Put(picture, L"File", (themeFolder + L"\\common\\loading.gif").c_str());
    edit->Execute(461, picture);
    markup(L"\\T and more text.");
}

}  // namespace

std::vector<ClassView> RichEditViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"RichEditComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) { Put(bag, L"MultiLine", _variant_t(true)); };
    views.back().fill = FillRichEdit;
    views.back().paintsOnlyOnScreen = true;
    return views;
}

}  // namespace gallery
