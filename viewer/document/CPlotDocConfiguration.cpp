// CPlotDocConfiguration: the document's configuration files part.
#include "viewer/document/CPlotDocConfiguration.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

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
// Used when the string table has no filter text. Its last dot must be that of the file pattern,
// because the extension is cut from there.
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
    // Without this the closing bar would stay in the result: a text ending in "|*.pcf|" would give
    // ".pcf|" instead of ".pcf".
    std::erase(text, '|');
    const std::size_t dot = text.find_last_of('.');
    return dot == std::string::npos ? std::string(".pcf") : text.substr(dot);
}

bool ConfigurationFileExists(const CString& path)
{
    struct stat status
    {
    };
    // Only a regular file counts; a folder of that name, or a path that stat cannot reach, is
    // taken as absent.
    return !path.IsEmpty() && ::stat(path.GetString(), &status) == 0 && S_ISREG(status.st_mode);
}

/// Whether a configuration path read or written becomes the one the document remembers:
/// never an automatic file, nor the remembered one named in another case.
bool BecomesRememberedConfiguration(const CString& path, const CString& remembered)
{
    // The marker is looked for in the whole path, folders included. "run.autosave.pcf" is not
    // remembered, and "RUN.pcf" does not replace a remembered "run.pcf".
    return path.Find(kAutosaveSuffix) < 0 && path.CompareNoCase(remembered) != 0;
}
} // namespace

// Swaps the plot file's extension for the configuration one: "a.b/case.plt" becomes
// "a.b/case.pcf", and "a.b/case" becomes "a.b/case.pcf" as well. A null path leaves just the
// extension.
CString CPlotDocConfiguration::GetConfigurationPath(const char* plotPath)
{
    std::string path = plotPath ? plotPath : "";
    // Only the file name's extension goes: a dot in a folder's name belongs to the folder.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // In "/a.b/case" the last dot is at 2 and the last separator at 4, so nothing is cut off.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        path.erase(dot);
    return CString(path + ConfigurationExtension());
}

// Builds the automatic file's name by way of the ordinary one: "run.plt" gives "run.pcf", then
// "run", then "run.autosave.pcf". A null plotPath means the document's own path; if that is empty,
// the result is emptied and false returned.
bool CPlotDocConfiguration::GetAutosavePath(const char* plotPath, CString& result) const
{
    const CString path = plotPath ? CString(plotPath) : m_doc.GetPathName();
    result.Empty();
    if (path.IsEmpty())
        return false;
    std::string name = GetConfigurationPath(path.GetString()).str();
    const std::string extension = ConfigurationExtension();
    // The size is compared first because the unsigned subtraction would wrap round for a name
    // shorter than the extension.
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
    result = CString(name + kAutosaveSuffix + extension);
    return true;
}

// Reads a snapshot without applying it. A null or empty path means the remembered file; null comes
// back when there is no name, the file does not open, or reading throws.
std::unique_ptr<CPlot3DState> CPlotDocConfiguration::ReadConfigurationFile(const char* path)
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
        // Must be set before the object is read: CPlot3DState::Serialize takes from this document
        // the view settings that old records lack.
        ar.m_pDocument = &m_doc;
        state.reset(static_cast<CPlot3DState*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlot3DState))));
        // Closed inside the try, so that an error on closing also rejects the file.
        ar.Close();
    }
    catch (const std::exception&)
    {
        // Damaged, cut short or newer: nothing of it is used.
        return nullptr;
    }
    // Reached only after a complete read, so a file that failed never becomes the target of the
    // next save.
    if (path && *path && state && BecomesRememberedConfiguration(name, m_configurationPath))
        m_configurationPath = name;
    return state;
}

// Captures every part that a configuration keeps and stores it under the given or the remembered
// name. The name is remembered only once the file has been stored.
bool CPlotDocConfiguration::WriteConfigurationFile(const char* path)
{
    const CString name = path && *path ? CString(path) : m_configurationPath;
    if (name.IsEmpty())
        return false;
    CWaitCursor wait;
    const std::unique_ptr<CPlot3DState> state = m_doc.GetHistoryPart().CaptureState(
        CPlot3DDoc::partObjects | CPlot3DDoc::partSections | CPlot3DDoc::partStreamlines |
            CPlot3DDoc::partVariableRanges | CPlot3DDoc::partViewStates |
            CPlot3DDoc::partViewSettings | CPlot3DDoc::partXyPlots | CPlot3DDoc::partProbes |
            CPlot3DDoc::partLabels | CPlot3DDoc::partTables,
        nullptr);
    // The XY graph's switches live in the profile, not in configuration files.
    state->m_xyViewSettings.reset();
    // The snapshot goes out through WriteObject, the counterpart of ReadOwnedObject in
    // ReadConfigurationFile; calling Serialize directly would leave out the class and schema that
    // the reader expects.
    if (!StoreArchiveReplacing(
            name.str(), [&state](CArchive& ar) { ar.WriteObject(state.get()); }, &m_doc))
        return false;
    if (BecomesRememberedConfiguration(name, m_configurationPath))
        m_configurationPath = name;
    return true;
}

