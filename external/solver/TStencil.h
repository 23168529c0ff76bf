// The seven-point linear system of one structured block: one row per cell, the centre
// coefficient and the six neighbour couplings, in the form aP*x = sum(a_nb*x_nb) + b.
// Every equation of the solver (energy, momentum, pressure correction) is brought to it.
#pragma once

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

} // namespace solver
