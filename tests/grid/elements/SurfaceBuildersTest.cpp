// The surface-pass builders: triangle orientation by the reference point, every shape's
// surface, in several orientations, facing outwards with the facet counts of its
// tessellation, and arbitrary geometry: its owner's facets placed like the component and an
// imported body's boxes over the grid.
#include "grid/elements/ElementBuilders.h"

#include "tests/grid/elements/CutCellGrid.h"

#include "document/IImportedBodies.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CGroupObj.h"

#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const TAxesOrientation kIdentity{};
// Entry i names the local axis, and its sign, that lies along global axis i: this one takes a
// local (x, y, z) to (x, -z, y), and kUpsideDown takes it to (-x, y, -z). Both are proper turns,
// not mirror images, so they keep a triangle's winding.
const TAxesOrientation kZDownY = {{{0, 1}, {2, -1}, {1, 1}}};
const TAxesOrientation kUpsideDown = {{{0, -1}, {1, 1}, {2, -1}}};

// Gives null when the block has no surface, which callers test with ASSERT_NE before use. A second
// surface fails the running test but does not stop the search.
const CSolvElemSurface* SurfaceOf(const CSolvElemsContainer& block)
{
    const CSolvElemSurface* out = nullptr;
    for (const auto& element : block.m_elements)
        if (element->IsSurface())
        {
            EXPECT_EQ(out, nullptr) << "two surfaces";
            out = static_cast<const CSolvElemSurface*>(element.get());
        }
    return out;
}
} // namespace

TEST(SurfaceBuildersTest, TrianglesFaceAwayFromTheirReferencePoint)
{
    const std::vector<double> lines[3] = {EvenLines(1), EvenLines(1), EvenLines(1)};
    CCutCellGrid grid(PROPS_SBL, GEOM_PRISM, lines);
    CGridNode* nodes[6];
    ASSERT_TRUE(GetFragmentNodes(*grid.fragment, nodes));
    CSolvElemSurface surface(grid.fragment.get(), grid.component->GetProps(), nodes);
    // Given in this order, the triangle's normal, (b - a) x (c - a), points along +z.
    const TPoint3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct TCase
    {
        const char* name;
        TPoint3D reference;
        double normalZ;
        bool swapped;
    };
    // The normal is turned away from the reference by swapping the second and third corner, so
    // vertex 1 is then c with x = 0 in place of b with x = 1. A reference in the plane is on
    // neither side, and the order given stands.
    const TCase cases[] = {
        {"reference below: normal up as given", {0.2, 0.2, -1}, 1, false},
        {"reference above: turned round", {0.2, 0.2, 1}, -1, true},
        {"reference in the plane keeps the order", {5, 5, 0}, 1, false},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        surface.m_facets.clear();
        CSolvElemSurface::AddTriangle(t.reference, a, b, c, &surface);
        ASSERT_EQ(surface.m_facets.size(), 1u);
        const SurfaceFacet& facet = surface.m_facets[0];
        EXPECT_EQ(facet.kind, 2);
        EXPECT_FLOAT_EQ(facet.normal[2], t.normalZ);
        EXPECT_EQ(facet.vertices[1][0], t.swapped ? 0.0 : 1.0);
    }
    // Nothing to add to.
    CSolvElemSurface::AddTriangle(a, a, b, c, nullptr);
}

