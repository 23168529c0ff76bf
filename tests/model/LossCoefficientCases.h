// Cases of perforated-plate and grille loss coefficients with their values worked out by hand
// from the hole, contraction, slat-depth and slat-angle tables (every branch and every kind of
// table hit), shared by the tests of the computation and of the sets that use it.
#pragma once

#include <numbers>

namespace loss_cases
{
/// Kinematic viscosity of the cases' medium, m²/s.
constexpr double kViscosity = 1.5e-5;

constexpr double Degrees(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

struct TPlateCase
{
    const char* name;
    double holeDiameter;
    double reVelocity;
    double openRatio;
    double thickness;
    double expected;
};

// Reynolds number = diameter × velocity / 1.5e-5.
inline const TPlateCase kPlateCases[] = {
    {"Re 133333: turbulent branch", 0.01, 200.0, 0.5, 0.002, 1999.6979885977785},
    {"Re 133: table row hit, columns 100 and 200", 0.001, 2.0, 0.5, 0.001, 2786.421030726193},
    {"Re 100: table row and column hit", 0.0015, 1.0, 0.5, 0.001, 2959.758390878223},
    {"Re 300, f 0.45: four corners", 0.0045, 1.0, 0.45, 0.001, 3730.0586211863156},
    {"Re 300, f 0.9: next to a zero", 0.0045, 1.0, 0.9, 0.003, 18.95793526358171},
    {"Re 40, f 0.3", 0.0006, 1.0, 0.3, 0.002, 9780.485232971301},
    {"Re 20: transition branch", 0.0003, 1.0, 0.5, 0.001, 7933.13199239852},
    {"Re 5: laminar branch", 0.001, 0.075, 0.5, 0.001, 26400.0},
    {"fully open", 0.01, 200.0, 1.0, 0.001, 0.0},
};

struct TGrilleCase
{
    const char* name;
    double slatPitch;
    double slatThickness;
    double slatAngle;
    double thickness;
    /// Size of the component along its local x.
    double width;
    double expected;
};

inline const TGrilleCase kGrilleCases[] = {
    {"straight slats, f 0.8", 0.01, 0.002, 0.0, 0.001, 0.1, 385.1340036378157},
    {"20 degrees at f 0.8", 0.01, 0.002, Degrees(20), 0.001, 0.1, 573.8496654203453},
    {"35 degrees at f 0.8, four corners", 0.02, 0.004, Degrees(35), 0.003, 0.05,
     365.15867782583905},
    {"12 degrees at f 0.65", 0.01, 0.0035, Degrees(12), 0.002, 0.2, 704.3210981500871},
    {"deep slats: no depth factor", 0.01, 0.002, 0.0, 0.05, 0.1, 83.48124999999999},
    {"angle beyond the table", 0.01, 0.002, Degrees(70), 0.001, 0.1, 0.0},
    {"open ratio below the angle table", 0.01, 0.006, 0.1, 0.001, 0.1, 0.0},
};

/// Relative tolerance for values computed in another order of operations.
inline double Tolerance(double expected)
{
    return expected == 0.0 ? 0.0 : expected * 1e-12;
}
} // namespace loss_cases
