// The model check run over the preprocessed model: the driver with its fixed order, the
// component conflicts with the enclosure and zone checks, the model-level conflicts, the
// closely-spaced grid lines, the mates and the two small checks of the global settings.
#include "check/CPreprocModelData.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "check/IModelCheckHost.h"
#include "check/TestObjectPair.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IProgramLog.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/TObjRef.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <set>

namespace
{
// The resource ids below are each paired with the English text that is handed to LoadResStringOr
// along with them, so an id and its text have to be changed together.
constexpr unsigned int kEnclosureNameId = 669;
constexpr const char* kEnclosureName = "Enclosure";
constexpr unsigned int kGridZoneNameId = 1511;
constexpr const char* kGridZoneName = "Grid Zone";
constexpr unsigned int kZonalRadiationId = 960;
constexpr const char* kZonalRadiation = "Zonal grid cannot be used with Fast radiation model. "
                                        "Press OK to switch to Advanced model.\n";
constexpr unsigned int kImportedObjectId = 2695;
constexpr const char* kImportedObject = "Imported Object";

/// The conflict kind bit.
constexpr int kConflictMask = MODEL_ERROR_CONFLICT;
/// The warnings that the grid code adds besides the closely spaced records of the check.
constexpr int kGridWarningMask = 1120;

/// The name of the object's kind in a component conflict.
CString GetObjectKindName(const CPreprocObj& object)
{
    // A record without a component gives an empty name.
    const CCompObj* component = object.GetComponent();
    if (!component)
        return CString();
    // A part of a parametric object goes by its parent's kind name. GetReportedNode makes the same
    // test to pick the path and name, so the two conditions should stay alike, or a finding could
    // pair the owner's path with the part's kind.
    if (component->HasFlags(NODE_NO_PROPERTIES))
        if (const CGroupObj* parent = component->GetParent(); parent && parent->AsParametricObj())
            return LoadResString(static_cast<unsigned int>(parent->GetKindNameId()));
    // For this kind the shape picks the name: a box or rectangle keeps the kind's own name, an
    // arbitrary geometry is called an imported object, and other shapes go by their geometry's
    // name.
    if (object.m_nKind == PROPS_SBL)
    {
        if (object.m_nGeomCode == GEOM_BOX || object.m_nGeomCode == GEOM_RECT)
            return LoadKindName(PROPS_SBL);
        if (object.m_nGeomCode == GEOM_ARBITRARY)
            return LoadResStringOr(kImportedObjectId, kImportedObject);
        return LoadGeomKindName(object.m_nGeomCode);
    }
    return LoadKindName(object.m_nKind);
}

// Each mask holds the slices an object touches on one axis, one bit per slice. Two objects can
// meet only if they share a slice on all three axes: x masks 0110 and 0100 share a bit, but y
// masks 0001 and 0010 give 0 and rule the pair out whatever z says.
bool IsSliceNeighbour(const CPreprocObj& a, const CPreprocObj& b)
{
    return (a.sliceMask[0] & b.sliceMask[0]) != 0 &&
           (a.sliceMask[1] & b.sliceMask[1]) != 0 &&
           (a.sliceMask[2] & b.sliceMask[2]) != 0;
}

/// Whether a zone record takes part in the zone checks.
bool IsCheckedZone(const CPreprocGrid& zone)
{
    // Records of the common part of two zones are left out because the zones they come from are
    // checked themselves.
    return zone.m_pGrid && !zone.isIntersection;
}
} // namespace

CModelErrorSettings* CPreprocModelData::GetModelErrors() const
{
    // The cast also gives null when the document's findings are of another class, so callers have
    // to test the result even when there is a document.
    return m_pDocument ? dynamic_cast<CModelErrorSettings*>(m_pDocument->GetModelErrors())
                       : nullptr;
}

int CPreprocModelData::CountConflicts()
{
    // This reads the stored findings and runs no check, so the number is as old as the last run.
    const CModelErrorSettings* errors = GetModelErrors();
    return errors ? errors->CountErrors(kConflictMask) : 0;
}

void CPreprocModelData::GetReportedNode(const CPreprocObj& object, CString& path,
                                        CString& name) const
{
    // A part of a parametric object is replaced by its owner, the node a user can find in the
    // tree. Without a component both strings come back empty rather than keeping their old
    // content.
    const CNodeObj* node = object.GetComponent();
    if (node && node->HasFlags(NODE_NO_PROPERTIES))
        if (const CGroupObj* parent = node->GetParent(); parent && parent->AsParametricObj())
            node = parent;
    path = node ? GetNodePath(node, GetCurrentRoot(), true) : CString();
    name = node ? node->GetName() : CString();
}

