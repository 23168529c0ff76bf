// The Closely Spaced page: its findings, the faces on their lines and the fixes.
#include "dialogs/check/CModelErrorsCSpcPage.h"

#include "dialogs/check/CAnchorTolUpdateDlg.h"
#include "dialogs/check/CModelErrorsDlg.h"
#include "dialogs/check/ModelCheckIds.h"

#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"
#include "grid/CGridAndElements.h"
#include "grid/approximation/CGridNode.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridNodesArray.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/TFlagScope.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

namespace
{
// Shows closely spaced grid lines as a sortable list, lists what lies on the two lines of the
// selected finding, and repairs findings by deleting editable lines or raising zone tolerances.
// Refill copies the findings into m_warnings; rows, sorting and selection refer to them by index.
// A selection leads to FillLineLists, which also remembers the target of a double click. The fixes
// share m_bSelectedOnly and m_bMustGrow, change the grid inside an undoable edit and, after a
// change, have the window run the check again.
constexpr double kLowestThreshold = 1e-7;
constexpr double kHighestThreshold = 0.1;

int CompareNumbers(double a, double b)
{
    if (a < b)
        return -1;
    if (a == b)
        return 0;
    // Larger or unordered.
    return 1;
}

CString Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}
} // namespace

int ChooseEditableLineToRemove(const std::vector<double>& lines, int i, int j)
{
    const int count = static_cast<int>(lines.size());
    const bool hasI = i >= 0 && i < count;
    const bool hasJ = j >= 0 && j < count;
    if (!hasI || !hasJ)
        return hasI ? i : (hasJ ? j : -1);
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const double below = i > 0 ? lines[static_cast<size_t>(i)] - lines[static_cast<size_t>(i - 1)]
                               : kInfinite;
    const double above = j + 1 < count
                             ? lines[static_cast<size_t>(j + 1)] - lines[static_cast<size_t>(j)]
                             : kInfinite;
    return below > above ? j : i;
}

BEGIN_MESSAGE_MAP(CModelErrorsCSpcPage, CModelErrorsBasePage)
    ON_EN_CHANGE(mc::IDC_CS_THRESHOLD, OnThresholdChange)
    ON_NOTIFY(LVN_COLUMNCLICK, mc::IDC_CS_LIST, OnColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, mc::IDC_CS_LIST, OnSelectionChange)
    ON_LBN_DBLCLK(mc::IDC_CS_MIN_LINES, OnMinLineDblClk)
    ON_LBN_DBLCLK(mc::IDC_CS_MAX_LINES, OnMaxLineDblClk)
    ON_BN_CLICKED(mc::IDC_FIX_ALL, OnFixAll)
    ON_BN_CLICKED(mc::IDC_FIX_SELECTED, OnFixSelected)
    ON_BN_CLICKED(mc::IDC_FIX_EDITABLE, FixEditableLines)
END_MESSAGE_MAP()

CModelErrorsCSpcPage::CModelErrorsCSpcPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_CLOSE_SPACING, document, dialog),
      m_lines{CLineList{mc::IDC_CS_MIN_LINES, mc::IDC_CS_MIN_CAPTION, mc::IDC_CS_MIN_COUNT, {}, {}},
              CLineList{mc::IDC_CS_MAX_LINES, mc::IDC_CS_MAX_CAPTION, mc::IDC_CS_MAX_COUNT, {}, {}}},
      m_strEditableLine(LoadResStringOr(mc::IDS_EDITABLE_GRID_LINE, "Editable Grid Line"))
{
}

CModelErrorsCSpcPage::~CModelErrorsCSpcPage() = default;

