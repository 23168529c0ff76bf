// The checks of single components and of the global physics over the preprocessed model: fan
// velocities, thermal conductivities, the miscellaneous warnings and the model-level conflicts
// (property codes, connected fluid regions, the power balance against the solver elements).
#include "check/CPreprocModelData.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IProgramLog.h"
#include "model/ActiveDocument.h"
#include "model/IObjectGrid.h"
#include "model/IPcbBoardAccess.h"
#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_SBL.h"
#include "model/props/FilterMediaTable.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodePaths.h"
#include "model/tree/NodeTree.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CUnitsTable.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace
{
// Quantities of the units table.
constexpr int kQuantityLength = 9;
// ToUnits passes these indices to the document's units table to find the display unit and convert
// the value. NonDefault takes -1 instead for a plain number that has no unit, so no real quantity
// may use a negative index.
constexpr int kQuantityMassFlow = 11;
constexpr int kQuantityPower = 14;
constexpr int kQuantityPressure = 15;
constexpr int kQuantityVelocity = 25;
constexpr int kQuantityKinematicViscosity = 27;
constexpr int kQuantityVolumetricFlow = 28;

/// The fixed largest fan velocity, m/s.
constexpr double kFanVelocityMaximum = 1000.0;
/// Entry types of a rack's list that carry servers.
constexpr int kRackServerEntry = 0;
constexpr int kRackWholeEntry = 3;
/// The smallest conductivity that is not a warning, W/m K.
constexpr double kSmallConductivity = 0.001;
/// Sizes below 100 nm are warned about.
constexpr double kSmallSize = 1e-7;
/// Tolerance of the comparisons with default turbulence values and slip factor.
constexpr double kDefaultValueTolerance = 2e-6;

// A message is a resource id and an English text, handed together to LoadResStringOr. The result
// goes to FormatString in most cases, so the conversions in the text (%s, %c, %g) must match the
// arguments at the call in number, order and type; a change to the wording here may need a change
// there.
constexpr unsigned int kFanTooFastId = 1811;
constexpr const char* kFanTooFast =
    "Velocity of the Fan '%s' , %.7g %s, is bigger than velocity maximum, %.7g %s.";
constexpr unsigned int kNoConductivityId = 1110;
constexpr const char* kNoConductivity = "Object %s has power and zero thermal conductivity";
constexpr unsigned int kSmallSizeId = 1580;
constexpr const char* kSmallSizeText =
    "Component's %s %c-size, %.7g %s, is less than %.7g %s (100 nm)";
constexpr unsigned int kBelowMinimumId = 1581;
constexpr const char* kBelowMinimum =
    "Component's %s %c-size, %.7g %s, is less than Minimum Allowed Object Size, %.7g %s.";
constexpr unsigned int kGaugePressureId = 1569;
constexpr const char* kGaugePressure = "Gauge Pressure on %s, %.7g %s, is not equal zero";
constexpr unsigned int kNonDefaultId = 1806;
constexpr const char* kNonDefault = "%s on %s has non default value %g %s, default is %g %s";
// The 10 in this text is a literal, not an argument. It restates the ratio of 0.1 tested in
// CheckMiscObject, and the doubled percent sign prints as a single one.
constexpr unsigned int kPercentOpenId = 1761;
constexpr const char* kPercentOpen = "Percent Open of %s is less than 10%%";
constexpr unsigned int kRegionDensityId = 1940;
constexpr const char* kRegionDensity = "Density of liquid of the Fluid Region (%s) is specified "
                                       "constant in non-isothermal environment.";
constexpr unsigned int kFlowRegimeId = 1737;
constexpr const char* kFlowRegime =
    "Specified Flow regime might be incorrect. Estimates indicate %s flow.";
constexpr unsigned int kFansNoOpeningId = 1067;
constexpr const char* kFansNoOpening = "Enclosure Fan(s) and no Enclosure Open(s)";
constexpr unsigned int kNothingEnabledId = 1234;
constexpr const char* kNothingEnabled = "Both Flow and Heat Transfer are disabled";
constexpr unsigned int kFansNoFlowId = 1237;
constexpr const char* kFansNoFlow = "Model contains Fans and Flow disabled";
constexpr unsigned int kFansVacuumId = 1238;
constexpr const char* kFansVacuum = "Model contains Fans and Vacuum as a Fluid Type";
constexpr unsigned int kMassBalanceId = 1603;
constexpr const char* kMassBalance = "Mass balance of Flow Source components is not zero, %g "
                                     "(%s). Please check Mass Flow Rate of Flow Source "
                                     "components.";
constexpr unsigned int kLiquidDensityId = 1941;
constexpr const char* kLiquidDensity =
    "Density of liquid is specified constant in non-isothermal environment.";
constexpr unsigned int kThresholdId = 1755;
constexpr const char* kThreshold =
    "The recommended Threshold for Closely Spaced Grids is %g. The specified value is %g.";
constexpr unsigned int kJoinedGridId = 1763;
constexpr const char* kJoinedGrid =
    "Not recommended - Do Not Join Components box is unchecked for grid '%s'.";
constexpr unsigned int kServerHeatLoadId = 1692;
constexpr const char* kServerHeatLoad = "Server heat load of rack '%s' is more than %g %s";
constexpr unsigned int kServerFlowRateId = 1693;
constexpr const char* kServerFlowRate = "Server flow rate of rack '%s' is more than %g %s";
/// A rack entry may carry this much heat, W, and this much air, m3/s.
constexpr double kServerHeatLoadLimit = 20000.0;
constexpr double kServerFlowRateLimit = 1.5;
constexpr unsigned int kBoardNotFlatId = 1561;
constexpr const char* kBoardNotFlat =
    "The board thickness (dz) is greater than its width/length (dy and/or dx). If this is an "
    "error, resize the board to make dz its thickness. Otherwise your board's conductivity will "
    "be incorrect as the layers are assumed perpendicular to z-direction.";
constexpr unsigned int kPowerBalanceNotComparedId = 2696;
constexpr const char* kPowerBalanceNotCompared =
    "Model check: the power of the solver elements was not compared with the model's, as the "
    "elements are not up to date.";

// Property-conflict codes.
constexpr int kCodeSize = 8;
// These numbers end up in CCompPropsConflict::m_nCode. Of the conflicts raised here, only
// kCodeSize and kCodeFanVelocity also pass a ready text; the others carry a path, a name and the
// code, so whoever displays them has to go by the number.
constexpr int kCodeColdPlate = 19;
constexpr int kCodeFanVelocity = 21;
constexpr int kCodeFanCurveTransient = 14;
constexpr int kCodeFanTimeSteady = 22;
constexpr int kCodeSolarDirection = 5;
constexpr int kCodeCyclicFastSolver = 18;
constexpr int kCodeMinimumTemperature = 13;
constexpr int kCodePowerBalance = 17;
constexpr int kCodeEmissivityFixed = 26;
constexpr int kCodeEmissivityNoConduction = 27;
constexpr int kCodeFilterThickness = 3;
constexpr int kCodeTimePowerSteady = 24;
constexpr int kCodePowerProbeGone = 10;
constexpr int kCodeLayersThickerThanBoard = 1;
constexpr int kCodeCompactSinkWithoutFlow = 4;
constexpr int kCodeImportedAnisotropic = 28;
// Code 23 (more vias than their pitch leaves room for) is never raised: a thermal-via set keeps
// a count and a diameter but no pitch.
/// Conductivity components closer than this are one isotropic value.
constexpr double kIsotropyTolerance = 2.220446049250313e-16;
constexpr unsigned int kConstantPowerId = 1068;
constexpr const char* kConstantPower = "Constant Power will be used for Heat Source: %s";

/// The heat source of a property set whose power the checks look at: the set itself for the
/// 3-D and 2-D heat sources, the one it carries for the solid block, the porous resistances,
/// the plate and the resistor model; null for any other kind.
const CProps_HSx* CheckedHeatSource(CModelProps& props, int kind, ObjRefHolder<CProps_HSx>& held)
{
    // For the kinds that carry a heat source, the returned pointer comes out of `held`, so the
    // caller must keep that holder in scope for as long as it uses the result. For the two
    // heat-source kinds the set itself is returned and `held` stays untouched.
    switch (kind)
    {
    case PROPS_HS3:
    case PROPS_HS2:
        return dynamic_cast<const CProps_HSx*>(&props);
    case PROPS_SBL:
    case PROPS_PVR:
    case PROPS_PLT:
    case PROPS_PPR:
    case PROPS_RES:
        return props.GetHeatSourceProps(held) ? held.Get() : nullptr;
    default:
        return nullptr;
    }
}

/// Whether a group is a PCB's board group, which stands for its parts in the findings.
bool IsBoardGroup(const CNodeObj* node)
{
    return node && node->AsNewPcbBoardGrp();
}

/// The nearest parametric object at or above the group (a node's parent); null when none.
const CParametricObj* NearestParametricOwner(const CGroupObj* parent)
{
    // The walk starts at the given group itself and climbs until there is no parent, so a null
    // argument gives null at once. The rack check in CheckMiscObject does not use this: it looks
    // at the direct parent only.
    for (const CGroupObj* group = parent; group; group = group->GetParent())
        if (const CParametricObj* owner = group->AsParametricObj())
            return owner;
    return nullptr;
}

/// The nearest PCB object at or above the group (a node's parent); null when none.
const CGroupObj* NearestPcbObject(const CGroupObj* parent)
{
    // The group is returned rather than the result of AsNewPcbObj, as the caller needs it for the
    // path and the name and as the key that keeps a board from being checked twice.
    for (const CGroupObj* group = parent; group; group = group->GetParent())
        if (group->AsNewPcbObj())
            return group;
    return nullptr;
}

/// What the parametric object's layout tells the check; of no kind without a layout.
TLayoutCheckFacts FactsOf(const CParametricObj* owner)
{
    // A null owner is accepted and gives the same default facts as an owner without a layout, so
    // callers can test the kind without checking the owner first.
    TLayoutCheckFacts facts;
    if (const CObjLayout* layout = owner ? owner->GetLayout() : nullptr)
        layout->GetCheckFacts(facts);
    return facts;
}

/// Whether an imported body's set conducts with different values along its axes, which the
/// body's approximation by boxes cannot follow.
bool ConductsAnisotropically(const CModelProps* props)
{
    // A null set casts to null and counts as isotropic, as does a block that is not of the
    // conducting type. Otherwise y and z are compared with x: (200, 200, 5) gives a difference of
    // 195 and is anisotropic. The tolerance is absolute; from 2 upwards neighbouring doubles lie
    // further apart than it, so there the test means plain inequality.
    const auto* block = dynamic_cast<const CProps_SBL*>(props);
    if (!block || block->GetType() != SOLID_CONDUCTING)
        return false;
    const double kx = block->GetConductivity(0);
    return std::fabs(block->GetConductivity(1) - kx) > kIsotropyTolerance ||
           std::fabs(block->GetConductivity(2) - kx) > kIsotropyTolerance;
}

/// Model and elements may differ in power by this much, W.
constexpr double kPowerBalanceLimit = 1e-5;

/// Medium codes of the global settings.
constexpr int kMediumGas = 0;
constexpr int kMediumLiquid = 1;
constexpr int kMediumWater = 2;
constexpr int kMediumVacuum = 3;
/// Flow mode: turbulent.
constexpr int kTurbulentFlow = 1;

/// A value in the user's display unit of the quantity, and the unit's name.
double ToUnits(const CSorvikDoc* document, int quantity, double value, CString& unit)
{
    // Without a document the value comes back unconverted with an empty unit name. With one,
    // `unit` is overwritten by each call, so a caller that converts two values into the same
    // string must use one quantity for both, as the size and velocity messages do.
    if (!document)
    {
        unit.Empty();
        return value;
    }
    const CUnitsTable& units = document->GetUnitsTable();
    const TQuantityDef* definition = units.GetQuantity(quantity);
    const TUnitDef* selected = definition ? definition->GetSelectedUnit() : nullptr;
    unit = selected ? selected->GetName() : CString();
    return units.ToDisplay(quantity, value, false);
}

const CProps_FANx* FanOf(int kind, const CModelProps* props)
{
    // Internal fans and enclosure fans share one property class, so the kind is tested first and
    // the cast second. A null set gives null, which lets callers pass whatever the component
    // returned.
    if (kind != PROPS_FAN && kind != PROPS_EFN)
        return nullptr;
    return dynamic_cast<const CProps_FANx*>(props);
}

const CProps_FANx* FanOf(const CPreprocObj& object)
{
    const CCompObj* component = object.GetComponent();
    return FanOf(object.m_nKind, component ? component->GetProps() : nullptr);
}

/// The first axis whose size fails the test against `limit`, -1 when none (the size tests of
/// the 100 nm warning and of the minimum allowed object size); `planar` tells whether the
/// shape is planar, which matters only when the third size is below the limit.
int FindSmallAxis(const CPreprocObj& object, double limit, bool planar)
{
    // A point has no size to judge, so it passes before the axes are looked at.
    if (object.m_nGeomCode == GEOM_POINT)
        return -1;
    // Box heat sources and box cutouts may be flat along any axis: for them a size of exactly zero
    // is legitimate, while a tiny positive one still fails.
    const bool zeroAllowed = (object.m_nKind == PROPS_HS3 && object.m_nGeomCode == GEOM_BOX) ||
                             (object.m_nKind == PROPS_CUT && object.m_nGeomCode == GEOM_CUTOUT_BOX);
    // The x and y sizes fail at exactly zero, unless zero is allowed, or when positive but below
    // the limit. With a limit of 1e-7, sizes of (0.1, 5e-8, 0.1) return 1, the index of y. The
    // first failing axis wins, so a second small size of the same object is not reported.
    for (int k = 0; k < 2; ++k)
    {
        const double s = object.m_size[k];
        if ((s == 0.0 && !zeroAllowed) || (s > 0.0 && s < limit))
            return k;
    }
    const double s = object.m_size[2];
    if (!(s < limit))
        return -1;
    // The z size is already known to be below the limit here. A planar shape may have a zero
    // thickness, so for it only a positive thin size fails; a solid shape fails at zero too. The x
    // and y tests above do not ask about planarity.
    const bool fails = (zeroAllowed || planar) ? s > 0.0 : s >= 0.0;
    return fails ? 2 : -1;
}

/// A node's path, made on first use: most objects get no record and need none.
class CLazyPath
{
public:
    CLazyPath(const CNodeObj* node, const CNodeObj* root) : m_pNode(node), m_pRoot(root) {}
    // The implicit conversion lets the object stand wherever a path string is expected, and that
    // use is what builds the path. Merely creating a CLazyPath costs two pointer copies, so it can
    // be made ahead of tests that mostly find nothing.
    operator const CString&() const { return Get(); }
    const char* GetString() const { return Get().GetString(); }

private:
    const CString& Get() const
    {
        // A separate flag records that the path was made, so an empty result also counts as made
        // and is not built again. The returned reference points into this object and lives no
        // longer than it does.
        if (!m_bMade)
        {
            m_path = GetNodePath(m_pNode, m_pRoot, true);
            m_bMade = true;
        }
        return m_path;
    }

    const CNodeObj* m_pNode;
    const CNodeObj* m_pRoot;
    mutable CString m_path;
    mutable bool m_bMade = false;
};

/// Asks for the lines of an object ahead of its use: the pass over the objects follows
/// pointers from record to component to property set, and on a large model each of them
/// would otherwise be waited for in turn.
void PrefetchLines(const void* first, std::size_t bytes)
{
    // The step of 64 is one cache line, so the 256 bytes asked for by GatherObjectFacts make four
    // requests at offsets 0, 64, 128 and 192. A prefetch is a hint that raises no fault, which is
    // why the byte count need not match the real size of the object.
    const char* const p = static_cast<const char*>(first);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(p + offset);
}

// Ownership of the warning passes to the error settings. The count rises whatever AddError
// returns, so it tells how many warnings were raised here. Callers whose warning must not enter
// their total pass a local counter and drop it.
void AddMisc(CModelErrorSettings& errors, const CString& text, const CString& path, int& count)
{
    auto warning = std::make_unique<CPropsMiscWarning>();
    warning->m_strText = text;
    warning->m_strPath = path;
    (void)errors.AddError(std::move(warning));
    ++count;
}

// Unlike AddMisc this does not count: the caller raises its own counter next to the call, and a
// new call needs that line as well, since CheckModelConflicts returns the total and uses a total
// of zero to decide on the power balance.
void AddPropsConflict(CModelErrorSettings& errors, const CString& path, const CString& name,
                      int code, const CString& text = CString())
{
    auto conflict = std::make_unique<CCompPropsConflict>();
    conflict->m_strPath = path;
    conflict->m_strName = name;
    conflict->m_nCode = code;
    conflict->m_strText = text;
    (void)errors.AddError(std::move(conflict));
}

/// One warning for every server of the rack whose heat load, or else whose flow rate, is
/// above what a rack entry may carry.
void AddRackLoadWarnings(CModelErrorSettings& errors, const CSorvikDoc* document,
                         const TLayoutCheckFacts& rack, const CString& path, int& count)
{
    // A server gets at most one warning, and heat goes first: 25000 W with 2 m3/s is reported for
    // its heat load alone, 15000 W with 2 m3/s for its flow rate. The text names the rack, not the
    // server, so two overloaded servers give two equal warnings.
    for (const TLayoutCheckFacts::TServer& server : rack.servers)
    {
        if (server.type != kRackServerEntry && server.type != kRackWholeEntry)
            continue;
        const bool hot = server.heatLoad > kServerHeatLoadLimit;
        if (!hot && !(server.flowRate > kServerFlowRateLimit))
            continue;
        CString unit;
        // The comparison above is done in SI units; the conversion serves the text alone.
        const double limit =
            hot ? ToUnits(document, kQuantityPower, kServerHeatLoadLimit, unit)
                : ToUnits(document, kQuantityVolumetricFlow, kServerFlowRateLimit, unit);
        const CString format = hot ? LoadResStringOr(kServerHeatLoadId, kServerHeatLoad)
                                   : LoadResStringOr(kServerFlowRateId, kServerFlowRate);
        AddMisc(errors, FormatString(format.GetString(), path.GetString(), limit, unit.GetString()),
                path, count);
    }
}
} // namespace

