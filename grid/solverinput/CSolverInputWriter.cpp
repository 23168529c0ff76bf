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
#include "foundation/ModuleVersion.h"
#include "model/props/CProps_MPO.h"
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
/// The lowest temperature the program's options allow by default, K. The options belong to
/// the application, above this layer.
constexpr double kMinimumTemperature = 213.15;

std::string ProjectPath(const CSorvikDoc& document)
{
    return document.GetPathName().GetString();
}

std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return std::string();
    return FormatSolverTime(local);
}

bool WriteTask(CSorvikDoc& document, CSolvElemsContainer* root, const std::string& path,
               const std::string& header, std::string& message)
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
    context.modelExtent = data ? data->GetModelScale() : 1.0;
    context.autoCourantNumber = document.GetAutoCurNum();
    context.autoHtcReferenceTemperature = document.GetAutoHtcRefTemperature();
    context.dependentFanFlow = root && root->HasDependentFanFlow();
    context.minimumTemperature = kMinimumTemperature;
    return CTaskFileWriter::WriteTaskFile(path, *global, *solver, context, message);
}

/// Every monitor probe learns its place in the list, which the model and elements files share.
std::vector<const CNodeObj*> CollectProbes(CSorvikDoc& document)
{
    std::vector<CNodeObj*> monitored;
    document.CollectMonitoredObjects(monitored, false);
    std::vector<const CNodeObj*> probes;
    for (std::size_t i = 0; i < monitored.size(); ++i)
    {
        if (CCompObj* component = monitored[i]->AsCompObj())
            if (auto* probe = dynamic_cast<CProps_MPO*>(component->GetProps()))
                probe->SetProbeIndex(static_cast<int>(i));
        probes.push_back(monitored[i]);
    }
    return probes;
}

bool WriteStub(CSorvikDoc& document, const std::string& path, std::string& message)
{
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

std::string CSolverInputWriter::FormatFileHeader(CSorvikDoc& document)
{
    std::string time = document.GetSolverStartTime().GetString();
    if (time.empty())
    {
        time = CurrentTimeText();
        document.SetSolverStartTime(time.c_str());
    }
    return "# Project: \"" + ProjectPath(document) + "\"\n# OnGoSave: \"" +
           document.GetSolverCopyPath().GetString() + "\"\n# Version: " +
           FormatVersion(GetModuleVersion(nullptr)).GetString() + "; " + time + "\n";
}

bool CSolverInputWriter::WriteSolverInput(CSorvikDoc& document, CSolvElemsContainer* root,
                                          const TSolverInputPaths& paths, std::string& message,
                                          const std::string& programFolder)
{
    message.clear();
    TPropertyIdMap ids;
    const std::string header = FormatFileHeader(document);
    if (!WriteTask(document, root, paths.task, header, message))
        return false;

    if (!root)
    {
        message = "The grid file \"" + paths.grid + "\" cannot be written: the model has no grid.";
        return false;
    }
    const CProjectSettings* project = document.GetProjectSettings();
    const double minSize = project ? project->m_fMinObjectSize : 1e-6;
    for (const auto& child : root->m_children)
        SnapChildGridLines(*child, false, minSize);
    if (!CGridFileWriter::WriteFile(paths.grid, header, *root, message))
        return false;

    const CNodeObj* modelRoot = document.GetModelRoot();
    const bool submodel = GetSubmodelBoundary(modelRoot) != nullptr;
    const std::vector<const CNodeObj*> probes = CollectProbes(document);
    TModelFileContext model;
    model.version = GetModuleVersion(nullptr);
    model.projectPath = ProjectPath(document);
    // The run's time rather than the clock's: two writings of one run are then alike.
    model.time = document.GetSolverStartTime().GetString();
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
    elements.radiationSurfaces =
        global && global->bEnableHeatTransfer && global->bEnableRadiation &&
        global->nRadiationModel == 1;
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
        if (!folder.empty())
            folder += '/';
    }
    if (!RunTorvane(folder, paths.elements, message))
        return false;

    if (const CSmBoundaryData* boundary = GetSubmodelBoundary(modelRoot))
        if (!boundary->WriteBlockFile(paths.block.c_str()))
        {
            message = "The sub-model block file \"" + paths.block + "\" could not be written.";
            return false;
        }
    if (!paths.stub.empty() && root->CountElementsOfKindTree(PROPS_SMO) > 0)
        return WriteStub(document, paths.stub, message);
    return true;
}
