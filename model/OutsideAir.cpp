// OutsideAir: defaults and absolute pressure of the outside air.
#include "model/OutsideAir.h"

#include "model/ActiveDocument.h"
#include "model/CDependentPropImpl.h"
#include "model/IDocSettingsSource.h"

void SetOutsideAirDefaults(CDependentPropImpl& gaugePressure,
                           CDependentPropImpl& ambientTemperature, EMissingAirDefaults missing)
{
    TDefaultDocSettings defaults;
    if (GetAppDefaultDocSettings(defaults))
    {
        gaugePressure.Assign(CDependentPropImpl(defaults.gaugePressure));
        ambientTemperature.Assign(CDependentPropImpl(defaults.ambientTemperature));
        return;
    }
    if (missing == EMissingAirDefaults::ZeroGaugePressure)
        gaugePressure.Assign(CDependentPropImpl(0.0));
}

bool GetAbsoluteOutsidePressure(const CDependentPropImpl& gaugePressure, double& pressure)
{
    TDocGlobalSettings settings;
    if (!GetDocGlobalSettings(GetActiveSorvikDoc(), settings))
        return false;
    pressure = gaugePressure.GetIndependentValue() + settings.pressure;
    return true;
}