BOOL CModelErrorsCSpcPage::OnInitDialog()
{
    (void)m_listLabel.Bind(this, mc::IDC_CS_LIST_LABEL, mc::kLengthQuantity, Units(), this);
    if (const CProjectSettings* project = m_document.GetProjectSettings())
        m_threshold = project->fCloseSpacingThreshold;
    // The caption controls start out holding printf formats for the axis letter and the
    // coordinate. They must be read here, before FillLineLists overwrites the captions.
    for (CLineList& lines : m_lines)
    {
        (void)lines.list.SubclassDlgItem(lines.listId, this);
        GetDlgItemText(lines.captionId, lines.format);
    }
    (void)m_list.SubclassDlgItem(mc::IDC_CS_LIST, this);
    (void)m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    (void)m_list.InsertColumn(0, m_strGridZone, LVCFMT_LEFT, 120);
    (void)m_list.InsertColumn(1, m_strAxis, LVCFMT_LEFT, 50);
    (void)m_list.InsertColumn(2, m_strMinLine, LVCFMT_LEFT, 80);
    (void)m_list.InsertColumn(3, m_strMaxLine, LVCFMT_LEFT, 80);
    (void)m_list.InsertColumn(4, m_strDistance, LVCFMT_LEFT, 80);
    (void)m_list.InsertColumn(5, CString(), LVCFMT_LEFT, 0);
    CModelErrorsBasePage::OnInitDialog();
    (void)UpdateData(FALSE);
    // Refill starts with StoreSettings, which reads the threshold field back, so the project's
    // value must already have been put on the screen by UpdateData(FALSE).
    Refill();
    FillLineLists();
    UpdateUnitLabels();
    return TRUE;
}

void CModelErrorsCSpcPage::DoDataExchange(CDataExchange* pDX)
{
    CModelErrorsBasePage::DoDataExchange(pDX);
    // Writing the field from code also raises its change notification; the flag lets
    // OnThresholdChange tell that from typing and not start a check.
    const TFlagScope loading(m_bLoading, !pDX->m_bSaveAndValidate);
    DDX_Text(pDX, mc::IDC_CS_THRESHOLD, m_threshold);
    // The range is not enforced while the user types, because a half-entered number such as the
    // "0" of "0.005" would be refused at once.
    if (!m_bTyping)
        DDV_MinMaxDouble(pDX, m_threshold, kLowestThreshold, kHighestThreshold);
}

void CModelErrorsCSpcPage::UpdateUnitLabels()
{
    if (m_listLabel.GetSafeHwnd())
        m_listLabel.UpdateUnit();
}

BOOL CModelErrorsCSpcPage::StoreSettings()
{
    if (!GetSafeHwnd())
        return TRUE;
    if (!UpdateData(TRUE))
        return FALSE;
    CProjectSettings* project = m_document.GetProjectSettings();
    // The range is tested again because DoDataExchange skips its own test during typing. An entry
    // of 5 then stays in the field but does not reach the project, while 0.005 is stored. An
    // unchanged value does not mark the document modified.
    if (project && m_threshold >= kLowestThreshold && m_threshold <= kHighestThreshold &&
        m_threshold != project->fCloseSpacingThreshold)
    {
        project->fCloseSpacingThreshold = m_threshold;
        m_document.SetModifiedFlag(TRUE);
    }
    return TRUE;
}

void CModelErrorsCSpcPage::OnThresholdChange()
{
    if (m_bLoading || !m_pDialog)
        return;
    // The flag has to cover the whole call, since the check may come back to this page through
    // Refill or StoreSettings, which read the unfinished field.
    m_bTyping = true;
    m_pDialog->RunCheck();
    m_bTyping = false;
}

// ---- The findings -------------------------------------------------------------------------------

void CModelErrorsCSpcPage::CopyWarnings()
{
    m_warnings.clear();
    std::vector<CModelError*> all;
    m_settings.GetErrors(MODEL_ERROR_CLOSE_SPACING, all);
    bool generated = false;
    for (const CModelError* error : all)
        if (const auto* warning = dynamic_cast<const CCloseSpcWarning*>(error))
        {
            m_warnings.push_back(*warning);
            generated = generated || warning->m_nGenerated;
        }
    // Only findings with m_nGenerated set are treated by FixEditableLines, so its button needs at
    // least one of them.
    GetDlgItem(mc::IDC_FIX_EDITABLE)->EnableWindow(generated);
}

