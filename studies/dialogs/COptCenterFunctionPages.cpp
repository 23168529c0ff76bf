// The optimiser sheet's Objective Function and Constraints pages.
#include "studies/dialogs/COptCenterFunctionPages.h"

#include "studies/dialogs/COptCenterDlg.h"

#include "studies/CConstraintFuncTable.h"
#include "studies/COptCenter.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CNodeObj.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CLocaleScope.h"
#include "platform/CStringTable.h"
#include "platform/paint/CFont.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr unsigned int kObjectiveTitleId = 1143;
constexpr unsigned int kSenseTitleId = 1239;
constexpr unsigned int kWeightTitleId = 1240;
constexpr unsigned int kConstraintTitleId = 1242;
constexpr unsigned int kConstraintTypeTitleId = 1243;
constexpr unsigned int kConstraintValueTitleId = 1244;
constexpr unsigned int kUnitsTitleId = 1154;
// The position is the stored sense: 0 is Minimize and 1 is Maximize. The list editor fills its
// items in the same order.
constexpr const char* kSenses[] = {"Minimize", "Maximize"};
// The position is the stored kind, 0 to 2, and also the item number in the list editor.
constexpr const char* kRelations[] = {"<=", "==", ">="};

CString FormatValue(const char* format, double value)
{
    // The locale scope lasts until the function returns, so it covers the formatting below.
    CLocaleScope cLocale;
    char text[64];
    // The output is bounded by the buffer: a number longer than 63 characters is cut.
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

/// Each of four columns a quarter of the width, the first also the remainder.
std::vector<int> Quarters(int usable)
{
    // For a usable width of 403 the quarter is 100 and the first column gets 403 - 300 = 103, so
    // the four widths add up exactly to the usable width.
    const int quarter = usable / 4;
    return {usable - 3 * quarter, quarter, quarter, quarter};
}
} // namespace

