// I2DBoardDrawing: what the 2-D draw list asks of a PCB object whose board holds a component:
// whether the board has a layer of the drawn type (1) and to paint the shapes of its shown
// layers of that type on the component, and the board group's thermal vias. The PCB objects
// implement it.
#pragma once

#include <vector>

class CDrawContext2D;
class CTransform;
struct TPoint3D;

/// One thermal via of a board: its position on the board and its diameter.
struct TBoardVia
{
    double x = 0;
    double y = 0;
    double diameter = 0;
};

class I2DBoardDrawing
{
public:
    /// Whether the PCB object has at least one layer of type 1.
    virtual bool HasType1Layer() const = 0;
    /// Every shape of every shown layer of type 1, through the shape's 2-D painting, on the
    /// component placed in the view by `toView` with `size`, with the brush selected.
    virtual void DrawType1Layers2D(CDrawContext2D& ctx, const CTransform& toView,
                                   const TPoint3D& size) const = 0;
    /// The board group suppresses the drawing of its vias.
    virtual bool AreViasSuppressed() const = 0;
    /// The board group's vias, in the board's own coordinates.
    virtual std::vector<TBoardVia> GetVias() const = 0;

protected:
    I2DBoardDrawing() = default;
    I2DBoardDrawing(const I2DBoardDrawing&) = default;
    I2DBoardDrawing& operator=(const I2DBoardDrawing&) = default;
    ~I2DBoardDrawing() = default;
};
