// CPrefDefaultPage: the default document settings in a grid with in-place editors.
#include "app/CPrefDefaultPage.h"

#include "app/CAppProfile.h"
#include "app/PreferencesIds.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CMenu.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include <string>

// Edits a working copy of the default document settings in a grid of 13 rows with name, value and
// unit. The row number is the key shared by Rows, NumberOf, ChoiceOf, m_values and m_choices.
// Numbers are held in the profile's units and converted to the selected unit only for display and
// when typed text comes back. StartCellEdit leads to the text editor, the drop-down list or the
// unit menu, depending on the cell. Values reach the profile in OnOK, whereas a new unit takes
// effect at once.
IMPLEMENT_DYNAMIC(CPrefDefaultPage, CPrefUtilPage)

namespace
{
/// Posted to the page to show a refused row's old value again once the editor is gone.
constexpr UINT WM_RESET_DEFAULT_CELL = WM_USER + 0x201;
constexpr int kNameCol = 0;
constexpr int kValueCol = 1;
constexpr int kUnitCol = 2;
constexpr UINT kF2 = 113;
// Unit commands start well above 0, because the menu returns 0 when it is dismissed without a
// choice.
constexpr UINT kFirstUnitCommand = 1000;
// Quantity numbers as the units table knows them; Rows uses them for conversion and OnTextEditEnd
// for the range checks.
constexpr int kQuantityPressure = 15;
constexpr int kQuantityTemperature = 19;
constexpr int kQuantityConductivity = 20;
// Must stay the gauge pressure's place in Rows and NumberOf. A gauge pressure is relative, so zero
// or a negative value is valid there, unlike for the reference pressure.
constexpr int kGaugePressureRow = 5;
constexpr unsigned int kNotANumber = 515;
constexpr unsigned int kNotPositive = 476;
constexpr unsigned int kNegative = 478;
constexpr unsigned int kFunctionHeading = 1153;
constexpr unsigned int kValueHeading = 1152;
constexpr unsigned int kUnitsHeading = 1154;
constexpr unsigned int kAppName = 57344;
/// The list drops this much below its cell.
constexpr int kListDrop = 100;

/// The unit column reads as a link to the unit menu: blue, underlined, 14-pixel Arial.
CCellLook DefaultsUnitLook()
{
    CCellLook look;
    look.hasTextColor = true;
    look.textColor = RGB(0, 0, 255);
    look.hasFont = true;
    look.font.lfHeight = 14;
    look.font.lfWeight = FW_NORMAL;
    look.font.lfUnderline = TRUE;
    std::string("Arial").copy(look.font.lfFaceName, LF_FACESIZE - 1);
    return look;
}

/// Where each row's value lives in the default document settings.
double* NumberOf(CDefaultDocSettings& d, int row)
{
    // The case numbers must follow the order of Rows. Null marks a choice row (4, 7 and 10), which
    // ChoiceOf serves instead. Ambient pressure and m_fSpare have no row.
    switch (row)
    {
    case 0:
        return &d.m_fAbsorptivity;
    case 1:
        return &d.m_fAmbientTemperature;
    case 2:
        return &d.m_fDensity;
    case 3:
        return &d.m_fEmissivity;
    case 5:
        return &d.m_fGaugePressure;
    case 6:
        return &d.m_fHeatCapacity;
    case 8:
        return &d.m_fReferencePressure;
    case 9:
        return &d.m_fReferenceTemperature;
    case 11:
        return &d.m_fConductivity;
    case 12:
        return &d.m_fMinAllowedTemperature;
    default:
        return nullptr;
    }
}

int* ChoiceOf(CDefaultDocSettings& d, int row)
{
    // The complement of NumberOf: a row gets a pointer from just one of the two. The int is an
    // index into the row's choices, so m_nFlow 2 selects the third flow entry.
    switch (row)
    {
    case 4:
        return &d.m_nFlow;
    case 7:
        return &d.m_nRadiationModel;
    case 10:
        return &d.m_nTemporalBehavior;
    default:
        return nullptr;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CPrefDefaultPage, CPrefUtilPage)
    ON_MESSAGE(WM_RESET_DEFAULT_CELL, OnResetCell)
END_MESSAGE_MAP()

const std::array<CPrefDefaultPage::TRow, CPrefDefaultPage::kRows>& CPrefDefaultPage::Rows()
{
    // Each entry gives the name's string id, the quantity (-1 for a value without a unit) and the
    // strings of a choice row, in the order of the stored index. Inserting or moving an entry
    // means renumbering NumberOf, ChoiceOf and kGaugePressureRow, and changing kRows if the count
    // changes.
    static const std::array<TRow, kRows> rows = {{
        {1716, -1, {}},
        {773, kQuantityTemperature, {}},
        {805, 4, {}},
        {807, -1, {}},
        {1287, -1, {1254, 712, 713}},
        {772, kQuantityPressure, {}},
        {822, 5, {}},
        {862, -1, {1151, 721, 720}},
        {863, kQuantityPressure, {}},
        {864, kQuantityTemperature, {}},
        {887, -1, {724, 725}},
        {888, kQuantityConductivity, {}},
        {1805, kQuantityTemperature, {}},
    }};
    return rows;
}

CPrefDefaultPage::CPrefDefaultPage(CAppProfile* profile, CSorvikDoc* document)
    : CPrefUtilPage(pref::kDefaultTemplate, profile, document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
    // The grid's overrides reach the page through this pointer and test it for null.
    m_grid.m_pPage = this;
    LoadFromProfile();
}

CPrefDefaultPage::~CPrefDefaultPage() = default;

void CPrefDefaultPage::LoadFromProfile()
{
    CDefaultDocSettings& d = m_pProfile->m_defaults;
    for (int row = 0; row < kRows; ++row)
    {
        // Each row fills only one of the two arrays; its entry in the other is not used.
        if (const double* value = NumberOf(d, row))
            m_values[static_cast<std::size_t>(row)] = *value;
        if (const int* choice = ChoiceOf(d, row))
            m_choices[static_cast<std::size_t>(row)] = *choice;
    }
}

void CPrefDefaultPage::OnOK()
{
    (void)UpdateData(TRUE);
    // Written field by field into the existing settings, so the values without a row keep what the
    // profile had.
    CDefaultDocSettings& d = m_pProfile->m_defaults;
    for (int row = 0; row < kRows; ++row)
    {
        if (double* value = NumberOf(d, row))
            *value = m_values[static_cast<std::size_t>(row)];
        if (int* choice = ChoiceOf(d, row))
            *choice = m_choices[static_cast<std::size_t>(row)];
    }
}

BOOL CPrefDefaultPage::OnInitDialog()
{
    m_grid.SetHelper(this);
    if (!m_grid.GetSafeHwnd())
        (void)m_grid.SubclassDlgItem(pref::IDC_DEFAULTS_GRID, this);
    m_grid.SetNumberCols(3);
    m_grid.SetNumberRows(kRows);
    // No real width is -1, so the next call sets the columns even when the grid has the same width
    // as before. The column count must already be 3, or SizeColumns returns early.
    m_columnsWidth = -1;
    SizeColumns();
    // Loaded before the base class starts the page, so that a grid fill during that start shows
    // current values.
    LoadFromProfile();
    CPrefUtilPage::OnInitDialog();
    return TRUE;
}

void CPrefDefaultPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefUtilPage::DoDataExchange(pDX);
    // Only the display direction has work to do: finished edits are already in m_values and
    // m_choices, so saving has nothing to collect from the grid.
    if (!pDX->m_bSaveAndValidate)
        FillGrid();
}

CString CPrefDefaultPage::ValueText(int row) const
{
    const TRow& r = Rows()[static_cast<std::size_t>(row)];
    if (!r.choices.empty())
    {
        // An index outside the list, as a profile could hold, shows as empty text instead of
        // reading past the choices.
        const int choice = m_choices[static_cast<std::size_t>(row)];
        return choice >= 0 && choice < static_cast<int>(r.choices.size())
                   ? LoadResString(r.choices[static_cast<std::size_t>(choice)])
                   : CString();
    }
    // Conversion and rounding affect only this local copy; an emissivity of 0.9 shows as 0.9000
    // while m_values keeps the full number. Without a units table the stored value is shown
    // unconverted.
    double shown = m_values[static_cast<std::size_t>(row)];
    if (r.quantity >= 0 && m_pUnits)
        shown = m_pUnits->ToDisplay(r.quantity, shown, false);
    return FormatString("%.4f", shown);
}

void CPrefDefaultPage::FillGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    for (int row = 0; row < kRows; ++row)
    {
        const TRow& r = Rows()[static_cast<std::size_t>(row)];
        (void)m_grid.QuickSetText(kNameCol, row, LoadResString(r.name));
        (void)m_grid.QuickSetText(kValueCol, row, ValueText(row));
        CString unit;
        // Stays null for rows without a quantity and when there is no units table; the unit cell
        // is then empty.
        const TQuantityDef* quantity =
            r.quantity >= 0 && m_pUnits ? m_pUnits->GetQuantity(r.quantity) : nullptr;
        if (const TUnitDef* selected = quantity ? quantity->GetSelectedUnit() : nullptr)
            unit = selected->GetName();
        (void)m_grid.QuickSetText(kUnitCol, row, unit);
        (void)m_grid.SetCellLook(kUnitCol, row, DefaultsUnitLook());
    }
    m_grid.Invalidate();
}

