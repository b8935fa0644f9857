// The kit the component tests share:
//   - VARIANT builders (I2, I2Bool, I4, UI4, Int, Bool, Bstr), Bag, a
//     parameter bag released with its scope, and typed reads of a bag's
//     entries (support/param_bag.h, which the framework's tests share);
//   - RecordingParent, a parent component over a real window that records
//     the UI messages its children send it and answers them, and the
//     commands they execute on it;
//   - ComponentTest<T>, a fixture that registers T with the framework for
//     the test, owns a host window and the parent component, and destroys
//     the components the test made;
//   - a driver for tables of properties (ExpectProperties);
//   - SolidImage, a flat-colour PNG file for painting tests.
// MessageSpy (support/message_recorder.h) and RegisteredClasses
// (support/registered_classes.h) come with it; all of it is in namespace
// testsupport.
#pragma once

#include <windows.h>
#include <comutil.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/plugin.h"
#include "core/runtime_component.h"
#include "core/ui_object_ptr.h"
#include "platform/entry_guard.h"
#include "support/capture.h"
#include "support/component_fixtures.h"
#include "support/message_recorder.h"
#include "support/param_bag.h"
#include "support/registered_classes.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"

namespace testsupport {

// The bag a component is created from: its parent (when given) and its
// rectangle.
inline Bag CreationBag(IUIComponent* parent, const RECT& rc) {
    Bag bag;
    bag.SetParent(parent).SetRect(rc);
    return bag;
}

// ---- components ------------------------------------------------------------

template <class T>
T* ComponentCast(IUIComponent* c) {
    return c ? static_cast<T*>(static_cast<CUIComponent*>(c)) : nullptr;
}

// A component made by class name through the framework, as a host makes
// one; null on failure (the answer in *hr). The caller owns the reference.
template <class T>
T* CreateByClass(const wchar_t* className, IXParam* bag, HRESULT* hr = nullptr) {
    IUIComponent* out = nullptr;
    const HRESULT result = CUIHelper::CreateComponent(&out, className, nullptr, bag);
    if (hr) *hr = result;
    return SUCCEEDED(result) ? ComponentCast<T>(out) : nullptr;
}

// A parent component standing on a real window. It records every UI
// message a child sends it; WM_COMMAND and WM_NOTIFY it answers itself
// (handled, with `answer`) after running onEvent, the rest go to the
// window base. Made with one reference, which its maker releases.
class RecordingParent : public HostWrapper {
public:
    // A command as the parent saw it (the record lives only during the send).
    struct Command {
        WORD id;
        WORD code;
        std::wstring stringId;
    };
    struct Call {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    explicit RecordingParent(HWND hwnd) : HostWrapper(hwnd) {}
    ~RecordingParent() override { ++Destroyed(); }
    // How many recording parents were destroyed in this process.
    static int& Destroyed() {
        static int count = 0;
        return count;
    }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        messages.push_back(msg);
        if (msg != WM_COMMAND && msg != WM_NOTIFY)
            return HostWrapper::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        if (!result || !handled) return E_FAIL;
        // onEvent is the test's code, reached from the child's window procedure.
        return platform::GuardEntry("RecordingParent::DispatchEvent", [&]() -> HRESULT {
            calls.push_back(Call{msg, wParam, lParam});
            if (msg == WM_COMMAND && wParam) {
                const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
                commands.push_back(Command{record->id, record->code, record->stringId ? record->stringId : L""});
            }
            *result = answer;
            *handled = TRUE;
            if (onEvent) onEvent(msg);
            return S_OK;
        });
    }

    // A command a child executed on the parent, with its bag (held).
    struct Execution {
        long command;
        UIObjectPtr<IXParam> bag;
    };
    // Records the command, then answers as the window base does.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        // Called from the framework's Execute.
        return platform::GuardCallback<bool>("RecordingParent::ProcessExecuteCommand", false, [&] {
            executions.push_back(Execution{command, UIObjectPtr<IXParam>(bag)});
            return HostWrapper::ProcessExecuteCommand(command, bag, hr);
        });
    }

    std::vector<UINT> messages;      // every UI message, in order
    std::vector<Call> calls;         // WM_COMMAND and WM_NOTIFY
    std::vector<Command> commands;   // WM_COMMAND with its record
    std::vector<Execution> executions;  // Execute on the parent, in order
    long answer = 0;                 // what WM_COMMAND and WM_NOTIFY answer
    std::function<void(UINT)> onEvent;
};

