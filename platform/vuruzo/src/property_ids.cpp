// The framework-wide table of property IDs and their names, and the small
// value tables of the components.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/property_map.h"

namespace {

// One row of the table below. The name points at a string literal and the table is a constant
// array, so pointers to rows and to their names stay valid for as long as this module is loaded,
// and the name index can hold plain pointers instead of copies.
struct PropertyName {
    long id;
    const wchar_t* name;
};

// Sorted by ID. Image groups are seven consecutive IDs: N the image path
// (<G>), N+4 its frame count (<G>Frames), the others its drawing settings
// (<G>Param<k>, k = ID - N). 1001 to 1003 are the framework's own.
constexpr PropertyName kProperties[] = {
    {6, L"Action"}, {9, L"AlignLeft"}, {10, L"AlignMask"}, {11, L"AlignRight"}, {12, L"AlignTop"},
    {13, L"AllowSelectNone"}, {18, L"ArrowKeys"}, {20, L"AutoArrange"}, {21, L"AutoBuddy"},
    {24, L"AutoHScroll"}, {25, L"AutoHideChildren"}, {26, L"AutoHideCloseBox"}, {27, L"ShowDraggingPrev"},
    {28, L"AutoItemWidth"}, {30, L"AutoSize"}, {32, L"AutoVScroll"}, {33, L"AutoWidth"}, {34, L"AutoHeight"},
    {35, L"EditBkColor"}, {37, L"BackgroundImage"}, {39, L"ButtonText"}, {44, L"BarImage"}, {46, L"BkColor"},
    {47, L"BkImage"}, {50, L"BorderLineColor"}, {51, L"BorderLineType"}, {55, L"Bottom"}, {61, L"ButtonIcon"},
    {62, L"ButtonImageAlignX"}, {63, L"ButtonImageAlignY"}, {64, L"ButtonInterval"}, {66, L"ButtonPlace"},
    {67, L"ButtonTop"}, {69, L"CanPasteImage"}, {71, L"Caption"}, {72, L"CenterAlign"}, {74, L"CenterImage"},
    {76, L"Check"}, {77, L"CheckBox"}, {78, L"CheckBoxImage"}, {80, L"CheckStateImage"}, {81, L"CheckBoxes"},
    {82, L"CheckImage"}, {84, L"ChildPage"}, {85, L"ChildPage2"}, {96, L"CloseButtonIcon"},
    {97, L"CloseButtonRight"}, {99, L"Color"}, {101, L"ColumnWidth"}, {104, L"Converse"}, {108, L"DampX"},
    {109, L"DampY"}, {116, L"DefaultText"}, {119, L"DisableDragDrop"}, {122, L"DisableNoScroll"},
    {125, L"DownRightDisableImage"}, {126, L"DownRightDownImage"}, {127, L"DownRightHotImage"},
    {128, L"DownRightUnDownImage"}, {129, L"DragFlagColor"}, {134, L"Prop134"}, {140, L"EditLabel"},
    {141, L"EditLable"}, {143, L"Prop143"}, {145, L"Enable"}, {146, L"EnableDrag"},
    {150, L"EnableHighlightTextColor"}, {153, L"EnableVUZ"}, {155, L"EnableShake"}, {156, L"EnableSound"},
    {158, L"EvenMoreText"}, {171, L"FileName"}, {182, L"PopupAtCursor"}, {196, L"Frequency"},
    {197, L"FullRowSelect"}, {201, L"GridLines"}, {204, L"GroupHeight"}, {205, L"HasIcon"},
    {206, L"GroupMargin"}, {208, L"HasButton"}, {209, L"HasCloseBox"}, {210, L"HasLine"}, {211, L"HasStrings"},
    {212, L"HasToolTip"}, {213, L"HeaderEdgeRenderID"}, {214, L"HeaderItemBackgroundRenderID"},
    {215, L"Height"}, {219, L"HighRange"}, {220, L"Highlight"}, {222, L"HighlightColor"},
    {224, L"HighlightElapse"}, {225, L"HighlightTextColor"}, {226, L"HighlightColor1"},
    {227, L"HighlightColor2"}, {228, L"HighlightGradient"}, {229, L"HighlightGradientAngle"},
    {230, L"HighlightHollow"}, {231, L"HighlightMargin"}, {232, L"OutlineOnly"}, {233, L"Horizontal"},
    {234, L"HorizontalExtent"}, {235, L"Horz"}, {238, L"HotBackgroundRenderID"}, {239, L"HotBkColor"},
    {249, L"HotTextColor"}, {250, L"Hottrack"}, {252, L"HyperLink"}, {253, L"Description"},
    {254, L"ImageAlpha"}, {255, L"ID"}, {256, L"IOFilter"}, {257, L"Icon"}, {259, L"Image"},
    {260, L"ImageAlignX"}, {261, L"ImageAlignY"}, {262, L"ImageHeight"}, {263, L"ImageLayout"},
    {264, L"ImageLeft"}, {266, L"ImageOnly"}, {269, L"ImageTextSpace"}, {270, L"ImageWidth"},
    {271, L"InfoTip"}, {272, L"InsertMarkColor"}, {275, L"CloseBtnImg"}, {276, L"IsMenuItem"}, {278, L"Item0"},
    {279, L"Item1"}, {280, L"Item2"}, {281, L"Item3"}, {282, L"Item4"}, {283, L"Item5"}, {284, L"Item6"},
    {285, L"Item7"}, {286, L"Item8"}, {287, L"ItemBackCol"}, {288, L"ItemBackPenCol"}, {289, L"ItemCount"},
    {290, L"ItemEx0"}, {291, L"ItemEx1"}, {292, L"ItemEx2"}, {293, L"ItemEx3"}, {294, L"ItemEx4"},
    {295, L"ItemHeight"}, {296, L"ItemMargin"}, {297, L"ItemSpacing"}, {298, L"PageText2"},
    {299, L"ItemWidth"}, {307, L"Left"}, {308, L"LeftAlign"}, {309, L"LeftImage"}, {311, L"LimitBytes"},
    {312, L"LimitText"}, {313, L"LineColor"}, {316, L"LinesAtRoot"}, {317, L"List"}, {318, L"Locale"},
    {320, L"LowRange"}, {321, L"LowerCase"}, {331, L"MarginX"}, {332, L"MarginY"}, {334, L"Max"},
    {336, L"MaxHeight"}, {337, L"MaxHighlightCount"}, {338, L"MaxItemCount"}, {340, L"MaxWidth"},
    {344, L"MenuMarginBottom"}, {345, L"MenuMarginLeft"}, {346, L"MenuMarginRight"}, {347, L"MenuMarginTop"},
    {349, L"Min"}, {356, L"Modify"}, {361, L"MultiColumn"}, {362, L"MultiLine"}, {363, L"MultiSel"},
    {370, L"NoColumnHeader"}, {371, L"NoHidesel"}, {372, L"NoHscroll"}, {374, L"NoIntergalHeight"},
    {375, L"NoLabelWrap"}, {376, L"NoPrefix"}, {377, L"NoRedraw"}, {378, L"NoScroll"}, {379, L"NoSortHeader"},
    {380, L"NoThousands"}, {383, L"NoToolTip"}, {384, L"Nodata"}, {385, L"NonEvenHeight"}, {387, L"Nosel"},
    {391, L"Notify"}, {392, L"OemConvert"}, {393, L"OnlyNumber"}, {396, L"Order"}, {397, L"OwnDrawFixed"},
    {398, L"OwnerData"}, {399, L"OwnerDrawFixed"}, {400, L"OwnerDrawVariable"}, {401, L"Page"},
    {407, L"Pane0Min"}, {408, L"Pane1Min"}, {409, L"PasswordChar"}, {422, L"Pos"}, {423, L"ProportionalPos"},
    {426, L"PushedBackgroundRenderID"}, {429, L"Radio"}, {431, L"RadioImage"}, {435, L"ReadOnly"},
    {436, L"RenderLeft"}, {438, L"Report"}, {445, L"RichEditHolder"}, {446, L"Right"}, {447, L"RightAlign"},
    {448, L"RightAlignedPos"}, {449, L"RightClickSel"}, {450, L"RightImage"}, {459, L"RtlReading"},
    {461, L"ScrollTime"}, {462, L"SelectedBkColor"}, {464, L"SelectedTextColor"}, {466, L"SetBuddyInt"},
    {467, L"ShakeStyleX"}, {468, L"ShakeStyleY"}, {469, L"ShakeTime"}, {470, L"ShapeType"},
    {471, L"ShareImagelist"}, {474, L"ShowMode"}, {475, L"ShowPercent"}, {477, L"ShowSelAlways"},
    {479, L"SideBarBkColor"}, {480, L"SideBarBkPic"}, {485, L"SingleExpand"}, {487, L"SingleSel"},
    {489, L"SmallIcon"}, {490, L"Smooth"}, {491, L"Sort"}, {492, L"SortAscending"}, {493, L"SortDescending"},
    {494, L"Sound"}, {495, L"BarWidth"}, {496, L"SplitterExStyle"}, {497, L"SplitterPos"}, {498, L"Standard"},
    {499, L"StartColor"}, {500, L"StateCount"}, {503, L"Step"}, {506, L"StopColor"}, {507, L"Tag"},
    {513, L"SubMenuArrow"}, {514, L"SubMenuParam"}, {517, L"PageText1"}, {518, L"SwingX"}, {519, L"SwingY"},
    {524, L"TabStops"}, {525, L"PageNumber"}, {528, L"TextAlignX"}, {529, L"TextAlignY"}, {530, L"TextColor"},
    {532, L"TextLeft"}, {534, L"TextMode"}, {535, L"TextStartX"}, {536, L"TextStartY"},
    {537, L"ThumbBottomImage"}, {538, L"ThumbMidImage"}, {539, L"ThumbTopImage"}, {540, L"TrackImage"},
    {541, L"ThumbImage"}, {542, L"TrackImageStateCount"}, {543, L"ThumbImageStateCount"},
    {550, L"TitleBackCol"}, {552, L"ToolTip"}, {555, L"Top"}, {563, L"TrackLeftImage"},
    {564, L"TrackMidImage"}, {567, L"TrackRightImage"}, {568, L"TrackSelect"}, {570, L"Transparent"},
    {571, L"TransparentUnusedArea"}, {572, L"UnSelectedTextColor"}, {573, L"UnicodeFormat"},
    {575, L"UpLeftDisableImage"}, {576, L"UpLeftDownImage"}, {577, L"UpLeftHotImage"},
    {578, L"UpLeftUnDownImage"}, {579, L"UpperCase"}, {587, L"UseMultiTextColor"}, {589, L"Value"},
    {591, L"Vertical"}, {594, L"Visible"}, {595, L"WantKeyBoardInput"}, {596, L"WantReturn"}, {599, L"Width"},
    {603, L"EditBorder"}, {605, L"Wrap"}, {610, L"CustomerText"}, {614, L"AutoCancelHighlight"},
    {616, L"EditAutoSelect"}, {619, L"ButtonBackground"}, {623, L"ButtonBackgroundFrames"},
    {631, L"MenuImage"}, {632, L"MenuImageLeft"}, {633, L"SubItemImages"}, {634, L"ListItemBkImage"},
    {635, L"ListItemBkImageParam1"}, {636, L"ListItemBkImageParam2"}, {637, L"ListItemBkImageParam3"},
    {638, L"ListItemBkImageFrames"}, {639, L"ListItemBkImageParam5"}, {640, L"ListItemBkImageParam6"},
    {641, L"ListSelImage"}, {642, L"ListSelImageParam1"}, {643, L"ListSelImageParam2"},
    {644, L"ListSelImageParam3"}, {645, L"ListSelImageFrames"}, {646, L"ListSelImageParam5"},
    {647, L"ListSelImageParam6"}, {649, L"EnableFadeEffect"}, {686, L"ItemsConfig"}, {688, L"IconWidth"},
    {689, L"IconHeight"}, {697, L"HotItem"}, {705, L"CheckItem"}, {706, L"KeepCheckGray"},
    {712, L"ButtonIconFrames"}, {713, L"ButtonBkImage"}, {714, L"PlaySoundIcon"}, {715, L"ExplorerSoundIcon"},
    {737, L"HasSimpleScrollMenu"}, {739, L"TabBkImage"}, {740, L"TabBkImageParam1"},
    {741, L"TabBkImageParam2"}, {742, L"TabBkImageParam3"}, {743, L"TabBkImageFrames"},
    {744, L"TabBkImageParam5"}, {745, L"TabBkImageParam6"}, {746, L"HasAddButton"}, {747, L"AddButtonBkImage"},
    {748, L"AddButtonBkImageParam1"}, {749, L"AddButtonBkImageParam2"}, {750, L"AddButtonBkImageParam3"},
    {751, L"AddButtonBkImageFrames"}, {752, L"AddButtonBkImageParam5"}, {753, L"AddButtonBkImageParam6"},
    {754, L"AddButton"}, {755, L"AddButtonWidth"}, {756, L"AddButtonTips"}, {757, L"AddButtonID"},
    {774, L"MenuButtonIcon"}, {775, L"MenuButtonIconParam1"}, {776, L"MenuButtonIconParam2"},
    {777, L"MenuButtonIconParam3"}, {778, L"MenuButtonIconFrames"}, {779, L"MenuButtonIconParam5"},
    {780, L"MenuButtonIconParam6"}, {781, L"MenuButtonMainBk"}, {782, L"MenuButtonMainBkParam1"},
    {783, L"MenuButtonMainBkParam2"}, {784, L"MenuButtonMainBkParam3"}, {785, L"MenuButtonMainBkFrames"},
    {786, L"MenuButtonMainBkParam5"}, {787, L"MenuButtonMainBkParam6"}, {788, L"MenuButtonArrowBk"},
    {789, L"MenuButtonArrowBkParam1"}, {790, L"MenuButtonArrowBkParam2"}, {791, L"MenuButtonArrowBkParam3"},
    {792, L"MenuButtonArrowBkFrames"}, {793, L"MenuButtonArrowBkParam5"}, {794, L"MenuButtonArrowBkParam6"},
    {795, L"IconOffsetX"}, {796, L"MainEnable"}, {797, L"SubEnable"}, {798, L"AlwaysShowMenuArrow"},
    {799, L"UseQuickReplySearch"}, {805, L"MenuBkImage"}, {806, L"MenuBkImageFrames"},
    {807, L"MenuBkImageParam"}, {808, L"MenuBkImageFlag"}, {809, L"MenuBkImage9Cell"},
    {810, L"MultiHyperLink"}, {811, L"Space"}, {812, L"FlashOnebyOne"}, {813, L"HasGrayImage"},
    {814, L"MergeRatio"}, {816, L"LabelBkImage"}, {817, L"LabelBkImageParam1"}, {818, L"LabelBkImageParam2"},
    {819, L"LabelBkImageParam3"}, {820, L"LabelBkImageFrames"}, {821, L"LabelBkImageParam5"},
    {822, L"LabelBkImageParam6"}, {850, L"LineSpacing"}, {852, L"IconNotify"}, {853, L"ItemIconImageLeft"},
    {863, L"EditLimitByBytes"}, {865, L"NotifyOpenUrl"}, {866, L"EditVCenter"}, {867, L"EditLimitBytes"},
    {868, L"HeaderTextColor"}, {869, L"RowImage"}, {870, L"RowImageParam1"}, {873, L"RowImageFrames"},
    {876, L"RowImageParam7"}, {877, L"RowImage9Cell"}, {878, L"HotImage"}, {879, L"HotImageParam1"},
    {880, L"HotImageParam2"}, {881, L"HotImageParam3"}, {882, L"HotImageFrames"}, {883, L"HotImageParam5"},
    {884, L"HotImageParam6"}, {885, L"MMICHot"}, {886, L"MsgTreeImage1"}, {887, L"MsgTreeImage1Param1"},
    {888, L"MsgTreeImage1Param2"}, {889, L"MsgTreeImage1Param3"}, {890, L"MsgTreeImage1Frames"},
    {891, L"MsgTreeImage1Param5"}, {892, L"MsgTreeImage1Param6"}, {893, L"MsgTreeImage2"},
    {894, L"MsgTreeImage2Param1"}, {895, L"MsgTreeImage2Param2"}, {896, L"MsgTreeImage2Param3"},
    {897, L"MsgTreeImage2Frames"}, {898, L"MsgTreeImage2Param5"}, {899, L"MsgTreeImage2Param6"},
    {900, L"LinkButtonBkImage"}, {901, L"LinkButtonBkImageParam1"}, {902, L"LinkButtonBkImageParam2"},
    {903, L"LinkButtonBkImageParam3"}, {904, L"LinkButtonBkImageFrames"}, {905, L"LinkButtonBkImageParam5"},
    {906, L"LinkButtonBkImageParam6"}, {911, L"Splitter"}, {912, L"FlashHighlight"}, {913, L"AllowEdit"},
    {919, L"SelectedTextStartY"}, {920, L"LeftOrRight"}, {921, L"UpOrDown"}, {931, L"TooltipStyle"},
    {932, L"ArrowDirection"}, {933, L"ArrowOffset"}, {935, L"ItemClickDelete"},
    {941, L"ItemChooseBackgroundImage"}, {942, L"CloseButtonlImage"}, {943, L"EditeStateImage"},
    {944, L"DefaultHotItemlImage"}, {945, L"MidLinelImage"}, {946, L"HotItemBackgroundImage"},
    {947, L"HotCloseButtonlImage"}, {948, L"ScrollBarImage"}, {949, L"NewItemIconImage"},
    {950, L"ScrollBarSelectedImage"}, {951, L"CloseWindowButtonImage"}, {952, L"CloseWindowButtonSelected"},
    {953, L"HotItemBackgroundLineImage"}, {954, L"AppStoreButtonImage"}, {955, L"AppStoreButtonSelected"},
    {956, L"IsVertical"}, {957, L"CloseBoxOnHot"}, {960, L"NoPaste"}, {963, L"ListHeadCheckBox"},
    {964, L"Prop964"}, {980, L"InitMultiSel"}, {987, L"NonSelectable"}, {1001, L"Hot"}, {1002, L"Style"},
    {1003, L"ExStyle"},
};

// Names in case-insensitive order, for lookups by name.
const std::vector<const PropertyName*>& ByName() {
    // Built on the first lookup by name and kept from then on; the language makes concurrent first
    // calls wait for the one that builds it. kProperties must stay sorted by ID for FindId, so the
    // second order lives in this separate list of pointers. A row added to the table turns up here
    // by itself.
    static const std::vector<const PropertyName*> index = [] {
        std::vector<const PropertyName*> v;
        for (const PropertyName& p : kProperties) v.push_back(&p);
        // The order has to come from the same comparison that LookupGlobalName searches with. A
        // binary search over a list sorted by another rule, such as a case-sensitive one, would
        // miss names that are present.
        std::sort(v.begin(), v.end(), [](const PropertyName* a, const PropertyName* b) {
            return vuruzo::CompareNoCase(a->name, b->name) < 0;
        });
        return v;
    }();
    return index;
}

// Binary search by ID, which works only while the table is in ascending order: a row put in the
// wrong place can hide itself and others from this function, though lookups by name would still
// find them.
const PropertyName* FindId(long id) {
    const PropertyName* end = kProperties + sizeof kProperties / sizeof kProperties[0];
    const PropertyName* it = std::lower_bound(kProperties, end, id,
                                              [](const PropertyName& p, long v) { return p.id < v; });
    // lower_bound gives the first row whose ID is not below the one sought, which need not be a
    // match. For 55 it is the row of Bottom; for 56 it is the row with 61, so the answer is null.
    // For 1004 it is the end of the table, which must not be read, hence the order of the two
    // tests.
    return it != end && it->id == id ? it : nullptr;
}

// "Prop<ID>": "Prop" (any case) followed by decimal digits only.
long ParseSyntheticName(const wchar_t* name) {
    // The length is tested first, so the four letters can be read without running past the end and
    // at least one character is left for the number. "Prop" alone has four characters and is
    // refused.
    if (std::wcslen(name) < 5 || std::towupper(name[0]) != L'P' || std::towupper(name[1]) != L'R' ||
        std::towupper(name[2]) != L'O' || std::towupper(name[3]) != L'P')
        return 0;
    long id = 0;
    for (const wchar_t* p = name + 4; *p; ++p) {
        if (*p < L'0' || *p > L'9') return 0;
        // Tested before the multiplication, so id cannot overflow a 32-bit long. The largest value
        // let through is 100000000, which the next digit turns into at most 1000000009. With an ID
        // of 100000001 and one more digit to come, the name is refused.
        if (id > 100000000) return 0;
        id = id * 10 + (*p - L'0');
    }
    // The answer 0 stands for "not such a name", and "Prop0" gives it as well. Leading zeros count
    // for nothing: "Prop007" gives 7.
    return id;
}

}  // namespace

