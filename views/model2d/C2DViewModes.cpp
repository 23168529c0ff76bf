// C2DView: the handlers of the four mode rows (select, grid, pan, zoom) and the rubber-band
// selection. Edits of the model go through the document's manipulators, one undoable edit
// per drag.
#include "views/model2d/C2DView.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DDrawList.h"
#include "views/model2d/C2DGridDraw.h"

#include "views/base/EnclosureSidePick.h"
#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"

#include "grid/edit/CGridUi.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"

#include "document/CDocManipulator.h"
#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "ui/CSelectionFrame.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"

#include "platform/window/ResourceCursors.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns mouse and keyboard input into selection, model drags, grid-line edits, panning and
// zooming. ChooseModeRow picks a table of handlers from the interaction mode and the document's
// mode. The begin-drag handlers record the starting point through RecordDragStart, and the drag
// handlers work from that start, not from the previous event. Select and grid drags share
// m_pManipulator, obtained from the document at the start and given back in ManipulatorEndDrag;
// pan and zoom change only the drawing context and need none.
constexpr UINT kIdleUpdateCmdUI = 0x0364;

// GetKeyState sets the high bit while the key is down, which makes the returned short negative.
bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

void SetCoordinate(TPoint3D& p, int axis, double value)
{
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
}

// The direction of each frame handle in the view: the four corners, then the sides' middles.
constexpr int kHandleDirections[8][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1},
                                         {0, 1},  {1, 0}, {0, -1}, {-1, 0}};

using V = CProjView;
using C = C2DView;

// Columns: cursor, left down, double click, begin drag, drag, end drag, hover, key down, key up.
constexpr TViewModeRow kSelectRow = {
    static_cast<TViewModeRow::TCursor>(&C::SelectCursor),
    static_cast<TViewModeRow::TPointEntry>(&C::SelectLButtonDown),
    static_cast<TViewModeRow::TPointEntry>(&C::SelectDblClk),
    static_cast<TViewModeRow::TBeginDrag>(&C::SelectBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::SelectDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::ManipulatorEndDrag),
    &V::StockNothing,
    static_cast<TViewModeRow::TKey>(&C::SelectKeyDown),
    static_cast<TViewModeRow::TKey>(&C::SelectKeyUp),
};
// The row's types point to members of the base view, so handlers declared in C2DView need the
// cast. Such a pointer may only be called on an object that really is a C2DView.
constexpr TViewModeRow kGridRow = {
    static_cast<TViewModeRow::TCursor>(&C::GridCursor),
    static_cast<TViewModeRow::TPointEntry>(&C::GridLButtonDown),
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::GridBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::GridDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::ManipulatorEndDrag),
    &V::StockNothing,
    &V::NavigationKey,
    &V::StockNothing,
};
// Zooming and panning leave the model alone, so these two rows end a drag in PushViewStateOnCommit
// and not in ManipulatorEndDrag.
constexpr TViewModeRow kZoomRow = {
    &V::ResourceCursor<125>,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::ZoomBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::ZoomDrag),
    &V::PushViewStateOnCommit,
    &V::StockNothing,
    &V::NavigationKey,
    &V::StockNothing,
};
constexpr TViewModeRow kPanRow = {
    &V::HandCursor,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::PanBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::PanDrag),
    &V::PushViewStateOnCommit,
    &V::StockNothing,
    &V::NavigationKey,
    &V::StockNothing,
};
} // namespace

// Zoom and pan are tested before the document's mode, so they work the same way while the grid is
// being edited. Without a document the select row is used.
const TViewModeRow& C2DView::ChooseModeRow() const
{
    switch (InteractionMode())
    {
    case CViewModeState::kZoom:
        return kZoomRow;
    case CViewModeState::kPanRotate:
        return kPanRow;
    default:
        return GetDocument() && GetDocument()->GetMode() == kModeGrid ? kGridRow : kSelectRow;
    }
}

// Undoes the view transform in reverse order: the translation is taken off first, then the
// orientation is inverted. The world z is set to 0, so the depth coordinate says nothing about
// what was hit; it cancels out when two such points are subtracted, as the drags do.
TPoint3D C2DView::ModelPointAt(CPoint point) const
{
    const TPoint3D world{m_pCtx->ToWorldX(point.x), m_pCtx->ToWorldY(point.y), 0};
    TPoint3D model;
    m_viewTransform.GetOrientation().ApplyInverse(world - m_viewTransform.GetTranslation(), model);
    return model;
}

