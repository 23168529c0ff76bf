// CSectionFootprint and CFootprintOutline: the cut of one plot component by a section plane
// (a rectangle, triangle, quadrilateral, pentagon, ellipse or the polygons of a mesh cut) with
// the section variables defined inside it, and the merged outline of the cuts of one model
// component that the section view draws.
#pragma once

#include "viewer/fields/CPolygon2D.h"

#include <cstdint>
#include <vector>

class CObjManComp;
class CPlotComponent;

/// One straight segment on the plane.
struct TSegment2D
{
    double m_u0 = 0.0;
    double m_v0 = 0.0;
    double m_u1 = 0.0;
    double m_v1 = 0.0;
};

/// What the footprints need of a plot component's node in the objects-manager tree.
struct TComponentNodeInfo
{
    /// The node; null when the component has none.
    const CObjManComp* m_node = nullptr;
    /// The node's component-data kind code.
    int m_kind = 0;
    /// The node's plot components, and the first of them.
    int m_partCount = 0;
    const CPlotComponent* m_firstPart = nullptr;
    std::uint32_t m_flags = 0;
    /// The tree image of the node's parent; -1 without a parent.
    int m_parentImage = -1;
};

class CSectionFootprint
{
public:
    enum EKind : std::int32_t
    {
        kRectangle = 0,
        kTriangle = 1,
        kQuadrilateral = 2,
        kPentagon = 3,
        kEllipse = 4,
        kPolygons = 5,
    };
    /// Section variables with values inside the component.
    enum EFlag : std::uint32_t
    {
        kVectorDefined = 1,
        kScalarDefined = 2,
        kColourDefined = 8,
        kAllDefined = 11,
    };
    /// Points along the outline of an ellipse.
    static constexpr int kEllipsePoints = 20;

    /// What the point test needs, built from a record.
    struct TShape
    {
        bool m_valid = false;
        const CPolygonList* m_polygons = nullptr;
        /// u minimum, v minimum, u maximum, v maximum.
        double m_box[4] = {0.0, 0.0, 0.0, 0.0};
        bool m_rectangle = false;
        bool m_ellipse = false;
        bool m_isPolygons = false;
        /// The sloped edge's half-plane: inside where C <= B v + A u.
        double m_a = 0.0;
        double m_b = 0.0;
        double m_c = 0.0;
    };

    const CPlotComponent* m_component = nullptr;
    /// P1, P2, P3, P4, each u then v; their meaning follows the kind.
    double m_points[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t m_kind = kRectangle;
    std::uint32_t m_flags = kAllDefined;
    /// The polygons of a mesh cut; empty for the other kinds.
    CPolygonList m_polygons;

    static void GetShape(const CSectionFootprint& record, TShape& shape);
    static bool ContainsPoint(const TShape& shape, double u, double v);
    /// Triangle 3, quadrilateral 4, pentagon 5, ellipse 20, polygons their point count;
    /// rectangles answer 3 and any other kind 2.
    static int CountShapePoints(const CSectionFootprint& record);
    /// The points of the record's outline as a polygon would take them.
    static std::vector<TPoint2D> GetOutlinePoints(const CSectionFootprint& record);
};

/// The outline of the cuts of one model component.
class CFootprintOutline
{
public:
    /// Adds a record's cut; `nodeKind` is the kind code of its component's node (a kind 52
    /// node's mesh cuts are kept polygon by polygon).
    void AddFootprint(const CSectionFootprint& record, int nodeKind);

    /// Cuts of zero width or height (a plate cut across).
    std::vector<TSegment2D> m_segments;
    CPolygonList m_polygons;
    std::uint32_t m_flags = 0;
};

class CPlotSection;
struct TMeshTriangle;

/// The segment in which a mesh triangle crosses the section plane, in plane coordinates;
/// false when the triangle does not cross it in a segment of some length.
bool IntersectTriangleWithSection(const TMeshTriangle& triangle, const CPlotSection& section,
                                  double from[2], double to[2]);
