// CBitmap: a picture in memory that a memory device context draws into and that the program
// may read and write directly. Pixels live in a buffer of ours, in the row layout of
// device-independent bitmaps (1, 4, 8, 16, 24 or 32 bits per pixel, rows padded to 32 bits,
// bottom row first unless the height was given negative), so code that fills rows by hand
// keeps working.
#pragma once

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CGdiObject.h"

#include <cstdlib>
#include <memory>
#include <vector>

class CDC;

class CBitmap : public CGdiObject
{
public:
    /// The largest pixel buffer we allocate, in bytes.
    static constexpr long long kMaxBytes = 0x7FFFFFFF;

    CBitmap() : CGdiObject(Kind::Bitmap) {}

    /// A 32-bit bitmap stored top row first, all black. A size of 0 gives an empty bitmap
    /// (nothing is drawn into it); a negative size or one beyond kMaxBytes is refused.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    /// A zeroed bitmap of the header's size, bit count and colour table, the pixel memory
    /// handed out through `bits` (when not null) and GetBits. Refused (FALSE, `bits` null):
    /// a header shorter than 40 bytes, a width below 1, a height of 0, planes other than 1,
    /// a bit count other than 1, 4, 8, 16, 24 or 32, compression other than BI_RGB, more
    /// colours than the bit count can index, or pixels beyond kMaxBytes or memory.
    BOOL CreateDIBSection(const BITMAPINFO* info, void** bits);
    BOOL DeleteObject() override;

    /// Fills `bitmap` and answers sizeof(BITMAP); 0 when the bitmap was not created.
    int GetBitmap(BITMAP* bitmap) const;
    int GetWidth() const { return m_width; }
    /// Number of rows (never negative).
    int GetHeight() const { return m_height; }
    int GetBitCount() const { return m_bitCount; }
    int GetStride() const { return m_stride; }
    bool IsTopDown() const { return m_topDown; }
    void* GetBits() { return m_bits.get(); }
    const void* GetBits() const { return m_bits.get(); }
    /// Address of row y counted from the top of the picture.
    BYTE* GetRow(int y);
    const BYTE* GetRow(int y) const;

    /// Colour of a pixel; CLR_INVALID outside the bitmap.
    COLORREF GetPixelColor(int x, int y) const;
    /// Writes a pixel (outside the bitmap nothing happens); bitmaps with a colour table take
    /// the nearest colour of the table.
    void SetPixelColor(int x, int y, COLORREF color);
    /// Row y (from the top) as 0x00RRGGBB values, `GetWidth()` of them.
    void ReadRowRgb(int y, std::uint32_t* pixels) const;
    /// Stores row y from 0x00RRGGBB values, leaving pixels alone whose value equals the one
    /// in `unchanged` (when given), so colour-table indices survive a round trip.
    void WriteRowRgb(int y, const std::uint32_t* pixels, const std::uint32_t* unchanged);

    /// Entries of the colour table; answers how many were set or read.
    UINT SetColorTable(UINT start, UINT count, const RGBQUAD* colors);
    UINT GetColorTable(UINT start, UINT count, RGBQUAD* colors) const;

private:
    struct FreeDeleter
    {
        void operator()(BYTE* p) const { std::free(p); }
    };

    BOOL Allocate(int width, int height, bool topDown, int bitCount);
    std::uint32_t ReadPixel(const BYTE* row, int x) const;
    void WritePixel(BYTE* row, int x, std::uint32_t rgb);
    BYTE NearestIndex(std::uint32_t rgb) const;

    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    int m_stride = 0;
    bool m_topDown = true;
    std::unique_ptr<BYTE, FreeDeleter> m_bits;
    std::vector<RGBQUAD> m_colors;
};
