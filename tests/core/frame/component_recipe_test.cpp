// A component written by the recipe: its properties, commands and message
// handler work through the window template, and an exception thrown from
// any kind of hook comes back as an HRESULT at the boundary and reaches the
// exception sink.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recipe_gauge.h"
#include "support/component_test.h"

namespace {

// Runs the recipe gauge in a real window and checks both its normal answers and what a throwing
// hook turns into. The fixture installs an exception sink that appends the name of the failing
// operation to g_caught, and a test arms the gauge's static failAt switch just before calling into
// it. Switch and list outlive a single test, so SetUp resets both. Create has to run before a test
// uses the gauge pointer, which it stores in the fixture.
std::vector<std::string> g_caught;
// A null name is stored as an empty string, because building a std::string from a null pointer is
// undefined.
void RecordSink(const char* where, HRESULT, const char*) { g_caught.push_back(where ? where : ""); }

class CoreComponentRecipe : public testsupport::ComponentTest<CRecipeGauge> {
protected:
    void SetUp() override {
        // The property map is static, so the comma expression in a function-local static builds it
        // on the first SetUp only; a build per test would hand the same two properties to the same
        // map again.
        static const bool built = (CRecipeGauge::BuildPropertyMap(), true);
        (void)built;
        ComponentTest::SetUp();
        g_caught.clear();
        previousSink = platform::SetExceptionSink(&RecordSink);
        CRecipeGauge::failAt = CRecipeGauge::Fail::Nothing;
    }
    void TearDown() override {
        CRecipeGauge::failAt = CRecipeGauge::Fail::Nothing;
        // The sink is process-wide state: leaving RecordSink installed would let later tests write
        // into this list.
        platform::SetExceptionSink(previousSink);
        ComponentTest::TearDown();
    }

    // The gauge under the host window; null when creation failed.
    CRecipeGauge* Create(HRESULT* hr = nullptr) {
        testsupport::Bag bag = testsupport::CreationBag(parent, {0, 0, 100, 20});
        bag.Set(L"Maximum", 5L);
        gauge = Make(bag, hr);
        return gauge;
    }

    // The match is exact, class name included, so a failure reported under another operation does
    // not count.
    bool SinkSaw(const std::string& operation) const {
        for (const std::string& where : g_caught)
            if (where == "RecipeGauge::" + operation) return true;
        return false;
    }

    CRecipeGauge* gauge = nullptr;
    platform::ExceptionSink previousSink = nullptr;
};

TEST_F(CoreComponentRecipe, PropertiesCommandsAndTheHandlerWorkThroughTheTemplate) {
    ASSERT_TRUE(Create());
    ASSERT_TRUE(IsWindow(gauge->m_hWnd));
    EXPECT_TRUE(gauge->created);
    EXPECT_EQ(GetParent(gauge->m_hWnd), host());
    EXPECT_TRUE(GetWindowLongW(gauge->m_hWnd, GWL_STYLE) & WS_CHILD);

    _variant_t maximum;
    ASSERT_EQ(gauge->GetProperty(_bstr_t(L"Maximum"), &maximum.GetVARIANT()), S_OK);
    EXPECT_EQ(static_cast<long>(maximum), 5) << "the creation bag set it";

    IXParamPtr bag = CreateXParamPtr();
    xparam::SetLong(bag, L"Step", 3);
    // The level starts at 0, so a step of 3 gives 3; the next one reaches 6 and is cut to the
    // Maximum of 5.
    EXPECT_EQ(gauge->Execute(CRecipeGauge::kCmdStep, bag.get()), S_OK);
    EXPECT_EQ(xparam::GetLong(bag, L"Result"), 3);
    EXPECT_EQ(gauge->Execute(CRecipeGauge::kCmdStep, bag.get()), S_OK);
    EXPECT_EQ(xparam::GetLong(bag, L"Result"), 5) << "capped by Maximum";
    EXPECT_EQ(gauge->Execute(CRecipeGauge::kCmdStep, nullptr), STG_E_INVALIDPARAMETER) << "the table's null-bag answer";
    EXPECT_EQ(gauge->Execute(CRecipeGauge::kCmdReset, nullptr), S_OK) << "runs without a bag";
    _variant_t level;
    gauge->GetProperty(_bstr_t(L"Level"), &level.GetVARIANT());
    EXPECT_EQ(static_cast<long>(level), 0);
    EXPECT_TRUE(FAILED(gauge->Execute(424242, bag.get()))) << "neither the gauge's nor the base's";

    SendMessageW(gauge->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(gauge->clicks, 1);
    EXPECT_TRUE(g_caught.empty());
}

TEST_F(CoreComponentRecipe, AThrowingHookAnswersAnHResultAndReachesTheSink) {
    // Creation: the after-creation hook throws.
    CRecipeGauge::failAt = CRecipeGauge::Fail::Creation;
    HRESULT hr = S_OK;
    Create(&hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_TRUE(SinkSaw("InternalCreate"));
    // A failed creation may or may not leave an object in the fixture, so it is destroyed only
    // when there is one.
    if (gauge) Destroy(gauge);

    CRecipeGauge::failAt = CRecipeGauge::Fail::Nothing;
    ASSERT_TRUE(Create());

    // A command.
    CRecipeGauge::failAt = CRecipeGauge::Fail::Command;
    IXParamPtr bag = CreateXParamPtr();
    EXPECT_EQ(gauge->Execute(CRecipeGauge::kCmdStep, bag.get()), E_FAIL);
    EXPECT_TRUE(SinkSaw("ProcessExecuteCommand"));

    // A property setter.
    CRecipeGauge::failAt = CRecipeGauge::Fail::Setter;
    EXPECT_TRUE(FAILED(gauge->SetProperty(_bstr_t(L"Level"), _variant_t(2L))));
    EXPECT_FALSE(g_caught.empty());

    // A message: the event hook throws, DispatchEvent answers E_FAIL and the
    // window procedure goes on.
    CRecipeGauge::failAt = CRecipeGauge::Fail::Event;
    // Both start at values other than the expected 0 and FALSE, which proves that the failing path
    // writes them.
    long result = 7;
    BOOL handled = TRUE;
    EXPECT_EQ(gauge->DispatchEvent(gauge, WM_LBUTTONDOWN, gauge->m_hWnd, 0, 0, &result, &handled), E_FAIL);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(SinkSaw("DispatchEvent"));
    SendMessageW(gauge->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // The hook throws before it looks at the message, so the click counter never moves.
    EXPECT_EQ(gauge->clicks, 0);
    EXPECT_TRUE(IsWindow(gauge->m_hWnd));
}

}  // namespace
