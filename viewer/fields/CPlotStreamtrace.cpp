/*
 * Traces a streamline from a seed point through a CStreamIntegrator and keeps its points with
 * distance, path length, colour value and frame. Update is the entry: it traces anew when the seed
 * or the dirty flag asks for it, recolours when just the variable changed, and then derives the
 * shown length, the value range and the animation figures. AdvancePhase and IsAnimationDone read
 * those figures, so Update has to run before them. Options, fields and variables come from the
 * object's own source or the process-wide one. Serialize stores the seed and a flag but not the
 * points, so a loaded streamline is traced again.
 */
#include "viewer/fields/CPlotStreamtrace.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/fields/DomainClamp.h"
#include "viewer/fields/IStreamtraceSource.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The versionable flag lets Serialize see the schema of older records and read them itself. A new
// schema number needs its own branch there.
IMPLEMENT_SERIAL(CPlotStreamtrace, CObject, VERSIONABLE_SCHEMA | 7)

namespace
{

// Held but never deleted here, so the object must outlive its use or be replaced with null.
IStreamtraceSource* g_streamtraceSource = nullptr;

double Distance3(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The fourth column of the matrix is the translation. `p` and `out` must be different arrays,
// since `out` is written while `p` is still being read.
void Transform(const TStreamTransform& m, const double p[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.m[r][0] * p[0] + m.m[r][1] * p[1] + m.m[r][2] * p[2] + m.m[r][3];
}

bool IsPositiveFinite(double x)
{
    // NaN fails the first comparison, so it is rejected along with zero, negative and infinite
    // values.
    return x > 0 && std::isfinite(x);
}

} // namespace

IStreamtraceSource* IStreamtraceSource::GetProcessSource()
{
    return g_streamtraceSource;
}

void IStreamtraceSource::SetProcessSource(IStreamtraceSource* source)
{
    g_streamtraceSource = source;
}

IStreamtraceSource* CPlotStreamtrace::GetSource() const
{
    return m_source ? m_source : IStreamtraceSource::GetProcessSource();
}

void CPlotStreamtrace::AttachContext(CStreamIntegrator* context)
{
    m_context = context;
    m_dirty = 1;
    // The seed moves to the middle of the new domain, so a seed that is to be kept must be set
    // after this call. A null context leaves it in place.
    if (context)
        for (int a = 0; a < 3; ++a)
            m_seed[a] = 0.5 * (context->GetDomainMin()[a] + context->GetDomainMax()[a]);
}

bool CPlotStreamtrace::SetSeedPoint(const double point[3])
{
    double p[3] = {point[0], point[1], point[2]};
    if (m_context)
        for (int a = 0; a < 3; ++a)
        {
            // The negated test also sends a NaN coordinate to the domain's minimum.
            if (!(p[a] >= m_context->GetDomainMin()[a]))
                p[a] = m_context->GetDomainMin()[a];
            else
                p[a] = std::min(p[a], m_context->GetDomainMax()[a]);
        }
    // Compared after the clamping: a point outside the domain that ends on the present seed counts
    // as no change and causes no new trace.
    if (p[0] == m_seed[0] && p[1] == m_seed[1] && p[2] == m_seed[2])
        return false;
    for (int a = 0; a < 3; ++a)
        m_seed[a] = p[a];
    m_dirty = 1;
    return true;
}

bool CPlotStreamtrace::CopySeedFrom(const CPlotStreamtrace& other)
{
    // The seed is clamped to this object's own domain, so it can differ from the other's. The
    // result is true even if nothing changed.
    SetSeedPoint(other.m_seed);
    return true;
}

void CPlotStreamtrace::ClearPoints()
{
    m_points.clear();
    // An inverted range, so that the first value given to WidenRange sets both ends.
    m_valueMin = DBL_MAX;
    m_valueMax = -DBL_MAX;
}

void CPlotStreamtrace::WidenRange(double value)
{
    // With the stored value as first argument, std::min and std::max keep it when the new one is
    // NaN.
    m_valueMin = std::min(m_valueMin, value);
    m_valueMax = std::max(m_valueMax, value);
}

// Follows the flow one way from the seed and returns the points without their path length, which
// Accumulate adds. It needs a context, and it widens the value range without resetting it, so two
// passes share one range.
std::vector<TStreamtracePoint> CPlotStreamtrace::TracePass(const TStreamTransform& transform,
                                                           bool backward, int limit,
                                                           double spacing)
{
    std::vector<TStreamtracePoint> points;
    TraceCursor cursor;
    cursor.ResetCell();
    cursor.ResetColourCache();
    if (!m_context->BeginTrace(cursor, m_seed))
        return points;
    // The limit is on integration steps, not on stored points: steps too short to store a point
    // count as well.
    for (int attempt = 0; cursor.alive && attempt <= limit; ++attempt)
    {
        bool appended = false;
        if (points.empty() || Distance3(cursor.position, points.back().position) > spacing)
        {
            TStreamtracePoint point;
            for (int a = 0; a < 3; ++a)
                point.position[a] = cursor.position[a];
            Transform(transform, point.position, point.transformed);
            point.value = cursor.colourValue;
            point.distance = cursor.distance;
            point.frame = cursor.frame;
            points.push_back(point);
            appended = true;
        }
        // Done for each step, so the range also covers values between the stored points.
        WidenRange(cursor.colourValue);
        m_context->Advance(cursor, backward);
        // Vorticity and direction are read after Advance and belong to the point stored in this
        // step. Without the flag a skipped step would overwrite those of an earlier point.
        if (appended)
            for (int a = 0; a < 3; ++a)
            {
                points.back().vorticity[a] = cursor.vorticity[a];
                points.back().direction[a] = cursor.direction[a];
            }
    }
    return points;
}

void CPlotStreamtrace::Accumulate(std::vector<TStreamtracePoint>& points, double startChord)
{
    // The path length runs along the transformed positions, unlike `distance`, which comes from
    // the cursor. With a start of 5 and points 2 and 3 apart the values are 5, 7 and 10.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].chord =
            i == 0 ? startChord
                   : points[i - 1].chord + Distance3(points[i].transformed, points[i - 1].transformed);
}

void CPlotStreamtrace::RebuildFrames()
{
    // The frame is carried from point to point, so each one depends on those before it and a
    // change of order needs a full rebuild. The first point takes the frame of the first step.
    TMatrix3x3 frame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (std::size_t k = 0; k + 1 < m_points.size(); ++k)
    {
        const TStreamtracePoint& a = m_points[k];
        TStreamtracePoint& b = m_points[k + 1];
        CStreamIntegrator::UpdateFrame(a.vorticity, a.direction, b.direction,
                                       b.distance - a.distance, frame);
        b.frame = frame;
        if (k == 0)
            m_points[0].frame = frame;
    }
}

void CPlotStreamtrace::Trace(const TStreamTransform& transform)
{
    IStreamtraceSource* source = GetSource();
    const TStreamtraceOptions options = source ? source->GetStreamtraceOptions()
                                               : TStreamtraceOptions();
    const int limit = m_shortTrace ? kShortStepLimit : kLongStepLimit;
    ClearPoints();
    m_totalDistance = 0.0;
    m_totalChord = 0.0;
    const CSVarDescriptor* variable =
        source ? source->FindStreamlineVariable(options.scalarVariable) : nullptr;
    if (m_context)
    {
        // Set before the passes, because they record the cursor's colour value at each point.
        m_context->SetColourVariable(variable,
                                     variable && source ? source->FindCurrentField(variable)
                                                        : nullptr);
        // Points closer than 1e-4 of the tenth extent to the last stored one are dropped.
        const double spacing = 10.0 * 1e-5 * m_context->GetTenthExtent();
        const int type = options.injectorType;
        // Type 1 traces backward, type 2 backward and then forward, and other types forward alone.
        const bool backwardFirst = type == 1 || type == 2;
        m_points = TracePass(transform, backwardFirst, limit, spacing);
        Accumulate(m_points, 0.0);
        if (!m_points.empty())
        {
            m_totalDistance = m_points.back().distance;
            m_totalChord = m_points.back().chord;
        }
        if (backwardFirst)
        {
            // A backward trace of at least 11 points loses the last twentieth of its path, at the
            // end far from the seed. With a length of 20, points up to 19 are kept.
            if (m_points.size() >= 11 && m_points.back().chord > 0.95 * m_totalChord)
            {
                const double keep = 0.95 * m_totalChord;
                std::size_t last = 0;
                for (std::size_t i = 0; i < m_points.size(); ++i)
                    if (m_points[i].chord <= keep)
                        last = i;
                m_points.resize(last + 1);
            }
            if (m_points.size() >= 2)
            {
                m_totalDistance = m_points.back().distance;
                m_totalChord = m_points.back().chord;
            }
            // Measures are turned round to count from the upstream end: distances 0, 3, 8 become
            // 8, 5, 0 and, after the reversal, 0, 5, 8. The totals must be taken after the
            // shortening, or the first point would not be at 0.
            for (TStreamtracePoint& point : m_points)
            {
                point.distance = m_totalDistance - point.distance;
                point.chord = m_totalChord - point.chord;
            }
            if (!m_points.empty())
            {
                m_points.back().distance = 0.0;
                m_points.back().chord = 0.0;
            }
            std::reverse(m_points.begin(), m_points.end());
            // The frames from the pass followed the points in the opposite order.
            RebuildFrames();
        }
        if (type == 2)
        {
            // The forward pass starts again at the seed, now the last point of the reversed list.
            // Path length and distance continue from the backward totals, so both keep rising over
            // the joined list, and the seed appears in it twice.
            std::vector<TStreamtracePoint> forward = TracePass(transform, false, limit, spacing);
            Accumulate(forward, m_totalChord);
            const double backwardDistance = m_totalDistance;
            for (TStreamtracePoint& point : forward)
                point.distance += backwardDistance;
            if (!forward.empty())
            {
                m_totalDistance = forward.back().distance;
                m_totalChord = forward.back().chord;
            }
            m_points.insert(m_points.end(), forward.begin(), forward.end());
            RebuildFrames();
        }
    }
    // No values, or the same one throughout, give no usable range; the variable's own step range
    // takes over, or 0 without a variable.
    if (m_valueMin >= m_valueMax)
    {
        m_valueMin = variable ? variable->m_stepMin : 0.0;
        m_valueMax = variable ? variable->m_stepMax : 0.0;
    }
    // Update compares these with the present seed to decide whether a new trace is due.
    for (int a = 0; a < 3; ++a)
        m_tracedSeed[a] = m_seed[a];
    m_tracedVariable = variable;
}

void CPlotStreamtrace::Recolour(const CSVarDescriptor* variable)
{
    IStreamtraceSource* source = GetSource();
    const CScalarField* field = variable && source ? source->FindCurrentField(variable) : nullptr;
    const CGrid* root = m_context ? m_context->GetRoot() : nullptr;
    // Positions stay as they are. A point that cannot be located in the grid keeps its old value.
    if (field && root)
        for (TStreamtracePoint& point : m_points)
        {
            CGridLocation location;
            location.Reset();
            if (root->LocatePoint(point.position, location, false))
                point.value = field->ValueAt(location);
        }
    m_tracedVariable = variable;
}

bool CPlotStreamtrace::Update(const TStreamTransform& transform)
{
    IStreamtraceSource* source = GetSource();
    const TStreamtraceOptions options = source ? source->GetStreamtraceOptions()
                                               : TStreamtraceOptions();
    bool traced = false;
    // Changed options or another transform do not start a new trace on their own; m_dirty has to
    // be set for that.
    if (m_dirty || m_seed[0] != m_tracedSeed[0] || m_seed[1] != m_tracedSeed[1] ||
        m_seed[2] != m_tracedSeed[2])
    {
        Trace(transform);
        traced = true;
    }
    else
    {
        const CSVarDescriptor* variable =
            source ? source->FindStreamlineVariable(options.scalarVariable) : nullptr;
        // When no variable is found the points keep their present values.
        if (variable && variable != m_tracedVariable)
            Recolour(variable);
    }

    // The shown part ends at the maximum tracing time's share of the distance.
    const double g = std::max(0.0, m_totalDistance * options.maxTracingTime);
    // With a total distance of 20 and a share of 0.25, the shown part ends at 5.
    m_shownLength = g;
    std::size_t h = 0;
    while (h < m_points.size() && !(m_points[h].distance > g))
        ++h;
    if (h >= m_points.size())
    {
        // The whole trace is shown and its last point is the end point; an empty trace gets a
        // default one.
        m_endPoint = m_points.empty() ? TStreamtracePoint() : m_points.back();
        m_shownChord = m_endPoint.chord;
        m_shownCount = static_cast<int>(m_points.size());
    }
    else
    {
        // Every trace starts at distance 0, so a point beyond g has one before it.
        h = std::max<std::size_t>(h, 1);
        const TStreamtracePoint& a = m_points[h - 1];
        const TStreamtracePoint& b = m_points[h];
        // The limit falls exactly on a stored point, so no extra point is counted.
        if (a.distance == g)
        {
            m_endPoint = a;
            m_shownCount = static_cast<int>(h);
        }
        else
        {
            const double span = b.distance - a.distance;
            // Weights by closeness to the limit: distances 4 and 6 with the limit 4.5 give wa =
            // 0.75 and wb = 0.25. Two points at the same distance, as at the seed of a trace in
            // both directions, are averaged instead of dividing by zero.
            const double wa = std::fabs(span) < 2.220446049250313e-16 ? 0.5 : (b.distance - g) / span;
            const double wb = 1.0 - wa;
            // Starting from b, the end point takes over b's frame, vorticity and direction, which
            // are not interpolated.
            TStreamtracePoint end = b;
            for (int c = 0; c < 3; ++c)
            {
                end.position[c] = wa * a.position[c] + wb * b.position[c];
                end.transformed[c] = wa * a.transformed[c] + wb * b.transformed[c];
            }
            end.value = wa * a.value + wb * b.value;
            end.chord = wa * a.chord + wb * b.chord;
            end.distance = g;
            m_endPoint = end;
            // The count includes the interpolated end point, which is held in m_endPoint and not
            // in m_points. Whoever walks the shown points must take the last one from there.
            m_shownCount = static_cast<int>(h) + 1;
        }
        m_shownChord = m_endPoint.chord;
    }

    if (m_tracedVariable && m_shownCount > 0)
    {
        // The range is narrowed to the shown part, replacing the one gathered over the whole
        // trace.
        m_valueMin = DBL_MAX;
        m_valueMax = -DBL_MAX;
        for (int i = 0; i + 1 < m_shownCount; ++i)
            WidenRange(m_points[static_cast<std::size_t>(i)].value);
        WidenRange(m_endPoint.value);
        if (m_valueMin >= m_valueMax)
        {
            m_valueMin = m_tracedVariable->m_stepMin;
            m_valueMax = m_tracedVariable->m_stepMax;
        }
    }

    const double chord = m_shownChord;
    // These factors bring the spacings from path length to distance, the measure of the phase.
    // With g = 5 and a path length of 20, r1 is 0.025 and r2 is 0.0125.
    double r1 = 1.0;
    double r2 = 1.0;
    if (g != 0 && chord != 0)
    {
        r1 = 0.1 * g / chord;
        r2 = 0.05 * g / chord;
    }
    m_arrowheadSpacing = r1 * options.arrowheadsSpacing;
    m_animationPeriod = chord * 10.0 * options.animationSpeed;
    m_particleInterval = r2 * options.particlesFrequency;
    // Distance per unit of elapsed time, such that the shown part is passed in one period. A path
    // length of 20 at speed 0.5 gives the period 100 and, for g = 5, the rate 0.05. A period near
    // zero would make the division useless.
    m_advanceRate = m_animationPeriod < 1e-8 ? 1.0 : g / m_animationPeriod;
    const int n = options.particleCount;
    // Four particles 0.5 apart make a train of 1.5, or of 2 for types 1 and 2, which count one
    // more interval. A single particle has no length.
    if (n < 2)
        m_trainLength = 0.0;
    else if (options.streamlineType == 1 || options.streamlineType == 2)
        m_trainLength = n * m_particleInterval;
    else
        m_trainLength = (n - 1) * m_particleInterval;
    m_dirty = 0;
    return traced;
}

void CPlotStreamtrace::AdvancePhase(double elapsed, double& phase) const
{
    IStreamtraceSource* source = GetSource();
    const TStreamtraceOptions options = source ? source->GetStreamtraceOptions()
                                               : TStreamtraceOptions();
    const double x = phase + elapsed * m_advanceRate;
    if (options.unlimitedParticles)
    {
        // Past the end the phase wraps by whole intervals, so the pattern of particles continues
        // without a jump. With a shown length of 5 and an interval of 2, 7.5 becomes 5.5.
        if (!(x > m_shownLength))
            phase = x;
        else if (IsPositiveFinite(m_particleInterval))
            phase = std::fmod(x - m_shownLength, m_particleInterval) + m_shownLength;
        // Without a usable interval the particles cannot wrap round: the phase stays.
    }
    else if (m_shownLength > phase - m_trainLength)
        phase = x;
}

bool CPlotStreamtrace::IsAnimationDone(double phase) const
{
    IStreamtraceSource* source = GetSource();
    const TStreamtraceOptions options = source ? source->GetStreamtraceOptions()
                                               : TStreamtraceOptions();
    // The counterpart of the limited case in AdvancePhase: done once the tail of the train has
    // reached the end, which is also where the phase stops moving.
    return options.particleCount > 0 && m_shownLength <= phase - m_trainLength;
}

void CPlotStreamtrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Seed first, then one byte: the branch for schema 7 reads them in this order and these
        // widths.
        ar << m_seed[0] << m_seed[1] << m_seed[2];
        ar << static_cast<std::uint8_t>(m_generated ? 1 : 0);
        return;
    }
    unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // This value stands for no known schema and is read as the current one.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    IStreamtraceSource* source = GetSource();
    m_source = source;
    // Must come before the seed is set, since attaching moves the seed to the middle of the
    // domain. It also sets m_dirty, so the first Update traces even if the stored seed is that
    // middle.
    AttachContext(source ? source->GetTracingContext() : nullptr);
    TPoint3D seed;
    ar >> seed.x >> seed.y >> seed.z;
    if (m_context)
    {
        const double* lo = m_context->GetDomainMin();
        const double* hi = m_context->GetDomainMax();
        ClampToDomain({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, seed);
    }
    const double point[3] = {seed.x, seed.y, seed.z};
    SetSeedPoint(point);
    // Schema 6 ends after the seed; the settings below belong to the schemas before it.
    if (schema == 6)
        return;
    if (schema == 7)
    {
        std::uint8_t generated = 0;
        ar >> generated;
        m_generated = generated != 0;
        return;
    }

    // Older records kept the streamline settings with each streamline.
    TLegacyStreamtraceSettings settings;
    // Unused values still have to be read with their exact type and order, or everything after
    // them would be read from the wrong place.
    std::int32_t skipInt = 0;
    double skipDouble = 0.0;
    ar >> skipInt >> skipDouble >> skipDouble >> skipInt;
    std::int32_t count = 0;
    ar >> count;
    // A stored count of 0 means unlimited particles; a negative one leaves the default count.
    settings.unlimitedParticles = count == 0;
    if (count > 0)
        settings.particleCount = count;
    if (schema > 2)
    {
        std::int32_t size = 0;
        ar >> size;
        if (size > 0)
            settings.particleSize = size;
    }
    ar >> skipDouble >> skipDouble;
    std::int32_t lineDiameter = 0;
    // Up to schema 2 the line diameter also serves as the particle size; later records carry a
    // size of their own, read above.
    if (schema < 2)
    {
        ar >> skipInt;
        ar >> lineDiameter;
        if (lineDiameter > 0)
            settings.particleSize = lineDiameter;
    }
    else
    {
        CString dropped;
        ar >> dropped;
        ar >> lineDiameter;
        if (schema == 2 && lineDiameter > 0)
            settings.particleSize = lineDiameter;
    }
    settings.scalarVariable = CString();
    if (lineDiameter > 0)
        settings.lineDiameter = lineDiameter;
    if (schema >= 1)
        ar >> skipDouble;
    std::int32_t solid = 0;
    std::int32_t arrowheads = 0;
    ar >> solid >> arrowheads;
    // Keeps the low 24 bits of the colour. The cast to unsigned comes first, so a stored -1
    // becomes 0xFFFFFF.
    settings.solidColor = static_cast<std::uint32_t>(solid) & 0xFFFFFFu;
    settings.arrowheadsColor = static_cast<std::uint32_t>(arrowheads) & 0xFFFFFFu;
    if (schema > 1)
    {
        std::int32_t sameColour = 0;
        std::int32_t type = 0;
        std::int32_t edges = 0;
        ar >> skipInt >> sameColour >> type >> skipDouble >> edges >> skipDouble;
        settings.arrowheadsLineColor = sameColour != 0;
        // A type outside 0 to 2 keeps the default, and so does a rod with fewer than 3 edges,
        // which would enclose no area.
        if (type >= 0 && type <= 2)
            settings.streamlineType = type;
        if (edges >= 3)
            settings.rodEdges = edges;
    }
    if (schema > 3)
    {
        std::uint8_t opacity = 255;
        ar >> skipInt >> skipInt >> skipDouble >> opacity;
        settings.opacity = opacity;
    }
    if (schema > 4)
        ar >> skipInt;
    // The settings go to the source, not to this streamline, so each old record read hands over
    // its own set.
    if (source)
        source->ApplyLegacyStreamtraceSettings(settings);
}

CPlotStreamtrace* ReadStreamtrace(CArchive& ar)
{
    return static_cast<CPlotStreamtrace*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlotStreamtrace)));
}
