// The up-down control's commands: each one UDM_ message to the control.
#include "controls/up_down_component.h"

#include "core/xparam_access.h"

// The entries are static so that they outlive the call, however the returned table refers to them.
// The handlers below use the bag with no null test of their own.
core::CommandTable<CUpDownComponent> CUpDownComponent::Commands() {
    using C = CUpDownComponent;
    constexpr HRESULT kNoBag = STG_E_INVALIDPARAMETER;
    static const core::CommandEntry<C> entries[] = {
        {kCmdGetBuddy, &C::CmdGetBuddy, kNoBag},     {kCmdGetPos, &C::CmdGetPos, kNoBag},
        {kCmdGetPos32, &C::CmdGetPos32, kNoBag},     {kCmdGetRange, &C::CmdGetRange, kNoBag},
        {kCmdGetRange32, &C::CmdGetRange32, kNoBag}, {kCmdGetAccel, &C::CmdGetAccel, kNoBag},
        {kCmdSetBuddy, &C::CmdSetBuddy, kNoBag},     {kCmdSetPos, &C::CmdSetPos, kNoBag},
        {kCmdSetPos32, &C::CmdSetPos32, kNoBag},     {kCmdSetRange, &C::CmdSetRange, kNoBag},
        {kCmdSetRange32, &C::CmdSetRange32, kNoBag}, {kCmdSetAccel, &C::CmdSetAccel, kNoBag},
    };
    return entries;
}

HRESULT CUpDownComponent::CmdGetBuddy(const IXParamPtr& bag) {
    XParamSetResultAsPtr(bag, GetBuddy());
    return S_OK;
}

HRESULT CUpDownComponent::CmdGetPos(const IXParamPtr& bag) {
    // The position is the signed low word, so 0xFFFF reads as -1. The high word is the control's
    // error flag, which is not passed on; kCmdGetPos32 can report it.
    const LRESULT answer = ::SendMessageW(m_hWnd, UDM_GETPOS, 0, 0);
    XParamSetResultAsLong(bag, static_cast<short>(LOWORD(answer)));
    return S_OK;
}

HRESULT CUpDownComponent::CmdGetPos32(const IXParamPtr& bag) {
    // The control writes its error flag straight through the caller's pointer, which must point to
    // a BOOL; with null, UDM_GETPOS32 reports no error.
    XParamSetResultAsLong(bag, GetPos32(static_cast<LPBOOL>(XParamGetError(bag))));
    return S_OK;
}

HRESULT CUpDownComponent::CmdGetRange(const IXParamPtr& bag) {
    const std::pair<int, int> range = Range();
    XParamSetLower(bag, range.first);
    XParamSetUpper(bag, range.second);
    return S_OK;
}

HRESULT CUpDownComponent::CmdGetRange32(const IXParamPtr& bag) {
    // Zeroed first, so the bag gets 0 and 0 if the message cannot be delivered.
    int lower = 0, upper = 0;
    ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    XParamSetLower(bag, lower);
    XParamSetUpper(bag, upper);
    return S_OK;
}

HRESULT CUpDownComponent::CmdGetAccel(const IXParamPtr& bag) {
    // The array belongs to the caller and needs room for as many UDACCEL entries as the count
    // says. A count of 0 with a null pointer just asks how many are set.
    const LRESULT answer = ::SendMessageW(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(XParamGetAccel(bag)),
                                          reinterpret_cast<LPARAM>(XParamGetPAccel(bag)));
    XParamSetResultAsULong(bag, LOWORD(answer));
    return S_OK;
}

HRESULT CUpDownComponent::CmdSetBuddy(const IXParamPtr& bag) {
    // The result is the previous buddy window, not the new one.
    XParamSetResultAsPtr(bag, SetBuddy(XParamGetBuddy(bag)));
    return S_OK;
}

HRESULT CUpDownComponent::CmdSetPos(const IXParamPtr& bag) {
    // The 16-bit message takes the low word of the position.
    const WORD pos = LOWORD(XParamGetPos(bag));
    // A position of 70000 is sent as 4464. The control moves a value outside its range to the
    // nearest limit and answers with the previous position.
    const LRESULT previous = ::SendMessageW(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(pos, 0));
    XParamSetResultAsLong(bag, static_cast<short>(LOWORD(previous)));
    return S_OK;
}

HRESULT CUpDownComponent::CmdSetPos32(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, SetPos32(static_cast<int>(XParamGetPos(bag))));
    return S_OK;
}

HRESULT CUpDownComponent::CmdSetRange(const IXParamPtr& bag) {
    // Limits pass through SendRange and so keep 16 bits each.
    SendRange(static_cast<int>(XParamGetLower(bag)), static_cast<int>(XParamGetUpper(bag)));
    return S_OK;
}

// Here each limit has a parameter of its own, lower first, unlike the packed pair of UDM_SETRANGE.
HRESULT CUpDownComponent::CmdSetRange32(const IXParamPtr& bag) {
    ::SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(XParamGetLower(bag)), XParamGetUpper(bag));
    return S_OK;
}

HRESULT CUpDownComponent::CmdSetAccel(const IXParamPtr& bag) {
    // UDM_SETACCEL expects the entries in ascending order of their seconds.
    const LRESULT answer = ::SendMessageW(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(XParamGetAccel(bag)),
                                          reinterpret_cast<LPARAM>(XParamGetPAccel(bag)));
    // Turns the control's TRUE, which is 1, into VARIANT_TRUE, which is -1.
    xparam::SetShort(bag, L"Result", LOWORD(answer) ? VARIANT_TRUE : VARIANT_FALSE);
    return S_OK;
}
