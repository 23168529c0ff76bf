// CSlurmSolverStarter: a node of the cluster's workload manager ("slurm:NODE"). The task folder
// lies on the cluster's shared file system (a setting), so files are copied there directly.
// A start submits the solver starter as a batch job on the node; the run is over when the job
// has left the queue, which is polled each second, and its end code is what the starter
// printed into the job's output file.
#pragma once

#include "solver/run/CSolverStarterBase.h"

#include "platform/CThread.h"

#include <memory>
#include <string>
#include <vector>

class CSlurmSolverStarter : public CSolverStarterBase
{
public:
    /// Asks the cluster for `node` and makes its task folder. 0 with `starter` set, else a
    /// failure code with `reason` telling why.
    static int Create(const CString& node, std::unique_ptr<ISolverStarter>& starter,
                      std::string& reason);
    /// A job still queued or running is left to the cluster; its end is no longer told.
    ~CSlurmSolverStarter() override;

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

    /// The value of `key` ("JobState") in the text of "scontrol show job"; empty when missing.
    static std::string JobField(const std::string& jobText, const std::string& key);

private:
    explicit CSlurmSolverStarter(const CString& node);

    /// Polls the queue until the job has left it and tells the sink its end.
    void Watch(CThread& thread);
    /// The end code the job left: the starter's "end" line when the job completed, else 0.
    int JobEndCode() const;

    CString m_node;
    std::string m_host; // the node's host name
    std::string m_folder;
    std::string m_job; // the job of the last start
    ISolverEvents* m_sink = nullptr;
    CThread m_watch;
};
