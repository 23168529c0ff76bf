// The transistor outline package: its defaults and library rows, the body, tab, leadframe and
// lead row of the detailed build, the compact build and the archive forms (the older ones with
// plain conductivities in place of the sets).
#include "objects/packages/CChipObjLayout_TO2.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_SERIAL_WITH_LOADING(CChipObjLayout_TO2, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_TO2::kSchema)

namespace
{
constexpr double kTO2Width = 0.01;
constexpr double kTO2Length = 0.0215;
/// The share of lead metal in the leadframe plane.
constexpr double kFrameMetalShare = 0.25;
} // namespace

CChipObjLayout_TO2::CChipObjLayout_TO2()
{
    CChipObjLayout::SetDefaults(nullptr);
    SetOwnDefaults(nullptr);
}

CChipObjLayout_TO2::CChipObjLayout_TO2(const CChipObjLayout_TO2& other)
    : CChipObjLayout(other), PackageWidth(other.PackageWidth), MoldLength(other.MoldLength),
      MoldThickness(other.MoldThickness), MoldProps(ClonePackageProps(other.MoldProps)),
      SeatingWidth(other.SeatingWidth), SeatingLength(other.SeatingLength),
      SeatingThickness(other.SeatingThickness), MoldGap(other.MoldGap),
      SeatingProps(ClonePackageProps(other.SeatingProps)), DieWidth(other.DieWidth),
      DieLength(other.DieLength), DieThickness(other.DieThickness),
      DieProps(ClonePackageProps(other.DieProps)), LeadCount(other.LeadCount),
      LeadWidth(other.LeadWidth), LeadThickness(other.LeadThickness), LeadPitch(other.LeadPitch),
      LeadProps(ClonePackageProps(other.LeadProps)), PaddleWidth(other.PaddleWidth),
      PaddleLength(other.PaddleLength), PaddleThickness(other.PaddleThickness),
      PaddleProps(ClonePackageProps(other.PaddleProps)), AttachThickness(other.AttachThickness),
      AttachConductivity(other.AttachConductivity)
{
}

CChipObjLayout_TO2::~CChipObjLayout_TO2() = default;

CChipObjLayout_TO2::CChipObjLayout_TO2(TLoading)
{
}

CObject* CChipObjLayout_TO2::CreateObjectForLoading()
{
    return new CChipObjLayout_TO2(TLoading{});
}

CObjLayout* CChipObjLayout_TO2::Clone() const
{
    return new CChipObjLayout_TO2(*this);
}

void CChipObjLayout_TO2::SetOwnDefaults(IModelDocument* document)
{
    Width = kTO2Width;
    Length = kTO2Length;
    PackageWidth = 0.01;
    MoldLength = 0.01;
    MoldThickness = 0.0045;
    MoldProps = MakePackageMaterialSet(document, PACKAGE_PLASTIC);
    SetPackageSurface(MoldProps, kPackageMoldEmissivity, kPackageMoldInitialTemperature);
    SeatingWidth = 0.01;
    SeatingLength = 0.014;
    SeatingThickness = 0.0013;
    MoldGap = 0.002;
    SeatingProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    DieWidth = 0.005;
    DieLength = 0.005;
    DieThickness = 0.0006;
    DieProps = MakePackageMaterialSet(document, PACKAGE_SILICON);
    LeadCount = 3;
    LeadWidth = 0.0015;
    LeadThickness = 0.0004;
    LeadPitch = 0.00254;
    LeadProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    PaddleWidth = 0.006;
    PaddleLength = 0.006;
    PaddleThickness = 0.0005;
    PaddleProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    AttachThickness = 0.0000254;
    AttachConductivity = 1.9;
}

void CChipObjLayout_TO2::SetDefaults(IModelDocument* document)
{
    CChipObjLayout::SetDefaults(document);
    SetOwnDefaults(document);
}

void CChipObjLayout_TO2::InitFromRow(const CString& name, double length, double width,
                                     double moldLength, double moldThickness, double seatingWidth,
                                     double seatingLength, double seatingThickness, double moldGap,
                                     int leadCount, double leadWidth, double leadThickness,
                                     double leadPitch)
{
    constexpr double mm = 0.001;
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    Length = length * mm;
    PackageWidth = width * mm;
    MoldLength = moldLength * mm;
    MoldThickness = moldThickness * mm;
    SeatingWidth = seatingWidth * mm;
    SeatingLength = seatingLength * mm;
    SeatingThickness = seatingThickness * mm;
    MoldGap = moldGap * mm;
    LeadCount = leadCount;
    LeadWidth = leadWidth * mm;
    LeadThickness = leadThickness * mm;
    LeadPitch = leadPitch * mm;
    if (PackageWidth < kNarrowWidth)
    {
        PaddleWidth = PaddleLength = RoundToSignificant(0.6 * PackageWidth, 2);
        DieWidth = DieLength = RoundToSignificant(0.4 * PackageWidth, 2);
    }
}

