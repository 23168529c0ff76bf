// The fin heat sink's parameters, their defaults and fit tests, the generator of the detailed
// and compact parts, and the archive form with the conversion of older layouts.
#include "objects/parametric/CHeatSinkPinsLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/parametric/LayoutParts.h"

#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CScalarPropArrayImpl.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

// Holds the numbers that describe a base plate with fins and turns them into generated child parts
// of a CParametricObj. SetDefaults, SetDefaultsWithSize or Load fills the public fields.
// FitPitchX, FitPitchY and FitPlateLength then derive pitches and plate length from the base size,
// and IsBuildable decides whether Build makes parts at all. Build places fins by the stored PitchX
// and PitchY without recomputing them, so a changed base, margin or count reaches the spacing only
// through the Fit functions. The same fields feed the grid cell rule, the comparison, the archive
// form and the report.
IMPLEMENT_SERIAL(CHeatSinkPinsLayout, CObjLayout, VERSIONABLE_SCHEMA | CHeatSinkPinsLayout::kSchema)

namespace
{
// Property kinds and shapes the heat sink builds from.
constexpr int kPropsPorous = 1;
// Serves both as the kind to create for the compact model's plates and as the type code Load
// compares old property sets with, so it has to match the property kind numbering.
constexpr int kPropsPlate = 3;
constexpr int kPropsContactResistance = 18;

// Part names (string table ids).
constexpr unsigned int kNameBase = 659;
// Format with two numbers, the row (y) first and then the column (x), both counted from 1.
constexpr unsigned int kNamePin = 679;
constexpr unsigned int kNamePins = 680;
constexpr unsigned int kNameContactResistance = 1305;
constexpr unsigned int kNameContactResistances = 1306;
// Format with three numbers: row, column and then 1 or 2 for the flank of that fin.
constexpr unsigned int kNameTaperPrism = 1738;

// The conductivity a new adhesive starts with, for fresh defaults as well as for layouts stored
// before schema 5, which carry no adhesive.
constexpr double kAdhesiveConductivity = 1.88;

// Load calls this with a null document, so nothing here may depend on having one.
ObjRefHolder<CModelProps> NewAdhesive(IModelDocument* document)
{
    ObjRefHolder<CModelProps> props = NewLayoutProps(kPropsContactResistance, document);
    if (auto* contact = dynamic_cast<CProps_CTR*>(props.Get()))
    {
        contact->SetContactType(CONTACT_INTERFACE_MATERIAL);
        contact->SetInterfaceConductivity(kAdhesiveConductivity);
    }
    return props;
}

/// A placement at `at` whose local axes lie along the given parent axes: localAxes[i] is the
/// parent axis (0..2) of local axis i, signs[i] its direction.
CTransform AxisMap(const TPoint3D& at, const int (&parentAxes)[3], const int (&signs)[3])
{
    TAxesOrientation orientation;
    // The table is indexed by parent axis while the arguments are given by local axis, so this
    // loop inverts the mapping: with parentAxes {1, 2, 0}, local axis 0 is written to entry[1].
    // The three parent axes must be a permutation of 0..2, or one entry is written twice and
    // another not at all.
    for (int local = 0; local < 3; ++local)
        orientation.entry[parentAxes[local]] = {local, signs[local]};
    return CTransform(at, orientation);
}

ObjRefHolder<CCompObj> NewPart(CModelProps* props, int geometry, const TPoint3D& size,
                               const CString& name)
{
    ObjRefHolder<CCompObj> part = CreateComponentWithProps(props, geometry, false);
    part->SetSize(size);
    part->SetName(name);
    return part;
}

// Children added to the group are placed relative to `at`, so the fin loops can count from zero.
ObjRefHolder<CGroupObj> NewGroup(const CString& name, const TPoint3D& at)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(name);
    group->GetTransform().SetTranslation(at);
    return group;
}

/// How far the fins of row (or column) `index` move along it: odd rows by a positive
/// offset, even ones by a negative one.
double PinRowShift(double offset, int index)
{
    // With an offset of 0.01, rows 0 and 2 stay and rows 1 and 3 move by 0.01; with -0.01, rows 0
    // and 2 move by 0.01 and the odd ones stay. The shift is never negative, so no fin enters the
    // margin at the low end, and the field grows by the absolute offset, which the pitch and
    // minimum size formulas take into account.
    return index % 2 == 1 ? std::max(offset, 0.0) : std::max(-offset, 0.0);
}

double Largest(double a, double b, double c)
{
    return std::max({a, b, c});
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A NaN fails the comparison too, but positive infinity passes, so IsBuildable needs AllFinite as
// well.
bool NoneNegative(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v >= 0.0; });
}
} // namespace

