// The preprocessed model: collection of the components and grid zones of one tree.
#include "check/CPreprocModelData.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "check/CutRules.h"
#include "check/IModelCheckHost.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "document/IImportedBodies.h"
#include "document/IProgramLog.h"
#include "model/ActiveDocument.h"
#include "model/CObjBase.h"
#include "model/IObjectGrid.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/TObjRef.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>

namespace
{
// A NaN or infinite coordinate would spread through the model box into the tolerance tests and
// bucket numbers, so zones and components are tested with this before they are stored.
bool IsFinite(const TPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsFinite(const TBox3D& box)
{
    return IsFinite(box.min) && IsFinite(box.max);
}

/// Whether the node is the package or lies below one.
bool IsInPackage(const CNodeObj& node)
{
    for (const CNodeObj* n = &node; n; n = n->GetParent())
        if (const CGroupObj* group = n->AsGroupObj(); group && group->AsPackageObj())
            return true;
    return false;
}

/// The number of slices of the model box per axis in the objects' slice masks.
constexpr int kSliceCount = 30;

/// Buckets of a regular grid over the model box. Each object is listed in every bucket that
/// its box, enlarged by the tolerance, touches, so the objects that may touch one are found
/// without a pass over all of them: the cutting of regions stays near n log n where a model
/// holds many small parts.
class CNeighbourIndex
{
public:
    // The number of buckets follows the number of objects: 30 objects give a cube root of about
    // 3.1, so 3 buckets per axis and 27 in all. The stamps start at -1, which equals no object
    // index.
    CNeighbourIndex(const TBox3D& space, std::size_t count, double tolerance)
        : m_space(space), m_tolerance(tolerance), m_stamp(count, -1)
    {
        const int perAxis = std::clamp(
            static_cast<int>(std::cbrt(static_cast<double>(count))), 1, kMaxPerAxis);
        for (int k = 0; k < 3; ++k)
        {
            const double extent = space.max[k] - space.min[k];
            // An axis without extent gets one bucket and a step of 1, so Cell does not divide by
            // zero.
            m_count[k] = extent > 0.0 ? perAxis : 1;
            m_step[k] = extent > 0.0 ? extent / m_count[k] : 1.0;
        }
        m_buckets.resize(static_cast<std::size_t>(m_count[0]) * m_count[1] * m_count[2]);
    }

    void Add(int index, const TBox3D& box)
    {
        ForEachBucket(box, [index](std::vector<int>& bucket) { bucket.push_back(index); });
    }

    /// The objects listed before `index` that share a bucket with the box, highest first.
    void CollectEarlier(int index, const TBox3D& box, std::vector<int>& out)
    {
        out.clear();
        ForEachBucket(box,
                      [&](std::vector<int>& bucket)
                      {
                          // A large object is listed in several buckets; the stamp lets it into
                          // the result only the first time it is met.
                          for (const int other : bucket)
                              if (other < index && m_stamp[other] != index)
                              {
                                  m_stamp[other] = index;
                                  out.push_back(other);
                              }
                      });
        std::ranges::sort(out, std::greater<>());
    }

private:
    static constexpr int kMaxPerAxis = 64;

    int Cell(int k, double c) const
    {
        // The clamp works on the double, before the cast, because a value outside the range of int
        // has no defined conversion. Coordinates beyond the space fall into the first or last
        // bucket.
        const double cell = std::floor((c - m_space.min[k]) / m_step[k]);
        return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(m_count[k] - 1)));
    }

    template <class Action> void ForEachBucket(const TBox3D& box, Action action)
    {
        int low[3];
        int high[3];
        for (int k = 0; k < 3; ++k)
        {
            // Boxes are enlarged both when they are added and when they are looked up, so two
            // boxes that touch within the tolerance share a bucket even if a bucket border runs
            // between them.
            low[k] = Cell(k, box.min[k] - m_tolerance);
            high[k] = Cell(k, box.max[k] + m_tolerance);
        }
        for (int x = low[0]; x <= high[0]; ++x)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int z = low[2]; z <= high[2]; ++z)
                    action(m_buckets[(static_cast<std::size_t>(x) * m_count[1] + y) * m_count[2] +
                                     z]);
    }

    TBox3D m_space;
    double m_tolerance;
    int m_count[3] = {1, 1, 1};
    double m_step[3] = {1.0, 1.0, 1.0};
    std::vector<std::vector<int>> m_buckets;
    /// The last index whose candidates listed each object.
    std::vector<int> m_stamp;
};

