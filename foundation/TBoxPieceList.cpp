// TBoxPieceList: linking, freeing and the measures of a piece list. The cutting members of
// TBox3D are defined here too, beside the list they fill, so that the box type itself needs
// nothing of pieces or lists.
#include "foundation/TBoxPieceList.h"

#include <algorithm>
#include <utility>

TBoxPieceList::TBoxPieceList(TBoxPieceList&& other) noexcept
    : m_head(std::exchange(other.m_head, nullptr))
{
}

TBoxPieceList& TBoxPieceList::operator=(TBoxPieceList&& other) noexcept
{
    if (this != &other)
    {
        RemoveAll();
        m_head = std::exchange(other.m_head, nullptr);
    }
    return *this;
}

TBoxPiece& TBoxPieceList::Add(std::unique_ptr<TBoxPiece> piece)
{
    TBoxPiece* const p = piece.release();
    if (m_head == nullptr)
    {
        p->next = p;
        p->prev = p;
        m_head = p;
    }
    else
    {
        TBoxPiece* const last = m_head->prev;
        p->prev = last;
        p->next = m_head;
        last->next = p;
        m_head->prev = p;
    }
    return *p;
}

TBoxPiece& TBoxPieceList::Add(const TBox3D& box, std::uint32_t flags)
{
    auto piece = std::make_unique<TBoxPiece>();
    piece->box = box;
    piece->flags = flags;
    return Add(std::move(piece));
}

void TBoxPieceList::RemoveAll()
{
    if (m_head == nullptr)
        return;
    // Open the circle, then walk it to its end.
    m_head->prev->next = nullptr;
    TBoxPiece* p = std::exchange(m_head, nullptr);
    while (p != nullptr)
        delete std::exchange(p, p->next);
}

void TBoxPieceList::Swap(TBoxPieceList& other) noexcept
{
    std::swap(m_head, other.m_head);
}

int TBoxPieceList::GetCount() const
{
    int count = 0;
    for (auto it = begin(); it != end(); ++it)
        ++count;
    return count;
}

double TBoxPieceList::GetFaceAreaSum(int i, int j) const
{
    double sum = 0.0;
    for (const TBoxPiece& p : *this)
        sum += (p.box.max[i] - p.box.min[i]) * (p.box.max[j] - p.box.min[j]);
    return sum;
}

double TBoxPieceList::GetVolume() const
{
    double sum = 0.0;
    for (const TBoxPiece& p : *this)
    {
        const TPoint3D s = p.box.GetSize();
        sum += s.x * s.y * s.z;
    }
    return sum;
}

// --- Cutting boxes into pieces -------------------------------------------------------------
//
// A cut takes slabs off the remainder R of a box, one side of one axis at a time, at the
// cutter's own faces. The cutter enlarged by t only decides whether a slab is thick enough to
// be cut off: a slab of t or less stays part of R. A cutter may lie up to t beyond the box
// and still count as meeting it; its face is then outside R, and the cut is made at R's own
// face instead, so that no piece reaches beyond the box and R never turns inside out.

