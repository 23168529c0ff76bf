// CAppObj: the handlers of the application's own commands and their update rules. Every
// handler counts its command's use first, except the two library toolbar buttons and the
// server list. A command whose dialog or service this program does not have yet is disabled.
#include "app/CAppObj.h"

#include "app/IAppDialogs.h"
#include "app/frame/CAboutDlg.h"
#include "app/frame/CTipDlg.h"

#include "common/textures/CTexturesManagerDlg.h"
#include "views/CMruPainting.h"

#include "solver/CSelectServerDlg.h"

#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "platform/CProcess.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CColorDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWnd.h"
#include "platform/window/IPageSetup.h"

namespace
{
constexpr UINT kSupportTextId = 1739;
constexpr UINT kMarduneFailedId = 467;
constexpr int kNewComponentsColor = 15;

bool IsRecentFileCommand(UINT id)
{
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE1 + 15;
}

int& ViewFlag(CAppProfile& profile, UINT id)
{
    switch (id)
    {
    case ID_VIEW_SHOWANCHORLINES:
        return profile.m_misc.bShowAnchorLines;
    case ID_VIEW_SHOWSNAPGRID:
        return profile.m_misc.bShowSnapGrid;
    case ID_VIEW_SNAPTOANCHORLINES:
        return profile.m_misc.bSnapToAnchorLines;
    default:
        return profile.m_misc.bSnapToGrid;
    }
}
} // namespace

int CAppObj::RunAppDialog(UINT commandId)
{
    const int dialog = DialogOfCommand(commandId);
    IAppDialogs& dialogs = TRegistry<IAppDialogs>::Get();
    if (dialog < 0 || !dialogs.HasDialog(static_cast<EAppDialog>(dialog)))
        return IDCANCEL;
    return dialogs.RunModal(static_cast<EAppDialog>(dialog), m_pCurrentDocument, GetUiMainWnd());
}

// ---- File ------------------------------------------------------------------------------------

void CAppObj::OnFileNew()
{
    CountCommandUse(ID_FILE_NEW);
    if (!m_pCurrentDocument || m_pCurrentDocument->IsObjectEditOpen() || !MayReplaceProject())
        return;
    m_pCurrentDocument->NewDocument();
}

void CAppObj::OnFileOpen()
{
    CountCommandUse(ID_FILE_OPEN);
    if (!m_pCurrentDocument || m_pCurrentDocument->IsObjectEditOpen())
        return;
    CString path;
    if (!m_docManager.DoPromptFileName(path, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE))
        return;
    OpenProject(path);
}

BOOL CAppObj::MayReplaceProject()
{
    // The project's own question comes first, as the document template asks it before the
    // new or opened document asks the libraries and the solver.
    return m_pCurrentDocument->SaveModified() && CanCloseAll(FALSE);
}

BOOL CAppObj::OpenProject(const CString& path)
{
    if (!MayReplaceProject())
        return FALSE;
    // The document reports a file it cannot read itself and keeps the project it had.
    // An opened file joins the recent files through the document's path.
    return m_pCurrentDocument->OpenDocumentFile(path.GetString());
}

void CAppObj::OnUpdateFileCommand(CCmdUI* pCmdUI)
{
    bool enable = m_pCurrentDocument && !m_pCurrentDocument->IsObjectEditOpen();
    // A recent-file item without a file has nothing to open.
    if (IsRecentFileCommand(pCmdUI->m_nID))
    {
        const int index = static_cast<int>(pCmdUI->m_nID - ID_FILE_MRU_FILE1);
        enable = enable && !m_recentFiles.Get(index).IsEmpty();
    }
    pCmdUI->Enable(enable);
}

void CAppObj::OnOpenRecentFile(UINT id)
{
    // All sixteen entries count as the first.
    CountCommandUse(ID_FILE_MRU_FILE1);
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    const CString path = m_recentFiles.Get(index);
    if (path.IsEmpty() || !m_pCurrentDocument || m_pCurrentDocument->IsObjectEditOpen())
        return;
    if (!MayReplaceProject())
        return;
    // A file that cannot be opened (gone, damaged) leaves the list; the document has said why.
    if (!m_pCurrentDocument->OpenDocumentFile(path.GetString()))
        m_recentFiles.Remove(index);
}

