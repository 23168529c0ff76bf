// The roads of the application's solver runs.
#include "solver/run/CSolverRunControl.h"

#include "solver/run/CNetworkSolverRun.h"
#include "solver/run/ISolverRunHost.h"

CSolverRunControl::CSolverRunControl(ISolverRunHost& runHost, IBatchQueueHost& batchHost)
    : m_host(runHost), m_run(runHost), m_batchQueue(batchHost, runHost, m_run),
      m_studyRuns(runHost, m_run)
{
}

int CSolverRunControl::StartSolver(CSorvikDoc& document)
{
    // A study's case that was given a server runs there.
    if (m_host.IsStudyRunning())
    {
        if (const std::uint64_t slot = m_host.GetStudyCaseSlot(document); slot != 0)
            return m_studyRuns.Start(document, slot);
    }
    // A case of a network batch runs on its server: its files pass through a local folder of
    // its own on their way up, so that cases on several servers start side by side.
    BatchItem* remote = m_batchQueue.GetNetworkBatchCase();
    if (!remote)
        return m_run.StartLocal(document);
    return m_batchQueue.GetNetworkRun().Start(document, *remote, m_batchQueue.GetBatchCaseIndex());
}

bool CSolverRunControl::IsNetworkBatchRunning() const
{
    return m_host.IsBatchRunning() && m_batchQueue.IsNetworkBatch();
}

int CSolverRunControl::RequestSolverStop()
{
    if (IsNetworkBatchRunning())
        return m_batchQueue.GetNetworkRun().RequestStop();
    if (m_studyRuns.GetRunningCount() > 0)
    {
        const int remote = m_studyRuns.RequestStop();
        const int local = m_run.IsRunning() ? m_run.RequestStop() : 1;
        return remote != 0 && local != 0 ? 1 : 0;
    }
    return m_run.RequestStop();
}

void CSolverRunControl::OnSolverEnded(WPARAM wParam, LPARAM lParam)
{
    if (IsNetworkBatchRunning() && !m_host.IsStudyRunning())
    {
        m_batchQueue.OnNetworkCaseEnded(wParam, lParam);
        return;
    }
    const TSolverRunEnd end = m_run.End();
    m_lastEnd = end;
    ++m_endCount;
    if (m_host.IsStudyRunning())
    {
        m_host.OnStudyCaseEnded(end.converged, -1);
        return;
    }
    if (m_host.IsBatchRunning())
    {
        m_host.OnBatchCaseEnded(m_batchQueue.GetBatchCaseIndex(), end.converged, end.statusLine,
                                lParam);
        return;
    }
    m_run.ReportEnd(end);
}

TSolverInputOptions CSolverRunControl::GetSolverInputOptions(double minimumTemperature) const
{
    TSolverInputOptions options;
    options.fullHistory = IsNetworkBatchRunning();
    options.minimumTemperature = minimumTemperature;
    return options;
}
