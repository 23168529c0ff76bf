// The optimiser sheet's Case Map page: the case table, the study's buttons and the case files.
#include "studies/dialogs/COptCenterTaskPage.h"

#include "studies/dialogs/COptCenterDlg.h"

#include "studies/COptCenterCase.h"
#include "studies/IStudyRunHost.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"

#include "model/tree/CNodeObj.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CLocaleScope.h"
#include "platform/CProcess.h"
#include "platform/CSharedLibrary.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/CFont.h"
#include "platform/window/CClientDC.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace
{
constexpr const char* kStatusTitle = "Status/File";
constexpr const char* kRunsTitle = "Runs";
// Shown in the Runs column when a case has no run location of its own.
constexpr const char* kLocally = "Locally";
constexpr const char* kCaseProjectExt = ".hcc";
/// The program's own file, in its folder.
constexpr const char* kProgramFile = "sorvik";

CString FormatNumber(const char* format, double value)
{
    // Numbers are written with a decimal point whatever the user's locale, in the table and so in
    // the copied text. The format must take exactly one double, and anything beyond 63 characters
    // is cut off.
    CLocaleScope cLocale;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

/// "object\nname(unit)"; without a quantity the empty parentheses go.
CString ColumnTitle(const CNodeObj* object, const CString& name, const CUnitsTable& units,
                    int quantity)
{
    // The unit stays empty when the quantity is unknown or has no selected unit. A "Valve" with
    // "Flow" in kg/s gives "Valve\nFlow(kg/s)"; with quantity -1 the text first ends in "Flow()"
    // and the last two characters are then cut.
    CString unit;
    if (quantity >= 0)
        if (const TQuantityDef* definition = units.GetQuantity(quantity))
            if (const TUnitDef* selected = definition->GetSelectedUnit())
                unit = selected->GetName();
    CString title = (object ? object->GetName() : CString()) + "\n" + name + "(" + unit + ")";
    if (quantity < 0)
        title = title.Left(title.GetLength() - 2);
    return title;
}

// Judges by the file's permission bits without opening it: a regular file with the owner's write
// bit whose name does not start with a dot. A missing file gives false.
bool IsWritableFile(const CString& path)
{
    std::error_code error;
    const std::filesystem::path file(path.GetString());
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    const auto permissions = std::filesystem::status(file, error).permissions();
    const std::string name = file.filename().string();
    return (permissions & std::filesystem::perms::owner_write) != std::filesystem::perms::none &&
           !name.empty() && name[0] != '.';
}

bool FileExists(const CString& path)
{
    // The error code overload reports failure as false instead of throwing. The empty path
    // GetCaseFile returns for an unknown case is rejected here, so callers need no check of their
    // own.
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.GetString(), error);
}

/// The property kind shown as Enabled or Disabled.
constexpr int kEnableProperty = 6;
} // namespace

// Three of the buttons carry application command ids and are passed on through RunAppCommand; the
// rest act on the study or the table. Results come back the other way: the study calls OnProgress,
// which changes single rows or rebuilds the table.
BEGIN_MESSAGE_MAP(COptCenterTaskPage, CPropertyPage)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_BUILD_MAP, OnBuildMap)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_START, OnStart)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_STOP, OnStop)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_COPY, OnCopy)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_VIEW_CASE, OnViewCase)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_VIEW_PLOT, OnViewPlot)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(COptCenterTaskPage::IDC_NETWORK, OnNetwork)
    ON_BN_CLICKED(ID_VIEW_MONITOR, OnShowMonitor)
    ON_BN_CLICKED(ID_SOLVER_SETPRIORITY, OnYield)
    ON_BN_CLICKED(ID_SOLVER_SELECT_SERVER, OnServers)
    ON_NOTIFY(NM_CLICK, COptCenterTaskPage::IDC_LIST, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, COptCenterTaskPage::IDC_LIST, OnListChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, COptCenterTaskPage::IDC_LIST, OnColumnClick)
    ON_WM_SIZE()