// Keeps the start in two forms: world coordinates for pan and zoom, which hold that point in
// place, and model coordinates for the manipulators, which need a movement in model axes.
void C2DView::RecordDragStart(CPoint point)
{
    m_dragWorld[0] = m_pCtx->ToWorldX(point.x);
    m_dragWorld[1] = m_pCtx->ToWorldY(point.y);
    m_dragModel = ModelPointAt(point);
}

// The larger visible extent in world units, handed to the manipulators. The absolute values keep
// it positive whichever way the box's axes run.
double C2DView::VisibleScale() const
{
    const TPoint2D size = m_pCtx->visibleBox.GetSize();
    return std::max(std::abs(size.x), std::abs(size.y));
}

void C2DView::ManipulatorEndDrag(int commit)
{
    CDocManipulator* manipulator = m_pManipulator;
    // Cleared before the document is told, so a call that comes back here during EndManipulation
    // finds nothing left to end.
    m_pManipulator = nullptr;
    if (manipulator && GetDocument())
        GetDocument()->EndManipulation(manipulator, commit != 0);
}

// ---- Select row -----------------------------------------------------------------------------

HCURSOR C2DView::SelectCursor(CPoint point)
{
    // H is asked first here and in SelectDrag, so the cursor and the movement agree when both keys
    // are down.
    if (IsDragging() && (m_bHeldH || m_bHeldV))
        return LoadCursor(nullptr, m_bHeldH ? IDC_SIZEWE : IDC_SIZENS);
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    // The frame's parts come before the objects under them. With Control held the frame is passed
    // over, because a press then toggles the object.
    if (!ControlHeld() && doc->GetCurrentObject() && m_bFrameEnabled)
    {
        const int part = m_pSelectionFrame->HitTest(point.x, point.y);
        if (part != CSelectionFrame::kHitNothing)
            if (HCURSOR cursor = m_pSelectionFrame->GetCursor(part))
                return cursor;
    }
    CNodeObj* node = m_pDrawList->HitTest(*m_pCtx, point);
    if (IsDistanceMeasureActive() && InteractionMode() == CViewModeState::kSelect)
        return LoadResourceCursor(329);
    return node ? LoadResourceCursor(118) : nullptr;
}

// The claims on a press go in order: Control toggles the object hit, a hovered vertex goes to the
// distance measurement, the selection frame keeps its press for a drag, and what is left selects
// the object. A Control press on empty space ends here too and leaves the selection alone.
void C2DView::SelectLButtonDown(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    CNodeObj* node = m_pDrawList->HitTest(*m_pCtx, point);
    if (ControlHeld())
    {
        if (node)
            doc->GetSelection().ToggleNodeSelection(node, true);
        return;
    }
    const bool measuring = IsDistanceMeasureActive();
    // A negative hover vertex means that none is under the pointer; the press then goes on to the
    // selection tests.
    if (measuring && m_pDrawList->GetHoverNode() && m_pDrawList->GetHoverVertex() >= 0)
    {
        doc->GetWindows().MeasurePickPoint(m_pDrawList->GetHoverNode(),
                                           m_pDrawList->GetHoverVertex(),
                                           m_pDrawList->GetSnapPoint());
        return;
    }
    // Selecting here would replace the current object with whatever lies under the frame, before
    // SelectBeginDrag could start dragging it.
    if (m_bFrameEnabled && doc->GetCurrentObject() &&
        m_pSelectionFrame->HitTest(point.x, point.y) != CSelectionFrame::kHitNothing)
        return;
    // A press on a component that forms an enclosure side selects the whole package.
    if (IsEnclosureSideComponent(node))
        node = doc->GetPackageRoot();
    (void)doc->SelectNode(node, true, !measuring);
}

void C2DView::SelectDblClk(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    CNodeObj* node = m_pDrawList->HitTest(*m_pCtx, point);
    if (!node)
        return;
    if (ControlHeld())
    {
        // The walk goes up to the top and keeps the last collapsed ancestor it meets, so the
        // outermost one is taken. If both the parent and the grandparent are collapsed, the
        // grandparent is the target.
        CNodeObj* target = node;
        for (CNodeObj* n = node->GetParent(); n; n = n->GetParent())
            if (n->GetFlags() & NODE_COLLAPSED)
                target = n;
        doc->SetNodeHidden(target, !(node->GetFlags() & NODE_HIDDEN));
        return;
    }
    (void)doc->SelectNode(node, true, true);
    // The current object is asked for afresh, so the choice below follows what the selection
    // settled on and not the object hit.
    CNodeObj* current = doc->GetCurrentObject();
    if (IsObjectGridGroup(current))
    {
        (void)doc->SetDocumentMode(kModeGrid);
        // The frame's buttons show the grid mode before the settings open.
        if (CWnd* frame = TRegistry<IProjViewHost>::Get().GetPanelFrame(*this))
            frame->SendMessage(kIdleUpdateCmdUI, TRUE, 0);
        // Posted, not sent, so the command runs after this double click has been dealt with, while
        // the message to the frame above is handled at once.
        PostMessage(WM_COMMAND, ID_GRID_SETTINGS, 0);
        return;
    }
    PostMessage(WM_COMMAND, ID_EDIT_PROPERTIES, 0);
}

