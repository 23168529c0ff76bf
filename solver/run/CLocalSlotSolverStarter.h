// CLocalSlotSolverStarter: a slot of this computer ("local:N"), a solver server without a
// network. Each slot has its own task folder under the slots' folder; a start runs the solver
// starter program there as a local process, the same program the remote servers run, so that
// the slot is busy exactly while its folder's lock is held, and the run's end is the starter's
// "end" line. Several slots run cases side by side on one workstation.
#pragma once

#include "solver/run/CSolverStarterBase.h"

#include "platform/CProcess.h"
#include "platform/CThread.h"

#include <memory>
#include <string>
#include <vector>

class CLocalSlotSolverStarter : public CSolverStarterBase
{
public:
    /// The slot `slot` (from 1 to the slot count of the settings): its task folder made and
    /// the starter program found. 0 with `starter` set, else a failure code with `reason`
    /// telling why.
    static int Create(const CString& slot, std::unique_ptr<ISolverStarter>& starter,
                      std::string& reason);
    /// A run still going on is left to its starter, which ends with its solver.
    ~CLocalSlotSolverStarter() override;

    int Start(const CString& solverName, const CString& runList, const CString& output,
              int flags, ISolverEvents* sink) override;
    /// Busy while the task folder's lock is held (by any program).
    int IsBusy() override;
    int Finish() override;
    int GetServerName(CString& name) override;
    CString GetTaskFolder() const override;
    int PutFiles(const std::vector<CString>& localPaths) override;
    int WriteTaskFile(const CString& name, const std::string& bytes) override;
    int GetFiles(const std::vector<CString>& names, const CString& localFolder) override;
    int RemoveTaskFiles(const std::vector<CString>& names) override;

    /// The folder of the slots' task folders as the settings give it.
    static std::string GetSlotsFolder();

private:
    CLocalSlotSolverStarter() = default;

    /// The start's process: waits for its end and tells the sink.
    void Watch(CThread& thread);

    std::string m_folder;  // the task folder, without a trailing separator
    std::string m_program; // the starter program's file
    int m_threads = 1;
    std::string m_startLog; // the start's console, in the task folder
    CProcess m_start;
    ISolverEvents* m_sink = nullptr;
    CThread m_watch;
};
