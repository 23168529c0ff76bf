// TRibbonPartsRenderer: the ribbon's triangle strips and arrowhead triangles.
#include "viewer/views/scene3d/TRibbonPartsRenderer.h"

#include <GL/gl.h>

// Draws ribbons in immediate-mode OpenGL as one triangle strip per part, with an optional flat
// arrowhead at a part's end. Begin sets the state and prepares the cross-section once; each part
// is then StartPart, any number of AddPoint calls and EndPart, and End restores the state. Begin
// and End must pair up, or the attribute stack goes out of balance.
void TRibbonPartsRenderer::Begin(const CSceneStreamtrace& line)
{
    BeginWith(line.GetPartsLook());
}

void TRibbonPartsRenderer::BeginWith(const CSceneStreamtrace::TPartsLook& look)
{
    // The current colour is saved with the lighting: restoring the material that follows the
    // colour but not the colour would leave the next equal colour without effect.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT |
                 GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Both sides of the ribbon can face the viewer, so neither is culled and both are lit.
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    m_fixedColour = look.fixedColour;
    m_alpha = look.alpha;
    if (m_fixedColour)
        glColor4ub(look.solid[0], look.solid[1], look.solid[2], m_alpha);
    const double half = 0.5 * look.ribbonWidth;
    const double a[3] = {half, 0, 0};
    const double b[3] = {-half, 0, 0};
    const double n[3] = {0, 1, 0};
    // The base turn is applied once here, leaving a single turn by the point's own matrix in Emit.
    // A width of 0.4 puts the edges at x = 0.2 and -0.2 before it.
    CSceneStreamtrace::Turn(look.base, a, m_a);
    CSceneStreamtrace::Turn(look.base, b, m_b);
    CSceneStreamtrace::Turn(look.base, n, m_n);
    m_arrowhead = look.arrowheads;
    if (m_arrowhead)
    {
        const double s = 0.5 * look.arrowheadSize;
        // Two corners across the ribbon and a tip along z: size 1 gives x = 0.5, x = -0.5 and z =
        // 0.5.
        const double head[3][3] = {{s, 0, 0}, {-s, 0, 0}, {0, 0, s}};
        for (int k = 0; k < 3; ++k)
            CSceneStreamtrace::Turn(look.base, head[k], m_head[k]);
        m_fixedArrowheadColour = look.fixedArrowheadColour;
        for (int c = 0; c < 3; ++c)
            m_arrowheadColour[c] = look.arrowheadColour[c];
    }
}

// Adds one cross-section of two vertices, so each further point extends the strip by two
// triangles. Colour and normal go first because OpenGL takes their current values at each vertex.
void TRibbonPartsRenderer::Emit(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3])
{
    if (!m_fixedColour)
        glColor4ub(rgb[0], rgb[1], rgb[2], m_alpha);
    double v[3];
    CSceneStreamtrace::Turn(f, m_n, v);
    glNormal3dv(v);
    CSceneStreamtrace::Turn(f, m_a, v);
    glVertex3d(p[0] + v[0], p[1] + v[1], p[2] + v[2]);
    CSceneStreamtrace::Turn(f, m_b, v);
    glVertex3d(p[0] + v[0], p[1] + v[1], p[2] + v[2]);
}

void TRibbonPartsRenderer::StartPart(const TMatrix3x3& f, const double p[3],
                                     const unsigned char rgb[3])
{
    // The strip stays open until EndPart, so no state changes such as glEnable or glPushAttrib may
    // come in between.
    glBegin(GL_TRIANGLE_STRIP);
    Emit(f, p, rgb);
}

void TRibbonPartsRenderer::AddPoint(const TMatrix3x3& f, const double p[3],
                                    const unsigned char rgb[3])
{
    Emit(f, p, rgb);
}

void TRibbonPartsRenderer::EndPart(const TMatrix3x3& f, const double p[3],
                                   const unsigned char rgb[3], bool arrowhead)
{
    Emit(f, p, rgb);
    glEnd();
    if (!arrowhead || !m_arrowhead)
        return;
    if (m_fixedArrowheadColour)
    {
        // With a fixed ribbon colour Emit sets none, so without this save the next part would take
        // the arrowhead's colour.
        glPushAttrib(GL_CURRENT_BIT);
        glColor4ub(m_arrowheadColour[0], m_arrowheadColour[1], m_arrowheadColour[2], m_alpha);
    }
    glBegin(GL_TRIANGLES);
    // No normal is set here; the corners use the one from the last Emit.
    for (const double* corner : m_head)
    {
        double v[3];
        CSceneStreamtrace::Turn(f, corner, v);
        glVertex3d(p[0] + v[0], p[1] + v[1], p[2] + v[2]);
    }
    glEnd();
    if (m_fixedArrowheadColour)
        glPopAttrib();
}

void TRibbonPartsRenderer::End()
{
    glPopAttrib();
}
