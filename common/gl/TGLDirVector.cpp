// TGLDirVector: the direction arrow and its label.
#include "common/gl/TGLDirVector.h"

#include "common/gl/GLGadgetText.h"
#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Compiles a cube, a cross with an arrow, and a letter into three display lists, and replays them
// turned onto a stored direction. OnGLCreate reads the font and label, so a change to either shows
// only after it runs again. SetDirection stores just the unit vector and tilt, which Draw applies
// as a rotation without rebuilding the lists. Draw does nothing unless the lists belong to the
// current context.
void ColorUb(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

TGLDirVector::~TGLDirVector()
{
    m_lists.Free();
}

void TGLDirVector::OnGLCreate()
{
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(3))
        return;
    const GLuint first = static_cast<GLuint>(m_lists.first);
    glNewList(first, GL_COMPILE);
    GLDrawPaintedBox(-0.1, -0.1, -0.1, 0.1, 0.1, 0.1, nullptr);
    glEndList();

    glNewList(first + 1, GL_COMPILE);
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glVertex3d(-0.25, -0.25, 0);
    glVertex3d(0.25, 0.25, 0);
    glVertex3d(-0.25, 0.25, 0);
    glVertex3d(0.25, -0.25, 0);
    glEnd();
    glLineWidth(1.5f);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, 1);
    glEnd();
    glBegin(GL_TRIANGLES);
    // Two crossed triangles, each given in both windings so that one copy faces front from either
    // side.
    const double head[4][2][3] = {{{0.1, 0, 0.8}, {-0.1, 0, 0.8}},
                                  {{-0.1, 0, 0.8}, {0.1, 0, 0.8}},
                                  {{0, -0.1, 0.8}, {0, 0.1, 0.8}},
                                  {{0, 0.1, 0.8}, {0, -0.1, 0.8}}};
    for (const auto& pair : head)
    {
        glVertex3d(0, 0, 1);
        glVertex3dv(pair[0]);
        glVertex3dv(pair[1]);
    }
    glEnd();
    glPopAttrib();
    glEndList();

    GLBuildLetterList(font, label, first + 2, labelCentre);
}

void TGLDirVector::OnGLDestroy()
{
    m_lists.Free();
}

double TGLDirVector::SetDirection(double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length < 1e-15)
    {
        m_direction[0] = m_direction[1] = 0;
        m_direction[2] = 1;
        m_angle = 0;
        return 0;
    }
    m_direction[0] = x / length;
    m_direction[1] = y / length;
    m_direction[2] = z / length;
    // Rounding can push the quotient just past 1, where acos gives NaN. For (0, 3, 4) it is 4 / 5
    // = 0.8, a tilt of about 36.87 degrees.
    m_angle = std::acos(std::clamp(z / length, -1.0, 1.0)) * 180 / std::numbers::pi;
    return m_angle;
}

void TGLDirVector::Draw() const
{
    if (!m_lists.IsAllocatedHere())
        return;
    const GLuint first = static_cast<GLuint>(m_lists.first);
    GLdouble m[16];
    // Read before the rotation below, because the label position is worked out from the unturned
    // view.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT);
    // Turned about (-y, x, 0); straight down that axis vanishes, and any axis across z
    // turns +z onto -z.
    double ax = -m_direction[1], ay = m_direction[0];
    if (ax == 0 && ay == 0)
        ax = 1;
    // Direction (1, 0, 0) gives the axis (0, 1, 0) and 90 degrees, which takes +z onto +x.
    glRotated(m_angle, ax, ay, 0);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    ColorUb(cubeColor);
    glCallList(first);
    ColorUb(arrowColor);
    glCallList(first + 1);

    glDisable(GL_LIGHTING);
    double at[3];
    // The arrow tip in eye coordinates; the matrix is stored by columns, with the translation in
    // m[12] to m[14].
    for (int r = 0; r < 3; ++r)
        at[r] = m[r] * m_direction[0] + m[4 + r] * m_direction[1] + m[8 + r] * m_direction[2] +
                m[12 + r];
    // Dropping the view's rotation keeps the letter upright and facing the viewer.
    glLoadIdentity();
    glTranslated(at[0] + 0.25, at[1] + 0.25, at[2]);
    glScaled(0.5, 0.5, 1);
    glTranslated(-labelCentre[0], -labelCentre[1], 0);
    ColorUb(labelColor);
    glCallList(first + 2);
    glPopAttrib();
    glPopMatrix();
}
