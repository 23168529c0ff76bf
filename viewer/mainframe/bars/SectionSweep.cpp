// SectionSweep: slider scale, sweep steps and the recorded sweep.
#include "viewer/mainframe/bars/SectionSweep.h"

#include "viewer/document/CPlot3DDoc.h"

#include <algorithm>

namespace
{
int ClampSpeed(int speed)
{
    return std::clamp(speed, 0, SectionSweep::kMaxSpeed);
}
} // namespace

namespace SectionSweep
{

int SliderFromPosition(double position, double low, double high)
{
    if (position <= low || !(high > low))
        return 0;
    if (position >= high)
        return kSliderMax;
    return static_cast<int>((position - low) * kSliderMax / (high - low));
}

double PositionFromSlider(int value, double low, double high)
{
    if (value <= 0 || high == low)
        return low;
    if (value >= kSliderMax)
        return high;
    return low + (high - low) * value / kSliderMax;
}

int TimerPeriod(int speed)
{
    return static_cast<int>((10.5 - ClampSpeed(speed)) * 1000.0 / 10.0);
}

double Step(double low, double high, int speed)
{
    return (high - low) / 50.0 / (11 - ClampSpeed(speed));
}

bool Next(double position, double low, double high, int speed, bool repeat, double& next)
{
    // Without a positive extent the step would be nothing and the sweep would never end.
    if (!(high > low))
        return false;
    next = position + Step(low, high, speed);
    if (next > high)
    {
        if (!repeat)
            return false;
        next = low;
    }
    return true;
}

std::vector<double> RecordedPositions(double low, double high, int speed)
{
    std::vector<double> positions{low};
    if (!(high > low))
        return positions;
    const double step = Step(low, high, speed);
    // Positions counted from low, not summed, so that a step landing on high is seen as one.
    const double tolerance = (high - low) * 1e-12;
    for (int k = 1; low + k * step <= high + tolerance; ++k)
    {
        const double position = low + k * step;
        positions.push_back(position >= high - tolerance ? high : position);
    }
    positions.push_back(high);
    return positions;
}

int FrameMilliseconds(int speed)
{
    return static_cast<int>((10.5 - ClampSpeed(speed)) * 1000.0 / 20.0);
}

void RecordSweep(CPlot3DDoc& doc, double low, double high, int speed)
{
    doc.GetSectionPart().ResetSectionSweep();
    for (const double position : RecordedPositions(low, high, speed))
        doc.GetSectionPart().AddSectionSweepPosition(position);
    doc.GetSectionPart().SetSectionSweepDuration(FrameMilliseconds(speed) / 1000.0);
}

} // namespace SectionSweep
