// Reading the flow-resistance dialogs' settings from the project document.
#include "dialogs/properties/FlowSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "model/IDefaultDocSettings.h"

TFlowSettings TFlowSettings::Read(const IModelDocument* document)
{
    TFlowSettings settings;
    settings.thermal = TThermalSettings::Read(document);
    settings.referencePressure = TRegistry<const IDefaultDocSettings>::IsRegistered()
                                     ? TRegistry<const IDefaultDocSettings>::Get()
                                           .GetReferencePressure()
                                     : CBuiltInDocSettings::kReferencePressure;
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    const CGlobalSettings* global = doc ? doc->GetGlobalSettingsObject() : nullptr;
    if (!global)
        return settings;
    settings.turbulence = global->nFlowMode == 1 && global->nTurbModel != 0;
    settings.dimensionlessTurbulence = global->nTurbModel == 1;
    settings.airFilterChoice = global->nFlowMode != 0 && global->nTurbModel != 0;
    settings.wallRoughness = global->nFlowMode == 1 && global->nTurbModel != 2;
    settings.referencePressure = global->fPressure;
    return settings;
}
