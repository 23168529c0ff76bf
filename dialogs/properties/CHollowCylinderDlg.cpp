// The hollow cylinder constructor dialog.
#include "dialogs/properties/CHollowCylinderDlg.h"

#include "dialogs/properties/RangeValidation.h"
#include "dialogs/properties/ShapeConstructors.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CGroupObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <numbers>

namespace
{
constexpr unsigned int kAnglesEqualId = 450;
// Serves both as the upper limit for the two angles and as the end angle of a ring built without
// the arc option, so the stored angles are in radians.
constexpr double kFullTurn = 2.0 * std::numbers::pi;
} // namespace

IMPLEMENT_DYNAMIC(CHollowCylinderDlg, CConstructorDlgBase)

BEGIN_MESSAGE_MAP(CHollowCylinderDlg, CConstructorDlgBase)
    ON_EN_CHANGE(CHollowCylinderDlg::IDC_Y, OnChanged)
    ON_EN_CHANGE(CHollowCylinderDlg::IDC_HEIGHT, OnChanged)
    ON_EN_CHANGE(CHollowCylinderDlg::IDC_START, OnChanged)
    ON_EN_CHANGE(CHollowCylinderDlg::IDC_END, OnChanged)
    ON_EN_CHANGE(CHollowCylinderDlg::IDC_WALL, OnChanged)
    ON_CBN_SELCHANGE(CHollowCylinderDlg::IDC_SEGMENTS, OnChanged)
    ON_BN_CLICKED(CHollowCylinderDlg::IDC_ARC, OnArc)
END_MESSAGE_MAP()

CHollowCylinderDlg::TValues& CHollowCylinderDlg::Remembered()
{
    // One set of values for the whole run of the program, shared by each new dialog. It starts
    // from the defaults in TValues.
    static TValues values;
    return values;
}

// The remembered values are copied into m_values, so edits made here do not reach the shared set
// until Build writes them back.
CHollowCylinderDlg::CHollowCylinderDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent)
    : CConstructorDlgBase(kTemplate, group, document, parent, PROPS_PLT), m_values(Remembered())
{
}

void CHollowCylinderDlg::BindUnitLabels()
{
    BindLabel(IDC_SIZE_LABEL, kQuantityLength);
    BindLabel(IDC_WALL_LABEL, kQuantityLength);
    BindLabel(IDC_START_LABEL, kQuantityAngle);
    BindLabel(IDC_END_LABEL, kQuantityAngle);
}

void CHollowCylinderDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    ExchangeRoundFields(pDX, m_values.shape, m_values.segmentIndex, m_values.x, m_values.y,
                        m_values.height);
    DDX_Check(pDX, IDC_ARC, m_bArc);
    DDX_UnitDouble(pDX, IDC_START, m_values.startAngle, units, kQuantityAngle, false);
    DDX_UnitDouble(pDX, IDC_END, m_values.endAngle, units, kQuantityAngle, false);
    DDX_UnitDouble(pDX, IDC_WALL, m_values.wallThickness, units, kQuantityLength, false);
}

// The arc state is taken from the button rather than from m_bArc, because OnArc gets here on a
// click without a data exchange, when the member still holds the earlier state.
void CHollowCylinderDlg::ApplyEnableRules()
{
    ApplyCircularRule();
    const bool arc = IsDlgButtonChecked(IDC_ARC) == BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_START, arc);
    EnableDlgItem(GetSafeHwnd(), IDC_END, arc);
}

void CHollowCylinderDlg::OnArc()
{
    ApplyEnableRules();
    OnChanged();
}

// Works on the members rather than on the edits, so the fields must have been saved by a data
// exchange first.
BOOL CHollowCylinderDlg::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (!ValidateRoundFields(m_values.x, m_values.y, m_values.height) ||
        !RequirePositive(m_values.wallThickness, IDC_WALL))
        return FALSE;
    if (!ValidateRangeWithUnits(m_values.startAngle, 0.0, kFullTurn, units, kQuantityAngle, this,
                                IDC_START, false) ||
        !ValidateRangeWithUnits(m_values.endAngle, 0.0, kFullTurn, units, kQuantityAngle, this,
                                IDC_END, false))
        return FALSE;
    // Equal angles would leave an arc of no extent. The pair 0 and a full turn passes, since the
    // two numbers differ, and so does a start greater than the end.
    if (m_values.startAngle == m_values.endAngle)
        return Refuse(IDC_END, kAnglesEqualId);
    return TRUE;
}

void CHollowCylinderDlg::Build(CGroupObj& group)
{
    const bool arc = m_bArc != 0;
    // The fields hold full sizes while the builder is handed halves: a width x of 0.1 goes in as
    // 0.05. Without the arc option the typed angles are ignored and 0 to a full turn is passed.
    BuildHollowCylinder(group, m_values.x / 2.0, m_values.y / 2.0, m_values.height,
                        arc ? m_values.startAngle : 0.0, arc ? m_values.endAngle : kFullTurn,
                        EnsurePartProps(), m_values.wallThickness,
                        SegmentCountOfIndex(m_values.segmentIndex, false));
    // Has to follow the build, as the power is shared out over what the group then holds.
    group.DistributePowerByArea();
    Remembered() = m_values;
}
