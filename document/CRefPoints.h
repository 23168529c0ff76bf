// CRefPoints: the user's reference point and the two points of the distance-measuring tool,
// whose end may be bound to a reference point of a node. The reference point is stored in the
// project file; the measuring state lives in memory and in the undo snapshots.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

class CNodeObj;
class ISettingsDocument;

class CRefPoints : public CObject
{
    DECLARE_SERIAL(CRefPoints)

public:
    /// Newer schemas are refused.
    static constexpr unsigned int kSchema = 0;

    explicit CRefPoints(ISettingsDocument* document = nullptr) : m_pDocument(document) {}

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document) { m_pDocument = document; }

    /// The reference point only: three doubles.
    void Serialize(CArchive& ar) override;
    /// Start, end, keep-start flag, the end object (an object reference) and its point index.
    void StoreMeasureState(CArchive& ar) const;
    void LoadMeasureState(CArchive& ar);

    /// end - start and its length.
    void GetDistance(TPoint3D& vector, double& length) const;
    /// The end back on the start, unbound.
    void ResetMeasure();
    void SetBasePoint(const TPoint3D& point) { m_measureStart = point; }
    /// A new end point, bound to reference point `index` of `object` (or to nothing); without
    /// keep-start the old end first becomes the start.
    void PickPoint(CNodeObj* object, int index, const TPoint3D& point);
    /// Binds the end to reference point `index` of `object` (index -1: reads the bound point
    /// again), in the coordinates of the shown root. Does nothing when the point cannot be had.
    void PickVertex(CNodeObj* object, int index);
    /// Moves the end to start + offset: a free end moves; a bound end moves its object, as an
    /// undoable edit, so that the bound point lands there.
    void SetDistanceVector(const TPoint3D& offset);

    TPoint3D m_refPoint;
    TPoint3D m_measureStart;
    TPoint3D m_measureEnd;
    int m_bKeepStart = 1;
    /// Not counted: the document resets the measure when such a node goes.
    CNodeObj* m_pEndObject = nullptr;
    int m_nEndIndex = -1;

private:
    ISettingsDocument* m_pDocument;
};
