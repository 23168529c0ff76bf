// TGLCursor3D: drawing the cursor with its named handles, and what a picked handle means.
#include "viewer/scenegl/TGLCursor3D.h"

#include "viewer/scenegl/SceneGLDraw.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
void Colour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}

/// The in-plane axes (u, v) of a plane axis.
void PlaneAxes(int planeAxis, int& u, int& v)
{
    // The pairs are (z, y) for axis 0, (x, z) for axis 1 and (x, y) for axis 2.
    u = planeAxis == 0 ? 2 : 0;
    v = planeAxis == 1 ? 2 : 1;
}

/// The point with coordinates u and v in the plane of `planeAxis` (0 across it).
void InPlane(int planeAxis, double cu, double cv, double out[3])
{
    int u = 0, v = 0;
    PlaneAxes(planeAxis, u, v);
    out[0] = out[1] = out[2] = 0;
    out[u] = cu;
    out[v] = cv;
}

// The centre is relative to the current matrix, which the caller has moved. The name replaces the
// top of GL's name stack, so one must have been pushed, and it stays until the next load.
void Handle(std::uint32_t name, int planeAxis, double cu, double cv, double h)
{
    double p[3];
    InPlane(planeAxis, cu, cv, p);
    glLoadName(name);
    GLDrawHandleCube(p, h);
}
} // namespace

TGLCursor3D::~TGLCursor3D()
{
    m_lists.Free();
}

void TGLCursor3D::AllocateLists()
{
    (void)m_lists.Allocate(7);
}

void TGLCursor3D::Build()
{
    // Names already held in this context are reused, so repeated SetBox calls do not allocate
    // again.
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(7))
        return;
    for (int i = 0; i < m_lists.count; ++i)
    {
        glNewList(static_cast<GLuint>(m_lists.first + i), GL_COMPILE);
        glEndList();
    }
}

void TGLCursor3D::FreeLists()
{
    m_lists.Free();
}

void TGLCursor3D::SetBox(const double box[6])
{
    // The box is three minima, then three maxima. A new box also puts the cursor back in its
    // middle: 1 to 5 on an axis gives 3.
    std::copy(box, box + 6, m_box);
    for (int a = 0; a < 3; ++a)
        m_position[a] = m_centre[a] = (box[a] + box[a + 3]) / 2;
    Build();
}

bool TGLCursor3D::SetPosition(const double point[3])
{
    // The comparison is exact and the point is not clamped to the box; true tells the caller that
    // the position changed.
    if (point[0] == m_position[0] && point[1] == m_position[1] && point[2] == m_position[2])
        return false;
    std::copy(point, point + 3, m_position);
    return true;
}

