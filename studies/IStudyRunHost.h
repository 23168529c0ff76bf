// IStudyRunHost: what a running design study needs of the application that owns the solver
// runs: the study-running flag and the case name the convergence monitor shows, the folder
// of the local runs, the last run's final residual, the solver servers a case can take, the
// stop request, and the two build questions of the case map. The application registers it at
// start-up; without it a study runs its cases on this computer and the questions take their
// safe answers.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <cstdint>
#include <vector>

/// A solver server a study case holds while it runs.
struct TStudyServer
{
    /// Non-zero; names the server's run to the application.
    std::uint64_t slot = 0;
    CString name;
};

class IStudyRunHost
{
public:
    /// Answers of the build questions (dialogs 369 and 371).
    enum : int
    {
        kProceedBuild = 11056,
        kStopBuild = 11057,
        kUseCurrentMap = 11058,
    };

    /// Set by a study's Start and cleared by its end: while set, a solver start writes the
    /// objective request and a run's end goes to the study.
    virtual void SetStudyRunning(bool running) = 0;
    virtual bool IsStudyRunning() const = 0;
    /// The case running now, shown in the convergence monitor's caption.
    virtual void SetStudyCaseName(const CString& name) = 0;
    /// The convergence monitor window's caption.
    virtual void SetMonitorCaption(const CString& caption) = 0;
    /// The folder of the local runs, ending in a separator (a remote case's results are
    /// copied there before its end reaches the study); empty when there is none.
    virtual CString GetRunFolder() const = 0;
    /// The largest residual of the last iteration of the last run (0 when none).
    virtual double GetLastMaxResidual() const = 0;
    /// Searches the servers again.
    virtual void RefreshSolverServers() = 0;
    /// Takes up to `wanted` idle servers; `servers` holds those taken.
    virtual int AssignIdleServers(int wanted, std::vector<TStudyServer>& servers) = 0;
    /// Gives back a server whose case did not start.
    virtual void ReleaseServer(std::uint64_t slot) = 0;
    /// Asks every running solver to stop after its iteration; 1 when asked.
    virtual int RequestSolverStop() = 0;
    /// Dialog 369 (`useCurrentOffered` false) or 371: one of the answers above; any other
    /// value (the dialog closed) stops the build.
    virtual int AskBuildCaseMap(bool useCurrentOffered) = 0;

protected:
    IStudyRunHost() = default;
    IStudyRunHost(const IStudyRunHost&) = default;
    IStudyRunHost& operator=(const IStudyRunHost&) = default;
    ~IStudyRunHost() = default;
};

/// Headless: keeps the flag and the names, has no run folder, residual or servers, and
/// answers the build questions with their safe choice (stop a build that would erase
/// results; keep the current map).
template <> IStudyRunHost& TRegistry<IStudyRunHost>::Headless();
