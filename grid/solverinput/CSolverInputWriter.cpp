// The solver input set written in its order, each step's failure named.
#include "grid/solverinput/CSolverInputWriter.h"

#include "grid/solverinput/CElementsFileWriter.h"
#include "grid/solverinput/CGridFileWriter.h"
#include "grid/solverinput/CModelFileWriter.h"
#include "grid/solverinput/CTaskFileWriter.h"
#include "grid/solverinput/GridLineSnapping.h"
#include "grid/solverinput/SolverTextFormat.h"
#include "grid/solverinput/TorvaneRun.h"

#include "grid/elements/CSolvElemsContainer.h"

#include "check/CPreprocModelData.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/SolverAutoValues.h"
#include "foundation/ModuleVersion.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CSmBoundaryData.h"

#include "platform/CArchive.h"
#include "platform/CFileReplacement.h"
#include "platform/CSharedLibrary.h"

#include <ctime>

namespace
{
std::string ProjectPath(const CSorvikDoc& document)
{
    return document.GetPathName().GetString();
}

// localtime_r fills the local structure instead of the shared one of localtime. When the
// conversion fails the text is empty.
std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return std::string();
    return FormatSolverTime(local);
}

// This runs before WriteSolverInput checks for a grid, so `root` may be null here, and the fan
// flow then counts as not dependent.
bool WriteTask(CSorvikDoc& document, CSolvElemsContainer* root, const std::string& path,
               const std::string& header, const TSolverInputOptions& options,
               std::string& message)
{
    const CGlobalSettings* global = document.GetGlobalSettingsObject();
    const CSolverSettings* solver = document.GetSolverSettings();
    if (!global || !solver)
    {
        message = "The task file \"" + path + "\" cannot be written: the project has no settings.";
        return false;
    }
    TTaskFileContext context;
    context.headerLines = header;
    context.modellerVersion = FormatVersionField(GetModuleVersion(nullptr));
    context.viewerVersion = FormatVersionField(GetModuleVersion("quenvale"));
    context.solverVersion = FormatVersionField(GetModuleVersion("Solver"));
    context.submodelBoundary = document.IsSubmodel();
    const auto* data = dynamic_cast<CPreprocModelData*>(document.GetPreprocModelData());
    // The extent scales the relative radiation patch sizes in the task file. Without check data
    // the factor 1.0 passes them on unscaled.
    context.modelExtent = data ? data->GetModelScale() : 1.0;
    context.autoCourantNumber = GetAutoCurNum(document);
    context.autoHtcReferenceTemperature = GetAutoHtcRefTemperature(document);
    context.dependentFanFlow = root && root->HasDependentFanFlow();
    context.fullHistory = options.fullHistory;
    context.minimumTemperature = options.minimumTemperature;
    return CTaskFileWriter::WriteTaskFile(path, *global, *solver, context, message);
}


bool WriteStub(CSorvikDoc& document, const std::string& path, std::string& message)
{
    // The class record of CSmBoundaryData follows directly after the serialised document, and
    // whoever reads the stub has to take the two in the same order.
    const bool stored = StoreArchiveReplacing(
        path,
        [&document](CArchive& ar)
        {
            document.Serialize(ar);
            ar.WriteClass(RUNTIME_CLASS(CSmBoundaryData));
        },
        &document);
    if (!stored)
        message = "The sub-model stub file \"" + path + "\" could not be written.";
    return stored;
}
} // namespace

// WriteSolverInput asks once and passes the result to the header and the model file. Asking again
// for each file could give different times while the document has none of its own.
std::string CSolverInputWriter::GetRunStartTime(const CSorvikDoc& document)
{
    const std::string time = document.GetRunState().GetSolverStartTime().GetString();
    return time.empty() ? CurrentTimeText() : time;
}

std::string CSolverInputWriter::FormatFileHeader(const CSorvikDoc& document,
                                                 const std::string& time)
{
    // Each of the three lines ends in its own newline, because the writers insert the header as it
    // stands among their own lines.
    return "# Project: \"" + ProjectPath(document) + "\"\n# OnGoSave: \"" +
           document.GetRunState().GetSolverCopyPath().GetString() +
           "\"\n# Version: " + FormatVersion(GetModuleVersion(nullptr)).GetString() + "; " + time +
           "\n";
}

