// The named-parameter bag and its iterator.
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/ui_object.h"

namespace {

class CXParam;
// Declared ahead because GetChild calls it, while its body creates a CXParam and so has to follow
// the class.
bool IsFrameworkBag(IUnknown* p) noexcept;

// A cursor over a bag that starts before the first entry, so Next has to be called before GetName
// or GetValue. It keeps an index and no snapshot: with the cursor on entry 1, removing entry 0
// moves the old entry 2 to position 1, and the following Next steps over it.
class CXParamIteratorImpl final : public vuruzo::SingleInterfaceObject<IXParamIterator> {
public:
    explicit CXParamIteratorImpl(IXParam* bag) : SingleInterfaceObject(UIID_XParamIterator), bag_(bag) {
        // This reference keeps the bag alive for as long as the iterator exists, even if its
        // creator lets go of it.
        bag_->AddRef();
    }

    HRESULT STDMETHODCALLTYPE Reset() override {
        index_ = -1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIndex(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = index_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        // Before the first Next there is no current entry. Past the end, the bag's own bounds
        // check gives the failure.
        return index_ < 0 ? E_FAIL : bag_->GetNameAt(index_, out);
    }
    HRESULT STDMETHODCALLTYPE GetValue(VARIANT* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        VariantInit(out);
        return index_ < 0 ? E_FAIL : bag_->GetValueAt(index_, out);
    }
    // Moves first, then reports. With two entries, successive calls give index 0 and FALSE, 1 and
    // FALSE, then 2 and TRUE, so a loop must test end before it reads.
    HRESULT STDMETHODCALLTYPE Next(BOOL* end) override {
        if (!end) return STG_E_INVALIDPARAMETER;
        long count = 0;
        // The count is asked for on each call, so entries appended during the walk are still
        // reached.
        bag_->GetCount(&count);
        // Stops the index at count, so further calls keep reporting the end.
        if (index_ < count) ++index_;
        *end = index_ >= count;
        return S_OK;
    }

private:
    ~CXParamIteratorImpl() { bag_->Release(); }

    IXParam* bag_;
    long index_ = -1;
};

// Keeps its entries in the order they were added, with unique names because Store replaces an
// existing one. Lookups scan the list and are case-sensitive. The values are plain VARIANTs
// without a destructor, so code that drops an entry has to clear its value itself.
class CXParam final : public vuruzo::SingleInterfaceObject<IXParam> {
public:
    CXParam() : SingleInterfaceObject(UIID_XParam) {}

