// CGlobalSettings: the global physics of one project: the fluid and its properties, the
// reference conditions and gravity, flow and turbulence, heat transfer with radiation and
// solar load, and a characteristic length. Stored in the project file (archive form) and in the
// document's JSON form; computes the derived fluid properties the model and the solver
// preparation ask for, the humid-air properties of room models, the pressure at an altitude and
// the direction of the sun. Internal units are SI (K, Pa, m/s², kg/kmol, J/(kg·K), Pa·s,
// W/(m·K), kg/m³, m, radians).
#pragma once

#include "model/IGlobalSettings.h"
#include "model/IPhysicsSwitches.h"
#include "model/props/CDependentPropImpl.h"

#include "foundation/IJsonSerializer.h"
#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

#include <nlohmann/json_fwd.hpp>

class IReportWriter;
class ISettingsDocument;

class CGlobalSettings : public CObject,
                        public IJsonSerializer,
                        public IGlobalSettings,
                        public IPhysicsSwitches
{
    DECLARE_SERIAL(CGlobalSettings)

public:
    /// The schema this program writes; newer schemas are read like this one.
    static constexpr unsigned int kSchema = 16;

    enum EMedium
    {
        kGas = 0,
        kLiquid = 1,
        kWater = 2,
        kVacuum = 3,
    };

    /// The settings of a new project: the factory values and the user's default reference
    /// conditions, flow regime and radiation model; the solar direction computed.
    explicit CGlobalSettings(ISettingsDocument* document);
    /// The same defaults without an owner (archive and JSON loading fill in what they find).
    CGlobalSettings() : CGlobalSettings(nullptr) {}
    CGlobalSettings(const CGlobalSettings&) = default;
    CGlobalSettings& operator=(const CGlobalSettings&) = default;
    ~CGlobalSettings() override = default;

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document) { m_pDocument = document; }

    /// Archive form: ten groups of values (see the .cpp); every older schema is read, and a
    /// newer one like the current.
    void Serialize(CArchive& ar) override;

    /// JSON form: one key per stored member, named as the member; the three dependent values
    /// in their own form. Reading takes each key only when present and of the right type.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    // IGlobalSettings
    double GetTemperature() const override { return fTemperature; }
    double GetPressure() const override { return fPressure; }
    double GetFluidConductivity() const override;
    double GetKinematicViscosity() const override;
    int GetTurbulenceModel() const override { return nTurbModel; }
    bool IsHeatTransferEnabled() const override { return bEnableHeatTransfer != 0; }
    bool IsRadiationEnabled() const override { return bEnableRadiation != 0; }
    int GetRadiationModel() const override { return nRadiationModel; }
    bool IsSolarEnabled() const override { return bSolarEnabled != 0; }

    /// Density of the medium at the reference conditions, kg/m³.
    double GetFluidDensity() const;
    /// The liquid's density: the table's first value when the density follows a table, else
    /// the constant; 1000 for 0.
    double GetLiquidDensity() const;

    /// Sets `fPressure` from `fAltitude` by the standard atmosphere (unchanged above 25 km)
    /// and returns it.
    double PressureFromAltitude();
    /// Fills the liquid slots with the properties of humid air at the reference conditions
    /// (room models): viscosity, conductivity and density, the density as a function of
    /// temperature when there is gravity.
    void UpdateHumidAirProperties();
    /// Recomputes `fLengthScale` from the owner's model when it is automatic.
    void UpdateLengthScale();
    /// Derives the direction of the sun from gravity, north and the two solar angles; the
    /// zero vector when solar load is off or the directions do not define a horizon.
    void UpdateSolarVector();
    void GetSolarVector(TPoint3D& vector) const { vector = m_solarVector; }
    /// The rules every loaded project gets, whatever form it was stored in: model variants
    /// and options the program no longer offers are replaced, derived values recomputed.
    void ApplyLoadRules();

    /// Writes the report sections: kind -1 all four, 0 environment, 1 fluid, 2 flow, 3 heat
    /// transfer. The patch sizes use the model scale of `document`; nothing without a writer.
    void WriteReport(IReportWriter* writer, const ISettingsDocument* document, int kind) const;

    /// Humid air at pressure `p`, temperature `t` and relative humidity `rh` (percent):
    /// dynamic viscosity, conductivity and density.
    struct THumidAir
    {
        double viscosity;
        double conductivity;
        double density;
    };
    static THumidAir ComputeHumidAir(double p, double t, double rh);

    /// Exact members compared (the dependent values with their tables), owner aside.
    bool IsEqual(const CGlobalSettings& other) const;

    int nMediumType;
    double Gas_fMolecularMass;
    double Gas_fHeatCapacity;
    double Gas_fCharEnergyK;
    double Gas_fCollisionDiam;
    int Gas_bMonoatomic;
    double Gas_fRelHumidity;
    double Liq_fDynViscosity;
    double Liq_fConductivity;
    double Liq_fDensity;
    double Liq_fHeatCapacity;
    double Liq_fBeta;
    CDependentPropImpl depLiq_fDynViscosity;
    CDependentPropImpl depLiq_fDensity;
    /// Spelled as its JSON key has always been.
    CDependentPropImpl depLiq_fConductiity;
    double fGVector0;
    double fGVector1;
    double fGVector2;
    double fTemperature;
    double fPressure;
    double fLengthScale;
    int bAutoLengthScale;
    int bEnableHeatTransfer;
    int bEnableRadiation;
    int nRadiationModel;
    double fIRelMaxPatchSize;
    double fERelMaxPatchSize;
    double fRadUrelax;
    int bEnableFlow;
    int nFlowMode;
    int nTurbModel;
    double fPrandtlNum;
    double fTurbulence;
    double fTurbulenceDM;
    double fConstantC;
    double fUrelaxFactor;
    double fIntIterTol;
    double fTimeScaleSA;
    int bTurbCoarseGrid;
    int bUseSecundov;
    double fMinRadsrfRelSize;
    int bSpecifyAltitude;
    double fAltitude;
    int bSolarEnabled;
    double SolarAlpha;
    double SolarBeta;
    double fSolarHeatFlux;
    double fNVector0;
    double fNVector1;
    double fNVector2;

private:
    void SetDefaults();
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

    /// Derived, never stored.
    TPoint3D m_solarVector;
    ISettingsDocument* m_pDocument;
};