// Returns the chosen path, or an empty string when the dialog is cancelled; callers treat empty as
// "do nothing".
CString CPlotDocConfiguration::PromptConfigurationFile(bool open, const char* proposed)
{
    const CString filter = LoadResStringOr(kFilterText, kFilter);
    // The dialog is given the extension without its dot, "pcf" for ".pcf".
    const std::string extension = ConfigurationExtension().substr(1);
    CFileDialog dialog(open ? TRUE : FALSE, extension.c_str(), proposed,
                       OFN_HIDEREADONLY | (open ? 0 : OFN_OVERWRITEPROMPT), filter.GetString());
    // The view frames stay disabled just as long as the dialog runs; they are enabled again before
    // the answer is looked at, so cancelling restores them too.
    m_doc.EnableViewFrames(false);
    const int answer = dialog.DoModal();
    m_doc.EnableViewFrames(true);
    return answer == IDOK ? dialog.GetPathName() : CString();
}

void CPlotDocConfiguration::OnOpenConfigurationFile()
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
    // The display changes only here, after the whole file was read; a failed open leaves it as it
    // was.
    m_doc.GetHistoryPart().ApplyState(state.get());
}

void CPlotDocConfiguration::OnSaveConfigurationFile()
{
    // With a remembered file the save goes straight to it. Otherwise the user is asked, with a
    // name derived from the plot file as the proposal, and a document without a path ends the
    // command silently.
    CString path = m_configurationPath;
    if (path.IsEmpty())
    {
        if (m_doc.GetPathName().IsEmpty())
            return;
        path =
            PromptConfigurationFile(false, GetConfigurationPath(m_doc.GetPathName().GetString()));
        if (path.IsEmpty())
            return;
    }
    if (!WriteConfigurationFile(path.GetString()))
        AfxMessageBox(LoadResStringOr(kSaveFailedText, "Error saving configuration file!") + "\n" +
                          path,
                      MB_OK | MB_ICONERROR);
}

// Asks for a name even when one is remembered. After a successful write that name is normally the
// remembered one, so the next plain save goes there.
void CPlotDocConfiguration::OnSaveConfigurationFileAs()
{
    const CString path = PromptConfigurationFile(false, nullptr);
    if (path.IsEmpty())
        return;
    if (!WriteConfigurationFile(path.GetString()))
        AfxMessageBox(LoadResStringOr(kSaveFailedText, "Error saving configuration file!") + "\n" +
                          path,
                      MB_OK | MB_ICONERROR);
}

// Runs without messages: a failed write is ignored. Because the name carries the autosave suffix,
// the user's remembered configuration path stays unchanged.
void CPlotDocConfiguration::WriteAutosaveConfiguration()
{
    CString path;
    if (!m_doc.IsDataLoaded() || !GetAutosavePath(nullptr, path))
        return;
    (void)WriteConfigurationFile(path.GetString());
}

// The automatic file comes first and is applied without a question; the fallback is tried only
// when there is none, and needs the user's consent if ask is set. An unreadable file is passed
// over silently, with the display left alone.
void CPlotDocConfiguration::RestoreConfiguration(const char* plotPath, const CString& fallback,
                                                 bool ask)
{
    CString path;
    // Without a plot path there is no automatic name, and the fallback is not tried either.
    if (!GetAutosavePath(plotPath, path))
        return;
    if (!ConfigurationFileExists(path))
    {
        path = fallback;
        if (!ConfigurationFileExists(path))
            return;
        if (ask &&
            m_doc.AskUser(kRestoreText, kRestoreCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (const std::unique_ptr<CPlot3DState> state = ReadConfigurationFile(path.GetString()))
        m_doc.GetHistoryPart().ApplyState(state.get());
}

// The return value says whether the command belongs to this part; for other ids enabled is left
// untouched.
bool CPlotDocConfiguration::GetCommandState(unsigned int id, bool& enabled) const
{
    switch (id)
    {
    case kOpenConfigurationCommand:
    case kSaveConfigurationCommand:
    case kSaveConfigurationAsCommand:
        enabled = true;
        return true;
    default:
        return false;
    }
}

// True means that the id was handled here, even if the user cancelled or the file operation
// failed.
bool CPlotDocConfiguration::RunCommand(unsigned int id)
{
    switch (id)
    {
    case kOpenConfigurationCommand:
        OnOpenConfigurationFile();
        return true;
    case kSaveConfigurationCommand:
        OnSaveConfigurationFile();
        return true;
    case kSaveConfigurationAsCommand:
        OnSaveConfigurationFileAs();
        return true;
    default:
        return false;
    }
}
