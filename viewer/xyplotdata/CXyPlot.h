// CXyPlot: what single and multiple XY graphs share: the plotted variable, the two axis
// scales, the stored integer, moving the whole plot inside the domain box and the record that
// both stored forms begin with.
#pragma once

#include "viewer/xyplotdata/CXyAxisScale.h"

#include "viewer/treenodes/CObjManNode.h"

#include <cstdint>

class CSVarDescriptor;
class IXyPlotSource;

class CXyPlot : public CObjManGroup
{
    DECLARE_SERIAL_ABSTRACT(CXyPlot)

public:
    static constexpr unsigned int kSchema = 1;

    /// The vertical scale with the flag, else the horizontal one.
    CXyAxisScale& GetAxisScale(bool vertical) { return vertical ? m_vertical : m_horizontal; }
    const CXyAxisScale& GetAxisScale(bool vertical) const
    {
        return vertical ? m_vertical : m_horizontal;
    }
    /// Takes the source's column, index (for a coordinate column) and flag, then the user
    /// limits of the resulting column, into the horizontal (`which` 0) or vertical (1) scale;
    /// true when anything changed.
    bool ApplyAxisScale(const CXyAxisScale& source, int which);

    CSVarDescriptor* GetVariable() const { return m_variable; }
    /// The variable's name; empty without one.
    const char* GetVariableName() const;
    std::int32_t GetTag() const { return m_tag; }

    /// The first point of the first graph; false when the plot has none.
    bool GetAnchorPoint(TPoint3D& point) const override;
    /// The box of every point; false when the plot has none.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max) const;
    /// Moves the plot so that its anchor goes to `point`, clamped so that the plot stays in the
    /// domain box (`point` takes the clamped target).
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                int axis) override;
    /// Adds `offset` to every point.
    virtual void Translate(const TPoint3D& offset) = 0;
    virtual bool SetVariable(CSVarDescriptor* variable) = 0;

    /// The document's services; null when the plot belongs to none.
    IXyPlotSource* GetSource() const;

protected:
    explicit CXyPlot(std::uint32_t flags) : CObjManGroup(flags) {}
    /// Loads or stores the shared record with children of class `children`.
    void SerializePlot(CArchive& ar, const CRuntimeClass* children);
    /// Copies the node part, the plot fields and both scales.
    void CopyPlotTo(CXyPlot& copy) const;
    void CopyPlotFieldsFrom(const CXyPlot& other);

    CSVarDescriptor* m_variable = nullptr; // not owned
    std::int32_t m_tag = 0;
    CXyAxisScale m_vertical;
    CXyAxisScale m_horizontal;
};
