// A solver starter runs one case at a time on a solver server: the case's input set goes up
// into the server's task folder, the solver runs there, the end of the run is told to a sink,
// and the results come back. Server names carry their kind: "ssh:HOST" for a computer reached
// through the user's secure shell, "slurm:NODE" for a node of the cluster's workload manager.
// The back ends are made by `CreateRemoteSolverStarter` (solver servers).
#pragma once

#include "platform/CString.h"

#include <string>
#include <vector>

/// Told once when a remote run is over.
class ISolverEvents
{
public:
    virtual ~ISolverEvents() = default;

    /// The run is over: `code` is the run time in milliseconds when the run converged, else 0
    /// (also when the connection to the server was lost). Called from the starter's own
    /// thread; the sink passes it to the user-interface thread.
    virtual void OnSolverEvent(int code) = 0;
};

/// One solver starter on one server. Results: 0 is success; any other value is a failure code
/// whose text `GetErrorText` gives.
class ISolverStarter
{
public:
    virtual ~ISolverStarter() = default;

    /// Starts `solverName` in the task folder with the run list `runList` (a file already in
    /// the task folder) as its standard input and `output` as its console output; `sink` is
    /// told the end. 0 when the solver was started.
    virtual int Start(const CString& solverName, const CString& runList, const CString& output,
                      int flags, ISolverEvents* sink) = 0;
    /// 0 when the server is free to take a case; anything else means busy.
    virtual int IsBusy() = 0;
    /// Called once after the end was told, before the starter is given up; negative on failure.
    virtual int Finish() = 0;
    /// The server computer's own name.
    virtual int GetServerName(CString& name) = 0;

    /// The task folder as the server sees it (the run list's lines name files there).
    virtual CString GetTaskFolder() const = 0;
    /// Copies local files into the task folder, each under its own file name.
    virtual int PutFiles(const std::vector<CString>& localPaths) = 0;
    /// Writes `bytes` as the file `name` of the task folder, replacing it whole.
    virtual int WriteTaskFile(const CString& name, const std::string& bytes) = 0;
    /// Copies the files `names` of the task folder into `localFolder`; a missing file fails.
    virtual int GetFiles(const std::vector<CString>& names, const CString& localFolder) = 0;
    /// Removes the files `names` from the task folder where they are; a missing file is no
    /// failure. Results of an earlier case go this way before a case starts, so that a run
    /// that ends before writing its own cannot bring them back as its results.
    virtual int RemoveTaskFiles(const std::vector<CString>& names) = 0;

    /// The text of a failure code this starter returned.
    virtual std::string GetErrorText(int code) const = 0;
};