// A class to register for a test: its name and its runtime descriptor.
struct ClassToRegister {
    std::wstring name;
    CRuntimeUIComponent* descriptor;
};

// The library's class T under its own registered name (or another one, for
// a test's subclass of a library class).
template <class T>
ClassToRegister LibraryClass(const wchar_t* name = nullptr) {
    return ClassToRegister{name ? std::wstring(name) : std::wstring(static_cast<const wchar_t*>(T::ClassName())),
                           &core::DescriptorOf<T>()};
}

// The fixture of a component's tests. It registers T with the framework for
// the test (with AlsoRegistered, or the whole library when the component
// makes children of other classes), keeps a host window (WindowTest) and a
// RecordingParent over it, and at the end destroys and releases every
// component made through Make or handed over with Adopt.
template <class T>
class ComponentTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (RegistersWholeLibrary()) {
            ASSERT_EQ(UIRegisterPlugin(GetVazUIPlugin()), S_OK);
            libraryRegistered_ = true;
        } else {
            const ClassToRegister own = LibraryClass<T>();
            std::vector<RegisteredClasses::Entry> entries{{own.name, own.descriptor}};
            for (const ClassToRegister& c : AlsoRegistered()) entries.emplace_back(c.name, c.descriptor);
            registered_.emplace(entries);
        }
        parent = new RecordingParent(host());
    }
    void TearDown() override {
        DestroyMade();
        if (parent) parent->Release();
        parent = nullptr;
        PumpPending();
        if (libraryRegistered_) UIUnloadPlugin(GetVazUIPlugin());
        libraryRegistered_ = false;
        registered_.reset();
        WindowTest::TearDown();
    }

    // Classes registered besides T (a test's subclasses, under names of
    // their own).
    virtual std::vector<ClassToRegister> AlsoRegistered() const { return {}; }
    // Registers the library's own plug-in, every class of it, instead.
    virtual bool RegistersWholeLibrary() const { return false; }

    // A component made by class name (T's own unless given) from the bag as
    // it is; null on failure, the answer in *hr. The fixture destroys it at
    // the end unless the test takes it (Take).
    template <class U = T>
    U* Make(IXParam* bag, HRESULT* hr = nullptr, const wchar_t* className = nullptr) {
        const std::wstring cls = className ? std::wstring(className) : LibraryClass<T>().name;
        U* made = CreateByClass<U>(cls.c_str(), bag, hr);
        if (made) made_.push_back(static_cast<IUIComponent*>(made));
        return made;
    }
    // One under the fixture's parent at a rectangle of the host.
    template <class U = T>
    U* MakeAt(const RECT& rc, HRESULT* hr = nullptr, const wchar_t* className = nullptr) {
        return Make<U>(CreationBag(static_cast<IUIComponent*>(parent), rc), hr, className);
    }
    // Hands a component made otherwise (with its one reference) to the
    // fixture's care.
    void Adopt(IUIComponent* component) { made_.push_back(component); }
    // Takes a component out of the fixture's care (the test owns its
    // reference, or has released it).
    void Take(IUIComponent* component) {
        for (auto it = made_.begin(); it != made_.end(); ++it) {
            if (*it == component) {
                made_.erase(it);
                return;
            }
        }
    }
    // Destroys and releases one component now, whether the fixture holds it
    // or not.
    void Destroy(IUIComponent* component) {
        Take(component);
        component->DestroyComponent();
        component->Release();
    }
    // Destroys and releases what the fixture holds (TearDown does it too).
    void DestroyMade() {
        std::vector<IUIComponent*> made;
        made.swap(made_);
        for (IUIComponent* c : made) {
            c->DestroyComponent();
            c->Release();
        }
    }

    RecordingParent* parent = nullptr;

private:
    std::optional<RegisteredClasses> registered_;
    bool libraryRegistered_ = false;
    std::vector<IUIComponent*> made_;
};

// ---- tables of properties --------------------------------------------------

