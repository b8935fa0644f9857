// The skin manager over a theme folder, the skin reset, theme paths and
// renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "skin_test_support.h"
#include "test_components.h"

namespace {

using skintest::DefaultTheme;
using skintest::Dib;
using skintest::TempTheme;

// Exercises skins loaded from theme folders: typed values, image files, reset order, colour
// tinting, path resolution and the renders a skin defines. A typical test takes the default theme
// or writes a skin.ini and PNG files into a TempTheme, applies the folder with UIApplySkin, then
// reads back through CUISkinHelper, SysGetUIComponent or painted pixels. The applied skin is
// shared by the whole process, so a result depends on the last UIApplySkin or UISetSkinManager
// call. Probe components report their resets through one shared log, which has to be cleared
// before the step being measured.
class VuruzoSkinTheme : public skintest::SkinTest {};

// The reset order: every probe appends its ID when it is reset.
std::vector<std::wstring>& ResetLog() {
    // Built on first use and shared by every probe, so entries outlive the probes and the test
    // that caused them until someone clears the log.
    static std::vector<std::wstring> log;
    return log;
}

// The ID given here is also the log entry, so it must be unique within a test for the order to be
// readable.
class ResetProbe : public CUIComponent {
public:
    explicit ResetProbe(const wchar_t* id) {
        UISetID(id);
        InternalSetClass(L"ResetProbe");
    }
    HRESULT OnResetSkin() override {
        const wchar_t* id = nullptr;
        UIGetID(&id);
        // The text is copied into the log, so the entry stays valid after the probe is gone. The
        // constructor has set an ID, which matters because a std::wstring must not be built from a
        // null pointer.
        ResetLog().push_back(id);
        // The entry is written before the failure is returned, so a failing probe still shows its
        // place in the order.
        return failReset ? E_FAIL : S_OK;
    }
    bool failReset = false;
};

// The caller owns the reference taken here and must Release it. It keeps the pointer usable even
// after the tree holding the probe has been destroyed.
ResetProbe* NewProbe(const wchar_t* id) {
    auto* p = new ResetProbe(id);
    p->AddRef();
    return p;
}

// Searching with rfind from position 0 can only match at the start, which makes it a prefix test:
// "probe.a" passes, while an ID such as "item" is left out.
std::vector<std::wstring> ProbeResets() {
    std::vector<std::wstring> out;
    for (const std::wstring& id : ResetLog())
        if (id.rfind(L"probe.", 0) == 0) out.push_back(id);
    return out;
}

// Meant to live on the stack: AddRef and Release return fixed numbers and never delete the object.
// The sink must therefore be unregistered before it goes out of scope.
class CountingSink : public IUIColorizeSink {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t*, void** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }
    // The first call tries a reset from inside the notification and keeps the result for the test
    // to check. Trying it only once also bounds the recursion if a nested reset were ever let
    // through and notified the sink again.
    HRESULT STDMETHODCALLTYPE OnColorize() override {
        // A reset may not be started from within one.
        if (++calls == 1) nestedReset = UIResetSkin();
        return S_OK;
    }
    int calls = 0;
    // Starts as S_OK, which differs from the expected E_UNEXPECTED, so a sink that is never called
    // cannot pass the check.
    HRESULT nestedReset = S_OK;
};

