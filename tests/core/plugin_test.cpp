// The plug-in object and its factory as a host drives them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/plugin.h"
#include "core/string_copy.h"
#include "registry_guard.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Drives the plug-in through the interfaces a host gets: GetVazUIPlugin answers the plug-in, its
// GetFactory the factory, and the factory the class names, components and property maps. The
// helpers put a sentinel in the out pointer, make one factory call and report both the HRESULT and
// what became of the pointer, so that one table can hold successes and failures alike. The
// registry, the string allocator and the host are state the tests share, so a test that changes
// one works under a guard or sets it back at its end.
constexpr long kClassCount = 45;
// Written as escapes, so the expected text does not depend on the encoding the compiler assumes
// for this source.
const wchar_t kDescription[] = L"\u8fd9\u91cc\u5199\u4e86\u4e00\u5806\u5e38\u7528\u7684\u7a97\u53e3\u63a7\u4ef6";

// A failing GetFactory is recorded as a test failure but does not stop the caller, which then gets
// whatever the pointer holds, null unless the call wrote to it.
IUIFactory* Factory() {
    IUIFactory* factory = nullptr;
    EXPECT_EQ(GetVazUIPlugin()->GetFactory(&factory), S_OK);
    return factory;
}

// Reads the names by index from 0 to count - 1 and copies them, so the list stays usable after
// Terminate has emptied the registry. A name that cannot be read is left out, which is why callers
// compare the size with kClassCount before relying on the list.
std::vector<std::wstring> RegisteredNames() {
    std::vector<std::wstring> names;
    long count = 0;
    if (FAILED(Factory()->GetComponentClassCount(&count))) return names;
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (SUCCEEDED(Factory()->GetComponentClassNameAt(i, &name))) names.emplace_back(name);
        // Runs after a failed call too: SysFreeString ignores null.
        SysFreeString(name);
    }
    return names;
}

// Allocators that run out of memory, for the copies the plug-in hands out.
BSTR NoMemory(const OLECHAR*, UINT) { return nullptr; }
// How many allocations may still succeed. It is global because the allocator is a plain function
// with no object to keep the count in; a test sets it before making the plug-in copy anything.
int g_copiesLeft = 0;
// The decrement comes after the comparison: starting from 1, the first call sees 1 and allocates,
// the second sees 0 and answers null, and later calls see negative numbers and fail as well.
BSTR MemoryForSomeCopies(const OLECHAR* text, UINT length) {
    return g_copiesLeft-- > 0 ? SysAllocStringLen(text, length) : nullptr;
}

// Installs an allocator for the length of a scope. SetBstrAllocator answers the one it replaces,
// and the destructor puts that one back, so guards must end in the reverse order of their making,
// as locals do.
class AllocatorGuard {
public:
    explicit AllocatorGuard(core::BstrAllocator allocator) : previous_(core::SetBstrAllocator(allocator)) {}
    ~AllocatorGuard() { core::SetBstrAllocator(previous_); }

private:
    core::BstrAllocator previous_;
};

// The plug-in and its factory are single objects: repeated calls are compared by address, not just
// for success.
TEST(PluginTest, ExportAnswersOneObjectWithOneFactory) {
    IUIPlugin* plugin = GetVazUIPlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(GetVazUIPlugin(), plugin);
    IUIFactory* first = nullptr;
    IUIFactory* second = nullptr;
    EXPECT_EQ(plugin->GetFactory(&first), S_OK);
    EXPECT_EQ(plugin->GetFactory(&second), S_OK);
    EXPECT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(plugin->GetFactory(nullptr), STG_E_INVALIDPARAMETER);
}

