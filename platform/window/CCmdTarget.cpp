// Message-map lookup and command dispatch of CCmdTarget.
#include "platform/window/CCmdTarget.h"

// Finds and runs message-map handlers. OnCmdMsg and DispatchToMap reduce their arguments to a
// message, code and id; FindMessageEntry starts at the map from the virtual GetMessageMap and
// follows the base links, and the entry found receives the arguments in a CMsgArgs. The first
// match decides: if its handler returns FALSE, base-class entries are not tried.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace
{
// The walk over entries stops at a null handler, so even an empty map needs this terminator.
const CMessageMapEntry g_noEntries[] = {{0, 0, 0, 0, nullptr}};
const CMessageMap g_rootMap = {nullptr, g_noEntries};
} // namespace

const CMessageMap* CCmdTarget::GetThisMessageMap()
{
    return &g_rootMap;
}

const CMessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const CMessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const CMessageMap* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const CMessageMapEntry* e = map->lpEntries; e->handler; ++e)
        {
            if (e->message == message && e->code == code && id >= e->firstId && id <= e->lastId)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    // A notify carries WM_NOTIFY in the high word: MAKELONG(5, WM_NOTIFY) is looked up as
    // WM_NOTIFY with code 5. args.code still receives the packed value.
    if (nCode != CN_UPDATE_COMMAND_UI && HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY)
    {
        message = WM_NOTIFY;
        code = LOWORD(static_cast<UINT>(nCode));
    }
    const CMessageMapEntry* entry = FindMessageEntry(message, code, nID);
    if (!entry)
        return FALSE;
    if (pHandlerInfo)
    {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    CMsgArgs args;
    args.message = message;
    args.id = nID;
    args.code = nCode;
    args.extra = pExtra;
    return entry->handler(this, args);
}

BOOL CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const CMessageMapEntry* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    CMsgArgs args;
    args.message = message;
    args.wParam = wParam;
    args.lParam = lParam;
    const BOOL handled = entry->handler(this, args);
    // The result is written even when the handler returned FALSE.
    if (pResult)
        *pResult = args.result;
    return handled;
}