/// Adds the box's faces on the axis that lie within [low, high].
void AddFaces(const TBox3D& box, int axis, double low, double high, std::vector<double>& out)
{
    // Both limits are included. A box with no thickness on the axis adds the same coordinate
    // twice, and the caller has to merge the two.
    for (const double c : {box.min[axis], box.max[axis]})
        if (c >= low && c <= high)
            out.push_back(c);
}

/// Whether the box meets the range enlarged by t.
bool Touches(const TBox3D& box, const TBox3D& range, double t)
{
    // A gap of exactly t still counts as touching. An axis of the range that runs from -DBL_MAX to
    // DBL_MAX rejects no finite box.
    for (int k = 0; k < 3; ++k)
        if (box.max[k] < range.min[k] - t || box.min[k] > range.max[k] + t)
            return false;
    return true;
}

/// A node whose numbers cannot be placed is left out, and the session log says so.
void LogNonFinite(const CNodeObj& node, const char* what)
{
    TRegistry<IProgramLog>::Get().AppendSessionLog(FormatString(
        "%s '%s' has a coordinate or size that is not a number and is left out of the model.",
        what, node.GetName().GetString()));
}
} // namespace

CPreprocModelData::CPreprocModelData(CSorvikDoc* document)
    : m_pDocument(document), m_nObjectId(NewObjectId())
{
    // The unit box stands in until components are collected, so the model box has an extent from
    // the start.
    m_modelBox = TBox3D(TPoint3D{0.0, 0.0, 0.0}, TPoint3D{1.0, 1.0, 1.0});
}

CPreprocModelData::~CPreprocModelData()
{
    Clear();
}

// The last root and its id stay, since Rebuild compares against them. Object indices and zone
// pointers held elsewhere are invalid after this call.
void CPreprocModelData::Clear()
{
    m_objects.clear();
    m_fanIndices.clear();
    m_cornerHull = TBox3D();
    m_zones.clear();
    m_nFloorIndex = -1;
    m_nCeilingIndex = -1;
    m_bPrecomputePending = false;
    m_bPairsListed = false;
    m_pairStart.clear();
    m_pairEarlier.clear();
}

// This goes through the same test as any other call of Rebuild, so it does nothing while the root
// keeps its id and no cutting is pending.
void CPreprocModelData::Update()
{
    if (m_pLastRoot)
        Rebuild(m_pLastRoot);
}

