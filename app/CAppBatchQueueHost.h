// CAppBatchQueueHost: the application's side of its batch queue's runner: the project document
// the cases open in, the main window that is minimised while the queue's dialog is open, the
// command road, the requests to the running solver, the boxes and the solver servers.
#pragma once

#include "solver/run/IBatchQueueHost.h"

class CAppObj;

class CAppBatchQueueHost : public IBatchQueueHost
{
public:
    explicit CAppBatchQueueHost(CAppObj& app) : m_app(app) {}

    CSorvikDoc* GetCurrentDocument() const override;
    CSorvikDoc* GetProjectDocument() const override;
    void SetCurrentDocument(CSorvikDoc* document) override;
    CWnd* GetMainWindow() const override;
    void MinimiseMainWindow(bool minimise) override;
    void RestoreMainWindow() override;
    CCmdTarget* GetCommandTarget() override;
    IBatchQueueView* OpenBatchDialog(IBatchDialogOwner& owner) override;
    int AskBatchStop() override;
    int RequestSolverStop() override;
    void AbortSolver() override;
    int ShowMessage(const CString& text, UINT type) override;
    const std::vector<CString>& GetExcludedServers() const override;
    const std::vector<CString>& GetAddedServers() const override;

private:
    CAppObj& m_app;
};
