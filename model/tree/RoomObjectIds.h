// The fixed identifiers of a data-centre room's floor and ceiling objects. They are ordinary
// components whose node identifier carries one of these values; the flag operations over
// subtrees, the model check, the grid and the views recognise them by it.
#pragma once

#include "foundation/GUID.h"

class CNodeObj;

/// {E57370CD-4DBE-4527-9C6D-E49E203B0996}
inline constexpr GUID kRoomFloorId{
    0xE57370CD, 0x4DBE, 0x4527, {0x9C, 0x6D, 0xE4, 0x9E, 0x20, 0x3B, 0x09, 0x96}};
/// {77A4743E-5F5B-42EE-8A6A-C3486E9E8B6B}
inline constexpr GUID kRoomCeilingId{
    0x77A4743E, 0x5F5B, 0x42EE, {0x8A, 0x6A, 0xC3, 0x48, 0x6E, 0x9E, 0x8B, 0x6B}};

/// The room floor's identifier.
constexpr const GUID& GetRoomFloorId()
{
    return kRoomFloorId;
}
/// The room ceiling's identifier.
constexpr const GUID& GetRoomCeilingId()
{
    return kRoomCeilingId;
}

/// True when the node's identifier is the room floor's or the room ceiling's.
bool IsRoomFloorOrCeiling(const CNodeObj& node);
