// CSolverRun: the one road of a solver run of the modeller. A run is checked (one local run at
// a time, a run folder that takes files), its input prepared (the project saved, its run copy,
// the input set, the run list, the solver's copy of the report), started on its starter,
// followed while it goes (the monitor data, the requests of the user), ended (the monitor run,
// the run copy into the support package, the solver's status line) and its results reported.
// A local run takes the whole road here; a case of a network batch is prepared here and goes
// to its server through CNetworkSolverRun.
#pragma once

#include "solver/run/SolverRunFiles.h"

#include "platform/CString.h"

#include <memory>
#include <string>

class CSorvikDoc;
class CLocalSolverStarter;
struct SolverStopRequest;
class ISolverRunHost;
template <class TStarter> struct TStartedRun;
using TLocalRun = TStartedRun<CLocalSolverStarter>;

/// What the end of a run found.
struct TSolverRunEnd
{
    /// The solver's last line; empty when the console output could not be read.
    CString statusLine;
    /// The status line tells a converged run (converged or the assigned time reached).
    bool converged = false;
    /// The signal that ended a local solver the user did not abort (killed or crashed); 0 when
    /// it ended by itself.
    int signal = 0;
};

/// How a signal ended the solver: "The solver was killed by signal SIGTERM." or, for the
/// signals of a fault, "The solver crashed (SIGSEGV)."
CString DescribeSolverSignal(int signal);

class CSolverRun
{
public:
    /// The places of the status and report texts among the host's status texts.
    enum EStatusText
    {
        kConvergedText,
        kTimeReachedText,
        kDivergedText,
        kUserStopText,
        kMaxIterationsText,
        kConvergedReport,
        kDivergedReport,
        kUserStopReport,
        kViewOffer,
        kMaxIterationsReport,
    };

    explicit CSolverRun(ISolverRunHost& host);
    /// Stops following a local run (the solver goes on by itself).
    ~CSolverRun();
    CSolverRun(const CSolverRun&) = delete;
    CSolverRun& operator=(const CSolverRun&) = delete;

    // ---- The road ------------------------------------------------------------------------------
    /// A local run of the document: checked, prepared and started, the monitor run begun and
    /// the watcher following before the solver runs. 1 when it started; else 0 (the user was
    /// told why, unless a batch or a study drives the runs).
    int StartLocal(CSorvikDoc& document);
    /// The input of a run whose files gather in `runFolder` (ending in a separator) on their
    /// way to a server: the folder checked, the project saved, the input set, the solver's
    /// copy of the report and the picture written. False when the run cannot go on (the user
    /// was told).
    bool PrepareRemote(CSorvikDoc& document, const CString& runFolder, TSolverRunFiles& files);
    /// The end of a local run: the watcher let go, the monitor run ended, the run copy taken
    /// into the support package, the status line read, the running pictures given back.
    TSolverRunEnd End();
    /// The report of a single run's end, with the offer to view the results.
    void ReportEnd(const TSolverRunEnd& end);

    // ---- A local run while it goes ----------------------------------------------------------
    /// True while a local solver process runs (until its watcher has seen it end).
    bool IsRunning() const;
    /// The temperature-equation state: the running solver's from its newest record or the
    /// last switch; between runs what the switch left (0 after each run).
    int GetTemperatureFlag() const;
    /// Inverts the temperature-equation state and tells a running solver; false when its
    /// request could not be written (the user was told).
    bool SwitchTemperature();
    /// Forgets the state between runs (the end of a run).
    void ResetTemperature() { m_temperature = 0; }
    /// The priority of the solver process: 0 normal, 1 idle; applied to a running solver.
    /// False when the system refused it (raising the priority again is a right the user may
    /// lack): the solver then keeps the priority it had, and so does the mode.
    bool SetSolverPriority(int mode);
    int GetSolverPriority() const { return m_priority; }
    /// Asks the running solver to stop after its iteration and save its results; 1 when the
    /// request was written, else 0 (the user was told, or nothing runs).
    int RequestStop();
    /// Asks the running solver for its plot file now.
    bool RequestPlotNow();
    /// Ends the running solver at once, without results.
    void Terminate();
    /// Lets the local run go unfollowed (the program closes): the solver goes on by itself.
    void StopFollowing();

    // ---- What the ends of all runs share ------------------------------------------------------
    /// Whether a solver status line tells a converged run.
    bool IsConvergedStatus(const CString& statusLine) const;
    /// The run copy of the document takes the run's convergence history, goes into the
    /// support package and leaves the disk. Nothing for a run of the project itself.
    void StoreRunCopy(CSorvikDoc& document);
    /// Reads the monitor file of the last run into the run document's monitor data.
    void ReadMonitorFile();
    /// The exchange files a run that ended elsewhere left in `folder` (its console output
    /// named `output`), read as a local run's are.
    void UseExchangeFiles(const CString& folder, const CString& output);

    /// The exchange files of the last run (empty before the first).
    const CString& GetMonitorPath() const { return m_files.monitor; }
    const CString& GetStopPath() const { return m_files.stop; }
    const CString& GetStatusPath() const { return m_files.status; }
    const CString& GetOutputPath() const { return m_files.output; }
    /// The run's plot file, as the run was started with it.
    const CString& GetPlotPath() const { return m_files.plot; }

private:
    /// The common part of the preparation: the project saved, its run copy, the results'
    /// paths, the input set. False when the run cannot go on (the user was told).
    bool PrepareInput(CSorvikDoc& document, const CString& runFolder, bool remote,
                      TSolverRunFiles& files);
    /// The run list, the report, the console's head line: what only a local start writes.
    bool PrepareLocal(CSorvikDoc& document, const TSolverRunFiles& files);
    /// Starts the local solver on the prepared files and follows it.
    int Start(CSorvikDoc& document, const CString& runFolder);
    void WriteRunReport(CSorvikDoc& document, const TSolverRunFiles& files);
    bool WriteRequest(const SolverStopRequest& request);
    /// Tells the user the run's input could not be prepared.
    void TellUnableToInit();

    ISolverRunHost& m_host;
    TSolverRunFiles m_files;
    bool m_writesPlot = false;
    /// The user aborted the running solver: its signal is no news.
    bool m_aborted = false;
    int m_priority = 0;
    int m_temperature = 0;
    /// The local run followed now, or the last one until the next start.
    std::unique_ptr<TLocalRun> m_local;
    /// Lent to what the watcher hands to the user-interface thread: gone with this object.
    std::shared_ptr<CSolverRun*> m_self;
};
