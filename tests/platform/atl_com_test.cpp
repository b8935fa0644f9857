// COM objects of the ATL-like layer: reference counting and destruction,
// creation failures, interface-map query order, thread models, and the
// dispatch implementation without a type library.
#include "atl/atlcom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Test interfaces

MIDL_INTERFACE("5C1E0C41-7E51-4C84-9B51-0B7E1E9A0001")
ITestAlpha : public IUnknown {
public:
    virtual int STDMETHODCALLTYPE Alpha() = 0;
};
// Unrelated to ITestAlpha. It is the first entry in the map of CTestObject, which makes its
// address the identity of the whole object.
MIDL_INTERFACE("5C1E0C41-7E51-4C84-9B51-0B7E1E9A0002")
ITestBeta : public IUnknown {
public:
    virtual int STDMETHODCALLTYPE Beta() = 0;
};
// Two interfaces that both derive from ITestAlpha, so that a class with both
// inherits ITestAlpha twice.
MIDL_INTERFACE("5C1E0C41-7E51-4C84-9B51-0B7E1E9A0003")
ITestLeft : public ITestAlpha {
public:
    virtual int STDMETHODCALLTYPE Left() = 0;
};
// Brings a second ITestAlpha base into CTestObject, so a direct cast from the class to ITestAlpha
// is ambiguous and has to name the path through left or right.
MIDL_INTERFACE("5C1E0C41-7E51-4C84-9B51-0B7E1E9A0004")
ITestRight : public ITestAlpha {
public:
    virtual int STDMETHODCALLTYPE Right() = 0;
};
}  // namespace
// These attach the IDs to the types for __uuidof and have to stand at global scope, which is why
// the unnamed namespace is closed around them. The numbers must repeat the strings given to
// MIDL_INTERFACE.
__CRT_UUID_DECL(ITestAlpha, 0x5C1E0C41, 0x7E51, 0x4C84, 0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x01)
__CRT_UUID_DECL(ITestBeta, 0x5C1E0C41, 0x7E51, 0x4C84, 0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x02)
__CRT_UUID_DECL(ITestLeft, 0x5C1E0C41, 0x7E51, 0x4C84, 0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x03)
__CRT_UUID_DECL(ITestRight, 0x5C1E0C41, 0x7E51, 0x4C84, 0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x04)

