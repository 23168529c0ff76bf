// The fragments of the shape approximation: an object fragment is one axis-aligned box of a
// component, with an edge per face; a zone fragment stands for one grid zone and owns the
// object fragments and child zones placed in it. A component cut into several boxes (by its
// visible pieces or at zone boundaries) keeps them together in a fragment group.
#pragma once

#include "grid/approximation/CApproxEdge.h"

#include <memory>
#include <span>
#include <vector>

class CAnchorGridNode;
class CApproxFragmentObj;
class CPreprocGrid;
class CPreprocObj;
class CSolverGrid;
class IObjectGrid;
class TBox3D;

class CApproxFragment
{
public:
    CApproxFragment() = default;
    virtual ~CApproxFragment() = default;
    CApproxFragment(const CApproxFragment&) = delete;
    CApproxFragment& operator=(const CApproxFragment&) = delete;

    /// The edge of the face (axis 0..2, side 0 low / 1 high).
    virtual CApproxEdge& GetEdge(int axis, int side) = 0;
    virtual const CApproxEdge& GetEdge(int axis, int side) const = 0;
    /// The preprocessed object; null for a zone fragment.
    virtual CPreprocObj* GetObject() const = 0;

    /// The index of the line an edge lies on; -1 while it has none.
    int GetNodeIndex(int axis, int side) const;
    /// For the two axes other than `axis` ((y, z) for x, (z, x) for y, (x, y) for z): the
    /// node indices of the low and high edge of the first, then of the second.
    void GetFaceIndexRange(int axis, int (&out)[4]) const;
    /// The six edge-node indices in face order.
    void GetNodeIndices(int (&out)[6]) const;
    /// The six edge nodes in face order (null where an edge has none).
    void GetNodes(CAnchorGridNode* (&out)[6]) const;
    /// Whether the two fragments' index ranges overlap with positive length on both axes
    /// other than `axis`.
    bool OverlapsAcross(const CApproxFragment& other, int axis) const;
    /// Whether the low edge of `axis` lies on a line other than the grid's first.
    bool IsLowFaceOffGridStart(int axis) const;
};

/// The fragments of one component cut into several boxes.
struct FragmentGroup
{
    double totalVolume = 0.0;
    CPreprocObj* object = nullptr;
    /// Not owned: the zones own the fragments.
    std::vector<CApproxFragmentObj*> fragments;

    /// Over the fragments, the low node with the smallest coordinate and the high node with
    /// the largest on each axis (face order); all null for an empty group.
    void GetNodeBounds(CAnchorGridNode* (&out)[6]) const;
};

class CApproxFragmentObj : public CApproxFragment
{
public:
    /// A fragment of the box with a zero-width window on every face, numbered `sequence`.
    CApproxFragmentObj(CPreprocObj* object, const TBox3D& box, int sequence = 0);
    /// A copy for an enclosing zone: same object, group, faces, lost flag and number; copy
    /// flag set.
    static std::unique_ptr<CApproxFragmentObj> MakeCopy(const CApproxFragmentObj& source);

    CApproxEdge& GetEdge(int axis, int side) override { return m_edges[2 * axis + side]; }
    const CApproxEdge& GetEdge(int axis, int side) const override
    {
        return m_edges[2 * axis + side];
    }
    CPreprocObj* GetObject() const override { return m_pObject; }

    /// The face coordinates as a box (the edges' own coordinates).
    TBox3D GetFaceBox() const;
    /// The six edge-node coordinates as a box (the faces' own where no node is set).
    TBox3D GetBox() const;
    /// The snapped volume's share of the group's total; 1 without a group of several.
    double GetVolumeFraction() const;
    /// The grid axis of the component's local z axis for a planar component; -1 otherwise.
    int GetPlanarNormalAxis() const;

    CPreprocObj* m_pObject;
    FragmentGroup* m_pGroup = nullptr;
    double m_snappedVolume = 0.0;
    /// 1 for a copy that a zone kept for the enclosing zones.
    int m_nCopy = 0;
    /// The box vanished on the grid.
    bool m_bLost = false;
    /// The order in which the approximation made it, from 0 in each build; a copy keeps its
    /// source's.
    int m_nSequence;

private:
    CApproxEdge m_edges[6];
};

class CApproxFragmentZone : public CApproxFragment
{
public:
    /// The zone fragment of the record, with a zero-width window on every face.
    explicit CApproxFragmentZone(CPreprocGrid* record, CApproxFragmentZone* parent);

    CApproxEdge& GetEdge(int axis, int side) override { return m_edges[2 * axis + side]; }
    const CApproxEdge& GetEdge(int axis, int side) const override
    {
        return m_edges[2 * axis + side];
    }
    CApproxEdgeZone& GetZoneEdge(int axis, int side) { return m_edges[2 * axis + side]; }
    const CApproxEdgeZone& GetZoneEdge(int axis, int side) const
    {
        return m_edges[2 * axis + side];
    }
    CPreprocObj* GetObject() const override { return nullptr; }

    CPreprocGrid* GetRecord() const { return m_pRecord; }
    /// The model's grid settings the zone was made from, to compare with only: the record
    /// goes when the model's preprocessed data is rebuilt, the grid made from it stays.
    const IObjectGrid* GetObjectGrid() const { return m_pObjectGrid; }
    CApproxFragmentZone* GetParent() const { return m_pParent; }
    CSolverGrid* GetGrid() const { return m_pGrid; }

    /// Member `index`: the object fragments first, then the child zones; false past the end.
    bool GetItem(int index, CApproxFragment*& out) const;
    /// Stores `grid` as the zone's grid and gives the object fragments.
    std::span<const std::unique_ptr<CApproxFragmentObj>> GetObjectFragments(CSolverGrid* grid);
    std::span<const std::unique_ptr<CApproxFragmentObj>> GetObjectFragments() const
    {
        return m_objects;
    }
    std::span<const std::unique_ptr<CApproxFragmentZone>> GetChildZones() const
    {
        return m_children;
    }

    std::vector<std::unique_ptr<CApproxFragmentObj>> m_objects;
    std::vector<std::unique_ptr<CApproxFragmentZone>> m_children;

private:
    CPreprocGrid* m_pRecord;
    const IObjectGrid* m_pObjectGrid;
    CApproxEdgeZone m_edges[6];
    CApproxFragmentZone* m_pParent;
    CSolverGrid* m_pGrid = nullptr;
};
