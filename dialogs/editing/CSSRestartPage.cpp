// CSSRestartPage: the field file's fields and the values that follow the mode.
#include "dialogs/editing/CSSRestartPage.h"

#include "dialogs/editing/CSSFilePath.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "ui/NumericExchange.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace ss;

// Edits the settings of the field file, with a save frequency and a number of files to keep that
// are either typed or derived from the steady or transient mode. Members are loaded before the
// controls exist and stored after a successful exchange. Handlers for the save and automatic boxes
// set which fields can be edited, and UpdateAutoValues refreshes the derived numbers. A mode
// change arrives through SetTransient and takes the same route.
IMPLEMENT_DYNAMIC(CSSRestartPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSRestartPage, CSSPageBase)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_SAVE_FILE, OnSaveRestart)
ON_BN_CLICKED(IDC_AUTO_FREQUENCY, OnAutoFrequency)
ON_BN_CLICKED(IDC_AUTO_KEEP, OnAutoKeep)
END_MESSAGE_MAP()

CSSRestartPage::CSSRestartPage(CSolverSettings* settings, CSorvikDoc* document)
    : CSSPageBase(kRestartTemplate, settings, document), m_bTransient(settings->IsTransient())
{
}

BOOL CSSRestartPage::OnInitDialog()
{
    const CSolverSettings& s = *m_pSettings;
    m_bSaveRestart = s.bSaveRestart;
    s.GetFieldFilePath(m_strFieldFile);
    m_nFrequency = s.nSaveFrequency;
    m_bAutoFrequency = s.bAutoSaveFrequency;
    m_nFilesToKeep = s.nFilesToKeep;
    m_bAutoKeep = s.bAutoFilesToKeep;
    CSSPageBase::OnInitDialog();
    // Needs the boxes already filled, as it reads them to set the enabled states; with saving on,
    // it also replaces stored automatic numbers by those of the current mode.
    OnSaveRestart();
    return TRUE;
}

void CSSRestartPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SAVE_FILE, m_bSaveRestart);
    DDX_Text(pDX, IDC_FILE_PATH, m_strFieldFile);
    DDV_ResultFileFolder(pDX, IDC_FILE_PATH, m_strFieldFile);
    DDX_Text(pDX, IDC_FREQUENCY, m_nFrequency);
    // Applies only when reading from the controls. Throwing makes UpdateData return FALSE, which
    // stops both StoreSettings and UpdateAutoValues before they change anything.
    if (pDX->m_bSaveAndValidate &&
        !ValidateGreater(m_nFrequency, 0.0, nullptr, -1, this, IDC_FREQUENCY, false))
        throw CUserException();
    DDX_Check(pDX, IDC_AUTO_FREQUENCY, m_bAutoFrequency);
    DDX_Text(pDX, IDC_KEEP, m_nFilesToKeep);
    DDX_Check(pDX, IDC_AUTO_KEEP, m_bAutoKeep);
}

BOOL CSSRestartPage::StoreSettings()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CSolverSettings& s = *m_pSettings;
    s.bSaveRestart = m_bSaveRestart;
    s.SetFieldFile(m_strFieldFile.GetString());
    s.nSaveFrequency = m_nFrequency;
    s.bAutoSaveFrequency = m_bAutoFrequency;
    s.nFilesToKeep = m_nFilesToKeep;
    s.bAutoFilesToKeep = m_bAutoKeep;
    // The automatic values follow the mode as stored (the Steady/Transient page may have
    // written its mode before or after this page).
    s.UpdateAutoFileValues();
    return TRUE;
}

void CSSRestartPage::SetTransient(bool transient)
{
    // The mode is remembered even without a window, so a page opened later starts from the right
    // one.
    m_bTransient = transient;
    if (GetSafeHwnd())
        UpdateAutoValues();
}

// Reads all controls first, because the final UpdateData(FALSE) rewrites them all and would
// otherwise discard typed text such as a new file path. Only numbers whose automatic box is
// checked are replaced. With automatic frequency on and automatic keep off, a typed number of
// files survives a mode change.
void CSSRestartPage::UpdateAutoValues()
{
    if (!UpdateData(TRUE))
        return;
    const int mode = m_bTransient ? 1 : 0;
    if (m_bAutoFrequency)
        m_nFrequency = CSolverSettings::GetAutoSaveFrequency(mode);
    if (m_bAutoKeep)
        m_nFilesToKeep = CSolverSettings::GetAutoFilesToKeep(mode);
    (void)UpdateData(FALSE);
}

void CSSRestartPage::OnBrowse()
{
    BrowseResultFile(this, IDC_FILE_PATH, IDS_RESTART_FILTER, ".fld");
}

void CSSRestartPage::OnSaveRestart()
{
    const bool save = IsDlgButtonChecked(IDC_SAVE_FILE) == BST_CHECKED;
    m_bSaveRestart = save ? 1 : 0;
    for (int id : {IDC_FILE_PATH, IDC_BROWSE, IDC_FREQUENCY_LABEL, IDC_AUTO_FREQUENCY,
                   IDC_KEEP_LABEL, IDC_AUTO_KEEP})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(save ? TRUE : FALSE);
    const bool autoFrequency = IsDlgButtonChecked(IDC_AUTO_FREQUENCY) == BST_CHECKED;
    const bool autoKeep = IsDlgButtonChecked(IDC_AUTO_KEEP) == BST_CHECKED;
    // A number can be edited only while saving is on and its automatic box is off, so these two
    // fields are left out of the loop above.
    if (CWnd* item = GetDlgItem(IDC_FREQUENCY))
        item->EnableWindow(save && !autoFrequency ? TRUE : FALSE);
    if (CWnd* item = GetDlgItem(IDC_KEEP))
        item->EnableWindow(save && !autoKeep ? TRUE : FALSE);
    if (save && (autoFrequency || autoKeep))
        UpdateAutoValues();
}

void CSSRestartPage::OnAutoFrequency()
{
    const bool automatic = IsDlgButtonChecked(IDC_AUTO_FREQUENCY) == BST_CHECKED;
    m_bAutoFrequency = automatic ? 1 : 0;
    // The save box need not be tested here, since OnSaveRestart disables the automatic box while
    // saving is off. Turning automatic off leaves the last derived number in the field as a
    // starting point for editing.
    if (CWnd* item = GetDlgItem(IDC_FREQUENCY))
        item->EnableWindow(automatic ? FALSE : TRUE);
    if (automatic)
        UpdateAutoValues();
}

void CSSRestartPage::OnAutoKeep()
{
    const bool automatic = IsDlgButtonChecked(IDC_AUTO_KEEP) == BST_CHECKED;
    m_bAutoKeep = automatic ? 1 : 0;
    if (CWnd* item = GetDlgItem(IDC_KEEP))
        item->EnableWindow(automatic ? FALSE : TRUE);
    if (automatic)
        UpdateAutoValues();
}
