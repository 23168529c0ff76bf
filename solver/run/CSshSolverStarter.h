// CSshSolverStarter: a solver server reached through the user's secure shell ("ssh:HOST").
// The OpenSSH clients run in batch mode with the user's keys and agent, so no password is ever
// asked for. The task folder is "SorvikTask/HOST" under the remote home; files go up and come
// back by sftp. A start keeps its connection open until the run ends: the starter on the server
// prints the end code, and a connection that drops is the end too (code 0).
#pragma once

#include "solver/run/CSolverStarterBase.h"

#include "platform/CProcess.h"
#include "platform/CThread.h"

#include <memory>
#include <string>
#include <vector>

class CSshSolverStarter : public CSolverStarterBase
{
public:
    /// Connects to `host` (a Host of the secure shell's configuration), makes the task folder
    /// and asks the starter there for its computer's name. 0 with `starter` set, else a
    /// failure code with `reason` telling why.
    static int Create(const CString& host, std::unique_ptr<ISolverStarter>& starter,
                      std::string& reason);
    /// A run still going on is left to the server; its end is no longer told.
    ~CSshSolverStarter() override;

    int Start(const CString& solverName, const CString& runList, const CString& output,
              int flags, ISolverEvents* sink) override;
    int IsBusy() override;
    int Finish() override;
    int GetServerName(CString& name) override;
    CString GetTaskFolder() const override;
    int PutFiles(const std::vector<CString>& localPaths) override;
    int WriteTaskFile(const CString& name, const std::string& bytes) override;
    int GetFiles(const std::vector<CString>& names, const CString& localFolder) override;
    int RemoveTaskFiles(const std::vector<CString>& names) override;

private:
    explicit CSshSolverStarter(const CString& host);

    /// The ssh arguments that run `command` on the host.
    std::vector<CString> SshArguments(const std::string& command, bool keepInput = false) const;
    /// Runs an sftp batch on the host; 0 or kServerErrorTransfer.
    int Sftp(const std::string& batch);
    /// The start's connection: waits for its end and tells the sink.
    void Watch(CThread& thread);

    CString m_host;
    std::string m_folder;   // absolute, as the server sees it
    std::string m_computer; // the server's own name
    std::string m_starterLine;

    std::string m_startLog; // the start's console, read while it runs
    CProcess m_start;
    ISolverEvents* m_sink = nullptr;
    CThread m_watch;
};
