// CProps_RES: the property set of a resistor model, kind "Resistor" (type code 21): a
// component modelled as a compact thermal network, a junction that dissipates the power of an
// embedded volume heat source and reaches the board, the case and the sides through three
// thermal resistances. Older network forms are turned into the current one on load.
#pragma once

#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CProps_HSx.h"

#include "foundation/ObjRefHolder.h"

struct TPoint3D;

/// How the resistor is modelled.
enum EResistorModelType : int
{
    /// A conducting body of one conductivity.
    RESISTOR_MODEL_BODY = 0,
    /// Older network forms, converted to RESISTOR_MODEL_NETWORK on load.
    RESISTOR_MODEL_OLD_NETWORK_1 = 1,
    RESISTOR_MODEL_OLD_NETWORK_2 = 2,
    RESISTOR_MODEL_NETWORK = 3,
};

class CProps_RES : public CHeatSourceOwnerProps
{
    DECLARE_SERIAL(CProps_RES)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 10;

    // Parameter types; the power (7) goes to the heat source.
    static constexpr int kParamResistanceJB = 69;
    static constexpr int kParamResistanceJC = 70;

    /// A junction-to-side resistance that stands for no side path, K/W.
    static constexpr double kNoPathResistance = 1e10;

    static constexpr int kDefaultNetworkType = 5;
    static constexpr double kDefaultBodyConductivity = 1.0;
    static constexpr double kDefaultResistance = 5.0;
    static constexpr double kDefaultInitialTemperature = 293.15;
    static constexpr double kDefaultDensity = 1300.0;
    static constexpr double kDefaultHeatCapacity = 1400.0;
    static constexpr double kDefaultMaxTemperature = 573.15;
    static constexpr int kDefaultExtraCode = 27135;
    /// Emissivity and solar absorptivity of files from before they were stored.
    static constexpr double kOldFileEmissivity = 0.9;
    static constexpr double kOldFileSolarAbsorptivity = 0.9;

    /// The defaults (SetDefaults) with a new volume heat source.
    CProps_RES();
    /// Every member; the heat source is a new volume heat source copied from the other's.
    CProps_RES(const CProps_RES& other);
    ~CProps_RES() override = default;

    /// Archive form, schema 10 (every older form is read too, and older network forms are
    /// converted): see CProps_RES.cpp.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The defaults; emissivity and solar absorptivity are the application's.
    void SetDefaults(IModelDocument* document) override;
    /// The initial temperature becomes the document's ambient temperature.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;

    /// Both sides read the one emissivity; always offered.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The initial temperature.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const override;
    bool GetDensityProp(TObjRef<IScalarProp>& prop) override;
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override;
    bool GetHeatCapacityProp(TObjRef<IScalarProp>& prop) override;
    bool GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    // Parameters: 7 (the heat source's power), 69 and 70 (any value).
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Turns a conducting body (model type 0) of the component size `size` into a network,
    /// as the document does for projects of older versions. Nothing for other model types.
    void ConvertBodyToNetwork(const TPoint3D& size);

    /// An EResistorModelType.
    int GetModelType() const { return m_nModelType; }
    void SetModelType(int type) { m_nModelType = type; }
    /// The variant of the network: 3, 4 or 5.
    int GetNetworkType() const { return m_nNetworkType; }
    void SetNetworkType(int type) { m_nNetworkType = type; }
    /// W/(m·K); used by model type 0.
    double GetBodyConductivity() const { return m_bodyConductivity; }
    void SetBodyConductivity(double value) { m_bodyConductivity = value; }
    /// Junction to case, K/W.
    double GetResistanceJC() const { return m_resistanceJC; }
    void SetResistanceJC(double value) { m_resistanceJC = value; }
    /// Junction to board, K/W.
    double GetResistanceJB() const { return m_resistanceJB; }
    void SetResistanceJB(double value) { m_resistanceJB = value; }
    /// Junction to the sides, K/W.
    double GetResistanceJS() const { return m_resistanceJS; }
    void SetResistanceJS(double value) { m_resistanceJS = value; }
    double GetEmissivity() const { return m_emissivity; }
    void SetEmissivity(double value) { m_emissivity = value; }
    double GetInitialTemperature() const { return m_initialTemperature; }
    void SetInitialTemperature(double value) { m_initialTemperature = value; }
    double GetDensity() const { return m_density; }
    void SetDensity(double value) { m_density = value; }
    double GetHeatCapacity() const { return m_heatCapacity; }
    void SetHeatCapacity(double value) { m_heatCapacity = value; }
    double GetSolarAbsorptivity() const { return m_solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_solarAbsorptivity = value; }
    double GetMaxTemperature() const { return m_maxTemperature; }
    void SetMaxTemperature(double value) { m_maxTemperature = value; }
    /// Non-zero lets the resistor serve as the temperature probe of dependent values; it is
    /// stored but cleared by every load.
    int GetExtraFlag() const { return m_nExtraFlag; }
    void SetExtraFlag(int flag) { m_nExtraFlag = flag; }
    int GetExtraCode() const { return m_nExtraCode; }
    void SetExtraCode(int code) { m_nExtraCode = code; }

private:
    /// Without a heat source, for a loading archive only (see CHeatSourceOwnerProps).
    explicit CProps_RES(TLoadingTag tag);
    static CObject* CreateObjectForLoading();
    /// Serialize's loading part.
    void Load(CArchive& ar);
    void CopyMembers(const CProps_RES& other);
    /// Older network forms become the resistor network.
    void MigrateNetworkForm();

    int m_nModelType = RESISTOR_MODEL_NETWORK;
    int m_nNetworkType = kDefaultNetworkType;
    double m_bodyConductivity = kDefaultBodyConductivity;
    double m_resistanceJC = kDefaultResistance;
    double m_resistanceJB = kDefaultResistance;
    double m_resistanceJS = 0.0;
    double m_emissivity = 0.0;
    double m_initialTemperature = kDefaultInitialTemperature;
    double m_density = kDefaultDensity;
    double m_heatCapacity = kDefaultHeatCapacity;
    double m_solarAbsorptivity = 0.0;
    double m_maxTemperature = kDefaultMaxTemperature;
    int m_nExtraFlag = 0;
    int m_nExtraCode = kDefaultExtraCode;
};
