// ExactPredicates: signs checked against an independent exact evaluation in big integers, on
// inputs built to defeat plain floating point: nearly collinear points a few ulps off a line,
// nearly coplanar points, and coordinates of wildly different magnitudes, whose differences
// themselves are inexact.
#include "foundation/ExactPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
/// Signed integer of any size, just enough for exact determinants of scaled doubles.
class BigInt
{
public:
    // Zero is the empty limb vector with m_negative false, the one form in which the other methods
    // recognise it.
    BigInt() = default;

    /// x × 2^shift, which must be an integer.
    static BigInt FromDouble(double x, int shift)
    {
        // Zero leaves early with no limbs, because it has no leading bit for the mantissa
        // arithmetic below.
        BigInt r;
        if (x == 0.0)
            return r;
        int exponent;
        const double fraction = std::frexp(std::fabs(x), &exponent);
        // frexp gives a fraction in [0.5, 1), so scaling by 2^53 yields an integer in [2^52, 2^53)
        // and loses no bit of the double.
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        // x equals mantissa × 2^(exponent - 53), so this is the left shift still to apply. For x =
        // 0.5 and shift 53, exponent is 0, bits is 0 and the result is 2^52.
        int bits = exponent - 53 + shift;
        // A negative count drops low bits, which is exact while they are zero; a set bit fails the
        // test instead of rounding silently. Shifts from CommonShift are large enough that this
        // loop does not run.
        while (bits < 0)
        {
            EXPECT_EQ(mantissa & 1, 0u) << "scale too small for " << x;
            mantissa >>= 1;
            ++bits;
        }
        r.m_limbs = {static_cast<std::uint32_t>(mantissa),
                     static_cast<std::uint32_t>(mantissa >> 32)};
        r.ShiftLeft(bits);
        r.m_negative = x < 0;
        r.Trim();
        return r;
    }

    // Testing for emptiness is enough because results are trimmed: a zero value has no limbs left.
    int Sign() const { return m_limbs.empty() ? 0 : (m_negative ? -1 : 1); }

    friend BigInt operator-(BigInt a)
    {
        // The emptiness test keeps zero from becoming negative, so -0 and 0 have the same
        // representation.
        a.m_negative = !a.m_negative && !a.m_limbs.empty();
        return a;
    }
    // Equal signs add magnitudes and keep the sign. Otherwise the smaller magnitude is taken from
    // the larger, whose sign wins: 3 + (-5) computes 5 - 3 and negates it.
    friend BigInt operator+(const BigInt& a, const BigInt& b)
    {
        if (a.m_negative == b.m_negative)
        {
            BigInt r = AddMagnitudes(a, b);
            r.m_negative = a.m_negative && !r.m_limbs.empty();
            return r;
        }
        if (CompareMagnitudes(a, b) >= 0)
        {
            BigInt r = SubtractMagnitudes(a, b);
            r.m_negative = a.m_negative && !r.m_limbs.empty();
            return r;
        }
        BigInt r = SubtractMagnitudes(b, a);
        r.m_negative = b.m_negative && !r.m_limbs.empty();
        return r;
    }
    friend BigInt operator-(const BigInt& a, const BigInt& b) { return a + (-b); }
    // Schoolbook multiplication: row i adds a's limb i times b, shifted by i limbs, into 64-bit
    // accumulators that hold 32-bit values between steps.
    friend BigInt operator*(const BigInt& a, const BigInt& b)
    {
        BigInt r;
        if (a.m_limbs.empty() || b.m_limbs.empty())
            return r;
        std::vector<std::uint64_t> acc(a.m_limbs.size() + b.m_limbs.size() + 1, 0);
        for (std::size_t i = 0; i < a.m_limbs.size(); ++i)
        {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.m_limbs.size(); ++j)
            {
                // This cannot overflow: with all three terms at their largest, (2^32 - 1)^2 +
                // 2(2^32 - 1) is exactly 2^64 - 1.
                const std::uint64_t t =
                    acc[i + j] + std::uint64_t{a.m_limbs[i]} * b.m_limbs[j] + carry;
                acc[i + j] = t & 0xFFFFFFFFu;
                carry = t >> 32;
            }
            // Earlier rows reached at most the slot before this one, so it is still zero and holds
            // just the carry, which is below 2^32.
            acc[i + b.m_limbs.size()] += carry;
        }
        r.m_limbs.assign(acc.begin(), acc.end());
        // Both factors are nonzero here, so the product is too, and differing signs can safely
        // mark it negative.
        r.m_negative = a.m_negative != b.m_negative;
        r.Trim();
        return r;
    }

