// The package materials table and the parts and sets the package layouts build from.
#include "objects/packages/PackageParts.h"

#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

namespace
{
// The names are the string table's; the fallbacks keep a table without them readable.
constexpr TPackageMaterial kMaterials[kPackageMaterialCount] = {
    {4940, "Plastic", 0.7, 1780, 870},
    {4939, "Ceramic", 15, 3970, 910},
    {4943, "FR4", 0.3, 1200, 880},
    {4944, "FR4 (25% fibre)", 0.5, 1200, 880},
    {4945, "FR4 (30% fibre)", 0.55, 1200, 880},
    {4949, "Standard", 49.82, 8410, 149.89},
    {4947, "Pb-free", 78.29, 7400, 305.64},
    {4950, "Silicon", 148.21, 2330, 707.57},
    {4952, "Germanium", 59.87, 5320, 318.62},
    {4954, "Epoxy", 0.99, 1900, 795},
    {4956, "Gold (80Au/20Sn) ", 58.6224, 14520.74, 150.7311},
    {4958, "Copper (Pure)", 398.085, 9000.784, 385.0217},
    {4960, "Copper (Aluminized)", 83, 8000, 400},
    {4997, "Gold", 292.679, 19300, 129},
    {5019, "Air", 0.026, 1.2, 1007},
};

} // namespace

// The returned reference points into the constant table, so it stays valid for the whole run and
// callers may keep it.
const TPackageMaterial& GetPackageMaterialRow(int index)
{
    // The table is indexed by stored values: a damaged file must not read past it.
    if (index < 0 || index >= kPackageMaterialCount)
        index = PACKAGE_AIR;
    return kMaterials[index];
}

void GetPackageMaterial(int index, double& conductivity, double& density, double& heatCapacity)
{
    // An index outside the table is not reported; the caller receives the PACKAGE_AIR row's
    // values.
    const TPackageMaterial& row = GetPackageMaterialRow(index);
    conductivity = row.conductivity;
    density = row.density;
    heatCapacity = row.heatCapacity;
}

unsigned int GetChipTypeNameId(int type)
{
    switch (type)
    {
    case 1:
        return 4907;
    case 2:
        return 4914;
    case 3:
        return 4915;
    case 4:
        return 4921;
    case 5:
        return 5046;
    // Type 0 and unknown types share this name, so a bad stored type still gets a label.
    default:
        return 4922;
    }
}

// Creates a component for the set, places it and hands it to the group. The returned pointer is
// borrowed: the local holder lets go on return, and the group keeps the part alive. Pass turnAxis
// -1 for a part that is not turned.
CCompObj* AddPackagePart(CObjLayout* /*layout*/, CGroupObj* group, CModelProps* props,
                         const TPoint3D& position, const TPoint3D& size, const CString& name,
                         std::uint32_t flags, int turnAxis, int quarterTurns)
{
    // The set's type code decides the shape: a plate becomes a flat rectangle, everything else, a
    // null set included, a box.
    const bool plate = props && props->GetTypeCode() == kPackagePropsPlate;
    ObjRefHolder<CCompObj> part =
        CreateComponentWithProps(props, plate ? GEOM_RECT : GEOM_BOX, false);
    part->SetSize(size);
    part->SetName(name);
    // The move is applied before the quarter turns; the order of the two calls is part of where a
    // turned part ends up.
    part->GetTransform().Translate(position);
    if (turnAxis != -1)
        part->GetTransform().RotateQuarterTurns(turnAxis, quarterTurns);
    if (flags != 0)
        part->ModifyFlags(flags, 0);
    if (!group)
        return nullptr; // nothing would hold the part
    // A parametric owner must register the part as generated, not as an ordinary child, so the two
    // cases use different calls.
    if (CParametricObj* owner = group->AsParametricObj())
        owner->AddGeneratedChild(part.Get());
    else
        group->AddChild(part.Get());
    return part.Get();
}

