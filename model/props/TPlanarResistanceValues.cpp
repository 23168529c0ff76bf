// TPlanarResistanceValues: the stored run of resistance fields, the comparison of two planar
// resistances and the open-area ratio and loss coefficients of a perforated plate or a grille.
#include "model/props/TPlanarResistanceValues.h"

#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/props/PropsArchiveFields.h"

#include <optional>

// Stores and restores a run of resistance fields, compares two sets of values, and derives an
// open-area ratio or loss coefficient from them. The write and read methods must list the same
// fields in the same order, because no field is named in the calls. Thickness, slat angle, the
// plain coefficients and the legacy ratio lie outside this run, so the owner has to handle them.
// The three getters check type and document first, then pass the values to a compute function and
// write their output only when it returns a result.
void TPlanarResistanceValues::WriteResistanceFields(CArchive& ar) const
{
    WriteInt32(ar, type);
    WriteDoubles(ar, {expertOpenRatio, reVelocity, holeDiameter, plateOpenRatio});
    WriteInt32(ar, customInput);
    WriteDependentProp(ar, customFlowRate);
    WriteDoubles(ar, {customVelocity, customPressureDrop, customOpenRatio});
    WriteInt32(ar, libFilter);
    WriteDoubles(ar,
                 {auxValue, slatThickness, slatPitch, libVelocity, libPressureDrop, libOpenRatio});
}

void TPlanarResistanceValues::ReadResistanceFields(CArchive& ar, bool withCustomFlowRate)
{
    ReadInt32(ar, type);
    ReadDoubles(ar, {&expertOpenRatio, &reVelocity, &holeDiameter, &plateOpenRatio});
    // Older forms lack both fields, so reading them regardless would consume the bytes of the
    // custom velocity that follows.
    if (withCustomFlowRate)
    {
        ReadInt32(ar, customInput);
        ReadDependentProp(ar, customFlowRate);
    }
    else
    {
        // Selects velocity and pressure drop as the input; customFlowRate keeps the value it had
        // before the read.
        customInput = 1;
    }
    ReadDoubles(ar, {&customVelocity, &customPressureDrop, &customOpenRatio});
    ReadInt32(ar, libFilter);
    // auxValue has to be read although it has no effect, or each later field would take its
    // neighbour's value.
    ReadDoubles(
        ar, {&auxValue, &slatThickness, &slatPitch, &libVelocity, &libPressureDrop, &libOpenRatio});
}

void TPlanarResistanceValues::SetCoefficientsOnly()
{
    type = RESISTANCE_COEFFICIENTS;
    // legacyOpenRatio must already have been read: a stored 0.3 becomes the ratio in force only
    // through this copy.
    expertOpenRatio = legacyOpenRatio;
}

bool TPlanarResistanceValues::IsResistanceEqual(const TPlanarResistanceValues& other) const
{
    const TPlanarResistanceValues& a = *this;
    const TPlanarResistanceValues& b = other;
    // Fields are compared whatever the type, so two grilles that differ only in holeDiameter are
    // unequal. A field added to the struct takes part only once it is listed here.
    return a.type == b.type && a.customInput == b.customInput &&
           a.customFlowRate.IsEqual(b.customFlowRate) && a.customVelocity == b.customVelocity &&
           a.auxValue == b.auxValue && a.libVelocity == b.libVelocity &&
           a.reVelocity == b.reVelocity && a.holeDiameter == b.holeDiameter &&
           a.libFilter == b.libFilter && a.inertialResistance == b.inertialResistance &&
           a.permeability == b.permeability && a.legacyOpenRatio == b.legacyOpenRatio &&
           a.customOpenRatio == b.customOpenRatio && a.expertOpenRatio == b.expertOpenRatio &&
           a.libOpenRatio == b.libOpenRatio && a.plateOpenRatio == b.plateOpenRatio &&
           a.customPressureDrop == b.customPressureDrop && a.libPressureDrop == b.libPressureDrop &&
           a.slatPitch == b.slatPitch && a.slatThickness == b.slatThickness;
}

bool TPlanarResistanceValues::GetOpenAreaRatio(const IModelDocument* document,
                                               double& ratio) const
{
    // The document only has to be present; no value is taken from it.
    if (type != RESISTANCE_GRILLE || !document)
        return false;
    const std::optional<double> computed = ComputeGrilleOpenAreaRatio(slatPitch, slatThickness);
    if (!computed)
        return false;
    ratio = *computed;
    return true;
}

bool TPlanarResistanceValues::GetPlateLossCoefficient(const IModelDocument* document,
                                                      double& coefficient) const
{
    // A missing document and missing settings both end as null here, so one test below covers
    // them.
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    if (type != RESISTANCE_PERFORATED_PLATE || !settings)
        return false;
    // These members are all doubles filled by position, so a swapped pair would still compile.
    const TPerforatedPlate plate{holeDiameter, reVelocity, plateOpenRatio, thickness};
    // The viscosity is fetched on each call, so a change in the global settings shows in the next
    // result.
    const std::optional<double> computed =
        ComputePlateLossCoefficient(plate, settings->GetKinematicViscosity());
    if (!computed)
        return false;
    coefficient = *computed;
    return true;
}

bool TPlanarResistanceValues::GetGrilleLossCoefficient(const IModelDocument* document,
                                                       double componentWidth,
                                                       double& coefficient) const
{
    if (type != RESISTANCE_GRILLE || !document)
        return false;
    // Slat angle and thickness go in here although IsResistanceEqual ignores them, so equal
    // resistances need not give the same coefficient.
    const TGrille grille{slatPitch, slatThickness, slatAngle, thickness, componentWidth};
    const std::optional<double> computed = ComputeGrilleLossCoefficient(grille);
    if (!computed)
        return false;
    coefficient = *computed;
    return true;
}
