// The preparation of a solver run: texture libraries offered for saving, the restart file,
// emissivities, grids and elements, the model check, and the disk and memory estimates.
#include "solver/run/CRunPreparation.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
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

#include "foundation/FileUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/WinTypes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// This id and those below go to LoadResStringOr together with the text beside them. Where the
// result is used as a format string, a replacement must take the same arguments in the same order:
// here a string and two ints.
constexpr unsigned int kDiskLineId = 572;
constexpr const char* kDiskLine = "\nDisk '%s' :\tRequired (estimate): %d Mb\tAvailable: %d Mb";
constexpr unsigned int kDiskQuestionId = 581;
// The %s takes the disk lines joined together. Each of them begins with its own line break, so no
// separator is needed in front of it.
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
constexpr const char* kConflictsNotChecked = "Model check before the run: conflicts not checked.";
constexpr unsigned int kInputSetNotWrittenId = 2602;
constexpr const char* kInputSetNotWritten = "The solver input files were not written: %s";

/// The run-check texts by code.
struct TRunCheckText
{
    int code;
    unsigned int id;
    const char* text;
};
// GetRunFailureText finds nothing for a code without a row here, so a new ERunCheck value that
// should be explained to the user needs one.
constexpr TRunCheckText kRunCheckTexts[] = {
    {kRunCheckWarnings, 963, "Project has warnings."},
    {kRunCheckDiskSpace, 964, "Insufficient amount of disk space."},
    {kRunCheckMemory, 965, "Insufficient amount of RAM."},
    {kRunCheckConflicts, 966, "Project has conflicts between components."},
    {kRunCheckRadiationModel, 989, "Change radiation model to Advanced."},
};

