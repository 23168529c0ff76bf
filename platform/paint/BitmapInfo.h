// The header records of device-independent bitmaps in their well-known layout: the 40-byte
// info header, the colour-table entry and the info block that joins them, and the plain
// bitmap description GetBitmap fills.
#pragma once

#include "platform/paint/GdiTypes.h"

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    /// Positive: the rows are stored bottom row first; negative: top row first.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

/// The header followed by its colour table; the table runs on past the one entry declared
/// here, into the block the header was allocated in.
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

/// Bytes per pixel row of a device-independent bitmap: rows are padded to whole 32-bit
/// words. Computed in 64 bits, so huge widths cannot wrap around.
constexpr long long DibStride(long long width, int bitCount)
{
    return ((width * bitCount + 31) / 8) & ~3LL;
}