END_MESSAGE_MAP()

COptCenterTaskPage::COptCenterTaskPage(CSorvikDoc& document, COptCenter& study,
                                       COptCenterDlg& sheet)
    : CPropertyPage(IDD), m_document(document), m_study(study), m_sheet(sheet)
{
    m_layout.Init();
    // Taken from the study before the window exists, because the first data exchange puts them
    // into the check boxes and ApplyDetails then reads the box.
    m_bShowDetails = study.GetShowDetails() ? 1 : 0;
    m_bNetwork = study.GetUseServers() ? 1 : 0;
}

// The status is the index into the names, so their order must follow the status values: 1 gives
// "Waiting". A number outside 0 to 5 reads as "Invalid Case".
CString COptCenterTaskPage::GetStatusName(int status)
{
    static const char* const names[] = {"Invalid Case",        "Waiting",
                                        "Successfully Solved", "Not Started",
                                        "Solving in Progress", "Diverged"};
    return status >= 0 && status < 6 ? CString(names[status]) : CString(names[0]);
}

// ---- Opening ----------------------------------------------------------------------------------

BOOL COptCenterTaskPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    (void)m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Six images of 16 by 16, one per status; the table uses a case's status directly as its image
    // index, so the strip must keep that order.
    m_statusImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 0);
    (void)AddResourceStripImages(m_statusImages, kStatusBitmap, 16, 0xFFFFFF);
    m_list.SetImageList(&m_statusImages, LVSIL_SMALL);
    // The fixed columns keep their titles whole.
    m_list.InsertColumn(0, kStatusTitle, LVCFMT_LEFT,
                        std::max(kStatusWidth, TitleWidth(kStatusTitle)));
    m_list.InsertColumn(1, kRunsTitle, LVCFMT_LEFT, std::max(kRunsWidth, TitleWidth(kRunsTitle)));
    // Nothing is selected and no run is known yet; the data exchange, OnStart and
    // UpdateViewButtons enable these buttons later.
    for (const int id : {IDC_STOP, IDC_VIEW_PLOT, IDC_VIEW_CASE})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    constexpr int kRight = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_LIST, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDC_LOG, ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {IDC_BUILD_MAP, kRight},
        {IDC_DETAILS, kRight},
        {IDC_START, kRight},
        {IDC_STOP, kRight},
        {static_cast<int>(ID_VIEW_MONITOR), kRight},
        {static_cast<int>(ID_SOLVER_SETPRIORITY), kRight},
        {IDC_COPY, kRight},
        {IDC_VIEW_CASE, kRight},
        {IDC_VIEW_PLOT, kRight},
        {IDC_NETWORK, kRight},
        {static_cast<int>(ID_SOLVER_SELECT_SERVER), kRight},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    ApplyDetails();
    // The controls and their anchors are ready from here on, so OnSize may lay them out.
    m_bInitialised = true;
    BuildTable();
    return TRUE;
}

void COptCenterTaskPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DETAILS, m_bShowDetails);
    DDX_Check(pDX, IDC_NETWORK, m_bNetwork);
    if (pDX->m_bSaveAndValidate)
        return;
    // Loading also sets the run buttons: Start needs a current case map and no study running, Stop
    // needs a running one.
    const bool running = TRegistry<IStudyRunHost>::Get().IsStudyRunning();
    if (CWnd* start = GetDlgItem(IDC_START))
        start->EnableWindow(m_study.IsCaseMapCurrent() && !running ? TRUE : FALSE);
    if (CWnd* stop = GetDlgItem(IDC_STOP))
        stop->EnableWindow(running ? TRUE : FALSE);
}

