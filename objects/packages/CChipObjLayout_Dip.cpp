// The DIP package: its defaults and library rows in mils, the body, leadframe and two rows of
// bent leads of the detailed build, the compact build and the archive forms.
#include "objects/packages/CChipObjLayout_Dip.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_SBL.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_SERIAL_WITH_LOADING(CChipObjLayout_Dip, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_Dip::kSchema)

namespace
{
constexpr double kDipWidth = 0.007874;
} // namespace

CChipObjLayout_Dip::CChipObjLayout_Dip()
{
    CChipObjLayout::SetDefaults(nullptr);
    SetOwnDefaults(nullptr);
}

CChipObjLayout_Dip::CChipObjLayout_Dip(const CChipObjLayout_Dip& other)
    : CChipObjLayout(other), MoldWidth(other.MoldWidth), DipLength(other.DipLength),
      MoldThickness(other.MoldThickness), MoldProps(ClonePackageProps(other.MoldProps)),
      DieWidth(other.DieWidth), DieLength(other.DieLength), DieThickness(other.DieThickness),
      DieProps(ClonePackageProps(other.DieProps)), AirGap(other.AirGap),
      LeadCount(other.LeadCount), LeadWidth(other.LeadWidth), LeadThickness(other.LeadThickness),
      LeadPitch(other.LeadPitch), LeadProps(ClonePackageProps(other.LeadProps)),
      PaddleWidth(other.PaddleWidth), PaddleLength(other.PaddleLength),
      PaddleThickness(other.PaddleThickness), PaddleProps(ClonePackageProps(other.PaddleProps)),
      AttachThickness(other.AttachThickness), AttachConductivity(other.AttachConductivity)
{
}

CChipObjLayout_Dip::~CChipObjLayout_Dip() = default;

CChipObjLayout_Dip::CChipObjLayout_Dip(TLoading)
{
}

CObject* CChipObjLayout_Dip::CreateObjectForLoading()
{
    return new CChipObjLayout_Dip(TLoading{});
}

CObjLayout* CChipObjLayout_Dip::Clone() const
{
    return new CChipObjLayout_Dip(*this);
}

void CChipObjLayout_Dip::SetOwnDefaults(IModelDocument* document)
{
    Width = kDipWidth;
    MoldWidth = 0.00635;
    DipLength = 0.01905;
    MoldThickness = 0.003302;
    MoldProps = MakePackageMaterialSet(document, PACKAGE_PLASTIC);
    SetPackageSurface(MoldProps, kPackageMoldEmissivity, kPackageMoldInitialTemperature);
    DieWidth = 0.0020828;
    DieLength = 0.0020828;
    DieThickness = 0.000508;
    DieProps = MakePackageMaterialSet(document, PACKAGE_SILICON);
    AirGap = 0.000381;
    LeadCount = 16;
    LeadWidth = 0.0004572;
    LeadThickness = 0.0003048;
    LeadPitch = 0.00254;
    LeadProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    PaddleWidth = 0.003048;
    PaddleLength = 0.00381;
    PaddleThickness = 0.0001905;
    PaddleProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    AttachThickness = 0.0000254;
    AttachConductivity = 1.9;
}

void CChipObjLayout_Dip::SetDefaults(IModelDocument* document)
{
    CChipObjLayout::SetDefaults(document);
    SetOwnDefaults(document);
}

void CChipObjLayout_Dip::InitFromRow(const CString& name, double width, double moldWidth,
                                     double dipLength, double moldThickness, int leadCount,
                                     double pitch)
{
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    LeadCount = leadCount;
    Width = width * kMil;
    MoldWidth = moldWidth * kMil;
    DipLength = dipLength * kMil;
    MoldThickness = moldThickness * kMil;
    LeadPitch = pitch * kMil;
}

double CChipObjLayout_Dip::LeadframeConductivity() const
{
    return kLeadframeMetalShare * PackagePropsConductivity(LeadProps.Get()) +
           (1.0 - kLeadframeMetalShare) * PackagePropsConductivity(MoldProps.Get());
}

