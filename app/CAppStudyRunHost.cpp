// The application's side of a running design study.
#include "app/CAppStudyRunHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"

#include "solver/CMonitorWnd.h"
#include "solver/run/CMonitorData.h"
#include "solver/run/CSolverRunControl.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

namespace
{
// Links a running study to the application object, which is looked up at each call that needs it;
// without one, requests do nothing and queries answer false, zero or empty. Servers go round in a
// cycle: RefreshSolverServers renews the batch queue's list, AssignIdleServers takes servers from
// it, and ReleaseServer gives one back by the slot number handed out then. The question about the
// case map needs no application object.
constexpr unsigned int kEraseResultsId = 2746;
constexpr const char* kEraseResults =
    "This will erase all results of your \nprevious Study containing in the\nCase Map.\n\n"
    "Proceed with build?";
constexpr unsigned int kSettingsChangedId = 2747;
constexpr const char* kSettingsChanged =
    "Settings of your Study have changed. \nYou can use already obtained Study results or "
    "build new Case Map.\n\nYes: use current Case Map. No: build new Case Map.";
} // namespace

void CAppStudyRunHost::SetStudyRunning(bool running)
{
    if (CAppObj* app = GetAppObj())
        app->SetStudyRunning(running ? TRUE : FALSE);
}

bool CAppStudyRunHost::IsStudyRunning() const
{
    const CAppObj* app = GetAppObj();
    return app && app->IsOptimizerRunning();
}

void CAppStudyRunHost::SetStudyCaseName(const CString& name)
{
    if (CAppObj* app = GetAppObj())
        app->SetStudyCaseName(name);
}

void CAppStudyRunHost::SetMonitorCaption(const CString& caption)
{
    CAppObj* app = GetAppObj();
    auto* frame = app ? dynamic_cast<CMainFrameWnd*>(app->GetUiMainWnd()) : nullptr;
    // The monitor window may not have been made or may have lost its handle; the caption is then
    // dropped.
    if (CMonitorWnd* monitor = frame ? frame->GetMonitorWnd() : nullptr;
        monitor && monitor->GetSafeHwnd())
        monitor->SetWindowText(caption);
}

CString CAppStudyRunHost::GetRunFolder() const
{
    const CAppObj* app = GetAppObj();
    return app ? app->GetTempFolder() : CString();
}

double CAppStudyRunHost::GetLastMaxResidual() const
{
    const CAppObj* app = GetAppObj();
    CSorvikDoc* document = app ? app->GetRunDocument() : nullptr;
    const auto* monitor =
        document ? dynamic_cast<CMonitorData*>(document->GetMonitorData()) : nullptr;
    // 0.0 also stands for having no run document or no monitor data, so it does not by itself mean
    // a converged run.
    return monitor ? monitor->GetLastMaxResidual() : 0.0;
}

void CAppStudyRunHost::RefreshSolverServers()
{
    if (CAppObj* app = GetAppObj())
        app->GetBatchQueue().RefreshSolverServers();
}

int CAppStudyRunHost::AssignIdleServers(int wanted, std::vector<TStudyServer>& servers)
{
    // Cleared before the first return, so the caller never keeps servers from an earlier call.
    servers.clear();
    CAppObj* app = GetAppObj();
    if (!app)
        return 0;
    std::vector<CStudyServerRuns::TTaken> taken;
    (void)app->GetSolverRuns().GetStudyRuns().Assign(app->GetBatchQueue().GetSolverServers(),
                                                     wanted, taken);
    for (const auto& [slot, name] : taken)
        servers.push_back({slot, name});
    // Counts what was really taken, not what was wanted: if 4 are wanted and 2 are taken, the
    // answer is 2.
    return static_cast<int>(servers.size());
}

void CAppStudyRunHost::ReleaseServer(std::uint64_t slot)
{
    if (CAppObj* app = GetAppObj())
        app->GetSolverRuns().GetStudyRuns().Release(slot);
}

int CAppStudyRunHost::RequestSolverStop()
{
    CAppObj* app = GetAppObj();
    return app ? app->RequestSolverStop() : 0;
}

int CAppStudyRunHost::AskBuildCaseMap(bool useCurrentOffered)
{
    // Without a usable map there are two outcomes: Yes builds, and every other answer stops.
    if (!useCurrentOffered)
        return AfxMessageBox(LoadResStringOr(kEraseResultsId, kEraseResults),
                             MB_YESNO | MB_ICONQUESTION) == IDYES
                   ? kProceedBuild
                   : kStopBuild;
    // Yes has a different meaning here than in the question above: it keeps the current map, while
    // No builds a new one. Cancel, or a box that could not be shown, falls to the default and
    // stops, so no results are erased without an explicit answer.
    switch (AfxMessageBox(LoadResStringOr(kSettingsChangedId, kSettingsChanged),
                          MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        return kUseCurrentMap;
    case IDNO:
        return kProceedBuild;
    default:
        return kStopBuild;
    }
}
