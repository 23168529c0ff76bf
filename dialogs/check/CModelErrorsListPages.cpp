// The list pages of the Model Check window: their rows from the findings, and the way from a
// row to its object or settings.
#include "dialogs/check/CModelErrorsListPages.h"

#include "dialogs/check/ModelCheckIds.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "document/CSorvikDoc.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"

#include <cstdio>

namespace
{
/// The line texts of the Properties Conflicts codes; a null text uses the finding's own.
struct TPropsLine
{
    // LineOf compares this with a finding's m_nCode. The codes have gaps, and a code without an
    // entry gives an empty line.
    int code;
    // Passed to LoadResStringOr together with the text. It is 0 where the text is null, since
    // LineOf returns before it would be used.
    unsigned int id;
    const char* text;
};

// The search stops at the first entry with the code, so each code may appear once and the order is
// free. A new code needs only a row here for its text. If its row should open settings instead of
// an object, Refill of the Properties Conflicts page needs a case too, as it has for code 5.
constexpr TPropsLine kPropsLines[] = {
    {1, 1405, "PCB '%s' : Board thickness less than sum of layers"},
    {2, 1421, "PCB '%s' : Board thickness exceeds 4 mm"},
    {3, 1448, "Object '%s' : default UAF filter thickness changed"},
    {4, 1518, "Object '%s' : compact model heat sink requires flow"},
    {5, 1521, "Incorrect Solar Radiation settings."},
    {6, 1563, "Hollow Box '%s' : Wall thickness exceeds 4 mm"},
    {8, 0, nullptr},
    {10, 1704,
     "Component '%s' has T-dependent heat source, but probe of the heat source does not exist."},
    {13, 1725, "Temperature of '%s' is lower than minimum allowed."},
    {14, 1754, "'%s' fan curves are not allowed in transient flows."},
    {17, 1764, "Conflict encountered during snapping. Please email the case to "
               "support@sorvik.example."},
    {18, 1771, "It is not possible to use Fast solver with cyclic Enclosure boundary conditions."},
    {19, 1784, "Cold Plate option for Plates is no longer available. To continue, replace Plate "
               "with Cold Plate component."},
    {21, 0, nullptr},
    {22, 1817, "'%s' time dependent fan curves are not allowed in steady flows."},
    {23, 1831, "The number of VIAs exceeds specified area of component '%s'."},
    {24, 1920, "'%s' time dependent power are not allowed in steady flows."},
    {26, 1967, "Emissivity must be enabled in objects with Specified Temperature (%s)"},
    {27, 1968, "Emissivity must be enabled in objects with zero thermal conductivity (%s)"},
    {28, 1975, "CAD Imported object (%s) can have only isotropic thermal conductivity"},
    {29, 1976, "Obsolete Fan (%s) with specified flow direction"},
    {30, 1981, "Axial Fan (%s) with Agnle > 0 must have Hub Diameter = 0"},
    {31, 1982, "Axial Fan (%s) with Agnle > 0 must have Shroud Depth = 0"},
};

/// The format's "%s" (the first one only) filled with the argument; the rest as it stands.
CString FillName(const CString& format, const CString& name)
{
    // The text is replaced by hand rather than by printf, so a percent sign in a name or elsewhere
    // in the format stays as it is. "PCB '%s' : x" with the name "Main" gives "PCB 'Main' : x"; a
    // format without "%s" comes back unchanged.
    std::string text(format.GetString());
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name.GetString());
    return CString(text.c_str());
}

// Keeps the category's errors that really are of class T, in the order GetErrors gave them. Errors
// of another class are dropped silently, so there can be fewer records than CountErrors reports.
// The pointers are borrowed: use them at once and don't keep them.
template <class T> std::vector<const T*> RecordsOf(const CModelErrorSettings& settings, int bit)
{
    std::vector<CModelError*> all;
    settings.GetErrors(bit, all);
    std::vector<const T*> records;
    for (const CModelError* error : all)
        if (const auto* record = dynamic_cast<const T*>(error))
            records.push_back(record);
    return records;
}

// Rows count from 0, so the first item of the Miscellaneous list gets this grey and the second
// gets white.
constexpr COLORREF kEvenRowColor = RGB(240, 240, 240);
constexpr COLORREF kOddRowColor = RGB(255, 255, 255);
} // namespace

// The command is posted, not sent, so it runs only after the list's notification handler has
// returned, and the caller learns nothing of its outcome.
void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        (void)main->PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// True means the target is dealt with. Both double-click handlers then stop, because a marker is
// not a path that could be looked up in the tree.
bool PostSettingsMarker(const CString& target)
{
    if (target == kGlobalSettingsMarker)
        PostToMainWindow(ID_PACKAGE_GLOBCOND);
    else if (target == kSolverSettingsMarker)
        PostToMainWindow(ID_SOLVER_SETTINGS);
    else
        return false;
    return true;
}

// ---- The placeholder page ---------------------------------------------------------------------

CModelErrorsDummyPage::CModelErrorsDummyPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_SUBCATEGORY, document, dialog)
{
}

