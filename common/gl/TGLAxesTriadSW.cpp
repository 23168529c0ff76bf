// TGLAxesTriadSW: arrows and letters of the axes triad.
#include "common/gl/TGLAxesTriadSW.h"

#include "common/gl/GLGadgetText.h"
#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

namespace
{
// Compiles the triad into five consecutive display lists, the first holding all three arrows and
// the next three one letter each, and replays them on each draw. Until the lists have been built
// in the context, drawing does nothing. The arrows follow the caller's modelview matrix; the
// letters take only their position from it, so they stay upright and facing the viewer however the
// triad is turned.
void ColorUb(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}

/// The image of point p under the column-major matrix m.
void Transform(const GLdouble m[16], const double p[3], double out[3])
{
    // Only the upper three rows are applied, with p taken as having w = 1, so m must be affine.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}
} // namespace

TGLAxesTriadSW::~TGLAxesTriadSW()
{
    m_lists.Free();
}

void TGLAxesTriadSW::OnGLCreate()
{
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(5))
        return;
    const GLuint first = static_cast<GLuint>(m_lists.first);
    glNewList(first, GL_COMPILE);
    for (int axis = 0; axis < 3; ++axis)
    {
        ColorUb(axisColor[axis]);
        TBox3D shaft(TPoint3D{-0.099, -0.099, -0.099}, TPoint3D{0.099, 0.099, 0.099});
        // For axis 0 the shaft spans x 0 to 0.7425, and the cone continues from there to its apex
        // at 0.99.
        shaft.min[axis] = 0;
        shaft.max[axis] = 0.7425;
        GLDrawAxisCylinder(shaft, axis, false);
        TBox3D head(TPoint3D{-0.198, -0.198, -0.198}, TPoint3D{0.198, 0.198, 0.198});
        head.min[axis] = 0.7425;
        head.max[axis] = 0.99;
        GLDrawAxisCylinder(head, axis, true);
    }
    glEndList();
    for (int axis = 0; axis < 3; ++axis)
        GLBuildLetterList(font, letters[axis], first + 1 + axis, letterCentre[axis]);
}

void TGLAxesTriadSW::OnGLDestroy()
{
    m_lists.Free();
}

void TGLAxesTriadSW::Draw() const
{
    if (!m_lists.IsAllocatedHere())
        return;
    const GLuint first = static_cast<GLuint>(m_lists.first);
    GLdouble m[16];
    // Read before the letter loop loads the identity, since the anchors need the caller's matrix.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);

    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    const GLfloat diffuse[] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat specular[] = {0.6f, 0.6f, 0.6f, 0};
    // With w = 0 this is a direction, which GL transforms by the current modelview matrix, so the
    // light turns with the triad.
    const GLfloat position[] = {0.495f, 0.495f, 0.495f, 0};
    const GLfloat materialSpecular[] = {0.25f, 0.25f, 0.25f, 0};
    glLightfv(GL_LIGHT4, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT4, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT4, GL_POSITION, position);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    // The arrows' colours are compiled in as colours: let them be the lit material.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT4);
    glCallList(first);
    glPopAttrib();

    const double anchors[3][3] = {{1.188, 0, 0}, {0, 1.188, 0}, {-0.2, -0.2, 1.188}};
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    for (int axis = 0; axis < 3; ++axis)
    {
        double at[3];
        Transform(m, anchors[axis], at);
        glPushMatrix();
        glLoadIdentity();
        glTranslated(at[0], at[1], at[2]);
        glScaled(0.5, 0.5, 1);
        // Applied to the glyph first: its centre moves to the origin, so the halving leaves it
        // there and it lands exactly on the anchor.
        glTranslated(-letterCentre[axis][0], -letterCentre[axis][1], 0);
        ColorUb(axisColor[axis]);
        glCallList(first + 1 + axis);
        glPopMatrix();
    }
    glPopAttrib();
}