// Used after the table is rebuilt. During a run Start is left as it is, since OnStart disabled it
// and only the end of the study may give it back.
void COptCenterTaskPage::EnableStart()
{
    if (TRegistry<IStudyRunHost>::Get().IsStudyRunning())
        return;
    if (CWnd* start = GetDlgItem(IDC_START))
        start->EnableWindow(m_study.IsCaseMapCurrent() ? TRUE : FALSE);
}

BOOL COptCenterTaskPage::OnKillActive()
{
    // Returning FALSE keeps this page in front, so the other pages cannot change the rows while a
    // study runs. A relayout by the sheet itself is let through without the question.
    if (TRegistry<IStudyRunHost>::Get().IsStudyRunning() && !m_sheet.IsRelayout())
    {
        (void)TRegistry<IUiService>::Get().MessageBox(
            LoadResStringOr(COptCenterDlg::kStopFirstId,
                            "You should stop optimization processing first."),
            CString(COptCenterDlg::kProductName) + ".exe", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

// Sends the command to the sheet's command target as if it came from a menu. Without a target the
// click does nothing.
void COptCenterTaskPage::RunAppCommand(UINT id)
{
    if (CCmdTarget* target = m_sheet.GetCommandTarget())
        (void)target->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void COptCenterTaskPage::OnShowMonitor()
{
    RunAppCommand(ID_VIEW_MONITOR);
}

void COptCenterTaskPage::OnYield()
{
    RunAppCommand(ID_SOLVER_SETPRIORITY);
}

void COptCenterTaskPage::OnServers()
{
    RunAppCommand(ID_SOLVER_SELECT_SERVER);
}

void COptCenterTaskPage::OnSize(UINT, int, int)
{
    if (!m_bInitialised)
        return;
    (void)m_layout.Apply();
    // The log is hidden again after each layout pass, so that resizing cannot bring it back while
    // the details are off.
    if (!m_bShowDetails)
        if (CWnd* log = GetDlgItem(IDC_LOG))
            log->ShowWindow(SW_HIDE);
}

// ---- The table --------------------------------------------------------------------------------

CString COptCenterTaskPage::FunctionText(int quantity, double value) const
{
    // The lowest double marks a value that has not been computed. It is tested before the unit
    // conversion, which would turn the mark into an ordinary number.
    if (value == std::numeric_limits<double>::lowest())
        return m_sheet.GetUndefinedText();
    return FormatNumber("%15.7e", m_document.GetUnitsTable().ToDisplay(quantity, value, false));
}

void COptCenterTaskPage::WriteCaseValues(int row, const COptCenterCase& item)
{
    const CUnitsTable& units = m_document.GetUnitsTable();
    // Columns 0 and 1 hold the status and the run location. The values follow in the order
    // BuildTable gives the titles: with two properties, one function and one constraint they fill
    // columns 2 and 3, then 4, then 5. Each case must therefore list its entries in the same order
    // as the first one.
    int column = 2;
    for (const auto& part : item.parts)
    {
        CString text;
        // This property is a switch, so any value but 0 reads as Enabled. Other values are
        // converted to the display unit and shown with four significant digits, 0.123456 as
        // 0.1235.
        if (part->property == kEnableProperty)
            text = part->value != 0.0 ? "Enabled" : "Disabled";
        else
            text = FormatNumber(
                "%8.4g", units.ToDisplay(GetParamTypeQuantity(part->property), part->value, false));
        (void)m_list.SetItemText(row, column++, text);
    }
    for (const auto& function : item.functions)
        (void)m_list.SetItemText(row, column++,
                                 FunctionText(GetObjFuncQuantity(function->function),
                                              function->value));
    for (const auto& constraint : item.constraints)
        (void)m_list.SetItemText(row, column++,
                                 FunctionText(GetConstraintFuncQuantity(constraint->function),
                                              constraint->value));
}

int COptCenterTaskPage::TitleWidth(const CString& title)
{
    if (!m_list.GetSafeHwnd())
        return 0;
    CClientDC dc(&m_list);
    // Without the list's own font the device context would measure with its default font and the
    // widths would not fit the text shown.
    if (CFont* font = m_list.GetFont())
        dc.SelectObject(font);
    return m_header.GetTextWidth(dc, title);
}

void COptCenterTaskPage::BuildTable()
{
    if (!m_list.GetSafeHwnd())
        return;
    // Inserting and deleting rows makes the list send change notifications; the flag keeps
    // OnListChanged from checking files on disk for each one. The buttons are updated once at the
    // end.
    m_bFilling = true;
    (void)m_list.DeleteAllItems();
    // Deleting index 2 moves the later columns one to the left, so the same index is deleted until
    // only the fixed two remain.
    while (m_list.GetColumnCount() > 2)
        (void)m_list.DeleteColumn(2);
    m_nPropertyColumns = m_nFunctionColumns = m_nConstraintColumns = 0;
    // The rows go back in case order, so the old sort no longer holds and the next click on any
    // sortable column starts ascending.
    m_nSortColumn = -1;
    // Kept beside the list's own headings because GetCopyText builds its first line from them.
    m_titles = {kStatusTitle, kRunsTitle};
    // The first case stands for all when the columns are made. Without any case only the two fixed
    // columns remain.
    const COptCenterCase* first = m_study.GetCase(0);
    if (first)
    {
        const CUnitsTable& units = m_document.GetUnitsTable();
        for (const auto& part : first->parts)
            m_titles.push_back(ColumnTitle(part->object, GetParamTypeName(part->property), units,
                                           GetParamTypeQuantity(part->property)));
        for (const auto& function : first->functions)
            m_titles.push_back(ColumnTitle(function->object, GetObjFuncName(function->function),
                                           units, GetObjFuncQuantity(function->function)));
        for (const auto& constraint : first->constraints)
            m_titles.push_back(
                ColumnTitle(constraint->object, GetConstraintFuncName(constraint->function),
                            units, GetConstraintFuncQuantity(constraint->function)));
        // A value column is as wide as its title, and a function's as its longest value.
        const int valueWidth = TitleWidth("-0.0000000e+00");
        // Two fixed columns and then the properties: with three properties the functions begin at
        // column 5. From there on the widths also allow for the longest number.
        const std::size_t firstFunction = 2 + first->parts.size();
        for (std::size_t c = 2; c < m_titles.size(); ++c)
            (void)m_list.InsertColumn(static_cast<int>(c), m_titles[c], LVCFMT_LEFT,
                                      c < firstFunction
                                          ? TitleWidth(m_titles[c])
                                          : std::max(TitleWidth(m_titles[c]), valueWidth));
        // SortByColumn works out from these counts which columns hold functions.
        m_nPropertyColumns = static_cast<int>(first->parts.size());
        m_nFunctionColumns = static_cast<int>(first->functions.size());
        m_nConstraintColumns = static_cast<int>(first->constraints.size());
    }
    for (int c = 0; c < m_study.GetCaseCount(); ++c)
    {
        const COptCenterCase& item = *m_study.GetCase(c);
        // The row keeps its case index as item data, which moves with it when the list is sorted.
        // A row number stops being a case number after the first sort, so other methods go through
        // that data.
        const int row = m_list.InsertItem(c, item.name, item.status);
        (void)m_list.SetItemData(row, static_cast<DWORD_PTR>(c));
        (void)m_list.SetItemText(row, 1, item.runLocation.IsEmpty() ? CString(kLocally)
                                                                    : item.runLocation);
        WriteCaseValues(row, item);
    }
    m_bFilling = false;
    ShowRowColours();
    EnableStart();
    UpdateViewButtons();
}

// Finds the row that shows a case by its item data; -1 when the table has none.
int COptCenterTaskPage::FindRow(int caseIndex) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (static_cast<int>(m_list.GetItemData(row)) == caseIndex)
            return row;
    return -1;
}

void COptCenterTaskPage::OnProgress(int status, int index)
{
    // The index carries two special codes besides case numbers. This one ends the run: it undoes
    // the button states OnStart set and clears m_bStarted, so that Build Map builds again instead
    // of stopping.
    if (index == kStudyEnded)
    {
        if (CWnd* start = GetDlgItem(IDC_START))
            start->EnableWindow(TRUE);
        if (CWnd* network = GetDlgItem(IDC_NETWORK))
            network->EnableWindow(TRUE);
        if (CWnd* stop = GetDlgItem(IDC_STOP))
            stop->EnableWindow(FALSE);
        m_bStarted = false;
        return;
    }
    if (index == kRebuildTable)
    {
        // The number of cases or columns may have changed, so everything is made anew and the last
        // case is scrolled into view.
        BuildTable();
        if (m_list.GetItemCount() > 0)
            (void)m_list.EnsureVisible(m_list.GetItemCount() - 1, FALSE);
        return;
    }
    const COptCenterCase* item = m_study.GetCase(index);
    const int row = FindRow(index);
    // A case the table does not show yet is skipped; a later rebuild brings it in.
    if (!item || row < 0)
        return;
    (void)m_list.SetItemText(row, 1, item->runLocation.IsEmpty() ? CString(kLocally)
                                                                 : item->runLocation);
    // Values are written only once the case has finished. The icon set below comes from the case's
    // own status, not from the status passed in.
    if (status == COptCenterCase::kFinished)
        WriteCaseValues(row, *item);
    (void)m_list.SetItem(row, 0, LVIF_IMAGE, nullptr, item->status, 0, 0, 0);
    // A finished case may be the new best one.
    ShowRowColours();
    (void)m_list.EnsureVisible(row, FALSE);
}

bool COptCenterTaskPage::GetRowColours(int item, COLORREF& text, COLORREF& back) const
{
    // Compares case numbers, not row numbers, so the best case keeps its colours after sorting.
    // When false is returned the two colours are left untouched, and the caller has to set
    // defaults beforehand.
    if (item < 0 || item >= m_list.GetItemCount() ||
        static_cast<int>(m_list.GetItemData(item)) != m_study.GetBestCase())
        return false;
    text = kBestText;
    back = kBestBack;
    return true;
}

void COptCenterTaskPage::ShowRowColours()
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
    {
        // Rows start from the default colours, which is how the previous best row loses its
        // highlight when another case takes over.
        COLORREF text = CLR_DEFAULT;
        COLORREF back = CLR_DEFAULT;
        (void)GetRowColours(row, text, back);
        // Colours are written only where they differ, to spare the list needless repainting, as
        // this runs on each case's progress.
        if (m_list.GetItemTextColor(row) != text)
            (void)m_list.SetItemTextColor(row, text);
        if (m_list.GetItemBkColor(row) != back)
            (void)m_list.SetItemBkColor(row, back);
    }
}

// ---- Rows -------------------------------------------------------------------------------------

CString COptCenterTaskPage::GetCaseFile(int caseIndex, const char* extension)
{
    const COptCenterCase* item = m_study.GetCase(caseIndex);
    const CString folder = m_study.GetRunFolder();
    // No run folder or no such case gives an empty path, which FileExists treats as no file.
    // Folder and name are joined without a separator, so the folder has to end in one.
    if (!item || folder.IsEmpty())
        return CString();
    return folder + COptCenter::MakeCaseFileName(item->name) + extension;
}

void COptCenterTaskPage::ToggleCaseStatus(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    const int index = static_cast<int>(m_list.GetItemData(item));
    COptCenterCase* entry = m_study.GetCase(index);
    if (!entry)
        return;
    // Clicks lead through a cycle. A finished case becomes waiting; the next click makes it
    // results-only if its .fld file is there and writable, otherwise not runnable; from
    // results-only it goes to not runnable, and from there back to waiting.
    switch (entry->status)
    {
    case COptCenterCase::kNotRunnable:
    case COptCenterCase::kFinished:
    case COptCenterCase::kFailed:
        entry->status = COptCenterCase::kWaiting;
        break;
    case COptCenterCase::kWaiting:
        // A case whose results are there goes on from them.
        entry->status = IsWritableFile(GetCaseFile(index, ".fld"))
                            ? COptCenterCase::kResultsOnly
                            : COptCenterCase::kNotRunnable;
        break;
    case COptCenterCase::kResultsOnly:
        entry->status = COptCenterCase::kNotRunnable;
        break;
    default:
        // The remaining statuses, such as a case being solved, do not change by clicking, and the
        // icon is not redrawn.
        return;
    }
    (void)m_list.SetItem(item, 0, LVIF_IMAGE, nullptr, entry->status, 0, 0, 0);
}

// Gives the case number of the first selected row, not the row number, or -1 when nothing is
// selected.
int COptCenterTaskPage::GetSelectedCase() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? -1 : static_cast<int>(m_list.GetItemData(row));
}

void COptCenterTaskPage::UpdateViewButtons()
{
    const int index = GetSelectedCase();
    // The plot needs both a viewer program and the case's .plt file; the project needs only its
    // own file. With no selection both tests are false and both buttons go grey.
    const bool plot = index >= 0 && TRegistry<IDocumentHost>::Get().HasViewerProgram() &&
                      FileExists(GetCaseFile(index, ".plt"));
    const bool project = index >= 0 && FileExists(GetCaseFile(index, kCaseProjectExt));
    if (CWnd* viewPlot = GetDlgItem(IDC_VIEW_PLOT))
        viewPlot->EnableWindow(plot ? TRUE : FALSE);
    if (CWnd* viewCase = GetDlgItem(IDC_VIEW_CASE))
        viewCase->EnableWindow(project ? TRUE : FALSE);
}

void COptCenterTaskPage::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    UINT flags = 0;
    const int item = m_list.HitTest(activate->ptAction, &flags);
    // Only a click on the status icon changes the status; one on the text or another column just
    // selects the row.
    if (item >= 0 && (flags & LVHT_ONITEMICON))
        ToggleCaseStatus(item);
}

