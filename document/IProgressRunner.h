// IProgressRunner: runs long document work on a worker behind a modal progress dialog that
// the user can stop. The user interface registers its dialog; without one (command-file mode,
// tests) the work runs at once on the calling thread and nothing is shown.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <functional>

/// What the worker sees of the dialog.
class IProgressReporter
{
public:
    /// Shows the text and moves the bar to `position` (0..100).
    virtual void ReportProgress(const CString& text, int position) = 0;
    /// True once the user asked to stop.
    virtual bool IsStopRequested() const = 0;

protected:
    IProgressReporter() = default;
    IProgressReporter(const IProgressReporter&) = default;
    IProgressReporter& operator=(const IProgressReporter&) = default;
    ~IProgressReporter() = default;
};

class IProgressRunner
{
public:
    /// Runs `worker` behind a dialog with the title; returns when the worker has ended.
    virtual void Run(const CString& title,
                     const std::function<void(IProgressReporter& progress)>& worker) = 0;

protected:
    IProgressRunner() = default;
    IProgressRunner(const IProgressRunner&) = default;
    IProgressRunner& operator=(const IProgressRunner&) = default;
    ~IProgressRunner() = default;
};

/// Headless: the worker runs at once on the calling thread with a reporter that shows nothing
/// and never asks to stop.
template <> IProgressRunner& TRegistry<IProgressRunner>::Headless();

/// Runs the worker through the registered runner, or at once without one.
void RunWithProgress(const CString& title,
                     const std::function<void(IProgressReporter& progress)>& worker);
