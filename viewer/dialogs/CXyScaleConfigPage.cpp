// CXyScaleConfigPage: the column list, the range of the chosen column in display units and
// the check that the range is not empty.
#include "viewer/dialogs/CXyScaleConfigPage.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/xyplotdata/CXyAxisScale.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/IUiService.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <array>

namespace
{
/// The column list's entries before the "Time" and "Variable" ones are left out.
constexpr std::array<const char*, 6> kColumnItems = {"Point Number", "X",       "Y", "Z",
                                                     "Time",         "Variable"};
// Index of "Time" both in kColumnItems and in a list that shows it. In a list without time, the
// variable moves up to this index.
constexpr int kTimeItem = 4;

/// The selected unit's name of a quantity; empty when the table has none.
CString SelectedUnitName(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* q = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}
} // namespace

IMPLEMENT_DYNAMIC(CXyScaleConfigPage, CDialog)

BEGIN_MESSAGE_MAP(CXyScaleConfigPage, CDialog)
    ON_CBN_SELCHANGE(CXyScaleConfigPage::kColumn, OnColumnChanged)
END_MESSAGE_MAP()

CXyScaleConfigPage::CXyScaleConfigPage() : CDialog(kTemplateId)
{
    m_bChildWindow = true;
}

CXyScaleConfigPage::~CXyScaleConfigPage() = default;

const CDialogTemplate* CXyScaleConfigPage::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/168-xy-scale.json");
}

// The pointers are kept, not the objects, so variable, scale and units must outlive their use by
// the page. Call this before the dialog is created, because the first loading already fills the
// column list from them. The limits are not read here; OnColumnChanged fetches them.
void CXyScaleConfigPage::Init(bool hasTime, const CSVarDescriptor* variable,
                              const CXyAxisScale* scale, const CUnitsTable* units)
{
    m_hasTime = hasTime ? 1 : 0;
    m_variable = variable;
    m_scale = scale;
    m_units = units;
    // The variable pointer is passed as the "has variable" flag. The result is -1 if the scale's
    // column is not on offer, and without a scale it is 0, the point number.
    m_column = scale ? IndexOfColumn(scale->GetType(), scale->GetIndex(), hasTime, variable) : 0;
    m_logarithmic = scale && scale->IsLogarithmic() ? 1 : 0;
}

// With time and a variable, entries 0 to 5 are point number, X, Y, Z, time and variable; without
// time, entry 4 is the variable. On false, `type` is left as it was and `axis` is 0. IndexOfColumn
// is the inverse, and both must follow the order in which DoDataExchange fills the list.
bool CXyScaleConfigPage::ColumnOfIndex(int index, bool hasTime, bool hasVariable, int& type,
                                       int& axis)
{
    axis = 0;
    if (index == 0)
        type = CXyAxisScale::kPointNumber;
    else if (index >= 1 && index <= 3)
    {
        type = CXyAxisScale::kCoordinate;
        axis = index - 1;
    }
    else if (hasTime && index == kTimeItem)
        type = CXyAxisScale::kTime;
    else if (hasVariable && index == (hasTime ? kTimeItem + 1 : kTimeItem))
        type = CXyAxisScale::kVariable;
    else
        return false;
    return true;
}

int CXyScaleConfigPage::IndexOfColumn(int type, int axis, bool hasTime, bool hasVariable)
{
    switch (type)
    {
    case CXyAxisScale::kPointNumber:
        return 0;
    case CXyAxisScale::kCoordinate:
        // Axis 2 (Z) gives entry 3, while an axis outside 0 to 2 has no entry.
        return axis >= 0 && axis <= 2 ? 1 + axis : -1;
    case CXyAxisScale::kTime:
        // Without steps to choose from the list has no time entry to show.
        return hasTime ? kTimeItem : -1;
    case CXyAxisScale::kVariable:
        return hasVariable ? (hasTime ? kTimeItem + 1 : kTimeItem) : -1;
    default:
        return -1;
    }
}

BOOL CXyScaleConfigPage::OnInitDialog()
{
    // The caption's format is the template's text, taken before the first loading fills it.
    m_captionFormat = GetDlgItemText(kRangeGroup);
    CDialog::OnInitDialog();
    // The check box only shows the flag. It still takes part in the exchange, so m_logarithmic
    // comes back unchanged.
    if (CWnd* check = GetDlgItem(kLogarithmic))
        check->EnableWindow(FALSE);
    return TRUE;
}

// An empty selection needs no test of its own: GetCurSel then returns -1, which ColumnOfIndex
// rejects.
bool CXyScaleConfigPage::GetColumn(int& type, int& axis) const
{
    const auto* list = DynamicDowncast<CComboBox>(GetDlgItem(kColumn));
    return list &&
           ColumnOfIndex(list->GetCurSel(), m_hasTime != 0, m_variable != nullptr, type, axis);
}

CString CXyScaleConfigPage::GetColumnKey() const
{
    int type = 0;
    int axis = 0;
    if (!GetColumn(type, axis))
        return CString();
    return XyColumnKey(type, axis, m_variable ? m_variable->m_name.GetString() : "");
}

