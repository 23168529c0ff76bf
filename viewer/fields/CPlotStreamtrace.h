// CPlotStreamtrace: one streamline of the document: a seed and the polyline traced from it
// through the current step's velocity, with a colouring value, the travelled distance, the
// chord length and an orientation frame at every point. It picks the tracing direction from
// the settings' injector type, trims and reverses backward traces, joins the two halves of a
// two-way trace and derives what the 3-D view draws and animates (shown length, arrowhead
// spacing, particle interval and train). Only the seed (and whether a whole-domain command
// made it) is stored.
#pragma once

#include "foundation/TMatrix3x3.h"

#include "platform/CObject.h"

#include <cfloat>
#include <vector>

class CArchive;
class CStreamIntegrator;
class CSVarDescriptor;
class IStreamtraceSource;
struct TraceCursor;

/// One point of a traced streamline.
struct TStreamtracePoint
{
    double position[3] = {0, 0, 0};
    /// Through the transform the view passed to the update.
    double transformed[3] = {0, 0, 0};
    double value = 0.0;
    /// Travelled distance from the upstream end.
    double distance = 0.0;
    TMatrix3x3 frame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    /// Length of the transformed polyline up to here.
    double chord = 0.0;
    /// Of the position reached by the step that followed the point.
    double vorticity[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
};

/// Row-major 3x4: row r gives m[r][0] x + m[r][1] y + m[r][2] z + m[r][3].
struct TStreamTransform
{
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

class CPlotStreamtrace : public CObject
{
    DECLARE_SERIAL(CPlotStreamtrace)

public:
    static constexpr unsigned int kSchema = 7;
    static constexpr int kLongStepLimit = 4000;
    static constexpr int kShortStepLimit = 10;

    CPlotStreamtrace() = default;
    ~CPlotStreamtrace() override = default;

    void Serialize(CArchive& ar) override;

    /// Binds the tracing context (may be null), marks dirty and moves the seed to the centre
    /// of the context's domain.
    void AttachContext(CStreamIntegrator* context);
    CStreamIntegrator* GetContext() const { return m_context; }
    /// Clamps the point into the domain; false, nothing changed, when that is the seed.
    bool SetSeedPoint(const double point[3]);
    bool CopySeedFrom(const CPlotStreamtrace& other);
    const double* GetSeedPoint() const { return m_seed; }
    void Invalidate() { m_dirty = 1; }
    bool IsDirty() const { return m_dirty != 0; }
    void ClearPoints();

    /// Traces again when dirty or moved, recolours when the variable changed, then derives the
    /// shown end and the animation quantities. True when it traced.
    bool Update(const TStreamTransform& transform);
    void Trace(const TStreamTransform& transform);

    /// Moves the particle phase on by `elapsed` (a time) at the advance rate.
    void AdvancePhase(double elapsed, double& phase) const;
    bool IsAnimationDone(double phase) const;

    const std::vector<TStreamtracePoint>& GetPoints() const { return m_points; }
    const TStreamtracePoint& GetEndPoint() const { return m_endPoint; }
    int GetShownCount() const { return m_shownCount; }
    double GetShownLength() const { return m_shownLength; }
    double GetShownChord() const { return m_shownChord; }
    double GetArrowheadSpacing() const { return m_arrowheadSpacing; }
    double GetAnimationPeriod() const { return m_animationPeriod; }
    double GetParticleInterval() const { return m_particleInterval; }
    double GetAdvanceRate() const { return m_advanceRate; }
    double GetTrainLength() const { return m_trainLength; }
    double GetTotalDistance() const { return m_totalDistance; }
    double GetTotalChord() const { return m_totalChord; }
    double GetValueMin() const { return m_valueMin; }
    double GetValueMax() const { return m_valueMax; }
    const CSVarDescriptor* GetTracedVariable() const { return m_tracedVariable; }
    void SetShortTrace(bool shortTrace) { m_shortTrace = shortTrace ? 1 : 0; }
    bool IsShortTrace() const { return m_shortTrace != 0; }
    bool IsGenerated() const { return m_generated; }
    void SetGenerated(bool generated) { m_generated = generated; }
    /// The node that shows the streamline (not owned).
    CObject* GetNode() const { return m_node; }
    void SetNode(CObject* node) { m_node = node; }

private:
    // One pass from the seed; returns the points in tracing order.
    std::vector<TStreamtracePoint> TracePass(const TStreamTransform& transform, bool backward,
                                             int limit, double spacing);
    static void Accumulate(std::vector<TStreamtracePoint>& points, double startChord);
    void RebuildFrames();
    void Recolour(const CSVarDescriptor* variable);
    void WidenRange(double value);
    IStreamtraceSource* GetSource() const;

    int m_dirty = 0;
    CStreamIntegrator* m_context = nullptr;
    CObject* m_node = nullptr;
    double m_seed[3] = {0, 0, 0};
    std::vector<TStreamtracePoint> m_points;
    TStreamtracePoint m_endPoint;
    int m_shownCount = 0;
    double m_tracedSeed[3] = {0, 0, 0};
    bool m_traced = false;
    const CSVarDescriptor* m_tracedVariable = nullptr;
    double m_shownLength = 0.0;
    double m_shownChord = 0.0;
    double m_arrowheadSpacing = 0.0;
    double m_animationPeriod = 0.0;
    double m_particleInterval = 0.0;
    double m_advanceRate = 0.0;
    double m_trainLength = 0.0;
    double m_totalDistance = 0.0;
    double m_totalChord = 0.0;
    double m_valueMin = DBL_MAX;
    double m_valueMax = -DBL_MAX;
    int m_shortTrace = 0;
    bool m_generated = false;
    // The source the streamline was read with or given (the process source when null).
    IStreamtraceSource* m_source = nullptr;

public:
    /// The document the streamline reads its settings and variables from.
    void SetSource(IStreamtraceSource* source) { m_source = source; }
};

/// Reads one streamline object from an archive (null, or one made by class name).
CPlotStreamtrace* ReadStreamtrace(CArchive& ar);
