// TDragCursorPos: cursor drags along a handle's axis, key steps and the target's anchor.
#include "viewer/views/scene3d/TDragCursorPos.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/TDragSectionPos.h"

#include "viewer/treenodes/CObjManNode.h"

#include "viewer/scenegl/TGLCursor3D.h"

#include <algorithm>

namespace
{
// Turns pointer motion and key presses into moves of the 3-D cursor and, when there is one, of the
// target node. Begin takes the pressed handle's axis from the view and records the cursor
// position; MoveAlongAxis then works from that record, so Begin has to come first. Drags, keys and
// Cancel all go through MoveTarget, which passes world points to the target and puts the cursor at
// the result.
TPoint3D ToPoint(const double p[3])
{
    return TPoint3D{p[0], p[1], p[2]};
}
} // namespace

bool TDragCursorPos::SetTarget(CObjManNode* node)
{
    TPoint3D anchor;
    if (!node || !node->GetAnchorPoint(anchor))
    {
        // A failed call also drops the previous target, so later moves carry the cursor alone.
        m_target = nullptr;
        return false;
    }
    m_target = node;
    if (m_view)
    {
        const double world[3] = {anchor.x, anchor.y, anchor.z};
        double scene[3];
        m_view->GetSceneMatrix().TransformPoint(world, scene);
        m_view->GetCursor().SetPosition(scene);
    }
    return true;
}

bool TDragCursorPos::Begin(int x, int y, UINT keyFlags)
{
    TCursorDragLine line;
    if (!m_view || !m_view->GetPressedCursorHandle(line))
        return false;
    TDragValue::Begin(x, y, keyFlags);
    const double* position = m_view->GetCursor().GetPosition();
    std::copy(position, position + 3, m_positionAtBegin);
    m_axis = line.axis;
    // If the matrices can't be captured the steps stay zero: the drag still runs but holds the
    // cursor at its start.
    m_stepX = m_stepY = 0;
    if (m_view->CaptureDragMatrices(m_matrices))
    {
        const double* box = m_view->GetSceneBox();
        ProjectedDragSteps(m_matrices, line.start, line.end, box[m_axis + 3] - box[m_axis], m_stepX,
                           m_stepY);
    }
    m_firstMove = true;
    return true;
}

void TDragCursorPos::MoveTarget(const double to[3], const double from[3], bool first, bool final,
                                bool commit, int axis)
{
    double worldTo[3], worldFrom[3];
    m_view->GetInverseSceneMatrix().TransformPoint(to, worldTo);
    m_view->GetInverseSceneMatrix().TransformPoint(from, worldFrom);
    // The cursor is placed from this point after MoveTo has had it, not from `to`.
    TPoint3D point = ToPoint(worldTo);
    if (m_target)
        m_target->MoveTo(point, ToPoint(worldFrom), first, final, commit, axis);
    const double world[3] = {point.x, point.y, point.z};
    double scene[3];
    m_view->GetSceneMatrix().TransformPoint(world, scene);
    m_view->GetCursor().SetPosition(scene);
}

bool TDragCursorPos::MoveAlongAxis(int x, int y, bool final, bool commit)
{
    if (!m_view)
        return false;
    double p[3];
    std::copy(m_positionAtBegin, m_positionAtBegin + 3, p);
    // The offset is taken from the press rather than the last move, so rounding does not build up.
    // Window y grows downwards, hence the reversed difference. With steps (0.01, 0), 50 pixels to
    // the right add 0.5.
    p[m_axis] += (x - m_pressX) * m_stepX + (m_pressY - y) * m_stepY;
    MoveTarget(p, m_positionAtBegin, m_firstMove, final, commit, m_axis);
    m_firstMove = false;
    return true;
}

void TDragCursorPos::Cancel()
{
    if (!m_view)
        return;
    // Final without commit. If no move came before, the target gets first and final in the same
    // call.
    MoveTarget(m_positionAtBegin, m_positionAtBegin, m_firstMove, true, false, m_axis);
    m_firstMove = false;
}

bool TDragCursorPos::OnKey(UINT key, UINT keyFlags)
{
    if (!m_view)
        return false;
    const TGLCursor3D& cursor = m_view->GetCursor();
    const double* box = cursor.GetBox();
    // One percent of the shortest side: a 2 x 4 x 10 box gives 0.02, with Ctrl 0.2 and with Shift
    // 0.002. Ctrl wins when both are down.
    double step = 0.01 * std::min({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    if (keyFlags & kControl)
        step *= 10;
    else if (keyFlags & kShift)
        step *= 0.1;
    int axis = 0;
    double delta = 0;
    switch (key)
    {
    case VK_PRIOR:
        axis = 2, delta = -step;
        break;
    case VK_NEXT:
        axis = 2, delta = step;
        break;
    case VK_LEFT:
        axis = 0, delta = -step;
        break;
    case VK_RIGHT:
        axis = 0, delta = step;
        break;
    case VK_UP:
        axis = 1, delta = step;
        break;
    case VK_DOWN:
        axis = 1, delta = -step;
        break;
    default:
        return false;
    }
    std::copy(cursor.GetPosition(), cursor.GetPosition() + 3, m_positionAtBegin);
    double p[3];
    std::copy(m_positionAtBegin, m_positionAtBegin + 3, p);
    p[axis] += delta;
    // A key step is a whole move in one call: first, final and committed.
    MoveTarget(p, m_positionAtBegin, true, true, true, -1);
    return true;
}