/// printf's %d takes an int: larger sizes are shown as the largest int.
int ClampRunSizeToInt(long long value)
{
    // For example 3,000,000,000 comes back as 2,147,483,647, while 5,000 passes unchanged.
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

IDocumentHost& RunHost()
{
    return TRegistry<IDocumentHost>::Get();
}

// Null both when the document has no grids part and when the part is of another type, so the
// result has to be tested before use.
IGridsPart* GridsOf(const CSorvikDoc& doc)
{
    return dynamic_cast<IGridsPart*>(doc.GetGridsPart());
}

/// The library of a texture: the first element of its full name.
void AddTextureLibrary(const ITexture* texture, std::vector<CString>& names)
{
    if (!texture)
        return;
    CString fullName;
    texture->GetFullName(fullName);
    // "Stone/Granite" gives the library "Stone", and a name without a slash counts as a library
    // itself. A name that begins with a slash gives an empty library, which is dropped below.
    const int slash = fullName.Find('/');
    const CString library = slash < 0 ? fullName : fullName.Left(slash);
    // The linear search drops duplicates and still keeps the order of first use, which a sorted
    // set would lose.
    if (!library.IsEmpty() && std::find(names.begin(), names.end(), library) == names.end())
        names.push_back(library);
}

/// The texture libraries the components' looks below the node use, first use first: every
/// textured face of a per-face look, or the texture of a uniform textured look.
void CollectTextureLibraries(const CNodeObj* node, std::vector<CString>& names)
{
    // A null node adds nothing, so neither the recursion nor the first caller has to test for one.
    if (!node)
        return;
    // A group only passes the search on to its children; no look of its own is examined.
    if (const auto* group = dynamic_cast<const CGroupObj*>(node))
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectTextureLibraries(group->GetChild(i), names);
        return;
    }
    // A node that is neither a group nor a component ends up with a null look and adds nothing.
    const auto* component = dynamic_cast<const CCompObj*>(node);
    const CVisualProps* look = component ? component->GetVisualProps() : nullptr;
    if (!look)
        return;
    if (const CVisualPropsFaced* faced = look->AsPerFace())
    {
        // Three axes with two sides each make the six faces. A face that is not textured is
        // skipped before its texture is asked for.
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

int CRunPreparation::RunSolver(CSorvikDoc& doc, int restart, const char* restartFile)
{
    // This comes before the run state and the restart settings are touched, so a cancel here
    // leaves the previous run-check code and restart flag as they were.
    if (!SaveModifiedTextureLibraries(doc))
        return 0;
    // Clears the code of an earlier attempt. Some of the returns below set no code, such as a
    // missing restart file, and the old one would then be read as their reason.
    doc.GetRunState().SetRunCheckResult(kRunCheckNone);
    CSolverSettings* const settings = doc.GetSolverSettings();
    // The flag is set again only once a restart file is settled, so a missing or unchosen file
    // does not leave the project marked for a restart.
    if (settings)
        settings->bRestartRun = 0;
    if (restart)
    {
        CString path;
        if (restartFile)
        {
            // A given file that does not exist stops the run without a message or a run-check
            // code; the user is not asked to pick another one.
            if (!FileExists(restartFile))
                return 0;
            path = restartFile;
        }
        else if (!RunHost().ChooseRestartFile(doc, path))
            return 0;
        if (settings)
        {
            settings->bRestartRun = 1;
            settings->SetRestartFile(path.GetString());
        }
    }
    const int silent = RunHost().IsSilentRun() ? 1 : 0;
    doc.UpdateEmissivities();
    if (IGridsPart* grids = GridsOf(doc))
        grids->UpdateGrids();
    // The order matters: the resource check prepares the solver elements, and the short circuit
    // spares that work for a model that has already failed its own check.
    if (!CheckModelBeforeRun(doc, silent) || !CheckResourcesBeforeRun(doc, silent))
        return 0;
    return RunHost().StartSolver(doc);
}

// Goes through the same two checks as RunSolver, but without the texture library question and the
// choice of a restart file.
int CRunPreparation::WriteSolverInputFiles(CSorvikDoc& doc, const char* baseName)
{
    IDocumentHost& host = RunHost();
    const int silent = host.IsSilentRun() ? 1 : 0;
    doc.UpdateEmissivities();
    IGridsPart* const grids = GridsOf(doc);
    if (grids)
        grids->UpdateGrids();
    if (!CheckModelBeforeRun(doc, silent) || !CheckResourcesBeforeRun(doc, silent))
        return 0;
    if (!baseName)
        return host.StartSolver(doc);

    const std::string base = baseName;
    TSolverInputPaths paths;
    // The base holds the folder and the name without an extension: "runs/a" gives "runs/a.tsk",
    // "runs/a.elm" and so on.
    paths.task = base + ".tsk";
    paths.elements = base + ".elm";
    paths.grid = base + ".grd";
    paths.model = base + ".zuv";
    paths.stub = base + ".cvs";
    paths.block = base + ".cvd";
    TSolverInputResult result;
    // A reference into the result, so that the writer's reason and the one set here for missing
    // grids reach the same failure text.
    std::string& message = result.message;
    // The comma expression stores the message and yields false, which sends a document without
    // grids down the same path as a failed write.
    const bool written = grids
                             ? grids->WriteSolverInput(paths, host.GetSolverInputOptions(), result)
                             : (message = "this program has no solver grids", false);
    if (written)
    {
        // Reached only after a complete write, so a failed one changes neither the start time nor
        // the probe indices.
        KeepSolverInputResult(doc, result);
        return 1;
    }
    // The writer names the file or program that failed; the user and the log hear of it.
    const CString text =
        FormatString(LoadResStringOr(kInputSetNotWrittenId, kInputSetNotWritten), message.c_str());
    TRegistry<IProgramLog>::Get().AppendSessionLog(text);
    // Through the application, which shows nothing in command-file mode.
    (void)host.ShowMessageBox(text, MB_OK | MB_ICONERROR);
    return 0;
}

void CRunPreparation::KeepSolverInputResult(CSorvikDoc& doc, const TSolverInputResult& result)
{
    if (doc.GetRunState().GetSolverStartTime().IsEmpty())
        doc.GetRunState().SetSolverStartTime(result.startTime.c_str());
    // The position in the list is the index itself. Entries that are null or not probes are
    // skipped but still use up their number: for probe, null, probe the indices are 0 and 2.
    for (std::size_t i = 0; i < result.probes.size(); ++i)
    {
        CCompObj* component = result.probes[i] ? result.probes[i]->AsCompObj() : nullptr;
        if (auto* probe = component ? dynamic_cast<CProps_MPO*>(component->GetProps()) : nullptr)
            probe->SetProbeIndex(static_cast<int>(i));
    }
}

// ---- Checks before a run ----------------------------------------------------------------------

int CRunPreparation::CheckModelBeforeRun(CSorvikDoc& doc, int silent)
{
    IPreprocModelData* data = doc.GetPreprocModelData();
    const auto* errors = dynamic_cast<const IModelErrorsPart*>(doc.GetModelErrors());
    // Without the model data there is nothing to test, so the run is let through and only the
    // session log tells of it.
    if (!data)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            LoadResStringOr(kConflictsNotCheckedId, kConflictsNotChecked));
        return 1;
    }
    // The power balance compares the model with up-to-date solver elements only.
    if (IGridsPart* grids = GridsOf(doc))
        (void)grids->UpdateSolverElements(true);
    // The && keeps an interactive run from making this test. In a silent run a failed test ends
    // the check with its own code before conflicts are counted.
    if (silent && !data->TestZonalGridRadiation(true))
    {
        doc.GetRunState().SetRunCheckResult(kRunCheckRadiationModel);
        return 0;
    }
    data->CheckZonalGridRadiation();
    // Conflicts stop the run in both modes, unlike warnings, which an interactive user may pass
    // over.
    if (data->CountConflicts() > 0)
    {
        doc.GetRunState().SetRunCheckResult(kRunCheckConflicts);
        if (!silent)
        {
            doc.ShowMessage(LoadResStringOr(kRunConflictsTextId, kRunConflictsText));
            TRegistry<IModelCheckWindow>::Get().Open(doc);
        }
        return 0;
    }
    // The errors pointer is null when the document's part is missing or of another type; warnings
    // are then not looked at.
    if (errors && errors->CountRunWarnings() > 0)
    {
        // Warnings stop a silent run outright. A model with both kinds of trouble reports its
        // conflicts, because that test has already returned.
        if (silent)
        {
            doc.GetRunState().SetRunCheckResult(kRunCheckWarnings);
            return 0;
        }
        // No is the default: a start that nobody can answer goes on with the run.
        const int answer = AfxMessageBox(LoadResStringOr(kWarningsQuestionId, kWarningsQuestion),
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // Yes gives up this start so that the user can look at the warnings; the run has to be
        // started again afterwards.
        if (answer == IDYES)
        {
            TRegistry<IModelCheckWindow>::Get().Open(doc);
            return 0;
        }
    }
    return 1;
}

int CRunPreparation::CheckResourcesBeforeRun(CSorvikDoc& doc, int silent)
{
    // Without a grids part the estimate keeps its default values, and the disk and memory checks
    // still run on them.
    TSolverElementsEstimate estimate;
    if (IGridsPart* grids = GridsOf(doc))
    {
        // This method is public and can be called without RunSolver, so it does not rely on the
        // caller having updated the grids.
        grids->UpdateGrids();
        estimate =
            grids->PrepareElementsForRun(MakeSolverElementsRequest(doc.GetGlobalSettingsObject()));
        // The user cancelled the element generation: no message.
        if (estimate.cancelled)
            return 0;
    }
    return CheckRunResources(doc, estimate, silent);
}

int CRunPreparation::CheckRunResources(CSorvikDoc& doc, const TSolverElementsEstimate& estimate,
                                       int silent)
{
    IDocumentHost& host = RunHost();
    const CSolverSettings* const settings = doc.GetSolverSettings();
    // Disk: the result files the settings ask for, per file system.
    DiskUsageByDrive usage;
    // Without settings no result file is added to the disk estimate, and the memory factor further
    // down falls back to 1.0.
    if (settings)
        AddResultFileEstimates(*settings, estimate.nodes, estimate.cells, usage);
    const auto shortages = usage.FindShortages([&host](const char* path, std::uint64_t& kb)
                                               { return host.GetDiskFreeKB(path, kb); });
    if (!shortages.empty())
    {
        // Recorded before the question, so the code stays set even when the user accepts the
        // shortage and the run goes on.
        doc.GetRunState().SetRunCheckResult(kRunCheckDiskSpace);
        if (silent)
            return 0;
        CString lines;
        for (const DiskUsageByDrive::TShortage& shortage : shortages)
            lines += FormatString(LoadResStringOr(kDiskLineId, kDiskLine),
                                  shortage.root.GetString(), ClampRunSizeToInt(shortage.required),
                                  ClampRunSizeToInt(shortage.available));
        const CString question =
            FormatString(LoadResStringOr(kDiskQuestionId, kDiskQuestion), lines.GetString());
        // Any answer other than OK stops the run.
        if (host.ShowMessageBox(question, MB_OKCANCEL) != IDOK)
            return 0;
    }

    // Memory.
    const TSolverElementsRequest request = MakeSolverElementsRequest(doc.GetGlobalSettingsObject());
    // Radiation surfaces count towards the memory only when the request asks for them; otherwise 0
    // is used, whatever number the estimate carries.
    const long long surfaces = request.radiationSurfaces ? estimate.radiationSurfaces : 0;
    const double factor = settings ? GetSolverMemoryFactor(settings->AmgParams.nUseAmg[0],
                                                           settings->AmgParams.nUseAmg[1],
                                                           settings->bDoublePrecision != 0)
                                   : 1.0;
    const long long required = EstimateSolverMemoryMiB(surfaces, estimate.elementMemoryMiB, factor);
    const long long total = host.GetTotalMemoryMiB();
    // The estimate is compared with the machine's total memory, not with what is free at the
    // moment. An estimate equal to the total passes.
    if (required > total && !silent)
    {
        doc.GetRunState().SetRunCheckResult(kRunCheckMemory);
        const CString question =
            FormatString(LoadResStringOr(kMemoryQuestionId, kMemoryQuestion),
                         ClampRunSizeToInt(required), ClampRunSizeToInt(total));
        if (host.ShowMessageBox(question, MB_YESNO) != IDYES)
            return 0;
    }
    return 1;
}

// FALSE after a stopped run can mean that it ended for a reason without a code, such as a restart
// file that was not chosen.
BOOL CRunPreparation::GetRunFailureText(const CSorvikDoc& doc, CString& text)
{
    for (const TRunCheckText& entry : kRunCheckTexts)
    {
        if (entry.code == doc.GetRunState().GetRunCheckResult())
        {
            text = LoadResStringOr(entry.id, entry.text);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Services the runs use --------------------------------------------------------------------

bool CRunPreparation::SaveModifiedTextureLibraries(CSorvikDoc& doc)
{
    std::vector<CString> names;
    CollectTextureLibraries(doc.GetModelRoot(), names);
    IDocumentHost& host = RunHost();
    // The host is not asked at all when the model uses no texture library.
    const std::vector<CString> modified =
        names.empty() ? std::vector<CString>() : host.GetModifiedTextureLibraries(names);
    if (modified.empty())
        return true;
    const int answer = host.ShowMessageBox(LoadResStringOr(kTexturesQuestionId, kTexturesQuestion),
                                           MB_YESNOCANCEL);
    // No goes on with the run and leaves the libraries unsaved. Every answer other than Yes and No
    // stops it.
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    for (const CString& name : modified)
    {
        // The first library that cannot be saved stops the run; those before it in the list have
        // been saved by then.
        if (!host.SaveTextureLibrary(name))
            return false;
    }
    return true;
}

bool CRunPreparation::WriteProjectReport(CSorvikDoc& doc, const CString& path, int kind)
{
    CString target = path;
    if (target.IsEmpty())
    {
        // No path: the report settings' own file and kind.
        CProjectSettings* const project = doc.GetProjectSettings();
        const CReportFileSettings* report = project ? project->GetReportSettings() : nullptr;
        if (!report)
            return false;
        target = report->GetFullPath();
        kind = report->m_nReportKind;
    }
    // Tested after the settings were read, so that a kind taken from them passes the same test as
    // one given by the caller.
    if (kind != 0 && kind != 1)
        return false;
    return TRegistry<IProjectReportWriter>::Get().WriteProjectReport(doc, target, kind);
}