private:
    void ShiftLeft(int bits)
    {
        // Whole words become zero limbs at the low end; the remaining 0 to 31 bits are moved limb
        // by limb. A shift of 70 inserts two limbs and shifts by 6.
        const int words = bits / 32, rest = bits % 32;
        m_limbs.insert(m_limbs.begin(), words, 0);
        // Without this return the loop would shift a 32-bit limb right by 32, which is undefined.
        if (rest == 0)
            return;
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : m_limbs)
        {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry)
            m_limbs.push_back(carry);
    }
    // Restores the canonical form: no zero limb at the top and no negative zero. Sign and
    // CompareMagnitudes depend on it.
    void Trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
        if (m_limbs.empty())
            m_negative = false;
    }
    static int CompareMagnitudes(const BigInt& a, const BigInt& b)
    {
        // More limbs means a larger magnitude only because neither operand has leading zero limbs.
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        // Runs from the most significant limb down, so the first difference decides.
        for (std::size_t i = a.m_limbs.size(); i-- > 0;)
        {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        }
        return 0;
    }
    static BigInt AddMagnitudes(const BigInt& a, const BigInt& b)
    {
        BigInt r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(a.m_limbs.size(), b.m_limbs.size()); ++i)
        {
            // The 64-bit carry makes the sum 64 bits wide; two limbs and a carry of at most 1 stay
            // below 2^33.
            const std::uint64_t t = carry + (i < a.m_limbs.size() ? a.m_limbs[i] : 0) +
                                    (i < b.m_limbs.size() ? b.m_limbs[i] : 0);
            r.m_limbs.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        if (carry)
            r.m_limbs.push_back(static_cast<std::uint32_t>(carry));
        r.Trim();
        return r;
    }
    /// |a| - |b| for |a| >= |b|.
    static BigInt SubtractMagnitudes(const BigInt& a, const BigInt& b)
    {
        BigInt r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.m_limbs.size(); ++i)
        {
            std::int64_t t = std::int64_t{a.m_limbs[i]} - borrow -
                             (i < b.m_limbs.size() ? std::int64_t{b.m_limbs[i]} : 0);
            // A negative difference borrows 2^32 from the next limb. For 2^32 - 1, the low limb is
            // 0 - 1 = -1, stored as 0xFFFFFFFF, and the borrow reduces the high limb to 0, which
            // Trim removes.
            borrow = t < 0 ? 1 : 0;
            r.m_limbs.push_back(static_cast<std::uint32_t>(t + (borrow << 32)));
        }
        r.Trim();
        return r;
    }

    // Meaningful for nonzero values; kept false when there are no limbs.
    bool m_negative = false;
    std::vector<std::uint32_t> m_limbs; // least significant first
};

/// A shift that turns every coordinate into an integer.
int CommonShift(const std::vector<double>& values)
{
    int shift = 0;
    for (const double v : values)
    {
        if (v == 0.0)
            continue;
        int exponent;
        std::frexp(v, &exponent);
        // A double is a multiple of 2^(exponent - 53), so the smallest exponent decides. For 0.1
        // the exponent is -3 and the shift 56; zero is skipped since it suits any scale.
        shift = std::max(shift, 53 - exponent);
    }
    return shift;
}

// Sign of the determinant of a - c and b - c. One common scale 2^s multiplies it by 2^(2s), which
// is positive and leaves the sign unchanged.
int ReferenceOrient2D(double ax, double ay, double bx, double by, double cx, double cy)
{
    const int s = CommonShift({ax, ay, bx, by, cx, cy});
    const auto I = [s](double v) { return BigInt::FromDouble(v, s); };
    return ((I(ax) - I(cx)) * (I(by) - I(cy)) - (I(ay) - I(cy)) * (I(bx) - I(cx))).Sign();
}

