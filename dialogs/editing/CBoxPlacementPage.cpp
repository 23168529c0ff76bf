// The Distance Toolkit's page: the current object's box and origin from the reference point, a
// preview that follows the typed values, and Apply through the document.
#include "dialogs/editing/CBoxPlacementPage.h"

#include "dialogs/editing/EditToolIds.h"
#include "dialogs/editing/CEditToolDlgBase.h"
#include "dialogs/editing/CObjPlacementDlg.h"

#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/dialogs/DialogUtils.h"

namespace
{
/// Every part of the page: units, reference point, the object, its name, its geometry.
constexpr std::uint64_t kPageRefreshAll = 0xEE02;
// These hints make OnUpdate rewrite the object's name without touching its numbers.
constexpr std::uint64_t kNameHints = kHintCurrentObject | kHintCurrentData;
// Any of these makes OnUpdate read the object again, which discards values typed but not yet
// applied.
constexpr std::uint64_t kGeometryHints =
    kHintCurrentObject | kHintMoving | kHintGeometryChanged | kHintTreeChanged;
} // namespace

// The range 10033 to 10044 covers exactly the twelve ids in kEdits, so one handler serves the
// whole grid.
BEGIN_MESSAGE_MAP(CBoxPlacementPage, CDialog)
    ON_BN_CLICKED(CBoxPlacementPage::IDC_MOVE, OnModeChanged)
    ON_BN_CLICKED(CBoxPlacementPage::IDC_RESIZE, OnModeChanged)
    ON_COMMAND(CBoxPlacementPage::kApplyCommand, OnApply)
    ON_CONTROL_RANGE(EN_CHANGE, 10033, 10044, OnCoordinateChanged)
END_MESSAGE_MAP()

CBoxPlacementPage::CBoxPlacementPage(CSorvikDoc& document, CObjPlacementDlg& owner)
    : CDialog(kTemplate, &owner), m_document(document), m_owner(owner),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CBoxPlacementPage::~CBoxPlacementPage() = default;

BOOL CBoxPlacementPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The name control's initial text is the format for the name. It must be read before the first
    // OnUpdate writes over it.
    m_nameFormat = GetDlgItemText(IDC_OBJECT_NAME);
    (void)m_label.Bind(this, IDC_UNIT_LABEL, edit_tools::kQuantityLength, m_pUnits, this);
    m_label.UpdateUnit();
    m_nMode = 0;
    SetRadioIndex(GetSafeHwnd(), IDC_MOVE, 0);
    // Permissions start out false, so this disables the coordinate edits. They stay that way if
    // the OnUpdate below finds no current object.
    ApplyEnablingRules();
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    return TRUE;
}

void CBoxPlacementPage::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    hints = (hints & kHintProjectLoaded) ? kPageRefreshAll : (hints & 0xFFFF);
    // Writing to an edit raises EN_CHANGE at once. The guard keeps OnCoordinateChanged from taking
    // the page's own output for typing.
    m_bGuard = true;
    bool redraw = false;
    // A change of units or reference point redraws the preview without re-reading the object, so
    // typed values survive and are merely expressed anew.
    if (hints & kHintUnits)
    {
        m_label.UpdateUnit();
        redraw = true;
    }
    if (hints & kHintRefPoints)
    {
        if (const CRefPoints* points = m_document.GetRefPoints())
            m_refPoint = points->m_refPoint;
        redraw = true;
    }
    if (CNodeObj* current = m_document.GetCurrentObject())
    {
        if (hints & kNameHints)
            SetDlgItemText(IDC_OBJECT_NAME,
                           CEditToolDlgBase::FillFormat(m_nameFormat, current->GetName()));
        if (hints & kGeometryHints)
        {
            if (!m_document.GetNodeWorldTransform(current, m_transform))
                m_transform.SetIdentity();
            current->GetBoundingBox(m_base, m_transform);
            // The preview starts equal to the object. The base pair stays fixed while typing, and
            // the working pair is what Apply sends.
            m_work = m_base;
            m_baseOrigin = m_transform.GetTranslation();
            m_workOrigin = m_baseOrigin;
            // Asked at the world axes: a turned object's permissions stay with the axes they
            // belong to.
            int flags[12] = {};
            TBox3D box;
            (void)m_document.GetCurrentObjectEditFlags(flags, box, true);
            // The first three flags permit moving along x, y and z, the next three resizing. The
            // box returned by the same call is not used.
            for (int k = 0; k < 6; ++k)
                m_allowed[static_cast<std::size_t>(k)] = flags[k] != 0;
            // The rules read both the transform and the permissions, so they run after both have
            // been refreshed.
            ApplyEnablingRules();
            redraw = true;
        }
        if (redraw)
            for (int axis = 0; axis < 3; ++axis)
                RedrawAxis(axis, -1);
    }
    m_bGuard = false;
}

void CBoxPlacementPage::OnUnitsChanged()
{
    OnUpdate(nullptr, kHintUnits, nullptr);
}

