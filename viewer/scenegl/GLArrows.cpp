// GLArrows: the arrowhead template, turned, and drawn as a fan and a base.
#include "viewer/scenegl/GLArrows.h"

#include "viewer/fields/TMatrix4x4.h"

#include <GL/gl.h>

namespace
{
// The head along +z: apex, then the base corners; the normals of those five and of the base.
constexpr double kThird = 1.0 / 3.0;
constexpr double kTemplateVertices[5][3] = {
    {0, 0, 1}, {kThird, 0, 0}, {0, kThird, 0}, {-kThird, 0, 0}, {0, -kThird, 0}};
constexpr double kTemplateNormals[6][3] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},
                                           {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// Multiplies m by the column vector in. out must be a different array from in, because it is
// written while in is still being read.
void Apply(const TMatrix3x3& m, const double in[3], double scale, double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = (m.m[r][0] * in[0] + m.m[r][1] * in[1] + m.m[r][2] * in[2]) * scale;
}

/// The fan of the four sides (closed on corner 1) and the base quad.
void DrawHead(const double vertices[5][3], const double normals[6][3])
{
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 5; ++i)
    {
        glNormal3dv(normals[i]);
        glVertex3dv(vertices[i]);
    }
    glNormal3dv(normals[1]);
    glVertex3dv(vertices[1]);
    glEnd();
    // The base takes the corners in reverse, since it is seen from the side away from the apex;
    // that keeps its winding consistent with the four sides.
    glBegin(GL_QUADS);
    glNormal3dv(normals[5]);
    for (const int i : {1, 4, 3, 2})
        glVertex3dv(vertices[i]);
    glEnd();
}

void Colour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

void GLDrawVectorArrow(const double p[3], const double v[3], double headSize, bool twoColours,
                       COLORREF lineColor, COLORREF headColor)
{
    TMatrix3x3 m;
    // The return comes before any GL call, so a vanishing vector leaves even the current colour as
    // it was.
    if (DirectionFrame(m, v[0], v[1], v[2]) <= 1e-12)
        return;
    const double tip[3] = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
    double vertices[5][3], normals[6][3];
    for (int i = 0; i < 5; ++i)
    {
        // Turned and scaled about the origin first, then moved: the base centre lands on the tip.
        // For v = (0, 0, 2) and headSize 0.5 the apex is 2.5 from p.
        Apply(m, kTemplateVertices[i], headSize, vertices[i]);
        for (int k = 0; k < 3; ++k)
            vertices[i][k] += tip[k];
    }
    for (int i = 0; i < 6; ++i)
        Apply(m, kTemplateNormals[i], 1.0, normals[i]);

    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    if (twoColours)
        Colour(lineColor);
    glBegin(GL_LINES);
    glVertex3dv(p);
    glVertex3dv(tip);
    glEnd();
    // This restores the lighting but not the current colour, so with two colours headColor is
    // still current after the call.
    glPopAttrib();
    if (twoColours)
        Colour(headColor);
    DrawHead(vertices, normals);
}

void GLPrepareArrowhead(const TMatrix3x3& m, double size, TPreparedArrowhead& out)
{
    // The vertices stay relative to the base centre, without a position, so one prepared head
    // serves many places. Only they take the size; the normals keep their length.
    for (int i = 0; i < 5; ++i)
        Apply(m, kTemplateVertices[i], size, out.vertices[i]);
    for (int i = 0; i < 6; ++i)
        Apply(m, kTemplateNormals[i], 1.0, out.normals[i]);
}

void GLDrawArrowhead(const double p[3], const TMatrix3x3& m, const TPreparedArrowhead& head)
{
    double vertices[5][3], normals[6][3];
    for (int i = 0; i < 5; ++i)
    {
        // The size is already in the prepared vertices, hence the scale of 1. The turn must
        // precede the shift to p, or it would swing the head round the scene's origin.
        Apply(m, head.vertices[i], 1.0, vertices[i]);
        for (int k = 0; k < 3; ++k)
            vertices[i][k] += p[k];
    }
    for (int i = 0; i < 6; ++i)
        Apply(m, head.normals[i], 1.0, normals[i]);
    DrawHead(vertices, normals);
}
