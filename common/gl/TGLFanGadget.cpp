// TGLFanGadget: the fan symbol's lists and their placement on a face.
#include "common/gl/TGLFanGadget.h"

#include "common/gl/GLPrimitives.h"
#include "foundation/TBox3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr float kD = 0.7071f;

void Blade(const TGLFanSymbolParams& p, bool outline)
{
    const double c = p.hubRadius * std::cos(kPi / std::max(p.hubSides, 3));
    const double corners[4][2] = {{p.bladeRootHalfWidth, c},
                                  {p.bladeTipHalfWidth, p.bladeTipRadius},
                                  {-p.bladeTipHalfWidth, p.bladeTipRadius},
                                  {-p.bladeRootHalfWidth, c}};
    glPushMatrix();
    glRotated(p.bladePitch, 0, 1, 0);
    if (outline)
    {
        glBegin(GL_LINE_LOOP);
        for (const auto& v : corners)
            glVertex3d(v[0], v[1], 0);
        glEnd();
    }
    else
    {
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
        {
            glNormal3f(k < 2 ? kD : -kD, 0, kD);
            glVertex3d(corners[k][0], corners[k][1], 0);
        }
        for (int k = 3; k >= 0; --k)
        {
            glNormal3f(k >= 2 ? -kD : kD, 0, -kD);
            glVertex3d(corners[k][0], corners[k][1], 0);
        }
        glEnd();
    }
    glPopMatrix();
}

void PolygonLoop(int sides, double radius)
{
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < sides; ++k)
        glVertex3d(radius * std::cos(2 * kPi * k / sides), radius * std::sin(2 * kPi * k / sides),
                   0);
    glEnd();
}

void Hub(const TGLFanSymbolParams& p)
{
    const int n = std::max(p.hubSides, 3);
    const double r = p.hubRadius, h = p.hubThickness / 2;
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= n; ++k)
    {
        const double a = 2 * kPi * (k % n) / n;
        glNormal3d(std::cos(a), std::sin(a), 0);
        glVertex3d(r * std::cos(a), r * std::sin(a), h);
        glVertex3d(r * std::cos(a), r * std::sin(a), -h);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3d(0, 0, h);
    for (int k = 0; k <= n; ++k)
        glVertex3d(r * std::cos(2 * kPi * k / n), r * std::sin(2 * kPi * k / n), h);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    glVertex3d(0, 0, -h);
    for (int k = n; k >= 0; --k)
        glVertex3d(r * std::cos(2 * kPi * k / n), r * std::sin(2 * kPi * k / n), -h);
    glEnd();
}

void Ring(const TGLFanSymbolParams& p)
{
    const int n = std::max(p.ringSides, 3);
    const double r = p.ringRadius, h = p.ringHeight / 2;
    // Seen from inside: inward normals, the hub's winding reversed.
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= n; ++k)
    {
        const double a = 2 * kPi * (k % n) / n;
        glNormal3d(-std::cos(a), -std::sin(a), 0);
        glVertex3d(r * std::cos(a), r * std::sin(a), -h);
        glVertex3d(r * std::cos(a), r * std::sin(a), h);
    }
    glEnd();
}

void Frame(const TGLFanSymbolParams& p)
{
    const int steps = std::max(p.frameSegments / 4, 1);
    for (const int side : {1, -1})
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            const double turn = quarter * kPi / 2;
            const double ct = std::cos(turn), st = std::sin(turn);
            glNormal3d(0, 0, side);
            glBegin(GL_QUAD_STRIP);
            for (int j = 0; j <= steps; ++j)
            {
                const double a = -kPi / 4 + (kPi / 2) * j / steps;
                const double circle[2] = {p.ringRadius * std::cos(a), p.ringRadius * std::sin(a)};
                const double square[2] = {p.frameHalfSide,
                                          p.frameHalfSide * (-1 + 2.0 * j / steps)};
                const double* first = side > 0 ? circle : square;
                const double* second = side > 0 ? square : circle;
                for (const double* v : {first, second})
                    glVertex3d(v[0] * ct - v[1] * st, v[0] * st + v[1] * ct, 0);
            }
            glEnd();
        }
}

void Symbol(const TGLFanSymbolParams& p, GLuint first, GLuint blade, GLuint hub, GLuint ring,
            GLuint frame)
{
    if (p.bladesPresent && p.bladeCount > 0)
    {
        glPushMatrix();
        for (int i = 0; i < p.bladeCount; ++i)
        {
            glRotated(360.0 / p.bladeCount, 0, 0, 1);
            glCallList(first + blade);
        }
        glPopMatrix();
    }
    glCallList(first + hub);
    glCallList(first + ring);
    glCallList(first + frame);
}
} // namespace

const TGLFanSymbolParams& GetBuiltInFanSymbol()
{
    static const TGLFanSymbolParams s_params = {
        1,    0.4f, 0.01f, 10,   1, 0.35f, 0.9f, 0.1f, 0.2f, 25.0f, 10,
        1,    1.0f, 0.1f,  16,   1, 1.0f,  0.1f, 16,   0.4f, 0.3f,  0.15f,
    };
    return s_params;
}