void CAppObj::OnFilePrintSetup()
{
    CountCommandUse(ID_FILE_PRINT_SETUP);
    (void)TRegistry<IPageSetup>::Get().RunPageSetup(m_pMainWnd ? m_pMainWnd->GetPeer() : nullptr);
}

// ---- Help --------------------------------------------------------------------------------------

void CAppObj::OnAppAbout()
{
    CountCommandUse(ID_APP_ABOUT);
    CAboutDlg dlg(m_pszAppName, GetVersionInfoText(), m_b64Bit, GetUiMainWnd());
    dlg.DoModal();
}

void CAppObj::OnCheckForUpdates()
{
    CountCommandUse(ID_CHECK_UPDATE);
    CheckForUpdates(TRUE);
}

void CAppObj::OnSupport()
{
    CountCommandUse(ID_SUPPORT);
    const CString title = m_pCurrentDocument ? m_pCurrentDocument->GetTitle() : CString();
    CString text = LoadResString(kSupportTextId);
    text.Replace("%s", title.GetString());
    DoMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CAppObj::OnHelpTip()
{
    CountCommandUse(ID_HELP_TIP);
    ShowTipOfTheDay();
}

void CAppObj::ShowTipOfTheDay()
{
    CTipDlg dlg(m_profile.m_misc, GetTipFilePath(), GetUiMainWnd());
    dlg.DoModal();
}

void CAppObj::OnUpdateHelpTip(CCmdUI* pCmdUI)
{
    // Only a tip file that yields a tip makes the command useful.
    CTipDlg dlg(m_profile.m_misc, GetTipFilePath());
    pCmdUI->Enable(dlg.LoadTips() > 0);
}

// ---- Tools and libraries -----------------------------------------------------------------------

void CAppObj::OnFindObject()
{
    CountCommandUse(ID_TOOLS_FINDOBJECT);
    RunAppDialog(ID_TOOLS_FINDOBJECT);
}

void CAppObj::OnMaterials()
{
    CountCommandUse(ID_TOOLS_MATERIALS);
    RunAppDialog(ID_TOOLS_MATERIALS);
}

void CAppObj::OnIcPackages()
{
    CountCommandUse(ID_TOOLS_CHIPS);
    RunAppDialog(ID_TOOLS_CHIPS);
}

void CAppObj::OnDataCentreLibrary()
{
    RunAppDialog(ID_TOOLS_DCLIB);
}

void CAppObj::OnPcbComponentsLibrary()
{
    RunAppDialog(ID_TOOLS_PCBCOMPLIB);
}

void CAppObj::OnPreferences()
{
    CountCommandUse(ID_APP_PREFERENCES);
    if (RunAppDialog(ID_APP_PREFERENCES) == IDOK)
        UpdateAll(nullptr, kHintViewOptions, nullptr);
}

void CAppObj::OnUnitsSetup()
{
    CountCommandUse(ID_UNITS_SETUP);
    RunUnitsSetup(GetUiMainWnd());
}

void CAppObj::OnStartMardune()
{
    CountCommandUse(ID_TOOLS_MARDUNE);
    if (m_programs.GetMardunePath().IsEmpty())
        return;
    TProcessStart start;
    start.program = m_programs.GetMardunePath();
    // The calculator lives on its own: it keeps none of the modeller's input or output, so it
    // holds no pipe of whoever started the modeller after the modeller has gone.
    start.inputFile = "/dev/null";
    start.outputFile = "/dev/null";
    start.errorToOutput = true;
    m_pMardune = std::make_unique<CProcess>();
    if (!m_pMardune->Start(start))
    {
        m_pMardune.reset();
        DoMessageBox(kMarduneFailedId, MB_OK | MB_ICONERROR);
    }
}

void CAppObj::OnUpdateStartMardune(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_programs.GetMardunePath().IsEmpty());
}

// ---- Paint bar ----------------------------------------------------------------------------------

void CAppObj::OnSelectColor()
{
    CountCommandUse(ID_PAINT_SELECT_COLOR);
    CColorDialog dialog(m_colors.GetColor(kNewComponentsColor),
                        CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT, GetUiMainWnd());
    dialog.m_cc.lpCustColors = m_profile.m_customColors.data();
    if (dialog.DoModal() != IDOK)
        return;
    m_pMruPainting->AddColor(dialog.GetColor());
}

