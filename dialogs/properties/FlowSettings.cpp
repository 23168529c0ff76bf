// Reading the flow-resistance dialogs' settings from the project document.
#include "dialogs/properties/FlowSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "dialogs/properties/FlowDialogIds.h"

#include "ui/NumericExchange.h"

#include "model/IDefaultDocSettings.h"

TFlowSettings TFlowSettings::Read(const IModelDocument* document)
{
    TFlowSettings settings;
    settings.thermal = TThermalSettings::Read(document);
    // This value stands when the function returns early below; a document with global settings
    // replaces it at the end. The registry is queried before Get so that the built-in constant can
    // serve when nothing is registered.
    settings.referencePressure = TRegistry<const IDefaultDocSettings>::IsRegistered()
                                     ? TRegistry<const IDefaultDocSettings>::Get()
                                           .GetReferencePressure()
                                     : CBuiltInDocSettings::kReferencePressure;
    // A null document or one of another class gives null here, and all the flow flags then keep
    // their false defaults.
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    const CGlobalSettings* global = doc ? doc->GetGlobalSettingsObject() : nullptr;
    if (!global)
        return settings;
    // With nFlowMode 1, nTurbModel 0 turns turbulence off but leaves wallRoughness on, while
    // nTurbModel 2 does the reverse.
    settings.turbulence = global->nFlowMode == 1 && global->nTurbModel != 0;
    // This does not look at the flow mode, so it can be true while turbulence is false.
    settings.dimensionlessTurbulence = global->nTurbModel == 1;
    settings.turbulentFlow = global->nFlowMode == 1;
    settings.airFilterChoice = global->nFlowMode != 0 && global->nTurbModel != 0;
    settings.wallRoughness = global->nFlowMode == 1 && global->nTurbModel != 2;
    settings.referencePressure = global->fPressure;
    return settings;
}

int TFlowSettings::TurbulenceUnit() const
{
    return dimensionlessTurbulence ? flow::kUnitNone : flow::kUnitKinematicViscosity;
}

void TFlowSettings::ExchangeTurbulence(CDataExchange* pDX, int id, double& level,
                                       const CUnitsTable* units) const
{
    if (dimensionlessTurbulence)
        DDX_Double(pDX, id, level, false);
    else
        DDX_UnitDouble(pDX, id, level, units, flow::kUnitKinematicViscosity, false);
}

BOOL TFlowSettings::ValidateTurbulence(double level, const CUnitsTable* units, CWnd* dialog,
                                       int id) const
{
    // The dimensionless level has no unit, so its limits are passed without a table: 0 is accepted
    // and 1 is refused.
    if (dimensionlessTurbulence)
        return ValidateGreaterOrEqual(level, 0.0, nullptr, flow::kUnitNone, dialog, id, false) &&
               ValidateLess(level, 1.0, nullptr, flow::kUnitNone, dialog, id, false);
    return ValidateGreaterOrEqual(level, 0.0, units, flow::kUnitKinematicViscosity, dialog, id,
                                  false);
}