TGLFanGadget::~TGLFanGadget()
{
    m_lists.Free();
}

void TGLFanGadget::OnGLCreate()
{
    if (!params || (!m_lists.IsAllocatedHere() && !m_lists.Allocate(12)))
        return;
    const TGLFanSymbolParams& p = *params;
    const GLuint first = static_cast<GLuint>(m_lists.first);

    glNewList(first + 1, GL_COMPILE);
    if (p.bladesPresent)
        Blade(p, false);
    glEndList();
    glNewList(first + 6, GL_COMPILE);
    if (p.bladesPresent)
        Blade(p, true);
    glEndList();

    glNewList(first + 2, GL_COMPILE);
    if (p.hubPresent)
        Hub(p);
    glEndList();
    glNewList(first + 7, GL_COMPILE);
    if (p.hubPresent)
        PolygonLoop(std::max(p.hubSides, 3), p.hubRadius);
    glEndList();

    glNewList(first + 3, GL_COMPILE);
    if (p.ringPresent)
        Ring(p);
    glEndList();
    glNewList(first + 8, GL_COMPILE);
    if (p.ringPresent)
        PolygonLoop(std::max(p.ringSides, 3), p.ringRadius);
    glEndList();

    glNewList(first + 4, GL_COMPILE);
    if (p.framePresent)
        Frame(p);
    glEndList();
    // The outline symbol shows no frame: its list stays empty.
    glNewList(first + 9, GL_COMPILE);
    glEndList();

    glNewList(first + 0, GL_COMPILE);
    Symbol(p, first, 1, 2, 3, 4);
    glEndList();
    glNewList(first + 5, GL_COMPILE);
    Symbol(p, first, 6, 7, 8, 9);
    glEndList();

    glNewList(first + 10, GL_COMPILE);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, p.axisArrowLength);
    glEnd();
    GLDrawArrowHead(0.04, 0.2, p.axisArrowLength);
    glEndList();

    glNewList(first + 11, GL_COMPILE);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= 16; ++k)
    {
        const double a = 3 * kPi / 4 + k * 3 * kPi / 32;
        glVertex3d(p.swirlArcRadius * std::cos(a), p.swirlArcRadius * std::sin(a), 0);
    }
    glEnd();
    glPushMatrix();
    glRotated(45, 0, 0, 1);
    glBegin(GL_LINE_STRIP);
    glVertex3d(0.27, 0, 0);
    glVertex3d(0.3, 0.075, 0);
    glVertex3d(0.33, 0, 0);
    glVertex3d(0.27, 0, 0);
    glEnd();
    glPopMatrix();
    glEndList();
}

void TGLFanGadget::OnGLDestroy()
{
    m_lists.Free();
}

void TGLFanGadget::Draw(const TBox3D& face, const double flow[3], int swirl, bool solid,
                        bool failed) const
{
    if (!params || !m_lists.IsAllocatedHere())
        return;
    const GLuint first = static_cast<GLuint>(m_lists.first);
    const double x0 = face.min.x, y0 = face.min.y, x1 = face.max.x, y1 = face.max.y;
    const double z0 = face.min.z;
    const double hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double m = std::min(hx, hy), t = m / 2;

    if (solid)
    {
        if (hx < hy)
        {
            GLDrawTwoSidedRect(x0, y0, x1, cy - m, z0);
            GLDrawTwoSidedRect(x0, cy + m, x1, y1, z0);
        }
        else
        {
            GLDrawTwoSidedRect(x0, y0, cx - m, y1, z0);
            GLDrawTwoSidedRect(cx + m, y0, x1, y1, z0);
        }
    }

    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_TRANSFORM_BIT | GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    glTranslated(cx, cy, z0);
    glScaled(m, m, t);
    glCallList(first + (solid ? 0 : 5));
    glPopMatrix();
    glPopAttrib();

    const bool flows = flow[0] != 0 || flow[1] != 0 || flow[2] != 0;
    if (!flows || failed)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT |
                 GL_ENABLE_BIT | GL_HINT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(1.2f);
    glColor3ub(0, 0, 0);
    if (swirl != 0)
    {
        glPushMatrix();
        glTranslated(cx, cy, z0);
        glScaled(m, m, t);
        glTranslated(0, 0, flow[2] > 0 ? params->swirlArcOffset : -params->swirlArcOffset);
        if (swirl < 0)
            glRotated(180, 0, 1, 0);
        glCallList(first + 11);
        glPopMatrix();
    }
    glPushMatrix();
    glTranslated(cx, cy, flow[2] != 0 ? z0 : z0 + params->swirlArcOffset * t);
    double rotation[16];
    GLAxisRotationMatrix(2, flow, rotation);
    glMultMatrixd(rotation);
    glScaled(m, m, t);
    glCallList(first + 10);
    glPopMatrix();
    glPopAttrib();
}