// Sets m_unitQuantity first, because the caption, ShowLimit and later ReadLimit all use it. The
// limits come from the scale on each call, so limits typed for the previous column are replaced.
void CXyScaleConfigPage::OnColumnChanged()
{
    int type = 0;
    int axis = 0;
    const bool chosen = GetColumn(type, axis);
    CString suffix;
    // Point number and time keep -1, as neither has a quantity here; time gets its fixed suffix
    // below.
    m_unitQuantity = -1;
    if (chosen && type == CXyAxisScale::kCoordinate)
        m_unitQuantity = kLengthQuantity;
    else if (chosen && type == CXyAxisScale::kVariable && m_variable)
        m_unitQuantity = m_variable->m_unitKind;
    if (chosen && type == CXyAxisScale::kTime)
        suffix = " (sec)";
    else if (chosen && (type == CXyAxisScale::kCoordinate || type == CXyAxisScale::kVariable))
        suffix.Format(" (%s)", SelectedUnitName(m_units, m_unitQuantity).GetString());
    // The caption is built from the saved format each time, since the text on screen has already
    // lost its "%s".
    CString caption = m_captionFormat;
    (void)caption.Replace("%s", suffix.GetString());
    SetDlgItemText(kRangeGroup, caption);

    // These defaults stand when no column is chosen or there is no scale, so both ends then show
    // as automatic.
    bool automatic = true;
    double value = 0.0;
    const char* name = m_variable ? m_variable->m_name.GetString() : "";
    if (chosen && m_scale)
        m_scale->FindUserMin(type, axis, name, automatic, value);
    ShowLimit(kMinimum, automatic, value);
    // Reset because the lookup of the minimum may have cleared it.
    automatic = true;
    if (chosen && m_scale)
        m_scale->FindUserMax(type, axis, name, automatic, value);
    ShowLimit(kMaximum, automatic, value);
}

void CXyScaleConfigPage::ShowLimit(int id, bool automatic, double value) const
{
    auto* list = DynamicDowncast<CComboBox>(GetDlgItem(id));
    if (!list)
        return;
    if (automatic)
    {
        list->SetCurSel(0);
        return;
    }
    // The selection is cleared before the text is set, because clearing it also empties the edit
    // field.
    list->SetCurSel(-1);
    CString text;
    // "%g" keeps six significant digits, so 1234567 is shown as 1.23457e+06, and ReadLimit reads
    // that shown text.
    text.Format("%g", m_units ? m_units->ToDisplay(m_unitQuantity, value, false) : value);
    list->SetWindowText(text);
}

// The end is automatic if the field's text equals the list's first entry, whether it was picked or
// typed. In that case `value` keeps its old content, so test `automatic` before using it.
void CXyScaleConfigPage::ReadLimit(CDataExchange* pDX, int id, BYTE& automatic, double& value) const
{
    const auto* list = DynamicDowncast<CComboBox>(GetDlgItem(id));
    CString first;
    if (list && list->GetCount() > 0)
        (void)list->GetLBText(0, first);
    if (GetDlgItemText(id) == first)
    {
        automatic = 1;
        return;
    }
    automatic = 0;
    double shown = 0.0;
    // Text that is not a number makes DDX_Text fail the whole exchange, so the conversion below is
    // not reached.
    DDX_Text(pDX, id, shown);
    value = m_units ? m_units->FromDisplay(m_unitQuantity, shown, false) : shown;
}

void CXyScaleConfigPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
    {
        if (auto* list = DynamicDowncast<CComboBox>(GetDlgItem(kColumn)))
        {
            list->ResetContent();
            for (std::size_t i = 0; i < kColumnItems.size(); ++i)
            {
                const bool isVariable = i + 1 == kColumnItems.size();
                // Leaving an entry out moves the later ones up, which is the shift ColumnOfIndex
                // and IndexOfColumn allow for.
                if ((i == kTimeItem && !m_hasTime) || (isVariable && !m_variable))
                    continue;
                // The variable's own title stands in the variable's place.
                (void)list->AddString(isVariable && !m_variable->m_title.IsEmpty()
                                          ? m_variable->m_title
                                          : CString(kColumnItems[i]));
            }
        }
        DDX_CBIndex(pDX, kColumn, m_column);
        DDX_Check(pDX, kLogarithmic, m_logarithmic);
        // Must follow the selection of the column, which it reads back from the list. Selecting
        // from code does not trigger it.
        OnColumnChanged();
        return;
    }
    // The limits are converted with the quantity that the last OnColumnChanged set, so they belong
    // to the column now shown.
    ReadLimit(pDX, kMinimum, m_minAutomatic, m_userMin);
    ReadLimit(pDX, kMaximum, m_maxAutomatic, m_userMax);
    // Equal ends are refused too: 5 to 5 fails, 5 to 6 passes. With one end automatic there is
    // nothing to compare.
    if (!m_minAutomatic && !m_maxAutomatic && m_userMin >= m_userMax)
    {
        (void)pDX->PrepareEditCtrl(kMaximum);
        (void)AfxMessageBox(kRangeMessage, MB_ICONWARNING);
        // Fail leaves the function by an exception, so m_column and m_logarithmic keep their old
        // values; the limit fields have already been written.
        pDX->Fail();
    }
    DDX_CBIndex(pDX, kColumn, m_column);
    DDX_Check(pDX, kLogarithmic, m_logarithmic);
}
