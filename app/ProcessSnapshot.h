// A snapshot of the system's processes, as far as instance counting needs one: how many run a
// program file of a given name.
#pragma once

#include "platform/CString.h"

#include <optional>

/// The number of processes whose executable's file name equals `fileName` (case-sensitive),
/// read from the links <procRoot>/<pid>/exe. Entries that cannot be read (another user's
/// processes, processes that ended meanwhile) are skipped. Nothing when the process list itself
/// cannot be read.
std::optional<int> CountProcessesNamed(const CString& fileName, const char* procRoot = "/proc");

/// The file name of this program's executable ("sorvik"); empty when the system does not say.
CString GetOwnExecutableName();
