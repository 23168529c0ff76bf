// CSorvikDoc: the solver commands and the preparation every run passes through: texture
// libraries offered for saving, the restart file, emissivities, grids and elements, the model
// check, and the disk and memory estimates; then the run starts or the input set is written.
#include "document/CSorvikDoc.h"

#include "document/CEmissivityUpdater.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/DiskUsageByDrive.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IModelCheckWindow.h"
#include "document/IProgramLog.h"
#include "document/IProjectReportWriter.h"
#include "document/SolverRunEstimates.h"

#include "common/looks/ITexture.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/WinTypes.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned int kRestartFilterId = 565;
constexpr const char* kRestartFilter = "Restart Files (*.fld)|*.fld|All Files (*.*)|*.*|";
constexpr unsigned int kAllFilesFilterId = 549;
constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*|";
constexpr unsigned int kReportFailedId = 548;
constexpr const char* kReportFailed = "Unable to write the project report file.";
constexpr unsigned int kDiskLineId = 572;
constexpr const char* kDiskLine = "\nDisk '%s' :\tRequired (estimate): %d Mb\tAvailable: %d Mb";
constexpr unsigned int kDiskQuestionId = 581;
constexpr const char* kDiskQuestion = "Disk space may be insufficient to write result files.%s";
constexpr unsigned int kMemoryQuestionId = 582;
constexpr const char* kMemoryQuestion =
    "The available RAM may be insufficient to run this case:\n\n\tRequired RAM (estimate): %d "
    "Mb \n\tAvailable RAM: %d Mb\n\nDo you wish to continue?";
constexpr unsigned int kTexturesQuestionId = 1150;
constexpr const char* kTexturesQuestion =
    "Texture Libraries were modified.\nDo you want to save changes?";
constexpr unsigned int kRunConflictsTextId = 1019;
constexpr const char* kRunConflictsText = "This model contains conflicts.";
constexpr unsigned int kWarningsQuestionId = 1020;
constexpr const char* kWarningsQuestion =
    "The case you are trying to run contains warnings.\nDo you wish to view them?";
constexpr unsigned int kConflictsNotCheckedId = 2601;
constexpr const char* kConflictsNotChecked =
    "Model check before the run: conflicts not checked.";
constexpr unsigned int kInputNotWrittenId = 2602;
constexpr const char* kInputNotWritten = "The solver input files were not written: %s";

/// The run-check texts by code.
struct TRunCheckText
{
    int code;
    unsigned int id;
    const char* text;
};
constexpr TRunCheckText kRunCheckTexts[] = {
    {CSorvikDoc::kRunCheckWarnings, 963, "Project has warnings."},
    {CSorvikDoc::kRunCheckDiskSpace, 964, "Insufficient amount of disk space."},
    {CSorvikDoc::kRunCheckMemory, 965, "Insufficient amount of RAM."},
    {CSorvikDoc::kRunCheckConflicts, 966, "Project has conflicts between components."},
    {CSorvikDoc::kRunCheckRadiationModel, 989, "Change radiation model to Advanced."},
};

/// printf's %d takes an int: larger sizes are shown as the largest int.
int ClampToInt(long long value)
{
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

IDocumentHost& Host()
{
    return TRegistry<IDocumentHost>::Get();
}

/// The library of a texture: the first element of its full name.
void AddTextureLibrary(const ITexture* texture, std::vector<CString>& names)
{
    if (!texture)
        return;
    CString fullName;
    texture->GetFullName(fullName);
    const int slash = fullName.Find('/');
    const CString library = slash < 0 ? fullName : fullName.Left(slash);
    if (!library.IsEmpty() && std::find(names.begin(), names.end(), library) == names.end())
        names.push_back(library);
}

/// The texture libraries the components' looks below the node use, first use first: every
/// textured face of a per-face look, or the texture of a uniform textured look.
void CollectTextureLibraries(const CNodeObj* node, std::vector<CString>& names)
{
    if (!node)
        return;
    if (const auto* group = dynamic_cast<const CGroupObj*>(node))
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectTextureLibraries(group->GetChild(i), names);
        return;
    }
    const auto* component = dynamic_cast<const CCompObj*>(node);
    const CVisualProps* look = component ? component->GetVisualProps() : nullptr;
    if (!look)
        return;
    if (const CVisualPropsFaced* faced = look->AsPerFace())
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                if (faced->IsFaceTextured(axis, side))
                    AddTextureLibrary(faced->GetFaceTexture(axis, side), names);
    }
    else if (const CVisualPropsSolid* textured = look->AsTextured())
        AddTextureLibrary(textured->GetTexture(), names);
}
} // namespace

