// WaitTimeout: the time-out convention of every wait in the platform layer. Time-outs are
// milliseconds; INFINITE waits without a limit, 0 only looks.
#pragma once

#include <chrono>

inline constexpr int INFINITE = -1;

/// The time-out as a duration; only meaningful when it is not INFINITE.
inline std::chrono::milliseconds WaitDuration(int timeoutMs)
{
    return std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
}
