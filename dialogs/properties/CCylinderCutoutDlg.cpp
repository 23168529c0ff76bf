// The cylinder cutout constructor dialog.
#include "dialogs/properties/CCylinderCutoutDlg.h"

#include "dialogs/properties/ShapeConstructors.h"

#include "ui/NumericExchange.h"

#include "model/tree/CGroupObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Runs the dialog on a private copy of the cutout's values. The copy starts from the last values
// built, the data exchange fills it and validation checks it, and a build stores it for the next
// dialog opened in the same run of the program.
IMPLEMENT_DYNAMIC(CCylinderCutoutDlg, CConstructorDlgBase)

BEGIN_MESSAGE_MAP(CCylinderCutoutDlg, CConstructorDlgBase)
    ON_EN_CHANGE(CCylinderCutoutDlg::IDC_Y, OnChanged)
    ON_EN_CHANGE(CCylinderCutoutDlg::IDC_HEIGHT, OnChanged)
    ON_CBN_SELCHANGE(CCylinderCutoutDlg::IDC_SEGMENTS, OnChanged)
END_MESSAGE_MAP()

CCylinderCutoutDlg::TValues& CCylinderCutoutDlg::Remembered()
{
    static TValues values;
    return values;
}

CCylinderCutoutDlg::CCylinderCutoutDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent)
    : CConstructorDlgBase(kTemplate, group, document, parent, 0), m_values(Remembered())
{
}

void CCylinderCutoutDlg::BindUnitLabels()
{
    BindLabel(IDC_SIZE_LABEL, kQuantityLength);
}

void CCylinderCutoutDlg::DoDataExchange(CDataExchange* pDX)
{
    ExchangeRoundFields(pDX, m_values.shape, m_values.segmentIndex, m_values.x, m_values.y,
                        m_values.height);
}

void CCylinderCutoutDlg::ApplyEnableRules()
{
    ApplyCircularRule();
}

BOOL CCylinderCutoutDlg::ValidateData()
{
    return ValidateRoundFields(m_values.x, m_values.y, m_values.height);
}

void CCylinderCutoutDlg::Build(CGroupObj& group)
{
    // The builder gets half of x and y but the full height, so the default x of 0.1 goes in as
    // 0.05.
    BuildCylinderCutout(group, m_values.x / 2.0, m_values.y / 2.0, m_values.height,
                        SegmentCountOfIndex(m_values.segmentIndex, true));
    // Stored only by a build, so values typed into a dialog that never built are not offered
    // again.
    Remembered() = m_values;
}