// Replaces whatever the holder had with a new set of the given type. The conductivity output is
// filled from the material row even when the set is of another type or could not be created.
void MakeMaterialProps(CObjLayout* /*layout*/, IModelDocument* document,
                       ObjRefHolder<CModelProps>& props, int propsType, int materialIndex,
                       double& conductivity)
{
    props.Assign(CreateModelProps(propsType));
    // Document settings go in first, so that the material values written below have the last word.
    if (props && document)
        props->ApplyDocumentSettings(document);
    const TPackageMaterial& row = GetPackageMaterialRow(materialIndex);
    conductivity = row.conductivity;
    if (propsType == kPackagePropsSolidBlock)
    {
        if (auto* solid = dynamic_cast<CProps_SBL*>(props.Get()))
        {
            // The conductivity is kept in two places, per axis and in the table. Both are written
            // because PackagePropsConductivity reads the first and PackagePropsConductivityValue
            // the second.
            solid->SetConductivity(row.conductivity, row.conductivity, row.conductivity);
            solid->GetConductivityTable().SetIndependentValue(row.conductivity);
            solid->GetDensity().SetIndependentValue(row.density);
            solid->GetHeatCapacity().SetIndependentValue(row.heatCapacity);
        }
    }
    else if (propsType == kPackagePropsPlate)
    {
        // A plate takes only the conductivity from the row; density and heat capacity are not
        // passed on.
        if (auto* plate = dynamic_cast<CProps_PLT*>(props.Get()))
            plate->SetConductivity(row.conductivity, row.conductivity, row.conductivity);
    }
}

// Does nothing for an empty holder or a set that is not a plate. Both faces get the same
// emissivity.
void SetPlateProps(CObjLayout* /*layout*/, ObjRefHolder<CModelProps>& props, double thickness,
                   double conductivity, double emissivity)
{
    auto* plate = dynamic_cast<CProps_PLT*>(props.Get());
    if (!plate)
        return;
    plate->SetThickness(thickness);
    plate->SetConductivity(conductivity, conductivity, conductivity);
    plate->SetEmissivityPlus(emissivity);
    plate->SetEmissivityMinus(emissivity);
}

void ReadModelPropsRef(CArchive& ar, ObjRefHolder<CModelProps>& props)
{
    // The static_cast rests on the runtime class passed to ReadObject.
    props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
}

ObjRefHolder<CModelProps> ClonePackageProps(const ObjRefHolder<CModelProps>& props)
{
    return props ? ObjRefHolder<CModelProps>(props->Clone()) : ObjRefHolder<CModelProps>();
}

bool SamePackageProps(const ObjRefHolder<CModelProps>& a, const ObjRefHolder<CModelProps>& b)
{
    // Settles the empty cases before the dereference below: two empty holders are equal, one empty
    // holder is not.
    if (!a || !b)
        return !a && !b;
    return a->IsEqual(*b);
}

// Gives a single number, for solids and plates that of the x axis, so a set that differs by axis
// is not fully described by it. Other kinds are asked for their scalar conductivity property. A
// null set or one without a conductivity gives 0.
double PackagePropsConductivity(const CModelProps* props)
{
    if (!props)
        return 0.0;
    if (const auto* solid = dynamic_cast<const CProps_SBL*>(props))
        return solid->GetConductivity(0);
    if (const auto* plate = dynamic_cast<const CProps_PLT*>(props))
        return plate->GetConductivity(0);
    TObjRef<IScalarPropConst> k;
    if (props->GetConductivityProp(k, false) && k)
        return k->Get();
    return 0.0;
}

CString PackagePartName(unsigned int id, const char* fallback)
{
    return LoadResStringOr(id, fallback);
}

ObjRefHolder<CModelProps> MakePackageMaterialSet(IModelDocument* document, int row)
{
    ObjRefHolder<CModelProps> props;
    double conductivity = 0.0;
    MakeMaterialProps(nullptr, document, props, kPackagePropsSolidBlock, row, conductivity);
    return props;
}

// Changes only the per-axis values of the copy and does not write its conductivity table. A set
// that is not a solid block comes back as a plain clone.
ObjRefHolder<CModelProps> ClonePackagePropsWithConductivity(const ObjRefHolder<CModelProps>& props,
                                                            double x, double y, double z)
{
    ObjRefHolder<CModelProps> copy = ClonePackageProps(props);
    if (auto* solid = dynamic_cast<CProps_SBL*>(copy.Get()))
        solid->SetConductivity(x, y, z);
    return copy;
}

ObjRefHolder<CModelProps> MakePackagePlate(IModelDocument* document, double thickness,
                                           double conductivity, double emissivity)
{
    ObjRefHolder<CModelProps> plate(CreateModelProps(kPackagePropsPlate));
    if (plate && document)
        plate->ApplyDocumentSettings(document);
    // Runs after the document settings, so the given thickness, conductivity and emissivity
    // prevail.
    SetPlateProps(nullptr, plate, thickness, conductivity, emissivity);
    return plate;
}

