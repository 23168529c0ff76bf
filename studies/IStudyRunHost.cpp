// The headless answers of a study's application.
#include "studies/IStudyRunHost.h"

namespace
{
// Stands in for the application when a study runs without one. It remembers the running flag and
// the names, and reports no servers, folder or residual. Headless hands out one shared instance,
// so a flag set through one caller is seen by the next.
class CHeadlessStudyRunHost : public IStudyRunHost
{
public:
    void SetStudyRunning(bool running) override { m_running = running; }
    bool IsStudyRunning() const override { return m_running; }
    void SetStudyCaseName(const CString& name) override { m_caseName = name; }
    void SetMonitorCaption(const CString& caption) override { m_caption = caption; }
    CString GetRunFolder() const override { return CString(); }
    double GetLastMaxResidual() const override { return 0.0; }
    void RefreshSolverServers() override {}
    int AssignIdleServers(int /*wanted*/, std::vector<TStudyServer>& servers) override
    {
        // Empties the caller's list so that it agrees with the count of 0 returned.
        servers.clear();
        return 0;
    }
    void ReleaseServer(std::uint64_t /*slot*/) override {}
    int RequestSolverStop() override { return 0; }
    int AskBuildCaseMap(bool useCurrentOffered) override
    {
        return useCurrentOffered ? kUseCurrentMap : kStopBuild;
    }

private:
    bool m_running = false;
    CString m_caseName;
    CString m_caption;
};
} // namespace

template <> IStudyRunHost& TRegistry<IStudyRunHost>::Headless()
{
    static CHeadlessStudyRunHost host;
    return host;
}
