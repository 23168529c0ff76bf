// CPaletteTable: palettes from the pixel rows of bitmaps.
#include "viewer/settings/CPaletteTable.h"

#include "foundation/TWinDIB.h"

// Turns the pixel rows of one or two bitmaps into a single flat array of colours, 256 to a
// palette. AppendRows adds whole rows or nothing, which keeps the array a multiple of 256 and lets
// GetCount and GetPalette work by plain division and multiplication. Load rebuilds the array, then
// settles the grey and the current index.
bool CPaletteTable::AppendRows(const TWinDIB& bitmap, std::vector<TPaletteEntry>& entries)
{
    const TWinDIBInfo& info = bitmap.GetInfo();
    if (!info.header || !info.bits || info.header->bmiHeader.biBitCount != 24 ||
        info.width != kPaletteSize || info.height < 1)
        return false;
    const bool topDown = info.header->bmiHeader.biHeight < 0;
    entries.reserve(entries.size() + static_cast<std::size_t>(info.height) * kPaletteSize);
    for (int row = 0; row < info.height; ++row)
    {
        // With three rows stored top first, palette 0 comes from stored row 2, the bottom one.
        const int stored = topDown ? info.height - 1 - row : row;
        const auto* pixel = static_cast<const std::uint8_t*>(info.bits) +
                            static_cast<std::size_t>(info.stride) * stored;
        for (int x = 0; x < kPaletteSize; ++x, pixel += 3)
            entries.push_back(TPaletteEntry{pixel[0], pixel[1], pixel[2], 0});
    }
    return true;
}

void CPaletteTable::Load(const TWinDIB* builtInBitmap, const TWinDIB* extraBitmap, int paletteIndex)
{
    m_entries.clear();
    if (builtInBitmap)
        (void)AppendRows(*builtInBitmap, m_entries);
    // Counted before the extra rows are added, so that the grey index never points at an extra
    // palette when the program's bitmap gave at least one.
    const int builtIn = GetCount();
    if (extraBitmap)
        (void)AppendRows(*extraBitmap, m_entries);
    m_grey = builtIn > 1 ? 1 : 0;
    SelectPalette(paletteIndex);
}

const TPaletteEntry* CPaletteTable::GetPalette(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // Points into the table itself, so the next Load makes it invalid. Palette 2 starts at entry
    // 512.
    return m_entries.data() + static_cast<std::size_t>(index) * kPaletteSize;
}

void CPaletteTable::SelectPalette(int index)
{
    m_current = index >= 0 && index < GetCount() ? index : 0;
}