// There are no rows to rebuild, so a refill only repaints the page at once.
void CModelErrorsDummyPage::Refill()
{
    Invalidate(TRUE);
    UpdateWindow();
}

// ---- Component Conflicts ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CModelErrorsCCPage, CModelErrorsBasePage)
    ON_NOTIFY(NM_CLICK, mc::IDC_CONFLICT_LIST, OnListClick)
    ON_LBN_DBLCLK(mc::IDC_FIRST_OBJECT, OnFirstObjectDblClk)
    ON_LBN_DBLCLK(mc::IDC_SECOND_OBJECT, OnSecondObjectDblClk)
END_MESSAGE_MAP()

CModelErrorsCCPage::CModelErrorsCCPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_COMPONENTS, document, dialog)
{
}

int CModelErrorsCCPage::GetCategoryBit() const
{
    return MODEL_ERROR_COMPONENTS;
}

// The controls are attached and the columns inserted before Refill, which writes into all three of
// them.
BOOL CModelErrorsCCPage::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(mc::IDC_CONFLICT_LIST, this);
    (void)m_first.SubclassDlgItem(mc::IDC_FIRST_OBJECT, this);
    (void)m_second.SubclassDlgItem(mc::IDC_SECOND_OBJECT, this);
    CRect client;
    m_list.GetClientRect(&client);
    // The width of a vertical scroll bar is kept free, so its appearance does not push the column
    // out of view: a 400 pixel client with a 17 pixel bar gives 383. A very narrow list gives 0
    // instead of a negative width. Columns 1 and 2 have no width because they only store the two
    // paths for OnListClick.
    const int width = client.Width() - TRegistry<IWindowHost>::Get().GetSystemMetric(SM_CXVSCROLL);
    (void)m_list.InsertColumn(0, CString(), LVCFMT_LEFT, width > 0 ? width : 0);
    (void)m_list.InsertColumn(1, CString(), LVCFMT_LEFT, 0);
    (void)m_list.InsertColumn(2, CString(), LVCFMT_LEFT, 0);
    (void)m_list.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
    CModelErrorsBasePage::OnInitDialog();
    Refill();
    return TRUE;
}

void CModelErrorsCCPage::Refill()
{
    BeginListReset(m_list);
    (void)m_list.DeleteAllItems();
    // The two boxes show the paths of a row clicked earlier, which may no longer exist after the
    // refill.
    m_first.ResetContent();
    m_second.ResetContent();
    if (m_settings.CountErrors(MODEL_ERROR_COMPONENTS) > 0)
    {
        int row = 0;
        for (const CComponentConflict* conflict :
             RecordsOf<CComponentConflict>(m_settings, MODEL_ERROR_COMPONENTS))
        {
            // The subitems go to the row that InsertItem reports, and the increment then places
            // the next conflict below it.
            row = m_list.InsertItem(row, conflict->GetDescription());
            (void)m_list.SetItemText(row, 1, conflict->m_strFirstPath);
            (void)m_list.SetItemText(row, 2, conflict->m_strSecondPath);
            ++row;
        }
    }
    EndListReset(m_list);
}

void CModelErrorsCCPage::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    const int row = info ? info->iItem : -1;
    // A click beside the rows arrives with item -1; the paths of the last clicked row then stay on
    // show.
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    // Each box is emptied first, so it holds just the one path of the clicked row, taken from the
    // hidden columns.
    m_first.ResetContent();
    (void)m_first.AddString(m_list.GetItemText(row, 1));
    m_second.ResetContent();
    (void)m_second.AddString(m_list.GetItemText(row, 2));
}

void CModelErrorsCCPage::OnFirstObjectDblClk()
{
    OnObjectDblClk(m_first);
}

void CModelErrorsCCPage::OnSecondObjectDblClk()
{
    OnObjectDblClk(m_second);
}

void CModelErrorsCCPage::OnObjectDblClk(CListBox& list)
{
    const int line = list.GetCurSel();
    // GetCurSel is negative when no line is selected, for example after a double-click in an empty
    // box.
    if (line < 0)
        return;
    CString path;
    (void)list.GetText(line, path);
    m_document.SelectObjectByName(path);
}

// ---- Properties Conflicts ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CModelErrorsPCBPage, CModelErrorsBasePage)
    ON_LBN_DBLCLK(mc::IDC_PROPS_LIST, OnListDblClk)
END_MESSAGE_MAP()

CModelErrorsPCBPage::CModelErrorsPCBPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_PROPS_CONFLICTS, document, dialog)
{
}

int CModelErrorsPCBPage::GetCategoryBit() const
{
    return MODEL_ERROR_PROPS_CONFLICT;
}

// The list must be attached before Refill adds lines to it.
BOOL CModelErrorsPCBPage::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(mc::IDC_PROPS_LIST, this);
    CModelErrorsBasePage::OnInitDialog();
    Refill();
    return TRUE;
}

