// Where the solver-server back ends find their servers and programs: the secure shell's
// configuration (whose Host entries are the secure-shell servers), the starter program on the
// servers, the cluster's shared folder that holds the nodes' task folders, and this computer's
// own slots (how many, their starter program and the folder of their task folders). One copy
// for the program, set at start-up and read by every starter.
#pragma once

#include "platform/CString.h"

class CProfileStore;

/// The most slots this computer offers; a larger setting is not taken.
inline constexpr int kMaxLocalSlots = 256;
/// The slot count that follows the processors and the solver's threads.
inline constexpr int kDefaultLocalSlots = -1;

struct TSolverServerSettings
{
    /// The secure shell's client configuration; empty: the user's own ("~/.ssh/config").
    CString sshConfig;
    /// The solver starter as the servers run it: a path, or a name found on their PATH.
    CString starterProgram = "solver-starter";
    /// A folder of the cluster's shared file system; empty: the user's home folder.
    CString slurmSharedFolder;
    /// The longest wait for one answer of a server (a probe, a question, a transfer).
    int answerTimeoutMs = 30000;
    /// The slots of this computer ("local:1" .. "local:N"); 0: none; kDefaultLocalSlots: the
    /// number of processors divided by `solverThreads`.
    int localSlots = kDefaultLocalSlots;
    /// The threads one solver of a slot runs with.
    int solverThreads = 1;
    /// The starter program the slots run: a path, or a name found on PATH; empty: as
    /// `starterProgram`.
    CString localStarterProgram;
    /// The folder that holds the slots' task folders; empty: a folder of this user's own
    /// under the system's temporary folder.
    CString localTaskFolder;
};

TSolverServerSettings GetSolverServerSettings();
void SetSolverServerSettings(const TSolverServerSettings& settings);
/// The settings of the profile's "Solver Servers" section: an entry not set keeps its default.
TSolverServerSettings ReadSolverServerSettings(const CProfileStore& store);

/// The secure shell's configuration in use: the setting, else the user's own.
CString GetSshConfigPath(const TSolverServerSettings& settings);

/// The number of this computer's slots: the setting (0: none), else the processors divided by
/// the solver's threads (at least 1).
int GetLocalSlotCount(const TSolverServerSettings& settings);

/// Failure codes of the remote back ends (0 is success).
enum ESolverServerError
{
    kServerErrorUnknownKind = 0x5001, ///< the name is not "ssh:HOST", "slurm:NODE" or "local:N"
    kServerErrorNoAnswer,             ///< the server could not be reached
    kServerErrorNoStarter,            ///< the server has no solver starter
    kServerErrorBusy,                 ///< another run holds the server
    kServerErrorTransfer,             ///< a file could not be copied
    kServerErrorStart,                ///< the solver could not be started
    kServerErrorFinish,               ///< the end of the run could not be tidied up
};

/// The text of a failure code; `detail` (the outside program's own words) follows when given.
std::string SolverServerErrorText(int code, const std::string& detail = {});
