// The failure detail of the remote back ends.
#include "solver/run/CRemoteSolverStarter.h"

#include "solver/run/SolverServerSettings.h"

// Keeps one failure detail under a mutex, so that a failing step can return its code while the
// text is built later.
std::string CRemoteSolverStarter::GetErrorText(int code) const
{
    std::lock_guard lock(m_mutex);
    return SolverServerErrorText(code < 0 ? -code : code, m_detail);
}

int CRemoteSolverStarter::Fail(int code, const std::string& detail)
{
    std::lock_guard lock(m_mutex);
    m_detail = detail;
    return code;
}
