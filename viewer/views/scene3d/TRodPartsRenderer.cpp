// TRodPartsRenderer: the rod's rings, side strips, end caps and arrowhead cones.
#include "viewer/views/scene3d/TRodPartsRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Uses the streamline's own look; all setup is in BeginWith, so a caller that has only a look gets
// the same state.
void TRodPartsRenderer::Begin(const CSceneStreamtrace& line)
{
    BeginWith(line.GetPartsLook());
}

// Builds the cross-section and the cone once, turned by the look's base, around the origin.
// AddRing and EndPart then only turn these templates by a point's frame and shift them. Each call
// must be matched by End, which pops the attributes pushed here.
void TRodPartsRenderer::BeginWith(const CSceneStreamtrace::TPartsLook& look)
{
    // The three groups cover the blend function, the blend switch, and the current colour and
    // normal, which are all this class changes.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_fixedColour = look.fixedColour;
    m_alpha = look.alpha;
    if (m_fixedColour)
        glColor4ub(look.solid[0], look.solid[1], look.solid[2], m_alpha);
    // At least 3 edges also keeps the division in step and the modulo in EndPart away from zero.
    m_edges = std::clamp(look.rodEdges, kMinEdges, kMaxEdges);
    m_arrowhead = look.arrowheads;
    // c serves as both base radius and height of the cone: size 2 gives radius 1 and a tip 1 ahead
    // of the point.
    const double c = m_arrowhead ? 0.5 * look.arrowheadSize : 0.0;
    if (m_arrowhead)
    {
        m_fixedArrowheadColour = look.fixedArrowheadColour;
        for (int k = 0; k < 3; ++k)
            m_arrowheadColour[k] = look.arrowheadColour[k];
    }
    const double r = 0.5 * look.rodDiameter;
    const double step = 2.0 * kPi / m_edges;
    m_ringPoints.assign(static_cast<std::size_t>(m_edges), TVec{});
    m_ringNormals.assign(static_cast<std::size_t>(m_edges), TVec{});
    // One entry more than the edges: the last one holds the apex, which EndPart reads with back().
    m_cone.assign(static_cast<std::size_t>(m_edges + 1), TVec{});
    for (int k = 0; k < m_edges; ++k)
    {
        const double a = k * step;
        const auto i = static_cast<std::size_t>(k);
        const double point[3] = {r * std::cos(a), r * std::sin(a), 0};
        // Face k lies between points k and k+1, so its normal is half a step further on. With 4
        // edges, points at 0 and 90 degrees get a normal at 45.
        const double normal[3] = {std::cos(a + 0.5 * step), std::sin(a + 0.5 * step), 0};
        const double base[3] = {c * std::cos(a), c * std::sin(a), 0};
        CSceneStreamtrace::Turn(look.base, point, m_ringPoints[i].data());
        CSceneStreamtrace::Turn(look.base, normal, m_ringNormals[i].data());
        CSceneStreamtrace::Turn(look.base, base, m_cone[i].data());
    }
    const double apex[3] = {0, 0, c};
    const double back[3] = {0, 0, -1};
    const double front[3] = {0, 0, 1};
    CSceneStreamtrace::Turn(look.base, apex, m_cone.back().data());
    CSceneStreamtrace::Turn(look.base, back, m_backNormal.data());
    CSceneStreamtrace::Turn(look.base, front, m_frontNormal.data());
    m_rings.clear();
}

void TRodPartsRenderer::SetColour(const unsigned char rgb[3]) const
{
    // With a fixed colour, the one set in BeginWith stays current for the whole drawing.
    if (!m_fixedColour)
        glColor4ub(rgb[0], rgb[1], rgb[2], m_alpha);
}

// Places the template at p and stores it; nothing is drawn until EndPart. Normals are turned but
// not shifted, as they are directions.
void TRodPartsRenderer::AddRing(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3])
{
    TRing ring;
    ring.points.resize(static_cast<std::size_t>(m_edges));
    ring.normals.resize(static_cast<std::size_t>(m_edges));
    for (std::size_t k = 0; k < ring.points.size(); ++k)
    {
        CSceneStreamtrace::Turn(f, m_ringPoints[k].data(), ring.points[k].data());
        for (int c = 0; c < 3; ++c)
            ring.points[k][static_cast<std::size_t>(c)] += p[c];
        CSceneStreamtrace::Turn(f, m_ringNormals[k].data(), ring.normals[k].data());
    }
    std::copy(rgb, rgb + 3, ring.rgb);
    m_rings.push_back(std::move(ring));
}

