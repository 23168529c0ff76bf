// The number of threads of the solver's parallel loops: OMP_NUM_THREADS at the start, or what
// was set here since.
#pragma once

namespace solver
{
int SolverThreadCount();
void SetSolverThreadCount(int threads);
} // namespace solver
