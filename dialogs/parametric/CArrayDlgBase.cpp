// The array dialogs' shared part: counts, pitches and outer dimensions following each other.
#include "dialogs/parametric/CArrayDlgBase.h"

#include "ui/NumericExchange.h"

#include "model/parametric/CObjLayout.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <cstdio>

namespace
{
// Keeps pitch and outer dimension in step while the user types, and checks the result. Counts and
// pitches live in the working copy, reached through the references of Count and Pitch, while the
// outer dimensions are held only in `m_outer`. A change in an edit passes a plausibility check, is
// read by UpdateData, and the dependent quantity is then recomputed and written to its edits.
// `m_bWriting` stops those writes from starting the opposite conversion, and `m_bReady` holds the
// handlers back until initialisation is done.
constexpr unsigned int kThicknessLabelId = 584;
/// "Absolute value of Outer Dimension, dx, must be greater or equal to %g." and dy, dz.
constexpr unsigned int kOuterTooSmallId[3] = {1314, 1315, 1316};
constexpr int kSpinIds[3] = {10417, 10419, 10421};
constexpr int kOuterIds[3] = {10354, 10355, 10356};
constexpr int kPitchIds[3] = {10434, 10435, 10436};
} // namespace

IMPLEMENT_DYNAMIC(CArrayDlgBase, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CArrayDlgBase, CParametricDlgBase)
    ON_EN_CHANGE(10416, OnSizeOrPitchChange)
    ON_EN_CHANGE(10418, OnSizeOrPitchChange)
    ON_EN_CHANGE(10420, OnSizeOrPitchChange)
    ON_EN_CHANGE(10368, OnSizeOrPitchChange)
    ON_EN_CHANGE(10369, OnSizeOrPitchChange)
    ON_EN_CHANGE(10370, OnSizeOrPitchChange)
    ON_EN_CHANGE(10434, OnSizeOrPitchChange)
    ON_EN_CHANGE(10435, OnSizeOrPitchChange)
    ON_EN_CHANGE(10436, OnSizeOrPitchChange)
    ON_EN_CHANGE(10354, OnOuterChange)
    ON_EN_CHANGE(10355, OnOuterChange)
    ON_EN_CHANGE(10356, OnOuterChange)
END_MESSAGE_MAP()

CArrayDlgBase::CArrayDlgBase(UINT templateId, CParametricObj* object, IModelDocument* document,
                             CWnd* parent)
    : CParametricDlgBase(templateId, object, document, parent)
{
}

CArrayDlgBase::~CArrayDlgBase() = default;

BOOL CArrayDlgBase::OnInitDialog()
{
    for (const int id : {10463, 10437, 10365})
        BindLabel(id, kQuantityLength);
    m_strDzLabel = GetDlgItemText(IDC_SIZE_Z_LABEL);
    m_strThicknessLabel = LoadResStringOr(kThicknessLabelId, "Thickness :");
    const int counts[3] = {IDC_COUNT_X, IDC_COUNT_Y, IDC_COUNT_Z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!m_spins[axis].SubclassDlgItem(kSpinIds[axis], this))
            continue;
        m_spins[axis].SetBuddy(GetDlgItem(counts[axis]));
        m_spins[axis].SetRange32(1, kMaxCount);
    }
    // The working copy has to come first: InitKind builds on it, and the outer dimensions are
    // derived from its counts and pitches before the first exchange shows them.
    TakeWorkingCopy();
    InitKind();
    UpdateOuterFromPitch();
    // The first exchange loads the edits; their change notices must not write back yet.
    m_bWriting = true;
    CParametricDlgBase::OnInitDialog();
    m_bWriting = false;
    m_bReady = true;
    AfterInit();
    return TRUE;
}

void CArrayDlgBase::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    // Count and Pitch hand out references into the working copy, so without one only the name is
    // exchanged.
    if (!GetWorkingLayout())
        return;
    DDX_Text(pDX, IDC_COUNT_X, Count(0));
    DDX_Text(pDX, IDC_COUNT_Y, Count(1));
    DDX_Text(pDX, IDC_COUNT_Z, Count(2));
    ExchangeElementSize(pDX);
    const CUnitsTable* units = GetUnitsTable();
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kPitchIds[axis], Pitch()[axis], units, kQuantityLength, false);
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kOuterIds[axis], m_outer[axis], units, kQuantityLength, false);
}

