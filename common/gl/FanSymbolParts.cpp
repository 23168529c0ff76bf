// FanSymbolParts: the fan symbol's parts from the ring routines of the GL base.
#include "common/gl/FanSymbolParts.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLFanGadget.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Draws the pieces of a fan symbol in immediate mode, with the sizes taken from
// TGLFanSymbolParams. Hub, shroud and housing first fill a point array through the ring routines
// and then hand it to GLDrawRingSide; the blade and the polygon loop issue their vertices
// directly. No state is kept between calls, and colour, lighting and culling are those the caller
// has set.
constexpr double kPi = std::numbers::pi;
constexpr float kD = 0.7071f;

/// The ring of `sides` corners (at least 3) with its radial normals, and the count.
int Ring(double radius, double height, int sides, std::vector<double>& points,
         std::vector<double>& normals)
{
    const int n = std::max(sides, 3);
    points.resize(6 * static_cast<std::size_t>(n));
    normals.resize(3 * static_cast<std::size_t>(n));
    return GLMakeRingPoints(radius, height, n, points, normals);
}
} // namespace

void GLDrawFanBlade(const TGLFanSymbolParams& p, bool outline)
{
    // The distance from the axis to the middle of a hub side, not to a hub corner: with six sides
    // it is 0.866 of hubRadius. The lower bound of 3 matches the one in Ring, so blade and hub
    // agree on the polygon.
    const double c = p.hubRadius * std::cos(kPi / std::max(p.hubSides, 3));
    const double corners[4][2] = {{p.bladeRootHalfWidth, c},
                                  {p.bladeTipHalfWidth, p.bladeTipRadius},
                                  {-p.bladeTipHalfWidth, p.bladeTipRadius},
                                  {-p.bladeRootHalfWidth, c}};
    glPushMatrix();
    // The blade's corners run out along y, so turning about y pitches it without moving its radial
    // axis.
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
            // The normals lean 45 degrees outward at both long edges, so lighting shades the flat
            // quad as if it were curved.
            glNormal3f(k < 2 ? kD : -kD, 0, kD);
            glVertex3d(corners[k][0], corners[k][1], 0);
        }
        // The back takes the corners in reverse, which makes its winding face -z; the x lean of a
        // corner stays the same as on the front.
        for (int k = 3; k >= 0; --k)
        {
            glNormal3f(k >= 2 ? -kD : kD, 0, -kD);
            glVertex3d(corners[k][0], corners[k][1], 0);
        }
        glEnd();
    }
    glPopMatrix();
}

void GLDrawPolygonLoop(int sides, double radius)
{
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < sides; ++k)
        glVertex3d(radius * std::cos(2 * kPi * k / sides), radius * std::sin(2 * kPi * k / sides),
                   0);
    glEnd();
}

void GLDrawFanHub(const TGLFanSymbolParams& p)
{
    std::vector<double> points, normals;
    const int n = Ring(p.hubRadius, p.hubThickness, p.hubSides, points, normals);
    GLDrawRingSide(n, points, normals);
    const double h = p.hubThickness / 2.0;
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3d(0, 0, h);
    // Offset 3 picks the upper point of a pair. k runs up to n so that k % n comes back to corner
    // 0 and closes the fan.
    for (int k = 0; k <= n; ++k)
        glVertex3dv(&points[6 * static_cast<std::size_t>(k % n) + 3]);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    glVertex3d(0, 0, -h);
    // Counting down reverses the winding, so the lower cap faces -z.
    for (int k = n; k >= 0; --k)
        glVertex3dv(&points[6 * static_cast<std::size_t>(k % n)]);
    glEnd();
}

void GLDrawFanShroud(const TGLFanSymbolParams& p)
{
    std::vector<double> points, normals;
    const int n = Ring(p.ringRadius, p.ringHeight, p.ringSides, points, normals);
    // Reversed drawing flips both the normals and the winding, which turns the side towards the
    // axis.
    GLDrawRingSide(n, points, normals, true);
}

void GLDrawFanHousing(const TGLFanSymbolParams& p)
{
    // Segments per quarter, rounded down: frameSegments 30 gives 7, hence 28 point pairs. The
    // minimum of 1 keeps a very small setting from leaving the ring empty.
    const int m = std::max(p.frameSegments / 4, 1);
    std::vector<double> points(6 * 4 * static_cast<std::size_t>(m));
    const int pairs = GLMakeSquareRingPoints(p.ringRadius, p.frameHalfSide, 4 * m, points, {});
    // A ring without normals faces -z; reversed, +z.
    glNormal3d(0, 0, 1);
    GLDrawRingSide(pairs, points, {}, true);
    glNormal3d(0, 0, -1);
    GLDrawRingSide(pairs, points, {}, false);
}
