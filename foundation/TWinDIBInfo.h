// TWinDIBInfo: the header record of a device-independent bitmap: where its info header,
// colour table and pixel rows are, and their sizes, so drawing code can write pixels directly.
#pragma once

#include "platform/paint/BitmapInfo.h"

#include <memory>

struct TWinDIBInfo
{
    /// The info header followed by the colour table; owned by the bitmap object.
    BITMAPINFO* header = nullptr;
    /// Number of colour-table entries.
    int colours = 0;
    unsigned usage = DIB_RGB_COLORS;
    /// The table entries, right after the 40-byte info header.
    RGBQUAD* colourTable = nullptr;
    /// Pixels per row.
    int width = 0;
    /// Rows (the size of the header's height, whatever its sign).
    int height = 0;
    /// Bytes per row, padded to whole 32-bit words.
    int stride = 0;
    /// The pixel rows.
    void* bits = nullptr;

    /// Fills `block` (40 bytes of info header, then the colour table) and this record for a
    /// bitmap of the size and bit count. The height keeps its sign (negative: top row
    /// first). A colour count of 0 with at most 8 bits per pixel becomes 2^bits. `bits` is
    /// the pixel memory, or null for the address right after the colour table. False, with
    /// nothing changed, for a bit count other than 1, 4, 8, 16, 24 or 32, a width below 1, a
    /// height of 0, a negative colour count or more colours than the pixels can index (256
    /// at most), or pixels of more than 2^31 - 1 bytes.
    bool InitHeader(BITMAPINFO* block, int width, int height, int bitCount, int colourCount,
                    void* bits);

    /// Copies min(count, colours - first) entries of 4 bytes (blue, green, red, 0) into the
    /// colour table from index `first` on; nothing outside the table.
    void SetColors(int first, int count, const void* entries) const;

    /// Bytes the header block needs for the bit count and colour count (the table at its
    /// full 2^bits for at most 8 bits per pixel), or 0 when InitHeader would refuse them.
    static size_t HeaderBlockSize(int bitCount, int colourCount);

    /// A header block of its full size (zeroed) filled by InitHeader with the pixels right
    /// after the colour table's place; null, with this record unchanged, when InitHeader
    /// refuses the values or the memory cannot be had.
    std::unique_ptr<BYTE[]> MakeHeaderBlock(int width, int height, int bitCount, int colourCount);
};
