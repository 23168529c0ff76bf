// TDragCursorPos: drags the 3-D cursor along the axis of the handle picked at the press, and
// with it the current object it stands for; the arrow and page keys step it. Motion across the
// handle's projected axis does nothing.
#pragma once

#include "viewer/views/scene3d/TDragValue.h"

#include "viewer/scenegl/TGLMatrices.h"

class CObjManNode;
class CPlot3DViewScene;

class TDragCursorPos : public TDragValue
{
public:
    /// The view is borrowed: its cursor, scene matrices and the pick at the press.
    explicit TDragCursorPos(CPlot3DViewScene* view) : m_view(view) {}

    bool Begin(int x, int y, UINT keyFlags) override;
    bool Drag(int x, int y) override { return MoveAlongAxis(x, y, false, false); }
    bool End(int x, int y) override { return MoveAlongAxis(x, y, true, true); }
    void Cancel() override;
    bool OnKey(UINT key, UINT keyFlags) override;

    /// Null, or a node without an anchor point, clears the target (false); otherwise the node
    /// becomes the target and the cursor goes to its anchor (true).
    bool SetTarget(CObjManNode* node);
    CObjManNode* GetTarget() const { return m_target; }
    int GetAxis() const { return m_axis; }

private:
    bool MoveAlongAxis(int x, int y, bool final, bool commit);
    /// Moves the target from the scene point `from` to `to` and the cursor to where it went.
    void MoveTarget(const double to[3], const double from[3], bool first, bool final, bool commit,
                    int axis);

    double m_positionAtBegin[3] = {0, 0, 0};
    CObjManNode* m_target = nullptr;
    bool m_firstMove = false;
    CPlot3DViewScene* m_view = nullptr;
    int m_axis = 0;
    double m_stepX = 0;
    double m_stepY = 0;
    TGLMatrices m_matrices;
};
