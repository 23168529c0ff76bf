// The transistor outline package: its defaults and library rows, the body, tab, leadframe and
// lead row of the detailed build, the compact build and the archive forms (the older ones with
// plain conductivities in place of the sets).
#include "objects/packages/CChipObjLayout_TO2.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Describes a leaded power package by sizes and material sets, and derives its boxes from them.
// MakeParts places everything on one set of axes: X across the width, Y from the lead tips at 0
// towards the tab, Z up from the board. Build first brings the base's outer size in line with the
// package's own, then passes the parts on. Loading reads the current form straight into the
// members, while older forms first lay down defaults and then put the stored values over them.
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
    // The same two steps as SetDefaults, the base's defaults before this class's own, here without
    // a document.
    CChipObjLayout::SetDefaults(nullptr);
    SetOwnDefaults(nullptr);
}

CChipObjLayout_TO2::CChipObjLayout_TO2(const CChipObjLayout_TO2& other)
    : CLeadedChipLayout(other), PackageWidth(other.PackageWidth), MoldLength(other.MoldLength),
      SeatingWidth(other.SeatingWidth), SeatingLength(other.SeatingLength),
      SeatingThickness(other.SeatingThickness), MoldGap(other.MoldGap),
      SeatingProps(ClonePackageProps(other.SeatingProps))
{
}

CChipObjLayout_TO2::~CChipObjLayout_TO2() = default;

// The tag argument only selects this constructor. It skips SetOwnDefaults, so no sets are made
// that the load would replace at once.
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
    MakeLeadedSets(document);
    SeatingWidth = 0.01;
    SeatingLength = 0.014;
    SeatingThickness = 0.0013;
    MoldGap = 0.002;
    SeatingProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    DieWidth = 0.005;
    DieLength = 0.005;
    DieThickness = 0.0006;
    LeadCount = 3;
    LeadWidth = 0.0015;
    LeadThickness = 0.0004;
    LeadPitch = 0.00254;
    PaddleWidth = 0.006;
    PaddleLength = 0.006;
    PaddleThickness = 0.0005;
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
    // Must run first, since it rewrites the sizes set below. What the row does not give, such as
    // the attach layer and the die thickness, stays at the default.
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    Length = length * mm;
    // Goes to PackageWidth and not to the base's Width, which Build later sets from it.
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
    // The default 6 mm paddle would take up nearly all of a narrow body or stick out of it. For a
    // width of 6.6 mm, 0.6 of it is 3.96 mm, rounded to 4.0 mm for the paddle, and 0.4 of it is
    // 2.64 mm, rounded to 2.6 mm for the die.
    if (PackageWidth < kNarrowWidth)
    {
        PaddleWidth = PaddleLength = RoundToSignificant(0.6 * PackageWidth, 2);
        DieWidth = DieLength = RoundToSignificant(0.4 * PackageWidth, 2);
    }
}

double CChipObjLayout_TO2::LeadframeMetalShare() const
{
    return kFrameMetalShare;
}

double CChipObjLayout_TO2::JunctionSideResistance() const
{
    return SideResistance(Width, Length);
}

