// The drawing list's solid shapes and stipples.
#include "views/model3d/DrawListShapes.h"
#include "views/model3d/DrawListTables.h"

#include "common/gl/IBoxFacePainter.h"
#include "common/textures/CTexture.h"

#include "foundation/TPoint3D.h"

#include <cmath>

namespace drawlist
{
namespace
{

// Stipples: 32 rows of four bytes, each row its byte four times, rows repeating every 8.
std::array<GLubyte, 128> Stipple(const GLubyte (&rows)[8])
{
    // Fills the 32 by 32 bit mask that GL polygon stippling takes, 128 bytes. Row 9, for example,
    // takes rows[1] and fills bytes 36 to 39.
    std::array<GLubyte, 128> pattern{};
    for (int row = 0; row < 32; ++row)
        for (int k = 0; k < 4; ++k)
            pattern[static_cast<std::size_t>(row * 4 + k)] = rows[row % 8];
    return pattern;
}

/// A point of the half ellipsoid over (X/2, Y/2, 0) with semi-axes X/2, Y/2 and height Z.
void CapVertex(double X, double Y, double Z, double lat, double lon)
{
    const double c = std::cos(lat), s = std::sin(lat);
    // The normal is that of a unit sphere at the same angles, so its length is already 1. Latitude
    // 0 is the rim and a quarter turn the top: with X = 4, Y = 2, Z = 3, both angles 0 give the
    // point (4, 1, 0).
    glNormal3d(c * std::cos(lon), c * std::sin(lon), s);
    glVertex3d(X / 2 + X / 2 * c * std::cos(lon), Y / 2 + Y / 2 * c * std::sin(lon), Z * s);
}

} // namespace

// Built on the first call and kept in a static, so the reference stays valid and callers may hold
// on to it. The other two stipples work the same way.
const std::array<GLubyte, 128>& DiagonalStipple()
{
    static const GLubyte rows[8] = {0x81, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0};
    static const auto pattern = Stipple(rows);
    return pattern;
}

const std::array<GLubyte, 128>& CrossStipple()
{
    static const GLubyte rows[8] = {0x81, 0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3};
    static const auto pattern = Stipple(rows);
    return pattern;
}

const std::array<GLubyte, 128>& CheckerStipple()
{
    static const GLubyte rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    static const auto pattern = Stipple(rows);
    return pattern;
}

// Approximates the cylinder by 32 flat sides standing on z = 0 and centred on the z axis. The ring
// of directions is computed once and shared by both ends and the side, so their edges meet
// exactly.
void DrawEllipticCylinder(double rx, double ry, double h, CTexture* texture, double modelSize)
{
    constexpr int n = 32;
    double cs[n + 1][2];
    double arc[n + 1];
    for (int k = 0; k <= n; ++k)
    {
        // The remainder makes point 32 use angle 0 again, so the ring closes on exactly the same
        // coordinates.
        const double a = (k % n) * 2 * kPi / n;
        cs[k][0] = std::cos(a);
        cs[k][1] = std::sin(a);
        // Adds up chord lengths as the texture position round the side. Point 32 lies on point 0
        // but keeps the full length, so the texture runs on to the seam instead of jumping back.
        // For radii of 1 the total is about 6.273, a little under the circle's 6.283.
        arc[k] = k == 0 ? 0.0
                        : arc[k - 1] + std::hypot(rx * (cs[k][0] - cs[k - 1][0]),
                                                  ry * (cs[k][1] - cs[k - 1][1]));
    }
    const auto factor = static_cast<float>(modelSize);
    const int width = texture ? texture->GetWidth() : 0;
    const int height = texture ? texture->GetHeight() : 0;
    auto capVertex = [&](double x, double y, double z)
    {
        // The texture range runs from minus to plus the radius; the absolute value keeps it in
        // order for a negative radius.
        if (texture)
            glTexCoord2f(texture->GetTexCoord(static_cast<float>(-std::abs(rx)),
                                              static_cast<float>(std::abs(rx)),
                                              static_cast<float>(x), 1, factor, width),
                         texture->GetTexCoord(static_cast<float>(-std::abs(ry)),
                                              static_cast<float>(std::abs(ry)),
                                              static_cast<float>(y), 1, factor, height));
        glVertex3d(x, y, z);
    };
    auto sideVertex = [&](int k, double z)
    {
        if (texture)
            glTexCoord2f(texture->GetTexCoord(0.0f, static_cast<float>(arc[n]),
                                              static_cast<float>(arc[k]), 1, factor, width),
                         texture->GetTexCoord(0.0f, static_cast<float>(h), static_cast<float>(z), 1,
                                              factor, height));
        glVertex3d(rx * cs[k][0], ry * cs[k][1], z);
    };
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    capVertex(0, 0, h);
    for (int k = 0; k <= n; ++k)
        capVertex(rx * cs[k][0], ry * cs[k][1], h);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    capVertex(0, 0, 0);
    // Walked backwards, so that the bottom faces down with the same counter-clockwise winding as
    // the top.
    for (int k = n; k >= 0; --k)
        capVertex(rx * cs[k][0], ry * cs[k][1], 0);
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= n; ++k)
    {
        // One normal for each top and bottom pair, so the light blends across the flat sides and
        // they look round.
        glNormal3d(cs[k][0], cs[k][1], 0);
        sideVertex(k, h);
        sideVertex(k, 0);
    }
    glEnd();
}

