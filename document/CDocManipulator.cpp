// The drag base and the rounding step of drags in the display unit.
#include "document/CDocManipulator.h"

#include <cmath>

double ComputeSnapStep(double lengthScale, int decimals, double displayPerMetre)
{
    if (!(lengthScale > 0.0) || !(displayPerMetre > 0.0) || !std::isfinite(lengthScale))
        return 0.0;
    const double least = lengthScale * std::pow(10.0, -decimals) * displayPerMetre;
    // log10 of an exact power of ten may land a hair off it; the relative slack keeps 0.001
    // from becoming 0.01.
    constexpr double kSlack = 1e-9;
    int exponent = static_cast<int>(std::floor(std::log10(least)));
    while (std::pow(10.0, exponent) < least * (1.0 - kSlack))
        ++exponent;
    while (std::pow(10.0, exponent - 1) >= least * (1.0 - kSlack))
        --exponent;
    return std::pow(10.0, exponent) / displayPerMetre;
}