// Both out pointers are optional, and each string handed out is the caller's to free. The three
// later calls leave out one pointer, the other, then both.
TEST(PluginTest, PluginInfoFillsTheOutPointersGiven) {
    IUIPlugin* plugin = GetVazUIPlugin();
    BSTR name = nullptr;
    BSTR description = nullptr;
    ASSERT_EQ(plugin->GetPluginInfo(&name, &description), S_OK);
    EXPECT_STREQ(name, L"Dedere controls");
    // Stored in code page 936 and converted from it, whatever the thread's code page.
    EXPECT_STREQ(description, kDescription);
    SysFreeString(name);
    SysFreeString(description);

    // Reset first, so that the comparison below cannot read the string freed above if the call
    // writes nothing.
    name = nullptr;
    EXPECT_EQ(plugin->GetPluginInfo(&name, nullptr), S_OK);
    EXPECT_STREQ(name, L"Dedere controls");
    SysFreeString(name);
    description = nullptr;
    EXPECT_EQ(plugin->GetPluginInfo(nullptr, &description), S_OK);
    EXPECT_STREQ(description, kDescription);
    SysFreeString(description);
    EXPECT_EQ(plugin->GetPluginInfo(nullptr, nullptr), S_OK);
}

// The call gives all it was asked for or nothing: when the second copy fails, the first must not
// reach the caller, who would not expect to free anything after a failure.
TEST(PluginTest, PluginInfoOutOfMemoryIsAFailureWithNullOuts) {
    IUIPlugin* plugin = GetVazUIPlugin();
    // With 0 the very first allocation answers null; with 1 the first string is made and the
    // second allocation answers null. Both rounds must end the same way.
    for (int copies : {0, 1}) {  // the first copy fails, or the second
        g_copiesLeft = copies;
        AllocatorGuard guard(&MemoryForSomeCopies);
        // A start value other than null shows that the null found afterwards was written by the
        // call. It is only compared, never read as a string or freed.
        BSTR name = reinterpret_cast<BSTR>(1);
        BSTR description = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(plugin->GetPluginInfo(&name, &description), E_OUTOFMEMORY) << copies;
        EXPECT_EQ(name, nullptr) << copies;
        EXPECT_EQ(description, nullptr) << copies;
    }
    AllocatorGuard guard(&NoMemory);
    BSTR name = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(plugin->GetPluginInfo(&name, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(name, nullptr);
    // Still S_OK under an allocator that always fails, since nothing is asked for and so nothing
    // has to be copied.
    EXPECT_EQ(plugin->GetPluginInfo(nullptr, nullptr), S_OK);
}

TEST(PluginTest, HooksAreEmpty) {
    IUIPlugin* plugin = GetVazUIPlugin();
    // Zero, both signs and the largest 32-bit signed value, to show that the answer does not
    // depend on the argument.
    for (long value : {0L, 1L, -1L, 0x7FFFFFFFL}) {
        EXPECT_EQ(plugin->InvokeHook1(value), E_FAIL);
        EXPECT_EQ(plugin->InvokeHook2(value), E_FAIL);
    }
    EXPECT_EQ(plugin->InvokeHook3(), E_FAIL);
}

// The test only needs two distinct addresses to hand to SetHost, so the one method has no owner to
// offer: it nulls the out pointer, if there is one, and fails.
struct TestHost : IUIHost {
    HRESULT STDMETHODCALLTYPE GetMessageBoxOwner(IUIComponent** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
};

// Expects to find no host and cookie 0 at its start, so any test that runs earlier in the same
// process must not leave a host behind.
TEST(PluginTest, HostCookieIsTheLastOneSet) {
    IUIPlugin* plugin = GetVazUIPlugin();
    // Starts at -1 so that the 0 checked below must come from the call.
    long cookie = -1;
    EXPECT_EQ(plugin->GetHostCookie(&cookie), S_OK);
    EXPECT_EQ(cookie, 0);
    EXPECT_EQ(core::PluginHost(), nullptr);
    EXPECT_EQ(plugin->GetHostCookie(nullptr), STG_E_INVALIDPARAMETER);

    TestHost first, second;
    EXPECT_EQ(plugin->SetHost(42, &first), S_OK);
    EXPECT_EQ(plugin->GetHostCookie(&cookie), S_OK);
    EXPECT_EQ(cookie, 42);
    EXPECT_EQ(core::PluginHost(), &first);
    EXPECT_EQ(plugin->SetHost(-7, &second), S_OK);
    EXPECT_EQ(plugin->GetHostCookie(&cookie), S_OK);
    EXPECT_EQ(cookie, -7);
    EXPECT_EQ(core::PluginHost(), &second);
    // Both hosts are locals of this test; without this call the plug-in would keep the address of
    // a destroyed object.
    EXPECT_EQ(plugin->SetHost(0, nullptr), S_OK);
    EXPECT_EQ(core::PluginHost(), nullptr);
}

// What a factory call left in its out pointer.
enum class Out { Untouched, Null, Set };

// The sentinel is tested first because it is not null itself and would otherwise count as Set.
// Both arguments share one type parameter, so the sentinel must have exactly the type of the out
// pointer.
template <class P>
Out StateOf(P value, P sentinel) {
    if (value == sentinel) return Out::Untouched;
    return value ? Out::Set : Out::Null;
}

// The two things a caller sees of a factory call: its result and the state of its out pointer.
struct Outcome {
    HRESULT hr;
    Out out;
};

// One row of the argument table. For calls without an out pointer to look at, the row's function
// answers Untouched by itself, so that column then says nothing about the factory.
struct ArgumentCase {
    const char* call;
    std::function<Outcome(IUIFactory*)> run;
    HRESULT expected;
    Out out;
};

// Sentinels that no call writes on its own.
IUIComponent* const kNoComponent = reinterpret_cast<IUIComponent*>(std::uintptr_t{0x1234});
// Compared but never followed: NameAt frees only what StateOf calls Set, and the sentinel is
// Untouched.
BSTR const kNoName = reinterpret_cast<BSTR>(std::uintptr_t{0x1234});
CUIComponentPropertyMap2* const kNoMap = reinterpret_cast<CUIComponentPropertyMap2*>(std::uintptr_t{0x1234});
CRumtimeUIComponentMap* const kNoRegistry = reinterpret_cast<CRumtimeUIComponentMap*>(std::uintptr_t{0x1234});

// Makes one attempt and gives back the reference it may have received, so a caller can repeat it
// freely and look only at the outcome.
Outcome Create(IUIFactory* f, const wchar_t* name) {
    IUIComponent* out = kNoComponent;
    const HRESULT hr = f->CreateComponentByClass(name, &out);
    const Out state = StateOf(out, kNoComponent);
    if (state == Out::Set) out->Release();
    return {hr, state};
}
// Frees the name after classifying it; the outcome holds only the state, never the string.
Outcome NameAt(IUIFactory* f, long index) {
    BSTR out = kNoName;
    const HRESULT hr = f->GetComponentClassNameAt(index, &out);
    const Out state = StateOf(out, kNoName);
    if (state == Out::Set) SysFreeString(out);
    return {hr, state};
}
// Nothing is released here, unlike in Create and NameAt: the pointer leads to a class's static
// map, which the caller does not own.
Outcome MapOf(IUIFactory* f, const wchar_t* name) {
    CUIComponentPropertyMap2* out = kNoMap;
    const HRESULT hr = f->GetComponentPropertyMap(name, &out);
    return {hr, StateOf(out, kNoMap)};
}

// The rows follow one pattern: a null argument is an invalid parameter and leaves the out pointer
// untouched, a lookup that finds nothing writes null and answers E_FAIL, and a success sets it.
// Valid indexes run from 0 to 44, so 45 and -1 are the nearest ones outside.
TEST(PluginTest, FactoryArgumentTable) {
    const ArgumentCase cases[] = {
        {"create, null class name", [](IUIFactory* f) { return Create(f, nullptr); }, STG_E_INVALIDPARAMETER,
         Out::Untouched},
        {"create, null out", [](IUIFactory* f) { return Outcome{f->CreateComponentByClass(L"coolmenu", nullptr), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"create, unknown name", [](IUIFactory* f) { return Create(f, L"NoSuchComponent"); }, E_FAIL, Out::Null},
        {"create, empty name", [](IUIFactory* f) { return Create(f, L""); }, E_FAIL, Out::Null},
        {"create, other case", [](IUIFactory* f) { return Create(f, L"COOLMENU"); }, E_FAIL, Out::Null},
        {"create, registered", [](IUIFactory* f) { return Create(f, L"coolmenu"); }, S_OK, Out::Set},
        {"count, null out", [](IUIFactory* f) { return Outcome{f->GetComponentClassCount(nullptr), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"name at, null out", [](IUIFactory* f) { return Outcome{f->GetComponentClassNameAt(0, nullptr), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"name at 0", [](IUIFactory* f) { return NameAt(f, 0); }, S_OK, Out::Set},
        {"name at 44", [](IUIFactory* f) { return NameAt(f, kClassCount - 1); }, S_OK, Out::Set},
        {"name at 45", [](IUIFactory* f) { return NameAt(f, kClassCount); }, E_FAIL, Out::Null},
        {"name at -1", [](IUIFactory* f) { return NameAt(f, -1); }, E_FAIL, Out::Null},
        {"map, null class name", [](IUIFactory* f) { return MapOf(f, nullptr); }, STG_E_INVALIDPARAMETER,
         Out::Untouched},
        {"map, null out", [](IUIFactory* f) { return Outcome{f->GetComponentPropertyMap(L"coolmenu", nullptr), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"map, unknown name", [](IUIFactory* f) { return MapOf(f, L"NoSuchComponent"); }, E_FAIL, Out::Null},
        {"map, registered", [](IUIFactory* f) { return MapOf(f, L"ListBoxComponent"); }, S_OK, Out::Set},
        {"class skin, null class name", [](IUIFactory* f) { return Outcome{f->LoadComponentClassSkin(nullptr, 0), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"class skin, unknown name", [](IUIFactory* f) { return Outcome{f->LoadComponentClassSkin(L"NoSuchComponent", 0), Out::Untouched}; },
         E_FAIL, Out::Untouched},
        {"registry, null out", [](IUIFactory* f) { return Outcome{f->GetComponentMap(nullptr), Out::Untouched}; },
         STG_E_INVALIDPARAMETER, Out::Untouched},
        {"registry",
         [](IUIFactory* f) {
             CRumtimeUIComponentMap* out = kNoRegistry;
             const HRESULT hr = f->GetComponentMap(&out);
             // Set means here that the factory answered the very registry GetUIComponentMap does;
             // any other pointer, the untouched sentinel included, is reported as Null.
             return Outcome{hr, out == GetUIComponentMap() ? Out::Set : Out::Null};
         },
         S_OK, Out::Set},
    };
    IUIFactory* factory = Factory();
    for (const ArgumentCase& c : cases) {
        const Outcome outcome = c.run(factory);
        EXPECT_EQ(outcome.hr, c.expected) << c.call;
        EXPECT_EQ(outcome.out, c.out) << c.call;
    }
    long count = -1;
    EXPECT_EQ(factory->GetComponentClassCount(&count), S_OK);
    EXPECT_EQ(count, kClassCount);
}

TEST(PluginTest, EveryRegisteredClassIsCreatableWithOneReferenceForTheCaller) {
    IUIFactory* factory = Factory();
    const std::vector<std::wstring> names = RegisteredNames();
    // A shorter list would let the loop pass without trying every class.
    ASSERT_EQ(names.size(), size_t(kClassCount));
    for (const std::wstring& name : names) {
        IUIComponent* component = nullptr;
        ASSERT_EQ(factory->CreateComponentByClass(name.c_str(), &component), S_OK) << name;
        ASSERT_TRUE(component) << name;
        BSTR className = nullptr;
        EXPECT_EQ(component->UIGetClassName(&className), S_OK);
        EXPECT_STREQ(className, name.c_str());
        SysFreeString(className);
        // The name again by the other route: UIGetClassName hands out a BSTR to free, this one a
        // _bstr_t that frees itself.
        EXPECT_EQ(static_cast<CUIComponent*>(component)->GetComponentClassName(), _bstr_t(name.c_str())) << name;
        // The caller's is the only reference: one more and back, then gone.
        EXPECT_EQ(component->AddRef(), 2) << name;
        EXPECT_EQ(component->Release(), 1) << name;
        EXPECT_EQ(component->Release(), 0) << name;
    }
}

TEST(PluginTest, LoadComponentClassSkinAnswersSOkForEveryClass) {
    IUIFactory* factory = Factory();
    for (const std::wstring& name : RegisteredNames())
        EXPECT_EQ(factory->LoadComponentClassSkin(name.c_str(), 0), S_OK) << name;
}

TEST(PluginTest, DragObjectAnswersTheWindowBaseMap) {
    CUIComponentPropertyMap2* map = nullptr;
    // This class has no map of its own, so the lookup succeeds with the map of the window base
    // instead of failing.
    ASSERT_EQ(Factory()->GetComponentPropertyMap(L"CommonDragObject", &map), S_OK);
    EXPECT_EQ(map, CWindowComponentBase::GetStaticPropertyMap2());
}

// A descriptor whose class cannot be made: the factory says so.
struct UnmakeableDescriptor final : CRuntimeUIComponent {
    _bstr_t GetComponentClassName() override { return L"Unmakeable"; }
    // A null instance is what the factory must turn into E_OUTOFMEMORY; the class is registered,
    // so E_FAIL would wrongly say that the name is unknown.
    IUIComponent* CreateInstance() override { return nullptr; }
    CUIComponentPropertyMap2* GetStaticPropertyMap2() override { return nullptr; }
    long OnSkinManagerReady(long) override { return E_FAIL; }
};

TEST(PluginTest, ComponentThatCannotBeMadeIsOutOfMemoryNotSuccess) {
    coretest::RegistryGuard restore;
    UnmakeableDescriptor descriptor;
    ASSERT_TRUE(GetUIComponentMap()->Add(L"Unmakeable", &descriptor));
    ASSERT_TRUE(GetUIComponentMap()->Add(L"NullDescriptor", nullptr));
    IUIFactory* factory = Factory();
    EXPECT_EQ(Create(factory, L"Unmakeable").hr, E_OUTOFMEMORY);
    EXPECT_EQ(Create(factory, L"Unmakeable").out, Out::Null);
    // The descriptor's own skin result does not matter.
    EXPECT_EQ(factory->LoadComponentClassSkin(L"Unmakeable", 0), S_OK);
    // A null descriptor counts as not registered.
    EXPECT_EQ(Create(factory, L"NullDescriptor").hr, E_FAIL);
    EXPECT_EQ(Create(factory, L"NullDescriptor").out, Out::Null);
    EXPECT_EQ(MapOf(factory, L"NullDescriptor").hr, E_FAIL);
    EXPECT_EQ(factory->LoadComponentClassSkin(L"NullDescriptor", 0), E_FAIL);
}

TEST(PluginTest, ClassNameCopyOutOfMemoryIsAFailureWithNullOut) {
    AllocatorGuard guard(&NoMemory);
    // Index 0 is valid, so the failure can only come from the copy; the sentinel in NameAt must
    // have been replaced by null.
    const Outcome outcome = NameAt(Factory(), 0);
    EXPECT_EQ(outcome.hr, E_OUTOFMEMORY);
    EXPECT_EQ(outcome.out, Out::Null);
}

TEST(PluginTest, TerminateEmptiesTheRegistryAndMayRunTwice) {
    coretest::RegistryGuard restore;
    // Taken before Terminate, since afterwards the registry has no names left to list.
    const std::vector<std::wstring> names = RegisteredNames();
    ASSERT_EQ(names.size(), size_t(kClassCount));
    IUIPlugin* plugin = GetVazUIPlugin();
    IUIFactory* factory = Factory();
    EXPECT_EQ(plugin->Terminate(), S_OK);
    long count = -1;
    EXPECT_EQ(factory->GetComponentClassCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    for (const std::wstring& name : names) {
        const Outcome outcome = Create(factory, name.c_str());
        EXPECT_EQ(outcome.hr, E_FAIL) << name;
        EXPECT_EQ(outcome.out, Out::Null) << name;
        EXPECT_EQ(MapOf(factory, name.c_str()).hr, E_FAIL) << name;
        EXPECT_EQ(factory->LoadComponentClassSkin(name.c_str(), 0), E_FAIL) << name;
    }
    // Index 0 was valid before; with a count of 0 it is out of range.
    EXPECT_EQ(NameAt(factory, 0).hr, E_FAIL);
    EXPECT_EQ(plugin->Terminate(), S_OK);
    EXPECT_EQ(plugin->Terminate(), S_OK);
    EXPECT_EQ(factory->GetComponentClassCount(&count), S_OK);
    EXPECT_EQ(count, 0);
}

}  // namespace