void COptCenterTaskPage::OnListChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_bFilling)
        UpdateViewButtons();
}

// ---- Sorting ----------------------------------------------------------------------------------

void COptCenterTaskPage::SortByColumn(int column)
{
    // Sortable are column 0 and the function columns. With three properties and two functions
    // those are 5 and 6; property and constraint columns do not sort, and without functions
    // nothing does.
    const int firstFunction = 2 + m_nPropertyColumns;
    const bool functionColumn =
        column >= firstFunction && column < firstFunction + m_nFunctionColumns;
    if (m_nFunctionColumns == 0 || (column != 0 && !functionColumn))
        return;
    // A second click on the same column reverses the order; a different column starts ascending.
    m_bAscending = column == m_nSortColumn ? !m_bAscending : true;
    m_nSortColumn = column;
    // Negative for column 0, which does no harm, because keyOf returns the case number there
    // before using it.
    const int function = column - firstFunction;
    // Rows compared by case number or by the function's value; a value that does not compare
    // counts as larger.
    const auto keyOf = [&](int caseIndex) -> double
    {
        if (column == 0)
            return caseIndex;
        const COptCenterCase* item = m_study.GetCase(caseIndex);
        // A missing case or function gives NaN, which the comparison below places by itself. The
        // mark for an undefined value is an ordinary, very low number and so comes first when
        // ascending.
        const double value = item && function < static_cast<int>(item->functions.size())
                                 ? item->functions[static_cast<std::size_t>(function)]->value
                                 : std::numeric_limits<double>::quiet_NaN();
        return value;
    };
    // The list's callback is a plain function that cannot capture, so the key and direction travel
    // through its data argument. The structure may live on the stack because sorting is over when
    // SortItems returns.
    struct TContext
    {
        const decltype(keyOf)* key;
        bool ascending;
    } context{&keyOf, m_bAscending};
    (void)m_list.SortItems(
        [](LPARAM a, LPARAM b, LPARAM data) -> int
        {
            const auto& c = *reinterpret_cast<const TContext*>(data);
            const double x = (*c.key)(static_cast<int>(a));
            const double y = (*c.key)(static_cast<int>(b));
            int order = 0;
            if (x < y)
                order = -1;
            else if (y < x)
                order = 1;
            else if (!(x == y))
                order = x == x ? -1 : (y == y ? 1 : 0);
            // Turning the sign reverses everything, so values that do not compare come first when
            // descending.
            return c.ascending ? order : -order;
        },
        reinterpret_cast<DWORD_PTR>(&context));
    m_list.SetSortIndicator(column, m_bAscending ? TRUE : FALSE);
    // Sorting may carry the selected row out of sight, so it is scrolled back into view.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        (void)m_list.EnsureVisible(selected, FALSE);
}

