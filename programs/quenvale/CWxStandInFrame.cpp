// CWxStandInFrame: the File menu of the stand-in main window.
#include "CWxStandInFrame.h"

#include "CAppObj.h"

#include "platform/CStringTable.h"
#include "platform/wx/WxFileChooser.h"
#include "platform/wx/WxText.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <filesystem>
#include <vector>

namespace quenvale
{
namespace
{
/// The texts of the open dialog.
constexpr unsigned int kPlotFileFilterId = 207;
constexpr unsigned int kOpenTitleId = 61441;
/// The recent files follow "Open..." and its separator.
constexpr std::size_t kRecentFilePosition = 2;
// The toolkit's menus take ids below 0x7FFF only: its own ids of the same commands.
static_assert(kRecentFileCount <= wxID_FILE9 - wxID_FILE1 + 1);

wxString LoadText(unsigned int id, const char* fallback)
{
    return ToWx(LoadResStringOr(id, fallback));
}
} // namespace

CWxStandInFrame::CWxStandInFrame(CAppObj& viewer)
    : wxFrame(nullptr, wxID_ANY, ToWx(viewer.GetMainTitle()), wxDefaultPosition, wxSize(1024, 768)),
      m_viewer(viewer)
{
    m_pFileMenu = new wxMenu;
    m_pFileMenu->Append(wxID_OPEN, "&Open...\tCtrl+O");
    m_pFileMenu->AppendSeparator();
    m_pFileMenu->AppendSeparator();
    m_pFileMenu->Append(wxID_EXIT, "E&xit");
    RefreshRecentFiles();
    auto* bar = new wxMenuBar;
    bar->Append(m_pFileMenu, "&File");
    SetMenuBar(bar);
    // The list changes with every open: the menu is filled anew each time it opens.
    Bind(wxEVT_MENU_OPEN, &CWxStandInFrame::OnMenuOpen, this);
    Bind(wxEVT_MENU, &CWxStandInFrame::OnCommand, this);
}

void CWxStandInFrame::RefreshRecentFiles()
{
    for (int id = wxID_FILE1; id < wxID_FILE1 + kRecentFileCount; ++id)
        if (wxMenuItem* item = m_pFileMenu->FindChildItem(id))
            m_pFileMenu->Destroy(item);
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    const std::vector<CString> texts =
        m_viewer.GetRecentFileMenuTexts(error ? CString() : CString(folder));
    if (texts.empty())
    {
        m_pFileMenu->Insert(kRecentFilePosition, wxID_FILE1, "Recent File")->Enable(false);
        return;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_pFileMenu->Insert(kRecentFilePosition + i, wxID_FILE1 + static_cast<int>(i),
                            ToWx(texts[i]));
}

void CWxStandInFrame::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    if (event.GetMenu() == m_pFileMenu)
        RefreshRecentFiles();
}

void CWxStandInFrame::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id >= wxID_FILE1 && id < wxID_FILE1 + kRecentFileCount)
        (void)m_viewer.OpenRecentFile(id - wxID_FILE1);
    else if (id == wxID_OPEN)
        OnOpen();
    else if (id == wxID_EXIT)
        Close();
    else
        event.Skip();
}

void CWxStandInFrame::OnOpen()
{
    // The filter text ends with a bar, which the toolkit would take for one more (empty)
    // entry.
    wxString filter =
        LoadText(kPlotFileFilterId, "Quenvale Binary files (*.plt)|*.plt|All files (*.*)|*.*|");
    if (filter.EndsWith("|"))
        filter.RemoveLast();
    wxFileDialog dialog(this, LoadText(kOpenTitleId, "Open"), wxString(), wxString(), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    MatchFilterPatternsOnNames(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::vector<CString> paths = GetChosenPaths(dialog);
    if (!paths.empty())
        (void)m_viewer.OpenDocumentFile(paths.front().GetString());
}
} // namespace quenvale
