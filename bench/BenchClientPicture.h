// An off-screen picture as a window's surface is painted: top-down, 32 bits, selected into a
// memory device context.
#pragma once

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

namespace bench
{
inline void CreateClientPicture(CBitmap& bitmap, CDC& dc, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap.CreateDIBSection(&info, &bits);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
}
} // namespace bench
