// CAppStudyRunHost: the application's side of a running design study: its flag and case name,
// the convergence monitor's caption, the run folder and final residual of the local runs, the
// stop request, the build questions, and the solver servers a study's cases take (the batch
// queue's server list: secure-shell servers, cluster nodes and this computer's slots).
#pragma once

#include "studies/IStudyRunHost.h"

class CAppStudyRunHost : public IStudyRunHost
{
public:
    void SetStudyRunning(bool running) override;
    bool IsStudyRunning() const override;
    void SetStudyCaseName(const CString& name) override;
    void SetMonitorCaption(const CString& caption) override;
    CString GetRunFolder() const override;
    double GetLastMaxResidual() const override;
    void RefreshSolverServers() override;
    int AssignIdleServers(int wanted, std::vector<TStudyServer>& servers) override;
    void ReleaseServer(std::uint64_t slot) override;
    int RequestSolverStop() override;
    int AskBuildCaseMap(bool useCurrentOffered) override;
};