// ---- The driver -------------------------------------------------------------------------

void CPreprocModelData::RunModelCheck()
{
    CModelErrorSettings* errors = GetModelErrors();
    if (!errors)
        return;
    // The findings must be emptied before the first check: CountErrors further down counts over
    // the whole list and would include those of an earlier run.
    errors->Clear();
    // The facts are read before the flag goes up, because the flag declares m_objectFacts valid to
    // the checks that follow.
    GatherObjectFacts();
    m_bRunning = true;
    // The destructor lowers the flag on every way out of the function, an exception included. Were
    // it left up, a check called on its own later would take the facts of this run for current
    // ones.
    struct TRunEnd
    {
        bool& running;
        ~TRunEnd() { running = false; }
    } runEnd{m_bRunning};
    const int a = CheckMiscellaneous(*errors);
    const int b = CheckComponentProperties(*errors);
    const int c = CheckThermalConductivity(*errors);
    const int d = CheckComponentConflicts(*errors);
    const int e = CheckModelConflicts(*errors);
    const int f = CheckMates(*errors);
    // b packs two counts into one int: 2 conflicts and 3 warnings arrive as 131075, from which the
    // shift gives 2 and the mask gives 3. More than 65535 warnings would run over into the
    // conflicts.
    const int conflicts = d + e + (b >> 16);
    int warnings = a + (b & 0xFFFF) + c + f;
    IModelCheckHost& host = TRegistry<IModelCheckHost>::Get();
    (void)host.ShowModelCheckCount(conflicts, warnings);
    // Close spacing is looked at only when the component check counted no conflict; conflicts from
    // the fan or model checks do not hold it back. The returned count is dropped because the
    // warnings are counted from the findings afterwards.
    if (d == 0)
    {
        (void)CheckCloselySpaced(*errors);
        if (m_pDocument && m_pDocument->GetPackageRoot())
            if (auto* grids = dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart()))
                grids->UpdateCloseSpacingWarnings();
        // The count has to follow UpdateCloseSpacingWarnings so that warnings added there are
        // included. The status line then gets the totals a second time, with the larger number of
        // warnings.
        warnings += errors->CountErrors(kGridWarningMask);
        (void)host.ShowModelCheckCount(conflicts, warnings);
    }
    host.InvalidateStatusLine();
}

void CPreprocModelData::CheckZonalGridRadiation()
{
    RunModelCheck();
    (void)TestZonalGridRadiation(false);
}

int CPreprocModelData::TestZonalGridRadiation(bool silent)
{
    // The result 1 means that nothing stands in the way: no settings, no more than two zone
    // records, radiation off, a radiation model other than 0, or just two zone records that are
    // not heat-transfer-coefficient zones. With n = 5 and h = 3 the last test holds and the
    // function returns 1; with h = 2 it goes on.
    CGlobalSettings* settings = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    const int n = GetObjectCount(false);
    const int h = GetObjectCount(true);
    if (!settings || n <= 2 || !settings->bEnableRadiation || settings->nRadiationModel != 0 ||
        n == h + 2)
        return 1;
    // A silent call reports the clash and leaves both the user and the settings alone.
    if (silent)
        return 0;
    // The setting changes only when the box returns IDOK. The function returns 1 after the box in
    // either case, so 0 comes from silent calls alone.
    if (AfxMessageBox(LoadResStringOr(kZonalRadiationId, kZonalRadiation), MB_OK) == IDOK)
        settings->nRadiationModel = 1;
    return 1;
}

// ---- Component conflicts ----------------------------------------------------------------

