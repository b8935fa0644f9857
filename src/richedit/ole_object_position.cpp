/*
 * Finds the character position of an embedded object by comparing COM identities. A position
 * reported by the control is a first guess that must pass ObjectAt; if it fails, the text is
 * probed from the start.
 */
#include "richedit/ole_object_position.h"

namespace richedit {

namespace {

// The object at character cp (REO_IOB_USE_CP) is object.
bool ObjectAt(IRichEditOle* ole, LONG cp, IUnknown* object) {
    if (cp < 0) return false;
    REOBJECT reo = {};
    reo.cbStruct = sizeof reo;
    reo.cp = cp;
    if (FAILED(ole->GetObject(REO_IOB_USE_CP, &reo, REO_GETOBJ_POLEOBJ))) return false;
    // GetObject hands out a reference in poleobj, which is released after the comparison.
    const bool same = reo.poleobj && SameComObject(reo.poleobj, object);
    if (reo.poleobj) reo.poleobj->Release();
    return same;
}

LONG TextLength(HWND edit) {
    // Asks for an exact count in characters, not bytes; 1200 is the UTF-16 code page.
    GETTEXTLENGTHEX query = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    const LRESULT length = ::SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0);
    return length > 0 ? static_cast<LONG>(length) : 0;
}

}  // namespace

bool SameComObject(IUnknown* a, IUnknown* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    IUnknown* ua = nullptr;
    IUnknown* ub = nullptr;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
    // A failed query leaves its pointer null, and two nulls do not count as the same object.
    const bool same = ua && ua == ub;
    if (ua) ua->Release();
    if (ub) ub->Release();
    return same;
}

LONG ResolveObjectPosition(HWND edit, IRichEditOle* ole, IUnknown* object, LONG reportedCp) {
    if (!ole || !object) return -1;
    if (ObjectAt(ole, reportedCp, object)) return reportedCp;
    const LONG length = ::IsWindow(edit) ? TextLength(edit) : 0;
    // For a dead window length is 0, so just position 0 is probed.
    for (LONG cp = 0; cp <= length; ++cp) {
        if (cp != reportedCp && ObjectAt(ole, cp, object)) return cp;
    }
    return -1;
}

LONG FindObjectPosition(HWND edit, IRichEditOle* ole, IUnknown* object) {
    if (!ole || !object) return -1;
    const LONG count = ole->GetObjectCount();
    for (LONG i = 0; i < count; ++i) {
        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        if (FAILED(ole->GetObject(i, &reo, REO_GETOBJ_POLEOBJ))) continue;
        const bool same = reo.poleobj && SameComObject(reo.poleobj, object);
        if (reo.poleobj) reo.poleobj->Release();
        // The index identifies the object, but its reported position still needs checking.
        if (same) return ResolveObjectPosition(edit, ole, object, reo.cp);
    }
    return -1;
}

}  // namespace richedit
