// The block-with-hole constructor dialog.
#include "dialogs/properties/CBlockWithHoleDlg.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/tree/CGroupObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Collects the size, shape, segments and quadrants of a block with a hole and builds it into the
// group. The dialog works on its own copy of the remembered values, and only Build writes that
// copy back, so entries that were never built do not reach the next dialog.
IMPLEMENT_DYNAMIC(CBlockWithHoleDlg, CConstructorDlgBase)

BEGIN_MESSAGE_MAP(CBlockWithHoleDlg, CConstructorDlgBase)
    ON_EN_CHANGE(CBlockWithHoleDlg::IDC_Y, OnChanged)
    ON_EN_CHANGE(CBlockWithHoleDlg::IDC_Z, OnChanged)
    ON_CBN_SELCHANGE(CBlockWithHoleDlg::IDC_SEGMENTS, OnChanged)
END_MESSAGE_MAP()

CBlockWithHoleDlg::TValues& CBlockWithHoleDlg::Remembered()
{
    static TValues values;
    return values;
}

CBlockWithHoleDlg::CBlockWithHoleDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent)
    : CConstructorDlgBase(kTemplate, group, document, parent, 0), m_values(Remembered())
{
    // The check boxes exchange ints while the builder takes TQuadrants, so the quadrants are kept
    // twice; Build converts them back.
    for (int i = 0; i < 4; ++i)
        m_quadrants[i] = m_values.quadrants[i] ? 1 : 0;
}

void CBlockWithHoleDlg::BindUnitLabels()
{
    BindLabel(IDC_SIZE_LABEL, kQuantityLength);
}

void CBlockWithHoleDlg::DoDataExchange(CDataExchange* pDX)
{
    ExchangeRoundFields(pDX, m_values.shape, m_values.segmentIndex, m_values.x, m_values.y,
                        m_values.z);
    ExchangeQuadrants(pDX, m_quadrants);
}

void CBlockWithHoleDlg::ApplyEnableRules()
{
    ApplyCircularRule();
}

BOOL CBlockWithHoleDlg::ValidateData()
{
    return ValidateRoundFields(m_values.x, m_values.y, m_values.z);
}

void CBlockWithHoleDlg::Build(CGroupObj& group)
{
    // Has to precede the build call, which reads m_values.quadrants and not the check box values.
    for (int i = 0; i < 4; ++i)
        m_values.quadrants[i] = m_quadrants[i] != 0;
    BuildBlockWithHole(group, m_values.x, m_values.y, m_values.z, EnsurePartProps(),
                       SegmentCountOfIndex(m_values.segmentIndex, false), m_values.quadrants);
    group.DistributePowerByVolume();
    // Stored last, so a build that throws leaves the earlier remembered values in place.
    Remembered() = m_values;
}