// Collects everything anew when the root or its id has changed. The order is fixed: root zone,
// tree traversal, zone intersections, model box and tolerance, cutting of regions, then solar
// shading, which reads the cut pieces. While the user drags, the cutting is put off and the
// objects keep their whole boxes until a later call finds the drag ended.
void CPreprocModelData::Rebuild(CNodeObj* root)
{
    const bool dragging = m_pDocument && m_pDocument->IsManipulating();
    const int id = root ? root->GetObjectId() : 0;
    // A null root counts as unchanged only once its single root zone exists; otherwise a first
    // call with null would return without creating that zone.
    if (root == m_pLastRoot && id == m_nLastRootId && (root || m_zones.size() == 1))
    {
        if (m_bPrecomputePending && !dragging)
        {
            m_bPrecomputePending = false;
            PrepareObjectRegions();
            // The regions changed: holders that follow the id must build from them again.
            m_nObjectId = NewObjectId();
        }
        return;
    }
    m_pLastRoot = root;
    m_nLastRootId = id;
    Clear();
    // The root zone has to be the first record before the traversal starts: AddZone inserts
    // through m_zones.front(), and the searches over real zones begin at index 1.
    auto rootZone = std::make_unique<CPreprocGrid>(this);
    rootZone->m_box =
        TBox3D(TPoint3D{-DBL_MAX, -DBL_MAX, -DBL_MAX}, TPoint3D{DBL_MAX, DBL_MAX, DBL_MAX});
    m_zones.push_back(std::move(rootZone));
    m_pRoot = root;
    if (root)
    {
        // The traversal calls Process on this object for the nodes it visits. The order of the
        // visits becomes the order of m_objects, and that decides which component cuts which.
        NodeTraversalSetup setup;
        setup.processor = this;
        setup.visitGroups = true;
        (void)TraverseNodeTree(setup, root);
        BuildZoneIntersections();
        if (!m_objects.empty())
        {
            // The box starts from the first object and not from the unit box, which would
            // otherwise stay part of the model's extent.
            m_modelBox = m_objects.front()->m_box;
            m_cornerHull = TBox3D(m_objects.front()->m_box.min, m_objects.front()->m_box.min);
            for (const auto& object : m_objects)
            {
                m_modelBox.Include(object->m_box);
                m_cornerHull.IncludePoint(object->m_box.min);
                m_cornerHull.IncludePoint(object->m_box.max);
            }
            const TPoint3D size = m_modelBox.GetSize();
            m_largestExtent =
                std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
            // The tolerance must be set before the regions are prepared, as both the neighbour
            // search and the cuts use it.
            m_tolerance = PreprocGridTol();
        }
        if (dragging)
            m_bPrecomputePending = true;
        else
            PrepareObjectRegions();
        ComputeSolarShading();
    }
    else
    {
        m_tolerance = 0.0;
        m_largestExtent = 1.0;
        m_modelBox = TBox3D(TPoint3D{0.0, 0.0, 0.0}, TPoint3D{1.0, 1.0, 1.0});
    }
    // A new id tells holders of derived data that the collection has changed, also when the new
    // root is null.
    m_nObjectId = NewObjectId();
}

// Only the node's own disabled flag is tested here, not those of its ancestors. A group becomes a
// zone only if it has a grid and is the package or lies below it; components need no package above
// them.
int CPreprocModelData::Process(const NodeTraversal& record)
{
    CNodeObj* node = record.node;
    if (!node)
        return 1;
    if (CGroupObj* group = node->AsGroupObj();
        group && group->GetObjectGrid() && !group->HasFlags(NODE_DISABLED) && IsInPackage(*group))
        AddZone(record, *group);
    if (CCompObj* component = node->AsCompObj(); component && !component->HasFlags(NODE_DISABLED))
        AddComponent(record, *component);
    return 1;
}

void CPreprocModelData::AddZone(const NodeTraversal& record, CGroupObj& group)
{
    IObjectGrid* grid = group.GetObjectGrid();
    TBox3D box;
    group.GetVisibleBoundingBox(box, record.transform);
    if (box.IsEmpty())
    {
        // An empty zone still has the box of its grid's size at the group's placement.
        const CTransform& placement = record.transform;
        box.SetCorners(placement.TransformPoint(TPoint3D{0.0, 0.0, 0.0}),
                       placement.TransformPoint(grid->GetGridSize()));
    }
    if (!IsFinite(box))
    {
        LogNonFinite(group, "The grid zone");
        return;
    }
    // The box is written back to the model's own grid, and only after it has proved finite.
    grid->SetGridBox(box);
    auto zone = std::make_unique<CPreprocGrid>(this);
    zone->m_pGrid = grid;
    zone->m_transform = record.transform;
    zone->m_box = box;
    // The pointer is taken before the move, which leaves `zone` empty.
    CPreprocGrid* const added = zone.get();
    m_zones.push_back(std::move(zone));
    // Zones may arrive in any order, because InsertZone also moves zones already placed below a
    // new one that contains them. The result is not needed: the root's box spans the whole range
    // of double.
    m_zones.front()->InsertZone(added);
}

