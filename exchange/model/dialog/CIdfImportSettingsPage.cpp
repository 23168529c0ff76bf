// The IDF import wizard's settings page, the Finish that builds, and the exact board outline
// behind the "Please Wait.." dialog.
#include "exchange/model/dialog/CIdfImportSettingsPage.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/IdfModelBuilder.h"
#include "exchange/model/dialog/CIdfImportDlg.h"
#include "exchange/model/dialog/CIdfImportProgressPage.h"

#include "objects/parametric/CImportObj.h"
#include "objects/pcb/CNewPcbObj.h"

#include "ui/CUPDialog.h"
#include "ui/NumericExchange.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Lists the loaded components that have a library part, lets the user tick them by hand or by
// filter, and builds the group or PCB object on Finish. The list rows carry pointers to records
// owned by m_records, and the ticks travel between the two during the field exchange. The records
// in turn point into the data held by the loading page, so the list is filled again after a step
// back. The builders receive a callback to ConvertBoardOutline, which runs the outline converter
// behind a modal progress dialog and shares one TOutlineRun with it through g_outlineRun.
constexpr int kSettingsLengthQuantity = 9;
constexpr UINT kRefDesTitleId = 623;
constexpr UINT kPartNumberTitleId = 622;
constexpr UINT kPackageTitleId = 621;
constexpr UINT kBuildingId = 1751;
constexpr const char* kNotWritten = "The board outline could not be written to \"%s\".";

