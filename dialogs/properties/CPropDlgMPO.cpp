// The monitor probe's dialog.
#include "dialogs/properties/CPropDlgMPO.h"

#include "dialogs/properties/IPropDialogHost.h"

#include "ui/IObjectEditDocument.h"

#include "foundation/ResMsg.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_MPO.h"

#include "platform/CStringTable.h"
#include "platform/paint/CPen.h"

// Edits how a monitor probe's curve is drawn and which variables it records. The controls
// themselves hold the edited state: OnInitDialog fills them from the property set, and
// ValidateData and ApplyData read them back directly instead of going through data exchange
// members. GetTickedVariables serves both, so the bits that were checked are found in the same way
// as the bits that are stored.
IMPLEMENT_DYNAMIC(CPropDlgMPO, CPropDlgBase)

namespace
{
constexpr UINT IDS_NO_VARIABLE = 948;

/// The line styles of the curve: the combo's texts with the pen style as item data.
struct TLineStyle
{
    const char* name;
    int penStyle;
};
constexpr TLineStyle kLineStyles[] = {{"Solid", PS_SOLID},
                                      {"Dashed", PS_DASH},
                                      {"Dotted", PS_DOT},
                                      {"Dash-dotted", PS_DASHDOT},
                                      {"Dash-double dotted", PS_DASHDOTDOT}};

// A list view keeps the check box as a state image index shifted left by 12 bits: index 1, or
// 0x1000, is the empty box and index 2, or 0x2000, the ticked one.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
} // namespace

CPropDlgMPO::CPropDlgMPO(CProps_MPO& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props)
{
}

CPropDlgMPO::~CPropDlgMPO() = default;

BOOL CPropDlgMPO::OnInitDialog()
{
    IPropDialogHost& host = TRegistry<IPropDialogHost>::Get();
    (void)m_style.SubclassDlgItem(IDC_STYLE, this);
    m_style.ResetContent();
    for (const TLineStyle& style : kLineStyles)
    {
        const int index = m_style.AddString(style.name);
        // The pen style travels with the entry, so reading the choice back does not depend on the
        // position AddString gave it.
        m_style.SetItemData(index, static_cast<DWORD_PTR>(style.penStyle));
    }
    (void)m_color.SubclassDlgItem(IDC_COLOR, this);
    m_color.SetColorPtr(host.GetCustomColors());
    (void)m_variables.SubclassDlgItem(IDC_VARIABLES, this);
    m_variables.SetExtendedStyle(m_variables.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    if (m_variables.GetColumnCount() == 0)
        m_variables.InsertColumn(0, CString(), LVCFMT_LEFT, 150);
    for (std::size_t i = 0; i < CProps_MPO::kMonitoredVariables.size(); ++i)
        m_variables.InsertItem(static_cast<int>(i),
                               LoadResString(CProps_MPO::kMonitoredVariables[i].nameId));
    CPropDlgBase::OnInitDialog();

    // With the selection cleared first, a stored style that matches no entry leaves the combo
    // empty, and ApplyData then keeps that style.
    m_style.SetCurSel(-1);
    for (int i = 0; i < m_style.GetCount(); ++i)
        if (static_cast<int>(m_style.GetItemData(i)) == m_props.GetCurveStyle())
            m_style.SetCurSel(i);
    m_color.SetColor(static_cast<COLORREF>(m_props.GetCurveColor()));
    const int variables = m_props.GetMonitoredVariables();
    for (std::size_t i = 0; i < CProps_MPO::kMonitoredVariables.size(); ++i)
        m_variables.SetItemState(static_cast<int>(i),
                                 variables & CProps_MPO::kMonitoredVariables[i].bit ? kChecked
                                                                                    : kUnchecked,
                                 LVIS_STATEIMAGEMASK);
    // A running solver records the variables it was started with.
    m_variables.EnableWindow(host.IsSolverRunning() ? FALSE : TRUE);
    return TRUE;
}

int CPropDlgMPO::GetTickedVariables() const
{
    int bits = 0;
    // Row i stands for kMonitoredVariables[i], the order in which OnInitDialog inserted them, so
    // the list must not be reordered. Ticked rows with the bits 1 and 4, for instance, give 5.
    for (std::size_t i = 0; i < CProps_MPO::kMonitoredVariables.size(); ++i)
        if (m_variables.GetItemState(static_cast<int>(i), LVIS_STATEIMAGEMASK) == kChecked)
            bits |= CProps_MPO::kMonitoredVariables[i].bit;
    return bits;
}

BOOL CPropDlgMPO::ValidateData()
{
    if (GetTickedVariables() != 0)
        return TRUE;
    ResMsgWarning(this, IDS_NO_VARIABLE);
    return FALSE;
}

void CPropDlgMPO::ApplyData()
{
    const int selected = m_style.GetCurSel();
    if (selected >= 0)
        m_props.SetCurveStyle(static_cast<int>(m_style.GetItemData(selected)));
    m_props.SetCurveColor(static_cast<int>(m_color.GetColor()));
    // A list disabled during a solver run still carries the ticks set at opening, so the bits can
    // be read from it here as well.
    m_props.SetMonitoredVariables(GetTickedVariables());
}

void CPropDlgMPO::RevertData()
{
    if (IsApplied())
        m_saved.Restore();
}
