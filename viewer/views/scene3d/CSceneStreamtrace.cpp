// CSceneStreamtrace: a streamline's line, ribbon or rod, arrowheads, particles and seed cube.
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/TRibbonPartsRenderer.h"
#include "viewer/views/scene3d/TRodPartsRenderer.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManStreamtrace.h"

#include "viewer/scenegl/GLArrows.h"

#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/fields/PaletteScale.h"

#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

// Turns one streamline into OpenGL geometry and moves particles along it. Build allocates three
// display lists, for the geometry, the arrowheads and the seed cube; Rebuild refills the first two
// and restarts the animation. ShownPoints supplies the point list for drawing and moving alike: a
// line becomes a strip, while ribbons and rods pass point by point through a parts renderer.
// Animate advances m_phase and, for ribbons and rods, m_particles, which DrawAtZoom turns into
// pictures while the view animates. Colours use the value range cached by RefreshColouring, so
// that call has to come before ValueColour or PointColour.
constexpr double kTinySpan = 2.220446049250313e-16; // 2^-52
// Half the cube's edge before DrawAtZoom scales it: the edge of 0.02 becomes 0.01 scene units at
// zoom 1, where the scale is 0.5.
constexpr float kSeedCubeHalf = 0.01f;

bool IsPositiveFinite(double x)
{
    // NaN fails the first comparison and infinity the second, so callers may divide by x or step
    // by it in a loop that has to end.
    return x > 0 && std::isfinite(x);
}

void SetColour(std::uint32_t colorref, int opacity)
{
    // The colour is packed with red in the low byte, so 0x0000FF is pure red. Opacity is clamped
    // before the cast, because 256 would otherwise wrap to 0 and vanish.
    glColor4ub(static_cast<GLubyte>(colorref & 0xFF), static_cast<GLubyte>((colorref >> 8) & 0xFF),
               static_cast<GLubyte>((colorref >> 16) & 0xFF),
               static_cast<GLubyte>(std::clamp(opacity, 0, 255)));
}

// Linear interpolation of `other` against `key` along the shown points.
double Convert(const std::vector<const TStreamtracePoint*>& points, double x, int& cursor,
               bool fromDistance)
{
    // With distances 0, 1, 3 and chords 0, 1, 2, x = 2 from distance moves the cursor to segment
    // 1, gives t = (2 - 1) / 2 = 0.5 and returns chord 1.5.
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return 0.0;
    if (n == 1)
        return fromDistance ? points[0]->chord : points[0]->distance;
    auto key = [&](int i) { return fromDistance ? points[i]->distance : points[i]->chord; };
    auto other = [&](int i) { return fromDistance ? points[i]->chord : points[i]->distance; };
    // The cursor comes from an earlier call, perhaps on a longer list. The upper bound n - 2 keeps
    // cursor + 1 a valid index.
    cursor = std::clamp(cursor, 0, n - 2);
    // The walk goes forward, so a caller keeps one cursor per quantity that grows. An x equal to a
    // point's key moves on to the segment starting there, which also steps over points of equal
    // key.
    while (cursor < n - 2 && !(key(cursor + 1) > x))
        ++cursor;
    const double k0 = key(cursor);
    const double k1 = key(cursor + 1);
    const double span = k1 - k0;
    // A segment without length gives its start value instead of a division by zero. Otherwise t is
    // not clamped: past the last point it exceeds 1 and the last segment is extended.
    const double t = std::fabs(span) < kTinySpan ? 0.0 : (x - k0) / span;
    return other(cursor) + t * (other(cursor + 1) - other(cursor));
}

} // namespace

CSceneStreamtrace::CSceneStreamtrace(CPlot3DViewScene& view, CObjManStreamtrace& node)
    : m_view(view), m_node(node)
{
}

CSceneStreamtrace::~CSceneStreamtrace()
{
    // Inside a destructor the virtual call resolves to this class's own FreeLists.
    FreeLists();
}

CPlotStreamtrace* CSceneStreamtrace::GetStreamtrace() const
{
    return m_node.GetStreamtrace();
}

