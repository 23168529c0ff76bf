// IBatchQueueHost: what the batch queue's runner needs of the application that owns it: the
// project documents the cases open in, the main window that gives way to the queue's dialog,
// the queue's dialog and the Stop dialog, the boxes, the road of the dialog's commands and the
// solver servers of a network batch.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

class CCmdTarget;
class CSorvikDoc;
class CWnd;
class IBatchDialogOwner;
class IBatchQueueView;

class IBatchQueueHost
{
public:
    virtual ~IBatchQueueHost() = default;

    /// The project shown now; null when none.
    virtual CSorvikDoc* GetCurrentDocument() const = 0;
    /// The one project document the cases open in; null before start-up made it.
    virtual CSorvikDoc* GetProjectDocument() const = 0;
    virtual void SetCurrentDocument(CSorvikDoc* document) = 0;

    /// The main window, null without one (command-file mode, headless).
    virtual CWnd* GetMainWindow() const = 0;
    /// Minimises the main window while the queue's dialog is open, or brings it back.
    virtual void MinimiseMainWindow(bool minimise) = 0;
    /// The queue's dialog closed: the main window comes back, unless the program is closing.
    virtual void RestoreMainWindow() = 0;
    /// Takes the commands the queue's dialog does not handle itself.
    virtual CCmdTarget* GetCommandTarget() = 0;
    /// Makes and shows the queue's modeless dialog over the main window for `owner`; null when
    /// its window could not be made. The dialog belongs to its window.
    virtual IBatchQueueView* OpenBatchDialog(IBatchDialogOwner& owner) = 0;
    /// Asks how a running batch stops: the Stop dialog's button (kStopBatchStop ends the batch
    /// after the running case, kStopBatchSkip goes on with the next one, any other goes on).
    virtual int AskBatchStop() = 0;

    /// Asks the running solver (each case's of a network batch) to stop after its iteration
    /// and save its results; 1 when every request was written.
    virtual int RequestSolverStop() = 0;
    /// Ends a running solver at once, without results.
    virtual void AbortSolver() = 0;

    /// Shows a box; its answer.
    virtual int ShowMessage(const CString& text, UINT type) = 0;

    /// The servers the user excluded from those found, and those the user added by name.
    virtual const std::vector<CString>& GetExcludedServers() const = 0;
    virtual const std::vector<CString>& GetAddedServers() const = 0;
};