void DrawEllipticCylinderEdges(double rx, double ry, double h, bool verticals)
{
    constexpr int n = 32;
    for (const double z : {0.0, h})
    {
        glBegin(GL_LINE_LOOP);
        // Stops before point 32 because the line loop closes itself. The angles match those of the
        // solid, so the lines lie on its facets.
        for (int k = 0; k < n; ++k)
            glVertex3d(rx * std::cos(k * 2 * kPi / n), ry * std::sin(k * 2 * kPi / n), z);
        glEnd();
    }
    if (!verticals)
        return;
    glBegin(GL_LINES);
    for (int k = 0; k < n; ++k)
    {
        const double x = rx * std::cos(k * 2 * kPi / n), y = ry * std::sin(k * 2 * kPi / n);
        glVertex3d(x, y, 0);
        glVertex3d(x, y, h);
    }
    glEnd();
}

void DrawInclinedPlane(double X, double Y, double H, double o, int side, IBoxFacePainter* painter)
{
    const double length = std::sqrt(Y * Y + H * H);
    // Without slope length there is no normal, and the division below would be by zero.
    if (length == 0)
        return;
    // The same four corners serve both sides: they run counter-clockwise for the normal (0, H,
    // -Y), so the other side needs the opposite winding rule and the negated normal. With Y = 3
    // and H = 4 the length is 5 and the normal is (0, 0.8, -0.6) or its opposite.
    glFrontFace(side ? GL_CCW : GL_CW);
    const double sign = side ? 1 : -1;
    const TPoint3D corners[4] = {{X, 0, o}, {0, 0, o}, {X, Y, H}, {0, Y, H}};
    // The painter gets points of the block's upright x = 0 face, Y by H, in place of the sloped
    // corners, so the face is painted as that rectangle.
    const TPoint3D reference[4] = {{0, 0, 0}, {0, 0, H}, {0, Y, 0}, {0, Y, H}};
    if (painter)
        painter->BeginFace(0);
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3d(0, sign * H / length, -sign * Y / length);
    for (int k = 0; k < 4; ++k)
    {
        if (painter)
            painter->Vertex(0, reference[k]);
        glVertex3d(corners[k].x, corners[k].y, corners[k].z);
    }
    glEnd();
    if (painter)
        painter->EndFace(0);
    // Sets GL's default winding, which the other shapes here count on.
    glFrontFace(GL_CCW);
}

void DrawCap(double X, double Y, double Z)
{
    constexpr int n = 32;
    // Sixteen steps make a quarter turn: the bands below cover 15 and the closing fan the last one
    // up to the top.
    const double step = kPi / 32;
    // Bands from the rim up, each outward face counter-clockwise seen from outside.
    for (int k = 0; k < 15; ++k)
    {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= n; ++j)
        {
            // Longitude runs backwards because each pair goes from the lower to the upper vertex;
            // running forwards would turn the faces inward.
            const double lon = -j * 2 * kPi / n;
            CapVertex(X, Y, Z, k * step, lon);
            CapVertex(X, Y, Z, (k + 1) * step, lon);
        }
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3d(X / 2, Y / 2, Z);
    // Seen from above, the fan must run forwards, unlike the bands and the base.
    for (int j = 0; j <= n; ++j)
        CapVertex(X, Y, Z, 15 * step, j * 2 * kPi / n);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    glVertex3d(X / 2, Y / 2, 0);
    for (int j = 0; j <= n; ++j)
    {
        const double lon = -j * 2 * kPi / n;
        glVertex3d(X / 2 + X / 2 * std::cos(lon), Y / 2 + Y / 2 * std::sin(lon), 0);
    }
    glEnd();
}