namespace {

// An interface without __uuidof, mapped by its IID.
const IID IID_ITestGamma = {0x5C1E0C41, 0x7E51, 0x4C84, {0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x05}};
// With no ID attached to the type, the QueryInterface overload that derives the IID from the
// pointer cannot be used; callers pass IID_ITestGamma and cast the pointer.
class ITestGamma : public IUnknown {
public:
    virtual int STDMETHODCALLTYPE Gamma() = 0;
};

const CLSID CLSID_TestObject = {0x5C1E0C41, 0x7E51, 0x4C84, {0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x01, 0x00}};

// What the test object did, and how its construction is to behave.
struct Lifetime {
    // Counted after the point where the constructor may throw, so it stays 0 for an object that
    // never came to be.
    int constructed = 0;
    int destroyed = 0;
    // Counted on entry, so attempts that fail or throw are included.
    int finalConstructs = 0;
    int finalReleases = 0;
};
// Global because the counts are read after the object is gone. Plain integers are enough: the
// tests create and finally release their objects on one thread, even where other threads touch the
// reference count.
Lifetime g_life;

// CtorThrows acts in the constructor, the other failures and SelfReference act in FinalConstruct,
// when a complete C++ object already exists and has to be destroyed again.
enum class Construct { Ok, Fail, ThrowBadAlloc, ThrowAtl, ThrowOther, SelfReference, CtorThrows };
// Read while an object is being made, so a test sets it before CreateInstance. The fixture puts it
// back to Ok before and after each test.
Construct g_construct = Construct::Ok;

// Inherits IUnknown along several paths, so one object has several IUnknown addresses and the map
// must settle on one of them. The thread model counts with interlocked operations but brings no
// critical section.
class CTestObject : public CComObjectRootEx<CComMultiThreadModelNoCS>,
                    public CComCoClass<CTestObject, &CLSID_TestObject>,
                    public ITestLeft,
                    public ITestRight,
                    public ITestBeta,
                    public ITestGamma {
public:
    CTestObject() {
        if (g_construct == Construct::CtorThrows) throw std::bad_alloc();
        ++g_life.constructed;
    }
    ~CTestObject() { ++g_life.destroyed; }

    // ITestAlpha is reached through two paths; the first entry for an IID
    // answers, so it comes through ITestLeft.
    BEGIN_COM_MAP(CTestObject)
        COM_INTERFACE_ENTRY(ITestBeta)
        COM_INTERFACE_ENTRY(ITestLeft)
        COM_INTERFACE_ENTRY(ITestRight)
        COM_INTERFACE_ENTRY2(ITestAlpha, ITestLeft)
        COM_INTERFACE_ENTRY2(ITestAlpha, ITestRight)
        COM_INTERFACE_ENTRY_IID(IID_ITestGamma, ITestGamma)
    END_COM_MAP()

    HRESULT FinalConstruct() {
        ++g_life.finalConstructs;
        switch (g_construct) {
        case Construct::Fail: return E_ACCESSDENIED;
        case Construct::ThrowBadAlloc: throw std::bad_alloc();
        // AtlThrow leaves by an exception, so control does not run on into the next case; if it
        // did, the test would see E_FAIL instead of E_UNEXPECTED.
        case Construct::ThrowAtl: AtlThrow(E_UNEXPECTED);
        case Construct::ThrowOther: throw std::runtime_error("boom");
        case Construct::SelfReference: {
            // Hands itself out and takes the reference back.
            IUnknown* self = nullptr;
            // The count goes up by one here and back with the Release below. Starting from 0, that
            // Release would delete the object in the middle of its construction, so the creating
            // code has to hold the count up meanwhile.
            if (FAILED(QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)))) return E_FAIL;
            self->Release();
            return S_OK;
        }
        // Takes Ok. CtorThrows does not get this far, because there is no object to call
        // FinalConstruct on.
        default: return S_OK;
        }
    }
    void FinalRelease() { ++g_life.finalReleases; }

    // Each method answers a different number, so a call through a wrong virtual table shows up as
    // a wrong value. This single override serves both inherited copies of ITestAlpha.
    int STDMETHODCALLTYPE Alpha() override { return 1; }
    int STDMETHODCALLTYPE Left() override { return 2; }
    int STDMETHODCALLTYPE Right() override { return 3; }
    int STDMETHODCALLTYPE Beta() override { return 4; }
    int STDMETHODCALLTYPE Gamma() override { return 5; }

    // Reads the count without changing it, which an AddRef and Release pair could not do at 0: the
    // Release would delete the object.
    LONG RefCount() const { return m_dwRef; }
};

class AtlComObjects : public ::testing::Test {
protected:
    void SetUp() override {
        g_life = Lifetime{};
        g_construct = Construct::Ok;
    }
    void TearDown() override { g_construct = Construct::Ok; }
};

// Follows the count through 0, 1, 2, 1 and 0, and checks that destruction comes with the last step
// and not before it.
TEST_F(AtlComObjects, CreatedAtZeroReferencesAndDeletedExactlyOnceByTheLastRelease) {
    CComObject<CTestObject>* object = nullptr;
    // Creation through CComObject hands the object over with no reference, so the caller has to
    // add the first one before any Release.
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->RefCount(), 0);
    EXPECT_EQ(g_life.constructed, 1);
    EXPECT_EQ(g_life.finalConstructs, 1);

    EXPECT_EQ(object->AddRef(), 1u);
    ITestBeta* beta = nullptr;
    // The overload takes the IID from the pointer type. Success adds a reference that belongs to
    // beta.
    ASSERT_EQ(object->QueryInterface(&beta), S_OK);
    EXPECT_EQ(object->RefCount(), 2);

    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(g_life.destroyed, 0);
    EXPECT_EQ(g_life.finalReleases, 0);
    // The last reference goes through a different interface than the first one did, and the whole
    // object must still be destroyed. From here on only g_life may be read.
    EXPECT_EQ(beta->Release(), 0u);
    EXPECT_EQ(g_life.destroyed, 1);
    EXPECT_EQ(g_life.finalReleases, 1);
}

// The null pointer must be noticed before construction, as there would be no way to hand the
// object out.
TEST_F(AtlComObjects, CreateInstanceWithNullOutConstructsNothing) {
    EXPECT_EQ(CComObject<CTestObject>::CreateInstance(nullptr), E_POINTER);
    EXPECT_EQ(g_life.constructed, 0);
}