void CPreprocModelData::AddComponent(const NodeTraversal& record, CCompObj& component)
{
    ObjRefHolder<CPreprocObj> object(new CPreprocObj);
    object->m_transform = record.transform;
    component.GetBoundingBox(object->m_box, record.transform);
    object->m_size = component.GetSize();
    // The return comes before anything is stored, so a component left out takes no index and the
    // indices stay without gaps.
    if (!IsFinite(object->m_box) || !IsFinite(object->m_size) ||
        !IsFinite(record.transform.GetTranslation()))
    {
        LogNonFinite(component, "The component");
        return;
    }
    object->SetComponent(&component);
    // -1 marks a component without properties, and likewise one without geometry below.
    object->m_nKind = component.GetProps() ? component.GetProps()->GetTypeCode() : -1;
    object->m_nGeomCode = component.GetGeometry() ? component.GetGeometry()->GetGeomCode() : -1;
    // The index is the position the object gets at the end of this method. Nothing may be added to
    // m_objects in between, since the fan, floor and ceiling indices are used to look it up.
    object->m_nIndex = static_cast<int>(m_objects.size());
    // The first component with the floor's id is kept, and later ones with the same id are
    // ignored. The ceiling is handled in the same way.
    if (m_nFloorIndex == -1 && component.GetGuid() == GetRoomFloorId())
        m_nFloorIndex = object->m_nIndex;
    if (m_nCeilingIndex == -1 && component.GetGuid() == GetRoomCeilingId())
        m_nCeilingIndex = object->m_nIndex;
    // Every face and edge of the box is visible until later components are cut out of it.
    object->ResetRegion();
    // The walk ends at the nearest board group, even if its parent turns out not to be a board
    // object.
    for (const CNodeObj* node = component.GetParent(); node; node = node->GetParent())
        if (node->AsNewPcbBoardGrp())
        {
            CNodeObj* pcb = node->GetParent();
            if (pcb && pcb->AsNewPcbObj())
                object->SetPcbObject(pcb);
            break;
        }
    if (object->m_nKind == PROPS_FAN || object->m_nKind == PROPS_EFN)
        m_fanIndices.push_back(object->m_nIndex);
    if (IsEnclosureSideKind(object->m_nKind))
    {
        // The side is the index of the record directly below the enclosure, not of the component
        // itself. For an enclosure whose child 3 is a group holding the component, sideIndex
        // becomes 3.
        for (const NodeTraversal* r = &record; r && r->parent; r = r->parent)
            if (r->parent->node && r->parent->node->AsEnclosureObj())
            {
                object->sideIndex = r->index;
                break;
            }
    }
    m_objects.push_back(std::move(object));
}

void CPreprocModelData::BuildZoneIntersections()
{
    // m_zones grows during this loop, so it runs by index and reads the size anew; the new overlap
    // records are visited too. The record pointers stay valid because the vector holds only owning
    // pointers, not the records themselves.
    for (std::size_t z = 0; z < m_zones.size(); ++z)
    {
        CPreprocGrid* zone = m_zones[z].get();
        // Overlaps are added to the children of `a`, not of `zone`, so this count stays right
        // throughout the pair loops.
        const std::size_t count = zone->m_children.size();
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j)
            {
                CPreprocGrid* a = zone->m_children[i];
                CPreprocGrid* b = zone->m_children[j];
                TBox3D common = a->m_box;
                if (!common.Intersect(b->m_box))
                    continue;
                const TPoint3D size = common.GetSize();
                // Zones that only share a face have a common box without thickness: 0 to 4 and 4
                // to 6 give size 0 and no record, while 0 to 4 and 3 to 6 give 3 to 4. If the
                // common box is all of `a`, a record would only repeat `a`.
                if (!(size.x > 0.0 && size.y > 0.0 && size.z > 0.0) || common == a->m_box)
                    continue;
                auto overlap = std::make_unique<CPreprocGrid>(this);
                overlap->isIntersection = true;
                // The overlap takes grid and transform from `b` but hangs below `a`. It therefore
                // reports the group, zone kind and tolerances of `b`.
                overlap->m_pGrid = b->m_pGrid;
                overlap->m_transform = b->m_transform;
                overlap->m_box = common;
                overlap->m_pParent = a;
                a->m_children.push_back(overlap.get());
                m_zones.push_back(std::move(overlap));
            }
    }
}

// What is counted are zone records, including the root and the overlaps. An overlap counts as a
// heat-transfer-coefficient zone when the grid it shares is one.
int CPreprocModelData::GetObjectCount(bool htcOnly) const
{
    if (!htcOnly)
        return static_cast<int>(m_zones.size());
    return static_cast<int>(std::ranges::count_if(
        m_zones, [](const auto& zone) { return zone->GetZoneKind() == GRID_ZONE_HTC; }));
}

