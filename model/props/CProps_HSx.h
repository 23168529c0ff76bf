// CProps_HSx: a heat source, the power of a component or of a body that embeds it (solid
// block, plate, resistor model, porous resistances). The power is constant, follows the
// temperature at probe nodes, follows time (in force only in transient runs), or comes from
// Joule heating of a current through a conductor. CProps_HS2 and CProps_HS3 give it the kinds
// "Heat Source 2D" and "Heat Source 3D".
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CModelProps.h"

/// How the power is given.
enum EHeatSourceMode : int
{
    HEAT_SOURCE_CONSTANT = 0,
    /// A table over the temperature at the probe nodes bound to the power.
    HEAT_SOURCE_TEMPERATURE = 1,
    /// A table over time; in force only while the document's run is transient.
    HEAT_SOURCE_TIME = 2,
    /// Joule heating from the current and the temperature-dependent resistivity.
    HEAT_SOURCE_JOULE = 3,
};

class CProps_HSx : public CModelProps
{
    DECLARE_SERIAL(CProps_HSx)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 5;
    /// Parameter type of the power.
    static constexpr int kParamPower = 7;

    // Joule heating defaults: copper.
    static constexpr double kDefaultResistivity = 1.68e-8;
    static constexpr double kDefaultTemperatureCoefficient = 0.003862;
    static constexpr double kDefaultReferenceTemperature = 293.15;
    static constexpr double kDefaultTemperatureLow = 100.0;
    static constexpr double kDefaultTemperatureHigh = 1350.0;

    /// Power 0, constant.
    CProps_HSx();
    /// Power P (both values), constant; the heat sources of solver pieces are made this way.
    explicit CProps_HSx(double power);
    /// Made from any dependent value and a factor (InitFromDependentProp).
    CProps_HSx(const IDependentPropConst& source, double factor);
    /// Copies every member; the power values with their tables (cloned) and bound nodes.
    CProps_HSx(const CProps_HSx& other);
    ~CProps_HSx() override = default;

    /// Archive form, schema 5 (older forms are read too): the base tag, the time power, the
    /// temperature power, the current and its direction, the five Joule doubles, the mode.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// From any heat source (also HS2 or HS3): every member.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    /// The power in use; the accessor points into this set and lives as long as it does.
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;
    bool IsConducting() const override;
    /// The power rows of the report (a heat source has no section of its own).
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    /// A copy with both power values and their tables scaled by `fraction`; true.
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

    // The power parameter (type 7), offered except in Joule mode.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    /// In a transient document the value becomes the time power (mode: time); otherwise its
    /// constant and table go to the temperature power (mode: temperature).
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    /// Writes both power values as constants; the mode stays.
    bool SetParamValue(int type, double value) override;

    /// Mode constant, both power values P.
    void SetPower(double power);
    /// Mode constant; an object-bound source is copied into the temperature power (mode
    /// temperature when it is dependent) and its constant × factor becomes the time power;
    /// any other source, scaled by the factor, becomes the time power (mode time when it is
    /// dependent) and its constant × factor the temperature power.
    void InitFromDependentProp(const IDependentPropConst& source, double factor);

    /// Whether the time power is in use: time mode while the active document is transient.
    bool IsTimePowerInUse() const;
    /// The time power in time mode of a transient document, else the temperature power.
    CDependentPropImpl& GetPowerInUse();
    const CDependentPropImpl& GetPowerInUse() const;

    CDependentPropImpl& GetTimePower() { return m_power; }
    const CDependentPropImpl& GetTimePower() const { return m_power; }
    CDependentPropObjImpl& GetTemperaturePower() { return m_powerVsTemperature; }
    const CDependentPropObjImpl& GetTemperaturePower() const { return m_powerVsTemperature; }

    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    double GetCurrent() const { return m_current; }
    void SetCurrent(double current) { m_current = current; }
    /// The local axis (0 x, 1 y, 2 z) along which the current flows.
    int GetCurrentDirection() const { return m_nCurrentDirection; }
    void SetCurrentDirection(int axis) { m_nCurrentDirection = axis; }
    double GetResistivity() const { return m_resistivity; }
    void SetResistivity(double value) { m_resistivity = value; }
    double GetTemperatureCoefficient() const { return m_temperatureCoefficient; }
    void SetTemperatureCoefficient(double value) { m_temperatureCoefficient = value; }
    double GetReferenceTemperature() const { return m_referenceTemperature; }
    void SetReferenceTemperature(double value) { m_referenceTemperature = value; }
    double GetTemperatureLow() const { return m_temperatureLow; }
    void SetTemperatureLow(double value) { m_temperatureLow = value; }
    double GetTemperatureHigh() const { return m_temperatureHigh; }
    void SetTemperatureHigh(double value) { m_temperatureHigh = value; }

protected:
    /// The form of HS2 and HS3, schema 1: the class tag of CProps_HSx, then its form; schema 0
    /// carries no tag and the heat source's earliest form.
    void SerializeKindForm(CArchive& ar);

private:
    void SetJouleDefaults();
    void CopyMembers(const CProps_HSx& other);

    CDependentPropImpl m_power;
    CDependentPropObjImpl m_powerVsTemperature;
    int m_nMode = HEAT_SOURCE_CONSTANT;
    double m_current = 0.0;
    double m_resistivity = kDefaultResistivity;
    double m_temperatureCoefficient = kDefaultTemperatureCoefficient;
    double m_referenceTemperature = kDefaultReferenceTemperature;
    double m_temperatureLow = kDefaultTemperatureLow;
    double m_temperatureHigh = kDefaultTemperatureHigh;
    int m_nCurrentDirection = 0;
};

/// Reads a heat source stored as an object (WriteObject) into `heatSource`: a CProps_HSx,
/// CProps_HS2 or CProps_HS3; another class raises CArchiveException::badClass. The null tag
/// leaves it empty.
void ReadHeatSourceProps(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource);
