// CLedLayout: the parameters of an LED (a small block with three junction resistances and its
// electrical operating point) and the generator of its resistor-model block, whose heat is the
// electrical power not emitted as light; a temperature-dependent forward voltage adds a probe
// at the junction that drives the heat.
#pragma once

#include "model/parametric/CObjLayout.h"
#include "model/props/CDependentPropImpl.h"

#include "foundation/TPoint3D.h"

class CLedLayout : public CObjLayout
{
    DECLARE_SERIAL(CLedLayout)

public:
    static constexpr unsigned int kSchema = 1;
    static constexpr double kMinSize = 0.0001;
    /// The junction-to-side resistance of files from before it was stored: no side path.
    static constexpr double kOldSideResistance = 1e10;
    static constexpr int kResistorCode = 21;
    static constexpr int kProbeCode = 17;
    static constexpr unsigned int kProbeNameId = 947;

    /// The defaults.
    CLedLayout();
    /// Every parameter, the voltage's table cloned.
    CLedLayout(const CLedLayout& other);
    CLedLayout& operator=(const CLedLayout&) = delete;
    ~CLedLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The factor that turns the forward voltage into the heat: (1 - efficiency) x current,
    /// the efficiency taken within 0 to 100 %.
    double GetHeatFactor() const;

    /// Width x, length y, thickness z.
    TPoint3D Size;
    /// Kept for the file and the report.
    int ModelKind = 0;
    double RJunctionBoard = 0.0;
    double RJunctionCase = 0.0;
    double RJunctionSide = 0.0;
    double ForwardCurrent = 0.0;
    /// A constant or a table over the junction temperature.
    CDependentPropImpl ForwardVoltage;
    /// Wall-plug efficiency in percent.
    double Efficiency = 0.0;
};
