// TAxesOrientation: applying and composing signed axis permutations checked against their
// matrices for all 48 orientations, the quarter-turn table against right-handed rotation
// matrices, and the stored 16-bit word with its damaged forms.
#include "foundation/TAxesOrientation.h"

#include "AllOrientations.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <vector>

namespace
{
using Matrix = std::array<std::array<int, 3>, 3>;

// Row i holds sign_i in the column of the local axis lying along parent axis i.
Matrix MatrixOf(const TAxesOrientation& o)
{
    // Starts at zero, so each row ends up with a single non-zero element.
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        m[i][o.entry[i].axis] = o.entry[i].sign;
    return m;
}

// The plain row-by-column product. With column vectors, b acts first and a second, which is the
// order Compose is checked against.
Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// The right-handed rotation by k × 90° about axis a, from exact cosines and sines.
Matrix RotationMatrix(int a, int k)
{
    // Indexed by k directly, without wrapping, so k must be 0 to 3. The integer tables keep the
    // comparison exact.
    static constexpr int kCos[4] = {1, 0, -1, 0};
    static constexpr int kSin[4] = {0, 1, 0, -1};
    const int c = kCos[k];
    const int s = kSin[k];
    switch (a)
    {
    case 0:
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1:
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    default:
        // Any axis other than 0 and 1 is taken as z. For one quarter turn c is 0 and s is 1, so
        // local x goes to parent y and local y to parent -x.
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
}
} // namespace

TEST(TAxesOrientationTest, StartsAsIdentity)
{
    TAxesOrientation o;
    EXPECT_EQ(MatrixOf(o), (Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    // The result is still a valid orientation, but not the identity, so SetIdentity has something
    // to undo.
    o.entry[0] = {1, -1};
    o.entry[1] = {0, 1};
    o.SetIdentity();
    EXPECT_EQ(o, TAxesOrientation());
}

TEST(TAxesOrientationTest, ApplyMapsLocalToParentAndBack)
{
    TAxesOrientation o;
    o.entry[0] = {2, -1};
    o.entry[1] = {0, 1};
    o.entry[2] = {1, 1};
    TPoint3D w;
    // Entry i names the local axis and the sign that give parent coordinate i: the first is -3
    // from local z, the second 1 from local x, the third 2 from local y.
    o.Apply({1, 2, 3}, w);
    EXPECT_EQ(w, (TPoint3D{-3, 1, 2}));
    // Source and target are the same point, so the coordinates must be read before any of them is
    // overwritten.
    o.ApplyInverse(w, w); // in place
    EXPECT_EQ(w, (TPoint3D{1, 2, 3}));

    for (const TAxesOrientation& each : AllOrientations())
    {
        SCOPED_TRACE(Describe(each));
        TPoint3D v{0.5, -7, 3};
        each.Apply(v, v); // in place as well
        const Matrix m = MatrixOf(each);
        // Exact comparison works here because the coordinates are just moved and negated, and 0.5,
        // -7 and 3 have exact binary forms.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], m[i][0] * 0.5 + m[i][1] * -7 + m[i][2] * 3);
        each.ApplyInverse(v, v);
        EXPECT_EQ(v, (TPoint3D{0.5, -7, 3}));
    }
}

TEST(TAxesOrientationTest, ComposeAndInverseMatchMatrixProducts)
{
    const std::vector<TAxesOrientation> all = AllOrientations();
    // Six orders of the axes times eight choices of signs give 48. Each is composed with each
    // below, 2304 pairs in all.
    ASSERT_EQ(all.size(), 48u);
    for (const TAxesOrientation& a : all)
    {
        EXPECT_TRUE(a.IsValid());
        EXPECT_EQ(TAxesOrientation::Compose(a, a.Inverse()), TAxesOrientation()) << Describe(a);
        EXPECT_EQ(TAxesOrientation::Compose(a.Inverse(), a), TAxesOrientation()) << Describe(a);
        for (const TAxesOrientation& b : all)
        {
            const TAxesOrientation ab = TAxesOrientation::Compose(a, b);
            // Compose(a, b) must mean b first, then a; swapping the two would fail for the pairs
            // that do not commute.
            if (MatrixOf(ab) != Product(MatrixOf(a), MatrixOf(b)))
                ADD_FAILURE() << Describe(a) << " after " << Describe(b);
        }
    }
}

TEST(TAxesOrientationTest, QuarterTurnTableHoldsRightHandedRotations)
{
    for (int a = 0; a < 3; ++a)
    {
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(testing::Message() << "axis " << a << ", " << k << " quarter turns");
            const TAxesOrientation turn = TAxesOrientation::QuarterTurn(a, k);
            EXPECT_EQ(MatrixOf(turn), RotationMatrix(a, k));
            // Completes the full turn. For k = 0 this asks for 4 quarter turns, which must wrap to
            // the identity.
            EXPECT_EQ(TAxesOrientation::Compose(turn, TAxesOrientation::QuarterTurn(a, 4 - k)),
                      TAxesOrientation());
            EXPECT_EQ(TAxesOrientation::QuarterTurn(a, k + 4), turn);
            // k - 4 runs from -4 to -1, so negative counts have to wrap upwards; a plain remainder
            // in C++ would stay negative.
            EXPECT_EQ(TAxesOrientation::QuarterTurn(a, k - 4), turn);
        }
        EXPECT_EQ(TAxesOrientation::QuarterTurn(a, 0), TAxesOrientation());
    }
    // The axis is not wrapped as the number of turns is: anything outside 0 to 2 throws.
    EXPECT_THROW(TAxesOrientation::QuarterTurn(3, 1), std::out_of_range);
    EXPECT_THROW(TAxesOrientation::QuarterTurn(-1, 1), std::out_of_range);
}

TEST(TAxesOrientationTest, IsValidRejectsNonPermutations)
{
    const TAxesOrientation::TEntry bad[][3] = {
        {{0, 1}, {0, 1}, {2, 1}},  // an axis twice
        {{0, 1}, {1, 1}, {3, 1}},  // no such axis
        {{-1, 1}, {1, 1}, {2, 1}}, // no such axis
        {{0, 1}, {1, 0}, {2, 1}},  // no direction
        {{0, 1}, {1, 2}, {2, 1}},  // not a unit sign
    };
    for (const auto& entries : bad)
    {
        TAxesOrientation o;
        for (int i = 0; i < 3; ++i)
            o.entry[i] = entries[i];
        EXPECT_FALSE(o.IsValid()) << Describe(o);
    }
}

TEST(TAxesOrientationTest, ArchiveWordPacksEachEntry)
{
    // Entry 0 takes bits 8 to 10, entry 1 bits 4 to 6 and entry 2 bits 0 to 2. In each group the
    // low two bits are the axis and the third is set for a negative sign. The identity has axes 0,
    // 1, 2, hence 0x0012; the half turn about z adds 4 to the first two digits, giving 0x0452.
    EXPECT_EQ(TAxesOrientation().ToArchiveWord(), 0x0012);
    TAxesOrientation halfTurnZ;
    halfTurnZ.entry[0] = {0, -1};
    halfTurnZ.entry[1] = {1, -1};
    halfTurnZ.entry[2] = {2, 1};
    EXPECT_EQ(halfTurnZ.ToArchiveWord(), 0x0452);
    EXPECT_EQ(TAxesOrientation::QuarterTurn(2, 1).ToArchiveWord(), 0x0502); // {1,-}{0,+}{2,+}

    std::set<std::uint16_t> words;
    for (const TAxesOrientation& o : AllOrientations())
    {
        SCOPED_TRACE(Describe(o));
        const std::uint16_t word = o.ToArchiveWord();
        EXPECT_EQ(word & 0xF888, 0); // unused bits stay clear
        words.insert(word);
        TAxesOrientation read;
        ASSERT_TRUE(TAxesOrientation::FromArchiveWord(word, read));
        EXPECT_EQ(read, o);
    }
    // No two orientations share a word.
    EXPECT_EQ(words.size(), 48u);
}

TEST(TAxesOrientationTest, DamagedArchiveWordIsRefused)
{
    TAxesOrientation o = TAxesOrientation::QuarterTurn(0, 1);
    const TAxesOrientation before = o;
    // In order: axis 0 three times, axis 3 in the last entry, axis 3 in the middle one, axis 1
    // twice, axis 3 in the first entry, and axis 2 three times. Axis 3 fits the two bits but does
    // not exist.
    for (const std::uint16_t word : {0x0000, 0x0013, 0x0032, 0x0112, 0x0312, 0x0222})
    {
        SCOPED_TRACE(testing::Message() << std::hex << word);
        EXPECT_FALSE(TAxesOrientation::FromArchiveWord(word, o));
        // A refused word must leave the target as it was, even when some of its entries could be
        // decoded.
        EXPECT_EQ(o, before);
    }
    // Bits the writer leaves clear are not looked at.
    ASSERT_TRUE(TAxesOrientation::FromArchiveWord(0x0012 | 0xF888, o));
    EXPECT_EQ(o, TAxesOrientation());
}

TEST(TAxesOrientationTest, FromMatrixReadsEverySignedPermutation)
{
    for (const TAxesOrientation& o : AllOrientations())
    {
        const Matrix m = MatrixOf(o);
        int raw[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                raw[r][c] = m[r][c];
        TAxesOrientation read;
        read.entry[0] = {2, -1}; // not the identity, so that every entry must be written
        ASSERT_TRUE(read.FromMatrix(raw)) << o.ToArchiveWord();
        EXPECT_EQ(read, o);
        // The local axis of each global axis undoes the entry.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read.GetLocalAxis(o.entry[i].axis), i);
    }
}

TEST(TAxesOrientationTest, FromMatrixRefusesWhatIsNoSignedPermutation)
{
    // Each row and column must hold exactly one element, and that must be 1 or -1. The "column
    // twice" case has one element in each row, so checking rows alone would let it pass.
    const struct
    {
        const char* why;
        int m[3][3];
    } cases[] = {
        {"all zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a zero row", {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
        {"two in a row", {{1, 1, 0}, {0, 0, 0}, {0, 0, 1}}},
        {"a column twice", {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {"a scale of 2", {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"a scale of -2", {{1, 0, 0}, {0, -2, 0}, {0, 0, 1}}},
        {"a shear", {{1, 0, 0}, {0, 1, 0}, {1, 0, 1}}},
    };
    for (const auto& c : cases)
    {
        TAxesOrientation o;
        // A valid orientation other than the identity, so that both a partial write and a reset to
        // the identity would be noticed.
        o.entry[0] = {1, -1};
        o.entry[1] = {2, 1};
        o.entry[2] = {0, -1};
        const TAxesOrientation before = o;
        EXPECT_FALSE(o.FromMatrix(c.m)) << c.why;
        EXPECT_EQ(o, before) << c.why;
    }
    TAxesOrientation o;
    // Entries 0 and 1 both name axis 1 and entry 2 keeps its default axis 2, so the search for
    // axis 0 finds nothing and gives -1.
    o.entry[0] = {1, 1};
    o.entry[1] = {1, 1};
    EXPECT_EQ(o.GetLocalAxis(0), -1) << "no entry names x";
}

TEST(TAxesOrientationTest, GLMatrixAppliesAndApplyInverseUndoes)
{
    const double v[3] = {0.5, -2, 7};
    const double t[3] = {10, 20, 30};
    for (const TAxesOrientation& o : AllOrientations())
    {
        SCOPED_TRACE(o.ToArchiveWord());
        double gl[16];
        // The translation goes into elements 12 to 14, so the matrix applied to v must equal Apply
        // plus t.
        o.GetGLMatrix(gl, t);
        // Column-major: out_r = sum over c of gl[4 c + r] v_c, plus the fourth column.
        TPoint3D applied;
        o.Apply(TPoint3D{v[0], v[1], v[2]}, applied);
        for (int r = 0; r < 3; ++r)
        {
            double out = gl[12 + r];
            for (int c = 0; c < 3; ++c)
                out += gl[4 * c + r] * v[c];
            EXPECT_EQ(out, applied[r] + t[r]);
            // Elements 3, 7 and 11 are the bottom row of the matrix, which stays 0 with a final 1
            // at element 15.
            EXPECT_EQ(gl[4 * r + 3], 0);
        }
        EXPECT_EQ(gl[15], 1);
        // The same array is filled again without a translation; the 10 and 30 left from the first
        // call must be overwritten with zeros.
        o.GetGLMatrix(gl);
        EXPECT_EQ(gl[12], 0);
        EXPECT_EQ(gl[14], 0);

        // The point comes from Apply and carries no translation, which ApplyInverse would not
        // remove.
        const double there[3] = {applied.x, applied.y, applied.z};
        double back[3];
        o.ApplyInverse(there, back);
        EXPECT_EQ(back[0], v[0]);
        EXPECT_EQ(back[1], v[1]);
        EXPECT_EQ(back[2], v[2]);
        double same[3] = {there[0], there[1], there[2]};
        // With one array as source and target, the inverse must not read a coordinate it has
        // already replaced.
        o.ApplyInverse(same, same);
        EXPECT_EQ(same[2], v[2]) << "in place";
    }
}

TEST(TAxesOrientationTest, OriginCornerTakesTheMinimumAlongPositiveEntries)
{
    TAxesOrientation o;
    // A negative entry means that the local axis runs against the parent axis, so the local origin
    // lies at the maximum there. The signs -, +, - pick hi[0] = 5, lo[1] = 1 and hi[2] = 7. The
    // bounds are indexed by parent axis, not by the axis named in the entry, which would give 6
    // for the first.
    o.entry[0] = {1, -1};
    o.entry[1] = {2, 1};
    o.entry[2] = {0, -1};
    const double lo[3] = {0, 1, 2}, hi[3] = {5, 6, 7};
    double corner[3] = {-9, -9, -9};
    ASSERT_TRUE(o.OriginCorner(lo, hi, corner));
    EXPECT_EQ(corner[0], 5);
    EXPECT_EQ(corner[1], 1);
    EXPECT_EQ(corner[2], 7);
    // A null bound or a null result gives false, and with a null bound the output array is not
    // written.
    double untouched[3] = {-9, -9, -9};
    EXPECT_FALSE(o.OriginCorner(nullptr, hi, untouched));
    EXPECT_FALSE(o.OriginCorner(lo, nullptr, untouched));
    EXPECT_FALSE(o.OriginCorner(lo, hi, nullptr));
    EXPECT_EQ(untouched[0], -9);
}