void CPrefDefaultPage::StartCellEdit()
{
    // Works on the grid's current cell, so mouse handlers must move there first. The name column
    // falls through without an edit.
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    if (row < 0 || row >= kRows)
        return;
    const TRow& r = Rows()[static_cast<std::size_t>(row)];
    if (col == kUnitCol)
    {
        if (r.quantity >= 0)
            ChooseUnit(row);
        return;
    }
    if (col != kValueCol)
        return;
    // A number row uses the grid's own text editor, whose result comes back through
    // CGrid::OnEditFinish; a choice row gets a list that reports to OnEditEnd.
    if (r.choices.empty())
    {
        (void)m_grid.StartEdit();
        return;
    }
    CRect cell;
    if (!m_grid.GetCellRect(col, row, &cell))
        return;
    cell.bottom += kListDrop;
    CInPlaceComboBox* list = CInPlaceComboBox::CreateInCell(&m_grid, cell, this);
    if (!list)
        return;
    for (const unsigned int choice : r.choices)
        (void)list->AddString(LoadResString(choice));
    (void)list->SetCurSel(m_choices[static_cast<std::size_t>(row)]);
    // Remembered because the current cell may have moved by the time the list closes. Set before
    // the focus changes, so that OnEditEnd finds it from then on.
    m_comboRow = row;
    list->SetFocus();
}

