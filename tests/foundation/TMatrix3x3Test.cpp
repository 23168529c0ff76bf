// TMatrix3x3: inversion by cofactors, the returned determinant, and a singular matrix left
// untouched.
#include "foundation/TMatrix3x3.h"

#include <gtest/gtest.h>

namespace
{
TMatrix3x3 Product(const TMatrix3x3& a, const TMatrix3x3& b)
{
    // The loops below add into r with +=, so the product is right only if a default-constructed
    // matrix starts as all zeros.
    TMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}
} // namespace

TEST(TMatrix3x3Test, InvertGivesTheInverseAndTheDeterminant)
{
    struct Case
    {
        TMatrix3x3 matrix;
        // By cofactors along the first row, the last case gives 3 * 27 - 1 * -8 + 2 * -10 = 69.
        double det;
    } cases[] = {
        {{{{2, 0, 0}, {0, 4, 0}, {0, 0, 0.5}}}, 4},
        {{{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}}, 1},
        {{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, 1},
        {{{{3, 1, 2}, {-1, 4, 0.5}, {2, 2, 7}}}, 69},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "det " << c.det);
        // Invert works in place, so a copy is inverted and the original stays available for the
        // product.
        TMatrix3x3 inverse = c.matrix;
        EXPECT_DOUBLE_EQ(inverse.Invert(), c.det);
        const TMatrix3x3 product = Product(c.matrix, inverse);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
    }
    // An integer matrix of determinant 1 has an exact integer inverse.
    TMatrix3x3 m = {{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}};
    m.Invert();
    EXPECT_EQ(m, (TMatrix3x3{{{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}}));
}

TEST(TMatrix3x3Test, SingularMatrixIsLeftUnchanged)
{
    // The second row is twice the first, so the determinant is -2 - 4 + 6 = 0, exact in small
    // integers and comparable without a tolerance.
    const TMatrix3x3 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}};
    TMatrix3x3 m = singular;
    EXPECT_EQ(m.Invert(), 0.0);
    EXPECT_EQ(m, singular);
}