// Counts the fans that can move air and gives the axis they share in `axis`, which may be null.
// The axis is -1 both when no fan counts and when the fans differ, so the returned count is needed
// to tell these apart.
int CPreprocModelData::CountActiveFans(int* axis) const
{
    int count = 0;
    int commonAxis = -1;
    for (const int index : m_fanIndices)
    {
        const CPreprocObj* object = m_objects[static_cast<std::size_t>(index)].Get();
        const CCompObj* component = object->GetComponent();
        if (!component || component->HasFlags(NODE_DISABLED))
            continue;
        const auto* fan = DynamicDowncast<CProps_FANx>(component->GetProps());
        if (!fan || fan->Values().m_bFailed)
            continue;
        const CProps_FANx::TValues& values = fan->Values();
        // The comparison is negated so that a velocity that is not a number is skipped like a zero
        // one.
        if (values.m_nFlowSpec == CProps_FANx::FLOW_INPUT_VELOCITY &&
            !(std::fabs(values.m_dVelocity) > DBL_MIN))
            continue;
        if (values.m_nFlowSpec == CProps_FANx::FLOW_INPUT_RATE &&
            fan->GetFlowValueInForce().IsZero())
            continue;
        const int fanAxis = object->m_transform.GetLocalAxis(2);
        // The first counted fan sets the axis, and one that differs turns it to -1 for good. Fans
        // on axes 2, 2, 0 give 2, 2, -1, and another fan on axis 0 leaves it at -1.
        commonAxis = count == 0 ? fanAxis : (commonAxis == fanAxis ? fanAxis : -1);
        ++count;
    }
    if (axis)
        *axis = commonAxis;
    return count;
}

// Works in three steps: slice masks for each object, then the cuts of later objects into earlier
// ones, then outlines and pieces. Regions must be whole on entry, as AddComponent leaves them, and
// the tolerance and model box must be those of the current objects.
void CPreprocModelData::PrepareObjectRegions()
{
    const std::size_t count = m_objects.size();
    if (count == 0)
        return;
    const double t = m_tolerance;
    // The masks filter the pairs of the conflict check.
    m_bPairsListed = false;
    for (int k = 0; k < 3; ++k)
    {
        double bounds[kSliceCount + 1];
        const double step = (m_modelBox.max[k] - m_modelBox.min[k]) / kSliceCount;
        bounds[0] = m_modelBox.min[k];
        for (int i = 1; i < kSliceCount; ++i)
            bounds[i] = bounds[i - 1] + step;
        // The last bound is set directly, because rounding in the repeated additions could leave
        // it just short of the box and drop objects at the far end.
        bounds[kSliceCount] = m_modelBox.max[k];
        for (const auto& object : m_objects)
        {
            std::uint32_t mask = 0;
            // Bit i is set when the box touches slice i within the tolerance. In a model from 0 to
            // 30 each slice is 1 wide, so an object from 2.5 to 4.2 gets bits 2, 3 and 4, the mask
            // 28. On an axis without extent the bounds coincide and all 30 bits are set, so that
            // axis rejects no pair.
            for (int i = 0; i < kSliceCount; ++i)
                if (bounds[i] - t <= object->m_box.max[k] && object->m_box.min[k] <= bounds[i + 1] + t)
                    mask |= 1u << i;
            object->sliceMask[k] = mask;
        }
    }

    const auto isFloorOrCeiling = [this](int i)
    { return i == m_nFloorIndex || i == m_nCeilingIndex; };
    // The later object of a pair cuts the earlier one. As j rises, the later object has not yet
    // been cut itself when it is used, so it takes away its whole region and not a remainder.
    ForEachNeighbourPair([&](int j, std::vector<int>& earlier)
    {
        CPreprocObj& later = *m_objects[j];
        // The room's floor and ceiling cut nothing, and below they are cut only by objects of kind
        // PROPS_CUT.
        if (isFloorOrCeiling(j))
            return;
        for (const int i : earlier)
        {
            if (isFloorOrCeiling(i) && later.m_nKind != PROPS_CUT)
                continue;
            CPreprocObj& object = *m_objects[i];
            // Boxes that meet share a slice on each axis, so one axis without a common bit is
            // enough to pass over the pair before the costlier cut.
            if ((object.sliceMask[0] & later.sliceMask[0]) == 0 ||
                (object.sliceMask[1] & later.sliceMask[1]) == 0 ||
                (object.sliceMask[2] & later.sliceMask[2]) == 0)
                continue;
            // At most one of the two cuts applies to a pair, and the planar rule is asked first.
            if (PlanarCutRule(later.m_nKind, later.m_nGeomCode, object.m_nKind, object.m_nGeomCode))
                object.m_region.SubtractPlanar(later.m_region, t);
            else if (ApproximationCutRule(later.m_nKind, later.m_nGeomCode, object.m_nKind,
                                          object.m_nGeomCode))
                object.m_region.Subtract(later.m_region, t);
        }
    });
    // Each pass writes only its own object's outline.
    const bool withEdges = !TRegistry<IModelCheckHost>::Get().IsLargeModelRendering();
    const long n = static_cast<long>(count);
#pragma omp parallel for schedule(dynamic, 1)
    // This can run in parallel only after the serial cutting is finished, since a cut reads one
    // object's region and writes another's.
    for (long i = 0; i < n; ++i)
    {
        CPreprocObj& object = *m_objects[static_cast<std::size_t>(i)];
        if (withEdges)
            object.m_region.BuildEdges();
        else
            object.m_region.ClearOutlineEdges();
        object.UpdatePieces();
    }
}

