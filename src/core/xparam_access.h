// Parameter-bag access: the owning bag pointer and one accessor per entry
// name and value type (XParamGet<Key> / XParamSet<Key>, with As<Type> where
// a key is used with several types).
//
// Value types: long VT_I4, unsigned long VT_UI4, unsigned int VT_UINT, float VT_R4,
// BOOL-style flags VT_I2 (-1 true, 0 false when written), strings VT_BSTR;
// pointer-sized entries go through IXParam::SetPointer / GetPointer.
//
// Failure rules (all accessors):
//   - a null bag throws _com_error(E_POINTER) before anything else;
//   - a missing entry reads as 0 (or the empty string); a pointer getter
//     whose GetPointer fails reads 0;
//   - a value that does not convert to the wanted type throws _com_error
//     with the conversion's HRESULT (e.g. DISP_E_TYPEMISMATCH);
//   - a setter ignores the bag's answer.
// These are library-internal helpers: every entry point that uses them runs
// inside platform::GuardEntry / GuardCallback, which turns the exception
// into its HRESULT, so none of them escapes the module.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comdef.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ui_object_ptr.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/ui_object.h"

using IXParamPtr = UIObjectPtr<IXParam>;

// A new empty bag (null when the framework gives none).
IXParamPtr CreateXParamPtr();

// The iterator's current entry. A failed operation throws _com_error with
// its HRESULT and the iterator's interface ID (IID_IXParamIterator).
_bstr_t XParamIterGetName(IXParamIterator* it);
_variant_t XParamIterGetValue(IXParamIterator* it);

namespace xparam {

// The generic forms behind the named accessors.
long GetLong(const IXParamPtr& bag, const wchar_t* key);
unsigned long GetULong(const IXParamPtr& bag, const wchar_t* key);
UINT GetUInt(const IXParamPtr& bag, const wchar_t* key);
float GetFloat(const IXParamPtr& bag, const wchar_t* key);  // VT_R4
double GetDouble(const IXParamPtr& bag, const wchar_t* key);  // VT_R8
BOOL GetFlag(const IXParamPtr& bag, const wchar_t* key);  // the stored short, sign-extended
_bstr_t GetStr(const IXParamPtr& bag, const wchar_t* key);
void* GetPtr(const IXParamPtr& bag, const wchar_t* key);
// A one-dimensional SAFEARRAY of BSTR (VT_ARRAY | VT_BSTR), each element in
// order (a null element as ""); empty when the entry is missing. Another
// type throws _com_error(DISP_E_TYPEMISMATCH).
std::vector<std::wstring> GetStrArray(const IXParamPtr& bag, const wchar_t* key);
// Whether the bag holds the entry at all.
bool Has(const IXParamPtr& bag, const wchar_t* key);

void SetLong(const IXParamPtr& bag, const wchar_t* key, long value);
void SetInt(const IXParamPtr& bag, const wchar_t* key, int value);  // VT_INT
void SetULong(const IXParamPtr& bag, const wchar_t* key, unsigned long value);
void SetUInt(const IXParamPtr& bag, const wchar_t* key, UINT value);
void SetFlag(const IXParamPtr& bag, const wchar_t* key, BOOL value);  // VT_I2 -1 / 0
void SetShort(const IXParamPtr& bag, const wchar_t* key, short value);  // VT_I2 as given
void SetUShort(const IXParamPtr& bag, const wchar_t* key, USHORT value);  // VT_UI2
void SetBool(const IXParamPtr& bag, const wchar_t* key, bool value);  // VT_BOOL
void SetStr(const IXParamPtr& bag, const wchar_t* key, const wchar_t* value);
void SetPtr(const IXParamPtr& bag, const wchar_t* key, const void* value);

}  // namespace xparam

#define XPARAM_GETTER(Name, Key, Type, Kind) \
    inline Type XParamGet##Name(const IXParamPtr& bag) { return (Type)xparam::Get##Kind(bag, Key); }
#define XPARAM_SETTER(Name, Key, Type, Kind) \
    inline void XParamSet##Name(const IXParamPtr& bag, Type value) { xparam::Set##Kind(bag, Key, value); }

