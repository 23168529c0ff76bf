// A plate of our own coloured by a variable, read back through GL's feedback: its broad faces
// drawn as their cell grids, its thin edges as strips repeating the edge values, every corner
// at the palette coordinate of its value, and each face wound to show its outer side.
#include "viewer/scenegl/FaceGrid.h"

#include "viewer/fields/PaletteScale.h"

#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
using namespace scene_test;

class FaceGridTest : public CScenePictureTest
{
protected:
    void SetUp() override
    {
        CScenePictureTest::SetUp();
        // The palette texture, as the view binds it for variable colouring.
        glGenTextures(1, &m_palette);
        glBindTexture(GL_TEXTURE_1D, m_palette);
        std::vector<GLubyte> texels(256 * 3);
        for (int i = 0; i < 256; ++i)
            texels[3 * i] = static_cast<GLubyte>(i);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glEnable(GL_TEXTURE_1D);
    }
    void TearDown() override
    {
        glDisable(GL_TEXTURE_1D);
        glDeleteTextures(1, &m_palette);
    }
    GLuint m_palette = 0;
};
} // namespace

TEST_F(FaceGridTest, APlateShowsItsCellGridAndEdgeStrips)
{
    // A plate across z, widened by 0.001 on both sides: 4 x 3 grid lines across, 2 through.
    const std::vector<double> x = {-0.9, -0.3, 0.3, 0.9}, y = {-0.6, 0, 0.6}, z = {-0.001, 0.001};
    const std::span<const double> lines[3] = {x, y, z};
    // Each value tells its face and node: face * 100 + node.
    std::vector<double> values[6];
    TFaceLayer layers[6];
    const int columns[3] = {3, 1, 4}, rows[3] = {1, 4, 3}; // one value through the plate
    for (int f = 0; f < 6; ++f)
    {
        const int i = f / 2;
        for (int n = 0; n < columns[i] * rows[i]; ++n)
            values[f].push_back(f * 100 + n);
        layers[f] = {values[f], columns[i], rows[i]};
    }
    const double min = 0, max = 600;
    const auto got = RecordTexCoords([&] { DrawBoxFaceGrids(lines, layers, min, max); });
    // Fans of four triangles: 3 x 2 cells on each broad face, 2 x 1 and 1 x 3 on the edges.
    ASSERT_EQ(got.size(), 4u * (2 * 6 + 2 * 2 + 2 * 3));

    std::map<int, int> trianglesPerFace;
    for (const auto& triangle : got)
    {
        ASSERT_EQ(triangle.size(), 3u);
        // The face a triangle lies on: the axis on which all its corners agree at an end.
        int face = -1;
        for (int a = 0; a < 3 && face < 0; ++a)
        {
            const std::span<const double> l = lines[a];
            for (int side = 0; side < 2; ++side)
            {
                const double at = side ? l.back() : l.front();
                bool all = true;
                for (const TTexVertex& v : triangle)
                    all = all && std::abs(v.pos[a] - at) < 1e-5;
                if (all && face < 0)
                    face = 2 * a + side;
            }
        }
        ASSERT_GE(face, 0);
        ++trianglesPerFace[face];
        // Every triangle winds counter-clockwise about the face's outer side (the front of
        // the usual winding), on the upper face and on the lower alike.
        const V3 winding =
            Cross(Sub(triangle[1].pos, triangle[0].pos), Sub(triangle[2].pos, triangle[0].pos));
        EXPECT_GT(winding[static_cast<std::size_t>(face / 2)] * (face % 2 ? 1 : -1), 0);
        // Every grid corner (not the fan's centre) carries its node's value.
        for (const TTexVertex& v : triangle)
        {
            const int i = face / 2, u = (i + 1) % 3, w = (i + 2) % 3;
            int c = -1, r = -1;
            for (std::size_t k = 0; k < lines[u].size(); ++k)
                if (std::abs(v.pos[u] - lines[u][k]) < 1e-5)
                    c = static_cast<int>(k);
            for (std::size_t k = 0; k < lines[w].size(); ++k)
                if (std::abs(v.pos[w] - lines[w][k]) < 1e-5)
                    r = static_cast<int>(k);
            if (c < 0 || r < 0)
                continue; // the centre
            // Through the plate the one value repeats.
            const int node = std::min(r, rows[i] - 1) * columns[i] + std::min(c, columns[i] - 1);
            EXPECT_NEAR(v.s, PaletteCoordinate(face * 100 + node, min, max), 1e-6)
                << "face " << face << " node " << c << "," << r;
        }
    }
    EXPECT_EQ(trianglesPerFace,
              (std::map<int, int>{{0, 8}, {1, 8}, {2, 12}, {3, 12}, {4, 24}, {5, 24}}));

    // With back faces culled, a camera below the plate sees its lower face and one above its
    // upper face: the front-face winding is switched per side, and put back afterwards.
    glEnable(GL_CULL_FACE);
    for (const int side : {0, 1})
    {
        const auto seen = RecordTexCoords(
            [&]
            {
                glMatrixMode(GL_MODELVIEW);
                if (side == 0)
                    glRotated(180, 1, 0, 0); // looking at the plate from below
                DrawBoxFaceGrids(lines, layers, min, max);
            });
        // A broad face's triangles lie off the plate's middle plane at all three corners (an
        // edge strip's fans have their centres on it).
        int broad = 0;
        for (const auto& triangle : seen)
        {
            bool off = true;
            for (const TTexVertex& v : triangle)
                off = off && std::abs(v.pos[2]) > 0.0005;
            broad += off;
        }
        EXPECT_EQ(broad, 24) << "side " << side;
    }
    glDisable(GL_CULL_FACE);
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CCW);
}

TEST_F(FaceGridTest, FacesWithoutCellsOrValuesDrawNothing)
{
    const std::vector<double> x = {0, 1}, y = {0, 1}, one = {0};
    const std::vector<double> values = {1, 2, 3, 4};
    const struct
    {
        const char* why;
        std::span<const double> u, v;
        int valueColumns, valueRows;
    } cases[] = {
        {"one line along u", one, y, 2, 2},
        {"fewer values than claimed", x, y, 3, 2},
        {"no values", x, y, 0, 0},
    };
    for (const auto& c : cases)
    {
        TFaceGrid face;
        face.alongU = {1, 0, 0};
        face.alongV = {0, 1, 0};
        face.normal = {0, 0, 1};
        face.lines[0] = c.u;
        face.lines[1] = c.v;
        face.lines[2] = one;
        face.columns = static_cast<int>(c.u.size());
        face.rows = static_cast<int>(c.v.size());
        face.values = values;
        face.valueColumns = c.valueColumns;
        face.valueRows = c.valueRows;
        EXPECT_TRUE(RecordTexCoords([&] { DrawFaceGrid(face); }).empty()) << c.why;
    }
}