// Calls `visit` once for each index from 1 upwards, also when no earlier neighbour was found. The
// list holds candidates by bucket, which need not really touch. It is reused for the next call, so
// the visitor may change it but must not keep a reference to it.
void CPreprocModelData::ForEachNeighbourPair(
    const std::function<void(int, std::vector<int>&)>& visit) const
{
    const std::size_t count = m_objects.size();
    if (count < 2)
        return;
    CNeighbourIndex index(m_modelBox, count, m_tolerance);
    for (std::size_t i = 0; i < count; ++i)
        index.Add(static_cast<int>(i), m_objects[i]->m_box);
    std::vector<int> earlier;
    for (std::size_t j = 1; j < count; ++j)
    {
        index.CollectEarlier(static_cast<int>(j), m_objects[j]->m_box, earlier);
        visit(static_cast<int>(j), earlier);
    }
}

void CPreprocModelData::ComputeSolarShading()
{
    const CGlobalSettings* settings = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    if (!settings || !settings->bEnableHeatTransfer || !settings->bSolarEnabled)
        return;
    TPoint3D sun;
    settings->GetSolarVector(sun);
    // A vector of zero length has no direction and cannot be normalized.
    if (sun.IsZero())
        return;
    sun.Normalize();
    for (const auto& object : m_objects)
    {
        const CCompObj* component = object->GetComponent();
        const CModelProps* props = component ? component->GetProps() : nullptr;
        TObjRef<IScalarPropConst> absorptivity;
        if (!props || !props->GetSolarAbsorptivityProp(absorptivity))
            continue;
        // An object counts as sunlit until something intercepts the ray. Only the ray from the
        // centre of its box is tested, so an object is either sunlit or shaded as a whole, even
        // where a shadow covers half of it.
        object->m_nSunlit = 1;
        const TPoint3D centre = object->m_box.GetCenter();
        for (const auto& other : m_objects)
        {
            // The centre lies in the object's own box, so without this test it could shade itself.
            if (other.Get() == object.Get())
                continue;
            const CCompObj* shading = other->GetComponent();
            double transmittance = 0.0;
            if (!shading || !PropsInterceptsRadiation(shading->GetProps(), transmittance))
                continue;
            // The pieces left after cutting are tested instead of the whole box, so a ray can pass
            // through an opening cut into a wall.
            const auto& pieces = other->m_region.GetPieces();
            if (std::any_of(pieces.begin(), pieces.end(), [&](const TBoxPiece& piece)
                            { return centre.RayHitsBox(sun, piece.box, false); }))
            {
                object->m_nSunlit = 0;
                break;
            }
        }
    }
}