// Sign of the 3 x 3 determinant with rows a - d, b - d and c - d, expanded along the first row.
// The common scale contributes the positive factor 2^(3s).
int ReferenceOrient3D(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d)
{
    const int s = CommonShift({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z});
    const auto I = [s](double v) { return BigInt::FromDouble(v, s); };
    const BigInt adx = I(a.x) - I(d.x), ady = I(a.y) - I(d.y), adz = I(a.z) - I(d.z);
    const BigInt bdx = I(b.x) - I(d.x), bdy = I(b.y) - I(d.y), bdz = I(b.z) - I(d.z);
    const BigInt cdx = I(c.x) - I(d.x), cdy = I(c.y) - I(d.y), cdz = I(c.z) - I(d.z);
    return (adx * (bdy * cdz - bdz * cdy) - ady * (bdx * cdz - bdz * cdx) +
            adz * (bdx * cdy - bdy * cdx))
        .Sign();
}

// Reduces a predicate's result to -1, 0 or 1, so that tests compare its sign with the reference
// and not its magnitude.
int SignOf(double v)
{
    return (v > 0) - (v < 0);
}

/// A value of random sign and a magnitude anywhere from 1e-30 to 1e30.
double WildValue(std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    return rng() & 1 ? v : -v;
}
} // namespace

