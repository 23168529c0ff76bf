// TGLAxesTriad: the triad's lists and its drawing.
#include "viewer/scenegl/TGLAxesTriad.h"

#include "common/gl/GLPrimitives.h"

#include "platform/gl/CGLOutlineFont.h"

#include <GL/gl.h>

namespace
{
void Colour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}

/// The tip distance of the arrows: where the letters go.
double TipDistance(int solidStyle)
{
    return solidStyle ? 0.816 : 0.68;
}

/// A point of the axis frame: `along` on the axis, `a` and `b` on the next two axes.
void AxisPoint(int axis, double along, double a, double b)
{
    double p[3];
    p[axis] = along;
    p[(axis + 1) % 3] = a;
    p[(axis + 2) % 3] = b;
    glVertex3dv(p);
}
} // namespace

TGLAxesTriad::TGLAxesTriad(int solidStyle) : m_solidStyle(solidStyle)
{
}

TGLAxesTriad::~TGLAxesTriad()
{
    m_lists.Free();
}

void TGLAxesTriad::Configure(COLORREF line, COLORREF cube, COLORREF letter,
                             const TGLFontSpec* letterFont)
{
    lineColor = line;
    cubeColor = cube;
    letterColor = letter;
    m_font = letterFont;
    Build();
}

void TGLAxesTriad::CompileArrows(unsigned first) const
{
    glNewList(first, GL_COMPILE);
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT);
    if (m_solidStyle)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            Colour(axisColor[axis]);
            double lo[3] = {-0.068, -0.068, -0.068}, hi[3] = {0.068, 0.068, 0.068};
            lo[axis] = 0;
            hi[axis] = 0.51;
            GLDrawAxisSolid(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], axis, 0);
            double headLo[3] = {-0.136, -0.136, -0.136}, headHi[3] = {0.136, 0.136, 0.136};
            headLo[axis] = 0.51;
            headHi[axis] = 0.68;
            GLDrawAxisSolid(headLo[0], headLo[1], headLo[2], headHi[0], headHi[1], headHi[2], axis,
                            1);
        }
    }
    else
    {
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        for (int axis = 0; axis < 3; ++axis)
        {
            AxisPoint(axis, 0, 0, 0);
            AxisPoint(axis, 0.68, 0, 0);
        }
        glEnd();
        // Two crossed fins a head, each in both windings so that it shows from either side.
        glBegin(GL_TRIANGLES);
        for (int axis = 0; axis < 3; ++axis)
            for (int plane = 0; plane < 2; ++plane)
            {
                const double a = plane == 0 ? 0.1 : 0, b = plane == 0 ? 0 : 0.1;
                AxisPoint(axis, 0.68, 0, 0);
                AxisPoint(axis, 0.48, -a, -b);
                AxisPoint(axis, 0.48, a, b);
                AxisPoint(axis, 0.68, 0, 0);
                AxisPoint(axis, 0.48, a, b);
                AxisPoint(axis, 0.48, -a, -b);
            }
        glEnd();
    }
    glPopAttrib();
    glEndList();
}

void TGLAxesTriad::Build()
{
    // Names of another context are not this one's: a new context gets its own.
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(5))
        return;
    const auto first = static_cast<GLuint>(m_lists.first);
    CompileArrows(first);
    glNewList(first + 1, GL_COMPILE);
    if (!m_solidStyle)
        GLDrawPaintedBox(0, 0, 0, 0.34, 0.34, 0.34, nullptr);
    glEndList();

    const char32_t letters[3] = {U'X', U'Y', U'Z'};
    TGLGlyphMetrics metrics[3];
    CGLOutlineFont outline;
    bool built = false;
    if (m_font && outline.Load(*m_font))
    {
        built = true;
        for (int axis = 0; axis < 3 && built; ++axis)
            built = outline.BuildLists(std::span(&letters[axis], 1), first + 2 + axis, 0.0f,
                                       std::span(&metrics[axis], 1));
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        if (built)
        {
            const TGLGlyphMetrics& m = metrics[axis];
            m_letterRef[axis][0] = (m.blackBoxX + m.originX) / 2;
            m_letterRef[axis][1] = (2 * m.originY - m.blackBoxY) / 2;
            continue;
        }
        m_letterRef[axis][0] = m_letterRef[axis][1] = 0;
        glNewList(first + 2 + axis, GL_COMPILE);
        glEndList();
    }
}

void TGLAxesTriad::FreeLists()
{
    m_lists.Free();
}

void TGLAxesTriad::Draw(int /*quality*/, const double rotation[16]) const
{
    if (!m_lists.IsAllocatedHere())
        return;
    const auto first = static_cast<GLuint>(m_lists.first);
    // Row-major for our point transform; GL takes the same map as its transpose.
    double columnMajor[16];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            columnMajor[4 * k + r] = rotation[4 * r + k];
    glPushMatrix();
    glMultMatrixd(columnMajor);
    Colour(cubeColor);
    glCallList(first + 1);
    Colour(lineColor);
    glCallList(first);
    glPopMatrix();

    const double c = TipDistance(m_solidStyle);
    // Line arrows leave their letters beside the finned heads.
    const double shift[3][2] = {{-0.2, 0.2}, {0.2, -0.2}, {0.2, 0.2}};
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    Colour(letterColor);
    for (int axis = 0; axis < 3; ++axis)
    {
        // The tip as the rotation shows it, divided by w when that is not 1.
        double at[4];
        for (int r = 0; r < 4; ++r)
            at[r] = rotation[4 * r + axis] * c + rotation[4 * r + 3];
        if (at[3] != 1 && at[3] != 0)
            for (int r = 0; r < 3; ++r)
                at[r] /= at[3];
        glPushMatrix();
        glTranslated(at[0] + (m_solidStyle ? 0 : shift[axis][0]),
                     at[1] + (m_solidStyle ? 0 : shift[axis][1]), at[2]);
        glScaled(0.4, 0.4, 1);
        glTranslated(-m_letterRef[axis][0], -m_letterRef[axis][1], 0);
        if (m_solidStyle)
            Colour(axisColor[axis]);
        glCallList(first + 2 + axis);
        glPopMatrix();
    }
    glPopAttrib();
}