void CAppObj::OnSelectTexture()
{
    CountCommandUse(ID_PAINT_SELECT_TEXTURE);
    CTexturesLibsContainer* const textures = m_textures.GetContainer();
    if (!textures)
        return;
    CTexturesManagerDlg dialog(textures, nullptr, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // Each goes to the front in turn, so the last selected ends up first.
    for (CTexture* texture : dialog.GetSelection())
        m_pMruPainting->AddTexture(texture);
}

void CAppObj::OnUpdateSelectTexture(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_textures.GetContainer() != nullptr);
}

// ---- View options kept in the profile -----------------------------------------------------------

void CAppObj::OnShowAnchorLines()
{
    CountCommandUse(ID_VIEW_SHOWANCHORLINES);
    int& flag = ViewFlag(m_profile, ID_VIEW_SHOWANCHORLINES);
    flag = !flag;
    UpdateAll(nullptr, kHintViewOptions, nullptr);
}

void CAppObj::OnShowSnapGrid()
{
    CountCommandUse(ID_VIEW_SHOWSNAPGRID);
    int& flag = ViewFlag(m_profile, ID_VIEW_SHOWSNAPGRID);
    flag = !flag;
    UpdateAll(nullptr, kHintViewOptions, nullptr);
}

void CAppObj::OnSnapToAnchorLines()
{
    CountCommandUse(ID_VIEW_SNAPTOANCHORLINES);
    int& flag = ViewFlag(m_profile, ID_VIEW_SNAPTOANCHORLINES);
    flag = !flag;
}

void CAppObj::OnSnapToGrid()
{
    CountCommandUse(ID_VIEW_SNAPTOGRID);
    int& flag = ViewFlag(m_profile, ID_VIEW_SNAPTOGRID);
    flag = !flag;
}

void CAppObj::OnUpdateViewFlag(CCmdUI* pCmdUI)
{
    // Without a project the options have nothing to act on: disabled and unchecked.
    const bool document = m_pCurrentDocument != nullptr;
    pCmdUI->Enable(document);
    pCmdUI->SetCheck(document && ViewFlag(m_profile, pCmdUI->m_nID) ? 1 : 0);
}

// ---- Solver tools -------------------------------------------------------------------------------

void CAppObj::OnOptCenter()
{
    CountCommandUse(ID_VIEW_OPTCENTER);
    if (!m_pCurrentDocument || m_pOptCenterDlg)
        return;
    m_pCurrentDocument->SetObjectEditOpen(true);
    m_pOptCenterDlg =
        TRegistry<IAppDialogs>::Get().OpenOptCenter(*m_pCurrentDocument, GetUiMainWnd());
    if (!m_pOptCenterDlg)
        // No optimiser window: nothing will ever end the edit, so the document is freed now.
        m_pCurrentDocument->SetObjectEditOpen(false);
}

void CAppObj::OnUpdateOptCenter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_pOptCenterDlg && m_pCurrentDocument &&
                   TRegistry<IAppDialogs>::Get().HasDialog(EAppDialog::OptCenter));
}

void CAppObj::OnParametrization()
{
    CountCommandUse(ID_VIEW_PARAMETRIZATION);
    RunAppDialog(ID_VIEW_PARAMETRIZATION);
}

void CAppObj::OnSelectServer()
{
    CSelectServerDlg dialog({&m_profile.m_domainExcluded, &m_profile.m_externalIncluded});
    if (dialog.DoModal() == IDOK)
        GetBatchQueue().RefreshSolverServers();
}

// ---- Shared update rules ------------------------------------------------------------------------

void CAppObj::OnUpdateDialogCommand(CCmdUI* pCmdUI)
{
    const int dialog = DialogOfCommand(pCmdUI->m_nID);
    pCmdUI->Enable(dialog >= 0 &&
                   TRegistry<IAppDialogs>::Get().HasDialog(static_cast<EAppDialog>(dialog)));
}

void CAppObj::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CAppObj::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CAppObj::OnUpdateMissingService(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
