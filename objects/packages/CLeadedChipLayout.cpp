// The shared make-up of the leaded packages: the sets, their comparison and copies, the parts
// every leaded package builds (mold, leadframe, die stack, leads) and the older stored values.
#include "objects/packages/CLeadedChipLayout.h"

#include "objects/packages/PackageParts.h"

#include "model/props/CModelProps.h"

#include "platform/CArchive.h"

// Supplies what leaded packages share: material sets, exact comparison, blended leadframe values
// and the list of parts that a derived layout completes with its own leads. The mold, die, lead
// and paddle sets must exist first, through MakeLeadedSets or a copy, because the part builders
// read their conductivities from them. Most parts refer to the layout's own sets, while the
// leadframe and attach parts get sets of their own. A copy clones the four sets, so later edits to
// one layout do not reach the other. Older stored forms go through ApplyOldValues, which writes
// plain numbers into sets that are already there.
CLeadedChipLayout::CLeadedChipLayout(const CLeadedChipLayout& other)
    : CChipObjLayout(other), MoldThickness(other.MoldThickness),
      MoldProps(ClonePackageProps(other.MoldProps)), DieWidth(other.DieWidth),
      DieLength(other.DieLength), DieThickness(other.DieThickness),
      DieProps(ClonePackageProps(other.DieProps)), LeadCount(other.LeadCount),
      LeadWidth(other.LeadWidth), LeadThickness(other.LeadThickness), LeadPitch(other.LeadPitch),
      LeadProps(ClonePackageProps(other.LeadProps)), PaddleWidth(other.PaddleWidth),
      PaddleLength(other.PaddleLength), PaddleThickness(other.PaddleThickness),
      PaddleProps(ClonePackageProps(other.PaddleProps)), AttachThickness(other.AttachThickness),
      AttachConductivity(other.AttachConductivity)
{
}

CLeadedChipLayout::~CLeadedChipLayout() = default;

// Overridable, so a package with another lead pattern changes the leadframe blend without touching
// the formulas. The value works as a fraction: 0 gives pure mold, 1 pure lead metal.
double CLeadedChipLayout::LeadframeMetalShare() const
{
    return kLeadframeMetalShare;
}

void CLeadedChipLayout::MakeLeadedSets(IModelDocument* document)
{
    MoldProps = MakePackageMaterialSet(document, PACKAGE_PLASTIC);
    // Only the mold gets a package-specific emissivity and initial temperature; the other three
    // sets keep what their creation gave them.
    SetPackageSurface(MoldProps, kPackageMoldEmissivity, kPackageMoldInitialTemperature);
    DieProps = MakePackageMaterialSet(document, PACKAGE_SILICON);
    LeadProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
    // Same material as the leads but a separate set, so changing the paddle's conductivity leaves
    // the leads alone.
    PaddleProps = MakePackageMaterialSet(document, PACKAGE_COPPER);
}

bool CLeadedChipLayout::EqualLeaded(const CLeadedChipLayout& o) const
{
    // Sizes are compared bit for bit without a tolerance, so a rounding difference counts as a
    // change. Sets are compared by content, and two empty holders count as equal.
    return EqualBase(o) && MoldThickness == o.MoldThickness && DieWidth == o.DieWidth &&
           DieLength == o.DieLength && DieThickness == o.DieThickness && LeadCount == o.LeadCount &&
           LeadWidth == o.LeadWidth && LeadThickness == o.LeadThickness &&
           LeadPitch == o.LeadPitch && PaddleWidth == o.PaddleWidth &&
           PaddleLength == o.PaddleLength && PaddleThickness == o.PaddleThickness &&
           AttachThickness == o.AttachThickness && AttachConductivity == o.AttachConductivity &&
           SamePackageProps(MoldProps, o.MoldProps) && SamePackageProps(DieProps, o.DieProps) &&
           SamePackageProps(LeadProps, o.LeadProps) && SamePackageProps(PaddleProps, o.PaddleProps);
}

// Weights the two conductivities by their share of the plane, as for materials lying side by side.
// With a share of 0.5, lead 400 and mold 1, the result is 0.5 * 400 + 0.5 * 1 = 200.5. A missing
// set contributes 0.
double CLeadedChipLayout::LeadframeConductivity() const
{
    const double share = LeadframeMetalShare();
    return share * PackagePropsConductivity(LeadProps.Get()) +
           (1.0 - share) * PackagePropsConductivity(MoldProps.Get());
}

// Divides the mean footprint side by the footprint area and by the thickness-weighted mean
// conductivity of mold and leadframe. For w = l = 10, m = 3, t = 1, mold 1 and leadframe 197 this
// is 0.1 * 4 / (3 + 197) = 0.002. Both w and l must be non-zero.
double CLeadedChipLayout::SideResistance(double w, double l) const
{
    const double t = LeadThickness;
    const double m = MoldThickness;
    return (w + l) / 2 / (w * l) * (t + m) /
           (m * PackagePropsConductivity(MoldProps.Get()) + t * LeadframeConductivity());
}