// The start is recorded even when the result is false. A manipulator is begun only for a press on
// the selection frame of a current object.
bool C2DView::SelectBeginDrag(UINT, CPoint point)
{
    RecordDragStart(point);
    CSorvikDoc* doc = GetDocument();
    if (!doc || !doc->GetCurrentObject() || !m_bFrameEnabled)
        return false;
    const int part = m_pSelectionFrame->HitTest(point.x, point.y);
    if (part == CSelectionFrame::kHitNothing)
        return false;
    // A hit on the frame away from its handles uses kind 0 with both view directions. A handle
    // brings the resize kind and its own direction instead.
    int kind = 0;
    TPoint3D direction{1, 1, 0};
    if (part < CSelectionFrame::kHandleCount)
    {
        kind = m_nResizeKind;
        direction = TPoint3D{static_cast<double>(kHandleDirections[part][0]),
                             static_cast<double>(kHandleDirections[part][1]), 0.0};
    }
    // The direction is in view axes and the manipulator needs model axes. Handle 5 gives (1, 0,
    // 0); in a view whose horizontal axis shows model y with a positive sign, that becomes (0, 1,
    // 0).
    TPoint3D model;
    m_viewTransform.GetOrientation().ApplyInverse(direction, model);
    m_pManipulator = doc->BeginManipulation(kind, model, VisibleScale());
    return m_pManipulator != nullptr;
}

void C2DView::SelectDrag(UINT, CPoint point)
{
    if (!m_pManipulator)
        return;
    // The movement is the total since the press, so a part held back by H or V returns with the
    // next event after the key is released.
    TPoint3D movement = ModelPointAt(point) - m_dragModel;
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    // H keeps the movement horizontal by clearing the model axis shown vertically; V clears the
    // one shown horizontally.
    if (m_bHeldH)
        SetCoordinate(movement, o.entry[1].axis, 0);
    else if (m_bHeldV)
        SetCoordinate(movement, o.entry[0].axis, 0);
    m_pManipulator->Drag(movement);
}

void C2DView::SelectKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == kKeyH || key == kKeyV)
    {
        bool& held = key == kKeyH ? m_bHeldH : m_bHeldV;
        const bool other = key == kKeyH ? m_bHeldV : m_bHeldH;
        // Auto-repeat must not count as a new press: it would save the forced cursor over the real
        // one.
        const bool first = !held && !(flags & KF_REPEAT);
        // Recorded outside a drag as well, so a key already down when the drag starts limits it
        // from the first movement.
        held = true;
        if (first && IsDragging())
        {
            // With the other key already down, the cursor showing is one forced by this view, so
            // the one saved earlier is kept.
            if (!other)
            {
                m_savedCursor = GetCursor();
                m_bHaveSavedCursor = true;
            }
            m_forcedCursor = LoadCursor(nullptr, key == kKeyH ? IDC_SIZEWE : IDC_SIZENS);
            SetCursor(m_forcedCursor);
        }
    }
    NavigationKey(key, repeat, flags);
}

void C2DView::SelectKeyUp(UINT key, UINT, UINT)
{
    if (key != kKeyH && key != kKeyV)
        return;
    (key == kKeyH ? m_bHeldH : m_bHeldV) = false;
    // Outside a drag no cursor was forced, so clearing the flag is enough.
    if (!IsDragging())
        return;
    const bool other = key == kKeyH ? m_bHeldV : m_bHeldH;
    // The key still held takes over: releasing H while V is down shows the vertical cursor.
    if (other)
        m_forcedCursor = LoadCursor(nullptr, key == kKeyH ? IDC_SIZENS : IDC_SIZEWE);
    else
    {
        // Nothing has been saved when the key went down before the drag began; the move cursor is
        // shown then.
        m_forcedCursor =
            m_bHaveSavedCursor && m_savedCursor ? m_savedCursor : LoadCursor(nullptr, IDC_SIZEALL);
        m_savedCursor = nullptr;
        m_bHaveSavedCursor = false;
    }
    SetCursor(m_forcedCursor);
}

