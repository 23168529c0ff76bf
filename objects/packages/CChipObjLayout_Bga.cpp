// The BGA package: its defaults, the mixed conductivities of substrate, vias and balls, the
// ring-by-ring ball placement, the detailed and compact builds and the archive forms.
#include "objects/packages/CChipObjLayout_Bga.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CArchive.h"

#include <cmath>
#include <cstdint>
#include <numbers>

// Turns the layer sizes, counts and six material sets of a ball grid array into either separate
// parts or a single resistor block, depending on CompactFlag. Both paths start from ComputeMixes
// and BallPositions, so a change to the mixing or placement rules reaches the drawn parts and the
// compact run alike. The vertical stack is counted from the bottom: balls from zero, substrate
// above them, then mold with the die inside, and Thickness is their sum. The archive code fills
// the same members, and its load path starts from an object without sets, so the sets must be read
// or made before the package is built.
IMPLEMENT_SERIAL_WITH_LOADING(CChipObjLayout_Bga, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_Bga::kSchema)

namespace
{
constexpr double kBgaWidth = 0.027;
constexpr double kBgaLength = 0.027;
} // namespace

// No document is at hand here, so the sets are made with a null one. SetDefaults makes them again
// for a real document.
CChipObjLayout_Bga::CChipObjLayout_Bga()
{
    SetOwnDefaults(nullptr);
}

// Each of the six sets is cloned, so editing a material in the copy leaves the source as it was. A
// new member has to be added to this list, to IsEqual and to both archive directions, or copies,
// comparisons and files will silently miss it.
CChipObjLayout_Bga::CChipObjLayout_Bga(const CChipObjLayout_Bga& other)
    : CChipObjLayout(other), MoldThickness(other.MoldThickness),
      MoldProps(ClonePackageProps(other.MoldProps)), SubstrateThickness(other.SubstrateThickness),
      SubstrateProps(ClonePackageProps(other.SubstrateProps)), TraceLayers(other.TraceLayers),
      TraceThickness(other.TraceThickness), TraceCoverage(other.TraceCoverage),
      TraceProps(ClonePackageProps(other.TraceProps)), ViaCount(other.ViaCount),
      ViaDiameter(other.ViaDiameter), ViaPlating(other.ViaPlating), BallCount(other.BallCount),
      BallsAcross(other.BallsAcross), BallsAlong(other.BallsAlong), BallPitch(other.BallPitch),
      BallDiameter(other.BallDiameter), BallProps(ClonePackageProps(other.BallProps)),
      MaskThickness(other.MaskThickness), MaskConductivity(other.MaskConductivity),
      DieWidth(other.DieWidth), DieLength(other.DieLength), DieThickness(other.DieThickness),
      DieProps(ClonePackageProps(other.DieProps)), AttachThickness(other.AttachThickness),
      AttachProps(ClonePackageProps(other.AttachProps))
{
}

// The header only forward-declares CModelProps; here its full type is known when the six holders
// are destroyed.
CChipObjLayout_Bga::~CChipObjLayout_Bga() = default;

// Numbers keep their in-class initial values and the six holders stay null until Load fills them.
CChipObjLayout_Bga::CChipObjLayout_Bga(TLoading)
{
}

CObject* CChipObjLayout_Bga::CreateObjectForLoading()
{
    return new CChipObjLayout_Bga(TLoading{});
}

CObjLayout* CChipObjLayout_Bga::Clone() const
{
    return new CChipObjLayout_Bga(*this);
}

