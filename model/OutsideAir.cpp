// OutsideAir: defaults and absolute pressure of the outside air.
#include "model/OutsideAir.h"

#include "model/ActiveDocument.h"
#include "model/CDependentPropImpl.h"
#include "model/DefaultDocSettings.h"
#include "model/IModelDocument.h"

// Fills the outside air values from the default document settings and turns a gauge pressure into
// an absolute one with the active document's reference pressure.
void SetOutsideAirDefaults(CDependentPropImpl& gaugePressure,
                           CDependentPropImpl& ambientTemperature, EMissingAirDefaults missing)
{
    TDefaultDocSettings defaults;
    if (GetDefaultDocSettings(defaults))
    {
        gaugePressure.Assign(CDependentPropImpl(defaults.gaugePressure));
        ambientTemperature.Assign(CDependentPropImpl(defaults.ambientTemperature));
        return;
    }
    // Without default settings the ambient temperature keeps the caller's value, and so does the
    // gauge pressure unless zero was asked for.
    if (missing == EMissingAirDefaults::ZeroGaugePressure)
        gaugePressure.Assign(CDependentPropImpl(0.0));
}

bool GetAbsoluteOutsidePressure(const CDependentPropImpl& gaugePressure, double& pressure)
{
    const IModelDocument* document = GetActiveSorvikDoc();
    double reference = 0.0;
    if (!document || !document->GetReferencePressure(reference))
        return false;
    // A gauge value of 50 with a reference of 101325 gives 101375.
    pressure = gaugePressure.GetIndependentValue() + reference;
    return true;
}