// Whether FinalConstruct answers a failure or throws, the caller sees an HRESULT. An exception
// that is neither an allocation failure nor an ATL one becomes E_FAIL.
TEST_F(AtlComObjects, FailedConstructionAnswersItsHresultAndDestroysTheObjectOnce) {
    const struct {
        Construct mode;
        HRESULT expected;
    } cases[] = {
        {Construct::Fail, E_ACCESSDENIED},
        {Construct::ThrowBadAlloc, E_OUTOFMEMORY},
        {Construct::ThrowAtl, E_UNEXPECTED},
        {Construct::ThrowOther, E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Cleared for each case, so the counts of 1 below belong to that case alone.
        g_life = Lifetime{};
        g_construct = c.mode;
        // An invented non-null value: finding null afterwards proves that CreateInstance wrote the
        // pointer on failure.
        auto* object = reinterpret_cast<CComObject<CTestObject>*>(0x1234);
        EXPECT_EQ(CComObject<CTestObject>::CreateInstance(&object), c.expected);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(g_life.constructed, 1);
        EXPECT_EQ(g_life.destroyed, 1);
        // FinalRelease runs for every destroyed object, also after a failed
        // FinalConstruct.
        EXPECT_EQ(g_life.finalReleases, 1);
    }
}

// When a constructor throws, C++ runs no destructor for that class, and FinalConstruct must not be
// called either. The out pointer is null all the same.
TEST_F(AtlComObjects, ThrowingConstructorAnswersItsHresult) {
    g_construct = Construct::CtorThrows;
    CComObject<CTestObject>* object = nullptr;
    EXPECT_EQ(CComObject<CTestObject>::CreateInstance(&object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_life.finalConstructs, 0);
}

TEST_F(AtlComObjects, FinalConstructMayTakeAndDropAReferenceToItself) {
    g_construct = Construct::SelfReference;
    CComObject<CTestObject>* object = nullptr;
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&object), S_OK);
    EXPECT_EQ(g_life.destroyed, 0);
    // The count is back at 0 as after any other creation, so whatever protected the object during
    // FinalConstruct has been taken off again.
    EXPECT_EQ(object->RefCount(), 0);
    // The pair takes the count from 0 to 1 and back to 0, which deletes the object.
    object->AddRef();
    object->Release();
    EXPECT_EQ(g_life.destroyed, 1);
}

TEST_F(AtlComObjects, QueryInterfaceFollowsTheMapAndKeepsOneIdentity) {
    CComObject<CTestObject>* object = nullptr;
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&object), S_OK);
    object->AddRef();
    // The expected addresses are worked out from this pointer with static_cast, which moves it to
    // the right base. The cast must come before the conversion to void*, which would otherwise
    // keep the address of the class itself.
    CTestObject* base = object;

    const struct {
        const IID* iid;
        void* expected;
    } cases[] = {
        // IUnknown is the first entry of the map.
        {&IID_IUnknown, static_cast<ITestBeta*>(base)},
        {&__uuidof(ITestBeta), static_cast<ITestBeta*>(base)},
        {&__uuidof(ITestLeft), static_cast<ITestLeft*>(base)},
        {&__uuidof(ITestRight), static_cast<ITestRight*>(base)},
        // First matching entry wins: ITestAlpha through ITestLeft.
        {&__uuidof(ITestAlpha), static_cast<ITestAlpha*>(static_cast<ITestLeft*>(base))},
        {&IID_ITestGamma, static_cast<ITestGamma*>(base)},
    };
    for (const auto& c : cases) {
        void* got = nullptr;
        ASSERT_EQ(object->QueryInterface(*c.iid, &got), S_OK);
        EXPECT_EQ(got, c.expected);
        // Every interface answers the same IUnknown.
        IUnknown* unknown = nullptr;
        // COM compares objects by their IUnknown pointer, so asking from any of the interfaces
        // must lead to one address, here the ITestBeta base.
        ASSERT_EQ(static_cast<IUnknown*>(got)->QueryInterface(IID_IUnknown,
                                                              reinterpret_cast<void**>(&unknown)),
                  S_OK);
        EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(static_cast<ITestBeta*>(base)));
        unknown->Release();
        // Each round takes two references and gives both back, so the count after the loop is 1
        // again.
        static_cast<IUnknown*>(got)->Release();
    }
    EXPECT_EQ(object->RefCount(), 1);

    // The pointers are the interfaces they claim to be.
    ITestAlpha* alpha = nullptr;
    ITestGamma* gamma = nullptr;
    // Two ways to ask: alpha through the overload that knows the type's ID, gamma by naming the
    // IID.
    ASSERT_EQ(object->QueryInterface(&alpha), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_ITestGamma, reinterpret_cast<void**>(&gamma)), S_OK);
    EXPECT_EQ(alpha->Alpha(), 1);
    EXPECT_EQ(gamma->Gamma(), 5);
    alpha->Release();
    gamma->Release();
    object->Release();
    EXPECT_EQ(g_life.destroyed, 1);
}