void CArrayDlgBase::UpdateOuterFromPitch()
{
    if (!GetWorkingLayout())
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double p = Pitch()[axis];
        // Four elements of 0.004 at a pitch of -0.01 give 0.01 * 3 + 0.004 = 0.034, stored as
        // -0.034 to keep the direction.
        const double outer = std::abs(p) * (Count(axis) - 1) + GetElementSize(axis);
        m_outer[axis] = p < 0.0 ? -outer : outer;
    }
}

void CArrayDlgBase::UpdatePitchFromOuter()
{
    if (!GetWorkingLayout())
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = Count(axis);
        // A single element has no gap to derive a pitch from, and n - 1 would divide by zero.
        if (n <= 1)
            continue;
        // The inverse of UpdateOuterFromPitch: -0.034 with four elements of 0.004 gives (0.034 -
        // 0.004) / 3 = 0.01, stored as -0.01. A positive outer dimension smaller than the element
        // gives a negative pitch, which ValidateData refuses.
        const double pitch = (std::abs(m_outer[axis]) - GetElementSize(axis)) / (n - 1);
        Pitch()[axis] = m_outer[axis] < 0.0 ? -pitch : pitch;
    }
}

bool CArrayDlgBase::EditsHoldNumbers(const int* ids, int count) const
{
    for (int i = 0; i < count; ++i)
    {
        double value = 0.0;
        if (!GetDlgItemDouble(this, ids[i], value, false))
            return false;
    }
    return true;
}

void CArrayDlgBase::WriteEdits(int firstId, const TPoint3D& values)
{
    m_bWriting = true;
    for (int axis = 0; axis < 3; ++axis)
        SetDlgItemUnitDouble(this, firstId + axis, values[axis], GetUnitsTable(),
                             kQuantityLength);
    m_bWriting = false;
}

void CArrayDlgBase::OnSizeOrPitchChange()
{
    if (m_bWriting || !m_bReady || !GetWorkingLayout())
        return;
    // Tested before UpdateData because the exchange writes straight into the working copy; a
    // half-typed number such as "-" must not reach it.
    if (!EditsHoldNumbers(kPitchIds, 3) || !AreSizesPlausible())
        return;
    m_bWriting = true;
    const BOOL read = UpdateData(TRUE);
    m_bWriting = false;
    if (!read || !AreSizesPlausible())
        return;
    // The exchange has just read the old outer dimensions as well; they are replaced here from the
    // new pitches, counts and sizes.
    UpdateOuterFromPitch();
    WriteEdits(IDC_OUTER_X, m_outer);
}

void CArrayDlgBase::OnOuterChange()
{
    if (m_bWriting || !m_bReady || !GetWorkingLayout())
        return;
    if (!EditsHoldNumbers(kOuterIds, 3))
        return;
    m_bWriting = true;
    const BOOL read = UpdateData(TRUE);
    m_bWriting = false;
    if (!read)
        return;
    // Replaces the pitches the exchange has just read, except on axes with one element.
    UpdatePitchFromOuter();
    WriteEdits(IDC_PITCH_X, Pitch());
}

BOOL CArrayDlgBase::ValidateData()
{
    if (!GetWorkingLayout() || !ValidateElementSize())
        return FALSE;
    const int counts[3] = {IDC_COUNT_X, IDC_COUNT_Y, IDC_COUNT_Z};
    for (int axis = 0; axis < 3; ++axis)
        if (Count(axis) <= 0)
            return Refuse(counts[axis], kGreaterThanZeroId);
    for (int axis = 0; axis < 3; ++axis)
        if (!RequirePositive(Pitch()[axis], kPitchIds[axis]))
            return FALSE;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = Count(axis);
        if (n <= 1 || !ChecksOuter(axis))
            continue;
        // The length of n elements laid side by side: four of 0.004 need 0.016, which is reached
        // exactly when the pitch equals the element size.
        const double least = n * GetElementSize(axis);
        // Written as a negation so that a NaN outer dimension is refused too.
        if (!(std::abs(m_outer[axis]) >= least))
        {
            ReportLimitViolation(least, GetUnitsTable(), kQuantityLength, this, kOuterIds[axis],
                                 kOuterTooSmallId[axis], false);
            return FALSE;
        }
    }
    return TRUE;
}
