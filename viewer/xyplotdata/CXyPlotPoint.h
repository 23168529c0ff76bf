// CXyPlotPoint: one user point of an XY graph: a position in the domain and the model time at
// which the graph samples there. It is a leaf of the objects-manager tree under its graph.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

class CXyPlotPoint : public CObjManNode
{
    DECLARE_SERIAL(CXyPlotPoint)

public:
    static constexpr unsigned int kSchema = 0;

    CXyPlotPoint() : CObjManNode(kRenamable) {}
    CXyPlotPoint(CDocument* document, const CString& name, const TPoint3D& position, double time);
    /// Position, time, name and flags.
    CXyPlotPoint(const CXyPlotPoint& other);

    /// The node part, then x, y, z and the time as doubles.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 38; }
    /// Without `accumulate` both corners become the position, else they widen to it.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const;
    bool GetAnchorPoint(TPoint3D& point) const override;
    /// Moves the point along one axis (the axis of the largest move for -1) through its
    /// graph's checked coordinate setter; `point` takes the coordinate that resulted.
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                int axis) override;

    const TPoint3D& GetPosition() const { return m_position; }
    void SetPosition(const TPoint3D& position) { m_position = position; }
    double GetTime() const { return m_time; }
    void SetTime(double time) { m_time = time; }

private:
    TPoint3D m_position;
    double m_time = 0.0;
};
