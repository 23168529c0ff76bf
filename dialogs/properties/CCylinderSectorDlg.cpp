// The cylinder sector constructor dialog.
#include "dialogs/properties/CCylinderSectorDlg.h"


#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/tree/CGroupObj.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
constexpr unsigned int kGreaterThanZeroId = 476;
constexpr unsigned int kInteriorTooLargeId = 967;
constexpr const char* kInteriorTooLarge = "Interior diameter cannot exceed %7.3f %s.";
} // namespace

// Collects the sector's size, quadrants and optional hole, and keeps a running limit for the
// interior diameter. Each dimension change recomputes the limit from the controls, validation
// compares the saved diameter with it, and a build turns the check states into flags before it
// rebuilds the group.
IMPLEMENT_DYNAMIC(CCylinderSectorDlg, CConstructorDlgBase)

BEGIN_MESSAGE_MAP(CCylinderSectorDlg, CConstructorDlgBase)
    ON_EN_CHANGE(CCylinderSectorDlg::IDC_Y, OnDimensionChanged)
    ON_EN_CHANGE(CCylinderSectorDlg::IDC_HEIGHT, OnDimensionChanged)
    ON_EN_CHANGE(CCylinderSectorDlg::IDC_INTERIOR, OnDimensionChanged)
    ON_CBN_SELCHANGE(CCylinderSectorDlg::IDC_SEGMENTS, OnDimensionChanged)
    ON_BN_CLICKED(CCylinderSectorDlg::IDC_HOLLOW, OnHollow)
END_MESSAGE_MAP()

CCylinderSectorDlg::TValues& CCylinderSectorDlg::Remembered()
{
    static TValues values;
    return values;
}

CCylinderSectorDlg::CCylinderSectorDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent)
    : CConstructorDlgBase(kTemplate, group, document, parent, 0), m_values(Remembered())
{
    // The check box exchange works on ints while the remembered values are bools, so both forms
    // are kept; only a build carries the ints back.
    for (int i = 0; i < 4; ++i)
        m_quadrants[i] = m_values.quadrants[i] ? 1 : 0;
    m_bHollow = m_values.hollow ? 1 : 0;
}

void CCylinderSectorDlg::BindUnitLabels()
{
    BindLabel(IDC_SIZE_LABEL, kQuantityLength);
    BindLabel(IDC_INTERIOR_LABEL, kQuantityLength);
}

void CCylinderSectorDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    ExchangeRoundFields(pDX, m_values.shape, m_values.segmentIndex, m_values.x, m_values.y,
                        m_values.height);
    ExchangeQuadrants(pDX, m_quadrants);
    DDX_Check(pDX, IDC_HOLLOW, m_bHollow);
    DDX_UnitDouble(pDX, IDC_INTERIOR, m_values.interiorDiameter, units, kQuantityLength, false);
}

void CCylinderSectorDlg::ApplyEnableRules()
{
    ApplyCircularRule();
    // Besides enabling the interior controls, this computes the first limit from the loaded x, y
    // and segments.
    OnHollow();
}

void CCylinderSectorDlg::UpdateInteriorLimit()
{
    const CUnitsTable* units = GetUnitsTable();
    double x = 0.0;
    double y = 0.0;
    // The controls are read directly because a change notification arrives before the fields are
    // saved. While x or y is unreadable or not positive, the previous limit stays in force.
    if (!GetDlgItemUnitDouble(this, IDC_X, x, units, kQuantityLength, false) ||
        !GetDlgItemUnitDouble(this, IDC_Y, y, units, kQuantityLength, false) || !(x > 0.0) ||
        !(y > 0.0))
        return;
    const int index = static_cast<int>(SendDlgItemMessage(IDC_SEGMENTS, CB_GETCURSEL));
    m_interiorLimit = ComputeInteriorDiameterLimit(x, y, SegmentCountOfIndex(index, false));
}

void CCylinderSectorDlg::OnDimensionChanged()
{
    UpdateInteriorLimit();
    OnChanged();
}

void CCylinderSectorDlg::OnHollow()
{
    const bool hollow = IsDlgButtonChecked(IDC_HOLLOW) == BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_INTERIOR_LABEL, hollow);
    EnableDlgItem(GetSafeHwnd(), IDC_INTERIOR, hollow);
    // Ticking the box counts as a dimension change, so the limit is refreshed and the dialog is
    // marked as changed.
    OnDimensionChanged();
}

BOOL CCylinderSectorDlg::ValidateData()
{
    if (!ValidateRoundFields(m_values.x, m_values.y, m_values.height))
        return FALSE;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(m_values.interiorDiameter > 0.0))
        return Refuse(IDC_INTERIOR, kGreaterThanZeroId);
    // Refreshed so that the check below uses the x, y and segments now shown. With a limit of 0.08
    // the tolerance lets a diameter through up to about 0.08000000008.
    UpdateInteriorLimit();
    // The limit typed back from its display form may differ from it in the last digits.
    if (m_bHollow && m_values.interiorDiameter > m_interiorLimit * (1.0 + 1e-9))
    {
        const CUnitsTable* units = GetUnitsTable();
        // The message shows the limit in the selected display unit; without a units table it shows
        // the internal value, labelled "m".
        const double shown = units ? units->ToDisplay(kQuantityLength, m_interiorLimit, true)
                                   : m_interiorLimit;
        const TQuantityDef* quantity = units ? units->GetQuantity(kQuantityLength) : nullptr;
        const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
        CString message;
        message.Format(LoadResStringOr(kInteriorTooLargeId, kInteriorTooLarge).GetString(), shown,
                       unit ? unit->GetName().GetString() : "m");
        (void)AfxMessageBox(message, MB_OK | MB_ICONERROR);
        if (CWnd* item = GetDlgItem(IDC_INTERIOR))
            GotoDlgCtrl(item);
        return FALSE;
    }
    return TRUE;
}

void CCylinderSectorDlg::Build(CGroupObj& group)
{
    // Until this point the flags in m_values are still those of the last build, which is why
    // validation tests m_bHollow instead.
    for (int i = 0; i < 4; ++i)
        m_values.quadrants[i] = m_quadrants[i] != 0;
    m_values.hollow = m_bHollow != 0;
    BuildCylinderSector(group, m_values.x, m_values.y, m_values.height, EnsurePartProps(),
                        SegmentCountOfIndex(m_values.segmentIndex, false), m_values.quadrants,
                        m_values.hollow, m_values.interiorDiameter);
    // Has to follow the rebuild, since the power is shared out by the volumes of the new parts.
    group.DistributePowerByVolume();
    Remembered() = m_values;
}
