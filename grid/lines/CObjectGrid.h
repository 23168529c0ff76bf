// CObjectGrid: the local grid of a group that is a grid zone, and of the model root: the
// zone's size (which is the group's size), its kind, the user's grid lines along its three
// axes in the zone object's own frame, and the zone's box from the last preprocessing. The
// solver grid of the zone is built from it and stores its editable lines back into it.
//
// The grid generation settings are not held yet: the zone kind, which belongs to them, is kept
// in the grid itself and is therefore not stored in the archive or JSON forms.
#pragma once

#include "model/IObjectGrid.h"

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

#include <memory>

class CObjectGridAxis;

class CObjectGrid : public CObject, public IObjectGrid
{
    DECLARE_SERIAL(CObjectGrid)

public:
    /// A grid without an owner, for reading.
    CObjectGrid();
    /// A grid of the zone kind for the group. Its size is one tenth of the smallest extent of
    /// the active document's model root, 0.05 without one; the bounds are zero.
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
    /// The lines of the three axes (new nodes), the size and the zone kind; not the bounds.
    void CopyFrom(const IObjectGrid& other) override;

    bool HasZoneSettings() const override { return true; }
    int GetZoneKind() const override { return m_nZoneKind; }
    TBox3D GetGridBox() const override { return TBox3D(m_boundsMin, m_boundsMax); }
    /// The zone's box, set by the preprocessing of the model.
    void SetBounds(const TBox3D& box);

    /// Axis 0..2 (x, y, z of the zone object's frame).
    CObjectGridAxis& GetAxis(int index) const { return *m_axes[index]; }

    /// "GridBoundsMin", "GridBoundsMax", "AxesX", "AxesY", "AxesZ" (the axes by their type
    /// alone) and "GridSize". Reading takes the bounds and the size.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// The owner (an object reference), the bounds (6 doubles), the three axes, the settings
    /// (none yet: the null object) and the size (3 doubles). The stored schema is not asked.
    void Serialize(CArchive& ar) override;

private:
    /// Not owned: the group owns its grid.
    CGroupObj* m_pOwner = nullptr;
    std::unique_ptr<CObjectGridAxis> m_axes[3];
    TPoint3D m_boundsMin;
    TPoint3D m_boundsMax;
    TPoint3D m_gridSize;
    int m_nZoneKind = GRID_ZONE;
};
