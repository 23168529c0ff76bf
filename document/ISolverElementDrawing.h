// ISolverElementDrawing: what the document and the 2-D views need of the solver elements'
// drawing, which lives with the 3-D views' element records. The document makes it by class
// name and refills it; the 2-D draw list paints it in the grid tree while the solver grid
// cells are shown, without linking the 3-D views.
#pragma once

class CBrush;
class CDrawContext2D;
class CPen;
class CSorvikDoc;
class CTransform;

/// The drawing of the solver elements that the views show in place of the model when the
/// solver grid cells are shown.
class ISolverElementDrawing
{
public:
    /// Replaces the drawing with that of the document's current solver elements (none when
    /// the grid part has none).
    virtual void Refill(CSorvikDoc& doc) = 0;
    /// The elements projected through the view transform `view`, farthest first, each with
    /// its kind's brush and `defaultPen`, or outlined in its kind's pen with `nullBrush`
    /// (wireframe elements, and kinds whose brush is `nullBrush` or null). `brushes` and
    /// `pens` hold one entry per props kind.
    virtual void Draw2D(CDrawContext2D& ctx, CBrush* const* brushes, CPen* const* pens,
                        CPen* defaultPen, CBrush* nullBrush, const CTransform& view) const = 0;

protected:
    ISolverElementDrawing() = default;
    ISolverElementDrawing(const ISolverElementDrawing&) = default;
    ISolverElementDrawing& operator=(const ISolverElementDrawing&) = default;
    ~ISolverElementDrawing() = default;
};
