// Events: the event point every component exposes (handlers registered per
// message, a sink offered every event first, DispatchEvent), the records
// that travel in wParam of WM_COMMAND and of the menu notification, and the
// framework's own event numbers.
#pragma once

#include <windows.h>

#include <vector>

#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

// Sent to a windowless child when it becomes (wParam 1) or stops being
// (wParam 0) the child under the mouse.
#define UIMSG_NW_HIGHLIGHT 2043
// A menu's notification to its owner; lParam points to a MenuNotifyRecord.
#define UIMSG_MENU_NOTIFY 2034

// A handler registered on an event point. It answers its HRESULT and may set
// *result and *handled.
typedef HRESULT(__stdcall* UIEventHandler)(void* data, IUIComponent* sender, UINT msg, WPARAM wParam,
                                           LPARAM lParam, long* result, BOOL* handled);

// Flags of RegisterEvent.
#define UI_EVENT_BEFORE 0x0  // called before the component's own handling; may stop it
#define UI_EVENT_AFTER 0x1   // called after it, whatever it answered

// Where the events of a component arrive.
struct IUIEventPoint : IUIObject {
    // slot 3. Registering the same (msg, fn, data) again replaces its flags.
    // A null fn: STG_E_INVALIDPARAMETER.
    virtual HRESULT STDMETHODCALLTYPE RegisterEvent(UINT msg, UIEventHandler fn, long flags, void* data) = 0;
    // slot 4. S_FALSE when no such entry was registered.
    virtual HRESULT STDMETHODCALLTYPE UnregisterEvent(UINT msg, UIEventHandler fn, void* data) = 0;
    // slot 5
    virtual HRESULT STDMETHODCALLTYPE UnregisterAllEvents() = 0;
    // slot 6. The sink is offered every event first; the point holds one
    // reference on it. Null removes it.
    virtual HRESULT STDMETHODCALLTYPE SetEventSink(IUIEventPoint* sink) = 0;
    // slot 7. With one added reference; E_FAIL with null when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetEventSink(IUIEventPoint** out) = 0;
    // slot 8. Asks for one WM_MOUSELEAVE on the window.
    virtual HRESULT STDMETHODCALLTYPE TrackMouseLeave(HWND hwnd) = 0;
    // slot 9. A null result or handled answers E_FAIL; otherwise both are
    // zeroed before the event is looked at.
    virtual HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                    LPARAM lParam, long* result, BOOL* handled) = 0;
};

// What a WM_COMMAND carries in wParam once the framework has converted it:
// the notification code, the low 16 bits of the command ID, the original
// lParam, and the command's string ID (null when none is known). Valid only
// during the synchronous dispatch.
struct CommandRecord {
    WORD code;
    WORD id;
    DWORD reserved;
    const wchar_t* stringId;
};
static_assert(sizeof(CommandRecord) == 12, "CommandRecord is three 32-bit fields");

// A menu's notification (UIMSG_MENU_NOTIFY): kind 0/1/2, the item's string
// ID and index, the menu and the item.
struct MenuNotifyRecord {
    long kind;
    const wchar_t* id;
    long index;
    IUIComponent* menu;
    IUIComponent* item;
};

// The event state of one event point: the registered handlers, the sink,
// and, for a window that hosts windowless children, the child under the
// mouse and the children that asked for WM_MOUSELEAVE. Holds one reference
// on the sink, the hot child and each leave tracker.
class VUZ_API CUIEventTable {
public:
    CUIEventTable() noexcept;
    ~CUIEventTable();
    CUIEventTable(const CUIEventTable&) = delete;
    CUIEventTable& operator=(const CUIEventTable&) = delete;

    HRESULT Register(UINT msg, UIEventHandler fn, long flags, void* data);
    HRESULT Unregister(UINT msg, UIEventHandler fn, void* data);
    void UnregisterAll() noexcept;
    HRESULT SetSink(IUIEventPoint* sink) noexcept;
    HRESULT GetSink(IUIEventPoint** out) const noexcept;
    IUIEventPoint* Sink() const noexcept { return m_sink; }

    // Calls the handlers of msg registered with the given timing
    // (UI_EVENT_BEFORE or UI_EVENT_AFTER) in registration order, until one
    // sets its handled flag; then *result and *handled take its answer.
    // Handlers may register and unregister meanwhile. True when one handled.
    bool CallHandlers(long timing, IUIComponent* sender, UINT msg, WPARAM wParam, LPARAM lParam, long* result,
                      BOOL* handled);

