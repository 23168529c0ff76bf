// CXyPlotSingleGraph: one XY graph: a variable sampled along a polyline of user points (its
// children), each at its own time, with intermediate samples on every segment. It keeps the
// samples of the last computation while they are valid; every edit of the points, times,
// variable or subdivisions makes them invalid.
#pragma once

#include "viewer/xyplotdata/CXyPlot.h"
#include "viewer/xyplotdata/XySample.h"

#include <vector>

class CXyPlotPoint;

/// Moves `value` (first clamped into [low, high]) off the run of `values` lying within
/// `tolerance` of it, to the nearer free side inside [low, high]; false when there is none.
[[nodiscard]] bool FindFreeValue(double& value, double low, double high, std::vector<double> values,
                                 double tolerance);

class CXyPlotSingleGraph : public CXyPlot
{
    DECLARE_SERIAL(CXyPlotSingleGraph)

public:
    static constexpr unsigned int kSchema = 1;
    static constexpr int kMaxSubdivisions = 10000;
    /// The time that means the current step's time.
    static constexpr double kCurrentTime = -1.7976931348623157e308;

    /// One entry of ReplacePoints.
    struct TPointData
    {
        TPoint3D m_position;
        double m_time = 0.0;
        CString m_name;
    };

    CXyPlotSingleGraph();
    ~CXyPlotSingleGraph() override;

    /// The plot record with point children, then subdivisions, colour, width and style.
    void Serialize(CArchive& ar) override;
    /// The group copy, plot fields, scales, line style and subdivisions; no samples.
    std::unique_ptr<CObjManNode> Clone() const override;
    /// Clearing the marked flag (0x20) also drops the samples.
    void ModifyFlags(std::uint32_t clear, std::uint32_t set) override;
    void ToggleFlags(std::uint32_t mask) override;
    int GetImageIndex() const override { return 39; }
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                int axis) override;
    void Translate(const TPoint3D& offset) override;
    /// Refused for the hidden category and for the current variable.
    bool SetVariable(CSVarDescriptor* variable) override;

    /// The document's default variable, point-number and variable scales, a red line of
    /// width 2, no subdivisions and two points near the domain's centre at the current time.
    void InitDefaults();

    int GetPointCount() const { return GetChildCount(); }
    CXyPlotPoint* GetPoint(int index) const;
    /// Inserts a point at `index` (-1 appends) with a name made unique from `name`, clamped
    /// into the domain and the steps' times (kCurrentTime: the current step's).
    CXyPlotPoint* AddPoint(int index, const CString& name, const TPoint3D& position, double time,
                           bool& clamped);
    /// A copy of `point` inserted after it (after the last point when it is none).
    CXyPlotPoint* DuplicatePoint(const CXyPlotPoint* point);
    /// Refused while the graph has fewer than three points.
    bool DeletePoint(CXyPlotPoint* point);
    bool MovePoint(int from, int to);
    /// Replaces every point; refused for fewer than two entries.
    bool ReplacePoints(const std::vector<TPointData>& points, bool& clamped);
    bool SetPointCoordinate(CXyPlotPoint* point, int axis, double value, bool check);
    bool SetPointCoordinateAt(int index, double value, int axis, bool check);
    bool SetPointTime(int index, double value);
    bool SetPointLabel(int index, const CString& name);
    /// Moves `value` on `axis` off coinciding neighbours (with `check`) or clamps it into the
    /// domain; false when no free coordinate exists.
    bool ConstrainCoordinate(int axis, double& value, const CXyPlotPoint* point, bool check) const;
    /// The same for a time, within the steps' times.
    bool ConstrainTime(double& value, const CXyPlotPoint* point, bool check) const;

    int GetIntermediateCount() const { return m_subdivisions; }
    /// Clamped to [0, kMaxSubdivisions]; a change drops the samples.
    void SetIntermediateCount(int n);
    const CXyLineStyle& GetLineStyle() const { return m_lineStyle; }
    bool SetLineStyle(const CXyLineStyle& style);
    /// Subdivisions, line, variable, tag, scales, copies of the points, flags and name.
    void CopySettingsFrom(const CXyPlotSingleGraph& other);

    /// Samples the variable along the points unless the samples are valid; false (and no
    /// samples) when a step could not be visited, false (samples kept) without a variable.
    bool ComputeSamples();
    const std::vector<XySample>& GetSamples() const { return m_samples; }
    bool AreSamplesValid() const { return m_valid; }
    int GetComputeCount() const { return m_computeCount; }
    void Invalidate() { m_valid = false; }

private:
    /// AddPoint with a name that is unique already.
    CXyPlotPoint* InsertPoint(int index, const CString& unique, const TPoint3D& position,
                              double time, bool& clamped);
    void DropSamples();
    /// Per axis 1e-4 of the domain's extent, and 1e-4 of the steps' time span.
    void GetTolerances(TPoint3D& tolerance, double& timeTolerance) const;
    void GetTimeRange(double& first, double& last) const;

    CXyLineStyle m_lineStyle;
    int m_subdivisions = 0;
    std::vector<XySample> m_samples;
    bool m_valid = false;
    int m_computeCount = 0;
};
