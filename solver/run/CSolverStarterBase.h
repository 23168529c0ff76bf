// CSolverStarterBase: what every starter back end shares, local or remote: the failure detail
// behind the last failure code (the outside program's own words), which the user sees with the
// code's text.
#pragma once

#include "solver/run/ISolverStarter.h"

#include <mutex>
#include <string>

class CSolverStarterBase : public ISolverStarter
{
public:
    std::string GetErrorText(int code) const override;

protected:
    /// Remembers `detail` for GetErrorText and returns `code`.
    int Fail(int code, const std::string& detail);

private:
    mutable std::mutex m_mutex; // the watch thread fails too
    std::string m_detail;
};
