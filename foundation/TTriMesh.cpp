// TTriMesh: face ownership, bounds, and the box tree built by splitting the faces at the middle
// of the longest side of their box, without recursion so that no distribution of the faces
// can exhaust the stack.
#include "foundation/TTriMesh.h"

#include "foundation/TMeshBoxNode.h"
#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"

#include <cassert>
#include <unordered_set>
#include <utility>

namespace
{
using RecordList = std::vector<std::unique_ptr<TMeshBox>>;

/// A leaf holding the one record of the list, or an inner node holding the union of them.
std::unique_ptr<TMeshBoxNode> MakeNode(RecordList& records)
{
    if (records.size() == 1)
        return std::make_unique<TMeshBoxNode>(std::move(records.front()));
    return std::make_unique<TMeshBoxNode>(std::make_unique<TMeshBox>(TMeshBox::UnionOf(records)));
}

/// Moves the last ceil(n / 2) records of `from` (n being its size) one by one to the end of
/// `to`.
void MoveHalf(RecordList& from, RecordList& to)
{
    const std::size_t count = (from.size() + 1) / 2;
    for (std::size_t i = 0; i < count; ++i)
    {
        to.push_back(std::move(from.back()));
        from.pop_back();
    }
}

/// Splits the records of an inner node into the lower and upper half along the longest side
/// of its box; both halves come out non-empty, even when all centres coincide.
void Split(const TBox3D& box, RecordList& records, RecordList& lower, RecordList& upper)
{
    const TPoint3D size = box.GetSize();
    // Ties prefer x over z, y over z and y over x.
    int axis;
    if (size.x > size.y)
        axis = size.z > size.x ? 2 : 0;
    else
        axis = size.z > size.y ? 2 : 1;
    const double split = (box.min[axis] + box.max[axis]) / 2;

    for (std::unique_ptr<TMeshBox>& record : records)
    {
        const double centre = (record->box.min[axis] + record->box.max[axis]) / 2;
        (centre > split ? upper : lower).push_back(std::move(record));
    }
    records.clear();
    if (upper.empty())
        MoveHalf(lower, upper);
    else if (lower.empty())
        MoveHalf(upper, lower);
}
} // namespace

TTriMesh::~TTriMesh()
{
    // A face clears its own entry as it goes.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        if (TMeshFace* face = m_entries[i])
            delete face;
    }
}

void TTriMesh::AddFace(TMeshFace* face)
{
    if (!face)
        return;
    const auto [slot, added] = m_slots.try_emplace(face, m_entries.size());
    if (added)
        m_entries.push_back(nullptr);
    TMeshFace*& entry = m_entries[slot->second];
    if (entry == face)
        return;
    entry = face;
    face->m_sets.push_back(this);
}

void TTriMesh::AddTriangles(std::vector<TMeshVertex*>& corners)
{
    std::vector<TMeshVertex*> skipped;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
    {
        TMeshVertex* v[3] = {corners[i], corners[i + 1], corners[i + 2]};
        if (!v[0] || !v[1] || !v[2] || v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
        {
            skipped.insert(skipped.end(), v, v + 3);
            continue;
        }
        TMeshEdge* edges[3];
        for (int k = 0; k < 3; ++k)
        {
            TMeshVertex* a = v[k];
            TMeshVertex* b = v[(k + 1) % 3];
            edges[k] = a->FindEdgeTo(b);
            if (!edges[k])
                edges[k] = new TMeshEdge(a, b);
        }
        AddFace(new TMeshFace(edges[0], edges[1], edges[2]));
    }
    // A corner left over past the last whole triple belongs to no triangle either.
    for (std::size_t i = corners.size() - corners.size() % 3; i < corners.size(); ++i)
        skipped.push_back(corners[i]);
    std::unordered_set<TMeshVertex*> freed;
    // A corner may stand in the list more than once: look at each vertex only while it lives.
    for (TMeshVertex* vertex : skipped)
    {
        if (!vertex || freed.count(vertex) != 0 || !vertex->GetEdges().empty())
            continue;
        freed.insert(vertex);
        delete vertex;
    }
    corners.clear();
}

int TTriMesh::GetFaceCount() const
{
    int count = 0;
    for (const TMeshFace* face : m_entries)
        count += face ? 1 : 0;
    return count;
}

std::vector<TMeshFace*> TTriMesh::GetFaces() const
{
    std::vector<TMeshFace*> faces;
    for (TMeshFace* face : m_entries)
    {
        if (face)
            faces.push_back(face);
    }
    return faces;
}

TMeshBox TTriMesh::GetBounds() const
{
    TMeshBox bounds;
    std::unordered_set<const TMeshVertex*> seen;
    for (const TMeshFace* face : m_entries)
    {
        if (!face)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            const TMeshVertex* corner = face->GetCorner(i);
            if (seen.insert(corner).second)
                bounds.IncludePoint(corner);
        }
    }
    return bounds;
}

std::unique_ptr<TMeshBoxNode> TTriMesh::BuildBoxTree() const
{
    RecordList records;
    for (const TMeshFace* face : m_entries)
    {
        if (face)
            records.push_back(std::make_unique<TMeshBox>(TMeshBox{face, face->GetBox()}));
    }
    if (records.empty())
        return nullptr;

    std::unique_ptr<TMeshBoxNode> root = MakeNode(records);
    // Inner nodes still to split, with their records.
    std::vector<std::pair<TMeshBoxNode*, RecordList>> pending;
    if (records.size() > 1)
        pending.emplace_back(root.get(), std::move(records));
    while (!pending.empty())
    {
        auto [node, list] = std::move(pending.back());
        pending.pop_back();

        RecordList lower, upper;
        Split(node->GetBox().box, list, lower, upper);
        std::unique_ptr<TMeshBoxNode> upperNode = MakeNode(upper);
        std::unique_ptr<TMeshBoxNode> lowerNode = MakeNode(lower);
        TMeshBoxNode* const upperChild = upperNode.get();
        TMeshBoxNode* const lowerChild = lowerNode.get();
        // Each attached child becomes the first, so the children run lower, upper. Fresh
        // nodes are always accepted.
        [[maybe_unused]] const bool attached =
            node->AttachChild(upperNode) && node->AttachChild(lowerNode);
        assert(attached);
        if (upper.size() > 1)
            pending.emplace_back(upperChild, std::move(upper));
        if (lower.size() > 1)
            pending.emplace_back(lowerChild, std::move(lower));
    }
    return root;
}

void TTriMesh::ForgetFace(const TMeshFace* face)
{
    const auto slot = m_slots.find(face);
    if (slot != m_slots.end() && m_entries[slot->second] == face)
        m_entries[slot->second] = nullptr;
}
