// IBatchDialogOwner: what the batch queue dialog needs of the application that opens it: the
// queue it shows, whether a batch runs (the dialog cannot close then), where the commands it
// does not handle itself go, and the news that its window is gone.
#pragma once

class CBatchList;
class CCmdTarget;

class IBatchDialogOwner
{
public:
    virtual ~IBatchDialogOwner() = default;
    virtual CBatchList& GetBatchList() = 0;
    virtual bool IsBatchRunning() const = 0;
    /// Takes the batch, solver and server commands of the dialog's buttons and their updates.
    virtual CCmdTarget* GetCommandTarget() = 0;
    /// Called once the dialog's window is destroyed, before the dialog deletes itself.
    virtual void OnBatchDialogClosed() = 0;
};