// Shared by the constructor, SetDefaults and the old archive forms. It replaces all six sets and
// also the outer size, so a caller that has already read or set a size must save it first, as
// LoadOldForm does.
void CChipObjLayout_Bga::SetOwnDefaults(IModelDocument* document)
{
    MoldThickness = 0.0018;
    MoldProps = MakePackageMaterialSet(document, PACKAGE_PLASTIC);
    // Emissivity and initial temperature exist on this type of set only; if the mold set is null
    // or of another type, they are left alone.
    if (auto* mold = dynamic_cast<CProps_SBL*>(MoldProps.Get()))
    {
        mold->SetEmissivity(kPackageMoldEmissivity);
        mold->SetInitialTemperature(kPackageMoldInitialTemperature);
    }
    SubstrateThickness = 0.0004;
    SubstrateProps = MakePackageMaterialSet(document, PACKAGE_FR4);
    TraceLayers = 2;
    TraceThickness = 0.000038;
    TraceCoverage = 25.0;
    TraceProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    ViaCount = 0;
    ViaDiameter = 0.00005;
    ViaPlating = 0.000025;
    BallCount = 256;
    BallsAcross = 20;
    BallsAlong = 20;
    BallPitch = 0.00127;
    BallDiameter = 0.0009;
    BallProps = MakePackageMaterialSet(document, PACKAGE_STANDARD_SOLDER);
    MaskThickness = 0.00005;
    MaskConductivity = 0.3;
    DieWidth = 0.009;
    DieLength = 0.009;
    DieThickness = 0.0003302;
    DieProps = MakePackageMaterialSet(document, PACKAGE_SILICON);
    AttachThickness = 0.00004;
    AttachProps = MakePackageMaterialSet(document, PACKAGE_EPOXY);
    Width = kBgaWidth;
    Length = kBgaLength;
    // Comes last because BallHeight reads BallDiameter. With these defaults it is 0.0018 + 0.0004
    // + 0.8 * 0.0009 = 0.00292.
    Thickness = MoldThickness + SubstrateThickness + BallHeight();
}

void CChipObjLayout_Bga::SetDefaults(IModelDocument* document)
{
    // The base goes first: it sets an outer size of 0.04 by 0.04 by 0.003, which the next call
    // replaces with this package's own. In the other order the base's size would win.
    CChipObjLayout::SetDefaults(document);
    SetOwnDefaults(document);
}

// Width comes before length here, unlike in InitBase, which takes length first. Values a row does
// not carry, such as die, trace, mask and attach thickness and the vias, stay at their defaults.
void CChipObjLayout_Bga::InitFromRow(const CString& name, double width, double length,
                                     double moldThickness, double substrateThickness,
                                     int traceLayers, double dieWidth, double dieLength,
                                     int ballCount, int ballsAcross, int ballsAlong,
                                     double ballPitch, double ballDiameter)
{
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    Width = width;
    Length = length;
    MoldThickness = moldThickness;
    SubstrateThickness = substrateThickness;
    TraceLayers = traceLayers;
    DieWidth = dieWidth;
    DieLength = dieLength;
    BallCount = ballCount;
    BallsAcross = ballsAcross;
    BallsAlong = ballsAlong;
    BallPitch = ballPitch;
    BallDiameter = ballDiameter;
    // Computed again because the row has just changed all three heights that SetDefaults added up.
    Thickness = MoldThickness + SubstrateThickness + BallHeight();
}

