// TTriMesh: face ownership (also across two sets, and without leaks when vertices and edges
// are shared), bounds, and the shape of the box tree: two children per inner node, one face
// per leaf, boxes that hold their children, and termination when face centres coincide.
#include "foundation/TTriMesh.h"

#include "foundation/TMeshBoxNode.h"
#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"

#include "MeshTestShapes.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <map>
#include <vector>

namespace
{
TMeshFace* Triangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    auto* va = new TMeshVertex(a);
    auto* vb = new TMeshVertex(b);
    auto* vc = new TMeshVertex(c);
    return new TMeshFace(new TMeshEdge(va, vb), new TMeshEdge(vb, vc), new TMeshEdge(vc, va));
}

/// Checks the tree below `node` and counts the leaves of each face; returns the depth.
int CheckTree(const TMeshBoxNode& node, std::map<const TMeshFace*, int>& leaves)
{
    const TMeshBoxNode* first = node.GetFirstChild();
    if (!first)
    {
        EXPECT_NE(node.GetBox().face, nullptr);
        if (node.GetBox().face)
        {
            EXPECT_EQ(node.GetBox().box, node.GetBox().face->GetBox());
        }
        ++leaves[node.GetBox().face];
        return 1;
    }
    const TMeshBoxNode* second = first->GetNextSibling();
    EXPECT_EQ(node.GetBox().face, nullptr);
    EXPECT_NE(second, nullptr);
    if (!second)
        return 1;
    EXPECT_EQ(second->GetNextSibling(), nullptr);
    EXPECT_EQ(first->GetParent(), &node);
    EXPECT_EQ(second->GetParent(), &node);
    TBox3D together = first->GetBox().box;
    together.Include(second->GetBox().box);
    EXPECT_EQ(node.GetBox().box, together);
    return 1 + std::max(CheckTree(*first, leaves), CheckTree(*second, leaves));
}

std::size_t AllocatedBytes()
{
    return mallinfo2().uordblks;
}
} // namespace

TEST(TTriMeshTest, FacesKeepTheirFirstOrderAndAreHeldOnce)
{
    TTriMesh set;
    TMeshFace* f1 = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    TMeshFace* f2 = Triangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    set.AddFace(f2);
    set.AddFace(f1);
    set.AddFace(f2);
    set.AddFace(nullptr);
    EXPECT_EQ(set.GetFaces(), (std::vector<TMeshFace*>{f2, f1}));
    EXPECT_EQ(set.GetFaceCount(), 2);
}

TEST(TTriMeshTest, AFaceHeldByTwoSetsGoesWithTheFirstSet)
{
    auto second = std::make_unique<TTriMesh>();
    TMeshFace* shared = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    TMeshFace* own = Triangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    second->AddFace(shared);
    second->AddFace(own);
    {
        TTriMesh first;
        first.AddFace(shared);
    }
    EXPECT_EQ(second->GetFaces(), (std::vector<TMeshFace*>{own}));
    second.reset(); // frees `own` only
}

TEST(TTriMeshTest, DestroyingTheSetFreesEverySharedVertexAndEdgeOnce)
{
    // Vertices and edges shared by several faces, and two shells sharing a face: destroyed
    // exactly once each (a second destruction would crash or corrupt the heap), and none
    // left behind (the heap shrinks back to where it was).
    for (const MeshShape& shape : {UnitCube(), TwoCubesSharingAFace(true), DegenerateBox()})
    {
        SCOPED_TRACE(shape.name);
        {
            BuiltMesh warmUp(shape, 3);
        }
        // The C library keeps a few freed small blocks of each size in a cache that its
        // statistics count as in use; what earlier tests left there can take another round
        // or two to settle. A leak grows the count in every round.
        std::size_t before = 0;
        for (int round = 0; round < 4; ++round)
        {
            before = AllocatedBytes();
            {
                BuiltMesh built(shape, 3);
                // Heap statistics exist only with the C library's own allocator (not under a
                // sanitizer, which checks this by itself).
                if (AllocatedBytes() <= before)
                    GTEST_SKIP() << "no heap statistics from this allocator";
            }
            if (AllocatedBytes() == before)
                break;
        }
        EXPECT_EQ(AllocatedBytes(), before);
    }
}