// The list is written by hand: a field added to the class keeps its initial value in a copy until
// it is added here. The property sets are cloned so that a change to one layout's materials, such
// as SwitchOffSmallBodyRadiation, does not reach the other.
CHeatSinkPinsLayout::CHeatSinkPinsLayout(const CHeatSinkPinsLayout& other)
    : CObjLayout(other), BaseProps(CloneLayoutProps(other.BaseProps)),
      BaseThickness(other.BaseThickness), FinProps(CloneLayoutProps(other.FinProps)),
      FinSize(other.FinSize), FinShape(other.FinShape), FinsX(other.FinsX), FinsY(other.FinsY),
      MarginLeft(other.MarginLeft), MarginRight(other.MarginRight), MarginFront(other.MarginFront),
      MarginBack(other.MarginBack), OffsetX(other.OffsetX), OffsetY(other.OffsetY),
      PinFins(other.PinFins), BaseSizeX(other.BaseSizeX), BaseSizeY(other.BaseSizeY),
      Tapered(other.Tapered), TipWidth(other.TipWidth), Attachment(other.Attachment),
      GrooveWidth(other.GrooveWidth), GrooveDepth(other.GrooveDepth),
      AdhesiveProps(CloneLayoutProps(other.AdhesiveProps)),
      CellsBetweenFins(other.CellsBetweenFins), CellsAlongHeight(other.CellsAlongHeight),
      CellsAlongLength(other.CellsAlongLength), LegacyLayout(other.LegacyLayout),
      PitchX(other.PitchX), PitchY(other.PitchY), Invalid(0), CompactModel(other.CompactModel)
{
}

CHeatSinkPinsLayout::CHeatSinkPinsLayout() = default;

CHeatSinkPinsLayout::~CHeatSinkPinsLayout() = default;

CObjLayout* CHeatSinkPinsLayout::Clone() const
{
    return new CHeatSinkPinsLayout(*this);
}

// PinFins is left as it is, and SetProportionalDefaults branches on it, so choose between plates
// and pins before calling this.
void CHeatSinkPinsLayout::SetDefaults(IModelDocument* document)
{
    BaseProps = NewAluminiumProps(document);
    FinProps = NewAluminiumProps(document);
    AdhesiveProps = NewAdhesive(document);
    CellsBetweenFins = 2;
    CellsAlongLength = 5;
    CellsAlongHeight = 4;
    BaseSizeX = 0.11;
    BaseSizeY = 0.11;
    BaseThickness = 0.02;
    SetProportionalDefaults();
}

void CHeatSinkPinsLayout::SetDefaultsWithSize(IModelDocument* document, double width, double length,
                                              double height)
{
    // Needed for the property sets and cell counts; the sizes it derives from the standard base
    // are replaced by the second SetProportionalDefaults below, which must come after the new base
    // values.
    SetDefaults(document);
    BaseSizeX = width;
    BaseSizeY = length;
    BaseThickness = height / 2;
    SetProportionalDefaults();
}

void CHeatSinkPinsLayout::SetProportionalDefaults()
{
    // The base is split into 11 fin widths: five fins of one width and four gaps of 1.5 widths. A
    // base of 0.11 gives a = 0.01 and a pitch of 0.025, and 4 * 0.025 + 0.01 fills the 0.11
    // exactly.
    const double a = BaseSizeX / 11;
    const double t = BaseThickness;
    Tapered = 0;
    Attachment = 0;
    FinShape = 1;
    FinsX = 5;
    GrooveDepth = t / 2;
    MarginLeft = MarginRight = MarginFront = MarginBack = 0.0;
    OffsetX = OffsetY = 0.0;
    FinSize.x = a;
    TipWidth = a / 2;
    GrooveWidth = 1.5 * a;
    FinSize.z = 2.5 * t;
    // Plate fins are a single row whose fins run the whole base length; pins get five rows with
    // the same 1:1.5 division along y as along x.
    if (PinFins == 0)
    {
        FinSize.y = BaseSizeY;
        FinsY = 1;
    }
    else
    {
        FinsY = 5;
        FinSize.y = BaseSizeY / 11;
    }
    LegacyLayout = 0;
    Invalid = 0;
    CompactModel = 0;
    PitchX = 2.5 * FinSize.x;
    // With plate fins there is only row 0, so this value is multiplied by zero when the fins are
    // placed. It must still be finite and not negative, because IsBuildable checks it in both
    // cases.
    PitchY = 2.5 * FinSize.y;
}

double CHeatSinkPinsLayout::GetEffectiveFinWidth() const
{
    // Build replaces a tapered cylinder by a straight one of the mean width: 0.01 at the foot and
    // 0.005 at the tip give 0.0075. A tapered box still covers its full foot, as flanks fill the
    // space beside the narrow core.
    if (Tapered && FinShape == GEOM_CYLINDER)
        return (FinSize.x + TipWidth) / 2;
    return FinSize.x;
}

double CHeatSinkPinsLayout::GetPitchX() const
{
    // The first and last fin stand against the margins, so the space left after one fin width is
    // divided among FinsX - 1 steps. For a base of 0.11, no margins or offset and five fins of
    // 0.01 this is (0.11 - 0.01) / 4 = 0.025.
    return (BaseSizeX - std::abs(OffsetX) - MarginLeft - MarginRight - GetEffectiveFinWidth()) /
           (FinsX - 1);
}

double CHeatSinkPinsLayout::GetPitchY() const
{
    if (PinFins == 0)
        return 0.0;
    return (BaseSizeY - std::abs(OffsetY) - MarginFront - MarginBack - FinSize.y) / (FinsY - 1);
}

bool CHeatSinkPinsLayout::FitPitchX()
{
    // Fins that just touch pass, since the pitch may fall short of the width by kFitTolerance. On
    // failure PitchX keeps its earlier value.
    const double pitch = GetPitchX();
    // A NaN pitch (one fin over no free width) fails as well as an overlap does.
    if (!(GetEffectiveFinWidth() - pitch <= kFitTolerance))
        return false;
    PitchX = pitch;
    return true;
}

