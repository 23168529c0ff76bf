// TBoxSet: overlap and contact tests piece by piece, cutting the set by the pieces of another
// set, and the outline edges with the edges between touching pieces merged away.
#include "foundation/TBoxSet.h"

#include <cmath>

namespace
{
/// Edges whose coordinates differ by no more than this are taken to meet.
constexpr double kEdgeTolerance = 1e-6;

/// Merges the edges of one axis list: where two edges on one line overlap, the covered parts
/// are hidden, so an edge shared by two touching pieces disappears and a long edge partly
/// covered by a shorter one keeps only its uncovered parts. Edges appended while merging
/// (the far part of a split edge) are merged in turn.
void MergeEdges(Array<TOutlineEdge>& edges)
{
    for (int i = 0; i < edges.GetCount(); ++i)
    {
        for (int j = i + 1; j < edges.GetCount(); ++j)
        {
            // Both references are fresh for each pair and not used after an Add.
            TOutlineEdge& l = edges[i];
            TOutlineEdge& m = edges[j];
            if (!m.visible) // l's own visibility does not matter: a hidden edge still covers
                continue;
            const int a = l.axis;
            const int u = (a + 1) % 3;
            const int v = (a + 2) % 3;
            if (!(std::fabs(m.start[u] - l.start[u]) <= kEdgeTolerance &&
                  std::fabs(m.start[v] - l.start[v]) <= kEdgeTolerance))
                continue;
            if (!(l.end[a] - m.start[a] > kEdgeTolerance && m.end[a] - l.start[a] > kEdgeTolerance))
                continue;

            const bool sameStart = std::fabs(m.start[a] - l.start[a]) <= kEdgeTolerance;
            const bool sameEnd = std::fabs(m.end[a] - l.end[a]) <= kEdgeTolerance;
            if (sameStart && sameEnd)
            {
                l.visible = false;
                m.visible = false;
                continue;
            }
            // outer covers inner: inner is hidden, outer keeps the parts beside it.
            TOutlineEdge* outer = nullptr;
            TOutlineEdge* inner = nullptr;
            if (m.start[a] >= l.start[a] && l.end[a] >= m.end[a])
            {
                outer = &l;
                inner = &m;
            }
            else if (l.start[a] >= m.start[a] && m.end[a] >= l.end[a])
            {
                outer = &m;
                inner = &l;
            }
            else
                continue; // a partial overlap stays as it is
            inner->visible = false;
            if (sameStart)
            {
                outer->start[a] = inner->end[a];
                continue;
            }
            TOutlineEdge rest = *outer;
            rest.start[a] = inner->end[a];
            outer->end[a] = inner->start[a];
            if (!sameEnd)
                edges.Add(rest);
        }
    }
}
} // namespace

void TBoxSet::SetBox(const TBox3D& box)
{
    m_bounds = box;
    m_pieces.RemoveAll();
    m_pieces.Add(box, kBoxPieceWhole);
}

bool TBoxSet::Overlaps(const TBoxSet& other, double t) const
{
    if (!HasPieces() || !other.HasPieces() || !m_bounds.Overlaps(other.m_bounds, t))
        return false;
    for (const TBoxPiece& q : other.m_pieces)
    {
        if (OverlapsBox(q.box, t))
            return true;
    }
    return false;
}

bool TBoxSet::OverlapsBox(const TBox3D& box, double t) const
{
    if (!HasPieces() || !m_bounds.Overlaps(box, t))
        return false;
    for (const TBoxPiece& p : m_pieces)
    {
        if (p.box.Overlaps(box, t))
            return true;
    }
    return false;
}

bool TBoxSet::Contacts(const TBoxSet& other, double t) const
{
    if (!HasPieces() || !other.HasPieces() || !m_bounds.Contacts(other.m_bounds, t))
        return false;
    for (const TBoxPiece& q : other.m_pieces)
    {
        if (!m_bounds.Contacts(q.box, t))
            continue;
        for (const TBoxPiece& p : m_pieces)
        {
            if (p.box.Contacts(q.box, t))
                return true;
        }
    }
    return false;
}

