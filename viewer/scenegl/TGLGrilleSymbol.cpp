// TGLGrilleSymbol: slat lists, the louvre frame and the perforated plate.
#include "viewer/scenegl/TGLGrilleSymbol.h"

#include "viewer/scenegl/SceneGLDraw.h"

#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

// Draws a grille into a box, either as a plate with dark squares for holes or as a frame filled
// with tilted slats. Place does the layout for both forms and calls back for each slat; Draw
// answers with a compiled list, DrawImmediate with the geometry from DrawList. Build has to run in
// the current context before Draw can show slats, while the plate and the frame need no lists.
TGLGrilleSymbol::~TGLGrilleSymbol()
{
    m_lists.Free();
}

void TGLGrilleSymbol::DrawList(int index)
{
    const double w = kSlatHalfWidth;
    glPushMatrix();
    glRotated(kSlatTilt, 0, 1, 0);
    if (index == 0)
    {
        // Both faces of the strip, with bevelled normals.
        glBegin(GL_QUADS);
        glNormal3d(-1, 0, 1);
        glVertex3d(-w, 1, 0);
        glVertex3d(-w, -1, 0);
        glNormal3d(1, 0, 1);
        glVertex3d(w, -1, 0);
        glVertex3d(w, 1, 0);
        // The back face takes the corners in the opposite order, so that each face winds
        // counter-clockwise seen from its own side.
        glNormal3d(-1, 0, -1);
        glVertex3d(w, 1, 0);
        glVertex3d(w, -1, 0);
        glNormal3d(1, 0, -1);
        glVertex3d(-w, -1, 0);
        glVertex3d(-w, 1, 0);
        glEnd();
    }
    else
    {
        glBegin(GL_LINE_LOOP);
        glVertex3d(-w, 1, 0);
        glVertex3d(-w, -1, 0);
        glVertex3d(w, -1, 0);
        glVertex3d(w, 1, 0);
        glEnd();
    }
    glPopMatrix();
}

void TGLGrilleSymbol::Build()
{
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(kListCount))
        return;
    for (int i = 0; i < kListCount; ++i)
    {
        glNewList(static_cast<GLuint>(m_lists.first + i), GL_COMPILE);
        DrawList(i);
        glEndList();
    }
}

void TGLGrilleSymbol::FreeLists()
{
    m_lists.Free();
}

