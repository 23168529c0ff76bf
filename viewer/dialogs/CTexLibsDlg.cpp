// CTexLibsDlg: the list of libraries, the library menu below its button and the two commands.
#include "viewer/dialogs/CTexLibsDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "common/textures/CTexturesFolder.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "ui/CTestEnableCmdUI.h"
#include "ui/MenuResource.h"

#include "platform/CStringTable.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CMenu.h"
#include "platform/window/DDX.h"

#include <algorithm>

namespace
{
// OnFileMenu and MenuCommands both read this resource and keep the same two command ids, so a
// change to one filter must be made in the other too.
constexpr const char* kMenuResource = "quenvale/menus/4721-texture-library.json";
} // namespace

// The popup's choice and the double click both arrive as WM_COMMAND and end in the same handlers.
// The update entries are what OnFileMenu asks through CTestEnableCmdUI before it draws an item
// grey.
BEGIN_MESSAGE_MAP(CTexLibsDlg, CDialog)
    ON_BN_CLICKED(CTexLibsDlg::kFileMenu, OnFileMenu)
    ON_COMMAND(kOpenTextureLibraryCommand, OnOpenLibrary)
    ON_COMMAND(kCloseTextureLibraryCommand, OnCloseLibrary)
    ON_UPDATE_COMMAND_UI(kOpenTextureLibraryCommand, OnUpdateOpenLibrary)
    ON_UPDATE_COMMAND_UI(kCloseTextureLibraryCommand, OnUpdateCloseLibrary)
    ON_NOTIFY(NM_DBLCLK, CTexLibsDlg::kList, OnListDblClk)
END_MESSAGE_MAP()

CTexLibsDlg::CTexLibsDlg(CTexturesLibsContainer& container, CWnd* parent)
    : CDialog(kTemplateId, parent), m_container(container)
{
}

const CDialogTemplate* CTexLibsDlg::GetDialogTemplate()
{
    // The viewer's own template, kept apart from the modeller's numbers.
    return FindViewerDialogTemplate("quenvale/dialogs/346-texture-libraries.json");
}

void CTexLibsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

// The base call must come first: its exchange runs DoDataExchange, which binds m_list to the
// control. The style, the columns and Fill all need that window.
BOOL CTexLibsDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    m_list.GetClientRect(&client);
    const int half = client.Width() / 2;
    m_list.InsertColumn(0, GetDlgItemText(kNameTitle), LVCFMT_LEFT, half);
    m_list.InsertColumn(1, GetDlgItemText(kStatusTitle), LVCFMT_LEFT, half);
    Fill();
    return result;
}

// Rebuilds m_rows and the control together. Rows hold plain pointers to the container's libraries
// and folders and own nothing, so this must run after each successful open or close. Pointers from
// GetSelectedRow do not outlive it, and the selection goes with the deleted items.
void CTexLibsDlg::Fill()
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    m_rows.clear();
    for (CTexturesLib* library : m_container.GetLibraries())
        m_rows.push_back({library->GetName(), library, nullptr});
    if (CTexturesFolder* root = m_container.GetMissingRoot())
        for (CTexturesFolder* folder : root->GetFolders())
            m_rows.push_back({folder->GetName(), nullptr, folder});
    const CString loaded = LoadResStringOr(kLoadedText, "Loaded");
    const CString missed = LoadResStringOr(kMissedText, "Missed");
    for (std::size_t i = 0; i < m_rows.size(); ++i)
    {
        // The control keeps the rows sorted: each goes where its name puts it.
        const int item = m_list.InsertItem(m_list.GetItemCount(), m_rows[i].name);
        if (item < 0)
            continue;
        // The item carries its index in m_rows because sorting parts the two orders. With
        // libraries "Wood" and "Brick", m_rows has Wood at 0 and Brick at 1, while the list shows
        // Brick first, as item 0 with data 1.
        m_list.SetItemData(item, static_cast<DWORD_PTR>(i));
        m_list.SetItemText(item, 1, m_rows[i].library ? loaded : missed);
    }
    m_list.SetRedraw(TRUE);
}

// Goes from the selected item through its item data to m_rows; the item's position must not be
// used as the index. Before the list has a window, or with nothing selected, the result is null.
const CTexLibsDlg::TRow* CTexLibsDlg::GetSelectedRow() const
{
    if (!m_list.GetSafeHwnd())
        return nullptr;
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(m_list.GetItemData(item));
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

std::vector<UINT> CTexLibsDlg::MenuCommands()
{
    std::vector<UINT> commands;
    for (const TMenuResourceItem& item : ReadMenuResource(kMenuResource))
        if (item.id == kOpenTextureLibraryCommand || item.id == kCloseTextureLibraryCommand)
            commands.push_back(item.id);
    return commands;
}

CString CTexLibsDlg::ProposedFileName() const
{
    const TRow* row = GetSelectedRow();
    if (!row || !row->missing)
        return CString();
    return row->name + LoadResStringOr(kExtensionText, ".txl");
}

// False without a selection, for a missed row (its library is null) and for a standard library.
bool CTexLibsDlg::CanCloseSelected() const
{
    const TRow* row = GetSelectedRow();
    return row && row->library && !row->library->IsStandard();
}

void CTexLibsDlg::OnFileMenu()
{
    CRect rect;
    if (CWnd* button = GetDlgItem(kFileMenu))
        button->GetWindowRect(&rect);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const TMenuResourceItem& item : ReadMenuResource(kMenuResource))
    {
        if (item.id != kOpenTextureLibraryCommand && item.id != kCloseTextureLibraryCommand)
            continue;
        // The state is worked out afresh for each opening of the menu, by running the dialog's own
        // update handler, so Close follows the current selection.
        const bool enabled = CTestEnableCmdUI::IsCommandEnabled(*this, item.id) != FALSE;
        menu.AppendMenu(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), item.id,
                        item.text.GetString());
    }
    // GetWindowRect gives screen coordinates, which TrackPopupMenu expects; left and bottom hang
    // the menu from the button's lower edge. Passing this as owner brings the chosen command back
    // to the message map.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
}

void CTexLibsDlg::OnOpenLibrary()
{
    const CString filter = LoadResStringOr(kFilterText, "Texture Libraries (*.txl)|*.txl||");
    const CString proposed = ProposedFileName();
    // An empty proposal is passed as null, so the file name starts blank unless a missed row is
    // selected. The strings stay in locals because the dialog is given their raw pointers.
    CFileDialog dialog(TRUE, nullptr, proposed.IsEmpty() ? nullptr : proposed.GetString(),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.GetString(), this);
    if (dialog.DoModal() != IDOK)
        return;
    if (m_container.OpenLibrary(dialog.GetPathName(), false, false, true))
        Fill();
}

void CTexLibsDlg::OnCloseLibrary()
{
    // Repeats the menu's test, since this method is public and can be called without the menu. It
    // also guarantees that GetSelectedRow below is not null and has a library.
    if (!CanCloseSelected())
        return;
    if (m_container.CloseLibrary(GetSelectedRow()->library))
        Fill();
}

// Posts the command instead of calling OnOpenLibrary, so the notification returns before the modal
// file dialog starts. A loaded row opens the same dialog, only without a proposed name.
void CTexLibsDlg::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A missing library can be looked for at once; beside the rows nothing happens.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        PostMessage(WM_COMMAND, MAKEWPARAM(kOpenTextureLibraryCommand, 0), 0);
}

void CTexLibsDlg::OnUpdateOpenLibrary(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTexLibsDlg::OnUpdateCloseLibrary(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCloseSelected());
}
