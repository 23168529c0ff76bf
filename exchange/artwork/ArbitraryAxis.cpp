// The arbitrary axis algorithm of the DXF format.
#include "exchange/artwork/ArbitraryAxis.h"

#include <cmath>

double NormalizeVector3(double& x, double& y, double& z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0)
    {
        x /= length;
        y /= length;
        z /= length;
    }
    return length;
}

void BuildArbitraryAxisFrame(TOcsFrame& frame, const double* direction, double elevation)
{
    frame = TOcsFrame{};
    frame.m[2][3] = elevation;
    if (!direction)
        return;
    double nx = direction[0];
    double ny = direction[1];
    double nz = direction[2];
    const double length = NormalizeVector3(nx, ny, nz);
    // A zero or broken direction read from a file would give NaN axes.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    double ax;
    double ay;
    double az;
    constexpr double kLimit = 1.0 / 64.0;
    if (std::fabs(nx) < kLimit && std::fabs(ny) < kLimit)
    {
        ax = nz; // world y cross N
        ay = 0.0;
        az = -nx;
    }
    else
    {
        ax = -ny; // world z cross N
        ay = nx;
        az = 0.0;
    }
    NormalizeVector3(ax, ay, az);
    double bx = ny * az - nz * ay;
    double by = nz * ax - nx * az;
    double bz = nx * ay - ny * ax;
    NormalizeVector3(bx, by, bz);
    const double axes[3][3] = {{ax, ay, az}, {bx, by, bz}, {nx, ny, nz}};
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            frame.m[row][column] = axes[column][row];
    }
}

void OcsToWcs(const TOcsFrame& frame, const double in[3], double out[3])
{
    double result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = in[0] * frame.m[row][0] + in[1] * frame.m[row][1] + in[2] * frame.m[row][2];
    // The result goes out last, so in and out may be the same array.
    for (int row = 0; row < 3; ++row)
        out[row] = result[row];
}
