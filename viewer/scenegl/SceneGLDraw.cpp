// SceneGLDraw: box frames, masked box faces and handle cubes.
#include "viewer/scenegl/SceneGLDraw.h"

#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

namespace
{
// Row 2 × axis + side, side 1 being the maximum; the mask bits and kBoxFaceQuads are indexed by
// the same face number.
const double kFaceNormal[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                  {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};

/// Box corner k (bit 0 the maximum x, bit 1 y, bit 2 z).
void Corner(const double lo[3], const double hi[3], int k, double out[3])
{
    // Corner 5 (binary 101), for example, has the maximum x, the minimum y and the maximum z.
    for (int a = 0; a < 3; ++a)
        out[a] = (k >> a) & 1 ? hi[a] : lo[a];
}
} // namespace

void GLDrawBoxFrame(const double boxMin[3], const double boxMax[3], double w)
{
    const double grownMin[3] = {boxMin[0] - w, boxMin[1] - w, boxMin[2] - w};
    const double grownMax[3] = {boxMax[0] + w, boxMax[1] + w, boxMax[2] + w};
    for (int face = 0; face < 6; ++face)
    {
        glBegin(GL_QUAD_STRIP);
        glNormal3dv(kFaceNormal[face]);
        // The fifth pair repeats the first through k % 4, so the strip closes into four quads.
        // Inner before outer in every pair keeps one winding all round.
        for (int k = 0; k <= 4; ++k)
        {
            const int corner = kBoxFaceQuads[face][k % 4];
            double inner[3], outer[3];
            Corner(boxMin, boxMax, corner, inner);
            Corner(grownMin, grownMax, corner, outer);
            glVertex3f(static_cast<float>(inner[0]), static_cast<float>(inner[1]),
                       static_cast<float>(inner[2]));
            glVertex3f(static_cast<float>(outer[0]), static_cast<float>(outer[1]),
                       static_cast<float>(outer[2]));
        }
        glEnd();
    }
}

void GLDrawBoxFacesMasked(unsigned maskA, unsigned maskB, const double boxMin[3],
                          const double boxMax[3])
{
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face)
    {
        // Mask b names each face by its partner's bit.
        const bool outward = maskA & (1u << face);
        // face ^ 1 swaps the two faces of an axis: face 0 (-x) is tested with bit 1, so maskB = 2
        // draws -x facing inward.
        const bool inward = maskB & (1u << (face ^ 1));
        // The two masks are independent: a face chosen by both is sent twice, once in each
        // winding.
        for (const bool reversed : {false, true})
        {
            if (!(reversed ? inward : outward))
                continue;
            // The normal stays the outward one for the reversed quad too; only the vertex order
            // changes.
            glNormal3dv(kFaceNormal[face]);
            for (int k = 0; k < 4; ++k)
            {
                double corner[3];
                // Reading the four corners backwards, 3 to 0, is what reverses the winding.
                Corner(boxMin, boxMax, kBoxFaceQuads[face][reversed ? 3 - k : k], corner);
                glVertex3dv(corner);
            }
        }
    }
    glEnd();
}

void GLDrawHandleCube(const double p[3], double h)
{
    // h is taken off and added on each axis, so the cube's edge is 2h.
    GLDrawPaintedBox(p[0] - h, p[1] - h, p[2] - h, p[0] + h, p[1] + h, p[2] + h, nullptr);
}
