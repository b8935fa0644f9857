// Small helpers shared by the components: setting and reading a framework
// property on another component, command-ID tests, the mouse-wheel record,
// scroll-info initialisation, child destruction, window lookup, the clamp to
// the virtual screen, skin renders and unscaled images, the image-object
// pointer, and the UI core's services.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <comutil.h>

#include <string>

#include "core/xparam_access.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/ui_event.h"

namespace core {

// The component's IUIProperty (one reference); null for a null component or
// one without.
UIObjectPtr<IUIProperty> PropertiesOf(IUIComponent* component);

// An integer VARIANT of the given type: VT_I4, VT_INT, VT_I2, VT_UI4 or
// VT_BOOL (any non-zero value is VARIANT_TRUE).
_variant_t IntegerVariant(VARTYPE vt, long value);

// Sets a property of another component by framework-wide ID or by name;
// STG_E_INVALIDPARAMETER for a component without IUIProperty, else the
// component's answer (callers setting optional properties ignore it).
HRESULT SetPropertyById(IUIComponent* component, long id, const VARIANT& value);
HRESULT SetPropertyByName(IUIComponent* component, const wchar_t* name, const VARIANT& value);

// A property read by name and converted to VT_BOOL; false when the
// component has no such property or the value does not convert.
bool ReadBoolProperty(IUIComponent* component, const wchar_t* name);
// A property read by framework-wide ID and converted to VT_I4; fallback when
// the component (or its property) is missing or the value does not convert.
long ReadLongPropertyById(IUIComponent* component, long id, long fallback);
// A property read by framework-wide ID and converted to a string; empty
// for a null component, one without the property, or a value that does
// not convert.
std::wstring ReadStringPropertyById(IUIComponent* component, long id);

}  // namespace core

// Framework property by ID with a VT_I4, VT_BOOL (-1/0) or VT_I2 value;
// STG_E_INVALIDPARAMETER for a component without IUIProperty, else the
// framework's answer.
HRESULT SetUIPropertyById(IUIComponent* component, long id, long value);
HRESULT SetUIPropertyByIdBool(IUIComponent* component, long id, bool value);
HRESULT SetUIPropertyByIdShort(IUIComponent* component, long id, short value);
// Property 171 (a menu component's XML file) as a VT_BSTR copy of the path.
HRESULT SetMenuXmlProperty(IUIComponent* component, const wchar_t* path);
// "AutoSize" by name with a copy of value; value is cleared in every case.
// A copy that fails throws _com_error with its HRESULT.
HRESULT SetAutoSizeProperty(IUIComponent* component, VARIANT& value);

// The record's string ID equals id, ignoring case. False for a null record
// or id, or a record without ID.
bool IsCommand(const CommandRecord* record, const wchar_t* id);
// The record's ID begins with prefix (all of it), ignoring case.
bool IsCommandPrefix(const wchar_t* prefix, const CommandRecord* record);

