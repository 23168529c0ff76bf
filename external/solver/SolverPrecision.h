// The floating-point type the solver programs compute in: "Solver" in single precision,
// "Solver8" (built with SOLVER_DOUBLE_PRECISION) in double; the core is a template over it.
#pragma once

namespace solver
{
#if defined(SOLVER_DOUBLE_PRECISION)
using Real = double;
#else
using Real = float;
#endif
} // namespace solver
