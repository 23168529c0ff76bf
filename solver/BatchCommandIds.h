// The batch queue's command ids (the buttons of its dialog, routed to the application) and
// the hints by which the application tells the open dialog of changes.
#pragma once

#include "platform/window/WinTypes.h"

#include <cstdint>

inline constexpr UINT ID_BATCH_CONTINUE = 32771;
inline constexpr UINT ID_BATCH_NEW = 32772;
inline constexpr UINT ID_BATCH_OPEN = 32773;
inline constexpr UINT ID_BATCH_SAVE = 32774;
inline constexpr UINT ID_BATCH_SAVEAS = 32775;
inline constexpr UINT ID_BATCH_START = 32776;
inline constexpr UINT ID_BATCH_STOP = 32777;
inline constexpr UINT ID_BATCH_ABORT = 33082;
/// The dialog's Network check box, read by Start and Continue.
inline constexpr UINT ID_BATCH_NETWORK = 11060;

/// The queue was replaced (New, Open): the dialog rebuilds its list.
inline constexpr std::uint64_t kBatchHintQueueReplaced = 0x800000;
/// Case states or the current case changed.
inline constexpr std::uint64_t kBatchHintStates = 0x1000000;
/// The queue's file name changed (Save, Save As).
inline constexpr std::uint64_t kBatchHintFileName = 0x2000000;

/// The Stop dialog's buttons.
inline constexpr int kStopBatchContinue = 10045;
inline constexpr int kStopBatchStop = 10046;
inline constexpr int kStopBatchSkip = 10047;