// Layers side by side along the heat flow are averaged by thickness; layers crossed one after
// another add their resistances. The ball and via mixes are averages by volume and by area. A null
// set is passed on to PackagePropsConductivity as it is.
CChipObjLayout_Bga::TMixes CChipObjLayout_Bga::ComputeMixes() const
{
    TMixes mix;
    const double ks = PackagePropsConductivity(SubstrateProps.Get());
    const double kt = PackagePropsConductivity(TraceProps.Get());
    const double c = TraceCoverage;
    const double s = SubstrateThickness;
    // The total height of all trace layers; the plain substrate gets the remaining s - t. The
    // defaults give 2 * 0.000038 = 0.000076 of 0.0004.
    const double t = TraceLayers * TraceThickness;
    // Coverage is a percentage, hence the factor 0.01. For ks 0.3, kt 400 and coverage 25 the
    // layer gets (75 * 0.3 + 25 * 400) * 0.01 = 100.225.
    mix.traceLayer = ((100.0 - c) * ks + c * kt) * 0.01;
    mix.inPlane = ((s - t) * ks + t * mix.traceLayer) / s;
    // This is s / ((s - t) / ks + t / traceLayer) with the fractions cleared. For ks 0.3, kt 400
    // and the default sizes it gives about 0.37, while inPlane gives about 19.3: traces help along
    // the board far more than across it.
    mix.throughPlane = mix.traceLayer * ks * s / ((s - t) * mix.traceLayer + t * ks);

    const double area = DieWidth * DieLength;
    const double n = ViaCount;
    const double d = ViaDiameter;
    const double p = ViaPlating;
    // Radius of the air hole left inside the plating.
    const double r = d / 2 - p;
    double hole = 0.0, plating = 0.0;
    if (r > 0.0)
    {
        hole = n * std::numbers::pi * r * r;
        // Area of the plating ring: with outer radius d / 2 and inner radius d / 2 - p, the
        // difference of the squares reduces to p * (d - p).
        plating = n * std::numbers::pi * p * (d - p);
    }
    // Weighted by area over the die's footprint, which must not be zero; what neither plating nor
    // holes cover conducts like the substrate. For example, 100 vias of diameter 0.0003 and
    // plating 0.000025 cover 2.7 percent of a 0.009 by 0.009 die with plating, which at kt 400
    // adds about 10.7. Without vias the result equals throughPlane.
    mix.via = (plating * kt + hole * kPackageAirConductivity +
               (area - plating - hole) * mix.throughPlane) /
              area;

    const double db = BallDiameter;
    const double kb = PackagePropsConductivity(BallProps.Get());
    const double ball = std::numbers::pi * db * db * db / 6;
    // The cell is the ball's bounding box in plan and BallHeight high, so its volume is 0.8 * db^3
    // and the sphere fills about 65 percent of it, whatever the diameter. The parts are boxes, and
    // this mix stands for the sphere and the air around it.
    const double air = db * db * BallHeight() - ball;
    mix.balls = (kb * ball + kPackageAirConductivity * air) / (air + ball);
    return mix;
}

// Gives an empty list when a count is zero or negative or the matrix exceeds kMaxBalls. The
// product is taken in long long so that two large counts cannot overflow int before the
// comparison.
std::vector<TPoint3D> CChipObjLayout_Bga::BallPositions() const
{
    std::vector<TPoint3D> positions;
    if (BallCount <= 0 || BallsAcross <= 0 || BallsAlong <= 0 ||
        static_cast<long long>(BallsAcross) * BallsAlong > kMaxBalls)
        return positions;
    const double q = BallPitch;
    const double db = BallDiameter;
    // Centres the matrix on the package: its span is the pitches between the balls plus one
    // diameter. By default x starts at (0.027 - 19 * 0.00127 - 0.0009) / 2 = 0.000985.
    double x = (Width - (BallsAcross - 1) * q - db) / 2;
    double y = (Length - (BallsAlong - 1) * q - db) / 2;
    int a = BallsAcross;
    int b = BallsAlong;
    const std::size_t wanted = static_cast<std::size_t>(BallCount);
    auto place = [&](double px, double py)
    {
        // Reaching the wanted count in the middle of a ring makes the remaining steps of that ring
        // do nothing; the outer loop then ends.
        if (positions.size() < wanted)
            positions.push_back({px, py, 0.0});
    };
    // A full ring of a by b positions holds 2 * (a - 1) + 2 * (b - 1) balls. The default 20 by 20
    // matrix gives 76, 68, 60 and 52, exactly the 256 wanted, so the centre stays empty.
    while (a > 0 && b > 0 && positions.size() < wanted)
    {
        if (a == 1 || b == 1)
        {
            // A ring one position wide or high is a line: each position once, from the corner.
            const int steps = std::max(a, b);
            for (int i = 0; i < steps; ++i)
                place(x + (b == 1 ? i * q : 0.0), y + (a == 1 ? i * q : 0.0));
            // A line is always the innermost ring, so nothing is left inside it.
            break;
        }
        // One step before each ball, so that the ring's corner comes last.
        double cx = x, cy = y;
        for (int i = 1; i < a; ++i)
            place(cx += q, cy);
        for (int i = 1; i < b; ++i)
            place(cx, cy += q);
        for (int i = 1; i < a; ++i)
            place(cx -= q, cy);
        for (int i = 1; i < b; ++i)
            place(cx, cy -= q);
        // The next ring starts one pitch further in and loses a position at both ends of each
        // side. An even side runs down to 0 and ends the loop; an odd one reaches 1 and is handled
        // as a line.
        x += q;
        y += q;
        a -= 2;
        b -= 2;
    }
    return positions;
}