namespace
{
// Walks down the group and adds the area of every component not yet in `seen`. The node must not
// be null; both callers test that. The geometry is tested before the insertion, so components
// without one are not entered in the set.
void AddSurfaceAreas(const CNodeObj* node, std::set<const CNodeObj*>& seen, double& area)
{
    if (const CCompObj* component = node->AsCompObj())
    {
        if (component->GetGeometry() && seen.insert(node).second)
            area += component->GetGeometry()->GetSurfaceArea();
        return;
    }
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (const CNodeObj* child = group->GetChild(i))
                AddSurfaceAreas(child, seen, area);
}
} // namespace

double SumComponentSurfaceArea(const CNodeObj* group)
{
    // The set is new for each call, so a component counts once per sum but may count again in the
    // sum of another group. A null group gives zero, and a single component gives its own area.
    double area = 0.0;
    std::set<const CNodeObj*> seen;
    if (group)
        AddSurfaceAreas(group, seen, area);
    return area;
}

// ---- What the checks read of each object -------------------------------------------------

void CPreprocModelData::GatherObjectFacts()
{
    // One pass writes the facts of m_objects[i] to entry i. CheckMiscObject and
    // CheckConflictObject receive an index together with the facts and rely on that match, so both
    // arrays must keep the same order and length.
    const double minSize = GetMinObjectSize();
    // The size checks ask the shape only below the larger of their two limits.
    const double sizeLimit = std::max(kSmallSize, minSize);
    const bool transient = m_pDocument && m_pDocument->IsTransient();
    // Only objects at or below this root count towards the power total. When it is null, no object
    // counts.
    const CNodeObj* totalsRoot = m_pLastRoot;
    // Each entry is written once, in the pass: no sweep to clear the array first.
    m_objectFacts.resize(m_objects.size());
    // Each object's record is asked for twelve objects ahead, its component eight and its
    // property set four: each step reads a pointer that the step before brought in.
    constexpr std::size_t kAhead = 4;
    constexpr std::size_t kBytes = 256;
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // At i = 0 this asks for record 12, then for the component of object 8 and the property
        // set of object 4. The bounds tests keep the look-ahead inside the array: with 10 objects
        // the first request is skipped from the start, while the other two run until their index
        // reaches the end.
        if (i + 3 * kAhead < count)
            PrefetchLines(m_objects[i + 3 * kAhead].Get(), kBytes);
        if (i + 2 * kAhead < count)
            if (const CCompObj* ahead = m_objects[i + 2 * kAhead]->GetComponent())
                PrefetchLines(ahead, kBytes);
        if (i + kAhead < count)
            if (const CCompObj* ahead = m_objects[i + kAhead]->GetComponent())
                if (const CModelProps* props = ahead->GetProps())
                    PrefetchLines(props, kBytes);
        const CPreprocObj& object = *m_objects[i];
        TObjectFacts& facts = m_objectFacts[i];
        // The resize keeps entries from an earlier gathering, so each one is reset here. Without
        // this, an object that leaves the loop body early would show the facts of whatever stood
        // at its index before.
        facts = TObjectFacts();
        CCompObj* component = object.GetComponent();
        // The entry then keeps a null component and null properties, which is how the checks that
        // read it know to skip it.
        if (!component)
            continue;
        facts.component = component;
        facts.parent = component->GetParent();
        CModelProps* props = component->GetProps();
        facts.props = props;
        const int kind = object.m_nKind;
        facts.kind = static_cast<std::int16_t>(kind);
        const bool planar = object.m_size[2] < sizeLimit && component->GetGeometry() &&
                            component->GetGeometry()->IsPlanar();
        // Both fields hold 0, 1 or 2 for x, y or z and -1 when no size fails. The same planar flag
        // serves both calls because it was determined against the larger of the two limits.
        facts.tinyAxis = static_cast<std::int8_t>(FindSmallAxis(object, kSmallSize, planar));
        facts.belowMinimumAxis = static_cast<std::int8_t>(FindSmallAxis(object, minSize, planar));
        // This decides what enters the power that CheckModelConflicts compares with the solver
        // elements: the object must lie under the totals root, still have pieces in its region and
        // not be of the kind PROPS_NUL.
        const bool counted = totalsRoot &&
                             (component == totalsRoot || component->IsDescendantOf(totalsRoot)) &&
                             !object.m_region.GetPieces().IsEmpty() && kind != PROPS_NUL;
        if (!props)
        {
            // A component without a property set can still be asked for its power. Everything
            // further down reads the set, so the pass moves on after this.
            if (counted)
                facts.totalsPower = GetComponentPower(object, transient);
            continue;
        }
        // The getter must report success and also have filled the reference; the later
        // conductivity queries are tested in the same way. Only then is a power marked as present,
        // which is different from a power of zero.
        if (TObjRef<IDependentPropConst> power; props->GetHeatPowerProp(power) && power)
        {
            facts.hasHeatPower = true;
            facts.heatPower = GetDependentPropMax(*power, false);
            // This holds only for a constant power that is not zero. A power that depends on
            // something is left out, as its independent value does not describe it.
            facts.powerWithoutConductivity = props->IsConductivityZero() && !power->IsDependent() &&
                                             power->GetIndependentValue() != 0.0;
        }
        if (counted)
            facts.totalsPower =
                facts.hasHeatPower ? facts.heatPower : GetComponentPower(object, transient);
        if (TObjRef<IScalarPropConst> largest;
            props->GetConductivityProp(largest, false) && largest)
        {
            facts.hasLargestConductivity = true;
            facts.largestConductivity = largest->Get();
        }
        if (TObjRef<IScalarPropConst> smallest;
            props->GetConductivityProp(smallest, true) && smallest)
        {
            facts.hasSmallestConductivity = true;
            facts.smallestConductivity = smallest->Get();
        }
        if (const auto* filter =
                kind == PROPS_PVR ? dynamic_cast<const CProps_PVR*>(props) : nullptr;
            filter && filter->Values().type == CProps_PVR::TYPE_LIBRARY_FILTER &&
            component->GetGeometry())
        {
            // The row and the axis come from the property set and are checked before they index
            // the table and the size: the conditions run from left to right, so a row of -1 ends
            // the test and leaves the flag false. The thickness is compared exactly, without a
            // tolerance.
            const int row = filter->Values().libFilter;
            const int axis = filter->Values().libFlowAxis;
            TPoint3D size;
            component->GetGeometry()->GetSize(size);
            facts.filterThicknessWrong = row >= 0 && row < kFilterMediaCount && axis >= 0 &&
                                         axis < 3 && size[axis] != FilterMediaTable[row].thickness;
        }
        if (const auto* plate =
                kind == PROPS_PLT ? dynamic_cast<const CProps_PLT*>(props) : nullptr)
            facts.coldPlate = plate->GetType() == 2;
        // The holder is declared outside the condition because the source found below may point
        // into it; it has to live until the last use of that source.
        ObjRefHolder<CProps_HSx> held;
        if (const CProps_HSx* source = CheckedHeatSource(*props, kind, held))
        {
            // The flag needs a steady run, a source in time mode and a time power that really
            // depends on time. A constant entered in time mode raises nothing.
            facts.timePowerInSteadyRun = !transient && source->GetMode() == HEAT_SOURCE_TIME &&
                                         source->GetTimePower().IsDependent();
            // The probes are looked for in this check's document, active or not.
            const CDependentPropObjImpl& power = source->GetTemperaturePower();
            // A power bound to both nodes reads nodes 0 and 1; the other modes are checked for
            // node 0 alone.
            const int used = power.GetArgumentMode() == CDependentPropObjImpl::kBothNodes ? 2 : 1;
            bool probeGone = false;
            // Without a document there is no model to search, so the loop does not run and no
            // probe counts as gone. A node that was never bound is passed over as well: only a
            // bound node that is not in the model sets the flag.
            for (int k = 0; k < used && m_pDocument; ++k)
                if (const CObjBase* probe = power.GetBoundNode(k))
                    probeGone = probeGone || !IsNodeInModel(*m_pDocument, *probe);
            // The temperature power is out of use only when a transient run takes the power over
            // time. In a steady run a source in time mode is therefore still checked for its
            // temperature probes.
            const bool timePowerInUse = transient && source->GetMode() == HEAT_SOURCE_TIME;
            facts.powerProbeGone = !timePowerInUse && power.IsDependent() && probeGone;
        }
    }
}