// Sums over the components at or below `group`; null stands for the root of the last rebuild. If
// there is none either, the totals stay at their initial values.
void CPreprocModelData::GetTotals(TPreprocTotals& totals, const CNodeObj* group,
                                  bool includeEmpty) const
{
    totals = TPreprocTotals();
    if (!group)
        group = m_pLastRoot;
    if (!group)
        return;
    const bool transient = m_pDocument && m_pDocument->IsTransient();
    for (const auto& object : m_objects)
    {
        const CCompObj* component = object->GetComponent();
        if (!component || (component != group && !component->IsDescendantOf(group)))
            continue;
        // The object is counted before the test for pieces, so `count` includes components that
        // were cut away entirely or are empty, though they add no power, volume or mass.
        ++totals.count;
        const TBoxPieceList& pieces = object->m_region.GetPieces();
        if (pieces.IsEmpty() || (object->m_nKind == PROPS_NUL && !includeEmpty))
            continue;
        const CModelProps* props = component->GetProps();
        const double power = GetComponentPower(*object, transient);
        if (power != 0.0)
        {
            ++totals.poweredCount;
            totals.totalPower += power;
        }
        // The shape's own volume only while nothing was cut away: one piece left by a cut
        // is smaller than the shape, and the part cut away belongs to the later object.
        const CCompGeom* geometry = component->GetGeometry();
        // A box 2 long that loses one half is still a single piece, but its bounds no longer equal
        // its box, so its volume comes from the piece and not from the shape.
        const bool whole = pieces.GetCount() == 1 && object->m_region.GetBounds() == object->m_box;
        const double volume =
            whole && geometry ? geometry->GetVolume() : pieces.GetVolume();
        totals.totalVolume += volume;
        if (double density = 0.0; props && props->GetMassDensity(density))
            totals.totalMass += volume * density;
    }
}

// A heat power given by the properties comes first. Otherwise a patch with a heat flux gives flux
// times the face area left after cutting, so 500 per unit area on 0.02 gives 10. Anything else,
// including a component without properties, gives 0.
double CPreprocModelData::GetComponentPower(const CPreprocObj& object, bool transient) const
{
    const CCompObj* component = object.GetComponent();
    const CModelProps* props = component ? component->GetProps() : nullptr;
    TObjRef<IDependentPropConst> heatPower;
    if (props && props->GetHeatPowerProp(heatPower))
        return GetDependentPropMax(*heatPower, false);
    if (const auto* patch = dynamic_cast<const CProps_EWP*>(props);
        patch && patch->Values().m_nHeatMode == CProps_EWP::TYPE_HEAT_FLUX)
        return GetDependentPropMax(patch->Values().m_heatFlux, transient) *
               object.m_region.GetPieces().GetFaceAreaSum(object.m_transform.GetLocalAxis(0),
                                                          object.m_transform.GetLocalAxis(1));
    return 0.0;
}

// The root shown in the document goes before the package; the root of the last rebuild serves only
// where there is no document.
CNodeObj* CPreprocModelData::GetCurrentRoot() const
{
    if (!m_pDocument)
        return m_pLastRoot;
    if (CNodeObj* shown = m_pDocument->GetShownRoot())
        return shown;
    return m_pDocument->GetPackageRoot();
}

CPreprocGrid* CPreprocModelData::FindZoneByPath(const CString& path,
                                                const CNodeObj* ancestor) const
{
    // An overlap has the same group, and so the same path, as the zone whose grid it shares.
    // Overlaps are appended after the zones of the traversal, so the zone's own record is found
    // first.
    for (std::size_t z = 1; z < m_zones.size(); ++z)
    {
        const CGroupObj* group = m_zones[z]->GetGroup();
        if (group && GetNodePath(group, ancestor, true) == path)
            return m_zones[z].get();
    }
    return nullptr;
}

