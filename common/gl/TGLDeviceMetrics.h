// TGLDeviceMetrics: the physical metrics of a drawing surface, so that corner gadgets and
// print layouts keep their sizes in millimetres on screens, printers and bitmaps.
#pragma once

class CWnd;

struct TGLDeviceMetrics
{
    int width = 100;
    int height = 100;
    double mmPerPixelX = 0.1;
    double mmPerPixelY = 0.1;

    /// 100 x 100 pixels of 0.1 mm.
    void Init();
    /// The window's client size; 25.4 / pixels per inch of its screen in each direction.
    void FromWindow(const CWnd& wnd);
    /// A bitmap's size; the millimetres per pixel stay.
    void FromBitmap(int bitmapWidth, int bitmapHeight);
    void SetPixelSize(double mmX, double mmY);
};
