// CSolverRunControl: the application's solver runs on their roads. A start, a stop request and
// an end take the road of their run: the current case of a network batch goes to its server on
// the network run, any other run is the local run. An ended run is reported to the user, or
// handed to the batch queue or left to the study that drives it.
#pragma once

#include "solver/run/CBatchQueueRun.h"
#include "solver/run/CSolverRun.h"
#include "solver/run/CStudyServerRuns.h"

#include "document/DocumentParts.h"

#include "platform/window/WinTypes.h"

class CSorvikDoc;
class IBatchQueueHost;
class ISolverRunHost;

class CSolverRunControl
{
public:
    CSolverRunControl(ISolverRunHost& runHost, IBatchQueueHost& batchHost);
    CSolverRunControl(const CSolverRunControl&) = delete;
    CSolverRunControl& operator=(const CSolverRunControl&) = delete;

    /// The local run's road.
    CSolverRun& GetRun() { return m_run; }
    const CSolverRun& GetRun() const { return m_run; }
    CBatchQueueRun& GetBatchQueue() { return m_batchQueue; }
    const CBatchQueueRun& GetBatchQueue() const { return m_batchQueue; }
    /// The cases of a design study on solver servers.
    CStudyServerRuns& GetStudyRuns() { return m_studyRuns; }

    /// Starts a run of the document: saved, its run copy, the input set and the run list
    /// written, the monitor run begun and the watcher running before the solver runs. The
    /// current case of a network batch runs on its server instead. 1 when it started; the
    /// failures have been reported (a network case's in its message).
    int StartSolver(CSorvikDoc& document);
    /// True while a local solver process runs (until its watcher has seen it end).
    bool IsSolverRunning() const { return m_run.IsRunning(); }
    /// Asks the running solver to stop after the current iteration and save its results: every
    /// running case of a network batch, else every study case on a server and the local run. 1 when the requests were written,
    /// else 0 (the user was told). Nothing is written without a running solver.
    int RequestSolverStop();
    /// Ends the running solver at once, without results; its end is handled as any end.
    void TerminateSolver() { m_run.Terminate(); }
    /// Reads the solver's monitor file of the last run into the run document's monitor data.
    void ReadSolverMonitorFile() { m_run.ReadMonitorFile(); }
    /// A run ended (`wParam` the case index of a network case, `lParam` the starter's end
    /// value): the case of a network batch brings its results back; a local run ends; then its
    /// status line is reported or handed to the batch, unless a study drives the runs.
    void OnSolverEnded(WPARAM wParam, LPARAM lParam);
    /// How many local runs have ended (their ends handled), and what the last one's end found.
    int GetEndCount() const { return m_endCount; }
    const TSolverRunEnd& GetLastEnd() const { return m_lastEnd; }
    /// Whether the runs now are the cases of a network batch.
    bool IsNetworkBatchRunning() const;
    /// What the solver input sets are written with now: the full history for a case of a
    /// network batch, the lowest temperature of the program's options.
    TSolverInputOptions GetSolverInputOptions(double minimumTemperature) const;

private:
    ISolverRunHost& m_host;
    CSolverRun m_run;
    CBatchQueueRun m_batchQueue;
    CStudyServerRuns m_studyRuns;
    int m_endCount = 0;
    TSolverRunEnd m_lastEnd;
};