const std::vector<CPreprocModelData::TObjectFacts>& CPreprocModelData::GetObjectFacts()
{
    // During a run the facts are reused while there is one entry per object, so the conductivity,
    // miscellaneous and conflict checks share a single pass. Outside a run they are gathered anew
    // on each call. The returned reference is the member itself, and a later gathering overwrites
    // what it shows.
    if (!m_bRunning || m_objectFacts.size() != m_objects.size())
        GatherObjectFacts();
    return m_objectFacts;
}

// ---- Fan velocity and conductivity ------------------------------------------------------

int CPreprocModelData::CheckComponentProperties(CModelErrorSettings& errors)
{
    // Judges the air speed of each listed fan: the given velocity, or the flow divided by half the
    // surface area of the geometry. Speeds at the fixed maximum become conflicts, lesser ones at
    // or above the user's limit become warnings, and the two counts are returned packed in one
    // integer.
    const double limit = errors.fFanVelocityLimit;
    int conflicts = 0;
    int warnings = 0;
    for (const int index : m_fanIndices)
    {
        const CPreprocObj* object = m_objects[static_cast<std::size_t>(index)].Get();
        const CCompObj* component = object->GetComponent();
        const CProps_FANx* fan = FanOf(*object);
        // Internal components and failed fans are not judged, and neither are entries whose
        // property set is not a fan's.
        if (!component || component->HasFlags(NODE_INTERNAL) || !fan || fan->Values().m_bFailed)
            continue;
        const CCompGeom* geometry = component->GetGeometry();
        // Half the surface area stands for the face the air passes through. Without a geometry it
        // is zero, and the tests further down then skip the fan instead of dividing by it.
        const double a = geometry ? 0.5 * geometry->GetSurfaceArea() : 0.0;
        CString path;
        CString name;
        GetReportedNode(*object, path, name);
        // Both thresholds compare the magnitude and include their own value. With a limit of 20, a
        // speed of -30 gives a warning that keeps its sign, while 1200 gives a conflict that shows
        // the magnitude. A speed of zero is below the limit and warns only when the caller asks
        // for it through zeroWarns.
        const auto report = [&](double v, bool zeroWarns)
        {
            if (std::fabs(v) >= kFanVelocityMaximum)
            {
                CString unit;
                const double shown = ToUnits(m_pDocument, kQuantityVelocity, std::fabs(v), unit);
                const double maximum =
                    ToUnits(m_pDocument, kQuantityVelocity, kFanVelocityMaximum, unit);
                AddPropsConflict(
                    errors, path, name, kCodeFanVelocity,
                    FormatString(LoadResStringOr(kFanTooFastId, kFanTooFast).GetString(),
                                 name.GetString(), shown, unit.GetString(), maximum,
                                 unit.GetString()));
                ++conflicts;
            }
            else if (std::fabs(v) >= limit || (zeroWarns && v == 0.0))
            {
                (void)errors.AddError(std::make_unique<CPropsFanVWarning>(path, v));
                ++warnings;
            }
        };
        const CProps_FANx::TValues& values = fan->Values();
        const CDependentPropImpl& flow = fan->GetFlowValueInForce();
        ObjRefHolder<CPieceLinearFunc> table;
        // The order matters: the function is fetched only for a dependent flow, and the holder is
        // tested last because the fetch fills it.
        const bool hasTable = flow.IsDependent() && flow.GetDependenceFunc(table) && table;
        if (values.m_nFlowSpec == CProps_FANx::FLOW_INPUT_RATE && hasTable)
        {
            if (!(a > 0.0))
                continue;
            // Each point of the table is judged by itself, so one fan can give several findings. A
            // point value of 0.5 over an area of 0.01 gives a speed of 50. Zero points are not
            // reported here, unlike a constant flow of zero.
            for (const CPieceLinearFunc::TPoint& point : table->GetPoints())
                report(point.value / a, false);
            continue;
        }
        double v = 1.0;
        if (values.m_nFlowSpec == CProps_FANx::FLOW_INPUT_RATE)
        {
            if (!(a > 0.0))
                continue;
            v = flow.GetIndependentValue() / a;
        }
        else if (values.m_nFlowSpec == CProps_FANx::FLOW_INPUT_VELOCITY)
            v = values.m_dVelocity;
        report(v, true);
    }
    // Conflicts go to the upper 16 bits and warnings to the lower 16: two conflicts and three
    // warnings give 0x20003, or 131075. Each count is capped at 65535 first, as a larger warning
    // count would spill into the conflicts. The caller has to split the value the same way.
    return (std::min(conflicts, 0xFFFF) << 16) | std::min(warnings, 0xFFFF);
}