namespace vuruzo {

long LookupGlobalName(const wchar_t* name, bool* exactCase) noexcept {
    // Set before any early return, so the caller can read it after a failed lookup too.
    if (exactCase) *exactCase = false;
    if (!name || !*name) return 0;
    // The first call builds the index, and its allocations can throw. This function is noexcept,
    // so the work runs inside the guard, with 0, the value for an unknown name, as the fallback.
    return platform::GuardCallback<long>("LookupGlobalName", 0, [&]() -> long {
        const auto& index = ByName();
        auto it = std::lower_bound(index.begin(), index.end(), name, [](const PropertyName* p, const wchar_t* n) {
            return CompareNoCase(p->name, n) < 0;
        });
        // The search stops at the first name not below the one sought, which may be a different
        // name or the end of the index, so the match is checked here. "bottom" stops at Bottom and
        // gives 55 with *exactCase false; "Bottom" gives 55 with it true.
        if (it == index.end() || !EqualsNoCase((*it)->name, name)) return 0;
        if (exactCase) *exactCase = std::wcscmp((*it)->name, name) == 0;
        return (*it)->id;
    });
}

}  // namespace vuruzo

// Turns an ID into its table name: 55 gives "Bottom". An ID without a row fails with E_FAIL, and
// no "Prop<ID>" name is made up for it. On success the caller owns the new string and frees it
// with SysFreeString; on a failure *name is left as it was.
HRESULT UIGetGlobalPropertyName(long id, BSTR* name) {
    if (!name) return STG_E_INVALIDPARAMETER;
    const PropertyName* p = FindId(id);
    if (!p) return E_FAIL;
    BSTR copy = SysAllocString(p->name);
    if (!copy) return E_OUTOFMEMORY;
    *name = copy;
    return S_OK;
}

