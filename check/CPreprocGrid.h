// CPreprocGrid: one grid zone of a preprocessed model tree (a group that carries its own
// object grid), the whole-space root zone, or the common part of two overlapping sibling
// zones. The records form the nesting tree of the zones; the solver preparation approximates
// the components zone by zone and lists here the components it placed in the zone.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include <unordered_set>
#include <vector>

class CGroupObj;
class CPreprocModelData;
class CPreprocObj;
class IObjectGrid;

class CPreprocGrid
{
public:
    explicit CPreprocGrid(CPreprocModelData* owner) : m_pOwner(owner) {}
    virtual ~CPreprocGrid() = default;
    CPreprocGrid(const CPreprocGrid&) = delete;
    CPreprocGrid& operator=(const CPreprocGrid&) = delete;

    /// The group that owns the zone's grid; null for the root zone.
    CGroupObj* GetGroup() const;
    /// The grid's zone kind ("GrdType": 1 for a heat-transfer-coefficient zone); 0 without
    /// a grid.
    int GetZoneKind() const;
    /// The approximation tolerance of axis 0..2; 0 without a grid.
    double GetApproxTolerance(int axis) const;
    /// Whether the zone's grid belongs to the package (the model's own grid).
    bool IsPackage() const;
    bool IsPackageZone() const { return IsPackage(); }
    /// The package zone contains boxes inside it or on its faces; other zones only boxes
    /// strictly inside.
    bool Contains(const CPreprocGrid& other) const;
    /// Puts `zone` below the innermost record of this subtree that contains it, and moves
    /// the children it contains below it. False when this record does not contain it.
    bool InsertZone(CPreprocGrid* zone);
    /// Whether the two zones may stand as they are: apart, nested with clearance, or one of
    /// them the package zone (heat-transfer-coefficient zones may not nest).
    bool IsCompatibleWith(const CPreprocGrid& other, double tol) const;
    /// Whether the object may stand where it does against the zone's boundary.
    bool AcceptsObject(const CPreprocObj& object, double tol) const;
    /// Lists the object once.
    void AddObjectOnce(CPreprocObj* object);

    CPreprocModelData* m_pOwner;
    /// Not owned; null for the root zone.
    IObjectGrid* m_pGrid = nullptr;
    CPreprocGrid* m_pParent = nullptr;
    /// Not owned: the model data owns every record.
    std::vector<CPreprocGrid*> m_children;
    CTransform m_transform;
    TBox3D m_box;
    /// The common part of two overlapping sibling zones (it gets no grid block).
    bool isIntersection = false;
    /// Not owned: the components approximated in the zone.
    std::vector<CPreprocObj*> m_zoneObjects;

private:
    /// The members of m_zoneObjects, so that listing one is not a search of the list.
    std::unordered_set<const CPreprocObj*> m_listed;
};