bool IsChecked(const CListCtrl& list, int row)
{
    // A list view keeps the check box as a state image index in bits 12 to 15: 1 is unticked, 2 is
    // ticked, so 0x2000 >> 12 gives 2.
    return (list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

/// One conversion of the exact outline: what the worker needs and what it gives back.
struct TOutlineRun
{
    const CTarrowConverter* converter = nullptr;
    std::string folder;
    std::string dat;
    int loopCount = 1;
    int counter = 0;
    const CUPDialogBlock* block = nullptr;
    CStlImportData body;
    EIdfOutlineResult result = EIdfOutlineResult::NoBody;
};

/// The conversion running now; the converter's progress callback takes no arguments.
std::atomic<TOutlineRun*> g_outlineRun{nullptr};

CString BuildingText(int percent)
{
    return FormatString(LoadResStringOr(kBuildingId, "Building board - %d%%").GetString(), percent);
}

int OutlineProgress()
{
    TOutlineRun* run = g_outlineRun.load();
    if (!run || !run->block)
        return 0;
    ++run->counter;
    // With four loops the third call reports 300 / 4 = 75 percent. The lower limit of 1 avoids
    // dividing by zero when there are no loops.
    const int percent = run->counter * 100 / std::max(run->loopCount, 1);
    CUPDialog::ReportProgress(*run->block, BuildingText(percent).GetString(), percent);
    // The dialog's terminate flag is passed on as the callback's return value, 1 for a requested
    // stop and 0 otherwise.
    return run->block->bTerminate ? 1 : 0;
}

bool ConvertOutlineWorker(const CUPDialogBlock& block)
{
    auto* run = static_cast<TOutlineRun*>(block.pUserData);
    // The block is set before the run is published, so the callback finds both once it sees the
    // run.
    run->block = &block;
    g_outlineRun = run;
    CUPDialog::ReportProgress(block, BuildingText(0).GetString(), 0);
    run->result = run->converter ? ConvertIdfBoardOutline(*run->converter, run->folder, run->dat,
                                                          &OutlineProgress, run->body)
                                 : EIdfOutlineResult::NoBody;
    // A terminated run does not report completion.
    if (!block.bTerminate)
        CUPDialog::ReportProgress(block, "Done.", 100);
    // The return value says nothing of the conversion; its outcome is in run->result.
    return true;
}
} // namespace

IMPLEMENT_DYNAMIC(CIdfImportSettingsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CIdfImportSettingsPage, CPropertyPage)
    ON_CBN_SELCHANGE(CIdfImportSettingsPage::IDC_FILTER, OnFilterChange)
    ON_BN_CLICKED(CIdfImportSettingsPage::IDC_SELECT, OnSelect)
    ON_BN_CLICKED(CIdfImportSettingsPage::IDC_UNSELECT, OnUnselect)
    ON_BN_CLICKED(CIdfImportSettingsPage::IDC_CONVERT_TO_PCB, OnConvertToPcb)
END_MESSAGE_MAP()

CIdfImportSettingsPage::CIdfImportSettingsPage(CIdfImportDlg& wizard)
    : CPropertyPage(kTemplate), m_wizard(wizard)
{
}

CIdfImportSettingsPage::~CIdfImportSettingsPage() = default;

BOOL CIdfImportSettingsPage::OnInitDialog()
{
    // Asks OnSetActive to fill the list, which needs the columns and controls prepared here.
    m_refill = true;
    (void)m_filterCombo.SubclassDlgItem(IDC_FILTER, this);
    (void)m_list.SubclassDlgItem(IDC_COMPONENTS, this);
    // The check box style provides the state images that IsChecked and RecordsToChecks work with.
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    CUnitsTable* units = m_wizard.GetServices().units;
    (void)m_componentsLabel.Bind(this, IDC_COMPONENTS_PRECISION_LABEL, kSettingsLengthQuantity,
                                 units, this);
    (void)m_holesLabel.Bind(this, IDC_HOLES_PRECISION_LABEL, kSettingsLengthQuantity, units, this);
    m_componentsLabel.UpdateUnit();
    m_holesLabel.UpdateUnit();
    // The combo's starting texts may hold "%s" for the unit name. They are saved before
    // FormatFilterTexts replaces them, so that the name can be put in again after a change of
    // units.
    m_filterTemplates.clear();
    for (int i = 0; i < m_filterCombo.GetCount(); ++i)
    {
        CString text;
        m_filterCombo.GetLBText(i, text);
        m_filterTemplates.push_back(text);
    }
    CRect client;
    m_list.GetClientRect(&client);
    // A list 300 wide gives columns of 300 / 3 - 10 = 90; one of 120 would give 30 and is raised
    // to 40.
    const int width = std::max(client.Width() / 3 - 10, 40);
    const UINT titles[] = {kRefDesTitleId, kPartNumberTitleId, kPackageTitleId};
    const char* fallbacks[] = {"Ref. Des.", "Part Number", "Package Name"};
    for (int column = 0; column < 3; ++column)
        m_list.InsertColumn(column, LoadResStringOr(titles[column], fallbacks[column]), LVCFMT_LEFT,
                            width);
    // The combo must have its items before the base call, which selects the entry m_filter in it.
    FormatFilterTexts();
    CPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_CRITERION, m_criteria[static_cast<std::size_t>(m_filter)]);
    if (CWnd* criterion = GetDlgItem(IDC_CRITERION))
        criterion->EnableWindow(m_filter != kFilterAll ? TRUE : FALSE);
    // Reads the check box itself, so it has to follow the base call that sets the box.
    EnablePcbOptions();
    return TRUE;
}

void CIdfImportSettingsPage::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = m_wizard.GetServices().units;
    DDX_Text(pDX, IDC_BOARD_NAME, m_boardName);
    DDX_CBIndex(pDX, IDC_FILTER, m_filter);
    DDX_Check(pDX, IDC_CONVERT_TO_PCB, m_convertToPcb);
    DDX_Check(pDX, IDC_PRECISE_OUTLINE, m_preciseOutline);
    DDX_Check(pDX, IDC_HOLES, m_drilledHoles);
    DDX_Check(pDX, IDC_CUTOUTS, m_cutouts);
    DDX_Check(pDX, IDC_VIAS, m_vias);
    DDX_UnitDouble(pDX, IDC_COMPONENTS_PRECISION, m_componentsPrecision, units,
                   kSettingsLengthQuantity, true);
    DDX_UnitDouble(pDX, IDC_HOLES_PRECISION, m_holesPrecision, units, kSettingsLengthQuantity,
                   true);
    // The ticks follow the direction of the other fields. UpdateData(TRUE) therefore brings the
    // records up to date, and UpdateData(FALSE) overwrites the ticks in the list with the records'
    // values.
    if (pDX->m_bSaveAndValidate)
        ChecksToRecords();
    else
        RecordsToChecks();
}