void CBoxPlacementPage::RedrawAxis(int axis, int skippedColumn)
{
    // OnUpdate calls this with the guard already set. Restoring the earlier value, not false,
    // keeps the guard up for its remaining axes.
    const bool guard = m_bGuard;
    m_bGuard = true;
    const double ref = m_refPoint[axis];
    // The preview is absolute and the reference is subtracted on display: min 100, max 300, origin
    // 100 and reference 50 show as 50, 150, 250 and 50.
    const double values[4] = {m_work.min[axis], (m_work.min[axis] + m_work.max[axis]) / 2,
                              m_work.max[axis], m_workOrigin[axis]};
    // The precision is a shared setting, so the previous value is put back after the loop.
    const int previous = SetNumberPrecision(edit_tools::kToolkitDigits);
    for (int column = 0; column < 4; ++column)
        if (column != skippedColumn)
            SetDlgItemUnitDouble(this, kEdits[axis][column],
                                 CEditToolDlgBase::Shown(values[column] - ref), m_pUnits,
                                 edit_tools::kQuantityLength);
    (void)SetNumberPrecision(previous);
    m_bGuard = guard;
}

void CBoxPlacementPage::ApplyEnablingRules()
{
    const HWND page = GetSafeHwnd();
    // The signs of the turned diagonal tell which way the object extends from its origin. A
    // quarter turn taking (1, 1, 1) to (-1, 1, 1) puts the origin at the Max face in X and at the
    // Min face in Y.
    TPoint3D sign;
    m_transform.GetOrientation().Apply(TPoint3D(1.0, 1.0, 1.0), sign);
    for (int axis = 0; axis < 3; ++axis)
    {
        const bool move = m_allowed[static_cast<std::size_t>(axis)];
        const bool resize = m_allowed[static_cast<std::size_t>(3 + axis)];
        // In Move mode any of the four values shifts the whole box, so one permission governs the
        // row.
        if (m_nMode == 0)
        {
            for (int column = 0; column < 4; ++column)
                EnableDlgItem(page, kEdits[axis][column], move);
            continue;
        }
        // When resizing, the center and origin are results. OnCoordinateChanged ignores them in
        // this mode too.
        EnableDlgItem(page, kEdits[axis][kCenter], false);
        EnableDlgItem(page, kEdits[axis][kOrigin], false);
        // The face at the origin moves the origin with it: it needs both permissions.
        const bool flipped = sign[axis] < 0;
        EnableDlgItem(page, kEdits[axis][kMax], flipped ? move && resize : resize);
        EnableDlgItem(page, kEdits[axis][kMin], flipped ? resize : move && resize);
    }
}

void CBoxPlacementPage::OnModeChanged()
{
    // Any index other than 1, including no button chosen, counts as Move.
    const int mode = GetRadioIndex(GetSafeHwnd(), IDC_MOVE);
    m_nMode = mode == 1 ? 1 : 0;
    ApplyEnablingRules();
}

void CBoxPlacementPage::OnCoordinateChanged(UINT id)
{
    if (m_bGuard)
        return;
    // The ids do not follow the column order (Min of X is 10035, Center 10033), so the position is
    // looked up, not computed.
    int axis = -1;
    int column = -1;
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 4; ++c)
            if (kEdits[a][c] == static_cast<int>(id))
            {
                axis = a;
                column = c;
            }
    // If the text cannot be read as a number, the preview keeps its last values.
    double value = 0.0;
    if (axis < 0 ||
        !GetDlgItemUnitDouble(this, static_cast<int>(id), value, m_pUnits, edit_tools::kQuantityLength, true))
        return;
    value += m_refPoint[axis];
    if (m_nMode == 0)
    {
        // The shift is measured from the base, not from the preview, so keystrokes do not add up.
        // With base 100 to 300 and reference 0, typing 120 into Min passes through 1 and 12 and
        // still ends at 120 to 320.
        const double from[4] = {m_base.min[axis], (m_base.min[axis] + m_base.max[axis]) / 2,
                                m_base.max[axis], m_baseOrigin[axis]};
        const double delta = value - from[column];
        m_work.min[axis] = m_base.min[axis] + delta;
        m_work.max[axis] = m_base.max[axis] + delta;
        m_workOrigin[axis] = m_baseOrigin[axis] + delta;
    }
    else
    {
        if (column == kMin)
            m_work.min[axis] = value;
        else if (column == kMax)
            m_work.max[axis] = value;
        else
            return;
        // The origin's shift follows from the change between base and working box, taken in the
        // object's frame. Only the edited axis is updated.
        TPoint3D offset;
        GetBoxOffsetInFrame(m_transform, m_base, m_work, offset);
        m_workOrigin[axis] = m_baseOrigin[axis] + offset[axis];
    }
    // The edit being typed in is left out, since rewriting it would reformat the text under the
    // caret.
    RedrawAxis(axis, column);
}

void CBoxPlacementPage::OnApply()
{
    if (!m_document.GetCurrentObject())
        return;
    // The mode decides what is sent: the origin alone for a move, the whole box for a resize.
    if (m_nMode == 0)
        (void)m_document.SetCurrentObjectOrigin(m_workOrigin);
    else
        (void)m_document.SetCurrentObjectBox(m_work);
}

void CBoxPlacementPage::OnOK()
{
    OnApply();
    // Posted: closing the toolkit destroys this page, which is still answering its button.
    (void)m_owner.PostMessage(WM_CLOSE);
}
