// The surface-pass builders: triangle orientation by the reference point, and every shape's
// surface, in several orientations, facing outwards with the facet counts of its
// tessellation.
#include "grid/elements/ElementBuilders.h"

#include "tests/grid/elements/CutCellGrid.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
const TAxesOrientation kIdentity{};
const TAxesOrientation kZDownY = {{{0, 1}, {2, -1}, {1, 1}}};
const TAxesOrientation kUpsideDown = {{{0, -1}, {1, 1}, {2, -1}}};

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
    const TPoint3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct TCase
    {
        const char* name;
        TPoint3D reference;
        double normalZ;
        bool swapped;
    };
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
            for (const SurfaceFacet& facet : surface->m_facets)
                for (int v = 0; v < 3; ++v)
                    for (int k = 0; k < 3; ++k)
                        inside[k] += facet.vertices[v][k] / (3.0 * surface->m_facets.size());
            double volume = 0.0;
            for (const SurfaceFacet& facet : surface->m_facets)
            {
                double outward = 0.0;
                for (int k = 0; k < 3; ++k)
                    outward += facet.normal[k] * ((facet.vertices[0][k] + facet.vertices[1][k] +
                                                   facet.vertices[2][k]) / 3.0 - inside[k]);
                EXPECT_GT(outward, -1e-6);
                // The divergence theorem over the triangles gives the enclosed volume.
                const double* p = facet.vertices[0];
                const double* q = facet.vertices[1];
                const double* r = facet.vertices[2];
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
        EXPECT_NEAR(std::fabs(facet.normal[1]), 0.8, 1e-6);
        up += facet.normal[2] > 0 ? 1 : 0;
    }
    EXPECT_EQ(up, 2);
    // Another shape class under the baffle's code makes no surface.
    CCutCellGrid other(PROPS_SBL, GEOM_PRISM, lines);
    other.Build(BuildBaffleSurface);
    EXPECT_TRUE(other.block.m_elements.empty());
}
