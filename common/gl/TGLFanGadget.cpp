// TGLFanGadget: the fan symbol's lists and their placement on a face.
#include "common/gl/TGLFanGadget.h"

#include "common/gl/FanSymbolParts.h"
#include "common/gl/GLPrimitives.h"
#include "foundation/TBox3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Compiles a fan symbol of unit size into twelve display lists and fits it to a rectangular face.
// List 0 is the solid symbol, calling its parts in 1 to 4; list 5 is the outline symbol, calling 6
// to 9; list 10 is the flow arrow and 11 the swirl arc. OnGLCreate bakes the parameters into the
// lists, so changed shapes need it to run again, while Draw reads swirlArcOffset directly. Draw
// needs lists made in the current context.
constexpr double kPi = std::numbers::pi;

void Symbol(const TGLFanSymbolParams& p, GLuint first, GLuint blade, GLuint hub, GLuint ring,
            GLuint frame)
{
    if (p.bladesPresent && p.bladeCount > 0)
    {
        glPushMatrix();
        for (int i = 0; i < p.bladeCount; ++i)
        {
            // The turns add up: with 10 blades each step adds 36 degrees, so the first blade
            // stands at 36 and the last at 360.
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
    // Static, because gadgets keep a pointer to it as their default parameters.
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

    // Each part list is compiled even when its part is absent. It is then empty, which clears any
    // earlier content and lets Symbol call the hub, ring and frame without testing for them.
    glNewList(first + 1, GL_COMPILE);
    if (p.bladesPresent)
        GLDrawFanBlade(p, false);
    glEndList();
    glNewList(first + 6, GL_COMPILE);
    if (p.bladesPresent)
        GLDrawFanBlade(p, true);
    glEndList();

    glNewList(first + 2, GL_COMPILE);
    if (p.hubPresent)
        GLDrawFanHub(p);
    glEndList();
    glNewList(first + 7, GL_COMPILE);
    if (p.hubPresent)
        GLDrawPolygonLoop(std::max(p.hubSides, 3), p.hubRadius);
    glEndList();

    glNewList(first + 3, GL_COMPILE);
    if (p.ringPresent)
        GLDrawFanShroud(p);
    glEndList();
    glNewList(first + 8, GL_COMPILE);
    if (p.ringPresent)
        GLDrawPolygonLoop(std::max(p.ringSides, 3), p.ringRadius);
    glEndList();

    glNewList(first + 4, GL_COMPILE);
    if (p.framePresent)
        GLDrawFanHousing(p);
    glEndList();
    // The outline symbol shows no frame: its list stays empty.
    glNewList(first + 9, GL_COMPILE);
    glEndList();

    glNewList(first + 0, GL_COMPILE);
    // A glCallList met while compiling is stored as a call, not expanded, so the part lists must
    // live as long as this one.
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
        // Starts at 135 degrees and adds 16.875 per step, 270 in all, ending at 405 (that is, 45)
        // and leaving a quarter open around +y.
        const double a = 3 * kPi / 4 + k * 3 * kPi / 32;
        glVertex3d(p.swirlArcRadius * std::cos(a), p.swirlArcRadius * std::sin(a), 0);
    }
    glEnd();
    glPushMatrix();
    // The head is drawn at angle 0 pointing along +y, then turned to 45 degrees, where the arc
    // ends. Its radii 0.27 to 0.33 centre on the built-in arc radius of 0.3.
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
    // The shorter half side sets the scale so the symbol stays inside the face; depth gets half of
    // it. A 4 x 2 face gives m = 1 and t = 0.5.
    const double m = std::min(hx, hy), t = m / 2;

    if (solid)
    {
        // Fills the two strips beside the symbol's square. On a 4 x 2 face starting at x = 0 they
        // span x from 0 to 1 and from 3 to 4; on a square face they have no width.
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
    // The unequal scaling below changes the length of normals, and lighting needs them at unit
    // length.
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
        // Comes after the scaling, so the offset is in symbol units: 0.15 with t = 0.5 moves the
        // arc 0.075. Flow lying in the face takes the negative side.
        glTranslated(0, 0, flow[2] > 0 ? params->swirlArcOffset : -params->swirlArcOffset);
        // A half turn about y reverses the arc's sense as seen from +z.
        if (swirl < 0)
            glRotated(180, 0, 1, 0);
        glCallList(first + 11);
        glPopMatrix();
    }
    glPushMatrix();
    // An arrow lying in the plane of the face is lifted off it. The offset is multiplied by t here
    // because the scaling follows later.
    glTranslated(cx, cy, flow[2] != 0 ? z0 : z0 + params->swirlArcOffset * t);
    double rotation[16];
    GLAxisRotationMatrix(2, flow, rotation);
    glMultMatrixd(rotation);
    // Acts on the vertices before the rotation does, so the arrow's length is axisArrowLength x t
    // whatever the flow's direction.
    glScaled(m, m, t);
    glCallList(first + 10);
    glPopMatrix();
    glPopAttrib();
}