TEST_F(AtlComObjects, UnknownInterfacesAndNullOutsAreRefused) {
    CComObject<CTestObject>* object = nullptr;
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&object), S_OK);
    object->AddRef();

    // A non-null start value, so that the null check shows that a refused query clears the
    // caller's pointer.
    void* out = reinterpret_cast<void*>(0xDEADBEEF);
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(object->QueryInterface(IID_ITestGamma, nullptr), E_POINTER);
    // None of the refused queries may have left a reference behind.
    EXPECT_EQ(object->RefCount(), 1);
    object->Release();
    EXPECT_EQ(g_life.destroyed, 1);
}

TEST_F(AtlComObjects, CoClassCreatesThroughAnInterface) {
    EXPECT_TRUE(InlineIsEqualGUID(CTestObject::GetObjectCLSID(), CLSID_TestObject));

    ITestRight* right = nullptr;
    // Unlike CComObject's own CreateInstance, this one answers an interface that already carries a
    // reference, so a single Release brings the count to 0 and destroys the object.
    ASSERT_EQ(CTestObject::CreateInstance(&right), S_OK);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->Right(), 3);
    EXPECT_EQ(right->Release(), 0u);
    EXPECT_EQ(g_life.destroyed, 1);
}

TEST_F(AtlComObjects, CoClassRefusesAnOuterObject) {
    CComObject<CTestObject>* outer = nullptr;
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&outer), S_OK);
    outer->AddRef();
    // Starts as a non-null value, so the check below shows that the refusal clears it.
    ITestBeta* beta = reinterpret_cast<ITestBeta*>(0x1);
    EXPECT_EQ(CTestObject::CreateInstance(outer->GetUnknown(), &beta), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(beta, nullptr);
    // The one object counted is the outer one; the refusal comes before a second is constructed.
    EXPECT_EQ(g_life.constructed, 1);
    outer->Release();
}

TEST_F(AtlComObjects, MultiThreadedCountsStayExact) {
    CComObject<CTestObject>* object = nullptr;
    ASSERT_EQ(CComObject<CTestObject>::CreateInstance(&object), S_OK);
    // This reference is held during the whole run, so the count cannot fall to 0 in a thread,
    // however the 80,000 pairs (4 times 20,000) interleave.
    object->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i) {
                object->AddRef();
                object->Release();
            }
        });
    }
    // All threads must have ended before the count is read and the last reference dropped.
    for (auto& t : threads) t.join();
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(g_life.destroyed, 0);
    object->Release();
    EXPECT_EQ(g_life.destroyed, 1);
}

// The value runs 5, 6, 7, 6, 5, and every step answers the value after the change, which Release
// relies on to recognise 0.
TEST(AtlComThreadModels, IncrementAndDecrementAnswerTheNewCount) {
    LONG n = 5;
    EXPECT_EQ(CComSingleThreadModel::Increment(&n), 6u);
    EXPECT_EQ(CComMultiThreadModelNoCS::Increment(&n), 7u);
    EXPECT_EQ(CComMultiThreadModel::Decrement(&n), 6u);
    EXPECT_EQ(CComSingleThreadModel::Decrement(&n), 5u);
    EXPECT_EQ(n, 5);
}

// ---------------------------------------------------------------------------
// IDispatch without a type library

