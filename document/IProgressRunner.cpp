// The headless progress runner: the work runs at once and nothing is shown.
#include "document/IProgressRunner.h"

namespace
{
class CSilentProgress : public IProgressReporter
{
public:
    void ReportProgress(const CString&, int) override {}
    // A worker that polls this between steps is never cut short and runs to its own end.
    bool IsStopRequested() const override { return false; }
};

class CImmediateRunner : public IProgressRunner
{
public:
    void Run(const CString&,
             const std::function<void(IProgressReporter& progress)>& worker) override
    {
        // The reporter lives on this stack frame, so the worker must not keep the reference after
        // it returns. An exception from the worker reaches the caller of Run directly.
        CSilentProgress silent;
        worker(silent);
    }
};
} // namespace

template <> IProgressRunner& TRegistry<IProgressRunner>::Headless()
{
    static CImmediateRunner immediate;
    return immediate;
}

void RunWithProgress(const CString& title,
                     const std::function<void(IProgressReporter& progress)>& worker)
{
    TRegistry<IProgressRunner>::Get().Run(title, worker);
}