int CPreprocModelData::CheckThermalConductivity(CModelErrorSettings& errors)
{
    // Returns the number of conductivity warnings. Powered objects with zero conductivity are
    // reported from the same loop but as miscellaneous warnings, which the returned number leaves
    // out.
    const double limit = errors.fConductivityLimit;
    CNodeObj* root = GetCurrentRoot();
    int count = 0;
    for (const TObjectFacts& facts : GetObjectFacts())
    {
        if (!facts.props)
            continue;
        const CLazyPath path(facts.component, root);
        // The limit itself already warns. The largest and the smallest conductivity are tested
        // separately, so one object can give a warning for each.
        if (facts.hasLargestConductivity && facts.largestConductivity >= limit)
        {
            (void)errors.AddError(
                std::make_unique<CPropsTCWarning>(path, facts.largestConductivity));
            ++count;
        }
        // Zero is left out here because it is not a small conductivity but none at all; it matters
        // only together with a power, which the next test covers. So 0.0005 and 0.001 warn, while
        // 0 and 0.002 do not.
        if (facts.hasSmallestConductivity && facts.smallestConductivity > 0.0 &&
            facts.smallestConductivity <= kSmallConductivity)
        {
            (void)errors.AddError(
                std::make_unique<CPropsTCWarning>(path, facts.smallestConductivity));
            ++count;
        }
        if (facts.powerWithoutConductivity)
        {
            // A counter that is thrown away keeps this finding out of the returned number.
            int ignored = 0;
            AddMisc(errors,
                    FormatString(LoadResStringOr(kNoConductivityId, kNoConductivity).GetString(),
                                 path.GetString()),
                    CString(), ignored);
        }
    }
    return count;
}

// ---- Miscellaneous ----------------------------------------------------------------------

/// What the miscellaneous checks share: the settings they read, and what the checks of the
/// objects gather for the model-wide checks after them.
struct CPreprocModelData::TMiscPass
{
    // The fields from here to `g` are filled by position in CheckMiscellaneous, so their order
    // must match the braces there. The remaining ones start from their defaults.
    CSorvikDoc* document;
    CModelErrorSettings& errors;
    CGlobalSettings* settings;
    CNodeObj* root;
    TPoint3D g;
    // The length of `g`. A value of zero switches off the density warnings and the
    // natural-convection estimate.
    double gravity = 0.0;
    bool differential = false;
    bool eddyViscosity = false;
    CString globalMarker{};
    bool transient = false;
    int count = 0;

    // Set by openings and vents, and also by enclosure fans that have failed. It silences the
    // warnings about fans without an opening and about an unbalanced mass flow.
    bool enclosureOpening = false;
    bool enclosureFan = false;
    bool internalFan = false;
    // The largest fan speed met, as a magnitude; it drives the forced-flow estimate in
    // CheckMiscModel, which is skipped while this is zero.
    double vMax = 0.0;
    double massBalance = 0.0;
    // The sum of magnitudes, so that a negative power does not cancel a positive one. The
    // modelPower of the conflict checks keeps the signs.
    double totalPower = 0.0;
    double totalArea = 0.0;
    std::set<const CNodeObj*> areaOnce{};
    // Every powered object adds its group's area again: each group is summed once a run.
    std::unordered_map<const CNodeObj*, double> groupAreas{};
    std::set<const CObjLayout*> racksVisited{};

    /// Records a value that differs from its default.
    void NonDefault(const char* what, const CLazyPath& path, double value, double defaultValue,
                    int quantity);
    /// The speed and turbulence checks of a fan.
    void FanChecks(const CProps_FANx& fan, const CCompObj& component, const CLazyPath& path);
};

void CPreprocModelData::TMiscPass::NonDefault(const char* what, const CLazyPath& path, double value,
                                              double defaultValue, int quantity)
{
    // The tolerance is absolute and applies to the stored value before any conversion: for a
    // default of 0.03, a value of 0.030001 stays silent and 0.031 is reported.
    if (std::fabs(value - defaultValue) <= kDefaultValueTolerance)
        return;
    CString unit;
    double shown = value;
    double shownDefault = defaultValue;
    // A negative quantity marks a number without a unit: it is shown as stored, with an empty unit
    // name.
    if (quantity >= 0)
    {
        shown = ToUnits(document, quantity, value, unit);
        shownDefault = ToUnits(document, quantity, defaultValue, unit);
    }
    AddMisc(errors,
            FormatString(LoadResStringOr(kNonDefaultId, kNonDefault).GetString(), what,
                         path.GetString(), shown, unit.GetString(), shownDefault, unit.GetString()),
            path, count);
}

