// TMeshVertex: edge lookup, distances, the references cleared when a vertex goes, and the
// perturbed orientation test, checked against a direct expansion of the perturbed determinant
// as a polynomial on configurations full of coincident, collinear and coplanar points.
#include "foundation/TMeshVertex.h"

#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
/// The sign of det [a 1; b 1; c 1; d 1] (= orient3d(a, b, c, d)) with each coordinate j
/// (x, y, z = 0, 1, 2) of the vertex of rank r among the four moved by eps^(2^(3r + 2 - j)),
/// found by expanding the determinant over all permutations into a polynomial in eps and
/// taking its lowest term. Coordinates must be small integers.
int ReferencePerturbedSign(const TMeshVertex* v[4])
{
    int rank[4];
    for (int i = 0; i < 4; ++i)
    {
        rank[i] = 0;
        for (int j = 0; j < 4; ++j)
            rank[i] += v[j]->GetSerial() < v[i]->GetSerial();
    }
    std::map<int, long long> polynomial; // exponent -> coefficient
    int cols[4] = {0, 1, 2, 3};
    do
    {
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                inversions += cols[i] > cols[j];
        const long long sign = inversions % 2 ? -1 : 1;
        // Each coordinate factor contributes its value or its perturbation.
        for (int pick = 0; pick < 16; ++pick)
        {
            long long coefficient = sign;
            int exponent = 0;
            for (int r = 0; r < 4; ++r)
            {
                const int c = cols[r];
                if (c == 3)
                    continue;
                if (pick >> r & 1)
                    exponent += 1 << (3 * rank[r] + 2 - c);
                else
                    coefficient *= static_cast<long long>(v[r]->GetPoint()[c]);
            }
            polynomial[exponent] += coefficient;
        }
    } while (std::next_permutation(cols, cols + 4));
    for (const auto& [exponent, coefficient] : polynomial)
    {
        if (coefficient != 0)
            return coefficient > 0 ? 1 : -1;
    }
    return 0;
}
} // namespace

TEST(TMeshVertexTest, FindEdgeToLooksInBothDirectionsAndFindsLoopsOnlyForItself)
{
    auto* a = new TMeshVertex(0, 0, 0);
    auto* b = new TMeshVertex(1, 0, 0);
    auto* c = new TMeshVertex(0, 1, 0);
    auto* ab = new TMeshEdge(a, b);
    auto* ca = new TMeshEdge(c, a);
    EXPECT_EQ(a->FindEdgeTo(b), ab);
    EXPECT_EQ(b->FindEdgeTo(a), ab);
    EXPECT_EQ(a->FindEdgeTo(c), ca);
    EXPECT_EQ(b->FindEdgeTo(c), nullptr);
    EXPECT_EQ(a->FindEdgeTo(nullptr), nullptr);
    // Every edge of a ends in a, but none joins a to itself.
    EXPECT_EQ(a->FindEdgeTo(a), nullptr);
    auto* loop = new TMeshEdge(a, a);
    EXPECT_EQ(a->FindEdgeTo(a), loop);
    EXPECT_EQ(a->GetEdges(), (std::vector<TMeshEdge*>{ab, ca, loop, loop}));

    delete loop; // takes a along, which clears its ends in ab and ca
    EXPECT_EQ(ab->GetEnd0(), nullptr);
    EXPECT_EQ(ab->GetEnd1(), b);
    EXPECT_EQ(ca->GetEnd1(), nullptr);
    delete ab;
    delete ca;
}

TEST(TMeshVertexTest, DistancesAndNearness)
{
    const TMeshVertex a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(a.DistanceSquaredTo(b), 25.0);
    EXPECT_EQ(a.DistanceTo(b), 5.0);
    EXPECT_EQ(b.DistanceTo(a), 5.0);
    EXPECT_TRUE(IsNearVertex(&a, &b, 4));
    EXPECT_FALSE(IsNearVertex(&a, &b, 3.5));
    EXPECT_FALSE(IsNearVertex(&a, nullptr, 100));
    EXPECT_FALSE(IsNearVertex(nullptr, &b, 100));
}

TEST(TMeshVertexTest, SerialNumbersFollowConstructionOrder)
{
    const TMeshVertex first, second;
    EXPECT_LT(first.GetSerial(), second.GetSerial());
    EXPECT_GE(first.GetSerial(), TMeshVertex::kFirstSerial);
    EXPECT_EQ(first.GetPoint(), (TPoint3D{0, 0, 0}));
}

