// CProps_EWP: the enclosure wall patch, kind "Enclosure Wall Patch" (type code 7): a part of
// the enclosure wall with a thermal boundary condition: a fixed temperature, a heat flux, heat
// transfer to the outside air, or a heat power.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

class CProps_EWP : public CModelProps
{
    DECLARE_SERIAL(CProps_EWP)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 7;

    /// The boundary condition.
    enum EType : int
    {
        TYPE_FIXED_TEMPERATURE = 0,
        TYPE_HEAT_FLUX = 1,
        TYPE_HEAT_TRANSFER = 2,
        TYPE_HEAT_POWER = 3,
    };

    // Parameter types of the wall patch.
    static constexpr int kParamOutsideTemperature = 72;
    static constexpr int kParamWallTemperature = 73;
    static constexpr int kParamHeatFlux = 74;
    static constexpr int kParamHeatPower = 75;
    static constexpr int kParamHeatTransferCoefficient = 76;

    /// Every value with its default (the outside temperature's from the document or the
    /// application, set by SetDefaults).
    struct TValues
    {
        int m_nHeatMode = TYPE_HEAT_TRANSFER;
        /// Wall temperature (fixed temperature); table over time allowed.
        CDependentPropImpl m_temperature{293.15};
        /// Heat flux into the model; table over time allowed.
        CDependentPropImpl m_heatFlux{0.0};
        /// Heat power of the patch; table over time allowed.
        CDependentPropImpl m_power{0.0};
        /// Outside air temperature (heat transfer); table over time allowed. Mutable because,
        /// while it follows the document, it is refreshed from the document whenever it is
        /// handed out, also to readers of a const set.
        mutable CDependentPropImpl m_ambTemperature{293.15};
        /// The outside temperature follows the document's ambient temperature.
        int m_bGlobalAmbient = 1;
        /// 0: the heat transfer coefficient is `m_htcTCurve` (over temperature);
        /// 1: `m_htcTransient` (over time).
        int m_bHtcTransient = 0;
        CDependentPropImpl m_htcTCurve{4.0};
        CDependentPropImpl m_htcTransient{4.0};
        double m_dEmissivity = 0.9;
        double m_dSolarAbsorptivity = 0.9;
        /// The patch shades from the sun and offers its solar absorptivity.
        int m_bSolar = 1;
        /// The patch radiates to the outside.
        int m_bRadiateToAmbient = 0;
    };

    CProps_EWP();
    CProps_EWP(const CProps_EWP& other) = default;
    ~CProps_EWP() override = default;

    /// Archive form, schema 7 (every older form is read too).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The outside temperature is the document's ambient temperature when a document with
    /// global settings is given, else the application's default; without either it stays.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// The power, while the patch gives a heat power.
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// Heat transfer: the outside temperature (first taken from the active document while it
    /// follows the document); fixed temperature: the wall temperature; else none.
    bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop) override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const override;
    /// Unless the wall temperature is fixed, while the patch takes part in the solar load.
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A heat-power patch with a power, split among pieces: a copy carrying the piece's
    /// share (true). Otherwise this set (false).
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool InterceptsSolarRadiation(double& transmittance) const override;

    // Parameters 72 to 76, each offered for its type (72 only while the outside temperature
    // is the patch's own); they read and write whatever the type. 75 also as a dependent
    // value.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    /// While the patch transfers heat to outside air that follows the document, the outside
    /// temperature becomes the active document's ambient temperature.
    void ApplyAmbientTemperature() const;

    TValues& Values() { return m_values; }
    const TValues& Values() const { return m_values; }

private:
    void Load(CArchive& ar, unsigned int schema);
    /// The member behind parameter types 72 to 76; null for another type.
    static CDependentPropImpl TValues::*ParamMember(int type);

    TValues m_values;
};