MIDL_INTERFACE("5C1E0C41-7E51-4C84-9B51-0B7E1E9A0010")
ITestDual : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR value) = 0;
};
}  // namespace
// At global scope for the same reason as the declarations above, with the numbers of the
// MIDL_INTERFACE string.
__CRT_UUID_DECL(ITestDual, 0x5C1E0C41, 0x7E51, 0x4C84, 0x9B, 0x51, 0x0B, 0x7E, 0x1E, 0x9A, 0x00, 0x10)

namespace {

// A named constant, because the base class templates below take its address as a template
// argument.
const IID IID_ITestDual = __uuidof(ITestDual);

// Invoke and GetIDsOfNames work from the dispatch map, which gives each name its DISPID and
// members. Only Name belongs to ITestDual; the other members can be reached by a COM client
// through Invoke alone.
class CDispThing : public CComObjectRootEx<CComSingleThreadModel>,
                   public IDispatchImpl<ITestDual, &IID_ITestDual>,
                   public ISupportErrorInfoImpl<&IID_ITestDual> {
public:
    BEGIN_COM_MAP(CDispThing)
        COM_INTERFACE_ENTRY(ITestDual)
        COM_INTERFACE_ENTRY(IDispatch)
        COM_INTERFACE_ENTRY(ISupportErrorInfo)
    END_COM_MAP()

    BEGIN_DISPATCH_MAP(CDispThing)
        DISP_PROPERTY_ENTRY(L"Name", 1, get_Name, put_Name)
        DISP_PROPERTY_GET_ENTRY(L"Count", 2, get_Count)
        DISP_PROPERTY_ENTRY_VT(L"Enabled", 3, get_Enabled, put_Enabled, VT_BOOL)
        DISP_PROPERTY_ENTRY(L"Child", 4, get_Child, put_Child)
        DISP_METHOD_ENTRY(L"Concat", 5, Concat)
        DISP_METHOD_ENTRY(L"Fail", 6, Fail)
        DISP_METHOD_ENTRY(L"Explode", 7, Explode)
        DISP_METHOD_ENTRY(L"Reset", 8, Reset)
    END_DISPATCH_MAP()

    ~CDispThing() {
        ::SysFreeString(name_);
        // Gives back the reference that put_Child took.
        if (child_) child_->Release();
    }

    // The caller gets a copy of its own and frees it. Before the first put the name is null, and
    // so is the copy.
    STDMETHOD(get_Name)(BSTR* value) override {
        if (!value) return E_INVALIDARG;
        *value = ::SysAllocString(name_);
        return S_OK;
    }
    // Keeps a copy, so the caller's string stays the caller's to free.
    STDMETHOD(put_Name)(BSTR value) override {
        ::SysFreeString(name_);
        name_ = ::SysAllocString(value);
        return S_OK;
    }
    // The map has no put for this member, so a put on DISPID 2 answers DISP_E_MEMBERNOTFOUND.
    HRESULT get_Count(LONG* value) {
        *value = 42;
        return S_OK;
    }
    // VARIANT_BOOL is only another name for short, so the type of the parameter cannot tell a
    // boolean from a number. That is why the map states VT_BOOL for this property.
    HRESULT get_Enabled(VARIANT_BOOL* value) {
        *value = enabled_;
        return S_OK;
    }
    HRESULT put_Enabled(VARIANT_BOOL value) {
        enabled_ = value;
        return S_OK;
    }
    // Adds a reference for the caller, who releases it. With no child the answer is a null pointer
    // and still S_OK.
    HRESULT get_Child(IUnknown** value) {
        *value = child_;
        if (child_) child_->AddRef();
        return S_OK;
    }
    // The new object is referenced before the old one is released. Putting the same object again
    // would otherwise drop what may be its last reference before it is taken anew.
    HRESULT put_Child(IUnknown* value) {
        if (value) value->AddRef();
        if (child_) child_->Release();
        child_ = value;
        return S_OK;
    }
    // A null BSTR counts as an empty string, as is usual for BSTRs. The result belongs to the
    // caller.
    HRESULT Concat(BSTR first, BSTR second, BSTR* result) {
        std::wstring joined = std::wstring(first ? first : L"") + (second ? second : L"");
        *result = ::SysAllocString(joined.c_str());
        return S_OK;
    }
    HRESULT Fail() { return E_ACCESSDENIED; }
    // Leaves by an exception, which Invoke has to turn into an HRESULT.
    HRESULT Explode() { AtlThrow(E_UNEXPECTED); }
    HRESULT Reset() {
        ++resets;
        return S_OK;
    }

    // Shows whether Invoke really reached the member, which a refused call must not do.
    int resets = 0;

private:
    BSTR name_ = nullptr;
    VARIANT_BOOL enabled_ = VARIANT_FALSE;
    // An owned reference, or null when no child is set.
    IUnknown* child_ = nullptr;
};

// A reference-counted object to hand to the dispatch object.
class CCounted : public CComObjectRootEx<CComSingleThreadModel>, public ITestBeta {
public:
    BEGIN_COM_MAP(CCounted)
        COM_INTERFACE_ENTRY(ITestBeta)
    END_COM_MAP()
    int STDMETHODCALLTYPE Beta() override { return 7; }
    LONG RefCount() const { return m_dwRef; }
};

// Keeps two references to one object: thing_ to look at the members directly and disp_ to go
// through IDispatch as a client would.
class AtlComDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CComObject<CDispThing>::CreateInstance(&thing_), S_OK);
        thing_->AddRef();
        ASSERT_EQ(thing_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp_)), S_OK);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, so either pointer may still be null.
        if (disp_) disp_->Release();
        if (thing_) thing_->Release();
        for (BSTR s : strings_) ::SysFreeString(s);
    }

    // Invokes with the given arguments in call order (they are passed last
    // first, as IDispatch wants them).
    HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
                 EXCEPINFO* excep = nullptr, UINT* argErr = nullptr, bool namedPut = true) {
        // A call with (a, b) is passed as rgvarg[0] = b and rgvarg[1] = a. These are shallow
        // copies, so strings and interfaces still belong to whoever made the arguments.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                             static_cast<UINT>(reversed.size()), 0};
        // A property put has to name its value DISPID_PROPERTYPUT. Passing namedPut as false
        // leaves the name out, to test that Invoke refuses such a put.
        if ((flags & DISPATCH_PROPERTYPUT) && namedPut) {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        return disp_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excep, argErr);
    }

    // A BSTR argument; the fixture frees the string.
    VARIANT Bstr(const wchar_t* s) {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocString(s);
        // Remembered here because neither the shallow copies nor Invoke take the string over;
        // TearDown frees it.
        strings_.push_back(v.bstrVal);
        return v;
    }
    static VARIANT Long(LONG n) {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = n;
        return v;
    }
    // Takes no reference: the VARIANT borrows the pointer, so the caller must keep the object
    // alive during the call and must not clear the VARIANT.
    static VARIANT Unknown(IUnknown* p) {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_UNKNOWN;
        v.punkVal = p;
        return v;
    }

    CComObject<CDispThing>* thing_ = nullptr;
    IDispatch* disp_ = nullptr;
    std::vector<BSTR> strings_;
};

