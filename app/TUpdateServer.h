// TUpdateServer: where the update check asks for the current versions and fetches the setup
// programs, and which certificate authorities vouch for that server.
#pragma once

#include "platform/CString.h"

/// The maker's server: scheme and host (and port), no "/" at the end.
inline constexpr const char* kUpdateServerUrl = "https://www.orvo-research.example";

struct TUpdateServer
{
    CString baseUrl = kUpdateServerUrl;
    /// The PEM file of the authorities its certificate is checked against; empty for the
    /// system's own.
    CString caFile;
};
