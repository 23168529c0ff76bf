// PorousLossCoefficients: the tables of hole resistance (by open ratio and Reynolds number),
// of the jet contraction factor, of the slat-depth factor and of the slat-angle factor, and
// the branches of the two loss coefficients.
#include "model/props/PorousLossCoefficients.h"

#include "model/props/TableInterpolation.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace
{
// Turns the geometry of a perforated plate or a slat grille into a loss coefficient per unit
// thickness. Both computations first turn away unusable inputs, then combine closed formulas with
// factors looked up in the constant arrays, and pass the result through FiniteOrNone. The arrays
// become table objects on first use and stay for the life of the program, so later calls just read
// them.
constexpr std::array<double, 12> kPlateReynolds = {25,   40,   60,   100,   200,   400,
                                                   1000, 2000, 4000, 10000, 20000, 100000};
constexpr std::array<double, 11> kPlateOpenRatios = {0,   0.2, 0.3, 0.4,  0.5, 0.6,
                                                     0.7, 0.8, 0.9, 0.95, 1.0};
// Rows by open ratio, columns by Reynolds number.
constexpr std::array<double, 11 * 12> kPlateResistance = {
    1.94, 1.38, 1.14, 0.89, 0.69, 0.64, 0.39, 0.3,  0.22, 0.15, 0.11, 0.04, // 0
    1.78, 1.36, 1.05, 0.85, 0.67, 0.57, 0.36, 0.26, 0.2,  0.13, 0.09, 0.03, // 0.2
    1.57, 1.16, 0.88, 0.75, 0.57, 0.43, 0.3,  0.22, 0.17, 0.1,  0.07, 0.02, // 0.3
    1.35, 0.99, 0.79, 0.57, 0.4,  0.28, 0.19, 0.14, 0.1,  0.06, 0.04, 0.02, // 0.4
    1.1,  0.75, 0.55, 0.34, 0.19, 0.12, 0.07, 0.05, 0.03, 0.02, 0.01, 0.01, // 0.5
    0.85, 0.56, 0.3,  0.19, 0.1,  0.06, 0.03, 0.02, 0.01, 0.01, 0,    0,    // 0.6
    0.58, 0.37, 0.23, 0.11, 0.06, 0.03, 0.02, 0.01, 0,    0,    0,    0,    // 0.7
    0.4,  0.24, 0.13, 0.06, 0.03, 0.02, 0.01, 0,    0,    0,    0,    0,    // 0.8
    0.2,  0.13, 0.08, 0.03, 0.01, 0,    0,    0,    0,    0,    0,    0,    // 0.9
    0.03, 0.03, 0.02, 0,    0,    0,    0,    0,    0,    0,    0,    0,    // 0.95
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 1.0
};
// One factor per entry of kPlateReynolds, which ContractionTable pairs with it, so a change of the
// Reynolds columns must be made here and in kPlateResistance as well.
constexpr std::array<double, 12> kContraction = {0.34, 0.36, 0.37, 0.40, 0.42, 0.46,
                                                 0.53, 0.59, 0.64, 0.74, 0.81, 0.94};

// The last ratio, 2.0, is also the limit tested in ComputeGrilleLossCoefficient; a longer table
// needs that test raised too.
constexpr std::array<double, 8> kDepthRatios = {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.4, 2.0};
constexpr std::array<double, 8> kDepthFactors = {1.35, 1.22, 1.10, 0.84, 0.42, 0.24, 0.10, 0.02};

// Degrees, whereas TGrille holds its angle in radians; the conversion is made at the lookup.
constexpr std::array<double, 10> kSlatAngles = {0, 5, 10, 15, 20, 25, 30, 40, 50, 60};
constexpr std::array<double, 8> kSlatOpenRatios = {0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85};
// Rows by open ratio, columns by slat angle in degrees.
constexpr std::array<double, 8 * 10> kSlatAngleFactors = {
    1, 1.02, 1.06, 1.1,  1.15, 1.2,  1.26, 1.6,  1.71, 2.01, // 0.5
    1, 1.03, 1.06, 1.09, 1.14, 1.2,  1.29, 1.53, 2.03, 2.57, // 0.55
    1, 1.02, 1.05, 1.1,  1.15, 1.22, 1.33, 1.62, 2.22, 3.22, // 0.6
    1, 1.05, 1.08, 1.12, 1.2,  1.32, 1.4,  1.77, 2.56, 4.25, // 0.65
    1, 1.03, 1.09, 1.14, 1.22, 1.22, 1.5,  1.95, 2.95, 5.26, // 0.7
    1, 1.03, 1.08, 1.17, 1.25, 1.25, 1.58, 2.17, 3.42, 6.5,  // 0.75
    1, 1.08, 1.22, 1.35, 1.49, 1.49, 2.03, 2.86, 4.73, 10,   // 0.8
    1, 1.04, 1.25, 1.5,  1.75, 1.75, 2.5,  3.67, 5.83, 14.6, // 0.85
};

// R and C are deduced from the two axis arrays alone, so a value array that is not exactly R * C
// long does not compile.
template <std::size_t R, std::size_t C>
Table2D MakeTable2D(const std::array<double, R * C>& values, const std::array<double, R>& rows,
                    const std::array<double, C>& columns)
{
    Table2D table;
    table.Create(static_cast<int>(R), static_cast<int>(C));
    table.Fill(static_cast<int>(R * C), values, rows, columns);
    return table;
}

template <std::size_t N>
Table1D MakeTable1D(const std::array<double, N>& arguments, const std::array<double, N>& values)
{
    return Table1D{{arguments.begin(), arguments.end()}, {values.begin(), values.end()}};
}

const Table2D& PlateResistanceTable()
{
    static const Table2D table = MakeTable2D(kPlateResistance, kPlateOpenRatios, kPlateReynolds);
    return table;
}

const Table1D& ContractionTable()
{
    static const Table1D table = MakeTable1D(kPlateReynolds, kContraction);
    return table;
}

const Table1D& DepthTable()
{
    static const Table1D table = MakeTable1D(kDepthRatios, kDepthFactors);
    return table;
}

const Table2D& SlatAngleTable()
{
    static const Table2D table = MakeTable2D(kSlatAngleFactors, kSlatOpenRatios, kSlatAngles);
    return table;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (const double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Positive, finite inputs can still overflow, for instance when divided by a tiny thickness; this
// last check turns such a result into no value.
std::optional<double> FiniteOrNone(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> ComputePlateLossCoefficient(const TPerforatedPlate& plate, double viscosity)
{
    const double f = plate.openRatio;
    const double h = plate.thickness;
    if (!AllFinite({plate.holeDiameter, plate.reVelocity, f, h, viscosity}))
        return std::nullopt;
    // A negative diameter and velocity would make a positive Reynolds number of no plate.
    if (plate.holeDiameter <= 0.0 || plate.reVelocity <= 0.0 || viscosity <= 0.0 || h <= 0.0 ||
        f <= 0.0 || f > 1.0)
        return std::nullopt;

    const double re = plate.holeDiameter * plate.reVelocity / viscosity;
    // The quotient of valid inputs can still underflow to 0 or overflow to infinity, and the
    // branches below divide by it or look it up.
    if (!(re > 0.0) || !std::isfinite(re))
        return std::nullopt;
    const double ff = f * f;
    const double open = 1.0 - f;
    // For an open ratio of 0.5 this is (0.707 * 0.7071 + 0.5) squared, about 1.0; for a fully open
    // plate it is 0.
    const double q = std::pow(0.707 * std::sqrt(open) + open, 2.0);

    double result = 0.0;
    if (re >= 100000.0)
    {
        // From 100000 on, the contraction factor counts as 1 and the hole resistance as 0, so no
        // table is read.
        result = q / (ff * h);
    }
    else if (re >= 25.0)
    {
        double holeResistance = 0.0;
        double contraction = 0.0;
        LookupTable2D(PlateResistanceTable(), f, re, holeResistance);
        InterpolateTable(ContractionTable(), re, contraction);
        // Worked case: diameter 0.005, velocity 3 and viscosity 1.5e-5 give a Reynolds number of
        // 1000. With open ratio 0.5 the tables hold 0.07 and 0.53 there, so the result is (0.53 /
        // 0.25 + 0.07 / 0.25) / h, about 1200 for a thickness of 0.002.
        result = (contraction * q / ff + holeResistance / ff) / h;
    }
    else if (re >= 10.0)
    {
        // The bracket rises from 0.32 at 10 to 0.34 at 25, where it meets the first entry of
        // kContraction.
        result = ((0.32 + 0.02 * (re - 10.0) / 15.0) * q / ff + 33.0 / (re * ff)) / h;
    }
    else
    {
        result = 33.0 / (re * ff * h);
    }
    return FiniteOrNone(result);
}

std::optional<double> ComputeGrilleLossCoefficient(const TGrille& grille)
{
    const double pitch = grille.slatPitch;
    const double h = grille.thickness;
    const double a = grille.width;
    if (!AllFinite({pitch, grille.slatThickness, grille.slatAngle, h, a}))
        return std::nullopt;
    const double s = pitch - grille.slatThickness;
    if (pitch <= 0.0 || grille.slatThickness < 0.0 || s <= 0.0 || a <= 0.0 || h <= 0.0)
        return std::nullopt;

    // Hydraulic diameter of one rectangular gap, s by a: 0.01 by 0.19 gives 0.019. A thickness of
    // 0.019 then makes lambda 1.0 and tau 0.24.
    const double d = 2.0 * s * a / (s + a);
    const double lambda = h / d;
    double tau = 0.0;
    // Deeper slats than the table covers keep tau at 0, which drops the square-root term from
    // zeta.
    if (lambda <= 2.0)
        InterpolateTable(DepthTable(), lambda, tau);
    const double f = s / pitch;
    const double open = 1.0 - f;
    const double zeta = (0.5 + tau * std::sqrt(open)) * open + open * open;
    double k = 1.0;
    // A zero or negative angle keeps the factor at 1 and skips the lookup.
    if (grille.slatAngle > 0.0)
        LookupTable2D(SlatAngleTable(), f, grille.slatAngle * 180.0 / std::numbers::pi, k);
    // Continuing with a pitch of 0.02: f is 0.5, zeta about 0.585, and the result 1.585 * 0.76 /
    // 0.25 / 0.019, about 254.
    return FiniteOrNone((lambda + zeta) * 0.76 / (f * f) * k / h);
}

std::optional<double> ComputeGrilleOpenAreaRatio(double slatPitch, double slatThickness)
{
    if (!AllFinite({slatPitch, slatThickness}) || slatPitch <= 0.0)
        return std::nullopt;
    const double ratio = (slatPitch - slatThickness) / slatPitch;
    // A slat as thick as the pitch gives 0 and is accepted here, although the loss coefficient
    // needs a gap above 0.
    if (!(ratio >= 0.0 && ratio <= 1.0))
        return std::nullopt;
    return ratio;
}
