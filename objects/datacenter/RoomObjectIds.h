// The fixed identifiers of a data-centre room's floor and ceiling objects. They are ordinary
// components whose node identifier carries one of these values; the model check, the grid,
// the views and the flag operations over subtrees recognise them by it.
#pragma once

#include "model/IRoomObjectIds.h"

#include "foundation/GUID.h"

/// {E57370CD-4DBE-4527-9C6D-E49E203B0996}
GUID GetRoomFloorId();
/// {77A4743E-5F5B-42EE-8A6A-C3486E9E8B6B}
GUID GetRoomCeilingId();

/// The identifiers as the model asks for them; the program registers one at start-up
/// (SetRoomObjectIds).
class CRoomObjectIds : public IRoomObjectIds
{
public:
    GUID GetRoomFloorId() const override { return ::GetRoomFloorId(); }
    GUID GetRoomCeilingId() const override { return ::GetRoomCeilingId(); }
};
