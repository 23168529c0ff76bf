// CBoxEdgeMesh: corners found again through a hash of their float bits, edges through the
// first edge leaving each corner along each axis.
#include "common/gl/CBoxEdgeMesh.h"

#include "common/gl/GLPrimitives.h"

#include <bit>
#include <cstring>

namespace
{

std::uint64_t HashOf(const float* corner)
{
    std::uint64_t h = (std::uint64_t(std::bit_cast<std::uint32_t>(corner[0])) << 32) ^
                      std::bit_cast<std::uint32_t>(corner[1]);
    h ^= std::uint64_t(std::bit_cast<std::uint32_t>(corner[2])) * 0x9E3779B97F4A7C15ull;
    // The finishing mix of MurmurHash3: grid coordinates differ in few bits.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

void CBoxEdgeMesh::Clear()
{
    m_corners.clear();
    m_indices.clear();
    EndAdding();
}

void CBoxEdgeMesh::EndAdding()
{
    m_cornerSlots = {};
    m_slotsUsed = 0;
    m_firstEdge = {};
    m_otherEdges = {};
    m_corners.shrink_to_fit();
    m_indices.shrink_to_fit();
}

void CBoxEdgeMesh::GrowCornerSlots()
{
    std::vector<TCornerSlot> slots(m_cornerSlots.empty() ? 1024 : 2 * m_cornerSlots.size());
    const std::size_t mask = slots.size() - 1;
    for (const TCornerSlot& old : m_cornerSlots)
    {
        if (old.id == 0)
            continue;
        std::size_t slot = HashOf(old.xyz) & mask;
        while (slots[slot].id != 0)
            slot = (slot + 1) & mask;
        slots[slot] = old;
    }
    m_cornerSlots = std::move(slots);
}

std::uint32_t CBoxEdgeMesh::CornerId(const float (&corner)[3])
{
    // The lookup grows to a bound and then forgets old corners: the boxes of a grid come in
    // order, so a shared corner is met again soon. A forgotten corner only costs the lines
    // that are drawn twice.
    constexpr std::size_t kMaxSlots = std::size_t(1) << 20;
    constexpr std::size_t kProbes = 16;
    if (2 * (m_slotsUsed + 1) > m_cornerSlots.size() && m_cornerSlots.size() < kMaxSlots)
        GrowCornerSlots();
    const std::size_t mask = m_cornerSlots.size() - 1;
    const std::size_t home = HashOf(corner) & mask;
    std::size_t slot = home;
    for (std::size_t probe = 0;; ++probe, slot = (slot + 1) & mask)
    {
        if (probe == kProbes)
        {
            slot = home;
            break;
        }
        if (m_cornerSlots[slot].id == 0)
        {
            ++m_slotsUsed;
            break;
        }
        if (std::memcmp(m_cornerSlots[slot].xyz, corner, sizeof corner) == 0)
            return m_cornerSlots[slot].id - 1;
    }
    const auto id = static_cast<std::uint32_t>(m_corners.size() / 3);
    m_corners.push_back(corner[0]);
    m_corners.push_back(corner[1]);
    m_corners.push_back(corner[2]);
    TCornerSlot& added = m_cornerSlots[slot];
    std::memcpy(added.xyz, corner, sizeof corner);
    added.id = id + 1;
    m_firstEdge.resize(3 * (static_cast<std::size_t>(id) + 1), 0);
    return id;
}

void CBoxEdgeMesh::AddEdge(std::uint32_t a, std::uint32_t b, int axis)
{
    std::uint32_t& first = m_firstEdge[3 * static_cast<std::size_t>(a) + axis];
    if (first == b + 1)
        return;
    if (first == 0)
        first = b + 1;
    else if (!m_otherEdges.insert((std::uint64_t(a) << 32) | b).second)
        return;
    m_indices.push_back(a);
    m_indices.push_back(b);
}

void CBoxEdgeMesh::Reserve(std::size_t boxes)
{
    // Room for boxes that share nothing; pages never written cost nothing.
    m_corners.reserve(m_corners.size() + 24 * boxes);
    m_firstEdge.reserve(m_firstEdge.size() + 24 * boxes);
    m_indices.reserve(m_indices.size() + 24 * boxes);
}

void CBoxEdgeMesh::AddBox(const TBox3D& box)
{
    std::uint32_t ids[8];
    for (int k = 0; k < 8; ++k)
    {
        float corner[3];
        BoxCornerFloats(box, k, corner);
        ids[k] = CornerId(corner);
    }
    for (const auto& [a, b] : kBoxEdgeCorners)
    {
        // Corners are numbered by bits, one per axis: the bit the ends differ in is the axis.
        AddEdge(ids[a], ids[b], std::countr_zero(static_cast<unsigned>(a ^ b)));
    }
}

void CBoxEdgeMesh::Draw() const
{
    GLDrawIndexedLines(m_corners, m_indices);
}
