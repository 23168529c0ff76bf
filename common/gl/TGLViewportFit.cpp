// TGLViewportFit: viewports in pixels from millimetres, and their aspect scales.
#include "common/gl/TGLViewportFit.h"

#include "common/gl/TGLDeviceMetrics.h"

#include <GL/gl.h>

#include <cmath>

// Turns a whole surface or a millimetre rectangle into a pixel viewport and derives the aspect
// scales that ApplyOrtho uses. FitWhole and FitRect end in FitAspect, so the scales match the size
// they set. Without metrics, FitWhole assumes 100 x 100 pixels, while FitRect changes nothing.
// Init also clears the metrics pointer, so set it afterwards.
void TGLViewportFit::Init()
{
    *this = TGLViewportFit{};
}

void TGLViewportFit::FitWhole()
{
    x = 0;
    y = 0;
    width = metrics ? metrics->width : 100;
    height = metrics ? metrics->height : 100;
    FitAspect();
}

void TGLViewportFit::FitRect(double x0, double y0, double x1, double y1)
{
    if (!metrics || metrics->mmPerPixelX <= 0 || metrics->mmPerPixelY <= 0)
        return;
    const double rx = 1.0 / metrics->mmPerPixelX;
    const double ry = 1.0 / metrics->mmPerPixelY;
    const int left = static_cast<int>(std::trunc(x0 * rx));
    const int bottom = static_cast<int>(std::trunc(y0 * ry));
    x = left;
    y = bottom;
    // Both edge pixels count: 10 to 20 mm at 0.25 mm per pixel is pixels 40 to 80, a width of 41.
    width = static_cast<int>(std::trunc(x1 * rx)) - left + 1;
    height = static_cast<int>(std::trunc(y1 * ry)) - bottom + 1;
    FitAspect();
}

void TGLViewportFit::FitAspect()
{
    const double mmX = metrics ? metrics->mmPerPixelX : 0.1;
    const double mmY = metrics ? metrics->mmPerPixelY : 0.1;
    const double h = height * mmY;
    const double w = width * mmX;
    // An empty viewport has no shape to keep.
    if (h <= 0 || w <= 0)
    {
        scaleX = scaleY = 1.0;
        return;
    }
    if (h > w)
    {
        scaleX = 1.0;
        scaleY = w / h;
    }
    else
    {
        // A viewport of 200 x 100 square pixels gets scaleX 0.5 and scaleY 1.
        scaleX = h / w;
        scaleY = 1.0;
    }
}

void TGLViewportFit::ApplyOrtho(const double box[6]) const
{
    glScaled(scaleX, scaleY, 1.0);
    glOrtho(box[0], box[1], box[2], box[3], box[4], box[5]);
}
