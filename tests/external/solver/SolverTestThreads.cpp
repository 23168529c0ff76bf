// The solver's tests run beside other test programs on a shared machine: their parallel loops
// use two threads, not one per core, which on a busy machine would wait on one another far
// longer than they compute. A test that needs another count sets it and puts it back.
#include "external/solver/SolverThreads.h"

#include <gtest/gtest.h>

namespace
{
class TTwoThreads : public ::testing::Environment
{
public:
    void SetUp() override { solver::SetSolverThreadCount(2); }
};

[[maybe_unused]] ::testing::Environment* const kTwoThreads =
    ::testing::AddGlobalTestEnvironment(new TTwoThreads);
} // namespace