double CChipObjLayout_TO2::LeadframeConductivity() const
{
    return kFrameMetalShare * PackagePropsConductivity(LeadProps.Get()) +
           (1.0 - kFrameMetalShare) * PackagePropsConductivity(MoldProps.Get());
}

double CChipObjLayout_TO2::JunctionSideResistance() const
{
    const double w = Width;
    const double l = Length;
    const double t = LeadThickness;
    const double m = MoldThickness;
    return (w + l) / 2 / (w * l) * (t + m) /
           (m * PackagePropsConductivity(MoldProps.Get()) + t * LeadframeConductivity());
}

std::vector<TPackagePart> CChipObjLayout_TO2::MakeParts() const
{
    IModelDocument* const document = GetActiveSorvikDoc();
    const double w = PackageWidth;
    const double y0 = MoldFront();
    const double z1 = SeatingThickness + PaddleThickness;
    const double kMold = PackagePropsConductivity(MoldProps.Get());
    const double kLead = PackagePropsConductivity(LeadProps.Get());
    const double kFrame = LeadframeConductivity();
    const double kDie = PackagePropsConductivityValue(DieProps.Get());
    const TPoint3D die{(w - DieWidth) / 2, y0 + (MoldLength - DieLength) / 2, z1};

    std::vector<TPackagePart> parts;
    parts.push_back({PackagePartName(kPartMoldId, "Mold"), MoldProps, {0, y0, 0},
                     {w, MoldLength, MoldThickness}, {kMold, kMold, kMold}, 0, 0.0});
    parts.push_back({PackagePartName(kPartSeatingPlaneId, "Seating Plane"), SeatingProps,
                     {(w - SeatingWidth) / 2, y0 + MoldGap, 0},
                     {SeatingWidth, SeatingLength, SeatingThickness},
                     PackagePropsConductivities(SeatingProps.Get()), 0, 0.0});
    parts.push_back({PackagePartName(kPartLeadframeId, "Leadframe"),
                     ClonePackagePropsWithConductivity(LeadProps, kFrame, kFrame, kFrame),
                     {0, y0, z1}, {w, MoldLength, LeadThickness}, {kFrame, kFrame, kFrame}, 0,
                     0.0});
    parts.push_back({PackagePartName(kPartDieId, "Die"), DieProps, die,
                     {DieWidth, DieLength, DieThickness}, {kDie, kDie, kDie}, 0, 1.0});
    parts.push_back({PackagePartName(kPartPaddleId, "Paddle"), PaddleProps,
                     {(w - PaddleWidth) / 2, y0 + (MoldLength - PaddleLength) / 2,
                      SeatingThickness},
                     {PaddleWidth, PaddleLength, PaddleThickness},
                     PackagePropsConductivities(PaddleProps.Get()), 0, 0.0});
    parts.push_back({PackagePartName(kPartAttachId, "Attach"),
                     MakePackagePlate(document, AttachThickness, AttachConductivity,
                                      kPackagePlateEmissivity),
                     die, {DieWidth, DieLength, AttachThickness},
                     {AttachConductivity, AttachConductivity, AttachConductivity}, 3, 0.0});

    // The lead row is centred on the package width.
    const int n = std::min(LeadCount, kMaxLeads);
    const double x1 = (w - ((n - 1) * LeadPitch + LeadWidth)) / 2;
    const TPartNameFormat up(PackagePartName(kPartLeadUpId, "Lead up %d"));
    const TPartNameFormat down(PackagePartName(kPartLeadDownId, "Lead down %d"));
    const TPoint3D leadK{kLead, kLead, kLead};
    for (int i = 1; i <= n; ++i)
    {
        const double x = x1 + (i - 1) * LeadPitch;
        parts.push_back({up.Make(i), LeadProps, {x, 0, z1}, {LeadWidth, y0, LeadThickness},
                         leadK, 0, 0.0});
        parts.push_back({down.Make(i), LeadProps, {x, 0, 0}, {LeadWidth, LeadThickness, z1},
                         leadK, 0, 0.0});
    }
    return parts;
}

void CChipObjLayout_TO2::Build(CParametricObj* owner)
{
    Width = PackageWidth;
    Thickness = MoldThickness;
    BuildPackageParts(owner, MakeParts(), MoldProps.Get(), DieProps.Get(),
                      JunctionSideResistance());
}

double CChipObjLayout_TO2::GetBodyExtent() const
{
    return std::max({PackageWidth, MoldLength, MoldThickness});
}