TEST(TMeshVertexTest, AVertexThatGoesClearsEdgeEndsAndFaceCorners)
{
    auto* a = new TMeshVertex(0, 0, 0);
    auto* b = new TMeshVertex(1, 0, 0);
    auto* c = new TMeshVertex(0, 1, 0);
    auto* ab = new TMeshEdge(a, b);
    auto* bc = new TMeshEdge(b, c);
    auto* ca = new TMeshEdge(c, a);
    auto* face = new TMeshFace(ab, bc, ca);
    ASSERT_EQ(face->GetCorner(0), a);

    delete a;
    EXPECT_EQ(ab->GetEnd0(), nullptr);
    EXPECT_EQ(ca->GetEnd1(), nullptr);
    EXPECT_EQ(face->GetCorner(0), nullptr);
    EXPECT_EQ(face->GetCorner(1), b);
    EXPECT_EQ(face->GetBox(), TBox3D({0, 0, 0}, {1, 1, 0}));
    delete face; // the edges, and b and c with them
}

TEST(TMeshVertexTest, PlainOrientationTakesTheTestedVertexFirst)
{
    const TMeshVertex a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), below(0, 0, -1);
    EXPECT_GT(Orient3DOfVertices(&below, &a, &b, &c), 0);
    EXPECT_LT(Orient3DOfVertices(&below, &b, &a, &c), 0);
    EXPECT_EQ(Orient3DOfVertices(&a, &a, &b, &c), 0);
    EXPECT_EQ(Orient3DOfVertices(nullptr, &a, &b, &c), 0);
}

TEST(TMeshVertexTest, PerturbedOrientationMatchesTheExpandedPerturbedDeterminant)
{
    // Twelve vertices on a 3 x 3 x 3 grid of small integers, some of them at the same place,
    // created in a shuffled order so that serial numbers and positions are unrelated.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coordinate(-1, 1);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<std::unique_ptr<TMeshVertex>> pool;
        for (int i = 0; i < 12; ++i)
            pool.push_back(
                std::make_unique<TMeshVertex>(coordinate(rng), coordinate(rng), coordinate(rng)));
        std::shuffle(pool.begin(), pool.end(), rng);
        for (int trial = 0; trial < 500; ++trial)
        {
            int index[12];
            for (int i = 0; i < 12; ++i)
                index[i] = i;
            std::shuffle(index, index + 12, rng);
            const TMeshVertex* v[4] = {pool[index[0]].get(), pool[index[1]].get(),
                                       pool[index[2]].get(), pool[index[3]].get()};
            const int expected = ReferencePerturbedSign(v);
            ASSERT_NE(expected, 0);
            ASSERT_EQ(Orient3DPerturbed(v[0], v[1], v[2], v[3]), expected)
                << "round " << round << ", trial " << trial;
            // Copies of the vertices rank as the vertices do.
            const auto ranked = [](const TMeshVertex* u) {
                return TRankedPoint{u->GetPoint(), u->GetSerial()};
            };
            ASSERT_EQ(Orient3DPerturbed(ranked(v[0]), ranked(v[1]), ranked(v[2]), ranked(v[3])),
                      expected)
                << "round " << round << ", trial " << trial;
        }
    }
}

TEST(TMeshVertexTest, PerturbedOrientationIsStableAndFlipsWithEachExchange)
{
    // Four distinct coplanar vertices, two of them even at the same place.
    const TMeshVertex a(0, 0, 1), b(2, 0, 1), c(0, 2, 1), d(0, 2, 1);
    const int s = Orient3DPerturbed(&a, &b, &c, &d);
    ASSERT_NE(s, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Orient3DPerturbed(&a, &b, &c, &d), s);
    EXPECT_EQ(Orient3DPerturbed(&b, &a, &c, &d), -s);
    EXPECT_EQ(Orient3DPerturbed(&a, &c, &b, &d), -s);
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &d, &c), -s);
    EXPECT_EQ(Orient3DPerturbed(&d, &b, &c, &a), -s);
    EXPECT_EQ(Orient3DPerturbed(&b, &c, &a, &d), s);
}

TEST(TMeshVertexTest, PerturbedOrientationIsZeroOnlyWithoutFourVertices)
{
    const TMeshVertex a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
    EXPECT_NE(Orient3DPerturbed(&a, &b, &c, &d), 0);
    EXPECT_EQ(Orient3DPerturbed(nullptr, &b, &c, &d), 0);
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &c, nullptr), 0);
    // One vertex passed twice: no perturbation separates it from itself.
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &a, &d), 0);
    // Non-decisive input (not a number) is reported as such.
    const TMeshVertex lost(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &c, &lost), 0);
}

TEST(TMeshVertexTest, ANonDegenerateOrientationIsNotPerturbed)
{
    // The vertex created first moves farthest under the perturbation, but a clear answer
    // stands whatever the order.
    const TMeshVertex d(0.25, 0.25, -1e-30), a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &c, &d), 1);
    const TMeshVertex up(0.25, 0.25, 0);
    // Exactly on the plane and created after a, b and c: a moves up the most, so the plane
    // rises above `up`, which lies below it.
    EXPECT_EQ(Orient3DPerturbed(&a, &b, &c, &up), 1);
}
