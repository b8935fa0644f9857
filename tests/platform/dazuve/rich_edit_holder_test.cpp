// The core library's rich-edit holder: made by class through the core
// interface, reached by slot number, answering from the tables the test
// hooks fill, with null out strings whenever there is nothing to give.
#include <windows.h>

#include <comdef.h>

#include <string>

#include <gtest/gtest.h>

#include "dazuve/DaZuve.h"
#include "dazuve/DaZuveTest.h"
#include "dazuve/RichEditHolder.h"

namespace {

using dazuve_test::TakeBstr;

// Checks the holder both through its interface and by raw slot: CallSlot reads the table pointer
// at the start of the object, picks an entry by index and passes the object as first argument. The
// fixture resets the hook state, takes the core and creates one holder, which the tests question
// after filling its tables with the DaZuveTest_Holder hooks. That state lives outside the fixture,
// so it is reset at both ends to keep one test's entries out of the next.
template <class R, class... Args>
R CallSlot(void* object, int index, Args... args) {
    using Fn = R(STDMETHODCALLTYPE*)(void*, Args...);
    return reinterpret_cast<Fn>((*static_cast<void***>(object))[index])(object, args...);
}

class DaZuveHolder : public ::testing::Test {
protected:
    void SetUp() override {
        DaZuveTest_Reset();
        ASSERT_EQ(GetDaZuve(&core_), S_OK);
        ASSERT_EQ(core_->CreateObject(dazuve::kRichEditHolderClsid, nullptr, __uuidof(dazuve::IRichEditHolder),
                                      reinterpret_cast<void**>(&holder_)),
                  S_OK);
        ASSERT_NE(holder_, nullptr);
    }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body but gtest still runs TearDown, so either
        // pointer may be null here.
        if (holder_) holder_->Release();
        if (core_) core_->Release();
        DaZuveTest_Reset();
    }
    dazuve::ICore* core_ = nullptr;
    dazuve::IRichEditHolder* holder_ = nullptr;
};

