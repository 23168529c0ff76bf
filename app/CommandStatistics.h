// The usage statistics text of the support package: the total of counted commands and, for
// each command run at least once, its share of the total with its description and symbol.
#pragma once

#include "platform/CString.h"

class CAppProfile;

/// "Total number of commands: %d\n\n", then "%4.1f - %s\n" per counted command, most used
/// first (equal counts in table order). Commands of the table missing from the profile's
/// counts are entered with 0.
CString GetCommandStatisticsText(CAppProfile& profile);
