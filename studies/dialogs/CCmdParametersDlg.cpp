// The user parameters dialog: the library list, the fields of the shown parameter, its value
// grid with the uniform distribution, and the library commands.
#include "studies/dialogs/CCmdParametersDlg.h"

#include "studies/CCmdParameter.h"
#include "studies/CCmdParameterNameChecker.h"
#include "studies/StudyTables.h"

#include "dialogs/editing/CNameConflictDlg.h"

#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// String-table ids of the list's column titles and the messages. MakeDistribution hands some of
// them back as its result code, where 0 means success. kWrongTypeId and kTooManyValuesId are
// format texts: one takes a type name, the other the largest number of steps.
constexpr unsigned int kNameTitleId = 1114;
constexpr unsigned int kTypeTitleId = 1115;
constexpr unsigned int kInvalidNameId = 1116;
constexpr unsigned int kRemoveAllQuestionId = 1118;
constexpr unsigned int kUsedInStudyId = 1119;
constexpr unsigned int kInfluencesOthersId = 1120;
constexpr unsigned int kChooseLinkId = 1121;
constexpr unsigned int kFormulaUsesDependentId = 1123;
constexpr unsigned int kFormulaInvalidId = 1124;
constexpr unsigned int kTypeInUseId = 1125;
constexpr unsigned int kSelectParameterId = 1126;
constexpr unsigned int kKindInUseId = 1127;
constexpr unsigned int kLinkSelfId = 1128;
constexpr unsigned int kValueCountDiffersId = 1219;
constexpr unsigned int kWrongTypeId = 1227;
constexpr unsigned int kSomeKeptId = 1228;
constexpr unsigned int kMinBelowMaxId = 1229;
constexpr unsigned int kStepAboveZeroId = 1230;
constexpr unsigned int kStepsAboveZeroId = 1231;
constexpr unsigned int kUnappliedId = 1233;
constexpr unsigned int kTooManyValuesId = 1270;
/// The caption of the dialog's own message boxes.
constexpr const char* kBoxCaption = "Sorvik";
/// The longest text of a value cell.
constexpr int kValueTextLength = 32;
/// The grid's column: the placeholder less its two edges and a vertical scroll bar.
constexpr int kEdgeWidth = 2;
// Marks grid values that cannot be edited because the parameter is a function.
constexpr COLORREF kGreyText = 0x808080;

// The controls that matter in one distribution mode alone; exactly one of this list and kStepsList
// is enabled unless the parameter is a function.
constexpr int kMaxList[] = {CCmdParametersDlg::IDC_MAX_LABEL, CCmdParametersDlg::IDC_MAX};
constexpr int kStepsList[] = {CCmdParametersDlg::IDC_STEPS_LABEL, CCmdParametersDlg::IDC_STEPS,
                              CCmdParametersDlg::IDC_STEPS_SPIN};
// The controls both distribution modes share. The list has no id in common with kMaxList and
// kStepsList, so enabling it does not undo the choice between those two.
constexpr int kDistributionList[] = {
    CCmdParametersDlg::IDC_REMOVE_VALUES,      CCmdParametersDlg::IDC_MIN,
    CCmdParametersDlg::IDC_MIN_LABEL,          CCmdParametersDlg::IDC_STEP,
    CCmdParametersDlg::IDC_STEP_LABEL,         CCmdParametersDlg::IDC_ADD_DISTRIBUTION,
    CCmdParametersDlg::IDC_DISTRIBUTION_FRAME, CCmdParametersDlg::IDC_UP_TO_MAX,
    CCmdParametersDlg::IDC_BY_STEPS,
};

/// One finite number, blanks around it allowed.
bool ParseNumber(const CString& text, double& value)
{
    // Read into a local first, so that value stays untouched on failure; DoDataExchange depends on
    // this to keep a field's last good number.
    double read = 0.0;
    if (!ParseDdxDouble(text, read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Gives an empty text when the number does not format into the buffer, so a cell or field then
// shows nothing.
CString FormatValue(double value)
{
    char text[kValueTextLength] = {};
    if (!FormatNumber(value, text, kValueTextLength))
        return CString();
    return CString(text);
}

// Packs a quantity index into combo item data. The cast through INT_PTR keeps the sign: -1, the
// dimensionless quantity, is stored with every bit set and comes back from DataType as -1.
DWORD_PTR TypeData(int type)
{
    return static_cast<DWORD_PTR>(static_cast<INT_PTR>(type));
}

int DataType(DWORD_PTR data)
{
    return static_cast<int>(static_cast<INT_PTR>(data));
}
} // namespace

// The kind radios are handled as an id range, so their ids must stay consecutive. Min, max, step
// and steps have no entry here: they merely feed the distribution and are not stored in the
// parameter, so typing in them leaves the Update button alone.
BEGIN_MESSAGE_MAP(CCmdParametersDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CCmdParametersDlg::IDC_INDEPENDENT,
                     CCmdParametersDlg::IDC_FUNCTION, OnDependencyKind)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_UP_TO_MAX, OnDistributionMode)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_BY_STEPS, OnDistributionMode)
    ON_CBN_SELCHANGE(CCmdParametersDlg::IDC_TYPE, OnTypeChange)
    ON_CBN_SELCHANGE(CCmdParametersDlg::IDC_LINK, OnFieldChange)
    ON_EN_CHANGE(CCmdParametersDlg::IDC_NAME, OnFieldChange)
    ON_EN_CHANGE(CCmdParametersDlg::IDC_FORMULA, OnFieldChange)
    ON_NOTIFY(LVN_ITEMCHANGED, CCmdParametersDlg::IDC_LIST, OnListChanged)
    ON_NOTIFY(NM_DBLCLK, CCmdParametersDlg::IDC_LIST, OnListDoubleClick)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_ADD_DISTRIBUTION, OnAddDistribution)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_REMOVE_VALUES, OnRemoveAllValues)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_UPDATE, OnUpdate)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CCmdParametersDlg::IDC_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

