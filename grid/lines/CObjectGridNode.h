// CObjectGridNode: one user grid line of an object grid's axis: its coordinate along the axis
// in the zone object's own frame.
#pragma once

#include "platform/CObject.h"

class CObjectGridAxis;

class CObjectGridNode : public CObject
{
    DECLARE_SERIAL(CObjectGridNode)

public:
    CObjectGridNode() = default;
    CObjectGridNode(CObjectGridAxis* owner, double coordinate)
        : m_coordinate(coordinate), m_pOwner(owner)
    {
    }

    double GetCoordinate() const { return m_coordinate; }
    CObjectGridAxis* GetOwner() const { return m_pOwner; }

    /// The coordinate, then the owning axis (an object reference).
    void Serialize(CArchive& ar) override;

private:
    double m_coordinate = 0.0;
    /// Not owned: the axis owns its lines.
    CObjectGridAxis* m_pOwner = nullptr;
};
