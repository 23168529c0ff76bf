// IRoomObjectIds: the fixed identifiers by which the floor and the ceiling of a data-centre
// room are recognised. The data-centre library registers them; without it no node is a room
// floor or ceiling.
#pragma once

#include "foundation/GUID.h"

class CNodeObj;

class IRoomObjectIds
{
public:
    virtual GUID GetRoomFloorId() const = 0;
    virtual GUID GetRoomCeilingId() const = 0;

protected:
    IRoomObjectIds() = default;
    IRoomObjectIds(const IRoomObjectIds&) = default;
    IRoomObjectIds& operator=(const IRoomObjectIds&) = default;
    ~IRoomObjectIds() = default;
};

/// Registers the identifiers (non-owning); null removes them. Returns those registered before.
IRoomObjectIds* SetRoomObjectIds(IRoomObjectIds* ids);

/// True when the node's identifier is the room floor's or the room ceiling's.
bool IsRoomFloorOrCeiling(const CNodeObj& node);

/// Registers the identifiers for the lifetime of this object and then puts back those before.
class CRoomObjectIdsRegistration
{
public:
    explicit CRoomObjectIdsRegistration(IRoomObjectIds& ids) : m_previous(SetRoomObjectIds(&ids)) {}
    ~CRoomObjectIdsRegistration() { SetRoomObjectIds(m_previous); }
    CRoomObjectIdsRegistration(const CRoomObjectIdsRegistration&) = delete;
    CRoomObjectIdsRegistration& operator=(const CRoomObjectIdsRegistration&) = delete;

private:
    IRoomObjectIds* m_previous;
};
