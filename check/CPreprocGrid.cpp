// The zone records of the preprocessed model and their nesting tree.
#include "check/CPreprocGrid.h"

#include "check/CPreprocObj.h"
#include "check/TestObjectPair.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "model/IObjectGrid.h"
#include "model/tree/CGroupObj.h"

#include <algorithm>

// Keeps the grid zones of a model as a tree nested by their boxes, and judges whether zones and
// components may stand where they do. InsertZone builds the tree with Contains and sets the parent
// link and the child list together. IsCompatibleWith and AcceptsObject read only boxes, kinds and
// the caller's tolerance, not the tree links. What comes from the grid goes through m_pGrid, so a
// record without one acts as kind 0 and as no package.
CGroupObj* CPreprocGrid::GetGroup() const
{
    return m_pGrid ? m_pGrid->GetOwner() : nullptr;
}

int CPreprocGrid::GetZoneKind() const
{
    return m_pGrid ? m_pGrid->GetZoneKind() : 0;
}

double CPreprocGrid::GetApproxTolerance(int axis) const
{
    return m_pGrid ? m_pGrid->GetApproxTolerance(axis) : 0.0;
}

bool CPreprocGrid::IsPackage() const
{
    const CGroupObj* group = GetGroup();
    return group && group->AsPackageObj() != nullptr;
}

bool CPreprocGrid::Contains(const CPreprocGrid& other) const
{
    const TBox3D& a = m_box;
    const TBox3D& b = other.m_box;
    // Strict comparison leaves two zones with equal boxes side by side, neither inside the other.
    // The closed form lets a zone as large as the package still go below it.
    const bool closed = IsPackage();
    for (int i = 0; i < 3; ++i)
    {
        const bool inside = closed ? (b.min[i] >= a.min[i] && b.max[i] <= a.max[i])
                                   : (b.min[i] > a.min[i] && b.max[i] < a.max[i]);
        if (!inside)
            return false;
    }
    return true;
}

bool CPreprocGrid::InsertZone(CPreprocGrid* zone)
{
    if (!zone || zone == this || !Contains(*zone))
        return false;
    // The deepest record that contains the zone takes it. Where several children contain it, the
    // first one listed wins.
    for (CPreprocGrid* child : m_children)
        if (child->InsertZone(zone))
            return true;
    // The loop below erases from m_children, so it walks a copy taken before the new zone was
    // added.
    const std::vector<CPreprocGrid*> before = m_children;
    m_children.push_back(zone);
    zone->m_pParent = this;
    for (CPreprocGrid* child : before)
    {
        if (!zone->Contains(*child))
            continue;
        child->m_pParent = zone;
        zone->m_children.push_back(child);
        m_children.erase(std::ranges::find(m_children, child));
    }
    return true;
}

void CPreprocGrid::AddObjectOnce(CPreprocObj* object)
{
    if (m_listed.insert(object).second)
        m_zoneObjects.push_back(object);
}

bool CPreprocGrid::IsCompatibleWith(const CPreprocGrid& other, double tol) const
{
    if (IsPackageZone() || other.IsPackageZone())
        return true;
    const TBox3D& a = m_box;
    const TBox3D& b = other.m_box;
    if (GetZoneKind() == 0 && other.GetZoneKind() == 0)
        return a.StrictlyInside(b, tol, true) || a.IsApart(b, tol);
    // From here at least one zone has a non-zero kind, so nesting is refused and only zones that
    // lie apart pass.
    if (a.StrictlyInside(b, tol, true))
        return false;
    return a.IsApart(b, tol);
}

bool CPreprocGrid::AcceptsObject(const CPreprocObj& object, double tol) const
{
    // An empty component conflicts with no other (its row and column of the kind-pair table
    // are empty), and neither with a zone: it often only gives the zone its size.
    if (IsPackageZone() || object.m_nKind == PROPS_NUL)
        return true;
    const TBox3D& B = m_box;
    const TBox3D& OB = object.m_box;
    const int kind = object.m_nKind;
    switch (object.m_nGeomCode)
    {
    case GEOM_RECT:
        if (kind == PROPS_ECY && object.sideIndex != -1)
            return B.IsApartOrUnaligned(OB, tol);
        return true;
    case GEOM_BOX:
        switch (kind)
        {
        case PROPS_SBL:
            return true;
        case PROPS_PVR:
            if (IsCheckedAsBox(object))
                return B.IsApart(OB, tol) || B.StrictlyInside(OB, tol, true);
            return B.IsApartOrUnaligned(OB, tol);
        case PROPS_RES:
        case PROPS_THV:
        case PROPS_RNT:
        {
            // Overlap below the tolerance counts as lying apart. With tol 0.1 and a zone ending at
            // 10, an object from 9.95 passes here; one spanning 5 to 10.05 passes as inside below,
            // and one spanning 5 to 10.2 is refused.
            for (int k = 0; k < 3; ++k)
                if (OB.min[k] + tol > B.max[k] || OB.max[k] - tol < B.min[k])
                    return true;
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && B.max[k] > OB.max[k] - tol && OB.min[k] + tol > B.min[k];
            return inside;
        }
        default:
            // This test holds for each remaining kind; the two kinds below must pass a narrower
            // one as well.
            if (!B.IsApartOrUnaligned(OB, tol))
                return false;
            if (kind == PROPS_SMO)
                return B.IsApart(OB, tol) || B.StrictlyInside(OB, tol, true);
            if (kind == PROPS_RGN)
                return OB.StrictlyInside(B, tol, false) || B.IsApart(OB, tol);
            return true;
        }
    case GEOM_CUTOUT_BOX:
        return kind == PROPS_CUT || B.IsApartOrUnaligned(OB, tol);
    case GEOM_POINT:
    case GEOM_DISK:
        return true;
    case GEOM_BAFFLE:
    case GEOM_CYLINDER:
    case GEOM_PRISM:
    case GEOM_TETRAHEDRON:
    case GEOM_PYRAMID:
    case GEOM_CAP:
    case GEOM_IBLOCK:
    case GEOM_ARBITRARY:
        return !B.OverlapsVolume(OB, tol) || B.ContainsBox(OB, tol);
    default:
        return false;
    }
}
