// TBox3D: state changes and the box tests. Each test is written in the direction that
// decides it ("false as soon as ..." or "true when all ..."), because a comparison with a NaN
// is false and the direction therefore fixes how such input comes out.
#include "foundation/TBox3D.h"

#include <cmath>

// Boxes are grown from a reversed empty state, trimmed or moved, and compared axis by axis using
// only the two corners as they stand. Include and IncludePoint depend on that empty state to
// accept their first input without a special case, and Intersect returns to it when Intersects
// finds no common part. The tolerant tests use t in two opposite ways: some widen a box by it,
// others demand it as a minimum overlap or margin. Overlaps and Contacts add rules for flat boxes,
// which a plain volume test would turn down.
void TBox3D::SetEmpty()
{
    min = {DBL_MAX, DBL_MAX, DBL_MAX};
    max = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
}

void TBox3D::SetInfinite()
{
    min = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    max = {DBL_MAX, DBL_MAX, DBL_MAX};
}

void TBox3D::SetZero()
{
    min = {};
    max = {};
}

bool TBox3D::IsEmpty() const
{
    // Compared exactly, so a box that is merely reversed is not empty, though IsValid turns down
    // both.
    return min.x == DBL_MAX && min.y == DBL_MAX && min.z == DBL_MAX && max.x == -DBL_MAX &&
           max.y == -DBL_MAX && max.z == -DBL_MAX;
}

bool TBox3D::IsValid() const
{
    return max.x >= min.x && max.y >= min.y && max.z >= min.z;
}

void TBox3D::SetCorners(const TPoint3D& p, const TPoint3D& q)
{
    for (int k = 0; k < 3; ++k)
    {
        if (p[k] > q[k])
        {
            min[k] = q[k];
            max[k] = p[k];
        }
        else
        {
            min[k] = p[k];
            max[k] = q[k];
        }
    }
}

bool TBox3D::Include(const TBox3D& box)
{
    bool changed = false;
    for (int k = 0; k < 3; ++k)
    {
        if (box.min[k] < min[k])
        {
            min[k] = box.min[k];
            changed = true;
        }
        if (box.max[k] > max[k])
        {
            max[k] = box.max[k];
            changed = true;
        }
    }
    return changed;
}

bool TBox3D::IncludePoint(const TPoint3D& p)
{
    bool changed = false;
    for (int k = 0; k < 3; ++k)
    {
        // Both tests run: on an empty box the first point sets both corners.
        if (p[k] < min[k])
        {
            min[k] = p[k];
            changed = true;
        }
        if (p[k] > max[k])
        {
            max[k] = p[k];
            changed = true;
        }
    }
    return changed;
}

void TBox3D::Inflate(double d)
{
    for (int k = 0; k < 3; ++k)
    {
        // Shrinking by more than half the size reverses the axis: 0..4 with d = -3 becomes 3..1.
        // An empty box stays empty for ordinary d, because DBL_MAX - 1 rounds back to DBL_MAX.
        min[k] -= d;
        max[k] += d;
    }
}

void TBox3D::InflateBy(const TPoint3D& v)
{
    min -= v;
    max += v;
}

TPoint3D TBox3D::GetCenter() const
{
    // In the empty and the infinite state the bounds cancel, so the centre is the origin.
    return {(min.x + max.x) * 0.5, (min.y + max.y) * 0.5, (min.z + max.z) * 0.5};
}

TPoint3D TBox3D::GetSize() const
{
    return max - min;
}

bool TBox3D::Intersect(const TBox3D& box)
{
    // Must be decided before trimming, which would turn 0..1 and 2..3 into the reversed 2..1.
    // Touching boxes 0..1 and 1..2 leave the flat part 1..1.
    if (!Intersects(box))
    {
        SetEmpty();
        return false;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (box.min[k] > min[k])
            min[k] = box.min[k];
        if (box.max[k] < max[k])
            max[k] = box.max[k];
    }
    return true;
}

bool TBox3D::Intersects(const TBox3D& b) const
{
    for (int k = 0; k < 3; ++k)
    {
        if (b.min[k] > max[k] || min[k] > b.max[k])
            return false;
    }
    return true;
}

bool TBox3D::IntersectsTol(const TBox3D& b, double t) const
{
    for (int k = 0; k < 3; ++k)
    {
        // A gap of exactly t still meets: 0..10 and 12..20 with t = 2 compare 10 > 10, which is
        // false.
        if (b.min[k] - t > max[k])
            return false;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (min[k] > t + b.max[k])
            return false;
    }
    return true;
}

bool TBox3D::IsApart(const TBox3D& b, double t) const
{
    for (int k = 0; k < 3; ++k)
    {
        // The same comparisons as in IntersectsTol, with the answers reversed, so the two stay
        // exact opposites even in rounding; a change to one belongs in both.
        if (b.min[k] - t > max[k])
            return true;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (min[k] > t + b.max[k])
            return true;
    }
    return false;
}

bool TBox3D::IsWithinGap(const TBox3D& b, double t) const
{
    for (int k = 0; k < 3; ++k)
    {
        // At most one difference per axis is positive for valid boxes, and that one is the gap;
        // overlapping boxes make both negative or zero.
        if (b.min[k] - max[k] > t || min[k] - b.max[k] > t)
            return false;
    }
    return true;
}

