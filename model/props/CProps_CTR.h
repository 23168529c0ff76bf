// CProps_CTR: the property set of a contact resistance, kind "Contact Resistance" (type code
// 18): a thin layer between parts whose effective conductivity follows from the kind of
// contact: leads, pins or balls crossing it, an interface material, a given resistivity, or
// an air gap. The solver sees it as a conducting plate.
#pragma once

#include "model/props/CModelProps.h"

class TBox3D;

/// What the layer is made of.
enum EContactType : int
{
    /// Leads, pins or balls crossing the layer, fluid between them.
    CONTACT_LEADS = 0,
    CONTACT_INTERFACE_MATERIAL = 1,
    CONTACT_SPECIFIED_RESISTIVITY = 2,
    CONTACT_AIR_GAP = 3,
};

class CProps_CTR : public CModelProps
{
    DECLARE_SERIAL(CProps_CTR)

public:
    /// The only archive form.
    static constexpr unsigned int kSchema = 0;

    // Parameter types.
    static constexpr int kParamLeadArea = 65;
    static constexpr int kParamLeadConductivity = 66;
    static constexpr int kParamResistivity = 67;
    static constexpr int kParamInterfaceConductivity = 68;

    static constexpr double kDefaultThickness = 0.001;
    static constexpr double kDefaultLeadArea = 0.0001;
    static constexpr double kDefaultResistivity = 0.026;

    /// The conductivity of a layer of zero resistivity: far above any real material, yet a
    /// number the solver can take.
    static constexpr double kPerfectContactConductivity = 1e10;

    /// The defaults (SetDefaults).
    CProps_CTR();
    CProps_CTR(const CProps_CTR& other) = default;
    ~CProps_CTR() override = default;

    /// Archive form: the base tag, the contact type (int32), the lead area, resistivity, lead
    /// conductivity, interface conductivity and thickness (doubles, in this order).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The conductivities are the application's default solid conductivity.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    bool GetThicknessProp(TObjRef<IScalarProp>& prop) override;
    bool GetThicknessProp(TObjRef<IScalarPropConst>& prop) const override;
    /// The lead or the interface conductivity, as the contact type selects (either flag);
    /// other types offer none.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool IsConductivityZero() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    // Parameters 65 to 68; areas and conductivities refuse negative values and NaN.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// The conductivity that the solver gives all three directions of a plate element of the
    /// layer whose box is `elementBox` and whose normal is the axis `normalAxis` (0 to 2).
    /// The fluid is the document's medium; without a document or its global settings, air at
    /// the built-in ambient temperature.
    double GetEffectiveConductivity(const IModelDocument* document, const TBox3D& elementBox,
                                    int normalAxis) const;
    /// The same for a known fluid conductivity and face area normal to the layer.
    double GetEffectiveConductivity(double fluidConductivity, double faceArea) const;

    /// An EContactType.
    int GetContactType() const { return m_nContactType; }
    void SetContactType(int type) { m_nContactType = type; }
    double GetThickness() const { return m_thickness; }
    void SetThickness(double value) { m_thickness = value; }
    double GetLeadConductivity() const { return m_leadConductivity; }
    void SetLeadConductivity(double value) { m_leadConductivity = value; }
    double GetInterfaceConductivity() const { return m_interfaceConductivity; }
    void SetInterfaceConductivity(double value) { m_interfaceConductivity = value; }
    /// m².
    double GetLeadArea() const { return m_leadArea; }
    void SetLeadArea(double value) { m_leadArea = value; }
    /// K·m²/W.
    double GetResistivity() const { return m_resistivity; }
    void SetResistivity(double value) { m_resistivity = value; }

private:
    /// The conductivity member the contact type uses; null for the other types.
    template <class Self>
    static auto ConductivityMemberOf(Self& self) -> decltype(&self.m_thickness);

    int m_nContactType = CONTACT_LEADS;
    double m_thickness = kDefaultThickness;
    double m_leadConductivity = 0.0;
    double m_interfaceConductivity = 0.0;
    double m_leadArea = kDefaultLeadArea;
    double m_resistivity = kDefaultResistivity;
};
