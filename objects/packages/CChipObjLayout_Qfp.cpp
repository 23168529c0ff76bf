// The QFP package: its defaults and library rows in millimetres, the distribution of the leads
// over the four sides and their numbering, the detailed and compact builds and the archive
// forms.
#include "objects/packages/CChipObjLayout_Qfp.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Turns the dimensions of a package with leads on four sides into positioned parts for the model.
// Width and Length are outer sizes across the leads, and the body size is derived by taking off
// LeadLength at both ends, so changing one of the three alone changes the body. GetLeadSides
// splits the lead count between the sides, MakeParts places and numbers the leads from that split,
// and Build hands the parts on. Loading reads the current form directly, while archives before
// schema 2 go through LoadOldForm, which applies their values to default property sets.
IMPLEMENT_SERIAL_WITH_LOADING(CChipObjLayout_Qfp, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_Qfp::kSchema)

namespace
{
// The outer size including the leads: with the default lead length of 1.6 mm the body is 13.2 -
// 3.2 = 10 mm.
constexpr double kQfpSize = 0.0132;
/// Bodies closer to square than this share the leads equally.
constexpr double kSquareTolerance = 1e-7;

/// A count from a real value, kept within what a package can have.
int LeadsFrom(double value)
{
    // Written as a negated comparison so that NaN gives 0 as well as zero and negative values.
    if (!(value > 0.0))
        return 0;
    // The limit is applied while the value is still real, so the conversion to int can't overflow.
    // Fractions are dropped: 12.25 becomes 12.
    return static_cast<int>(std::min(std::trunc(value), double(CChipObjLayout_Qfp::kMaxLeads)));
}
} // namespace

CChipObjLayout_Qfp::CChipObjLayout_Qfp()
{
    // The same two steps as SetDefaults, in the same order, but without a document.
    CChipObjLayout::SetDefaults(nullptr);
    SetOwnDefaults(nullptr);
}

CChipObjLayout_Qfp::CChipObjLayout_Qfp(const CChipObjLayout_Qfp& other)
    : CLeadedChipLayout(other), AirGap(other.AirGap), LeadLength(other.LeadLength)
{
}

CChipObjLayout_Qfp::~CChipObjLayout_Qfp() = default;

// Leaves the property sets unmade, so the object is not ready for use until Load has run.
CChipObjLayout_Qfp::CChipObjLayout_Qfp(TLoading)
{
}

CObject* CChipObjLayout_Qfp::CreateObjectForLoading()
{
    return new CChipObjLayout_Qfp(TLoading{});
}

CObjLayout* CChipObjLayout_Qfp::Clone() const
{
    return new CChipObjLayout_Qfp(*this);
}

// Sets both outer sizes, the other dimensions and new property sets; Thickness is left to Build.
// The values fit together: 11 leads a side take 10 * 0.8 + 0.4 = 8.4 mm of the 10 mm body.
void CChipObjLayout_Qfp::SetOwnDefaults(IModelDocument* document)
{
    Width = kQfpSize;
    Length = kQfpSize;
    MoldThickness = 0.002;
    MakeLeadedSets(document);
    DieWidth = 0.002;
    DieLength = 0.002;
    DieThickness = 0.0005;
    AirGap = 0.00025;
    LeadCount = 44;
    LeadLength = 0.0016;
    LeadWidth = 0.0004;
    LeadThickness = 0.00018;
    LeadPitch = 0.0008;
    PaddleWidth = 0.004;
    PaddleLength = 0.004;
    PaddleThickness = 0.0002;
    AttachThickness = 0.00005;
    AttachConductivity = 1.9;
}

void CChipObjLayout_Qfp::SetDefaults(IModelDocument* document)
{
    CChipObjLayout::SetDefaults(document);
    SetOwnDefaults(document);
}

void CChipObjLayout_Qfp::InitFromRow(const CString& name, double bodyWidth, double bodyLength,
                                     double moldThickness, int leadCount, double leadWidth,
                                     double pitch, double leadSpan)
{
    // Must come first, since it would overwrite the row's values. The die, paddle, air gap and
    // lead thickness are not in a row and keep their defaults.
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    // A row gives the body size, while the members hold the outer size. A 10 mm body with a span
    // of 3.2 mm gives 0.0132 m, and BodyWidth gets the 10 mm back.
    Width = (bodyWidth + leadSpan) * 0.001;
    Length = (bodyLength + leadSpan) * 0.001;
    // Halves the span and converts to metres in one factor: 3.2 becomes 0.0016.
    LeadLength = leadSpan * 0.0005;
    MoldThickness = moldThickness * 0.001;
    LeadWidth = leadWidth * 0.001;
    LeadPitch = pitch * 0.001;
    LeadCount = leadCount;
}