bool CHeatSinkPinsLayout::FitPitchY()
{
    // For plate fins GetPitchY gives 0, so the test fails for any plate longer than the tolerance
    // and PitchY stays unchanged. Plates take their length from FitPlateLength instead.
    const double pitch = GetPitchY();
    if (!(FinSize.y - pitch <= kFitTolerance))
        return false;
    PitchY = pitch;
    return true;
}

bool CHeatSinkPinsLayout::FitPlateLength()
{
    if (PinFins != 0)
        return true;
    // A base of 0.11 with margins of 0.005 at front and back gives plates of 0.1. When the margins
    // exceed the base, FinSize.y is left alone and the caller gets false.
    const double length = BaseSizeY - MarginFront - MarginBack;
    if (-length > kFitTolerance)
        return false;
    FinSize.y = length;
    return true;
}

bool CHeatSinkPinsLayout::IsBuildable() const
{
    if (!AllFinite({BaseThickness, FinSize.x, FinSize.y, FinSize.z, MarginLeft, MarginRight,
                    MarginFront, MarginBack, OffsetX, OffsetY, BaseSizeX, BaseSizeY, TipWidth,
                    GrooveWidth, GrooveDepth, PitchX, PitchY}))
        return false;
    // The offsets are left out because their sign chooses which rows move. The groove sizes are
    // left out too: they matter only for contact resistances, where the groove depth and the
    // resulting thickness are tested on their own.
    if (!NoneNegative({BaseThickness, FinSize.x, FinSize.y, FinSize.z, MarginLeft, MarginRight,
                       MarginFront, MarginBack, BaseSizeX, BaseSizeY, TipWidth, PitchX, PitchY}))
        return false;
    if (FinsX < 0 || FinsY < 0)
        return false;
    // A layout without fins counts as buildable whatever its fin size, so this must come before
    // the tests for a positive width and length.
    if (FinsX == 0 || FinsY == 0)
        return true;
    // Widened before multiplying, as two large counts overflow an int: 100000 by 100000 is 10^10.
    if (static_cast<long long>(FinsX) * FinsY > kMaxFins)
        return false;
    // Fins of no width would fit any count: only fins with a width are counted against the
    // base, and each needs its own place on it.
    if (!(FinSize.x > 0.0) || !(FinSize.y > 0.0))
        return false;
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    GetMinSize(minX, minY, minZ);
    // The relative part covers rounding that grows with the base size, where the fixed tolerance
    // alone would be too tight for a very large base. The height from GetMinSize is not tested.
    const double slack = kFitTolerance + 1e-9 * std::max(BaseSizeX, BaseSizeY);
    return minX <= BaseSizeX + slack && minY <= BaseSizeY + slack;
}

bool CHeatSinkPinsLayout::GetMinSize(double& x, double& y, double& z) const
{
    // The size at which the fins stand side by side without gaps. It uses the full foot width
    // FinSize.x even for tapered cylinders: five fins of 0.01 with no margins or offset need 0.05.
    x = std::abs(OffsetX) + FinsX * FinSize.x + MarginLeft + MarginRight;
    y = std::abs(OffsetY) + FinsY * FinSize.y + MarginFront + MarginBack;
    z = GetMinObjectSize() + FinSize.z;
    return true;
}

bool CHeatSinkPinsLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CHeatSinkPinsLayout::IsSizeAxisEditable(int axis) const
{
    return axis >= 0 && axis <= 2;
}

bool CHeatSinkPinsLayout::HasSameParameters(const CHeatSinkPinsLayout& o) const
{
    return BaseThickness == o.BaseThickness && FinSize == o.FinSize && FinShape == o.FinShape &&
           FinsX == o.FinsX && FinsY == o.FinsY && PitchX == o.PitchX && PitchY == o.PitchY &&
           MarginLeft == o.MarginLeft && MarginRight == o.MarginRight &&
           MarginFront == o.MarginFront && MarginBack == o.MarginBack && OffsetX == o.OffsetX &&
           OffsetY == o.OffsetY && LegacyLayout == o.LegacyLayout && PinFins == o.PinFins &&
           BaseSizeX == o.BaseSizeX && BaseSizeY == o.BaseSizeY && Tapered == o.Tapered &&
           TipWidth == o.TipWidth && Attachment == o.Attachment && GrooveWidth == o.GrooveWidth &&
           GrooveDepth == o.GrooveDepth && CellsBetweenFins == o.CellsBetweenFins &&
           CellsAlongHeight == o.CellsAlongHeight && CellsAlongLength == o.CellsAlongLength;
}

bool CHeatSinkPinsLayout::IsEqual(const CObjLayout& other) const
{
    // A layout of another class gives null and so compares unequal. The plain numbers are compared
    // before the property sets.
    const auto* same = dynamic_cast<const CHeatSinkPinsLayout*>(&other);
    return same && HasSameParameters(*same) && SameLayoutProps(BaseProps, same->BaseProps) &&
           SameLayoutProps(FinProps, same->FinProps) &&
           SameLayoutProps(AdhesiveProps, same->AdhesiveProps);
}

void CHeatSinkPinsLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    // Cleared first so that facts left in the caller's structure by another layout do not survive.
    facts = TLayoutCheckFacts();
    facts.kind = TLayoutCheckFacts::KIND_PIN_FIN_SINK;
    facts.compactModel = CompactModel != 0;
}

