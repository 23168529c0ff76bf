// The inclined block constructor dialog.
#include "dialogs/properties/CInclinedBlockDlg.h"

#include "dialogs/properties/ShapeConstructors.h"

#include "ui/NumericExchange.h"

#include "model/tree/CGroupObj.h"

#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr unsigned int kNotNegativeId = 478;
constexpr unsigned int kAngleRangeId = 449;
constexpr unsigned int kRatioTooLargeId = 540;
constexpr double kRightAngle = std::numbers::pi / 2.0;

// The range is half open: an upright slab (0) is allowed, a right angle is not, because the
// overhang is height * tan(alpha) and the tangent has no finite value there. A NaN fails both
// comparisons and is refused too.
bool IsLean(double alpha)
{
    return alpha >= 0.0 && alpha < kRightAngle;
}
} // namespace

IMPLEMENT_DYNAMIC(CInclinedBlockDlg, CConstructorDlgBase)

BEGIN_MESSAGE_MAP(CInclinedBlockDlg, CConstructorDlgBase)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_WIDTH, OnChanged)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_DEPTH, OnChanged)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_HEIGHT, OnHeightOrAlphaChanged)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_ALPHA, OnHeightOrAlphaChanged)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_LENGTH, OnLengthChanged)
    ON_EN_CHANGE(CInclinedBlockDlg::IDC_OVERHANG, OnOverhangChanged)
    ON_CONTROL_RANGE(BN_CLICKED, CInclinedBlockDlg::IDC_VARIANT0,
                     CInclinedBlockDlg::IDC_VARIANT0 + 3, OnChangedId)
END_MESSAGE_MAP()

CInclinedBlockDlg::TValues& CInclinedBlockDlg::Remembered()
{
    // Shared by each new dialog and changed by Build, so the next block starts from the sizes of
    // the last one built.
    static TValues values;
    return values;
}

CInclinedBlockDlg::CInclinedBlockDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent)
    : CConstructorDlgBase(kTemplate, group, document, parent, 0), m_values(Remembered())
{
    // Overhang and slant length are not part of the remembered values but follow from them. With
    // the defaults, height 0.1 and alpha 0, the overhang is 0 and the length 0.1.
    m_overhang = m_values.height * std::tan(m_values.alpha);
    m_length = std::hypot(m_overhang, m_values.height);
}

void CInclinedBlockDlg::BindUnitLabels()
{
    for (const int id : {10242, 10228, 10230, 10235, 10232})
        BindLabel(id, kQuantityLength);
    BindLabel(10226, kQuantityAngle);
}

void CInclinedBlockDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // The links would rewrite the fields while they are being loaded.
    m_bLinking = true;
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_UnitDouble(pDX, IDC_WIDTH, m_values.width, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_DEPTH, m_values.depth, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_HEIGHT, m_values.height, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_OVERHANG, m_overhang, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_LENGTH, m_length, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_ALPHA, m_values.alpha, units, kQuantityAngle, false);
    DDX_Radio(pDX, IDC_VARIANT0, m_values.variant);
    m_bLinking = false;
}

bool CInclinedBlockDlg::Read(int id, double& value) const
{
    // The lean is the one angle among the linked fields; the others convert as lengths. Write
    // makes the same choice, so a value read and written back keeps its meaning.
    const int quantity = id == IDC_ALPHA ? kQuantityAngle : kQuantityLength;
    return GetDlgItemUnitDouble(this, id, value, GetUnitsTable(), quantity, false) != FALSE;
}

void CInclinedBlockDlg::Write(int id, double value)
{
    const int quantity = id == IDC_ALPHA ? kQuantityAngle : kQuantityLength;
    SetDlgItemUnitDouble(this, id, value, GetUnitsTable(), quantity);
}