void CPreprocModelData::TMiscPass::FanChecks(const CProps_FANx& fan, const CCompObj& component,
                                             const CLazyPath& path)
{
    const CProps_FANx::TValues& values = fan.Values();
    // Every flow specification other than a rate contributes its velocity field. A rate is turned
    // into a speed below, with the largest value of the flow and the same half surface area that
    // CheckComponentProperties uses.
    if (values.m_nFlowSpec != CProps_FANx::FLOW_INPUT_RATE)
        vMax = std::max(vMax, std::fabs(values.m_dVelocity));
    else if (const CCompGeom* geometry = component.GetGeometry())
    {
        const double half = 0.5 * geometry->GetSurfaceArea();
        if (half > 0.0)
            vMax = std::max(vMax, std::fabs(GetDependentPropMax(fan.GetFlowValueInForce(), false)) /
                                      half);
    }
    // The two turbulence flags come from different turbulence models and are not set together, so
    // a fan gets at most one of these warnings, although both use the same label. The slip factor
    // is compared whatever the flow settings are.
    if (eddyViscosity)
        NonDefault("Turbulence Level", path, values.m_dTurbViscosity, 5e-4,
                   kQuantityKinematicViscosity);
    if (differential)
        NonDefault("Turbulence Level", path, values.m_dTurbIntensity, 0.03, -1);
    NonDefault("Slip Factor", path, values.m_dSlipFactor, 5.0, -1);
}

int CPreprocModelData::CheckMiscellaneous(CModelErrorSettings& errors)
{
    // Runs in two stages: the pass over the objects reports their own findings and collects totals
    // in the shared pass record, then CheckMiscModel judges the model by those totals. The second
    // stage must come last.
    CGlobalSettings* settings = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    CNodeObj* root = GetCurrentRoot();
    // Settings can only come from a document, so past this point m_pDocument is known to be set.
    // The helper methods rely on that and use it without a test of their own.
    if (!settings || !root)
        return 0;
    // This writes to the document's settings, not to a copy: a pressure of 101325.04 becomes
    // 101325.0 and stays so after the check.
    settings->fPressure = RoundToSignificant(settings->fPressure, 7);
    TMiscPass pass{m_pDocument, errors, settings, root,
                   TPoint3D{settings->fGVector0, settings->fGVector1, settings->fGVector2}};
    const TPoint3D& g = pass.g;
    pass.gravity = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    // With the flow off, in a vacuum or in laminar mode the turbulence values have no effect, so
    // both flags below stay false and their defaults are not compared.
    const bool turbulentFlow = settings->bEnableFlow && settings->nMediumType != kMediumVacuum &&
                               settings->nFlowMode == kTurbulentFlow;
    pass.differential = turbulentFlow && settings->nTurbModel == 1;
    pass.eddyViscosity = turbulentFlow && settings->nTurbModel >= 2 && settings->nTurbModel <= 5;
    pass.globalMarker = kGlobalSettingsMarker;
    pass.transient = m_pDocument->IsTransient();

    const std::vector<TObjectFacts>& objectFacts = GetObjectFacts();
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        CheckMiscObject(i, objectFacts[i], pass);
    CheckMiscModel(pass);
    return pass.count;
}

// Checks a single object and adds what it brings to the totals. The order of the steps sets the
// order of the warnings for an object; the sums do not depend on it.
void CPreprocModelData::CheckMiscObject(std::size_t i, const TObjectFacts& facts, TMiscPass& pass)
{
    CGlobalSettings* const settings = pass.settings;
    CNodeObj* const root = pass.root;
    CModelErrorSettings& errors = pass.errors;
    // The counter, the flags and the sums are bound as references because CheckMiscModel reads
    // them from the pass record afterwards. Bound as plain values, they would be lost when this
    // method returns.
    int& count = pass.count;
    const double gravity = pass.gravity;
    const bool differential = pass.differential;
    const bool eddyViscosity = pass.eddyViscosity;
    const bool transient = pass.transient;
    bool& enclosureOpening = pass.enclosureOpening;
    bool& enclosureFan = pass.enclosureFan;
    bool& internalFan = pass.internalFan;
    double& massBalance = pass.massBalance;
    double& totalPower = pass.totalPower;
    double& totalArea = pass.totalArea;
    auto& areaOnce = pass.areaOnce;
    auto& groupAreas = pass.groupAreas;
    auto& racksVisited = pass.racksVisited;
    const CCompObj* component = facts.component;
    if (!component)
        return;
    const CModelProps* props = facts.props;
    const CLazyPath path(component, root);
    const int kind = facts.kind;
    // 1. Size.
    if (const int axis = facts.tinyAxis; axis >= 0)
    {
        const CPreprocObj* object = m_objects[i].Get();
        CString unit;
        const double size = ToUnits(m_pDocument, kQuantityLength, object->m_size[axis], unit);
        const double limit = ToUnits(m_pDocument, kQuantityLength, kSmallSize, unit);
        AddMisc(errors,
                FormatString(LoadResStringOr(kSmallSizeId, kSmallSizeText).GetString(),
                             path.GetString(), "xyz"[axis], size, unit.GetString(), limit,
                             unit.GetString()),
                path, count);
    }
    // 2. Openings and vents.
    const IDependentPropConst* gauge = nullptr;
    double turbulence = 0.0;
    double intensity = 0.0;
    if (const auto* open = kind == PROPS_EOP ? dynamic_cast<const CProps_EOP*>(props) : nullptr)
    {
        // The pointer refers to a value inside the property set, and being set is what marks the
        // object as an opening or a vent for the tests below. The two classes name their fields
        // differently, so their values are copied into common variables here.
        gauge = &open->Values().m_gaugePressure;
        turbulence = open->Values().m_dTurbViscosity;
        intensity = open->Values().m_dTurbIntensity;
    }
    else if (const auto* vent =
                 kind == PROPS_EVT ? dynamic_cast<const CProps_EVT*>(props) : nullptr)
    {
        gauge = &vent->Values().gaugePressure;
        turbulence = vent->Values().turbulence;
        intensity = vent->Values().turbulenceModel1;
    }
    if (gauge)
    {
        enclosureOpening = true;
        // Only a constant gauge pressure can be compared with zero; one that depends on something
        // is not reported.
        if (!gauge->IsDependent() && std::fabs(gauge->GetIndependentValue()) > 5e-8)
        {
            CString unit;
            const double shown =
                ToUnits(m_pDocument, kQuantityPressure, gauge->GetIndependentValue(), unit);
            AddMisc(errors,
                    FormatString(LoadResStringOr(kGaugePressureId, kGaugePressure).GetString(),
                                 path.GetString(), shown, unit.GetString()),
                    path, count);
        }
        // The expected values for openings and vents, 1.5e-4 and 0.01, differ from those for fans
        // and flow sources, 5e-4 and 0.03.
        if (eddyViscosity)
            pass.NonDefault("Turbulence Level", path, turbulence, 1.5e-4,
                            kQuantityKinematicViscosity);
        if (differential)
            pass.NonDefault("Turbulence Level", path, intensity, 0.01, -1);
    }
    // 3. Open area.
    double ratio = 1.0;
    bool hasRatio = false;
    // Vents and porous plates that stand at the floor or ceiling index are exempt from the
    // open-area test.
    const bool floorOrCeiling =
        static_cast<int>(i) == m_nFloorIndex || static_cast<int>(i) == m_nCeilingIndex;
    if (const auto* vent =
            kind == PROPS_EVT && !floorOrCeiling ? dynamic_cast<const CProps_EVT*>(props) : nullptr)
        hasRatio = vent->GetOpenAreaRatio(m_pDocument, ratio);
    else if (const auto* ppr = kind == PROPS_PPR && !floorOrCeiling
                                   ? dynamic_cast<const CProps_PPR*>(props)
                                   : nullptr)
        hasRatio = ppr->GetOpenAreaRatio(m_pDocument, ratio);
    // The ratio is a fraction: 0.08 warns and exactly 0.1 does not. The flag keeps kinds without
    // an open area out of the test.
    if (hasRatio && ratio < 0.1)
        AddMisc(errors,
                FormatString(LoadResStringOr(kPercentOpenId, kPercentOpen).GetString(),
                             path.GetString()),
                path, count);
    // 4, 5. Fans and enclosure fans.
    if (const CProps_FANx* fan = FanOf(kind, props))
    {
        // The two kinds differ in failure: an internal fan is noted and checked whatever its
        // state, while an enclosure fan that has failed goes another way.
        if (kind == PROPS_FAN)
        {
            internalFan = true;
            pass.FanChecks(*fan, *component, path);
        }
        else if (kind == PROPS_EFN)
        {
            // A failed enclosure fan no longer drives air, so it is treated as an opening: it does
            // not count as a fan, and its speed and turbulence values are not checked.
            if (fan->Values().m_bFailed)
                enclosureOpening = true;
            else
            {
                enclosureFan = true;
                pass.FanChecks(*fan, *component, path);
            }
        }
    }
    // 6. Flow sources.
    if (const auto* source = kind == PROPS_FSR ? dynamic_cast<const CProps_FSR*>(props) : nullptr)
    {
        // Sinks are subtracted, so a source and a sink of 0.2 each cancel out. The balance takes
        // in every flow source, while the comparison with default values below leaves some out by
        // their flags.
        massBalance += source->GetSink() ? -source->GetMassFlowRate() : source->GetMassFlowRate();
        if (!component->HasFlags(NODE_INTERNAL | NODE_PATH_HIDDEN))
        {
            if (eddyViscosity)
                pass.NonDefault("Turbulence Level", path, source->GetTurbulence(), 5e-4,
                                kQuantityKinematicViscosity);
            if (differential)
                pass.NonDefault("Turbulence Level", path, source->GetTurbulenceModel1(), 0.03, -1);
        }
    }
    // 7. 3-D heat sources whose power follows probes that a steady run cannot read.
    if (const auto* source =
            kind == PROPS_HS3 && !transient ? dynamic_cast<const CProps_HSx*>(props) : nullptr;
        source && source->GetTemperaturePower().IsDependent())
    {
        const CDependentPropObjImpl& power = source->GetTemperaturePower();
        // A bound node counts while it is an enabled monitor probe of this check's model
        // (the model checked need not be the active one).
        const auto probeAt = [&](int index)
        {
            const auto* probe = dynamic_cast<const CCompObj*>(power.GetBoundNode(index));
            return probe && IsNodeInModel(*m_pDocument, *probe) &&
                   !probe->HasFlags(NODE_DISABLED) && probe->GetProps() &&
                   probe->GetProps()->GetTypeCode() == PROPS_MPO;
        };
        const int binding = power.GetArgumentMode();
        // With one node and a constant, only node 0 has to be a working probe; with two nodes a
        // single missing one is enough for the warning. Other argument modes do not warn.
        const bool warn =
            (binding == CDependentPropObjImpl::kNodeAndConstant && !probeAt(0)) ||
            (binding == CDependentPropObjImpl::kBothNodes && (!probeAt(0) || !probeAt(1)));
        if (warn)
            AddMisc(errors,
                    FormatString(LoadResStringOr(kConstantPowerId, kConstantPower).GetString(),
                                 path.GetString()),
                    path, count);
    }
    // 8. Fluid regions.
    if (const auto* region = kind == PROPS_RGN ? dynamic_cast<const CProps_RGN*>(props) : nullptr)
        if (settings->bEnableFlow && settings->bEnableHeatTransfer && gravity > 0.0 &&
            region->GetFluidType() == 0 && !region->GetDensity().IsDependent())
            AddMisc(errors,
                    FormatString(LoadResStringOr(kRegionDensityId, kRegionDensity).GetString(),
                                 path.GetString()),
                    path, count);
    // 9. Power and area for the natural-convection estimate.
    if (facts.hasHeatPower)
    {
        // The magnitude is used, so a component that removes heat adds to the estimate like one
        // that releases it.
        const double p = std::fabs(facts.heatPower);
        if (p > 0.0)
        {
            totalPower += p;
            const CGroupObj* parent = facts.parent;
            if (parent)
            {
                // A parametric parent is an assembly made of parts, so the area is taken one level
                // higher, from the group that holds it. The step is made once, even when that
                // group is parametric too.
                const CNodeObj* group = parent;
                if (parent->AsParametricObj() && parent->GetParent())
                    group = parent->GetParent();
                // Only the first powered object of a group triggers the walk through it; later
                // ones take the stored sum. With two powered objects in a group of 0.5 m2 the
                // total still grows by 1.0.
                const auto [it, added] = groupAreas.try_emplace(group, 0.0);
                if (added)
                    it->second = SumComponentSurfaceArea(group);
                totalArea += it->second;
            }
            else if (areaOnce.insert(component).second && component->GetGeometry())
                totalArea += component->GetGeometry()->GetSurfaceArea();
        }
    }
    // 10. The loads of the servers in a rack, once per layout however many racks share it.
    const CParametricObj* owner = facts.parent ? facts.parent->AsParametricObj() : nullptr;
    // Here the direct parent must be the rack itself. The insertion stands last in the condition
    // so that only rack layouts enter the set, and by then the owner is known to exist, as without
    // one the facts have no kind.
    if (const TLayoutCheckFacts layout = FactsOf(owner);
        layout.kind == TLayoutCheckFacts::KIND_RACK &&
        racksVisited.insert(owner->GetLayout()).second)
        AddRackLoadWarnings(errors, m_pDocument, layout, GetNodePath(owner, root, true), count);
}