TEST_F(DaZuveHolder, CreatedByClassOnlyForItsInterface) {
    IUnknown* other = nullptr;
    EXPECT_EQ(core_->CreateObject(dazuve::kRichEditHolderClsid, nullptr, __uuidof(dazuve::ICore),
                                  reinterpret_cast<void**>(&other)),
              E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // The holder merely stands in as a non-null outer object; asking for the right interface
    // leaves aggregation as the reason for the refusal.
    EXPECT_EQ(core_->CreateObject(dazuve::kRichEditHolderClsid, reinterpret_cast<IUnknown*>(holder_),
                                  __uuidof(dazuve::IRichEditHolder), reinterpret_cast<void**>(&other)),
              CLASS_E_NOAGGREGATION);
    // Every creation is a new object.
    dazuve::IRichEditHolder* second = nullptr;
    ASSERT_EQ(core_->CreateObject(dazuve::kRichEditHolderClsid, nullptr, __uuidof(dazuve::IRichEditHolder),
                                  reinterpret_cast<void**>(&second)),
              S_OK);
    // Both objects are alive at this point, so different addresses prove that they are different
    // objects.
    EXPECT_NE(second, holder_);
    second->Release();
}

TEST_F(DaZuveHolder, ShortcutsAndPictureKeysComeFromTheTables) {
    DaZuveTest_HolderSetShortcut(L":)", L"smile", L"C:\\e\\smile.gif");
    DaZuveTest_HolderSetImageKey(L"abc123", L"C:\\p\\photo.png");

    // Slot 6 by number, known and unknown.
    BSTR desc = nullptr, file = nullptr;
    // The argument types are spelled out so that the _bstr_t converts to a plain BSTR before the
    // call; deduced, the class object itself would be passed. The extra parentheses keep the
    // template's commas from splitting the macro's arguments.
    EXPECT_EQ((CallSlot<HRESULT, BSTR, BSTR*, BSTR*>(holder_, 6, _bstr_t(L":)"), &desc, &file)), S_OK);
    EXPECT_EQ(TakeBstr(desc), L"smile");
    EXPECT_EQ(TakeBstr(file), L"C:\\e\\smile.gif");
    // A miss is S_FALSE, which SUCCEEDED accepts, so callers have to compare with S_OK or check
    // the strings for null.
    EXPECT_EQ(holder_->LookupShortcut(_bstr_t(L":("), &desc, &file), S_FALSE);
    EXPECT_EQ(desc, nullptr);
    EXPECT_EQ(file, nullptr);

    EXPECT_EQ(holder_->ResolveImageFile(_bstr_t(L"abc123"), &file), S_OK);
    EXPECT_EQ(TakeBstr(file), L"C:\\p\\photo.png");
    EXPECT_EQ(holder_->ResolveImageFile(_bstr_t(L"nope"), &file), S_FALSE);
    EXPECT_EQ(file, nullptr);
    BSTR key = nullptr;
    // The same table entry is searched the other way, from path to key. An unknown path still
    // answers S_OK here, unlike the S_FALSE of ResolveImageFile.
    EXPECT_EQ(holder_->GetImageMD5(_bstr_t(L"C:\\p\\photo.png"), &key), S_OK);
    EXPECT_EQ(TakeBstr(key), L"abc123");
    EXPECT_EQ(holder_->GetImageMD5(_bstr_t(L"C:\\other.png"), &key), S_OK);
    EXPECT_EQ(key, nullptr) << "no key is a null string";

    // A removed entry is gone; null out pointers are refused.
    DaZuveTest_HolderSetShortcut(L":)", nullptr, nullptr);
    EXPECT_EQ(holder_->LookupShortcut(_bstr_t(L":)"), &desc, &file), S_FALSE);
    // One null out pointer is enough to refuse the call, and the other out string still ends up
    // null.
    EXPECT_EQ(holder_->LookupShortcut(_bstr_t(L":)"), nullptr, &file), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(holder_->ResolveImageFile(_bstr_t(L"abc123"), nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(holder_->GetScanMargin(nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(DaZuveHolder, BitmapsHtmlAndTheScanMargin) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    BSTR key = nullptr;
    ASSERT_EQ(holder_->SaveBitmap(bitmap, &key), S_OK);
    const std::wstring saved = TakeBstr(key);
    EXPECT_FALSE(saved.empty());
    BSTR file = nullptr;
    EXPECT_EQ(holder_->ResolveImageFile(_bstr_t(saved.c_str()), &file), S_OK) << "a saved bitmap is known by key";
    EXPECT_FALSE(TakeBstr(file).empty());
    DeleteObject(bitmap);
    // A null bitmap gives E_INVALIDARG, whereas the null out pointers tested above give
    // STG_E_INVALIDPARAMETER.
    EXPECT_EQ(holder_->SaveBitmap(nullptr, &key), E_INVALIDARG);
    EXPECT_EQ(key, nullptr);

    DaZuveTest_HolderSetHtml(L"<b>x</b>", L"\\B1x");
    BSTR markup = nullptr;
    EXPECT_EQ(holder_->ConvertHtml(_bstr_t(L"<b>x</b>"), &markup), S_OK);
    EXPECT_EQ(TakeBstr(markup), L"\\B1x");
    EXPECT_EQ(holder_->ConvertHtml(_bstr_t(L"<i>"), &markup), S_FALSE);
    EXPECT_EQ(markup, nullptr);

    long margin = -1;
    // Slots 0 to 2 belong to IUnknown, so 3 is the first method of the interface itself.
    EXPECT_EQ((CallSlot<HRESULT, long*>(holder_, 3, &margin)), S_OK);
    EXPECT_EQ(margin, 4);
    DaZuveTest_HolderSetScanMargin(7, S_OK);
    EXPECT_EQ(holder_->GetScanMargin(&margin), S_OK);
    EXPECT_EQ(margin, 7);
    // The hook takes a value and a result together; with a failing result the 7 is withheld and
    // the margin comes back as 0.
    DaZuveTest_HolderSetScanMargin(7, E_ACCESSDENIED);
    EXPECT_EQ(holder_->GetScanMargin(&margin), E_ACCESSDENIED);
    EXPECT_EQ(margin, 0);
}

// Adds up what it was handed, so the total shows both that it ran and with which numbers: from 1,
// to 3 and flags 0 add 2. E_ABORT differs from the holder's own S_OK, which makes the source of
// the answer visible.
HRESULT __cdecl CountingHandler(void* context, IUIComponent*, long from, long to, long flags) {
    *static_cast<long*>(context) += to - from + flags;
    return E_ABORT;
}

TEST_F(DaZuveHolder, ReplaceCallsAreRecordedAndHandedOn) {
    // Just an address to record and compare. It points at the fixture, not at a component, so no
    // method may be called through it.
    auto* fakeComponent = reinterpret_cast<IUIComponent*>(this);
    EXPECT_EQ(holder_->ReplaceShortcuts(fakeComponent, 2, 9, 0xFFFF), S_OK);
    long seen = 0;
    DaZuveTest_HolderSetReplaceHandler(&CountingHandler, &seen);
    EXPECT_EQ(holder_->ReplaceShortcuts(fakeComponent, 1, 3, 0), E_ABORT) << "the handler's answer";
    EXPECT_EQ(seen, 2);
    // Calls are recorded with or without a handler: the first ran before one was set.
    ASSERT_EQ(DaZuveTest_HolderGetReplaceCount(), 2);
    DaZuveReplaceCall call = {};
    ASSERT_EQ(DaZuveTest_HolderGetReplaceCall(0, &call), S_OK);
    EXPECT_EQ(call.component, fakeComponent);
    EXPECT_EQ(call.from, 2);
    EXPECT_EQ(call.to, 9);
    EXPECT_EQ(call.flags, 0xFFFF);
    EXPECT_EQ(DaZuveTest_HolderGetReplaceCall(2, &call), E_INVALIDARG);

    // A failing operation answers its failure; the reset empties all.
    DaZuveTest_FailOp(kDzvOpHolder + 4, E_FAIL);
    EXPECT_EQ(holder_->ReplaceShortcuts(fakeComponent, 0, 1, 0), E_FAIL);
    // The failed call counts as well: two earlier ones plus this make 3.
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpHolder + 4), 3);
    DaZuveTest_Reset();
    EXPECT_EQ(DaZuveTest_HolderGetReplaceCount(), 0);
    EXPECT_EQ(holder_->ReplaceShortcuts(fakeComponent, 0, 1, 0), S_OK);
    EXPECT_EQ(seen, 2) << "the handler went with the reset";
}

}  // namespace