TEST_F(VuruzoSkinTheme, DefaultThemeFillsTypedValuesAndKeepsDestinationsOnMissingKeys) {
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    ISkinManager* skin = CUIHelper::GetSkinManager();
    ASSERT_NE(skin, nullptr);
    VARIANT scratch;
    VariantInit(&scratch);

    _bstr_t arrow(L"unchanged");
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenuitem", L"SubMenuArrow", scratch, arrow), S_OK);
    EXPECT_EQ(arrow, _bstr_t(L"common\\menu_arrow.png"));
    unsigned long colour = 0;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmainmenuitem", L"HighlightColor", scratch, colour), S_OK);
    // A COLORREF keeps red in the low byte, so this is 0x00F8E0CC. Comparing through RGB catches a
    // reader that swaps red and blue.
    EXPECT_EQ(colour, static_cast<unsigned long>(RGB(0xCC, 0xE0, 0xF8)));
    int height = 0;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenuitem", L"Height", scratch, height), S_OK);
    EXPECT_EQ(height, 24);
    VARIANT raw;
    VariantInit(&raw);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"simplescrollmenu", L"ItemHeight", &raw), S_OK);
    ASSERT_EQ(V_VT(&raw), VT_BSTR);  // class values are raw text
    EXPECT_STREQ(V_BSTR(&raw), L"22");
    // Frees the string and sets the variant back to VT_EMPTY, so the failed raw read further down
    // starts from an empty variant.
    VariantClear(&raw);

    // Missing keys and classes leave every destination as it was.
    _bstr_t s(L"keep");
    unsigned long u = 43;
    int n = 42;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenuitem", L"NoSuchKey", scratch, s), E_FAIL);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenuitem", L"NoSuchKey", scratch, u), E_FAIL);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"NoSuchClass", L"Height", scratch, n), E_FAIL);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenuitem", L"NoSuchKey", &raw), E_FAIL);
    EXPECT_EQ(V_VT(&raw), VT_EMPTY);
    EXPECT_EQ(s, _bstr_t(L"keep"));
    EXPECT_EQ(u, 43u);
    EXPECT_EQ(n, 42);
}

TEST_F(VuruzoSkinTheme, DefaultThemeSizesEveryMenuClass) {
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    ISkinManager* skin = CUIHelper::GetSkinManager();
    struct Key {
        const wchar_t* cls;
        const wchar_t* key;
    };
    // A zero here means menus of no size or a division by zero.
    const Key keys[] = {{L"coolmenu", L"Width"},          {L"coolmenuitem", L"Height"},
                        {L"coolmainmenuitem", L"Height"},  {L"simplescrollmenu", L"Width"},
                        {L"simplescrollmenu", L"ItemHeight"}, {L"simplescrollmenuex", L"Width"},
                        {L"simplescrollmenuex", L"ItemHeight"}, {L"SuperTabCtrl", L"CloseButtonRight"}};
    VARIANT scratch;
    VariantInit(&scratch);
    for (const Key& k : keys) {
        // Reset for each key, so a key that cannot be read fails both checks instead of passing
        // with the previous key's number.
        int value = 0;
        EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, k.cls, k.key, scratch, value), S_OK) << k.cls << L"." << k.key;
        EXPECT_GT(value, 0) << k.cls << L"." << k.key;
    }
}