namespace
{
/// Cuts the slab of r below the cutter along axis k when it is thicker than t (e is the
/// cutter enlarged by t); the slab gets `flags`. Returns whether it was cut.
bool CutLowSide(TBox3D& r, const TBox3D& cutter, const TBox3D& e, int k, std::uint32_t flags,
                TBoxPieceList& out)
{
    if (!(e.min[k] > r.min[k]))
        return false;
    const double at = std::min(cutter.min[k], r.max[k]);
    TBox3D slab = r;
    slab.max[k] = at;
    out.Add(slab, flags);
    r.min[k] = at;
    return true;
}

/// The same above the cutter.
bool CutHighSide(TBox3D& r, const TBox3D& cutter, const TBox3D& e, int k, std::uint32_t flags,
                 TBoxPieceList& out)
{
    if (!(r.max[k] > e.max[k]))
        return false;
    const double at = std::max(cutter.max[k], r.min[k]);
    TBox3D slab = r;
    slab.min[k] = at;
    out.Add(slab, flags);
    r.max[k] = at;
    return true;
}

/// Cuts the cutter out of p along the axes in the given order and appends the outside slabs
/// as whole pieces; the part within the cutter is dropped. After each of the first two axes
/// the cut ends when nothing is left of the remainder along that axis (a flat cutter has then
/// split p in two), unless p itself was flat there.
int CutAlongAxes(const TBox3D& p, const TBox3D& cutter, double t, const int (&order)[3],
                 TBoxPieceList& out)
{
    TBox3D e = cutter;
    e.Inflate(t);
    TBox3D r = p;
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int k = order[i];
        count += CutLowSide(r, cutter, e, k, kBoxPieceWhole, out) ? 1 : 0;
        count += CutHighSide(r, cutter, e, k, kBoxPieceWhole, out) ? 1 : 0;
        if (i < 2 && r.min[k] >= r.max[k] && p.max[k] > p.min[k])
            return count;
    }
    return count;
}
} // namespace

int TBox3D::Subtract(std::uint32_t flags, const TBox3D& cutter, TBoxPieceList& outside,
                     TBoxPieceList& inside, double t, bool force) const
{
    if (!force && !IntersectsTol(cutter, t))
    {
        outside.Add(*this, flags);
        return 1;
    }
    TBox3D e = cutter;
    e.Inflate(t);
    TBox3D r = *this;
    std::uint32_t running = flags;
    std::uint32_t cutSides = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k)
    {
        const int low = 2 * k;
        const int high = 2 * k + 1;
        // A slab keeps the running flags but loses the face it shares with the remainder;
        // the remainder then loses the face the slab took away.
        if (CutLowSide(r, cutter, e, k, running & ~BoxFaceMask(high), outside))
        {
            running &= ~BoxFaceMask(low);
            cutSides |= 1u << low;
            ++count;
        }
        if (CutHighSide(r, cutter, e, k, running & ~BoxFaceMask(low), outside))
        {
            running &= ~BoxFaceMask(high);
            cutSides |= 1u << high;
            ++count;
        }
    }
    if (count == 0)
        return 0; // the box lies within the enlarged cutter

    std::uint32_t insideFlags = cutSides;
    if (flags & kBoxPieceInside)
    {
        // Already inside an earlier cutter: keep the faces that were on it and are not
        // beyond this cutter's own faces shrunk by t.
        TBox3D s = cutter;
        s.Inflate(-t);
        insideFlags = running & kBoxFaceBits;
        for (int k = 0; k < 3; ++k)
        {
            if (r.min[k] > s.min[k])
                insideFlags &= ~(1u << (2 * k));
            if (s.max[k] > r.max[k])
                insideFlags &= ~(1u << (2 * k + 1));
        }
    }
    inside.Add(r, insideFlags | kBoxPieceInside);
    return count;
}

int TBox3D::CutOut(const TBox3D& cutter, TBoxPieceList& out, double t, bool force) const
{
    if (!force && !Overlaps(cutter, t))
    {
        out.Add(*this, kBoxPieceWhole);
        return 1;
    }
    return CutAlongAxes(*this, cutter, t, {0, 1, 2}, out);
}

int TBox3D::SplitAtPlate(const TBox3D& cutter, TBoxPieceList& out, double t) const
{
    if (!Contacts(cutter, t))
    {
        out.Add(*this, kBoxPieceWhole);
        return 1;
    }
    // The plate's own axis is cut last, so that the cuts in its plane come first.
    if (cutter.min.z == cutter.max.z)
        return CutAlongAxes(*this, cutter, t, {0, 1, 2}, out);
    if (cutter.min.y == cutter.max.y)
        return CutAlongAxes(*this, cutter, t, {0, 2, 1}, out);
    if (cutter.min.x == cutter.max.x)
        return CutAlongAxes(*this, cutter, t, {1, 2, 0}, out);
    out.Add(*this, kBoxPieceWhole);
    return 1;
}
