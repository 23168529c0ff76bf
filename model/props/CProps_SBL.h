// CProps_SBL: the solid block, kind "Solid Block" (type code 0). A volume held at a given
// temperature, or conducting heat (anisotropic conductivity, temperature tables, an embedded
// volume heat source), or cooled by a liquid through a lumped resistance. It also carries the
// resistor-network values that the solver preparation gives to blocks made from resistor models.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CProps_HSx.h"
#include "model/props/SolidPropsCommon.h"

class CProps_SBL : public CHeatSourceOwnerProps
{
    DECLARE_SERIAL(CProps_SBL)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 14;

    static constexpr double kDefaultFixedTemperature = 293.15;
    static constexpr double kDefaultCoolantTemperature = 293.15;
    static constexpr double kDefaultCoolingResistance = 0.05;
    static constexpr double kDefaultCoolantFlowRate = 1e-4;
    static constexpr double kDefaultMaxTemperature = 573.15;
    static constexpr int kDefaultExtraCode = 27135;
    /// Resistor type of a block that is no resistor.
    static constexpr int kNoResistor = -1;

    /// The defaults, with a new volume heat source.
    CProps_SBL();
    /// Every value, with a heat source of its own holding the other's values.
    CProps_SBL(const CProps_SBL& other);
    CProps_SBL& operator=(const CProps_SBL&) = delete;
    ~CProps_SBL() override = default;

    /// Archive form, schema 14 (every older form is read too). After loading the extra flag
    /// is 0, whatever was stored.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// From another block: every value, the heat source's by its own CopyFrom.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    /// The initial temperature becomes the document's ambient temperature.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// Both sides read the one emissivity; none while radiation is off.
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The initial temperature.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const override;
    /// The largest component, or the smallest that is not 0; false (with an accessor on x)
    /// when none qualifies.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool IsConductivityZero() const override;
    /// The density's constant: the block has no scalar density (its density may follow a
    /// table for the solver), yet it has a mass.
    bool GetMassDensity(double& density) const override;
    /// Not at a fixed temperature; conducting blocks need a component that is not 0 or a
    /// conductivity table in force; cold plates always.
    bool IsConducting() const override;
    /// Switches radiation off, for a conducting block only.
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// A copy for one solver piece: the conductivities turned by the placement (as magnitudes)
    /// and the heat source's share of the power; true.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    /// The whole block (`fraction` 1, so the heat source keeps its power) under a placement
    /// that leaves each conductivity where it was.
    bool IsSolverCopyUnchanged(const CTransform& placement, double fraction) const override;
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
    /// The name of the closest known solid, or "Unknown".
    CString GetDescription() const override;

    // Parameters: 7 the heat source's power, 10 to 12 the conductivity components.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// The material of cylinder parts of boards: conductivity 2 along every axis, density 1900,
    /// specific heat 2500.
    void SetPcbCylinderMaterial();

