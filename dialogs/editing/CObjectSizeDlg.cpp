// The object size and shift dialog.
#include "dialogs/editing/CObjectSizeDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Edits the caller's three lengths as sizes or, when m_shift is set, as a displacement.
// OnInitDialog unpacks m_point and m_checkBits into m_values and m_checks, which the exchange and
// OnCheck keep in step with the controls. OnOK checks the sizes first and only then writes back,
// so a refused entry or Cancel leaves the caller's point untouched. That point is held by
// reference and must outlive the dialog.
constexpr unsigned int IDS_ENTER_POSITIVE = 476;
} // namespace

BEGIN_MESSAGE_MAP(CObjectSizeDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 10930, 11227, OnCheck)
END_MESSAGE_MAP()

CObjectSizeDlg::CObjectSizeDlg(CWnd* parent, TPoint3D& point, int thickness, int shift, int limit,
                               std::uint8_t mask, std::uint8_t checks)
    : CDialog(kTemplate, parent), m_point(point), m_thickness(thickness), m_shift(shift),
      m_limit(limit), m_mask(mask), m_checkBits(checks),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CObjectSizeDlg::~CObjectSizeDlg() = default;

BOOL CObjectSizeDlg::OnInitDialog()
{
    const HWND dialog = GetSafeHwnd();
    if (m_shift)
        for (const int id : kChecks)
        {
            EnableDlgItem(dialog, id, false);
            ShowDlgItem(dialog, id, false);
        }
    if (m_thickness)
        SetDlgItemText(kRowLabels[2], "Thick.:");
    if (m_shift)
    {
        SetDlgItemText(IDC_UNIT_LABEL, "&Shift (%s)");
        SetDlgItemText(kRowLabels[0], "X:");
        SetDlgItemText(kRowLabels[1], "Y:");
        SetDlgItemText(kRowLabels[2], "Z:");
    }
    (void)m_label.Bind(this, IDC_UNIT_LABEL, edit_tools::kQuantityLength, m_pUnits, this);
    m_label.UpdateUnit();
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto i = static_cast<std::size_t>(axis);
        m_values[i] = m_point[axis];
        // One bit per axis: m_checkBits 5 ticks x and z and leaves y clear.
        m_checks[i] = (m_checkBits >> axis) & 1;
    }
    if (m_shift)
        SetWindowText("Move Object");
    // The base call fills the controls from m_values and m_checks, so both must be ready by now.
    CDialog::OnInitDialog();
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto i = static_cast<std::size_t>(axis);
        if (!m_shift)
            EnableDlgItem(dialog, kChecks[i], InMask(axis));
        // A size needs its tick as well as the mask, a displacement the mask alone. With m_limit
        // set and m_mask 3, x and y can be edited but z cannot; with m_limit 0 the mask is
        // ignored.
        EnableDlgItem(dialog, kEdits[i], InMask(axis) && (m_shift || m_checks[i]));
    }
    return TRUE;
}

void CObjectSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    // Disabled edits are exchanged too, so the value of an unticked axis is kept and goes back
    // into the point on OK.
    for (std::size_t i = 0; i < 3; ++i)
    {
        DDX_UnitDouble(pDX, kEdits[i], m_values[i], m_pUnits, edit_tools::kQuantityLength, false);
        if (!m_shift)
            DDX_Check(pDX, kChecks[i], m_checks[i]);
    }
}

void CObjectSizeDlg::OnCheck(UINT id)
{
    if (m_shift)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto i = static_cast<std::size_t>(axis);
        // The message range runs from 10930 to 11227 and takes in far more ids than the three
        // check boxes, so others are skipped here.
        if (kChecks[i] != static_cast<int>(id))
            continue;
        m_checks[i] = IsDlgButtonChecked(kChecks[i]) == BST_CHECKED ? 1 : 0;
        EnableDlgItem(GetSafeHwnd(), kEdits[i], m_checks[i] && InMask(axis));
    }
}

void CObjectSizeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!m_shift)
    {
        for (std::size_t i = 0; i < 3; ++i)
        {
            const bool thickness = i == 2 && m_thickness;
            // Only the thickness must be positive; a zero size is a plate along that axis.
            if (thickness ? m_values[i] <= 0.0 : i < 2 && m_values[i] < 0.0)
            {
                AfxMessageBox(IDS_ENTER_POSITIVE, MB_ICONERROR);
                // Focus goes to the refused field and the dialog stays open, with nothing yet
                // written to m_point.
                FocusDlgItem(GetSafeHwnd(), kEdits[i]);
                return;
            }
        }
    }
    // Rebuilt from zero: ticks on x and z give 1 | 4 = 5. In shift mode no bit is set, so
    // GetCheckBits returns 0.
    m_checkBits = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        m_point[axis] = m_values[static_cast<std::size_t>(axis)];
        if (!m_shift && m_checks[static_cast<std::size_t>(axis)])
            m_checkBits = static_cast<std::uint8_t>(m_checkBits | (1u << axis));
    }
    EndDialog(IDOK);
}

void CObjectSizeDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CObjectSizeDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    m_label.UpdateUnit();
    (void)UpdateData(FALSE);
}
