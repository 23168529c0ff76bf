// Object grids: size rules, copies, and the archive and JSON forms, with the checks that keep
// a damaged archive from giving one axis to two grids.
#include "grid/lines/CObjectGrid.h"

#include "grid/lines/CObjectGridAxis.h"

#include "model/ActiveDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/IModelDocument.h"
#include "model/JsonTypedObject.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CObjectGrid, CObject, VERSIONABLE_SCHEMA | 0)

namespace
{
constexpr double kDefaultGridSize = 0.05;
constexpr const char* kAxisKeys[3] = {"AxesX", "AxesY", "AxesZ"};

/// One tenth of the smallest extent of the active document's model root.
double InitialGridSize()
{
    const IModelDocument* document = GetActiveSorvikDoc();
    const CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    if (!root)
        return kDefaultGridSize;
    const TPoint3D size = root->GetSize();
    return std::min({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) / 10.0;
}
} // namespace

CObjectGrid::CObjectGrid() : CObjectGrid(nullptr, GRID_ZONE)
{
}

CObjectGrid::CObjectGrid(CGroupObj* owner, int kind) : m_pOwner(owner), m_nZoneKind(kind)
{
    for (int i = 0; i < 3; ++i)
        m_axes[i] = std::make_unique<CObjectGridAxis>(this, i);
    const double size = InitialGridSize();
    m_gridSize = {size, size, size};
}

CObjectGrid::~CObjectGrid() = default;

void CObjectGrid::SetGridSize(const TPoint3D& size)
{
    const double minimum = GetMinObjectSize();
    for (int axis = 0; axis < 3; ++axis)
        m_gridSize[axis] = std::max(size[axis], minimum);
}

bool CObjectGrid::IsGridSizeValid(const TPoint3D& size) const
{
    return std::min({size.x, size.y, size.z}) >= GetMinObjectSize();
}

void CObjectGrid::CopyFrom(const IObjectGrid& other)
{
    m_gridSize = other.GetGridSize();
    m_nZoneKind = other.GetZoneKind();
    const auto* grid = DynamicDowncast<CObjectGrid>(&other.GetObject());
    if (!grid || grid == this)
        return;
    for (int i = 0; i < 3; ++i)
    {
        m_axes[i]->RemoveAllLines();
        for (const double line : grid->m_axes[i]->GetLines())
            m_axes[i]->AddLine(line);
    }
}

void CObjectGrid::SetBounds(const TBox3D& box)
{
    m_boundsMin = box.min;
    m_boundsMax = box.max;
}

bool CObjectGrid::FromJson(const nlohmann::json& value)
{
    JsonGetDoubles3(value, "GridBoundsMin", m_boundsMin);
    JsonGetDoubles3(value, "GridBoundsMax", m_boundsMax);
    JsonGetDoubles3(value, "GridSize", m_gridSize);
    return true;
}

void CObjectGrid::ToJson(nlohmann::json& value) const
{
    JsonSetDoubles3(value, "GridBoundsMin", m_boundsMin);
    JsonSetDoubles3(value, "GridBoundsMax", m_boundsMax);
    for (int i = 0; i < 3; ++i)
        WriteJsonRuntimeTypedObject(value, kAxisKeys[i], m_axes[i].get());
    JsonSetDoubles3(value, "GridSize", m_gridSize);
}

void CObjectGrid::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(m_pOwner);
        WritePoint3D(ar, m_boundsMin);
        WritePoint3D(ar, m_boundsMax);
        for (const auto& axis : m_axes)
            ar.WriteObject(axis.get());
        ar.WriteObject(nullptr); // the grid generation settings
        WritePoint3D(ar, m_gridSize);
        return;
    }

    m_pOwner = static_cast<CGroupObj*>(ar.ReadObject(RUNTIME_CLASS(CGroupObj)));
    ReadPoint3D(ar, m_boundsMin);
    ReadPoint3D(ar, m_boundsMax);
    for (int i = 0; i < 3; ++i)
    {
        auto* axis = static_cast<CObjectGridAxis*>(ar.ReadObject(RUNTIME_CLASS(CObjectGridAxis)));
        // Each axis must be a new one of this grid, in its place: an axis held by another grid
        // or twice by this one would be deleted twice.
        if (!axis || axis->GetOwner() != this || axis->GetAxisIndex() != i ||
            axis == m_axes[(i + 1) % 3].get() || axis == m_axes[(i + 2) % 3].get())
            ar.ThrowException(CArchiveException::badIndex);
        m_axes[i].reset(axis);
    }
    // Settings are not held yet; a stored settings object cannot be taken over.
    if (ar.ReadObject(nullptr))
        ar.ThrowException(CArchiveException::badClass);
    ReadPoint3D(ar, m_gridSize);
}
