// Registered window messages: a name gives a message number from 0xC000 up, the same number
// for the same name for as long as the process runs, so windows agree on a notice by its name.
#pragma once

#include "platform/window/WinTypes.h"

inline constexpr UINT kFirstRegisteredMessage = 0xC000;
inline constexpr UINT kLastRegisteredMessage = 0xFFFF;

/// The number of the message named `name` (compared without regard to case); 0 for an empty
/// name or when every number is taken.
UINT RegisterWindowMessage(const char* name);
