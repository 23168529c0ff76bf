// CSSPlotPage: the plot file's fields, the variable boxes and the automatic reference
// temperature.
#include "dialogs/editing/CSSPlotPage.h"

#include "dialogs/editing/CSSFilePath.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/SolverAutoValues.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include <string>

using namespace ss;

// Copies the plot settings into page members when the page opens, lets the dialog exchange move
// them to and from the controls, and writes them back once the exchange has accepted the input. In
// between, the click handlers read the check boxes directly, because a member can lag behind its
// control until the next UpdateData. Saving and the variable boxes depend on each other: turning
// saving on with no variable checked checks P, and clearing the last variable turns saving off.
// The transient state comes from outside, at opening and later through SetTransient.
IMPLEMENT_DYNAMIC(CSSPlotPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSPlotPage, CSSPageBase)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_SAVE_FILE, OnSavePlot)
ON_BN_CLICKED(IDC_PLOT_P, OnVariable)
ON_BN_CLICKED(IDC_PLOT_T, OnVariable)
ON_BN_CLICKED(IDC_PLOT_VT, OnVariable)
ON_BN_CLICKED(IDC_PLOT_V, OnVariable)
ON_BN_CLICKED(IDC_PLOT_Q, OnVariable)
ON_BN_CLICKED(IDC_PLOT_H, OnVariable)
ON_BN_CLICKED(IDC_PLOT_YPLUS, OnVariable)
ON_BN_CLICKED(IDC_PLOT_K, OnVariable)
END_MESSAGE_MAP()

namespace
{
/// The boxes in the page's order, and the place of each in the settings' list (P, T, Vt, k,
/// V, q, h, y+).
constexpr int kVariableIds[CSSPlotPage::kVariables] = {IDC_PLOT_P, IDC_PLOT_T,     IDC_PLOT_V,
                                                       IDC_PLOT_Q, IDC_PLOT_H,     IDC_PLOT_YPLUS,
                                                       IDC_PLOT_VT, IDC_PLOT_K};
// Maps a box's position on the page to its slot in PlotVars, for loading and storing alike. Box 2
// (V) uses slot 4 and box 6 (Vt) uses slot 2. A new variable needs an entry at the same position
// in both arrays.
constexpr int kStoredIndex[CSSPlotPage::kVariables] = {0, 1, 4, 5, 6, 7, 2, 3};
// Position of h in page order, for indexing kVariableIds; its slot in the settings is 6.
constexpr int kHIndex = 4;

bool AnyChecked(const CWnd& page)
{
    for (int id : kVariableIds)
        if (page.IsDlgButtonChecked(id) == BST_CHECKED)
            return true;
    return false;
}
} // namespace

CSSPlotPage::CSSPlotPage(CSolverSettings* settings, CSorvikDoc* document,
                         CSSSteadyPage* steadyPage)
    : CSSPageBase(kPlotTemplate, settings, document), m_pSteadyPage(steadyPage)
{
}

BOOL CSSPlotPage::OnInitDialog()
{
    const CSolverSettings& s = *m_pSettings;
    m_bSavePlot = s.bSavePlot;
    s.GetPlotFilePath(m_strPlotFile);
    for (int i = 0; i < kVariables; ++i)
        m_vars[i] = s.PlotVars[kStoredIndex[i]];
    // A stored -1 means automatic, so the page shows the temperature worked out from the document
    // instead.
    m_fHtcRef = s.fRefTempForHTC == -1.0 && m_pDocument ? GetAutoHtcRefTemperature(*m_pDocument)
                                                        : s.fRefTempForHTC;
    // Kept so that StoreSettings can tell an edit from an untouched value. With -1 stored and 300
    // shown, leaving 300 keeps the -1, while entering 310 stores 310.
    m_fHtcRefShown = m_fHtcRef;
    m_bRefine = s.bRefineImportedTriangles;
    m_bSingleFile = s.bTimeSingleFile;
    // The label names the unit as it is now; it is no unit label.
    const CUnitsTable* units = TRegistry<IDialogServices>::Get().GetUnitsTable();
    const TQuantityDef* quantity = units ? units->GetQuantity(kUnitTemperature) : nullptr;
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    std::string label = GetDlgItemText(IDC_HTC_TREF_LABEL).GetString();
    if (const std::size_t at = label.find("%s"); at != std::string::npos)
        label.replace(at, 2, unit ? unit->GetName().GetString() : "");
    SetDlgItemText(IDC_HTC_TREF_LABEL, CString(label));
    // The other page's mode wins while its window exists, since it may hold a choice not yet
    // stored in the document. With neither page nor document the run counts as steady.
    const bool transient = m_pSteadyPage && m_pSteadyPage->GetSafeHwnd()
                               ? m_pSteadyPage->GetMode() == 1
                               : m_pDocument && m_pDocument->IsTransient();
    CSSPageBase::OnInitDialog();
    SetTransient(transient);
    // Runs after the base call because it reads the save box back into m_bSavePlot and sets the
    // enabled states from the boxes.
    OnSavePlot();
    return TRUE;
}

