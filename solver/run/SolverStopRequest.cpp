// The request file of a running solver.
#include "solver/run/SolverStopRequest.h"

#include "platform/CFileReplacement.h"

namespace
{
char Flag(bool value)
{
    return value ? 'T' : 'F';
}
} // namespace

// A Temperature request sets neither of the first two flags, so with a non-zero state the file
// reads "FFT".
SolverStopRequest SolverStopRequest::Local(ESolverRequest request, int temperature)
{
    return {request == ESolverRequest::Stop, request == ESolverRequest::PlotNow, temperature != 0};
}

std::string SolverStopRequest::Format() const
{
    std::string bytes;
    // The position gives each flag its meaning, so the order is fixed. RemoteStop gives "TF",
    // without a third character.
    bytes += Flag(stop);
    bytes += Flag(plotNow);
    if (temperature)
        bytes += Flag(*temperature);
    return bytes;
}

bool SolverStopRequest::Write(const CString& path, std::string& cause) const
{
    cause.clear();
    if (path.IsEmpty())
    {
        cause = "no run folder";
        return false;
    }
    return WriteFileReplacing(path.str(), Format(), cause);
}
