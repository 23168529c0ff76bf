// Property sets, power shares and array resizing shared by the parametric kinds.
#include "objects/parametric/LayoutParts.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/tree/CCompObj.h"

#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Creates, copies and compares the property sets of parametric objects, and spreads the copies of
// an array apart when the array is resized. The property helpers accept an empty holder and answer
// it with an empty result, false or no action, so callers need no test of their own. The array
// code works directly on the child placements and updates the caller's grid along with them, so
// grid and object must describe the same array before the call.
constexpr int kSolidBlockCode = 0;
constexpr double kAluminiumConductivity = 225.94;
constexpr double kAluminiumDensity = 2698.0;
constexpr double kAluminiumHeatCapacity = 920.5;
constexpr unsigned int kElementNameId = 658;
} // namespace

ObjRefHolder<CModelProps> NewLayoutProps(int code, IModelDocument* document)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(code));
    if (props && document)
        props->ApplyDocumentSettings(document);
    return props;
}

ObjRefHolder<CModelProps> NewAluminiumProps(IModelDocument* document)
{
    // The document's settings are applied inside this call, before the aluminium values are
    // written, so the metal's figures win over any defaults the document brings.
    ObjRefHolder<CModelProps> props = NewLayoutProps(kSolidBlockCode, document);
    if (auto* solid = dynamic_cast<CProps_SBL*>(props.Get()))
    {
        solid->SetConductivity(kAluminiumConductivity, kAluminiumConductivity,
                               kAluminiumConductivity);
        solid->GetDensity().SetIndependentValue(kAluminiumDensity);
        solid->GetHeatCapacity().SetIndependentValue(kAluminiumHeatCapacity);
    }
    return props;
}

ObjRefHolder<CModelProps> CloneLayoutProps(const ObjRefHolder<CModelProps>& props)
{
    return props ? ObjRefHolder<CModelProps>(props->Clone()) : ObjRefHolder<CModelProps>();
}

bool SameLayoutProps(const ObjRefHolder<CModelProps>& a, const ObjRefHolder<CModelProps>& b)
{
    // With at least one holder empty, the answer is true only if both are. Past this test both can
    // be dereferenced.
    if (!a || !b)
        return !a && !b;
    return a->IsEqual(*b);
}

bool RadiatesWhileConducting(const ObjRefHolder<CModelProps>& props)
{
    return props && HasEmissivityProp(*props) && props->IsConducting();
}

bool GetMaterialTemperatureProp(const ObjRefHolder<CModelProps>& props,
                                TObjRef<IScalarProp>& prop)
{
    if (!props)
    {
        // Clearing keeps the caller from going on with a reference left from an earlier call.
        prop.Clear();
        return false;
    }
    return props->GetTemperatureProp(prop);
}

bool IsSmallMaterialBody(const ObjRefHolder<CModelProps>& props, const TPoint3D& size,
                         const double* threshold)
{
    if (!threshold || !props)
        return false;
    // Extents count by magnitude, so (-0.3, 0.1, 0.2) gives 0.3. The comparison below is strict: a
    // body exactly at the threshold is not small.
    const double largest = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
    return *threshold > largest && RadiatesWhileConducting(props);
}

void SwitchOffMaterialRadiation(const ObjRefHolder<CModelProps>& props)
{
    if (props)
        props->SwitchRadiationOff();
}

bool IsNodeParamType(int type)
{
    // The range test relies on the position parameters having consecutive values from PARAM_POS_X
    // to PARAM_POS_Z.
    return type == PARAM_ENABLED || (type >= PARAM_POS_X && type <= PARAM_POS_Z);
}

void ScaleOwnPower(CCompObj& part, double share)
{
    if (!part.GetProps())
        return;
    // Cloned first because the set may be shared, and scaling it in place would change the other
    // parts that use it.
    const ObjRefHolder<CModelProps> own(part.GetProps()->Clone());
    part.SetProps(own.Get());
    TObjRef<IDependentProp> power;
    // The power is both source and target, so shares accumulate: two calls with 0.5 leave a
    // quarter.
    if (own->GetHeatPowerProp(power) && power)
        power->AssignScaled(*power, share, 1.0);
}

TPoint3D GetBoxExtent(const CNodeObj& node)
{
    TBox3D box;
    node.GetBoundingBox(box, CTransform());
    return box.IsEmpty() ? TPoint3D() : box.GetSize();
}

void ResizeArrayCopies(CParametricObj& object, TArrayGrid& grid, const TPoint3D& size)
{
    const int nx = grid.counts[0];
    const int ny = grid.counts[1];
    const int nz = grid.counts[2];
    if (nx < 1 || ny < 1 || nz < 1)
        return;
    // Widened before multiplying so that the product is not formed in int.
    const long long total = static_cast<long long>(nx) * ny * nz;
    const int generated = object.GetGeneratedCount();
    if (generated < 2 || generated != total || object.GetChildCount() < generated)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = grid.counts[axis];
        // Written as a negated >= so that a NaN size is skipped too. The n < 2 test keeps n - 1
        // from being zero in the division below.
        if (!(size[axis] >= n * grid.element[axis]) || n < 2)
            continue;
        // Axes already handled keep their new pitch and placements; only this axis and the later
        // ones stay as they were.
        if (grid.pitch[axis] < 0.0)
            return;
        // With n = 4, pitch 0.02, element 0.01 and size 0.1 the array now spans 0.07, so delta is
        // 0.03 and step 0.01. The new pitch of 0.03 gives 3 * 0.03 + 0.01 = 0.1.
        const double delta = size[axis] - (std::abs(grid.pitch[axis]) * (n - 1) + grid.element[axis]);
        if (delta == 0.0)
            continue;
        const double step = delta / (n - 1);
        if (step == 0.0)
            continue;
        for (int c = 0; c < generated; ++c)
        {
            // Copies run along x first, then y, then z. With nx = 3 and ny = 2, copy 10 is at
            // column 1, row 1, layer 1.
            const int index = axis == 0 ? c % nx : axis == 1 ? (c / nx) % ny : c / (nx * ny);
            // The first copy on the axis is the anchor; the others move by their index times the
            // step.
            if (index == 0)
                continue;
            TPoint3D move;
            move[axis] = index * step;
            // Along the array's own axes, whatever the copy's axis map.
            CTransform& placement = object.GetChild(c)->GetTransform();
            placement.SetTranslation(placement.GetTranslation() + move);
        }
        grid.pitch[axis] += step;
    }
}

CString ArrayElementNameFormat()
{
    return LoadResStringOr(kElementNameId, "z%d-y%d-x%d");
}
