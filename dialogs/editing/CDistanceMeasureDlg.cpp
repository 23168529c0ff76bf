// The Measure window: shows and edits the document's measure, takes the views' picks.
#include "dialogs/editing/CDistanceMeasureDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "model/shapes/CCompGeom.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include <cfloat>
#include <cmath>

namespace
{
// Marks a missing direction. The components of a unit vector lie between -1 and 1, so no real
// direction can equal it.
constexpr double kNoDirection = DBL_MAX;
constexpr double kVertexTolerance = 1e-6;

double Length(const TPoint3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// The enclosure side a node lies on, or null.
const CESideObj* SideOf(const CNodeObj* node)
{
    // Starts at the node itself and stops at the first side found; a side whose parent is not an
    // enclosure gives null, and the climb does not go on past it.
    for (const CNodeObj* up = node; up; up = up->GetParent())
        if (const CESideObj* side = up->AsESideObj())
            return side->GetParent() && side->GetParent()->AsEnclosureObj() ? side : nullptr;
    return nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CDistanceMeasureDlg, CEditToolDlgBase)
    ON_BN_CLICKED(CDistanceMeasureDlg::IDC_LOCK, OnLock)
    ON_EN_CHANGE(10939, OnDistanceChanged)
    ON_EN_CHANGE(10940, OnDistanceChanged)
    ON_EN_CHANGE(10941, OnDistanceChanged)
    ON_EN_CHANGE(CDistanceMeasureDlg::IDC_LENGTH, OnLengthChanged)
END_MESSAGE_MAP()

CDistanceMeasureDlg::CDistanceMeasureDlg(CSorvikDoc& document, CWnd* parent)
    : CEditToolDlgBase(kTemplate, document, parent, RememberedRect()),
      m_pPoints(document.GetRefPoints()), m_direction(kNoDirection, kNoDirection, kNoDirection)
{
}

CDistanceMeasureDlg::~CDistanceMeasureDlg() = default;

CRect& CDistanceMeasureDlg::RememberedRect()
{
    // One rectangle for all instances, handed to the base class by reference, so the window's
    // position outlives the window.
    static CRect rect;
    return rect;
}

bool CDistanceMeasureDlg::HasDirection() const
{
    // Testing x is enough, since SetDirection sets all three components to the marker or none.
    return m_direction.x != kNoDirection;
}

BOOL CDistanceMeasureDlg::OnInitDialog()
{
    CEditToolDlgBase::OnInitDialog();
    RestorePosition();
    (void)m_labels[0].Bind(this, IDC_BASE_LABEL, edit_tools::kQuantityLength, GetUnitsTable(),
                           this);
    (void)m_labels[1].Bind(this, IDC_DISTANCE_LABEL, edit_tools::kQuantityLength, GetUnitsTable(),
                           this);
    // The control's initial text is the format for the object line. It must be read before the
    // first OnUpdate, which overwrites it with the filled-in text.
    m_objectFormat = GetDlgItemText(IDC_OBJECT);
    m_notSelected = "Not Selected";
    // Treating the opening as a project load runs the whole chain in OnUpdate: fetch the points,
    // reset the measure, fill the fields.
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    GetDocument().OnUpdate(nullptr, kHintRefPoints, nullptr);
    return TRUE;
}

void CDistanceMeasureDlg::ResetMeasure()
{
    if (m_pPoints)
        m_pPoints->ResetMeasure();
}

// The hints cascade: each broad hint is replaced by the narrower ones that the later blocks
// handle. A loaded project becomes a mode change, which becomes a reset followed by the unit and
// moving refreshes.
void CDistanceMeasureDlg::OnUpdate(const void*, std::uint64_t hints, CObject* object)
{
    if (!GetSafeHwnd())
        return;
    bool reset = false;
    if (hints & kHintProjectLoaded)
    {
        // Fetched again because the pointer kept from before the load may belong to the previous
        // project's points.
        m_pPoints = GetDocument().GetRefPoints();
        hints = kHintModeChanged | kHintUnits;
    }
    if (hints & kHintModeChanged)
    {
        if (GetDocument().GetMode() == kModeGrid)
        {
            // Grid mode ends the tool as Cancel does; returning at once keeps the rest from
            // working on a closing window.
            Finish(IDCANCEL);
            return;
        }
        ResetMeasure();
        hints = kHintMoving | kHintUnits;
        reset = true;
    }
    else if ((hints & kHintNodeDeleted) && object && m_pPoints &&
             object == static_cast<CObject*>(m_pPoints->m_pEndObject))
    {
        ResetMeasure();
        // Leaves out the moving refresh, so only the fields, the lock and the object line are
        // rewritten.
        hints = kHintUnits;
        reset = true;
    }
    if (hints & kHintUnits)
    {
        for (CUnitLabel& label : m_labels)
            label.UpdateUnit();
        if (m_pPoints)
            CheckDlgButton(IDC_LOCK, m_pPoints->m_bKeepStart ? BST_CHECKED : BST_UNCHECKED);
        WriteFields();
        if (reset)
            SetDlgItemText(IDC_OBJECT, FillFormat(m_objectFormat, m_notSelected));
    }
    if (hints & kHintMoving)
    {
        if (m_pPoints)
            m_pPoints->PickVertex(nullptr, -1);
        FullRefresh();
    }
}

void CDistanceMeasureDlg::PickVertex(CNodeObj* node, int index)
{
    if (m_pPoints)
        m_pPoints->PickVertex(node, index);
    FullRefresh();
}

void CDistanceMeasureDlg::PickPoint(CNodeObj* node, int index, const TPoint3D& point)
{
    if (m_pPoints)
        m_pPoints->PickPoint(node, index, point);
    FullRefresh();
}

// Stores the unit vector that OnLengthChanged scales: (3, 4, 0) with length 5 gives (0.6, 0.8, 0).
// A zero length stores the marker instead of dividing by zero.
void CDistanceMeasureDlg::SetDirection(const TPoint3D& vector, double length)
{
    m_direction = length == 0.0 ? TPoint3D(kNoDirection, kNoDirection, kNoDirection)
                                : TPoint3D(vector.x / length, vector.y / length, vector.z / length);
}

void CDistanceMeasureDlg::WriteFields()
{
    // The former state is restored rather than cleared, so a call from inside a guarded section
    // does not lift the guard early. Without the guard, each write would raise a change
    // notification and recompute the other fields halfway through.
    const bool guard = m_bGuard;
    m_bGuard = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        SetLength(kBaseEdits[static_cast<std::size_t>(axis)], m_base[axis]);
        SetLength(kDistanceEdits[static_cast<std::size_t>(axis)], m_distance[axis]);
    }
    SetLength(IDC_LENGTH, Length(m_distance));
    m_bGuard = guard;
}

void CDistanceMeasureDlg::FullRefresh()
{
    const CNodeObj* node = m_pPoints ? m_pPoints->m_pEndObject : nullptr;
    SetDlgItemText(IDC_OBJECT, FillFormat(m_objectFormat, node ? node->GetName() : m_notSelected));
    if (m_pPoints)
    {
        m_base = m_pPoints->m_measureStart;
        double length = 0.0;
        m_pPoints->GetDistance(m_distance, length);
        for (int axis = 0; axis < 3; ++axis)
        {
            m_base[axis] = Shown(m_base[axis]);
            m_distance[axis] = Shown(m_distance[axis]);
        }
        // The length comes from the components after Shown, not from GetDistance, so that
        // direction, components and length field agree.
        SetDirection(m_distance, Length(m_distance));
        CheckDlgButton(IDC_LOCK, m_pPoints->m_bKeepStart ? BST_CHECKED : BST_UNCHECKED);
    }
    WriteFields();
    // Must follow the copying of the base point, which decides whether a side's object may have
    // its length typed.
    EnableDistanceFields();
    GetDocument().OnUpdate(nullptr, kHintRefPoints, nullptr);
}

// Without a picked object every distance field is open. With one, each test below can only narrow
// what may be typed: first whether the object can move at all, then the side it lies on, then, for
// a component, whether the measured point is one of its reference points.
void CDistanceMeasureDlg::EnableDistanceFields()
{
    const HWND dialog = GetSafeHwnd();
    CNodeObj* node = m_pPoints ? m_pPoints->m_pEndObject : nullptr;
    std::array<bool, 3> axes{true, true, true};
    bool length = true;
    if (node)
    {
        // A position-locked node and the model's root cannot be moved by a typed distance.
        const bool movable =
            !node->HasFlags(NODE_POS_LOCKED) && node != GetDocument().GetPackageRoot();
        axes = {movable, movable, movable};
        length = movable;
        if (const CESideObj* side = SideOf(node))
        {
            // Objects on a side stay in its plane: no distance along its normal, and a length
            // only from a base point in that plane.
            CTransform placement;
            if (GetDocument().GetNodeWorldTransform(side, placement))
            {
                const int normal = placement.GetLocalAxis(2);
                // A side whose normal runs along x closes the x field and leaves y and z as they
                // were.
                axes[static_cast<std::size_t>(normal)] = false;
                length = movable && m_base[normal] == placement.GetTranslation()[normal];
            }
        }
        if (const CCompObj* component = node->AsCompObj())
        {
            // Stays false when the component has no geometry or no world placement, which closes
            // all distance fields.
            bool atVertex = false;
            const CCompGeom* shape = component->GetGeometry();
            CTransform placement;
            if (shape && GetDocument().GetNodeWorldTransform(node, placement))
            {
                for (int i = 0; i < shape->GetReferencePointCount() && !atVertex; ++i)
                {
                    TRefPoint ref;
                    if (!shape->GetReferencePoint(static_cast<unsigned int>(i), ref))
                        continue;
                    TPoint3D world;
                    // Reference points are in the component's own frame: rotate first, then add
                    // the translation to get the world position.
                    placement.GetOrientation().Apply(ref.point, world);
                    world += placement.GetTranslation();
                    // m_pPoints needs no test here, since a non-null node was read from it.
                    const TPoint3D target = m_pPoints->m_measureEnd;
                    // Compared axis by axis with a tolerance, because the rotation leaves rounding
                    // errors that an exact comparison would fail on.
                    atVertex = std::fabs(world.x - target.x) <= kVertexTolerance &&
                               std::fabs(world.y - target.y) <= kVertexTolerance &&
                               std::fabs(world.z - target.z) <= kVertexTolerance;
                }
            }
            if (!atVertex)
            {
                axes = {false, false, false};
                length = false;
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        EnableDlgItem(dialog, kDistanceEdits[static_cast<std::size_t>(axis)],
                      axes[static_cast<std::size_t>(axis)]);
    EnableDlgItem(dialog, IDC_LENGTH, length);
}

void CDistanceMeasureDlg::OnDistanceChanged()
{
    if (m_bGuard)
        return;
    TPoint3D vector;
    // A field that does not read, such as one only half typed, leaves the length and the direction
    // as they were.
    for (int axis = 0; axis < 3; ++axis)
        if (!GetLength(kDistanceEdits[static_cast<std::size_t>(axis)], vector[axis]))
            return;
    const double length = Length(vector);
    // Writing the length would otherwise call OnLengthChanged, which would rewrite the very field
    // being typed in.
    m_bGuard = true;
    SetLength(IDC_LENGTH, length);
    m_bGuard = false;
    SetDirection(vector, length);
}

void CDistanceMeasureDlg::OnLengthChanged()
{
    if (m_bGuard)
        return;
    double length = 0.0;
    if (!GetLength(IDC_LENGTH, length) || length < 0.0)
        return;
    m_bGuard = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Keeps the direction and scales it: (0.6, 0.8, 0) with length 10 gives 6, 8 and 0.
        // Without a direction the length is spread evenly, so 3 gives about 1.732 on each axis.
        const double component = length == 0.0    ? 0.0
                                 : HasDirection() ? m_direction[axis] * length
                                                  : length / std::sqrt(3.0);
        SetLength(kDistanceEdits[static_cast<std::size_t>(axis)], component);
    }
    m_bGuard = false;
    // The components are read back as the fields now hold them, and length and direction follow
    // from those. A typed zero thereby drops the direction, and the next length is spread evenly.
    TPoint3D vector;
    for (int axis = 0; axis < 3; ++axis)
        if (!GetLength(kDistanceEdits[static_cast<std::size_t>(axis)], vector[axis]))
            return;
    const double shown = Length(vector);
    m_bGuard = true;
    SetLength(IDC_LENGTH, shown);
    m_bGuard = false;
    SetDirection(vector, shown);
}

void CDistanceMeasureDlg::OnLock()
{
    // Takes effect at once, without waiting for Apply.
    if (m_pPoints)
        m_pPoints->m_bKeepStart = IsDlgButtonChecked(IDC_LOCK) == BST_CHECKED ? 1 : 0;
}

void CDistanceMeasureDlg::OnOK()
{
    // Every field must read, and the points must lie in the model, before anything changes: a
    // half-applied measure would move the object from a base point the user did not type.
    TPoint3D base;
    TPoint3D vector;
    // Base and distance are checked together for each axis, and the first field that does not read
    // gets the warning and the focus.
    for (int axis = 0; axis < 3; ++axis)
        for (const auto* ids : {&kBaseEdits, &kDistanceEdits})
        {
            const int id = (*ids)[static_cast<std::size_t>(axis)];
            double& value = ids == &kBaseEdits ? base[axis] : vector[axis];
            if (!GetLength(id, value))
            {
                WarnAndFocusItem(GetSafeHwnd(), IDS_ENTER_EXPRESSION, id, true);
                return;
            }
        }
    const CPackageObj* package = GetDocument().GetPackageRoot();
    if (package)
    {
        const TPoint3D size = package->GetSize();
        CUnitsTable* units = GetUnitsTable();
        for (int axis = 0; axis < 3; ++axis)
            if (!ValidateLessOrEqual(base[axis], size[axis], units, edit_tools::kQuantityLength,
                                     this, kBaseEdits[static_cast<std::size_t>(axis)], false))
                return;
        // In the model's own frame the target must stay inside the model too.
        if (GetDocument().GetShownRoot() == package)
            for (int axis = 0; axis < 3; ++axis)
            {
                const int id = kDistanceEdits[static_cast<std::size_t>(axis)];
                // Keeps base plus distance between 0 and the model's size: with size 100 and base
                // 30, the distance may run from -30 to 70.
                if (!ValidateGreaterOrEqual(vector[axis], -base[axis], units,
                                            edit_tools::kQuantityLength, this, id, true) ||
                    !ValidateLessOrEqual(vector[axis], size[axis] - base[axis], units,
                                         edit_tools::kQuantityLength, this, id, true))
                    return;
            }
    }
    if (!m_pPoints)
        return;
    // The base goes first, because the distance vector is measured from it.
    m_pPoints->SetBasePoint(base);
    m_pPoints->SetDistanceVector(vector);
    m_pPoints->m_bKeepStart = IsDlgButtonChecked(IDC_LOCK) == BST_CHECKED ? 1 : 0;
    GetDocument().OnUpdate(nullptr, kHintRefPoints, nullptr);
}

// Reads the fields in the old unit into the copies that WriteFields later shows in the new one. A
// field that does not read keeps its last value.
void CDistanceMeasureDlg::OnUnitsChanging()
{
    for (int axis = 0; axis < 3; ++axis)
    {
        double value = 0.0;
        if (GetLength(kBaseEdits[static_cast<std::size_t>(axis)], value))
            m_base[axis] = value;
        if (GetLength(kDistanceEdits[static_cast<std::size_t>(axis)], value))
            m_distance[axis] = value;
    }
}

void CDistanceMeasureDlg::OnUnitsChanged()
{
    // The application tells every window of the change (hint 2); this one at once as well.
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    OnUpdate(nullptr, kHintUnits, nullptr);
}

void CDistanceMeasureDlg::OnCancel()
{
    Finish(IDCANCEL);
}

void CDistanceMeasureDlg::CloseThroughDocument()
{
    // Only the instance registered as the measure tool is closed through the document's windows;
    // one that is not registered destroys itself.
    if (GetDocument().GetWindows().GetTool(EEditTool::measure) == this)
        GetDocument().GetWindows().CloseTool(EEditTool::measure);
    else
        DestroyWindow();
}
