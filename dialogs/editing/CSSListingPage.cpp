// CSSListingPage: the listing's fields, its planes per axis and their checks.
#include "dialogs/editing/CSSListingPage.h"

#include "dialogs/editing/CSSFilePath.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "ui/NumericExchange.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CListBox.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <string>

using namespace ss;

// Edits the listing settings in working members, with one ascending list of plane numbers for each
// axis. OnInitDialog takes the plane counts from the grids and prunes the stored lists before
// copying them. OnAxis is the common refresh: the add and remove handlers change the current
// axis's list and its remembered row, then call it to refill the box, the spin range and the
// buttons. Enabling runs in a chain from OnSaveListing through EnablePlaneControls to
// UpdateButtons. The lists reach the settings only in StoreSettings.
IMPLEMENT_DYNAMIC(CSSListingPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSListingPage, CSSPageBase)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_SAVE_FILE, OnSaveListing)
ON_BN_CLICKED(IDC_LIST_VOLUME, OnListingType)
ON_BN_CLICKED(IDC_LIST_PLANES, OnListingType)
ON_BN_CLICKED(IDC_AXIS_X, OnAxis)
ON_BN_CLICKED(IDC_AXIS_Y, OnAxis)
ON_BN_CLICKED(IDC_AXIS_Z, OnAxis)
ON_BN_CLICKED(IDC_PLANE_ADD, OnAdd)
ON_BN_CLICKED(IDC_PLANE_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_PLANE_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_PLANE_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

namespace
{
/// The variables' boxes: the seven cell variables, then the three face variables.
constexpr int kVariableIds[10] = {IDC_LIST_CELL_P,  IDC_LIST_CELL_T,  IDC_LIST_CELL_VT,
                                  IDC_LIST_CELL_K,  IDC_LIST_CELL_VX, IDC_LIST_CELL_VY,
                                  IDC_LIST_CELL_VZ, IDC_LIST_FACE_T,  IDC_LIST_FACE_H,
                                  IDC_LIST_FACE_YPLUS};
// The position in this array is the axis number that also indexes m_planes, m_counts and
// m_selected. CheckRadioButton and GetCheckedRadioButton take the first and last of these ids as a
// range, so the ids must be consecutive.
constexpr int kAxisIds[3] = {IDC_AXIS_X, IDC_AXIS_Y, IDC_AXIS_Z};
constexpr int kPlaneControls[] = {IDC_AXIS_GROUP, IDC_AXIS_X,      IDC_AXIS_Y,
                                  IDC_AXIS_Z,     IDC_PLANE_LABEL, IDC_PLANE,
                                  IDC_PLANE_SPIN, IDC_SELECTED_LABEL, IDC_SELECTED_LIST};

// Only the first "%d" is replaced, by plain text substitution; a label without one is returned
// unchanged. With a count of 12, "X (%d)" becomes "X (12)".
CString FormatCount(const CString& format, int count)
{
    std::string text = format.GetString();
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return CString(text);
}
} // namespace

CSSListingPage::CSSListingPage(CSolverSettings* settings, CSorvikDoc* document)
    : CSSPageBase(kListingTemplate, settings, document)
{
}

BOOL CSSListingPage::OnInitDialog()
{
    CSolverSettings& s = *m_pSettings;
    // A stored value other than 1 is shown as the first button, because the radio exchange works
    // with a button index of 0 or 1 here.
    m_nUnits = s.nOutputUnits == 1 ? 1 : 0;
    m_nListingType = s.nListingType == 1 ? 1 : 0;
    m_bSaveListing = s.bSaveListing;
    s.GetListingFilePath(m_strListingFile);
    for (int i = 0; i < 7; ++i)
        m_vars[i] = s.ListCellVars[i];
    for (int i = 0; i < 3; ++i)
        m_vars[7 + i] = s.ListFaceVars[i];

    // The planes are the root grid's cells along each axis; the grids are built first when
    // they were not.
    if (auto* grids = m_pDocument ? dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart())
                                  : nullptr)
    {
        // The rebuild runs only when no axis has cells, so grids that already exist are not built
        // again just to open the page.
        std::array<long long, 3> cells = grids->CountGridCells();
        if (cells[0] <= 0 && cells[1] <= 0 && cells[2] <= 0)
        {
            grids->RebuildAll();
            cells = grids->CountGridCells();
        }
        // The counts are wide integers; clamping keeps the conversion to int within range and
        // turns a negative count into 0, which leaves the axis without selectable planes.
        for (int axis = 0; axis < 3; ++axis)
            m_counts[axis] = static_cast<int>(std::clamp<long long>(cells[axis], 0, 1 << 30));
    }
    // Planes beyond the grid as it is now are dropped from the settings, even on Cancel.
    s.DropInvalidListPlanes(m_counts[0], m_counts[1], m_counts[2]);
    m_planes[0].Assign(s.ListPlanesX);
    m_planes[1].Assign(s.ListPlanesY);
    m_planes[2].Assign(s.ListPlanesZ);

    m_nAxis = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The label's own text serves as the format, so it must be read before the next line but
        // one overwrites it with the finished text.
        m_selected[axis] = 0;
        m_axisFormats[axis] = GetDlgItemText(kAxisIds[axis]);
        SetDlgItemText(kAxisIds[axis], FormatCount(m_axisFormats[axis], m_counts[axis]));
    }
    CheckRadioButton(IDC_AXIS_X, IDC_AXIS_Z, IDC_AXIS_X);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PLANE_SPIN)))
        (void)spin->SetPos32(1);
    // The base call comes before the two handlers below, because they read the check boxes and
    // radio buttons rather than the members.
    CSSPageBase::OnInitDialog();
    OnSaveListing();
    OnAxis();
    return TRUE;
}

void CSSListingPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SAVE_FILE, m_bSaveListing);
    DDX_Text(pDX, IDC_FILE_PATH, m_strListingFile);
    // The folder check runs even when the listing is switched off, so a path typed earlier must
    // still name an existing folder or be empty.
    DDV_ResultFileFolder(pDX, IDC_FILE_PATH, m_strListingFile);
    for (int i = 0; i < 10; ++i)
        DDX_Check(pDX, kVariableIds[i], m_vars[i]);
    DDX_Radio(pDX, IDC_LIST_SI, m_nUnits);
    DDX_Radio(pDX, IDC_LIST_VOLUME, m_nListingType);
}

BOOL CSSListingPage::StoreSettings()
{
    // The fields come from the controls here, while the plane lists are already current in the
    // members, since each handler changes them directly.
    if (!UpdateData(TRUE))
        return FALSE;
    CSolverSettings& s = *m_pSettings;
    s.nOutputUnits = m_nUnits;
    s.nListingType = m_nListingType;
    s.bSaveListing = m_bSaveListing;
    s.SetListingFile(m_strListingFile.GetString());
    for (int i = 0; i < 7; ++i)
        s.ListCellVars[i] = m_vars[i];
    for (int i = 0; i < 3; ++i)
        s.ListFaceVars[i] = m_vars[7 + i];
    s.ListPlanesX.Assign(m_planes[0]);
    s.ListPlanesY.Assign(m_planes[1]);
    s.ListPlanesZ.Assign(m_planes[2]);
    return TRUE;
}

void CSSListingPage::OnBrowse()
{
    BrowseResultFile(this, IDC_FILE_PATH, IDS_LISTING_FILTER, ".lst");
}

// Reads the controls, not the members, so the result is right even before a handler has copied a
// click into its member. Planes count as chosen only while the listing itself is being saved.
bool CSSListingPage::IsPlanesListing() const
{
    return IsDlgButtonChecked(IDC_SAVE_FILE) == BST_CHECKED &&
           IsDlgButtonChecked(IDC_LIST_PLANES) == BST_CHECKED;
}

void CSSListingPage::OnSaveListing()
{
    const bool save = IsDlgButtonChecked(IDC_SAVE_FILE) == BST_CHECKED;
    m_bSaveListing = save ? 1 : 0;
    for (int id : {IDC_FILE_PATH, IDC_BROWSE, IDC_LIST_UNITS_GROUP, IDC_LIST_SI, IDC_LIST_BRITISH,
                   IDC_LIST_TYPE_GROUP, IDC_LIST_VOLUME, IDC_LIST_PLANES, IDC_LIST_CELL_GROUP,
                   IDC_VARIABLES_GROUP})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(save ? TRUE : FALSE);
    for (int id : kVariableIds)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(save ? TRUE : FALSE);
    // The plane controls depend on two choices, so they are left to this call instead of being
    // enabled with the rest; ticking the listing must not enable them for a whole-volume listing.
    EnablePlaneControls();
}

void CSSListingPage::OnListingType()
{
    m_nListingType = IsDlgButtonChecked(IDC_LIST_PLANES) == BST_CHECKED ? 1 : 0;
    EnablePlaneControls();
}

void CSSListingPage::EnablePlaneControls()
{
    const bool planes = IsPlanesListing();
    for (int id : kPlaneControls)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(planes ? TRUE : FALSE);
    UpdateButtons();
}