void CModelErrorsCSpcPage::InsertWarningRow(int index)
{
    const CCloseSpcWarning& warning = m_warnings[static_cast<size_t>(index)];
    const double spacing = warning.m_second - warning.m_first;
    // A spacing is a difference and is converted with true as the last argument, where the
    // coordinates in FormatLength pass false.
    const double shown =
        Units() ? Units()->ToDisplay(mc::kLengthQuantity, spacing, true) : spacing;
    // The row's data is the index into m_warnings, not the row number, so it still leads to the
    // right finding after a sort. The last column, of zero width, carries the zone path. Spacings
    // below 1e-4 metres get two significant digits, as the later ones of such a small difference
    // are mostly rounding noise: 0.0000314159 shows as 3.1e-05 in metres.
    const int row = m_list.InsertItem(m_list.GetItemCount(), warning.m_strName);
    (void)m_list.SetItemText(row, 1, AxisLetter(warning.m_nAxis));
    (void)m_list.SetItemText(row, 2, FormatLength(Units(), warning.m_first));
    (void)m_list.SetItemText(row, 3, FormatLength(Units(), warning.m_second));
    (void)m_list.SetItemText(row, 4, Format(spacing >= 1e-4 ? "%.10g" : "%.2g", shown));
    (void)m_list.SetItemText(row, 5, warning.m_strPath);
    (void)m_list.SetItemData(row, static_cast<DWORD_PTR>(index));
}

// The threshold is stored first, and the result is ignored here: a field that does not convert
// does not stop the list from being rebuilt. CopyWarnings must run before the rows are inserted
// and before BuildZoneList, as both read m_warnings.
void CModelErrorsCSpcPage::Refill()
{
    (void)StoreSettings();
    BeginListReset(m_list);
    (void)m_list.DeleteAllItems();
    // Without findings the old copies and zones must go too, or the fixes would work on findings
    // that no longer exist.
    if (m_settings.CountErrors(MODEL_ERROR_CLOSE_SPACING) == 0)
    {
        m_warnings.clear();
        m_zones.clear();
        for (const int id : {mc::IDC_FIX_ALL, mc::IDC_FIX_SELECTED, mc::IDC_FIX_EDITABLE})
            GetDlgItem(id)->EnableWindow(FALSE);
        m_list.SetRedraw(TRUE);
        FillLineLists();
        return;
    }
    GetDlgItem(mc::IDC_FIX_ALL)->EnableWindow(TRUE);
    CopyWarnings();
    for (int i = 0; i < static_cast<int>(m_warnings.size()); ++i)
        InsertWarningRow(i);
    m_list.SetRedraw(TRUE);
    BuildZoneList();
    FillLineLists();
    // New rows arrive in the order of the findings, so a sort the user chose earlier is applied
    // again; a negative column means none was chosen.
    if (m_nSortColumn >= 0)
        SortRows();
    Invalidate(TRUE);
    UpdateWindow();
}

// Goes through the row's data because sorting separates row numbers from indexes. Returns -1 with
// no selection, or when the index does not fit the current m_warnings.
int CModelErrorsCSpcPage::GetSelectedWarning() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return -1;
    const auto data = static_cast<long long>(m_list.GetItemData(row));
    return data >= 0 && data < static_cast<long long>(m_warnings.size()) ? static_cast<int>(data)
                                                                         : -1;
}

// ---- Sorting ----------------------------------------------------------------------------------

void CModelErrorsCSpcPage::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int column = info ? info->iSubItem : -1;
    if (column >= 0 && column <= 4)
    {
        // A first click on a column sorts ascending, a second one descending, a third ascending
        // again; changing to another column starts ascending.
        m_bSortAscending = !(column == m_nSortColumn && m_bSortAscending);
        m_nSortColumn = column;
        SortRows();
    }
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        (void)m_list.EnsureVisible(selected, FALSE);
}

void CModelErrorsCSpcPage::SortRows()
{
    m_list.SetSortIndicator(m_nSortColumn, m_bSortAscending);
    (void)m_list.SortItems(&CModelErrorsCSpcPage::CompareWarnings, reinterpret_cast<DWORD_PTR>(this));
}

