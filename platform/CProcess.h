// CProcess: a program started by the modeller (the solver, the geometry processor, ...) with
// its own arguments, folder and environment, standard input from a file and its output into a
// file. It can be held before it runs until Resume, so that the caller can set up everything
// that refers to it first. Ended processes are always collected, so none lingers as a zombie.
#pragma once

#include "platform/CString.h"
#include "platform/WaitTimeout.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/// What to start and how.
struct TProcessStart
{
    /// The program file; a relative path is taken from the caller's current folder.
    CString program;
    /// Arguments after the program name.
    std::vector<CString> arguments;
    /// The program's current folder; empty keeps the caller's.
    CString workingFolder;
    /// Variables set in (or replaced in) a copy of the caller's environment.
    std::vector<std::pair<CString, CString>> environment;
    /// Standard input read from this file; empty inherits the caller's.
    CString inputFile;
    /// Standard output written into this file, created when missing; empty inherits.
    CString outputFile;
    /// Append to the output file instead of emptying it first.
    bool appendOutput = false;
    /// Standard error written into this file (emptied first); empty inherits.
    CString errorFile;
    /// Standard error shares the output file, in the order written (errorFile is ignored).
    bool errorToOutput = false;
    /// Hold the program before it runs until Resume.
    bool suspended = false;
};

/// The signal's name as the system writes it ("SIGSEGV", "SIGTERM"); "signal N" for a number
/// without one.
std::string ProcessSignalName(int signal);

class CProcess
{
public:
    enum class EState
    {
        NotStarted,
        Suspended, ///< held before it runs, or stopped by Suspend
        Running,
        Exited,    ///< ended by itself; GetExitCode gives its code
        Signalled, ///< ended by a signal (also by Terminate); GetTermSignal gives it
    };

    CProcess();
    /// A process still held before it runs is ended; a running one goes on by itself and is
    /// collected in the background when it ends.
    ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    /// Starts the program. False with GetError telling why when the program or a file cannot
    /// be used; an output file is not touched when the program cannot be started. A process
    /// object whose earlier process has ended can start again.
    [[nodiscard]] bool Start(const TProcessStart& start);
    /// Lets a held program run, or continues one stopped by Suspend. False when the program
    /// could not be run after all (GetError tells why; the process has then ended).
    [[nodiscard]] bool Resume();
    /// Stops the running program (all its threads) until Resume; returns once it has stopped.
    [[nodiscard]] bool Suspend();
    /// Waits until the process has ended; true when it has (or none was started).
    [[nodiscard]] bool Wait(int timeoutMs = INFINITE);
    /// True from a successful start until the process has ended.
    bool IsRunning() const;
    /// Ends the process at once (it cannot save anything); false when there is none to end.
    bool Terminate();

    EState GetState() const;
    /// The code the process ended with; -1 while it runs or when a signal ended it.
    int GetExitCode() const;
    /// The signal that ended the process; 0 otherwise.
    int GetTermSignal() const;
    /// The process id from the start on; -1 before.
    pid_t GetProcessId() const;
    const CString& GetError() const { return m_error; }

private:
    struct TChild;

    static void Reap(const std::shared_ptr<TChild>& child);
    bool Fail(const CString& error);
    /// Starts the thread that collects process `pid`; on failure ends the process.
    bool StartReaper(pid_t pid, const std::string& program);
    void Release();
    void CloseGate();

    std::shared_ptr<TChild> m_child;
    std::thread m_reaper;
    int m_gate = -1;       // our end of the socket that lets a held process go on
    int m_execStatus = -1; // read end of the pipe on which the process reports a failed start
    CString m_error;
};