bool CChipObjLayout_TO2::IsAxisResizable(int /*axis*/) const
{
    return false;
}

bool CChipObjLayout_TO2::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CChipObjLayout_TO2*>(&other);
    return o && EqualBase(*o) && PackageWidth == o->PackageWidth && MoldLength == o->MoldLength &&
           MoldThickness == o->MoldThickness && SeatingWidth == o->SeatingWidth &&
           SeatingLength == o->SeatingLength && SeatingThickness == o->SeatingThickness &&
           MoldGap == o->MoldGap && DieWidth == o->DieWidth && DieLength == o->DieLength &&
           DieThickness == o->DieThickness && LeadCount == o->LeadCount &&
           LeadWidth == o->LeadWidth && LeadThickness == o->LeadThickness &&
           LeadPitch == o->LeadPitch && PaddleWidth == o->PaddleWidth &&
           PaddleLength == o->PaddleLength && PaddleThickness == o->PaddleThickness &&
           AttachThickness == o->AttachThickness && AttachConductivity == o->AttachConductivity &&
           SamePackageProps(MoldProps, o->MoldProps) &&
           SamePackageProps(SeatingProps, o->SeatingProps) &&
           SamePackageProps(DieProps, o->DieProps) && SamePackageProps(LeadProps, o->LeadProps) &&
           SamePackageProps(PaddleProps, o->PaddleProps);
}

void CChipObjLayout_TO2::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ar << PackageWidth << MoldLength << MoldThickness << SeatingWidth << SeatingLength
       << SeatingThickness << MoldGap << DieWidth << DieLength << DieThickness
       << static_cast<std::int32_t>(LeadCount) << LeadWidth << LeadThickness << LeadPitch
       << PaddleWidth << PaddleLength << PaddleThickness << AttachThickness << AttachConductivity;
    for (const ObjRefHolder<CModelProps>* props :
         {&MoldProps, &SeatingProps, &DieProps, &LeadProps, &PaddleProps})
        ar.WriteObject(props->Get());
}

void CChipObjLayout_TO2::Load(CArchive& ar, unsigned int schema)
{
    // All ones: a direct call reads the current form.
    const unsigned int s = schema > kSchema ? kSchema : schema;
    LoadBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    if (s < 2)
    {
        LoadOldForm(ar, s);
    }
    else
    {
        ar >> PackageWidth >> MoldLength >> MoldThickness >> SeatingWidth >> SeatingLength >>
            SeatingThickness >> MoldGap >> DieWidth >> DieLength >> DieThickness;
        LeadCount = ReadPackageInt(ar);
        ar >> LeadWidth >> LeadThickness >> LeadPitch >> PaddleWidth >> PaddleLength >>
            PaddleThickness >> AttachThickness >> AttachConductivity;
        for (ObjRefHolder<CModelProps>* props :
             {&MoldProps, &SeatingProps, &DieProps, &LeadProps, &PaddleProps})
            ReadModelPropsRef(ar, *props);
    }
    // A count no package has: a damaged file, refused before a build walks it.
    if (LeadCount < 0 || LeadCount > kMaxLeads)
        ar.ThrowException(CArchiveException::genericException);
}

void CChipObjLayout_TO2::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // The outer size is the base part's, read before.
    const double width = Width, length = Length, thickness = Thickness;
    SetOwnDefaults(nullptr);
    Width = width;
    Length = length;
    Thickness = thickness;
    double moldEmissivity = 0.0, moldK = 0.0, moldTemperature = 0.0, seatingK = 0.0, leadK = 0.0,
           paddleK = 0.0;
    ar >> PackageWidth >> MoldLength >> MoldThickness >> moldEmissivity >> moldK >>
        moldTemperature >> SeatingWidth >> SeatingLength >> SeatingThickness >> MoldGap >>
        seatingK >> DieWidth >> DieLength >> DieThickness;
    TOldDieValues die;
    ReadOldDieValues(ar, die);
    LeadCount = ReadPackageInt(ar);
    ar >> LeadWidth >> LeadThickness >> LeadPitch >> leadK >> PaddleWidth >> PaddleLength >>
        PaddleThickness >> paddleK >> AttachThickness >> AttachConductivity;
    ReadOldPowerBinding(ar, schema, die);
    SetPackageSolidConductivity(MoldProps, moldK);
    SetPackageSurface(MoldProps, moldEmissivity, moldTemperature);
    SetPackageSolidConductivity(SeatingProps, seatingK);
    SetPackageSolidConductivity(LeadProps, leadK);
    SetPackageSolidConductivity(PaddleProps, paddleK);
    ApplyOldDieValues(die, DieProps);
}
