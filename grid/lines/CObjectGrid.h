// CObjectGrid: the local grid of a group that is a grid zone, and of the model root: the
// zone's size (which is the group's size), its grid generation settings (which hold its zone
// kind), the user's grid lines along its three axes in the zone object's own frame, and the
// zone's box from the last preprocessing. The solver grid of the zone is built from it and
// stores its editable lines back into it.
#pragma once

#include "grid/lines/CGridGenSettings.h"

#include "model/IObjectGrid.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

#include <memory>

class CGridNodesArray;
class CGridPersistentData;
class CObjectGridAxis;
class CTransform;

class CObjectGrid : public CObject, public IObjectGrid
{
    DECLARE_SERIAL(CObjectGrid)

public:
    /// A grid without an owner, for reading.
    CObjectGrid();
    /// A grid of the zone kind for the group (settings of an "HTC Grid Zone" for
    /// GRID_ZONE_HTC). Its size is one tenth of the smallest extent of the active document's
    /// model root, 0.05 without one; the bounds are zero.
    CObjectGrid(CGroupObj* owner, int kind);
    ~CObjectGrid() override;
    CObjectGrid(const CObjectGrid&) = delete;
    CObjectGrid& operator=(const CObjectGrid&) = delete;

    CObject& GetObject() override { return *this; }
    const CObject& GetObject() const override { return *this; }
    CGroupObj* GetOwner() const override { return m_pOwner; }
    void SetOwner(CGroupObj* owner) override { m_pOwner = owner; }

    TPoint3D GetGridSize() const override { return m_gridSize; }
    void SetGridSize(const TPoint3D& size) override;
    bool IsGridSizeValid(const TPoint3D& size) const override;
    /// The lines of the three axes (new nodes), the size and the settings but for
    /// IsDefaultMaxAspectRatio and MinGCSRecalc, which keep their values; not the bounds.
    void CopyFrom(const IObjectGrid& other) override;

    bool HasZoneSettings() const override { return static_cast<bool>(m_settings); }
    /// The settings' GrdType.
    int GetZoneKind() const override;
    CGridGenSettings& GetSettings() const { return *m_settings; }
    TBox3D GetGridBox() const override { return TBox3D(m_boundsMin, m_boundsMax); }
    /// The zone's box, set by the preprocessing of the model.
    void SetBounds(const TBox3D& box);
    void SetGridBox(const TBox3D& box) override { SetBounds(box); }
    double GetApproxTolerance(int axis) const override;
    bool PreservesChannels() const override;

    /// Axis 0..2 (x, y, z of the zone object's frame).
    CObjectGridAxis& GetAxis(int index) const { return *m_axes[index]; }

    /// The stored grid of an old project file: each axis's lines become its stored
    /// coordinates, and the settings take the stored ones but IsDefaultMaxAspectRatio,
    /// MinGCSRecalc, GenType and GrdType. Missing parts count as defaults and empty lists.
    void ApplyPersistentData(CGridPersistentData& data);
    /// Keeps the editable lines of a solver grid placed by `placement` (local to world):
    /// each axis of this grid gets the lines of the solver axis its own axis lies along, in
    /// the zone object's frame. A grid that is not `manual` keeps no lines.
    void StoreSolverGridLines(bool manual, const CTransform& placement,
                              const CGridNodesArray* const (&solverAxes)[3]);

    /// "GridBoundsMin", "GridBoundsMax", "AxesX", "AxesY", "AxesZ" (the axes by their type
    /// alone), "pGridGenSettings" and "GridSize". Reading takes the bounds, the size and the
    /// settings.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// The owner (an object reference), the bounds (6 doubles), the three axes, the settings
    /// and the size (3 doubles). The stored schema is not asked. A grid stored without
    /// settings keeps its own.
    void Serialize(CArchive& ar) override;

private:
    /// Not owned: the group owns its grid.
    CGroupObj* m_pOwner = nullptr;
    std::unique_ptr<CObjectGridAxis> m_axes[3];
    TPoint3D m_boundsMin;
    TPoint3D m_boundsMax;
    ObjRefHolder<CGridGenSettings> m_settings;
    TPoint3D m_gridSize;
};
