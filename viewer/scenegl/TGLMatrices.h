// TGLMatrices: a snapshot of the current OpenGL matrices and viewport, taken once and used to
// project scene points onto the window and to turn window points back into the scene (the
// view's picking, dragging and overlay markers) without a GL call per point.
#pragma once

struct TGLMatrices
{
    /// Column-major, as GL returns them.
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 1, 1};

    /// Reads the model-view and projection matrices and the viewport of the current context.
    void Capture();
    /// The window position of the point (the window depth is not kept); GL's result: 0 when
    /// the point cannot be projected (it lies in the eye's plane).
    int Project(const double point[3], double& windowX, double& windowY) const;
    /// The scene point at the window position and depth (0 near, 1 far); GL's result: 0 when
    /// the matrices cannot be inverted.
    int UnProject(double windowX, double windowY, double windowZ, double point[3]) const;
};