HRESULT UIGetGlobalPropertyId(const wchar_t* name, long* id) {
    if (!name || !id) return STG_E_INVALIDPARAMETER;
    // The table is asked first, since it has rows whose own names look like the numbered form,
    // such as Prop134. The numbered form then takes any positive number, with or without a row:
    // "Prop250" gives 250, whose table name is Hottrack, and "Prop56" gives 56, for which
    // UIGetGlobalPropertyName fails.
    long found = vuruzo::LookupGlobalName(name, nullptr);
    if (!found) found = ParseSyntheticName(name);
    // No ID is 0, so 0 from both lookups means the name is unknown; *id then keeps its old value.
    if (found <= 0) return E_FAIL;
    *id = found;
    return S_OK;
}

HRESULT UIGetPropertyName(const UIPropertyValueName* table, long value, BSTR* name) {
    if (!table || !name) return STG_E_INVALIDPARAMETER;
    // The table has no length: it ends at the first row with a null name, and without such a row
    // the loop would run past it. Rows are tried in table order, so when two names share a value
    // the first one is given.
    for (const UIPropertyValueName* p = table; p->name; ++p) {
        if (p->value != value) continue;
        // The caller gets a copy of its own to free, not a pointer into the table.
        BSTR copy = SysAllocString(p->name);
        if (!copy) return E_OUTOFMEMORY;
        *name = copy;
        return S_OK;
    }
    return E_FAIL;
}

