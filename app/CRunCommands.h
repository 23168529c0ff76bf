// CRunCommands: the application's commands of the solver runs: those of the running solver
// (stop, abort, the plot file now, the T-equation switch, the priority) and those of the batch
// queue (its dialog, start, continue, stop, abort and its list files), with their update
// handlers. The runs themselves take their roads in the run control; these handlers ask it.
// The application routes commands here after its own message map.
#pragma once

#include "platform/window/CCmdTarget.h"

class CAppObj;
class CBatchQueueRun;
class CCmdUI;

class CRunCommands : public CCmdTarget
{
public:
    explicit CRunCommands(CAppObj& app) : m_app(app) {}

private:
    void OnSolverStop();
    void OnSolverAbort();
    void OnSolverPlotNow();
    void OnSolverTemperature();
    void OnSolverYield();
    /// Abort and the plot file now: while a local solver runs.
    void OnUpdateSolverRunning(CCmdUI* pCmdUI);
    void OnUpdateSolverTemperature(CCmdUI* pCmdUI);
    void OnUpdateSolverYield(CCmdUI* pCmdUI);

    /// The batch queue's commands: each counts its use, then the runner does the work.
    CBatchQueueRun& CountBatchCommand(UINT id);
    void OnBatchProcessing();
    void OnBatchStart();
    void OnBatchContinue();
    void OnBatchStop();
    void OnBatchAbort();
    void OnBatchNew();
    void OnBatchOpen();
    void OnBatchSave();
    void OnBatchSaveAs();
    void OnUpdateBatchProcessing(CCmdUI* pCmdUI);
    void OnUpdateBatchIdle(CCmdUI* pCmdUI);
    void OnUpdateBatchRunning(CCmdUI* pCmdUI);
    void OnUpdateBatchSave(CCmdUI* pCmdUI);
    void OnUpdateSolverServers(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    CAppObj& m_app;
};