void TGLCursor3D::Draw(int /*quality*/, double d, std::uint32_t pickName) const
{
    int u = 0, v = 0;
    PlaneAxes(planeAxis, u, v);
    const int n = planeAxis;
    // Handles shrink as d grows, but the floor of 0.4 limits their size and keeps the divisions
    // from a zero: the corner half side is 0.008 at d = 2 and never above 0.04.
    const double s = std::max(0.4, d);
    // The half sizes come from the box's x and y extents whatever the plane axis (the view
    // keeps the plane axis at z).
    const double hu = (m_box[3] - m_box[0]) / 2, hv = (m_box[4] - m_box[1]) / 2;
    const double corner = 0.016 / s, end = 0.02 / s, centre = 0.012 / s;

    // pickName replaces the top name and a second level is pushed for the handles, so a hit
    // reports pickName followed by the handle's name. The caller must already have a name on the
    // stack.
    glLoadName(pickName);
    glPushName(0);

    // The rectangle at the cursor's height, round the box's middle.
    glPushMatrix();
    double at[3];
    at[u] = m_centre[u];
    at[v] = m_centre[v];
    at[n] = m_position[n];
    glTranslated(at[0], at[1], at[2]);
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    Colour(lineColor);
    glBegin(GL_LINE_LOOP);
    const double loop[4][2] = {{-hu, -hv}, {hu, -hv}, {hu, hv}, {-hu, hv}};
    for (const auto& c : loop)
    {
        double p[3];
        InPlane(planeAxis, c[0], c[1], p);
        glVertex3dv(p);
    }
    glEnd();
    glPopAttrib();
    Colour(handleColor);
    // In the offset, bit 0 means the maximum u side and bit 1 the maximum v side; that is why
    // going round the rectangle gives 0, 1, 3, 2.
    Handle(kCornerHandle + 0, planeAxis, -hu, -hv, corner);
    Handle(kCornerHandle + 1, planeAxis, hu, -hv, corner);
    Handle(kCornerHandle + 3, planeAxis, hu, hv, corner);
    Handle(kCornerHandle + 2, planeAxis, -hu, hv, corner);
    // Name 0 stands for no handle, so what is drawn next is not taken for the last corner;
    // ResolveHandle refuses it.
    glLoadName(0);
    glPopMatrix();

    // The lines through the cursor, parallel to v and to u, with a handle at each end.
    const struct
    {
        std::uint32_t name;
        bool alongV;
    } lines[] = {{kLineYHandle, true}, {kLineXHandle, false}};
    for (const auto& line : lines)
    {
        glPushMatrix();
        // A line along v follows the cursor in u and stays centred on the box in v, and the other
        // way round; its local ends are then simply ±hv or ±hu.
        at[u] = line.alongV ? m_position[u] : m_centre[u];
        at[v] = line.alongV ? m_centre[v] : m_position[v];
        at[n] = m_position[n];
        glTranslated(at[0], at[1], at[2]);
        Colour(handleColor);
        const double ends[2][2] = {{line.alongV ? 0 : -hu, line.alongV ? -hv : 0},
                                   {line.alongV ? 0 : hu, line.alongV ? hv : 0}};
        Handle(line.name, planeAxis, ends[0][0], ends[0][1], end);
        // The base name marks the minimum end and the next one the maximum end.
        Handle(line.name + 1, planeAxis, ends[1][0], ends[1][1], end);
        // Cleared before the line is drawn, so that only the end cubes carry the handle's name,
        // not the line between them.
        glLoadName(0);
        glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        Colour(lineColor);
        glBegin(GL_LINES);
        for (const auto& e : ends)
        {
            double p[3];
            InPlane(planeAxis, e[0], e[1], p);
            glVertex3dv(p);
        }
        glEnd();
        glPopAttrib();
        glPopMatrix();
    }

    // The cursor itself.
    glPushMatrix();
    glTranslated(m_position[0], m_position[1], m_position[2]);
    glLoadName(kCentreHandle);
    Colour(handleColor);
    const double origin[3] = {0, 0, 0};
    GLDrawHandleCube(origin, centre);
    glLoadName(0);
    glPopMatrix();
    // Removes the handle level and leaves pickName on top, as the stack's depth was on entry.
    glPopName();
}

bool TGLCursor3D::ResolveHandle(std::span<const std::uint32_t> handleNames,
                                TCursorDragLine& line) const
{
    // On either failure line is left untouched, since the answer is built in a local copy.
    if (handleNames.empty())
        return false;
    const std::uint32_t name = handleNames[0];
    const double* lo = m_box;
    const double* hi = m_box + 3;
    TCursorDragLine result;
    std::copy(m_position, m_position + 3, result.point);
    int along = 0;
    // The bits above the low eight choose the kind of handle, the low ones its side. 0x103 is the
    // corner at maximum x and y, dragged along z; 0x201 is the maximum y side, dragged along x.
    switch (name >> 8)
    {
    case 1:
        result.point[0] = name & 1 ? hi[0] : lo[0];
        result.point[1] = name & 2 ? hi[1] : lo[1];
        along = 2;
        break;
    case 2:
        result.point[1] = name & 1 ? hi[1] : lo[1];
        along = 0;
        break;
    case 3:
        result.point[0] = name & 1 ? hi[0] : lo[0];
        along = 1;
        break;
    default:
        return false;
    }
    std::copy(result.point, result.point + 3, result.start);
    std::copy(result.point, result.point + 3, result.end);
    // Start and end differ only on the drag axis, where they span the whole box; point lies
    // between them at the cursor's own coordinate, as long as the cursor is inside the box.
    result.start[along] = lo[along];
    result.end[along] = hi[along];
    result.axis = along;
    line = result;
    return true;
}
