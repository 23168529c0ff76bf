// CInclinedObjLayout: the parameters of an inclined block (a slab of constant vertical
// thickness that rises along y over the whole width in x) and the generator of its segments,
// a staircase of right-angled prisms and boxes of one material.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

class CModelProps;

class CInclinedObjLayout : public CObjLayout
{
    DECLARE_SERIAL(CInclinedObjLayout)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr double kMinSize = 0.001;
    /// A slab whose slant length exceeds this many thicknesses is not built.
    static constexpr double kMaxSlantPerThickness = 250.0;
    /// The part of the slant length within which the steps count as ending on the slab's end.
    static constexpr double kEndTolerance = 0.01;

    /// No material, zero size and thickness.
    CInclinedObjLayout();
    /// Every parameter, the material cloned.
    CInclinedObjLayout(const CInclinedObjLayout& other);
    CInclinedObjLayout& operator=(const CInclinedObjLayout&) = delete;
    ~CInclinedObjLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    /// (0.001, 0.001, Thickness).
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;

    ObjRefHolder<CModelProps> MaterialProps;
    /// Width x, run y and overall height z.
    TPoint3D Size;
    /// Vertical thickness of the slab.
    double Thickness = 0.0;
};