CChipObjLayout_Qfp::TLeadSides CChipObjLayout_Qfp::GetLeadSides() const
{
    const double n = std::clamp(LeadCount, 0, kMaxLeads);
    const double f = BodyWidth();
    const double g = BodyLength();
    const double p = LeadPitch;
    TLeadSides sides;
    if (std::fabs(f - g) <= kSquareTolerance)
    {
        // 44 leads give 11 a side. A remainder is dropped, so 46 also give 11.
        sides.alongX = sides.alongY = LeadsFrom(n * 0.25);
        return sides;
    }
    // Spreads the free perimeter evenly over the eight side ends, leaving (f + g) / 4 - n * p / 8
    // at each, and fills the rest of the x side at the pitch. For a 14 x 20 mm body with 64 leads
    // at 0.8 mm the margin is 8.5 - 6.4 = 2.1 mm, and (14 - 4.2) / 0.8 = 12.25 gives 12 leads.
    // Without a positive pitch the x sides stay empty.
    if (p > 0.0)
        sides.alongX = LeadsFrom((f - 2 * ((f + g) * 0.25 - n * p * 0.125)) / p);
    // The y sides share what is left: (64 - 24) / 2 = 20 each in that example. A negative rest
    // becomes 0.
    sides.alongY = LeadsFrom((n - 2 * sides.alongX) * 0.5);
    return sides;
}

double CChipObjLayout_Qfp::JunctionSideResistance() const
{
    return SideResistance(Width, Length);
}

// Coordinates start at a corner of the outer box, so the body begins at (e, e), and z = 0 is the
// bottom of the air gap. The layout itself is not changed.
std::vector<TPackagePart> CChipObjLayout_Qfp::MakeParts() const
{
    IModelDocument* const document = GetActiveSorvikDoc();
    const double w = Width;
    const double l = Length;
    const double e = LeadLength;
    const double f = BodyWidth();
    const double g = BodyLength();
    const double a = AirGap;
    const double m = MoldThickness;
    // The underside of the die, placed so that the die is centred in the mold's height: 0.25 + 1 -
    // 0.25 = 1 mm by default. The leadframe and the lead shoulders start at the same height.
    const double u = a + m / 2 - DieThickness / 2;
    const TPoint3D die{(w - DieWidth) / 2, (l - DieLength) / 2, u};

    std::vector<TPackagePart> parts;
    // The mold box reaches down to z = 0 and so includes the gap's height; the air gap plate added
    // below occupies the lowest part of the same space.
    parts.push_back(MoldPart({e, e, 0}, {f, g, m + a}));
    parts.push_back(LeadframePart({e, e, u}, f, g));
    AddDieStack(parts, document, die,
                {(w - PaddleWidth) / 2, (l - PaddleLength) / 2, u - PaddleThickness});
    const double air = kPackageAirConductivity;
    parts.push_back({"Air gap", MakePackagePlate(document, a, air, kPackagePlateEmissivity), {e, e, 0},
                     {f, g, a}, {air, air, air}, 3, 0.0});

    const TLeadSides sides = GetLeadSides();
    const int n = LeadCount;
    const double p = LeadPitch;
    const double t = LeadThickness;
    const double lw = LeadWidth;
    const double half = e / 2;
    // The three segments of a lead: shoulder at the leadframe level, foot on the board, the
    // vertical part between them.
    TLeadRows leads(*this, parts);
    // Centres the row on the body: by default 1.6 + (10 - 8.4) / 2 = 2.4 mm.
    const double y1 = e + (g - ((sides.alongY - 1) * p + lw)) / 2;
    // Sizes in the order shoulder, foot, vertical part, which the position lists below must
    // follow. One array serves both opposite sides, as only the positions are mirrored.
    const TPoint3D acrossY[3] = {{half, lw, t}, {half, lw, t}, {t, lw, u}};
    for (int k = 1; k <= sides.alongY; ++k)
    {
        // The left side counts from the top down, the right side from the bottom up.
        const double y = y1 + (k - 1) * p;
        // With 11 leads a side, k = 1 is the lowest and gets number 11, while k = 11 gets 1.
        leads.AddGullWingLead(sides.alongY + 1 - k, {{half, y, u}, {0, y, 0}, {half, y, 0}},
                              acrossY);
        // Numbers 23 to 33 in the default package, after the left and bottom sides. The vertical
        // part is moved back by t so that it stays under the shoulder's outer end, as on the left;
        // the foot ends at 2 * e + f, the outer width.
        leads.AddGullWingLead(sides.alongY + sides.alongX + k,
                              {{e + f, y, u}, {1.5 * e + f, y, 0}, {1.5 * e + f - t, y, 0}},
                              acrossY);
    }
    const double x1 = e + (f - ((sides.alongX - 1) * p + lw)) / 2;
    const TPoint3D acrossX[3] = {{lw, half, t}, {lw, half, t}, {lw, t, u}};
    for (int k = 1; k <= sides.alongX; ++k)
    {
        // The bottom side counts left to right, the top side right to left ending at n.
        const double x = x1 + (k - 1) * p;
        // Continues after the left side: 12 to 22 by default.
        leads.AddGullWingLead(sides.alongY + k, {{x, half, u}, {x, 0, 0}, {x, half, 0}}, acrossX);
        // The leftmost top lead gets n, so the default numbers run from 44 on the left down to 34
        // on the right.
        leads.AddGullWingLead(
            n + 1 - k, {{x, e + g, u}, {x, 1.5 * e + g, 0}, {x, 1.5 * e + g - t, 0}}, acrossX);
    }
    return parts;
}

