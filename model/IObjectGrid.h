// IObjectGrid: the local grid of a group (a grid zone, or the model root's grid) as the model
// sees it: its size, which is the group's size, its zone kind and its box. The grid classes live
// with the solver preparation; they register a factory here, through which groups make, read
// and copy their grids without knowing the class.
#pragma once

#include "foundation/IJsonSerializer.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/TRegistry.h"

class CGroupObj;
class CObject;
struct CRuntimeClass;

/// Zone kinds of a grid: a plain grid zone, or a zone for heat-transfer coefficients.
enum EGridZoneKind : int
{
    GRID_ZONE = 0,
    GRID_ZONE_HTC = 1,
};

/// Owned by its group, which deletes it; never counted.
class IObjectGrid : public IJsonSerializer
{
public:
    virtual ~IObjectGrid() = default;

    /// The grid as a framework object, for the archive.
    virtual CObject& GetObject() = 0;
    virtual const CObject& GetObject() const = 0;

    virtual CGroupObj* GetOwner() const = 0;
    virtual void SetOwner(CGroupObj* owner) = 0;

    /// The size of the zone, which is the owning group's size.
    virtual TPoint3D GetGridSize() const = 0;
    /// Each component at least the project's minimum object size.
    virtual void SetGridSize(const TPoint3D& size) = 0;
    /// True when every component is at least the project's minimum object size.
    virtual bool IsGridSizeValid(const TPoint3D& size) const = 0;
    /// Takes the settings, lines and size of another grid (the bounds are not copied).
    virtual void CopyFrom(const IObjectGrid& other) = 0;

    /// Whether the grid carries zone settings (and so a zone kind).
    virtual bool HasZoneSettings() const = 0;
    virtual int GetZoneKind() const = 0;
    /// The zone's box from the last preprocessing of the model.
    virtual TBox3D GetGridBox() const = 0;
    /// Stores the zone's box (the preprocessing of the model does, as it finds the zone).
    virtual void SetGridBox(const TBox3D& box) = 0;
    /// The approximation tolerance of axis 0..2, a fraction of the model scale; 0 without
    /// zone settings.
    virtual double GetApproxTolerance(int axis) const = 0;
    /// The zone setting "Do Not Join Components": true when the grid keeps channels between
    /// components open; a grid without zone settings joins nothing and answers true.
    virtual bool PreservesChannels() const { return true; }

protected:
    IObjectGrid() = default;
    IObjectGrid(const IObjectGrid&) = default;
    IObjectGrid& operator=(const IObjectGrid&) = default;
};

/// Makes object grids (implemented by the grid library).
class IObjectGridFactory
{
public:
    /// A new grid of the zone kind for the group; the caller owns it.
    virtual IObjectGrid* CreateObjectGrid(CGroupObj* owner, int kind) const = 0;
    /// The class under which grids are stored and created by name.
    virtual const CRuntimeClass* GetObjectGridClass() const = 0;
    /// The grid interface of an object of that class; null for any other object.
    virtual IObjectGrid* AsObjectGrid(CObject* object) const = 0;

protected:
    IObjectGridFactory() = default;
    IObjectGridFactory(const IObjectGridFactory&) = default;
    IObjectGridFactory& operator=(const IObjectGridFactory&) = default;
    ~IObjectGridFactory() = default;
};

/// Headless: makes no grid, names no class and knows no object as a grid, so groups have no
/// grids until the grid library registers its factory.
template <> IObjectGridFactory& TRegistry<IObjectGridFactory>::Headless();
