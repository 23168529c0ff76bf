// TPackageBox: one block of a package's make-up as the modeller hands it to the resistor-network
// solver: where it lies, how it conducts heat and which share of the package power it gives off.
#pragma once

#include <array>

namespace rnetcalc
{

struct TPackageBox
{
    /// 0 a volume block; 1, 2, 3 a layer whose normal is the x, y or z axis.
    int kind = 0;
    std::array<double, 3> corner{0.0, 0.0, 0.0};    ///< lower corner, m
    std::array<double, 3> size{0.0, 0.0, 0.0};      ///< extents, m
    std::array<double, 3> conductivity{1.0, 1.0, 1.0}; ///< W/m K along x, y, z
    double powerShare = 0.0;                           ///< fraction of the package power
};

} // namespace rnetcalc
