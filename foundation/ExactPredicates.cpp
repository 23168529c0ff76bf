// ExactPredicates: a floating-point filter in front of exact evaluation. The exact path keeps
// every intermediate value as an expansion: a sum of doubles that do not overlap bit-wise,
// stored in order of increasing magnitude, so that its largest component carries its sign.
// Two-sum and two-product give each rounded operation its exact rounding error; zero
// components are dropped as they appear, so exact coordinate differences keep it short.
#include "foundation/ExactPredicates.h"

#include <cmath>

namespace
{
// The relative rounding error of one operation (half an ulp of 1).
constexpr double kEpsilon = 0x1p-53;
// Splits a double into two halves of 26 bits each whose products are exact.
constexpr double kSplitter = 0x1p27 + 1.0;
// Bounds on the error of the plain floating-point evaluations below, relative to the sum of
// the magnitudes of the products (derived for exactly these operation sequences).
constexpr double kOrient2DBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kOrient3DBound = (7.0 + 56.0 * kEpsilon) * kEpsilon;

/// sum + err == a + b exactly, with sum the rounded sum.
inline void TwoSum(double a, double b, double& sum, double& err)
{
    sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    err = (a - aPart) + (b - bPart);
}

/// As TwoSum, for |a| >= |b| (or a == 0): three operations instead of six.
inline void FastTwoSum(double a, double b, double& sum, double& err)
{
    sum = a + b;
    err = b - (sum - a);
}

/// diff + err == a - b exactly.
inline void TwoDiff(double a, double b, double& diff, double& err)
{
    diff = a - b;
    const double bPart = a - diff;
    const double aPart = diff + bPart;
    err = (a - aPart) + (bPart - b);
}

/// hi + lo == a, each half holding at most 26 significant bits.
inline void Split(double a, double& hi, double& lo)
{
    const double c = kSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

/// product + err == a * b exactly (the build disables fused multiply-add contraction, which
/// would break the error term).
inline void TwoProduct(double a, double b, double& product, double& err)
{
    product = a * b;
    double aHi, aLo, bHi, bLo;
    Split(a, aHi, aLo);
    Split(b, bHi, bLo);
    err = aLo * bLo - (((product - aHi * bHi) - aLo * bHi) - aHi * bLo);
}

// Expansions are plain arrays with a length; every operation below writes a nonoverlapping
// expansion in increasing order of magnitude with zero components removed (a zero value is
// one component 0).

/// Adds b to the expansion h of length n in place; h must hold n + 1 values. Returns the new
/// length.
int Grow(double* h, int n, double b)
{
    double carry = b;
    int k = 0;
    for (int i = 0; i < n; ++i)
    {
        double sum, err;
        TwoSum(carry, h[i], sum, err);
        carry = sum;
        if (err != 0.0)
            h[k++] = err;
    }
    if (carry != 0.0 || k == 0)
        h[k++] = carry;
    return k;
}

/// Adds the expansion f (length m) to h (length n) in place; h must hold n + m values.
int AddInto(double* h, int n, const double* f, int m)
{
    for (int j = 0; j < m; ++j)
        n = Grow(h, n, f[j]);
    return n;
}

/// h = e * b; h must hold 2 * n values and must not be e.
int Scale(const double* e, int n, double b, double* h)
{
    double carry, err;
    TwoProduct(e[0], b, carry, err);
    int k = 0;
    if (err != 0.0)
        h[k++] = err;
    for (int i = 1; i < n; ++i)
    {
        double high, low, sum;
        TwoProduct(e[i], b, high, low);
        TwoSum(carry, low, sum, err);
        if (err != 0.0)
            h[k++] = err;
        FastTwoSum(high, sum, carry, err);
        if (err != 0.0)
            h[k++] = err;
    }
    if (carry != 0.0 || k == 0)
        h[k++] = carry;
    return k;
}

/// Fixed-capacity expansion.
template <int N> struct Expansion
{
    double c[N];
    int n = 0;

    double Sign() const { return n > 0 ? c[n - 1] : 0.0; }
    void Negate()
    {
        for (int i = 0; i < n; ++i)
            c[i] = -c[i];
    }
};

/// The exact difference a - b.
Expansion<2> Difference(double a, double b)
{
    Expansion<2> e;
    double diff, err;
    TwoDiff(a, b, diff, err);
    if (err != 0.0)
        e.c[e.n++] = err;
    e.c[e.n++] = diff;
    return e;
}

/// The exact product of two expansions.
template <int N, int M> Expansion<2 * N * M> Product(const Expansion<N>& e, const Expansion<M>& f)
{
    Expansion<2 * N * M> h;
    double scaled[2 * N];
    for (int j = 0; j < f.n; ++j)
    {
        const int k = Scale(e.c, e.n, f.c[j], scaled);
        h.n = AddInto(h.c, h.n, scaled, k);
    }
    return h;
}

/// The exact value of e - f.
template <int N> Expansion<2 * N> Minus(const Expansion<N>& e, Expansion<N> f)
{
    Expansion<2 * N> h;
    for (int i = 0; i < e.n; ++i)
        h.c[i] = e.c[i];
    h.n = e.n;
    f.Negate();
    h.n = AddInto(h.c, h.n, f.c, f.n);
    return h;
}

/// The exact 2x2 determinant p * q - r * s of four expansions of two components.
Expansion<16> Minor(const Expansion<2>& p, const Expansion<2>& q, const Expansion<2>& r,
                    const Expansion<2>& s)
{
    return Minus(Product(p, q), Product(r, s));
}

double Orient2DExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const Expansion<2> acx = Difference(ax, cx), bcy = Difference(by, cy),
                       acy = Difference(ay, cy), bcx = Difference(bx, cx);
    if (acx.n == 1 && bcy.n == 1 && acy.n == 1 && bcx.n == 1)
    {
        // Exact differences (points on a common grid, or near each other): the determinant is
        // the difference of two exact products, four doubles in all.
        double left, leftErr, right, rightErr;
        TwoProduct(acx.c[0], bcy.c[0], left, leftErr);
        TwoProduct(acy.c[0], bcx.c[0], right, rightErr);
        double h[4] = {leftErr};
        int n = Grow(h, 1, left);
        n = Grow(h, n, -rightErr);
        n = Grow(h, n, -right);
        return h[n - 1];
    }
    return Minor(acx, bcy, acy, bcx).Sign();
}

double Orient3DExact(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d)
{
    const Expansion<2> adx = Difference(a.x, d.x), ady = Difference(a.y, d.y),
                       adz = Difference(a.z, d.z);
    const Expansion<2> bdx = Difference(b.x, d.x), bdy = Difference(b.y, d.y),
                       bdz = Difference(b.z, d.z);
    const Expansion<2> cdx = Difference(c.x, d.x), cdy = Difference(c.y, d.y),
                       cdz = Difference(c.z, d.z);

    // Expansion along the z column: adz (bc minor) + bdz (ca minor) + cdz (ab minor).
    const Expansion<64> termA = Product(Minor(bdx, cdy, bdy, cdx), adz);
    const Expansion<64> termB = Product(Minor(cdx, ady, cdy, adx), bdz);
    const Expansion<64> termC = Product(Minor(adx, bdy, ady, bdx), cdz);

    double sum[3 * 64];
    int n = 0;
    n = AddInto(sum, n, termA.c, termA.n);
    n = AddInto(sum, n, termB.c, termB.n);
    n = AddInto(sum, n, termC.c, termC.n);
    return n > 0 ? sum[n - 1] : 0.0;
}
} // namespace

