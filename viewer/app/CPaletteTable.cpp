// CPaletteTable: palettes from the pixel rows of bitmap files.
#include "viewer/app/CPaletteTable.h"

#include "platform/image/BmpFile.h"
#include "platform/image/TDibImage.h"

#include <cstring>

namespace
{
constexpr std::size_t kFileHeaderSize = 14;

std::uint32_t ReadU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

/// What the decoder does not keep: the bits a pixel, and whether the rows are stored from the
/// top. False for a header too short to say.
bool ReadLayout(std::string_view file, int& bitsPerPixel, bool& topDown)
{
    if (file.size() < kFileHeaderSize + 4)
        return false;
    const std::uint32_t headerSize = ReadU32(file, kFileHeaderSize);
    // The old core header: 16-bit sizes, always bottom-up.
    if (headerSize == 12)
    {
        if (file.size() < kFileHeaderSize + 12)
            return false;
        bitsPerPixel = ReadU16(file, kFileHeaderSize + 10);
        topDown = false;
        return true;
    }
    if (headerSize < 16 || file.size() < kFileHeaderSize + 16)
        return false;
    bitsPerPixel = ReadU16(file, kFileHeaderSize + 14);
    topDown = static_cast<std::int32_t>(ReadU32(file, kFileHeaderSize + 8)) < 0;
    return true;
}
} // namespace

bool CPaletteTable::AppendRows(std::string_view bitmapFile, std::vector<TPaletteEntry>& entries)
{
    int bitsPerPixel = 0;
    bool topDown = false;
    if (!ReadLayout(bitmapFile, bitsPerPixel, topDown) || bitsPerPixel != 24)
        return false;
    TDibImage image;
    if (!ReadBmp(reinterpret_cast<const std::uint8_t*>(bitmapFile.data()), bitmapFile.size(),
                 image) ||
        image.width != kPaletteSize || image.height < 1)
        return false;
    entries.reserve(entries.size() + static_cast<std::size_t>(image.height) * kPaletteSize);
    for (int row = 0; row < image.height; ++row)
    {
        // The first stored row first: the bottom one of a picture stored from the bottom.
        const int fromTop = topDown ? row : image.height - 1 - row;
        for (int x = 0; x < kPaletteSize; ++x)
        {
            const std::uint8_t* pixel = image.PixelFromTop(x, fromTop);
            entries.push_back(TPaletteEntry{pixel[0], pixel[1], pixel[2], 0});
        }
    }
    return true;
}

void CPaletteTable::Load(std::string_view builtInBitmap, std::string_view extraBitmap,
                         int paletteIndex)
{
    m_entries.clear();
    (void)AppendRows(builtInBitmap, m_entries);
    const int builtIn = GetCount();
    if (!extraBitmap.empty())
        (void)AppendRows(extraBitmap, m_entries);
    m_grey = builtIn > 1 ? 1 : 0;
    SelectPalette(paletteIndex);
}

const TPaletteEntry* CPaletteTable::GetPalette(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_entries.data() + static_cast<std::size_t>(index) * kPaletteSize;
}

void CPaletteTable::SelectPalette(int index)
{
    m_current = index >= 0 && index < GetCount() ? index : 0;
}
