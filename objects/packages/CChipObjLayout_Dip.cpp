// The DIP package: its defaults and library rows in mils, the body, leadframe and two rows of
// bent leads of the detailed build, the compact build and the archive forms.
#include "objects/packages/CChipObjLayout_Dip.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_SBL.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Turns the dimensions of a package with two rows of leads into positioned parts for the model.
// The values come from the defaults, a library row or an archive; MakeParts computes the geometry
// from them without changing the layout, and Build passes the result on together with the side
// resistance. DipLength is the governing length: Length and Thickness are derived from it and the
// other sizes in Build, so they may be out of date before that. Archives older than schema 2 go
// through LoadOldForm, which makes default property sets and then applies the stored values to
// them.
IMPLEMENT_SERIAL_WITH_LOADING(CChipObjLayout_Dip, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_Dip::kSchema)

namespace
{
constexpr double kDipWidth = 0.007874;
} // namespace

CChipObjLayout_Dip::CChipObjLayout_Dip()
{
    // The same two steps as SetDefaults, in the same order, but without a document.
    CChipObjLayout::SetDefaults(nullptr);
    SetOwnDefaults(nullptr);
}

CChipObjLayout_Dip::CChipObjLayout_Dip(const CChipObjLayout_Dip& other)
    : CLeadedChipLayout(other), MoldWidth(other.MoldWidth), DipLength(other.DipLength),
      AirGap(other.AirGap)
{
}

CChipObjLayout_Dip::~CChipObjLayout_Dip() = default;

// Leaves the property sets unmade, so the object is not ready for use until Load has run.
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

// Sets the values this package adds or changes, and makes new property sets. Width is the only
// outer size written; Length and Thickness wait for Build. The lengths are whole or simple mil
// values in metres: 0.007874 is 310 mils and the pitch of 0.00254 is 100.
void CChipObjLayout_Dip::SetOwnDefaults(IModelDocument* document)
{
    Width = kDipWidth;
    MoldWidth = 0.00635;
    DipLength = 0.01905;
    MoldThickness = 0.003302;
    MakeLeadedSets(document);
    DieWidth = 0.0020828;
    DieLength = 0.0020828;
    DieThickness = 0.000508;
    AirGap = 0.000381;
    LeadCount = 16;
    LeadWidth = 0.0004572;
    LeadThickness = 0.0003048;
    LeadPitch = 0.00254;
    PaddleWidth = 0.003048;
    PaddleLength = 0.00381;
    PaddleThickness = 0.0001905;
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
    // Must come first, since it would overwrite the row's values. The die, paddle, air gap and
    // lead cross-section are not in a row and keep their defaults.
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    LeadCount = leadCount;
    Width = width * kMil;
    MoldWidth = moldWidth * kMil;
    DipLength = dipLength * kMil;
    MoldThickness = moldThickness * kMil;
    LeadPitch = pitch * kMil;
}

double CChipObjLayout_Dip::JunctionSideResistance() const
{
    // Uses DipLength rather than Length, which matches it only after Build.
    return SideResistance(Width, DipLength);
}

