// CProps_PVR: the porous volume resistance, kind "Porous Volume Resistance" (type code 1): a
// volume through which the air flows against a filter's or given resistance, held at a fixed
// temperature or conducting heat with its own density, specific heat and an embedded volume
// heat source; it may also stand for a pin-fin array.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CHeatSourceOwnerProps.h"

class CProps_PVR : public CHeatSourceOwnerProps
{
    DECLARE_SERIAL(CProps_PVR)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 10;

    /// How the resistance is given.
    enum EType : int
    {
        TYPE_LIBRARY_FILTER = 0,
        TYPE_CUSTOM_FILTER = 1,
        TYPE_COEFFICIENTS = 2,
    };

    /// How the volume takes part in the heat transfer.
    enum EThermalType : int
    {
        /// Held at the fixed temperature.
        THERMAL_FIXED_TEMPERATURE = 0,
        /// Conducts heat; initial temperature, density, specific heat, conductivity and the
        /// heat source are in force.
        THERMAL_CONDUCTING = 1,
    };

    /// Every value but the heat source, with its default (the application's defaults of
    /// density, specific heat, emissivity and solar absorptivity are set by SetDefaults).
    struct TValues
    {
        int thermalType = THERMAL_CONDUCTING;
        int type = TYPE_COEFFICIENTS;
        CDependentPropImpl fixedTemperature{293.15};
        /// Along the local x, y and z.
        double conductivity[3] = {0.26, 0.26, 0.26};
        /// Conductivity over temperature; in force while dependent.
        CDependentPropImpl conductivityTable{0.26};
        double initialTemperature = 293.15;
        CDependentPropImpl density{2702.31};
        CDependentPropImpl heatCapacity{879.265};
        double emissivity = 0.9;
        int emissivityEnabled = 1;
        double solarAbsorptivity = 0.9;
        /// Open-area ratio of the coefficients as files before the resistance types kept it.
        double legacyOpenRatio = 0.5;
        // Coefficients.
        double inertialResistance = 10.0;
        double permeability = 1e20;
        double expertOpenRatio = 0.5;
        // Library filter.
        double libVelocity = 1.524;
        double libPressureDrop = 29.890668;
        double libOpenRatio = 0.18;
        int libFilter = 0;
        /// Local axis of the main flow (0 x, 1 y, 2 z).
        int libFlowAxis = 0;
        // Custom filter: 0 the flow rate is given, 1 the approach velocity and pressure drop.
        int customInput = 0;
        CDependentPropImpl customFlowRate{0.02};
        double customVelocity = 2.0;
        double customPressureDrop = 1.0;
        double customOpenRatio = 0.5;
        int customFlowAxis = 0;
        // Pin-fin array.
        int pinFinModel = 0;
        int pinFinKind = 0;
        int pinsWidthwise = 0;
        int pinsLengthwise = 0;
        double pinSizeWidthwise = 0.0;
        double pinSizeLengthwise = 0.0;
        double pinOffsetWidthwise = 0.0;
        double pinOffsetLengthwise = 0.0;
        /// Set when the model check should treat the volume as its plain box against every
        /// other component and against grid zones. Not part of the stored form: files carry
        /// no such field, so a loaded volume is checked by its shape.
        int checkAsBox = 0;
    };

    CProps_PVR();
    /// Every value, and a heat source of its own copied from the other's.
    CProps_PVR(const CProps_PVR& other);
    ~CProps_PVR() override = default;

    /// Archive form, schema 10 (every older form is read too).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    /// The initial temperature becomes the document's ambient temperature.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;

    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
    /// The initial temperature.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const override;
    /// The largest component, or with `smallest` the smallest non-zero one (ties go to the
    /// later axis). With all three 0 and `smallest`, x is handed out and the answer is false.
    bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest) override;
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const override;
    bool IsConductivityZero() const override;
    bool IsConducting() const override;
    void DisableEmissivity() override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    /// Always a copy: conductivities turned into the piece's axes, the heat source's power
    /// scaled by the fraction.
    bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                          ObjRefHolder<CModelProps>& clone) override;
    int GetMaxTableSize() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    /// The plate lines of a plate element inside the volume: a plate of the volume's thermal
    /// type, conductivities and emissivity, the rest a new plate's.
    void WritePorousPlateSolverInput(CStdioFile& file, const TSolverElement* element,
                                     IModelDocument* document) const;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    TValues& Values() { return m_values; }
    const TValues& Values() const { return m_values; }

private:
    /// While the volume conducts (thermal type 1).
    bool IsHeatSourceInUse() const override;

    void Load(CArchive& ar, unsigned int schema);
    /// The index of the conductivity component slot 20 hands out; false as described there.
    bool SelectConductivity(bool smallest, int& axis) const;

    TValues m_values;
};
