// IRender: drawing by the object that owns generated components (imported bodies and blowers,
// data-centre equipment): the 3-D draw list hands such a component to its parent group,
// which draws the solid and its edges itself; the 2-D views and the surface builder ask it for
// its 2-D picture and its facets and edges. Implemented by the objects' subsystems.
#pragma once

struct T2DViewPlacement;
class CDrawContext2D;
class CTransform;
class IBoxFacePainter;
struct SurfaceEdge;
struct SurfaceFacet;
struct TDrawEntry;

class IRender
{
public:
    /// The solid in the component's local frame (the caller has multiplied in its
    /// placement); faces through the painter when one is given.
    virtual void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) = 0;
    /// The edges of the same solid, as lines.
    virtual void Render3DEdges(const TDrawEntry& entry) = 0;
    /// The component in a 2-D view.
    virtual void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                          const CTransform& viewTransform) = 0;
    virtual int GetFacetCount() const = 0;
    /// False for an index outside the facets.
    virtual bool GetFacet(int index, SurfaceFacet& facet) const = 0;
    virtual int GetEdgeCount() const = 0;
    virtual bool GetEdge(int index, SurfaceEdge& edge) const = 0;

protected:
    IRender() = default;
    IRender(const IRender&) = default;
    IRender& operator=(const IRender&) = default;
    ~IRender() = default;
};