TEST_F(VuruzoSkinTheme, DefaultThemeHasEveryImageItNamesAndTheComponentsUse) {
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    // Fixed paths of the components, with the frame counts they draw.
    struct Image {
        const wchar_t* path;
        int frames;
    };
    const Image fixed[] = {{L"common\\edit_bkgnd.png", 3},        {L"common\\edit_dropdown.png", 5},
                           {L"common\\searchinput_bkgnd.png", 3}, {L"common\\listviewheader.png", 2},
                           {L"common\\Splitter.png", 1},          {L"common\\ListViewHeaderArrow.png", 2},
                           {L"common\\folder.png", 1},            {L"common\\folder_expand.png", 1},
                           {L"common\\LinkList_UpArrow.png", 2},  {L"common\\LinkList_DownArrow.png", 2},
                           {L"common\\transmenu_bkgnd.png", 1},   {L"mainframe\\mainmenubk.png", 1},
                           {L"contactlist\\portrait_frame_small.png", 1}, {L"common\\listview_checkbox.png", 2}};
    for (const Image& i : fixed) {
        CSmartImage image;
        EXPECT_EQ(image.SetImage(i.path), S_OK) << i.path;
        // Ends the test when the image is missing, because the lines below dereference GetImage().
        ASSERT_TRUE(image.HasImage()) << i.path;
        image.m_nFrameCount = i.frames;
        const SIZE one = image.GetSingleImageSize();
        // Frames lie side by side, so the frame width times the count must give back the full
        // width. A 50 px strip cut into 3 frames of 16 px would give 48 and fail.
        EXPECT_EQ(one.cx * i.frames, static_cast<LONG>(image.GetImage()->GetWidth())) << i.path;
        EXPECT_GT(one.cy, 0) << i.path;
    }
    // The nine-cell source margins of the main menu fit its background.
    CSmartImage menu(L"mainframe\\mainmenubk.png");
    // The left and right margins take 50 px together. The strict comparison demands at least one
    // more column, so there is a centre left to stretch.
    EXPECT_GT(menu.GetImage()->GetWidth(), 20u + 30u);
    EXPECT_GT(menu.GetImage()->GetHeight(), 30u + 30u);

    // Every image path among the class values loads.
    const std::wstring ini = DefaultTheme() + L"\\skin.ini";
    wchar_t sections[8192];
    const DWORD n = GetPrivateProfileSectionNamesW(sections, 8192, ini.c_str());
    ASSERT_GT(n, 0u);
    int paths = 0;
    // The API returns names one after another, each ended by a null, with an empty name closing
    // the list. For "a", "bc" the pointer moves by 2, then by 3, and lands on that closing null.
    for (const wchar_t* name = sections; *name; name += wcslen(name) + 1) {
        wchar_t lines[8192];
        // Fills the buffer with "key=value" lines in the same null-separated form. A section
        // without keys gives an empty list, so the inner loop is skipped.
        GetPrivateProfileSectionW(name, lines, 8192, ini.c_str());
        for (const wchar_t* line = lines; *line; line += wcslen(line) + 1) {
            // Takes everything after the first equals sign. A line without one yields an empty
            // string, which the length test below drops.
            std::wstring value = wcschr(line, L'=') ? wcschr(line, L'=') + 1 : L"";
            // Cuts a render definition down to its path. In "image:img/framed.png|3,3,3,3" the bar
            // is at index 20, so 20 - 6 = 14 characters remain. With no bar, npos - 6 is still a
            // huge count and substr simply runs to the end.
            if (value.rfind(L"image:", 0) == 0) value = value.substr(6, value.find(L'|') - 6);
            // The length is tested first because size() - 4 would wrap around for shorter values
            // and make compare throw. The match is case-sensitive.
            if (value.size() < 4 || value.compare(value.size() - 4, 4, L".png") != 0) continue;
            CResImageObject* image = CResImageObject::_CreateInstance();
            EXPECT_EQ(image->SetImage(value.c_str(), false, false), S_OK) << name << L": " << line;
            EXPECT_NE(image->GetImage(), nullptr) << line;
            image->Release();
            ++paths;
        }
    }
    // The image checks run only for paths that were found, so without this lower bound a scan that
    // finds nothing would pass.
    EXPECT_GE(paths, 20);
}