double CChipObjLayout_Dip::JunctionSideResistance() const
{
    const double w = Width;
    const double l = DipLength;
    const double t = LeadThickness;
    const double m = MoldThickness;
    return (w + l) / 2 / (w * l) * (t + m) /
           (t * LeadframeConductivity() + m * PackagePropsConductivity(MoldProps.Get()));
}

std::vector<TPackagePart> CChipObjLayout_Dip::MakeParts() const
{
    IModelDocument* const document = GetActiveSorvikDoc();
    const double w = Width;
    const double l = DipLength;
    const double g = AirGap;
    const double m = MoldThickness;
    const double c = (w - MoldWidth) / 2;
    const double u = g + m / 2 - DieThickness / 2;
    const double kMold = PackagePropsConductivity(MoldProps.Get());
    const double kLead = PackagePropsConductivity(LeadProps.Get());
    const double kFrame = LeadframeConductivity();
    const TPoint3D die{(w - DieWidth) / 2, (l - DieLength) / 2, u};

    std::vector<TPackagePart> parts;
    parts.push_back({PackagePartName(kPartMoldId, "Mold"), MoldProps, {c, 0, 0},
                     {MoldWidth, l, g + m}, {kMold, kMold, kMold}, 0, 0.0});
    parts.push_back({PackagePartName(kPartLeadframeId, "Leadframe"),
                     ClonePackagePropsWithConductivity(LeadProps, kFrame, kFrame, kFrame),
                     {c, 0, u}, {MoldWidth, l, LeadThickness}, {kFrame, kFrame, kFrame}, 0, 0.0});
    const double kDie = PackagePropsConductivityValue(DieProps.Get());
    parts.push_back({PackagePartName(kPartDieId, "Die"), DieProps, die,
                     {DieWidth, DieLength, DieThickness}, {kDie, kDie, kDie}, 0, 1.0});
    parts.push_back({PackagePartName(kPartPaddleId, "Paddle"), PaddleProps,
                     {(w - PaddleWidth) / 2, (l - PaddleLength) / 2, u - PaddleThickness},
                     {PaddleWidth, PaddleLength, PaddleThickness},
                     PackagePropsConductivities(PaddleProps.Get()), 0, 0.0});
    parts.push_back({PackagePartName(kPartAttachId, "Attach"),
                     MakePackagePlate(document, AttachThickness, AttachConductivity,
                                      kPackagePlateEmissivity),
                     die, {DieWidth, DieLength, AttachThickness},
                     {AttachConductivity, AttachConductivity, AttachConductivity}, 3, 0.0});
    const double air = kPackageAirConductivity;
    parts.push_back({"Air gap", MakePackagePlate(document, g, air, kPackagePlateEmissivity), {c, 0, 0},
                     {MoldWidth, l, g}, {air, air, air}, 3, 0.0});

    // Leads 1 to n/2 on the side x = 0, the rest on the side x = W, each row from y1 on: with
    // an odd count the second row has one lead more, and its first lead faces lead 1.
    const int n = std::clamp(LeadCount, 0, kMaxLeads);
    const int half = n / 2;
    const double y1 = (l - ((half - 1) * LeadPitch + LeadWidth)) / 2;
    const TPartNameFormat up(PackagePartName(kPartLeadUpId, "Lead up %d"));
    const TPartNameFormat down(PackagePartName(kPartLeadDownId, "Lead down %d"));
    const TPoint3D leadK{kLead, kLead, kLead};
    for (int k = 1; k <= n; ++k)
    {
        const bool first = k <= half;
        const double y = y1 + (first ? k - 1 : k - half - 1) * LeadPitch;
        parts.push_back({up.Make(k), LeadProps, {first ? 0.0 : w - c, y, u},
                         {c, LeadWidth, LeadThickness}, leadK, 0, 0.0});
        parts.push_back({down.Make(k), LeadProps, {first ? 0.0 : w - LeadThickness, y, 0.0},
                         {LeadThickness, LeadWidth, u}, leadK, 0, 0.0});
    }
    return parts;
}

void CChipObjLayout_Dip::Build(CParametricObj* owner)
{
    Length = DipLength;
    Thickness = AirGap + MoldThickness;
    BuildPackageParts(owner, MakeParts(), MoldProps.Get(), DieProps.Get(),
                      JunctionSideResistance());
}