const CStreamtraceSettings& CSceneStreamtrace::Settings() const
{
    return m_view.GetDocument().GetStreamlinePart().GetStreamtraceSettings();
}

std::vector<const TStreamtracePoint*> CSceneStreamtrace::ShownPoints(const CPlotStreamtrace& line)
{
    // The result holds addresses, not copies, so it is built afresh in each method that needs it
    // and not stored in the object.
    std::vector<const TStreamtracePoint*> points;
    const int n = line.GetShownCount();
    const auto& all = line.GetPoints();
    // A shown count of 4 gives points 0, 1 and 2 and then the end point, which takes the place of
    // point 3. A count of 1 gives the end point alone, and 0 an empty list.
    for (int i = 0; i + 1 < n && i < static_cast<int>(all.size()); ++i)
        points.push_back(&all[static_cast<std::size_t>(i)]);
    if (n > 0)
        points.push_back(&line.GetEndPoint());
    return points;
}

TMatrix3x3 CSceneStreamtrace::ComputeBaseFrame(const std::vector<const TStreamtracePoint*>& points)
{
    // The identity is also the answer when the first two points coincide, since they then give no
    // direction to build on.
    TMatrix3x3 frame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (points.size() < 2)
        return frame;
    const double* p0 = points[0]->transformed;
    double d[3] = {points[1]->transformed[0] - p0[0], points[1]->transformed[1] - p0[1],
                   points[1]->transformed[2] - p0[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negation so that a NaN length is turned away together with zero.
    if (!(length > 0))
        return frame;
    for (double& c : d)
        c /= length;
    auto cross = [](const double a[3], const double b[3], double out[3])
    {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double c[3] = {0, 0, 0};
    bool found = false;
    // Looks for the first point off the straight line through points 0 and 1. As d has unit
    // length, the length of the cross product is that point's distance from the line, and it has
    // to exceed 1e-6. Point 1 lies on the line itself, hence the start at 2.
    for (std::size_t i = 2; i < points.size() && !found; ++i)
    {
        const double w[3] = {points[i]->transformed[0] - p0[0], points[i]->transformed[1] - p0[1],
                             points[i]->transformed[2] - p0[2]};
        cross(d, w, c);
        found = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > 1e-6;
    }
    if (!found)
    {
        // A straight line has no bend to follow, so the coordinate axis least aligned with d
        // stands in. Its component of d is at most 1/sqrt(3) in size, which keeps the cross
        // product well away from zero. For d = (0, 0, 1) the tie between x and y stays with x, and
        // c becomes (0, 1, 0).
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (std::fabs(d[a]) < std::fabs(d[axis]))
                axis = a;
        double e[3] = {0, 0, 0};
        e[axis] = 1.0;
        cross(d, e, c);
    }
    const double cl = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (double& x : c)
        x /= cl;
    double b[3];
    // c and d are perpendicular unit vectors, so b needs no normalising. The columns c, b, d form
    // a right-handed frame: c x b = d.
    cross(d, c, b);
    for (int r = 0; r < 3; ++r)
    {
        frame.m[r][0] = c[r];
        frame.m[r][1] = b[r];
        frame.m[r][2] = d[r];
    }
    return frame;
}

double CSceneStreamtrace::DistanceToChord(const std::vector<const TStreamtracePoint*>& points,
                                          double x, int& cursor)
{
    return Convert(points, x, cursor, true);
}

double CSceneStreamtrace::ChordToDistance(const std::vector<const TStreamtracePoint*>& points,
                                          double x, int& cursor)
{
    return Convert(points, x, cursor, false);
}

std::vector<double> CSceneStreamtrace::ParticleDistances(double phase, double train,
                                                         double interval, bool unlimited)
{
    std::vector<double> distances;
    // A zero interval would make fmod give NaN and the loop below stand still.
    if (!IsPositiveFinite(interval) || !std::isfinite(phase))
        return distances;
    // With phase 7 and interval 2, a train of 4 gives 3, 5, 7. A train of 10 would start at -3,
    // before the seed, so the start becomes 7 mod 2 = 1 and the result 1, 3, 5, 7. Unlimited
    // particles take that second start whatever the train.
    double b = phase - train;
    if (unlimited || b < 0)
        b = std::fmod(phase, interval);
    // Counting starts nearest the seed, so when the cap is reached it is the particles furthest
    // along that are left out.
    for (; b <= phase && static_cast<int>(distances.size()) < kMaxLinePoints; b += interval)
        distances.push_back(b);
    return distances;
}

std::vector<double> CSceneStreamtrace::ArrowheadDistances(double spacing, double length)
{
    std::vector<double> distances;
    if (!IsPositiveFinite(spacing) || !(length >= 0))
        return distances;
    // Each distance is a product rather than a running sum, so rounding errors do not build up
    // along a long line. Spacing 2 on length 5 gives 0, 2, 4; the first arrowhead stands at the
    // seed even on a line of length 0.
    for (int k = 0; k * spacing <= length && k < kMaxLinePoints; ++k)
        distances.push_back(k * spacing);
    return distances;
}

void CSceneStreamtrace::RefreshColouring()
{
    // The range is read again before each drawing or compilation because both the variable and the
    // line can change in between. Without either of them the old range stays in place, unused, as
    // m_hasVariable is false.
    const CSVarDescriptor* variable =
        m_view.GetDocument().GetStreamlinePart().GetStreamlineScalarVariable();
    const CPlotStreamtrace* line = GetStreamtrace();
    m_hasVariable = variable && line;
    if (m_hasVariable)
    {
        m_valueMin = line->GetValueMin();
        m_valueMax = line->GetValueMax();
    }
}

bool CSceneStreamtrace::ValueColour(double value, unsigned char rgba[4]) const
{
    if (!m_hasVariable)
        return false;
    // Uses the cached range, so a stale cache would shift the colours of the whole line.
    const TPaletteEntry& entry = m_view.GetPalette()[PaletteIndex(value, m_valueMin, m_valueMax)];
    rgba[0] = entry.red;
    rgba[1] = entry.green;
    rgba[2] = entry.blue;
    rgba[3] = static_cast<unsigned char>(std::clamp(Settings().m_opacity, 0, 255));
    return true;
}

void CSceneStreamtrace::PointColour(double value, unsigned char rgb[3]) const
{
    // The opacity from ValueColour is dropped here: parts renderers are given red, green and blue
    // per point, and the alpha once, through GetPartsLook.
    unsigned char rgba[4];
    if (ValueColour(value, rgba))
    {
        std::copy(rgba, rgba + 3, rgb);
        return;
    }
    const std::uint32_t solid = Settings().m_solidColor;
    rgb[0] = static_cast<unsigned char>(solid & 0xFF);
    rgb[1] = static_cast<unsigned char>((solid >> 8) & 0xFF);
    rgb[2] = static_cast<unsigned char>((solid >> 16) & 0xFF);
}

CSceneStreamtrace::TPartsLook CSceneStreamtrace::GetPartsLook() const
{
    TPartsLook look;
    const CStreamtraceSettings& settings = Settings();
    const CPlotStreamtrace* line = GetStreamtrace();
    if (line)
        look.base = ComputeBaseFrame(ShownPoints(*line));
    // The same condition as m_hasVariable, worked out directly so that the result does not depend
    // on an earlier RefreshColouring.
    look.fixedColour =
        !(line && m_view.GetDocument().GetStreamlinePart().GetStreamlineScalarVariable());
    const std::uint32_t solid = settings.m_solidColor;
    const std::uint32_t arrowhead = settings.m_arrowheadsColor;
    for (int c = 0; c < 3; ++c)
    {
        // Byte c of the packed colour is channel c, red lowest, as in SetColour.
        look.solid[c] = static_cast<unsigned char>((solid >> (8 * c)) & 0xFF);
        look.arrowheadColour[c] = static_cast<unsigned char>((arrowhead >> (8 * c)) & 0xFF);
    }
    look.alpha = static_cast<unsigned char>(std::clamp(settings.m_opacity, 0, 255));
    look.arrowheads = settings.m_bShowArrowheads != 0 && settings.m_arrowheadsSize > 0;
    look.fixedArrowheadColour = settings.m_bArrowheadsLineColor == 0;
    const CStreamIntegrator* context = line ? line->GetContext() : nullptr;
    // The sizes in the settings are relative to this extent, or to 1 when the line has no
    // integrator. With extent 2 and a ribbon width of 1, the width is 0.05 * 2 * 1 = 0.1 in the
    // model, which is then converted to scene units. BuildLists uses the same arrowhead formula,
    // so the two have to change together.
    const double extent = context ? 10.0 * context->GetTenthExtent() : 1.0;
    look.ribbonWidth = m_view.ModelToSceneLength(0.05 * extent * settings.m_ribbonWidth);
    look.rodDiameter = m_view.ModelToSceneLength(0.05 * extent * settings.m_rodDiameter);
    look.arrowheadSize = m_view.ModelToSceneLength(0.1 * extent * settings.m_arrowheadsSize);
    look.rodEdges = settings.m_rodEdges;
    return look;
}

void CSceneStreamtrace::DrawParts(IPartsRenderer& renderer,
                                  const std::vector<const TStreamtracePoint*>& points)
{
    if (points.size() < 2)
        return;
    unsigned char rgb[3];
    // The renderer gets the whole object because its cross-section comes from GetPartsLook.
    // Callers have to run RefreshColouring first, since PointColour reads the cache.
    renderer.Begin(*this);
    PointColour(points.front()->value, rgb);
    renderer.StartPart(points.front()->frame, points.front()->transformed, rgb);
    // The first and last points are left to StartPart and EndPart, so a line of two points makes
    // no AddPoint call at all.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        PointColour(points[i]->value, rgb);
        renderer.AddPoint(points[i]->frame, points[i]->transformed, rgb);
    }
    PointColour(points.back()->value, rgb);
    renderer.EndPart(points.back()->frame, points.back()->transformed, rgb, true);
    renderer.End();
}

void CSceneStreamtrace::DrawParticleParts(IPartsRenderer& renderer)
{
    const CPlotStreamtrace* line = GetStreamtrace();
    if (!line || m_particles.empty())
        return;
    const std::vector<const TStreamtracePoint*> points = ShownPoints(*line);
    if (points.size() < 2)
        return;
    RefreshColouring();
    // The index of the last point, used as the upper bound for cursors: Animate found them on its
    // own point list, which need not match the present one.
    const int last = static_cast<int>(points.size()) - 1;
    // The position on segment [i, i + 1] at travelled distance d, kept on the shown line.
    auto at = [&points, last](int i, double d, double out[3])
    {
        i = std::clamp(i, 0, last);
        const int j = std::min(i + 1, last);
        const double span = points[static_cast<std::size_t>(j)]->distance -
                            points[static_cast<std::size_t>(i)]->distance;
        // Unlike Convert, this clamps the fraction: a head that has travelled past the end is
        // drawn at the end point, not on an extension of the last segment.
        const double h =
            i == j || std::fabs(span) < kTinySpan
                ? 0.0
                : std::clamp((d - points[static_cast<std::size_t>(i)]->distance) / span, 0.0, 1.0);
        for (int c = 0; c < 3; ++c)
            out[c] = points[static_cast<std::size_t>(i)]->transformed[c] +
                     h * (points[static_cast<std::size_t>(j)]->transformed[c] -
                          points[static_cast<std::size_t>(i)]->transformed[c]);
    };
    unsigned char rgb[3];
    double p[3];
    renderer.Begin(*this);
    for (const TParticle& particle : m_particles)
    {
        const int tail = std::clamp(particle.tailCursor, 0, last);
        const int head = std::clamp(particle.headCursor, 0, last);
        const TStreamtracePoint& start = *points[static_cast<std::size_t>(tail)];
        at(tail, particle.tailDistance, p);
        // Colour and frame come from the point that starts the segment and are not interpolated;
        // the position alone is.
        PointColour(start.value, rgb);
        renderer.StartPart(start.frame, p, rgb);
        // Adds the line's own points between tail and head. With the tail on segment 3 and the
        // head on segment 6, these are points 4, 5 and 6; when both are on one segment there are
        // none and the part is a single straight piece.
        for (int i = tail + 1; i <= head; ++i)
        {
            const TStreamtracePoint& point = *points[static_cast<std::size_t>(i)];
            PointColour(point.value, rgb);
            renderer.AddPoint(point.frame, point.transformed, rgb);
        }
        const TStreamtracePoint& end = *points[static_cast<std::size_t>(head)];
        at(head, particle.headDistance, p);
        PointColour(end.value, rgb);
        // A head that has reached the end of the line shows no arrowhead.
        const bool ended = head >= last || !(particle.headDistance < points.back()->distance);
        renderer.EndPart(end.frame, p, rgb, !ended);
    }
    renderer.End();
}

void CSceneStreamtrace::MoveParticles(const std::vector<const TStreamtracePoint*>& points,
                                      std::list<TParticle>& particles, int& emitted, double phase,
                                      double advance, double half, double interval, double length,
                                      bool unlimited, int limit)
{
    // The head at its distance; the tail half a particle behind it in chord length, or at the
    // seed while the head is still within that of it.
    auto place = [&points, half](TParticle& particle)
    {
        // The chord length has to be known first, because the tail is set back from it. With half
        // = 2 and a head chord of 5, the tail goes to chord 3 and is converted back to a distance.
        particle.headChord = DistanceToChord(points, particle.headDistance, particle.headCursor);
        // A tailDistance of exactly 0.0 marks a tail still at the seed. Once it has left, it
        // follows the head on every step.
        if (particle.tailDistance != 0.0 || particle.headChord > half)
        {
            particle.tailChord = particle.headChord - half;
            particle.tailDistance =
                ChordToDistance(points, particle.tailChord, particle.tailCursor);
        }
    };
    for (TParticle& particle : particles)
    {
        // Existing heads move before any emission, so that a new particle is placed relative to
        // where its predecessor stands now.
        particle.headDistance += advance;
        place(particle);
    }
    // Leaves before the retiring step as well as the emission: with such an interval the particles
    // present keep moving and none is removed.
    if (!IsPositiveFinite(interval))
        return;
    // `emitted` counts since the last reset, not the particles alive, so a retired particle does
    // not make room for another under the limit.
    auto mayEmit = [&] { return unlimited || emitted < limit; };
    if (particles.empty())
    {
        if (!mayEmit() || !(phase > 0))
            return;
        TParticle first;
        // The first particle starts at the phase and not at 0, because the phase passed in already
        // includes the present step.
        first.headDistance = phase;
        place(first);
        particles.push_front(first);
        ++emitted;
    }
    // (A tiny interval against a long line would otherwise fill the memory.)
    while (mayEmit() && particles.front().headDistance > interval &&
           particles.size() < static_cast<std::size_t>(kMaxLinePoints))
    {
        // Fills the gap behind the newest particle, several at once after a long step. A front
        // head at 5 with interval 2 adds 3 and then 1, and stops as 1 does not exceed 2. Pushing
        // to the front keeps the list ordered from newest to oldest.
        TParticle next;
        next.headDistance = particles.front().headDistance - interval;
        place(next);
        particles.push_front(next);
        ++emitted;
    }
    // The oldest particle is furthest along and sits at the back, so checking that end suffices.
    // Keeping one matters: an empty list would take the first-particle branch and place a new one
    // at the full phase.
    while (particles.size() >= 2 && particles.back().tailDistance >= length)
        particles.pop_back();
}

void CSceneStreamtrace::CompileSeedCube()
{
    // This list depends on neither the points nor the settings, so Rebuild leaves it alone when
    // the lists exist.
    glNewList(static_cast<GLuint>(m_lists.first + 2), GL_COMPILE);
    const double h = kSeedCubeHalf;
    GLDrawPaintedBox(-h, -h, -h, h, h, h, nullptr);
    glEndList();
}

void CSceneStreamtrace::BuildLists()
{
    if (m_lists.count < 3)
        return;
    // Both lists are emptied first. The returns below would otherwise leave the previous geometry
    // or arrowheads on show, for example after switching from a line to a ribbon.
    glNewList(static_cast<GLuint>(m_lists.first), GL_COMPILE);
    glEndList();
    glNewList(static_cast<GLuint>(m_lists.first + 1), GL_COMPILE);
    glEndList();
    const CPlotStreamtrace* line = GetStreamtrace();
    if (!line)
        return;
    const std::vector<const TStreamtracePoint*> points = ShownPoints(*line);
    if (points.size() < 2)
        return;
    RefreshColouring();
    const CStreamtraceSettings& settings = Settings();
    unsigned char rgba[4];
    glNewList(static_cast<GLuint>(m_lists.first), GL_COMPILE);
    if (settings.m_streamlineType == kRibbon)
    {
        TRibbonPartsRenderer ribbon;
        DrawParts(ribbon, points);
    }
    else if (settings.m_streamlineType == kRod)
    {
        TRodPartsRenderer rod;
        DrawParts(rod, points);
    }
    else
    {
        glBegin(GL_LINE_STRIP);
        for (const TStreamtracePoint* p : points)
        {
            // Without a variable no colour goes into the list, and the strip takes the one
            // DrawAtZoom sets before calling it. Ribbons and rods get their solid colour through
            // PointColour while the list is compiled.
            if (ValueColour(p->value, rgba))
                glColor4ubv(rgba);
            glVertex3dv(p->transformed);
        }
        glEnd();
    }
    glEndList();

    // Ribbons and rods are done here: their arrowhead is asked of the renderer in DrawParts, and
    // the second list stays empty.
    if (settings.m_streamlineType == kRibbon || settings.m_streamlineType == kRod)
        return;
    if (!settings.m_bShowArrowheads || !(settings.m_arrowheadsSize > 0))
        return;
    const CStreamIntegrator* context = line->GetContext();
    const double extent = context ? 10.0 * context->GetTenthExtent() : 1.0;
    TPreparedArrowhead head;
    GLPrepareArrowhead(ComputeBaseFrame(points),
                       m_view.ModelToSceneLength(0.1 * extent * settings.m_arrowheadsSize), head);
    const bool lineColour = settings.m_bArrowheadsLineColor != 0;
    // Arrowheads have a list of their own because DrawAtZoom changes lighting and colour between
    // the strip and them.
    glNewList(static_cast<GLuint>(m_lists.first + 1), GL_COMPILE);
    std::size_t i = 0;
    for (const double s : ArrowheadDistances(line->GetArrowheadSpacing(), points.back()->distance))
    {
        // The distances ascend, so i moves forward through the whole loop. The bound i + 2 keeps
        // point i + 1 valid. With points at 0, 1, 3 and s = 2, i stops at 1 and h = (2 - 1) / 2 =
        // 0.5.
        while (i + 2 < points.size() && points[i + 1]->distance < s)
            ++i;
        const TStreamtracePoint& a = *points[i];
        const TStreamtracePoint& b = *points[i + 1];
        const double span = b.distance - a.distance;
        const double h = std::fabs(span) < kTinySpan ? 0.5 : (s - a.distance) / span;
        double p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = a.transformed[c] + h * (b.transformed[c] - a.transformed[c]);
        // Here the value is interpolated to the arrowhead's position, while its orientation below
        // is that of the segment's first point.
        if (lineColour && ValueColour(a.value + h * (b.value - a.value), rgba))
            glColor4ubv(rgba);
        GLDrawArrowhead(p, a.frame, head);
    }
    glEndList();
}

void CSceneStreamtrace::Build()
{
    if (!m_lists.Allocate(3))
        return;
    // The lists have to be allocated before either call, as both compile into names counted from
    // m_lists.first.
    BuildLists();
    CompileSeedCube();
}

void CSceneStreamtrace::FreeLists()
{
    if (m_lists.IsAllocatedHere())
        m_lists.Free();
}

void CSceneStreamtrace::Rebuild()
{
    if (!m_lists.IsAllocatedHere())
        Build();
    else
        BuildLists();
    // Particles hold distances and cursors that belong to the previous points, so they cannot be
    // carried over.
    ResetAnimation();
}

void CSceneStreamtrace::ResetAnimation()
{
    m_phase = 0.0;
    m_particles.clear();
    m_emitted = 0;
}

void CSceneStreamtrace::Animate(double elapsed)
{
    const CPlotStreamtrace* line = GetStreamtrace();
    if (!line)
        return;
    // The phase moves first: the end test and the placing of a first particle both use the new
    // value.
    line->AdvancePhase(elapsed, m_phase);
    if (line->IsAnimationDone(m_phase))
    {
        // The phase is kept, so IsAnimationFinished goes on reporting the end until
        // ResetAnimation.
        m_particles.clear();
        return;
    }
    const CStreamtraceSettings& settings = Settings();
    // Particles of a plain line need no stored state; DrawParticlePoints derives them from the
    // phase alone.
    if (settings.m_streamlineType != kRibbon && settings.m_streamlineType != kRod)
        return;
    const std::vector<const TStreamtracePoint*> points = ShownPoints(*line);
    if (points.size() < 2)
        return;
    const CStreamIntegrator* context = line->GetContext();
    const double extent = context ? 10.0 * context->GetTenthExtent() : 1.0;
    // Half the particle's length in scene units, which MoveParticles compares with chord lengths.
    const double half = 0.5 * m_view.ModelToSceneLength(0.1 * extent * settings.m_ribbonRodLength);
    MoveParticles(points, m_particles, m_emitted, m_phase, elapsed * line->GetAdvanceRate(), half,
                  line->GetParticleInterval(), points.back()->distance,
                  settings.m_bUnlimitedCount != 0, settings.m_particleCount);
}

bool CSceneStreamtrace::IsAnimationFinished() const
{
    const CPlotStreamtrace* line = GetStreamtrace();
    // Fewer than two shown points leave no segment for a particle to move on, so such a line
    // counts as finished.
    return !line || line->GetShownCount() < 2 || line->IsAnimationDone(m_phase);
}

void CSceneStreamtrace::DrawParticlePoints()
{
    const CPlotStreamtrace* line = GetStreamtrace();
    if (!line)
        return;
    const std::vector<const TStreamtracePoint*> points = ShownPoints(*line);
    if (points.size() < 2)
        return;
    const CStreamtraceSettings& settings = Settings();
    RefreshColouring();
    // All the state is set before glBegin, since OpenGL accepts little more than vertex attributes
    // between glBegin and glEnd.
    glPushAttrib(GL_HINT_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POINT_BIT |
                 GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(static_cast<GLfloat>(std::max(1, settings.m_particleSize)));
    // The colour for points without a variable; with one, ValueColour replaces it point by point.
    SetColour(settings.m_solidColor, settings.m_opacity);
    unsigned char rgba[4];
    glBegin(GL_POINTS);
    std::size_t j = 0;
    for (const double b :
         ParticleDistances(m_phase, line->GetTrainLength(), line->GetParticleInterval(),
                           settings.m_bUnlimitedCount != 0))
    {
        // The distances ascend, so j is never set back. It reaches the last index when b lies
        // beyond the end of the line; the later particles are further still, hence the break.
        while (j + 1 < points.size() && points[j + 1]->distance < b)
            ++j;
        if (j + 1 >= points.size())
            break;
        const TStreamtracePoint& a = *points[j];
        const TStreamtracePoint& c = *points[j + 1];
        const double span = c.distance - a.distance;
        const double h = std::fabs(span) < kTinySpan ? 0.0 : (b - a.distance) / span;
        if (ValueColour(a.value, rgba))
            glColor4ubv(rgba);
        glVertex3d(a.transformed[0] + h * (c.transformed[0] - a.transformed[0]),
                   a.transformed[1] + h * (c.transformed[1] - a.transformed[1]),
                   a.transformed[2] + h * (c.transformed[2] - a.transformed[2]));
    }
    glEnd();
    glPopAttrib();
}

void CSceneStreamtrace::DrawAtZoom(int quality, double zoom)
{
    const CPlotStreamtrace* line = GetStreamtrace();
    // BuildLists and CompileSeedCube fill three lists, and calling them by offset needs all three
    // allocated.
    if (!line || m_node.HasFlags(CObjManNode::kHidden) || m_lists.count < 3)
        return;
    const CStreamtraceSettings& settings = Settings();
    const int type = settings.m_streamlineType;
    const bool parts = type == kRibbon || type == kRod;
    // Picking comes before the animation tests, so a moving streamline is still picked by its
    // whole static shape.
    if (quality == kQualityPick)
    {
        // Picking draws a line's strip as it is, not from its list (see the section objects);
        // ribbons and rods by their surfaces.
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        // The name has to be loaded before glBegin, as OpenGL rejects glLoadName inside a
        // primitive. It is set back to 0 afterwards so that later geometry is not taken for this
        // node.
        glLoadName(static_cast<GLuint>(m_view.AddPickItem(&m_node, CPlot3DViewScene::kPickNode)));
        if (parts)
            glCallList(static_cast<GLuint>(m_lists.first));
        else
        {
            glBegin(GL_LINE_STRIP);
            for (const TStreamtracePoint* p : ShownPoints(*line))
                glVertex3dv(p->transformed);
            glEnd();
        }
        glLoadName(0);
        glPopAttrib();
        return;
    }
    if (!m_animating && parts)
    {
        glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
        if (type == kRibbon)
        {
            // A twisting ribbon shows both faces, so neither may be culled and both have to be
            // lit. The pushed lighting and enable bits restore this for other objects.
            glDisable(GL_CULL_FACE);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        }
        SetColour(settings.m_solidColor, 255);
        glCallList(static_cast<GLuint>(m_lists.first));
        glPopAttrib();
        return;
    }
    if (!m_animating)
    {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_ENABLE_BIT |
                     GL_CURRENT_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The strip has no normals and is drawn unlit; lighting comes back on for the solid
        // arrowheads.
        glDisable(GL_LIGHTING);
        glLineWidth(static_cast<GLfloat>(std::max(1, settings.m_lineDiameter)));
        SetColour(settings.m_solidColor, settings.m_opacity);
        glCallList(static_cast<GLuint>(m_lists.first));
        glEnable(GL_LIGHTING);
        // Applies to arrowheads without a colour of their own: those compiled in the line's
        // palette colours override it.
        SetColour(settings.m_bArrowheadsLineColor ? settings.m_solidColor
                                                  : settings.m_arrowheadsColor,
                  settings.m_opacity);
        glCallList(static_cast<GLuint>(m_lists.first + 1));
        glPopAttrib();
        return;
    }
    if (type == kRibbon)
    {
        TRibbonPartsRenderer ribbon;
        DrawParticleParts(ribbon);
    }
    else if (type == kRod)
    {
        TRodPartsRenderer rod;
        DrawParticleParts(rod);
    }
    else
        DrawParticlePoints();
    // The seed cube keeps its size on the screen.
    const double* seed = line->GetSeedPoint();
    // The seed point is in model coordinates, while the points of the line are already
    // transformed.
    double scene[3];
    m_view.GetSceneMatrix().TransformPoint(seed, scene);
    // Dividing by the zoom cancels the view's magnification: the scale is 0.5 at zoom 1 and 0.25
    // at zoom 2. Below 0.4 it stays at 1.25.
    const double scale = 0.5 / std::max(zoom, 0.4);
    glPushAttrib(GL_CURRENT_BIT);
    glPushMatrix();
    glTranslated(scene[0], scene[1], scene[2]);
    glScaled(scale, scale, scale);
    SetColour(settings.m_solidColor, 255);
    glCallList(static_cast<GLuint>(m_lists.first + 2));
    glPopMatrix();
    glPopAttrib();
}
