// Registration of the room identifiers and the test of a node against them.
#include "model/IRoomObjectIds.h"

#include "model/tree/CNodeObj.h"

namespace
{
IRoomObjectIds* g_ids = nullptr;
} // namespace

IRoomObjectIds* SetRoomObjectIds(IRoomObjectIds* ids)
{
    IRoomObjectIds* const previous = g_ids;
    g_ids = ids;
    return previous;
}

bool IsRoomFloorOrCeiling(const CNodeObj& node)
{
    if (!g_ids)
        return false;
    const GUID& id = node.GetGuid();
    return id == g_ids->GetRoomFloorId() || id == g_ids->GetRoomCeilingId();
}