BOOL CIdfImportSettingsPage::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    if (m_refill)
        FillComponents();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return active;
}

LRESULT CIdfImportSettingsPage::OnWizardBack()
{
    // The loading page may free its data next, which would leave the records pointing at nothing.
    // The new fill makes new records, so earlier ticks are not carried over.
    m_refill = true;
    return 0;
}

void CIdfImportSettingsPage::FillComponents()
{
    m_records.clear();
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    auto* progress = reinterpret_cast<CIdfImportProgressPage*>(
        QuerySiblings(CIdfImportProgressPage::kTemplate, 0));
    const TIdfBoard* board = progress ? progress->GetLoadedBoard() : nullptr;
    if (board)
    {
        m_boardName = board->name.c_str();
        for (const TIdfComponent& component : board->components)
        {
            const TIdfLibraryPart* part = progress->FindLibraryPart(component);
            // Components without a library part were reported as ignored while loading, and they
            // get no row here.
            if (!part)
                continue;
            auto record = std::make_unique<IdfComponentRecord>();
            // These pointers lead into the loading page's data and last until it frees them.
            record->component = &component;
            record->part = part;
            record->refDes = component.refDes.c_str();
            record->partNumber = component.partNumber.c_str();
            record->packageName = component.packageName.c_str();
            const TPoint3D extent = GetLibraryPartBox(*part).GetSize();
            // The size compared by the filter is the longest side of the part's box: 10 by 4 by 2
            // gives 10.
            record->size = std::max({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)});
            const int row = m_list.InsertItem(m_list.GetItemCount(), record->refDes);
            m_list.SetItemText(row, 1, record->partNumber);
            m_list.SetItemText(row, 2, record->packageName);
            // The row holds a plain pointer; the unique_ptr in m_records owns the record, and its
            // address does not change when the vector grows.
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
            m_records.push_back(std::move(record));
        }
    }
    m_list.SetRedraw(TRUE);
    m_componentsPrecision = 0.0;
    // Shows the board name and the new records' ticks; the rows and their item data must be in
    // place by now.
    UpdateData(FALSE);
    m_refill = false;
}

void CIdfImportSettingsPage::ChecksToRecords()
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (auto* record = reinterpret_cast<IdfComponentRecord*>(m_list.GetItemData(row)))
            record->checked = IsChecked(m_list, row);
}

void CIdfImportSettingsPage::RecordsToChecks()
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (const auto* record = reinterpret_cast<IdfComponentRecord*>(m_list.GetItemData(row)))
            m_list.SetItemState(row, INDEXTOSTATEIMAGEMASK(record->checked ? 2 : 1),
                                LVIS_STATEIMAGEMASK);
}

void CIdfImportSettingsPage::OnFilterChange()
{
    const int selected = m_filterCombo.GetCurSel();
    // Also refuses the -1 that the combo gives when nothing is selected, which must not become an
    // index into m_criteria.
    if (selected < kFilterAll || selected > kFilterPartNumber)
        return;
    // m_filter still names the old filter here, so the typed text is kept under it before the new
    // filter's text replaces it. The "all" filter has no criterion to keep.
    if (m_filter != kFilterAll)
        m_criteria[static_cast<std::size_t>(m_filter)] = GetDlgItemText(IDC_CRITERION);
    m_filter = selected;
    SetDlgItemText(IDC_CRITERION, m_criteria[static_cast<std::size_t>(m_filter)]);
    if (CWnd* criterion = GetDlgItem(IDC_CRITERION))
        criterion->EnableWindow(m_filter != kFilterAll ? TRUE : FALSE);
}