std::vector<TPackagePart> CChipObjLayout_TO2::MakeParts() const
{
    IModelDocument* const document = GetActiveSorvikDoc();
    const double w = PackageWidth;
    // With the defaults this is 21.5 - (14 + 2) = 5.5 mm. The mold then runs from 5.5 to 15.5 mm
    // and the seating plane from 7.5 to 21.5 mm, which is exactly Length, so 6 mm of the tab show
    // behind the mold.
    const double y0 = MoldFront();
    // The top of the paddle, 1.3 + 0.5 = 1.8 mm with the defaults. The die, the leadframe plane
    // and the upper lead blocks all start at this height, so they move together when either
    // thickness changes.
    const double z1 = SeatingThickness + PaddleThickness;
    // Centred on the mold in X and Y; the paddle below is centred the same way, so the two share a
    // middle.
    const TPoint3D die{(w - DieWidth) / 2, y0 + (MoldLength - DieLength) / 2, z1};

    std::vector<TPackagePart> parts;
    parts.push_back(MoldPart({0, y0, 0}, {w, MoldLength, MoldThickness}));
    parts.push_back({PackagePartName(kPartSeatingPlaneId, "Seating Plane"), SeatingProps,
                     {(w - SeatingWidth) / 2, y0 + MoldGap, 0},
                     {SeatingWidth, SeatingLength, SeatingThickness},
                     PackagePropsConductivities(SeatingProps.Get()), 0, 0.0});
    parts.push_back(LeadframePart({0, y0, z1}, w, MoldLength));
    AddDieStack(parts, document, die,
                {(w - PaddleWidth) / 2, y0 + (MoldLength - PaddleLength) / 2, SeatingThickness});

    // The lead row is centred on the package width.
    const int n = std::min(LeadCount, kMaxLeads);
    // The row spans n - 1 pitches and one lead width. With the defaults that is 2 * 2.54 + 1.5 =
    // 6.58 mm, so the first lead starts at (10 - 6.58) / 2 = 1.71 mm and the third ends at 8.29
    // mm, the same distance from the other edge.
    const double x1 = (w - ((n - 1) * LeadPitch + LeadWidth)) / 2;
    TLeadRows leads(*this, parts);
    for (int i = 1; i <= n; ++i)
    {
        const double x = x1 + (i - 1) * LeadPitch;
        // The upper block reaches from Y 0 to the mold front at height z1. The lower one stands on
        // the board under its outer end and is z1 high, so the two meet.
        leads.AddBentLead(i, {x, 0, z1}, {LeadWidth, y0, LeadThickness}, {x, 0, 0},
                          {LeadWidth, LeadThickness, z1});
    }
    return parts;
}

void CChipObjLayout_TO2::Build(CParametricObj* owner)
{
    // Has to precede the call below, as the side resistance is worked out from Width. Length needs
    // no such step: it already spans the leads and the tab.
    Width = PackageWidth;
    Thickness = MoldThickness;
    BuildPackageParts(owner, MakeParts(), MoldProps.Get(), DieProps.Get(),
                      JunctionSideResistance());
}

double CChipObjLayout_TO2::GetBodyExtent() const
{
    // Length takes no part, so leads and tab do not count towards the body.
    return std::max({PackageWidth, MoldLength, MoldThickness});
}

bool CChipObjLayout_TO2::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CChipObjLayout_TO2*>(&other);
    // Sizes are compared exactly, with no tolerance.
    return o && EqualLeaded(*o) && PackageWidth == o->PackageWidth && MoldLength == o->MoldLength &&
           SeatingWidth == o->SeatingWidth && SeatingLength == o->SeatingLength &&
           SeatingThickness == o->SeatingThickness && MoldGap == o->MoldGap &&
           SamePackageProps(SeatingProps, o->SeatingProps);
}

void CChipObjLayout_TO2::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    // The tag names CChipObjLayout although the direct base is CLeadedChipLayout. The leaded
    // members are written below by this class, so the file has no part for the class between; Load
    // relies on the same layout.
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    // The order is the file form and must match Load. The lead count is written as 32 bits
    // whatever the size of int.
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
    // After the clamp above, a schema of 0xFFFFFFFF counts as 2 and takes the current form, while
    // 0 and 1 go to LoadOldForm.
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
    // Follows both branches, since either way the count comes straight from the file.
    CheckLeadCount(ar);
}

void CChipObjLayout_TO2::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // The base part has been read by now, and SetOwnDefaults writes Width and Length, so it runs
    // inside KeepingOuterSize to preserve the loaded ones. It also makes the sets that receive the
    // old values.
    KeepingOuterSize([this] { SetOwnDefaults(nullptr); });
    TOldLeadedValues old;
    double seatingK = 0.0;
    ar >> PackageWidth >> MoldLength >> MoldThickness >> old.moldEmissivity >> old.moldK >>
        old.moldTemperature >> SeatingWidth >> SeatingLength >> SeatingThickness >> MoldGap >>
        seatingK >> DieWidth >> DieLength >> DieThickness;
    // These values sit in the stream between the die sizes and the lead count. They wait in locals
    // and are applied once all the fields have been read.
    TOldDieValues die;
    ReadOldDieValues(ar, die);
    LeadCount = ReadPackageInt(ar);
    ar >> LeadWidth >> LeadThickness >> LeadPitch >> old.leadK >> PaddleWidth >> PaddleLength >>
        PaddleThickness >> old.paddleK >> AttachThickness >> AttachConductivity;
    ApplyOldValues(ar, schema, old, die);
    // Applied separately, because ApplyOldValues is handed only the old leaded values and the die
    // values.
    SetPackageSolidConductivity(SeatingProps, seatingK);
}
