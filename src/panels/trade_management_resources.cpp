/*
 * Fills one control's drawing record in a single pass. The item texts go through a key table into
 * the process-wide copy, three fonts are derived from the component's current font, and images,
 * colours and paths are set last. A failed string lookup is caught inside the two helpers, so the
 * rest of the record is still filled.
 */
#include "panels/trade_management_resources.h"

#include <comdef.h>

#include "atl/atlbase.h"
#include "core/core_services.h"
#include "platform/entry_guard.h"

namespace {

// COLORREF puts red in the low byte: 0x0055FF, the second entry, is RGB(255, 85, 0). The order
// matters, because Colour(2) reads index 1.
constexpr COLORREF kColours[TMResources::kColourCount] = {
    0x666666, 0x0055FF, 0x666666, 0x0044DD, 0x0044DD, 0xCCCCCC, 0x888888, 0x888888, 0xFFFFFF,
    0xDDDDDD, 0x0055FF, 0x0055FF, 0x666666, 0xDD4400, 0x0044DD, 0x0044DD, 0xCCCCCC, 0xFFE6DC,
    0xC0C0C0, 0xDD4400, 0x0044DD, 0x0044DD, 0xFFFFFF, 0x000000, 0xEEE6D2, 0xFCFAF8, 0xFFF0E1,
};

// The text of one key, or the empty text when the table (or the key) fails:
// a control whose texts are missing still comes up.
std::wstring LoadText(dazuve::IStringTable* table, const wchar_t* key) {
    // The catch sits around a single key, so a failing lookup costs that one text and the caller's
    // loop carries on.
    try {
        if (!table) return std::wstring();
        const ATL::CString text = core::LoadStringByKey(table, key);
        return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
    } catch (const _com_error&) {
        platform::ReportCurrentException("LoadTMResources");
        return std::wstring();
    }
}

// The null returned on failure is an accepted input of LoadText, which then answers each key with
// an empty text.
ATL::CComPtr<dazuve::IStringTable> OpenStringTable() {
    try {
        return core::GetStringTable();
    } catch (const _com_error&) {
        platform::ReportCurrentException("LoadTMResources");
        return nullptr;
    }
}

}  // namespace

TMTexts& TMSharedTexts() {
    static TMTexts texts;
    return texts;
}

// The font handles stored in the record come from the holders, so `fonts` has to live as long as
// `res` is drawn with.
void LoadTMResources(TMResources& res, TMFontHolders& fonts, CWindowComponentBase& component) {
    const ATL::CComPtr<dazuve::IStringTable> table = OpenStringTable();
    TMTexts& texts = TMSharedTexts();
    struct Key {
        const wchar_t* key;
        std::wstring TMTexts::*text;
    };
    // Each row pairs a key with a pointer to the member it fills; a further shared text needs a
    // member in TMTexts and a row here.
    static const Key keys[] = {
        {L"TMCtrl.Price", &TMTexts::price},
        {L"TMCtrl.Num", &TMTexts::num},
        {L"TMCtrl.PriceUnit", &TMTexts::priceUnit},
        {L"TMCtrl.NumUnit", &TMTexts::numUnit},
        {L"TMCtrl.OrderID", &TMTexts::orderId},
        {L"TMCtrl.RealPay", &TMTexts::realPay},
        {L"TMCtrl.ContactToolTip", &TMTexts::contactToolTip},
        {L"TMCtrl.OrderCreateTime", &TMTexts::orderCreateTime},
        {L"TMCtrl.OrderShop", &TMTexts::orderShop},
        {L"TMCtrl.OrderShopTip", &TMTexts::orderShopTip},
        {L"TMCtrl.OrderCouponTip", &TMTexts::orderCouponTip},
    };
    for (const Key& k : keys) texts.*k.text = LoadText(table, k.key);

    const HFONT current = component.GetCurrentFont();
    // Zeroed first, so that the fields read below are defined even if GetObjectW fills in nothing.
    LOGFONTW lf{};
    ::GetObjectW(current, sizeof lf, &lf);
    fonts.normal.SetFont(lf.lfFaceName, lf.lfHeight, FW_NORMAL, lf.lfEscapement, lf.lfItalic, lf.lfUnderline,
                         lf.lfStrikeOut);
    fonts.bold.SetFont(lf.lfFaceName, lf.lfHeight, FW_BOLD, lf.lfEscapement, lf.lfItalic, lf.lfUnderline,
                       lf.lfStrikeOut);
    // Face and height are fixed here, so this font does not grow with the control's font; it takes
    // over just the escapement.
    fonts.small.SetFont(L"Arial", 10, FW_NORMAL, lf.lfEscapement, FALSE, FALSE, FALSE);
    // The handles are fetched after the SetFont calls, so they belong to the fonts just described.
    res.boldFont = fonts.bold.GetFont();
    res.normalFont = fonts.normal.GetFont();
    res.smallFont = fonts.small.GetFont();
    res.currentFont = current;

    // The button image alone follows the component's setting; the folder and order images are
    // loaded with colouring off.
    const bool colorize = component.m_bColorize != FALSE;
    res.buttonImage.SetImage(L"TMCtrl\\button.png", false, colorize);
    res.buttonImage.m_nFrameCount = 4;
    res.folderImage.SetImage(L"TMCtrl\\folder.png", false, false);
    res.folderImage.m_nFrameCount = 2;
    res.tradeOrderImage.SetImage(L"TMCtrl\\tradeorder.png", false, false);

    for (int i = 0; i < TMResources::kColourCount; ++i) res.colours[i] = kColours[i];
    res.sparePath.clear();
    res.waitImagePath = L"TMCtrl\\wait.gif";
    res.moreImagePath = L"TMCtrl\\more.png";
    res.smallButtonImagePath = L"TMCtrl\\button_small.png";
    res.onlineImagePath = L"TMCtrl\\online.gif";
    res.offlineImagePath = L"TMCtrl\\offline.gif";
    res.moreText = LoadText(table, L"TMCtrl.MoreTradeBtn");
    res.colorize = colorize;
}
