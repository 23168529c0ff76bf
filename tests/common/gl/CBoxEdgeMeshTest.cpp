// CBoxEdgeMesh: the edges of boxes side by side, each drawn once, none lost, and edges that
// only overlap (cells that do not meet corner to corner) kept apart.
#include "common/gl/CBoxEdgeMesh.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using TEnd = std::array<float, 3>;
using TSegment = std::pair<TEnd, TEnd>;

/// The twelve edges of a box, each from its low end to its high end, worked out from the box
/// alone: along each axis, the four lines at the other two axes' bounds.
std::set<TSegment> EdgesOf(const TBox3D& box)
{
    std::set<TSegment> edges;
    const double lo[3] = {box.min.x, box.min.y, box.min.z};
    const double hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 4; ++side)
        {
            TEnd a{}, b{};
            for (int k = 0, bit = 0; k < 3; ++k)
            {
                if (k == axis)
                {
                    a[k] = static_cast<float>(lo[k]);
                    b[k] = static_cast<float>(hi[k]);
                    continue;
                }
                a[k] = b[k] = static_cast<float>((side >> bit++) & 1 ? hi[k] : lo[k]);
            }
            edges.insert({a, b});
        }
    return edges;
}

/// The mesh's edges, counted: each should appear once.
std::map<TSegment, int> MeshEdges(const CBoxEdgeMesh& mesh)
{
    std::map<TSegment, int> edges;
    const std::vector<float>& c = mesh.GetCorners();
    const std::vector<std::uint32_t>& index = mesh.GetIndices();
    for (std::size_t i = 0; i + 1 < index.size(); i += 2)
    {
        const std::size_t a = 3 * index[i], b = 3 * index[i + 1];
        ++edges[{{c[a], c[a + 1], c[a + 2]}, {c[b], c[b + 1], c[b + 2]}}];
    }
    return edges;
}

TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D(TPoint3D{x0, y0, z0}, TPoint3D{x1, y1, z1});
}

std::vector<TBox3D> Grid(int nx, int ny, int nz)
{
    std::vector<TBox3D> boxes;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                boxes.push_back(Box(0.1 * i, 0.1 * j, 0.1 * k, 0.1 * (i + 1), 0.1 * (j + 1),
                                    0.1 * (k + 1)));
    return boxes;
}

} // namespace

TEST(CBoxEdgeMeshTest, EveryEdgeOfEveryBoxOnceAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::vector<TBox3D> boxes;
        std::size_t edges;
        std::size_t corners;
    };
    const Case cases[] = {
        {"one box", {Box(0, 0, 0, 1, 2, 3)}, 12, 8},
        {"the same box twice", {Box(0, 0, 0, 1, 2, 3), Box(0, 0, 0, 1, 2, 3)}, 12, 8},
        {"two boxes sharing a face", {Box(0, 0, 0, 1, 1, 1), Box(1, 0, 0, 2, 1, 1)}, 20, 12},
        // 3 x 2 x 2 cells: 4 x 3 x 3 corners; edges along x 3 * 3 * 3, along y 4 * 2 * 3,
        // along z 4 * 3 * 2.
        {"a grid of cells", Grid(3, 2, 2), 27 + 24 + 24, 36},
        // A cell beside two half cells: the long edge and the two short ones on it overlap
        // but are different lines, and all three stay.
        {"cells that do not meet corner to corner",
         {Box(0, 0, 0, 1, 2, 1), Box(1, 0, 0, 2, 1, 1), Box(1, 1, 0, 2, 2, 1)},
         12 + 12 + 12 - 4 - 2,
         8 + 6 + 2},
        // No height: the edges across it have no length, but each is kept once as before.
        {"flat boxes", {Box(0, 0, 0.5, 1, 1, 0.5), Box(1, 0, 0.5, 2, 1, 0.5)}, 8 + 5, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBoxEdgeMesh mesh;
        std::set<TSegment> expected;
        for (const TBox3D& box : c.boxes)
        {
            mesh.AddBox(box);
            expected.merge(EdgesOf(box));
        }
        mesh.EndAdding();
        const std::map<TSegment, int> edges = MeshEdges(mesh);
        std::set<TSegment> drawn;
        for (const auto& [segment, count] : edges)
        {
            EXPECT_EQ(count, 1) << "an edge drawn more than once";
            drawn.insert(segment);
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(mesh.GetIndices().size() / 2, c.edges);
        EXPECT_EQ(mesh.GetCorners().size() / 3, c.corners);
    }
}

TEST(CBoxEdgeMeshTest, ClearEmptiesAndDrawEmitsEachEdgeAsALine)
{
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(16, 16));
    CBoxEdgeMesh mesh;
    for (const TBox3D& box : Grid(2, 2, 1))
        mesh.AddBox(box);
    mesh.EndAdding();
    const auto lines = GLRecordFeedback([&] { mesh.Draw(); });
    ASSERT_EQ(lines.size(), mesh.GetIndices().size() / 2);
    std::set<TSegment> drawn;
    for (const TFbPrimitive& line : lines)
    {
        ASSERT_EQ(line.kind, TFbPrimitive::Line);
        const auto& a = line.vertices[0].pos;
        const auto& b = line.vertices[1].pos;
        // Back to the tenths the grid is made of.
        const auto tenth = [](double v) { return static_cast<float>(std::lround(v * 10)); };
        drawn.insert({{tenth(a[0]), tenth(a[1]), tenth(a[2])},
                      {tenth(b[0]), tenth(b[1]), tenth(b[2])}});
    }
    EXPECT_EQ(drawn.size(), lines.size()) << "a line drawn twice";

    mesh.Clear();
    EXPECT_TRUE(mesh.GetIndices().empty());
    EXPECT_TRUE(mesh.GetCorners().empty());
    EXPECT_TRUE(GLRecordFeedback([&] { mesh.Draw(); }).empty());
}
