// Object grids: size rules, copies, the stored lines of solver grids and old files, and the
// archive and JSON forms, with the checks that keep a damaged archive from giving one axis or
// one settings record to two grids.
#include "grid/lines/CObjectGrid.h"

#include "grid/lines/CGridNodesArray.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CObjectGridAxis.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/JsonTypedObject.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"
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

CObjectGrid::CObjectGrid(CGroupObj* owner, int kind)
    : m_pOwner(owner), m_settings(new CGridGenSettings(kind == GRID_ZONE_HTC))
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

int CObjectGrid::GetZoneKind() const
{
    return m_settings && m_settings->GrdType == 1 ? GRID_ZONE_HTC : GRID_ZONE;
}

double CObjectGrid::GetApproxTolerance(int axis) const
{
    return m_settings && axis >= 0 && axis < 3 ? m_settings->ATolerance.Get(axis) : 0.0;
}

bool CObjectGrid::PreservesChannels() const
{
    return !m_settings || m_settings->PreserveChannels != 0;
}

void CObjectGrid::CopyFrom(const IObjectGrid& other)
{
    m_gridSize = other.GetGridSize();
    const auto* grid = DynamicDowncast<CObjectGrid>(&other.GetObject());
    if (!grid || grid == this)
        return;
    for (int i = 0; i < 3; ++i)
    {
        m_axes[i]->RemoveAllLines();
        for (const double line : grid->m_axes[i]->GetLines())
            m_axes[i]->AddLine(line);
    }
    // A copy's own recalculation flag and aspect-ratio default stay as they are.
    CGridGenSettings& settings = *m_settings;
    const int isDefaultMaxAspectRatio = settings.IsDefaultMaxAspectRatio;
    const int minGCSRecalc = settings.MinGCSRecalc;
    settings = *grid->m_settings;
    settings.IsDefaultMaxAspectRatio = isDefaultMaxAspectRatio;
    settings.MinGCSRecalc = minGCSRecalc;
}

void CObjectGrid::ApplyPersistentData(CGridPersistentData& data)
{
    for (int i = 0; i < 3; ++i)
    {
        m_axes[i]->RemoveAllLines();
        for (const double line : data.GetNodes(i).GetCoordinates())
            m_axes[i]->AddLine(line);
    }
    const CGridGenSettings& stored = data.GetSettings();
    CGridGenSettings& settings = *m_settings;
    settings.AutomaticGrid = stored.AutomaticGrid;
    settings.MaxStretchRatio = stored.MaxStretchRatio;
    settings.IsDefaultMaxStretchRatio = stored.IsDefaultMaxStretchRatio;
    settings.MaxAspectRatio = stored.MaxAspectRatio;
    settings.MinCellsInChannels = stored.MinCellsInChannels;
    settings.MinCellsInSolids = stored.MinCellsInSolids;
    settings.NodesDistrib = stored.NodesDistrib;
    settings.ATolerance = stored.ATolerance;
    settings.ETolerance = stored.ETolerance;
    settings.PreserveChannels = stored.PreserveChannels;
}

void CObjectGrid::StoreSolverGridLines(bool manual, const CTransform& placement,
                                       const CGridNodesArray* const (&solverAxes)[3])
{
    const TAxesOrientation& orientation = placement.GetOrientation();
    const TPoint3D& origin = placement.GetTranslation();
    for (int k = 0; k < 3; ++k)
    {
        // The local axis that lies along solver (world) axis k.
        CObjectGridAxis& axis = *m_axes[orientation.entry[k].axis];
        axis.RemoveAllLines();
        if (!manual || !solverAxes[k])
            continue;
        const CGridNodesArray& lines = *solverAxes[k];
        for (int i = 0; i < lines.GetCount(); ++i)
        {
            if (lines.GetAt(i).GetKind() != GRID_NODE_EDITABLE)
                continue;
            TPoint3D world;
            world[k] = lines.GetCoordinate(i);
            TPoint3D local;
            orientation.ApplyInverse(world - origin, local);
            axis.AddLine(local[axis.GetAxisIndex()]);
        }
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
    // The settings are read into a new record that replaces the grid's own only when it is
    // there and names its class: a grid without them keeps what it has.
    if (auto* settings = CreateJsonTypedObject<CGridGenSettings>(value, "pGridGenSettings"))
        m_settings.Assign(settings);
    return true;
}

void CObjectGrid::ToJson(nlohmann::json& value) const
{
    JsonSetDoubles3(value, "GridBoundsMin", m_boundsMin);
    JsonSetDoubles3(value, "GridBoundsMax", m_boundsMax);
    for (int i = 0; i < 3; ++i)
        WriteJsonRuntimeTypedObject(value, kAxisKeys[i], m_axes[i].get());
    WriteJsonTypedObject(value, "pGridGenSettings", m_settings.Get());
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
        ar.WriteObject(m_settings.Get());
        WritePoint3D(ar, m_gridSize);
        return;
    }

    m_pOwner = static_cast<CGroupObj*>(ar.ReadObject(RUNTIME_CLASS(CGroupObj)));
    ReadPoint3D(ar, m_boundsMin);
    ReadPoint3D(ar, m_boundsMax);
    for (int i = 0; i < 3; ++i)
    {
        // Each axis must be a new one (an axis held by another grid or twice by this one would
        // be deleted twice), owned at once so that a refused one goes too, and this grid's, in
        // its place.
        std::unique_ptr<CObjectGridAxis> axis(
            static_cast<CObjectGridAxis*>(ar.ReadOwnedObject(RUNTIME_CLASS(CObjectGridAxis))));
        if (!axis || axis->GetOwner() != this || axis->GetAxisIndex() != i)
            ar.ThrowException(CArchiveException::badIndex);
        m_axes[i] = std::move(axis);
    }
    auto* settings = static_cast<CGridGenSettings*>(ar.ReadObject(RUNTIME_CLASS(CGridGenSettings)));
    // A record held already belongs to another grid: two grids would share their settings.
    // A record just read is held by nobody yet.
    if (settings && settings->GetRefCount() > 0 && settings != m_settings.Get())
        ar.ThrowException(CArchiveException::badIndex);
    if (settings)
        m_settings.Assign(settings);
    ReadPoint3D(ar, m_gridSize);
}
