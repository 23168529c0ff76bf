// Thread count of the solver's loops, through gcc's OpenMP run time.
#include "external/solver/SolverThreads.h"

#include <omp.h>

namespace solver
{
int SolverThreadCount() { return omp_get_max_threads(); }
void SetSolverThreadCount(int threads) { omp_set_num_threads(threads > 0 ? threads : 1); }
} // namespace solver
