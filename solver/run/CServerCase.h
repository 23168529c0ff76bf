// CServerCase: the one step of a case on a solver server, taken by the cases of a network batch
// and by those of a design study alike. The case's files pass through a local folder of its
// server: its input set, the run list naming the server's paths and a stop request that asks
// nothing go up into the server's task folder under the names below (an earlier case's results
// go first), the solver starts there, and at the end the console output, the residual records,
// the objective answer and the results the project saves come back into the local folder, from
// which they go where a local run leaves them. Which thread carries the traffic is the caller's
// choice: a study's cases go up side by side on workers (CServerCaseWorker).
#pragma once

#include "solver/run/SolverRunFiles.h"

#include "platform/CString.h"

#include <functional>
#include <string>
#include <vector>

class CSolverRun;
class CSolverSettings;
class CSorvikDoc;
class ISolverEvents;
class ISolverStarter;

class CServerCase
{
public:
    /// What one case does on its server.
    struct TWork
    {
        /// Task-folder files removed before the files go up; a missing one is no failure.
        std::vector<CString> stale;
        /// Local files put into the task folder under their own names.
        std::vector<CString> up;
        /// What the starter is given: the solver, the run list and the console output.
        CString solver;
        CString runList;
        CString output;
        /// Task-folder files brought back at the end of the run; each one that is there comes.
        std::vector<CString> results;
        /// Where they come; a local file of the same name goes first.
        CString localFolder;
    };

    /// The names the starter is given, and the results under their task-folder names.
    static constexpr const char* kSolver = "solver.exe";
    static constexpr const char* kRunList = "batch.dat";
    static constexpr const char* kOutput = "output.dat";
    static constexpr const char* kMonitor = "residuals.dat";
    static constexpr const char* kObjective = "objfunc.dat";
    static constexpr const char* kField = "task.fld";
    static constexpr const char* kPlot = "task.plt";
    static constexpr const char* kListing = "task.lst";

    /// The local folder of the cases on `serverName`: under `runFolder`/`kind`/, named after the
    /// server with what is not a letter, a digit, '-' or '.' made '_'; `emptied` clears what an
    /// earlier case left there. It ends with a separator.
    static CString MakeFolder(const CString& runFolder, const char* kind, const CString& serverName,
                              bool emptied);

    /// Describes the case whose input set the run prepared in `local` (in `folder`): the run
    /// list naming the server's paths and a stop request that asks nothing are written beside
    /// it, and `work` lists what goes up (the files of `local` that were written, the restart
    /// field of the folder when there is one, the objective request when `objective`), what goes
    /// first from the task folder, and what comes back (the console output, the residual
    /// records, the answer when `objective`, the results `settings` save). False, with
    /// `failure`, when a file could not be written.
    static bool Describe(const ISolverStarter& starter, const TSolverRunFiles& local,
                         const CString& folder, const CSolverSettings* settings, bool objective,
                         TWork& work, std::string& failure);
    /// The stale task files go and the case's files go up; `cancelled` (when given) is asked
    /// between the two. 0, or the starter's failure code.
    static int GoUp(ISolverStarter& starter, const TWork& work,
                    const std::function<bool()>& cancelled = {});
    /// Starts the solver on the case's run list; `sink` is told the end. 0, or the starter's
    /// failure code.
    static int Start(ISolverStarter& starter, const TWork& work, ISolverEvents* sink);
    /// Brings the results back into the local folder: all in one transfer, and when that fails
    /// one by one, so that each file that is there still comes. 0 when all came, else the
    /// result of the first one's own transfer (the console output's).
    static int Fetch(ISolverStarter& starter, const TWork& work);

    /// The results back in `folder` go where `settings` put those the project saves, each
    /// through a new file beside its target; one that did not come is passed over.
    static void PlaceResults(const CString& folder, const CSolverSettings& settings);
    /// The residual records of the case (read by `run` from its exchange files) go into the
    /// project's monitor data; false when the project keeps none.
    static bool ReadMonitor(CSolverRun& run, CSorvikDoc& document);

    /// Copies `source` over `target` through a new file beside it, so that the target is either
    /// the old file or the whole copy.
    static bool CopyOver(const CString& source, const CString& target);
    static bool IsFile(const CString& path);
};