void CPreprocModelData::GetImportedBodyPlanes(const CPreprocObj& object, int axis,
                                              std::vector<double>& planes) const
{
    // The list is emptied before any return, because the caller reuses one vector for all objects
    // and would otherwise add the previous object's planes again.
    planes.clear();
    // Only an arbitrary shape can be an imported body: the others are answered without
    // reading their component, once per object and axis.
    if (object.m_nGeomCode != GEOM_ARBITRARY)
        return;
    // The approximation belongs to the imported object, the parent of its generated
    // component: the component itself is no imported body.
    const CCompObj* component = object.GetComponent();
    const CGroupObj* owner = component ? component->GetParent() : nullptr;
    const IImportedBodies& bodies = TRegistry<IImportedBodies>::Get();
    if (!owner || !bodies.IsImportedBody(*owner))
        return;
    std::vector<double> lines[3];
    TPoint3D steps;
    if (!bodies.GetApproxGridLines(*owner, lines, steps))
        return;
    // The lines lie in the component's own frame: take those of the local axis that lies
    // along this one.
    const TAxesOrientation::TEntry& entry = object.m_transform.GetOrientation().entry[axis];
    // A line at u lies at sign * u + offset: with sign -1 and offset 10, the line at 3 gives the
    // plane 7. A negative sign also reverses the order, so callers must not expect sorted planes.
    const double offset = object.m_transform.GetTranslation()[axis];
    for (const double u : lines[entry.axis])
        if (const double c = entry.sign * u + offset; std::isfinite(c))
            planes.push_back(c);
}

void CPreprocModelData::GetAnchorCoordinates(int axis, std::vector<double>& out) const
{
    CollectAnchorCoordinates(axis, -DBL_MAX, DBL_MAX, out);
}

void CPreprocModelData::GetRegionAnchorCoordinates(int axis, std::vector<double>& out,
                                                   const CPreprocGrid& zone) const
{
    out.clear();
    // The axis is tested here as well as in the collecting method, because it indexes the zone's
    // box before that method is called.
    if (axis < 0 || axis > 2)
        return;
    CollectAnchorCoordinates(axis, zone.m_box.min[axis], zone.m_box.max[axis], out);
}

// Gathers the faces of components and zones and the planes of imported bodies between two limits,
// then sorts and merges them. An axis outside 0 to 2 gives an empty list.
void CPreprocModelData::CollectAnchorCoordinates(int axis, double low, double high,
                                                 std::vector<double>& out) const
{
    out.clear();
    if (axis < 0 || axis > 2)
        return;
    const double t = m_tolerance;
    // Only the chosen axis is limited. Objects beside the zone on the other two axes therefore add
    // their faces too.
    TBox3D range(TPoint3D{-DBL_MAX, -DBL_MAX, -DBL_MAX}, TPoint3D{DBL_MAX, DBL_MAX, DBL_MAX});
    range.min[axis] = low;
    range.max[axis] = high;
    std::vector<double> planes;
    for (const auto& object : m_objects)
    {
        if (!Touches(object->m_box, range, t))
            continue;
        AddFaces(object->m_box, axis, low - t, high + t, out);
        GetImportedBodyPlanes(*object, axis, planes);
        for (const double c : planes)
            if (c >= low - t && c <= high + t)
                out.push_back(c);
    }
    // The root zone at index 0 is left out, since its faces at -DBL_MAX and DBL_MAX would become
    // anchors.
    for (std::size_t z = 1; z < m_zones.size(); ++z)
        if (Touches(m_zones[z]->m_box, range, t))
            AddFaces(m_zones[z]->m_box, axis, low - t, high + t, out);
    std::ranges::sort(out);
    // Each value is compared with the last one kept, not with its neighbour, so a chain of close
    // values does not collapse into one. With a tolerance of 0.1, the values 0, 0.06 and 0.12
    // leave 0 and 0.12. Writing in place works because `kept` does not run ahead of the value
    // being read.
    std::size_t kept = 0;
    for (const double c : out)
        if (kept == 0 || c - out[kept - 1] > t)
            out[kept++] = c;
    out.resize(kept);
}

// The factor below 1 keeps the two faces of the smallest object apart: for a least size of 1 the
// tolerance is 0.8, and faces 1 apart are not merged.
double PreprocGridTol()
{
    return 0.8 * GetMinObjectSize();
}

// The new data holds no zones, not even the root zone, until Rebuild has run.
std::unique_ptr<IPreprocModelData> CPreprocModelDataFactory::Create(CSorvikDoc* document) const
{
    return std::make_unique<CPreprocModelData>(document);
}
