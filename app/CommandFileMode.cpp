// The command-file mode. Without a main window and without questions, it builds a
// small fixed model in a new project, imports the body of "cube.stl" when there is one, and
// writes the solver input set, the report, the picture, the project and its JSON form into
// the current folder, runs the solver on the project and waits for its end, then writes its
// log: an unattended check that the model, exchange, solver and output paths work. The command
// file is named in the log; its contents are not read.
#include "app/CommandFileMode.h"

#include "app/CAppObj.h"
#include "app/CAppSolverRunHost.h"

#include "solver/run/CRunPreparation.h"

#include "document/CProjectSettings.h"
#include "document/CReportFileSettings.h"
#include "document/CSorvikDoc.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/ImportToModel.h"
#include "exchange/model/StlReader.h"

#include "common/looks/IColorLookupTable.h"

#include "model/CObjBase.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CFileReplacement.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include "solver/run/CSolverRun.h"
#include "solver/run/CSolverRunControl.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr const char* kLogFile = "Sorvik.log";
/// The solver input set's base name: a.tsk, a.grd, ... and the report a.rep.
constexpr const char* kSolverBase = "./a";
constexpr const char* kProjectFile = "tmp.hcc";
constexpr const char* kJsonFile = "tmp.json";
constexpr const char* kStlFile = "cube.stl";
/// The colour of a body read for import: entry 15 of the colour table.
constexpr int kImportedBodyColor = 15;

/// The sample component: a conducting solid block with a heat source, inside the model.
void AddSampleComponent(CSorvikDoc& document)
{
    CPackageObj* package = document.GetPackageRoot();
    CInteriorObj* interior = package ? package->GetInterior() : nullptr;
    ObjRefHolder<CCompObj> component = CreateComponent(0, 1);
    if (!interior || !component.Get())
        return;
    component->SetName("Comp1");
    component->SetSize(TPoint3D{0.2, 0.2, 0.2});
    component->GetTransform().SetTranslation(TPoint3D{0.4, 0.4, 0.4});
    if (auto* block = dynamic_cast<CProps_SBL*>(component->GetProps()))
    {
        block->SetConductivity(100.0, 100.0, 100.0);
        (void)block->SetParamValue(7, 1.0);
    }
    interior->AddChild(component.Get());
}

/// Runs the solver on the saved project as the Start command would, and waits for the end of
/// the run, which is handled as a window would handle it (its message goes to standard
/// error, as every message of this mode). Returns the run's ECommandFileStatus.
int RunSolver(CAppObj& app, CSorvikDoc& document)
{
    // The texts the solver's status line is told by.
    app.GetSolverRunHost().LoadStatusTexts();
    CSolverRunControl& runs = app.GetSolverRuns();
    const int endsBefore = runs.GetEndCount();
    // As Start does: a model with conflicts does not run; the check has said why.
    if (!CRunPreparation::CheckModelBeforeRun(document, 0))
    {
        std::fprintf(stderr, "sorvik: the model check stopped the solver run\n");
        return kCommandFileRunFailed;
    }
    if (!runs.StartSolver(document))
    {
        std::fprintf(stderr, "sorvik: the solver run did not start (%s tells why)\n", kLogFile);
        return kCommandFileRunFailed;
    }
    // The end comes from the run's watcher as a queued call: the headless host runs it here.
    auto* host = dynamic_cast<CHeadlessHost*>(&TRegistry<IWindowHost>::Get());
    constexpr int kPollMs = 200;
    // Once the solver has ended, its end is queued at once; this is ample for it.
    constexpr int kEndWaitMs = 10000;
    int waitedAfterEnd = 0;
    while (runs.GetEndCount() == endsBefore && waitedAfterEnd < kEndWaitMs)
    {
        const bool running = runs.IsSolverRunning();
        if (host)
        {
            (void)host->WaitForPending(kPollMs);
            host->RunPending();
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (!running)
            waitedAfterEnd += kPollMs;
    }
    if (runs.GetEndCount() == endsBefore)
    {
        std::fprintf(stderr, "sorvik: the end of the solver run was not seen\n");
        return kCommandFileRunFailed;
    }
    const TSolverRunEnd& end = runs.GetLastEnd();
    if (end.signal != 0)
    {
        std::fprintf(stderr, "sorvik: %s\n", DescribeSolverSignal(end.signal).GetString());
        return kCommandFileRunFailed;
    }
    if (end.converged)
        return kCommandFileConverged;
    // A status line of the solver's own is a run that ended without converging; any other
    // last line is the one the solver names its fault with (the file and the line).
    const CAppSolverRunHost& texts = app.GetSolverRunHost();
    for (int status = CSolverRun::kConvergedText; status <= CSolverRun::kMaxIterationsText;
         ++status)
        if (end.statusLine == texts.GetStatusText(status))
            return kCommandFileNotConverged;
    std::fprintf(stderr, "sorvik: the solver ended without a status: %s\n",
                 end.statusLine.IsEmpty() ? "its output could not be read"
                                          : end.statusLine.GetString());
    return kCommandFileRunFailed;
}

/// The body of "cube.stl", when it reads, as one component of the model's interior: a box or
/// cylinder where the recognisers see one, else a solid block of the body's bounds. Its
/// lengths are taken in the selected length unit. A missing file is skipped; false when the
/// file is there but does not read (it is left out of the model, and the caller says so).
bool ImportCube(CSorvikDoc& document, const CUnitsTable& units)
{
    std::error_code error;
    if (!std::filesystem::exists(kStlFile, error))
        return true;
    CPackageObj* package = document.GetPackageRoot();
    CInteriorObj* interior = package ? package->GetInterior() : nullptr;
    if (!interior)
        return true;
    CStlImportData data;
    if (!ReadStlFile(data, kStlFile))
        return false;
    CStlObject body(TRegistry<const IColorLookupTable>::Get().GetColor(kImportedBodyColor));
    body.SetFromData(data);
    body.DetectCylinder();
    body.DetectBox();
    if (!IsStlImportTypeOffered(body.m_importType))
        body.m_importType = kStlSolidBlock;
    data.LoadBody(body, -1);
    (void)CreateObjectsFromImport(data, interior, body, units, &document);
    return true;
}

/// The document's JSON form, indented by 4 blanks, other than ASCII written as it is.
bool WriteJsonForm(const CSorvikDoc& document, const std::string& path)
{
    nlohmann::json value = nlohmann::json::object();
    document.ToJson(value);
    const std::string text =
        value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    CFileReplacement file(path);
    return file.IsOpen() && file.Write(text) && file.Commit();
}
} // namespace

