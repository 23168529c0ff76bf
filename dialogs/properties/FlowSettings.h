// The global settings of a document that the flow-resistance dialogs ask, beyond the thermal
// ones: which turbulence rows apply, whether a resistance may be marked an air filter, and the
// reference pressure below which no gauge pressure may go. Read once, when a dialog is made.
#pragma once

#include "dialogs/properties/ThermalSettings.h"

class IModelDocument;

struct TFlowSettings
{
    TThermalSettings thermal;
    /// A turbulent flow with a turbulence model: the entering air's turbulence level is asked.
    bool turbulence = false;
    /// The turbulence model that takes a dimensionless level (model 1).
    bool dimensionlessTurbulence = false;
    /// The flow and turbulence models under which a resistance may be an air filter.
    bool airFilterChoice = false;
    /// A turbulent flow whose turbulence model takes the walls' roughness.
    bool wallRoughness = false;
    /// Pa; the application's default without the document's settings.
    double referencePressure = 0.0;

    static TFlowSettings Read(const IModelDocument* document);
};
