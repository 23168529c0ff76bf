// PorousLossCoefficients: the loss coefficients per unit thickness of a perforated plate and
// of a grille, computed from their geometry with the empirical tables of hole and slat
// resistance, and the open-area ratio of a grille. The planar porous resistance and the
// enclosure vent write them into the solver input. Inputs that would make a coefficient
// infinite or undefined (a zero open ratio, Reynolds number, thickness or gap, a NaN) give no
// value, so that the caller writes its fallback instead of inf or NaN.
#pragma once

#include <optional>

/// How a planar resistance (planar porous resistance, enclosure vent) gives its resistance.
enum EPlanarResistanceType : int
{
    /// A filter of the dialog's list: approach velocity and pressure drop.
    RESISTANCE_LIBRARY_FILTER = 0,
    /// A filter of the user's: a flow rate (or curve), or a velocity and pressure drop.
    RESISTANCE_CUSTOM_FILTER = 1,
    RESISTANCE_PERFORATED_PLATE = 2,
    RESISTANCE_GRILLE = 3,
    /// Inertial resistance factor and permeability given directly.
    RESISTANCE_COEFFICIENTS = 4,
};

/// A plate with round holes: the values its loss coefficient is made of (SI units).
struct TPerforatedPlate
{
    /// Hydraulic diameter of one hole.
    double holeDiameter = 0.0;
    /// Velocity for the Reynolds number.
    double reVelocity = 0.0;
    /// Open-area ratio, in (0, 1].
    double openRatio = 0.0;
    double thickness = 0.0;
};

/// A grille of slats: the values its loss coefficient is made of (SI units, angle in rad).
struct TGrille
{
    double slatPitch = 0.0;
    double slatThickness = 0.0;
    double slatAngle = 0.0;
    double thickness = 0.0;
    /// Size of the grille's component along its local x: the length of one gap.
    double width = 0.0;
};

/// The plate's loss coefficient per unit thickness (1/m) at kinematic viscosity `viscosity`
/// (m²/s). None when the Reynolds number, the thickness or the open ratio is not positive,
/// the open ratio is above 1, or any input or the result is not finite.
std::optional<double> ComputePlateLossCoefficient(const TPerforatedPlate& plate, double viscosity);

/// The grille's loss coefficient per unit thickness (1/m). An angle outside the slat-angle
/// table (or an open ratio below it) gives 0, as the table does. None when the gap between the
/// slats, the slat pitch, the width or the thickness is not positive, the slat thickness is
/// negative, or any input or the result is not finite.
std::optional<double> ComputeGrilleLossCoefficient(const TGrille& grille);

/// (pitch - slat thickness) / pitch. None when the pitch is not positive, a value is not
/// finite, or the ratio falls outside [0, 1] (a slat thicker than the pitch, or a negative one).
std::optional<double> ComputeGrilleOpenAreaRatio(double slatPitch, double slatThickness);