void CChipObjLayout_Bga::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // The looks have to be stored before the old children are removed, and restored once the new
    // ones exist, in both models.
    looks.Store();
    owner->RemoveGeneratedChildren();
    const double h = BallHeight();
    const double s = SubstrateThickness;
    const double m = MoldThickness;
    // The outer height follows from the layers on each build, replacing any value set or loaded
    // before.
    Thickness = m + s + h;
    if (CompactFlag)
    {
        BuildCompact(owner);
        looks.Restore(false);
        return;
    }
    const TMixes mix = ComputeMixes();
    IModelDocument* const document = GetActiveSorvikDoc();
    // Lower corner of the die, centred in plan and resting on top of the substrate. The attach
    // layer starts at the same corner, and the via block shares its x and y.
    const TPoint3D die{(Width - DieWidth) / 2, (Length - DieLength) / 2, h + s};
    // The boxes overlap on purpose of layout: the die lies inside the mold's box, the attach in
    // the lowest slice of the die's, and the via block and mask inside the substrate's.
    // AddCompactBoxes lists the parts in this same order; keep the two in step.
    AddPackagePart(this, owner, MoldProps.Get(), {0, 0, h + s}, {Width, Length, m}, "Mold", 0, -1,
                   0);
    AddPackagePart(this, owner, DieProps.Get(), die, {DieWidth, DieLength, DieThickness}, "Die",
                   0, -1, 0);
    // The mixed conductivities go into clones, so SubstrateProps keeps the plain material value.
    // Writing the mix back would feed it into ComputeMixes on the next build and count the copper
    // twice.
    const ObjRefHolder<CModelProps> substrate =
        ClonePackagePropsWithConductivity(SubstrateProps, mix.inPlane, mix.inPlane, mix.throughPlane);
    AddPackagePart(this, owner, substrate.Get(), {0, 0, h}, {Width, Length, s}, "Substrate", 0,
                   -1, 0);
    // Differs from the substrate only in the direction across the board, where the vias act.
    const ObjRefHolder<CModelProps> via =
        ClonePackagePropsWithConductivity(SubstrateProps, mix.inPlane, mix.inPlane, mix.via);
    AddPackagePart(this, owner, via.Get(), {die.x, die.y, h}, {DieWidth, DieLength, s}, "Via", 0,
                   -1, 0);
    AddPackagePart(this, owner, AttachProps.Get(), die, {DieWidth, DieLength, AttachThickness},
                   "Attach", 0, -1, 0);
    ObjRefHolder<CModelProps> mask(CreateModelProps(kPackagePropsPlate));
    if (mask && document)
        mask->ApplyDocumentSettings(document);
    SetPlateProps(this, mask, MaskThickness, MaskConductivity, kPackagePlateEmissivity);
    AddPackagePart(this, owner, mask.Get(), {0, 0, h}, {Width, Length, MaskThickness},
                   "Balls Mask", 0, -1, 0);

    // One set with the same mixed value in all three directions serves the whole matrix.
    const ObjRefHolder<CModelProps> balls =
        ClonePackagePropsWithConductivity(BallProps, mix.balls, mix.balls, mix.balls);
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Balls");
    const TPartNameFormat ballName("Ball %d");
    int number = 0;
    // Numbers start at 1 and follow the placement order, so with the defaults Ball 1 is one pitch
    // from the corner and Ball 76 is the corner itself. The group is added to the owner even if
    // there are no positions.
    for (const TPoint3D& at : BallPositions())
        AddPackagePart(this, group.Get(), balls.Get(), at, {BallDiameter, BallDiameter, h},
                       ballName.Make(++number), 0, -1, 0);
    owner->AddGeneratedChild(group.Get());
    looks.Restore(false);
}