void COptCenterTaskPage::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

// ---- Commands ---------------------------------------------------------------------------------

void COptCenterTaskPage::Clear()
{
    m_strLog.Empty();
    SetDlgItemText(IDC_LOG, m_strLog);
}

void COptCenterTaskPage::AppendText(const CString& text)
{
    // The page keeps the whole log and writes it to the control again with each addition.
    m_strLog += text;
    SetDlgItemText(IDC_LOG, m_strLog);
}

void COptCenterTaskPage::OnBuildMap()
{
    // While a study started from this page runs, the same button stops it instead, so the case map
    // cannot be rebuilt under a running study.
    if (m_bStarted && TRegistry<IStudyRunHost>::Get().IsStudyRunning())
    {
        OnStop();
        return;
    }
    // The page passes itself to the setup. The table is rebuilt afterwards, because its rows refer
    // to cases by index and the setup may have changed them.
    m_study.Setup(*this);
    BuildTable();
}

void COptCenterTaskPage::OnStart()
{
    // A parametric study with no case left to run does not start. Other study types are not held
    // back by this test.
    if (m_study.GetStudyType() == COptCenter::kParametricStudy &&
        m_study.NextRunnableCase(0) < 0)
        return;
    for (const int id : {IDC_START, IDC_NETWORK})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    if (CWnd* stop = GetDlgItem(IDC_STOP))
        stop->EnableWindow(TRUE);
    // The flag and buttons are set before the study starts, so that an end reported from within
    // Start is not overwritten afterwards.
    m_bStarted = true;
    m_study.Start();
}