// A null set fails both casts and ends at the default point. Unlike PackagePropsConductivity, this
// has no fallback to the scalar property for other kinds of set.
TPoint3D PackagePropsConductivities(const CModelProps* props)
{
    if (const auto* solid = dynamic_cast<const CProps_SBL*>(props))
        return {solid->GetConductivity(0), solid->GetConductivity(1), solid->GetConductivity(2)};
    if (const auto* plate = dynamic_cast<const CProps_PLT*>(props))
        return {plate->GetConductivity(0), plate->GetConductivity(1), plate->GetConductivity(2)};
    return {};
}

// Prefers the independent value of a solid's table over its per-axis numbers; anything else falls
// back to the x-axis reading.
double PackagePropsConductivityValue(const CModelProps* props)
{
    if (const auto* solid = dynamic_cast<const CProps_SBL*>(props))
        return solid->GetConductivityTable().GetIndependentValue();
    return PackagePropsConductivity(props);
}

// Keeps per-axis values and table in step, as MakeMaterialProps does. Sets that are not solid
// blocks are left alone.
void SetPackageSolidConductivity(const ObjRefHolder<CModelProps>& props, double conductivity)
{
    if (auto* solid = dynamic_cast<CProps_SBL*>(props.Get()))
    {
        solid->SetConductivity(conductivity, conductivity, conductivity);
        solid->GetConductivityTable().SetIndependentValue(conductivity);
    }
}

void SetPackageSurface(const ObjRefHolder<CModelProps>& props, double emissivity,
                       double initialTemperature)
{
    if (auto* solid = dynamic_cast<CProps_SBL*>(props.Get()))
    {
        solid->SetEmissivity(emissivity);
        solid->SetInitialTemperature(initialTemperature);
    }
}

void ReadOldDieValues(CArchive& ar, TOldDieValues& die)
{
    // Conductivity precedes power in the stored order; swapping the reads would exchange the two
    // values.
    ReadDependentProp(ar, die.conductivity);
    ReadDependentProp(ar, die.power);
}

void ReadOldPowerBinding(CArchive& ar, unsigned int schema, TOldDieValues& die)
{
    // The stored set is not used, but it must be read to move the archive on to the data behind
    // it.
    ObjRefHolder<CModelProps> dropped;
    ReadModelPropsRef(ar, dropped);
    if (schema >= 1)
    {
        ReadDependentPropObj(ar, die.bound);
        unsigned char flag = 0;
        ar >> flag;
        // Any non-zero byte counts as set.
        die.boundInForce = flag != 0;
        return;
    }
    // Schema 0 stored no separate binding, so it is taken from the power read earlier by
    // ReadOldDieValues and is in force only if that power is dependent.
    static_cast<CDependentPropImpl&>(die.bound).Assign(die.power);
    die.boundInForce = die.power.IsDependent();
}

void ApplyOldDieValues(const TOldDieValues& die, const ObjRefHolder<CModelProps>& dieProps)
{
    auto* dieSet = dynamic_cast<CProps_SBL*>(dieProps.Get());
    if (!dieSet)
        return;
    // The table receives the whole stored property, dependence included, while the axes can hold
    // only its independent value.
    dieSet->GetConductivityTable().Assign(die.conductivity);
    const double k = die.conductivity.GetIndependentValue();
    dieSet->SetConductivity(k, k, k);
    CProps_HSx& heat = dieSet->GetHeatSource();
    heat.GetTimePower().Assign(die.power);
    // The bound power is copied even when it is not in force; only the mode decides, and without
    // the flag it stays as it was.
    heat.GetTemperaturePower().Assign(die.bound);
    if (die.boundInForce)
        heat.SetMode(2);
}

// Reads exactly 32 bits, so the stored width does not depend on the platform's int.
std::int32_t ReadPackageInt(CArchive& ar)
{
    std::int32_t value = 0;
    ar >> value;
    return value;
}

// The null checks come first because the later terms dereference both pointers. The comparison is
// strict: with a threshold of 0.01 an extent of 0.009 is small and 0.01 is not. The body must also
// have an emissivity and be conducting.
bool IsSmallPackageBody(const CModelProps* body, double largestExtent, const double* threshold)
{
    return body && threshold && largestExtent < *threshold && HasEmissivityProp(*body) &&
           body->IsConducting();
}
