// The seven-point linear system of one structured block: one row per cell, the centre
// coefficient and the six neighbour couplings, in the form aP*x = sum(a_nb*x_nb) + b.
// Every equation of the solver (energy, momentum, pressure correction) is brought to it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace solver
{

template <typename Real> struct TStencil
{
    int nx = 0, ny = 0, nz = 0;
    /// Couplings to the west (-x), east, south (-y), north, bottom (-z) and top neighbours;
    /// a coupling across the block's edge is 0 (a boundary condition is folded into aP and b).
    std::vector<Real> aP, aW, aE, aS, aN, aB, aT, b;

    void Resize(int x, int y, int z)
    {
        nx = x;
        ny = y;
        nz = z;
        const std::size_t n = Size();
        for (std::vector<Real>* v : {&aP, &aW, &aE, &aS, &aN, &aB, &aT, &b})
            v->assign(n, Real(0));
    }
    std::size_t Size() const
    {
        return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) *
               static_cast<std::size_t>(nz);
    }
    std::size_t Index(int i, int j, int k) const
    {
        return (static_cast<std::size_t>(k) * static_cast<std::size_t>(ny) +
                static_cast<std::size_t>(j)) *
                   static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(i);
    }
    /// Sets the row of cell n: its centre, its couplings (west, east, south, north, bottom,
    /// top) and its source.
    void SetRow(std::size_t n, double centre, const double (&couplings)[6], double source)
    {
        aP[n] = static_cast<Real>(centre);
        aW[n] = static_cast<Real>(couplings[0]);
        aE[n] = static_cast<Real>(couplings[1]);
        aS[n] = static_cast<Real>(couplings[2]);
        aN[n] = static_cast<Real>(couplings[3]);
        aB[n] = static_cast<Real>(couplings[4]);
        aT[n] = static_cast<Real>(couplings[5]);
        b[n] = static_cast<Real>(source);
    }
    /// Makes the row of cell n read x = value (an inactive cell or a fixed unknown).
    void Fix(std::size_t n, Real value)
    {
        aP[n] = Real(1);
        aW[n] = aE[n] = aS[n] = aN[n] = aB[n] = aT[n] = Real(0);
        b[n] = value;
    }
};

/// Puts the residual of x (source + sum(a_nb x_nb) - aP x, summed in double from the
/// coefficients of `c`, a source and an x held in double) into the right-hand side of s (of
/// c's shape) and returns the sum of its magnitudes: a solve of s from 0 then gives the change
/// of x, which single precision rounds in place of x itself.
template <typename Real, typename Coefficient>
double ResidualInto(TStencil<Real>& s, const TStencil<Coefficient>& c,
                    const std::vector<double>& source, const std::vector<double>& x)
{
    double sum = 0.0;
    for (int k = 0; k < s.nz; ++k)
        for (int j = 0; j < s.ny; ++j)
            for (int i = 0; i < s.nx; ++i)
            {
                const std::size_t n = s.Index(i, j, k);
                double r = source[n] - static_cast<double>(c.aP[n]) * x[n];
                if (i > 0)
                    r += static_cast<double>(c.aW[n]) * x[n - 1];
                if (i + 1 < s.nx)
                    r += static_cast<double>(c.aE[n]) * x[n + 1];
                if (j > 0)
                    r += static_cast<double>(c.aS[n]) * x[s.Index(i, j - 1, k)];
                if (j + 1 < s.ny)
                    r += static_cast<double>(c.aN[n]) * x[s.Index(i, j + 1, k)];
                if (k > 0)
                    r += static_cast<double>(c.aB[n]) * x[s.Index(i, j, k - 1)];
                if (k + 1 < s.nz)
                    r += static_cast<double>(c.aT[n]) * x[s.Index(i, j, k + 1)];
                s.b[n] = static_cast<Real>(r);
                sum += std::abs(r);
            }
    return sum;
}

} // namespace solver
