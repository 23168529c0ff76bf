// The radial heat sink's parameters and defaults, the generator of its fins and posts with
// the material's power shared by volume, and its archive form.
#include "objects/parametric/CRadialHeatSinkLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/parametric/LayoutParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/props/CScalarPropArrayImpl.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CStringTable.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Stacks cylinders along z: an optional contact post, then fins with centre post segments between
// them. GetFinGap derives the spacing from the overall height, and Build, the resize test and the
// cell rule all rely on it, so height, fin count and thickness decide whether a sink can be built.
// Build works out the total volume first, creates the parts, gives each its own material and only
// then adds them to the owner. The queries on temperature and radiation look at the layout's
// material, not at the parts.
IMPLEMENT_SERIAL(CRadialHeatSinkLayout, CObjLayout,
                 VERSIONABLE_SCHEMA | CRadialHeatSinkLayout::kSchema)

namespace
{
constexpr double kQuarterPi = std::numbers::pi / 4.0;

/// A disc's area for the diameter.
double DiscArea(double diameter)
{
    return kQuarterPi * diameter * diameter;
}
} // namespace

CRadialHeatSinkLayout::CRadialHeatSinkLayout() = default;

CRadialHeatSinkLayout::CRadialHeatSinkLayout(const CRadialHeatSinkLayout& other)
    : CObjLayout(other), MaterialProps(CloneLayoutProps(other.MaterialProps)),
      FinCount(other.FinCount), FinDiameter(other.FinDiameter), FinThickness(other.FinThickness),
      CenterPostDiameter(other.CenterPostDiameter), ContactPost(other.ContactPost),
      ContactPostHeight(other.ContactPostHeight), ContactPostDiameter(other.ContactPostDiameter),
      Height(other.Height), CellsBetweenFins(other.CellsBetweenFins),
      CellsAlongDiameter(other.CellsAlongDiameter)
{
}

CRadialHeatSinkLayout::~CRadialHeatSinkLayout() = default;

CObjLayout* CRadialHeatSinkLayout::Clone() const
{
    return new CRadialHeatSinkLayout(*this);
}

// These values leave a gap of (0.1 - 0.01 - 6 x 0.006) / 5 = 0.0108 between fins.
void CRadialHeatSinkLayout::SetDefaults(IModelDocument* document)
{
    MaterialProps = NewAluminiumProps(document);
    FinCount = 6;
    FinDiameter = 0.12;
    FinThickness = 0.006;
    CenterPostDiameter = 0.03;
    ContactPost = 1;
    ContactPostHeight = 0.01;
    ContactPostDiameter = 0.06;
    Height = 0.1;
    CellsBetweenFins = 2;
    CellsAlongDiameter = 8;
}

// Starts from SetDefaults for the material, then fits the discs into the smaller side of the
// footprint; the height argument is not used. A 0.05 by 0.04 footprint gives fins of 0.04, a
// contact post of 0.024 and a centre post of 0.016. The gap is (0.008 - 0.001 - 4 x 0.001) / 3 =
// 0.001.
void CRadialHeatSinkLayout::SetDefaultsWithSize(IModelDocument* document, double width,
                                                double length, double /*height*/)
{
    SetDefaults(document);
    FinCount = 4;
    FinThickness = 0.001;
    ContactPost = 1;
    ContactPostHeight = 0.001;
    FinDiameter = std::min(width, length);
    Height = 0.008;
    CellsBetweenFins = 2;
    CellsAlongDiameter = 8;
    // Both post diameters derive from FinDiameter, so it must be set before them.
    ContactPostDiameter = 0.6 * FinDiameter;
    CenterPostDiameter = 0.4 * FinDiameter;
}

double CRadialHeatSinkLayout::GetFinGap() const
{
    // A single fin has no neighbour, and FinCount - 1 would divide by zero.
    if (FinCount < 2)
        return 0.0;
    // Negative when the fins and the contact post need more than Height. The sign is passed on,
    // since Build and IsAxisResizable use it to refuse such a sink.
    const double free = Height - GetPostHeightUsed() - FinCount * FinThickness;
    // Fins that fill the height exactly leave a rounding residue, not a gap: no post
    // segments of no height, and no refusal of an exact fit.
    if (std::abs(free) <= kGapTolerance * std::abs(Height))
        return 0.0;
    return free / (FinCount - 1);
}

void CRadialHeatSinkLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    // The looks belong to the parts about to be removed, so they are stored first and put back
    // once the new parts are in place.
    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();
    const int n = FinCount;
    const double g = GetFinGap();
    // The negated test also refuses a gap that is not a number. A zero gap passes and gives fins
    // lying on each other. Twenty fins of 0.006 with a 0.01 contact post in a height of 0.1 leave
    // -0.03 free, so nothing is built and the old parts are already gone.
    if (n < 1 || n > kMaxFins || (n >= 2 && !(g >= 0.0)))
        return;
    const double D = FinDiameter;
    const double t = FinThickness;
    const double d = CenterPostDiameter;
    const double hc = ContactPostHeight;
    const double dc = ContactPostDiameter;
    // The volumes of the contact post, all fins and all n - 1 post segments add up to V, the
    // divisor for the power shares. The terms must match the parts created below, or the shares
    // would not add up to 1.
    const double Vc = ContactPost != 0 ? DiscArea(dc) * hc : 0.0;
    const double Vf = n * DiscArea(D) * t;
    const double Vp = n >= 2 ? (n - 1) * DiscArea(d) * g : 0.0;
    const double V = Vc + Vf + Vp;
    // Keeps the later division by V meaningful: zero, negative, infinite and not-a-number totals
    // end here.
    if (!(V > 0.0) || !std::isfinite(V))
        return;

    std::vector<ObjRefHolder<CCompObj>> parts;
    auto addPart = [&](const TPoint3D& size, const TPoint3D& at, const CString& name)
    {
        ObjRefHolder<CCompObj> part =
            CreateComponentWithProps(MaterialProps.Get(), GEOM_CYLINDER, false);
        part->SetSize(size);
        part->GetTransform().SetTranslation(at);
        part->SetName(name);
        parts.push_back(part);
    };
    double z0 = 0.0;
    if (ContactPost != 0)
    {
        // Positions are the low corner of a part's box, so a narrower cylinder is moved in by half
        // the difference to share the fins' axis: (0.12 - 0.06) / 2 = 0.03 with the defaults.
        addPart({dc, dc, hc}, {(D - dc) / 2, (D - dc) / 2, 0.0}, "ContactPost");
        z0 = hc;
    }
    const TPartNameFormat finName(CString("Pin - %d"));
    const TPartNameFormat postName(CString("CenterPost - %d"));
    for (int i = 0; i < n; ++i)
    {
        // Each step is one gap plus one fin. With the defaults the fins start at 0.01, 0.0268 and
        // so on up to 0.094, and the last one ends at 0.1, which is Height.
        addPart({D, D, t}, {0.0, 0.0, z0 + i * (g + t)}, finName.Make(i + 1));
        // A segment starts on top of fin i and fills the gap to the next one, so the last fin gets
        // none. A zero gap would give cylinders of no height, hence the test on g.
        if (g > 0.0 && i < n - 1)
            addPart({d, d, g}, {(D - d) / 2, (D - d) / 2, z0 + i * (t + g) + t},
                    postName.Make(i + 1));
    }

    // Every part holds its own copy of the material; with a heat power, each copy carries the
    // part's share of it by volume, so that the parts together carry the material's power.
    const bool powered = MaterialProps && HasHeatPowerProp(*MaterialProps);
    for (const ObjRefHolder<CCompObj>& part : parts)
    {
        if (powered)
        {
            // With the defaults a fin carries about 14.3 % of the power, the contact post about 6
            // % and each post segment about 1.6 %. A part without geometry counts as volume 0 and
            // gets no share.
            const double volume = part->GetGeometry() ? part->GetGeometry()->GetVolume() : 0.0;
            ScaleOwnPower(*part, volume / V);
        }
        else if (part->GetProps())
        {
            // Without a heat power there is nothing to scale, but the clone is still needed so
            // that a change to one part's material does not reach the others.
            const ObjRefHolder<CModelProps> own(part->GetProps()->Clone());
            part->SetProps(own.Get());
        }
        owner->AddGeneratedChild(part.Get());
    }
    // Reached only after parts were added; the early returns leave the size lock as it was.
    owner->ModifyFlags(0, NODE_SIZE_LOCKED);
    looks.Restore(false);
}

// Answers true even when the material is missing or has no temperature property; the array is then
// empty, so a caller must look at its contents and not only at the result. One material serves all
// parts, so it holds at most one entry.
bool CRadialHeatSinkLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    TObjRef<CScalarPropArrayImpl> all(new CScalarPropArrayImpl);
    TObjRef<IScalarProp> one;
    if (MaterialProps && MaterialProps->GetTemperatureProp(one))
        all->Add(one.Get());
    prop = all.Get();
    return true;
}

bool CRadialHeatSinkLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (GetTemperatureProp(prop))
        return true;
    prop.Clear();
    return false;
}

bool CRadialHeatSinkLayout::IsSmallRadiatingBody(const double* threshold) const
{
    // Only the overall height is measured, and strictly: a height equal to the threshold is not
    // small. A null threshold or a missing material answers false before either is used.
    return threshold && MaterialProps && *threshold > Height &&
           RadiatesWhileConducting(MaterialProps);
}

void CRadialHeatSinkLayout::SwitchOffSmallBodyRadiation(const double* threshold)
{
    // The test also guarantees a material to call. Parts already built hold their own copies, so
    // they keep their radiation until the next Build.
    if (IsSmallRadiatingBody(threshold))
        MaterialProps->SwitchRadiationOff();
}

