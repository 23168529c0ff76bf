// TGLViewportFit: a viewport on a surface and the scales that keep a unit square of an
// orthographic box square on devices whose pixels are not square (printers, print bitmaps).
#pragma once

struct TGLDeviceMetrics;

struct TGLViewportFit
{
    const TGLDeviceMetrics* metrics = nullptr; ///< not owned
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 100;
    double scaleX = 1.0;
    double scaleY = 1.0;

    void Init();
    /// The whole surface.
    void FitWhole();
    /// The rectangle with corners (x0, y0) and (x1, y1) in millimetres.
    void FitRect(double x0, double y0, double x1, double y1);
    /// glScaled by the aspect scales, then glOrtho(box[0..5]) on the current matrix.
    void ApplyOrtho(const double box[6]) const;

private:
    void FitAspect();
};