void COptCenterTaskPage::OnStop()
{
    // The study is marked as stopped before the solver is asked to end, so the mark is already
    // there when the solver finishes. The buttons change back only when OnProgress reports the
    // end.
    m_study.SetStopped(true);
    (void)TRegistry<IStudyRunHost>::Get().RequestSolverStop();
}

void COptCenterTaskPage::OnNetwork()
{
    // The box is read directly and stored at once, without waiting for a data exchange. The
    // monitor button is available only while servers are not used.
    m_bNetwork = IsDlgButtonChecked(IDC_NETWORK) ? 1 : 0;
    m_study.SetUseServers(m_bNetwork != 0);
    if (CWnd* monitor = GetDlgItem(static_cast<int>(ID_VIEW_MONITOR)))
        monitor->EnableWindow(m_bNetwork ? FALSE : TRUE);
}

void COptCenterTaskPage::ApplyDetails()
{
    // The box is the source here: its state goes to the study, to the button's caption and to the
    // log's visibility. OnInitDialog calls this as well, so the page opens as it was left.
    m_bShowDetails = IsDlgButtonChecked(IDC_DETAILS) ? 1 : 0;
    m_study.SetShowDetails(m_bShowDetails != 0);
    SetDlgItemText(IDC_DETAILS,
                   m_bShowDetails ? LoadResStringOr(kDetailsShownId, "<< Details")
                                  : LoadResStringOr(kDetailsHiddenId, "Details >>"));
    if (CWnd* log = GetDlgItem(IDC_LOG))
        log->ShowWindow(m_bShowDetails ? SW_SHOW : SW_HIDE);
    if (CWnd* network = GetDlgItem(IDC_NETWORK))
        network->EnableWindow(TRUE);
}

