// IBatchQueueView: what the batch queue's runner tells the queue's open dialog: the changes it
// shows, the Network option it reads at a start, the Remove buttons it gives back at the end of
// a batch. The dialog implements it; the runner's host makes it.
#pragma once

#include <cstdint>

class IBatchQueueView
{
public:
    /// Brings the open dialog forward.
    virtual void BringForward() = 0;
    /// Destroys the dialog's window; the dialog goes with it.
    virtual void Close() = 0;
    /// The queue changed (a hint of the batch hints): the dialog shows it at once.
    virtual void ShowChange(std::uint64_t hint) = 0;
    /// Whether the Network option is chosen.
    virtual bool IsNetworkChecked() const = 0;
    /// The dialog's own Remove and Remove All buttons.
    virtual void EnableRemoveButtons(bool enable) = 0;

protected:
    IBatchQueueView() = default;
    IBatchQueueView(const IBatchQueueView&) = default;
    IBatchQueueView& operator=(const IBatchQueueView&) = default;
    ~IBatchQueueView() = default;
};
