// CProps_PCM: the property set of a block of phase-change material, kind "PCM Block" (type
// code 28): a conducting solid whose conductivity, density and specific heat may follow the
// temperature, and which melts around a melting temperature over a melting range, taking up
// a latent heat.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

class CProps_PCM : public CModelProps
{
    DECLARE_SERIAL(CProps_PCM)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 1;

    static constexpr double kDefaultInitialTemperature = 293.15;
    static constexpr double kDefaultMaxTemperature = 573.15;
    static constexpr double kDefaultDensity = 790.0;
    static constexpr double kDefaultHeatCapacity = 2890.0;
    static constexpr double kDefaultMeltingTemperature = 328.15;
    static constexpr double kDefaultMeltingRange = 0.1;
    static constexpr double kDefaultLatentHeat = 173400.0;

    /// The defaults (SetDefaults).
    CProps_PCM();
    /// Every member; the tables are cloned.
    CProps_PCM(const CProps_PCM& other);
    ~CProps_PCM() override = default;

    /// Archive form, schema 1: the base tag, the initial temperature, density, specific heat,
    /// emissivity, its switch, solar absorptivity, conductivity, the melting temperature,
    /// range and latent heat, the maximum temperature. Schema 0 lacks the last.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The conductivity (the application's default solid conductivity) follows a two-point
    /// table from the start; emissivity and solar absorptivity are the application's.
    void SetDefaults(IModelDocument* document) override;
    /// The initial temperature becomes the document's ambient temperature.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// Both sides read the one emissivity; not offered while radiation is off.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The initial temperature.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const override;
    bool IsConducting() const override;
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A copy of the whole set, whatever the placement and fraction; true.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    CDependentPropImpl& GetConductivity() { return m_conductivity; }
    const CDependentPropImpl& GetConductivity() const { return m_conductivity; }
    CDependentPropImpl& GetDensity() { return m_density; }
    const CDependentPropImpl& GetDensity() const { return m_density; }
    CDependentPropImpl& GetHeatCapacity() { return m_heatCapacity; }
    const CDependentPropImpl& GetHeatCapacity() const { return m_heatCapacity; }

    double GetInitialTemperature() const { return m_initialTemperature; }
    void SetInitialTemperature(double value) { m_initialTemperature = value; }
    double GetMaxTemperature() const { return m_maxTemperature; }
    void SetMaxTemperature(double value) { m_maxTemperature = value; }
    double GetEmissivity() const { return m_emissivity; }
    void SetEmissivity(double value) { m_emissivity = value; }
    bool IsEmissivityEnabled() const { return m_nEmissivityEnabled != 0; }
    void SetEmissivityEnabled(bool enabled) { m_nEmissivityEnabled = enabled ? 1 : 0; }
    double GetSolarAbsorptivity() const { return m_solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_solarAbsorptivity = value; }
    double GetMeltingTemperature() const { return m_meltingTemperature; }
    void SetMeltingTemperature(double value) { m_meltingTemperature = value; }
    double GetMeltingRange() const { return m_meltingRange; }
    void SetMeltingRange(double value) { m_meltingRange = value; }
    double GetLatentHeat() const { return m_latentHeat; }
    void SetLatentHeat(double value) { m_latentHeat = value; }

private:
    void CopyMembers(const CProps_PCM& other);

    CDependentPropImpl m_conductivity;
    double m_initialTemperature = kDefaultInitialTemperature;
    double m_maxTemperature = kDefaultMaxTemperature;
    CDependentPropImpl m_density;
    CDependentPropImpl m_heatCapacity;
    double m_emissivity = 0.0;
    int m_nEmissivityEnabled = 1;
    double m_solarAbsorptivity = 0.0;
    double m_meltingTemperature = kDefaultMeltingTemperature;
    double m_meltingRange = kDefaultMeltingRange;
    double m_latentHeat = kDefaultLatentHeat;
};
