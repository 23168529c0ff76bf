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
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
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
    int GetMassFlowInput() const { return m_values.m_nMassFlowInput; }
    void SetMassFlowInput(int input) { m_values.m_nMassFlowInput = input; }
    /// EFlowSourceKind.
    int GetSink() const { return m_values.m_nFlowKind; }
    void SetSink(int sink) { m_values.m_nFlowKind = sink; }
    /// kg/s, not negative.
    double GetMassFlowRate() const { return m_values.m_dMassFlowRate; }
    void SetMassFlowRate(double value) { m_values.m_dMassFlowRate = value; }
    double GetLegacyFlowRate() const { return m_values.m_dLegacyFlowRate; }
    void SetLegacyFlowRate(double value) { m_values.m_dLegacyFlowRate = value; }
    /// Velocity unit vector in the component's local axes.
    const TPoint3D& GetFlowDirection() const { return m_values.m_direction; }
    void SetFlowDirection(const TPoint3D& direction) { m_values.m_direction = direction; }
    /// The temperature of the injected air; its table's argument is time.
    CDependentPropImpl& GetAmbientTemperature() { return m_values.m_ambTemperature; }
    const CDependentPropImpl& GetAmbientTemperature() const { return m_values.m_ambTemperature; }
    /// Turbulence level used while the document's turbulence model is not 1.
    double GetTurbulence() const { return m_values.m_dTurbViscosity; }
    void SetTurbulence(double value) { m_values.m_dTurbViscosity = value; }
    /// Turbulence level used while the document's turbulence model is 1.
    double GetTurbulenceModel1() const { return m_values.m_dTurbIntensity; }
    void SetTurbulenceModel1(double value) { m_values.m_dTurbIntensity = value; }
    double GetEmissivity() const { return m_values.m_dEmissivity; }
    void SetEmissivity(double value) { m_values.m_dEmissivity = value; }
    bool IsEmissivityEnabled() const { return m_values.m_bEmissivityEnabled != 0; }
    int GetEmissivityEnabled() const { return m_values.m_bEmissivityEnabled; }
    void SetEmissivityEnabled(int enabled) { m_values.m_bEmissivityEnabled = enabled; }
    /// 1 when the set came from an early file whose flow was not a mass flow rate; not stored.
    int GetLegacyLoad() const { return m_values.m_nLegacyLoad; }
    void SetLegacyLoad(int legacyLoad) { m_values.m_nLegacyLoad = legacyLoad; }
    double GetSolarAbsorptivity() const { return m_values.m_dSolarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_values.m_dSolarAbsorptivity = value; }
    /// Identifiers of the nodes whose air returns to a cooling device; an all-zero identifier
    /// stands for no object.
    Array<GUID>& GetInlets() { return m_values.m_inlets; }
    const Array<GUID>& GetInlets() const { return m_values.m_inlets; }
    double GetReturnAirTemperature() const { return m_values.m_dReturnAirTemperature; }
    void SetReturnAirTemperature(double value) { m_values.m_dReturnAirTemperature = value; }
    double GetSupplyAirTemperature() const { return m_values.m_dSupplyAirTemperature; }
    void SetSupplyAirTemperature(double value) { m_values.m_dSupplyAirTemperature = value; }
    /// Rise of the supply temperature per kelvin of return-temperature rise.
    double GetSlope() const { return m_values.m_dSlope; }
    void SetSlope(double value) { m_values.m_dSlope = value; }
    double GetThermostatTemperature() const { return m_values.m_dThermostatTemperature; }
    void SetThermostatTemperature(double value) { m_values.m_dThermostatTemperature = value; }

private:
    struct TValues
    {
        int m_nMassFlowInput = 1;
        int m_nFlowKind = FLOW_SOURCE;
        double m_dMassFlowRate = 0.0;
        double m_dLegacyFlowRate = 0.0;
        TPoint3D m_direction{0.0, 0.0, 1.0};
        CDependentPropImpl m_ambTemperature{kDefaultAmbientTemperature};
        double m_dTurbViscosity = kDefaultTurbulence;
        double m_dTurbIntensity = kDefaultTurbulenceModel1;
        double m_dEmissivity = kDefaultEmissivity;
        int m_bEmissivityEnabled = 1;
        int m_nLegacyLoad = 0;
        double m_dSolarAbsorptivity = kDefaultSolarAbsorptivity;
        Array<GUID> m_inlets;
        double m_dReturnAirTemperature = kDefaultAirTemperature;
        double m_dSupplyAirTemperature = kDefaultAirTemperature;
        double m_dSlope = kDefaultSlope;
        double m_dThermostatTemperature = 0.0;
    };

    void Load(CArchive& ar);

    TValues m_values;
};
