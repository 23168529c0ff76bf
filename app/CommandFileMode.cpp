// The command-file mode. Without a main window and without questions, it builds a
// small fixed model in a new project and writes the solver input set, the report, the picture,
// the project and its JSON form into the current folder, then its log: an unattended check
// that the model, exchange and output paths work. The command file is named in the log; its
// contents are not read.
#include "app/CommandFileMode.h"

#include "app/CAppObj.h"

#include "document/CProjectSettings.h"
#include "document/CReportFileSettings.h"
#include "document/CSorvikDoc.h"

#include "model/CObjBase.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CFileReplacement.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr const char* kLogFile = "Sorvik.log";
constexpr const char* kSolverBase = "./a";
constexpr const char* kProjectFile = "tmp.hcc";
constexpr const char* kJsonFile = "tmp.json";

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

void RunCommandFile(CAppObj& app, const CString& commandFile)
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
    // The STL import has no reader in this program yet: it is skipped as a missing
    // "cube.stl" would be.
    if (CNodeObj* shown = document->GetShownRoot())
        shown->RenewObjectId();

    // A writer that fails has said so in the log; the outputs after it are still written.
    (void)document->WriteSolverInputFiles(kSolverBase);
    const CString base = kSolverBase;
    const CReportFileSettings* report = document->GetProjectSettings()
                                            ? document->GetProjectSettings()->GetReportSettings()
                                            : nullptr;
    if (report && report->m_bWriteWithSolverFiles)
        (void)document->WriteProjectReport(base + ".rep", 0);
    (void)document->WriteViewPicture(base + ".pcx");

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const std::filesystem::path project = folder / kProjectFile;
    if (!document->OnSaveDocument(project.c_str()))
        log.AppendSessionLog(FormatString("The project could not be saved as %s", kProjectFile));
    if (!WriteJsonForm(*document, (folder / kJsonFile).string()))
        log.AppendSessionLog(
            FormatString("The project's JSON form could not be written to %s", kJsonFile));

    document.reset();
    app.SetCurrentDocument(nullptr);
    if (!log.FlushSessionLog())
        std::fprintf(stderr, "The log could not be written to %s\n", kLogFile);
}