// Only adds boxes and changes nothing in the layout. Conductivities are passed as numbers, so no
// sets are cloned here, and the mixes are computed anew from the current members.
void CChipObjLayout_Bga::AddCompactBoxes(CCompactModel& model) const
{
    const TMixes mix = ComputeMixes();
    const double h = BallHeight();
    const double s = SubstrateThickness;
    const TPoint3D die{(Width - DieWidth) / 2, (Length - DieLength) / 2, h + s};
    model.AddBoxIso({0, 0, h + s}, {Width, Length, MoldThickness},
                    PackagePropsConductivity(MoldProps.Get()), 0, 0.0);
    model.AddBoxIso(die, {DieWidth, DieLength, DieThickness},
                    PackagePropsConductivity(DieProps.Get()), 0, 1.0);
    model.AddBox({0, 0, h}, {Width, Length, s}, {mix.inPlane, mix.inPlane, mix.throughPlane}, 0,
                 0.0);
    model.AddBox({die.x, die.y, h}, {DieWidth, DieLength, s}, {mix.inPlane, mix.inPlane, mix.via},
                 0, 0.0);
    model.AddBoxIso(die, {DieWidth, DieLength, AttachThickness},
                    PackagePropsConductivity(AttachProps.Get()), 3, 0.0);
    model.AddBoxIso({0, 0, h}, {Width, Length, MaskThickness}, MaskConductivity, 3, 0.0);
    for (const TPoint3D& at : BallPositions())
        model.AddBoxIso(at, {BallDiameter, BallDiameter, h}, mix.balls, 0, 0.0);
}

void CChipObjLayout_Bga::BuildCompact(CParametricObj* owner)
{
    const double s = SubstrateThickness;
    const double m = MoldThickness;
    // The custom variant skips the run, which would otherwise overwrite the resistances the user
    // entered.
    if (CompactVariant != kCustomVariant)
    {
        // The boxes must be in the model before it runs. The result is ignored because the block
        // is built either way: after a failed run it uses the last resistances.
        AddCompactBoxes(Compact);
        (void)RunCompactModel();
    }
    const double ks = PackagePropsConductivity(SubstrateProps.Get());
    const double km = PackagePropsConductivity(MoldProps.Get());
    // The last argument is a length over an area and a conductivity: the mean side over Width *
    // Length, divided by the average of mold and substrate conductivity weighted by thickness. For
    // the default sizes with ks 0.3 and km 0.8 that average is about 0.71 and the result about 52.
    // The plain substrate value is used here, without traces.
    AddCompactResistorBlock(owner, MoldProps.Get(), DieProps.Get(),
                            (Width + Length) / 2 / (Width * Length) * (m + s) / (ks * s + m * km));
}

// GetBodyProps is not overridden in this class and gives null, so the mold set is asked directly.
// Without one the reference is cleared, leaving no stale property with the caller.
bool CChipObjLayout_Bga::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (MoldProps)
        return MoldProps->GetTemperatureProp(prop);
    prop.Clear();
    return false;
}

bool CChipObjLayout_Bga::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetTemperatureProp(prop);
}

