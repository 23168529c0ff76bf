// The shape approximation: building, cutting and sorting the fragments, and their volumes.
#include "grid/approximation/CApproxContainer.h"

#include "grid/approximation/CAnchorGridNode.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cmath>

namespace
{
// NaN and both infinities fail on any axis, but an inverted box (min above max) passes as long as
// its numbers are finite.
bool IsFiniteBox(const TBox3D& box)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i]))
            return false;
    return true;
}

// For shapes other than code 0 the comparisons are strict, so mere contact is no overlap: a flat
// box at x = 10 misses a zone spanning 0..10, while a rectangle there, or up to t beyond it,
// counts.
bool OverlapsZone(const CPreprocObj& object, const TBox3D& f, const TBox3D& z, double t)
{
    for (int i = 0; i < 3; ++i)
    {
        // A rectangle counts when no gap exceeds the tolerance; other shapes need volume.
        const bool overlaps = object.m_nGeomCode == 0
                                  ? (f.min[i] <= z.max[i] + t && z.min[i] <= f.max[i] + t)
                                  : (f.min[i] < z.max[i] && z.min[i] < f.max[i]);
        if (!overlaps)
            return false;
    }
    return true;
}

// The number of axes on which the box is thicker than t: 3 for a solid, 2 for a sheet, less for a
// line or point. An inverted extent is negative and so counts as not thick.
int CountThick(const TBox3D& box, double t)
{
    int thick = 0;
    for (int i = 0; i < 3; ++i)
        thick += box.max[i] - box.min[i] > t ? 1 : 0;
    return thick;
}

bool IsInsideInflated(const TBox3D& f, const TBox3D& z, double t)
{
    for (int i = 0; i < 3; ++i)
        if (f.min[i] < z.min[i] - t || f.max[i] > z.max[i] + t)
            return false;
    return true;
}

// Groups hold plain pointers, so a fragment that is about to be destroyed has to leave its group
// first, or UpdateVolumes would read a dead one.
void RemoveFromGroup(CApproxFragmentObj& fragment)
{
    if (fragment.m_pGroup)
        std::erase(fragment.m_pGroup->fragments, &fragment);
}

bool IsPlanarComponent(const CPreprocObj& object)
{
    const CCompObj* component = object.GetComponent();
    const CCompGeom* geometry = component ? component->GetGeometry() : nullptr;
    return (geometry && geometry->IsPlanar()) || object.m_nKind == PROPS_HS3;
}

/// Every zone record that the approximation makes a zone of: intersection records stand for
/// no grid of their own.
bool IsApproximatedZone(const CPreprocGrid& record)
{
    return !record.isIntersection && IsFiniteBox(record.m_box);
}
} // namespace

CApproxContainer::~CApproxContainer()
{
    Clear();
}

// Groups and fragments point at each other without owning, and neither follows those pointers on
// destruction, so the order here is free. The sequence counter is not reset; Build does that
// itself.
void CApproxContainer::Clear()
{
    m_groups.clear();
    m_pRoot.reset();
    m_unplaced.clear();
}

