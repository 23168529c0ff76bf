// CProps_EOP: the enclosure opening, kind "Enclosure Open" (type code 10): a side, or part of
// one, open to the outside air at a given gauge pressure and temperature, which exchanges
// radiation with the outside at the air's or the sky's temperature.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

class CProps_EOP : public CModelProps
{
    DECLARE_SERIAL(CProps_EOP)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 5;

    // Parameter types of the opening.
    static constexpr int kParamOutsidePressure = 71;
    static constexpr int kParamOutsideTemperature = 72;

    /// Every value with its default (the outside air's from the application's defaults, set
    /// by SetDefaults).
    struct TValues
    {
        /// Outside pressure relative to the document's reference pressure.
        CDependentPropImpl m_gaugePressure{0.0};
        CDependentPropImpl m_ambTemperature{293.15};
        /// Stored, of no effect.
        int m_nExtraCode = 0;
        /// Turbulence level of the entering air, unless the document's turbulence model is 1.
        double m_dTurbViscosity = 1.5e-4;
        /// Turbulence level while the document's turbulence model is 1.
        double m_dTurbIntensity = 0.01;
        /// Emissivity of the opening's radiation exchange with the outside (the emissivity
        /// accessor answers 1 instead).
        double m_dEmissivity = 0.9;
        /// Radiation temperature of the outside unless the air's is used.
        double m_dSkyTemperature = 258.15;
        /// The outside radiates at the air's temperature rather than the sky's.
        int m_bSkyTFromAmbient = 1;
    };

    CProps_EOP();
    CProps_EOP(const CProps_EOP& other) = default;
    ~CProps_EOP() override = default;

    /// Archive form, schema 5 (every older form is read too).
    void Serialize(CArchive& ar) override;
    /// Every value but the stored word, which starts at 0.
    CModelProps* Clone() const override;
    /// Every value of an opening but the stored word.
    void CopyFrom(const CModelProps& other) override;
    /// Without the application's defaults the gauge pressure is 0 and the outside
    /// temperature stays.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// Both sides read 1.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop) override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const override;
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    // Parameters: 71 the absolute outside pressure (read only), 72 the outside temperature.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    TValues& Values() { return m_values; }
    const TValues& Values() const { return m_values; }

private:
    void Load(CArchive& ar, unsigned int schema);

    TValues m_values;
};