// The model-wide checks, after the objects'.
void CPreprocModelData::CheckMiscModel(TMiscPass& pass)
{
    // Reads the totals that CheckMiscObject has collected, so it gives meaningful answers only
    // after the pass over all objects.
    CGlobalSettings* const settings = pass.settings;
    CNodeObj* const root = pass.root;
    CModelErrorSettings& errors = pass.errors;
    int& count = pass.count;
    const TPoint3D& g = pass.g;
    const double gravity = pass.gravity;
    const CString& globalMarker = pass.globalMarker;
    const bool enclosureOpening = pass.enclosureOpening;
    const bool enclosureFan = pass.enclosureFan;
    const bool internalFan = pass.internalFan;
    const double vMax = pass.vMax;
    const double massBalance = pass.massBalance;
    const double totalPower = pass.totalPower;
    const double totalArea = pass.totalArea;
    // Two independent estimates follow, one for fan-driven flow and one for natural convection.
    // Either is skipped when its inputs are missing, and the result is compared with the flow mode
    // chosen by the user.
    if (settings->nMediumType != kMediumVacuum && settings->bEnableFlow)
    {
        const double nu = settings->GetKinematicViscosity();
        const TPoint3D L = root->GetSize();
        int estimates = 0;
        int turbulent = 0;
        if (vMax > 0.0 && nu > 0.0)
        {
            // This is a Reynolds number over the smallest side of the model, with 2300 as the
            // limit of laminar flow. A side of 0.1 m, a speed of 1 m/s and a viscosity of 1.5e-5
            // m2/s give about 6667, which is turbulent.
            const double length = std::min({std::fabs(L.x), std::fabs(L.y), std::fabs(L.z)});
            ++estimates;
            turbulent += length * vMax / nu > 2300.0 ? 1 : 0;
        }
        if (totalPower > 0.0 && totalArea > 0.0 && gravity > 0.0 && nu > 0.0)
        {
            // The height of the model is its size along the axis on which gravity is strongest.
            const double H = std::fabs(L[g.GetMajorAxis()]);
            const double rho = settings->GetFluidDensity();
            const double k = settings->GetFluidConductivity();
            // Vacuum is ruled out by the outer test, so the last value applies to what is neither
            // gas nor liquid, such as water.
            const double C = settings->nMediumType == kMediumGas      ? settings->Gas_fHeatCapacity
                             : settings->nMediumType == kMediumLiquid ? settings->Liq_fHeatCapacity
                                                                      : 4200.0;
            const double T = settings->fTemperature;
            if (k > 0.0 && T > 0.0)
            {
                // The Prandtl number, with the dynamic viscosity written as nu * rho.
                const double Pr = C * nu * rho / k;
                // The temperature rise that carries the mean heat flux q = power / area away by
                // turbulent natural convection. It comes from Nu = 0.135 (Gr Pr)^(1/3) with an
                // expansion coefficient of 1 / T: then q = 0.135 k (g Pr / (nu^2 T))^(1/3)
                // dT^(4/3), and solving for dT gives the powers 0.75 and 0.25.
                const double dT = std::pow(totalPower / totalArea / k / 0.135, 0.75) *
                                  std::pow(nu * nu * T / gravity / Pr, 0.25);
                ++estimates;
                // This is a Grashof number over the height H, again with 1 / T as the expansion
                // coefficient, and turbulent above 1e8. For H = 1 m, dT = 10 K, T = 300 K, nu =
                // 1.5e-5 and a gravity of 9.81 it is about 1.5e9; at H = 0.1 m it falls a
                // thousandfold and counts as laminar.
                turbulent += gravity * H * H * H * dT / (nu * nu * T) > 1e8 ? 1 : 0;
            }
        }
        if (estimates > 0)
        {
            // One turbulent estimate outweighs a laminar one. The answer uses the coding of the
            // flow mode, with 1 for turbulent, so the two can be compared directly. With no
            // estimate at all nothing is said.
            const int answer = turbulent > 0 ? 1 : 0;
            if (answer != settings->nFlowMode)
                AddMisc(errors,
                        FormatString(LoadResStringOr(kFlowRegimeId, kFlowRegime).GetString(),
                                     answer ? "turbulent" : "laminar"),
                        globalMarker, count);
        }
    }
    if (enclosureFan && !enclosureOpening)
        AddMisc(errors, LoadResStringOr(kFansNoOpeningId, kFansNoOpening), CString(), count);
    if (!settings->bEnableFlow && !settings->bEnableHeatTransfer)
        AddMisc(errors, LoadResStringOr(kNothingEnabledId, kNothingEnabled), globalMarker, count);
    const bool anyFan = enclosureFan || internalFan;
    if (anyFan && !settings->bEnableFlow)
        AddMisc(errors, LoadResStringOr(kFansNoFlowId, kFansNoFlow), globalMarker, count);
    if (anyFan && settings->nMediumType == kMediumVacuum)
        AddMisc(errors, LoadResStringOr(kFansVacuumId, kFansVacuum), globalMarker, count);
    // Through an opening the surplus can enter or leave, so the balance matters only for a closed
    // model. Sources of 0.2 and sinks of 0.15 leave 0.05, which is reported; the sign tells which
    // side prevails.
    if (!enclosureOpening && std::fabs(massBalance) > 1e-6)
    {
        CString unit;
        const double shown = ToUnits(m_pDocument, kQuantityMassFlow, massBalance, unit);
        AddMisc(errors,
                FormatString(LoadResStringOr(kMassBalanceId, kMassBalance).GetString(), shown,
                             unit.GetString()),
                CString(), count);
    }
    if (settings->nMediumType == kMediumLiquid && settings->bEnableFlow &&
        settings->bEnableHeatTransfer && gravity > 0.0 && !settings->depLiq_fDensity.IsDependent())
        AddMisc(errors, LoadResStringOr(kLiquidDensityId, kLiquidDensity), globalMarker, count);
    // Values within 1e-5 of the recommended 0.001 pass: 0.001005 is silent and 0.002 is reported.
    // A document without project settings is not judged.
    if (const CProjectSettings* project = m_pDocument->GetProjectSettings();
        project && std::fabs(project->fCloseSpacingThreshold - 0.001) > 1e-5)
        AddMisc(errors,
                FormatString(LoadResStringOr(kThresholdId, kThreshold).GetString(), 0.001,
                             project->fCloseSpacingThreshold),
                CString(), count);
    // Zones whose grid may join components across narrow channels.
    for (const auto& zone : GetZones())
    {
        // A zone without a grid, or whose grid has no owner, is skipped: the warning needs the
        // owner's name. An owner that was found also implies a grid, which the next line relies
        // on.
        const CGroupObj* owner = zone->m_pGrid ? zone->m_pGrid->GetOwner() : nullptr;
        if (owner && !zone->m_pGrid->PreservesChannels())
            AddMisc(errors,
                    FormatString(LoadResStringOr(kJoinedGridId, kJoinedGrid).GetString(),
                                 owner->GetName().GetString()),
                    CString(), count);
    }
}

