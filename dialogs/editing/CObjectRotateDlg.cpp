// The object rotate dialog.
#include "dialogs/editing/CObjectRotateDlg.h"

#include "dialogs/editing/ObjectRotation.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>

// Takes an axis and an angle from the user and has RotateObject turn the node on OK. A radio click
// updates m_axis at once and leaves only that axis's edit enabled. Around a unit change the edits
// are first read in the old unit, then rewritten in the new one from the same m_angles.
BEGIN_MESSAGE_MAP(CObjectRotateDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 11541, 11545, OnAxis)
END_MESSAGE_MAP()

CObjectRotateDlg::CObjectRotateDlg(CWnd* parent, CNodeObj* node, CSorvikDoc& document)
    : CDialog(kTemplate, parent), m_pNode(node), m_document(document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CObjectRotateDlg::~CObjectRotateDlg() = default;

BOOL CObjectRotateDlg::OnInitDialog()
{
    (void)m_label.Bind(this, IDC_UNIT_LABEL, kQuantityAngle, m_pUnits, this);
    m_label.UpdateUnit();
    // Every opening starts over: about x, no angle.
    m_axis = 0;
    m_angles = {};
    // The base call writes the members to the controls, so the resets must come before it.
    CDialog::OnInitDialog();
    EnableAngles();
    return TRUE;
}

void CObjectRotateDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kRadios[0], m_axis);
    for (std::size_t i = 0; i < kEdits.size(); ++i)
        DDX_UnitDouble(pDX, kEdits[i], m_angles[i], m_pUnits, kQuantityAngle, false);
}

void CObjectRotateDlg::EnableAngles()
{
    for (int axis = 0; axis < 3; ++axis)
        EnableDlgItem(GetSafeHwnd(), kEdits[static_cast<std::size_t>(axis)], axis == m_axis);
}

void CObjectRotateDlg::OnAxis(UINT id)
{
    // The message range also spans the edit ids 11542 and 11544; an id that is no radio leaves
    // m_axis alone.
    for (int axis = 0; axis < 3; ++axis)
        if (kRadios[static_cast<std::size_t>(axis)] == static_cast<int>(id))
            m_axis = axis;
    EnableAngles();
}

void CObjectRotateDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // DDX_Radio yields -1 when no button is selected. The dialog then closes with OK and a null
    // result.
    if (m_axis >= 0 && m_axis < 3)
        m_pResult =
            RotateObject(m_document, m_pNode, m_axis, m_angles[static_cast<std::size_t>(m_axis)]);
    EndDialog(IDOK);
}

void CObjectRotateDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CObjectRotateDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    m_label.UpdateUnit();
    (void)UpdateData(FALSE);
}