// The group lives on the heap, so the returned pointer stays valid while m_groups grows.
FragmentGroup* CApproxContainer::AddGroup(CPreprocObj* object)
{
    auto group = std::make_unique<FragmentGroup>();
    group->object = object;
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

// Works on one list of fragments that it owns throughout: pieces become fragments, zones cut them,
// then each zone takes its share and the rest ends in m_unplaced. Windows come last because they
// are set through the zones' own lists, which are empty until the assignment.
void CApproxContainer::Build(CPreprocModelData& model)
{
    Clear();
    // The elements file writes these numbers: counted from 0 in every build, so that the
    // file does not depend on what was approximated before in the session.
    m_nextSequence = 0;
    const double t = model.GetTolerance();
    WorkList work;
    for (const auto& holder : model.GetObjects())
    {
        CPreprocObj* object = holder.Get();
        if (!HasKindFlag(object->m_nKind, PROPS_KIND_APPROXIMATED))
            continue;
        const std::size_t first = work.size();
        for (const TPreprocPiece& piece : object->m_pieces)
            if (IsFiniteBox(piece.box))
                work.push_back(
                    std::make_unique<CApproxFragmentObj>(object, piece.box, m_nextSequence++));
        // An object with a single box gets no group here; SplitFragmentsAtZones adds one if it
        // cuts that box.
        if (work.size() - first > 1)
        {
            FragmentGroup* group = AddGroup(object);
            for (std::size_t i = first; i < work.size(); ++i)
                work[i]->m_pGroup = group;
        }
    }
    CPreprocGrid* rootRecord = model.GetRootZone();
    if (rootRecord)
        SplitFragmentsAtZones(*rootRecord, work, t);
    // Groups list their fragments only now, after the cutting, because cutting destroys the
    // originals and would leave their pointers behind.
    for (const auto& fragment : work)
        if (fragment->m_pGroup)
            fragment->m_pGroup->fragments.push_back(fragment.get());
    // Without a root zone nothing is cut or assigned: the groups are complete, GetRoot gives null
    // and all fragments wait in m_unplaced.
    if (!rootRecord)
    {
        m_unplaced = std::move(work);
        return;
    }
    // The zone fragments mirror the records' tree.
    const auto makeZones = [](auto& self, CApproxFragmentZone& zone) -> void
    {
        for (CPreprocGrid* child : zone.GetRecord()->m_children)
        {
            // Skipping a record skips its whole subtree, just as SplitFragmentsAtZones does, so
            // the boxes are cut only at zones that exist in this tree.
            if (!IsApproximatedZone(*child))
                continue;
            zone.m_children.push_back(std::make_unique<CApproxFragmentZone>(child, &zone));
            self(self, *zone.m_children.back());
        }
    };
    m_pRoot = std::make_unique<CApproxFragmentZone>(rootRecord, nullptr);
    makeZones(makeZones, *m_pRoot);
    AssignFragmentsToZones(*m_pRoot, work, t);
    m_unplaced = std::move(work);
    SetSnapWindows(*m_pRoot, model.GetModelScale());
    const auto listObjects = [](auto& self, CApproxFragmentZone& zone) -> void
    {
        for (const auto& child : zone.m_children)
            self(self, *child);
        // The root holds no fragments of its own, so its record gets no objects here.
        if (!zone.GetParent())
            return;
        for (const auto& fragment : zone.m_objects)
            zone.GetRecord()->AddObjectOnce(fragment->GetObject());
    };
    listObjects(listObjects, *m_pRoot);
}

// Cuts at the nested zones first, then at this record's box, so pieces made by inner zones may be
// cut again by the outer ones. The root has no parent and cuts nothing.
void CApproxContainer::SplitFragmentsAtZones(const CPreprocGrid& record, WorkList& work,
                                             double t)
{
    for (const CPreprocGrid* child : record.m_children)
        if (IsApproximatedZone(*child))
            SplitFragmentsAtZones(*child, work, t);
    if (!record.m_pParent)
        return;
    const TBox3D& z = record.m_box;
    std::vector<CApproxFragmentObj*> uncut;
    // The count is taken before the loop, so pieces appended for this zone are not tested against
    // it again; later zones do see them.
    const std::size_t count = work.size();
    for (std::size_t n = 0; n < count; ++n)
    {
        CApproxFragmentObj& fragment = *work[n];
        CPreprocObj& object = *fragment.GetObject();
        const TBox3D f = fragment.GetFaceBox();
        if (!OverlapsZone(object, f, z, t))
            continue;
        std::vector<TBox3D> inside;
        bool zoneInside = true;
        // True when the zone lies wholly within the fragment. The inner piece is then the zone box
        // itself, except for the two kinds tested below: they get no inner piece and so stay
        // whole.
        for (int i = 0; i < 3; ++i)
            zoneInside = zoneInside && z.min[i] >= f.min[i] && z.max[i] <= f.max[i];
        if (zoneInside)
        {
            if (object.m_nKind != PROPS_SMO && object.m_nKind != PROPS_RGN)
                inside.push_back(z);
        }
        else
        {
            TBox3D common = f;
            for (int i = 0; i < 3; ++i)
            {
                common.min[i] = std::max(f.min[i], z.min[i]);
                common.max[i] = std::min(f.max[i], z.max[i]);
            }
            inside.push_back(common);
        }
        // Slabs outside the zone inflated by t, each bounded by the exact zone face.
        std::vector<TBox3D> outside;
        // Each axis cuts off what sticks out and then narrows the rest to the zone, so slabs never
        // overlap. With a fragment of 0..10 in x and y and a zone of 4..6 in both, x yields 0..4
        // and 6..10 at full y, then y yields 0..4 and 6..10 at x 4..6 only.
        TBox3D rest = f;
        for (int i = 0; i < 3; ++i)
        {
            if (f.min[i] < z.min[i] - t)
            {
                TBox3D slab = rest;
                slab.max[i] = z.min[i];
                outside.push_back(slab);
            }
            if (f.max[i] > z.max[i] + t)
            {
                TBox3D slab = rest;
                slab.min[i] = z.max[i];
                outside.push_back(slab);
            }
            rest.min[i] = std::max(rest.min[i], z.min[i]);
            rest.max[i] = std::min(rest.max[i], z.max[i]);
        }
        // A cut needs something on both sides. A fragment that overhangs the zone by no more than
        // t has no outside slab and is left as it is.
        if (inside.empty() || outside.empty())
            continue;
        object.m_bSplit = true;
        if (!fragment.m_pGroup)
            fragment.m_pGroup = AddGroup(&object);
        for (const std::vector<TBox3D>* pieces : {&inside, &outside})
            for (const TBox3D& piece : *pieces)
            {
                // Pieces with fewer than two thick extents are dropped: with t = 0.001 a 5 x 5 x 0
                // sheet stays, a 5 x 0 x 0 strip goes.
                if (CountThick(piece, t) < 2)
                    continue;
                auto cut = std::make_unique<CApproxFragmentObj>(&object, piece, m_nextSequence++);
                cut->m_pGroup = fragment.m_pGroup;
                work.push_back(std::move(cut));
            }
        uncut.push_back(&fragment);
    }
    // The list holds the fragments that were replaced by pieces. They are erased after the loop,
    // since erasing earlier would shift the positions it walks.
    std::erase_if(work, [&uncut](const auto& fragment)
                  { return std::ranges::find(uncut, fragment.get()) != uncut.end(); });
}

// Visits the deepest zones first, and siblings from last to first, so a fragment goes to the
// innermost zone that contains it and a later sibling wins over an earlier one. Each zone leaves
// in `work` what the next may take; the root takes nothing.
void CApproxContainer::AssignFragmentsToZones(CApproxFragmentZone& zone, WorkList& work, double t)
{
    for (auto it = zone.m_children.rbegin(); it != zone.m_children.rend(); ++it)
        AssignFragmentsToZones(**it, work, t);
    if (!zone.GetParent())
        return;
    const CPreprocGrid& record = *zone.GetRecord();
    const bool copyZone = !record.IsPackage() && record.m_pGrid && record.GetZoneKind() == 1;
    WorkList kept;
    WorkList copies;
    for (auto& fragment : work)
    {
        const TBox3D box = fragment->GetFaceBox();
        if (!IsInsideInflated(box, record.m_box, t))
        {
            kept.push_back(std::move(fragment));
            continue;
        }
        const CPreprocObj& object = *fragment->GetObject();
        const int geom = object.m_nGeomCode;
        const bool thin = CountThick(box, t) < 3;
        const bool planar = geom == 0 || geom == 2 || geom == 10 || object.m_nKind == PROPS_HS3;
        const bool shaped = geom == 3 || (geom >= 5 && geom <= 8) || object.m_nKind == PROPS_SMO ||
                            object.m_nKind == PROPS_RGN;
        // A solid shape with a flat box is discarded for good: it is not passed on to the
        // enclosing zones and dies when `work` is replaced below.
        if (thin && !planar)
        {
            RemoveFromGroup(*fragment);
            continue;
        }
        // In a copying zone these shapes are not stored at all; the fragment itself moves on to
        // the enclosing zones.
        if (shaped && copyZone)
        {
            kept.push_back(std::move(fragment));
            continue;
        }
        // The zone keeps the original and hands a copy outwards. The copy must be made before the
        // move below empties the pointer, and it joins the group here because MakeCopy only sets
        // the link.
        if (copyZone)
        {
            auto copy = CApproxFragmentObj::MakeCopy(*fragment);
            if (copy->m_pGroup)
                copy->m_pGroup->fragments.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
        zone.m_objects.push_back(std::move(fragment));
    }
    for (auto& copy : copies)
        kept.push_back(std::move(copy));
    work = std::move(kept);
}

// The half-width is twice the scale times the record's tolerance on that axis: scale 0.5 and
// tolerance 0.1 give 0.1, so a face at 3 may be represented from 2.9 to 3.1.
void CApproxContainer::SetSnapWindows(CApproxFragmentZone& zone, double scale)
{
    for (const auto& child : zone.m_children)
        SetSnapWindows(*child, scale);
    if (!zone.GetParent())
        return;
    double window[3];
    for (int axis = 0; axis < 3; ++axis)
        window[axis] = 2.0 * scale * zone.GetRecord()->GetApproxTolerance(axis);
    const auto widen = [&window](CApproxFragment& fragment)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
            {
                CApproxEdge& edge = fragment.GetEdge(axis, side);
                edge.m_windowLow = edge.m_coordinate - window[axis];
                edge.m_windowHigh = edge.m_coordinate + window[axis];
            }
    };
    widen(zone);
    for (const auto& fragment : zone.m_objects)
        widen(*fragment);
    // Child zones were handled first, so this overwrites their faces with the enclosing zone's
    // window, while the objects inside them keep the child's. Children of the root keep their own,
    // as the root returns early.
    for (const auto& child : zone.m_children)
        widen(*child);
}

// Needs the edges linked to their lines. Fragment volumes come first because the group totals add
// them up; unplaced fragments keep their initial 0.
void CApproxContainer::UpdateVolumes()
{
    const auto update = [](auto& self, CApproxFragmentZone& zone) -> void
    {
        for (const auto& child : zone.m_children)
            self(self, *child);
        if (!zone.GetParent())
            return;
        for (const auto& fragment : zone.m_objects)
        {
            const TBox3D box = fragment->GetBox();
            const bool planar = IsPlanarComponent(*fragment->GetObject());
            int collapsed = 0;
            double volume = 1.0;
            fragment->m_bLost = false;
            for (int axis = 0; axis < 3; ++axis)
            {
                const CAnchorGridNode* low = fragment->GetEdge(axis, 0).m_pGridNode;
                const CAnchorGridNode* high = fragment->GetEdge(axis, 1).m_pGridNode;
                // With a line on the low face, an axis has collapsed when both faces share that
                // line; without one the coordinates decide.
                const bool same = low ? low == high : box.max[axis] <= box.min[axis];
                if (!same)
                {
                    volume *= box.max[axis] - box.min[axis];
                    continue;
                }
                // A planar component may lose one axis, and its volume is then an area: a 4 x 3
                // sheet on one line gives 12. A second collapsed axis, or the first on a solid,
                // marks the box lost with volume 0.
                if (planar && ++collapsed == 1)
                    continue;
                fragment->m_bLost = true;
                volume = 0.0;
                break;
            }
            fragment->m_snappedVolume = volume;
        }
    };
    if (m_pRoot)
        update(update, *m_pRoot);
    for (const auto& group : m_groups)
    {
        group->totalVolume = 0.0;
        // Copies repeat a box that an inner zone already holds, so counting them would inflate the
        // total.
        for (const CApproxFragmentObj* fragment : group->fragments)
            if (!fragment->m_nCopy)
                group->totalVolume += fragment->m_snappedVolume;
    }
}