int CModelErrorsCSpcPage::CompareWarnings(LPARAM a, LPARAM b, LPARAM page)
{
    // SortItems hands over the data of two rows, which are indexes into m_warnings, and the page
    // as the third argument. An index outside the copies compares as equal instead of being read.
    const auto* self = reinterpret_cast<const CModelErrorsCSpcPage*>(page);
    const auto count = static_cast<LPARAM>(self->m_warnings.size());
    if (a < 0 || b < 0 || a >= count || b >= count)
        return 0;
    const CCloseSpcWarning& x = self->m_warnings[static_cast<size_t>(a)];
    const CCloseSpcWarning& y = self->m_warnings[static_cast<size_t>(b)];
    int result = 0;
    switch (self->m_nSortColumn)
    {
    case 0:
        result = x.m_strName.CompareNoCase(y.m_strName);
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
        break;
    case 1:
        result = CompareNumbers(x.m_nAxis, y.m_nAxis);
        break;
    case 2:
        result = CompareNumbers(x.m_first, y.m_first);
        break;
    case 3:
        result = CompareNumbers(x.m_second, y.m_second);
        break;
    case 4:
        // The spacing is compared in metres from the finding itself, so the rounding of the shown
        // text does not affect the order.
        result = CompareNumbers(x.m_second - x.m_first, y.m_second - y.m_first);
        break;
    default:
        break;
    }
    return self->m_bSortAscending ? result : -result;
}

// ---- The faces on the two lines ---------------------------------------------------------------

void CModelErrorsCSpcPage::OnSelectionChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (pResult)
        *pResult = 0;
    FillLineLists();
}

