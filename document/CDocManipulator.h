// CDocManipulator: the document-side object behind one mouse drag in a view. The view asks
// the document for one when the drag starts, hands it the offsets while the mouse moves and
// ends it with or without commit; the whole drag is one undoable edit.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

class CSorvikDoc;

class CDocManipulator : public CObject
{
public:
    explicit CDocManipulator(CSorvikDoc* document) : m_pDoc(document) {}
    CDocManipulator(const CDocManipulator&) = delete;
    CDocManipulator& operator=(const CDocManipulator&) = delete;
    ~CDocManipulator() override = default;

    /// Starts the drag along the direction (per axis +1, -1 or 0); false when it may not start.
    virtual bool Begin(const TPoint3D& direction) = 0;
    /// The drag's offset from its start, in the shown root's coordinates.
    virtual void Drag(const TPoint3D& offset) = 0;
    /// Ends the drag: commits it as one undo step, or puts everything back.
    virtual void End(bool commit) = 0;

    /// The length scale of the view; 0 (or less) uses the model's characteristic length.
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }
    bool IsActive() const { return m_bActive != 0; }

protected:
    /// Not owned.
    CSorvikDoc* m_pDoc;
    int m_bActive = 0;
    double m_scale = 0.0;
};

/// The rounding step of a drag outside room models: the smallest power of ten in the display
/// unit (`displayPerMetre` display units to the metre) that is not below lengthScale x
/// 10^-decimals, given back in metres. 0 for a scale or unit that is not positive.
[[nodiscard]] double ComputeSnapStep(double lengthScale, int decimals, double displayPerMetre);
