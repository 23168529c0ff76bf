// Reading the thermal dialogs' settings from the project document.
#include "dialogs/properties/ThermalSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

// Fills the flags in stages over their defaults, so each early return hands back a usable result.
TThermalSettings TThermalSettings::Read(const IModelDocument* document)
{
    TThermalSettings settings;
    if (!document)
        return settings;
    settings.transient = document->IsTransient();
    // The global settings are reached through the concrete class, so another kind of document
    // keeps the transient flag read above and defaults for the rest.
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    const CGlobalSettings* global = doc ? doc->GetGlobalSettingsObject() : nullptr;
    if (!global)
        return settings;
    settings.heatTransfer = global->bEnableHeatTransfer != 0;
    settings.radiation = global->bEnableRadiation != 0;
    settings.advancedRadiation = global->nRadiationModel == 1;
    settings.solar = global->bEnableHeatTransfer != 0 && global->bSolarEnabled != 0;
    return settings;
}