TEST_F(VuruzoSkinTheme, ApplyLoadsEveryClassSkinAndResetsLiveComponentsInPreOrder) {
    TempTheme theme;
    // 0x78 is 120, so the width check below also proves that hexadecimal text from the file is
    // understood.
    theme.WriteIni(L"[coolmenu]\nWidth=0x78\n[ListBoxComponent]\nWidth=33\n");
    vuzt::TestDescriptor<vuzt::TestWindowComponent> menu(L"coolmenu"), list(L"ListBoxComponent");
    CRumtimeUIComponentMap map;
    map.Add(L"coolmenu", &menu);
    map.Add(L"ListBoxComponent", &list);
    testsupport::TestFactory factory(&map);
    testsupport::TestPlugin plugin(&factory);
    ASSERT_EQ(UIRegisterPlugin(&plugin), S_OK);
    // Registering the plug-in may itself have loaded a class skin, so the check below counts from
    // this value instead of from zero.
    const int menuCalls = menu.skinCalls;

    // Two trees: a -> (b -> d), c; and e alone.
    ResetProbe* a = NewProbe(L"probe.a");
    ResetProbe* b = NewProbe(L"probe.b");
    ResetProbe* c = NewProbe(L"probe.c");
    ResetProbe* d = NewProbe(L"probe.d");
    ResetProbe* e = NewProbe(L"probe.e");
    a->AddChildComponent(b);
    a->AddChildComponent(c);
    b->AddChildComponent(d);
    ResetLog().clear();

    ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    // coolmenu was added to the map first but is loaded second. That fits a case-sensitive order,
    // where 'L' (0x4C) comes before 'c' (0x63).
    EXPECT_EQ(factory.skinLoads, (std::vector<std::wstring>{L"ListBoxComponent", L"coolmenu"}));
    EXPECT_EQ(menu.skinCalls, menuCalls + 1);
    EXPECT_EQ(menu.skinWidth, 120);
    EXPECT_EQ(list.skinWidth, 33);
    // d stands before c because a child's whole subtree is reset before its next sibling. The
    // separate root e, created last, comes last.
    EXPECT_EQ(ProbeResets(), (std::vector<std::wstring>{L"probe.a", L"probe.b", L"probe.d", L"probe.c", L"probe.e"}));

    // UIResetSkin runs the same steps with the current skin; a component
    // whose reset fails does not stop the others.
    b->failReset = true;
    factory.skinLoads.clear();
    ResetLog().clear();
    EXPECT_EQ(UIResetSkin(), S_OK);
    EXPECT_EQ(factory.skinLoads.size(), 2u);
    // The order is unchanged although b fails: neither its child d nor its sibling c is skipped.
    EXPECT_EQ(ProbeResets(), (std::vector<std::wstring>{L"probe.a", L"probe.b", L"probe.d", L"probe.c", L"probe.e"}));
    b->failReset = false;

    // A folder without a skin file fails and keeps the applied skin.
    TempTheme empty;
    ResetLog().clear();
    ISkinManager* before = CUIHelper::GetSkinManager();
    EXPECT_EQ(UIApplySkin(empty.Folder().c_str()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CUIHelper::GetSkinManager(), before);
    // The failure has to be found before any component is touched, otherwise components would have
    // been reset for a skin that was never applied.
    EXPECT_TRUE(ProbeResets().empty());

    // NULL removes the skin and resets once more.
    EXPECT_EQ(UIApplySkin(nullptr), S_OK);
    EXPECT_EQ(CUIHelper::GetSkinManager(), nullptr);
    // The log was cleared before the failed apply and stayed empty, so these five entries all come
    // from removing the skin.
    EXPECT_EQ(ProbeResets().size(), 5u);

    a->DestroyComponent();
    // Gives back the reference each NewProbe call took; destroying the tree does not replace this.
    for (ResetProbe* p : {a, b, c, d, e}) p->Release();
    // The plug-in, its factory, the map and the descriptors are locals linked by pointers, so the
    // plug-in has to be unloaded before they go out of scope.
    EXPECT_EQ(UIUnloadPlugin(&plugin), S_OK);
}

TEST_F(VuruzoSkinTheme, ColorizeSinksHearSkinChangesAndTintChangesOnly) {
    TempTheme theme;
    theme.WriteIni(L"[x]\ny=1\n");
    CountingSink sink;
    ASSERT_EQ(UIRegisterColorizeSink(&sink), S_OK);
    // A second registration is answered with S_FALSE and adds no second entry: the apply below
    // still raises the count by one only.
    EXPECT_EQ(UIRegisterColorizeSink(&sink), S_FALSE);

    EXPECT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.nestedReset, E_UNEXPECTED);
    EXPECT_EQ(UISetColorizeTint(RGB(200, 40, 40)), S_OK);
    EXPECT_EQ(sink.calls, 2);
    // Setting the tint already in force counts as no change, so the sink is not called and the
    // count stays at 2.
    EXPECT_EQ(UISetColorizeTint(RGB(200, 40, 40)), S_FALSE);
    EXPECT_EQ(sink.calls, 2);

    // The tint keeps a colour's lightness and takes its hue from the tint.
    const COLORREF grey = RGB(128, 128, 128);
    const COLORREF tinted = UIColorize(grey);
    EXPECT_NE(tinted, grey);
    EXPECT_GT(GetRValue(tinted), GetGValue(tinted));
    // Lightness is the mean of the largest and smallest channel, which for the grey is (128 + 128)
    // / 2 = 128. The tolerance of 2 leaves room for rounding to whole channel values.
    EXPECT_NEAR((std::max({GetRValue(tinted), GetGValue(tinted), GetBValue(tinted)}) +
                 std::min({GetRValue(tinted), GetGValue(tinted), GetBValue(tinted)})) / 2.0,
                128, 2);
    // CLR_NONE means "no colour" and has to pass through unchanged even while a tint is set.
    EXPECT_EQ(UIColorize(CLR_NONE), CLR_NONE);

    EXPECT_EQ(UIUnregisterColorizeSink(&sink), S_OK);
    // Comes after the sink is unregistered, so the count proves that a removed sink hears nothing.
    // It also takes the tint away again, so that it does not reach later tests.
    EXPECT_EQ(UISetColorizeTint(CLR_NONE), S_OK);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_EQ(UIColorize(grey), grey);
    EXPECT_EQ(UIUnregisterColorizeSink(&sink), S_FALSE);
}

