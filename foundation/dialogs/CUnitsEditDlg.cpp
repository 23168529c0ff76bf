// CUnitsEditDlg: the unit list of one quantity, its fields and their validation, and the
// backup that Cancel restores.
#include "foundation/dialogs/CUnitsEditDlg.h"

#include "foundation/dialogs/UnitsDialogIds.h"

#include "foundation/ResMsg.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "platform/window/DDX.h"

#include <cmath>

namespace
{
/// Fails the exchange on the field just exchanged, with the string-table message `id`.
void FailField(CDataExchange* pDX, unsigned int id)
{
    // The message is shown before the exchange is failed, with the dialog being validated as its
    // owner, so the user reads the reason first.
    ResMsgWarning(pDX->m_pDlgWnd, id);
    pDX->Fail();
}
} // namespace

// No OK handler is routed or overridden here: Add, Remove, Update and each list choice write to
// the quantity at once, so only Cancel has work to undo.
BEGIN_MESSAGE_MAP(CUnitsEditDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_UNIT_LIST, OnListSelChange)
    ON_BN_CLICKED(IDC_UNIT_ADD, OnAdd)
    ON_BN_CLICKED(IDC_UNIT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_UNIT_UPDATE, OnUpdate)
END_MESSAGE_MAP()

CUnitsEditDlg::CUnitsEditDlg(TQuantityDef& quantity, CWnd* pParentWnd)
    : CDialog(IDD_UNITS_EDIT, pParentWnd), m_quantity(quantity)
{
}

// Defaulted here rather than in the header, because destroying the unique_ptr backup needs the
// complete TQuantityDef, which the header only declares.
CUnitsEditDlg::~CUnitsEditDlg() = default;

void CUnitsEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT_LIST, m_list);
    DDX_Text(pDX, IDC_UNIT_NAME, m_name);
    DDX_Text(pDX, IDC_UNIT_SCALE, m_scale);
    // The exchange accepts "0", "inf" and "nan" as numbers; a unit with such a scale would
    // turn every value of its quantity into an infinity or a NaN, so the table refuses it.
    if (pDX->m_bSaveAndValidate && !(std::isfinite(m_scale) && m_scale != 0.0))
        FailField(pDX, IDS_UNITS_BAD_SCALE);
    // Exchanged only after the scale has been checked, so that a refused scale is reported while
    // its own field is still the last one exchanged.
    DDX_Text(pDX, IDC_UNIT_OFFSET, m_offset);
    if (pDX->m_bSaveAndValidate && !std::isfinite(m_offset))
        FailField(pDX, IDS_UNITS_BAD_OFFSET);
}

BOOL CUnitsEditDlg::OnInitDialog()
{
    // The copy is taken before any handler can touch the quantity; OnCancel depends on it holding
    // the untouched state.
    m_backup = std::make_unique<TQuantityDef>();
    m_backup->CopyFrom(m_quantity);
    const int selected = m_quantity.GetSelectedUnit() ? m_quantity.GetSelectedIndex() : -1;
    if (const TUnitDef* unit = m_quantity.GetUnit(selected))
    {
        m_name = unit->GetName();
        m_scale = unit->GetFactor();
        m_offset = unit->GetOffset();
    }
    // The base call runs the first exchange, which attaches m_list and shows the members. The
    // fields must therefore be loaded before it and the list filled after it.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UNIT_QUANTITY, m_quantity.GetName());
    RefillList(selected);
    UpdateButtons();
    return TRUE;
}

int CUnitsEditDlg::GetSelectedUnit() const
{
    // Row and unit index are kept apart: the unit comes from the item data, so the answer holds
    // even if the list orders its rows differently.
    const int row = m_list.GetCurSel();
    return row >= 0 ? static_cast<int>(m_list.GetItemData(row)) : -1;
}

void CUnitsEditDlg::LoadFields(int unit)
{
    const TUnitDef* def = m_quantity.GetUnit(unit);
    if (!def)
        return;
    m_name = def->GetName();
    m_scale = def->GetFactor();
    m_offset = def->GetOffset();
    UpdateData(FALSE);
}

void CUnitsEditDlg::RefillList(int unit)
{
    const int top = m_list.GetTopIndex();
    m_list.SetRedraw(FALSE);
    m_list.ResetContent();
    int select = -1;
    for (int i = 0; i < m_quantity.GetUnitCount(); ++i)
    {
        // AddString returns the row the name landed in, and the unit index is stored there for
        // GetSelectedUnit.
        const int row = m_list.AddString(m_quantity.GetUnit(i)->GetName());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        if (i == unit)
            select = row;
    }
    // The requested unit no longer exists. After removing unit 3 of 0 to 3, the call asks for 3,
    // finds only 0 to 2 and takes the last row.
    if (select < 0 && unit >= 0)
        select = m_list.GetCount() - 1;
    m_list.SetCurSel(select);
    m_list.SetTopIndex(top);
    m_list.SetRedraw(TRUE);
}

void CUnitsEditDlg::UpdateButtons()
{
    const bool notFirst = GetSelectedUnit() > 0;
    if (CWnd* remove = GetDlgItem(IDC_UNIT_REMOVE))
        remove->EnableWindow(notFirst);
    if (CWnd* update = GetDlgItem(IDC_UNIT_UPDATE))
        update->EnableWindow(notFirst);
}

void CUnitsEditDlg::OnListSelChange()
{
    const int unit = GetSelectedUnit();
    if (unit < 0)
        return;
    m_quantity.SetSelectedIndex(unit);
    LoadFields(unit);
    UpdateButtons();
}

void CUnitsEditDlg::OnAdd()
{
    if (!UpdateData(TRUE))
        return;
    // The name, scale and offset become a new unit only if both Set and AddUnit accept them;
    // otherwise list and selection stay as they are.
    auto unit = std::make_unique<TUnitDef>();
    if (!unit->Set(m_name, nullptr, m_scale, m_offset) || !m_quantity.AddUnit(std::move(unit)))
        return;
    const int added = m_quantity.GetUnitCount() - 1;
    m_quantity.SetSelectedIndex(added);
    RefillList(added);
    UpdateButtons();
}

void CUnitsEditDlg::OnRemove()
{
    const int unit = GetSelectedUnit();
    if (unit <= 0)
        return;
    m_quantity.RemoveUnit(unit);
    // The same index now names the unit that followed the removed one. OnListSelChange then makes
    // that entry the quantity's selected unit and loads its fields.
    RefillList(unit);
    OnListSelChange();
}

void CUnitsEditDlg::OnUpdate()
{
    if (!UpdateData(TRUE))
        return;
    const int unit = GetSelectedUnit();
    // Unit 0 and an empty selection both give null, so the first unit is refused here even if the
    // button state were stale.
    TUnitDef* def = unit > 0 ? m_quantity.GetUnit(unit) : nullptr;
    if (!def || !def->Set(m_name, nullptr, m_scale, m_offset))
        return;
    RefillList(unit);
}

void CUnitsEditDlg::OnCancel()
{
    if (m_backup)
    {
        // The edited units are cleared first, then the backup is copied into the same object,
        // since the caller holds a reference to it.
        m_quantity.RemoveAllUnits();
        m_quantity.CopyFrom(*m_backup);
    }
    CDialog::OnCancel();
}
