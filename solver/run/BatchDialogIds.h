// The controls of the batch queue's dialogs that the application reads or answers: the queue
// dialog's Network check box and the Stop dialog's buttons. The queue's commands are in the
// command-id header, the hints that tell the open dialog of changes in the hint header.
#pragma once

#include "platform/window/WinTypes.h"

/// The dialog's Network check box, read by Start and Continue.
inline constexpr UINT ID_BATCH_NETWORK = 11060;

/// The Stop dialog's buttons.
inline constexpr int kStopBatchContinue = 10045;
inline constexpr int kStopBatchStop = 10046;
inline constexpr int kStopBatchSkip = 10047;