// ---- Runs -----------------------------------------------------------------------------------

int CSorvikDoc::RunSolver(int restart, const char* restartFile)
{
    if (!SaveModifiedTextureLibraries())
        return 0;
    m_nRunCheckResult = kRunCheckNone;
    if (m_pSolverSettings)
        m_pSolverSettings->bRestartRun = 0;
    if (restart)
    {
        CString path;
        if (restartFile)
        {
            if (!FileExists(restartFile))
                return 0;
            path = restartFile;
        }
        else if (!ChooseRestartFile(path))
            return 0;
        if (m_pSolverSettings)
        {
            m_pSolverSettings->bRestartRun = 1;
            m_pSolverSettings->SetRestartFile(path.GetString());
        }
    }
    const int silent = Host().IsSilentRun() ? 1 : 0;
    UpdateEmissivities();
    if (auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get()))
        grids->UpdateGrids();
    if (!CheckModelBeforeRun(silent) || !CheckResourcesBeforeRun(silent))
        return 0;
    return Host().StartSolver(*this);
}

int CSorvikDoc::WriteSolverInputFiles(const char* baseName)
{
    const int silent = Host().IsSilentRun() ? 1 : 0;
    UpdateEmissivities();
    auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get());
    if (grids)
        grids->UpdateGrids();
    if (!CheckModelBeforeRun(silent) || !CheckResourcesBeforeRun(silent))
        return 0;
    if (!baseName)
        return Host().StartSolver(*this);

    const std::string base = baseName;
    TSolverInputPaths paths;
    paths.task = base + ".tsk";
    paths.elements = base + ".elm";
    paths.grid = base + ".grd";
    paths.model = base + ".zuv";
    paths.stub = base + ".cvs";
    paths.block = base + ".cvd";
    TSolverInputResult result;
    std::string& message = result.message;
    const bool written = grids ? grids->WriteSolverInput(paths, Host().GetSolverInputOptions(), result)
                               : (message = "this program has no solver grids", false);
    if (written)
    {
        KeepSolverInputResult(result);
        return 1;
    }
    // The writer names the file or program that failed; the user and the log hear of it.
    const CString text = FormatString(LoadResStringOr(kInputNotWrittenId, kInputNotWritten),
                                      message.c_str());
    TRegistry<IProgramLog>::Get().AppendSessionLog(text);
    // Through the application, which shows nothing in command-file mode.
    (void)Host().ShowMessageBox(text, MB_OK | MB_ICONERROR);
    return 0;
}

void CSorvikDoc::KeepSolverInputResult(const TSolverInputResult& result)
{
    if (m_strSolverStartTime.IsEmpty())
        m_strSolverStartTime = result.startTime.c_str();
    for (std::size_t i = 0; i < result.probes.size(); ++i)
    {
        CCompObj* component = result.probes[i] ? result.probes[i]->AsCompObj() : nullptr;
        if (auto* probe = component ? dynamic_cast<CProps_MPO*>(component->GetProps()) : nullptr)
            probe->SetProbeIndex(static_cast<int>(i));
    }
}

// ---- Checks before a run ----------------------------------------------------------------------