int RunCommandFile(CAppObj& app, const CString& commandFile)
{
    CProgramLog& log = app.GetProgramLog();
    log.SetLogFilePath(kLogFile);
    log.AppendSessionLog(
        FormatString("Processing command line from file: %s", commandFile.GetString()));

    auto document = std::make_unique<CSorvikDoc>();
    document->SetUnitsTable(app.GetUnitsTable());
    document->SetTempFolder(app.GetTempFolder());
    app.SetCurrentDocument(document.get());
    document->InitNewDocument();

    AddSampleComponent(*document);
    // A damaged body file is not a model to run: the outputs are still written, for looking
    // at, but the solver does not run on a model that lacks what the folder holds.
    bool inputRead = true;
    if (const CUnitsTable* units = app.GetUnitsTable())
        inputRead = ImportCube(*document, *units);
    if (!inputRead)
    {
        const CString says = FormatString(
            "The body file '%s' could not be read (it is damaged or not an STL file); the "
            "solver does not run",
            kStlFile);
        log.AppendSessionLog(says);
        std::fprintf(stderr, "sorvik: %s\n", says.GetString());
    }
    if (CNodeObj* shown = document->GetShownRoot())
        shown->RenewObjectId();

    // A writer that fails is named in the log and on standard error; the outputs after it are
    // still written, and the mode's exit code says that one failed.
    bool outputFailed = false;
    const auto outputNotWritten = [&](const CString& says)
    {
        outputFailed = true;
        log.AppendSessionLog(says);
        std::fprintf(stderr, "sorvik: %s\n", says.GetString());
    };
    // A model the check stops is the run's failure, told by the run below.
    if (CRunPreparation::WriteSolverInputFiles(*document, kSolverBase) != 1 &&
        CRunPreparation::CheckModelBeforeRun(*document, 1))
        outputNotWritten("The solver input set a.* could not be written");
    const CString base = kSolverBase;
    const CReportFileSettings* report = document->GetProjectSettings()
                                            ? document->GetProjectSettings()->GetReportSettings()
                                            : nullptr;
    if (report && report->m_bWriteWithSolverFiles &&
        !CRunPreparation::WriteProjectReport(*document, base + ".rep", 0))
        outputNotWritten("The project report could not be written to a.rep");
    // Without a 3-D view there is no picture: not a failure of the mode.
    (void)document->WriteViewPicture(base + ".pcx");

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const std::filesystem::path project = folder / kProjectFile;
    if (document->OnSaveDocument(project.c_str()))
        // As a Save As would: the project takes the file's name, and its results lie beside.
        document->SetPathName(project.c_str(), FALSE);
    else
        outputNotWritten(FormatString("The project could not be saved as %s", kProjectFile));
    if (!WriteJsonForm(*document, (folder / kJsonFile).string()))
        outputNotWritten(
            FormatString("The project's JSON form could not be written to %s", kJsonFile));

    // The whole chain: the solver runs on the project, its results beside it. Its end takes
    // the session's log into the project's support package: what the mode logged so far goes
    // to its own log first, and the rest after the run.
    bool logFailed = !log.FlushSessionLog();
    const int status = inputRead ? RunSolver(app, *document) : kCommandFileRunFailed;
    log.SetLogFilePath(kLogFile);

    app.GetSolverRunHost().SetRunDocument(nullptr);
    document.reset();
    app.SetCurrentDocument(nullptr);
    logFailed = !log.FlushSessionLog() || logFailed;
    if (logFailed)
    {
        outputFailed = true;
        std::fprintf(stderr, "sorvik: The log could not be written to %s\n", kLogFile);
    }
    // A run that did not start is the greater failure; a run that ended has its outputs.
    return status != kCommandFileRunFailed && outputFailed ? kCommandFileOutputFailed : status;
}
