// CProps_THV: the property set of a thermal-via patch of a printed circuit board, kind
// "Thermal Via" (type code 22): a rectangle of the board pierced by a square array of plated,
// partly filled vias. It keeps the via geometry and materials, smears them with the board into
// effective values, and controls its component's size, which each change recomputes them for.
#pragma once

#include "model/props/CModelProps.h"
#include "model/IPcbBoardPropsQuery.h"

class CProps_THV : public CModelProps
{
    DECLARE_SERIAL(CProps_THV)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 2;

    static constexpr double kDefaultViaDiameter = 0.0003048;
    static constexpr double kDefaultPlatingThickness = 2.54e-5;
    static constexpr int kDefaultViaCount = 100;
    static constexpr double kDefaultInitialTemperature = 293.15;
    /// The patch a new set is computed for, m.
    static constexpr double kDefaultPatchSize = 0.012;

    /// The defaults (SetDefaults).
    CProps_THV();
    /// Every member as it is, with no recomputation.
    CProps_THV(const CProps_THV& other) = default;
    ~CProps_THV() override = default;

    /// Archive form, schema 2: the base tag, via diameter, plating thickness, plating and fill
    /// conductivity, the three effective conductivities, effective density and specific heat,
    /// initial temperature, plating and fill density and specific heat, via count, fill
    /// percentage and the two material rows. Schemas 0 and 1 store the via array as two counts
    /// (with two dropped doubles) after the plating thickness and end after the material values
    /// (schema 0 even after the effective conductivities); their materials load as custom.
    /// Loading keeps the stored effective values.
    void Serialize(CArchive& ar) override;
    /// Every member copied.
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The defaults, then the effective values of a 0.012 m square patch on no board.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;

    /// The initial temperature.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const override;
    /// The largest or smallest effective component; false (with x handed out) when none
    /// qualifies.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    /// The effective density.
    bool GetDensityProp(TObjRef<IScalarProp>& prop) override;
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// Hands out the effective specific heat but answers false, so that equality passes it by.
    bool GetHeatCapacityProp(TObjRef<IScalarProp>& prop) override;
    bool GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const override;

    /// The modal dialog opens through EditPropertiesDialogWith only.
    bool HasPropertiesDialog() const override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// Runs the modal dialog with `value` handed to it (through the int that RunPropsDialog
    /// passes on); true on OK.
    bool EditPropertiesDialogWith(CCompObj* component, IModelDocument* document, CWnd* parent,
                                  int value);

    /// The size is the via patch: it is never edited directly.
    bool ControlsSize() const override;
    bool IsSizeFixed(int axis) const override;
    /// The user may size the patch along every axis; the set takes each size (ApplySize).
    bool HasAxisSizeRule() const override;
    bool IsSizeAxisEditable(int axis) const override;
    /// GetMinObjectSize along every axis.
    bool GetMinimumSize(double& x, double& y, double& z) const override;
    /// Raises each axis below the minimum (or not a number) to it; when at least one axis was
    /// asked for at or above its minimum, the shape takes the size and, inside a PCB object,
    /// the effective values follow for that board and the new x and y.
    void ApplySize(const TPoint3D& size, CCompObj* component, CCompGeom* shape) override;
    bool IsEqual(const CModelProps& other) const override;

    // Parameters: the effective conductivities (10 to 12) can be read, nothing can be set.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Takes the plating and fill values from their table rows (unless custom), then smears
    /// the vias with the board that `boardGroup` holds over a `width` by `length` patch.
    /// Without a board group, or when its values cannot be had, the effective values are the
    /// plating's and the initial temperature is reset.
    void ComputeEffectiveProps(double width, double length, const CNodeObj* boardGroup);
    /// As above, with the board's values given.
    void ComputeEffectiveProps(double width, double length, const TPcbBoardProps& board);

    double GetViaDiameter() const { return m_values.viaDiameter; }
    void SetViaDiameter(double value) { m_values.viaDiameter = value; }
    double GetPlatingThickness() const { return m_values.platingThickness; }
    void SetPlatingThickness(double value) { m_values.platingThickness = value; }
    int GetViaCount() const { return m_values.viaCount; }
    void SetViaCount(int count) { m_values.viaCount = count; }
    double GetPlatingConductivity() const { return m_values.platingConductivity; }
    void SetPlatingConductivity(double value) { m_values.platingConductivity = value; }
    double GetPlatingDensity() const { return m_values.platingDensity; }
    void SetPlatingDensity(double value) { m_values.platingDensity = value; }
    double GetPlatingHeatCapacity() const { return m_values.platingHeatCapacity; }
    void SetPlatingHeatCapacity(double value) { m_values.platingHeatCapacity = value; }
    /// Row of the plating table; kViaMaterialCustom keeps the values as they are.
    int GetPlatingMaterial() const { return m_values.platingMaterial; }
    void SetPlatingMaterial(int row) { m_values.platingMaterial = row; }
    double GetFillConductivity() const { return m_values.fillConductivity; }
    void SetFillConductivity(double value) { m_values.fillConductivity = value; }
    double GetFillDensity() const { return m_values.fillDensity; }
    void SetFillDensity(double value) { m_values.fillDensity = value; }
    double GetFillHeatCapacity() const { return m_values.fillHeatCapacity; }
    void SetFillHeatCapacity(double value) { m_values.fillHeatCapacity = value; }
    /// Share of the hole area that is filled, 0 to 100.
    double GetFillPercent() const { return m_values.fillPercent; }
    void SetFillPercent(double value) { m_values.fillPercent = value; }
    /// Row of the fill table; kViaMaterialCustom keeps the values as they are.
    int GetFillMaterial() const { return m_values.fillMaterial; }
    void SetFillMaterial(int row) { m_values.fillMaterial = row; }
    /// Axis 0 to 2.
    double GetEffectiveConductivity(int axis) const { return m_values.effectiveConductivity[axis]; }
    void SetEffectiveConductivity(int axis, double value)
    {
        m_values.effectiveConductivity[axis] = value;
    }
    double GetEffectiveDensity() const { return m_values.effectiveDensity; }
    void SetEffectiveDensity(double value) { m_values.effectiveDensity = value; }
    double GetEffectiveHeatCapacity() const { return m_values.effectiveHeatCapacity; }
    void SetEffectiveHeatCapacity(double value) { m_values.effectiveHeatCapacity = value; }
    /// K.
    double GetInitialTemperature() const { return m_values.initialTemperature; }
    void SetInitialTemperature(double value) { m_values.initialTemperature = value; }

private:
    struct TViaValues
    {
        double viaDiameter = kDefaultViaDiameter;
        double platingThickness = kDefaultPlatingThickness;
        int viaCount = kDefaultViaCount;
        double platingConductivity = 0.0;
        double platingDensity = 0.0;
        double platingHeatCapacity = 0.0;
        int platingMaterial = 0;
        double fillConductivity = 0.0;
        double fillDensity = 0.0;
        double fillHeatCapacity = 0.0;
        double fillPercent = 0.0;
        int fillMaterial = 0;
        double effectiveConductivity[3] = {0.0, 0.0, 0.0};
        double effectiveDensity = 0.0;
        double effectiveHeatCapacity = 0.0;
        double initialTemperature = kDefaultInitialTemperature;
    };

    /// Plating and fill values from their table rows, where a row other than custom is set.
    void ApplyMaterialRows();

    TViaValues m_values;
};