// Coordinates start at a corner of the outer box, with z = 0 at the bottom of the air gap. The
// lead count is clamped for this calculation only; the member keeps its value.
std::vector<TPackagePart> CChipObjLayout_Dip::MakeParts() const
{
    IModelDocument* const document = GetActiveSorvikDoc();
    const double w = Width;
    const double l = DipLength;
    const double g = AirGap;
    const double m = MoldThickness;
    // The free width on either side of the mold, which the leads have to bridge: with the defaults
    // (7.874 - 6.35) / 2 = 0.762 mm.
    const double c = (w - MoldWidth) / 2;
    // The underside of the die, placed so that the die is centred in the mold's height: 0.381 +
    // 1.651 - 0.254 = 1.778 mm by default. The leadframe and the horizontal lead blocks start at
    // the same height, and the paddle's top meets it.
    const double u = g + m / 2 - DieThickness / 2;
    const TPoint3D die{(w - DieWidth) / 2, (l - DieLength) / 2, u};

    std::vector<TPackagePart> parts;
    // The mold box reaches down to z = 0 and so includes the gap's height; the air gap plate added
    // below occupies the lowest part of the same space.
    parts.push_back(MoldPart({c, 0, 0}, {MoldWidth, l, g + m}));
    parts.push_back(LeadframePart({c, 0, u}, MoldWidth, l));
    AddDieStack(parts, document, die,
                {(w - PaddleWidth) / 2, (l - PaddleLength) / 2, u - PaddleThickness});
    const double air = kPackageAirConductivity;
    parts.push_back({"Air gap", MakePackagePlate(document, g, air, kPackagePlateEmissivity), {c, 0, 0},
                     {MoldWidth, l, g}, {air, air, air}, 3, 0.0});

    // Leads 1 to n/2 on the side x = 0, the rest on the side x = W, each row from y1 on: with
    // an odd count the second row has one lead more, and its first lead faces lead 1.
    const int n = std::clamp(LeadCount, 0, kMaxLeads);
    // With 5 leads half is 2: leads 1 and 2 form the first row, leads 3 to 5 the second.
    const int half = n / 2;
    // Centres the first row along the package. With 16 leads a row is 7 * 2.54 + 0.4572 = 18.2372
    // mm long, so it starts (19.05 - 18.2372) / 2 = 0.4064 mm from the end.
    const double y1 = (l - ((half - 1) * LeadPitch + LeadWidth)) / 2;
    TLeadRows leads(*this, parts);
    for (int k = 1; k <= n; ++k)
    {
        const bool first = k <= half;
        const double y = y1 + (first ? k - 1 : k - half - 1) * LeadPitch;
        // The first block runs level from the outer edge to the mold, the second stands from z = 0
        // up to its underside. In the second row the upright is moved in by its thickness, so that
        // it ends flush with x = W.
        leads.AddBentLead(k, {first ? 0.0 : w - c, y, u}, {c, LeadWidth, LeadThickness},
                          {first ? 0.0 : w - LeadThickness, y, 0.0}, {LeadThickness, LeadWidth, u});
    }
    return parts;
}

void CChipObjLayout_Dip::Build(CParametricObj* owner)
{
    // Both outer sizes are refreshed before the parts are handed over; the default thickness
    // becomes 0.381 + 3.302 = 3.683 mm.
    Length = DipLength;
    Thickness = AirGap + MoldThickness;
    BuildPackageParts(owner, MakeParts(), MoldProps.Get(), DieProps.Get(),
                      JunctionSideResistance());
}

double CChipObjLayout_Dip::GetBodyExtent() const
{
    // Measures the plastic body alone: the leads and the air gap don't count.
    return std::max({DipLength, MoldWidth, MoldThickness});
}

bool CChipObjLayout_Dip::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CChipObjLayout_Dip*>(&other);
    return o && EqualLeaded(*o) && MoldWidth == o->MoldWidth && DipLength == o->DipLength &&
           AirGap == o->AirGap;
}

void CChipObjLayout_Dip::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    // The tagged base part is that of CChipObjLayout, not of the direct base class, so the leaded
    // members have to be written one by one below.
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ar << MoldWidth << DipLength << MoldThickness << DieWidth << DieLength << DieThickness
       << AirGap << static_cast<std::int32_t>(LeadCount) << LeadWidth << LeadThickness
       << LeadPitch << PaddleWidth << PaddleLength << PaddleThickness << AttachThickness
       << AttachConductivity;
    // The order of the four sets is part of the format and must match the list in Load.
    for (const ObjRefHolder<CModelProps>* props : {&MoldProps, &DieProps, &LeadProps, &PaddleProps})
        ar.WriteObject(props->Get());
}

// Reads the base part, then the old or the current form. Either branch must supply the property
// sets, because an object created for loading has none.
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
    // Done after both branches, so a count from an old archive is checked too.
    CheckLeadCount(ar);
}

void CChipObjLayout_Dip::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // SetOwnDefaults also writes Width, which this form doesn't read again, hence the wrapper. The
    // other numbers it sets are overwritten by the reads below, so what remains of the defaults is
    // the property sets.
    KeepingOuterSize([this] { SetOwnDefaults(nullptr); });
    TOldLeadedValues old;
    ar >> MoldWidth >> DipLength >> MoldThickness >> old.moldEmissivity >> old.moldK >>
        old.moldTemperature >> DieWidth >> DieLength >> DieThickness;
    TOldDieValues die;
    ReadOldDieValues(ar, die);
    ar >> AirGap;
    LeadCount = ReadPackageInt(ar);
    ar >> LeadWidth >> LeadThickness >> LeadPitch >> old.leadK >> PaddleWidth >> PaddleLength >>
        PaddleThickness >> old.paddleK >> AttachThickness >> AttachConductivity;
    // Comes last, as it needs the sets made above and the old values gathered during the reads.
    // The schema is passed on because forms 0 and 1 share this reading code.
    ApplyOldValues(ar, schema, old, die);
}