void DrawCapEdges(double X, double Y, double Z)
{
    constexpr int n = 32;
    auto point = [&](double lat, double lon)
    {
        glVertex3d(X / 2 + X / 2 * std::cos(lat) * std::cos(lon),
                   Y / 2 + Y / 2 * std::cos(lat) * std::sin(lon), Z * std::sin(lat));
    };
    // The same latitudes as the bands of DrawCap, so the rings lie on its edges. The last is at
    // 15/32 of a half turn, about 84 degrees, and the meridians below end there too.
    for (int k = 0; k < 16; ++k)
    {
        glBegin(GL_LINE_LOOP);
        for (int j = 0; j < n; ++j)
            point(k * kPi / 32, j * 2 * kPi / n);
        glEnd();
    }
    for (int j = 0; j < n; ++j)
    {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < 16; ++k)
            point(k * kPi / 32, j * 2 * kPi / n);
        glEnd();
    }
}

// Draws a wedge of length a whose cross-section is the triangle (0, 0), (0, c), (b, c) in y and z:
// an upright wall at y = 0, a flat top at z = c and a sloping underside.
void DrawPrism(double a, double b, double c, IBoxFacePainter* painter)
{
    const double length = std::sqrt(b * b + c * c);
    if (length == 0)
        return;
    const TPoint3D P[6] = {{0, 0, 0}, {0, 0, c}, {0, b, c}, {a, 0, 0}, {a, b, c}, {a, 0, c}};
    struct TTriangle
    {
        TPoint3D normal;
        int v[3];
        int face;
    };
    // Points outward and down: b = 3 and c = 4 give (0, 0.8, -0.6).
    const TPoint3D slope{0, c / length, -b / length};
    // Each triangle runs counter-clockwise seen from outside. Top and slope share face number 4,
    // as both cover the same a by b area in plan.
    const TTriangle triangles[8] = {
        {{-1, 0, 0}, {0, 1, 2}, 0}, {{1, 0, 0}, {3, 4, 5}, 0}, {{0, -1, 0}, {0, 3, 1}, 2},
        {{0, -1, 0}, {1, 3, 5}, 2}, {{0, 0, 1}, {1, 4, 2}, 4}, {{0, 0, 1}, {1, 5, 4}, 4},
        {slope, {0, 2, 4}, 4},      {slope, {0, 4, 3}, 4},
    };
    glBegin(GL_TRIANGLES);
    for (const TTriangle& t : triangles)
    {
        glNormal3d(t.normal.x, t.normal.y, t.normal.z);
        for (const int v : t.v)
        {
            // The painter's call must come before glVertex3d, because GL attaches the current
            // attributes to a vertex when it is issued.
            if (painter)
                painter->Vertex(t.face, P[v]);
            glVertex3d(P[v].x, P[v].y, P[v].z);
        }
    }
    glEnd();
}

void DrawPrismEdges(double a, double b, double c)
{
    const TPoint3D P[6] = {{0, 0, 0}, {0, 0, c}, {0, b, c}, {a, 0, 0}, {a, b, c}, {a, 0, c}};
    // Three edges for each end, then three joining them. The points must stay numbered as in
    // DrawPrism, where 5 stands opposite 1 and 4 opposite 2.
    const int edges[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 5}, {5, 4},
                             {4, 3}, {0, 3}, {1, 5}, {2, 4}};
    glBegin(GL_LINES);
    for (const auto& e : edges)
    {
        glVertex3d(P[e[0]].x, P[e[0]].y, P[e[0]].z);
        glVertex3d(P[e[1]].x, P[e[1]].y, P[e[1]].z);
    }
    glEnd();
}

void DrawSlabEdges(double X, double Y, double Z, double t)
{
    // The thickness t is measured upright, not square to the slope, and Z is the full height at
    // the far side. With Z = 10 and t = 2, the lower face rises from 0 to 8 and the upper from 2
    // to 10.
    const double lower[4][3] = {{0, 0, 0}, {X, 0, 0}, {X, Y, Z - t}, {0, Y, Z - t}};
    const double upper[4][3] = {{0, 0, t}, {X, 0, t}, {X, Y, Z}, {0, Y, Z}};
    for (const auto* face : {lower, upper})
    {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 4; ++k)
            glVertex3dv(face[k]);
        glEnd();
    }
    glBegin(GL_LINES);
    // Corner k of both faces has the same x and y, so these lines are upright.
    for (int k = 0; k < 4; ++k)
    {
        glVertex3dv(lower[k]);
        glVertex3dv(upper[k]);
    }
    glEnd();
}

} // namespace drawlist