int CPreprocModelData::CheckComponentConflicts(CModelErrorSettings& errors)
{
    // Paths in the findings are relative to the root being shown; without one there is nothing to
    // name and no check runs.
    CNodeObj* currentRoot = GetCurrentRoot();
    if (!currentRoot)
        return 0;
    const double tol = m_tolerance;
    CPackageObj* package = m_pDocument ? m_pDocument->GetPackageRoot() : nullptr;
    int count = 0;
    const auto pathOf = [currentRoot](const CNodeObj* node)
    { return node ? GetNodePath(node, currentRoot, true) : CString(); };
    // Builds a conflict without adding it. The second side is filled from an object record, while
    // the first is passed as text because it may be the enclosure or a zone, for which callers
    // give -1 as the geometry code.
    const auto makeConflict = [&](const CString& firstPath, const CString& firstKind,
                                  int firstGeom, const CPreprocObj* second)
    {
        auto conflict = std::make_unique<CComponentConflict>();
        conflict->m_strFirstPath = firstPath;
        conflict->m_strFirstKind = firstKind;
        conflict->m_nFirstGeom = firstGeom;
        if (second)
        {
            conflict->m_strSecondPath = pathOf(second->GetComponent());
            conflict->m_strSecondKind = GetObjectKindName(*second);
            conflict->m_nSecondGeom = second->m_nGeomCode;
        }
        return conflict;
    };

    // 1. Pairs, in the order of the later object and then of the earlier one.
    const int n = static_cast<int>(m_objects.size());
    // The list must exist before the loop, which reads m_pairStart up to index n. The loop starts
    // at 1 because the first object has no earlier one.
    ListTestedPairs();
    m_nPairsTested = 0;
    for (int later = 1; later < n; ++later)
    {
        const CPreprocObj& L = *m_objects[later];
        // Example for three objects: with m_pairStart = {0, 0, 1, 3}, object 1 owns entry 0 of
        // m_pairEarlier and object 2 owns entries 1 and 2. Equal neighbouring starts mean an empty
        // range.
        const int* const first = m_pairEarlier.data() + m_pairStart[later];
        const int* const last = m_pairEarlier.data() + m_pairStart[later + 1];
        for (const int* i = first; i != last; ++i)
        {
            const CPreprocObj& E = *m_objects[*i];
            ++m_nPairsTested;
            // A nonzero result means the two objects are compatible and the pair leaves no
            // finding.
            if (TestObjectPair(L, E, tol, package))
                continue;
            auto conflict =
                makeConflict(pathOf(L.GetComponent()), GetObjectKindName(L), L.m_nGeomCode, &E);
            // The pair is counted only if AddError returns true.
            if (errors.AddError(std::move(conflict)))
                ++count;
        }
    }

    // 2. The enclosure.
    if (package)
    {
        // The enclosure spans from the origin of the root coordinates to the package size.
        const TBox3D enclosure(TPoint3D{0.0, 0.0, 0.0}, package->GetSize());
        const CString enclosurePath = pathOf(package->GetEnclosure());
        const CString enclosureName = LoadResStringOr(kEnclosureNameId, kEnclosureName);
        // The same comparisons on the hull of every box corner: when it passes, every
        // object passes.
        const bool allInside = n > 0 && enclosure.ContainsPoint(m_cornerHull.min, tol) &&
                               enclosure.ContainsPoint(m_cornerHull.max, tol);
        for (int i = 0; i < n && !allInside; ++i)
        {
            const CPreprocObj& O = *m_objects[i];
            // Testing two opposite corners is enough: both boxes are aligned with the axes, so
            // everything between the corners is inside as well.
            if (enclosure.ContainsPoint(O.m_box.min, tol) && enclosure.ContainsPoint(O.m_box.max, tol))
                continue;
            (void)errors.AddError(makeConflict(enclosurePath, enclosureName, -1, &O));
            ++count;
        }
    }

    // 3. Grid zones.
    if (m_zones.size() > 2)
    {
        const CString zoneName = LoadResStringOr(kGridZoneNameId, kGridZoneName);
        const auto zonePath = [&pathOf](const CPreprocGrid& zone) { return pathOf(zone.GetGroup()); };
        // Holds the zone triples already reported by the last test of the innermost loop, across
        // all pairs.
        std::set<std::array<int, 3>> reported;
        // Index 0 is the whole-space zone, which takes no part in these checks.
        for (std::size_t a = 1; a < m_zones.size(); ++a)
        {
            const CPreprocGrid& A = *m_zones[a];
            if (!IsCheckedZone(A))
                continue;
            for (const auto& object : m_objects)
            {
                // Objects with a side index are tested only against zones of a kind other than 0.
                if (A.GetZoneKind() == 0 && object->sideIndex != -1)
                    continue;
                if (A.AcceptsObject(*object, tol))
                    continue;
                (void)errors.AddError(makeConflict(zonePath(A), zoneName, -1, object.Get()));
                ++count;
            }
            // Starting b after a visits each pair of zones once.
            for (std::size_t b = a + 1; b < m_zones.size(); ++b)
            {
                const CPreprocGrid& B = *m_zones[b];
                // Two zones that do not fit each other are not reported on their own: a finding
                // needs a third checked zone C, looked for below.
                if (!IsCheckedZone(B) || A.IsCompatibleWith(B, tol))
                    continue;
                for (std::size_t c = 1; c < m_zones.size(); ++c)
                {
                    const CPreprocGrid& C = *m_zones[c];
                    if (c == a || c == b || !IsCheckedZone(C))
                        continue;
                    // For a package zone C, the common part of A and B is compared with C's box at
                    // zero tolerance. The box is copied first because the intersection is formed
                    // in place. This finding bypasses the triple set, so the same three zones may
                    // also be reported by the test below.
                    if (C.IsPackageZone())
                    {
                        TBox3D common = A.m_box;
                        if (common.Intersect(B.m_box) && !common.IsApartOrUnaligned(C.m_box, 0.0))
                        {
                            auto conflict = std::make_unique<CComponentConflict>();
                            conflict->m_strFirstPath = zonePath(A) + " and " + zonePath(B);
                            conflict->m_strFirstKind = zoneName;
                            conflict->m_strSecondPath = zonePath(C);
                            conflict->m_strSecondKind = zoneName;
                            (void)errors.AddError(std::move(conflict));
                            ++count;
                        }
                    }
                    // When C fits both A and B, the clash is between those two alone and C adds
                    // nothing.
                    if (A.IsCompatibleWith(C, tol) && B.IsCompatibleWith(C, tol))
                        continue;
                    // Sorting makes the key independent of the order in which the zones are met.
                    // The pair 2, 3 with C = 5 gives {5, 3, 2}; the pair 2, 5 with C = 3 later
                    // gives the same key, the insert fails and the triple is skipped.
                    std::array<int, 3> triple{static_cast<int>(a), static_cast<int>(b),
                                              static_cast<int>(c)};
                    std::ranges::sort(triple, std::greater<>());
                    if (!reported.insert(triple).second)
                        continue;
                    auto conflict = std::make_unique<CComponentConflict>();
                    conflict->m_strFirstPath = zonePath(A) + " and " + zonePath(C);
                    conflict->m_strFirstKind = zoneName;
                    conflict->m_strSecondPath = zonePath(B);
                    conflict->m_strSecondKind = zoneName;
                    (void)errors.AddError(std::move(conflict));
                    ++count;
                }
            }
        }
    }
    return count;
}