bool CRadialHeatSinkLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = 0.0;
    y = 0.0;
    // The least height keeps each gap at the minimum object size: the defaults need 0.036 for
    // fins, 0.01 for the contact post and five such gaps. The zeros for x and y set no lower bound
    // there.
    z = FinCount * FinThickness + (FinCount - 1) * GetMinObjectSize() + GetPostHeightUsed();
    return true;
}

bool CRadialHeatSinkLayout::IsAxisResizable(int axis) const
{
    // Only the height can be stretched, because it changes the gaps and leaves the discs alone. A
    // single fin has no gap to test; with more, an overfilled stack is refused.
    return axis == 2 && FinCount > 0 && (FinCount < 2 || GetFinGap() >= 0.0);
}

bool CRadialHeatSinkLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CRadialHeatSinkLayout*>(&other);
    return o && FinCount == o->FinCount && FinDiameter == o->FinDiameter &&
           FinThickness == o->FinThickness && CenterPostDiameter == o->CenterPostDiameter &&
           ContactPost == o->ContactPost && ContactPostHeight == o->ContactPostHeight &&
           ContactPostDiameter == o->ContactPostDiameter && Height == o->Height &&
           CellsBetweenFins == o->CellsBetweenFins && CellsAlongDiameter == o->CellsAlongDiameter &&
           SameLayoutProps(MaterialProps, o->MaterialProps);
}

void CRadialHeatSinkLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    // Resets the caller's structure first, so that facts from another layout do not remain in it.
    facts = TLayoutCheckFacts();
    facts.kind = TLayoutCheckFacts::KIND_RADIAL_SINK;
}

bool CRadialHeatSinkLayout::GetFinCellRule(TFinCellRule& rule) const
{
    rule.pinFins = false;
    rule.cellsBetweenFins = CellsBetweenFins;
    rule.cellsAlongDiameter = CellsAlongDiameter;
    // The discs are stacked along z, so the fin height is their thickness, and pitchX and gapX
    // carry the spacing along z. With the defaults the pitch is 0.0108 + 0.006 = 0.0168; a single
    // fin has pitch 0.
    rule.finHeight = FinThickness;
    rule.finDiameter = FinDiameter;
    rule.finGap = GetFinGap();
    rule.pitchX = FinCount > 1 ? rule.finGap + FinThickness : 0.0;
    rule.gapX = rule.finGap;
    return true;
}

void CRadialHeatSinkLayout::Serialize(CArchive& ar)
{
    auto asInt = [](int value) { return static_cast<std::int32_t>(value); };
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar.WriteObject(MaterialProps.Get());
        // The load branch must read the same order and widths. The two cell counts stand last, so
        // data of schema 0, which ends at Height, can be read by stopping early.
        ar << asInt(FinCount) << FinDiameter << FinThickness << CenterPostDiameter
           << asInt(ContactPost) << ContactPostHeight << ContactPostDiameter << Height
           << asInt(CellsBetweenFins) << asInt(CellsAlongDiameter);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    // Reads through a 32-bit temporary to match the stored width, whatever the size of int.
    auto readInt = [&](int& value)
    {
        std::int32_t stored = 0;
        ar >> stored;
        value = stored;
    };
    MaterialProps.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    readInt(FinCount);
    ar >> FinDiameter >> FinThickness >> CenterPostDiameter;
    readInt(ContactPost);
    ar >> ContactPostHeight >> ContactPostDiameter >> Height;
    // Schema 0 holds no cell counts, so they take the values that SetDefaults uses; from schema 1
    // on the stored ones replace them.
    CellsBetweenFins = 2;
    CellsAlongDiameter = 8;
    if (schema >= 1)
    {
        readInt(CellsBetweenFins);
        readInt(CellsAlongDiameter);
    }
}

void CRadialHeatSinkLayout::WriteReport(IReportWriter* writer, CNodeObj* owner,
                                        IModelDocument* document)
{
    using namespace ReportRow;
    writer->BeginSection(kProperties);
    Int(*writer, kFinsWidthwise, FinCount);
    Real(*writer, kHeatSinkHeight, Height);
    PropsRows(*writer, MaterialProps.Get(), owner, document);
    Real(*writer, kFinDiameter, FinDiameter);
    Real(*writer, kFinThickness, FinThickness);
    Real(*writer, kCenterPostDiameter, CenterPostDiameter);
    Bool(*writer, kContactPost, ContactPost != 0);
    // The dimensions of an absent contact post are kept in the layout but left out of the report.
    if (ContactPost != 0)
    {
        Real(*writer, kPostDiameter, ContactPostDiameter);
        Real(*writer, kPostThickness, ContactPostHeight);
    }
    writer->EndSection();
}