// A count of 0 is a successful answer. Asking for the information itself then fails, with
// different codes for index 0 and for an index out of range.
TEST_F(AtlComDispatch, HasNoTypeInformation) {
    UINT count = 99;
    EXPECT_EQ(disp_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(disp_->GetTypeInfoCount(nullptr), E_POINTER);

    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1);
    EXPECT_EQ(disp_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(disp_->GetTypeInfo(1, LOCALE_USER_DEFAULT, &info), DISP_E_BADINDEX);
    EXPECT_EQ(disp_->GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_POINTER);
}

// A lookup ignores case but needs the whole name, so "Nam" does not find "Name".
TEST_F(AtlComDispatch, GetIDsOfNamesLooksNamesUpWithoutCase) {
    const struct {
        const wchar_t* name;
        HRESULT hr;
        DISPID id;
    } cases[] = {
        {L"Name", S_OK, 1},         {L"name", S_OK, 1},
        {L"ENABLED", S_OK, 3},      {L"Concat", S_OK, 5},
        {L"Nam", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {L"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        // Neither a DISPID of the map nor DISPID_UNKNOWN, so the check shows that the ID is
        // written for unknown names too.
        DISPID id = 12345;
        EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), c.hr);
        EXPECT_EQ(id, c.id);
    }

    // Parameter names are not known: the member is found, the rest not.
    LPOLESTR two[] = {const_cast<LPOLESTR>(L"Concat"), const_cast<LPOLESTR>(L"first")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, two, 2, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    DISPID id = 0;
    // The first parameter is reserved and must be IID_NULL; a different one is refused even though
    // the name exists.
    EXPECT_EQ(disp_->GetIDsOfNames(IID_IUnknown, two, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, &id), E_POINTER);
    EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, two, 0, LOCALE_USER_DEFAULT, &id), E_INVALIDARG);
}