bool TBox3D::OverlapsVolume(const TBox3D& b, double t) const
{
    for (int k = 0; k < 3; ++k)
    {
        // Measures how far one box reaches past the other's near face, not the width of the common
        // part: a plate at 5 inside 0..10 passes for t up to 5.
        if (t + b.min[k] > max[k])
            return false;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (min[k] > b.max[k] - t)
            return false;
    }
    return true;
}

bool TBox3D::OverlapsVolumeStrict(const TBox3D& b, double t) const
{
    // An overlap of exactly t fails here, so with t = 0 touching boxes are turned down, while
    // OverlapsVolume accepts them.
    return max.x - b.min.x > t && b.max.x - min.x > t && max.y - b.min.y > t &&
           b.max.y - min.y > t && max.z - b.min.z > t && b.max.z - min.z > t;
}

bool TBox3D::Overlaps(const TBox3D& b, double t) const
{
    // Both boxes flat within t on one plane of axis k: only their footprints in the two
    // other axes u and v decide.
    for (int k = 0; k < 3; ++k)
    {
        // Without this case two plates at z = 3 would fail OverlapsVolume for every t above 0,
        // since t + 3 > 3.
        if (std::fabs(b.max[k] - min[k]) <= t && std::fabs(b.min[k] - max[k]) <= t)
        {
            const int u = k == 1 ? 0 : 1;
            const int v = k == 2 ? 0 : 2;
            return !(t + b.min[u] > max[u] || t + b.min[v] > max[v] || min[u] > b.max[u] - t ||
                     min[v] > b.max[v] - t);
        }
    }
    return OverlapsVolume(b, t);
}

bool TBox3D::Contacts(const TBox3D& b, double t) const
{
    // In-plane axes of a plate must overlap; the others may also just lie within t.
    bool mustOverlap[3] = {false, false, false};
    for (int k = 0; k < 3; ++k)
    {
        // Flatness is exact here, not within t. A plate flat in z (k = 2) marks axes 0 and 1;
        // plates flat in two different axes mark all three.
        if (min[k] == max[k] || b.min[k] == b.max[k])
        {
            mustOverlap[(k + 1) % 3] = true;
            mustOverlap[(k + 2) % 3] = true;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        if (mustOverlap[k])
        {
            if (t + b.min[k] > max[k] || min[k] > b.max[k] - t)
                return false;
        }
        else
        {
            // The gap must be smaller than t; a gap of exactly t is already no contact.
            if (b.min[k] - t >= max[k] || min[k] >= b.max[k] + t)
                return false;
        }
    }
    return true;
}

bool TBox3D::ContainsBox(const TBox3D& b, double t) const
{
    // With t = 0 a box does not contain itself here, but does in ContainsBoxClosed.
    return b.min.x > min.x - t && b.min.y > min.y - t && b.min.z > min.z - t &&
           max.x + t > b.max.x && max.y + t > b.max.y && max.z + t > b.max.z;
}

bool TBox3D::ContainsBoxClosed(const TBox3D& b, double t) const
{
    return b.min.x >= min.x - t && max.x + t >= b.max.x && b.min.y >= min.y - t &&
           max.y + t >= b.max.y && b.min.z >= min.z - t && max.z + t >= b.max.z;
}

bool TBox3D::ContainsWithClearance(const TBox3D& b, double t) const
{
    // Here t is a required margin: in 0..10 with t = 1, b must lie strictly between 1 and 9.
    return b.min.x > min.x + t && b.min.y > min.y + t && b.min.z > min.z + t &&
           max.x - t > b.max.x && max.y - t > b.max.y && max.z - t > b.max.z;
}

bool TBox3D::ContainsPoint(const TPoint3D& p, double t) const
{
    return p.x >= min.x - t && max.x + t >= p.x && p.y >= min.y - t && max.y + t >= p.y &&
           p.z >= min.z - t && max.z + t >= p.z;
}

bool TBox3D::ContainsPointInner(const TPoint3D& p, double t) const
{
    return p.x > min.x + t && max.x - t > p.x && p.y > min.y + t && max.y - t > p.y &&
           p.z > min.z + t && max.z - t > p.z;
}

namespace
{
/// Every face of inner lies more than t inside the matching face of outer.
bool LiesInsideStrict(const TBox3D& inner, const TBox3D& outer, double t)
{
    // The minimum corner is checked against both outer faces, then the maximum corner likewise, so
    // a reversed or empty inner box cannot pass.
    for (int k = 0; k < 3; ++k)
    {
        if (!(inner.min[k] - outer.min[k] > t && outer.max[k] - inner.min[k] > t))
            return false;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (!(inner.max[k] - outer.min[k] > t && outer.max[k] - inner.max[k] > t))
            return false;
    }
    return true;
}
} // namespace

bool TBox3D::StrictlyInside(const TBox3D& b, double t, bool either) const
{
    if (LiesInsideStrict(*this, b, t))
        return true;
    return either && LiesInsideStrict(b, *this, t);
}

bool TBox3D::IsApartOrUnaligned(const TBox3D& b, double t) const
{
    if (IsApart(b, t))
        return true;
    // Reached only when the boxes are within t of each other. 3..7 inside 0..10 on every axis with
    // t = 1 has no faces close together and gives true; 0..10 beside 10..20 gives false.
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(b.min[k] - min[k]) <= t || std::fabs(b.max[k] - min[k]) <= t ||
            std::fabs(b.min[k] - max[k]) <= t || std::fabs(b.max[k] - max[k]) <= t)
            return false;
    }
    return true;
}
