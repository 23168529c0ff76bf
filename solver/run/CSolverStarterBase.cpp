// The failure detail of the starter back ends.
#include "solver/run/CSolverStarterBase.h"

#include "solver/run/SolverServerSettings.h"

std::string CSolverStarterBase::GetErrorText(int code) const
{
    std::lock_guard lock(m_mutex);
    return SolverServerErrorText(code < 0 ? -code : code, m_detail);
}

int CSolverStarterBase::Fail(int code, const std::string& detail)
{
    std::lock_guard lock(m_mutex);
    m_detail = detail;
    return code;
}