bool CHeatSinkPinsLayout::GetFinCellRule(TFinCellRule& rule) const
{
    rule.pinFins = PinFins != 0;
    rule.cellsBetweenFins = CellsBetweenFins;
    rule.cellsAlongHeight = CellsAlongHeight;
    rule.cellsAlongLength = CellsAlongLength;
    // These are the stored spacings the fins are built with, not the ones GetPitchX and GetPitchY
    // would compute from the present base size.
    rule.pitchX = GetSpacingX();
    rule.pitchY = GetSpacingY();
    rule.finWidth = GetEffectiveFinWidth();
    rule.finLength = FinSize.y;
    rule.finHeight = FinSize.z;
    // The free space between two neighbours: a pitch of 0.025 less a width of 0.01 leaves 0.015.
    // With a single fin there is no neighbour, so the gap is 0 whatever PitchX holds; the same
    // goes for a single row of pins or for plates along y.
    rule.gapX = FinsX > 1 ? PitchX - rule.finWidth : 0.0;
    rule.gapY = PinFins != 0 && FinsY > 1 ? PitchY - FinSize.y : 0.0;
    return true;
}

bool CHeatSinkPinsLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    TObjRef<CScalarPropArrayImpl> all(new CScalarPropArrayImpl);
    for (const ObjRefHolder<CModelProps>* props : {&BaseProps, &FinProps})
    {
        TObjRef<IScalarProp> one;
        if (*props && (*props)->GetTemperatureProp(one))
            all->Add(one.Get());
    }
    // The result is true even when neither property set offers a temperature; `prop` then holds an
    // array with nothing in it rather than null.
    prop = all.Get();
    return true;
}

bool CHeatSinkPinsLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (GetTemperatureProp(prop))
        return true;
    prop.Clear();
    return false;
}

bool CHeatSinkPinsLayout::IsSmallRadiatingBody(const double* threshold) const
{
    if (!threshold)
        return false;
    // The largest dimension must be below the threshold, so one long side is enough to keep a thin
    // base out. Bonded fins are judged separately by their own size and material; cast fins are
    // not, as Build makes them from BaseProps.
    const bool smallBase = Largest(BaseSizeX, BaseSizeY, BaseThickness) < *threshold &&
                           RadiatesWhileConducting(BaseProps);
    const bool smallFins =
        Attachment == 1 &&
        Largest(std::abs(FinSize.x), std::abs(FinSize.y), std::abs(FinSize.z)) < *threshold &&
        RadiatesWhileConducting(FinProps);
    return smallBase || smallFins;
}

void CHeatSinkPinsLayout::SwitchOffSmallBodyRadiation(const double* threshold)
{
    if (!threshold)
        return;
    // Uses the same conditions as IsSmallRadiatingBody; change both together, or a body that is
    // reported would not be the one switched off. Base and fins are decided independently, so one
    // may lose its radiation while the other keeps it.
    if (Largest(BaseSizeX, BaseSizeY, BaseThickness) < *threshold &&
        RadiatesWhileConducting(BaseProps))
        BaseProps->SwitchRadiationOff();
    if (Attachment == 1 &&
        Largest(std::abs(FinSize.x), std::abs(FinSize.y), std::abs(FinSize.z)) < *threshold &&
        RadiatesWhileConducting(FinProps))
        FinProps->SwitchRadiationOff();
}

void CHeatSinkPinsLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    // The looks are taken before the generated children are removed, since the new parts get them
    // back from this store.
    CVisualPropsStorage looks(owner);
    looks.Store();
    // Removal comes before the checks below, so a layout that cannot be built leaves the owner
    // without generated parts instead of with outdated ones.
    owner->RemoveGeneratedChildren();
    // Stops only when both counts are below 1. With just one of them zero, the base is still built
    // beside an empty fin group.
    if (FinsX < 1 && FinsY < 1)
        return;
    // The test is repeated here rather than relying on Invalid, because the fields are public and
    // may have changed since Load.
    if (!IsBuildable() || !BaseProps)
        return;
    IModelDocument* const document = GetActiveSorvikDoc();

    // Base.
    ObjRefHolder<CCompObj> base =
        NewPart(BaseProps.Get(), GEOM_BOX, {BaseSizeX, BaseSizeY, BaseThickness},
                LoadResStringOr(kNameBase, "Base"));

    // Fin prototypes.
    CModelProps* const material = Attachment != 0 && FinProps ? FinProps.Get() : BaseProps.Get();
    // A tapered fin that is not a cylinder is assembled from three parts: a core as wide as the
    // tip and a prism flank on either side.
    const bool taperedBox = Tapered && FinShape != GEOM_CYLINDER;
    double width = FinSize.x;
    if (Tapered)
        width = FinShape == GEOM_CYLINDER ? (TipWidth + FinSize.x) / 2 : TipWidth;
    ObjRefHolder<CCompObj> fin =
        NewPart(material, FinShape, {width, FinSize.y, FinSize.z}, CString());
    ObjRefHolder<CCompObj> flank;
    // The width of one flank, and so how far the core stands in from the fin's edge: a foot of
    // 0.01 and a tip of 0.005 give 0.0025.
    const double shift = taperedBox ? (FinSize.x - TipWidth) / 2 : 0.0;
    if (taperedBox)
        flank = NewPart(material, GEOM_PRISM, {FinSize.y, FinSize.z, shift}, CString());

    // Heat power of the detailed fins: bonded fins share the material's power, cast fins
    // carry none (the base has it), flanks none either. Every fin is a copy of its prototype,
    // so the prototypes take the share: one scaling, not one a fin.
    if (!CompactModel && HasHeatPowerProp(*material))
    {
        // For 5 by 5 bonded fins each copy gets 1/25 = 0.04 of the power, so the whole field adds
        // up to the material's value. The compact model skips this step because its single block
        // takes the power undivided.
        double factor = 1.0;
        if (Attachment == 0)
            factor = 0.0;
        else if (Attachment == 1)
            factor = 1.0 / (static_cast<double>(FinsX) * FinsY);
        // Fins of a prism shape (from a damaged or foreign file) carry none, as flanks.
        ScaleOwnPower(*fin, FinShape == GEOM_PRISM ? 0.0 : factor);
        if (flank)
            ScaleOwnPower(*flank, 0.0);
    }

    // What the compact model takes from the fin material.
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    double conductivity = defaults.GetSolidConductivity();
    {
        TObjRef<IScalarPropConst> k;
        // The cast selects the const overload, which hands out a read-only property. A material
        // without a conductivity leaves the document default in place.
        if (static_cast<const CModelProps*>(material)->GetConductivityProp(k, false) && k)
            conductivity = k->Get();
    }
    double density = defaults.GetDensity();
    double heatCapacity = defaults.GetHeatCapacity();
    // Density and heat capacity are read only from materials of this class; for others the
    // document defaults stand.
    if (const auto* solid = dynamic_cast<const CProps_SBL*>(material))
    {
        density = solid->GetDensity().GetIndependentValue();
        heatCapacity = solid->GetHeatCapacity().GetIndependentValue();
    }

    // Detailed fins. The name formats are read once: a field may have thousands of fins.
    const TPartNameFormat pinName(LoadResStringOr(kNamePin, "pin-y%d-x%d"));
    const TPartNameFormat flankName(LoadResStringOr(kNameTaperPrism, "pin-y%d-x%d-%d"));
    // The near left corner of the field on top of the base, so fin positions inside the group
    // start at 0 and z = 0 is the base surface.
    const TPoint3D groupOrigin{MarginLeft, MarginFront, BaseThickness};
    ObjRefHolder<CGroupObj> fins = NewGroup(LoadResStringOr(kNamePins, "Pins"), groupOrigin);
    // The fins get their looks as they are made, while each is at hand; the walk over all the
    // parts at the end leaves the fin group out then.
    auto restoreLook = [&](CNodeObj& part)
    {
        // In compact mode the detailed fins are made only to be measured and never join the owner,
        // so restoring their looks would be wasted work.
        if (!CompactModel)
            looks.RestorePart(*part.AsCompObj(), false);
    };
    for (int j = 0; j < FinsY; ++j)
    {
        for (int i = 0; i < FinsX; ++i)
        {
            // OffsetX moves whole rows and therefore depends on j, while OffsetY moves whole
            // columns and depends on i. Swapping the two would shift every fin along a line
            // equally instead of staggering neighbours.
            const double x = i * PitchX + PinRowShift(OffsetX, j);
            const double y = j * PitchY + PinRowShift(OffsetY, i);
            ObjRefHolder<CNodeObj> copy(fin->Clone());
            // The core is set in by the flank width. A fin at x = 0.05 with a foot of 0.01 and a
            // tip of 0.005 has its core from 0.0525 to 0.0575, leaving 0.0025 on each side for the
            // flanks.
            copy->GetTransform().SetTranslation({x + shift, y, 0.0});
            copy->SetName(pinName.Make(j + 1, i + 1));
            restoreLook(*copy);
            fins->AddChild(copy.Get());
            if (!taperedBox)
                continue;
            ObjRefHolder<CNodeObj> first(flank->Clone());
            // Lays the prism's first axis along y, its second upwards and its third along x,
            // matching the size {FinSize.y, FinSize.z, shift} the prototype was given.
            first->SetTransform(AxisMap({x, y, 0.0}, {1, 2, 0}, {1, 1, 1}));
            first->SetName(flankName.Make(j + 1, i + 1, 1));
            restoreLook(*first);
            fins->AddChild(first.Get());
            ObjRefHolder<CNodeObj> second(flank->Clone());
            // The second flank is the first turned half round about the vertical: two signs flip,
            // which keeps it a rotation and not a mirror image. As it now extends towards lower x
            // and y, its origin has to be the opposite corner of the foot.
            second->SetTransform(
                AxisMap({x + FinSize.x, y + FinSize.y, 0.0}, {1, 2, 0}, {-1, 1, -1}));
            second->SetName(flankName.Make(j + 1, i + 1, 2));
            restoreLook(*second);
            fins->AddChild(second.Get());
        }
    }

    // The compact model, built from the extent of the detailed fins.
    ObjRefHolder<CGroupObj> compact;
    if (CompactModel)
    {
        // Measuring the detailed fins brings the row shifts and the reduced width of tapered
        // cylinders into the extent without a second set of formulas. With no fins the box is
        // empty and the extent becomes zero.
        TBox3D box;
        fins->UnionChildBoxes(0, fins->GetChildCount(), box, CTransform());
        const TPoint3D extent = box.IsEmpty() ? TPoint3D() : box.GetSize();
        compact = NewGroup(LoadResStringOr(kNamePins, "Pins"), groupOrigin);
        ObjRefHolder<CModelProps> porous = NewLayoutProps(kPropsPorous, document);
        if (auto* volume = dynamic_cast<CProps_PVR*>(porous.Get()))
        {
            CProps_PVR::TValues& values = volume->Values();
            values.pinFinModel = 1;
            // Chosen by the row count and not by PinFins, so a single row of pins takes this kind
            // as well, along with the side plates added below.
            if (FinsY == 1)
                values.pinFinKind = 1;
            values.pinsWidthwise = FinsX;
            values.pinsLengthwise = FinsY;
            values.pinSizeWidthwise = width;
            values.pinSizeLengthwise = FinSize.y;
            values.pinOffsetWidthwise = OffsetX;
            values.pinOffsetLengthwise = OffsetY;
            for (double& k : values.conductivity)
                k = conductivity;
            values.density.SetIndependentValue(density);
            values.heatCapacity.SetIndependentValue(heatCapacity);
            TObjRef<IDependentPropConst> power;
            TObjRef<IDependentProp> target;
            // Only bonded fins hand their power to the porous block, whole and unscaled. For cast
            // fins the base already carries it, and copying it here would count it twice.
            if (Attachment == 1 && HasHeatPowerProp(*material) &&
                static_cast<const CModelProps*>(material)->GetHeatPowerProp(power) &&
                volume->GetHeatPowerProp(target))
                target->AssignScaled(*power, 1.0, 1.0);
        }
        compact->AddChild(
            NewPart(porous.Get(), GEOM_BOX, {extent.x, extent.y, FinSize.z}, "Compact Model-Fins")
                .Get());
        ObjRefHolder<CModelProps> baseplate = NewLayoutProps(kPropsPlate, document);
        if (auto* plate = dynamic_cast<CProps_PLT*>(baseplate.Get()))
            plate->SetConductivity(0.0, 0.0, 0.0);
        compact->AddChild(NewPart(baseplate.Get(), GEOM_RECT, {extent.x, extent.y, 0.0},
                                  "Compact Model-Baseplate")
                              .Get());
        // A single row gets a plate at each end in x, spanning the extent in y and z and using the
        // fin conductivity.
        if (FinsY == 1)
        {
            ObjRefHolder<CModelProps> side = NewLayoutProps(kPropsPlate, document);
            if (auto* plate = dynamic_cast<CProps_PLT*>(side.Get()))
                plate->SetConductivity(conductivity, conductivity, conductivity);
            ObjRefHolder<CCompObj> left = NewPart(side.Get(), GEOM_RECT, {extent.y, extent.z, 0.0},
                                                  "Compact Model-Sideplate-1");
            // The signs differ between the two plates so that local axis 2 points outwards on
            // both: towards -x on the left and +x on the right. Local axis 1 points down in both
            // cases, which is why each is moved by the height afterwards.
            left->SetTransform(AxisMap({}, {1, 2, 0}, {1, -1, -1}));
            left->GetTransform().Translate({0.0, -extent.z, 0.0});
            ObjRefHolder<CNodeObj> right(left->Clone());
            right->SetName("Compact Model-Sideplate-2");
            right->SetTransform(AxisMap({}, {1, 2, 0}, {-1, -1, 1}));
            right->GetTransform().Translate({-extent.y, -extent.z, extent.x});
            compact->AddChild(left.Get());
            compact->AddChild(right.Get());
        }
    }

    owner->AddGeneratedChild(base.Get());
    // The owner gets either the compact group or the detailed fins, not both; an unused fin group
    // goes with its holder at the end of Build.
    owner->AddGeneratedChild(compact ? compact.Get() : fins.Get());

    // Contact resistances under bonded fins.
    if (!CompactModel && Attachment == 1 && AdhesiveProps && GrooveDepth > 0.0)
        AddContactResistances(owner, width, groupOrigin);

    looks.Restore(false, CompactModel ? nullptr : fins.Get());
    // The size lock is rewritten at the end of every completed build, so switching the compact
    // model takes effect on the owner's flag only after Build; the early returns leave the flag as
    // it was.
    if (LegacyLayout || CompactModel)
        owner->ModifyFlags(NODE_SIZE_LOCKED, 0);
    else
        owner->ModifyFlags(0, NODE_SIZE_LOCKED);
}

