// CBatchQueueRun: the batch queue and its runner. The cases are checked before a batch starts.
// Locally they run one after another through the document's run; with the Network option the
// ready cases go to idle solver servers, several at once, each on the network run (its files
// up into its server's task folder and its results back beside its project). Each ended run
// comes back through OnBatchCaseEnded, which starts the next ready cases after the current one.
// The queue's dialog and its file commands are served here too.
#pragma once

#include "solver/run/IBatchDialogOwner.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBatchList;
class CNetworkSolverRun;
class CSolverRun;
class CSorvikDoc;
class IBatchQueueHost;
class IBatchQueueView;
class ISolverRunHost;
struct BatchItem;

class CBatchQueueRun : public IBatchDialogOwner
{
public:
    CBatchQueueRun(IBatchQueueHost& host, ISolverRunHost& runHost, CSolverRun& run);
    /// Closes the dialog.
    ~CBatchQueueRun() override;
    CBatchQueueRun(const CBatchQueueRun&) = delete;
    CBatchQueueRun& operator=(const CBatchQueueRun&) = delete;

    // ---- The dialog ----------------------------------------------------------------------------
    /// Opens the queue's dialog over the minimised main window, or brings the open one forward.
    void OpenDialog();
    /// The owner's end: the dialog goes with its window, before the queue it shows, and the
    /// main window is not brought back.
    void CloseDialog();
    /// The open batch queue dialog, or null.
    IBatchQueueView* GetBatchDialog() const { return batchDialog; }
    bool IsBatchDialogOpen() const { return batchDialogOpen != 0; }
    /// Tells the open batch queue dialog of a change (a batch hint) and redraws it.
    void SendBatchHint(std::uint64_t hint);
    CBatchList& GetBatchList() override { return *batchList; }
    bool IsBatchRunning() const override { return batchRunning != 0; }
    CCmdTarget* GetCommandTarget() override;
    /// The dialog's window is gone: the main window comes back.
    void OnBatchDialogClosed() override;

    // ---- The runner -----------------------------------------------------------------------------
    /// Start (`reset`: every case waits again) and Continue: the Network option read, then the
    /// check and the runner.
    void Run(bool reset);
    /// The pre-run check of every case: the files, then the model of each; true when the
    /// batch may start.
    bool CheckBatchCases();
    /// Starts the next ready cases after the current one; true when one started.
    bool StartNextBatchCase();
    /// A case ended: its index, whether it converged, the solver's status line and the event
    /// value of the end. The case takes its final state and the runner goes on; when nothing
    /// runs any more the batch is over.
    void OnBatchCaseEnded(int index, bool converged, const CString& statusLine, LPARAM event);
    /// The end of a network case (`wParam` its index): its project is opened and the network
    /// run brings its results back; the runner goes on.
    void OnNetworkCaseEnded(WPARAM wParam, LPARAM lParam);
    /// Stop: the user chooses between ending the batch after the running case and skipping
    /// to the next one; the running solver is asked to stop either way.
    void Stop();
    /// Abort: no further case starts and the running solver ends at once.
    void Abort();
    /// The index of the batch case running now: the queue's current case.
    int GetBatchCaseIndex() const;
    /// The batch case whose run a start is for in a network batch (the current case, holding
    /// its server's starter); null for a local run.
    BatchItem* GetNetworkBatchCase() const;
    /// Whether the batch running now, or the last one, hands its cases to solver servers.
    bool IsNetworkBatch() const { return networkBatch != 0; }
    bool IsBatchStopped() const { return stopBatch != 0; }
    /// Rebuilds the solver server list: the servers the search found, less those the user
    /// excluded, then those the user added. A failed search keeps the list as it was.
    void RefreshSolverServers();
    /// The solver servers of network runs, as the last refresh left them.
    const std::vector<CString>& GetSolverServers() const { return solverServers; }
    /// The runs of the network batch's cases, on the starters lent to them.
    CNetworkSolverRun& GetNetworkRun() { return *m_pNetworkRun; }

    // ---- The queue's file -----------------------------------------------------------------------
    /// Whether the queue changed since it was last read or stored.
    bool IsListModified() const;
    void NewList();
    /// Asks for a queue file and reads it (the user told of a file that cannot be read).
    void OpenList();
    /// Stores the queue in its file, asking for one when it has none.
    void SaveList();
    void SaveListAs();

private:
    /// Opens a case's project in the one project document (not again when it is open); null
    /// when it could not be opened.
    CSorvikDoc* OpenBatchProject(const CString& path);
    /// The network runner's part: hands the collected ready cases to idle solver servers, in
    /// queue order; true when one started.
    bool StartNetworkBatchCases(const std::vector<int>& collected);
    /// The solver servers, in order, but for those a case holds until its end is read.
    std::vector<CString> ServersNotHeldByACase() const;
    /// Whether a ready case after the current one waits to run.
    bool HasWaitingBatchCase() const;
    /// Asks for a batch queue file to store the queue in, stores it and reports a failure;
    /// false when the user cancelled or the file was not written.
    bool SaveBatchListAs();
    /// Stores the queue in the file and tells the dialog; false (the user told) on failure.
    bool StoreBatchList(const CString& path);
    int ShowMessage(UINT stringId, UINT type);

    IBatchQueueHost& m_host;
    std::unique_ptr<CBatchList> batchList;
    IBatchQueueView* batchDialog = nullptr;
    int batchDialogOpen = 0;
    int batchRunning = 0;
    /// No further case is to start (Stop, Abort); cleared whenever a case starts.
    int stopBatch = 0;
    /// The Network option as read at the last Start or Continue.
    int networkBatch = 0;
    std::vector<CString> solverServers;
    std::unique_ptr<CNetworkSolverRun> m_pNetworkRun;
};
