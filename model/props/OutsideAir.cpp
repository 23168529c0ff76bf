// OutsideAir: defaults and absolute pressure of the outside air.
#include "model/props/OutsideAir.h"

#include "model/ActiveDocument.h"
#include "model/props/CDependentPropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"

// Gives the outside air its starting values and turns its gauge pressure into an absolute one. The
// defaults come from the application's registered settings, the reference pressure from the
// document that is active at the moment of the call, so the two functions share no state and can
// be called in either order.
void SetOutsideAirDefaults(CDependentPropImpl& gaugePressure,
                           CDependentPropImpl& ambientTemperature, EMissingAirDefaults missing)
{
    // Without the application's settings the sets keep their own values, not the built-in ones.
    if (TRegistry<const IDefaultDocSettings>::IsRegistered())
    {
        const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
        gaugePressure.Assign(CDependentPropImpl(defaults.GetGaugePressure()));
        ambientTemperature.Assign(CDependentPropImpl(defaults.GetAmbientTemperature()));
        return;
    }
    if (missing == EMissingAirDefaults::ZeroGaugePressure)
        gaugePressure.Assign(CDependentPropImpl(0.0));
}

bool GetAbsoluteOutsidePressure(const CDependentPropImpl& gaugePressure, double& pressure)
{
    const IModelDocument* document = GetActiveSorvikDoc();
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    if (!settings)
        return false;
    // Just the constant enters the sum, even when a table is in force: a constant of 50 with a
    // reference pressure of 101325 gives 101375.
    pressure = gaugePressure.GetIndependentValue() + settings->GetPressure();
    return true;
}