    HRESULT STDMETHODCALLTYPE GetCount(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = static_cast<long>(entries_.size());
        return S_OK;
    }
    // Tells whether the name exists, not whether it holds anything: an entry whose value is
    // VT_EMPTY counts as present.
    HRESULT STDMETHODCALLTYPE HasValue(BSTR name, BOOL* out) override {
        if (!name || !out) return STG_E_INVALIDPARAMETER;
        *out = Find(name) != nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Remove(BSTR name) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->name == name) {
                // Erasing destroys only the struct, so without this a string or an interface
                // reference in the value would leak.
                VariantClear(&it->value);
                entries_.erase(it);
                return S_OK;
            }
        }
        // S_FALSE is a success code: SUCCEEDED doesn't tell a missing name from a removed one.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Clear() override {
        // The entries are moved out before they are cleared. Releasing an object can run code that
        // calls back into this bag, and it then finds an empty list, not one being walked.
        std::vector<Entry> old;
        old.swap(entries_);
        for (Entry& e : old) VariantClear(&e.value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChild(BSTR name, BOOL create, IXParam** out) override {
        return platform::GuardEntry("IXParam::GetChild", [&]() -> HRESULT {
            if (!name || !out) return STG_E_INVALIDPARAMETER;
            *out = nullptr;
            if (Entry* e = Find(name)) {
                // The order matters: IsFrameworkBag reads through the pointer, so the type and
                // null tests must come first. A name that holds something else is reported as a
                // mismatch and not replaced, even when create is set.
                if (V_VT(&e->value) != VT_UNKNOWN || !V_UNKNOWN(&e->value) || !IsFrameworkBag(V_UNKNOWN(&e->value)))
                    return DISP_E_TYPEMISMATCH;
                *out = reinterpret_cast<IXParam*>(V_UNKNOWN(&e->value));
                (*out)->AddRef();
                return S_OK;
            }
            // A missing name without create is a failure, with null already written to out.
            if (!create) return E_FAIL;
            CXParam* child = new CXParam();
            VARIANT v;
            VariantInit(&v);
            V_VT(&v) = VT_UNKNOWN;
            // The pointer is stored bit for bit and cast back the same way above. VariantCopy and
            // VariantClear will call AddRef and Release through it, so IXParam's first slots must
            // match those of IUnknown.
            V_UNKNOWN(&v) = reinterpret_cast<IUnknown*>(static_cast<IXParam*>(child));
            const HRESULT hr = Store(name, v);  // takes the creation reference
            if (FAILED(hr)) {
                child->Release();
                return hr;
            }
            // The second reference, for the caller; the entry keeps the first. It is added after
            // Store, so the failure path has just one to give back.
            child->AddRef();
            *out = child;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetNameAt(long index, BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return E_FAIL;
        return vuruzo::CopyToBstr(entries_[static_cast<size_t>(index)].name, out);
    }
    HRESULT STDMETHODCALLTYPE GetValueAt(long index, VARIANT* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        VariantInit(out);
        if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return E_FAIL;
        // Strings are duplicated and interfaces gain a reference, so the caller has to clear the
        // result.
        return VariantCopy(out, &entries_[static_cast<size_t>(index)].value);
    }
    // A caller that reaches one of these slots gets a failure code and the bag stays as it was.
    HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved16() override { return E_NOTIMPL; }

    // Reads an entry as a pointer-sized number. An interface comes back without an added
    // reference, so the result is borrowed and holds only while something else, such as the entry,
    // keeps the object alive.
    HRESULT STDMETHODCALLTYPE GetPointer(BSTR name, void** out) override {
        if (!name || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        const Entry* e = Find(name);
        if (!e) return E_FAIL;
        const VARIANT& v = e->value;
        std::uintptr_t p = 0;
        switch (V_VT(&v)) {
        case VT_EMPTY: case VT_NULL: p = 0; break;
        // Signed types pass through long to extend the sign: a VT_I1 of -1 gives all bits set,
        // whereas a VT_UI1 of 255 gives 255.
        case VT_I1: p = static_cast<std::uintptr_t>(static_cast<long>(V_I1(&v))); break;
        case VT_UI1: p = V_UI1(&v); break;
        case VT_I2: p = static_cast<std::uintptr_t>(static_cast<long>(V_I2(&v))); break;
        case VT_UI2: p = V_UI2(&v); break;
        case VT_I4: p = static_cast<std::uintptr_t>(V_I4(&v)); break;
        case VT_UI4: p = V_UI4(&v); break;
        case VT_INT: p = static_cast<std::uintptr_t>(V_INT(&v)); break;
        case VT_UINT: p = V_UINT(&v); break;
        case VT_I8: p = static_cast<std::uintptr_t>(V_I8(&v)); break;
        case VT_UI8: p = static_cast<std::uintptr_t>(V_UI8(&v)); break;
        // VARIANT_TRUE is -1, so it is mapped to 1 here instead of being cast.
        case VT_BOOL: p = V_BOOL(&v) ? 1 : 0; break;
        case VT_UNKNOWN: p = reinterpret_cast<std::uintptr_t>(V_UNKNOWN(&v)); break;
        case VT_DISPATCH: p = reinterpret_cast<std::uintptr_t>(V_DISPATCH(&v)); break;
        // Other types, such as strings and doubles, have no pointer reading; out stays null.
        default: return DISP_E_TYPEMISMATCH;
        }
        *out = reinterpret_cast<void*>(p);
        return S_OK;
    }
    // Stores the address as a number, so the bag takes no reference and frees nothing for it. A
    // null value still creates an entry, holding 0.
    HRESULT STDMETHODCALLTYPE SetPointer(BSTR name, void* value) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_UI4;
        V_UI4(&v) = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(value));
        return StoreCopy(name, v);
    }

    HRESULT STDMETHODCALLTYPE Reserved19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved23() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved24() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved25() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved26() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved27() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved28() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved29() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved30() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved31() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved32() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved33() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved34() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved35() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved36() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved37() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved38() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved39() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved40() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved41() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved42() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved43() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved44() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved45() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved46() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetValue(BSTR name, VARIANT* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        // Done before the name is checked, so the caller gets an empty variant on these failures
        // too.
        VariantInit(out);
        if (!name) return STG_E_INVALIDPARAMETER;
        const Entry* e = Find(name);
        if (!e) return DISP_E_MEMBERNOTFOUND;
        return VariantCopy(out, const_cast<VARIANT*>(&e->value));
    }
    HRESULT STDMETHODCALLTYPE SetValue(BSTR name, VARIANT* value) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        VARIANT empty;
        VariantInit(&empty);
        // A null value stores an empty entry under the name; it doesn't remove the name.
        return StoreCopy(name, value ? *value : empty);
    }

    HRESULT STDMETHODCALLTYPE Reserved49() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved50() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved51() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetIterator(IXParamIterator** out) override {
        return platform::GuardEntry("IXParam::GetIterator", [&]() -> HRESULT {
            // The caller owns the iterator's creation reference. Null is written before the
            // allocation, so a throwing new leaves no stale pointer in out.
            if (!out) return STG_E_INVALIDPARAMETER;
            *out = nullptr;
            *out = new CXParamIteratorImpl(this);
            return S_OK;
        });
    }

private:
    // Copying an Entry copies the VARIANT's bits and adds no reference. When the vector moves its
    // entries, ownership simply goes along, and exactly one copy may be cleared.
    struct Entry {
        std::wstring name;
        VARIANT value;
    };

    ~CXParam() { Clear(); }

    // Names are compared as zero-terminated strings, so both BSTRs and plain
    // wide strings work.
    Entry* Find(const wchar_t* name) {
        // The result points into the vector, so it is good only until an entry is added or
        // removed.
        for (Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }

    // Stores a copy of value under name (replacing in place).
    HRESULT StoreCopy(const wchar_t* name, const VARIANT& value) {
        return platform::GuardEntry("IXParam::SetValue", [&]() -> HRESULT {
            // Store takes over what it is given, so it gets a copy and the caller's variant
            // remains the caller's.
            VARIANT copy;
            VariantInit(&copy);
            const HRESULT hr = VariantCopy(&copy, const_cast<VARIANT*>(&value));
            if (FAILED(hr)) return hr;
            const HRESULT stored = Store(name, copy);
            // On failure Store has not taken the copy, which still has to be freed here.
            if (FAILED(stored)) VariantClear(&copy);
            return stored;
        });
    }

    // Takes ownership of value on success.
    HRESULT Store(const wchar_t* name, const VARIANT& value) {
        if (Entry* e = Find(name)) {
            // The new value is in place before the old one is cleared, because clearing can run
            // code that calls back into this bag. The entry keeps its position, and e is not used
            // afterwards.
            VARIANT old = e->value;
            e->value = value;
            VariantClear(&old);
            return S_OK;
        }
        try {
            // Copying the name or growing the vector can throw. The value then still belongs to
            // the caller, which cleans it up.
            entries_.push_back(Entry{name, value});
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    std::vector<Entry> entries_;
};

// Compares the first pointer-sized word of both objects, their vtable pointer. p must not be null,
// and an object of another class gives false even if it implements IXParam.
bool IsFrameworkBag(IUnknown* p) noexcept {
    // Every bag of ours shares one vtable; compare with a reference object's.
    static CXParam* const reference = new CXParam();
    return *reinterpret_cast<void* const*>(p) ==
           *reinterpret_cast<void* const*>(static_cast<IXParam*>(reference));
}

}  // namespace

// The caller receives the creation reference and has to release it.
IXParam* CreateXParam() {
    return platform::GuardCallback<IXParam*>("CreateXParam", nullptr, [] { return new CXParam(); });
}
