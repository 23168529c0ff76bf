// IBoardLayersDrawing: what the 3-D draw list asks of a PCB object whose board holds a
// component: whether the board has a layer of the drawn type (1), and to draw the shapes of its
// shown layers of that type on the component. The PCB objects implement it.
#pragma once

class CTransform;
struct TPoint3D;

class IBoardLayersDrawing
{
public:
    /// Whether the PCB object has at least one layer of type 1.
    virtual bool HasType1Layer() const = 0;
    /// Every shape of every shown layer of type 1, through the shape's 3-D drawing, on the
    /// component placed by `placement` with `size`.
    virtual void DrawType1Layers3D(const CTransform& placement, const TPoint3D& size) const = 0;

protected:
    IBoardLayersDrawing() = default;
    IBoardLayersDrawing(const IBoardLayersDrawing&) = default;
    IBoardLayersDrawing& operator=(const IBoardLayersDrawing&) = default;
    ~IBoardLayersDrawing() = default;
};
