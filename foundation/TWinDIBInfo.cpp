// TWinDIBInfo: filling the info header and the record from a size and bit count.
#include "foundation/TWinDIBInfo.h"

#include "platform/paint/CBitmap.h"

#include <climits>
#include <cstring>
#include <new>

namespace
{

// Turns a size, a bit count and a colour count into a filled info header and a record that points
// into it. EffectiveColours rules on the counts for both HeaderBlockSize and InitHeader, so the
// two refuse the same ones. MakeHeaderBlock joins them, sizing and allocating first and filling
// second. SetColors then works on the table that InitHeader has located.
bool ValidBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

/// The colour count as the header states it, or -1 when it is not allowed.
int EffectiveColours(int bitCount, int colourCount)
{
    if (!ValidBitCount(bitCount) || colourCount < 0 || colourCount > 256)
        return -1;
    if (bitCount <= 8)
    {
        const int full = 1 << bitCount;
        if (colourCount > full)
            return -1;
        return colourCount == 0 ? full : colourCount;
    }
    // Above 8 bits a count of 0 stays 0: the pixels hold their colours themselves and need no
    // table.
    return colourCount;
}

} // namespace

size_t TWinDIBInfo::HeaderBlockSize(int bitCount, int colourCount)
{
    const int colours = EffectiveColours(bitCount, colourCount);
    if (colours < 0)
        return 0;
    // The full table is reserved even for fewer colours: 8 bits with 16 colours give 40 + 4 x 256
    // = 1064 bytes.
    const int tableEntries = bitCount <= 8 ? (1 << bitCount) : colours;
    return sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<size_t>(tableEntries);
}

std::unique_ptr<BYTE[]> TWinDIBInfo::MakeHeaderBlock(int newWidth, int newHeight, int bitCount,
                                                     int colourCount)
{
    const size_t blockSize = HeaderBlockSize(bitCount, colourCount);
    if (blockSize == 0)
        return nullptr;
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[blockSize]());
    if (!block || !InitHeader(reinterpret_cast<BITMAPINFO*>(block.get()), newWidth, newHeight,
                              bitCount, colourCount, nullptr))
        return nullptr;
    return block;
}

bool TWinDIBInfo::InitHeader(BITMAPINFO* block, int newWidth, int newHeight, int bitCount,
                             int colourCount, void* newBits)
{
    const int newColours = EffectiveColours(bitCount, colourCount);
    // INT_MIN is refused because it has no positive counterpart for the negation below.
    if (!block || newColours < 0 || newWidth < 1 || newHeight == 0 || newHeight == INT_MIN)
        return false;
    const int rows = newHeight < 0 ? -newHeight : newHeight;
    const long long rowBytes = DibStride(newWidth, bitCount);
    // The product is formed in 64 bits, and this last check comes before the first write, so a
    // refusal leaves block and record as they were.
    if (rowBytes * rows > CBitmap::kMaxBytes)
        return false;

    BITMAPINFOHEADER& info = block->bmiHeader;
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = newWidth;
    info.biHeight = newHeight;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bitCount);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(rowBytes * rows);
    info.biXPelsPerMeter = 0;
    info.biYPelsPerMeter = 0;
    info.biClrUsed = static_cast<DWORD>(newColours);
    info.biClrImportant = 0;

    header = block;
    colours = newColours;
    usage = DIB_RGB_COLORS;
    colourTable =
        reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(block) + sizeof(BITMAPINFOHEADER));
    width = newWidth;
    height = rows;
    stride = static_cast<int>(rowBytes);
    bits = newBits ? newBits : static_cast<void*>(colourTable + newColours);
    return true;
}

void TWinDIBInfo::SetColors(int first, int count, const void* entries) const
{
    if (!colourTable || !entries || first < 0 || first >= colours || count <= 0)
        return;
    // Comparing with the room left avoids the sum first + count, which could overflow. With 16
    // colours, first 10 and count 20, 6 entries are copied.
    const int n = count < colours - first ? count : colours - first;
    std::memcpy(colourTable + first, entries, sizeof(RGBQUAD) * static_cast<size_t>(n));
}
