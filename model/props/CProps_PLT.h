// CProps_PLT: the plate, kind "Plate" (type code 3). A plate of a given thickness with a + side
// and a − side, each with its own roughness and emissivity, held at a given temperature,
// conducting heat (in-plane and through-plane conductivity, an embedded planar heat source) or
// cooled by a liquid.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CProps_HSx.h"
#include "model/props/SolidPropsCommon.h"

class CProps_PLT : public CHeatSourceOwnerProps
{
    DECLARE_SERIAL(CProps_PLT)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 7;

    static constexpr double kDefaultThickness = 0.001;
    static constexpr double kDefaultFixedTemperature = 293.15;
    static constexpr double kDefaultCoolantTemperature = 293.15;
    static constexpr double kDefaultCoolingResistance = 0.05;
    static constexpr double kDefaultCoolantFlowRate = 5e-6;
    static constexpr double kDefaultRoughness = 0.001;

    /// The defaults, with a new planar heat source.
    CProps_PLT();
    /// Every value, with a heat source of its own holding the other's values.
    CProps_PLT(const CProps_PLT& other);
    CProps_PLT& operator=(const CProps_PLT&) = delete;
    ~CProps_PLT() override = default;

    /// Archive form, schema 7 (every older form is read too). On loading the y conductivity
    /// is set to x.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// From another plate: every value, the heat source's by its own CopyFrom.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    bool GetThicknessProp(TObjRef<IScalarProp>& prop) override;
    bool GetThicknessProp(TObjRef<IScalarPropConst>& prop) const override;
    /// Side 0 the − side, side 1 the + side; none while radiation is off.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The largest component, or the smallest that is not 0; false (with an accessor on x)
    /// when none qualifies.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    /// The through-plane component is 0.
    bool IsConductivityZero() const override;
    bool IsConducting() const override;
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A copy for one solver piece: the conductivities turned by the placement (as magnitudes),
    /// the heat source's share of the power, and the sides exchanged when the plate's normal
    /// points against its global axis; true.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    /// The dialog with its power panel: the check box starts from `distributePower` and its
    /// state comes back on OK; on Cancel `distributePower` becomes 0.
    bool EditPropertiesDialogAt(CCompObj* component, IModelDocument* document, CWnd* parent,
                                int& distributePower) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;
    /// A conducting plate: the name of the closest known solid by its conductivities (empty
    /// when none is close); other types: empty.
    CString GetDescription() const override;

    // Parameters: 7 the heat source's power, 10 to 12 the conductivity components.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// ESolidType.
    int GetType() const { return m_values.type; }
    void SetType(int type) { m_values.type = type; }
    double GetThickness() const { return m_values.thickness; }
    void SetThickness(double value) { m_values.thickness = value; }
    /// Its table's argument is time.
    CDependentPropImpl& GetFixedTemperature() { return m_values.fixedTemperature; }
    const CDependentPropImpl& GetFixedTemperature() const { return m_values.fixedTemperature; }
    /// Along local axis 0 to 2: x and y in the plane (kept equal), z through the plate.
    double GetConductivity(int axis) const { return m_values.conductivity[axis]; }
    void SetConductivity(int axis, double value) { m_values.conductivity[axis] = value; }
    void SetConductivity(double x, double y, double z);
    double GetCoolantTemperature() const { return m_values.coolantTemperature; }
    void SetCoolantTemperature(double value) { m_values.coolantTemperature = value; }
    double GetCoolingResistance() const { return m_values.coolingResistance; }
    void SetCoolingResistance(double value) { m_values.coolingResistance = value; }
    double GetCoolantFlowRate() const { return m_values.coolantFlowRate; }
    void SetCoolantFlowRate(double value) { m_values.coolantFlowRate = value; }
    double GetRoughnessPlus() const { return m_values.roughnessPlus; }
    void SetRoughnessPlus(double value) { m_values.roughnessPlus = value; }
    double GetRoughnessMinus() const { return m_values.roughnessMinus; }
    void SetRoughnessMinus(double value) { m_values.roughnessMinus = value; }
    double GetEmissivityPlus() const { return m_values.emissivityPlus; }
    void SetEmissivityPlus(double value) { m_values.emissivityPlus = value; }
    double GetEmissivityMinus() const { return m_values.emissivityMinus; }
    void SetEmissivityMinus(double value) { m_values.emissivityMinus = value; }
    bool IsEmissivityEnabled() const { return m_values.emissivityEnabled != 0; }
    int GetEmissivityEnabled() const { return m_values.emissivityEnabled; }
    void SetEmissivityEnabled(int enabled) { m_values.emissivityEnabled = enabled; }
    double GetSolarAbsorptivity() const { return m_values.solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_values.solarAbsorptivity = value; }

private:
    /// While the plate conducts (type 1).
    bool IsHeatSourceInUse() const override;

    /// Every value but the heat source, so that loading can read into a copy and take it over
    /// only when the whole form was read.
    struct TValues
    {
        int type = SOLID_CONDUCTING;
        double thickness = kDefaultThickness;
        CDependentPropImpl fixedTemperature{kDefaultFixedTemperature};
        double conductivity[3] = {};
        double coolantTemperature = kDefaultCoolantTemperature;
        double coolingResistance = kDefaultCoolingResistance;
        double coolantFlowRate = kDefaultCoolantFlowRate;
        double roughnessPlus = kDefaultRoughness;
        double roughnessMinus = kDefaultRoughness;
        double emissivityPlus = 0.0;
        double emissivityMinus = 0.0;
        int emissivityEnabled = 1;
        double solarAbsorptivity = 0.0;
    };

    /// Without a heat source, for a loading archive only (see CHeatSourceOwnerProps).
    explicit CProps_PLT(TLoadingTag tag);
    static CObject* CreateObjectForLoading();
    void Load(CArchive& ar);

    TValues m_values;
};