// The shared set.
XPARAM_GETTER(Left, L"Left", long, Long)
XPARAM_GETTER(Top, L"Top", long, Long)
XPARAM_GETTER(Width, L"Width", long, Long)
XPARAM_GETTER(Height, L"Height", long, Long)
XPARAM_SETTER(Left, L"Left", long, Long)
XPARAM_SETTER(Top, L"Top", long, Long)
XPARAM_SETTER(Width, L"Width", long, Long)
XPARAM_SETTER(Height, L"Height", long, Long)
inline IUIComponent* XParamGetParentComponent(const IXParamPtr& bag) {
    return static_cast<IUIComponent*>(xparam::GetPtr(bag, L"ParentComponent"));
}
XPARAM_SETTER(ParentComponent, L"ParentComponent", IUIComponent*, Ptr)
XPARAM_SETTER(uiMsg, L"uiMsg", UINT, UInt)
XPARAM_GETTER(uiMsg, L"uiMsg", UINT, UInt)
inline void XParamSetwParam(const IXParamPtr& bag, WPARAM value) {
    xparam::SetPtr(bag, L"wParam", reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)));
}
inline void XParamSetlParam(const IXParamPtr& bag, LPARAM value) {
    xparam::SetPtr(bag, L"lParam", reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}
XPARAM_GETTER(lResult, L"lResult", long, Long)
XPARAM_GETTER(x, L"x", long, Long)
XPARAM_GETTER(y, L"y", long, Long)
XPARAM_SETTER(x, L"x", long, Long)
XPARAM_SETTER(y, L"y", long, Long)
XPARAM_GETTER(X, L"X", long, Long)
XPARAM_GETTER(Y, L"Y", long, Long)
XPARAM_SETTER(X, L"X", long, Long)
XPARAM_SETTER(Y, L"Y", long, Long)
XPARAM_GETTER(ItemAsLong, L"Item", long, Long)
XPARAM_GETTER(ItemAsULong, L"Item", unsigned long, ULong)
XPARAM_SETTER(Item, L"Item", long, Long)
XPARAM_GETTER(ItemData, L"ItemData", void*, Ptr)
XPARAM_GETTER(Index, L"Index", long, Long)
XPARAM_GETTER(Start, L"Start", long, Long)
XPARAM_SETTER(StartChar, L"StartChar", long, Long)
XPARAM_SETTER(EndChar, L"EndChar", long, Long)
XPARAM_GETTER(StartAfter, L"StartAfter", long, Long)
XPARAM_GETTER(Text, L"Text", _bstr_t, Str)
XPARAM_SETTER(Text, L"Text", const wchar_t*, Str)
XPARAM_GETTER(strText, L"strText", _bstr_t, Str)
XPARAM_SETTER(strText, L"strText", const wchar_t*, Str)
XPARAM_SETTER(strImage, L"strImage", const wchar_t*, Str)
XPARAM_GETTER(SzItem, L"SzItem", _bstr_t, Str)
XPARAM_SETTER(Buffer, L"Buffer", const wchar_t*, Str)
XPARAM_SETTER(File, L"File", const wchar_t*, Str)
XPARAM_SETTER(ID, L"ID", const wchar_t*, Str)
XPARAM_SETTER(Style, L"Style", long, Long)
XPARAM_GETTER(lMask, L"lMask", long, Long)
XPARAM_GETTER(Result, L"Result", long, Long)
XPARAM_SETTER(ResultAsBool, L"Result", BOOL, Flag)
XPARAM_SETTER(ResultAsLong, L"Result", long, Long)
XPARAM_SETTER(ResultAsULong, L"Result", unsigned long, ULong)
XPARAM_SETTER(ResultAsPtr, L"Result", const void*, Ptr)
inline HDC XParamGetHdc(const IXParamPtr& bag) { return static_cast<HDC>(xparam::GetPtr(bag, L"Hdc")); }
XPARAM_GETTER(StateAsLong, L"State", long, Long)
XPARAM_GETTER(Times, L"Times", long, Long)
XPARAM_SETTER(EventPointPtr, L"EventPointPtr", const void*, Ptr)
// The menu items' (a sub-menu's request).
XPARAM_SETTER(ItemHeight, L"ItemHeight", long, Long)
XPARAM_SETTER(Node, L"Node", const wchar_t*, Str)
XPARAM_SETTER(DoModal, L"DoModal", BOOL, Flag)

// The tree view's.
XPARAM_GETTER(Indent, L"Indent", unsigned long, ULong)
XPARAM_GETTER(StateAsULong, L"State", unsigned long, ULong)
XPARAM_GETTER(StateMaskAsULong, L"StateMask", unsigned long, ULong)
XPARAM_GETTER(StateMaskAsLong, L"StateMask", long, Long)
XPARAM_SETTER(StateMask, L"StateMask", unsigned long, ULong)
XPARAM_GETTER(TextMax, L"TextMax", long, Long)
XPARAM_SETTER(TextMax, L"TextMax", long, Long)
XPARAM_GETTER(String, L"String", _bstr_t, Str)
XPARAM_SETTER(String, L"String", const wchar_t*, Str)
XPARAM_GETTER(SelectImage, L"SelectImage", long, Long)
XPARAM_SETTER(SelectImage, L"SelectImage", long, Long)
XPARAM_GETTER(TextOnly, L"TextOnly", BOOL, Flag)
XPARAM_GETTER(Check, L"Check", BOOL, Flag)
XPARAM_GETTER(Enable, L"Enable", BOOL, Flag)
XPARAM_GETTER(Recurse, L"Recurse", BOOL, Flag)
XPARAM_GETTER(ItemAsPtr, L"Item", void*, Ptr)
XPARAM_GETTER(ImageAsStr, L"Image", _bstr_t, Str)
XPARAM_GETTER(ImageAsLong, L"Image", long, Long)
XPARAM_SETTER(Image, L"Image", long, Long)
XPARAM_GETTER(SelectedImage, L"SelectedImage", long, Long)
XPARAM_SETTER(SelectedImage, L"SelectedImage", long, Long)
XPARAM_GETTER(Children, L"Children", long, Long)
XPARAM_SETTER(Children, L"Children", long, Long)
XPARAM_GETTER(Integral, L"Integral", long, Long)
XPARAM_SETTER(Integral, L"Integral", long, Long)
XPARAM_GETTER(ImageListType, L"ImageListType", long, Long)
XPARAM_GETTER(Mask, L"Mask", unsigned long, ULong)
XPARAM_GETTER(Code, L"Code", unsigned long, ULong)
XPARAM_GETTER(Parent, L"Parent", void*, Ptr)
XPARAM_GETTER(InsertAfter, L"InsertAfter", void*, Ptr)

// The up-down control's (and the range of the progress and volume bars and
// the splitters).
XPARAM_GETTER(Error, L"Error", void*, Ptr)
XPARAM_GETTER(Lower, L"Lower", long, Long)
XPARAM_GETTER(Upper, L"Upper", long, Long)
XPARAM_SETTER(Lower, L"Lower", long, Long)
XPARAM_SETTER(Upper, L"Upper", long, Long)
XPARAM_GETTER(Accel, L"Accel", long, Long)
XPARAM_GETTER(PAccel, L"PAccel", void*, Ptr)
XPARAM_GETTER(Pos, L"Pos", long, Long)
inline HWND XParamGetBuddy(const IXParamPtr& bag) { return static_cast<HWND>(xparam::GetPtr(bag, L"Buddy")); }

// The scroll menus'.
XPARAM_GETTER(ID, L"ID", _bstr_t, Str)
XPARAM_GETTER(strImage, L"strImage", _bstr_t, Str)
XPARAM_GETTER(MenuItemID, L"MenuItemID", _bstr_t, Str)
XPARAM_GETTER(nItem, L"nItem", long, Long)
XPARAM_GETTER(bSkipIfVisible, L"bSkipIfVisible", BOOL, Flag)
XPARAM_GETTER(bUpdate, L"bUpdate", BOOL, Flag)
XPARAM_SETTER(nItem, L"nItem", long, Long)
XPARAM_SETTER(nItemAsInt, L"nItem", int, Int)
XPARAM_GETTER(Idx, L"Idx", long, Long)
XPARAM_SETTER(bSkipIfVisible, L"bSkipIfVisible", BOOL, Flag)
XPARAM_SETTER(bUpdate, L"bUpdate", BOOL, Flag)

// The tab strip's.
XPARAM_GETTER(Highlight, L"Highlight", BOOL, Flag)
XPARAM_GETTER(Notify, L"Notify", BOOL, Flag)
XPARAM_GETTER(ItemFrom, L"ItemFrom", long, Long)
XPARAM_GETTER(ItemTo, L"ItemTo", long, Long)
XPARAM_GETTER(ItemWidth, L"ItemWidth", long, Long)
XPARAM_GETTER(ItemHeight, L"ItemHeight", long, Long)
XPARAM_GETTER(Param, L"Param", void*, Ptr)
XPARAM_SETTER(Param, L"Param", const void*, Ptr)
XPARAM_SETTER(ImageAsStr, L"Image", const wchar_t*, Str)
XPARAM_SETTER(ResultAsShort, L"Result", short, Short)
inline IUnknown* XParamGetspIUnknownPtrParam(const IXParamPtr& bag) {
    return static_cast<IUnknown*>(xparam::GetPtr(bag, L"spIUnknownPtrParam"));
}
XPARAM_SETTER(spIUnknownPtrParam, L"spIUnknownPtrParam", const void*, Ptr)
XPARAM_SETTER(spOldIUnknownPtrParam, L"spOldIUnknownPtrParam", const void*, Ptr)
