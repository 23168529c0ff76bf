// CPlot3DDoc: configuration files. One file holds a snapshot of every state part (the views'
// cameras and settings, the palette ranges, the component tree's display and every object the
// user made); the automatic one beside the plot file keeps the state a result was left in.
// Files are written whole to a new file that is renamed over the old one.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"

#include "viewer/settings/CXyPlotViewSettings.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWaitCursor.h"

#include <sys/stat.h>

#include <exception>
#include <string>

namespace
{
// String ids: the file dialog's filter, the question on opening, the failures of the commands.
constexpr unsigned int kFilterText = 206;
constexpr const char* kFilter = "Quenvale Configuration Files (*.pcf)|*.pcf|";
constexpr unsigned int kRestoreCaption = 328;
constexpr unsigned int kRestoreText = 329;
constexpr unsigned int kSaveFailedText = 1799;
constexpr unsigned int kOpenFailedText = 1800;
/// The suffix that marks automatic configuration files.
constexpr const char* kAutosaveSuffix = ".autosave";

/// The extension of configuration files, with its dot: the filter's text from its last dot.
std::string ConfigurationExtension()
{
    std::string text = LoadResStringOr(kFilterText, kFilter).str();
    std::erase(text, '|');
    const std::size_t dot = text.find_last_of('.');
    return dot == std::string::npos ? std::string(".pcf") : text.substr(dot);
}

bool FileExists(const CString& path)
{
    struct stat status
    {
    };
    return !path.IsEmpty() && ::stat(path.GetString(), &status) == 0 && S_ISREG(status.st_mode);
}

/// Whether a configuration path read or written becomes the one the document remembers:
/// never an automatic file, nor the remembered one named in another case.
bool BecomesRemembered(const CString& path, const CString& remembered)
{
    return path.Find(kAutosaveSuffix) < 0 && path.CompareNoCase(remembered) != 0;
}
} // namespace

CString CPlot3DDoc::GetConfigurationPath(const char* plotPath)
{
    std::string path = plotPath ? plotPath : "";
    // Only the file name's extension goes: a dot in a folder's name belongs to the folder.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        path.erase(dot);
    return CString(path + ConfigurationExtension());
}

bool CPlot3DDoc::GetAutosavePath(const char* plotPath, CString& result) const
{
    const CString path = plotPath ? CString(plotPath) : GetPathName();
    result.Empty();
    if (path.IsEmpty())
        return false;
    std::string name = GetConfigurationPath(path.GetString()).str();
    const std::string extension = ConfigurationExtension();
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
    result = CString(name + kAutosaveSuffix + extension);
    return true;
}

std::unique_ptr<CPlot3DState> CPlot3DDoc::ReadConfigurationFile(const char* path)
{
    const CString name = path && *path ? CString(path) : m_configurationPath;
    if (name.IsEmpty())
        return nullptr;
    CFile file;
    if (!file.Open(name.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return nullptr;
    std::unique_ptr<CPlot3DState> state;
    try
    {
        // Read in large blocks: a configuration with many plot objects runs to hundreds of
        // kilobytes.
        CArchive ar(&file, CArchive::load, 64 * 1024);
        ar.m_pDocument = this;
        state.reset(static_cast<CPlot3DState*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlot3DState))));
        ar.Close();
    }
    catch (const std::exception&)
    {
        // Damaged, cut short or newer: nothing of it is used.
        return nullptr;
    }
    if (path && *path && state && BecomesRemembered(name, m_configurationPath))
        m_configurationPath = name;
    return state;
}

bool CPlot3DDoc::WriteConfigurationFile(const char* path)
{
    const CString name = path && *path ? CString(path) : m_configurationPath;
    if (name.IsEmpty())
        return false;
    CWaitCursor wait;
    const std::unique_ptr<CPlot3DState> state = m_historyPart.CaptureState(
        partObjects | partSections | partStreamlines | partVariableRanges | partViewStates |
            partViewSettings | partXyPlots | partProbes | partLabels | partTables,
        nullptr);
    // The XY graph's switches live in the profile, not in configuration files.
    state->m_xyViewSettings.reset();
    if (!StoreArchiveReplacing(
            name.str(), [&state](CArchive& ar) { ar.WriteObject(state.get()); }, this))
        return false;
    if (BecomesRemembered(name, m_configurationPath))
        m_configurationPath = name;
    return true;
}

CString CPlot3DDoc::PromptConfigurationFile(bool open, const char* proposed)
{
    const CString filter = LoadResStringOr(kFilterText, kFilter);
    const std::string extension = ConfigurationExtension().substr(1);
    CFileDialog dialog(open ? TRUE : FALSE, extension.c_str(), proposed,
                       OFN_HIDEREADONLY | (open ? 0 : OFN_OVERWRITEPROMPT), filter.GetString());
    EnableViewFrames(false);
    const int answer = dialog.DoModal();
    EnableViewFrames(true);
    return answer == IDOK ? dialog.GetPathName() : CString();
}

void CPlot3DDoc::OnOpenConfigurationFile()
{
    const CString path = PromptConfigurationFile(true, nullptr);
    if (path.IsEmpty())
        return;
    const std::unique_ptr<CPlot3DState> state = ReadConfigurationFile(path.GetString());
    if (!state)
    {
        AfxMessageBox(LoadResStringOr(kOpenFailedText, "Error loading configuration file!") + "\n" +
                          path,
                      MB_OK | MB_ICONERROR);
        return;
    }
    m_historyPart.ApplyState(state.get());
}

void CPlot3DDoc::OnSaveConfigurationFile()
{
    CString path = m_configurationPath;
    if (path.IsEmpty())
    {
        if (GetPathName().IsEmpty())
            return;
        path = PromptConfigurationFile(false, GetConfigurationPath(GetPathName().GetString()));
        if (path.IsEmpty())
            return;
    }
    if (!WriteConfigurationFile(path.GetString()))
        AfxMessageBox(LoadResStringOr(kSaveFailedText, "Error saving configuration file!") + "\n" +
                          path,
                      MB_OK | MB_ICONERROR);
}

void CPlot3DDoc::OnSaveConfigurationFileAs()
{
    const CString path = PromptConfigurationFile(false, nullptr);
    if (path.IsEmpty())
        return;
    if (!WriteConfigurationFile(path.GetString()))
        AfxMessageBox(LoadResStringOr(kSaveFailedText, "Error saving configuration file!") + "\n" +
                          path,
                      MB_OK | MB_ICONERROR);
}

void CPlot3DDoc::WriteAutosaveConfiguration()
{
    CString path;
    if (!IsDataLoaded() || !GetAutosavePath(nullptr, path))
        return;
    (void)WriteConfigurationFile(path.GetString());
}

int CPlot3DDoc::AskUser(unsigned int textId, unsigned int captionId, unsigned int type)
{
    const CString text = LoadResString(textId);
    const CString caption = LoadResString(captionId);
    EnableViewFrames(false);
    const int answer = TRegistry<IUiService>::Get().MessageBox(text, caption, type);
    EnableViewFrames(true);
    return answer;
}

void CPlot3DDoc::RestoreConfiguration(const char* plotPath, const CString& fallback, bool ask)
{
    CString path;
    if (!GetAutosavePath(plotPath, path))
        return;
    if (!FileExists(path))
    {
        path = fallback;
        if (!FileExists(path))
            return;
        if (ask && AskUser(kRestoreText, kRestoreCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (const std::unique_ptr<CPlot3DState> state = ReadConfigurationFile(path.GetString()))
        m_historyPart.ApplyState(state.get());
}