HRESULT UIGetPropertyKey(const UIPropertyValueName* table, const wchar_t* name, long* value) {
    if (!table || !name || !value) return STG_E_INVALIDPARAMETER;
    // The reverse of UIGetPropertyName, over the same kind of table with the same null-name end.
    // Case is ignored, and the first matching row decides. Success is told by the HRESULT alone,
    // so 0 and negative values are ordinary results.
    for (const UIPropertyValueName* p = table; p->name; ++p) {
        if (vuruzo::EqualsNoCase(p->name, name)) {
            *value = p->value;
            return S_OK;
        }
    }
    return E_FAIL;
}

// Reads up to max integers into out and returns how many it stored; the slots after those are not
// touched. "10, 20,-5" with max 4 stores 10, 20 and -5 and returns 3, while with max 2 it stops
// after 20. Runs of separators count as one, so "1,,2" gives two numbers and not an empty one
// between them.
int SplitStringNumber(const wchar_t* text, long* out, int max) {
    if (!text || !out || max <= 0) return 0;
    int count = 0;
    const wchar_t* p = text;
    while (count < max) {
        while (*p == L' ' || *p == L'\t' || *p == L',') ++p;
        if (!*p) break;
        wchar_t* stop = nullptr;
        // Base 10 is fixed, so "0x10" is read as 0 and the x ends the list. A number too large for
        // a long becomes LONG_MAX or LONG_MIN and is stored like any other.
        const long v = std::wcstol(p, &stop, 10);
        // Nothing was converted, so the text here is not a number. The numbers before it are kept:
        // "12px,5" stores 12, stops at the p and returns 1. Without this test p would not move,
        // and the loop would fill out with zeros up to max.
        if (stop == p) break;
        out[count++] = v;
        p = stop;
    }
    return count;
}
