// The test of a node against the room's fixed floor and ceiling identifiers.
#include "model/tree/RoomObjectIds.h"

#include "model/tree/CNodeObj.h"

bool IsRoomFloorOrCeiling(const CNodeObj& node)
{
    const GUID& id = node.GetGuid();
    return id == GetRoomFloorId() || id == GetRoomCeilingId();
}
