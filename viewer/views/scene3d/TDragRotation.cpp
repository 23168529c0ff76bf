// TDragRotation: trackball and spin drags about a pivot, key steps and the matrix operations.
#include "viewer/views/scene3d/TDragRotation.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/TDragZoom.h"

#include "viewer/fields/TMatrix4x4.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <numbers>

namespace
{
// Keeps a column-major 4x4 matrix that places the scene, and turns it by drags and keys. Begin
// saves the matrix and looks for a pivot under the press; Drag rebuilds the matrix from that saved
// copy for the present pointer position, and Cancel restores it, so both need a Begin first. Keys
// instead turn the current matrix step by step through Rotate. The drawing code applies the result
// to the OpenGL matrix stack.
bool InCube(const double p[3])
{
    // The negated range test also rejects NaN, for which both comparisons are false.
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= -1.0 && p[a] <= 1.0))
            return false;
    return true;
}

bool IsNumber(const double p[3])
{
    return !std::isnan(p[0]) && !std::isnan(p[1]) && !std::isnan(p[2]);
}

constexpr double kDegree = std::numbers::pi / 180.0;
} // namespace

double TDragRotation::Zoom() const
{
    return m_zoomTool ? m_zoomTool->GetZoom() : 1.0;
}

void TDragRotation::FindPivot(const TGLMatrices& matrices, double windowX, double windowY,
                              float depth, double pivot[3])
{
    double p[3];
    matrices.UnProject(windowX, windowY, depth, p);
    if (!IsNumber(p))
    {
        double nearPoint[3], farPoint[3];
        matrices.UnProject(windowX, windowY, 0.0, nearPoint);
        matrices.UnProject(windowX, windowY, 1.0, farPoint);
        double d[3];
        for (int a = 0; a < 3; ++a)
            d[a] = nearPoint[a] - farPoint[a];
        double found[2][3];
        int count = 0;
        // Faces in the order x = -1, x = +1, y = -1, y = +1, z = -1, z = +1.
        for (int face = 0; face < 6 && count < 2; ++face)
        {
            const int axis = face / 2;
            const double value = face % 2 == 0 ? -1.0 : 1.0;
            // A ray parallel to the face keeps these values and so fails InCube.
            double q[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
            if (std::abs(d[axis]) > 1e-6)
            {
                // t is 0 at the near point and 1 at the far point. With near z = 3 and far z = -5,
                // d is 8; the face z = -1 gives t = 0.5 and q z = 3 - 0.5 * 8 = -1.
                const double t = (nearPoint[axis] - value) / d[axis];
                for (int a = 0; a < 3; ++a)
                    q[a] = nearPoint[a] - t * d[a];
            }
            if (InCube(q))
            {
                for (int a = 0; a < 3; ++a)
                    found[count][a] = q[a];
                ++count;
            }
        }
        // With fewer than two hits p stays NaN, and the test below turns it into the origin.
        if (count == 2)
            for (int a = 0; a < 3; ++a)
                p[a] = (found[0][a] + found[1][a]) / 2;
    }
    // InCube tests the whole point, so one coordinate outside the cube sends all three to 0.
    for (int a = 0; a < 3; ++a)
        pivot[a] = InCube(p) ? p[a] : 0.0;
}

bool TDragRotation::Begin(int x, int y, UINT keyFlags)
{
    TDragValue::Begin(x, y, keyFlags);
    std::copy(m_matrix, m_matrix + 16, m_matrixAtBegin);
    m_trackball = (keyFlags & kControl) == 0;
    m_rotating = true;
    // Cleared first so that the pivot of an earlier drag can't survive when no search follows.
    m_pivot[0] = m_pivot[1] = m_pivot[2] = 0;
    if (!m_view || !m_view->CaptureDragMatrices(m_matrices))
        return true;
    // At a zoom of 0.8 or less the scene turns about its origin.
    if (Zoom() > 0.8)
    {
        // The pixel's row counted from the bottom.
        const int row = m_view->GetClientHeight() - 1 - y;
        FindPivot(m_matrices, x, row, m_view->ReadDepth(x, row), m_pivot);
    }
    double windowX = 0, windowY = 0;
    // The marker keeps its former place when the pivot can't be projected.
    if (m_matrices.Project(m_pivot, windowX, windowY))
    {
        m_markerX = static_cast<int>(windowX - 12);
        m_markerY = static_cast<int>(windowY - 12);
    }
    return true;
}

bool TDragRotation::Drag(int x, int y)
{
    double angle = 0;
    double axis[3] = {0, 0, 1};
    if (m_trackball)
    {
        const int dx = x - m_pressX, dy = m_pressY - y;
        // Without motion there is no direction, and dividing by the zero length below would give
        // NaN.
        if (dx == 0 && dy == 0)
        {
            std::copy(m_matrixAtBegin, m_matrixAtBegin + 16, m_matrix);
            return true;
        }
        const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        // A drag of 300 pixels is half a turn. The axis lies in the screen plane, perpendicular to
        // the drag: 150 pixels to the right give the angle -pi/2 about (0, -1, 0), which is +pi/2
        // about y.
        angle = -length * std::numbers::pi / 300.0;
        axis[0] = dy / length;
        axis[1] = -dx / length;
        axis[2] = 0;
    }
    else
    {
        // A point on the centre has no bearing, so there is no angle to measure from or to.
        if ((x == m_centreX && y == m_centreY) || (m_pressX == m_centreX && m_pressY == m_centreY))
        {
            std::copy(m_matrixAtBegin, m_matrixAtBegin + 16, m_matrix);
            return true;
        }
        // The spin about z is the pointer's bearing less the press point's. With the centre at
        // (100, 100), a press at (100, 150) has bearing 0 and a pointer at (150, 100) has pi/2, so
        // the turn is pi/2.
        angle = std::atan2(x - m_centreX, y - m_centreY) -
                std::atan2(m_pressX - m_centreX, m_pressY - m_centreY);
    }
    // The turn is about the pivot's image under the matrix at Begin, in single precision as
    // the pivot marker is placed.
    double q[3];
    const float pivot[3] = {static_cast<float>(m_pivot[0]), static_cast<float>(m_pivot[1]),
                            static_cast<float>(m_pivot[2])};
    for (int r = 0; r < 3; ++r)
        q[r] = static_cast<float>(m_matrixAtBegin[r] * pivot[0] + m_matrixAtBegin[4 + r] * pivot[1] +
                                  m_matrixAtBegin[8 + r] * pivot[2] + m_matrixAtBegin[12 + r]);
    double turn[16];
    Matrix4Rotation(turn, angle, axis);
    // Writing q as the translation and then shifting by -q makes q the fixed point of the turn, so
    // the pivot stays where it is on the screen.
    turn[12] = q[0];
    turn[13] = q[1];
    turn[14] = q[2];
    const double back[3] = {-q[0], -q[1], -q[2]};
    Matrix4Translate(turn, turn, back);
    // The turn is applied after the matrix from Begin, so its axes are the view's and not those of
    // the rotated scene.
    Matrix4Multiply(m_matrix, turn, m_matrixAtBegin);
    return true;
}

bool TDragRotation::End(int x, int y)
{
    m_rotating = false;
    return Drag(x, y);
}

void TDragRotation::Cancel()
{
    std::copy(m_matrixAtBegin, m_matrixAtBegin + 16, m_matrix);
    m_rotating = false;
}

bool TDragRotation::OnKey(UINT key, UINT keyFlags)
{
    // Ctrl wins over Shift when both are down.
    const double a =
        ((keyFlags & kControl) ? 25.0 : (keyFlags & kShift) ? 1.0 : 5.0) * kDegree;
    static const double zAxis[3] = {0, 0, 1}, yAxis[3] = {0, 1, 0}, xAxis[3] = {1, 0, 0};
    switch (key)
    {
    case VK_PRIOR:
        Rotate(zAxis, -a);
        return true;
    case VK_NEXT:
        Rotate(zAxis, a);
        return true;
    case VK_LEFT:
        Rotate(yAxis, -a);
        return true;
    case VK_RIGHT:
        Rotate(yAxis, a);
        return true;
    case VK_UP:
        Rotate(xAxis, -a);
        return true;
    case VK_DOWN:
        Rotate(xAxis, a);
        return true;
    default:
        return false;
    }
}

void TDragRotation::SetCentre(int left, int top, int right, int bottom)
{
    m_centreX = (left + right) / 2;
    m_centreY = (top + bottom) / 2;
}

void TDragRotation::MultMatrix() const
{
    glMultMatrixd(m_matrix);
}

// For a pure rotation the transpose is the inverse, so this undoes MultMatrix. A drag about a
// pivot away from the origin can add a translation, and then the two no longer cancel.
void TDragRotation::MultTransposedMatrix() const
{
    double transposed[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transposed[4 * c + r] = m_matrix[4 * r + c];
    glMultMatrixd(transposed);
}

void TDragRotation::SetMatrix(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_matrix);
}

void TDragRotation::SetRotation(double angle, double x, double y, double z)
{
    const double axis[3] = {x, y, z};
    Matrix4Rotation(m_matrix, angle, axis);
}

void TDragRotation::Rotate(const double axis[3], double angle)
{
    double turn[16];
    Matrix4Rotation(turn, angle, axis);
    // The output is also an input here, so Matrix4Multiply has to cope with that. The turn acts on
    // any translation in the matrix too.
    Matrix4Multiply(m_matrix, turn, m_matrix);
}

// Holds after SetRotation with the same arguments, since both run the same calculation; a matrix
// built up by Rotate may miss by rounding.
bool TDragRotation::IsRotation(double angle, double x, double y, double z) const
{
    const double axis[3] = {x, y, z};
    double rotation[16];
    Matrix4Rotation(rotation, angle, axis);
    for (int i = 0; i < 16; ++i)
        if (rotation[i] != m_matrix[i])
            return false;
    return true;
}
