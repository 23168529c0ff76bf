// Fuzz target: a project file opened as the program opens one (the current form and the old
// ones), and when it opens, saved over itself as the program saves it (the backup copy, the
// whole file written beside it and renamed) and opened again: what the program wrote from a
// file it accepted must open.
#include "tests/fuzz/FuzzSupport.h"

#include "document/CSorvikDoc.h"

#include "grid/CObjectGridFactory.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CGridPersistentNodes.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"
#include "grid/lines/CObjectGridNode.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "studies/StudyClasses.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include "model/ModelClasses.h"

#include "platform/TRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Naming the classes keeps them linked in: the document makes its parts by name.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {
    RUNTIME_CLASS(CPcbCompsContainer),  RUNTIME_CLASS(CMonitorData),
    RUNTIME_CLASS(CIterationLogSteady), RUNTIME_CLASS(CIterationLogTransient),
    RUNTIME_CLASS(CObjectGrid),         RUNTIME_CLASS(CObjectGridAxis),
    RUNTIME_CLASS(CObjectGridNode),     RUNTIME_CLASS(CGridGenSettings),
    RUNTIME_CLASS(CGridInsSettings),    RUNTIME_CLASS(CGridPersistentData),
    RUNTIME_CLASS(CGridPersistentNodes)};

namespace
{
/// Shows nothing: a refused file is the normal case here.
class CQuietDoc : public CSorvikDoc
{
public:
    void ShowMessage(const CString&) override {}
    void ShowError(const CString&) override {}
    void ReportSaveLoadException(const char*, const std::exception*, BOOL) override {}
};

/// This process's folder for the input file and its backup.
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("sorvik-fuzz-project-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Registered for the program's whole run, as the application does at start-up.
    static CObjectGridFactory factory;
    static const TScopedRegistration<IObjectGridFactory> registration(factory);
    static const bool linked =
        !GetStorableModelClasses().empty() && !GetStorableStudyClasses().empty();
    if (!linked || fuzz::IsTooLarge(size))
        return 0;
    const std::string path = (WorkFolder() / "input.hcc").string();
    fuzz::WriteInputFile(path, data, size);
    {
        CQuietDoc doc;
        if (!doc.OpenDocumentFile(path.c_str()))
            return 0;
        if (!doc.DoSave(path.c_str()))
            std::abort(); // a project that opened could not be saved
    }
    CQuietDoc again;
    if (!again.OpenDocumentFile(path.c_str()))
        std::abort(); // the program wrote a file that it cannot open
    return 0;
}