TEST_F(VuruzoSkinTheme, ThemePathsFollowOneRule) {
    TempTheme theme;
    theme.WriteIni(L"[x]\ny=1\n");
    // The expected paths are appended straight to this folder, so it must end in a backslash, as t
    // does below.
    const std::wstring exe = skintest::ExeFolder();
    struct Case {
        const wchar_t* in;
        std::wstring themed;    // with the theme applied
        std::wstring unthemed;  // without a skin
    };
    const std::wstring t = theme.Folder() + L"\\";
    // Relative paths are joined to the theme folder or, without a skin, to the program's folder.
    // Drive, share and rooted paths keep their location, and forward slashes become backslashes in
    // both kinds. A ".." is joined but not resolved, and an empty path stays empty instead of
    // becoming the folder.
    const Case cases[] = {
        {L"common\\edit_bkgnd.png", t + L"common\\edit_bkgnd.png", exe + L"common\\edit_bkgnd.png"},
        {L"common/edit/x.png", t + L"common\\edit\\x.png", exe + L"common\\edit\\x.png"},
        {L"C:\\abs\\x.png", L"C:\\abs\\x.png", L"C:\\abs\\x.png"},
        {L"c:/abs/x.png", L"c:\\abs\\x.png", L"c:\\abs\\x.png"},
        {L"\\\\server\\share\\x.png", L"\\\\server\\share\\x.png", L"\\\\server\\share\\x.png"},
        {L"\\rooted.png", L"\\rooted.png", L"\\rooted.png"},
        {L"..\\up.png", t + L"..\\up.png", exe + L"..\\up.png"},
        {L"", L"", L""},
    };
    // The pass without a skin has to run first, because the theme applied in the second pass stays
    // in place for the checks after the loop.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
        }
        for (const Case& c : cases) {
            const std::wstring& want = pass == 1 ? c.themed : c.unthemed;
            EXPECT_EQ(std::wstring(MakeAbsoluteThemePath(c.in).GetString()), want) << c.in;
            BSTR b = nullptr;
            EXPECT_EQ(MakeAbsoluteThemePathB(c.in, &b), S_OK);
            // A null BSTR counts as an empty string, so either form satisfies the empty-path case.
            // SysFreeString accepts null too.
            EXPECT_EQ(std::wstring(b ? b : L""), want) << c.in;
            SysFreeString(b);
        }
    }
    EXPECT_EQ(std::wstring(UIGetThemeFolder().GetString()), theme.Folder());
    EXPECT_EQ(std::wstring(MakeAbsoluteThemePath(nullptr).GetString()), L"");
    EXPECT_EQ(MakeAbsoluteThemePathB(L"x", nullptr), STG_E_INVALIDPARAMETER);

    // A trailing backslash of the folder itself is dropped.
    ASSERT_EQ(UIApplySkin((theme.Folder() + L"\\").c_str()), S_OK);
    EXPECT_EQ(std::wstring(UIGetThemeFolder().GetString()), theme.Folder());
}

