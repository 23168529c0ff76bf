// CBitmap: pixel buffers in the device-independent row layout, and reading and writing
// their pixels in every supported bit count.
#include "platform/paint/CBitmap.h"

#include <algorithm>
#include <cstring>

namespace
{

// Keeps pictures as padded pixel rows and converts pixels between their stored form and 0x00RRGGBB
// values. Both creation calls check their input and end in Allocate, which replaces size, stride,
// buffer and colour table together. Pixel access finds the row through GetRow, which hides the
// stored row order, and then uses ReadPixel or WritePixel, which switch on the bit count and leave
// the check of x to their callers. Up to 8 bits a pixel the rows hold indices into m_colors, so
// reading looks a colour up and writing searches for the nearest entry.
std::uint32_t ToRgb(COLORREF color)
{
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// COLORREF keeps red in its lowest byte, the reverse of the 0x00RRGGBB values used inside:
// 0xFF0000 (red) becomes 0x0000FF.
COLORREF ToColorRef(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t QuadToRgb(const RGBQUAD& quad)
{
    return (static_cast<std::uint32_t>(quad.rgbRed) << 16) |
           (static_cast<std::uint32_t>(quad.rgbGreen) << 8) | quad.rgbBlue;
}

bool ValidBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

} // namespace

// Callers check CanChange and the arguments first. A refusal here comes before DeleteObject, so
// the former picture stays whole.
BOOL CBitmap::Allocate(int width, int height, bool topDown, int bitCount)
{
    // Five pixels of 24 bits need 15 bytes and get a stride of 16: (120 + 31) / 8 is 18, rounded
    // down to a multiple of 4.
    const long long stride = DibStride(width, bitCount);
    const long long bytes = stride * height;
    if (bytes > kMaxBytes)
        return FALSE;
    std::unique_ptr<BYTE, FreeDeleter> bits;
    // An empty bitmap gets no buffer but still counts as created; GetRow then answers null for it.
    if (bytes > 0)
    {
        // calloc: large buffers come as untouched zero pages.
        bits.reset(static_cast<BYTE*>(std::calloc(static_cast<size_t>(bytes), 1)));
        if (!bits)
            return FALSE;
    }
    DeleteObject();
    m_width = width;
    m_height = height;
    m_bitCount = bitCount;
    m_stride = static_cast<int>(stride);
    m_topDown = topDown;
    m_bits = std::move(bits);
    // The table has an entry for every index the bit count can express (2, 16 or 256), so a masked
    // index in ReadPixel cannot run past it. Above 8 bits it is empty.
    m_colors.assign(bitCount <= 8 ? (size_t{1} << bitCount) : 0, RGBQUAD{0, 0, 0, 0});
    SetCreated(true);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*dc*/, int width, int height)
{
    if (!CanChange() || width < 0 || height < 0)
        return FALSE;
    // One zero side makes both zero, so a 0 x 100 bitmap reports no rows instead of 100 rows
    // without memory.
    if (width == 0 || height == 0)
        width = height = 0;
    return Allocate(width, height, true, 32);
}

BOOL CBitmap::CreateDIBSection(const BITMAPINFO* info, void** bits)
{
    // Cleared before any check, so each refusal below leaves the caller with null.
    if (bits)
        *bits = nullptr;
    if (!CanChange() || !info)
        return FALSE;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int bitCount = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth < 1 || header.biHeight == 0 ||
        header.biPlanes != 1 || !ValidBitCount(bitCount) || header.biCompression != BI_RGB)
        return FALSE;
    // Widened before the sign is turned, because -2147483648 has no positive 32-bit counterpart;
    // it becomes 2147483648 and is refused below.
    const long long height =
        header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    if (height > 0x7FFFFFFF)
        return FALSE;
    const DWORD tableSize = bitCount <= 8 ? (DWORD{1} << bitCount) : 0;
    if (bitCount <= 8 && header.biClrUsed > tableSize)
        return FALSE;
    if (!Allocate(header.biWidth, static_cast<int>(height), header.biHeight < 0, bitCount))
        return FALSE;
    if (bitCount <= 8)
    {
        // A count of 0 stands for the full table. With fewer colours given, the remaining entries
        // stay black from Allocate.
        const DWORD used = header.biClrUsed ? header.biClrUsed : tableSize;
        // The table starts after biSize bytes, not after sizeof(BITMAPINFOHEADER), so longer
        // headers are stepped over correctly.
        const auto* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
        std::copy(table, table + used, m_colors.begin());
    }
    // The bitmap keeps ownership: the pointer ends with DeleteObject or the next successful
    // creation.
    if (bits)
        *bits = m_bits.get();
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (!CGdiObject::DeleteObject())
        return FALSE;
    m_width = m_height = m_bitCount = m_stride = 0;
    m_topDown = true;
    m_bits.reset();
    m_colors.clear();
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    if (!GetSafeHandle() || !bitmap)
        return 0;
    bitmap->bmType = 0;
    bitmap->bmWidth = m_width;
    // Positive for both row orders; IsTopDown tells which one bmBits has.
    bitmap->bmHeight = m_height;
    bitmap->bmWidthBytes = m_stride;
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = static_cast<WORD>(m_bitCount);
    bitmap->bmBits = m_bits.get();
    return sizeof(BITMAP);
}

BYTE* CBitmap::GetRow(int y)
{
    return const_cast<BYTE*>(static_cast<const CBitmap*>(this)->GetRow(y));
}

const BYTE* CBitmap::GetRow(int y) const
{
    if (!m_bits || y < 0 || y >= m_height)
        return nullptr;
    // In a bottom-up bitmap of 10 rows, row 0 of the picture is stored row 9.
    const int stored = m_topDown ? y : m_height - 1 - y;
    return m_bits.get() + static_cast<size_t>(stored) * static_cast<size_t>(m_stride);
}

// Needs a row from GetRow and an x inside the width; neither is checked here.
std::uint32_t CBitmap::ReadPixel(const BYTE* row, int x) const
{
    switch (m_bitCount)
    {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
        return QuadToRgb(m_colors[(row[x >> 3] >> (7 - (x & 7))) & 1]);
    case 4:
        // Even columns use the high half of the byte, odd ones the low half.
        return QuadToRgb(m_colors[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]);
    case 8:
        return QuadToRgb(m_colors[row[x]]);
    case 16:
    {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        // Repeats the top bits at the bottom so that the 5-bit range fills 0..255: 31 becomes 248
        // | 7 = 255 and 16 becomes 128 | 4 = 132.
        const auto expand = [](unsigned c) { return (c << 3) | (c >> 2); };
        return (expand((v >> 10) & 0x1F) << 16) | (expand((v >> 5) & 0x1F) << 8) | expand(v & 0x1F);
    }
    case 24:
        return (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) |
               (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) | row[3 * x];
    default:
        return (static_cast<std::uint32_t>(row[4 * x + 2]) << 16) |
               (static_cast<std::uint32_t>(row[4 * x + 1]) << 8) | row[4 * x];
    }
}

// Takes the smallest sum of squared channel differences by a linear search. Equal distances keep
// the lowest index, and an empty table gives 0.
BYTE CBitmap::NearestIndex(std::uint32_t rgb) const
{
    int best = 0;
    // Negative means no entry has been measured yet, so the first one is always taken.
    long bestDistance = -1;
    for (size_t i = 0; i < m_colors.size(); ++i)
    {
        const std::uint32_t entry = QuadToRgb(m_colors[i]);
        const long dr =
            static_cast<long>((entry >> 16) & 0xFF) - static_cast<long>((rgb >> 16) & 0xFF);
        const long dg =
            static_cast<long>((entry >> 8) & 0xFF) - static_cast<long>((rgb >> 8) & 0xFF);
        const long db = static_cast<long>(entry & 0xFF) - static_cast<long>(rgb & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return static_cast<BYTE>(best);
}

void CBitmap::WritePixel(BYTE* row, int x, std::uint32_t rgb)
{
    switch (m_bitCount)
    {
    case 1:
    {
        // Only this pixel's bit changes; its seven neighbours in the byte are kept. For x = 10 the
        // mask is 0x20 in byte 1.
        const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] =
            static_cast<BYTE>(NearestIndex(rgb) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        break;
    }
    case 4:
    {
        const BYTE index = NearestIndex(rgb);
        BYTE& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<BYTE>((byte & 0xF0) | index)
                       : static_cast<BYTE>((byte & 0x0F) | (index << 4));
        break;
    }
    case 8:
        row[x] = NearestIndex(rgb);
        break;
    case 16:
    {
        // Keeps the top five bits of each channel, so 132 is stored as 16, which ReadPixel expands
        // to 132 again.
        const unsigned v =
            (((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) | ((rgb >> 3) & 0x1F);
        row[2 * x] = static_cast<BYTE>(v & 0xFF);
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case 24:
        row[3 * x] = static_cast<BYTE>(rgb & 0xFF);
        row[3 * x + 1] = static_cast<BYTE>((rgb >> 8) & 0xFF);
        row[3 * x + 2] = static_cast<BYTE>((rgb >> 16) & 0xFF);
        break;
    default:
        row[4 * x] = static_cast<BYTE>(rgb & 0xFF);
        row[4 * x + 1] = static_cast<BYTE>((rgb >> 8) & 0xFF);
        row[4 * x + 2] = static_cast<BYTE>((rgb >> 16) & 0xFF);
        row[4 * x + 3] = 0;
        break;
    }
}

COLORREF CBitmap::GetPixelColor(int x, int y) const
{
    const BYTE* row = GetRow(y);
    if (!row || x < 0 || x >= m_width)
        return CLR_INVALID;
    return ToColorRef(ReadPixel(row, x));
}

void CBitmap::SetPixelColor(int x, int y, COLORREF color)
{
    BYTE* row = GetRow(y);
    if (!row || x < 0 || x >= m_width)
        return;
    WritePixel(row, x, ToRgb(color));
}

// Writes m_width values, so the caller's array must hold that many; for a row outside the bitmap
// it is left untouched.
void CBitmap::ReadRowRgb(int y, std::uint32_t* pixels) const
{
    const BYTE* row = GetRow(y);
    if (!row)
        return;
    for (int x = 0; x < m_width; ++x)
        pixels[x] = ReadPixel(row, x);
}

void CBitmap::WriteRowRgb(int y, const std::uint32_t* pixels, const std::uint32_t* unchanged)
{
    BYTE* row = GetRow(y);
    if (!row)
        return;
    for (int x = 0; x < m_width; ++x)
    {
        // The top byte is ignored in both arrays, so a difference there alone does not count as a
        // change.
        const std::uint32_t rgb = pixels[x] & 0xFFFFFF;
        // If entries 3 and 7 hold the same colour, writing back a pixel of index 7 would turn it
        // into 3; skipping equal values keeps the 7.
        if (!unchanged || (unchanged[x] & 0xFFFFFF) != rgb)
            WritePixel(row, x, rgb);
    }
}

// Pixels store indices only, so changing an entry recolours all pixels that use it.
UINT CBitmap::SetColorTable(UINT start, UINT count, const RGBQUAD* colors)
{
    if (!colors || start >= m_colors.size())
        return 0;
    // The count is cut at the table's end: start 10 and count 20 in a table of 16 set 6 entries.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(m_colors.size()) - start);
    std::copy(colors, colors + n, m_colors.begin() + start);
    return n;
}

UINT CBitmap::GetColorTable(UINT start, UINT count, RGBQUAD* colors) const
{
    if (!colors || start >= m_colors.size())
        return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(m_colors.size()) - start);
    std::copy(m_colors.begin() + start, m_colors.begin() + start + n, colors);
    return n;
}
