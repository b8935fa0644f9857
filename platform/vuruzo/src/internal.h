// Helpers shared by the framework's sources (not exported).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cwchar>
#include <string>
#include <vector>

class CUIComponent;
struct ISkinManager;

namespace vuruzo {

// Every constructed and not yet destroyed component, in construction order.
void RegisterLiveComponent(CUIComponent* component);
void UnregisterLiveComponent(CUIComponent* component) noexcept;
std::vector<CUIComponent*> LiveComponents();

// The installed skin manager (borrowed), or null.
ISkinManager* CurrentSkinManager() noexcept;

// The numeric ID of a string ID: the number itself for a decimal ID, else a
// process-wide number given to that ID on first use (IDs compared ignoring
// case). 0 for an empty ID.
long MapStringId(const wchar_t* id);

// Case-insensitive comparison of two wide strings (null = empty), ordinal
// over upper-cased code units as the system folds them.
int CompareNoCase(const wchar_t* a, const wchar_t* b) noexcept;
inline bool EqualsNoCase(const wchar_t* a, const wchar_t* b) noexcept { return CompareNoCase(a, b) == 0; }
inline bool EqualsExact(const wchar_t* a, const wchar_t* b) noexcept {
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

// Reads a VARIANT as a number: integer types by their bits, BOOL as 0/1 (-1
// for VARIANT_TRUE becomes 1), strings as decimal, 0x-hex or "#RRGGBB" (a
// colour, as a COLORREF), anything else through VariantChangeType. False
// when the value does not convert.
bool VariantToLong(const VARIANT& v, long* out) noexcept;
// BOOL-style flags: a number (non-zero true) or a string "true"/"false".
bool VariantToBool(const VARIANT& v, BOOL* out) noexcept;
// Strings: a BSTR as it is, other types converted; false on failure.
bool VariantToString(const VARIANT& v, std::wstring* out);

// Writes into an out VARIANT (initialised by the writer).
void SetVariantLong(VARIANT* out, long value) noexcept;
void SetVariantULong(VARIANT* out, unsigned long value) noexcept;
void SetVariantBool(VARIANT* out, BOOL value) noexcept;
HRESULT SetVariantString(VARIANT* out, const std::wstring& value) noexcept;
// Writes a copy of text into an out BSTR; E_OUTOFMEMORY (and null) when the
// string cannot be allocated.
HRESULT CopyToBstr(const std::wstring& text, BSTR* out) noexcept;

// QueryInterface for the one interface named iid, and reference counting, of
// a framework object that implements a single interface. The object starts
// with one reference and deletes itself on its last Release.
template <class Interface>
class SingleInterfaceObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (!iid || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (std::wcscmp(iid, iid_) != 0) return E_FAIL;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    long STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    long STDMETHODCALLTYPE Release() override {
        const long n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return n;
    }

protected:
    explicit SingleInterfaceObject(const wchar_t* iid) noexcept : iid_(iid) {}
    virtual ~SingleInterfaceObject() = default;
    SingleInterfaceObject(const SingleInterfaceObject&) = delete;
    SingleInterfaceObject& operator=(const SingleInterfaceObject&) = delete;

private:
    const wchar_t* iid_;
    volatile long refs_ = 1;
};

// Parses an integer written as decimal (optionally signed), 0x-hex or
// "#RRGGBB". False for anything else (trailing blanks allowed).
bool ParseNumberText(const wchar_t* text, long* out) noexcept;

// The ID of a name in the framework-wide property table (not the "Prop<ID>"
// form), compared case-insensitively; *exactCase tells whether the case
// matched too. 0 when the table has no such name.
long LookupGlobalName(const wchar_t* name, bool* exactCase) noexcept;

}  // namespace vuruzo