void CPreprocModelData::ListTestedPairs()
{
    const std::size_t count = m_objects.size();
    // The list is kept between runs. Code that changes the boxes, slice masks, tolerance or the
    // floor and ceiling indices must clear m_bPairsListed; the size test notices only a different
    // number of objects.
    if (m_bPairsListed && m_pairStart.size() == count + 1)
        return;
    // One entry more than there are objects, so that the range of the last object has an end too.
    // Object 0 is not visited below and keeps its start of 0.
    m_pairStart.assign(count + 1, 0);
    m_pairEarlier.clear();
    // Every pair test asks for the boxes (or the regions inside them) to meet within the
    // tolerance: a pair farther apart than twice that is compatible whatever its kinds. The
    // neighbour index and the slice masks alone let through more pairs the larger the model.
    const double reach = 2.0 * std::max(m_tolerance, 0.0);
    // The room's floor and ceiling are kept out of the pairs on both sides. An index of -1, for a
    // model without them, matches no object.
    const auto isFloorOrCeiling = [this](int i)
    { return i == m_nFloorIndex || i == m_nCeilingIndex; };
    ForEachNeighbourPair(
        [&](int later, std::vector<int>& candidates)
        {
            // The start is stored before any return, so an object without pairs gets an empty
            // range. This relies on the objects being visited in ascending order with none left
            // out: a skipped one would keep 0 and spoil the end of the range before it.
            m_pairStart[static_cast<std::size_t>(later)] = static_cast<int>(m_pairEarlier.size());
            if (isFloorOrCeiling(later))
                return;
            const CPreprocObj& L = *m_objects[later];
            const std::size_t start = m_pairEarlier.size();
            for (const int i : candidates)
            {
                const CPreprocObj& E = *m_objects[i];
                if (!isFloorOrCeiling(i) && IsSliceNeighbour(L, E) &&
                    L.m_box.IsWithinGap(E.m_box, reach))
                    m_pairEarlier.push_back(i);
            }
            // Candidates arrive highest first, so 7, 4, 1 is turned into 1, 4, 7. Only the part
            // added for this object is sorted; the ranges before it stay as they are. The order
            // decides the order of the findings.
            std::sort(m_pairEarlier.begin() + static_cast<std::ptrdiff_t>(start),
                      m_pairEarlier.end());
        });
    // Closes the range of the last object.
    m_pairStart[count] = static_cast<int>(m_pairEarlier.size());
    m_bPairsListed = true;
}