void CIdfImportSettingsPage::OnSelect()
{
    ApplyFilter(true);
}

void CIdfImportSettingsPage::OnUnselect()
{
    ApplyFilter(false);
}

void CIdfImportSettingsPage::ApplyFilter(bool value)
{
    double threshold = 0.0;
    const std::string text = GetDlgItemText(IDC_CRITERION).str();
    // For the size filter the text must read as a length in the current unit; if it does not, no
    // tick changes.
    if (m_filter == kFilterSize &&
        !GetDlgItemUnitDouble(this, IDC_CRITERION, threshold, m_wizard.GetServices().units,
                              kSettingsLengthQuantity, true))
        return;
    // A case-sensitive prefix test: "R1" matches "R1" and "R12" but not "R2", and an empty
    // criterion matches every text.
    auto startsWith = [&](const CString& s) { return s.str().compare(0, text.size(), text) == 0; };
    // Takes in the ticks made by hand first; without this, writing the records back below would
    // undo them.
    ChecksToRecords();
    for (const auto& record : m_records)
    {
        // Stays true for the "all" filter, which has no branch below. The size test is strict, so
        // a part of size 10 does not match a threshold of 10.
        bool match = true;
        if (m_filter == kFilterSize)
            match = record->size < threshold;
        else if (m_filter == kFilterRefDes)
            match = startsWith(record->refDes);
        else if (m_filter == kFilterPartNumber)
            match = startsWith(record->partNumber);
        if (match)
            record->checked = value;
    }
    m_list.SetRedraw(FALSE);
    RecordsToChecks();
    m_list.SetRedraw(TRUE);
}

void CIdfImportSettingsPage::FormatFilterTexts()
{
    const TQuantityDef* quantity =
        m_wizard.GetServices().units
            ? m_wizard.GetServices().units->GetQuantity(kSettingsLengthQuantity)
            : nullptr;
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    const CString unitName = unit ? unit->GetName() : CString();
    // Emptying the combo loses its selection, so it is noted here and set again at the end, with
    // m_filter used when there was none.
    const int selected = m_filterCombo.GetCurSel();
    m_filterCombo.ResetContent();
    for (const CString& text : m_filterTemplates)
    {
        std::string item = text.str();
        // The first "%s" becomes the unit name, or nothing when no unit is known; texts without it
        // are added as they are.
        if (const std::size_t at = item.find("%s"); at != std::string::npos)
            item.replace(at, 2, unitName.str());
        m_filterCombo.AddString(item.c_str());
    }
    m_filterCombo.SetCurSel(selected >= 0 ? selected : m_filter);
}

void CIdfImportSettingsPage::OnUnitsChanging()
{
    // Has to run while the old unit is still selected, because the typed lengths are read by the
    // unit in force. The ticks are saved by the same call, ready for OnUnitsChanged to write
    // everything back.
    UpdateData(TRUE);
}

void CIdfImportSettingsPage::OnUnitsChanged()
{
    m_componentsLabel.UpdateUnit();
    m_holesLabel.UpdateUnit();
    FormatFilterTexts();
    UpdateData(FALSE);
}

void CIdfImportSettingsPage::OnConvertToPcb()
{
    // The member is set from the box directly, without a full exchange that would also validate
    // the other fields.
    m_convertToPcb = IsDlgButtonChecked(IDC_CONVERT_TO_PCB) ? 1 : 0;
    EnablePcbOptions();
}

void CIdfImportSettingsPage::EnablePcbOptions()
{
    const BOOL enable = IsDlgButtonChecked(IDC_CONVERT_TO_PCB) ? TRUE : FALSE;
    for (const int id : {IDC_PRECISE_OUTLINE, IDC_HOLES, IDC_CUTOUTS, IDC_VIAS})
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(enable);
}