bool CChipObjLayout_Bga::IsSmallRadiatingBody(const double* threshold) const
{
    if (!threshold)
        return false;
    if (!(MoldThickness > SubstrateThickness) || !MoldProps)
        return true;
    return std::max({Width, Length, MoldThickness}) < *threshold && HasEmissivityProp(*MoldProps) &&
           MoldProps->IsConducting();
}

// Acts only when the largest of width, length and mold thickness is strictly below the threshold
// and the mold both has an emissivity and conducts. The default package, 0.027 at its largest,
// qualifies for a threshold of 0.03 but not for 0.027. A null threshold changes nothing.
void CChipObjLayout_Bga::SwitchOffSmallBodyRadiation(const double* threshold)
{
    if (threshold && MoldProps && std::max({Width, Length, MoldThickness}) < *threshold &&
        HasEmissivityProp(*MoldProps) && MoldProps->IsConducting())
        MoldProps->SwitchRadiationOff();
}

bool CChipObjLayout_Bga::GetMinSize(double& x, double& y, double& z) const
{
    x = y = GetMinObjectSize();
    // The height is a stack of three layers, mold, substrate and balls, hence three minimum sizes.
    z = 3 * GetMinObjectSize();
    return true;
}

bool CChipObjLayout_Bga::IsAxisResizable(int /*axis*/) const
{
    // The height is a sum that Build computes again, so a size dragged in that direction would not
    // last.
    return false;
}

bool CChipObjLayout_Bga::IsEqual(const CObjLayout& other) const
{
    // A layout of another type gives null here and compares as unequal. Numbers are compared
    // exactly, without a tolerance, and before the sets.
    const auto* o = dynamic_cast<const CChipObjLayout_Bga*>(&other);
    return o && EqualBase(*o) && MoldThickness == o->MoldThickness &&
           SubstrateThickness == o->SubstrateThickness && TraceLayers == o->TraceLayers &&
           TraceThickness == o->TraceThickness && TraceCoverage == o->TraceCoverage &&
           ViaCount == o->ViaCount && ViaDiameter == o->ViaDiameter &&
           ViaPlating == o->ViaPlating && BallCount == o->BallCount &&
           BallsAcross == o->BallsAcross && BallsAlong == o->BallsAlong &&
           BallPitch == o->BallPitch && BallDiameter == o->BallDiameter &&
           MaskThickness == o->MaskThickness && MaskConductivity == o->MaskConductivity &&
           DieWidth == o->DieWidth && DieLength == o->DieLength &&
           DieThickness == o->DieThickness && AttachThickness == o->AttachThickness &&
           SamePackageProps(MoldProps, o->MoldProps) &&
           SamePackageProps(SubstrateProps, o->SubstrateProps) &&
           SamePackageProps(TraceProps, o->TraceProps) &&
           SamePackageProps(BallProps, o->BallProps) && SamePackageProps(DieProps, o->DieProps) &&
           SamePackageProps(AttachProps, o->AttachProps);
}

void CChipObjLayout_Bga::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    // Load reads these values in exactly this order. Counts are written as 32-bit integers so that
    // the stored width does not depend on the platform's int.
    ar << MoldThickness << SubstrateThickness << static_cast<std::int32_t>(TraceLayers)
       << TraceThickness << TraceCoverage << static_cast<std::int32_t>(ViaCount) << ViaDiameter
       << ViaPlating << static_cast<std::int32_t>(BallCount)
       << static_cast<std::int32_t>(BallsAcross) << static_cast<std::int32_t>(BallsAlong)
       << BallPitch << BallDiameter << MaskThickness << MaskConductivity << DieWidth << DieLength
       << DieThickness << AttachThickness;
    for (const ObjRefHolder<CModelProps>* props :
         {&MoldProps, &SubstrateProps, &TraceProps, &BallProps, &DieProps, &AttachProps})
        ar.WriteObject(props->Get());
}

