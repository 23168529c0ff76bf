// The zone records of the preprocessed model and their nesting tree.
#include "check/CPreprocGrid.h"

#include "model/IObjectGrid.h"
#include "model/tree/CGroupObj.h"

#include <algorithm>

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
    for (CPreprocGrid* child : m_children)
        if (child->InsertZone(zone))
            return true;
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