void CSSListingPage::UpdateButtons()
{
    const bool planes = IsPlanesListing();
    const Array<int>& list = m_planes[m_nAxis];
    // Adding a single plane stops once the list holds as many entries as the axis has planes,
    // which means all of them, because OnAdd refuses duplicates and numbers out of range.
    const std::pair<int, bool> states[] = {
        {IDC_PLANE_ADD_ALL, planes},
        {IDC_PLANE_ADD, planes && list.GetCount() < m_counts[m_nAxis]},
        {IDC_PLANE_REMOVE, planes && !list.IsEmpty()},
        {IDC_PLANE_REMOVE_ALL, planes && !list.IsEmpty()}};
    for (const auto& [id, enable] : states)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable ? TRUE : FALSE);
}

void CSSListingPage::OnAxis()
{
    const int checked = GetCheckedRadioButton(IDC_AXIS_X, IDC_AXIS_Z);
    for (int axis = 0; axis < 3; ++axis)
        if (kAxisIds[axis] == checked)
            m_nAxis = axis;
    if (auto* box = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED_LIST)))
    {
        // Redrawing is off while the box is refilled, which avoids flicker with long lists; it
        // must be switched on again before the box is invalidated.
        box->SetRedraw(FALSE);
        box->ResetContent();
        for (int plane : m_planes[m_nAxis])
            (void)box->AddString(CString(std::to_string(plane)));
        (void)box->SetCurSel(m_selected[m_nAxis]);
        box->SetRedraw(TRUE);
        box->Invalidate();
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PLANE_SPIN)))
        spin->SetRange32(1, m_counts[m_nAxis]);
    UpdateButtons();
}

void CSSListingPage::OnAdd()
{
    BOOL read = FALSE;
    const UINT typed = GetDlgItemInt(IDC_PLANE, &read, FALSE);
    const int count = m_counts[m_nAxis];
    // Text that does not read as an unsigned number is refused with the same message as 0, since
    // planes are numbered from 1.
    if (!read || typed < 1)
    {
        ReportLimitViolation(1.0, nullptr, -1, this, IDC_PLANE, IDS_ENTER_GREATER_OR_EQUAL, false);
        return;
    }
    // On an axis without planes the count is 0, so 1 is already too large and nothing can be
    // added.
    if (typed > static_cast<UINT>(std::max(count, 0)))
    {
        ReportLimitViolation(count, nullptr, -1, this, IDC_PLANE, IDS_ENTER_LESS_OR_EQUAL, false);
        return;
    }
    const int plane = static_cast<int>(typed);
    Array<int>& list = m_planes[m_nAxis];
    // A plane that is already listed is ignored without a message, which keeps the list free of
    // duplicates.
    if (std::find(list.begin(), list.end(), plane) != list.end())
        return;
    // The new plane goes before the first larger one, or at the end. Adding 7 to 2, 5, 9 stops at
    // 9 and inserts at index 2, giving 2, 5, 7, 9.
    int position = list.GetCount();
    for (int i = 0; i < list.GetCount(); ++i)
        if (list[i] > plane)
        {
            position = i;
            break;
        }
    list.InsertAt(position, plane);
    m_selected[m_nAxis] = position;
    // Once the list shows the new plane, the search below skips listed numbers: after adding 5 to
    // 3, 4, 6 the field moves to 7, if the axis has that many planes.
    OnAxis();
    // The field moves on to the next plane that is not listed yet, when there is one.
    for (int next = plane + 1; next <= count; ++next)
        if (std::find(list.begin(), list.end(), next) == list.end())
        {
            SetDlgItemInt(IDC_PLANE, static_cast<UINT>(next), FALSE);
            break;
        }
}

void CSSListingPage::OnAddAll()
{
    Array<int>& list = m_planes[m_nAxis];
    // The list is rebuilt from 1 upwards instead of being completed, so the order holds and no
    // duplicates arise whatever it held before.
    list.RemoveAll();
    for (int plane = 1; plane <= m_counts[m_nAxis]; ++plane)
        list.Add(plane);
    m_selected[m_nAxis] = 0;
    OnAxis();
}

void CSSListingPage::OnRemove()
{
    auto* box = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED_LIST));
    Array<int>& list = m_planes[m_nAxis];
    // The row of the box is used as the index into the list, so the box has to keep the order in
    // which OnAxis adds the planes.
    const int i = box ? box->GetCurSel() : -1;
    if (i < 0 || i >= list.GetCount())
        return;
    list.RemoveAt(i);
    // The selection stays at the same row, or moves up when the last row went: removing row 2 of
    // three selects row 1. An emptied list gives -1, which is raised to 0.
    m_selected[m_nAxis] = std::max(std::min(i, list.GetCount() - 1), 0);
    OnAxis();
}

void CSSListingPage::OnRemoveAll()
{
    m_planes[m_nAxis].RemoveAll();
    m_selected[m_nAxis] = 0;
    OnAxis();
}