// Fills the two lists for the selected finding: index 0 of m_lines belongs to the lower coordinate
// m_first, index 1 to m_second. With no selection the lists and captions are emptied, the counts
// set to 0 and the button for the selected finding disabled.
void CModelErrorsCSpcPage::FillLineLists()
{
    auto* data = dynamic_cast<CPreprocModelData*>(m_document.GetPreprocModelData());
    const int selected = GetSelectedWarning();
    if (selected < 0)
    {
        for (CLineList& lines : m_lines)
        {
            if (!lines.list.GetSafeHwnd())
                continue;
            lines.list.ResetContent();
            SetDlgItemText(lines.captionId, CString());
            SetDlgItemText(lines.countId, "0");
        }
        if (CWnd* button = GetDlgItem(mc::IDC_FIX_SELECTED))
            button->EnableWindow(FALSE);
        return;
    }
    const CCloseSpcWarning& warning = m_warnings[static_cast<size_t>(selected)];
    CNodeObj* shownRoot = m_document.GetShownRoot();
    // The zone stays null without model data or when the path no longer leads to one. The captions
    // are still written then, but no objects are searched; a found zone also implies that data is
    // not null.
    const CPreprocGrid* zone =
        data ? data->FindZoneByPath(warning.m_strPath, m_document.GetPackageRoot()) : nullptr;
    const double tolerance = data ? data->GetTolerance() : 0.0;
    const std::array<double, 2> coordinates{warning.m_first, warning.m_second};
    for (size_t k = 0; k < m_lines.size(); ++k)
    {
        CLineList& lines = m_lines[k];
        const double x = coordinates[k];
        char caption[256];
        std::snprintf(caption, sizeof caption, lines.format.GetString(), AxisLetter(warning.m_nAxis),
                      Units() ? Units()->ToDisplay(mc::kLengthQuantity, x, false) : x);
        SetDlgItemText(lines.captionId, CString(caption));
        lines.list.SetRedraw(FALSE);
        lines.list.ResetContent();
        std::vector<CPreprocObj*> objects;
        std::vector<CPreprocGrid*> zones;
        if (zone)
            data->FindItemsAtCoordinate(warning.m_nAxis, x, objects, zones, *zone);
        std::set<std::string> listed;
        for (const CPreprocObj* object : objects)
        {
            CNodeObj* node = object->GetComponent();
            if (!node)
                continue;
            // A part inside a parametric object is listed as that object. Several parts can so
            // give the same path, and the set lets only the first of them add a line.
            if (CNodeObj* parametric = FindAncestorOfClass(node, RUNTIME_CLASS(CParametricObj)))
                node = parametric;
            const CString path = GetNodePath(node, shownRoot, true);
            if (listed.insert(path.GetString()).second)
            {
                const int line = lines.list.AddString(path);
                (void)lines.list.SetItemData(line, reinterpret_cast<DWORD_PTR>(node));
            }
        }
        for (const CPreprocGrid* found : zones)
            if (found->GetGroup())
                (void)lines.list.AddString(GetNodePath(found->GetGroup(), shownRoot, true));
        // When nothing lies on the coordinate, the line may be one the user can edit. It is looked
        // up in the zone's solver grid within the model's tolerance, among editable nodes only.
        if (objects.empty() && zones.empty() && zone)
        {
            auto* grids = dynamic_cast<CGridAndElements*>(m_document.GetGridsPart());
            const auto* objectGrid = dynamic_cast<const CObjectGrid*>(zone->m_pGrid);
            CSolverGrid* grid = grids && objectGrid
                                    ? CGridAndElements::FindGridByZone(grids->GetRootGrid(), objectGrid)
                                    : nullptr;
            if (grid && warning.m_nAxis >= 0 && warning.m_nAxis < 3 &&
                grid->GetAxis(warning.m_nAxis).FindLine(x, tolerance, GRID_NODE_EDITABLE) >= 0)
            {
                // Kept for OnLineListDblClk, since the list line shows only a general caption.
                // Zone and axis are common to both lines of a finding; the coordinate is kept for
                // each side.
                m_strTargetZone =
                    zone->GetGroup() ? GetNodePath(zone->GetGroup(), shownRoot, true) : CString();
                m_targetCoordinates[k] = x;
                m_nTargetAxis = warning.m_nAxis;
                const int line = lines.list.AddString(m_strEditableLine);
                (void)lines.list.SetItemData(line, 0);
            }
        }
        lines.list.SetRedraw(TRUE);
        lines.list.Invalidate(TRUE);
        char count[32];
        // The number counts the objects and zones found, before parts of one parametric object are
        // merged: three such parts make one line and a count of 3. An editable line is not
        // counted.
        std::snprintf(count, sizeof count, "%d", static_cast<int>(objects.size() + zones.size()));
        SetDlgItemText(lines.countId, CString(count));
    }
    GetDlgItem(mc::IDC_FIX_SELECTED)->EnableWindow(TRUE);
}

void CModelErrorsCSpcPage::OnMinLineDblClk()
{
    OnLineListDblClk(0);
}

void CModelErrorsCSpcPage::OnMaxLineDblClk()
{
    OnLineListDblClk(1);
}

void CModelErrorsCSpcPage::OnLineListDblClk(int which)
{
    CListBox& list = m_lines[static_cast<size_t>(which)].list;
    const int line = list.GetCurSel();
    if (line < 0)
        return;
    CString text;
    (void)list.GetText(line, text);
    // The text decides what is selected: the editable caption leads to the remembered axis,
    // coordinate and zone, while other lines hold a path that is passed on as it stands.
    if (text == m_strEditableLine)
        m_document.SelectGridLineAt(m_nTargetAxis, m_targetCoordinates[static_cast<size_t>(which)],
                                    m_strTargetZone);
    else
        m_document.SelectObjectByName(text);
}

// ---- The fixes --------------------------------------------------------------------------------

CGroupObj* CModelErrorsCSpcPage::FindZoneGroup(const CString& path) const
{
    CPackageObj* root = m_document.GetPackageRoot();
    if (!root)
        return nullptr;
    // The package caption stands for the root itself. Other paths are first resolved as the check
    // names them, and only then as plain tree paths, which may end in null.
    if (path == m_strPackage)
        return root;
    // The findings name zones as the check does, hidden levels left out.
    if (auto* data = dynamic_cast<CPreprocModelData*>(m_document.GetPreprocModelData()))
        if (const CPreprocGrid* zone = data->FindZoneByPath(path, root); zone && zone->GetGroup())
            return zone->GetGroup();
    return dynamic_cast<CGroupObj*>(FindNodeByPath(root, path.GetString()));
}