    // Windowless routing state of a host.
    IUIComponent* HotChild() const noexcept { return m_hot; }
    void SetHotChild(IUIComponent* child) noexcept;
    void AddLeaveTracker(IUIComponent* child);
    // Hands the leave trackers to the caller (each with its reference).
    std::vector<IUIComponent*> TakeLeaveTrackers() noexcept;
    // Drops the sink, the handlers and the routing state.
    void Clear() noexcept;

private:
    struct Entry {
        UINT msg;
        UIEventHandler fn;
        long flags;
        void* data;
    };
    std::vector<Entry> m_entries;
    IUIEventPoint* m_sink = nullptr;
    IUIComponent* m_hot = nullptr;
    std::vector<IUIComponent*> m_leaveTrackers;
};

// A weak-reference record: whether its object still lives, and a count of
// the record's own holders. Not an IUIObject.
struct IUIWeakRef {
    // slot 0
    virtual bool STDMETHODCALLTYPE IsValid() = 0;
    // slot 1, 2: the record's new count.
    virtual long STDMETHODCALLTYPE AddRef() = 0;
    virtual long STDMETHODCALLTYPE Release() = 0;
};

#define UIID_SkinObject L"IID.UI.SkinObject"

// An object told about skin changes.
struct IUISkinObject : IUIObject {
    // slot 3
    virtual HRESULT STDMETHODCALLTYPE OnResetSkin() = 0;
    // slot 4
    virtual HRESULT STDMETHODCALLTYPE ChangeSkinColor(COLORREF colour) = 0;
};

// An event point with handlers and a sink of its own, which answers every
// event "not handled". Its AddRef and Release do not count (they answer 2
// and 1), so it can live on the stack; a heap object that is reference
// counted overrides them.
class VUZ_API CUIDefaultEventPoint : public IUIEventPoint {
public:
    CUIDefaultEventPoint() noexcept;
    virtual ~CUIDefaultEventPoint();
    CUIDefaultEventPoint(const CUIDefaultEventPoint&) = delete;
    CUIDefaultEventPoint& operator=(const CUIDefaultEventPoint&) = delete;

    // UIID_EventPoint answers this object; anything else E_FAIL.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE RegisterEvent(UINT msg, UIEventHandler fn, long flags, void* data) override;
    HRESULT STDMETHODCALLTYPE UnregisterEvent(UINT msg, UIEventHandler fn, void* data) override;
    HRESULT STDMETHODCALLTYPE UnregisterAllEvents() override;
    HRESULT STDMETHODCALLTYPE SetEventSink(IUIEventPoint* sink) override;
    HRESULT STDMETHODCALLTYPE GetEventSink(IUIEventPoint** out) override;
    HRESULT STDMETHODCALLTYPE TrackMouseLeave(HWND hwnd) override;
    // Null result or handled: E_FAIL; otherwise result 0, not handled, S_OK.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;

protected:
    CUIEventTable m_eventTable;
};

// The base of event sinks: a default event point that is also told about
// skin changes, with the component-loading operations of the framework.
class VUZ_API CUIEventBase : public CUIDefaultEventPoint, public IUISkinObject {
public:
    CUIEventBase() noexcept;
    ~CUIEventBase() override;

    // One set of IUIObject operations for both interfaces: UIID_EventPoint
    // and UIID_SkinObject answer the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // Both do nothing and answer S_OK.
    HRESULT STDMETHODCALLTYPE OnResetSkin() override;
    HRESULT STDMETHODCALLTYPE ChangeSkinColor(COLORREF colour) override;

    // Loads the component tree of a skin XML file's element nodeId under
    // parent, this object becoming the root's sink (see vuruzo/ui_loader.h);
    // *out gets one reference, or null with the loader's error.
    virtual HRESULT LoadUIComponent(IUIComponent* parent, LPCWSTR xmlFile, LPCWSTR nodeId, IUIComponent** out);
    virtual HRESULT LoadCacheableUIComponent(IUIComponent* parent, LPCWSTR xmlFile, LPCWSTR nodeId,
                                             IUIComponent** out);
};
