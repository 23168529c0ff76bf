// CProps_EVT: the enclosure vent, kind "Enclosure Vent" (type code 8): an opening in the
// enclosure wall to the outside air at a given gauge pressure and temperature, resisting the
// flow as a filter, a perforated plate, a grille or by given coefficients. It also stands for
// a failed enclosure fan in the solver input.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/TPlanarResistanceValues.h"

class CProps_EVT : public CModelProps
{
    DECLARE_SERIAL(CProps_EVT)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 9;

    // Parameter types of the vent.
    static constexpr int kParamOutsidePressure = 71;
    static constexpr int kParamOutsideTemperature = 72;

    /// Every value with its default (the outside air's from the application's defaults, set
    /// by SetDefaults).
    struct TValues : TPlanarResistanceValues
    {
        double conductivity = 0.26;
        /// Outside pressure relative to the document's reference pressure.
        CDependentPropImpl gaugePressure{0.0};
        CDependentPropImpl ambientTemperature{293.15};
        /// Stored, of no effect; a vent made for a failed enclosure fan takes the fan's.
        int extraCode = 0;
        /// Turbulence level of the entering air, unless the document's turbulence model is 1.
        double turbulence = 1.5e-4;
        /// Turbulence level while the document's turbulence model is 1.
        double turbulenceModel1 = 0.01;
        double emissivity = 0.9;
        double solarAbsorptivity = 0.9;
        /// Share of the sunlight that passes the vent.
        double solarTransmittance = 0.0;
        /// The vent shades from the sun and offers its solar absorptivity.
        int solarEnabled = 1;
    };

    CProps_EVT();
    CProps_EVT(const CProps_EVT& other) = default;
    ~CProps_EVT() override = default;

    /// Archive form, schema 9 (every older form is read too).
    void Serialize(CArchive& ar) override;
    /// Every value but the stored word, which starts at 0.
    CModelProps* Clone() const override;
    /// Every value of a vent but the stored word.
    void CopyFrom(const CModelProps& other) override;
    /// A grille in a data-centre room model, a library filter elsewhere. Without the
    /// application's defaults the gauge pressure is 0 and the outside temperature stays.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;

    bool GetThicknessProp(TObjRef<IScalarProp>& prop) override;
    bool GetThicknessProp(TObjRef<IScalarPropConst>& prop) const override;
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop) override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const override;
    /// The one conductivity, whichever is asked for.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    /// While the vent takes part in the solar load.
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    int GetMaxTableSize() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;
    /// Writes the solar transmittance; answers whether the vent takes part in the solar load.
    bool InterceptsSolarRadiation(double& transmittance) const override;

    // Parameters: 10 to 12 read the conductivity (not offered), 71 the absolute outside
    // pressure (read only), 72 the outside temperature.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// A grille's open-area ratio; false (ratio untouched) for another type, without a
    /// document, or when the slats give no ratio.
    [[nodiscard]] bool GetOpenAreaRatio(const IModelDocument* document, double& ratio) const;
    /// The open-area ratio the vent's type puts in force (0.5 for an unknown type); false
    /// when it is a grille's that cannot be computed.
    [[nodiscard]] bool GetOpenAreaRatioInForce(const IModelDocument* document, double& ratio) const;
    /// A perforated plate's loss coefficient per unit thickness at the kinematic viscosity
    /// of the document's global settings. False (coefficient untouched) for another type,
    /// without the document's settings, or when it cannot be computed: the caller writes its
    /// fallback then.
    [[nodiscard]] bool GetPlateLossCoefficient(const IModelDocument* document,
                                               double& coefficient) const;
    /// A grille's loss coefficient per unit thickness; `componentWidth` is the size of the
    /// solver element's component along its local x. False as for the plate.
    [[nodiscard]] bool GetGrilleLossCoefficient(const IModelDocument* document,
                                                double componentWidth, double& coefficient) const;

    TValues& Values() { return m_values; }
    const TValues& Values() const { return m_values; }

private:
    void Load(CArchive& ar, unsigned int schema);

    TValues m_values;
};
