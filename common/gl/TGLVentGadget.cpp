// TGLVentGadget: slats and tile holes.
#include "common/gl/TGLVentGadget.h"

#include "foundation/TBox3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kD = 0.7071;

/// The rectangle at height z facing up (+z) or down.
void FacingRect(double x0, double y0, double x1, double y1, double z, bool up)
{
    glNormal3d(0, 0, up ? 1 : -1);
    glBegin(GL_QUADS);
    if (up)
    {
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
    }
    else
    {
        glVertex3d(x0, y1, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x0, y0, z);
    }
    glEnd();
}

/// One slat across the face: along y when `alongX` (placed at x = p), else along x.
void Slat(double p, double f, double from, double to, double z0, bool alongX)
{
    // Corners: the low edge (p - f/2, z0 - f) and the high edge (p, z0 + f), at both ends.
    auto vertex = [&](double across, double along, double z) {
        if (alongX)
            glVertex3d(across, along, z);
        else
            glVertex3d(along, across, z);
    };
    const double a[4][3] = {
        {p - f / 2, from, z0 - f}, {p, from, z0 + f}, {p, to, z0 + f}, {p - f / 2, to, z0 - f}};
    // Placed along x the corners run counter-clockwise seen from the front normal; placed
    // along y (x and y exchanged) clockwise, so the order is turned round.
    const int front[4] = {0, 1, 2, 3};
    const int frontSwapped[4] = {0, 3, 2, 1};
    const int* order = alongX ? front : frontSwapped;
    glBegin(GL_QUADS);
    if (alongX)
        glNormal3d(-kD, 0, kD);
    else
        glNormal3d(0, -kD, kD);
    for (int k = 0; k < 4; ++k)
        vertex(a[order[k]][0], a[order[k]][1], a[order[k]][2]);
    if (alongX)
        glNormal3d(kD, 0, -kD);
    else
        glNormal3d(0, kD, -kD);
    for (int k = 3; k >= 0; --k)
        vertex(a[order[k]][0], a[order[k]][1], a[order[k]][2]);
    glEnd();
}
} // namespace

void TGLVentGadget::Draw(const TBox3D& face, bool solid, bool tile) const
{
    if (!solid)
        return;
    const double x0 = face.min.x, y0 = face.min.y, x1 = face.max.x, y1 = face.max.y;
    const double z0 = face.min.z, z1 = face.max.z;
    const double w = x1 - x0, h = y1 - y0;
    const double longer = std::max(w, h), shorter = std::min(w, h);
    if (!(longer > 0))
        return;
    const bool xLonger = w >= h;

    if (tile)
    {
        FacingRect(x0, y0, x1, y1, z0 - 0.001, false);
        FacingRect(x0, y0, x1, y1, z1 + 0.001, true);
        const double cellLong = longer / 7;
        const long across = std::lround(shorter / cellLong);
        if (across < 2)
            return;
        const double cellShort = shorter / static_cast<double>(across);
        const double cellX = xLonger ? cellLong : cellShort;
        const double cellY = xLonger ? cellShort : cellLong;
        const long nx = xLonger ? 7 : across, ny = xLonger ? across : 7;
        glPushAttrib(GL_CURRENT_BIT);
        glColor3ub(kHoleGrey, kHoleGrey, kHoleGrey);
        for (long i = 1; i < nx; ++i)
            for (long j = 1; j < ny; ++j)
            {
                const double hx0 = x0 + (i - 0.25) * cellX, hx1 = x0 + (i + 0.25) * cellX;
                const double hy0 = y0 + (j - 0.25) * cellY, hy1 = y0 + (j + 0.25) * cellY;
                FacingRect(hx0, hy0, hx1, hy1, z0 - 0.002, false);
                FacingRect(hx0, hy0, hx1, hy1, z1 + 0.002, true);
            }
        glPopAttrib();
        return;
    }

    const int count = slatCount && *slatCount > 0 ? *slatCount : kBuiltInSlatCount;
    const double pitch = longer / count;
    // A side that holds a whole number of pitches holds them all, whatever the rounding of
    // the pitch (0.6 / (1.8 / 15) is 4.999...).
    const int shortCount = static_cast<int>(std::trunc(shorter / pitch + 1e-9));
    const double f = longer / 100;
    const int countX = xLonger ? count : shortCount;
    const int countY = xLonger ? shortCount : count;
    if (countX >= 1)
    {
        const double px = w / countX;
        for (int i = 0; i < countX; ++i)
            Slat(x0 + (i + 0.5) * px, f, y0, y1, z0, true);
    }
    if (countY >= 1)
    {
        const double py = h / countY;
        for (int i = 0; i < countY; ++i)
            Slat(y0 + (i + 0.5) * py, f, x0, x1, z0, false);
    }
}
