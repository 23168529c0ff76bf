// Direction panel: components and angles kept in step.
#include "dialogs/properties/CDirectionVectorPanel.h"

#include "ui/NumericExchange.h"

#include <cmath>

namespace
{
/// Rounding residue of sin and cos at the axes is shown as the exact 0 the user expects.
double Snap(double value)
{
    // The cosine of 90 degrees comes out near 6e-17 and becomes 0, while a real small component
    // such as 1e-10 is kept.
    return std::abs(value) < 1e-15 ? 0.0 : value;
}

/// Sets a flag for the lifetime of the object.
class CGuard
{
public:
    // Remembers the earlier state, so a guard inside another one does not clear the flag too soon.
    explicit CGuard(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CGuard() { m_flag = m_before; }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    bool& m_flag;
    bool m_before;
};
} // namespace

// Shows one direction both as x, y, z and as polar and azimuth angles. A change on either side
// recomputes the other from the members, writes it to the edits under a guard flag, and then tells
// the host.
IMPLEMENT_DYNAMIC(CDirectionVectorPanel, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CDirectionVectorPanel, CDlgPanelBase)
    ON_CONTROL_RANGE(EN_CHANGE, CDirectionVectorPanel::kXEdit, CDirectionVectorPanel::kXEdit,
                     OnComponentChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CDirectionVectorPanel::kYEdit, CDirectionVectorPanel::kYEdit,
                     OnComponentChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CDirectionVectorPanel::kZEdit, CDirectionVectorPanel::kZEdit,
                     OnComponentChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CDirectionVectorPanel::kPolarEdit,
                     CDirectionVectorPanel::kPolarEdit, OnAngleChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CDirectionVectorPanel::kAzimuthEdit,
                     CDirectionVectorPanel::kAzimuthEdit, OnAngleChanged)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CDirectionVectorPanel::CDirectionVectorPanel() = default;

CDirectionVectorPanel::~CDirectionVectorPanel() = default;

void CDirectionVectorPanel::DoDataExchange(CDataExchange* pDX)
{
    // Only the components take part in the exchange; the angles are derived from them.
    DDX_Double(pDX, kXEdit, m_x, false);
    DDX_Double(pDX, kYEdit, m_y, false);
    DDX_Double(pDX, kZEdit, m_z, false);
}

BOOL CDirectionVectorPanel::OnInitDialog()
{
    (void)m_polarLabel.Bind(this, kPolarLabel, kAngleQuantity, m_pUnitsTable, GetHostListener());
    (void)m_azimuthLabel.Bind(this, kAzimuthLabel, kAngleQuantity, m_pUnitsTable,
                              GetHostListener());
    CDlgPanelBase::OnInitDialog();
    return TRUE;
}

void CDirectionVectorPanel::UpdateUnitLabels()
{
    if (m_polarLabel.GetSafeHwnd())
        m_polarLabel.UpdateUnit();
    if (m_azimuthLabel.GetSafeHwnd())
        m_azimuthLabel.UpdateUnit();
}

void CDirectionVectorPanel::OnEnable(BOOL bEnable)
{
    // Walks the whole id range and skips ids that have no control.
    for (int id = kPolarEdit; id <= kLastControl; ++id)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bEnable);
}

void CDirectionVectorPanel::NotifyHost()
{
    // Sent, not posted, so the host has reacted before the caller's guard is released. The code is
    // 0 and the id is the panel's own.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

void CDirectionVectorPanel::OnComponentChanged(UINT nID)
{
    if (m_bGuard)
        return;
    double& component = nID == kXEdit ? m_x : nID == kYEdit ? m_y : m_z;
    // An unreadable text ends the handler here, leaving the angles alone and the host uninformed.
    if (!GetDlgItemDouble(this, static_cast<int>(nID), component, false))
        return;
    m_azimuth = std::atan2(m_y, m_x);
    // Using atan2 needs no unit length and no division: (0, 0, -2) gives a polar angle of pi, and
    // a zero vector gives 0 for both angles.
    m_polar = std::atan2(std::sqrt(m_x * m_x + m_y * m_y), m_z);
    const CGuard guard(m_bGuard);
    SetDlgItemUnitDouble(this, kPolarEdit, m_polar, m_pUnitsTable, kAngleQuantity);
    SetDlgItemUnitDouble(this, kAzimuthEdit, m_azimuth, m_pUnitsTable, kAngleQuantity);
    NotifyHost();
}

void CDirectionVectorPanel::OnAngleChanged(UINT nID)
{
    if (m_bGuard)
        return;
    double& angle = nID == kPolarEdit ? m_polar : m_azimuth;
    if (!GetDlgItemUnitDouble(this, static_cast<int>(nID), angle, m_pUnitsTable, kAngleQuantity,
                              false))
        return;
    // The result has unit length, so changing an angle discards any other length the typed
    // components had: x = 2 on the x axis becomes 1.
    m_x = Snap(std::sin(m_polar) * std::cos(m_azimuth));
    m_y = Snap(std::sin(m_polar) * std::sin(m_azimuth));
    m_z = Snap(std::cos(m_polar));
    // Without the guard, each edit written below would call OnComponentChanged and overwrite the
    // angle being typed.
    const CGuard guard(m_bGuard);
    SetDlgItemDouble(this, kXEdit, m_x);
    SetDlgItemDouble(this, kYEdit, m_y);
    SetDlgItemDouble(this, kZEdit, m_z);
    NotifyHost();
}