    /// ESolidType.
    int GetType() const { return m_values.type; }
    void SetType(int type) { m_values.type = type; }
    /// Its table's argument is time.
    CDependentPropImpl& GetFixedTemperature() { return m_values.fixedTemperature; }
    const CDependentPropImpl& GetFixedTemperature() const { return m_values.fixedTemperature; }
    /// Along local axis 0 to 2.
    double GetConductivity(int axis) const { return m_values.conductivity[axis]; }
    void SetConductivity(int axis, double value) { m_values.conductivity[axis] = value; }
    void SetConductivity(double x, double y, double z);
    /// The conductivity over temperature; in force only while dependent.
    CDependentPropImpl& GetConductivityTable() { return m_values.conductivityTable; }
    const CDependentPropImpl& GetConductivityTable() const { return m_values.conductivityTable; }
    double GetInitialTemperature() const { return m_values.initialTemperature; }
    void SetInitialTemperature(double value) { m_values.initialTemperature = value; }
    CDependentPropImpl& GetDensity() { return m_values.density; }
    const CDependentPropImpl& GetDensity() const { return m_values.density; }
    CDependentPropImpl& GetHeatCapacity() { return m_values.heatCapacity; }
    const CDependentPropImpl& GetHeatCapacity() const { return m_values.heatCapacity; }
    double GetCoolantTemperature() const { return m_values.coolantTemperature; }
    void SetCoolantTemperature(double value) { m_values.coolantTemperature = value; }
    double GetCoolingResistance() const { return m_values.coolingResistance; }
    void SetCoolingResistance(double value) { m_values.coolingResistance = value; }
    double GetCoolantFlowRate() const { return m_values.coolantFlowRate; }
    void SetCoolantFlowRate(double value) { m_values.coolantFlowRate = value; }
    double GetEmissivity() const { return m_values.emissivity; }
    void SetEmissivity(double value) { m_values.emissivity = value; }
    bool IsEmissivityEnabled() const { return m_values.emissivityEnabled != 0; }
    int GetEmissivityEnabled() const { return m_values.emissivityEnabled; }
    void SetEmissivityEnabled(int enabled) { m_values.emissivityEnabled = enabled; }
    int GetResistorType() const { return m_values.resistorType; }
    void SetResistorType(int type) { m_values.resistorType = type; }
    /// Signed global axis (±1 to ±3) of a resistor's network; 0 when none.
    int GetResistorOrientation() const { return m_values.resistorOrientation; }
    void SetResistorOrientation(int axis) { m_values.resistorOrientation = axis; }
    double GetResistanceJB() const { return m_values.resistanceJB; }
    void SetResistanceJB(double value) { m_values.resistanceJB = value; }
    double GetResistanceJC() const { return m_values.resistanceJC; }
    void SetResistanceJC(double value) { m_values.resistanceJC = value; }
    double GetResistanceJS() const { return m_values.resistanceJS; }
    void SetResistanceJS(double value) { m_values.resistanceJS = value; }
    double GetSolarAbsorptivity() const { return m_values.solarAbsorptivity; }
    void SetSolarAbsorptivity(double value) { m_values.solarAbsorptivity = value; }
    double GetMaxTemperature() const { return m_values.maxTemperature; }
    void SetMaxTemperature(double value) { m_values.maxTemperature = value; }
    /// Non-zero lets the block serve as the temperature probe of dependent values.
    int GetExtraFlag() const { return m_values.extraFlag; }
    void SetExtraFlag(int flag) { m_values.extraFlag = flag; }
    int GetExtraCode() const { return m_values.extraCode; }
    void SetExtraCode(int code) { m_values.extraCode = code; }

private:
    /// While the block conducts (type 1).
    bool IsHeatSourceInUse() const override;

    /// Every value but the heat source, so that loading can read into a copy and take it over
    /// only when the whole form was read.
    struct TValues
    {
        int type = SOLID_CONDUCTING;
        CDependentPropImpl fixedTemperature{kDefaultFixedTemperature};
        double conductivity[3] = {};
        CDependentPropImpl conductivityTable;
        double initialTemperature = kDefaultFixedTemperature;
        CDependentPropImpl density;
        CDependentPropImpl heatCapacity;
        double coolantTemperature = kDefaultCoolantTemperature;
        double coolingResistance = kDefaultCoolingResistance;
        double coolantFlowRate = kDefaultCoolantFlowRate;
        double emissivity = 0.0;
        int emissivityEnabled = 1;
        int resistorType = kNoResistor;
        int resistorOrientation = 0;
        double resistanceJB = 0.0;
        double resistanceJC = 0.0;
        double resistanceJS = 0.0;
        double solarAbsorptivity = 0.0;
        double maxTemperature = kDefaultMaxTemperature;
        int extraFlag = 0;
        int extraCode = kDefaultExtraCode;
    };

    /// Without a heat source, for a loading archive only (see CHeatSourceOwnerProps).
    explicit CProps_SBL(TLoadingTag tag);
    static CObject* CreateObjectForLoading();
    void Load(CArchive& ar);

    TValues m_values;
};
