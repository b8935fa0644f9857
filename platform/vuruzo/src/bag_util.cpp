// Bag helpers of the framework.
#include "bag_util.h"

#include "internal.h"

namespace vuruzo {

namespace {

// A bag name as a real BSTR (bags are entitled to read the length prefix).
class BagName {
public:
    explicit BagName(const wchar_t* name) noexcept : bstr_(SysAllocString(name)) {}
    ~BagName() { SysFreeString(bstr_); }
    BagName(const BagName&) = delete;
    BagName& operator=(const BagName&) = delete;
    BSTR get() const noexcept { return bstr_; }

private:
    BSTR bstr_;
};

}  // namespace

bool BagGetLong(IXParam* bag, const wchar_t* name, long* out) noexcept {
    if (!bag || !name || !out) return false;
    BagName key(name);
    // SysAllocString gives null when memory runs out, and the bag is then not asked at all.
    if (!key.get()) return false;
    VARIANT v;
    VariantInit(&v);
    long value = 0;
    // VT_EMPTY is tested separately, so an entry that reads as empty counts as missing whatever
    // VariantToLong would make of it.
    const bool ok = SUCCEEDED(bag->GetValue(key.get(), &v)) && v.vt != VT_EMPTY && VariantToLong(v, &value);
    // Needed on the failing paths too, since the variant may own a string or an interface even
    // when it is no number.
    VariantClear(&v);
    if (ok) *out = value;
    return ok;
}

void* BagGetPointer(IXParam* bag, const wchar_t* name) noexcept {
    if (!bag || !name) return nullptr;
    BagName key(name);
    void* p = nullptr;
    if (!key.get() || FAILED(bag->GetPointer(key.get(), &p))) return nullptr;
    return p;
}

void BagSetLong(IXParam* bag, const wchar_t* name, long value) noexcept {
    if (!bag || !name) return;
    BagName key(name);
    if (!key.get()) return;
    VARIANT v;
    VariantInit(&v);
    // VT_I4 owns no memory, so this variant needs no VariantClear afterwards.
    v.vt = VT_I4;
    v.lVal = value;
    bag->SetValue(key.get(), &v);
}

void BagSetPointer(IXParam* bag, const wchar_t* name, const void* value) noexcept {
    if (!bag || !name) return;
    BagName key(name);
    // The cast only fits SetPointer's non-const parameter; nothing is written through the pointer
    // here.
    if (key.get()) bag->SetPointer(key.get(), const_cast<void*>(value));
}

}  // namespace vuruzo
