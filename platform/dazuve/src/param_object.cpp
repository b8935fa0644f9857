// Parameter objects: named strings in the order first set.
#include <new>
#include <utility>
#include <vector>

#include "com_object.h"
#include "objects.h"
#include "test_state.h"

#include "dazuve/DaZuveTest.h"

namespace dazuve {
namespace {

// Names and values live in a vector searched from the front, so a lookup takes time in proportion
// to the count, and indexes follow the order of first setting.
class ParamObject final : public ComObject<IParamObject> {
public:
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        if (!count) return STG_E_INVALIDPARAMETER;
        *count = static_cast<long>(values_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNameAt(long index, BSTR* name) override {
        if (!name) return STG_E_INVALIDPARAMETER;
        *name = nullptr;
        // Valid indexes run from 0 to count - 1; an empty object refuses every index.
        if (index < 0 || static_cast<size_t>(index) >= values_.size()) return E_INVALIDARG;
        return ToBstr(values_[static_cast<size_t>(index)].first, name);
    }
    HRESULT STDMETHODCALLTYPE GetString(BSTR name, BSTR* value) override {
        if (!value) return STG_E_INVALIDPARAMETER;
        *value = nullptr;
        try {
            const std::wstring key = FromBstr(name);
            // SetString keeps names unique, so the first match is the only one. The comparison is
            // case-sensitive.
            for (const auto& v : values_)
                if (v.first == key) return ToBstr(v.second, value);
            // S_FALSE passes SUCCEEDED, so a caller that must tell a missing name from a stored
            // one has to compare with S_OK.
            return S_FALSE;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    DZV_RESERVED_IMPL(6)
    DZV_RESERVED_IMPL(7)
    DZV_RESERVED_IMPL(8)
    DZV_RESERVED_IMPL(9)
    DZV_RESERVED_IMPL(10)
    DZV_RESERVED_IMPL(11)
    DZV_RESERVED_IMPL(12)
    DZV_RESERVED_IMPL(13)
    DZV_RESERVED_IMPL(14)
    DZV_RESERVED_IMPL(15)
    DZV_RESERVED_IMPL(16)
    DZV_RESERVED_IMPL(17)
    DZV_RESERVED_IMPL(18)
    DZV_RESERVED_IMPL(19)
    DZV_RESERVED_IMPL(20)
    DZV_RESERVED_IMPL(21)
    DZV_RESERVED_IMPL(22)
    DZV_RESERVED_IMPL(23)
    DZV_RESERVED_IMPL(24)
    DZV_RESERVED_IMPL(25)
    DZV_RESERVED_IMPL(26)
    DZV_RESERVED_IMPL(27)
    DZV_RESERVED_IMPL(28)
    DZV_RESERVED_IMPL(29)
    DZV_RESERVED_IMPL(30)
    DZV_RESERVED_IMPL(31)
    DZV_RESERVED_IMPL(32)
    DZV_RESERVED_IMPL(33)
    DZV_RESERVED_IMPL(34)
    DZV_RESERVED_IMPL(35)
    DZV_RESERVED_IMPL(36)
    DZV_RESERVED_IMPL(37)
    DZV_RESERVED_IMPL(38)
    DZV_RESERVED_IMPL(39)
    DZV_RESERVED_IMPL(40)
    DZV_RESERVED_IMPL(41)
    HRESULT STDMETHODCALLTYPE SetString(BSTR name, BSTR value) override {
        const HRESULT hr = EnterOp(kDzvOpParam + 42);
        if (FAILED(hr)) return hr;
        try {
            const std::wstring key = FromBstr(name);
            for (auto& v : values_) {
                if (v.first == key) {
                    // Replaces the value in place and keeps the name's index. Setting a=1, b=2,
                    // a=3 leaves two entries, with a=3 still at index 0.
                    v.second = FromBstr(value);
                    return S_OK;
                }
            }
            // Reached only when no entry has this name, which is what keeps names unique.
            values_.emplace_back(key, FromBstr(value));
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

private:
    // Has no lock of its own, so calls from several threads on one object must be serialised by
    // the caller.
    std::vector<std::pair<std::wstring, std::wstring>> values_;
};

}  // namespace

HRESULT NewParamObject(IParamObject** out) {
    *out = new (std::nothrow) ParamObject;
    // On failure the out pointer is null, as nothrow new returned it.
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace dazuve
