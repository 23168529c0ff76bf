// TGLMatrices: the snapshot and GLU's projection through it.
#include "viewer/scenegl/TGLMatrices.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Copies the current context's matrices and viewport, then projects points through that copy with
// GLU. Capture must be repeated after the view or window changes, since both conversions use the
// last snapshot.
void TGLMatrices::Capture()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
}

int TGLMatrices::Project(const double point[3], double& windowX, double& windowY) const
{
    // gluProject writes a depth too, so it needs somewhere to put it.
    double windowZ = 0;
    return gluProject(point[0], point[1], point[2], modelView, projection, viewport, &windowX,
                      &windowY, &windowZ);
}

int TGLMatrices::UnProject(double windowX, double windowY, double windowZ, double point[3]) const
{
    return gluUnProject(windowX, windowY, windowZ, modelView, projection, viewport, &point[0],
                        &point[1], &point[2]);
}
