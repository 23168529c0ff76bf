// C2DDrawItem: one projected component, or one piece of a component, in a 2-D view: its
// placement in the view (its box with the depth range and the placement that brings the
// component's own coordinates into the view), and what the painters need beyond the box (flow sign,
// fill, texture, the visible pieces and true outline of box-shaped components, the snap vertices).
#pragma once

#include "views/T2DViewPlacement.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/paint/GdiTypes.h"

#include <utility>
#include <vector>

class CCompObj;
class CPreprocObj;
class CTexture;

class C2DDrawItem : public T2DViewPlacement
{
public:
    /// One straight outline edge in view coordinates.
    using TSegment = std::pair<TPoint3D, TPoint3D>;

    /// Holds a reference on `source` until the item goes.
    explicit C2DDrawItem(CPreprocObj* source);
    ~C2DDrawItem();
    C2DDrawItem(const C2DDrawItem&) = delete;
    C2DDrawItem& operator=(const C2DDrawItem&) = delete;

    CPreprocObj* GetSource() const { return m_source.Get(); }
    /// The preprocessed component's node; null without one.
    CCompObj* GetComponent() const;
    /// Props type code 0..28, -1 without props.
    int GetKind() const;
    /// Geometry code 0..12, -1 without a shape.
    int GetGeometry() const;

    /// Fans: the way the air goes, -1, 0 or +1; flow sources: 0 without flow, else by
    /// direction.
    int flowSign = 0;
    /// Fill colour of this paint for own-colour nodes and probes.
    COLORREF fill = 0;
    /// Texture of this paint; not owned (the look holds it).
    CTexture* texture = nullptr;
    /// Inclined blocks: the slab's thickness.
    double slabThickness = 0.0;
    /// Box-shaped components: the visible pieces in view coordinates.
    std::vector<TBox3D> pieces;
    /// Box-shaped components: the true outline edges in view coordinates, in connected
    /// chains (each segment's start meets the previous one's end within a chain).
    std::vector<TSegment> outline;
    /// Box-shaped components: the shape's reference points in its own coordinates, then the
    /// outline corners that are no reference point.
    std::vector<TPoint3D> vertices;
    /// The pieces are the whole box and the outline its rectangle: one outlined rectangle
    /// paints the same pixels as the pieces and the outline.
    bool plainBox = false;
    /// Position in the list when built: the model order that equal depths keep.
    int creationIndex = 0;

private:
    ObjRefHolder<CPreprocObj> m_source;
};
