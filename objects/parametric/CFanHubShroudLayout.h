// CFanHubShroudLayout: the parameters of an axial fan (a fan face, optionally inclined about x,
// with an optional hub disc in its middle and an optional shroud of four thin walls) and the
// generator of its parts. The fan part shares the layout's fan set; the walls and the hub get
// their own copies of the shroud and hub sets.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"

class CModelProps;
class CProps_FAN;

class CFanHubShroudLayout : public CObjLayout
{
    DECLARE_SERIAL(CFanHubShroudLayout)

public:
    /// Schema 1 added the angle, schema 2 the inclined flag.
    static constexpr unsigned int kSchema = 2;

    /// No property sets, zero sizes.
    CFanHubShroudLayout();
    /// Every field, the three sets cloned.
    CFanHubShroudLayout(const CFanHubShroudLayout& other);
    CFanHubShroudLayout& operator=(const CFanHubShroudLayout&) = delete;
    ~CFanHubShroudLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    /// New fan, shroud and hub sets (plates of conductivity 0.2092 in plane), a 0.1 x 0.1 fan
    /// face, no hub, no shroud, not inclined.
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    /// x = y = the larger of the hub diameter and 0.001; z = 0.
    bool GetMinSize(double& x, double& y, double& z) const override;
    /// x and y only.
    bool IsAxisResizable(int axis) const override;
    /// The sets, the fan size, the hub diameter and the shroud depth; not the angle.
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The fan set; null when the set held is of another kind.
    CProps_FAN* GetFanProps() const;
    /// The fan face's area less the hub's disc: the area the flow rate passes through.
    double GetFlowArea() const;

    ObjRefHolder<CModelProps> FanProps;
    ObjRefHolder<CModelProps> ShroudProps;
    ObjRefHolder<CModelProps> HubProps;
    double FanSizeX = 0.0;
    double FanSizeY = 0.0;
    double HubDiameter = 0.0;
    double ShroudDepth = 0.0;
    /// Radians about x.
    double Angle = 0.0;
    int Inclined = 0;

private:
    bool ShroudIsSmall(const double* threshold) const;
    bool HubIsSmall(const double* threshold) const;
};
