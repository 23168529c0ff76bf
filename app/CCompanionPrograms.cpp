// The programs beside the modeller.
#include "app/CCompanionPrograms.h"

#include "app/CAppObj.h"

#include "platform/CHandOverServer.h"
#include "platform/CProcess.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace
{
constexpr UINT kViewerFailedId = 468;
constexpr const char* kViewerFailed =
    "Unable to start Quenvale.\nMake sure that quenvale is in the same directory as sorvik";
/// How long a running viewer may take to take a file.
constexpr std::chrono::milliseconds kHandOverTimeout{10000};
} // namespace

void CCompanionPrograms::Find()
{
    const std::filesystem::path folder = m_app.GetCompanionFolder();
    const auto found = [&folder](const char* name)
    {
        std::error_code error;
        const std::filesystem::path path = folder / name;
        return std::filesystem::is_regular_file(path, error) ? CString(path.string()) : CString();
    };
    m_solver = found("Solver");
    m_solver8 = found("Solver8");
    // Their files are looked for only when they are started.
    m_viewer = CString((folder / "quenvale").string());
    m_mardune = CString((folder / "mardune").string());
}

bool CCompanionPrograms::StartViewer(const CString& path)
{
    // A viewer that runs takes the file; one that does not answer as it should is not waited
    // for again: a new viewer shows the file instead.
    std::string error;
    if (SendOpenCommand(GetViewerSocketPath(), path.str(), kHandOverTimeout, error))
        return true;
    TProcessStart start;
    start.program = m_viewer;
    start.arguments.push_back(path);
    CProcess viewer;
    if (m_viewer.IsEmpty() || !viewer.Start(start))
    {
        m_app.DoMessageBox(LoadResStringOr(kViewerFailedId, kViewerFailed), MB_OK | MB_ICONERROR);
        return false;
    }
    // The viewer goes on by itself.
    return true;
}