int CSorvikDoc::CheckModelBeforeRun(int silent)
{
    IPreprocModelData* data = GetPreprocModelData();
    const IModelErrorsPart* errors = dynamic_cast<IModelErrorsPart*>(m_pModelErrors.get());
    if (!data)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            LoadResStringOr(kConflictsNotCheckedId, kConflictsNotChecked));
        return 1;
    }
    // The power balance compares the model with up-to-date solver elements only.
    if (auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get()))
        (void)grids->UpdateSolverElements(true);
    if (silent && !data->TestZonalGridRadiation(true))
    {
        m_nRunCheckResult = kRunCheckRadiationModel;
        return 0;
    }
    data->CheckZonalGridRadiation();
    if (data->CountConflicts() > 0)
    {
        m_nRunCheckResult = kRunCheckConflicts;
        if (!silent)
        {
            ShowResMessage(kRunConflictsTextId, kRunConflictsText);
            TRegistry<IModelCheckWindow>::Get().Open(*this);
        }
        return 0;
    }
    if (errors && errors->CountRunWarnings() > 0)
    {
        if (silent)
        {
            m_nRunCheckResult = kRunCheckWarnings;
            return 0;
        }
        // No is the default: a start that nobody can answer goes on with the run.
        const int answer = AfxMessageBox(LoadResStringOr(kWarningsQuestionId, kWarningsQuestion),
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDYES)
        {
            TRegistry<IModelCheckWindow>::Get().Open(*this);
            return 0;
        }
    }
    return 1;
}

int CSorvikDoc::CheckConflicts(int silent)
{
    IPreprocModelData* data = GetPreprocModelData();
    if (!data)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            LoadResStringOr(kConflictsNotCheckedId, kConflictsNotChecked));
        return 0;
    }
    data->RunModelCheck();
    if (data->CountConflicts() <= 0)
        return 0;
    if (!silent)
    {
        ShowResMessage(kRunConflictsTextId, kRunConflictsText);
        m_pWindows->OpenModelCheck();
    }
    return 1;
}

int CSorvikDoc::CheckResourcesBeforeRun(int silent)
{
    TSolverElementsEstimate estimate;
    if (auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get()))
    {
        grids->UpdateGrids();
        estimate = grids->PrepareElementsForRun(MakeSolverElementsRequest(m_pGlobalSettings.get()));
        // The user cancelled the element generation: no message.
        if (estimate.cancelled)
            return 0;
    }
    return CheckRunResources(estimate, silent);
}

int CSorvikDoc::CheckRunResources(const TSolverElementsEstimate& estimate, int silent)
{
    // Disk: the result files the settings ask for, per file system.
    DiskUsageByDrive usage;
    if (m_pSolverSettings)
        AddResultFileEstimates(*m_pSolverSettings, estimate.nodes, estimate.cells, usage);
    const auto shortages = usage.FindShortages(
        [this](const char* path, std::uint64_t& kb) { return GetDiskFreeKB(path, kb); });
    if (!shortages.empty())
    {
        m_nRunCheckResult = kRunCheckDiskSpace;
        if (silent)
            return 0;
        CString lines;
        for (const DiskUsageByDrive::TShortage& shortage : shortages)
            lines += FormatString(LoadResStringOr(kDiskLineId, kDiskLine),
                                  shortage.root.GetString(), ClampToInt(shortage.required),
                                  ClampToInt(shortage.available));
        const CString question =
            FormatString(LoadResStringOr(kDiskQuestionId, kDiskQuestion), lines.GetString());
        if (Host().ShowMessageBox(question, MB_OKCANCEL) != IDOK)
            return 0;
    }

    // Memory.
    const TSolverElementsRequest request = MakeSolverElementsRequest(m_pGlobalSettings.get());
    const long long surfaces = request.radiationSurfaces ? estimate.radiationSurfaces : 0;
    const double factor =
        m_pSolverSettings ? GetSolverMemoryFactor(m_pSolverSettings->AmgParams.nUseAmg[0],
                                                  m_pSolverSettings->AmgParams.nUseAmg[1],
                                                  m_pSolverSettings->bDoublePrecision != 0)
                          : 1.0;
    const long long required = EstimateSolverMemoryMiB(surfaces, estimate.elementMemoryMiB, factor);
    const long long total = GetTotalMemoryMiB();
    if (required > total && !silent)
    {
        m_nRunCheckResult = kRunCheckMemory;
        const CString question = FormatString(LoadResStringOr(kMemoryQuestionId, kMemoryQuestion),
                                              ClampToInt(required), ClampToInt(total));
        if (Host().ShowMessageBox(question, MB_YESNO) != IDYES)
            return 0;
    }
    return 1;
}

