// The global settings of a document that the flow-resistance dialogs ask, beyond the thermal
// ones: which turbulence rows apply, whether a resistance may be marked an air filter, and the
// reference pressure below which no gauge pressure may go. Read once, when a dialog is made.
#pragma once

#include "dialogs/properties/ThermalSettings.h"

#include "platform/window/WinTypes.h"

class CDataExchange;
class CUnitsTable;
class CWnd;
class IModelDocument;

struct TFlowSettings
{
    TThermalSettings thermal;
    /// A turbulent flow with a turbulence model: the entering air's turbulence level is asked.
    bool turbulence = false;
    /// The turbulence model that takes a dimensionless level (model 1).
    bool dimensionlessTurbulence = false;
    /// A turbulent flow (flow mode 1), whatever the turbulence model.
    bool turbulentFlow = false;
    /// The flow and turbulence models under which a resistance may be an air filter.
    bool airFilterChoice = false;
    /// A turbulent flow whose turbulence model takes the walls' roughness.
    bool wallRoughness = false;
    /// Pa; the application's default without the document's settings.
    double referencePressure = 0.0;

    static TFlowSettings Read(const IModelDocument* document);

    /// The unit kind of a turbulence level: none for the dimensionless model, else the
    /// kinematic viscosity.
    int TurbulenceUnit() const;
    /// A turbulence level field: plain under the dimensionless model, else in the display unit
    /// of the kinematic viscosity.
    void ExchangeTurbulence(CDataExchange* pDX, int id, double& level,
                            const CUnitsTable* units) const;
    /// 0 <= level < 1 under the dimensionless model, else level >= 0; the failed limit is
    /// reported and the focus goes to the field.
    [[nodiscard]] BOOL ValidateTurbulence(double level, const CUnitsTable* units, CWnd* dialog,
                                          int id) const;
};
