// The wireframe's edges of a body and the ones seen over its own faces: a closed box seen
// from outside shows only the edges of the triangles that face the eye, whichever way its
// triangles wind; an open or inconsistently wound body, or an eye inside the box, shows all.
#include "exchange/model/CStlEdgeList.h"

#include "tests/exchange/model/StlTestBodies.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace stltest;

std::vector<float> Corners(const std::vector<Tri>& tris)
{
    std::vector<float> out;
    for (const Tri& t : tris)
        for (const Corner& c : t)
            out.insert(out.end(), {float(c[0]), float(c[1]), float(c[2])});
    return out;
}

std::vector<Tri> Reversed(std::vector<Tri> tris)
{
    for (Tri& t : tris)
        std::swap(t[1], t[2]);
    return tris;
}
} // namespace

TEST(CStlEdgeListTest, AClosedBodyShowsOnlyTheEdgesOfItsNearFaces)
{
    const std::vector<Tri> box = BoxTriangles({0, 0, 0}, {10, 20, 30});
    std::vector<Tri> open = box;
    open.pop_back();
    std::vector<Tri> mixed = box;
    std::swap(mixed[0][1], mixed[0][2]);
    // A twelfth triangle on one face twice over: three triangles on one edge.
    std::vector<Tri> extra = box;
    extra.push_back(box[0]);
    // Two boxes apart, each closed: wound the same way they hide their far sides; one wound
    // inward and one outward, which side is outside is not known.
    std::vector<Tri> pair = box;
    for (const Tri& t : BoxTriangles({50, 0, 0}, {70, 20, 30}))
        pair.push_back(t);
    std::vector<Tri> opposite = box;
    for (const Tri& t : Reversed(BoxTriangles({50, 0, 0}, {70, 20, 30})))
        opposite.push_back(t);

    struct TCase
    {
        const char* name;
        std::vector<Tri> tris;
        bool closed;
        int orientation;
        std::vector<double> eye;
        std::size_t seen;
        /// Triangles seen: those facing the eye on a closed body, otherwise all.
        std::size_t faces;
    };
    // A box has 18 edges (12 sides, 6 face diagonals). Far out along +x one face faces the
    // eye: its 4 sides and its diagonal; off a corner three faces: 9 sides and 3 diagonals.
    const TCase cases[] = {
        {"one face", box, true, 1, {100, 10, 15}, 5, 2},
        {"three faces", box, true, 1, {100, 100, 100}, 12, 6},
        {"wound inward, one face", Reversed(box), true, -1, {100, 10, 15}, 5, 2},
        {"wound inward, three faces", Reversed(box), true, -1, {-50, -50, -50}, 12, 6},
        {"eye inside the box", box, true, 1, {5, 10, 15}, 18, 12},
        {"open", open, false, 0, {100, 10, 15}, 18, 11},
        {"one triangle turned", mixed, false, 0, {100, 10, 15}, 18, 12},
        {"an edge of three triangles", extra, false, 0, {100, 10, 15}, 18, 13},
        {"two boxes wound alike", pair, true, 1, {200, 10, 15}, 10, 4},
        {"two boxes wound opposite ways", opposite, false, 0, {200, 10, 15}, 36, 24},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlEdgeList list;
        list.Build(Corners(c.tris));
        EXPECT_EQ(list.GetEdges().size() % (2u * 18u), 0u);
        EXPECT_EQ(list.IsClosed(), c.closed);
        EXPECT_EQ(list.GetOrientation(), c.orientation);
        std::vector<unsigned int> seen;
        std::vector<unsigned int> faces;
        list.CollectVisible(c.eye.data(), seen, &faces);
        EXPECT_EQ(seen.size(), 2 * c.seen);
        ASSERT_EQ(faces.size(), 3 * c.faces);
        // Whole triangles: each one's three corners in order.
        for (std::size_t i = 0; i < faces.size(); i += 3)
        {
            EXPECT_EQ(faces[i] % 3, 0u);
            EXPECT_EQ(faces[i + 1], faces[i] + 1);
            EXPECT_EQ(faces[i + 2], faces[i] + 2);
        }
        // Asked again from the same place, the lists are replaced, not added to.
        list.CollectVisible(c.eye.data(), seen, &faces);
        EXPECT_EQ(faces.size(), 3 * c.faces);
    }
}

TEST(CStlEdgeListTest, TheEdgesSeenFromOneSideAreThoseOfThatFace)
{
    // Seen from +x only the face x = 10 faces the eye: every edge and every triangle seen has
    // its corners on it.
    const std::vector<float> corners = Corners(BoxTriangles({0, 0, 0}, {10, 20, 30}));
    CStlEdgeList list;
    list.Build(corners);
    const double eye[3] = {100, 10, 15};
    std::vector<unsigned int> seen;
    std::vector<unsigned int> faces;
    list.CollectVisible(eye, seen, &faces);
    ASSERT_FALSE(seen.empty());
    for (const unsigned int corner : seen)
        EXPECT_EQ(corners[3 * corner], 10.0f) << corner;
    ASSERT_FALSE(faces.empty());
    for (const unsigned int corner : faces)
        EXPECT_EQ(corners[3 * corner], 10.0f) << corner;
}