// The order carries data: the snapping must precede the grid file, the model file fills `ids` for
// the elements file, and the geometry processor works on the finished elements file. The task file
// comes before the grid check, so a model without a grid still gets one.
bool CSolverInputWriter::WriteSolverInput(CSorvikDoc& document, CSolvElemsContainer* root,
                                          const TSolverInputPaths& paths,
                                          const TSolverInputOptions& options,
                                          TSolverInputResult& result,
                                          const std::string& programFolder)
{
    // The reset clears what an earlier writing left. `message` refers into `result`, so each
    // step's error text goes straight to the caller.
    result = TSolverInputResult();
    std::string& message = result.message;
    TPropertyIdMap ids;
    result.startTime = GetRunStartTime(document);
    const std::string header = FormatFileHeader(document, result.startTime);
    if (!WriteTask(document, root, paths.task, header, options, message))
        return false;

    if (!root)
    {
        message = "The grid file \"" + paths.grid + "\" cannot be written: the model has no grid.";
        return false;
    }
    const CProjectSettings* project = document.GetProjectSettings();
    const double minSize = project ? project->m_fMinObjectSize : 1e-6;
    // The snapping starts at the root's children and changes the element tree itself, so the grid
    // file and the elements file both see the aligned lines. It therefore has to be finished
    // before either is written.
    for (const auto& child : root->m_children)
        SnapChildGridLines(*child, false, minSize);
    if (!CGridFileWriter::WriteFile(paths.grid, header, *root, message))
        return false;

    const CNodeObj* modelRoot = document.GetModelRoot();
    // One answer serves both files: the model file uses it to leave out enclosure sides, and the
    // elements file receives the same value.
    const bool submodel = GetSubmodelBoundary(modelRoot) != nullptr;
    // The probe list the model and elements files share.
    document.CollectMonitoredObjects(result.probes, false);
    const std::vector<const CNodeObj*> probes(result.probes.begin(), result.probes.end());
    TModelFileContext model;
    model.version = GetModuleVersion(nullptr);
    model.projectPath = ProjectPath(document);
    // The run's time rather than the clock's: two writings of one run are then alike.
    model.time = result.startTime;
    model.noSubmodel = !submodel;
    model.transient = document.IsTransient();
    if (!CModelFileWriter::WriteModelFile(paths.model, modelRoot, model, ids, message))
        return false;

    TElementsFileContext elements;
    elements.headerLines = header;
    elements.document = &document;
    elements.modelRoot = modelRoot;
    elements.submodel = submodel;
    const CGlobalSettings* global = document.GetGlobalSettingsObject();
    // This is the combination for which the task file writes radiation code 2. The two conditions
    // have to change together.
    elements.radiationSurfaces =
        global && global->bEnableHeatTransfer && global->bEnableRadiation &&
        global->nRadiationModel == 1;
    // The tolerance stays below the smallest object size: with the default of 1e-6 it is 8e-7.
    elements.tolerance = 0.8 * minSize;
    const CSolverSettings* solverSettings = document.GetSolverSettings();
    elements.refineTriangles = !solverSettings || solverSettings->bRefineImportedTriangles != 0;
    elements.probes = probes;
    elements.ids = &ids;
    if (!CElementsFileWriter::WriteElementsFile(paths.elements, *root, elements, message))
        return false;
    std::string folder = programFolder;
    if (folder.empty())
    {
        folder = CSharedLibrary::GetProgramFolder();
        // The separator is added because the folder is expected to end in one. An unknown folder
        // stays empty, since a lone '/' would point at the file system's root.
        if (!folder.empty())
            folder += '/';
    }
    if (!RunTorvane(folder, paths.elements, message))
        return false;

    // Without boundary data nothing is written here, and a block file from an earlier run is left
    // as it is.
    if (const CSmBoundaryData* boundary = GetSubmodelBoundary(modelRoot))
        if (!boundary->WriteBlockFile(paths.block.c_str()))
        {
            message = "The sub-model block file \"" + paths.block + "\" could not be written.";
            return false;
        }
    // The stub is written only when a path was given and the element tree holds at least one
    // PROPS_SMO element. As the last step, its result is that of the whole writing.
    if (!paths.stub.empty() && root->CountElementsOfKindTree(PROPS_SMO) > 0)
        return WriteStub(document, paths.stub, message);
    return true;
}
