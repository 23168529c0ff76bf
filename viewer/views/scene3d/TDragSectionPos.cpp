// TDragSectionPos: section drags and key steps.
#include "viewer/views/scene3d/TDragSectionPos.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

// Moves a section along its normal by pointer or keys, and holds the pixel-to-scene conversion
// that the cursor drag also uses. Begin stores the section's position and works out the steps;
// Drag sets the position from that start, and End records the whole drag as one change.
void ProjectedDragSteps(const TGLMatrices& matrices, const double a[3], const double b[3],
                        double extent, double& stepX, double& stepY)
{
    stepX = stepY = 0;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!matrices.Project(a, ax, ay) || !matrices.Project(b, bx, by))
        return;
    const double vx = bx - ax, vy = by - ay;
    const double lengthSquared = vx * vx + vy * vy;
    if (lengthSquared > 0)
    {
        // A line projected from (100, 100) to (300, 100) with extent 2 gives stepX = 200 * 2 /
        // 40000 = 0.01, so 200 pixels along it cover 2, and motion across it adds nothing.
        stepX = vx * extent / lengthSquared;
        stepY = vy * extent / lengthSquared;
    }
}

bool TDragSectionPos::Begin(int x, int y, UINT keyFlags)
{
    if (!m_section)
        return false;
    TDragValue::Begin(x, y, keyFlags);
    m_positionAtBegin = m_section->GetPosition();
    m_stepX = m_stepY = 0;
    // The drag is accepted even so; with zero steps the section stays put.
    if (!m_view || !m_view->CaptureDragMatrices(m_matrices))
        return true;
    const double* box = m_view->GetSceneBox();
    const int n = m_section->GetNormalAxis();
    double a[3], b[3];
    // The line runs through the middle of the box, from face to face along the normal.
    for (int k = 0; k < 3; ++k)
        a[k] = b[k] = (box[k] + box[k + 3]) / 2;
    a[n] = box[n];
    b[n] = box[n + 3];
    ProjectedDragSteps(m_matrices, a, b, box[n + 3] - box[n], m_stepX, m_stepY);
    return true;
}

bool TDragSectionPos::Drag(int x, int y)
{
    if (!m_section)
        return false;
    m_section->SetPosition(m_positionAtBegin + (x - m_pressX) * m_stepX +
                           (m_pressY - y) * m_stepY);
    return true;
}

bool TDragSectionPos::End(int x, int y)
{
    if (!m_section)
        return false;
    Drag(x, y);
    m_section->CommitPosition(m_positionAtBegin);
    return true;
}

void TDragSectionPos::Cancel()
{
    // Nothing was committed during the drag, so setting the position back is enough.
    if (m_section)
        m_section->SetPosition(m_positionAtBegin);
}

bool TDragSectionPos::OnKey(UINT key, UINT keyFlags)
{
    if (key != VK_UP && key != VK_DOWN)
        return false;
    if (!m_section)
        return false;
    const int step = (keyFlags & kControl) ? 2 : (keyFlags & kShift) ? 1 : 0;
    m_section->StepPosition(key == VK_UP, step);
    return true;
}
