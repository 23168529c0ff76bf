// TGLDeviceMetrics: surface sizes in pixels and millimetres.
#include "common/gl/TGLDeviceMetrics.h"

#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/CWnd.h"

void TGLDeviceMetrics::Init()
{
    *this = TGLDeviceMetrics{};
}

void TGLDeviceMetrics::FromWindow(const CWnd& wnd)
{
    CRect rect;
    if (wnd.GetSafeHwnd())
        wnd.GetClientRect(&rect);
    width = rect.Width();
    height = rect.Height();
    int ppiX = 96, ppiY = 96;
    TRegistry<IGLSurfaceFactory>::Get().GetWindowPpi(wnd, ppiX, ppiY);
    // A screen that reports no resolution is taken as the usual 96 pixels per inch.
    mmPerPixelX = 25.4 / (ppiX > 0 ? ppiX : 96);
    mmPerPixelY = 25.4 / (ppiY > 0 ? ppiY : 96);
}

void TGLDeviceMetrics::FromBitmap(int bitmapWidth, int bitmapHeight)
{
    width = bitmapWidth;
    height = bitmapHeight;
}

void TGLDeviceMetrics::SetPixelSize(double mmX, double mmY)
{
    mmPerPixelX = mmX;
    mmPerPixelY = mmY;
}
