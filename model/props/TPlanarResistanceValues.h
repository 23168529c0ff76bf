// TPlanarResistanceValues: the values by which a planar resistance (planar porous resistance,
// enclosure vent) resists the flow, with their defaults, the comparison both sets make of them,
// the run of fields both store alike, and the open-area ratio and loss coefficients they give a
// perforated plate or a grille.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/PorousLossCoefficients.h"

class CArchive;
class IModelDocument;

struct TPlanarResistanceValues
{
    /// EPlanarResistanceType.
    int type = RESISTANCE_LIBRARY_FILTER;
    double thickness = 0.001;
    /// Open-area ratio of the coefficients as files before the resistance types kept it.
    double legacyOpenRatio = 0.5;
    // Coefficients.
    double inertialResistance = 1500.0;
    double permeability = 1e20;
    double expertOpenRatio = 0.5;
    // Perforated plate.
    double reVelocity = 2.0;
    double holeDiameter = 0.001;
    double plateOpenRatio = 0.5;
    // Library filter.
    double libVelocity = 1.524;
    double libPressureDrop = 29.890668;
    double libOpenRatio = 0.18;
    int libFilter = 0;
    // Custom filter: 0 the flow rate (a curve over the pressure drop when dependent) is
    // given, 1 the approach velocity and pressure drop.
    int customInput = 0;
    CDependentPropImpl customFlowRate{0.02};
    double customVelocity = 2.0;
    double customPressureDrop = 1.0;
    double customOpenRatio = 0.5;
    /// Stored, copied and compared, of no effect.
    double auxValue = 2.0;
    // Grille.
    double slatThickness = 0.002;
    double slatPitch = 0.01;
    double slatAngle = 0.0;
    /// Set on the resistance made for a failed fan; never stored.
    int failedFan = 0;

    /// The stored run from the type to the library filter's open-area ratio, which both sets
    /// keep in the same order (the fields around it differ).
    void WriteResistanceFields(CArchive& ar) const;
    /// Reads that run. Forms before the custom flow rate (`withCustomFlowRate` false) knew only
    /// the custom velocity and pressure drop, which they are taken to give.
    void ReadResistanceFields(CArchive& ar, bool withCustomFlowRate);
    /// What a form from before the resistance types means: the coefficients, open to the
    /// ratio stored beside them.
    void SetCoefficientsOnly();

    /// The values that make two resistances equal: all but the thickness, the slat angle and
    /// the failed-fan mark. Values are compared exactly.
    [[nodiscard]] bool IsResistanceEqual(const TPlanarResistanceValues& other) const;

    /// A grille's open-area ratio; false (ratio untouched) for another type, without a
    /// document, or when the slats give no ratio.
    [[nodiscard]] bool GetOpenAreaRatio(const IModelDocument* document, double& ratio) const;
    /// A perforated plate's loss coefficient per unit thickness at the kinematic viscosity
    /// of the document's global settings. False (coefficient untouched) for another type,
    /// without the document's settings, or when it cannot be computed.
    [[nodiscard]] bool GetPlateLossCoefficient(const IModelDocument* document,
                                               double& coefficient) const;
    /// A grille's loss coefficient per unit thickness; `componentWidth` is the size of the
    /// solver element's component along its local x. False as for the plate.
    [[nodiscard]] bool GetGrilleLossCoefficient(const IModelDocument* document,
                                                double componentWidth, double& coefficient) const;
};