// Codes 8 and 21 return the finding's own text untouched. Code 2 with the name "Main" and the
// built-in text gives "PCB 'Main' : Board thickness exceeds 4 mm".
CString CModelErrorsPCBPage::LineOf(int code, const CString& name, const CString& ownText) const
{
    for (const TPropsLine& line : kPropsLines)
    {
        if (line.code != code)
            continue;
        if (!line.text)
            return ownText;
        return FillName(LoadResStringOr(line.id, line.text), name);
    }
    // An unknown code still gets a line, though an empty one, so lines and targets stay in step.
    return CString();
}

// The list and m_targets are filled in parallel: line n leads to m_targets[n]. That holds only
// while the list box keeps insertion order, so it must not sort its lines.
void CModelErrorsPCBPage::Refill()
{
    m_list.ResetContent();
    m_targets.clear();
    if (m_settings.CountErrors(MODEL_ERROR_PROPS_CONFLICT) > 0)
    {
        for (const CCompPropsConflict* record :
             RecordsOf<CCompPropsConflict>(m_settings, MODEL_ERROR_PROPS_CONFLICT))
        {
            (void)m_list.AddString(LineOf(record->m_nCode, record->m_strName, record->m_strText));
            // Code 5 concerns the global settings and not an object, so its target is the marker
            // that PostSettingsMarker recognizes.
            m_targets.push_back(record->m_nCode == 5 ? CString(kGlobalSettingsMarker)
                                                     : record->m_strPath);
        }
    }
    Invalidate(TRUE);
    UpdateWindow();
}

void CModelErrorsPCBPage::OnListDblClk()
{
    const int line = m_list.GetCurSel();
    if (line < 0 || line >= static_cast<int>(m_targets.size()))
        return;
    // Taken as a copy, so it stays valid even if selecting the object leads to a refill that
    // clears m_targets.
    const CString target = m_targets[static_cast<size_t>(line)];
    if (target.IsEmpty() || PostSettingsMarker(target))
        return;
    // The path may be out of date if the tree changed since the last refill. Without this lookup
    // the Properties command would be posted for whatever happens to be selected.
    CNodeObj* root = m_document.GetShownRoot();
    if (!root || !FindNodeByPath(root, target.GetString()))
        return;
    m_document.SelectObjectByName(target);
    // Posted after the selection call, so the object has been chosen by the time the command is
    // handled.
    PostToMainWindow(ID_EDIT_PROPERTIES);
}

// ---- Miscellaneous ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CModelErrorsMiscPage, CModelErrorsBasePage)
    ON_LBN_DBLCLK(mc::IDC_MISC_LIST, OnListDblClk)
END_MESSAGE_MAP()

CModelErrorsMiscPage::CModelErrorsMiscPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_MISC, document, dialog)
{
}

int CModelErrorsMiscPage::GetCategoryBit() const
{
    return MODEL_ERROR_MISC;
}

BOOL CModelErrorsMiscPage::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(mc::IDC_MISC_LIST, this);
    CModelErrorsBasePage::OnInitDialog();
    Refill();
    return TRUE;
}

void CModelErrorsMiscPage::Refill()
{
    // Deletes from the end, so the indexes of the remaining items do not shift.
    while (m_list.GetCount() > 0)
        m_list.DeleteItem(m_list.GetCount() - 1);
    m_targets.clear();
    if (m_settings.CountErrors(MODEL_ERROR_MISC) > 0)
    {
        int i = 0;
        // The counter only alternates the row colours. Items and targets are added together, so an
        // item's index also finds its path in OnListDblClk.
        for (const CPropsMiscWarning* record :
             RecordsOf<CPropsMiscWarning>(m_settings, MODEL_ERROR_MISC))
        {
            (void)m_list.AddItem(record->m_strText, RGB(0, 0, 0),
                                 i % 2 == 0 ? kEvenRowColor : kOddRowColor);
            m_targets.push_back(record->m_strPath);
            ++i;
        }
    }
    Invalidate(TRUE);
    UpdateWindow();
}

void CModelErrorsMiscPage::OnListDblClk()
{
    const int line = m_list.GetCurSel();
    if (line < 0 || line >= static_cast<int>(m_targets.size()))
        return;
    const CString target = m_targets[static_cast<size_t>(line)];
    if (PostSettingsMarker(target))
        return;
    CNodeObj* root = m_document.GetShownRoot();
    CNodeObj* node = root ? FindNodeByPath(root, target.GetString()) : nullptr;
    // For a node inside a parametric object, the parametric object is selected below in place of
    // the node itself.
    CNodeObj* parametric = node ? FindAncestorOfClass(node, RUNTIME_CLASS(CParametricObj)) : nullptr;
    bool inPcb = false;
    // The climb starts at the node itself, so a PCB counts as being inside one. It ends at the
    // first PCB found or above the root.
    for (const CNodeObj* up = node; up && !inPcb; up = up->GetParent())
        inPcb = up->AsNewPcbObj() != nullptr;
    if (parametric)
        (void)m_document.SetCurrentObject(parametric, true, true, true);
    else
        m_document.SelectObjectByName(target);
    // Within a PCB the double-click only selects; elsewhere it also opens the properties.
    if (!inPcb)
        PostToMainWindow(ID_EDIT_PROPERTIES);
}