TEST(TTriMeshTest, BoundsCoverTheCornersOfAllFaces)
{
    TTriMesh set;
    EXPECT_TRUE(set.GetBounds().box.IsEmpty());
    set.AddFace(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    set.AddFace(Triangle({-2, 0.5, 3}, {1, 4, 0}, {0, 1, -1}));
    const TMeshBox bounds = set.GetBounds();
    EXPECT_EQ(bounds.face, nullptr);
    EXPECT_EQ(bounds.box, TBox3D({-2, 0, -1}, {1, 4, 3}));
}

TEST(TTriMeshTest, TreesHaveTwoChildrenPerInnerNodeAndOneFacePerLeaf)
{
    for (const MeshShape& shape : AllTestShapes())
    {
        SCOPED_TRACE(shape.name);
        const BuiltMesh built(shape, 17);
        ASSERT_NE(built.tree, nullptr);
        std::map<const TMeshFace*, int> leaves;
        CheckTree(*built.tree, leaves);
        EXPECT_EQ(leaves.size(), shape.triangles.size());
        for (const TMeshFace* face : built.mesh.GetFaces())
            EXPECT_EQ(leaves[face], 1);
        EXPECT_EQ(built.tree->GetBox().box, built.mesh.GetBounds().box);
    }
}

TEST(TTriMeshTest, TreeSplitsAtTheMiddleOfTheLongestSideWithTheLowerHalfFirst)
{
    // Three faces along y (the longest side): centres at y = 0.5, 2.5 and 4.5, the middle of
    // the box at y = 2.5: only the last face lies above it.
    TTriMesh set;
    TMeshFace* low = Triangle({0, 0, 0}, {1, 1, 0}, {0, 1, 1});
    TMeshFace* middle = Triangle({0, 2, 0}, {1, 3, 0}, {0, 3, 1});
    TMeshFace* high = Triangle({0, 4, 0}, {1, 5, 0}, {0, 5, 1});
    set.AddFace(high);
    set.AddFace(low);
    set.AddFace(middle);
    const std::unique_ptr<TMeshBoxNode> tree = set.BuildBoxTree();
    const TMeshBoxNode* lower = tree->GetFirstChild();
    const TMeshBoxNode* upper = lower->GetNextSibling();
    EXPECT_EQ(upper->GetBox().face, high);
    EXPECT_EQ(lower->GetBox().box, TBox3D({0, 0, 0}, {1, 3, 1}));
    // Below: low and middle, split at y = 1.5.
    EXPECT_EQ(lower->GetFirstChild()->GetBox().face, low);
    EXPECT_EQ(lower->GetFirstChild()->GetNextSibling()->GetBox().face, middle);
}

TEST(TTriMeshTest, TreeOverFacesWithOneCentreIsBalanced)
{
    // Faces whose boxes all have the same centre never split by position: each node hands
    // half of them to the upper side instead.
    for (const int count : {2, 3, 7, 64, 1000})
    {
        SCOPED_TRACE(count);
        TTriMesh set;
        for (int i = 0; i < count; ++i)
        {
            const double s = 1.0 + (i % 5);
            set.AddFace(Triangle({-s, -s, -s}, {s, -s, s}, {s, s, -s}));
        }
        const std::unique_ptr<TMeshBoxNode> tree = set.BuildBoxTree();
        std::map<const TMeshFace*, int> leaves;
        const int depth = CheckTree(*tree, leaves);
        EXPECT_EQ(static_cast<int>(leaves.size()), count);
        int balanced = 1;
        while ((1 << (balanced - 1)) < count)
            ++balanced;
        EXPECT_EQ(depth, balanced);
    }
}

TEST(TTriMeshTest, OneFaceMakesALeafAndNoFaceNoTree)
{
    TTriMesh set;
    EXPECT_EQ(set.BuildBoxTree(), nullptr);
    TMeshFace* face = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    set.AddFace(face);
    const std::unique_ptr<TMeshBoxNode> tree = set.BuildBoxTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetFirstChild(), nullptr);
    EXPECT_EQ(tree->GetBox().face, face);
    EXPECT_EQ(tree->GetBox().box, TBox3D({0, 0, 0}, {1, 1, 0}));
}