// Height and lean lead here, overhang and length follow. Height 0.1 with a lean of pi/4 gives an
// overhang of 0.1 and a length of about 0.141. While either field is unreadable or out of range
// the other two keep their text.
void CInclinedBlockDlg::OnHeightOrAlphaChanged()
{
    if (m_bLinking)
        return;
    double height = 0.0;
    double alpha = 0.0;
    if (Read(IDC_HEIGHT, height) && height > 0.0 && Read(IDC_ALPHA, alpha) && IsLean(alpha))
    {
        const double overhang = height * std::tan(alpha);
        m_bLinking = true;
        Write(IDC_OVERHANG, overhang);
        Write(IDC_LENGTH, std::hypot(overhang, height));
        m_bLinking = false;
    }
    // Reached even when the links were not updated, so a half-typed number still counts as a
    // change.
    OnChanged();
}

// A new length keeps the lean and recomputes height and overhang. Length 0.2 at pi/6 gives an
// overhang of 0.1 and a height of sqrt(0.04 - 0.01), about 0.173.
void CInclinedBlockDlg::OnLengthChanged()
{
    if (m_bLinking)
        return;
    double length = 0.0;
    double alpha = 0.0;
    if (Read(IDC_LENGTH, length) && length >= 0.0 && Read(IDC_ALPHA, alpha) && IsLean(alpha))
    {
        const double overhang = length * std::sin(alpha);
        m_bLinking = true;
        // Near a right angle the two squares are almost equal and rounding could make their
        // difference slightly negative; the clamp keeps the square root from returning NaN.
        Write(IDC_HEIGHT, std::sqrt(std::max(0.0, length * length - overhang * overhang)));
        Write(IDC_OVERHANG, overhang);
        m_bLinking = false;
    }
    OnChanged();
}

// A new overhang keeps the height and changes the lean: 0.1 over a height of 0.1 gives pi/4. The
// height must be above zero because it is the divisor.
void CInclinedBlockDlg::OnOverhangChanged()
{
    if (m_bLinking)
        return;
    double overhang = 0.0;
    double height = 0.0;
    if (Read(IDC_OVERHANG, overhang) && overhang >= 0.0 && Read(IDC_HEIGHT, height) &&
        height > 0.0)
    {
        const double alpha = std::atan(overhang / height);
        m_bLinking = true;
        Write(IDC_ALPHA, alpha);
        Write(IDC_LENGTH, std::hypot(overhang, height));
        m_bLinking = false;
    }
    OnChanged();
}

BOOL CInclinedBlockDlg::ValidateData()
{
    if (!RequirePositive(m_values.width, IDC_WIDTH) ||
        !RequirePositive(m_values.height, IDC_HEIGHT) ||
        !RequirePositive(m_values.depth, IDC_DEPTH))
        return FALSE;
    // Written as a negated comparison so that a NaN is refused along with negative values; a plain
    // "less than zero" test would let it through.
    if (!(m_overhang >= 0.0))
        return Refuse(IDC_OVERHANG, kNotNegativeId);
    if (!(m_length >= 0.0))
        return Refuse(IDC_LENGTH, kNotNegativeId);
    if (!IsLean(m_values.alpha))
        return Refuse(IDC_ALPHA, kAngleRangeId);
    // Checked here rather than only by the builder, which would leave an empty group behind
    // an OK that then commits it.
    if (m_values.alpha != 0.0 &&
        !IsInclinedRatioAllowed(m_values.depth, m_values.height, m_values.alpha))
        return Refuse(IDC_DEPTH, kRatioTooLargeId);
    return TRUE;
}

void CInclinedBlockDlg::Build(CGroupObj& group)
{
    // The overhang is passed next to the angle it belongs to, so both must describe the same slab.
    // The links keep them in step while the user types.
    if (!BuildInclinedBlock(group, m_values.depth, m_values.height, m_values.width, m_overhang,
                            m_values.alpha, EnsurePartProps(), m_values.variant))
        (void)AfxMessageBox(kRatioTooLargeId, MB_OK | MB_ICONERROR);
    group.DistributePowerByVolume();
    // Stores the three sizes, the lean and the variant; the constructor of the next dialog derives
    // the overhang and length from them again.
    Remembered() = m_values;
}
