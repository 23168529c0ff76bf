// The document commands of the solver runs.
#include "solver/run/CSolverCommands.h"

#include "solver/run/CRunPreparation.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"

#include "foundation/CommandIds.h"
#include "foundation/PathUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/WinTypes.h"

namespace
{
constexpr unsigned int kReportNotWrittenId = 548;
constexpr const char* kReportNotWritten = "Unable to write the project report file.";

const CReportFileSettings* ReportSettingsOf(CSorvikDoc& doc)
{
    CProjectSettings* const project = doc.GetProjectSettings();
    return project ? project->GetReportSettings() : nullptr;
}
} // namespace

void CSolverCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_SOLVER_START:
    case ID_SOLVER_RESTART:
        StartOrStop(doc, id);
        break;
    case 32878: // write the solver files
        WriteSolverFiles(doc);
        break;
    case 32885: // Write Report File
        WriteReportFile(doc);
        break;
    case ID_TOOLS_QUENVALE:
        StartViewer(doc);
        break;
    default:
        // The solver command the document takes without doing anything.
        break;
    }
}

void CSolverCommands::StartOrStop(CSorvikDoc& doc, UINT id)
{
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    if (host.IsSolverRunning())
    {
        // The application asks whether to stop; a second run never starts.
        host.PostCommand(ID_SOLVER_STOP);
        return;
    }
    // The running image stays even when the run does not start: the update rule puts the
    // button's own image back.
    doc.GetRunState().SetRunButtonImage(static_cast<int>(id), CDocRunState::kRunSlot);
    (void)CRunPreparation::RunSolver(doc, id == ID_SOLVER_RESTART ? 1 : 0, nullptr);
}

void CSolverCommands::WriteSolverFiles(CSorvikDoc& doc)
{
    CString chosen;
    if (!TRegistry<IDocumentHost>::Get().ChooseSolverFilesPath(doc, chosen))
        return;
    const char* path = chosen.GetString();
    const CString base(path, static_cast<int>(FindFileExtension(path) - path));
    // A report or a picture beside input files that were not written would mislead.
    if (!CRunPreparation::WriteSolverInputFiles(doc, base.GetString()))
        return;
    const CReportFileSettings* report = ReportSettingsOf(doc);
    if (report && report->m_bWriteWithSolverFiles)
        (void)CRunPreparation::WriteProjectReport(doc, base + ".rep", 0);
    (void)doc.WriteViewPicture(base + ".pcx");
}

void CSolverCommands::WriteReportFile(CSorvikDoc& doc)
{
    const CReportFileSettings* report = ReportSettingsOf(doc);
    if (!report)
        return;
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    CString path = report->GetFullPath();
    int kind = report->m_nReportKind;
    if (!host.ChooseReportFile(path, kind))
        return;
    if (!CRunPreparation::WriteProjectReport(doc, path, kind))
        host.ShowMessageBox(LoadResStringOr(kReportNotWrittenId, kReportNotWritten),
                            MB_OK | MB_ICONWARNING);
}

void CSolverCommands::StartViewer(CSorvikDoc& doc)
{
    const CString plot = doc.GetViewerPlotPath();
    if (!doc.GetSolverSettings() || plot.IsEmpty())
        return;
    (void)TRegistry<IDocumentHost>::Get().StartViewer(plot);
}
