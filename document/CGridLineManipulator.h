// CGridLineManipulator: the drag of the selected grid line in grid mode. The line's new
// coordinate is rounded to a tenth of the generated grid's step of its axis (1e-5 m without
// one); the drag is one undoable edit, or the line goes back where it was.
#pragma once

#include "document/CDocManipulator.h"

class IGridLineEditor;

class CGridLineManipulator : public CDocManipulator
{
public:
    using CDocManipulator::CDocManipulator;

    /// Fails without the grid layer, without a selected line or with one that is not editable.
    bool Begin(const TPoint3D& direction) override;
    void Drag(const TPoint3D& offset) override;
    void End(bool commit) override;

    double GetStep() const { return m_step; }

private:
    /// Not owned: the document's grid-editing part.
    IGridLineEditor* m_pGridUi = nullptr;
    int m_axis = 0;
    double m_startCoord = 0.0;
    double m_step = 1e-5;
};