TEST(SurfaceBuildersTest, ClosedSurfacesFaceOutwards)
{
    // The volumes follow from the box's 0.5 x 0.3 x 0.4 = 0.06: the prism fills a half (0.03), the
    // tetrahedron a sixth (0.01) and the pyramid a third (0.02). Curved shapes are only
    // approximated by their facets and the slab depends on its thickness, so for these only the
    // sign is checked.
    struct TShape
    {
        const char* name;
        int geometry;
        ElementBuilder build;
        std::size_t facets;
        std::size_t edges;
        /// The enclosed volume of a shape with flat faces (0.5 x 0.3 x 0.4 box); 0: not asked.
        double volume;
    };
    // 5 cells along every axis: the cylinder has 5 slices of 32 side triangles and two caps.
    const TShape shapes[] = {
        {"prism", GEOM_PRISM, BuildPrismSurface, 8, 0, 0.03},
        {"tetrahedron", GEOM_TETRAHEDRON, BuildTetrahedronSurface, 4, 0, 0.01},
        {"pyramid", GEOM_PYRAMID, BuildPyramidSurface, 6, 0, 0.02},
        {"inclined block", GEOM_IBLOCK, BuildInclinedBlockSurface, 12, 0, 0},
        {"cylinder", GEOM_CYLINDER, BuildCylinderSurface, 5 * 32 + 2 * 16, 0, 0},
        {"cap", GEOM_CAP, BuildCapSurface, 256, 0, 0},
        {"disk", GEOM_DISK, BuildDiskSurface, 64, 32, 0},
    };
    const std::pair<const char*, TAxesOrientation> orientations[] = {
        {"identity", kIdentity}, {"z down y", kZDownY}, {"upside down", kUpsideDown}};
    // Every shape runs in every orientation against the same counts and volume: a turn must change
    // neither the tessellation nor what it encloses.
    for (const TShape& shape : shapes)
        for (const auto& [orientationName, orientation] : orientations)
        {
            SCOPED_TRACE(std::string(shape.name) + ", " + orientationName);
            const std::vector<double> lines[3] = {EvenLines(5, 0.5), EvenLines(5, 0.3),
                                                  EvenLines(5, 0.4)};
            CCutCellGrid grid(PROPS_SBL, shape.geometry, lines, orientation);
            // Two cells thick, so the slab's corners stand on lines of their own.
            if (auto* slab = DynamicDowncast<CGeom_IBlock>(grid.component->GetGeometry()))
                slab->SetThickness(0.16);
            grid.Build(shape.build);
            const CSolvElemSurface* surface = SurfaceOf(grid.block);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->m_facets.size(), shape.facets);
            EXPECT_EQ(surface->m_edges.size(), shape.edges);
            EXPECT_EQ(surface->GetProps(), grid.component->GetProps());
            // The shapes are convex: the mean of the corners lies inside, and every triangle
            // faces away from it.
            double inside[3] = {0, 0, 0};
            // Each corner weighs 1 / (3 * facets), so one shared by many facets counts more often.
            // The point may be off the true centre, but a weighted mean of a convex shape's
            // corners still lies inside.
            for (const SurfaceFacet& facet : surface->m_facets)
                for (int v = 0; v < 3; ++v)
                    for (int k = 0; k < 3; ++k)
                        inside[k] += facet.vertices[v][k] / (3.0 * surface->m_facets.size());
            double volume = 0.0;
            for (const SurfaceFacet& facet : surface->m_facets)
            {
                // The way from the inside point to the triangle's middle, measured along the
                // normal: positive when the normal points out. The small negative limit below
                // allows for rounding.
                double outward = 0.0;
                for (int k = 0; k < 3; ++k)
                    outward += facet.normal[k] * ((facet.vertices[0][k] + facet.vertices[1][k] +
                                                   facet.vertices[2][k]) / 3.0 - inside[k]);
                EXPECT_GT(outward, -1e-6);
                // The divergence theorem over the triangles gives the enclosed volume.
                const double* p = facet.vertices[0];
                const double* q = facet.vertices[1];
                const double* r = facet.vertices[2];
                // Adds p . (q x r) / 6, the signed volume of the tetrahedron from the origin to
                // the triangle. This uses the order of the corners and not the stored normal, so
                // facets wound inwards give a negative sum even if their normals are right.
                volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                           p[2] * (q[0] * r[1] - q[1] * r[0])) / 6.0;
            }
            EXPECT_GT(volume, 0.0);
            if (shape.volume > 0.0)
            {
                EXPECT_NEAR(volume, shape.volume, 1e-7);
            }
        }
}

TEST(SurfaceBuildersTest, DiskIsThickenedBeyondItsBox)
{
    // Half axes 0.05 and 0.02: 0.0002 beyond the box on each side of its plane.
    const std::vector<double> lines[3] = {EvenLines(4, 0.1), EvenLines(4, 0.04),
                                          EvenLines(2, 0.01)};
    CCutCellGrid grid(PROPS_SBL, GEOM_DISK, lines);
    grid.Build(BuildDiskSurface);
    const CSolvElemSurface* surface = SurfaceOf(grid.block);
    ASSERT_NE(surface, nullptr);
    double low = 1, high = -1;
    for (const SurfaceFacet& facet : surface->m_facets)
        for (int v = 0; v < 3; ++v)
        {
            low = std::min(low, facet.vertices[v][2]);
            high = std::max(high, facet.vertices[v][2]);
        }
    // The box runs from 0 to 0.01 in z. The 0.0002 is a hundredth of the smaller half axis, 0.02;
    // a hundredth of the larger would give 0.0005.
    EXPECT_NEAR(low, -0.0002, 1e-7);
    EXPECT_NEAR(high, 0.0102, 1e-7);
}

