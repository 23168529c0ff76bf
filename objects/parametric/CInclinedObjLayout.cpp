// The inclined block's parameters and defaults, the generator of its staircase of prisms and
// boxes, and its archive form.
#include "objects/parametric/CInclinedObjLayout.h"

#include "objects/parametric/LayoutParts.h"

#include "document/IProgramLog.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"

#include <cmath>

// Turns width, run, height and thickness into a staircase of prisms that together form a slanted
// slab. Build stores the looks of the old segments, removes them, generates new ones and puts the
// looks back. The height includes the thickness and must not be below it; the minimum size,
// loading and Build each keep to this.
IMPLEMENT_SERIAL(CInclinedObjLayout, CObjLayout, VERSIONABLE_SCHEMA | CInclinedObjLayout::kSchema)

namespace
{
constexpr int kInclinedMaterialCode = 0;
constexpr double kInclinedDefaultSize = 0.1;
constexpr double kInclinedDefaultThickness = 0.01;
constexpr unsigned int kInclinedSegmentNameId = 668;

// How a segment's local axes lie in the block. Sizes are given in local axes, so a turned segment
// has its extents in another order: for an upper prism {X, T, s} means width, height, run.
enum class ETurn
{
    none,
    /// Local x along -z, local y along +y, local z along +x: the level slab's box.
    levelBox,
    /// Local x along -x, local y along +z, local z along +y: the upper prism of a step.
    upperPrism,
};
} // namespace

CInclinedObjLayout::CInclinedObjLayout() = default;

CInclinedObjLayout::CInclinedObjLayout(const CInclinedObjLayout& other)
    : CObjLayout(other), MaterialProps(CloneLayoutProps(other.MaterialProps)), Size(other.Size),
      Thickness(other.Thickness)
{
}

CInclinedObjLayout::~CInclinedObjLayout() = default;

CObjLayout* CInclinedObjLayout::Clone() const
{
    return new CInclinedObjLayout(*this);
}

void CInclinedObjLayout::SetDefaults(IModelDocument* /*document*/)
{
    MaterialProps = NewLayoutProps(kInclinedMaterialCode, nullptr);
    Thickness = kInclinedDefaultThickness;
    Size = {kInclinedDefaultSize, kInclinedDefaultSize, kInclinedDefaultSize};
}

void CInclinedObjLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // The looks are read from the present children, so this must come before their removal.
    looks.Store();
    owner->RemoveGeneratedChildren();

    const double X = Size.x;
    const double Y = Size.y;
    const double T = Thickness;
    // A height below the thickness (from a file) would never let the steps reach the end.
    const double Z = std::max(Size.z, T);
    // The rise of the slab's underside over the run Y; its top runs T higher.
    const double D = Z - T;
    // Steps need a run, a thickness and finite numbers to end.
    if (!(Y > 0.0) || !(T > 0.0) || !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z))
        return;

    const TPartNameFormat names(LoadResStringOr(kInclinedSegmentNameId, "Segment-%02d"));
    int count = 0;
    // Each segment gets its own clone of the material. The number is raised after the component
    // exists, so a failed one leaves no gap in the names.
    auto add = [&](int geometry, const TPoint3D& size, const TPoint3D& at, ETurn turn)
    {
        const ObjRefHolder<CModelProps> own = CloneLayoutProps(MaterialProps);
        ObjRefHolder<CCompObj> part = CreateComponentWithProps(own.Get(), geometry, false);
        if (!part)
            return;
        CTransform placement;
        if (turn == ETurn::levelBox)
            placement.RotateQuarterTurns(1, 1);
        else if (turn == ETurn::upperPrism)
        {
            placement.RotateQuarterTurns(0, 3);
            placement.RotateQuarterTurns(2, 2);
        }
        placement.SetTranslation(at);
        part->SetTransform(placement);
        part->SetSize(size);
        part->SetName(names.Make(++count));
        owner->AddGeneratedChild(part.Get());
    };

    const double theta = std::atan(D / Y);
    // A level slab has no steps, and the divisions by the tangent and sine below would be by zero;
    // one box does.
    if (theta == 0.0)
    {
        add(GEOM_BOX, {T, Y, X}, {0.0, 0.0, T}, ETurn::levelBox);
        looks.Restore(true);
        return;
    }
    // One step rises by T, runs s along y and covers h of the slant length L. With the defaults D
    // is 0.09, so s is about 0.0111 and L / h is 9 steps.
    const double s = T / std::tan(theta);
    const double h = T / std::sin(theta);
    const double L = Y / std::cos(theta);
    const double g = kEndTolerance * L;
    // The slant bound also bounds the steps: D / T <= L / T.
    if (!(L / T <= kMaxSlantPerThickness))
    {
        looks.Restore(true);
        return;
    }
    for (int l = 1;; ++l)
    {
        // How far step l ends beyond the slab's end, along the slant; negative while there is slab
        // left. k is the number of steps already placed.
        const double o = l * h - L;
        const int k = l - 1;
        if (o < -g)
        {
            // A whole step: the lower prism fills the height from k * T to l * T above the slanted
            // underside, the upper one the next T below the slanted top.
            add(GEOM_PRISM, {X, s, T}, {0.0, k * s, k * T}, ETurn::none);
            add(GEOM_PRISM, {X, T, s}, {X, k * s, l * T}, ETurn::upperPrism);
            continue;
        }
        // Run and rise left for the last step.
        const double ry = Y - k * s;
        const double rz = D - k * T;
        if (o > g)
        {
            // The last step is cut short, and a box fills the height between its prisms. With D
            // 0.095, Y 0.1 and T 0.01, nine whole steps leave rz 0.005: prism from 0.09 to 0.095,
            // box to 0.1, prism to 0.105.
            add(GEOM_PRISM, {X, ry, rz}, {0.0, k * s, k * T}, ETurn::none);
            add(GEOM_PRISM, {X, rz, ry}, {X, k * s, l * T}, ETurn::upperPrism);
            add(GEOM_BOX, {X, ry, T - rz}, {0.0, k * s, k * T + rz}, ETurn::none);
        }
        else
        {
            // The step ends on the slab's end within the tolerance, so no sliver is made. Using
            // the remainders and D instead of s and l * T puts the end exactly at Y and Z.
            add(GEOM_PRISM, {X, ry, rz}, {0.0, k * s, k * T}, ETurn::none);
            add(GEOM_PRISM, {X, T, ry}, {X, k * s, D}, ETurn::upperPrism);
        }
        break;
    }
    looks.Restore(true);
}

bool CInclinedObjLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetMaterialTemperatureProp(MaterialProps, prop);
}

bool CInclinedObjLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The same material temperature answers both this and the fixed-temperature query.
    return GetMaterialTemperatureProp(MaterialProps, prop);
}

bool CInclinedObjLayout::IsSmallRadiatingBody(const double* threshold) const
{
    return IsSmallMaterialBody(MaterialProps, Size, threshold);
}

void CInclinedObjLayout::SwitchOffSmallBodyRadiation(const double* /*threshold*/)
{
    SwitchOffMaterialRadiation(MaterialProps);
}

bool CInclinedObjLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = kMinSize;
    y = kMinSize;
    // A height of at least the thickness keeps the rise D from going negative.
    z = Thickness;
    return true;
}

bool CInclinedObjLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CInclinedObjLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CInclinedObjLayout*>(&other);
    // Sizes are compared exactly, without a tolerance.
    return o && SameLayoutProps(MaterialProps, o->MaterialProps) && Thickness == o->Thickness &&
           Size == o->Size;
}

void CInclinedObjLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        // Loading reads in this same order: material, thickness, then the three sizes.
        ar.WriteObject(MaterialProps.Get());
        ar << Thickness << Size.x << Size.y << Size.z;
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    MaterialProps.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    ar >> Thickness >> Size.x >> Size.y >> Size.z;
    if (Size.z < Thickness)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            "Inclined block: the stored height is below the slab's thickness and is taken as "
            "the thickness.");
        Size.z = Thickness;
    }
}