double CChipObjLayout_Dip::GetBodyExtent() const
{
    return std::max({DipLength, MoldWidth, MoldThickness});
}

bool CChipObjLayout_Dip::IsAxisResizable(int /*axis*/) const
{
    return false;
}

bool CChipObjLayout_Dip::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CChipObjLayout_Dip*>(&other);
    return o && EqualBase(*o) && MoldWidth == o->MoldWidth && DipLength == o->DipLength &&
           MoldThickness == o->MoldThickness && DieWidth == o->DieWidth &&
           DieLength == o->DieLength && DieThickness == o->DieThickness && AirGap == o->AirGap &&
           LeadCount == o->LeadCount && LeadWidth == o->LeadWidth &&
           LeadThickness == o->LeadThickness && LeadPitch == o->LeadPitch &&
           PaddleWidth == o->PaddleWidth && PaddleLength == o->PaddleLength &&
           PaddleThickness == o->PaddleThickness && AttachThickness == o->AttachThickness &&
           AttachConductivity == o->AttachConductivity &&
           SamePackageProps(MoldProps, o->MoldProps) && SamePackageProps(DieProps, o->DieProps) &&
           SamePackageProps(LeadProps, o->LeadProps) &&
           SamePackageProps(PaddleProps, o->PaddleProps);
}

void CChipObjLayout_Dip::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ar << MoldWidth << DipLength << MoldThickness << DieWidth << DieLength << DieThickness
       << AirGap << static_cast<std::int32_t>(LeadCount) << LeadWidth << LeadThickness
       << LeadPitch << PaddleWidth << PaddleLength << PaddleThickness << AttachThickness
       << AttachConductivity;
    for (const ObjRefHolder<CModelProps>* props : {&MoldProps, &DieProps, &LeadProps, &PaddleProps})
        ar.WriteObject(props->Get());
}

void CChipObjLayout_Dip::Load(CArchive& ar, unsigned int schema)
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
        ar >> MoldWidth >> DipLength >> MoldThickness >> DieWidth >> DieLength >> DieThickness >>
            AirGap;
        LeadCount = ReadPackageInt(ar);
        ar >> LeadWidth >> LeadThickness >> LeadPitch >> PaddleWidth >> PaddleLength >>
            PaddleThickness >> AttachThickness >> AttachConductivity;
        for (ObjRefHolder<CModelProps>* props : {&MoldProps, &DieProps, &LeadProps, &PaddleProps})
            ReadModelPropsRef(ar, *props);
    }
    // A count no package has: a damaged file, refused before a build walks it.
    if (LeadCount < 0 || LeadCount > kMaxLeads)
        ar.ThrowException(CArchiveException::genericException);
}

void CChipObjLayout_Dip::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // The outer size is the base part's, read before.
    const double width = Width, length = Length, thickness = Thickness;
    SetOwnDefaults(nullptr);
    Width = width;
    Length = length;
    Thickness = thickness;
    double moldEmissivity = 0.0, moldK = 0.0, moldTemperature = 0.0, leadK = 0.0, paddleK = 0.0;
    ar >> MoldWidth >> DipLength >> MoldThickness >> moldEmissivity >> moldK >> moldTemperature >>
        DieWidth >> DieLength >> DieThickness;
    TOldDieValues die;
    ReadOldDieValues(ar, die);
    ar >> AirGap;
    LeadCount = ReadPackageInt(ar);
    ar >> LeadWidth >> LeadThickness >> LeadPitch >> leadK >> PaddleWidth >> PaddleLength >>
        PaddleThickness >> paddleK >> AttachThickness >> AttachConductivity;
    ReadOldPowerBinding(ar, schema, die);
    SetPackageSolidConductivity(MoldProps, moldK);
    SetPackageSurface(MoldProps, moldEmissivity, moldTemperature);
    SetPackageSolidConductivity(LeadProps, leadK);
    SetPackageSolidConductivity(PaddleProps, paddleK);
    ApplyOldDieValues(die, DieProps);
}