TEST(SurfaceBuildersTest, BaffleSurfaceHasBothSidesAndItsRim)
{
    const std::vector<double> lines[3] = {EvenLines(2, 0.2), EvenLines(3, 0.3), EvenLines(4, 0.4)};
    CCutCellGrid grid(PROPS_SBL, GEOM_BAFFLE, lines);
    grid.Build(BuildBaffleSurface);
    const CSolvElemSurface* surface = SurfaceOf(grid.block);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->m_facets.size(), 4u);
    EXPECT_EQ(surface->m_edges.size(), 4u);
    // Two triangles each way across the plane from (y 0, z 0) to (y 0.3, z 0.4).
    int up = 0;
    for (const SurfaceFacet& facet : surface->m_facets)
    {
        // The plane rises 0.4 in z over 0.3 in y, a length of 0.5, so its unit normal is (0, -0.8,
        // 0.6) or the opposite: |y| is 0.8 on all four triangles, and z is positive on one side
        // only.
        EXPECT_NEAR(std::fabs(facet.normal[1]), 0.8, 1e-6);
        up += facet.normal[2] > 0 ? 1 : 0;
    }
    EXPECT_EQ(up, 2);
    // Another shape class under the baffle's code makes no surface.
    CCutCellGrid other(PROPS_SBL, GEOM_PRISM, lines);
    other.Build(BuildBaffleSurface);
    EXPECT_TRUE(other.block.m_elements.empty());
}

namespace
{
/// An owner of arbitrary geometry as the solver preparation sees it through the seam: a
/// tetrahedron's facets, its six edges (one hidden), and boxes when it stands for an imported
/// body.
class CTestOwners : public IImportedBodies
{
public:
    // Filling boxes is what turns the owner into an imported body; with none it has a surface
    // only.
    bool IsImportedBody(const CNodeObj& node) const override
    {
        return &node == owner && !boxes.empty();
    }
    void Regenerate(CNodeObj&, int, int, IProgressReporter&, const CString&) override {}
    int GetFacetCount(const CNodeObj& node) const override
    {
        return &node == owner ? static_cast<int>(facets.size()) : 0;
    }
    bool GetFacet(const CNodeObj& node, int index, SurfaceFacet& facet) const override
    {
        // The index is checked as a signed number first: a negative one converted to size_t would
        // be a huge position.
        if (&node != owner || index < 0 || index >= static_cast<int>(facets.size()))
            return false;
        facet = facets[static_cast<std::size_t>(index)];
        return true;
    }
    int GetEdgeCount(const CNodeObj& node) const override
    {
        return &node == owner ? static_cast<int>(edges.size()) : 0;
    }
    bool GetEdge(const CNodeObj& node, int index, SurfaceEdge& edge) const override
    {
        if (&node != owner || index < 0 || index >= static_cast<int>(edges.size()))
            return false;
        edge = edges[static_cast<std::size_t>(index)];
        return true;
    }
    bool CutsFlowField(const CNodeObj& node) const override { return &node == owner && blower; }
    bool GetApproxBoxes(const CNodeObj& node, std::vector<TBox3D>& out) const override
    {
        if (!IsImportedBody(node))
            return false;
        out = boxes;
        return true;
    }
    // Keeps the last volume reported for the owner; the start value of -1 shows that none was.
    void SetGridVolume(CNodeObj& node, double volume) override
    {
        if (&node == owner)
            gridVolume = volume;
    }

    const CNodeObj* owner = nullptr;
    std::vector<SurfaceFacet> facets;
    std::vector<SurfaceEdge> edges;
    std::vector<TBox3D> boxes;
    bool blower = false;
    double gridVolume = -1.0;
};

SurfaceFacet Triangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    SurfaceFacet f;
    const TPoint3D p[3] = {a, b, c};
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            f.vertices[v][k] = p[v][k];
    // The normal comes from the winding, a to b to c by the right-hand rule, so the corner order
    // in a call decides which side is outside. The three corners must not lie on one line, as the
    // length divides.
    const TPoint3D n = CrossProduct(b - a, c - a);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    for (int k = 0; k < 3; ++k)
        f.normal[k] = n[k] / length;
    return f;
}