template <class Cut> void TBoxSet::CutByPieces(const TBoxSet& other, Cut cut)
{
    // The cutters are copied first: other may be this set, whose pieces the cuts replace.
    Array<TBox3D> cutters;
    for (const TBoxPiece& c : other.m_pieces)
        cutters.Add(c.box);
    for (const TBox3D& cutter : cutters)
    {
        if (!HasPieces())
            continue;
        TBoxPieceList cutPieces;
        for (const TBoxPiece& p : m_pieces)
            cut(p.box, cutter, cutPieces);
        m_pieces.Swap(cutPieces); // the old pieces go with cutPieces
        if (!HasPieces())
            continue; // the bounds keep their last value
        m_bounds = m_pieces.GetHead()->box;
        for (const TBoxPiece& p : m_pieces)
            m_bounds.Include(p.box);
    }
}

void TBoxSet::Subtract(const TBoxSet& other, double t)
{
    if (!HasPieces() || !m_bounds.Overlaps(other.m_bounds, t) || !other.HasPieces())
        return;
    CutByPieces(other, [t](const TBox3D& piece, const TBox3D& cutter, TBoxPieceList& out)
                { piece.CutOut(cutter, out, t, false); });
}

void TBoxSet::SubtractPlanar(const TBoxSet& other, double t)
{
    if (!HasPieces() || !m_bounds.Contacts(other.m_bounds, t) || !other.HasPieces())
        return;
    CutByPieces(other,
                [t](const TBox3D& piece, const TBox3D& cutter, TBoxPieceList& out)
                {
                    if (piece.Contacts(cutter, t))
                        (void)piece.CutOut(cutter, out, t, true);
                    else
                        out.Add(piece, kBoxPieceWhole);
                });
}

void TBoxSet::SplitAtContacts(const TBoxSet& other, double t)
{
    if (!HasPieces() || !m_bounds.Contacts(other.m_bounds, t) || !other.HasPieces())
        return;
    CutByPieces(other, [t](const TBox3D& piece, const TBox3D& cutter, TBoxPieceList& out)
                { piece.SplitAtPlate(cutter, out, t); });
}

void TBoxSet::BuildEdges()
{
    m_outline.RemoveAll();
    // All working state is local: sets of different components build at the same time.
    Array<TOutlineEdge> byAxis[3];
    // At most four edges of each piece lie along each axis.
    const int pieceCount = m_pieces.GetCount();
    for (Array<TOutlineEdge>& edges : byAxis)
        edges.Reserve(4 * pieceCount);
    for (const TBoxPiece& piece : m_pieces)
    {
        const TPoint3D size = piece.box.GetSize();
        for (const TBoxEdge& edge : kBoxEdges)
        {
            if ((piece.flags & edge.bit) == 0)
                continue;
            const int a = edge.axis;
            if (std::fabs(size[a]) <= kEdgeTolerance)
                continue;
            // Along a flat axis the edges at the maximum repeat those at the minimum.
            bool repeated = false;
            for (const int other : {(a + 1) % 3, (a + 2) % 3})
            {
                if (std::fabs(size[other]) <= kEdgeTolerance && (edge.corner[0] & (1 << other)))
                    repeated = true;
            }
            if (repeated)
                continue;
            TOutlineEdge outline;
            outline.axis = a;
            outline.start = BoxCorner(piece.box, edge.corner[0]);
            outline.end = BoxCorner(piece.box, edge.corner[1]);
            byAxis[a].Add(outline);
        }
    }
    int visible = 0;
    for (Array<TOutlineEdge>& edges : byAxis)
    {
        MergeEdges(edges);
        for (const TOutlineEdge& edge : edges)
            visible += edge.visible ? 1 : 0;
    }
    // The outline stays with the set, one per component of a model: room for its edges
    // only, not the growth margin of an array that is added to.
    m_outline.Reserve(visible);
    for (const Array<TOutlineEdge>& edges : byAxis)
    {
        for (const TOutlineEdge& edge : edges)
        {
            if (edge.visible)
                m_outline.Add(edge);
        }
    }
}
