// Solver servers: where a run can go besides the local run. The search lists the Host entries
// of the secure shell's configuration ("ssh:HOST", entries with wildcards are patterns, not
// computers) and the cluster's nodes ("slurm:NODE"), probes them all at once by creating the
// solver starter on each, and keeps those that answered; this computer's slots ("local:N")
// follow them.
#pragma once

#include "solver/run/ISolverStarter.h"

#include "platform/CString.h"

#include <istream>
#include <memory>
#include <string>
#include <vector>

/// The kind prefixes of server names.
inline constexpr const char* kSshServerPrefix = "ssh:";
inline constexpr const char* kSlurmServerPrefix = "slurm:";
inline constexpr const char* kLocalServerPrefix = "local:";

/// This computer's slots, "local:1" to "local:N" of the settings.
std::vector<CString> ListLocalSlots();

/// The Host names of a secure-shell configuration text, in order, each once, without those
/// with wildcards or negations.
std::vector<std::string> ReadSshConfigHosts(std::istream& config);

/// Whether this computer knows a cluster: SLURM_CONF names an existing file, or the system's
/// "/etc/slurm/slurm.conf" exists. Without one the cluster's clients are not asked: they would
/// look for a controller in the DNS, or wait a minute for a missing file.
bool HasClusterConfiguration();

/// Fills `names` with the servers of the configuration and the cluster; false when neither
/// could be read (the names found so far stay).
bool EnumerateNetworkComputers(std::vector<CString>& names);

/// Probes `names` all at once; keeps, in order, those whose starter answered.
void ProbeSolverServers(std::vector<CString>& names);

/// Enumerates and probes, then adds the slots whose starter can be made; false (`names`
/// holding the enumeration) when the enumeration failed and this computer has no slot.
bool FindSolverServers(std::vector<CString>& names);

/// Creates the solver starter on the server `name`: 0 with `starter` set, else a failure code
/// (`reason`, when given, tells why).
int CreateRemoteSolverStarter(const CString& name, std::unique_ptr<ISolverStarter>& starter,
                              std::string* reason = nullptr);

/// Takes up to `count` idle servers of `names` in their order: `count` becomes the number
/// taken, `starters` and `serverNames` hold them at the same positions. Busy servers and those
/// whose starter cannot be made are passed over. The servers still wanted are asked at once.
/// Returns 1.
int AssignIdleServers(const std::vector<CString>& names, int& count,
                      std::vector<std::unique_ptr<ISolverStarter>>& starters,
                      std::vector<CString>& serverNames);

/// The computer's own name as the starter on `name` gives it; 0, or the failure code
/// (`reason`, when given, tells why).
int GetServerName(const CString& name, CString& text, std::string* reason = nullptr);
