// Set Reference Point: typed or snapped coordinates, Reset, and OK into the document.
#include "dialogs/editing/CSetRefPointDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"

#include "views/base/IProjViewHost.h"

#include "ui/NumericExchange.h"

#include "model/tree/CNodeObj.h"

#include "foundation/CTransform.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

namespace
{
// Any of these hints makes OnUpdate read the current object's box and origin again and move the
// snapped axes with it.
constexpr std::uint64_t kObjectHints = kHintCurrentObject | kHintMoving | kHintGeometryChanged;
} // namespace

// The two id ranges overlap, because edits and radio buttons are numbered in turn. The handlers
// look the id up in kSnaps or kEdits and ignore one that is not there.
BEGIN_MESSAGE_MAP(CSetRefPointDlg, CEditToolDlgBase)
    ON_BN_CLICKED(CSetRefPointDlg::IDC_RESET, OnReset)
    ON_CONTROL_RANGE(BN_CLICKED, 10514, 10527, OnSnap)
    ON_CONTROL_RANGE(EN_CHANGE, 10513, 10523, OnCoordinateChanged)
END_MESSAGE_MAP()

CSetRefPointDlg::CSetRefPointDlg(CSorvikDoc& document, CWnd* parent)
    : CEditToolDlgBase(kTemplate, document, parent, RememberedRect())
{
}

CSetRefPointDlg::~CSetRefPointDlg() = default;

CRect& CSetRefPointDlg::RememberedRect()
{
    // One rectangle is shared by all instances for the program run. The constructor hands it to
    // the base class.
    static CRect rect;
    return rect;
}

BOOL CSetRefPointDlg::OnInitDialog()
{
    CEditToolDlgBase::OnInitDialog();
    RestorePosition();
    (void)m_label.Bind(this, IDC_UNIT_LABEL, edit_tools::kQuantityLength, GetUnitsTable(), this);
    // The caption is read as a format before the first OnUpdate overwrites it with the object's
    // name.
    m_groupFormat = GetDlgItemText(IDC_OBJECT_GROUP);
    // The project-loaded hint doubles as the first fill: it brings in the reference point, the
    // units, the object and the view switch.
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    return TRUE;
}

double CSetRefPointDlg::SnapValue(int axis, int column) const
{
    // For a box from 2 to 6 on the axis, columns 0, 1 and 2 give 2, 4 and 6; column 3 gives the
    // object's origin. The values mean something only while m_bHasObject is true.
    switch (column)
    {
    case 0:
        return m_box.min[axis];
    case 1:
        return (m_box.min[axis] + m_box.max[axis]) / 2;
    case 2:
        return m_box.max[axis];
    default:
        return m_origin[axis];
    }
}

void CSetRefPointDlg::WriteEdits()
{
    // Writing an edit sends EN_CHANGE, which OnCoordinateChanged would take for typing and answer
    // by dropping the snap. The previous guard value is restored because OnUpdate calls this with
    // the guard already set.
    const bool guard = m_bGuard;
    m_bGuard = true;
    for (int axis = 0; axis < 3; ++axis)
        SetLength(kEdits[static_cast<std::size_t>(axis)], m_point[axis]);
    m_bGuard = guard;
}

void CSetRefPointDlg::WriteRadios()
{
    // A snap of -1 matches no column, so all four buttons of that axis are cleared. The same
    // happens on every axis without an object.
    for (int axis = 0; axis < 3; ++axis)
        for (int column = 0; column < 4; ++column)
            CheckDlgButton(kSnaps[axis][column],
                           m_bHasObject && m_snap[static_cast<std::size_t>(axis)] == column
                               ? BST_CHECKED
                               : BST_UNCHECKED);
}

void CSetRefPointDlg::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    if (!GetSafeHwnd())
        return;
    m_bGuard = true;
    const HWND dialog = GetSafeHwnd();
    if (hints & kHintProjectLoaded)
    {
        if (const CRefPoints* points = GetDocument().GetRefPoints())
            m_point = points->m_refPoint;
        m_snap = {-1, -1, -1};
        // The hints are replaced so that the object and view sections below run as well, whatever
        // else the caller passed.
        hints = kHintCurrentObject | kHintViewOptions | kHintUnits;
        m_label.UpdateUnit();
        WriteEdits();
    }
    else if (hints & kHintUnits)
    {
        m_label.UpdateUnit();
        WriteEdits();
    }
    if (hints & kObjectHints)
    {
        CNodeObj* current = GetDocument().GetCurrentObject();
        CTransform world;
        // An object whose world transform cannot be found counts as no object. The buttons are
        // then disabled, but m_snap is kept, so the axes follow again once an object is available.
        m_bHasObject = current && GetDocument().GetNodeWorldTransform(current, world);
        for (int axis = 0; axis < 3; ++axis)
            for (int column = 0; column < 4; ++column)
                EnableDlgItem(dialog, kSnaps[axis][column], m_bHasObject);
        EnableDlgItem(dialog, IDC_OBJECT_GROUP, m_bHasObject);
        if (m_bHasObject)
        {
            current->GetBoundingBox(m_box, world);
            m_origin = world.GetTranslation();
            // Only the snapped axes follow the object; a typed value stays as typed.
            for (int axis = 0; axis < 3; ++axis)
                if (m_snap[static_cast<std::size_t>(axis)] >= 0)
                {
                    m_point[axis] = SnapValue(axis, m_snap[static_cast<std::size_t>(axis)]);
                    SetLength(kEdits[static_cast<std::size_t>(axis)], m_point[axis]);
                }
        }
        WriteRadios();
        SetDlgItemText(IDC_OBJECT_GROUP,
                       FillFormat(m_groupFormat, m_bHasObject ? current->GetName() : CString()));
    }
    if (hints & kHintViewOptions)
        CheckDlgButton(IDC_SHOW, TRegistry<IProjViewHost>::Get().IsShowReferencePoint()
                                     ? BST_CHECKED
                                     : BST_UNCHECKED);
    m_bGuard = false;
}

