// What the document's grid-line drags and enclosure resizes need of the grid layer above it.
// The grid layer's parts (the grid-editing target and the grids-and-elements pipeline, made by
// class name) implement these; a program without that layer has no grid lines to drag and no
// grids to shift.
#pragma once

#include "foundation/TPoint3D.h"

/// The grid-editing target's selected grid line and its moves.
class IGridLineEditor
{
public:
    /// The selected line: its axis (0..2) and index; false when no line is selected.
    virtual bool GetSelectedGridLine(int& axis, int& index) const = 0;
    /// Whether the selected line may be moved by the user.
    virtual bool IsSelectedGridLineEditable() const = 0;
    /// The selected line's coordinate, m.
    virtual double GetSelectedGridLineCoordinate() const = 0;
    /// The per-axis steps of the generated grid; false when there is no generated grid or it
    /// reports none.
    virtual bool GetGridSteps(double (&steps)[3]) const = 0;
    /// Moves the selected line; false when refused (outside the grid's bounds, or onto another
    /// line within the snapping tolerance).
    virtual bool MoveSelectedGridLine(double coordinate) = 0;
    /// Keeps the edit of the selected line in the stored grid.
    virtual void ApplyGridLineEdit() = 0;
    /// The index of the line of the axis at the coordinate; -1 when there is none.
    virtual int FindGridLine(int axis, double coordinate) const = 0;
    virtual void SelectGridLine(int axis, int index) = 0;

protected:
    IGridLineEditor() = default;
    IGridLineEditor(const IGridLineEditor&) = default;
    IGridLineEditor& operator=(const IGridLineEditor&) = default;
    ~IGridLineEditor() = default;
};

/// The grids-and-elements pipeline's shift of the solver grids.
class IGridShift
{
public:
    /// Moves the grids by the vector; the pipeline is brought up to date first when it has no
    /// grid yet.
    virtual void ShiftGrids(const TPoint3D& vector) = 0;

protected:
    IGridShift() = default;
    IGridShift(const IGridShift&) = default;
    IGridShift& operator=(const IGridShift&) = default;
    ~IGridShift() = default;
};
