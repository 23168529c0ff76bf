// TMeshBoxNode: tree links and teardown, the candidate search, and the inside test on closed
// meshes in all 48 axis orientations (points inside, outside, on faces, edges and corners,
// and rays through edges and corners), on several threads at once, and on the edge cases:
// no faces, a box ending at x = 0, points that are no numbers.
#include "foundation/TMeshBoxNode.h"

#include "AllOrientations.h"
#include "MeshTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Makes an unattached node whose box spans x0 to x1 in x and 0 to 1 in y and z. The caller owns it
// until AttachChild takes it over.
std::unique_ptr<TMeshBoxNode> Node(double x0, double x1)
{
    auto box = std::make_unique<TMeshBox>();
    box->box = TBox3D({x0, 0, 0}, {x1, 1, 1});
    return std::make_unique<TMeshBoxNode>(std::move(box));
}

std::vector<const TMeshBoxNode*> Children(const TMeshBoxNode& node)
{
    std::vector<const TMeshBoxNode*> children;
    for (const TMeshBoxNode* c = node.GetFirstChild(); c; c = c->GetNextSibling())
        children.push_back(c);
    return children;
}

/// The leaves of a tree in depth-first, child order.
void Leaves(const TMeshBoxNode& node, std::vector<const TMeshBoxNode*>& out)
{
    // A leaf adds itself and the loop below then finds no children; an inner node adds nothing of
    // its own and only passes the call on.
    if (!node.GetFirstChild())
        out.push_back(&node);
    for (const TMeshBoxNode* child : Children(node))
        Leaves(*child, out);
}
} // namespace

TEST(TMeshBoxNodeTest, AttachedChildrenComeFirstAndGoWithTheirParent)
{
    auto root = Node(0, 4);
    auto a = Node(0, 1), b = Node(1, 2);
    // AttachChild empties the owning pointer when it succeeds, so raw pointers are taken first to
    // name the nodes later.
    TMeshBoxNode* const rawA = a.get();
    TMeshBoxNode* const rawB = b.get();
    ASSERT_TRUE(root->AttachChild(a));
    ASSERT_TRUE(root->AttachChild(b));
    EXPECT_EQ(a, nullptr);
    // A new child goes to the front of the list, so b, attached last, comes before a.
    EXPECT_EQ(Children(*root), (std::vector<const TMeshBoxNode*>{rawB, rawA}));
    EXPECT_EQ(rawA->GetParent(), root.get());
    EXPECT_EQ(rawA->GetPrevSibling(), rawB);

    // Destroying an attached node takes it out of its parent's list.
    delete rawB;
    // The parent's first-child link and a's link back to b must both be mended, or they would
    // point at the deleted node.
    EXPECT_EQ(Children(*root), (std::vector<const TMeshBoxNode*>{rawA}));
    EXPECT_EQ(rawA->GetPrevSibling(), nullptr);
}

TEST(TMeshBoxNodeTest, AttachingRefusesNodesThatAreLinkedOrWouldMakeACycle)
{
    auto root = Node(0, 4);
    auto child = Node(0, 1);
    TMeshBoxNode* const rawChild = child.get();
    ASSERT_TRUE(root->AttachChild(child));

    std::unique_ptr<TMeshBoxNode> none;
    EXPECT_FALSE(root->AttachChild(none));

    // The root is an ancestor of the child: attaching it below would close a loop.
    EXPECT_FALSE(rawChild->AttachChild(root));
    // A refused node must stay with the caller: had the handle been emptied, the tree would be
    // lost.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetParent(), nullptr);

    // A node that already has a parent is refused and stays where it is.
    std::unique_ptr<TMeshBoxNode> linked(rawChild);
    // From here two owners hold the child, the root and the handle above, so the handle must be
    // released before the test ends.
    auto other = Node(5, 6);
    EXPECT_FALSE(other->AttachChild(linked));
    EXPECT_EQ(rawChild->GetParent(), root.get());
    // Gives up the second ownership without deleting; otherwise the child would be destroyed here
    // and again with the root.
    [[maybe_unused]] TMeshBoxNode* const stillOwned = linked.release();
}

TEST(TMeshBoxNodeTest, DeepTreesAreDestroyedWithoutRecursion)
{
    // A chain of nodes 300000 levels deep, with a second child on every level, built from the
    // bottom up: destroying it recursively would overflow the stack.
    auto root = Node(0, 1);
    for (int i = 0; i < 300000; ++i)
    {
        // Each round puts the tree so far and one fresh leaf under a new parent, which makes
        // 600001 nodes in the end.
        auto parent = Node(0, 1), side = Node(0, 1);
        ASSERT_TRUE(parent->AttachChild(root));
        ASSERT_TRUE(parent->AttachChild(side));
        // AttachChild has already emptied root, so this assignment destroys nothing and only moves
        // the handle one level up.
        root = std::move(parent);
    }
    // The check is that this returns at all; there is no value to compare.
    root.reset();
}