TEST_F(VuruzoSkinTheme, SkinHelperAnswersPathValuesOfItsClass) {
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    // Probes are reference-counted, so the deleter calls Release instead of delete. It also runs
    // when a failed ASSERT leaves the test early.
    std::unique_ptr<ResetProbe, void (*)(ResetProbe*)> item(NewProbe(L"item"), [](ResetProbe* p) { p->Release(); });
    // Replaces the class set by the probe's constructor, so lookups go to the coolmenuitem
    // section.
    item->InternalSetClass(L"coolmenuitem");

    CUISkinHelper byComponent(static_cast<IUIProperty*>(item.get()), nullptr);
    EXPECT_STREQ(byComponent.GetSkinClass(), L"coolmenuitem");
    BSTR value = nullptr;
    // With kPathValue the text is turned into a full path under the theme folder; with 0, below,
    // it comes back as written in the skin.
    EXPECT_EQ(byComponent.GetPathValue(L"CheckImage", CUISkinHelper::kPathValue, &value), S_OK);
    EXPECT_EQ(std::wstring(value), DefaultTheme() + L"\\common\\menu_check.png");
    SysFreeString(value);
    EXPECT_EQ(byComponent.GetPathValue(L"CheckImage", 0, &value), S_OK);
    EXPECT_STREQ(value, L"common\\menu_check.png");
    SysFreeString(value);
    // An invalid non-null pointer shows that a failed call really sets the output to null. It must
    // never be freed or read.
    value = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(byComponent.GetPathValue(L"Nothing", CUISkinHelper::kPathValue, &value), E_FAIL);
    EXPECT_EQ(value, nullptr);

    // There is no window to ask, so the class name passed in decides the section alone.
    CUISkinHelper byWindow(static_cast<HWND>(nullptr), L"simplescrollmenu");
    EXPECT_EQ(byWindow.GetPathValue(L"ItemHeight", 0, &value), S_OK);
    EXPECT_STREQ(value, L"22");
    SysFreeString(value);

    // The effective integer of a component falls back to its class value.
    EXPECT_EQ(item->GetIntegerValue(static_cast<long>(0x80000000UL), L"Height", 0), 24);
    // 0x80000000 marks an integer as unset, and only then is the skin asked. An explicit 5 wins
    // over the class value 24, and the last argument is used when the skin has no such key.
    EXPECT_EQ(item->GetIntegerValue(5, L"Height", 0), 5);
    EXPECT_EQ(item->GetIntegerValue(static_cast<long>(0x80000000UL), L"Nothing", 9), 9);

    UISetSkinManager(nullptr);
    // The same call succeeded above, so the helper looks up the current manager on each call and
    // does not keep the old one.
    EXPECT_EQ(byWindow.GetPathValue(L"ItemHeight", 0, &value), E_POINTER);
}

TEST_F(VuruzoSkinTheme, ComponentValuesComeFromTheSkinClassFirst) {
    TempTheme theme;
    theme.WritePng(L"own.png", 3, 3, [](int, int) { return 0xFF112233u; });
    // Only own.png exists in the folder. An Icon taken from coolmenuitem instead of SkinX would
    // name a file that cannot be loaded.
    theme.WriteIni(L"[SkinX]\nHeight=31\nIcon=own.png\n[coolmenuitem]\nHeight=24\nImageLeft=6\nIcon=nothing.png\n");
    ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    struct WindowProbe : CWindowComponentBase {};
    struct WindowlessProbe : CNoneWindowComponentBase {};
    WindowProbe* w = new WindowProbe();
    WindowlessProbe* n = new WindowlessProbe();
    w->AddRef();
    n->AddRef();
    w->InternalSetClass(L"coolmenuitem");
    n->InternalSetClass(L"coolmenuitem");
    const long unset = static_cast<long>(0x80000000UL);
    EXPECT_EQ(w->GetIntegerValue(unset, L"Height", 0), 24);  // no skin class: the registered class
    w->m_strSkinClass = L"SkinX";
    n->m_strSkinClass = L"SkinX";
    // Both kinds are reached through the common base pointer, so the skin class set on the derived
    // object has to be found from there.
    for (CUIComponent* c : {static_cast<CUIComponent*>(w), static_cast<CUIComponent*>(n)}) {
        EXPECT_EQ(c->GetIntegerValue(unset, L"Height", 0), 31);
        EXPECT_EQ(c->GetIntegerValue(unset, L"ImageLeft", 0), 6);  // missing there: the registered class
        CResImageHolder holder{CResImageObject::_CreateInstance(), FALSE};
        EXPECT_NE(c->GetImagePtr(holder, L"Icon"), nullptr);
        EXPECT_STREQ(holder.p->GetImageFile(), L"own.png");
        holder.p->Release();
    }
    w->Release();
    n->Release();
}

