// TDragRotation: the 3-D view's rotation matrix, turned by drags (a trackball, or a spin about
// the view's centre with Ctrl) about a pivot found under the press point, and by keys about the
// scene's origin.
#pragma once

#include "viewer/views/scene3d/TDragValue.h"

#include "viewer/scenegl/TGLMatrices.h"

class CPlot3DViewScene;
class TDragZoom;

class TDragRotation : public TDragValue
{
public:
    /// The zoom tool and the view are borrowed; without a view no pivot is searched.
    TDragRotation(const TDragZoom* zoom, CPlot3DViewScene* view) : m_zoomTool(zoom), m_view(view) {}

    bool Begin(int x, int y, UINT keyFlags) override;
    bool Drag(int x, int y) override;
    bool End(int x, int y) override;
    void Cancel() override;
    bool OnKey(UINT key, UINT keyFlags) override;

    /// The pivot of a press: the scene point at the window position and depth when it lies in
    /// the cube [-1, 1]; for a depth that unprojects to no number, the middle of the two first
    /// points where the ray through the position meets the cube's faces; otherwise the origin.
    static void FindPivot(const TGLMatrices& matrices, double windowX, double windowY, float depth,
                          double pivot[3]);

    /// The spin centre: the middle of the client rectangle.
    void SetCentre(int left, int top, int right, int bottom);
    void MultMatrix() const;
    void MultTransposedMatrix() const;
    void SetMatrix(const double matrix[16]);
    /// The rotation by `angle` radians about the axis replaces the matrix.
    void SetRotation(double angle, double x, double y, double z);
    /// Turns the present matrix by `angle` radians about the axis (through the origin).
    void Rotate(const double axis[3], double angle);
    /// All sixteen elements equal those of the rotation exactly.
    bool IsRotation(double angle, double x, double y, double z) const;

    const double* GetMatrix() const { return m_matrix; }
    const double* GetPivot() const { return m_pivot; }
    bool IsRotating() const { return m_rotating; }
    /// Lower-left corner of the pivot marker in window coordinates.
    int GetMarkerX() const { return m_markerX; }
    int GetMarkerY() const { return m_markerY; }

private:
    double Zoom() const;

    int m_centreX = 0;
    int m_centreY = 0;
    bool m_trackball = true;
    double m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_matrixAtBegin[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_pivot[3] = {0, 0, 0};
    TGLMatrices m_matrices;
    const TDragZoom* m_zoomTool = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    int m_markerX = 0;
    int m_markerY = 0;
    bool m_rotating = false;
};
