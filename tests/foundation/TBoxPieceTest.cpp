// TBoxPiece: the edge table and the face masks are two views of one box; each face must
// carry exactly the four edges whose corners lie on it.
#include "foundation/TBoxPiece.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TBoxPieceTest, FaceMasksHoldTheEdgesOnTheirFace)
{
    std::uint32_t allEdges = 0;
    for (const TBoxEdge& edge : kBoxEdges)
    {
        EXPECT_EQ(allEdges & edge.bit, 0u) << "bit used twice";
        allEdges |= edge.bit;
    }
    EXPECT_EQ(allEdges, kBoxEdgeBits);
    EXPECT_EQ(kBoxPieceWhole, 0xFFF3Fu);

    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(testing::Message() << "face " << face);
        const int axis = face / 2;
        const int atMax = face % 2;
        std::uint32_t expected = 1u << face;
        for (const TBoxEdge& edge : kBoxEdges)
        {
            const bool onFace =
                ((edge.corner[0] >> axis) & 1) == atMax && ((edge.corner[1] >> axis) & 1) == atMax;
            if (onFace)
                expected |= edge.bit;
        }
        EXPECT_EQ(BoxFaceMask(face), expected);
    }
}

TEST(TBoxPieceTest, EdgesRunAlongTheirAxisFromMinimumToMaximum)
{
    const TBox3D box({1, 2, 3}, {4, 6, 8});
    for (const TBoxEdge& edge : kBoxEdges)
    {
        const TPoint3D a = BoxCorner(box, edge.corner[0]);
        const TPoint3D b = BoxCorner(box, edge.corner[1]);
        const TPoint3D d = b - a;
        EXPECT_GT(d[edge.axis], 0);
        EXPECT_EQ(d[(edge.axis + 1) % 3], 0);
        EXPECT_EQ(d[(edge.axis + 2) % 3], 0);
    }
}
