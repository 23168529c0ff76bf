// TBoxSet: a region of space made of disjoint axis-aligned boxes. The model checks keep in it
// the part of a component's box that no other component occupies, and views draw its outline
// edges. BuildEdges touches only its own set, so sets may build theirs in parallel.
#pragma once

#include "foundation/Array.h"
#include "foundation/TBox3D.h"
#include "foundation/TBoxPieceList.h"
#include "foundation/TOutlineEdge.h"

class TBoxSet
{
public:
    /// The union of the pieces. Left as it was when a cut removes the last piece: test
    /// HasPieces before using it.
    const TBox3D& GetBounds() const { return m_bounds; }
    const TBoxPieceList& GetPieces() const { return m_pieces; }
    bool HasPieces() const { return !m_pieces.IsEmpty(); }
    /// The edges of the last BuildEdges, x edges first, then y, then z.
    const Array<TOutlineEdge>& GetOutlineEdges() const { return m_outline; }

    /// Makes the set the single whole piece `box`.
    void SetBox(const TBox3D& box);

    /// Some piece of other overlaps some piece of this set (TBox3D::Overlaps).
    bool Overlaps(const TBoxSet& other, double t) const;
    /// Some piece of this set overlaps the box (TBox3D::Overlaps).
    bool OverlapsBox(const TBox3D& box, double t) const;
    /// Some piece of this set is in contact with some piece of other (TBox3D::Contacts).
    bool Contacts(const TBoxSet& other, double t) const;

    /// Removes the region of other from this set. other may be this set.
    void Subtract(const TBoxSet& other, double t);
    /// As Subtract, but pieces are chosen by contact rather than overlap, so that a flat
    /// piece of other (a plate) also cuts this set at its plane. other may be this set.
    void SubtractPlanar(const TBoxSet& other, double t);
    /// Splits this set where the plates of other touch it. other may be this set.
    void SplitAtContacts(const TBoxSet& other, double t);

    /// Rebuilds the outline: the edges of the pieces, less those shared by touching pieces.
    void BuildEdges();
    /// Empties the outline (large models draw no outlines).
    void ClearOutlineEdges() { m_outline.RemoveAll(); }

private:
    /// Cuts every piece by every piece of other in turn with `cut`.
    template <class Cut> void CutByPieces(const TBoxSet& other, Cut cut);

    TBox3D m_bounds;
    // Declared before the outline so that the outline is freed first.
    TBoxPieceList m_pieces;
    Array<TOutlineEdge> m_outline;
};
