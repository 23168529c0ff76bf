// TBox3D: an axis-aligned box (minimum corner, then maximum corner) and the tolerant tests the
// model check, grid, views and importers apply to boxes. Every tolerance comes from the
// caller. A box may be flat along an axis (a plate); several tests treat that case specially.
#pragma once

#include "foundation/TPoint3D.h"

#include <cfloat>
#include <cstdint>

class TBoxPieceList;

class TBox3D
{
public:
    /// Starts empty: minimum +DBL_MAX and maximum -DBL_MAX on every axis, so that the first
    /// Include or IncludePoint sets both corners.
    TPoint3D min = {DBL_MAX, DBL_MAX, DBL_MAX};
    TPoint3D max = {-DBL_MAX, -DBL_MAX, -DBL_MAX};

    TBox3D() = default;
    TBox3D(const TPoint3D& minCorner, const TPoint3D& maxCorner) : min(minCorner), max(maxCorner) {}

    bool operator==(const TBox3D& other) const { return min == other.min && max == other.max; }

    // State and measures
    void SetEmpty();
    void SetInfinite();
    void SetZero();
    /// True only when all six values are exactly those of the empty state.
    bool IsEmpty() const;
    /// True when max >= min along x, y and z.
    bool IsValid() const;
    /// Per axis the smaller of p and q becomes the minimum, the larger the maximum.
    void SetCorners(const TPoint3D& p, const TPoint3D& q);
    /// Grows the box to take in another; returns whether anything changed.
    bool Include(const TBox3D& box);
    /// Grows the box to take in a point; returns whether anything changed.
    bool IncludePoint(const TPoint3D& p);
    /// Moves every face outwards by d (a negative d shrinks).
    void Inflate(double d);
    /// Moves the faces of each axis outwards by that axis's coordinate of v.
    void InflateBy(const TPoint3D& v);
    TPoint3D GetCenter() const;
    TPoint3D GetSize() const;
    /// Becomes the common part when the boxes meet (touching counts) and returns true;
    /// otherwise becomes empty and returns false.
    bool Intersect(const TBox3D& box);

    // Tests against another box b with tolerance t
    /// The boxes meet; touching counts.
    bool Intersects(const TBox3D& b) const;
    /// The boxes meet or lie within t of each other.
    bool IntersectsTol(const TBox3D& b, double t) const;
    /// The boxes lie more than t apart along some axis.
    bool IsApart(const TBox3D& b, double t) const;
    /// The gap between the boxes along every axis is at most t.
    bool IsWithinGap(const TBox3D& b, double t) const;
    /// The boxes overlap by at least t along every axis.
    bool OverlapsVolume(const TBox3D& b, double t) const;
    /// The boxes overlap by more than t along every axis.
    bool OverlapsVolumeStrict(const TBox3D& b, double t) const;
    /// Whether two components overlap: two plates on one plane when their footprints overlap
    /// by at least t, every other pair when they overlap by at least t along all axes.
    bool Overlaps(const TBox3D& b, double t) const;
    /// Overlap or contact; a plate must overlap the other box by at least t in its own plane.
    bool Contacts(const TBox3D& b, double t) const;
    /// b lies strictly inside this box enlarged by t.
    bool ContainsBox(const TBox3D& b, double t) const;
    /// b lies inside this box enlarged by t, faces included.
    bool ContainsBoxClosed(const TBox3D& b, double t) const;
    /// b lies strictly inside this box shrunk by t.
    bool ContainsWithClearance(const TBox3D& b, double t) const;
    /// p lies inside this box enlarged by t, faces included.
    bool ContainsPoint(const TPoint3D& p, double t) const;
    /// p lies strictly inside this box shrunk by t.
    bool ContainsPointInner(const TPoint3D& p, double t) const;
    /// This box lies inside b with a margin larger than t on every face; with `either` also
    /// true when b lies inside this box that way.
    bool StrictlyInside(const TBox3D& b, double t, bool either) const;
    /// True when apart; otherwise false when some face of one box lies within t of a parallel
    /// face of the other.
    bool IsApartOrUnaligned(const TBox3D& b, double t) const;

    // Cutting by a cutter box; pieces are appended to the given lists (defined with
    // TBoxPieceList). The box itself is left as it is.
    /// Cuts this box (flags `flags`) into the slabs outside the cutter, appended to `outside`,
    /// and the part inside it, appended to `inside`. Returns the number of outside pieces; 0,
    /// with nothing appended, when the box lies within the cutter enlarged by t.
    int Subtract(std::uint32_t flags, const TBox3D& cutter, TBoxPieceList& outside,
                 TBoxPieceList& inside, double t, bool force) const;
    /// Appends the parts of this box outside the cutter; returns their number.
    int CutOut(const TBox3D& cutter, TBoxPieceList& out, double t, bool force) const;
    /// Splits this box at a flat cutter that it touches; returns the number of pieces.
    int SplitAtPlate(const TBox3D& cutter, TBoxPieceList& out, double t) const;
};
