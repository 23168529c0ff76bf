// CProps_PPR: the planar porous resistance, kind "Planar Porous Resistance" (type code 4): a
// thin face that resists the flow as a filter, a perforated plate, a grille or by given
// coefficients, conducts heat through its thickness and carries an embedded planar heat
// source. It also stands for a failed fan in the solver input.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/TPlanarResistanceValues.h"

class CProps_PPR : public CHeatSourceOwnerProps
{
    DECLARE_SERIAL(CProps_PPR)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 9;

    /// Every value but the heat source, with its default.
    struct TValues : TPlanarResistanceValues
    {
        double conductivity = 0.26;
        double emissivity = 0.9;
        int emissivityEnabled = 1;
        double solarAbsorptivity = 0.9;
        /// The resistance is an air filter.
        int filter = 0;
    };

    CProps_PPR();
    /// Every value, and a heat source of its own copied from the other's.
    CProps_PPR(const CProps_PPR& other);
    ~CProps_PPR() override = default;

    /// Archive form, schema 9 (every older form is read too).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;

    bool GetThicknessProp(TObjRef<IScalarProp>& prop) override;
    bool GetThicknessProp(TObjRef<IScalarPropConst>& prop) const override;
    /// Both sides the emissivity, while radiation is on.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The one conductivity, whichever is asked for.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool IsConducting() const override;
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// This set for a whole component (false); otherwise a copy whose heat source carries its
    /// share of the power (true).
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    /// A grille's open-area ratio; false (ratio untouched) for another type, without a
    /// document, or when the slats give no ratio.
    [[nodiscard]] bool GetOpenAreaRatio(const IModelDocument* document, double& ratio) const;
    /// A perforated plate's loss coefficient per unit thickness, at the kinematic viscosity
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