TEST_F(AtlComDispatch, PropertyPutAndGetGoThroughTheMembers) {
    EXPECT_EQ(Call(1, DISPATCH_PROPERTYPUT, {Bstr(L"smile.gif")}), S_OK);

    BSTR direct = nullptr;
    // Reads the member directly, so the put is checked without relying on the get through Invoke.
    ASSERT_EQ(thing_->get_Name(&direct), S_OK);
    EXPECT_STREQ(direct, L"smile.gif");
    ::SysFreeString(direct);

    // Some script callers cannot tell reading a property from calling a function and send both
    // flags, so the combination must work as a get.
    for (WORD flags : {WORD(DISPATCH_PROPERTYGET), WORD(DISPATCH_METHOD | DISPATCH_PROPERTYGET)}) {
        VARIANT result;
        ::VariantInit(&result);
        EXPECT_EQ(Call(1, flags, {}, &result), S_OK);
        ASSERT_EQ(result.vt, VT_BSTR);
        EXPECT_STREQ(result.bstrVal, L"smile.gif");
        ::VariantClear(&result);
    }

    // A put converts the value to the property's type.
    EXPECT_EQ(Call(1, DISPATCH_PROPERTYPUT, {Long(42)}), S_OK);
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(Call(1, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_STREQ(result.bstrVal, L"42");
    ::VariantClear(&result);

    // A get without a result VARIANT is allowed.
    EXPECT_EQ(Call(1, DISPATCH_PROPERTYGET, {}), S_OK);
}

TEST_F(AtlComDispatch, TypedPropertiesAnswerTheirVariantType) {
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(Call(2, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    // The number 1 is converted to a boolean, so what comes back is VARIANT_TRUE, which is -1, and
    // not the 1 that was put.
    EXPECT_EQ(Call(3, DISPATCH_PROPERTYPUT, {Long(1)}), S_OK);
    EXPECT_EQ(Call(3, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
}

// Follows the child's count: 1 for the test, 2 after the put, 3 while a result holds it, 2 after
// the result is cleared, and 1 once null has been put.
TEST_F(AtlComDispatch, InterfacePropertiesKeepReferenceCountsRight) {
    CComObject<CCounted>* child = nullptr;
    ASSERT_EQ(CComObject<CCounted>::CreateInstance(&child), S_OK);
    child->AddRef();

    EXPECT_EQ(Call(4, DISPATCH_PROPERTYPUT, {Unknown(child->GetUnknown())}), S_OK);
    EXPECT_EQ(child->RefCount(), 2);  // ours and the property's

    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(Call(4, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    EXPECT_EQ(result.punkVal, child->GetUnknown());
    EXPECT_EQ(child->RefCount(), 3);
    ::VariantClear(&result);
    EXPECT_EQ(Call(4, DISPATCH_PROPERTYGET, {}), S_OK);  // the dropped result is released
    EXPECT_EQ(child->RefCount(), 2);

    // An empty VARIANT puts a null interface.
    VARIANT empty;
    ::VariantInit(&empty);
    // The old child is released here. The get that follows still answers VT_UNKNOWN, with a null
    // pointer, and not an empty VARIANT.
    EXPECT_EQ(Call(4, DISPATCH_PROPERTYPUT, {empty}), S_OK);
    EXPECT_EQ(child->RefCount(), 1);
    EXPECT_EQ(Call(4, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_UNKNOWN);
    EXPECT_EQ(result.punkVal, nullptr);
    child->Release();
}

TEST_F(AtlComDispatch, MethodsTakeArgumentsInCallOrderAndAnswerTheirResult) {
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(Call(5, DISPATCH_METHOD, {Bstr(L"ab"), Bstr(L"cd")}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_STREQ(result.bstrVal, L"abcd");
    ::VariantClear(&result);

    // Reset has no result parameter, so the caller's VARIANT must come back empty.
    EXPECT_EQ(Call(8, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_EQ(thing_->resets, 1);
}

TEST_F(AtlComDispatch, BadCallsAreRefusedWithTheDocumentedErrors) {
    CComObject<CCounted>* child = nullptr;
    ASSERT_EQ(CComObject<CCounted>::CreateInstance(&child), S_OK);
    child->AddRef();

    const struct {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<VARIANT> args;
        bool namedPut;
        HRESULT hr;
        // 77 is the start value and means that Invoke left the index alone, as it does unless the
        // type of an argument is wrong. The index counts in the reversed array: for (x, object)
        // the object is at 0, although it is the second argument.
        UINT argErr;
    } cases[] = {
        {"unknown member", 99, DISPATCH_METHOD, {}, true, DISP_E_MEMBERNOTFOUND, 77},
        {"put of a read-only property", 2, DISPATCH_PROPERTYPUT, {Long(1)}, true, DISP_E_MEMBERNOTFOUND, 77},
        {"put without the named argument", 1, DISPATCH_PROPERTYPUT, {Bstr(L"x")}, false, DISP_E_PARAMNOTFOUND, 77},
        {"put with two values", 1, DISPATCH_PROPERTYPUT, {Bstr(L"x"), Bstr(L"y")}, true, DISP_E_BADPARAMCOUNT, 77},
        {"get with an argument", 1, DISPATCH_PROPERTYGET, {Long(1)}, true, DISP_E_BADPARAMCOUNT, 77},
        {"method with one argument too few", 5, DISPATCH_METHOD, {Bstr(L"x")}, true, DISP_E_BADPARAMCOUNT, 77},
        {"property used as a put of a method", 5, DISPATCH_PROPERTYPUT, {Bstr(L"x")}, true, DISP_E_MEMBERNOTFOUND, 77},
        {"value of the wrong type", 3, DISPATCH_PROPERTYPUT, {Unknown(child->GetUnknown())}, true, DISP_E_TYPEMISMATCH, 0},
        {"second argument of the wrong type", 5, DISPATCH_METHOD, {Bstr(L"x"), Unknown(child->GetUnknown())}, true, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UINT argErr = 77;
        EXPECT_EQ(Call(c.id, c.flags, c.args, nullptr, nullptr, &argErr, c.namedPut), c.hr);
        EXPECT_EQ(argErr, c.argErr);
    }
    // The child was passed in calls that were refused, and none of them may have kept a reference.
    EXPECT_EQ(child->RefCount(), 1);
    child->Release();

    VARIANT arg = Long(1);
    DISPID named = 1;
    // One argument that is also named, with an ID other than the property-put one; methods here
    // take arguments by position only.
    DISPPARAMS withNamed = {&arg, &named, 1, 1};
    EXPECT_EQ(disp_->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, &withNamed, nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(disp_->Invoke(8, IID_IUnknown, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(disp_->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    // Announces one argument but has no array, which must be noticed before the array is read.
    DISPPARAMS missing = {nullptr, nullptr, 1, 0};
    EXPECT_EQ(disp_->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, &missing, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    // All the refused calls with DISPID 8 ended before the member ran.
    EXPECT_EQ(thing_->resets, 0);
}

TEST_F(AtlComDispatch, MemberFailuresAndExceptionsComeBackAsHresults) {
    EXCEPINFO excep;
    // Filled with a pattern so that the null description below can only come from Invoke having
    // written the structure.
    std::memset(&excep, 0xCC, sizeof excep);
    // With an EXCEPINFO the member's error goes into scode and Invoke answers DISP_E_EXCEPTION.
    // Without one, as in the later call, the member's HRESULT is answered directly.
    EXPECT_EQ(Call(6, DISPATCH_METHOD, {}, nullptr, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_ACCESSDENIED);
    EXPECT_EQ(excep.bstrDescription, nullptr);
    EXPECT_EQ(Call(6, DISPATCH_METHOD, {}), E_ACCESSDENIED);

    // An exception thrown by a member never leaves Invoke.
    EXPECT_EQ(Call(7, DISPATCH_METHOD, {}), E_UNEXPECTED);
}

TEST_F(AtlComDispatch, SupportErrorInfoNamesItsInterfaceOnly) {
    ISupportErrorInfo* info = nullptr;
    ASSERT_EQ(thing_->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_ITestDual), S_OK);
    // S_FALSE is a success code, so the exact value is compared. Even IDispatch, from which
    // ITestDual derives, does not count as the supported interface.
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IUnknown), S_FALSE);
    info->Release();
}

}  // namespace
