// How a run ends, and the console line that tells the modeller: the last line of the console
// output is exactly one of these.
#pragma once

namespace solver
{

enum class ERunStatus
{
    Converged,
    TimeReached,
    Diverged,
    UserStop,
    MaxIterations
};

/// The status line of `status`, without a line end.
const char* StatusLine(ERunStatus status);

} // namespace solver
