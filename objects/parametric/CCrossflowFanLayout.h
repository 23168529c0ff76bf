// CCrossflowFanLayout: the parameters of a crossflow fan (a box housing: two solid side panels
// at the ends of the axis and four thin plates around the rotor, with inlet openings left in
// the plates and the outlet fan in the top face) and the generator of its parts. The fan part
// shares the layout's fan set; each panel holds its own copy of the side or plate set.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

class CModelProps;
class CProps_FAN;

class CCrossflowFanLayout : public CObjLayout
{
    DECLARE_SERIAL(CCrossflowFanLayout)

public:
    static constexpr unsigned int kSchema = 0;

    /// No property sets, the constructor lengths.
    CCrossflowFanLayout();
    /// Every field, the three sets cloned.
    CCrossflowFanLayout(const CCrossflowFanLayout& other);
    CCrossflowFanLayout& operator=(const CCrossflowFanLayout&) = delete;
    ~CCrossflowFanLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The fan set; null when the set held is of another kind.
    CProps_FAN* GetFanProps() const;
    /// L1: the rotor length between the side panels.
    double GetL1() const { return Size.x - L3 - L4; }

    ObjRefHolder<CModelProps> FanProps;
    ObjRefHolder<CModelProps> SideProps;
    ObjRefHolder<CModelProps> PlateProps;
    /// x = L3 + L1 + L4, y = L2, z = L6.
    TPoint3D Size{0.3, 0.1, 0.1};
    double L3 = 0.01;
    double L4 = 0.05;
    double L5 = 0.05;
    double L9 = 0.1;
    double L8 = 0.0;
    double L7 = 0.0;
    int TopPanelMissing = 1;
    int FrontPanelMissing = 0;
    int BackPanelMissing = 0;
};