TEST_F(VuruzoSkinTheme, RendersPaintWhatTheSkinDefines) {
    TempTheme theme;
    theme.WriteSolidPng(L"img\\hot.png", 12, 12, 0xFF20A040);
    // A 3 px navy border around a 6 x 6 yellow centre: x and y from 3 to 8 are yellow. The fourth
    // byte of each value is the opaque alpha.
    theme.WritePng(L"img\\framed.png", 12, 12, [](int x, int y) {
        return (x < 3 || y < 3 || x >= 9 || y >= 9) ? 0xFF000080u : 0xFFFFFF00u;
    });
    // The first three definitions are valid. ID_BROKEN has a margin that is not a number and
    // ID_ODD has an unknown kind, so both must yield no render.
    theme.WriteIni(
        L"[Render:coolmenuitem]\n"
        L"ID_HOT=image:img\\hot.png\n"
        L"ID_FRAMED=image:img/framed.png|3,3,3,3\n"
        L"ID_FILL=color:#102030\n"
        L"ID_BROKEN=image:img\\framed.png|3,x\n"
        L"ID_ODD=gradient:1\n");
    ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);

    IUIComponent* hot = _UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", L"ID_HOT");
    ASSERT_NE(hot, nullptr);
    IUIComponent* again = _UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", L"ID_HOT");
    EXPECT_EQ(again, hot);  // made once per skin
    // Each lookup hands out its own reference even though the object is the same, so both have to
    // be released.
    again->Release();
    BSTR cls = nullptr;
    hot->UIGetClassName(&cls);
    EXPECT_STREQ(cls, L"ImageRender");
    SysFreeString(cls);

    IUIRender* render = nullptr;
    ASSERT_EQ(hot->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render)), S_OK);
    Dib dib(64, 32, RGB(255, 255, 255));
    // Columns 4 to 27 are covered. The probe at x = 16 lies inside, while x = 2 and x = 30 show
    // that nothing is painted beside the rectangle.
    const RECT r{4, 4, 28, 20};
    EXPECT_EQ(render->Draw(dib.dc(), 0, 0, &r, 0), S_OK);
    EXPECT_EQ(dib.At(16, 12), RGB(0x20, 0xA0, 0x40));
    EXPECT_EQ(dib.At(2, 12), RGB(255, 255, 255));
    EXPECT_EQ(dib.At(30, 12), RGB(255, 255, 255));
    render->Release();
    hot->Release();

    // Nine-cell: a 24 x 24 box keeps 3-px navy borders around a yellow centre.
    IUIComponent* framed = _UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", L"ID_FRAMED");
    ASSERT_NE(framed, nullptr);
    framed->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render));
    // Relative to the box corner, the probes below are at (1,1), (2,22), (12,12) and (22,12). With
    // 3 px borders, offsets 21 to 23 belong to the bottom or right edge, and (12,12) is in the
    // centre.
    const RECT box{32, 2, 56, 26};
    render->Draw(dib.dc(), 0, 0, &box, 0);
    EXPECT_EQ(dib.At(33, 3), RGB(0, 0, 0x80));
    EXPECT_EQ(dib.At(34, 24), RGB(0, 0, 0x80));
    EXPECT_EQ(dib.At(44, 14), RGB(0xFF, 0xFF, 0));
    EXPECT_EQ(dib.At(54, 14), RGB(0, 0, 0x80));
    render->Release();
    framed->Release();

    IUIComponent* fill = _UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", L"ID_FILL");
    ASSERT_NE(fill, nullptr);
    fill->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render));
    const RECT strip{0, 28, 64, 32};
    render->Draw(dib.dc(), 0, 0, &strip, 0);
    EXPECT_EQ(dib.At(10, 30), RGB(0x10, 0x20, 0x30));
    render->Release();
    fill->Release();

    for (const wchar_t* id : {L"ID_BROKEN", L"ID_ODD", L"ID_MISSING"})
        EXPECT_EQ(_UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", id), nullptr) << id;
    EXPECT_EQ(_UI_Utils::SysGetUIComponent(nullptr, 0, L"OtherClass", L"ID_HOT"), nullptr);
    UISetSkinManager(nullptr);
    EXPECT_EQ(_UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", L"ID_HOT"), nullptr);
}

TEST_F(VuruzoSkinTheme, DefaultThemeMenuRendersAreLight) {
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    for (const wchar_t* cls : {L"coolmenuitem", L"coolmainmenuitem", L"CoolScrollMenuItem"}) {
        for (const wchar_t* id : {L"ID_HOT_BACKGROUND_IMAGE_RENDER", L"ID_PUSHED_BACKGROUND_IMAGE_RENDER"}) {
            IUIComponent* c = _UI_Utils::SysGetUIComponent(nullptr, 0, cls, id);
            ASSERT_NE(c, nullptr) << cls << L" " << id;
            IUIRender* render = nullptr;
            ASSERT_EQ(c->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render)), S_OK);
            // Starts black, so a render that paints nothing gives a sum of 0 and fails the
            // brightness check.
            Dib dib(120, 24, RGB(0, 0, 0));
            const RECT r{0, 0, 120, 24};
            render->Draw(dib.dc(), 0, 0, &r, 0);
            // Dark text stays legible on the centre of the row.
            const COLORREF mid = dib.At(60, 12);
            // The three channels must average more than 180, a sum above 540. A light blue of
            // 0xCC, 0xE0, 0xF8 sums to 676 and passes.
            EXPECT_GT(GetRValue(mid) + GetGValue(mid) + GetBValue(mid), 3 * 180) << skintest::Hex(mid);
            render->Release();
            c->Release();
        }
    }
}