int CPreprocModelData::CheckSolarDirection()
{
    const CGlobalSettings* settings =
        m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    CModelErrorSettings* errors = GetModelErrors();
    // The check does not apply unless both solar radiation and heat transfer are on, and then it
    // passes with 1.
    if (!settings || !errors || !settings->bSolarEnabled || !settings->bEnableHeatTransfer)
        return 1;
    TPoint3D sun;
    settings->GetSolarVector(sun);
    // The comparison with 0 is exact: a single component that is not 0 already gives a direction,
    // so (0, 0, -1) passes.
    if (sun.x != 0.0 || sun.y != 0.0 || sun.z != 0.0)
        return 1;
    auto conflict = std::make_unique<CCompPropsConflict>();
    conflict->m_nCode = 5;
    (void)errors->AddError(std::move(conflict));
    return 0;
}

// ---- Closely spaced lines and mates -----------------------------------------------------

int CPreprocModelData::CheckCloselySpaced(CModelErrorSettings& errors)
{
    if (!m_pDocument || !m_pDocument->GetPackageRoot())
        return 0;
    // The length scale is brought up to date before any lines are compared.
    if (CGlobalSettings* settings = m_pDocument->GetGlobalSettingsObject())
        settings->UpdateLengthScale();
    // Paths here start from the package root, even while the document shows another tree.
    const CNodeObj* modelRoot = m_pDocument->GetPackageRoot();
    int count = 0;
    std::vector<std::pair<double, double>> pairs;
    // The whole-space zone at index 0 is skipped, as are records without a group, which have no
    // path or name to report.
    for (std::size_t z = 1; z < m_zones.size(); ++z)
    {
        const CPreprocGrid& zone = *m_zones[z];
        const CGroupObj* group = zone.GetGroup();
        if (!group)
            continue;
        const CString path = GetNodePath(group, modelRoot, true);
        for (int axis = 0; axis < 3; ++axis)
        {
            // One vector serves all axes and zones, so on return it must hold the pairs of this
            // axis and zone alone; leftovers would be reported under the wrong path.
            FindCloselySpacedLines(axis, pairs, zone);
            for (const auto& [first, second] : pairs)
            {
                auto warning = std::make_unique<CCloseSpcWarning>();
                warning->m_strPath = path;
                warning->m_strName = group->GetName();
                warning->m_nAxis = axis;
                warning->m_first = first;
                warning->m_second = second;
                warning->m_nGenerated = 0;
                (void)errors.AddError(std::move(warning));
                ++count;
            }
        }
    }
    return count;
}

int CPreprocModelData::CheckMates(CModelErrorSettings& errors)
{
    if (!m_pDocument)
        return 0;
    // Going backwards keeps the removal from upsetting the loop: when mate 3 goes, mate 4 moves
    // down to 3, but it has been looked at already.
    for (int j = m_pDocument->GetMateCount() - 1; j >= 0; --j)
    {
        CMateAnchor* mate = m_pDocument->GetMate(j);
        if (!mate || !mate->IsValid())
            m_pDocument->RemoveMate(j, -1);
    }
    int count = 0;
    // This pass must come after the removals, because each record stores the mate's index j, which
    // a later removal would shift.
    for (int j = 0; j < m_pDocument->GetMateCount(); ++j)
    {
        const CMateAnchor* mate = m_pDocument->GetMate(j);
        for (int k = 0; mate && k < mate->GetMateCount(); ++k)
        {
            // Members are tested one by one, so a mate with two faces off their anchor adds two
            // records.
            if (m_pDocument->IsMateAligned(j, k))
                continue;
            auto warning = std::make_unique<CMatingWarning>();
            warning->m_nMate = j;
            warning->m_nMember = k;
            (void)errors.AddError(std::move(warning));
            ++count;
        }
    }
    return count;
}