bool CSorvikDoc::GetDiskFreeKB(const char* path, std::uint64_t& kb) const
{
    return GetFreeDiskSpaceKB(path, kb);
}

long long CSorvikDoc::GetTotalMemoryMiB() const
{
    struct sysinfo info{};
    if (::sysinfo(&info) != 0)
        return 0;
    return static_cast<long long>(static_cast<unsigned long long>(info.totalram) *
                                  info.mem_unit / 1048576u);
}

BOOL CSorvikDoc::GetRunFailureText(CString& text) const
{
    for (const TRunCheckText& entry : kRunCheckTexts)
    {
        if (entry.code == m_nRunCheckResult)
        {
            text = LoadResStringOr(entry.id, entry.text);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Services the runs use --------------------------------------------------------------------

bool CSorvikDoc::UpdateEmissivities()
{
    CPackageObj* const model = GetPackageRoot();
    if (!model || !m_pGlobalSettings)
        return false;
    // The preprocessed data knows the extent of the components themselves; without it the
    // enclosure's size stands in.
    const IPreprocModelData* data = GetPreprocModelData();
    const double modelSize = data ? data->GetModelScale() : GetModelScale();
    CEmissivityUpdater updater(m_pGlobalSettings->fMinRadsrfRelSize * modelSize);
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    BeginUndoableEdit();
    TraverseNodeTree(setup, model);
    if (!updater.HasChanged())
    {
        EndUndoableEdit(0);
        return false;
    }
    SetModifiedFlag(TRUE);
    EndUndoableEdit(1);
    NotifyUpdate(nullptr, kHintAppearance, nullptr);
    return true;
}

bool CSorvikDoc::SaveModifiedTextureLibraries()
{
    std::vector<CString> names;
    CollectTextureLibraries(GetModelRoot(), names);
    IDocumentHost& host = Host();
    const std::vector<CString> modified = names.empty()
                                              ? std::vector<CString>()
                                              : host.GetModifiedTextureLibraries(names);
    if (modified.empty())
        return true;
    const int answer = host.ShowMessageBox(LoadResStringOr(kTexturesQuestionId, kTexturesQuestion),
                                           MB_YESNOCANCEL);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    for (const CString& name : modified)
    {
        if (!host.SaveTextureLibrary(name))
            return false;
    }
    return true;
}

bool CSorvikDoc::WriteProjectReport(const CString& path, int kind)
{
    CString target = path;
    if (target.IsEmpty())
    {
        // No path: the report settings' own file and kind.
        const CReportFileSettings* report =
            m_pProjectSettings ? m_pProjectSettings->GetReportSettings() : nullptr;
        if (!report)
            return false;
        target = report->GetFullPath();
        kind = report->m_nReportKind;
    }
    if (kind != 0 && kind != 1)
        return false;
    return TRegistry<IProjectReportWriter>::Get().WriteProjectReport(*this, target, kind);
}

// ---- The running image on the toolbar -------------------------------------------------------

void CSorvikDoc::SetRunButtonImage(int commandId, int slot)
{
    const std::size_t s = Slot(slot);
    if (m_nSwapCmd[s] == commandId)
        return;
    IDocumentHost& host = Host();
    if (!host.HasMainToolBar())
        return;
    m_nSwapCmd[s] = commandId;
    int image = -1;
    if (!host.GetMainToolBarImage(static_cast<UINT>(commandId), image))
        return;
    m_nSwapSavedImage[s] = image;
    host.SetMainToolBarImage(static_cast<UINT>(commandId), m_nSwapImage[s]);
}

void CSorvikDoc::RestoreRunButtonImage(int slot)
{
    const std::size_t s = Slot(slot);
    if (m_nSwapSavedImage[s] == -1)
        return;
    IDocumentHost& host = Host();
    int image = -1;
    if (!host.GetMainToolBarImage(static_cast<UINT>(m_nSwapCmd[s]), image))
        return;
    host.SetMainToolBarImage(static_cast<UINT>(m_nSwapCmd[s]), m_nSwapSavedImage[s]);
    m_nSwapCmd[s] = -1;
    m_nSwapSavedImage[s] = -1;
}

bool CSorvikDoc::IsSolverRunCommandEnabled(UINT id) const
{
    const IDocumentHost& host = Host();
    if (!host.HasSolverPrograms() || host.IsOptCenterOpen())
        return false;
    // The command whose button started the run stops it; a run started otherwise (a batch, a
    // study, the command file) may be stopped by either.
    return !host.IsSolverRunning() || m_nSwapCmd[0] == -1 || m_nSwapCmd[0] == static_cast<int>(id);
}

void CSorvikDoc::RestoreIdleRunButton()
{
    if (!Host().IsSolverRunning())
        RestoreRunButtonImage(kRunSlot);
}

// ---- Handlers ---------------------------------------------------------------------------------

void CSorvikDoc::OnSolverStartStop(UINT id)
{
    IDocumentHost& host = Host();
    if (host.IsSolverRunning())
    {
        // The application asks whether to stop; a second run never starts.
        host.PostCommand(ID_SOLVER_STOP);
        return;
    }
    // The running image stays even when the run does not start: the update rule puts the
    // button's own image back.
    SetRunButtonImage(static_cast<int>(id), kRunSlot);
    (void)RunSolver(id == ID_SOLVER_RESTART ? 1 : 0, nullptr);
}

void CSorvikDoc::OnWriteSolverFiles(UINT /*id*/)
{
    CString chosen;
    if (!ChooseSolverFilesPath(chosen))
        return;
    const char* path = chosen.GetString();
    const CString base(path, static_cast<int>(FindFileExtension(path) - path));
    // A report or a picture beside input files that were not written would mislead.
    if (!WriteSolverInputFiles(base.GetString()))
        return;
    const CReportFileSettings* report =
        m_pProjectSettings ? m_pProjectSettings->GetReportSettings() : nullptr;
    if (report && report->m_bWriteWithSolverFiles)
        (void)WriteProjectReport(base + ".rep", 0);
    (void)WriteViewPicture(base + ".pcx");
}

void CSorvikDoc::OnWriteReportFile(UINT /*id*/)
{
    const CReportFileSettings* report =
        m_pProjectSettings ? m_pProjectSettings->GetReportSettings() : nullptr;
    if (!report)
        return;
    IDocumentHost& host = Host();
    CString path = report->GetFullPath();
    int kind = report->m_nReportKind;
    if (!host.ChooseReportFile(path, kind))
        return;
    if (!WriteProjectReport(path, kind))
        host.ShowMessageBox(LoadResStringOr(kReportFailedId, kReportFailed),
                            MB_OK | MB_ICONWARNING);
}

void CSorvikDoc::OnSolverNoAction(UINT /*id*/) {}

bool CSorvikDoc::CanStartViewer() const
{
    if (!m_pSolverSettings || !Host().HasViewerProgram())
        return false;
    const CString plot = GetViewerPlotPath();
    return !plot.IsEmpty() && IsRegularFile(plot.GetString());
}

CString CSorvikDoc::GetViewerPlotPath() const
{
    // An untitled project has no folder of its own: its run wrote the results into the
    // program's run folder, where only the run knows them.
    if (IsUntitled())
        return Host().GetRunPlotPath(*this);
    CString plot;
    if (m_pSolverSettings)
        m_pSolverSettings->GetPlotFilePath(plot);
    return plot;
}

void CSorvikDoc::OnStartViewer(UINT /*id*/)
{
    const CString plot = GetViewerPlotPath();
    if (!m_pSolverSettings || plot.IsEmpty())
        return;
    (void)Host().StartViewer(plot);
}

bool CSorvikDoc::ChooseRestartFile(CString& path)
{
    CString initial;
    if (m_pSolverSettings)
        m_pSolverSettings->GetRestartFilePath(initial);
    CFileDialog dialog(TRUE, "fld", initial.GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       LoadResStringOr(kRestartFilterId, kRestartFilter).GetString(),
                       GetDialogParent());
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

bool CSorvikDoc::ChooseSolverFilesPath(CString& path)
{
    CFileDialog dialog(FALSE, nullptr, m_strPathName.GetString(), OFN_HIDEREADONLY,
                       LoadResStringOr(kAllFilesFilterId, kAllFilesFilter).GetString(),
                       GetDialogParent());
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