// ---- Model conflicts --------------------------------------------------------------------

/// What the conflict checks of the objects share, and gather for the checks after them.
struct CPreprocModelData::TConflictPass
{
    // The fields down to `boards` are filled by position in CheckModelConflicts, so a new one
    // without a default must be added in both places at the same spot.
    CModelErrorSettings& errors;
    CNodeObj* root;
    double minSize;
    bool transient;
    bool radiation;
    const IPcbBoardAccess& boards;
    int count = 0;
    bool cyclic = false;
    std::vector<const CPreprocObj*> regions{};
    // Enclosure fans, openings and vents enter this list only when they have a property set. The
    // ambient temperature test after the loop depends on that and reads the set without testing
    // it.
    std::vector<const CPreprocObj*> ambientKinds{};
    // Each sink is listed once, although every part of it leads to the same owner.
    std::vector<const CParametricObj*> heatSinks{};
    // The power the totals would count, summed in the one pass over the objects: the balance
    // against the solver elements needs no second pass.
    double modelPower = 0.0;
    // A board is entered at its first part, so the thickness and layer checks run once however
    // many parts lie on it.
    std::set<const CGroupObj*> boardsSeen{};
};

int CPreprocModelData::CheckModelConflicts(CModelErrorSettings& errors)
{
    // The pass over the objects reports their own conflicts and collects regions, ambient kinds,
    // heat sinks and the total power; the tests after it work on those lists. The power balance
    // must stay last, because it runs only when the count is still zero.
    CNodeObj* root = GetCurrentRoot();
    const double minSize = GetMinObjectSize();
    const bool transient = m_pDocument && m_pDocument->IsTransient();
    const IPcbBoardAccess& boards = TRegistry<IPcbBoardAccess>::Get();
    const CGlobalSettings* global = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    const bool radiation = global && global->bEnableHeatTransfer && global->bEnableRadiation &&
                           global->nRadiationModel == 1;
    TConflictPass pass{errors, root, minSize, transient, radiation, boards};
    const std::vector<TObjectFacts>& objectFacts = GetObjectFacts();
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        CheckConflictObject(i, objectFacts[i], pass);
    // The counter is a reference, so the tests below add to what the objects gave. The cyclic flag
    // and the model power are copies and must be taken after the loop that sets them.
    int& count = pass.count;
    const bool cyclic = pass.cyclic;
    const std::vector<const CPreprocObj*>& regions = pass.regions;
    const std::vector<const CPreprocObj*>& ambientKinds = pass.ambientKinds;
    const std::vector<const CParametricObj*>& heatSinks = pass.heatSinks;
    const double modelPower = pass.modelPower;

    // Compact-model heat sinks need the flow they stand in for.
    if (global && !global->bEnableFlow)
        for (const CParametricObj* sink : heatSinks)
            if (const TLayoutCheckFacts facts = FactsOf(sink);
                facts.kind == TLayoutCheckFacts::KIND_PIN_FIN_SINK && facts.compactModel)
            {
                // Radial sinks are in the list too, but only pin-fin sinks in compact form are
                // reported.
                AddPropsConflict(errors, GetNodePath(sink, root, true), sink->GetName(),
                                 kCodeCompactSinkWithoutFlow);
                ++count;
            }

    // After the loop.
    if (CheckSolarDirection() == 0)
        ++count;
    const CString rootName = root ? root->GetName() : CString();
    if (cyclic && m_pDocument && m_pDocument->GetSolverSettings())
    {
        const CSolverSettings* solver = m_pDocument->GetSolverSettings();
        // Either of the two switches is enough for the conflict with a cyclic boundary.
        if (solver->AmgParams.nUseAmg[0] != 0 || solver->AmgParams.nUseAmg[1] != 0)
        {
            AddPropsConflict(errors, kSolverSettingsMarker, rootName, kCodeCyclicFastSolver);
            ++count;
        }
    }
    if (const CGlobalSettings* settings =
            m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr)
    {
        const double tMin =
            TRegistry<IDocumentHost>::Get().GetSolverInputOptions().minimumTemperature;
        // The comparison is strict, so an ambient temperature equal to the solver's minimum
        // passes.
        if (tMin > settings->fTemperature)
        {
            AddPropsConflict(errors, kGlobalSettingsMarker, rootName, kCodeMinimumTemperature);
            ++count;
        }
        for (const CPreprocObj* object : ambientKinds)
        {
            const CCompObj* component = object->GetComponent();
            // No null tests are needed here: an object gets into this list only with a component
            // and a property set. What is compared is the lowest value its ambient temperature
            // takes.
            const CModelProps* props = component->GetProps();
            TObjRef<IDependentPropConst> ambient;
            if (props->GetAmbientTemperatureProp(ambient) && ambient &&
                GetDependentPropMin(*ambient, false) < tMin)
            {
                AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                                 kCodeMinimumTemperature);
                ++count;
            }
        }
    }
    // Connected fluid regions with different properties.
    const double tol = m_tolerance;
    // Starting j at i + 1 visits each pair once, so two differing regions give one conflict and
    // not two.
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = i + 1; j < regions.size(); ++j)
        {
            const CPreprocObj& a = *regions[i];
            const CPreprocObj& b = *regions[j];
            const CModelProps* pa = a.GetComponent()->GetProps();
            const CModelProps* pb = b.GetComponent()->GetProps();
            if (!pa || !pb || a.m_box.IsApart(b.m_box, tol))
                continue;
            // Boxes that are not apart must also have a face in a common plane: both ends of one
            // are compared with both ends of the other, along one axis after the other. Regions
            // from 0 to 1 and from 1 to 2 meet at 1. A region wholly inside another, with no face
            // in line, is passed over.
            bool sharedPlane = false;
            for (int k = 0; k < 3 && !sharedPlane; ++k)
                for (const double fa : {a.m_box.min[k], a.m_box.max[k]})
                    for (const double fb : {b.m_box.min[k], b.m_box.max[k]})
                        sharedPlane = sharedPlane || std::fabs(fa - fb) <= tol;
            // The properties are compared last, after the cheaper tests on the boxes.
            if (!sharedPlane || pa->IsEqual(*pb))
                continue;
            auto conflict = std::make_unique<CComponentConflict>();
            conflict->m_strFirstPath = GetNodePath(a.GetComponent(), root, true);
            conflict->m_strFirstKind = LoadKindName(PROPS_RGN);
            conflict->m_nFirstGeom = a.m_nGeomCode;
            conflict->m_strSecondPath = GetNodePath(b.GetComponent(), root, true);
            conflict->m_strSecondKind = LoadKindName(PROPS_RGN);
            conflict->m_nSecondGeom = b.m_nGeomCode;
            conflict->m_nSubKind = CComponentConflict::kRegionsDiffer;
            (void)errors.AddError(std::move(conflict));
            ++count;
        }
    // Power balance against the solver elements, only while nothing else conflicts and only
    // against elements that are up to date: an empty or stale container would flag every
    // powered model.
    if (count == 0 && m_pDocument)
    {
        auto* grids = dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart());
        if (!grids || !grids->AreSolverElementsCurrent())
        {
            // Only a model with power has a balance to be left unchecked.
            if (modelPower != 0.0)
                TRegistry<IProgramLog>::Get().AppendSessionLog(
                    LoadResStringOr(kPowerBalanceNotComparedId, kPowerBalanceNotCompared));
            // The count is zero here, so the skipped comparison leaves only a note in the log and
            // the model counts as free of conflicts.
            return count;
        }
        const double elements = grids->SumElementPower(transient);
        // Both sums keep their signs and are compared in watts: 10 W in the model against 9.5 W in
        // the elements is a conflict.
        if (std::fabs(modelPower - elements) > kPowerBalanceLimit)
        {
            AddPropsConflict(errors, rootName, rootName, kCodePowerBalance);
            return 1;
        }
    }
    return count;
}

