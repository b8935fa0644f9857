// The small-object templates: an event sink's own reference count, its
// weak-reference record (valid exactly while the sink lives), and the sink's
// object operations on both of its interfaces.
#include <gtest/gtest.h>

#include "core/ui_event_impl.h"
#include "core/ui_object_impl.h"

namespace {

int g_destroyed = 0;

class CTestSink : public CUIEventImpl<CTestSink>, public CUIObjectImpl<CTestSink> {
public:
    explicit CTestSink(int* seen) : seen_(seen) {}
    ~CTestSink() override { ++g_destroyed; }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM, LPARAM, long* result,
                                            BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        ++*seen_;
        *result = static_cast<long>(msg) + 1;
        *handled = TRUE;
        return S_OK;
    }

private:
    int* seen_;
};

TEST(CoreFrameObjects, ASinkReleasedToZeroIsDestroyedOnceAndItsRecordTurnsInvalid) {
    g_destroyed = 0;
    int seen = 0;
    CTestSink* sink = CTestSink::CreateInstance(&seen);
    ASSERT_TRUE(sink);
    IUIEventPoint* point = sink;
    IUISkinObject* skin = sink;

    IUIWeakRef* weak = sink->GetWeakRef();
    ASSERT_TRUE(weak);
    EXPECT_TRUE(weak->IsValid());
    // Both interfaces count the one object.
    EXPECT_EQ(point->AddRef(), 2);
    EXPECT_EQ(skin->AddRef(), 3);
    EXPECT_EQ(skin->Release(), 2);
    EXPECT_EQ(point->Release(), 1);
    EXPECT_TRUE(weak->IsValid()) << "the record follows the sink, not its own holders";
    EXPECT_EQ(weak->AddRef(), 3);  // the sink's and ours, plus this one
    EXPECT_EQ(weak->Release(), 2);

    long result = 0;
    BOOL handled = FALSE;
    EXPECT_EQ(point->DispatchEvent(nullptr, 7, nullptr, 0, 0, &result, &handled), S_OK);
    EXPECT_EQ(result, 8);
    EXPECT_TRUE(handled);
    EXPECT_EQ(seen, 1);

    EXPECT_EQ(point->Release(), 0);
    EXPECT_EQ(g_destroyed, 1);
    // The record is still held here, and says its owner is gone.
    EXPECT_FALSE(weak->IsValid());
    EXPECT_EQ(weak->Release(), 0);  // the last holder frees it
    EXPECT_EQ(g_destroyed, 1);
}

TEST(CoreFrameObjects, ASinkAnswersNoInterfaceAndItsDefaultsAreTheFrameworks) {
    int seen = 0;
    CTestSink* sink = CTestSink::CreateInstance(&seen);
    ASSERT_TRUE(sink);
    IUIEventPoint* point = sink;
    IUISkinObject* skin = sink;
    for (const wchar_t* iid : {UIID_EventPoint, UIID_SkinObject, UIID_Component, L"anything"}) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(point->QueryInterface(iid, &out), E_FAIL);
        EXPECT_EQ(out, nullptr);
        out = reinterpret_cast<void*>(1);
        EXPECT_EQ(skin->QueryInterface(iid, &out), E_FAIL);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(point->QueryInterface(UIID_EventPoint, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(skin->OnResetSkin(), S_OK);
    EXPECT_EQ(skin->ChangeSkinColor(RGB(1, 2, 3)), S_OK);
    // Without a record of its own, the weak reference of a destroyed sink
    // is freed with it: nothing to observe but no leak and no crash.
    point->Release();
}

}  // namespace