void CChipObjLayout_Qfp::Build(CParametricObj* owner)
{
    // Width and Length already hold the outer size, so only the thickness has to be derived before
    // the parts are handed over.
    Thickness = MoldThickness + AirGap;
    BuildPackageParts(owner, MakeParts(), MoldProps.Get(), DieProps.Get(),
                      JunctionSideResistance());
}

double CChipObjLayout_Qfp::GetBodyExtent() const
{
    // Measures the plastic body alone: the leads and the air gap don't count.
    return std::max({BodyWidth(), BodyLength(), MoldThickness});
}

bool CChipObjLayout_Qfp::IsEqual(const CObjLayout& other) const
{
    // A layout of another type gives null and compares unequal; the sizes are compared exactly.
    const auto* o = dynamic_cast<const CChipObjLayout_Qfp*>(&other);
    return o && EqualLeaded(*o) && AirGap == o->AirGap && LeadLength == o->LeadLength;
}

void CChipObjLayout_Qfp::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    // The tagged base part is that of CChipObjLayout, not of the direct base class, so the leaded
    // members have to be written one by one below.
    StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ar << MoldThickness << DieWidth << DieLength << DieThickness << AirGap
       << static_cast<std::int32_t>(LeadCount) << LeadLength << LeadWidth << LeadThickness
       << LeadPitch << PaddleWidth << PaddleLength << PaddleThickness << AttachThickness
       << AttachConductivity;
    // The order of the four sets is part of the format and must match the list in Load.
    for (const ObjRefHolder<CModelProps>* props : {&MoldProps, &DieProps, &LeadProps, &PaddleProps})
        ar.WriteObject(props->Get());
}

// Reads the base part, then the old or the current form, and checks the lead count after either.
// Both branches must supply the property sets, because an object created for loading has none.
void CChipObjLayout_Qfp::Load(CArchive& ar, unsigned int schema)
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
        ar >> MoldThickness >> DieWidth >> DieLength >> DieThickness >> AirGap;
        LeadCount = ReadPackageInt(ar);
        ar >> LeadLength >> LeadWidth >> LeadThickness >> LeadPitch >> PaddleWidth >>
            PaddleLength >> PaddleThickness >> AttachThickness >> AttachConductivity;
        for (ObjRefHolder<CModelProps>* props : {&MoldProps, &DieProps, &LeadProps, &PaddleProps})
            ReadModelPropsRef(ar, *props);
    }
    CheckLeadCount(ar);
}

void CChipObjLayout_Qfp::LoadOldForm(CArchive& ar, unsigned int schema)
{
    // SetOwnDefaults also writes Width and Length, which this form doesn't read again, hence the
    // wrapper. The other numbers it sets are overwritten by the reads below, leaving the property
    // sets as what is needed from it.
    KeepingOuterSize([this] { SetOwnDefaults(nullptr); });
    TOldLeadedValues old;
    ar >> MoldThickness >> old.moldEmissivity >> old.moldK >> old.moldTemperature >> DieWidth >>
        DieLength >> DieThickness;
    TOldDieValues die;
    // The old die values sit between the die sizes and the air gap in the archive, so this call
    // can't be moved.
    ReadOldDieValues(ar, die);
    ar >> AirGap;
    LeadCount = ReadPackageInt(ar);
    ar >> LeadLength >> LeadWidth >> LeadThickness >> LeadPitch >> old.leadK >> PaddleWidth >>
        PaddleLength >> PaddleThickness >> old.paddleK >> AttachThickness >> AttachConductivity;
    // Comes last, as it needs the sets made above and the old values gathered during the reads.
    ApplyOldValues(ar, schema, old, die);
}
