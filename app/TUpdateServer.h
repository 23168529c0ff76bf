// TUpdateServer: where the update check asks for the current versions and fetches the setup
// programs, and which certificate authorities vouch for that server.
#pragma once

#include "platform/CString.h"

/// The maker's server: scheme and host (and port), no "/" at the end. None is set up yet:
/// without one the start-up makes no automatic check (which could only fail and tell every new
/// user, every week, that their network is down), and Check for Updates says the server is
/// unavailable.
inline constexpr const char* kUpdateServerUrl = "";

struct TUpdateServer
{
    CString baseUrl = kUpdateServerUrl;
    /// The PEM file of the authorities its certificate is checked against; empty for the
    /// system's own.
    CString caFile;
};