// One property of a component: by framework-wide ID when the row has one
// (then a name, when given, is read too), else by name. A VT_EMPTY column
// is not checked: `initial` is the default with its getter's type,
// `written` a value to write, `readBack` what reading then answers (typed).
struct PropertyRow {
    PropertyRow(long id, const wchar_t* name, _variant_t initial, _variant_t written = _variant_t(),
                _variant_t readBack = _variant_t())
        : id(id), name(name), initial(std::move(initial)), written(std::move(written)),
          readBack(std::move(readBack)) {}

    long id;
    const wchar_t* name;
    _variant_t initial;
    _variant_t written;
    _variant_t readBack;
};

// Runs every row against the component: the default (by ID and by name),
// the write, then the read-back.
inline void ExpectProperties(IUIProperty* props, const std::vector<PropertyRow>& rows) {
    const auto read = [props](const PropertyRow& row, bool byName, _variant_t* out) {
        return row.id && !byName ? props->GetProperty2_GlobalPropID(row.id, &out->GetVARIANT())
                                 : props->GetProperty(row.name, &out->GetVARIANT());
    };
    for (const PropertyRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "property " << row.id << " "
                                        << (row.name ? std::string(row.name, row.name + wcslen(row.name)) : ""));
        if (V_VT(&row.initial) != VT_EMPTY) {
            _variant_t v;
            ASSERT_EQ(read(row, false, &v), S_OK);
            EXPECT_TRUE(SameTyped(v, row.initial)) << Show(v) << " wanted " << Show(row.initial);
            if (row.id && row.name) {
                _variant_t byName;
                ASSERT_EQ(read(row, true, &byName), S_OK);
                EXPECT_TRUE(SameTyped(byName, row.initial)) << Show(byName) << " wanted " << Show(row.initial);
            }
        }
        if (V_VT(&row.written) != VT_EMPTY) {
            const HRESULT hr = row.id ? props->SetProperty2_GlobalPropID(row.id, row.written)
                                      : props->SetProperty(row.name, row.written);
            ASSERT_EQ(hr, S_OK);
        }
        if (V_VT(&row.readBack) != VT_EMPTY) {
            _variant_t v;
            ASSERT_EQ(read(row, false, &v), S_OK);
            EXPECT_TRUE(SameTyped(v, row.readBack)) << Show(v) << " wanted " << Show(row.readBack);
        }
    }
}

// ---- interfaces and bag pointers --------------------------------------------

// Calls slot `slot` of an interface's table as a caller built elsewhere
// does: the function at that place in the table, with the interface pointer
// first and then the arguments (a reference parameter passed as a pointer).
// Tests of an interface's binary layout go through it rather than through
// the C++ names.
template <class R, class... A>
R CallSlot(void* iface, int slot, A... args) {
    using Fn = R(STDMETHODCALLTYPE*)(void*, A...);
    const Fn fn = reinterpret_cast<Fn>((*static_cast<void***>(iface))[slot]);
    return fn(iface, args...);
}

// A pointer-sized entry of a bag (null when missing).
inline void* GetPointerEntry(IXParam* bag, const wchar_t* name) {
    void* p = nullptr;
    if (FAILED(bag->GetPointer(const_cast<BSTR>(name), &p))) return nullptr;
    return p;
}

// ---- image files -------------------------------------------------------------

// The default theme the build draws beside the test executables.
inline std::wstring DefaultThemeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"theme\\default";
}

// A PNG of one flat colour in the temporary folder, deleted with the object;
// or an image strip: frames of `frameWidth` side by side, one colour each.
class SolidImage {
public:
    SolidImage(const wchar_t* name, int width, int height, COLORREF colour)
        : SolidImage(name, width, height, std::vector<COLORREF>{colour}) {}
    SolidImage(const wchar_t* name, int frameWidth, int height, const std::vector<COLORREF>& frames) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"solid_" + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        Capture image;
        image.width = frameWidth * static_cast<int>(frames.size());
        image.height = height;
        // Capture pixels are 0x00RRGGBB.
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF colour = frames[static_cast<size_t>(x / frameWidth)];
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
                    (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) |
                    uint32_t(GetBValue(colour));
            }
        saved_ = image.SavePng(path_);
    }
    ~SolidImage() { DeleteFileW(path_.c_str()); }
    SolidImage(const SolidImage&) = delete;
    SolidImage& operator=(const SolidImage&) = delete;

    bool Saved() const { return saved_; }
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
    bool saved_ = false;
};

}  // namespace testsupport