template <class Slat>
void TGLGrilleSymbol::Place(const double box[6], bool solid, bool perforated, Slat slat) const
{
    const double x0 = box[0], y0 = box[1], x1 = box[3], y1 = box[4];
    const double dx = x1 - x0, dy = y1 - y0, dz = box[5] - box[2];
    glPushMatrix();
    // From here on z is measured from the box's z0, so the plate and the frame lie around z = 0.
    glTranslated(0, 0, box[2]);
    if (perforated)
    {
        // The plate has a fixed thickness of 0.006 whatever the depth of the box.
        const double lo[3] = {x0, y0, -0.003}, hi[3] = {x1, y1, 0.003};
        if (!solid)
        {
            GLDrawBoxWireframe(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
            // This branch returns early and has to undo the push itself, or the matrix stack would
            // grow with every outlined plate.
            glPopMatrix();
            return;
        }
        GLDrawBoxFacesMasked(63, 63, lo, hi);
        // Seven holes' pitch along the longer side; as many as fit at about that pitch across.
        int columns = 7, rows = 7;
        double px = 0, py = 0;
        // A plate 14 by 6 gets px = 2, rows = int(3 + 0.5) = 3 and py = 2. Holes sit on the inner
        // grid crossings only, so that is 6 columns by 2 rows of them, each half a pitch wide.
        if (dy > dx)
        {
            py = dy / 7;
            columns = static_cast<int>(dx / py + 0.5);
            px = columns > 0 ? dx / columns : 0;
        }
        else
        {
            px = dx / 7;
            // The test on dx avoids a division by a zero pitch when the box has no extent; zero
            // rows then draw no holes.
            rows = dx > 0 ? static_cast<int>(dy / px + 0.5) : 0;
            py = rows > 0 ? dy / rows : 0;
        }
        // Keeps the dark hole colour from reaching whatever is drawn after the grille.
        glPushAttrib(GL_CURRENT_BIT);
        glColor3ub(32, 32, 32);
        for (int i = 1; i < columns; ++i)
            for (int j = 1; j < rows; ++j)
            {
                const double cx = x0 + i * px, cy = y0 + j * py;
                const double ax = cx - px / 4, bx = cx + px / 4, ay = cy - py / 4, by = cy + py / 4;
                glBegin(GL_TRIANGLE_STRIP);
                glNormal3d(0, 0, -1);
                // The holes are squares painted on both sides, not openings. At 0.005 they stand
                // 0.002 clear of the plate's faces at 0.003, so the depth test does not mix the
                // two.
                glVertex3d(ax, ay, -0.005);
                glVertex3d(ax, by, -0.005);
                glVertex3d(bx, ay, -0.005);
                glVertex3d(bx, by, -0.005);
                glEnd();
                glBegin(GL_TRIANGLE_STRIP);
                glNormal3d(0, 0, 1);
                glVertex3d(ax, ay, 0.005);
                glVertex3d(bx, ay, 0.005);
                glVertex3d(ax, by, 0.005);
                glVertex3d(bx, by, 0.005);
                glEnd();
            }
        glPopAttrib();
        glPopMatrix();
        return;
    }

    if (solid)
    {
        // The frame reaches one box depth to either side of z0.
        const double lo[3] = {x0, y0, -dz}, hi[3] = {x1, y1, dz};
        GLDrawBoxFacesMasked(15, 15, lo, hi);
    }
    else
    {
        glBegin(GL_LINE_LOOP);
        glVertex3d(x0, y0, 0);
        glVertex3d(x1, y0, 0);
        glVertex3d(x1, y1, 0);
        glVertex3d(x0, y1, 0);
        glEnd();
    }
    // A slat every three box depths across the longer side; none for a box without depth.
    const int list = solid ? 0 : 1;
    const bool acrossX = dx > dy;
    // A box 12 long and 0.5 deep gets int(12 / 1.5) = 8 slats. One shorter than three depths gets
    // none and shows only its frame.
    const int n = dz > 0 ? static_cast<int>((acrossX ? dx : dy) / (3 * dz)) : 0;
    if (n >= 1)
    {
        if (acrossX)
        {
            glTranslated(x0, (y0 + y1) / 2, 0);
            // In this scaled frame 0.2 is one slat pitch, dx / n, and the 0.1 below is half a
            // pitch. With dx = 12 and n = 8 the scale is 7.5, so the slats are centred at 0.75,
            // 2.25 and so on up to 11.25. In y the unit slat, 2 long, spans the whole of dy.
            glScaled(5 * dx / n, dy / 2, 5 * dz);
            glTranslated(0.1, 0, 0);
            for (int i = 0; i < n; ++i)
            {
                slat(list);
                glTranslated(0.2, 0, 0);
            }
        }
        else
        {
            glTranslated((x0 + x1) / 2, y0, 0);
            glScaled(dx / 2, 5 * dy / n, 5 * dz);
            glTranslated(0, 0.1, 0);
            for (int i = 0; i < n; ++i)
            {
                // The quarter turn lays the slat's long axis along x. It is undone before the next
                // step, which must still move along y.
                glPushMatrix();
                glRotated(90, 0, 0, 1);
                slat(list);
                glPopMatrix();
                glTranslated(0, 0.2, 0);
            }
        }
    }
    glPopMatrix();
}

void TGLGrilleSymbol::Draw(const double box[6], bool solid, bool perforated) const
{
    Place(box, solid, perforated,
          [this](int list)
          {
              // Without lists in this context the slats are left out, but Place has drawn the
              // frame or plate all the same.
              if (m_lists.IsAllocatedHere())
                  glCallList(static_cast<GLuint>(m_lists.first + list));
          });
}

void TGLGrilleSymbol::DrawImmediate(const double box[6], bool solid, bool perforated) const
{
    Place(box, solid, perforated, [](int list) { DrawList(list); });
}

TGLGrilleSymbol& GetGrilleSymbol()
{
    static TGLGrilleSymbol s_symbol;
    return s_symbol;
}