namespace core {

// A mouse message's point: the signed low and high words of lParam.
inline POINT PointOf(LPARAM lParam) noexcept {
    const DWORD l = static_cast<DWORD>(lParam);
    return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

// Whether the pointer has gone from `from` to `to` far enough to start a
// drag: beyond the system's drag rectangle in either direction.
bool IsPastDragThreshold(POINT from, POINT to) noexcept;

}  // namespace core

// WM_MOUSEWHEEL's parameters taken apart.
struct MouseWheelEventArgs {
    MouseWheelEventArgs(WPARAM w, LPARAM l) noexcept;
    DWORD wParam;
    DWORD lParam;
    DWORD keyState;  // LOWORD(wParam)
    short delta;     // HIWORD(wParam), signed
    long x;          // LOWORD(lParam), signed (screen coordinates)
    long y;          // HIWORD(lParam), signed
};

// Zero-fills si, sets cbSize and fMask SIF_ALL; answers si.
SCROLLINFO& InitScrollInfo(SCROLLINFO& si) noexcept;

namespace core {

// Where a scroll code moves a bar from si.nPos: a line is a tenth of the
// page (at least 1); line and page steps stop at the minimum and at
// `limit` (the largest reachable position); top, bottom and the thumb's
// track position as they say; any other code keeps the position.
int ScrollCodePosition(int code, const SCROLLINFO& si, int limit) noexcept;

}  // namespace core

// When set: DestroyComponent, then the reference is released and cleared.
void DestroyChildComponent(UIObjectPtr<IUIComponent>& component);
void DestroyChildComponent(IUIComponent*& component);  // owns one reference

// The component's own window; null for a null component or one without.
HWND GetComponentHWND(IUIComponent* component);
// The component's own window, else the window that hosts it (a windowless
// component's); null for a null component or when it has neither.
HWND GetComponentOrHostHWND(IUIComponent* component);

namespace core {

// The window's text; empty for a null window or one that is gone.
std::wstring WindowText(HWND hwnd);

}  // namespace core

namespace core {

// rc with a width no larger than the screen's: a wider one ends at
// screenWidth - rc.left (its left edge stays).
RECT ClampWidthToScreen(RECT rc, LONG screenWidth) noexcept;
// The same against the width of the virtual screen (all monitors).
RECT ClampWidthToVirtualScreen(const RECT& rc);

}  // namespace core

namespace core {

// Paints the skin's render of that skin class and ID into the rectangle of
// the DC (_UI_Utils::SysGetUIComponent, then its "IID.UI.Render"); false
// when the skin has no such render, and nothing is painted.
bool DrawSkinRender(IUIComponent* asking, const wchar_t* skinClass, const wchar_t* renderId, HDC dc,
                    const RECT& rect);
// Draws an image at its own size with its top-left at (x, y) (GDI+ on the
// DC, flushed before it returns); nothing for a null image.
void DrawImageAt(HDC dc, Gdiplus::Image* image, int x, int y);
// Image drawing that copies pixels: nearest-neighbour sampling at pixel
// centres. For images drawn at their own size it gives the same pixels as
// the default filtering and costs a fraction of it (Wine's GDI+ filters
// every pixel); a stretched image gets repeated pixels, which for a
// gradient along the other axis looks the same.
void UsePixelCopies(Gdiplus::Graphics& graphics);
// A selected item's background of three pieces over the box: the left and
// right pieces at their own size against the box's edges, centred
// vertically; the centre piece between them at the box's height, tiled
// across when the room is larger than the piece. A missing piece counts as
// width 0. False when no piece is given, or the centre piece has no room
// (nothing of it drawn: a fill is to cover the box).
bool DrawThreePieces(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* left, Gdiplus::Bitmap* centre,
                     Gdiplus::Bitmap* right, const RECT& box);

}  // namespace core

// Does nothing.
inline void NoOp() noexcept {}

// An owning pointer to a skin image object, never empty after construction
// unless the framework refused to make one.
class CResImageObjectPtr {
public:
    // Creates a new image object.
    CResImageObjectPtr();
    // A new object with the source's image (skin ID, file, colorize flag).
    CResImageObjectPtr(const CResImageObjectPtr& other);
    CResImageObjectPtr& operator=(const CResImageObjectPtr& other);
    // Takes the other's object over; the other then holds none (as after a
    // refused Create) until it is assigned again.
    CResImageObjectPtr(CResImageObjectPtr&& other) noexcept : m_holder(other.m_holder) {
        other.m_holder = CResImageHolder{nullptr, FALSE};
    }
    CResImageObjectPtr& operator=(CResImageObjectPtr&& other) noexcept {
        if (this != &other) {
            if (m_holder.p) m_holder.p->ReleaseResource();
            Release();
            m_holder = other.m_holder;
            other.m_holder = CResImageHolder{nullptr, FALSE};
        }
        return *this;
    }
    // Releases the image, then the object.
    ~CResImageObjectPtr();

    // A new object replaces the held one; false when none could be made
    // (then nothing is held).
    bool Create();
    // The held object with one added reference (null stays null).
    CResImageObject* Get() const;
    CResImageObject* operator->() const noexcept { return m_holder.p; }
    CResImageObject* Raw() const noexcept { return m_holder.p; }
    void Release() noexcept;

    // Loads an image into the held object (CResImageObject::SetImage) and
    // records that one was given; E_POINTER without an object.
    HRESULT SetImage(const wchar_t* path, bool reload, bool colorize);
    // Whether an image was given (SetImage, or a look-up through Holder()).
    bool IsAssigned() const noexcept { return m_holder.assigned != FALSE; }
    // Records that an image was given without loading one (a property
    // setter marks its holder before it loads the path).
    void MarkAssigned(bool assigned = true) noexcept { m_holder.assigned = assigned ? TRUE : FALSE; }
    // The object and that record as the framework's image look-ups take
    // them (CUIComponent::GetImagePtr).
    CResImageHolder& Holder() noexcept { return m_holder; }

private:
    void CopyImageFrom(const CResImageObjectPtr& other);

    CResImageHolder m_holder{nullptr, FALSE};
};

// Sends msg to target as a framework message: a bag with "uiMsg"
// (VT_UINT), "wParam" and "lParam" (pointer-sized) through UISendMessage;
// answers the bag's "lResult" afterwards (0 when absent). 0, and nothing
// sent, for a null target or when no bag can be made. The caller keeps
// target alive across the call (its handler may destroy the sender).
LRESULT SendUIMessageBag(IUIComponent* target, UINT msg, WPARAM wParam, LPARAM lParam);

// The UI core's services as the components use them.
namespace core {

// The menu stack (borrowed: it lives as long as the process).
ISysMenuStack* MenuStack();
// The numeric command ID of a string ID; 0 when it has none.
long MapCommandId(const wchar_t* stringId);

}  // namespace core
