// CProps_FAN: the fan inside the model, kind "Fan" (type code 5): a fan that drives air through
// a planar face and dissipates the heat of its motor. For the solver a failed fan becomes a
// perforated plate in its place.
#pragma once

#include "model/props/CProps_FANx.h"

class CProps_PPR;

class CProps_FAN : public CProps_FANx
{
    DECLARE_SERIAL(CProps_FAN)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 2;
    /// Parameter type of the power.
    static constexpr int kParamPower = 7;

    CProps_FAN() = default;
    CProps_FAN(const CProps_FAN& other);
    ~CProps_FAN() override = default;

    /// Archive form, schema 2: the fan part under its own tag, then the power (every older
    /// form is read too).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// The fan values from any fan kind; the power from a fan of this kind.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The air at the document's reference temperature and pressure.
    double GetAltitudeFactor(const IModelDocument* document) const override;

    /// The power, except while the fan has failed.
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;
    /// A failed fan: a perforated plate in its place (false, this set, when the component's
    /// size is not known). Otherwise a copy turned by the placement with the power and the
    /// flow rates scaled by the fraction and, when corrected, the fan curve's pressure drops
    /// by the density ratio.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    /// A new planar heat source carrying the power; none while the power is zero.
    bool GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource) override;
    int GetMaxTableSize() const override;

    // Parameters: the fan's and 7, the power.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    /// At the active document's reference pressure and ambient temperature; 1 without one.
    double GetDensityRatio() const override;
    void WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                        IModelDocument* document) const override;

    /// The perforated plate that stands for this fan when it has failed, for a component of
    /// that size. It has no reference yet.
    CProps_PPR* MakeFailedFanPlate(const TPoint3D& componentSize) const;

    /// Heat dissipated by the fan, W; a table over time when dependent.
    CDependentPropImpl& GetPower() { return m_power; }
    const CDependentPropImpl& GetPower() const { return m_power; }

private:
    void Load(CArchive& ar, unsigned int schema);

    CDependentPropImpl m_power{0.0};
};
