// IProgramLog: the application's program log and the project's support package, as the
// document reaches them: a line for the log, the log moved into the package when a project
// closes, the package of an earlier project of a new project's name deleted, and a file added
// to the package (the solver run's copies of the project). The application registers its own;
// headless, nothing is logged or packed.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class IProgramLog
{
public:
    /// Appends a line stamped with the local time to the log held in memory.
    virtual void AppendSessionLog(const CString& text) = 0;
    /// Moves the log held in memory into the current project's support package.
    virtual void StoreSessionLog() = 0;
    /// For a new project path ending in ".hcc": deletes "<path less .hcc>-support.zip".
    virtual void DeleteStaleSupportZip(const CString& newProjectPath) = 0;
    /// Adds the file to the current project's support package (numbered: an earlier entry of
    /// that name is kept and the file takes the next free number), then stores the log.
    virtual void UpdateSupportPackage(const CString& filePath, bool numbered) = 0;

protected:
    IProgramLog() = default;
    IProgramLog(const IProgramLog&) = default;
    IProgramLog& operator=(const IProgramLog&) = default;
    ~IProgramLog() = default;
};

/// Headless: lines and files go nowhere.
template <> IProgramLog& TRegistry<IProgramLog>::Headless();
