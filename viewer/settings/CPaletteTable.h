// CPaletteTable: the colour scales of every result view, 256 colours each. The program's own
// bitmap gives the first palettes, an optional bitmap file beside the program ("palettes.dib")
// more; each pixel row of a bitmap is one palette. The table keeps which palette is current and
// which is the grey one the legends fall back to.
#pragma once

#include <cstdint>
#include <vector>

class TWinDIB;

/// One colour of a palette, laid out as a colour-table entry of a bitmap: blue, green, red, 0.
struct TPaletteEntry
{
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    bool operator==(const TPaletteEntry&) const = default;
};

class CPaletteTable
{
public:
    /// Colours in a palette: entry 0 for the lowest value of a range, 255 for the highest.
    static constexpr int kPaletteSize = 256;

    /// The pixel rows of a bitmap, each a palette, the bottom row first (the first row a
    /// bitmap file stores, unless the file stores the top row first); false (and nothing
    /// appended) unless the bitmap is 256 pixels wide, has a row and 24 bits a pixel.
    static bool AppendRows(const TWinDIB& bitmap, std::vector<TPaletteEntry>& entries);

    /// Builds the table: the rows of the program's bitmap, then those of the extra one (either
    /// may be null or empty; an unsuitable one adds nothing), and selects `paletteIndex`.
    void Load(const TWinDIB* builtInBitmap, const TWinDIB* extraBitmap, int paletteIndex);

    int GetCount() const { return static_cast<int>(m_entries.size() / kPaletteSize); }
    /// Palette `index` (kPaletteSize entries), or null outside the table.
    const TPaletteEntry* GetPalette(int index) const;
    /// The palette the views colour with; null only for an empty table.
    const TPaletteEntry* GetCurrentPalette() const { return GetPalette(m_current); }
    int GetCurrentIndex() const { return m_current; }
    /// The grey scale: the program's second palette, or its first when it has only one.
    const TPaletteEntry* GetGreyPalette() const { return GetPalette(m_grey); }
    /// Makes palette `index` current; palette 0 for an index outside the table.
    void SelectPalette(int index);

private:
    std::vector<TPaletteEntry> m_entries;
    int m_current = 0;
    int m_grey = 0;
};