void CHeatSinkPinsLayout::AddContactResistances(CParametricObj* owner, double width,
                                                const TPoint3D& groupOrigin)
{
    // The adhesive gap at one side of the fin, scaled by fin width over groove depth, so that a
    // layer as wide as the fin has the same ratio of thickness to width as the gap has to the
    // groove's depth. A width of 0.01 in a groove 0.015 wide and 0.01 deep gives 0.0025 * 0.01 /
    // 0.01 = 0.0025.
    const double thickness = (GrooveWidth - width) * 0.5 * width / GrooveDepth;
    // A groove no wider than the fin gives zero or less; written this way, the test turns a NaN
    // away too.
    if (!(thickness > 0.0))
        return;
    ObjRefHolder<CGroupObj> contacts =
        NewGroup(LoadResStringOr(kNameContactResistances, "Contact Resistances"), groupOrigin);
    TObjRef<IScalarProp> adhesiveThickness;
    // The thickness is written through the layout's own AdhesiveProps, before the layer prototype
    // is made from them.
    if (AdhesiveProps->GetThicknessProp(adhesiveThickness) && adhesiveThickness)
        adhesiveThickness->Set(thickness);
    const TPartNameFormat contactName(LoadResStringOr(kNameContactResistance, "CTR-y%d-x%d"));
    ObjRefHolder<CCompObj> layer =
        NewPart(AdhesiveProps.Get(), GEOM_RECT, {FinSize.x, FinSize.y, 0.0}, CString());
    for (int j = 0; j < FinsY; ++j)
    {
        for (int i = 0; i < FinsX; ++i)
        {
            ObjRefHolder<CNodeObj> copy(layer->Clone());
            // The same positions as the fins in Build, so the two loops must change together. The
            // core's inset is not added, since the layer covers the full foot FinSize.x.
            copy->GetTransform().SetTranslation(
                {i * PitchX + PinRowShift(OffsetX, j), j * PitchY + PinRowShift(OffsetY, i), 0.0});
            copy->SetName(contactName.Make(j + 1, i + 1));
            contacts->AddChild(copy.Get());
        }
    }
    owner->AddGeneratedChild(contacts.Get());
}