TPackagePart CLeadedChipLayout::MoldPart(const TPoint3D& corner, const TPoint3D& size) const
{
    const double k = PackagePropsConductivity(MoldProps.Get());
    return {PackagePartName(kPartMoldId, "Mold"), MoldProps, corner, size, {k, k, k}, 0, 0.0};
}

TPackagePart CLeadedChipLayout::LeadframePart(const TPoint3D& corner, double width,
                                              double length) const
{
    const double k = LeadframeConductivity();
    // The blended value goes into a clone, because LeadProps itself is also used by the lead
    // parts, which must keep the pure metal conductivity.
    return {PackagePartName(kPartLeadframeId, "Leadframe"),
            ClonePackagePropsWithConductivity(LeadProps, k, k, k),
            corner,
            {width, length, LeadThickness},
            {k, k, k},
            0,
            0.0};
}

void CLeadedChipLayout::AddDieStack(std::vector<TPackagePart>& parts, IModelDocument* document,
                                    const TPoint3D& die, const TPoint3D& paddleCorner) const
{
    // The die's number comes from the conductivity table's independent value, not from the
    // per-axis values the other parts use.
    const double kDie = PackagePropsConductivityValue(DieProps.Get());
    // The die is the one part here with 1.0 as its last value; paddle and attach carry 0.0.
    parts.push_back({PackagePartName(kPartDieId, "Die"),
                     DieProps,
                     die,
                     {DieWidth, DieLength, DieThickness},
                     {kDie, kDie, kDie},
                     0,
                     1.0});
    parts.push_back({PackagePartName(kPartPaddleId, "Paddle"),
                     PaddleProps,
                     paddleCorner,
                     {PaddleWidth, PaddleLength, PaddleThickness},
                     PackagePropsConductivities(PaddleProps.Get()),
                     0,
                     0.0});
    // The attach layer has no stored set, so each call makes a new plate from the two plain
    // values. It starts at the die's corner with the die's footprint, and the 3 marks it as a
    // layer with its normal along z.
    parts.push_back(
        {PackagePartName(kPartAttachId, "Attach"),
         MakePackagePlate(document, AttachThickness, AttachConductivity, kPackagePlateEmissivity),
         die,
         {DieWidth, DieLength, AttachThickness},
         {AttachConductivity, AttachConductivity, AttachConductivity},
         3,
         0.0});
}

void CLeadedChipLayout::ApplyOldValues(CArchive& ar, unsigned int schema,
                                       const TOldLeadedValues& values, TOldDieValues& die)
{
    // This is the only archive read here and must happen at this point of the stored order. For
    // schema 0 it derives the binding from die.power, so the old die values must have been read
    // before.
    ReadOldPowerBinding(ar, schema, die);
    SetPackageSolidConductivity(MoldProps, values.moldK);
    SetPackageSurface(MoldProps, values.moldEmissivity, values.moldTemperature);
    SetPackageSolidConductivity(LeadProps, values.leadK);
    SetPackageSolidConductivity(PaddleProps, values.paddleK);
    // Comes after the binding has been read, since it copies die.bound and its in-force flag into
    // the die set.
    ApplyOldDieValues(die, DieProps);
}

void CLeadedChipLayout::CheckLeadCount(CArchive& ar) const
{
    // Both ends are allowed: 0 and 100000 pass, -1 and 100001 are refused.
    if (LeadCount < 0 || LeadCount > kMaxLeads)
        ar.ThrowException(CArchiveException::genericException);
}

// Holds references to the layout and the parts list, so both must outlive this object. Name
// patterns and lead conductivity are fetched once here for all leads; a later change to LeadProps
// does not alter the conductivity given to further parts.
CLeadedChipLayout::TLeadRows::TLeadRows(const CLeadedChipLayout& layout,
                                        std::vector<TPackagePart>& parts)
    : m_layout(layout), m_parts(parts), m_up(PackagePartName(kPartLeadUpId, "Lead up %d")),
      m_down(PackagePartName(kPartLeadDownId, "Lead down %d")), m_segment("Lead %d (%d)")
{
    const double k = PackagePropsConductivity(layout.LeadProps.Get());
    m_conductivity = {k, k, k};
}

void CLeadedChipLayout::TLeadRows::AddBentLead(int number, const TPoint3D& upCorner,
                                               const TPoint3D& upSize, const TPoint3D& downCorner,
                                               const TPoint3D& downSize)
{
    m_parts.push_back(
        {m_up.Make(number), m_layout.LeadProps, upCorner, upSize, m_conductivity, 0, 0.0});
    m_parts.push_back(
        {m_down.Make(number), m_layout.LeadProps, downCorner, downSize, m_conductivity, 0, 0.0});
}

void CLeadedChipLayout::TLeadRows::AddGullWingLead(int number, const TPoint3D (&corners)[3],
                                                   const TPoint3D (&sizes)[3])
{
    // Corners and sizes pair up by index, while the names count from 1: lead 4 gives "Lead 4 (1)",
    // "Lead 4 (2)" and "Lead 4 (3)".
    for (int segment = 0; segment < 3; ++segment)
        m_parts.push_back({m_segment.Make(number, segment + 1), m_layout.LeadProps,
                           corners[segment], sizes[segment], m_conductivity, 0, 0.0});
}