TEST(ExactPredicatesTest, SignsFollowTheOrientationConventions)
{
    EXPECT_GT(Orient2D(0, 0, 1, 0, 0, 1), 0); // counter-clockwise
    EXPECT_LT(Orient2D(0, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(Orient2D(0, 0, 1, 1, 3, 3), 0);
    EXPECT_EQ(Orient2D(2, 2, 2, 2, 2, 2), 0);

    const TPoint3D a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    // By the reference formula the rows are (-0.25, -0.25, 1), (0.75, -0.25, 1) and (-0.25, 0.75,
    // 1), whose determinant is 0.25 + 0.25 + 0.5 = 1.
    EXPECT_GT(Orient3D(a, b, c, {0.25, 0.25, -1}), 0); // below: a, b, c appear clockwise
    EXPECT_LT(Orient3D(a, b, c, {0.25, 0.25, 1}), 0);
    EXPECT_EQ(Orient3D(a, b, c, {5, -7, 0}), 0);
    EXPECT_LT(Orient3D(b, a, c, {0.25, 0.25, -1}), 0);
}

TEST(ExactPredicatesTest, PointsAFewUlpsOffALineGetTheExactSign)
{
    // Points on a 256 x 256 grid of ulps around (0.5, 0.5), against the line through (12, 12)
    // and (24, 24): plain floating point gets a large share of these wrong.
    const double ulp = std::ldexp(1.0, -53);
    int mismatches = 0, zeros = 0;
    for (int i = 0; i < 256; ++i)
    {
        for (int j = 0; j < 256; ++j)
        {
            const double px = 0.5 + i * ulp, py = 0.5 + j * ulp;
            const int expected = ReferenceOrient2D(px, py, 12, 12, 24, 24);
            mismatches += SignOf(Orient2D(px, py, 12, 12, 24, 24)) != expected;
            zeros += expected == 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(zeros, 256); // exactly the diagonal i == j is collinear
}

TEST(ExactPredicatesTest, NearlyCoplanarPointsGetTheExactSign)
{
    // The fixed seed makes a failing trial repeatable.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int mismatches = 0, zeros = 0;
    for (int trial = 0; trial < 4000; ++trial)
    {
        TPoint3D a, b, c;
        const bool wild = trial % 2 == 1;
        for (TPoint3D* p : {&a, &b, &c})
            *p = wild ? TPoint3D{WildValue(rng), WildValue(rng), WildValue(rng)}
                      : TPoint3D{unit(rng), unit(rng), unit(rng)};
        // A point on the plane, up to the rounding of its construction, sometimes nudged by
        // one ulp; every fourth trial repeats a corner, which is coplanar exactly.
        const double u = unit(rng), v = unit(rng);
        TPoint3D d = a + (b - a) * u + (c - a) * v;
        // Odd trials move up and even ones down, giving both sides of the plane.
        if (trial % 3 == 0)
            d.z = std::nextafter(d.z, trial % 2 ? 1e300 : -1e300);
        // This must follow the nudge: in trials divisible by 12 the repeated corner replaces the
        // nudged point and stays exactly coplanar.
        if (trial % 4 == 0)
            d = b;
        const int expected = ReferenceOrient3D(a, b, c, d);
        mismatches += SignOf(Orient3D(a, b, c, d)) != expected;
        zeros += expected == 0;

        // The same points projected onto the xy plane also exercise the 2D predicate with mixed
        // magnitudes.
        const int expected2 = ReferenceOrient2D(a.x, a.y, b.x, b.y, d.x, d.y);
        mismatches += SignOf(Orient2D(a.x, a.y, b.x, b.y, d.x, d.y)) != expected2;
    }
    EXPECT_EQ(mismatches, 0);
    // The repeated corners alone supply 4000 / 4 = 1000 zeros, so fewer would mean that the
    // reference itself is wrong.
    EXPECT_GE(zeros, 1000);
}

TEST(ExactPredicatesTest, ExactlyCoplanarPointsWithInexactDifferencesGiveZero)
{
    // All on the plane z = 0.1 with coordinates whose differences do not fit a double; the
    // fourth point one ulp above or below the plane changes the sign accordingly.
    const TPoint3D a{3e9, 1e-7, 0.1}, b{-2e-9, 7e9, 0.1}, c{1e-20, -5e9, 0.1};
    // Sharing the very same z makes each z difference exactly zero, and with it the determinant,
    // whatever x and y are.
    const TPoint3D on{0.3, 1e12, 0.1};
    EXPECT_EQ(Orient3D(a, b, c, on), 0);
    const TPoint3D above{0.3, 1e12, std::nextafter(0.1, 1.0)};
    const TPoint3D below{0.3, 1e12, std::nextafter(0.1, 0.0)};
    const int ccw = SignOf(Orient2D(a.x, a.y, b.x, b.y, c.x, c.y));
    // If a, b and c were collinear in projection, both expected signs below would be 0 and the
    // checks would prove nothing.
    ASSERT_NE(ccw, 0);
    EXPECT_EQ(SignOf(Orient3D(a, b, c, above)), -ccw);
    EXPECT_EQ(SignOf(Orient3D(a, b, c, below)), ccw);
    EXPECT_EQ(SignOf(Orient3D(a, b, c, above)), ReferenceOrient3D(a, b, c, above));
}

TEST(ExactPredicatesTest, SignFlipsWithEveryExchangeOfTwoPoints)
{
    std::mt19937_64 rng(7);
    for (int trial = 0; trial < 200; ++trial)
    {
        TPoint3D p[4];
        for (int i = 0; i < 3; ++i)
            p[i] = {WildValue(rng), WildValue(rng), WildValue(rng)};
        // The weights place the fourth point on the plane up to rounding, where a sign is hardest
        // to get consistently. Should s be 0, the checks still demand 0 from each order.
        p[3] = p[0] + (p[1] - p[0]) * 0.375 + (p[2] - p[0]) * 0.625;
        const int s = SignOf(Orient3D(p[0], p[1], p[2], p[3]));
        EXPECT_EQ(SignOf(Orient3D(p[1], p[0], p[2], p[3])), -s);
        EXPECT_EQ(SignOf(Orient3D(p[0], p[1], p[3], p[2])), -s);
        EXPECT_EQ(SignOf(Orient3D(p[3], p[1], p[2], p[0])), -s);
        // Cycling three points amounts to two exchanges, so the sign returns to s.
        EXPECT_EQ(SignOf(Orient3D(p[1], p[2], p[0], p[3])), s);
    }
}
