// CProps_EFN: the enclosure fan, kind "Enclosure Fan" (type code 9): a fan in an enclosure
// side that draws air from, or blows it to, the outside air at a given gauge pressure and
// temperature. For the solver a failed enclosure fan becomes a perforated-plate vent.
#pragma once

#include "model/props/CProps_FANx.h"

class CProps_EVT;

class CProps_EFN : public CProps_FANx
{
    DECLARE_SERIAL(CProps_EFN)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 4;

    // Parameter types of the enclosure fan beyond the fan's.
    static constexpr int kParamOutsidePressure = 71;
    static constexpr int kParamOutsideTemperature = 72;

    CProps_EFN();
    CProps_EFN(const CProps_EFN& other) = default;
    ~CProps_EFN() override = default;

    /// Archive form, schema 4: the fan part under its own tag, then the outside air, the
    /// stored word and the solar switch (every older form is read too).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// The fan values from any fan kind; the outside air and the solar switch from an
    /// enclosure fan (the stored word stays).
    void CopyFrom(const CModelProps& other) override;
    /// The fan's defaults and the application's outside air; without the application's
    /// defaults the outside air stays.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The outside air: the fan's ambient temperature at the document's reference pressure.
    double GetAltitudeFactor(const IModelDocument* document) const override;

    /// Both sides read 1.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop) override;
    bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const override;
    /// While the fan takes part in the solar load.
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A failed fan: a perforated-plate vent in its place (false, this set, when the
    /// component's size is not known). Otherwise a copy turned by the placement whose fan
    /// curve's pressure drops follow the density ratio when corrected; the fraction is not
    /// applied.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    bool InterceptsSolarRadiation(double& transmittance) const override;

    // Parameters: the fan's, 72 the outside temperature, and 71 the absolute outside
    // pressure, which is read but not offered.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// At the active document's reference pressure and this fan's outside temperature.
    double GetDensityRatio() const override;
    void WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                        IModelDocument* document) const override;

    /// The vent that stands for this fan when it has failed, for a component of that size.
    /// It has no reference yet.
    CProps_EVT* MakeFailedFanVent(const TPoint3D& componentSize) const;

    /// Outside pressure relative to the document's reference pressure.
    CDependentPropImpl& GetGaugePressure() { return m_gaugePressure; }
    const CDependentPropImpl& GetGaugePressure() const { return m_gaugePressure; }
    CDependentPropImpl& GetAmbientTemperature() { return m_ambTemperature; }
    const CDependentPropImpl& GetAmbientTemperature() const { return m_ambTemperature; }
    /// Stored, of no effect; handed to the vent that stands for a failed fan.
    int GetExtraCode() const { return m_nExtraCode; }
    void SetExtraCode(int code) { m_nExtraCode = code; }
    int GetSolarEnabled() const { return m_bSolar; }
    void SetSolarEnabled(int enabled) { m_bSolar = enabled; }

private:
    void Load(CArchive& ar, unsigned int schema);

    CDependentPropImpl m_gaugePressure{0.0};
    // Before the application's defaults exist, a new fan keeps the usual ambient temperature
    // rather than 0 K.
    CDependentPropImpl m_ambTemperature{293.15};
    int m_nExtraCode = 0;
    int m_bSolar = 1;
};