EIdfOutlineResult CIdfImportSettingsPage::ConvertBoardOutline(const TBoardDatText& dat,
                                                              ObjRefHolder<CImportObj>& body)
{
    const TIdfImportServices& services = m_wizard.GetServices();
    // The run lives on this stack frame and the worker writes into it, so it must outlast the
    // modal dialog.
    TOutlineRun run;
    run.converter = services.converter;
    run.folder = services.tempFolder.str();
    run.dat = dat.text;
    run.loopCount = dat.loopCount;
    int ended = 0;
    {
        CWaitCursor wait;
        CUPDialog dialog(AfxGetMainWnd(), &ConvertOutlineWorker, &run, "Please Wait..", TRUE);
        ended = static_cast<int>(dialog.DoModal());
    }
    // Cleared before the run goes out of scope, so the callback cannot find a pointer to a dead
    // frame.
    g_outlineRun = nullptr;
    // A dialog ended by termination counts as cancelled whatever result the worker left.
    if (ended == UPD_TERMINATED || run.result == EIdfOutlineResult::Cancelled)
        return EIdfOutlineResult::Cancelled;
    if (run.result == EIdfOutlineResult::NotWritten)
    {
        AfxMessageBox(FormatString(kNotWritten, (services.tempFolder + "/board.dat").GetString()),
                      MB_OK | MB_ICONWARNING);
        return EIdfOutlineResult::NotWritten;
    }
    // Other results without a body go back to the builder with no message, and the caller's holder
    // is left as it was.
    if (run.result != EIdfOutlineResult::Body)
        return run.result;
    body = MakeIdfBoardOutlineBody(run.body);
    return EIdfOutlineResult::Body;
}

BOOL CIdfImportSettingsPage::OnWizardFinish()
{
    // Validates the fields and also copies the list's ticks into the records, which the selection
    // below depends on. Returning FALSE from this method keeps the wizard open.
    if (!UpdateData(TRUE))
        return FALSE;
    auto* progress = reinterpret_cast<CIdfImportProgressPage*>(
        QuerySiblings(CIdfImportProgressPage::kTemplate, 0));
    const TIdfBoard* board = progress ? progress->GetLoadedBoard() : nullptr;
    if (!board)
        return FALSE;
    // The chosen components keep the board's order, since the records were made in that order.
    std::vector<TIdfChosenComponent> chosen;
    for (const auto& record : m_records)
        if (record->checked)
            chosen.push_back({record->component, record->part});
    TIdfImportOptions options;
    options.convertToPcb = m_convertToPcb != 0;
    options.preciseOutline = m_preciseOutline != 0;
    options.drilledHoles = m_drilledHoles != 0;
    options.cutouts = m_cutouts != 0;
    options.vias = m_vias != 0;
    options.componentsPrecision = m_componentsPrecision;
    options.holesPrecision = m_holesPrecision;
    const IdfOutlineConversion convert =
        [this](const TBoardDatText& dat, ObjRefHolder<CImportObj>& body)
    { return ConvertBoardOutline(dat, body); };

    if (options.convertToPcb)
    {
        // The holder owns the new object, so a failed build releases it on return and the wizard's
        // result is not touched.
        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        pcb->SetName(m_boardName);
        pcb->ModifyFlags(NODE_COLLAPSED, 0);
        if (!BuildIdfPcb(*pcb, m_wizard.GetServices().document, *board, chosen, options, convert))
            return FALSE;
        // The wizard takes its own reference here, before the local holder goes out of scope.
        m_wizard.SetResult(pcb.Get());
        return TRUE;
    }
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(m_boardName);
    // The plain group is built from the same choices and the same outline callback, but without
    // the document that the PCB builder receives.
    if (!BuildIdfGroup(*group, *board, chosen, options, convert))
        return FALSE;
    m_wizard.SetResult(group.Get());
    return TRUE;
}