/// A component of arbitrary geometry under a group that the test seam answers for, on a grid
/// of lines 0, 0.1, ..., 1 per axis, placed by `placement`.
struct TArbitraryFixture
{
    explicit TArbitraryFixture(int kind, const CTransform& placement = {})
        : grid(kind, GEOM_ARBITRARY, kLines), registration(owners)
    {
        // The builder reaches the facets through the component's parent, so the component has to
        // hang under the group that the owners answer for.
        group->AddChild(grid.component.Get());
        grid.object->m_transform = placement;
        owners.owner = group.Get();
        // The unit tetrahedron, its normals outward.
        const TPoint3D o(0, 0, 0), x(0.5, 0, 0), y(0, 0.5, 0), z(0, 0, 0.5);
        // Corner order decides the normal: (o, y, x) gives y cross x, which points along -z, out
        // of the base.
        owners.facets = {Triangle(o, y, x), Triangle(o, x, z), Triangle(o, z, y),
                         Triangle(x, y, z)};
        const TPoint3D corners[4] = {o, x, y, z};
        // Pairs with i < j, in the order 0-1, 0-2, 0-3, 1-2, 1-3, 2-3: six edges, of which 0-3,
        // from o to z, is flagged as hidden. The first runs from o to x, and a test below checks
        // its start.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
            {
                SurfaceEdge e;
                for (int k = 0; k < 3; ++k)
                {
                    e.ends[0][k] = corners[i][k];
                    e.ends[1][k] = corners[j][k];
                }
                e.flag = (i == 0 && j == 3) ? 1 : 0;
                owners.edges.push_back(e);
            }
    }
    // Takes the component out of the group while both still exist. The component is expected to be
    // a child at this point, so a test that removes it puts it back.
    ~TArbitraryFixture() { (void)group->RemoveChild(grid.component.Get()); }

    std::vector<const CSolvElem*> Boxes() const
    {
        std::vector<const CSolvElem*> out;
        // Keeps the block's order, which the expected tables rely on, and passes over the surface
        // and elements of another props kind.
        for (const auto& element : grid.block.m_elements)
            if (!element->IsSurface() && element->GetPropsKind() == grid.object->m_nKind)
                out.push_back(element.get());
        return out;
    }

    static inline const std::vector<double> kLines[3] = {EvenLines(10), EvenLines(10),
                                                         EvenLines(10)};
    CCutCellGrid grid;
    ObjRefHolder<CGroupObj> group{new CGroupObj};
    CTestOwners owners;
    // Last member, so that it ends before the owners it refers to.
    TScopedRegistration<IImportedBodies> registration;
};
} // namespace

TEST(SurfaceBuildersTest, ArbitrarySurfaceIsTheOwnersPlacedLikeItsComponent)
{
    // Local y along global x, local z along global y, local x along global z, then moved.
    const TAxesOrientation turn = {{{1, 1}, {2, 1}, {0, 1}}};
    // For example, the owner's corner (0.5, 0, 0) turns to (0, 0, 0.5) and moves to (0.2, 0.9,
    // 0.8).
    const CTransform placement(TPoint3D(0.2, 0.9, 0.3), turn);
    struct TCase
    {
        const char* name;
        bool blower;
    };
    for (const TCase& t : {TCase{"equipment", false}, TCase{"blower", true}})
    {
        SCOPED_TRACE(t.name);
        TArbitraryFixture f(PROPS_SBL, placement);
        f.owners.blower = t.blower;
        f.grid.Build(BuildArbitraryElements);
        const CSolvElemSurface* surface = SurfaceOf(f.grid.block);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->m_bCutField, t.blower);
        EXPECT_EQ(surface->GetProps(), f.grid.component->GetProps());
        ASSERT_EQ(surface->m_facets.size(), 4u);
        // Every vertex is the owner's, placed; every normal turned with it and still outward.
        double volume = 0.0;
        for (std::size_t i = 0; i < 4; ++i)
        {
            const SurfaceFacet& given = f.owners.facets[i];
            const SurfaceFacet& made = surface->m_facets[i];
            EXPECT_EQ(made.kind, 2);
            for (int v = 0; v < 3; ++v)
            {
                const TPoint3D expected = placement.TransformPoint(
                    TPoint3D(given.vertices[v][0], given.vertices[v][1], given.vertices[v][2]));
                for (int k = 0; k < 3; ++k)
                    EXPECT_DOUBLE_EQ(made.vertices[v][k], expected[k]);
            }
            TPoint3D n(given.normal[0], given.normal[1], given.normal[2]);
            // A normal is a direction, so it is turned, here in place, but not moved.
            turn.Apply(n, n);
            for (int k = 0; k < 3; ++k)
                EXPECT_DOUBLE_EQ(made.normal[k], n[k]);
            const double* p = made.vertices[0];
            const double* q = made.vertices[1];
            const double* r = made.vertices[2];
            volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                       p[2] * (q[0] * r[1] - q[1] * r[0])) / 6.0;
        }
        // A proper turn keeps the facets' winding: they still enclose the tetrahedron.
        EXPECT_NEAR(volume, 0.125 / 6.0, 1e-12);
        // The hidden edge stays out; the others are placed like the vertices.
        ASSERT_EQ(surface->m_edges.size(), 5u);
        // Edge 0 starts at the owner's origin, which the turn leaves alone, so this is just the
        // move: (0.2, 0.9, 0.3).
        const TPoint3D a = placement.TransformPoint(TPoint3D(0, 0, 0));
        EXPECT_DOUBLE_EQ(surface->m_edges[0].ends[0][0], a.x);
        EXPECT_DOUBLE_EQ(surface->m_edges[0].ends[0][1], a.y);
        EXPECT_DOUBLE_EQ(surface->m_edges[0].ends[0][2], a.z);
        // Not an imported body: no boxes.
        EXPECT_TRUE(f.Boxes().empty());
        // Still the start value: no volume is reported for an owner that is not an imported body.
        EXPECT_EQ(f.owners.gridVolume, -1.0);
    }
    // An owner without facets, or a component without an owner, makes nothing.
    TArbitraryFixture bare(PROPS_SBL);
    bare.owners.facets.clear();
    bare.grid.Build(BuildArbitraryElements);
    EXPECT_TRUE(bare.grid.block.m_elements.empty());
    (void)bare.group->RemoveChild(bare.grid.component.Get());
    // Facets are back, so the missing parent is the only reason left for an empty block.
    bare.owners.facets.push_back(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    bare.grid.Build(BuildArbitraryElements);
    EXPECT_TRUE(bare.grid.block.m_elements.empty());
    // The fixture's destructor removes the child again and expects it in place.
    bare.group->AddChild(bare.grid.component.Get());
}