TEST_F(VuruzoSkinTheme, MemorySkinKeepsWorkingAndItsRendersToo) {
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    const _variant_t def(L"color:#FF0000");
    // Stands for a line "ID=color:#FF0000" in a [Render:cls] section; the render lookup needs no
    // file behind it.
    ASSERT_EQ(skin->SetClassValue(L"Render:cls", L"ID", &def), S_OK);
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    IUIComponent* r1 = _UI_Utils::SysGetUIComponent(nullptr, 0, L"cls", L"ID");
    ASSERT_NE(r1, nullptr);
    // Redefining the render replaces it.
    const _variant_t def2(L"color:#00FF00");
    ASSERT_EQ(skin->SetClassValue(L"Render:cls", L"ID", &def2), S_OK);
    IUIComponent* r2 = _UI_Utils::SysGetUIComponent(nullptr, 0, L"cls", L"ID");
    ASSERT_NE(r2, nullptr);
    // r1 is still referenced here, so its address cannot have been reused, and different pointers
    // prove that a new render was made.
    EXPECT_NE(r1, r2);
    IUIRender* render = nullptr;
    r2->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render));
    Dib dib(4, 4, RGB(0, 0, 0));
    const RECT all{0, 0, 4, 4};
    render->Draw(dib.dc(), 0, 0, &all, 0);
    EXPECT_EQ(dib.At(1, 1), RGB(0, 255, 0));
    render->Release();
    r1->Release();
    r2->Release();
    BSTR folder = nullptr;
    EXPECT_EQ(skin->GetThemeFolder(&folder), S_OK);
    // A skin held in memory has no folder and answers with an empty string. A null pointer would
    // fail this comparison.
    EXPECT_STREQ(folder, L"");
    SysFreeString(folder);
    UISetSkinManager(nullptr);
    skin->Release();
}

}  // namespace