BOOL CPrefDefaultPage::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    // Taken and cleared at once, so a further end notice for the same list finds -1 and changes
    // nothing.
    const int row = m_comboRow;
    m_comboRow = -1;
    // Escape keeps the old choice; any other reason for closing accepts the selection.
    if (reason == kEditEndEscape || row < 0 || !editor)
        return TRUE;
    const int chosen = editor->GetSelection();
    if (chosen < 0)
        return TRUE;
    m_choices[static_cast<std::size_t>(row)] = chosen;
    (void)m_grid.QuickSetText(kValueCol, row, ValueText(row));
    return TRUE;
}

void CPrefDefaultPage::SizeColumns()
{
    // A size message can arrive before OnInitDialog has set up the three columns.
    if (!m_grid.GetSafeHwnd() || m_grid.GetNumberCols() != 3)
        return;
    CRect client;
    m_grid.GetClientRect(&client);
    const int width = client.Width();
    if (width == m_columnsWidth)
        return;
    // The page's layout may widen the grid after the page starts: the columns follow it, so
    // that they always fill it.
    m_columnsWidth = width;
    // The adjustments cancel out, 55 against 20 and 35, and the first column takes the rounding
    // remainder. For a width of 301, third is 100 and the columns are 156, 80 and 65, together
    // 301.
    const int third = width / 3;
    (void)m_grid.SetColHeading(kNameCol, LoadResString(kFunctionHeading), width - 2 * third + 55);
    (void)m_grid.SetColHeading(kValueCol, LoadResString(kValueHeading), third - 20);
    (void)m_grid.SetColHeading(kUnitCol, LoadResString(kUnitsHeading), third - 35);
}

LRESULT CPrefDefaultPage::CGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class handles the new size first; the columns are measured afterwards.
    const LRESULT result = CMyUG::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_pPage)
        m_pPage->SizeColumns();
    return result;
}

BOOL CPrefDefaultPage::CGrid::OnEditFinish(int col, int row, const CString& text, BOOL cancelled)
{
    // The order of the tests matters: OnTextEditEnd both checks and stores, so it must run only
    // for an uncancelled edit of the value column. On refusal the reset is posted, not done here,
    // because the editor is still closing.
    if (!cancelled && m_pPage && col == kValueCol && !m_pPage->OnTextEditEnd(row, text))
        m_pPage->PostMessage(WM_RESET_DEFAULT_CELL, static_cast<WPARAM>(row), 0);
    // The answer is the same for refused text: the edit ends, and the posted message restores the
    // cell.
    return TRUE;
}