// Collects each zone once, by path, from the findings that are not generated, then gives it the
// largest spacing per axis. Two X findings of 0.001 and 0.003 in one zone give 0.003, 0 and 0; an
// axis left at zero asks for no larger tolerance.
void CModelErrorsCSpcPage::BuildZoneList()
{
    m_zones.clear();
    for (const CCloseSpcWarning& warning : m_warnings)
    {
        if (warning.m_nGenerated)
            continue;
        if (std::ranges::none_of(m_zones, [&warning](const CZoneEntry& zone)
                                 { return zone.path == warning.m_strPath; }))
            m_zones.push_back(CZoneEntry{warning.m_strName, warning.m_strPath, {0.0, 0.0, 0.0}});
    }
    for (CZoneEntry& zone : m_zones)
        for (const CCloseSpcWarning& warning : m_warnings)
            if (!warning.m_nGenerated && warning.m_strPath == zone.path &&
                warning.m_nAxis >= 0 && warning.m_nAxis < 3)
            {
                double& largest = zone.spacing[static_cast<size_t>(warning.m_nAxis)];
                largest = std::max(largest, warning.m_second - warning.m_first);
            }
}

// Deletes one line of each generated finding, or of the selected one alone while m_bSelectedOnly
// is set. Findings without a zone, grid or editable line are passed over. Each way out after
// BeginUndoableEdit closes the edit, with 0 when no finding was treated and 1 otherwise.
void CModelErrorsCSpcPage::FixEditableLines()
{
    if (m_warnings.empty())
        return;
    const CWaitCursor wait;
    m_document.BeginUndoableEdit();
    auto* grids = dynamic_cast<CGridAndElements*>(m_document.GetGridsPart());
    const int selected = m_bSelectedOnly ? GetSelectedWarning() : -1;
    bool treated = false;
    for (int i = 0; i < static_cast<int>(m_warnings.size()); ++i)
    {
        const CCloseSpcWarning& warning = m_warnings[static_cast<size_t>(i)];
        if ((m_bSelectedOnly && i != selected) || !warning.m_nGenerated || !grids ||
            warning.m_nAxis < 0 || warning.m_nAxis > 2)
            continue;
        CGroupObj* group = FindZoneGroup(warning.m_strPath);
        const auto* objectGrid = group ? dynamic_cast<const CObjectGrid*>(group->GetObjectGrid())
                                       : nullptr;
        CSolverGrid* grid =
            objectGrid ? CGridAndElements::FindGridByZone(grids->GetRootGrid(), objectGrid) : nullptr;
        if (!grid)
            continue;
        const CGridNodesArray& axis = grid->GetAxis(warning.m_nAxis);
        // A tenth of the gap keeps the two searches apart: for lines at 1 and 1.002 the reach is
        // 0.0002, so looking for one cannot find the other.
        const double t = std::fabs(warning.m_second - warning.m_first) * 0.1;
        const int low = axis.FindLine(warning.m_first, t, GRID_NODE_EDITABLE);
        const int high = axis.FindLine(warning.m_second, t, GRID_NODE_EDITABLE);
        std::vector<double> lines;
        // The whole axis is read from index 0, so that positions in the vector equal the axis
        // indexes from FindLine. It is read anew for each finding because an earlier deletion
        // shifts them.
        axis.GetCoordinateRange(lines, 0, axis.GetCount() - 1);
        const int remove = ChooseEditableLineToRemove(lines, low, high);
        if (remove < 0)
            continue;
        if (grid->DeleteEditableLine(warning.m_nAxis, remove))
        {
            // The generator keeps the edited lines instead of placing new ones.
            grid->SetAutomatic(0);
            grids->StoreGridLines(grid, false);
        }
        treated = true;
    }
    if (!treated)
    {
        m_document.EndUndoableEdit(0);
        return;
    }
    // A finding is treated only past the test for null grids, so the pointer is valid here.
    grids->RefreshStage(0x10);
    m_document.EndUndoableEdit(1);
    m_document.NotifyUpdate(nullptr, kHintGridChanged, nullptr);
    m_document.SetModifiedFlag(TRUE);
    // The check runs after the loop and the grid update: a Refill it leads to replaces m_warnings,
    // which the loop refers into.
    if (m_pDialog)
        m_pDialog->RunCheck();
}

