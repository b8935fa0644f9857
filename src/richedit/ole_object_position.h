// Where an embedded object of a rich edit stands in the text.
//
// Some rich edit versions keep the position an object had when it was
// inserted (or -1 for an insertion at the selection) in what GetObject
// reports, so a reported position is trusted only when the object at that
// character is the same object; otherwise the text is probed character by
// character.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <richole.h>

namespace richedit {

// True when the two pointers name the same COM object (same IUnknown).
bool SameComObject(IUnknown* a, IUnknown* b);

// The character position of object in the rich edit: reportedCp when
// GetObject(REO_IOB_USE_CP, reportedCp) gives back the same object, else the
// first position whose object it is; -1 when the text does not hold it.
LONG ResolveObjectPosition(HWND edit, IRichEditOle* ole, IUnknown* object, LONG reportedCp);

// The same for an object of which only the identity is known: its index is
// looked up among the rich edit's objects first (-1 when not among them).
LONG FindObjectPosition(HWND edit, IRichEditOle* ole, IUnknown* object);

}  // namespace richedit