bool CPrefDefaultPage::OnTextEditEnd(int row, const CString& text)
{
    // Reported as accepted, since there is no row whose text could be reset.
    if (row < 0 || row >= kRows)
        return true;
    const TRow& r = Rows()[static_cast<std::size_t>(row)];
    double value = 0.0;
    unsigned int refusal = 0;
    if (!ParseDouble(text.GetString(), value))
        refusal = kNotANumber;
    else
    {
        // Converted before the checks, so the limits hold in the stored unit whatever unit is
        // shown. With Celsius selected, -10 becomes 263.15 K and passes, while -300 becomes -26.85
        // K and is refused.
        if (r.quantity >= 0 && m_pUnits)
            value = m_pUnits->FromDisplay(r.quantity, value, false);
        // Written as a negated comparison so that a NaN, for which every ordering test is false,
        // is refused too.
        if (r.quantity == kQuantityPressure && row != kGaugePressureRow && !(value > 0.0))
            refusal = kNotPositive;
        else if ((r.quantity == kQuantityTemperature || r.quantity == kQuantityConductivity) &&
                 !(value >= 0.0))
            refusal = kNegative;
    }
    // m_values is still untouched here, which is what lets OnResetCell bring the old text back.
    if (refusal != 0)
    {
        (void)TRegistry<IUiService>::Get().MessageBox(
            LoadResString(refusal), LoadResString(kAppName), MB_OK | MB_ICONERROR);
        return false;
    }
    m_values[static_cast<std::size_t>(row)] = value;
    return true;
}

LRESULT CPrefDefaultPage::OnResetCell(WPARAM wParam, LPARAM)
{
    // The row travels in the message, as the current cell may be another one by now.
    const int row = static_cast<int>(wParam);
    if (row >= 0 && row < kRows)
        (void)m_grid.QuickSetText(kValueCol, row, ValueText(row));
    return 0;
}

void CPrefDefaultPage::ChooseUnit(int row)
{
    const TRow& r = Rows()[static_cast<std::size_t>(row)];
    TQuantityDef* quantity = m_pUnits ? m_pUnits->GetQuantity(r.quantity) : nullptr;
    CRect cell;
    if (!quantity || !m_grid.GetCellRect(kUnitCol, row, &cell))
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (int i = 0; i < quantity->GetUnitCount(); ++i)
    {
        // The unit in use carries the check mark.
        const UINT flags = MF_STRING | (i == quantity->GetSelectedIndex() ? MF_CHECKED : 0);
        (void)menu.AppendMenu(flags, kFirstUnitCommand + static_cast<UINT>(i),
                              quantity->GetUnit(i)->GetName().GetString());
    }
    CPoint below(cell.left, cell.bottom);
    // The cell rectangle is in the grid's client coordinates, but the menu is placed in screen
    // coordinates.
    m_grid.ClientToScreen(&below);
    // With TPM_RETURNCMD the chosen command is the return value, so the page needs no command
    // handlers for the units.
    const UINT chosen =
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, below.x, below.y, this);
    // Command 1002 gives unit 2; a dismissed menu returns 0, giving -1000, which the test below
    // rejects. Choosing the unit already in use ends there too, without a change notice.
    const int unit = static_cast<int>(chosen) - static_cast<int>(kFirstUnitCommand);
    if (chosen == 0 || unit == quantity->GetSelectedIndex() || unit < 0 ||
        unit >= quantity->GetUnitCount())
        return;
    (void)UpdateData(TRUE);
    (void)quantity->SetSelectedIndex(unit);
    // The units table is shared beyond this page, so the change is announced before the page
    // redraws itself. All rows are refilled because several share a quantity: ambient, reference
    // and minimum allowed temperature change together. The stored numbers stay the same.
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    FillGrid();
}

void CPrefDefaultPage::OnClick(const CGridClick& click)
{
    // The unit column is a link: a click opens its menu.
    if (click.col == kUnitCol && !click.down && click.button == MK_LBUTTON && click.row >= 0)
    {
        (void)m_grid.GotoCell(click.col, click.row);
        // Relies on the move just made, since StartCellEdit reads the current cell. Acting on the
        // button's release means one click opens the menu once.
        StartCellEdit();
    }
}

void CPrefDefaultPage::OnDoubleClick(const CGridClick& click)
{
    // A double-click with a negative column or row moves nothing, and the edit starts in the cell
    // that was already current.
    if (click.col >= 0 && click.row >= 0)
        (void)m_grid.GotoCell(click.col, click.row);
    StartCellEdit();
}

void CPrefDefaultPage::OnKeyDown(UINT* vcKey)
{
    // Other keys keep their code and are left to the grid; F2 is set to 0 once it is used here.
    if (*vcKey != kF2)
        return;
    *vcKey = 0;
    StartCellEdit();
}

void CPrefDefaultPage::OnCharDown(UINT* vcKey)
{
    // Typing does not start an edit.
    *vcKey = 0;
}

// Nothing to follow here: StartCellEdit asks the grid for its current cell whenever an edit
// begins.
void CPrefDefaultPage::OnCellChange(const CGridCellChange&)
{
}

// The grid is the page's only control: Tab has nowhere else to go on the page.
void CPrefDefaultPage::OnTabBackward()
{
}

void CPrefDefaultPage::OnTabForward()
{
}
