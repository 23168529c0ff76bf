// CPolygon2D and CPolygonList: closed polygons in a plane whose axis-parallel edges are indexed
// by their line, so that polygons sharing a stretch of such an edge merge into one (section
// footprint outlines), and lists of them standing for their union with an even-odd point test.
#pragma once

#include "foundation/TPoint2D.h"

#include <list>
#include <map>
#include <vector>

class CPolygon2D
{
public:
    /// Appends the points; with `clean` redundant points go (and nothing more happens when
    /// fewer than 3 remain); with `orient` a polygon whose first three given points turn
    /// clockwise is reversed.
    void SetPoints(const TPoint2D* points, int count, bool orient, bool clean);
    /// (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    void SetRectangle(double x0, double y0, double x1, double y1);
    void Clear();
    /// Drops spikes (a point whose neighbours coincide goes with one of them) and points lying
    /// on an axis-parallel line through both neighbours; fewer than 3 points left clears it.
    void RemoveRedundantPoints();
    void RebuildEdgeIndex();
    /// Takes `other` in when an axis-parallel edge of each overlaps one of the other running
    /// the opposite way (the shared stretch disappears); `other` is not changed.
    bool MergeIfTouching(const CPolygon2D& other);
    /// Cuts off into `target` the part beyond two of its own opposite edges that overlap on one
    /// line (vertical edges, or horizontal ones with `horizontal`).
    bool SplitAtSelfContact(bool horizontal, CPolygon2D& target);

    int GetCount() const { return static_cast<int>(m_points.size()); }
    const std::vector<TPoint2D>& GetPoints() const { return m_points; }
    /// Minimum x, minimum y, maximum x, maximum y of the vertices.
    const double* GetBounds() const { return m_bounds; }
    /// Even-odd test of the point against the polygon.
    bool ContainsPoint(double x, double y) const;

private:
    /// Edges by their line: [0] running towards larger values, [1] towards smaller ones; the
    /// value is the index of the edge's start vertex.
    using EdgeMap = std::multimap<double, int>;
    /// Merges along edges of one orientation, this polygon's direction `d` against the other's.
    bool MergeAlong(const CPolygon2D& other, bool vertical, int d);

    std::vector<TPoint2D> m_points;
    EdgeMap m_vertical[2];
    EdgeMap m_horizontal[2];
    double m_bounds[4] = {0.0, 0.0, 0.0, 0.0};
};

/// The union of its polygons.
class CPolygonList
{
public:
    /// A polygon of the points (see CPolygon2D::SetPoints), dropped when fewer than 3 remain.
    void AddPolygon(const TPoint2D* points, int count, bool orient, bool clean);
    /// Adds `polygon`, merged into the first polygon it touches along an edge (and that one
    /// then with every other it now touches); appended as it is when it touches none.
    void AddMerged(const CPolygon2D& polygon);
    bool ContainsPoint(double x, double y) const;
    int CountPoints() const;
    int GetCount() const { return static_cast<int>(m_polygons.size()); }
    const std::list<CPolygon2D>& GetPolygons() const { return m_polygons; }
    /// Every vertex in order, and each polygon's vertex count.
    void Flatten(std::vector<TPoint2D>& points, std::vector<int>& counts) const;
    void Clear() { m_polygons.clear(); }

private:
    std::list<CPolygon2D> m_polygons;
};
