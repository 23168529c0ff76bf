// The request file of a running solver.
#include "solver/run/SolverRequestFile.h"

#include "platform/CFileReplacement.h"

namespace
{
char Flag(bool value)
{
    return value ? 'T' : 'F';
}
} // namespace

std::string FormatSolverRequest(ESolverRequest request, int temperature)
{
    // The place of each character carries its meaning: a stop with the equation on is "TFT", and a
    // Temperature request with it off is "FFF".
    std::string bytes;
    bytes += Flag(request == ESolverRequest::Stop);
    bytes += Flag(request == ESolverRequest::PlotNow);
    bytes += Flag(temperature != 0);
    return bytes;
}

std::string FormatRemoteSolverStop()
{
    // The same first two characters as a local Stop request, without the third.
    return "TF";
}

bool WriteSolverRequest(const CString& path, const std::string& request, std::string& cause)
{
    cause.clear();
    if (path.IsEmpty())
    {
        cause = "no run folder";
        return false;
    }
    return WriteFileReplacing(path.str(), request, cause);
}
