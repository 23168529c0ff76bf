// Entry of the solver programs "Solver" and "Solver8": one source, the precision chosen at
// build time. The run's input readers are not part of this build yet: the program says so on
// its console and ends with the input-error code.
#include "external/solver/SolverPrecision.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("%s precision solver\n", sizeof(solver::Real) == 8 ? "double" : "single");
            return 0;
        }
    std::printf("The solver cannot read the run's input files yet\n");
    return 2;
}