void COptCenterTaskPage::OnDetails()
{
    ApplyDetails();
}

// Builds tab-separated lines, a title line and then one per row, in the order and number format
// now on the screen. An empty table gives an empty text.
CString COptCenterTaskPage::GetCopyText() const
{
    const int rows = m_list.GetItemCount();
    if (rows == 0)
        return CString();
    CString text;
    const int columns = m_list.GetColumnCount();
    for (int c = 0; c < columns; ++c)
    {
        CString title = c < static_cast<int>(m_titles.size()) ? m_titles[static_cast<std::size_t>(c)]
                                                              : CString();
        // A line break inside a title would split the title line when pasted, so
        // "Valve\nFlow(kg/s)" becomes "Valve-Flow(kg/s)".
        title.Replace("\n", "-");
        text += title;
        text += c + 1 < columns ? "\t" : "\r\n";
    }
    for (int row = 0; row < rows; ++row)
    {
        const COptCenterCase* item = m_study.GetCase(static_cast<int>(m_list.GetItemData(row)));
        // Column 0 shows the status only as an icon, so it is written out here with the case name:
        // "Waiting( File : Case 1)".
        text += item ? GetStatusName(item->status) + "( File : " + item->name + ")"
                     : CString("Invalid Case");
        for (int c = 1; c < columns; ++c)
            text += "\t" + m_list.GetItemText(row, c);
        text += "\r\n";
    }
    return text;
}

