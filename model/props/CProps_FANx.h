// CProps_FANx: the common part of the fan kinds (the fan inside the model and the enclosure
// fan): how the flow is given (a flow rate or fan curve, a rate controlled by probe
// temperatures or following time, a velocity, or the solver's restart file), its direction,
// swirl, turbulence, failure, density correction and the gauges that report on it. No
// component holds a bare one; its class exists for the tag that the kinds store.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CModelProps.h"

#include "foundation/Array.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

class CProps_FANx : public CModelProps
{
    DECLARE_SERIAL_ABSTRACT(CProps_FANx)

public:
    /// The newest archive form of the fan part.
    static constexpr unsigned int kSchema = 8;

    // Parameter types of the fans.
    static constexpr int kParamFlowRate = 8;
    static constexpr int kParamAngularVelocity = 9;
    static constexpr int kParamVelocity = 62;

    /// How the flow is given.
    enum EFlowInput : int
    {
        /// A flow rate; the flow type (m_nFlowType) tells which value is in force.
        FLOW_INPUT_RATE = 0,
        /// The velocity magnitude.
        FLOW_INPUT_VELOCITY = 1,
        /// The value of the solver's restart file.
        FLOW_INPUT_RESTART = 2,
    };

    /// Which flow rate is in force while the flow rate is given.
    enum EFlowSpec : int
    {
        /// The flow rate, independent.
        FLOW_SPEC_CONSTANT = 0,
        /// The flow rate's table: the fan curve of flow rate over pressure drop.
        FLOW_SPEC_CURVE = 1,
        /// The flow rate over the temperature at the bound probes.
        FLOW_SPEC_TEMPERATURE = 2,
        /// The flow rate over time.
        FLOW_SPEC_TIME = 3,
    };

    /// The fan values with their defaults.
    struct TValues
    {
        /// Swirl of the fan about its axis, rad/s.
        double m_dAngularVelocity = 0.0;
        /// Unit vector in the component's local axes: z is the direction along the fan's
        /// axis (+1 forward, -1 backward); x and y are the flow-direction components of older
        /// versions, which the dialog refuses to edit. A solver copy turns the whole vector.
        TPoint3D m_flowDirection{0.0, 0.0, 1.0};
        /// EFlowSpec.
        int m_nFlowType = FLOW_SPEC_CONSTANT;
        CDependentPropImpl m_flowDp{0.0};
        CDependentPropObjImpl m_flowT{0.0};
        CDependentPropImpl m_flowTransient{0.0};
        /// Turbulence level, unless the document's turbulence model is 1.
        double m_dTurbViscosity = 0.0005;
        /// Turbulence level while the document's turbulence model is 1.
        double m_dTurbIntensity = 0.03;
        /// The fan is turned off or failed.
        int m_bFailed = 0;
        /// Velocity magnitude (flow input 1).
        double m_dVelocity = 0.0;
        /// EFlowInput.
        int m_nFlowSpec = FLOW_INPUT_RATE;
        /// The fan curve's pressures are scaled by the density ratio for the solver.
        int m_bAltitudeAdjusted = 0;
        /// Percent of the angular velocity that the solver gets as swirl.
        double m_dSlipFactor = 5.0;
        double m_dSolarAbsorptivity = 0.9;
        /// Names of the gauges reporting on the fan, relative to its parent group.
        Array<CString> m_gauges;
    };

    CProps_FANx() = default;
    CProps_FANx(const CProps_FANx& other);
    ~CProps_FANx() override = default;

    /// Archive form of the fan part, schema 8 (every older form is read too). Loading reads
    /// straight into this set: the kinds read their whole form into a copy first.
    void Serialize(CArchive& ar) override;
    /// Every fan value, from any fan kind.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop) override;
    bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const override;
    int GetMaxTableSize() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// The reference pressure over 101325 Pa times 293.15 K over `temperature` (K), the
    /// pressure from the document's settings (see GetAltitudeFactor); 1 for a temperature
    /// that is not above 0.
    static double AirDensityRatio(const IModelDocument* document, double temperature);
    /// The reference temperature of the document's settings (see GetAltitudeFactor).
    static double ReferenceTemperature(const IModelDocument* document);
    /// The base comparison, then the gauges, the switches, the flow value in force and the
    /// fan's numbers; the flow choice itself is not compared.
    bool IsEqual(const CModelProps& other) const override;
    /// The set's report rows for its component's size (a zero size without a component).
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    /// The "Properties" section of a fan whose opening has `componentSize`: the shared fan
    /// rows and the kind's own. Fans that layouts make report through it with their size.
    virtual void WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                                IModelDocument* document) const;

    // Parameters 8 (flow rate), 9 (angular velocity) and 62 (velocity magnitude).
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Air density at the operating point over that at 101325 Pa and 293.15 K; 1 here.
    virtual double GetDensityRatio() const;
    /// -1, 0 or +1: the direction the fan drives the air along its flow direction.
    virtual int GetFlowSign() const;

    /// The flow rate in force under the set's flow type (m_nFlowType).
    const CDependentPropImpl& GetFlowValueInForce() const;
    /// Multiplies the flow rates (the constant with the fan curve, the temperature table and
    /// the time table) by `factor`, the arguments unchanged: a piece of a fan takes over the
    /// flow of pieces that were dropped.
    void ScaleFlowRates(double factor);

    TValues& Values() { return m_values; }
    const TValues& Values() const { return m_values; }

protected:
    /// The rows every fan kind shares, from the failed flag to the absorptivity.
    void WriteSharedFanRows(IReportWriter& writer, const TPoint3D& componentSize,
                            IModelDocument* document) const;
    /// (P / 101325) × (293.15 / T); 1 when the ratio cannot be formed (no finite positive
    /// pressure and temperature).
    static double ComputeDensityRatio(double pressure, double temperature);
    /// The copy a solver piece gets: the swirl's sign and the flow direction turned by the
    /// placement, the flow rate's arguments (pressure drops) scaled by `argumentFactor` and
    /// its values by `valueFactor`.
    void TransformFanPart(const CProps_FANx& source, const CTransform& placement,
                          double valueFactor, double argumentFactor);

private:
    void Load(CArchive& ar, unsigned int schema);
    /// The flow value that `flowType` puts in force among `values`.
    static const CDependentPropImpl& FlowValueOf(const TValues& values, int flowType);

    TValues m_values;
};
