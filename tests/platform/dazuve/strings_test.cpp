// The string table: lenient and strict lookups, the texts tests set, the
// built-in texts and the "key=text" file format.
#include <comdef.h>
#include <gtest/gtest.h>

#include "dazuve/DaZuve.h"
#include "dazuve/DaZuveTest.h"
#include "platform/dazuve/scratch_folder.h"

namespace {

// Checks string lookups against three layered sources: texts set by a test come first, then the
// loaded file, then the built-in texts. The fixture walks from core to service to the default
// table and keeps just the table, through which the tests look up keys after changing the sources
// with the DaZuveTest_ hooks. Text() folds the result and the string into one value, so a failed
// lookup can be compared like a text. Sources and strictness sit outside the table object, which
// is why the fixture resets them around each test.
class DaZuveStrings : public ::testing::Test {
protected:
    void SetUp() override {
        DaZuveTest_Reset();
        dazuve::ICore* core = nullptr;
        ASSERT_EQ(GetDaZuve(&core), S_OK);
        dazuve::IStringTableService* service = nullptr;
        ASSERT_EQ(core->GetStringTableService(&service), S_OK);
        // Each object is released once the next one is in hand; the table has to work without the
        // test holding core or service.
        core->Release();
        ASSERT_EQ(service->OpenTable(nullptr, &table_), S_OK);
        service->Release();
    }
    void TearDown() override {
        if (table_) table_->Release();
        DaZuveTest_Reset();
    }

    // The text of `key`, or "<hr>" when the lookup failed.
    std::wstring Text(const wchar_t* key) {
        // A non-null start value, so the check below proves that a failing GetText wrote null
        // itself.
        BSTR text = reinterpret_cast<BSTR>(1);
        const HRESULT hr = table_->GetText(_bstr_t(key), &text);
        if (FAILED(hr)) {
            EXPECT_EQ(text, nullptr);
            wchar_t code[16];
            // Eight padded upper-case digits, the form kNotFound is written in; with brackets and
            // terminator that is 11 of the 16 characters.
            swprintf(code, 16, L"<%08lX>", static_cast<unsigned long>(hr));
            return code;
        }
        return dazuve_test::TakeBstr(text);
    }

    dazuve::IStringTable* table_ = nullptr;
};

// ERROR_NOT_FOUND is 1168, or 0x490, and the macro puts 0x8007 in the upper half.
const std::wstring kNotFound = L"<80070490>";  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND)

TEST_F(DaZuveStrings, MissingKeyIsLenientUnlessStrict) {
    EXPECT_EQ(Text(L"No.Such.Key"), L"No.Such.Key");
    // In lenient mode GetText echoes an unknown key, so HasKey is the way to tell a missing key
    // from a text that equals its key.
    EXPECT_EQ(table_->HasKey(_bstr_t(L"No.Such.Key")), S_FALSE);
    DaZuveTest_SetStrict(TRUE);
    EXPECT_EQ(Text(L"No.Such.Key"), kNotFound);
    EXPECT_EQ(Text(L"DPCtrl.Sun"), L"Su");
    DaZuveTest_SetStrict(FALSE);
    EXPECT_EQ(Text(L"No.Such.Key"), L"No.Such.Key");
}

TEST_F(DaZuveStrings, TestTextsOverrideAndHideOtherSources) {
    DaZuveTest_SetString(L"DPCtrl.Sun", L"Dim");
    DaZuveTest_SetString(L"New.Key", L"nouveau");
    // A null text hides the key instead of removing the override, so the lookup does not fall
    // through to the built-in "Mo".
    DaZuveTest_SetString(L"DPCtrl.Mon", nullptr);
    EXPECT_EQ(Text(L"DPCtrl.Sun"), L"Dim");
    EXPECT_EQ(Text(L"New.Key"), L"nouveau");
    EXPECT_EQ(Text(L"DPCtrl.Mon"), L"DPCtrl.Mon");  // hidden, so answered leniently
    DaZuveTest_SetStrict(TRUE);
    EXPECT_EQ(Text(L"DPCtrl.Mon"), kNotFound);
    DaZuveTest_Reset();
    // The table opened before the reset stays usable and sees the built-in texts again.
    EXPECT_EQ(Text(L"DPCtrl.Sun"), L"Su");
    EXPECT_EQ(Text(L"DPCtrl.Mon"), L"Mo");
}