void C2DView::OnRubberBandDone()
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    CRect band = GetRubberBand();
    // A band drawn up or to the left has its edges swapped, which would give a negative width or
    // height.
    band.NormalizeRect();
    if (band.Width() == 0 || band.Height() == 0)
        return;
    std::vector<CNodeObj*> nodes;
    m_pDrawList->CollectInRect(*m_pCtx, band, nodes);
    std::vector<CNodeObj*> unique;
    // The collected list may name an object more than once; the first mention is kept, and with it
    // the order.
    for (CNodeObj* node : nodes)
        if (std::find(unique.begin(), unique.end(), node) == unique.end())
            unique.push_back(node);
    // A band that catches nothing leaves the selection as it was.
    if (!unique.empty())
        doc->GetSelection().SelectNodes(unique);
}

// ---- Grid row -------------------------------------------------------------------------------

int C2DView::GridCursorId(CPoint point)
{
    CGridUi* grid = GridUi();
    if (!grid)
        return 117;
    // Without a mode state, sub-mode 0 is assumed, as in GridLButtonDown. The cases here must stay
    // in step with the cases there, so that the cursor foretells what a press will do.
    const int subMode = GetModeState() ? GetModeState()->GetGridMode() : 0;
    TGridLineRef line;
    TGridLineRef cellH;
    TGridLineRef cellV;
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    const int a = o.entry[0].axis;
    const int b = o.entry[1].axis;
    // A hit does not mean that all three results are set: the line and either cell can still be
    // none, so each is tested before use.
    if (GetGridDraw().HitTestGridLine(*m_pCtx, point, &line, cellH, cellV))
    {
        const bool editable = !line.IsNone() && grid->IsGridLineEditable(line);
        const bool onA = !line.IsNone() && line.axis == a;
        const bool onB = !line.IsNone() && line.axis == b;
        const int insertion = grid->GetAddType();
        switch (subMode)
        {
        case 0:
            if (onA || onB)
                return onA ? (editable ? 140 : 138) : (editable ? 137 : 135);
            break;
        case 1:
            if (onA || onB)
                return onA ? (editable ? 139 : 138) : (editable ? 136 : 135);
            break;
        // Sub-mode 2 deals only with lines on the axis shown vertically, sub-mode 3 only with
        // those on the horizontal one. A line on the other axis is passed over in favour of the
        // cell.
        case 2:
            if (onB)
                return editable ? 137 : 135;
            if (!cellV.IsNone())
                return 127;
            break;
        case 3:
            if (onA)
                return editable ? 140 : 138;
            if (!cellH.IsNone())
                return 128;
            break;
        case 4:
        case 5:
        {
            const bool vertical = subMode == 4;
            const TGridLineRef& cell = vertical ? cellV : cellH;
            if (cell.IsNone())
                break;
            // Where the model axis runs against the view, its low end appears on the opposite
            // side, so the two one-sided cursors change places. In sub-mode 4 insertion type 1
            // gives 129 with a positive sign and 131 with a negative one.
            const bool against = (vertical ? o.entry[1].sign : o.entry[0].sign) < 0;
            const int symmetric = vertical ? 130 : 134;
            const int toward = vertical ? 131 : 133;
            const int away = vertical ? 129 : 132;
            if (insertion == 0)
                return symmetric;
            if (insertion == 1)
                return against ? toward : away;
            if (insertion == 2)
                return against ? away : toward;
            break;
        }
        default:
            break;
        }
    }
    // Reached when no case above returned. Object grids answer only in sub-mode 0, and the second
    // test runs only if the first finds nothing.
    if (subMode == 0)
    {
        CSolverGrid* found = nullptr;
        if (GetGridDraw().HitTestObjectGrid(*m_pCtx, point, found, false) ||
            GetGridDraw().HitTestObjectGrid(*m_pCtx, point, found, true))
            return 267;
    }
    return 117;
}

HCURSOR C2DView::GridCursor(CPoint point)
{
    return LoadResourceCursor(static_cast<UINT>(GridCursorId(point)));
}