void CHeatSinkPinsLayout::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, CheckArchiveSchema(ar, kSchema));
        return;
    }
    // From here on the order of writing is the order Load reads for the current schema. A new
    // field needs a higher kSchema and a matching branch in Load, or existing files would be read
    // out of step.
    StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    ar.WriteObject(BaseProps.Get());
    ar << BaseThickness;
    ar.WriteObject(FinProps.Get());
    ar << FinSize.x << FinSize.y << FinSize.z;
    ar << static_cast<std::int32_t>(FinShape) << static_cast<std::int32_t>(FinsX)
       << static_cast<std::int32_t>(FinsY);
    ar << PitchX << PitchY << MarginLeft << MarginRight << MarginFront << MarginBack << OffsetX
       << OffsetY;
    // A reserved number and the count of a list that is always written empty; Load still reads
    // both and skips any entries.
    ar << std::int32_t(0) << std::int32_t(0);
    ar << static_cast<std::int32_t>(LegacyLayout) << static_cast<std::int32_t>(PinFins);
    ar << BaseSizeX << BaseSizeY;
    ar << static_cast<std::int32_t>(Tapered) << TipWidth << static_cast<std::int32_t>(Attachment)
       << GrooveWidth << GrooveDepth;
    ar.WriteObject(AdhesiveProps.Get());
    ar << static_cast<std::int32_t>(CompactModel) << static_cast<std::int32_t>(CellsBetweenFins)
       << static_cast<std::int32_t>(CellsAlongHeight)
       << static_cast<std::int32_t>(CellsAlongLength);
}

void CHeatSinkPinsLayout::Load(CArchive& ar, unsigned int schema)
{
    // All ones: a direct call reads the current form.
    const unsigned int s = schema > kSchema ? kSchema : schema;
    // Schemas 0 and 1 hold no base class part, so reading one there would consume the layout's own
    // data.
    if (s >= 2)
        LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    auto readProps = [&](ObjRefHolder<CModelProps>& props)
    { props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)))); };
    auto readInt = [&](int& value)
    {
        std::int32_t stored = 0;
        ar >> stored;
        value = stored;
    };
    readProps(BaseProps);
    ar >> BaseThickness;
    readProps(FinProps);
    ar >> FinSize.x >> FinSize.y >> FinSize.z;
    // Schema 0 has no stored shape, so it is inferred from the fin material: a planar kind means
    // flat fins, anything else boxes. Those flat fins are marked Invalid further down.
    if (s >= 1)
        readInt(FinShape);
    else
        FinShape = FinProps && IsPlanarKind(FinProps->GetTypeCode()) ? GEOM_RECT : GEOM_BOX;
    readInt(FinsX);
    readInt(FinsY);
    ar >> PitchX >> PitchY >> MarginLeft >> MarginRight >> MarginFront >> MarginBack >> OffsetX >>
        OffsetY;
    if (s >= 3)
    {
        std::int32_t reserved = 0;
        std::int32_t count = 0;
        ar >> reserved >> count;
        // A negative count is refused, and the archive is asked for 4 bytes an entry before the
        // loop, so a damaged count fails at once instead of after a long run of reads.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 4);
        for (std::int32_t i = 0; i < count; ++i)
            ar >> reserved;
    }
    LegacyLayout = 0;
    if (s >= 4)
        readInt(LegacyLayout);
    Invalid = 0;
    // Before schema 5 the base size was not stored and is rebuilt from the fin field: five fins at
    // a pitch of 0.025 and 0.01 wide, without margins or offset, give 4 * 0.025 + 0.01 = 0.11.
    // LegacyLayout is set here even when schema 4 has just read another value.
    if (s < 5)
    {
        LegacyLayout = 1;
        // One row along y is taken to be plate fins; this decides which of the tests for Invalid
        // below apply.
        PinFins = FinsY == 1 ? 0 : 1;
        BaseSizeX = std::abs(OffsetX) + (FinsX - 1) * PitchX + FinSize.x + MarginLeft + MarginRight;
        BaseSizeY = std::abs(OffsetY) + (FinsY - 1) * PitchY + FinSize.y + MarginFront + MarginBack;
        Tapered = 0;
        TipWidth = FinSize.x / 2;
        Attachment = 0;
        GrooveWidth = 1.5 * FinSize.x;
        GrooveDepth = BaseThickness / 2;
        AdhesiveProps = NewAdhesive(nullptr);
        CompactModel = 0;
        CellsBetweenFins = 2;
        CellsAlongHeight = 4;
        CellsAlongLength = 5;
        const bool plate = PinFins == 0;
        auto isPlateKind = [](const ObjRefHolder<CModelProps>& props)
        { return props && props->GetTypeCode() == kPropsPlate; };
        // Old combinations the present parameters do not cover: pins in a single column, a lone
        // fin, a base or fins of plate material, flat fins, and plates that are cylinders or have
        // an offset.
        Invalid = (!plate && FinsX == 1) || (FinsX == 1 && FinsY == 1) || isPlateKind(BaseProps) ||
                  isPlateKind(FinProps) || FinShape == GEOM_RECT ||
                  (plate && FinShape == GEOM_CYLINDER) ||
                  (plate && (OffsetX != 0.0 || OffsetY != 0.0));
    }
    else
    {
        readInt(PinFins);
        ar >> BaseSizeX >> BaseSizeY;
        readInt(Tapered);
        ar >> TipWidth;
        readInt(Attachment);
        ar >> GrooveWidth >> GrooveDepth;
        readProps(AdhesiveProps);
        CompactModel = 0;
        if (s >= 6)
            readInt(CompactModel);
        // The same cell counts as in SetDefaults, for files of schema 5 and 6, which do not store
        // them.
        CellsBetweenFins = 2;
        CellsAlongHeight = 4;
        CellsAlongLength = 5;
        if (s >= 7)
        {
            readInt(CellsBetweenFins);
            readInt(CellsAlongHeight);
            readInt(CellsAlongLength);
        }
    }
    // Values that cannot be built mark the layout: it builds nothing.
    if (!IsBuildable())
        Invalid = 1;
}

