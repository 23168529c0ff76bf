// Snapping a dragged offset to grid lines or to a grid step.
#include "foundation/Snapping.h"

#include <cmath>

bool SnapOffsetToLines(std::span<const double> lines, std::span<const double> edges, double& offset,
                       double tolerance)
{
    bool snapped = false;
    double best = tolerance;
    double bestOffset = offset;
    for (const double edge : edges)
    {
        for (const double line : lines)
        {
            const double distance = std::fabs(edge + offset - line);
            // Strictly below: the first of equal distances stays, and a zero tolerance
            // never snaps.
            if (distance < best)
            {
                best = distance;
                bestOffset = line - edge;
                snapped = true;
            }
        }
    }
    if (snapped)
        offset = bestOffset;
    return snapped;
}

bool SnapToNearestLine(std::span<const double> lines, double value, double& offset,
                       double tolerance)
{
    return SnapOffsetToLines(lines, std::span<const double>(&value, 1), offset, tolerance);
}

namespace
{
double NearestMultiple(double position, double step)
{
    return std::floor(position / step + 0.5) * step;
}
} // namespace

void SnapToGridStep(double step, double lowEdge, double highEdge, double& offset)
{
    // A zero or broken step would turn the offset into NaN or infinity.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    const double low = lowEdge + offset;
    const double high = highEdge + offset;
    const double lowTarget = NearestMultiple(low, step);
    const double highTarget = NearestMultiple(high, step);
    if (std::fabs(highTarget - high) > std::fabs(lowTarget - low))
        offset = lowTarget - lowEdge;
    else
        offset = highTarget - highEdge;
}