void TRodPartsRenderer::StartPart(const TMatrix3x3& f, const double p[3],
                                  const unsigned char rgb[3])
{
    m_rings.clear();
    // The start cap is drawn in EndPart, where f is already the frame of the end, so the first
    // frame is kept.
    m_startFrame = f;
    AddRing(f, p, rgb);
}

void TRodPartsRenderer::AddPoint(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3])
{
    AddRing(f, p, rgb);
}

// Draws the whole part from the stored rings. The closing ring is added first, so front() and
// back() exist even if no other point came.
void TRodPartsRenderer::EndPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3],
                                bool arrowhead)
{
    AddRing(f, p, rgb);
    const auto n = static_cast<std::size_t>(m_edges);
    double v[3];
    // The start cap, facing back.
    SetColour(m_rings.front().rgb);
    CSceneStreamtrace::Turn(m_startFrame, m_backNormal.data(), v);
    glNormal3dv(v);
    glBegin(GL_TRIANGLE_FAN);
    // Backward order makes the cap counter-clockwise seen from behind, matching its normal. The
    // test before the decrement ends the unsigned loop after index 0.
    for (std::size_t k = n; k-- > 0;)
        glVertex3dv(m_rings.front().points[k].data());
    glEnd();
    // The sides, one strip each.
    for (std::size_t k = 0; k < n; ++k)
    {
        glBegin(GL_TRIANGLE_STRIP);
        for (const TRing& ring : m_rings)
        {
            SetColour(ring.rgb);
            // Both vertices of a ring share one normal, so a face is lit flat across its width
            // while shading can change along it.
            glNormal3dv(ring.normals[k].data());
            glVertex3dv(ring.points[k].data());
            glVertex3dv(ring.points[(k + 1) % n].data());
        }
        glEnd();
    }
    // The end cap, facing forward.
    CSceneStreamtrace::Turn(f, m_frontNormal.data(), v);
    glNormal3dv(v);
    glBegin(GL_TRIANGLE_FAN);
    // No colour call is needed: the last strip ended on the last ring, whose colour stays current
    // for this cap and for a cone without its own colour.
    for (std::size_t k = 0; k < n; ++k)
        glVertex3dv(m_rings.back().points[k].data());
    glEnd();
    m_rings.clear();
    // The caller decides per part, the look for the entire drawing; both must agree.
    if (!arrowhead || !m_arrowhead)
        return;
    std::vector<TVec> cone(m_cone.size());
    for (std::size_t k = 0; k < cone.size(); ++k)
    {
        CSceneStreamtrace::Turn(f, m_cone[k].data(), cone[k].data());
        for (int c = 0; c < 3; ++c)
            cone[k][static_cast<std::size_t>(c)] += p[c];
    }
    if (m_fixedArrowheadColour)
    {
        // Saved so that the arrowhead's colour does not spill into the next part, which sets none
        // itself when the rod colour is fixed.
        glPushAttrib(GL_CURRENT_BIT);
        glColor4ub(m_arrowheadColour[0], m_arrowheadColour[1], m_arrowheadColour[2], m_alpha);
    }
    CSceneStreamtrace::Turn(f, m_backNormal.data(), v);
    glNormal3dv(v);
    glBegin(GL_TRIANGLE_FAN);
    for (std::size_t k = n; k-- > 0;)
        glVertex3dv(cone[k].data());
    glEnd();
    const TVec& apex = cone.back();
    glBegin(GL_TRIANGLES);
    for (std::size_t k = 0; k < n; ++k)
    {
        const TVec& b0 = cone[k];
        const TVec& b1 = cone[(k + 1) % n];
        // The cross product of the two edges to the apex points outward: b0 (1,0,0), b1 (0,1,0)
        // and apex (0,0,1) give (1,1,1) before scaling.
        const double u[3] = {apex[0] - b0[0], apex[1] - b0[1], apex[2] - b0[2]};
        const double w[3] = {apex[0] - b1[0], apex[1] - b1[1], apex[2] - b1[2]};
        double normal[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                            u[0] * w[1] - u[1] * w[0]};
        const double length =
            std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        // An arrowhead of size 0 collapses to a point and has no normal to scale.
        if (length > 0)
            for (double& x : normal)
                x /= length;
        glNormal3dv(normal);
        glVertex3dv(apex.data());
        glVertex3dv(b0.data());
        glVertex3dv(b1.data());
    }
    glEnd();
    if (m_fixedArrowheadColour)
        glPopAttrib();
}

void TRodPartsRenderer::End()
{
    m_rings.clear();
    glPopAttrib();
}