TEST(TMeshBoxNodeTest, CandidatesAreTheReachableLeavesInChildOrder)
{
    const MeshShape shape = LShape();
    const BuiltMesh built(shape);
    std::vector<const TMeshBoxNode*> leaves;
    Leaves(*built.tree, leaves);

    for (const TPoint3D& p : shape.TestPoints())
    {
        SCOPED_TRACE(Text(p));
        const TMeshVertex v(p);
        std::vector<const TMeshBox*> expected;
        for (const TMeshBoxNode* leaf : leaves)
        {
            // The expected list asks every leaf directly with the same reachability test, so a
            // difference from the search means a subtree wrongly skipped, a leaf wrongly added or
            // a changed order.
            if (leaf->GetBox().IsReachableFrom(v))
                expected.push_back(&leaf->GetBox());
        }
        std::vector<const TMeshBox*> found;
        // Moving the next cell into the handle frees the cell just read, so the chain is gone when
        // the loop ends.
        for (auto cell = CollectCandidates(built.tree.get(), &v); cell;
             cell = std::move(cell->next))
            found.push_back(cell->record);
        EXPECT_EQ(found, expected);
    }
    const TMeshVertex v(0, 0, 0);
    EXPECT_EQ(CollectCandidates(nullptr, &v), nullptr);
    EXPECT_EQ(CollectCandidates(built.tree.get(), nullptr), nullptr);
}

TEST(TMeshBoxNodeTest, PointBeyondTheMeshInXHasNoCandidatesAndIsOutside)
{
    const BuiltMesh built(UnitCube());
    // The cube ends at x = 1 and the ray runs towards +x, so from 1.5 no box lies ahead. No
    // candidates means outside, which the last argument of PointInMesh turns into true.
    const TMeshVertex beyond(1.5, 0.5, 0.5);
    EXPECT_EQ(CollectCandidates(built.tree.get(), &beyond), nullptr);
    EXPECT_FALSE(PointInMesh(built.tree.get(), &beyond, false));
    EXPECT_TRUE(PointInMesh(built.tree.get(), &beyond, true));
}

TEST(TMeshBoxNodeTest, CubePointsInsideOutsideAndOnTheSurface)
{
    const BuiltMesh cube(UnitCube());
    const struct
    {
        TPoint3D p;
        // The cube holds its lower faces but not its upper ones: z = 0 is inside and z = 1
        // outside. One coordinate at its upper bound is enough to be outside, as at (0, 0, 1).
        bool inside;
    } cases[] = {
        {{0.5, 0.5, 0.5}, true},   {{0.25, 0.75, 0.5}, true}, {{1.5, 0.5, 0.5}, false},
        {{-0.5, 0.5, 0.5}, false}, {{0.5, 0.5, -1}, false},   {{0.5, 0.5, 0}, true},
        {{0.5, 0.5, 1}, false},    {{0, 0.5, 0.5}, true},     {{1, 0.5, 0.5}, false},
        {{0.5, 0, 0.5}, true},     {{0.5, 1, 0.5}, false},    {{0, 0, 0.5}, true},
        {{0.5, 1, 1}, false},      {{0, 0, 0}, true},         {{1, 1, 1}, false},
        {{0, 0, 1}, false},        {{0.5, 0.5, 0.5}, true},   {{0.5, 0, 0}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Text(c.p));
        EXPECT_EQ(cube.Inside(c.p), c.inside);
        EXPECT_EQ(cube.Inside(c.p, true), !c.inside);
    }
}

TEST(TMeshBoxNodeTest, EveryTestShapeInEveryOrientationAndVertexOrder)
{
    const std::vector<TAxesOrientation> orientations = AllOrientations();
    for (const MeshShape& base : AllTestShapes())
    {
        for (std::size_t i = 0; i < orientations.size(); ++i)
        {
            // The shift changes with the orientation, so the shapes do not all sit at the origin:
            // i = 5 gives (1, -1, 1.25).
            const TPoint3D shift{0.5 * (i % 3), -1.0 * (i % 2), 0.25 * static_cast<double>(i)};
            const MeshShape shape = base.Transformed(orientations[i], shift);
            SCOPED_TRACE(base.name + ", orientation " + Describe(orientations[i]));
            // The index also serves as the seed for the order in which the vertices are created,
            // so each orientation is tried with its own seed.
            const BuiltMesh built(shape, static_cast<unsigned>(i));
            EXPECT_EQ(CountWrongAnswers(shape, built.PointInMeshAnswers()), 0);
        }
    }
}

