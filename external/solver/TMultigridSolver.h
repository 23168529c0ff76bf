// The linear solver of every equation: a Krylov method (conjugate gradients for a symmetric
// system, BiCGSTAB otherwise) preconditioned with one multigrid W-cycle. The coarse levels
// merge pairs of cells along each axis and sum their couplings (so any stencil, however
// non-uniform, anisotropic or upwinded, has its coarse form), except across planes whose cells
// are mostly weakly coupled across them; the smoother is red-black Gauss-Seidel, or on a level
// strongly coupled along some axis (the finest, or one merged along every axis) Gauss-Seidel
// by lines along such axes, parallel by OpenMP.
#pragma once

#include "external/solver/TStencil.h"

#include <memory>
#include <vector>

namespace solver
{

struct TSolveStats
{
    int iterations = 0;
    /// Norm of the residual at the end, relative to the start's.
    double relativeResidual = 0.0;
    bool converged = false;
    /// Stopped at its iteration limit short of the target.
    bool capped = false;
};

/// r = b - A x.
template <typename Real>
void StencilResidual(const TStencil<Real>& a, const Real* b, const Real* x, Real* r);

/// One Jacobi sweep xNew = (b + sum(a_nb x_nb)) / aP: the plainest pass over the system, the
/// yardstick of the solver's speed.
template <typename Real>
void JacobiSweep(const TStencil<Real>& a, const Real* x, Real* xNew);

template <typename Real> class TMultigridSolver
{
public:
    TMultigridSolver();
    ~TMultigridSolver();
    TMultigridSolver(const TMultigridSolver&) = delete;
    TMultigridSolver& operator=(const TMultigridSolver&) = delete;

    /// Builds the coarse levels from the system's coefficients; the system must outlive the
    /// solves that follow. Call again whenever the coefficients change.
    void Setup(const TStencil<Real>& system);
    /// Improves x (its values are the start) until the residual norm has fallen to
    /// `tolerance` times its start value or to `absolute`, whichever is larger, or
    /// `maxIterations` Krylov steps were made. Convergence is that of the true residual.
    TSolveStats Solve(std::vector<Real>& x, double tolerance, int maxIterations,
                      double absolute = 0.0);
    /// The norm of the system's right-hand side: the residual of x = 0.
    double RightHandNorm() const;

    bool IsSymmetric() const { return m_symmetric; }
    int LevelCount() const;

private:
    struct TLevel;

    /// x = (approximately) A^-1 b on one level, from x = 0.
    void Cycle(std::size_t level, const Real* b, Real* x);
    /// z = M^-1 r through one W-cycle.
    void Precondition(const std::vector<Real>& r, std::vector<Real>& z);
    /// Sizes `vectors` work vectors, puts the residual of x into the first and returns its norm.
    double StartResidual(const std::vector<Real>& x, std::size_t vectors);
    /// Puts the true residual of x into the first work vector and its norm into `norm`;
    /// whether the solve should end there: the target met, or no gain on the last restart's
    /// true residual `lastTrue` (which it updates).
    bool Verify(const std::vector<Real>& x, double target, double& norm, double& lastTrue);
    TSolveStats SolveCG(std::vector<Real>& x, double tolerance, int maxIterations,
                        double absolute);
    TSolveStats SolveBiCGStab(std::vector<Real>& x, double tolerance, int maxIterations,
                              double absolute);

    const TStencil<Real>* m_system = nullptr;
    bool m_symmetric = true;
    std::vector<std::unique_ptr<TLevel>> m_levels;
    std::vector<std::vector<Real>> m_work; ///< the Krylov method's vectors
};

extern template class TMultigridSolver<float>;
extern template class TMultigridSolver<double>;

} // namespace solver
