// CXyPlotMultipleGraphs and CXyPlotContainer: a plot made of several single graphs, and the
// group of the document that holds every XY plot.
#pragma once

#include "viewer/xyplotdata/CXyPlot.h"

class CXyPlotMultipleGraphs : public CXyPlot
{
    DECLARE_SERIAL(CXyPlotMultipleGraphs)

public:
    static constexpr unsigned int kSchema = 1;

    CXyPlotMultipleGraphs() : CXyPlot(kRenamable) {}

    /// The plot record with single-graph children.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 40; }
    void Translate(const TPoint3D& offset) override;
    bool SetVariable(CSVarDescriptor*) override { return false; }
};

/// The root of the XY plots.
class CXyPlotContainer : public CObjManGroup
{
    DECLARE_SERIAL(CXyPlotContainer)

public:
    static constexpr unsigned int kSchema = 0;

    CXyPlotContainer() : CObjManGroup(kRenamable | kCheckable | kCollapsed) {}
    /// The group; every child must be a single or a multiple graph (else bad class).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 41; }
    bool GetAnchorPoint(TPoint3D&) const override { return false; }
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool, bool, bool, int) override
    {
        point = old;
    }
};

/// Reads one container object; throws the archive's errors and then keeps nothing.
std::unique_ptr<CXyPlotContainer> ReadXyPlotContainer(CArchive& ar);