void CSetRefPointDlg::OnSnap(UINT id)
{
    for (int axis = 0; axis < 3; ++axis)
        for (int column = 0; column < 4; ++column)
            if (kSnaps[axis][column] == static_cast<int>(id) && m_bHasObject)
            {
                // Only the axis of the clicked button changes; the other two keep their snap and
                // value.
                m_snap[static_cast<std::size_t>(axis)] = column;
                m_point[axis] = SnapValue(axis, column);
                // Without the guard, the EN_CHANGE from SetLength would clear the snap that was
                // just stored.
                const bool guard = m_bGuard;
                m_bGuard = true;
                SetLength(kEdits[static_cast<std::size_t>(axis)], m_point[axis]);
                m_bGuard = guard;
                WriteRadios();
            }
}

void CSetRefPointDlg::OnCoordinateChanged(UINT id)
{
    if (m_bGuard)
        return;
    for (int axis = 0; axis < 3; ++axis)
        if (kEdits[static_cast<std::size_t>(axis)] == static_cast<int>(id))
        {
            // A typed value releases its axis from the object. m_point is not updated here; the
            // text is read later by OnUnitsChanging or OnOK.
            m_snap[static_cast<std::size_t>(axis)] = -1;
            for (int column = 0; column < 4; ++column)
                CheckDlgButton(kSnaps[axis][column], BST_UNCHECKED);
        }
}

void CSetRefPointDlg::OnReset()
{
    // The snaps are dropped too, or the next object update would move the point away again. The
    // document keeps its reference point until OK.
    m_snap = {-1, -1, -1};
    m_point = TPoint3D();
    WriteEdits();
    WriteRadios();
}

bool CSetRefPointDlg::ReadEdits(TPoint3D& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const int id = kEdits[static_cast<std::size_t>(axis)];
        double value = 0.0;
        if (!GetLength(id, value))
        {
            WarnAndFocusItem(GetSafeHwnd(), IDS_ENTER_EXPRESSION, id, true);
            return false;
        }
        // Axes before a failing one are already overwritten, so callers pass a local point and use
        // it only when the result is true.
        point[axis] = value;
    }
    return true;
}

void CSetRefPointDlg::OnUnitsChanging()
{
    // The edits must be read while the old unit still applies; OnUnitsChanged then writes m_point
    // in the new one. If an edit cannot be read, m_point stays as it was.
    TPoint3D point = m_point;
    if (ReadEdits(point))
        m_point = point;
}

void CSetRefPointDlg::OnUnitsChanged()
{
    OnUpdate(nullptr, kHintUnits, nullptr);
}

void CSetRefPointDlg::OnOK()
{
    // Enter in a coordinate evaluates that field only.
    for (int axis = 0; axis < 3; ++axis)
    {
        const int id = kEdits[static_cast<std::size_t>(axis)];
        if (!IsFocusedDlgItem(GetSafeHwnd(), id))
            continue;
        double value = 0.0;
        if (!GetDlgItemDouble(this, id, value, true))
        {
            WarnAndFocusItem(GetSafeHwnd(), IDS_ENTER_EXPRESSION, id, true);
            return;
        }
        // The evaluated number replaces the expression under the guard, so the rewrite does not
        // count as typing. The return that follows keeps the window open.
        const bool guard = m_bGuard;
        m_bGuard = true;
        SetDlgItemDouble(this, id, value);
        m_bGuard = guard;
        return;
    }
    TPoint3D point;
    if (!ReadEdits(point))
        return;
    // The check box and the document reference are taken before Finish; after it, no member of the
    // dialog is used.
    const bool show = IsDlgButtonChecked(IDC_SHOW) == BST_CHECKED;
    CSorvikDoc& document = GetDocument();
    if (CRefPoints* points = document.GetRefPoints())
        points->m_refPoint = point;
    TRegistry<IProjViewHost>::Get().SetShowReferencePoint(show);
    Finish(IDOK);
    // Listeners are told last, when both the point and the switch already hold their new values.
    document.NotifyUpdate(nullptr, kHintRefPoints | kHintViewOptions, nullptr);
}

void CSetRefPointDlg::OnCancel()
{
    Finish(IDCANCEL);
}

void CSetRefPointDlg::CloseThroughDocument()
{
    // A window registered as the document's tool is closed through that registration; one that is
    // not registered there is destroyed directly.
    if (GetDocument().GetWindows().GetTool(EEditTool::refPoint) == this)
        GetDocument().GetWindows().CloseTool(EEditTool::refPoint);
    else
        DestroyWindow();
}