TEST(TMeshBoxNodeTest, FarPointLiesBeyondBoxesEndingAtOrBelowZero)
{
    // The end of the segment is placed past the largest x of the mesh; for a mesh ending at
    // x = 0 (or below, or just below) it must still be strictly past it.
    const struct
    {
        // Scaling the largest x would not do for these boxes: doubling 0 leaves 0, and doubling
        // -0.5 gives -1, which is inside the box from -2 to -0.5.
        double x0, x1;
    } boxes[] = {{-1, 0}, {-2, -0.5}, {-0x1p-20, 0}, {-0x1p-20, -0x1p-22}, {-3e6, 0}};
    for (const auto& b : boxes)
    {
        SCOPED_TRACE("x from " + std::to_string(b.x0) + " to " + std::to_string(b.x1));
        const double side = b.x1 - b.x0;
        MeshShape shape;
        shape.BoxSurface({b.x0, 0, 0}, {b.x1, side, side}, false);
        shape.solids = {{{b.x0, 0, 0}, {b.x1, side, side}}};
        // The spacing of the test points follows the box, whose side ranges from under a millionth
        // to three million; for -2 to -0.5 it is 1.5 / 4 = 0.375.
        shape.step = side / 4;
        const BuiltMesh built(shape);
        EXPECT_EQ(CountWrongAnswers(shape, built.PointInMeshAnswers()), 0);
    }
}

TEST(TMeshBoxNodeTest, MeshWithoutFacesContainsNothing)
{
    TTriMesh empty;
    const std::unique_ptr<TMeshBoxNode> tree = empty.BuildBoxTree();
    EXPECT_EQ(tree, nullptr);
    const TMeshVertex p(0, 0, 0);
    // A null tree is a valid argument and stands for a mesh that contains nothing, so the inverted
    // answer is true.
    EXPECT_FALSE(PointInMesh(tree.get(), &p, false));
    EXPECT_TRUE(PointInMesh(tree.get(), &p, true));
}

TEST(TMeshBoxNodeTest, PointsThatAreNoNumbersAreOutsideAndAMissingPointIsNotInside)
{
    const BuiltMesh cube(UnitCube());
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const TPoint3D& p :
         {TPoint3D{nan, 0.5, 0.5}, TPoint3D{0.5, nan, 0.5}, TPoint3D{0.5, 0.5, nan},
          TPoint3D{-inf, 0.5, 0.5}, TPoint3D{0.5, inf, 0.5}})
    {
        SCOPED_TRACE(Text(p));
        EXPECT_FALSE(cube.Inside(p));
        EXPECT_TRUE(cube.Inside(p, true));
    }
    // Without a point the answer is false both ways: the inversion is not applied, unlike for a
    // null tree or a point that is no number.
    EXPECT_FALSE(PointInMesh(cube.tree.get(), nullptr, false));
    EXPECT_FALSE(PointInMesh(cube.tree.get(), nullptr, true));
}

TEST(TMeshBoxNodeTest, QueriesFromSeveralThreadsMatchOneThread)
{
    const MeshShape shape = HollowCube().Transformed(AllOrientations()[13], {0.5, -2, 1});
    const BuiltMesh built(shape, 99);
    const std::vector<TPoint3D> points = shape.TestPoints();

    std::vector<char> single(points.size());
    // The reference answers are computed before any thread starts.
    for (std::size_t i = 0; i < points.size(); ++i)
        single[i] = built.Inside(points[i]);

    constexpr int kThreads = 8;
    std::vector<std::vector<char>> results(kThreads, std::vector<char>(points.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // shared by reference: the tree and points are only read, and each thread writes only its
        // own row of results, so no lock is needed.
        threads.emplace_back(
            [&, t]
            {
                // Each thread runs the points several times, starting at its own place.
                for (int round = 0; round < 4; ++round)
                {
                    for (std::size_t k = 0; k < points.size(); ++k)
                    {
                        // With 80 points, thread 3 starts at 3 * 80 / 8 = 30, wraps after 79 and
                        // ends at 29, so the threads query different points at the same time.
                        const std::size_t i = (k + t * points.size() / kThreads) % points.size();
                        results[t][i] = built.Inside(points[i]);
                    }
                }
            });
    }
    // The results may be read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(results[t], single) << "thread " << t;
    // Threads that agree could still all be wrong, so the single-thread answers are also checked
    // against the shape itself.
    int wrong = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        wrong += single[i] != shape.Contains(points[i]);
    EXPECT_EQ(wrong, 0);
}

TEST(TMeshBoxNodeTest, DumpListsEveryNodeIndentedByDepth)
{
    auto root = Node(0, 4);
    auto lower = Node(0, 2), upper = Node(2, 4), leaf = Node(2.5, 3.125);
    // The leaf goes in first, since attaching upper to the root empties the handle used here.
    // Lower is attached last and is therefore listed first.
    ASSERT_TRUE(upper->AttachChild(leaf));
    ASSERT_TRUE(root->AttachChild(upper));
    ASSERT_TRUE(root->AttachChild(lower));

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    DumpBoxTree(file, root.get());
    // Dumping a null tree must add nothing to the text.
    DumpBoxTree(file, nullptr);
    // A stream open for both reading and writing must be repositioned before reading follows
    // writing, and the text is read from its start.
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file))
        text += buffer;
    std::fclose(file);

    EXPECT_EQ(
        text,
        "1 -        0.000        4.000        0.000        1.000        0.000        1.000\n"
        "  2 -        0.000        2.000        0.000        1.000        0.000        1.000\n"
        "  2 -        2.000        4.000        0.000        1.000        0.000        1.000\n"
        "    3 -        2.500        3.125        0.000        1.000        0.000        1.000\n");
}