CCmdParametersDlg::CCmdParametersDlg(CCmdParameter* current, CSorvikDoc& document, int selectMode,
                                     CWnd* parent, int requiredType)
    : CDialog(IDD, parent), m_document(document), m_pUnits(&document.GetUnitsTable()),
      m_pLibrary(dynamic_cast<CCmdParametersLib*>(document.GetParametersLib())),
      m_nSelectMode(selectMode), m_pCurrent(current), m_nRequiredType(requiredType),
      m_strCaption(kBoxCaption)
{
}

CCmdParametersDlg::~CCmdParametersDlg() = default;

// ---- Small helpers --------------------------------------------------------------------------

void CCmdParametersDlg::Modified()
{
    m_document.SetModifiedFlag(TRUE);
}

void CCmdParametersDlg::Information(unsigned int id)
{
    (void)TRegistry<IUiService>::Get().MessageBox(LoadResString(id), m_strCaption,
                                                  MB_OK | MB_ICONINFORMATION);
}

void CCmdParametersDlg::Warning(unsigned int id)
{
    (void)AfxMessageBox(id, MB_OK | MB_ICONWARNING);
}

// An id without a control is skipped.
void CCmdParametersDlg::EnableIds(const int* ids, std::size_t count, bool enable)
{
    for (std::size_t i = 0; i < count; ++i)
        if (CWnd* item = GetDlgItem(ids[i]))
            item->EnableWindow(enable);
}

// The button's enabled state doubles as the dialog's mark for unapplied changes: ConfirmPending
// reads it back from the window, and no separate flag exists. Code that just displays something
// must therefore disable the button when it is done.
void CCmdParametersDlg::EnableUpdate(bool enable)
{
    if (CWnd* update = GetDlgItem(IDC_UPDATE))
        update->EnableWindow(enable);
}

void CCmdParametersDlg::EnableOk(bool enable)
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(enable);
}

// Gives -1 when nothing is selected and also before the list control is attached, so it can be
// called early.
int CCmdParametersDlg::SelectedItem() const
{
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// The parameter is found through the item data, not through the row number in the library. Any
// index out of range, -1 included, gives null, so callers can pass SelectedItem() unchecked.
CCmdParameter* CCmdParametersDlg::ItemParameter(int item) const
{
    if (item < 0 || item >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<CCmdParameter*>(m_list.GetItemData(item));
}

// Compares pointers, not names; -1 when no item holds the parameter.
int CCmdParametersDlg::ItemOf(const CCmdParameter* parameter) const
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (ItemParameter(i) == parameter)
            return i;
    return -1;
}

// The type meant here is a quantity index of the units table, not a row of the parameter type
// table. An unknown quantity gives an empty name.
CString CCmdParametersDlg::TypeName(int type) const
{
    const TQuantityDef* quantity = m_pUnits->GetQuantity(type);
    return quantity ? quantity->GetName() : CString();
}

// The answer -1 is ambiguous: it stands for no selection and is also the index of the
// dimensionless quantity.
int CCmdParametersDlg::SelectedType() const
{
    const int item = m_typeCombo.GetCurSel();
    return item < 0 ? -1 : DataType(m_typeCombo.GetItemData(item));
}

// ---- Opening --------------------------------------------------------------------------------

BOOL CCmdParametersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Everything below uses the library without testing it, so the dialog ends here when the
    // document has none of the expected class.
    if (!m_pLibrary)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The frame's template text is a format for the unit name. It has to be saved now, because
    // OnTypeChange overwrites the frame with the finished text.
    m_strValuesFormat = GetDlgItemText(IDC_VALUES_FRAME);
    m_strNameTitle = LoadResString(kNameTitleId);
    m_strTypeTitle = LoadResString(kTypeTitleId);
    m_strSelectMessage = LoadResString(kWrongTypeId);
    // In library mode there is nothing to choose, so OK is hidden; Enter can still reach OnOK,
    // which handles that mode separately.
    if (!m_nSelectMode)
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->ShowWindow(SW_HIDE);

    (void)m_typeCombo.SubclassDlgItem(IDC_TYPE, this);
    (void)m_linkCombo.SubclassDlgItem(IDC_LINK, this);
    (void)m_list.SubclassDlgItem(IDC_LIST, this);

    // The quantities some parameter type of a study can drive, in table order.
    for (int quantity = -1; quantity < m_pUnits->GetQuantityCount(); ++quantity)
    {
        // The search starts at -1 so that the dimensionless quantity can get an entry too. Going
        // through quantities rather than parameter types gives one entry even where several types
        // share a quantity.
        bool driven = false;
        for (int type = 0; type < GetParamTypeCount() && !driven; ++type)
            driven = GetParamTypeQuantity(type) == quantity;
        if (!driven)
            continue;
        const int item = m_typeCombo.AddString(TypeName(quantity));
        // The quantity goes into the item data because quantities without a parameter type are
        // skipped, so an entry's position does not tell its quantity.
        m_typeCombo.SetItemData(item, TypeData(quantity));
    }
    m_linkCombo.SetCurSel(-1);
    // The same upper limit that MakeDistribution enforces for typed numbers.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_STEPS_SPIN)))
        spin->SetRange32(1, kMaxDistributionValues);

    // The value grid: one column filling the placeholder, no headings.
    m_grid.SetHelper(this);
    (void)m_grid.SubclassDlgItem(IDC_VALUES, this);
    m_grid.SetHeadingSizes(0, 0);
    m_grid.SetNumberCols(1);
    CRect place;
    m_grid.GetClientRect(&place);
    m_grid.SetColHeading(
        0, CString(), std::max(1, place.Width() - 2 * kEdgeWidth - GetSystemMetrics(SM_CYHSCROLL)));

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect listRect;
    m_list.GetClientRect(&listRect);
    // Both columns get half the width less two pixels, so they fit side by side: a list 200 wide
    // gives two columns of 98.
    const int half = std::max(1, listRect.Width() / 2 - 2);
    m_list.InsertColumn(0, m_strNameTitle, LVCFMT_LEFT, half);
    m_list.InsertColumn(1, m_strTypeTitle, LVCFMT_LEFT, half);

    FillLinkCombo();
    // The mode is used as an offset from the first radio's id. The radio must be set before the
    // first ShowParameter, since ApplyDistributionMode reads the mode back from the radios.
    CheckRadioButton(IDC_UP_TO_MAX, IDC_BY_STEPS, IDC_UP_TO_MAX + m_nDistributionMode);
    {
        // A default parameter brings the fields into a defined state before the list may select a
        // real one.
        const CCmdParameter empty;
        ShowParameter(empty);
    }
    // Has to come before FillList: selecting the current parameter there runs OnListChanged, which
    // enables OK again.
    EnableOk(false);
    FillList();
    UpdateData(FALSE);
    ApplyDependencyKind();
    // Presets the type the caller asks for. A type without an entry leaves the combo as it is.
    SelectType(m_nRequiredType);
    EnableIds(kMaxList, std::size(kMaxList), m_nDistributionMode == kUpToMax);
    EnableIds(kStepsList, std::size(kStepsList), m_nDistributionMode == kNumberOfSteps);
    // Must stay last among these steps, since SelectType and ApplyDependencyKind both enable the
    // button although the user has edited nothing.
    EnableUpdate(false);
    return TRUE;
}

void CCmdParametersDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The kind and the mode are stored as the position of the checked radio within its group, so
    // the order of the radios must match the constants.
    DDX_Radio(pDX, IDC_INDEPENDENT, m_nKind);
    DDX_Radio(pDX, IDC_UP_TO_MAX, m_nDistributionMode);
    struct TField
    {
        int id;
        double* value;
    };
    // Name, formula, link and values are not exchanged here; StoreFields reads those from their
    // controls when the parameter is stored.
    const TField fields[] = {
        {IDC_STEPS, &m_dSteps}, {IDC_MIN, &m_dMin}, {IDC_MAX, &m_dMax}, {IDC_STEP, &m_dStep}};
    for (const TField& field : fields)
    {
        // A field that does not read keeps the number it had.
        if (pDX->m_bSaveAndValidate)
            (void)ParseNumber(GetDlgItemText(field.id), *field.value);
        else
            SetDlgItemText(field.id, FormatValue(*field.value));
    }
}

// ---- The list -------------------------------------------------------------------------------

void CCmdParametersDlg::FillList()
{
    CCmdParameter* const current = m_pCurrent;
    // While the counter is above zero OnListChanged ignores notifications. Without it, emptying
    // the list would ask about unapplied changes and reset m_pCurrent. A counter instead of a flag
    // lets guarded sections nest.
    ++m_nUpdating;
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    int currentItem = -1;
    for (int i = 0; i < m_pLibrary->GetCount(); ++i)
    {
        CCmdParameter* parameter = m_pLibrary->GetAt(i);
        const int item = m_list.InsertItem(i, parameter->GetName());
        m_list.SetItemText(item, 1, TypeName(parameter->GetType()));
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(parameter));
        if (parameter == current)
            currentItem = item;
    }
    m_list.SetRedraw(TRUE);
    // The guard is lifted before the item is selected, because that selection is meant to reach
    // OnListChanged, which shows the parameter and enables OK.
    --m_nUpdating;
    m_pCurrent = current;
    if (currentItem >= 0)
        m_list.SetItemState(currentItem, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
}

void CCmdParametersDlg::FillLinkCombo()
{
    const int chosen = m_linkCombo.GetCurSel();
    // The old choice is remembered by pointer, since positions and names may change. The pointer
    // is compared but not dereferenced, because OnRemove and OnRemoveAll call this after taking
    // parameters out of the library.
    const CCmdParameter* remembered =
        chosen < 0 ? nullptr : reinterpret_cast<CCmdParameter*>(m_linkCombo.GetItemData(chosen));
    m_linkCombo.ResetContent();
    int reselect = -1;
    for (int i = 0; i < m_pLibrary->GetCount(); ++i)
    {
        CCmdParameter* parameter = m_pLibrary->GetAt(i);
        // Just independent parameters can be linked to. Together with the check in StoreFields
        // that an independent parameter with dependents keeps its kind, this holds links to a
        // depth of one.
        if (parameter->GetDependencyKind() != CCmdParameter::kIndependent)
            continue;
        const int item = m_linkCombo.AddString(parameter->GetName());
        m_linkCombo.SetItemData(item, reinterpret_cast<DWORD_PTR>(parameter));
        if (parameter == remembered)
            reselect = item;
    }
    // With the remembered parameter gone or no longer independent, -1 leaves the combo without a
    // choice.
    m_linkCombo.SetCurSel(reselect);
}