// Carries out the press according to the grid sub-mode. A press that no case takes up falls
// through to the end and clears the current object.
void C2DView::GridLButtonDown(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    CGridUi* grid = GridUi();
    if (!doc || !grid)
        return;
    const int subMode = GetModeState() ? GetModeState()->GetGridMode() : 0;
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    TGridLineRef line;
    TGridLineRef cellH;
    TGridLineRef cellV;
    if (GetGridDraw().HitTestGridLine(*m_pCtx, point, &line, cellH, cellV))
    {
        switch (subMode)
        {
        case 0:
            if (!line.IsNone())
            {
                grid->SelectGridLine(line);
                return;
            }
            break;
        case 1:
            if (!line.IsNone())
            {
                // A line that cannot be edited still uses up the press, so trying to delete it
                // does not clear the current object.
                if (grid->IsGridLineEditable(line))
                    (void)grid->DeleteGridLine(line);
                return;
            }
            break;
        case 2:
        case 3:
        {
            const int axis = o.entry[subMode == 2 ? 1 : 0].axis;
            const TGridLineRef& cell = subMode == 2 ? cellV : cellH;
            // An existing line on the axis wins over adding a new one, so a press on it selects it
            // and a drag can follow.
            if (!line.IsNone() && line.axis == axis)
            {
                grid->SelectGridLine(line);
                return;
            }
            if (!cell.IsNone())
            {
                (void)grid->AddGridLine(axis, ModelPointAt(point));
                return;
            }
            break;
        }
        case 4:
            if (!cellV.IsNone())
            {
                (void)grid->InsertLinesInCell(cellV);
                return;
            }
            break;
        case 5:
            if (!cellH.IsNone())
            {
                (void)grid->InsertLinesInCell(cellH);
                return;
            }
            break;
        default:
            break;
        }
    }
    if (subMode == 0)
    {
        CSolverGrid* found = nullptr;
        // The owner is reached through two pointers, each tested before the next is followed; if
        // one is null the press clears the current object.
        if ((GetGridDraw().HitTestObjectGrid(*m_pCtx, point, found, false) ||
             GetGridDraw().HitTestObjectGrid(*m_pCtx, point, found, true)) &&
            found && found->m_pObjectGrid && found->m_pObjectGrid->GetOwner())
        {
            (void)doc->SetCurrentObject(found->m_pObjectGrid->GetOwner(), true, false, true);
            return;
        }
    }
    doc->SetCurrentObject(nullptr);
}

bool C2DView::GridBeginDrag(UINT, CPoint point)
{
    RecordDragStart(point);
    const int subMode = GetModeState() ? GetModeState()->GetGridMode() : 0;
    // These are the sub-modes in which a press can select a line. In the others a press deletes or
    // inserts lines, so there is nothing to drag.
    if (!GetDocument() || (subMode != 0 && subMode != 2 && subMode != 3))
        return false;
    m_pManipulator = GetDocument()->BeginManipulation(2, TPoint3D(), VisibleScale());
    return m_pManipulator != nullptr;
}

void C2DView::GridDrag(UINT, CPoint point)
{
    if (!m_pManipulator)
        return;
    m_pManipulator->Drag(ModelPointAt(point) - m_dragModel);
    // Repaints at once. A paint message would otherwise wait until the queue held no more mouse
    // input, and the line would lag behind the pointer.
    UpdateWindow();
}

// ---- Pan and zoom rows ----------------------------------------------------------------------

bool C2DView::PanBeginDrag(UINT, CPoint point)
{
    RecordDragStart(point);
    return true;
}

void C2DView::PanDrag(UINT, CPoint point)
{
    // The world point under the press is put back under the pointer on each event, so rounding
    // errors do not add up during the drag.
    m_pCtx->KeepWorldPointAt(TPoint3D{m_dragWorld[0], m_dragWorld[1], 0}, point);
    SyncScrollBars();
    UpdateRulers();
    Invalidate(FALSE);
}

bool C2DView::ZoomBeginDrag(UINT, CPoint point)
{
    RecordDragStart(point);
    // The zoom at the start is kept because ZoomDrag scales it by the whole distance moved, not
    // step by step.
    m_dragZoom = m_pCtx->zoom;
    return true;
}

void C2DView::ZoomDrag(UINT, CPoint point)
{
    const CPoint start = GetPressPoint();
    // The factor is exponential, so equal distances give equal ratios: 50 pixels down doubles the
    // zoom, 50 up halves it, and returning to the start restores it.
    m_pCtx->SetZoom(m_dragZoom * std::pow(2.0, (point.y - start.y) * 0.02));
    // Has to follow SetZoom, which changes where the world point falls; this brings it back to the
    // press point so the view grows around it.
    m_pCtx->KeepWorldPointAt(TPoint3D{m_dragWorld[0], m_dragWorld[1], 0}, start);
    SyncScrollBars();
    UpdateRulers();
    Invalidate(FALSE);
}