TEST_F(DaZuveStrings, BuiltInTextsCoverTheComponentsKeys) {
    // Without strict mode a missing key would come back as its own name and pass the checks for a
    // non-empty text.
    DaZuveTest_SetStrict(TRUE);
    const wchar_t* keys[] = {
        L"common.title.remind", L"tooltip.button.iknow", L"RemindComponetLeixing", L"RemindComponetFloatWindow",
        L"RemindComponetVolumn", L"RemindComponetVolumnFile", L"DPCtrl.PrevYear", L"DPCtrl.PrevMonth",
        L"DPCtrl.NextYear", L"DPCtrl.NextMonth", L"DPCtrl.Sun", L"DPCtrl.Mon", L"DPCtrl.Tue", L"DPCtrl.Wed",
        L"DPCtrl.Thu", L"DPCtrl.Fri", L"DPCtrl.Sat", L"DPCtrl.Sunday", L"DPCtrl.Monday", L"DPCtrl.Tuesday",
        L"DPCtrl.Wednesday", L"DPCtrl.Thursday", L"DPCtrl.Friday", L"DPCtrl.Saturday", L"AppCenter.DelItem",
        L"AppCenter.DelItemSuffix", L"AppCenter.DelItemCaption", L"AppCenter.DelItemFromNormalList",
        L"AppCenter.CloseAppBox", L"appbox.set_short_cut", L"TMCtrl.Price", L"TMCtrl.Num", L"TMCtrl.PriceUnit",
        L"TMCtrl.NumUnit", L"TMCtrl.OrderID", L"TMCtrl.RealPay", L"TMCtrl.ContactToolTip",
        L"TMCtrl.OrderCreateTime", L"TMCtrl.OrderShop", L"TMCtrl.OrderShopTip", L"TMCtrl.OrderCouponTip",
        L"TMCtrl.MoreTradeBtn"};
    for (const wchar_t* key : keys) {
        const std::wstring text = Text(key);
        EXPECT_NE(text, kNotFound) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    // The two format texts take exactly one string argument.
    for (const wchar_t* key : {L"TMCtrl.ContactToolTip", L"TMCtrl.OrderShopTip"}) {
        const std::wstring text = Text(key);
        EXPECT_NE(text.find(L"%s"), std::wstring::npos);
        // First and last '%' being the same one means that the "%s" found above is the sole
        // conversion; a second would read an argument that callers don't pass.
        EXPECT_EQ(text.find(L'%'), text.rfind(L'%'));
    }
}

TEST_F(DaZuveStrings, OnlyTheDefaultTableExists) {
    dazuve::ICore* core = nullptr;
    ASSERT_EQ(GetDaZuve(&core), S_OK);
    dazuve::IStringTableService* service = nullptr;
    ASSERT_EQ(core->GetStringTableService(&service), S_OK);
    dazuve::IStringTable* table = reinterpret_cast<dazuve::IStringTable*>(1);
    EXPECT_EQ(service->OpenTable(_bstr_t(L"Other"), &table), E_FAIL);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(service->OpenTable(_bstr_t(L""), &table), S_OK);
    // Opening the default table again hands out the same object with another reference, which the
    // next line gives back while table_ keeps its own.
    EXPECT_EQ(table, table_);
    table->Release();
    EXPECT_EQ(service->OpenTable(nullptr, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(table_->GetText(_bstr_t(L"k"), nullptr), STG_E_INVALIDPARAMETER);
    service->Release();
    core->Release();
}

TEST_F(DaZuveStrings, StringFileFormat) {
    testsupport::ScratchFolder folder(L"dzv-strings");
    const std::string file =
        "\xEF\xBB\xBF"                             // byte-order mark
        "# a comment\r\n"
        "; another comment\r\n"
        "\r\n"
        "  Spaced.Key  =  kept blanks \r\n"       // key trimmed, text kept
        "Equals.Key=a=b\r\n"                       // split at the first '='
        "Escapes.Key=one\\ntwo\\tthree\\\\four\\x\n"  // LF line end too
        "Twice.Key=first\n"
        "Twice.Key=second\n"
        "No equals sign\n"
        "=no key\n"
        "Utf8.Key=\xE6\x97\xA5\xE6\x9C\xAC\n"      // two CJK characters
        "Empty.Key=\n"
        "Last.Key=no line end";
    ASSERT_EQ(DaZuveTest_LoadStringFile(folder.Write(L"strings.txt", file).c_str()), S_OK);
    // Strict, so that lines the loader skipped show up as kNotFound rather than as an echo of the
    // key.
    DaZuveTest_SetStrict(TRUE);
    // Blanks around the key go, but both blanks after '=' and the one before the line end stay.
    EXPECT_EQ(Text(L"Spaced.Key"), L"  kept blanks ");
    EXPECT_EQ(Text(L"Equals.Key"), L"a=b");
    EXPECT_EQ(Text(L"Escapes.Key"), L"one\ntwo\tthree\\four\\x");
    EXPECT_EQ(Text(L"Twice.Key"), L"second");
    EXPECT_EQ(Text(L"Utf8.Key"), L"\x65E5\x672C");
    EXPECT_EQ(Text(L"Empty.Key"), L"");
    EXPECT_EQ(Text(L"Last.Key"), L"no line end");
    // Lines without '=' are skipped and don't make the load fail.
    EXPECT_EQ(Text(L"No equals sign"), kNotFound);
    EXPECT_EQ(Text(L"# a comment"), kNotFound);
    // The file's texts win over the built-in ones; test texts over both.
    folder.Write(L"override.txt", "DPCtrl.Sun=S\nDPCtrl.Mon=M\n");
    ASSERT_EQ(DaZuveTest_LoadStringFile((folder.path() + L"override.txt").c_str()), S_OK);
    DaZuveTest_SetString(L"DPCtrl.Mon", L"Lun");
    // Sun comes from the file, ahead of the built-in "Su"; Mon is in the file too, but the test's
    // text wins.
    EXPECT_EQ(Text(L"DPCtrl.Sun"), L"S");
    EXPECT_EQ(Text(L"DPCtrl.Mon"), L"Lun");
    EXPECT_EQ(Text(L"Spaced.Key"), kNotFound);  // replaced, not merged

    EXPECT_EQ(DaZuveTest_LoadStringFile((folder.path() + L"missing.txt").c_str()),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

}  // namespace