void CCmdParametersDlg::OnListChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Reacts when an item's selected bit flips; changes of focus or text are ignored. Moving from
    // one item to another can send two notifications, one for the item losing the selection and
    // one for the item gaining it.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (m_nUpdating || !(change->uChanged & LVIF_STATE) ||
        !((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        return;
    // Unapplied changes of the parameter losing the selection.
    if (m_pCurrent)
    {
        // m_pCurrent still names the parameter being left, and the fields still hold its edits, so
        // the question has to come before ShowParameter below. Once the deselecting notification
        // has set m_pCurrent to null, the selecting one finds nothing left to ask.
        const int losing = ItemOf(m_pCurrent);
        if (losing >= 0 && losing != SelectedItem())
            (void)ConfirmPending(losing);
    }
    const int item = SelectedItem();
    CCmdParameter* parameter = ItemParameter(item);
    if (item >= 0 && parameter)
    {
        ShowParameter(*parameter);
        m_pCurrent = parameter;
        EnableOk(true);
    }
    else
    {
        // Nothing is selected: the fields are cleared by showing a default parameter, and OK has
        // nothing to return.
        const CCmdParameter empty;
        ShowParameter(empty);
        m_pCurrent = nullptr;
        EnableOk(false);
    }
}

void CCmdParametersDlg::OnListDoubleClick(NMHDR* /*header*/, LRESULT* result)
{
    *result = 0;
    // A double click chooses the parameter in select mode; in library mode it does nothing beyond
    // the selection.
    if (m_nSelectMode)
        OnOK();
}

// Asks whether unapplied changes should be stored in the given item. The index is passed on
// explicitly because the item may already have lost the selection. False comes back just when the
// user agreed and storing failed.
bool CCmdParametersDlg::ConfirmPending(int item)
{
    const CWnd* update = GetDlgItem(IDC_UPDATE);
    if (!update || !update->IsWindowEnabled())
        return true;
    const int answer = TRegistry<IUiService>::Get().MessageBox(LoadResString(kUnappliedId),
                                                               m_strCaption, MB_OKCANCEL);
    // Switched off before the answer is used, so declined edits no longer count as unapplied and
    // the question is not repeated for them.
    EnableUpdate(false);
    if (answer != IDOK)
        return true;
    return UpdateItem(item);
}

// ---- Showing a parameter --------------------------------------------------------------------

void CCmdParametersDlg::ShowParameter(const CCmdParameter& parameter)
{
    // Setting the name and formula texts sends change notifications; the raised counter makes
    // OnFieldChange ignore them.
    ++m_nUpdating;
    SetDlgItemText(IDC_NAME, parameter.GetName());
    SelectType(parameter.GetType());
    // Keeps the radio id computed on the next line within the group of three, whatever kind the
    // parameter reports.
    m_nKind = std::clamp(parameter.GetDependencyKind(), 0, 2);
    CheckRadioButton(IDC_INDEPENDENT, IDC_FUNCTION, IDC_INDEPENDENT + m_nKind);
    // Picks the first combo entry that is a master of this parameter. The other kinds, and a
    // linked parameter whose master is not in the combo, end with no choice.
    int link = -1;
    if (m_nKind == CCmdParameter::kLinked)
        for (int i = 0; i < m_linkCombo.GetCount() && link < 0; ++i)
            if (parameter.HasMaster(reinterpret_cast<CCmdParameter*>(m_linkCombo.GetItemData(i))))
                link = i;
    m_linkCombo.SetCurSel(link);
    SetDlgItemText(IDC_FORMULA, parameter.GetFormula());
    // Values are kept in internal units and shown in the unit selected for the parameter's type;
    // StoreFields converts the other way.
    std::vector<double> shown;
    for (double value : parameter.values)
        shown.push_back(m_pUnits->ToDisplay(parameter.GetType(), value, false));
    FillGrid(shown);
    // Comes after FillGrid because it colours the rows that exist at that moment.
    ApplyDependencyKind();
    --m_nUpdating;
    // SelectType and ApplyDependencyKind enable Update without looking at the counter, so it is
    // switched off once everything is shown.
    EnableUpdate(false);
}

void CCmdParametersDlg::ShowEmpty()
{
    const CCmdParameter empty;
    ShowParameter(empty);
    // Cleared before FillList, which would otherwise look for the old parameter and select it
    // again.
    m_pCurrent = nullptr;
    EnableOk(false);
    FillList();
    ApplyDependencyKind();
    // Showing the default parameter selected that parameter's own type, so the required one is put
    // back.
    SelectType(m_nRequiredType);
}

// A type without an entry changes nothing, neither the combo nor the unit in the frame title.
void CCmdParametersDlg::SelectType(int type)
{
    for (int i = 0; i < m_typeCombo.GetCount(); ++i)
    {
        if (DataType(m_typeCombo.GetItemData(i)) == type)
        {
            m_typeCombo.SetCurSel(i);
            // Setting the selection from code sends no change notification, so the handler is
            // called directly to update the unit.
            OnTypeChange();
            return;
        }
    }
}

// Puts the unit of the chosen type into the title of the values frame. The numbers in the grid are
// not converted: they keep their digits and are read in the new type's unit when the parameter is
// stored.
void CCmdParametersDlg::OnTypeChange()
{
    const TQuantityDef* quantity = m_pUnits->GetQuantity(SelectedType());
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    const CString unitName = unit ? unit->GetName() : CString();
    CString frame;
    frame.Format(m_strValuesFormat.GetString(), unitName.GetString());
    // Without a unit the last two characters of the formatted title are cut off. The max keeps the
    // length from going negative: a title of one character gives 0 and so an empty text.
    if (unitName.IsEmpty())
        frame = frame.Left(std::max(0, frame.GetLength() - 2));
    SetDlgItemText(IDC_VALUES_FRAME, frame);
    EnableUpdate(true);
}

void CCmdParametersDlg::OnFieldChange()
{
    if (!m_nUpdating)
        EnableUpdate(true);
}

void CCmdParametersDlg::OnDependencyKind(UINT /*id*/)
{
    // With no radio checked the call returns 0 and the difference is negative; max turns that into
    // 0, the independent kind.
    m_nKind = std::max(0, GetCheckedRadioButton(IDC_INDEPENDENT, IDC_FUNCTION) - IDC_INDEPENDENT);
    ApplyDependencyKind();
}

// Brings the controls in line with m_nKind: the link combo is open for a linked parameter, the
// formula for a function, and the grid and distribution for the two kinds that are not functions.
// It also enables Update, so callers that merely display must disable it afterwards.
void CCmdParametersDlg::ApplyDependencyKind()
{
    const bool function = m_nKind == CCmdParameter::kFunction;
    if (CWnd* link = GetDlgItem(IDC_LINK))
        link->EnableWindow(m_nKind == CCmdParameter::kLinked);
    if (CWnd* formula = GetDlgItem(IDC_FORMULA))
        formula->EnableWindow(function);
    if (function)
    {
        EnableIds(kMaxList, std::size(kMaxList), false);
        EnableIds(kStepsList, std::size(kStepsList), false);
        EnableIds(kDistributionList, std::size(kDistributionList), false);
    }
    else
    {
        // Restores either the max or the steps controls according to the mode, since the function
        // kind disables both groups.
        ApplyDistributionMode();
        EnableIds(kDistributionList, std::size(kDistributionList), true);
    }
    m_grid.EnableWindow(!function);
    // The default look has no text colour of its own, so applying it takes the grey away again
    // when the kind changes back.
    CCellLook look;
    if (function)
    {
        look.hasTextColor = true;
        look.textColor = kGreyText;
    }
    // Colours the rows present now; rows written later get their colour from SetRowText.
    for (int row = 0; row < m_grid.GetNumberRows(); ++row)
        (void)m_grid.SetCellLook(0, row, look);
    EnableUpdate(true);
}

void CCmdParametersDlg::OnDistributionMode()
{
    ApplyDistributionMode();
}

// Takes the mode from the radios and not from the member. Any state other than "by steps" counts
// as "up to max", no checked radio included. Update is left alone, because the mode is not part of
// the parameter.
void CCmdParametersDlg::ApplyDistributionMode()
{
    m_nDistributionMode = GetCheckedRadioButton(IDC_UP_TO_MAX, IDC_BY_STEPS) == IDC_BY_STEPS
                              ? kNumberOfSteps
                              : kUpToMax;
    EnableIds(kMaxList, std::size(kMaxList), m_nDistributionMode == kUpToMax);
    EnableIds(kStepsList, std::size(kStepsList), m_nDistributionMode == kNumberOfSteps);
}

// ---- The value grid -------------------------------------------------------------------------

void CCmdParametersDlg::FillGrid(const std::vector<double>& values)
{
    // The grid keeps one empty row at its end as the place for the next value. Three values give
    // four rows, with the cursor on row 3, the empty one.
    m_grid.SetNumberRows(static_cast<int>(values.size()) + 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        (void)m_grid.QuickSetText(0, static_cast<int>(i), FormatValue(values[i]));
    (void)m_grid.QuickSetText(0, static_cast<int>(values.size()), CString());
    (void)m_grid.GotoCell(0, static_cast<int>(values.size()));
}

// Rows that hold no finite number are skipped, which also drops the empty last row. The texts are
// the source, so a value is stored with the digits the grid shows, not with those it had before
// display.
std::vector<double> CCmdParametersDlg::ReadGrid() const
{
    std::vector<double> values;
    for (int row = 0; row < m_grid.GetNumberRows(); ++row)
    {
        double value = 0.0;
        if (ParseNumber(m_grid.QuickGetText(0, row), value))
            values.push_back(value);
    }
    return values;
}

void CCmdParametersDlg::SetRowText(int row, const CString& text)
{
    (void)m_grid.QuickSetText(0, row, text);
    // In the function kind a newly written row must look as locked as the rows ApplyDependencyKind
    // has already coloured.
    if (m_nKind == CCmdParameter::kFunction)
    {
        CCellLook look;
        look.hasTextColor = true;
        look.textColor = kGreyText;
        (void)m_grid.SetCellLook(0, row, look);
    }
}

void CCmdParametersDlg::AppendGridTexts(const std::vector<CString>& texts)
{
    // From the empty last row on; one empty row stays last.
    const int first = std::max(0, m_grid.GetNumberRows() - 1);
    // With three values and the empty row there are four rows. Two new texts give first = 3 and 3
    // + 2 + 1 = 6 rows: the texts go to rows 3 and 4, and row 5 is the new empty one.
    m_grid.SetNumberRows(first + static_cast<int>(texts.size()) + 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetRowText(first + static_cast<int>(i), texts[i]);
    SetRowText(m_grid.GetNumberRows() - 1, CString());
    (void)m_grid.GotoCell(0, m_grid.GetNumberRows() - 1);
}

// Opens the text box over the current row. Key 0 edits the existing text; any other key is the
// character typed, which replaces the text.
void CCmdParametersDlg::StartCellEdit(UINT key)
{
    const int row = m_grid.GetCurrentRow();
    if (row < 0)
        return;
    CRect cell;
    if (!m_grid.GetCellRect(0, row, &cell))
        return;
    // The cell is given in the grid's client coordinates, but the box is a child of the dialog, so
    // the rectangle is converted by way of the screen.
    m_grid.ClientToScreen(&cell);
    ScreenToClient(&cell);
    const CRect inset(cell.left + 4, cell.top + 2, cell.right - 4, cell.bottom - 2);
    CInPlaceTextBox* box = CInPlaceTextBox::CreateInCell(this, inset, this, kEditorId);
    if (!box)
        return;
    // Kept for OnEditEnd, as the current row may have moved by the time the edit ends.
    m_nEditRow = row;
    // Focus first: an entry that gets the focus may select all it holds, and the keys typed
    // next go into the box, not to the grid.
    box->SetFocus();
    if (key)
    {
        box->SetWindowText(CString(std::string(1, static_cast<char>(key)).c_str()));
        // Places the caret behind the typed character, so the next key is added to it and does not
        // replace it.
        box->SetSel(1, 1);
    }
    else
    {
        box->SetWindowText(m_grid.QuickGetText(0, row));
        // Selects the whole text, so typing replaces it while the arrow keys still allow a
        // correction.
        box->SetSel(0, -1);
    }
}

BOOL CCmdParametersDlg::OnEditEnd(int reason, CInPlaceTextBox* editor, int /*keyFlags*/)
{
    // The row is taken and reset at once, so another end notification for the same edit finds -1
    // and stores nothing.
    const int row = m_nEditRow;
    m_nEditRow = -1;
    // Escape drops the text; every other reason tries to store it. The range check covers rows
    // that were removed while the box was open.
    if (reason == kEditEndEscape || row < 0 || row >= m_grid.GetNumberRows())
        return TRUE;
    CString text = editor->GetWindowText();
    text.Trim();
    double value = 0.0;
    // A text that is no finite number is ignored, and the cell keeps what it had.
    if (ParseNumber(text, value))
    {
        SetRowText(row, text);
        // Filling the empty last row adds a new one below it: with four rows, an entry in row 3
        // makes five rows and moves the cursor to row 4.
        if (row == m_grid.GetNumberRows() - 1)
        {
            m_grid.SetNumberRows(row + 2);
            SetRowText(row + 1, CString());
            (void)m_grid.GotoCell(0, row + 1);
        }
    }
    EnableUpdate(true);
    return TRUE;
}

// Nothing to do: editing starts with a double click, a typed character or F2.
void CCmdParametersDlg::OnClick(const CGridClick&)
{
}

void CCmdParametersDlg::OnCellChange(const CGridCellChange&)
{
}

void CCmdParametersDlg::OnDoubleClick(const CGridClick& click)
{
    // A negative row is no value row. The edit opens on the grid's current row; the clicked row
    // serves for this check alone.
    if (click.row >= 0)
        StartCellEdit(0);
}

void CCmdParametersDlg::OnCharDown(UINT* vcKey)
{
    // Printable ASCII characters, blank to tilde, start an edit that begins with that character.
    // Control codes such as Tab and Enter are left as they are. The key is then set to 0 to mark
    // it as used.
    if (*vcKey >= 0x20 && *vcKey < 0x7F)
    {
        StartCellEdit(*vcKey);
        *vcKey = 0;
    }
}

void CCmdParametersDlg::OnKeyDown(UINT* vcKey)
{
    switch (*vcKey)
    {
    case VK_ESCAPE:
        // Posted rather than sent, so the dialog closes after the grid has finished handling the
        // key. The close message leads to OnCancel and so to the question about unapplied changes.
        PostMessage(WM_CLOSE);
        *vcKey = 0;
        break;
    case VK_INSERT:
    {
        const int last = m_grid.GetNumberRows() - 1;
        double value = 0.0;
        // A row is added if the last one holds a number or the grid has no rows; otherwise the
        // cursor just moves to the row already waiting. Testing last < 0 first avoids reading row
        // -1.
        if (last < 0 || ParseNumber(m_grid.QuickGetText(0, last), value))
        {
            m_grid.SetNumberRows(last + 2);
            SetRowText(last + 1, CString());
        }
        (void)m_grid.GotoCell(0, m_grid.GetNumberRows() - 1);
        *vcKey = 0;
        break;
    }
    case VK_DELETE:
    {
        // Every non-empty row of the block (or the current row), from the bottom up; the
        // open row at the end stays.
        int first = -1;
        int last = -1;
        if (m_grid.GetSelectedRange(nullptr, &first, nullptr, &last))
        {
            const int openRow = m_grid.GetNumberRows() - 1;
            // The texts that stay are collected and written back from the top, which closes the
            // gaps without deleting single rows.
            std::vector<CString> texts;
            for (int r = 0; r < m_grid.GetNumberRows(); ++r)
            {
                const CString text = m_grid.QuickGetText(0, r);
                // The empty last row is excluded even when it lies inside the block, so the grid
                // still ends with a place for the next value.
                const bool goes = r >= first && r <= last && r < openRow && !text.IsEmpty();
                if (!goes)
                    texts.push_back(text);
            }
            // An equal count means no row goes, and the grid is left untouched.
            if (static_cast<int>(texts.size()) != m_grid.GetNumberRows())
            {
                // The selection is cleared before the rows shrink, since it may cover rows that
                // are about to disappear.
                m_grid.ClearSelection();
                m_grid.SetNumberRows(static_cast<int>(texts.size()));
                for (std::size_t r = 0; r < texts.size(); ++r)
                    SetRowText(static_cast<int>(r), texts[r]);
                (void)m_grid.GotoCell(0, std::min(first, m_grid.GetNumberRows() - 1));
            }
        }
        EnableUpdate(true);
        *vcKey = 0;
        break;
    }
    case VK_F2:
        StartCellEdit(0);
        *vcKey = 0;
        break;
    default:
        break;
    }
}

void CCmdParametersDlg::OnTabBackward()
{
    // Tab moves between the dialog's controls, not between cells. A first argument of 1 means the
    // previous control, 0 the next.
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CCmdParametersDlg::OnTabForward()
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

// ---- Uniform distribution -------------------------------------------------------------------

std::vector<double> CCmdParametersDlg::MakeDistribution(int mode, double min, double max,
                                                        double step, double steps,
                                                        unsigned int& message)
{
    // The list is empty whenever a message is set, so callers get either the whole distribution or
    // none of it.
    message = 0;
    std::vector<double> values;
    if (mode == kUpToMax)
    {
        // The negated comparisons also refuse values that are not numbers. A step above zero is
        // needed for the loop below to climb towards the maximum.
        if (!(min < max))
            message = kMinBelowMaxId;
        else if (!(step > 0.0))
            message = kStepAboveZeroId;
        if (message)
            return values;
        // At most one value more than the steps the spin of the other mode allows.
        for (int k = 0;; ++k)
        {
            // Computed from k each time instead of adding the step repeatedly, so rounding errors
            // do not build up. From 0 to 10 in steps of 3 this gives 0, 3, 6 and 9: the maximum is
            // a limit and appears only if a step lands on it.
            const double value = min + k * step;
            if (value > max)
                break;
            // Also ends the loop when the step is so small beside the minimum that adding it
            // changes nothing.
            if (k > kMaxDistributionValues)
            {
                message = kTooManyValuesId;
                return {};
            }
            values.push_back(value);
        }
        return values;
    }
    // In this mode the maximum plays no part, and the step may be negative or zero, since the
    // number of steps ends the loop.
    if (!(steps > 0.0))
    {
        message = kStepsAboveZeroId;
        return values;
    }
    if (steps > kMaxDistributionValues)
    {
        message = kTooManyValuesId;
        return values;
    }
    for (int i = 0;; ++i)
    {
        // The value is added before the test, so n steps give n + 1 values: minimum 1, step 0.5
        // and 3 steps give 1, 1.5, 2 and 2.5. A fractional count is rounded up, so 2.5 steps also
        // give four values.
        values.push_back(min + i * step);
        if (!(i < steps))
            break;
    }
    return values;
}

void CCmdParametersDlg::OnAddDistribution()
{
    // Fetches the typed numbers; a field that does not read takes part with its previous number.
    UpdateData(TRUE);
    unsigned int message = 0;
    const std::vector<double> values =
        MakeDistribution(m_nDistributionMode, m_dMin, m_dMax, m_dStep, m_dSteps, message);
    // Handled apart from the other messages because its text needs the limit filled in.
    if (message == kTooManyValuesId)
    {
        CString text;
        text.Format(LoadResString(kTooManyValuesId).GetString(), kMaxDistributionValues);
        (void)TRegistry<IUiService>::Get().MessageBox(text, m_strCaption,
                                                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (message)
    {
        Information(message);
        return;
    }
    std::vector<CString> texts;
    texts.reserve(values.size());
    for (double value : values)
        texts.push_back(FormatValue(value));
    // The new values go behind those already in the grid. They are in the display unit, like typed
    // ones, and are converted when the parameter is stored.
    AppendGridTexts(texts);
    EnableUpdate(true);
}

void CCmdParametersDlg::OnRemoveAllValues()
{
    // Leaves one empty row. The parameter itself keeps its values until Update is applied.
    FillGrid({});
    EnableUpdate(true);
}

// ---- Storing --------------------------------------------------------------------------------

bool CCmdParametersDlg::StoreFields(CCmdParameter& parameter, bool adding)
{
    // Copies the fields into the parameter in a fixed order: name, type, values, kind and formula,
    // then the links. The later steps rely on the earlier ones, and false means a check failed or
    // the user cancelled.
    UpdateData(TRUE);
    CString name = GetDlgItemText(IDC_NAME);
    const CCmdParameterNameChecker checker(m_pLibrary, adding ? nullptr : &parameter);
    if (!checker.IsValidName(name))
    {
        Warning(kInvalidNameId);
        if (CWnd* field = GetDlgItem(IDC_NAME))
            GotoDlgCtrl(field);
        return false;
    }
    if (!checker.IsUniqueName(name))
    {
        // Cancelling here leaves the parameter as it was, since nothing has been written to it
        // yet.
        CNameConflictDlg conflict(checker, this, 1);
        conflict.m_strConflictName = name;
        if (conflict.DoModal() != IDOK)
            return false;
        name = conflict.m_strNewName;
    }

    const int type = SelectedType();
    if (adding)
    {
        parameter.SetName(name);
        parameter.SetType(type);
    }
    else
    {
        // Must run before SetName: it is given just the new name, so the parameter still has to
        // carry the old one for the formulas to be searched.
        if (name != parameter.GetName())
            parameter.RenameInFormulas(name);
        parameter.SetName(name);
        if (type != parameter.GetType())
        {
            // One reference belongs to the library; more mean that the parameter is in use
            // elsewhere, so its type must not change. The combo goes back to the type it has.
            if (parameter.GetRefCount() > 1)
            {
                Information(kTypeInUseId);
                SelectType(parameter.GetType());
                return false;
            }
            parameter.SetType(type);
        }
    }

    (void)parameter.ClearValues();
    // The type has been set by now, so the numbers are converted from the unit of the new type.
    for (double shown : ReadGrid())
        (void)parameter.AddValue(m_pUnits->FromDisplay(parameter.GetType(), shown, false));
    if (m_nKind == CCmdParameter::kFunction)
    {
        FillGrid({});
        EnableUpdate(true);
    }

    if (!adding)
    {
        // An independent parameter that others depend on cannot become dependent itself, as that
        // would make a chain of links. The radio is set back to the kind it keeps.
        if (parameter.GetDependencyKind() == CCmdParameter::kIndependent &&
            m_nKind != CCmdParameter::kIndependent && parameter.GetDependentCount() > 0)
        {
            Information(kKindInUseId);
            m_nKind = CCmdParameter::kIndependent;
            CheckRadioButton(IDC_INDEPENDENT, IDC_FUNCTION, IDC_INDEPENDENT);
            return false;
        }
        // The links of the old kind are undone while the parameter still has that kind.
        if (parameter.GetDependencyKind() != CCmdParameter::kIndependent)
            parameter.Unlink();
    }
    // Kind and formula are stored before any linking, because LinkFormula is given the parameter
    // alone and has to find the formula in it.
    parameter.SetDependencyKind(m_nKind);
    parameter.SetFormula(GetDlgItemText(IDC_FORMULA));

    if (m_nKind == CCmdParameter::kLinked)
    {
        const int chosen = m_linkCombo.GetCurSel();
        auto* master = chosen < 0
                           ? nullptr
                           : reinterpret_cast<CCmdParameter*>(m_linkCombo.GetItemData(chosen));
        if (!master)
        {
            Warning(kChooseLinkId);
            return false;
        }
        // A parameter being added is not in the combo yet and cannot be its own master, so these
        // checks are for existing ones.
        if (!adding)
        {
            // The combo lists independent parameters, so one that was independent until now can
            // find itself there.
            if (master == &parameter)
            {
                Information(kLinkSelfId);
                return false;
            }
            // Different value counts are allowed if the user confirms. The parameter's count is
            // that of the grid values stored above.
            if (master->GetValueCount() != parameter.GetValueCount() &&
                TRegistry<IUiService>::Get().MessageBox(LoadResString(kValueCountDiffersId),
                                                        m_strCaption, MB_OKCANCEL) != IDOK)
                return false;
            parameter.Unlink();
        }
        // The link is recorded on both sides, so the master knows its dependents and the dependent
        // its master. OnRemove and OnRemoveAll use the master's side to decide what may go.
        master->AddDependent(&parameter);
        parameter.AddMaster(master);
        return true;
    }
    if (m_nKind == CCmdParameter::kIndependent)
        return true;

    if (!adding)
        parameter.Unlink();
    // The library works out the links from the formula. A formula that uses a dependent parameter
    // is refused, which keeps formula links to a depth of one as well.
    switch (m_pLibrary->LinkFormula(parameter))
    {
    case CCmdParametersLib::kFormulaLinked:
        return true;
    case CCmdParametersLib::kFormulaUsesDependent:
        Information(kFormulaUsesDependentId);
        return false;
    default:
        Information(kFormulaInvalidId);
        return false;
    }
}

// ---- Library commands -----------------------------------------------------------------------

void CCmdParametersDlg::OnAdd()
{
    // The holder keeps the new object alive until the library has it; if storing fails, it is
    // given up without having been listed.
    const ObjRefHolder<CCmdParameter> parameter(new CCmdParameter());
    if (!StoreFields(*parameter, true))
        return;
    // Must come before the selection changes below. With Update still enabled, deselecting the old
    // item would offer to store the new parameter's fields in the old one.
    EnableUpdate(false);
    m_pLibrary->Add(parameter.Get());
    ++m_nUpdating;
    const int item = m_list.InsertItem(m_list.GetItemCount(), parameter->GetName());
    m_list.SetItemText(item, 1, TypeName(parameter->GetType()));
    m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(parameter.Get()));
    --m_nUpdating;
    // The new item's selection shows it and makes it current.
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The guard is down again at this point, so the selection reaches OnListChanged.
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Modified();
    FillLinkCombo();
}

// A negative item means the selected one; ConfirmPending passes the index of the item being left
// instead. A failed store returns before the list is touched or the document is marked as
// modified.
bool CCmdParametersDlg::UpdateItem(int item)
{
    if (item < 0)
        item = SelectedItem();
    if (item < 0)
        return false;
    CCmdParameter* parameter = ItemParameter(item);
    if (!parameter)
    {
        Warning(kSelectParameterId);
        return false;
    }
    if (!StoreFields(*parameter, false))
        return false;
    ++m_nUpdating;
    m_list.SetItemText(item, 0, parameter->GetName());
    m_list.SetItemText(item, 1, TypeName(parameter->GetType()));
    Modified();
    // A changed name or kind can alter what the link combo has to offer.
    FillLinkCombo();
    --m_nUpdating;
    EnableUpdate(false);
    return true;
}

void CCmdParametersDlg::OnUpdate()
{
    (void)UpdateItem(-1);
}

void CCmdParametersDlg::OnRemove()
{
    const int item = SelectedItem();
    CCmdParameter* parameter = ItemParameter(item);
    if (!parameter)
        return;
    // Removing it would leave its dependents without their master.
    if (parameter->GetDependencyKind() == CCmdParameter::kIndependent &&
        parameter->GetDependentCount() > 0)
    {
        Warning(kInfluencesOthersId);
        return;
    }
    // A count above the library's own reference means a study still uses the parameter.
    if (parameter->GetRefCount() > 1)
    {
        Warning(kUsedInStudyId);
        return;
    }
    // Of four items, removing item 1 selects the new item 1, and removing item 3 selects item 2.
    // For a single item next would be -1, but the empty list is dealt with before next is used.
    const int count = m_list.GetItemCount();
    // The item below takes the place; the last item's place goes to the one above.
    const int next = item + 1 < count ? item : item - 1;
    // Undone while the object is certain to exist: the library holds the one remaining reference,
    // so after RemoveAt the pointer may serve for nothing but comparison.
    parameter->Unlink();
    // Keeps later selection changes from asking about unapplied edits of a parameter that is gone.
    m_pCurrent = nullptr;
    for (int i = 0; i < m_pLibrary->GetCount(); ++i)
    {
        if (m_pLibrary->GetAt(i) == parameter)
        {
            (void)m_pLibrary->RemoveAt(i);
            break;
        }
    }
    ++m_nUpdating;
    (void)m_list.DeleteItem(item);
    --m_nUpdating;
    Modified();
    FillLinkCombo();
    if (m_list.GetItemCount() == 0)
    {
        ShowEmpty();
        return;
    }
    m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CCmdParametersDlg::OnRemoveAll()
{
    if (m_list.GetItemCount() == 0 ||
        AfxMessageBox(kRemoveAllQuestionId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool kept = false;
    m_pCurrent = nullptr;
    ++m_nUpdating;
    // From the bottom up, so deleting an item does not shift those still to be visited.
    for (int item = m_list.GetItemCount() - 1; item >= 0; --item)
    {
        CCmdParameter* parameter = ItemParameter(item);
        if (!parameter)
            continue;
        // A parameter stays if something besides the library refers to it, or if it is independent
        // and one of its dependents is referred to in that way, since the dependent needs its
        // master.
        bool used = parameter->GetRefCount() > 1;
        if (parameter->GetDependencyKind() == CCmdParameter::kIndependent)
            for (int d = 0; d < parameter->GetDependentCount() && !used; ++d)
                used = parameter->GetDependent(d)->GetRefCount() >= 2;
        if (used)
        {
            kept = true;
            continue;
        }
        parameter->Unlink();
        for (int i = m_pLibrary->GetCount() - 1; i >= 0; --i)
        {
            if (m_pLibrary->GetAt(i) == parameter)
            {
                (void)m_pLibrary->RemoveAt(i);
                break;
            }
        }
        (void)m_list.DeleteItem(item);
    }
    --m_nUpdating;
    // The library changed: the project has to be saved again.
    Modified();
    FillLinkCombo();
    if (kept)
    {
        Warning(kSomeKeptId);
        // Something stayed, so the selection is cleared and the first remaining item is selected
        // and shown.
        m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    else
    {
        ShowEmpty();
    }
    // ShowEmpty enables Update by selecting the type, so it is switched off at the very end.
    EnableUpdate(false);
}

// ---- Closing --------------------------------------------------------------------------------

void CCmdParametersDlg::OnOK()
{
    // Unapplied changes are settled first, so the type check below sees the parameter as stored.
    if (m_pCurrent)
        (void)ConfirmPending(ItemOf(m_pCurrent));
    if (!m_nSelectMode)
    {
        // Library mode has no OK: Enter closes as Close does.
        m_pCurrent = nullptr;
        // Calls the base class directly, as the question about unapplied changes has already been
        // asked.
        CDialog::OnCancel();
        return;
    }
    const int item = SelectedItem();
    if (item < 0)
        return;
    CCmdParameter* parameter = ItemParameter(item);
    if (!parameter)
    {
        Warning(kSelectParameterId);
        return;
    }
    // A parameter of another type is refused and the dialog stays open for another choice.
    if (parameter->GetType() != m_nRequiredType)
    {
        CString text;
        text.Format(m_strSelectMessage.GetString(), TypeName(m_nRequiredType).GetString());
        (void)TRegistry<IUiService>::Get().MessageBox(text, m_strCaption,
                                                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // m_pCurrent carries the chosen parameter out of the dialog; on the cancelling paths it is
    // null.
    m_pCurrent = parameter;
    EndDialog(IDOK);
}

void CCmdParametersDlg::OnCancel()
{
    // The window check covers a cancel before the list is attached, when ItemOf could not search
    // it.
    if (m_pCurrent && m_list.GetSafeHwnd())
        (void)ConfirmPending(ItemOf(m_pCurrent));
    m_pCurrent = nullptr;
    CDialog::OnCancel();
}