// ---- Objective Function -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptCenterObjectivePage, COptCenterRowPage)
    ON_BN_CLICKED(COptCenterObjectivePage::IDC_ADD_OBJECT, OnAddObject)
    ON_BN_CLICKED(COptCenterObjectivePage::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(COptCenterObjectivePage::IDC_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

COptCenterObjectivePage::COptCenterObjectivePage(CSorvikDoc& document, COptCenter& study,
                                                 COptCenterDlg& sheet)
    : COptCenterRowPage(IDD, document, study, sheet,
                        {IDC_GRID, IDC_ADD_OBJECT, IDC_REMOVE, IDC_REMOVE_ALL})
{
}

int COptCenterObjectivePage::GetRowCount() const
{
    return m_study.GetObjFuncCount();
}

CNodeObj* COptCenterObjectivePage::GetRowObject(int row) const
{
    const CObjFuncInstance* item = m_study.GetObjFunc(row);
    return item ? item->object : nullptr;
}

bool COptCenterObjectivePage::IsRowValid(int row, CString& reason) const
{
    const CObjFuncInstance* item = m_study.GetObjFunc(row);
    // A row the study does not have counts as invalid, and the reason is then left as it was.
    return item && item->IsValid(reason);
}

std::vector<CString> COptCenterObjectivePage::GetRowTexts(int row) const
{
    // The item is used without a null check, so the row must be below GetRowCount().
    const CObjFuncInstance& item = *m_study.GetObjFunc(row);
    // A function of -1, which SetRowObject stores when the object does not support the old one,
    // gives an empty cell. A sense other than 1 reads as Minimize.
    const bool known = item.function >= 0 && item.function < GetObjFuncCount();
    return {known ? GetObjFuncName(item.function) : CString(), kSenses[item.sense == 1 ? 1 : 0],
            FormatValue("%.2f", item.weight)};
}

void COptCenterObjectivePage::AppendEmptyRow()
{
    (void)m_study.InsertObjFunc(-1, nullptr);
}

void COptCenterObjectivePage::AppendObjectRow(CNodeObj* object)
{
    // Position -1 with no original appends a fresh item, and the object is then set on it. The
    // function stays as the study initialised it.
    m_study.InsertObjFunc(-1, nullptr)->object = object;
}

void COptCenterObjectivePage::InsertRowCopy(int row, CNodeObj* object)
{
    const CObjFuncInstance& original = *m_study.GetObjFunc(row);
    // The copy goes directly below its original: a copy of row 2 becomes row 3. Its object is the
    // one passed in, not the original's.
    CObjFuncInstance* copy = m_study.InsertObjFunc(row + 1, &original);
    copy->sense = original.sense;
    copy->weight = original.weight;
    copy->object = object;
}

void COptCenterObjectivePage::DeleteRow(int row)
{
    (void)m_study.RemoveObjFunc(row);
}

void COptCenterObjectivePage::DeleteAllRows()
{
    m_study.ClearObjFuncs();
}

bool COptCenterObjectivePage::IsRowInMap(int row) const
{
    const CObjFuncInstance* item = m_study.GetObjFunc(row);
    // The case map is searched by object and function together, so the answer changes as soon as
    // either of them does.
    return item && m_study.IsObjFuncInMap(item->object, item->function);
}

void COptCenterObjectivePage::SetRowObject(int row, CNodeObj* object)
{
    CObjFuncInstance& item = *m_study.GetObjFunc(row);
    item.object = object;
    // The function is kept when the new object supports it and cleared to -1 otherwise. A null
    // object leaves it alone, as there is nothing to test against.
    if (object && item.function >= 0 && !object->IsObjFuncSupported(item.function))
        item.function = -1;
}

bool COptCenterObjectivePage::OpenColumnEditor(int col, int row, const CRect& cell)
{
    const CObjFuncInstance& item = *m_study.GetObjFunc(row);
    if (col == kWeightColumn)
        return OpenTextBox(cell, m_grid.QuickGetText(col, row)) != nullptr;
    // Any other column, the object column included, has no editor here and ends in false.
    CInPlaceComboBox* list = col == kFunctionColumn || col == kSenseColumn ? OpenList(cell)
                                                                            : nullptr;
    if (!list)
        return false;
    if (col == kSenseColumn)
    {
        for (const char* sense : kSenses)
            (void)list->AddString(sense);
        // The items were added in kSenses order, so the item number is the sense itself.
        // ApplyListChoice stores it without a lookup.
        list->SetCurSel(item.sense == 1 ? 1 : 0);
        return true;
    }
    for (int function = 0; function < GetObjFuncCount(); ++function)
    {
        // Functions the row's object does not support are left out; a row without an object offers
        // all of them.
        if (item.object && !item.object->IsObjFuncSupported(function))
            continue;
        const int at = list->AddString(GetObjFuncName(function));
        // Because functions can be skipped, the list position is not the function number. If
        // function 0 is unsupported, function 1 sits at position 0, so the number travels as item
        // data.
        list->SetItemData(at, static_cast<DWORD_PTR>(function));
        if (function == item.function)
            list->SetCurSel(at);
    }
    return true;
}

bool COptCenterObjectivePage::ApplyListChoice(int col, int row, CInPlaceComboBox& list, int item)
{
    CObjFuncInstance& objective = *m_study.GetObjFunc(row);
    // Looked up before anything is stored, because the map is searched by the row's present
    // function. After the assignment below the old entry could no longer be found.
    const bool inMap = m_study.IsObjFuncInMap(objective.object, objective.function);
    if (col == kFunctionColumn)
    {
        const int function = static_cast<int>(list.GetItemData(item));
        // A different function changes which entry of the map the row stands for, so the
        // definitions are flagged as changed. A new sense or weight is instead passed on to the
        // existing cases.
        if (function != objective.function && inMap)
            m_study.SetDefinitionsChanged(true);
        objective.function = function;
        return true;
    }
    // The new sense goes out with the unchanged weight. Picking the same sense again does not
    // touch the cases.
    if (item != objective.sense && inMap)
        m_study.UpdateObjFuncInCases(objective.object, objective.function, item,
                                     objective.weight);
    objective.sense = item;
    return true;
}

bool COptCenterObjectivePage::ApplyNumber(int col, int row, double value)
{
    if (col != kWeightColumn)
        return false;
    CObjFuncInstance& objective = *m_study.GetObjFunc(row);
    // Compared before the assignment below, otherwise the values would be equal and the cases
    // would not be told. A row outside the map only stores its weight.
    if (value != objective.weight && m_study.IsObjFuncInMap(objective.object, objective.function))
        m_study.UpdateObjFuncInCases(objective.object, objective.function, objective.sense,
                                     value);
    objective.weight = value;
    return true;
}

std::vector<CString> COptCenterObjectivePage::GetColumnTitles() const
{
    return {LoadResStringOr(kObjectTitleId, "Sorvik Object"),
            LoadResStringOr(kObjectiveTitleId, "Objective Function"),
            LoadResStringOr(kSenseTitleId, "Type"), LoadResStringOr(kWeightTitleId, "Weight")};
}

std::vector<int> COptCenterObjectivePage::GetColumnWidths(int usable) const
{
    return Quarters(usable);
}

// ---- Constraints ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptCenterConstraintsPage, COptCenterRowPage)
    ON_BN_CLICKED(COptCenterConstraintsPage::IDC_ADD_OBJECT, OnAddObject)
    ON_BN_CLICKED(COptCenterConstraintsPage::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(COptCenterConstraintsPage::IDC_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

COptCenterConstraintsPage::COptCenterConstraintsPage(CSorvikDoc& document, COptCenter& study,
                                                     COptCenterDlg& sheet)
    : COptCenterRowPage(IDD, document, study, sheet,
                        {IDC_GRID, IDC_ADD_OBJECT, IDC_REMOVE, IDC_REMOVE_ALL}),
      m_units(document.GetUnitsTable())
{
}

double COptCenterConstraintsPage::ToDisplay(int function, double value) const
{
    // Limits are stored in the program's own units. They pass through here on their way to the
    // grid and through FromDisplay on their way back.
    return m_units.ToDisplay(GetConstraintFuncQuantity(function), value, false);
}

double COptCenterConstraintsPage::FromDisplay(int function, double value) const
{
    return m_units.FromDisplay(GetConstraintFuncQuantity(function), value, false);
}

CString COptCenterConstraintsPage::UnitName(int function) const
{
    const TQuantityDef* quantity = m_units.GetQuantity(GetConstraintFuncQuantity(function));
    // A negative quantity index means the function has no units, and the name is then empty.
    const TUnitDef* unit = quantity && GetConstraintFuncQuantity(function) >= 0
                               ? quantity->GetSelectedUnit()
                               : nullptr;
    return unit ? unit->GetName() : CString();
}

int COptCenterConstraintsPage::GetRowCount() const
{
    return m_study.GetConstraintCount();
}

CNodeObj* COptCenterConstraintsPage::GetRowObject(int row) const
{
    const CConstraintInstance* item = m_study.GetConstraint(row);
    return item ? item->object : nullptr;
}

bool COptCenterConstraintsPage::IsRowValid(int row, CString& reason) const
{
    const CConstraintInstance* item = m_study.GetConstraint(row);
    return item && item->IsValid(reason);
}

std::vector<CString> COptCenterConstraintsPage::GetRowTexts(int row) const
{
    const CConstraintInstance& item = *m_study.GetConstraint(row);
    const bool known = item.function >= 0 && item.function < CConstraintFuncTable::GetCount();
    // A kind outside 0 to 2 is shown as "<=", and the list editor preselects the same item, so the
    // cell and the list agree.
    const int relation = item.kind >= 0 && item.kind <= 2 ? item.kind : 0;
    // The limit is converted with the quantity's selected unit, the one named in the last column,
    // so the number and its unit belong together.
    return {known ? GetConstraintFuncName(item.function) : CString(), kRelations[relation],
            FormatValue("%.8f", ToDisplay(item.function, item.limit)), UnitName(item.function)};
}

void COptCenterConstraintsPage::DecorateRow(int row)
{
    // The unit cell reads as a link: blue, underlined.
    CCellLook look;
    // Starting from the cell's existing look keeps the attributes that are not set below.
    if (const CCellLook* old = m_grid.GetCellLook(kUnitColumn, row))
        look = *old;
    look.hasTextColor = true;
    look.textColor = kUnitColour;
    look.hasFont = true;
    // Clearing the whole structure also keeps the face name terminated, since the copy below
    // writes at most the array size less one.
    look.font = LOGFONT();
    look.font.lfHeight = 14;
    look.font.lfWeight = FW_NORMAL;
    look.font.lfUnderline = 1;
    look.font.lfPitchAndFamily = FF_SWISS;
    std::strncpy(look.font.lfFaceName, "Arial", sizeof look.font.lfFaceName - 1);
    (void)m_grid.SetCellLook(kUnitColumn, row, look);
    // The name is taken again from the quantity's selected unit, so the cell follows a change of
    // unit.
    if (const CConstraintInstance* item = m_study.GetConstraint(row))
        (void)m_grid.QuickSetText(kUnitColumn, row, UnitName(item->function));
}

void COptCenterConstraintsPage::DoDataExchange(CDataExchange* pDX)
{
    COptCenterRowPage::DoDataExchange(pDX);
    // The rest only shows state, so it runs when data goes to the controls and not when it is read
    // back.
    if (pDX->m_bSaveAndValidate)
        return;
    // Constraints belong to an optimisation only.
    const bool optimisation = m_study.GetStudyType() == COptCenter::kOptimizationStudy;
    // Ids without a control are skipped, so this also works when one of them has not been created.
    for (const int id : {IDC_GRID, IDC_ADD_OBJECT, IDC_REMOVE, IDC_REMOVE_ALL, IDC_STATUS_LINE})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(optimisation ? TRUE : FALSE);
    // The grid's rows are coloured only when its window exists; tested in the loop condition, a
    // missing grid simply means no passes.
    for (int r = 0; r < GetRowCount() && m_grid.GetSafeHwnd(); ++r)
    {
        CCellLook look;
        if (const CCellLook* old = m_grid.GetCellLook(kObjectColumn, r))
            look = *old;
        look.hasTextColor = true;
        // The colour is written for both cases, so switching back to an optimisation restores the
        // normal text colour.
        look.textColor = optimisation ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
        (void)m_grid.SetCellLook(kObjectColumn, r, look);
    }
}

void COptCenterConstraintsPage::AppendEmptyRow()
{
    (void)m_study.InsertConstraint(-1, nullptr);
}

void COptCenterConstraintsPage::AppendObjectRow(CNodeObj* object)
{
    m_study.InsertConstraint(-1, nullptr)->object = object;
}

void COptCenterConstraintsPage::InsertRowCopy(int row, CNodeObj* object)
{
    const CConstraintInstance& original = *m_study.GetConstraint(row);
    // The copy is placed directly below the original, with the same kind and limit but with the
    // object passed in.
    CConstraintInstance* copy = m_study.InsertConstraint(row + 1, &original);
    copy->kind = original.kind;
    copy->limit = original.limit;
    copy->object = object;
}

void COptCenterConstraintsPage::DeleteRow(int row)
{
    (void)m_study.RemoveConstraint(row);
}

void COptCenterConstraintsPage::DeleteAllRows()
{
    m_study.ClearConstraints();
}

bool COptCenterConstraintsPage::IsRowInMap(int row) const
{
    const CConstraintInstance* item = m_study.GetConstraint(row);
    return item && m_study.IsConstraintInMap(item->object, item->function);
}

void COptCenterConstraintsPage::SetRowObject(int row, CNodeObj* object)
{
    CConstraintInstance& item = *m_study.GetConstraint(row);
    item.object = object;
    // The same rule as for objectives: an unsupported function becomes -1, and a null object
    // leaves the function unchanged.
    if (object && item.function >= 0 && !object->IsConstraintSupported(item.function))
        item.function = -1;
}

// Takes the limit in stored units, so callers convert first. Typed numbers and numbers read from
// the grid both come through here, which keeps the case map in step with the row.
void COptCenterConstraintsPage::SetLimit(int row, double limit)
{
    CConstraintInstance& item = *m_study.GetConstraint(row);
    // The comparison is exact and comes before the assignment, so the cases are updated only for a
    // real change of a limit that is in the map.
    if (limit != item.limit && m_study.IsConstraintInMap(item.object, item.function))
        m_study.UpdateConstraintInCases(item.object, item.function, item.kind, limit);
    item.limit = limit;
}

void COptCenterConstraintsPage::ReadLimit(int row)
{
    const CConstraintInstance* item = m_study.GetConstraint(row);
    double shown = 0.0;
    // A missing row, a grid without a window or a text that is no number leaves the stored limit
    // unchanged.
    if (!item || !m_grid.GetSafeHwnd() ||
        !ParseDouble(m_grid.QuickGetText(kLimitColumn, row).GetString(), shown))
        return;
    // The cell's text is taken to be in the selected unit. It must therefore be read before
    // another unit is selected, or the same digits would mean a different limit.
    SetLimit(row, FromDisplay(item->function, shown));
}

bool COptCenterConstraintsPage::OpenColumnEditor(int col, int row, const CRect& cell)
{
    const CConstraintInstance& item = *m_study.GetConstraint(row);
    if (col == kLimitColumn)
        return OpenTextBox(cell, m_grid.QuickGetText(col, row)) != nullptr;
    if (col == kUnitColumn)
    {
        // The menu runs to its end inside this call and there is no editor left open afterwards,
        // hence the false.
        ChooseUnit();
        return false;
    }
    CInPlaceComboBox* list = col == kFunctionColumn || col == kTypeColumn ? OpenList(cell)
                                                                           : nullptr;
    if (!list)
        return false;
    if (col == kTypeColumn)
    {
        for (const char* relation : kRelations)
            (void)list->AddString(relation);
        // Items are in kRelations order, so the item number is the kind that ApplyListChoice
        // stores.
        list->SetCurSel(item.kind >= 0 && item.kind <= 2 ? item.kind : 0);
        return true;
    }
    for (int function = 0; function < CConstraintFuncTable::GetCount(); ++function)
    {
        if (item.object && !item.object->IsConstraintSupported(function))
            continue;
        const int at = list->AddString(GetConstraintFuncName(function));
        // Unsupported functions are skipped above, so the function number is kept with the item,
        // to be read back by ApplyListChoice.
        list->SetItemData(at, static_cast<DWORD_PTR>(function));
        if (function == item.function)
            list->SetCurSel(at);
    }
    return true;
}

bool COptCenterConstraintsPage::ApplyListChoice(int col, int row, CInPlaceComboBox& list,
                                                int item)
{
    CConstraintInstance& constraint = *m_study.GetConstraint(row);
    // Asked while the row still has its old function, since object and function together find the
    // entry in the map.
    const bool inMap = m_study.IsConstraintInMap(constraint.object, constraint.function);
    if (col == kFunctionColumn)
    {
        const int function = static_cast<int>(list.GetItemData(item));
        if (function != constraint.function && inMap)
            m_study.SetDefinitionsChanged(true);
        constraint.function = function;
    }
    else
    {
        // The cases get the new kind with the present limit, already in stored units, so no
        // conversion is needed.
        if (item != constraint.kind && inMap)
            m_study.UpdateConstraintInCases(constraint.object, constraint.function, item,
                                            constraint.limit);
        constraint.kind = item;
    }
    return true;
}

bool COptCenterConstraintsPage::ApplyNumber(int col, int row, double value)
{
    if (col != kLimitColumn)
        return false;
    // The user types in the selected unit; for a row with a function that has one, the value is
    // converted to stored units before it is compared and kept.
    SetLimit(row, FromDisplay(m_study.GetConstraint(row)->function, value));
    return true;
}

void COptCenterConstraintsPage::ChooseUnit()
{
    // The menu works on the grid's current cell, not on a row passed in, so the clicked cell must
    // already be current.
    const int row = m_grid.GetCurrentRow();
    const CConstraintInstance* item = m_study.GetConstraint(row);
    // No row or a function without a quantity gives -1. No menu appears then, but the grid is
    // still refilled below.
    const int quantityIndex = item ? GetConstraintFuncQuantity(item->function) : -1;
    TQuantityDef* quantity = quantityIndex >= 0 ? m_units.GetQuantity(quantityIndex) : nullptr;
    if (quantity && quantity->GetUnitCount() > 0)
    {
        CMenu menu;
        (void)menu.CreatePopupMenu();
        for (int u = 0; u < quantity->GetUnitCount(); ++u)
        {
            // The mark shows the unit now in use.
            const UINT checked = u == quantity->GetSelectedIndex() ? MF_CHECKED : 0;
            (void)menu.AppendMenu(MF_STRING | checked, kFirstUnitCommand + u,
                                  quantity->GetUnit(u)->GetName().GetString());
        }
        CRect cell;
        (void)m_grid.GetCellRect(kUnitColumn, row, &cell);
        // TrackPopupMenu expects screen coordinates; the menu opens at the cell's lower left
        // corner.
        m_grid.ClientToScreen(&cell);
        // Commands are numbered from kFirstUnitCommand, so subtracting it gives the unit's index:
        // the third unit has command kFirstUnitCommand + 2 and gives 2. A dismissed menu returns
        // 0, which becomes negative and is ignored below.
        const int chosen = menu.TrackPopupMenu(TPM_RETURNCMD, cell.left, cell.bottom, this) -
                           static_cast<int>(kFirstUnitCommand);
        // The selection belongs to the quantity in the document's units table, not to the row, so
        // other rows with the same quantity change with it. The application is told only when a
        // different unit was accepted.
        if (chosen >= 0 && chosen != quantity->GetSelectedIndex() &&
            quantity->SetSelectedIndex(chosen))
            TRegistry<IDialogServices>::Get().OnUnitsChanged();
    }
    // Every limit in the units now chosen; the stored values stay.
    const int col = m_grid.GetCurrentCol();
    FillGrid();
    // The position was saved before the refill, and it is restored only if the refilled grid still
    // has that cell.
    if (m_grid.IsCell(col, row))
        (void)m_grid.GotoCell(col, row);
}

std::vector<CString> COptCenterConstraintsPage::GetColumnTitles() const
{
    // The order matches GetRowTexts and GetColumnWidths, which also give five entries.
    return {LoadResStringOr(kObjectTitleId, "Sorvik Object"),
            LoadResStringOr(kConstraintTitleId, "Constraint Function"),
            LoadResStringOr(kConstraintTypeTitleId, "Constraint Type"),
            LoadResStringOr(kConstraintValueTitleId, "Constraint Value"),
            LoadResStringOr(kUnitsTitleId, "Units")};
}

std::vector<int> COptCenterConstraintsPage::GetColumnWidths(int usable) const
{
    // The unit column keeps its fixed width and the other four share the rest. In a grid narrower
    // than the unit column they get 0 instead of a negative width.
    std::vector<int> widths = Quarters(std::max(0, usable - kUnitColumnWidth));
    widths.push_back(kUnitColumnWidth);
    return widths;
}