namespace
{
/// Mass and volume of the components at or below `node`.
void AddTotals(const CNodeObj* node, double& mass, double& volume)
{
    // A component ends the descent, and one without geometry adds its mass but no volume.
    if (const CCompObj* component = node->AsCompObj())
    {
        mass += component->GetMass();
        if (const CCompGeom* shape = component->GetGeometry())
            volume += shape->GetVolume();
        return;
    }
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (const CNodeObj* child = group->GetChild(i))
                AddTotals(child, mass, volume);
}
} // namespace

void CHeatSinkPinsLayout::WriteReport(IReportWriter* writer, CNodeObj* owner,
                                      IModelDocument* document)
{
    using namespace ReportRow;
    IReportWriter& w = *writer;
    double mass = 0.0;
    double volume = 0.0;
    if (owner)
        AddTotals(owner, mass, volume);
    // The totals come from the parts standing under the owner, not from the parameters, so they
    // reflect the last Build. Without an owner both rows show 0.
    Real(w, kMass, mass);
    Real(w, kVolume, volume);

    w.BeginSection(kBase);
    Real(w, kBaseWidth, BaseSizeX);
    Real(w, kBaseLength, BaseSizeY);
    Real(w, kBaseThickness, BaseThickness);
    PropsRows(w, BaseProps.Get(), owner, document);
    w.EndSection();

    const bool pins = PinFins != 0;
    w.BeginSection(kFins);
    if (pins)
        Text(w, kFinType, LoadGeomKindName(FinShape));
    Int(w, kFinsWidthwise, FinsX);
    if (pins)
        Int(w, kFinsLengthwise, FinsY);
    Vector(w, kFinSize, FinSize);
    Bool(w, kTapered, Tapered != 0);
    if (Tapered != 0)
        Real(w, kTipWidth, TipWidth);
    // Pins list the fin material here; for plates the material follows in the fabrication section,
    // where it depends on whether they are bonded or cast.
    if (pins)
        PropsRows(w, FinProps.Get(), owner, document);
    w.EndSection();

    if (!pins)
    {
        w.BeginSection(kSinkType);
        Enum(w, kFabrication, Attachment);
        // Cast plates are made from the base material, so that branch reports BaseProps and omits
        // the groove and adhesive rows.
        if (Attachment != 0)
        {
            Real(w, kGrooveWidth, GrooveWidth);
            Real(w, kGrooveDepth, GrooveDepth);
            if (const auto* adhesive = dynamic_cast<const CProps_SBL*>(AdhesiveProps.Get()))
                Real(w, ReportRow::kAdhesiveConductivity, adhesive->GetConductivity(0));
            PropsRows(w, FinProps.Get(), owner, document);
        }
        else
            PropsRows(w, BaseProps.Get(), owner, document);
        w.EndSection();
    }

    w.BeginSection(kOptions);
    Real(w, kMarginLeft, MarginLeft);
    Real(w, kMarginRight, MarginRight);
    Real(w, kMarginFront, MarginFront);
    Real(w, kMarginBack, MarginBack);
    // Plate fins form a single row, so there are no neighbouring rows to stagger and the offsets
    // are left out.
    if (pins)
    {
        Real(w, kOffsetWidthwise, OffsetX);
        Real(w, kOffsetLengthwise, OffsetY);
    }
    w.EndSection();
}