TEST(SurfaceBuildersTest, ImportedBodyBoxesCoverEachCellOnce)
{
    using TRange = std::array<int, 6>;
    struct TCase
    {
        const char* name;
        std::vector<TBox3D> boxes;
        /// The box elements' node ranges (x first, last, y ..., z ...), in order.
        std::vector<TRange> expected;
    };
    const TCase cases[] = {
        {"two boxes on the same cells make one",
         {{{0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}}, {{0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}}},
         {{1, 3, 1, 3, 1, 3}}},
        {"half over an earlier box: the other half at the end",
         {{{0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}}, {{0.2, 0.1, 0.1}, {0.5, 0.3, 0.3}},
          {{0.6, 0.6, 0.6}, {0.7, 0.7, 0.7}}},
         {{1, 3, 1, 3, 1, 3}, {6, 7, 6, 7, 6, 7}, {3, 5, 1, 3, 1, 3}}},
        {"overlap inside on y and z: parts below and above on each axis in turn",
         {{{0.2, 0.2, 0.2}, {0.3, 0.3, 0.3}}, {{0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}}},
         {{2, 3, 2, 3, 2, 3},
          {1, 2, 1, 4, 1, 4},
          {3, 4, 1, 4, 1, 4},
          {2, 3, 1, 2, 1, 4},
          {2, 3, 3, 4, 1, 4},
          {2, 3, 2, 3, 1, 2},
          {2, 3, 2, 3, 3, 4}}},
        {"thinner than a cell: the end farther from the shared node moves",
         {{{0.29, 0.1, 0.1}, {0.33, 0.2, 0.2}}, {{0.46, 0.5, 0.5}, {0.49, 0.6, 0.6}}},
         {{3, 4, 1, 2, 1, 2}, {4, 5, 5, 6, 5, 6}}},
        {"touching faces do not overlap",
         {{{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}}, {{0.2, 0.1, 0.1}, {0.3, 0.2, 0.2}}},
         {{1, 2, 1, 2, 1, 2}, {2, 3, 1, 2, 1, 2}}},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        TArbitraryFixture f(PROPS_HS3);
        f.owners.boxes = t.boxes;
        f.grid.Build(BuildArbitraryElements);
        ASSERT_NE(SurfaceOf(f.grid.block), nullptr);
        const std::vector<const CSolvElem*> boxes = f.Boxes();
        ASSERT_EQ(boxes.size(), t.expected.size());
        double volume = 0.0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            TRange got;
            for (int face = 0; face < 6; ++face)
                got[static_cast<std::size_t>(face)] = boxes[i]->GetNode(face)->m_nIndex;
            EXPECT_EQ(got, t.expected[i]) << "box " << i;
            const TBox3D b = boxes[i]->GetBox();
            volume += (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z);
        }
        // The volume is that of the elements after snapping and cutting, so shared cells count
        // once: the first case reports 0.2 cubed = 0.008 and not twice that.
        EXPECT_NEAR(f.owners.gridVolume, volume, 1e-12);
    }
}