void COptCenterTaskPage::OnCopy()
{
    const CString text = GetCopyText();
    // With nothing to copy, the clipboard keeps its contents and no message appears.
    if (text.IsEmpty())
        return;
    (void)TRegistry<IWindowHost>::Get().SetClipboardText(text);
    (void)TRegistry<IUiService>::Get().MessageBox(
        LoadResStringOr(kCopiedId, "Case Map data has been copied to Clipboard."),
        CString(COptCenterDlg::kProductName) + ".exe", MB_OK | MB_ICONINFORMATION);
}

// Starts this same program from its own folder, with the case's project file as the only argument,
// so the case opens in a separate process.
TProcessStart COptCenterTaskPage::MakeViewCaseStart(const CString& projectPath) const
{
    TProcessStart start;
    const std::filesystem::path folder(CSharedLibrary::GetProgramFolder());
    start.program = (folder / kProgramFile).string().c_str();
    start.arguments = {projectPath};
    start.workingFolder = folder.string().c_str();
    return start;
}

void COptCenterTaskPage::OnViewCase()
{
    const int index = GetSelectedCase();
    const CString project = index >= 0 ? GetCaseFile(index, kCaseProjectExt) : CString();
    // Checked again although the button is enabled only for an existing file, since the file may
    // have gone since the selection last changed.
    if (!FileExists(project))
        return;
    // The program runs on by itself.
    auto process = std::make_unique<CProcess>();
    (void)process->Start(MakeViewCaseStart(project));
}

void COptCenterTaskPage::OnViewPlot()
{
    const int index = GetSelectedCase();
    const CString plot = index >= 0 ? GetCaseFile(index, ".plt") : CString();
    // Repeats both conditions of UpdateViewButtons, as either may have changed since the button
    // was enabled.
    if (!FileExists(plot) || !TRegistry<IDocumentHost>::Get().HasViewerProgram())
        return;
    (void)TRegistry<IDocumentHost>::Get().StartViewer(plot);
}
