// CProps_TEC: the property set of a thermoelectric cooler, kind "Thermoelectric Cooler" (type
// code 20): a block of thermoelectric couples between a cold and a hot side, driven by a given
// cold-side temperature, current or voltage. The couples' resistivity, Seebeck coefficient
// and conductivity follow the temperature.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

/// How the cooler is driven.
enum ETecDriveType : int
{
    TEC_DRIVE_COLD_SIDE_TEMPERATURE = 0,
    TEC_DRIVE_CURRENT = 1,
    TEC_DRIVE_VOLTAGE = 2,
};

class CProps_TEC : public CModelProps
{
    DECLARE_SERIAL(CProps_TEC)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 3;

    // Parameter types; setting one also selects its drive.
    static constexpr int kParamColdSideTemperature = 63;
    static constexpr int kParamCurrent = 64;
    // Objective functions that only coolers offer.
    static constexpr int kObjFuncColdSideTemperature = 7;
    static constexpr int kObjFuncHotSideTemperature = 8;

    static constexpr int kDefaultCouplesCount = 127;
    static constexpr double kDefaultMaxCurrent = 6.0;
    static constexpr double kDefaultGFactor = 0.00118;
    static constexpr double kDefaultResistivity = 1.01e-5;
    static constexpr double kDefaultSeebeck = 0.000202;
    static constexpr double kDefaultCouplesConductivity = 1.51;
    static constexpr double kDefaultCouplesDensity = 7530.0;
    static constexpr double kDefaultCouplesHeatCapacity = 544.0;
    static constexpr double kDefaultColdSideTemperature = 273.15;
    static constexpr double kDefaultCurrent = 1.0;
    static constexpr double kDefaultVoltage = 12.0;
    /// Solar absorptivity of files from before it was stored.
    static constexpr double kOldFileSolarAbsorptivity = 0.9;

    /// The defaults (SetDefaults), with the default material tables.
    CProps_TEC();
    /// Every member; the tables are cloned.
    CProps_TEC(const CProps_TEC& other);
    ~CProps_TEC() override = default;

    /// Archive form, schema 3: the base tag, drive type, couple count, G-factor, the three
    /// material values, couple density and specific heat, cold-side temperature, current,
    /// emissivity, its switch, maximum current, voltage, solar absorptivity. Older schemas
    /// store the switch as a double (0 to 2) and lack the voltage (0) and the absorptivity
    /// (0 and 1).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The material values follow the default tables; emissivity and solar absorptivity are
    /// the application's.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// Both sides read and write the one emissivity; not offered while radiation is off.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The couples' constant conductivity as it is when the accessor is made (either flag);
    /// writing through it changes only the accessor.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool IsConductivityZero() const override;
    bool GetDensityProp(TObjRef<IScalarProp>& prop) override;
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// Hands out the couples' specific heat but answers false, so that equality and the
    /// kind questions pass it by.
    bool GetHeatCapacityProp(TObjRef<IScalarProp>& prop) override;
    bool GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const override;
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

    // Parameters 63 (cold-side temperature) and 64 (current).
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    bool IsObjFuncSupported(int index) const override;

    /// An ETecDriveType.
    int GetDriveType() const { return m_nType; }
    void SetDriveType(int type) { m_nType = type; }
    int GetCouplesCount() const { return m_nCouplesCount; }
    void SetCouplesCount(int count) { m_nCouplesCount = count; }
    /// A.
    double GetMaxCurrent() const { return m_maxCurrent; }
    void SetMaxCurrent(double value) { m_maxCurrent = value; }
    /// Leg area over leg length of one couple, m.
    double GetGFactor() const { return m_gFactor; }
    void SetGFactor(double value) { m_gFactor = value; }
    /// Electrical resistivity of the couples, Ohm·m, over temperature.
    CDependentPropImpl& GetResistivity() { return m_resistivity; }
    const CDependentPropImpl& GetResistivity() const { return m_resistivity; }
    /// Seebeck coefficient, V/K, over temperature.
    CDependentPropImpl& GetSeebeck() { return m_seebeck; }
    const CDependentPropImpl& GetSeebeck() const { return m_seebeck; }
    /// Thermal conductivity of the couples, W/(m·K), over temperature.
    CDependentPropImpl& GetCouplesConductivity() { return m_couplesConductivity; }
    const CDependentPropImpl& GetCouplesConductivity() const { return m_couplesConductivity; }
    double GetCouplesDensity() const { return m_couplesDensity; }
    void SetCouplesDensity(double value) { m_couplesDensity = value; }
    double GetCouplesHeatCapacity() const { return m_couplesHeatCapacity; }
    void SetCouplesHeatCapacity(double value) { m_couplesHeatCapacity = value; }
    double GetColdSideTemperature() const { return m_coldSideTemperature; }
    void SetColdSideTemperature(double value) { m_coldSideTemperature = value; }
    double GetCurrent() const { return m_current; }
    void SetCurrent(double value) { m_current = value; }
    /// V.
    double GetVoltage() const { return m_voltage; }
    void SetVoltage(double value) { m_voltage = value; }
    double GetEmissivity() const { return m_emissivity; }
    void SetEmissivity(double value) { m_emissivity = value; }
    bool IsEmissivityEnabled() const { return m_nEmissivityEnabled != 0; }
    void SetEmissivityEnabled(bool enabled) { m_nEmissivityEnabled = enabled ? 1 : 0; }
    double GetSolarAbsorptivity() const { return m_solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_solarAbsorptivity = value; }

private:
    void CopyMembers(const CProps_TEC& other);

    int m_nType = TEC_DRIVE_COLD_SIDE_TEMPERATURE;
    int m_nCouplesCount = kDefaultCouplesCount;
    double m_maxCurrent = kDefaultMaxCurrent;
    double m_gFactor = kDefaultGFactor;
    CDependentPropImpl m_resistivity;
    CDependentPropImpl m_seebeck;
    CDependentPropImpl m_couplesConductivity;
    double m_couplesDensity = kDefaultCouplesDensity;
    double m_couplesHeatCapacity = kDefaultCouplesHeatCapacity;
    double m_coldSideTemperature = kDefaultColdSideTemperature;
    double m_current = kDefaultCurrent;
    double m_voltage = kDefaultVoltage;
    double m_emissivity = 0.0;
    int m_nEmissivityEnabled = 1;
    double m_solarAbsorptivity = 0.0;
};