// Reports the conflicts of a single object and files it in the lists for the tests after the loop.
// An object may raise several conflicts, and each adds one to the shared count.
void CPreprocModelData::CheckConflictObject(std::size_t i, const TObjectFacts& facts,
                                            TConflictPass& pass)
{
    CNodeObj* const root = pass.root;
    CModelErrorSettings& errors = pass.errors;
    int& count = pass.count;
    const double minSize = pass.minSize;
    const bool transient = pass.transient;
    const bool radiation = pass.radiation;
    const IPcbBoardAccess& boards = pass.boards;
    bool& cyclic = pass.cyclic;
    auto& regions = pass.regions;
    auto& ambientKinds = pass.ambientKinds;
    auto& heatSinks = pass.heatSinks;
    double& modelPower = pass.modelPower;
    auto& boardsSeen = pass.boardsSeen;
    const CCompObj* component = facts.component;
    if (!component)
        return;
    const CPreprocObj* object = m_objects[i].Get();
    const CModelProps* props = facts.props;
    const int kind = facts.kind;
    // 1. Minimum object size.
    if (const int axis = facts.belowMinimumAxis; axis >= 0)
    {
        CString unit;
        const double size = ToUnits(m_pDocument, kQuantityLength, object->m_size[axis], unit);
        const double limit = ToUnits(m_pDocument, kQuantityLength, minSize, unit);
        AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                         kCodeSize,
                         FormatString(LoadResStringOr(kBelowMinimumId, kBelowMinimum).GetString(),
                                      component->GetName().GetString(), "xyz"[axis], size,
                                      unit.GetString(), limit, unit.GetString()));
        ++count;
    }
    // 2. Bookkeeping.
    if (kind == PROPS_ECY)
        cyclic = true;
    if (kind == PROPS_RGN)
        regions.push_back(object);
    if (props && (kind == PROPS_EFN || kind == PROPS_EOP || kind == PROPS_EVT))
        ambientKinds.push_back(object);
    // The value was worked out in GatherObjectFacts and enters with its sign. Objects outside the
    // totals root were not given a power there.
    if (facts.totalsPower != 0.0)
        modelPower += facts.totalsPower;
    // 3. A library filter whose thickness along its flow is not its medium's.
    if (facts.filterThicknessWrong)
    {
        AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                         kCodeFilterThickness);
        ++count;
    }
    // 4. The cold-plate option of plates that is no longer offered.
    if (facts.coldPlate)
    {
        AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                         kCodeColdPlate);
        ++count;
    }
    // 7. Emissivity under the advanced radiation model.
    if (const auto* block =
            kind == PROPS_SBL && radiation ? dynamic_cast<const CProps_SBL*>(props) : nullptr;
        block && !block->IsEmissivityEnabled())
    {
        // A block without emissivity conflicts in two cases: its temperature is fixed, or it
        // conducts with zero conductivity along all three axes. Other blocks leave the code at
        // zero, which means no conflict.
        int code = 0;
        if (block->GetType() == SOLID_FIXED_TEMPERATURE)
            code = kCodeEmissivityFixed;
        else if (block->GetType() == SOLID_CONDUCTING && block->GetConductivity(0) == 0.0 &&
                 block->GetConductivity(1) == 0.0 && block->GetConductivity(2) == 0.0)
        {
            // Three zero constants do not settle it: the conductivity may come from a table
            // instead. A table with at least one point clears the block, while an empty one counts
            // as no table.
            ObjRefHolder<CPieceLinearFunc> table;
            const CDependentPropImpl& k = block->GetConductivityTable();
            const bool hasTable =
                k.IsDependent() && k.GetDependenceFunc(table) && table && table->GetCount() > 0;
            if (!hasTable)
                code = kCodeEmissivityNoConduction;
        }
        if (code)
        {
            AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                             code);
            ++count;
        }
    }
    // 6. Fan curves in a transient run, time-dependent flows in a steady one.
    if (const CProps_FANx* fan = FanOf(kind, props);
        fan && !fan->Values().m_bFailed &&
        fan->Values().m_nFlowSpec == CProps_FANx::FLOW_INPUT_RATE)
    {
        // Only fans given by a flow rate are looked at, and the type of flow must suit the run: a
        // fan curve conflicts in a transient run, a flow over time in a steady one. The two cases
        // exclude each other, so one code is enough.
        const int type = fan->Values().m_nFlowType;
        int code = 0;
        if (transient && type == CProps_FANx::FLOW_SPEC_CURVE)
            code = kCodeFanCurveTransient;
        else if (!transient && type == CProps_FANx::FLOW_SPEC_TIME)
            code = kCodeFanTimeSteady;
        if (code)
        {
            CString path;
            CString name;
            GetReportedNode(*object, path, name);
            AddPropsConflict(errors, path, name, code);
            ++count;
        }
    }
    // 8, 9. Heat sources: a power over time that a steady run cannot follow, and a power
    // over temperature whose probe is no longer in the model.
    if (facts.timePowerInSteadyRun)
    {
        CString path;
        CString name;
        const CGroupObj* parent = facts.parent;
        // A part directly inside a board group is reported under the path and name of the group,
        // which is what the user sees in place of its parts. Other objects go through
        // GetReportedNode.
        if (IsBoardGroup(parent))
        {
            path = GetNodePath(parent, root, true);
            name = parent->GetName();
        }
        else
            GetReportedNode(*object, path, name);
        AddPropsConflict(errors, path, name, kCodeTimePowerSteady);
        ++count;
    }
    if (facts.powerProbeGone)
    {
        AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                         kCodePowerProbeGone);
        ++count;
    }
    // 10. Heat sinks are noted for the flow test after the loop; an imported body must
    // conduct alike along every axis.
    if (const CParametricObj* owner = NearestParametricOwner(facts.parent))
    {
        // The owner here may lie several levels up, so parts nested deep inside a sink or an
        // imported body still find it.
        const TLayoutCheckFacts layout = FactsOf(owner);
        if ((layout.kind == TLayoutCheckFacts::KIND_PIN_FIN_SINK ||
             layout.kind == TLayoutCheckFacts::KIND_RADIAL_SINK) &&
            std::ranges::find(heatSinks, owner) == heatSinks.end())
            heatSinks.push_back(owner);
        // The test reads the set kept by the layout, not that of the component. Nothing marks the
        // body as done, so each component under it raises a conflict with its own path.
        if (layout.kind == TLayoutCheckFacts::KIND_IMPORTED_BODY &&
            ConductsAnisotropically(layout.bodyProps))
        {
            AddPropsConflict(errors, GetNodePath(component, root, true), component->GetName(),
                             kCodeImportedAnisotropic);
            ++count;
        }
    }
    // 11. A board thicker than wide has its layers the wrong way; else its layers must
    // fit into its thickness. Once per board.
    if (const CGroupObj* pcb = NearestPcbObject(facts.parent); pcb && boardsSeen.insert(pcb).second)
    {
        // The warning is not counted: it does not stop a run.
        if (!boards.IsBoardFlat(pcb->AsNewPcbObj()))
        {
            int warnings = 0;
            AddMisc(errors, LoadResStringOr(kBoardNotFlatId, kBoardNotFlat),
                    GetNodePath(pcb, root, true), warnings);
        }
        else if (!boards.LayersFitBoard(pcb->AsNewPcbObj()))
        {
            AddPropsConflict(errors, GetNodePath(pcb, root, true), pcb->GetName(),
                             kCodeLayersThickerThanBoard);
            ++count;
        }
    }
}