double Orient2D(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double bound = kOrient2DBound * (std::fabs(left) + std::fabs(right));
    // Strict comparisons: a zero or NaN estimate is never trusted.
    if (det > bound || -det > bound)
        return det;
    return Orient2DExact(ax, ay, bx, by, cx, cy);
}

double Orient3D(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d)
{
    const double adx = a.x - d.x, ady = a.y - d.y, adz = a.z - d.z;
    const double bdx = b.x - d.x, bdy = b.y - d.y, bdz = b.z - d.z;
    const double cdx = c.x - d.x, cdy = c.y - d.y, cdz = c.z - d.z;

    const double bdxcdy = bdx * cdy, bdycdx = bdy * cdx;
    const double cdxady = cdx * ady, cdyadx = cdy * adx;
    const double adxbdy = adx * bdy, adybdx = ady * bdx;

    const double det = adz * (bdxcdy - bdycdx) + bdz * (cdxady - cdyadx) + cdz * (adxbdy - adybdx);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(bdycdx)) * std::fabs(adz) +
                             (std::fabs(cdxady) + std::fabs(cdyadx)) * std::fabs(bdz) +
                             (std::fabs(adxbdy) + std::fabs(adybdx)) * std::fabs(cdz);
    const double bound = kOrient3DBound * permanent;
    if (det > bound || -det > bound)
        return det;
    return Orient3DExact(a, b, c, d);
}
