// CProps_FSR: the flow source, kind "Flow Source" (type code 16). A planar component that
// injects air with a given mass flow rate, direction, turbulence and temperature, or removes it.
// For the cooling devices of data-centre rooms it also carries the inlet objects whose air
// returns to the device and the supply-temperature control.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

#include "foundation/Array.h"
#include "foundation/GUID.h"
#include "foundation/TPoint3D.h"

/// Whether a flow source injects or removes its flow.
enum EFlowSourceKind : int
{
    FLOW_SOURCE = 0,
    /// The solver gets the negated mass flow rate.
    FLOW_SINK = 1,
};

class CProps_FSR : public CModelProps
{
    DECLARE_SERIAL(CProps_FSR)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 5;

    static constexpr double kDefaultAmbientTemperature = 293.15;
    static constexpr double kDefaultTurbulence = 0.0005;
    static constexpr double kDefaultTurbulenceModel1 = 0.03;
    static constexpr double kDefaultEmissivity = 0.9;
    static constexpr double kDefaultSolarAbsorptivity = 0.9;
    static constexpr double kDefaultAirTemperature = 293.15;
    static constexpr double kDefaultSlope = 1.0;

    CProps_FSR();
    CProps_FSR(const CProps_FSR& other);
    CProps_FSR& operator=(const CProps_FSR&) = delete;
    ~CProps_FSR() override = default;

    /// Archive form, schema 5 (every older form is read too; their signed flow becomes a
    /// magnitude and the source or sink choice).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// From another flow source: every value, the inlets included.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    bool IsFlowSource() const override;

    /// Both sides read the one emissivity; none while radiation is off.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The temperature of the injected air.
    bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop) override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const override;
    bool IsConducting() const override;
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A copy for one solver piece: the direction turned by the placement, both flow values
    /// scaled by `fraction`; true.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    /// The larger of the number of inlets and the temperature's point count.
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// Every value but the inlets.
    bool IsEqual(const CModelProps& other) const override;

    /// 1: the mass flow rate is the flow; 0: a set from the earliest files, whose flow is the
    /// legacy flow rate.
    int GetMassFlowInput() const { return m_values.massFlowInput; }
    void SetMassFlowInput(int input) { m_values.massFlowInput = input; }
    /// EFlowSourceKind.
    int GetSink() const { return m_values.sink; }
    void SetSink(int sink) { m_values.sink = sink; }
    /// kg/s, not negative.
    double GetMassFlowRate() const { return m_values.massFlowRate; }
    void SetMassFlowRate(double value) { m_values.massFlowRate = value; }
    double GetLegacyFlowRate() const { return m_values.legacyFlowRate; }
    void SetLegacyFlowRate(double value) { m_values.legacyFlowRate = value; }
    /// Velocity unit vector in the component's local axes.
    const TPoint3D& GetFlowDirection() const { return m_values.flowDirection; }
    void SetFlowDirection(const TPoint3D& direction) { m_values.flowDirection = direction; }
    /// The temperature of the injected air; its table's argument is time.
    CDependentPropImpl& GetAmbientTemperature() { return m_values.ambientTemperature; }
    const CDependentPropImpl& GetAmbientTemperature() const { return m_values.ambientTemperature; }
    /// Turbulence level used while the document's turbulence model is not 1.
    double GetTurbulence() const { return m_values.turbulence; }
    void SetTurbulence(double value) { m_values.turbulence = value; }
    /// Turbulence level used while the document's turbulence model is 1.
    double GetTurbulenceModel1() const { return m_values.turbulenceModel1; }
    void SetTurbulenceModel1(double value) { m_values.turbulenceModel1 = value; }
    double GetEmissivity() const { return m_values.emissivity; }
    void SetEmissivity(double value) { m_values.emissivity = value; }
    bool IsEmissivityEnabled() const { return m_values.emissivityEnabled != 0; }
    int GetEmissivityEnabled() const { return m_values.emissivityEnabled; }
    void SetEmissivityEnabled(int enabled) { m_values.emissivityEnabled = enabled; }
    /// 1 when the set came from an early file whose flow was not a mass flow rate; not stored.
    int GetLegacyLoad() const { return m_values.legacyLoad; }
    void SetLegacyLoad(int legacyLoad) { m_values.legacyLoad = legacyLoad; }
    double GetSolarAbsorptivity() const { return m_values.solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_values.solarAbsorptivity = value; }
    /// Identifiers of the nodes whose air returns to a cooling device; an all-zero identifier
    /// stands for no object.
    Array<GUID>& GetInlets() { return m_values.inlets; }
    const Array<GUID>& GetInlets() const { return m_values.inlets; }
    double GetReturnAirTemperature() const { return m_values.returnAirTemperature; }
    void SetReturnAirTemperature(double value) { m_values.returnAirTemperature = value; }
    double GetSupplyAirTemperature() const { return m_values.supplyAirTemperature; }
    void SetSupplyAirTemperature(double value) { m_values.supplyAirTemperature = value; }
    /// Rise of the supply temperature per kelvin of return-temperature rise.
    double GetSlope() const { return m_values.slope; }
    void SetSlope(double value) { m_values.slope = value; }
    double GetThermostatTemperature() const { return m_values.thermostatTemperature; }
    void SetThermostatTemperature(double value) { m_values.thermostatTemperature = value; }

private:
    struct TValues
    {
        int massFlowInput = 1;
        int sink = FLOW_SOURCE;
        double massFlowRate = 0.0;
        double legacyFlowRate = 0.0;
        TPoint3D flowDirection{0.0, 0.0, 1.0};
        CDependentPropImpl ambientTemperature{kDefaultAmbientTemperature};
        double turbulence = kDefaultTurbulence;
        double turbulenceModel1 = kDefaultTurbulenceModel1;
        double emissivity = kDefaultEmissivity;
        int emissivityEnabled = 1;
        int legacyLoad = 0;
        double solarAbsorptivity = kDefaultSolarAbsorptivity;
        Array<GUID> inlets;
        double returnAirTemperature = kDefaultAirTemperature;
        double supplyAirTemperature = kDefaultAirTemperature;
        double slope = kDefaultSlope;
        double thermostatTemperature = 0.0;
    };

    void Load(CArchive& ar);

    TValues m_values;
};