// Divides the spacing by the model scale and caps the result at a tenth of the scale. With a scale
// of 0.5 the cap is 0.05: a spacing of 0.002 gives 0.004, while 0.03 gives 0.06 and is cut to
// 0.05. A scale that is zero, negative or not a number returns the spacing unchanged.
double CModelErrorsCSpcPage::SuggestTolerance(double spacing, double scale)
{
    if (!(scale > 0.0))
        return spacing;
    const double suggestion = spacing / scale;
    return suggestion >= scale / 10.0 ? scale / 10.0 : suggestion;
}

// Works in two passes that must come in this order. With apply false it changes no settings and
// only reports, through m_bMustGrow and doNotJoin, whether there is something to propose; with
// apply true it reads both and writes the settings. Zones without a group or object grid are
// skipped in both passes.
void CModelErrorsCSpcPage::ApplyZoneTolerances(bool apply, const std::vector<CZoneEntry>& zones,
                                               int& doNotJoin)
{
    auto* grids = dynamic_cast<CGridAndElements*>(m_document.GetGridsPart());
    const double scale = grids ? grids->GetModelScale() : 1.0;
    if (!apply)
    {
        m_bMustGrow = false;
        doNotJoin = 0;
    }
    else
        m_document.BeginUndoableEdit();
    bool changed = false;
    for (const CZoneEntry& zone : zones)
    {
        CGroupObj* group = FindZoneGroup(zone.path);
        auto* objectGrid = group ? dynamic_cast<CObjectGrid*>(group->GetObjectGrid()) : nullptr;
        if (!objectGrid)
            continue;
        CGridGenSettings& settings = objectGrid->GetSettings();
        std::array<double, 3> suggested{};
        for (int axis = 0; axis < 3; ++axis)
            suggested[static_cast<size_t>(axis)] =
                SuggestTolerance(zone.spacing[static_cast<size_t>(axis)], scale);
        if (!apply)
        {
            for (int axis = 0; axis < 3; ++axis)
                if (suggested[static_cast<size_t>(axis)] > settings.ATolerance.Get(axis))
                    m_bMustGrow = true;
            // One zone that already keeps its components apart is enough to have the dialog open
            // with the box checked.
            if (settings.PreserveChannels == 1)
                doNotJoin = 1;
            continue;
        }
        if (m_bMustGrow)
        {
            // Tolerances are only raised: current values of 0.001, 0.01 and 0.001 with suggestions
            // of 0.004, 0.002 and 0 become 0.004, 0.01 and 0.001. All three are written back
            // together, so an axis that does not grow keeps the value read here.
            std::array<double, 3> tolerances{settings.ATolerance.Get(0), settings.ATolerance.Get(1),
                                             settings.ATolerance.Get(2)};
            bool grown = false;
            for (size_t axis = 0; axis < 3; ++axis)
                if (suggested[axis] > tolerances[axis])
                {
                    tolerances[axis] = suggested[axis];
                    grown = true;
                }
            if (grown)
            {
                // The axes keep their own values once the zone is not isotropic.
                std::copy(tolerances.begin(), tolerances.end(), settings.ATolerance.Data);
                settings.ATolerance.Isotropic = 0;
                changed = true;
            }
        }
        // The user's choice goes to all candidate zones with an object grid, including those whose
        // tolerances stay as they are.
        if (settings.PreserveChannels != doNotJoin)
        {
            settings.PreserveChannels = doNotJoin;
            changed = true;
        }
    }
    if (!apply)
        return;
    if (!changed)
    {
        m_document.EndUndoableEdit(0);
        return;
    }
    m_document.EndUndoableEdit(1);
    m_document.NotifyUpdate(nullptr, kHintGridChanged | kHintTreeChanged, nullptr);
    m_document.SetModifiedFlag(TRUE);
    // The grids are rebuilt before the check, so that it judges the lines made with the new
    // tolerances.
    if (grids)
        grids->RebuildAll();
    if (m_pDialog)
        m_pDialog->RunCheck();
}

