// Registration of the progress dialog, and the headless run without it.
#include "document/IProgressRunner.h"

namespace
{
IProgressRunner* g_runner = nullptr;

class CSilentProgress : public IProgressReporter
{
public:
    void ReportProgress(const CString&, int) override {}
    bool IsStopRequested() const override { return false; }
};
} // namespace

IProgressRunner* SetProgressRunner(IProgressRunner* runner)
{
    IProgressRunner* const previous = g_runner;
    g_runner = runner;
    return previous;
}

IProgressRunner* GetProgressRunner()
{
    return g_runner;
}

void RunWithProgress(const CString& title,
                     const std::function<void(IProgressReporter& progress)>& worker)
{
    if (g_runner)
    {
        g_runner->Run(title, worker);
        return;
    }
    CSilentProgress silent;
    worker(silent);
}
