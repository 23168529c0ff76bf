// CProps_CLP: the cooling pipe, kind "Cooling Pipe" (type code 14): a pipe carrying a cooling
// liquid, with the liquid's density, specific heat and conductivity, its flow rate and its inlet
// and outlet temperatures. It writes no solver input of its own; the solver preparation turns
// it into solid blocks.
#pragma once

#include "model/props/CModelProps.h"

class CProps_CLP : public CModelProps
{
    DECLARE_SERIAL(CProps_CLP)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 1;

    static constexpr double kDefaultConductivity = 0.074;
    static constexpr double kDefaultFlowRate = 1.0;
    static constexpr double kDefaultTemperature = 293.15;

    CProps_CLP();
    CProps_CLP(const CProps_CLP& other) = default;
    CProps_CLP& operator=(const CProps_CLP&) = delete;
    ~CProps_CLP() override = default;

    /// Archive form, schema 1: the base tag, six doubles, two flags; schema 0 has no tag.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// Density and specific heat from the application's defaults.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;

    /// The liquid's conductivity, whichever component is asked for.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool GetDensityProp(TObjRef<IScalarProp>& prop) override;
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override;
    bool GetHeatCapacityProp(TObjRef<IScalarProp>& prop) override;
    bool GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// The base comparison (which covers density, specific heat and conductivity), then the
    /// flags, the flow rate and the temperatures.
    bool IsEqual(const CModelProps& other) const override;

    /// Types 10 to 12 all read the conductivity, so that the base equality compares it; no
    /// parameter is offered for editing.
    bool GetParamValue(int type, double& value) const override;

    /// kg/m³.
    double GetDensity() const { return m_density; }
    void SetDensity(double value) { m_density = value; }
    /// J/(kg·K).
    double GetHeatCapacity() const { return m_heatCapacity; }
    void SetHeatCapacity(double value) { m_heatCapacity = value; }
    /// W/(m·K).
    double GetConductivity() const { return m_conductivity; }
    void SetConductivity(double value) { m_conductivity = value; }
    /// Volumetric flow rate, m³/s.
    double GetFlowRate() const { return m_flowRate; }
    void SetFlowRate(double value) { m_flowRate = value; }
    double GetInletTemperature() const { return m_inletTemperature; }
    void SetInletTemperature(double value) { m_inletTemperature = value; }
    double GetOutletTemperature() const { return m_outletTemperature; }
    void SetOutletTemperature(double value) { m_outletTemperature = value; }
    /// Whether the inlet temperature is specified.
    int GetInletTemperatureOn() const { return m_nInletTemperatureOn; }
    void SetInletTemperatureOn(int on) { m_nInletTemperatureOn = on; }
    /// Whether the outlet temperature is specified.
    int GetOutletTemperatureOn() const { return m_nOutletTemperatureOn; }
    void SetOutletTemperatureOn(int on) { m_nOutletTemperatureOn = on; }

private:
    double m_density = 0.0;
    double m_heatCapacity = 0.0;
    double m_conductivity = kDefaultConductivity;
    double m_flowRate = kDefaultFlowRate;
    double m_inletTemperature = kDefaultTemperature;
    double m_outletTemperature = kDefaultTemperature;
    int m_nInletTemperatureOn = 1;
    int m_nOutletTemperatureOn = 1;
};