// Serves both fix buttons. For all findings the editable lines are treated first; for a selected
// one OnFixSelected has already prepared m_selectedZones.
void CModelErrorsCSpcPage::OnFixAll()
{
    if (!m_bSelectedOnly)
        FixEditableLines();
    // A copy is needed because the dialog keeps a reference to it and a Refill rebuilds m_zones.
    // It is taken after FixEditableLines, whose check may already have led to such a Refill.
    const std::vector<CZoneEntry> candidates = m_bSelectedOnly ? m_selectedZones : m_zones;
    int doNotJoin = 0;
    ApplyZoneTolerances(false, candidates, doNotJoin);
    // The dialog is left out when no tolerance would grow and no zone keeps its components apart.
    // Cancelling it leaves the tolerances alone, but editable lines removed above stay removed.
    if (m_bMustGrow || doNotJoin)
    {
        CAnchorTolUpdateDlg dialog(candidates, m_document, Units(), doNotJoin, this);
        if (dialog.DoModal() == IDCANCEL)
            return;
        doNotJoin = dialog.GetDoNotJoin();
        ApplyZoneTolerances(true, candidates, doNotJoin);
        if (m_list.GetItemCount() > 0 && !m_bSelectedOnly)
            (void)AfxMessageBox(
                doNotJoin ? LoadResStringOr(mc::IDS_REMOVE_MANUALLY,
                                            "Remaining warnings have to be removed manually.")
                          : LoadResStringOr(mc::IDS_REMOVE_MANUALLY_JOIN,
                                            "If warnings still remain, they have to be removed "
                                            "manually. See Help regarding the Do Not Join "
                                            "Components checkbox."),
                MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_bSelectedOnly)
        (void)AfxMessageBox(
            LoadResStringOr(mc::IDS_REMOVE_MANUALLY, "Remaining warnings have to be removed manually."),
            MB_OK | MB_ICONINFORMATION);
}

void CModelErrorsCSpcPage::OnFixSelected()
{
    // While set, the flag limits FixEditableLines to the selected finding and makes OnFixAll use
    // m_selectedZones and show no closing message. It has to be cleared again at the end, or the
    // other buttons would stay limited too.
    m_bSelectedOnly = true;
    m_selectedZones.clear();
    const int selected = GetSelectedWarning();
    if (selected >= 0)
    {
        const CCloseSpcWarning warning = m_warnings[static_cast<size_t>(selected)];
        if (warning.m_nGenerated)
            FixEditableLines();
        else
        {
            auto* data = dynamic_cast<CPreprocModelData*>(m_document.GetPreprocModelData());
            const CPreprocGrid* zone =
                data ? data->FindZoneByPath(warning.m_strPath, m_document.GetPackageRoot()) : nullptr;
            // A finding whose zone is gone from the model has nothing to fix.
            if (zone && zone->GetGroup() && warning.m_nAxis >= 0 && warning.m_nAxis < 3)
            {
                CZoneEntry entry;
                entry.name = zone->GetGroup()->GetName();
                entry.path = GetNodePath(zone->GetGroup(), m_document.GetPackageRoot(), true);
                // Only the axis of this finding gets its spacing, even if the zone has other
                // findings on the same axis with a larger one.
                entry.spacing[static_cast<size_t>(warning.m_nAxis)] =
                    warning.m_second - warning.m_first;
                m_selectedZones.push_back(entry);
                OnFixAll();
            }
        }
    }
    m_bSelectedOnly = false;
}
