// CApproxEdge and CApproxEdgeZone: one face of an approximated box as a position on one axis,
// with the window within which a grid line may stand for it. The grid structure links every
// edge to the anchor line that carries it; the line distribution asks an edge for the box of
// the object whose face it is.
#pragma once

#include <limits>

class CAnchorGridNode;
class CApproxFragment;
class TBox3D;

class CApproxEdge
{
public:
    CApproxEdge() = default;
    virtual ~CApproxEdge() = default;
    CApproxEdge(const CApproxEdge&) = default;
    CApproxEdge& operator=(const CApproxEdge&) = default;

    /// Whether the edge bounds a nested zone and is linked to a line of that zone's grid.
    virtual bool HasLink() const { return false; }

    double m_coordinate = 0.0;
    /// Empty until the fragment sets it.
    double m_windowLow = std::numeric_limits<double>::infinity();
    double m_windowHigh = -std::numeric_limits<double>::infinity();
    /// Not owned.
    CApproxFragment* m_pFragment = nullptr;
    /// The box of the object whose face this is (not owned); null for the faces of zones.
    const TBox3D* m_pObjectBox = nullptr;
    /// The anchor line the edge lies on; null until the grid structure links it.
    CAnchorGridNode* m_pGridNode = nullptr;
};

/// A face of a zone: also linked to the anchor line of the grid of the zone it bounds.
class CApproxEdgeZone : public CApproxEdge
{
public:
    bool HasLink() const override { return m_pZoneGridNode != nullptr; }

    CAnchorGridNode* m_pZoneGridNode = nullptr;
};