void CChipObjLayout_Bga::Load(CArchive& ar, unsigned int schema)
{
    // All ones: a direct call reads the current form.
    const unsigned int s = schema > kSchema ? kSchema : schema;
    // The base part comes first in every form, and LoadOldForm relies on its sizes being in place.
    LoadBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    if (s < 2)
    {
        LoadOldForm(ar, s);
    }
    else
    {
        ar >> MoldThickness >> SubstrateThickness;
        TraceLayers = ReadPackageInt(ar);
        ar >> TraceThickness >> TraceCoverage;
        ViaCount = ReadPackageInt(ar);
        ar >> ViaDiameter >> ViaPlating;
        BallCount = ReadPackageInt(ar);
        BallsAcross = ReadPackageInt(ar);
        BallsAlong = ReadPackageInt(ar);
        ar >> BallPitch >> BallDiameter >> MaskThickness >> MaskConductivity >> DieWidth >>
            DieLength >> DieThickness >> AttachThickness;
        // The order of the sets must match the list in Serialize, since nothing else here tells
        // one set from another.
        for (ObjRefHolder<CModelProps>* props :
             {&MoldProps, &SubstrateProps, &TraceProps, &BallProps, &DieProps, &AttachProps})
            ReadModelPropsRef(ar, *props);
    }
    // Counts that no package has: a damaged file, refused before a build walks them.
    if (TraceLayers < 0 || ViaCount < 0 || BallCount < 0 || BallsAcross < 0 || BallsAlong < 0 ||
        BallCount > kMaxBalls || static_cast<long long>(BallsAcross) * BallsAlong > kMaxBalls)
        ar.ThrowException(CArchiveException::genericException);
}

void CChipObjLayout_Bga::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // The outer size is the base part's, read before.
    const double width = Width, length = Length, thickness = Thickness;
    // An object made for loading has no sets, and the old forms store only single values, so
    // default sets are made here to receive them. This also overwrites the outer size, which is
    // why it is put back afterwards.
    SetOwnDefaults(nullptr);
    Width = width;
    Length = length;
    Thickness = thickness;
    double moldK = 0.0, moldEmissivity = 0.0, moldTemperature = 0.0, substrateK = 0.0,
           traceK = 0.0, ballK = 0.0, attachK = 0.0;
    ar >> MoldThickness >> moldK >> moldEmissivity >> moldTemperature >> SubstrateThickness >>
        substrateK;
    TraceLayers = ReadPackageInt(ar);
    ar >> TraceThickness >> TraceCoverage >> traceK;
    ViaCount = ReadPackageInt(ar);
    ar >> ViaDiameter >> ViaPlating;
    BallCount = ReadPackageInt(ar);
    BallsAcross = ReadPackageInt(ar);
    BallsAlong = ReadPackageInt(ar);
    ar >> BallPitch >> BallDiameter >> ballK >> MaskThickness >> MaskConductivity >> DieWidth >>
        DieLength >> DieThickness;
    // The die's values and power are collected here from two places in the stream, before and
    // after the attach layer, and applied to DieProps only when both have been read.
    TOldDieValues die;
    ReadOldDieValues(ar, die);
    ar >> AttachThickness >> attachK;
    ReadOldPowerBinding(ar, schema, die);
    SetPackageSolidConductivity(MoldProps, moldK);
    if (auto* mold = dynamic_cast<CProps_SBL*>(MoldProps.Get()))
    {
        mold->SetEmissivity(moldEmissivity);
        mold->SetInitialTemperature(moldTemperature);
    }
    SetPackageSolidConductivity(SubstrateProps, substrateK);
    SetPackageSolidConductivity(TraceProps, traceK);
    SetPackageSolidConductivity(BallProps, ballK);
    SetPackageSolidConductivity(AttachProps, attachK);
    ApplyOldDieValues(die, DieProps);
}
