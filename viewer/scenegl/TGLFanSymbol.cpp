// TGLFanSymbol: the fan symbol's lists and their placement in a box.
#include "viewer/scenegl/TGLFanSymbol.h"

#include "common/gl/FanSymbolParts.h"
#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLFanGadget.h"

#include <GL/gl.h>

#include <algorithm>

// Draws a fan from ten display lists and fits it into a component's box. DrawList emits the
// geometry of one list, Build compiles all ten, and Draw and DrawImmediate share Place, which
// fills the side strips, sets the transform and leaves the drawing of the fan itself to a
// callback. Draw shows the fan only after Build has made the lists in the current context; without
// them just the strips appear. The parameters are held by reference, so they must outlive the
// symbol.
TGLFanSymbol::TGLFanSymbol(const TGLFanSymbolParams& params) : m_params(params)
{
}

TGLFanSymbol::~TGLFanSymbol()
{
    m_lists.Free();
}

void TGLFanSymbol::DrawList(int index) const
{
    const TGLFanSymbolParams& p = m_params;
    // The composites call the parts: as lists when compiled, directly otherwise.
    auto part = [this](int i)
    {
        // While Build compiles a composite, this glCallList is itself recorded in it, so the
        // composite refers to the part's list and does not copy its geometry.
        if (m_lists.IsAllocatedHere() && glIsList(static_cast<GLuint>(m_lists.first + i)))
            glCallList(static_cast<GLuint>(m_lists.first + i));
        else
            DrawList(i);
    };
    switch (index)
    {
    case 0:
    case 5:
    {
        // The outline lists sit five above the solid ones: composite 5 finds its blade at 6 and
        // its hub, shroud and housing at 7, 8 and 9.
        const int offset = index;
        if (p.bladesPresent && p.bladeCount > 0)
        {
            glPushMatrix();
            for (int i = 0; i < p.bladeCount; ++i)
            {
                // The rotations add up inside the push: five blades land at 72, 144, 216, 288 and
                // 360 degrees.
                glRotated(360.0 / p.bladeCount, 0, 0, 1);
                part(offset + 1);
            }
            glPopMatrix();
        }
        for (int i = 2; i <= 4; ++i)
            part(offset + i);
        break;
    }
    case 1:
    case 6:
        if (p.bladesPresent)
            GLDrawFanBlade(p, index == 6);
        break;
    case 2:
        if (p.hubPresent)
            GLDrawFanHub(p);
        break;
    case 7:
        if (p.hubPresent)
            GLDrawPolygonLoop(std::max(p.hubSides, 3), p.hubRadius);
        break;
    case 3:
        if (p.ringPresent)
            GLDrawFanShroud(p);
        break;
    case 8:
        if (p.ringPresent)
            GLDrawPolygonLoop(std::max(p.ringSides, 3), p.ringRadius);
        break;
    case 4:
        if (p.framePresent)
            GLDrawFanHousing(p);
        break;
    default:
        break; // 9: the outline fan shows no housing
    }
}

void TGLFanSymbol::Build()
{
    // A range already held in this context is compiled again in place, as glNewList replaces what
    // a name held.
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(kListCount))
        return;
    // The parts first, so that the composites call them.
    for (const int i : {1, 2, 3, 4, 6, 7, 8, 9, 0, 5})
    {
        glNewList(static_cast<GLuint>(m_lists.first + i), GL_COMPILE);
        DrawList(i);
        glEndList();
    }
}

void TGLFanSymbol::FreeLists()
{
    m_lists.Free();
}

template <class Symbol>
void TGLFanSymbol::Place(const double box[6], bool solid, Symbol symbol) const
{
    const double x0 = box[0], y0 = box[1], z0 = box[2], x1 = box[3], y1 = box[4], z1 = box[5];
    const double hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // In a box 4 wide and 2 high, hx is 2 and hy is 1: the fan gets radius 1 and a strip hx - hy =
    // 1 wide remains on the left and on the right.
    const double r = std::min(hx, hy);
    if (solid)
    {
        if (hy > hx)
        {
            GLDrawRectZ(x0, y0, x1, y0 + (hy - hx), z0);
            GLDrawRectZ(x0, y1 - (hy - hx), x1, y1, z0);
        }
        else if (hx > hy)
        {
            GLDrawRectZ(x0, y0, x0 + (hx - hy), y1, z0);
            GLDrawRectZ(x1 - (hx - hy), y0, x1, y1, z0);
        }
    }
    glPushMatrix();
    glTranslated((x0 + x1) / 2, (y0 + y1) / 2, z0);
    glScaled(r, r, z1 - z0);
    symbol(solid ? 0 : 5);
    glPopMatrix();
}

void TGLFanSymbol::Draw(const double box[6], bool solid) const
{
    Place(box, solid,
          [this](int list)
          {
              if (m_lists.IsAllocatedHere())
                  glCallList(static_cast<GLuint>(m_lists.first + list));
          });
}

void TGLFanSymbol::DrawImmediate(const double box[6], bool solid) const
{
    Place(box, solid,
          [this](int list)
          {
              // Not through the lists, even where they exist.
              TGLFanSymbol unlisted(m_params);
              // This temporary never runs Build and so holds no range, which makes the composites
              // draw their parts directly.
              unlisted.DrawList(list);
          });
}

TGLFanSymbol& GetFanSymbol()
{
    static TGLFanSymbol s_symbol(GetBuiltInFanSymbol());
    return s_symbol;
}