void CSSPlotPage::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = TRegistry<IDialogServices>::Get().GetUnitsTable();
    DDX_Check(pDX, IDC_SAVE_FILE, m_bSavePlot);
    DDX_Text(pDX, IDC_FILE_PATH, m_strPlotFile);
    DDV_ResultFileFolder(pDX, IDC_FILE_PATH, m_strPlotFile);
    for (int i = 0; i < kVariables; ++i)
        DDX_Check(pDX, kVariableIds[i], m_vars[i]);
    DDX_UnitDouble(pDX, IDC_HTC_TREF, m_fHtcRef, units, kUnitTemperature, false);
    // Checked only when reading from the controls; the exception ends the exchange, so UpdateData
    // returns FALSE and StoreSettings writes nothing.
    if (pDX->m_bSaveAndValidate &&
        !ValidateGreater(m_fHtcRef, 0.0, units, kUnitTemperature, this, IDC_HTC_TREF, false))
        throw CUserException();
    DDX_Check(pDX, IDC_REFINE_IMPORTED, m_bRefine);
    DDX_Check(pDX, IDC_SINGLE_TIME_FILE, m_bSingleFile);
}

BOOL CSSPlotPage::StoreSettings()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CSolverSettings& s = *m_pSettings;
    s.bSavePlot = m_bSavePlot;
    s.SetPlotFile(m_strPlotFile.GetString());
    for (int i = 0; i < kVariables; ++i)
        s.PlotVars[kStoredIndex[i]] = m_vars[i];
    // An untouched automatic value stays automatic.
    if (m_fHtcRef != m_fHtcRefShown)
        s.fRefTempForHTC = m_fHtcRef;
    s.bRefineImportedTriangles = m_bRefine;
    s.bTimeSingleFile = m_bSingleFile;
    return TRUE;
}

void CSSPlotPage::SetTransient(bool transient)
{
    // Before the window exists there is no box to switch; OnInitDialog then works out the mode for
    // itself.
    if (CWnd* box = GetSafeHwnd() ? GetDlgItem(IDC_SINGLE_TIME_FILE) : nullptr)
        box->EnableWindow(transient ? TRUE : FALSE);
}

void CSSPlotPage::OnBrowse()
{
    BrowseResultFile(this, IDC_FILE_PATH, IDS_PLOT_FILTER, ".plt");
}

void CSSPlotPage::OnSavePlot()
{
    const bool save = IsDlgButtonChecked(IDC_SAVE_FILE) == BST_CHECKED;
    m_bSavePlot = save ? 1 : 0;
    for (int id : {IDC_FILE_PATH, IDC_BROWSE, IDC_VARIABLES_GROUP})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(save ? TRUE : FALSE);
    for (int id : kVariableIds)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(save ? TRUE : FALSE);
    // Setting a check from code sends no click, so OnVariable does not run here. The h field is
    // therefore updated afterwards, from the final state of the boxes.
    if (save && !AnyChecked(*this))
        CheckDlgButton(IDC_PLOT_P, BST_CHECKED);
    EnableHtcReference();
}

void CSSPlotPage::OnVariable()
{
    if (!AnyChecked(*this))
    {
        // Unchecking from code sends no click either, so OnSavePlot is called by hand to disable
        // the dependent fields.
        CheckDlgButton(IDC_SAVE_FILE, BST_UNCHECKED);
        OnSavePlot();
    }
    EnableHtcReference();
}

void CSSPlotPage::EnableHtcReference()
{
    // The reference temperature matters only for h, so its field needs both saving and the h box
    // checked.
    const bool enable = IsDlgButtonChecked(IDC_SAVE_FILE) == BST_CHECKED &&
                        IsDlgButtonChecked(kVariableIds[kHIndex]) == BST_CHECKED;
    for (int id : {IDC_HTC_TREF, IDC_HTC_TREF_LABEL})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable ? TRUE : FALSE);
}
