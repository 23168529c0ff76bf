// The palette table against hand-built bitmap files read as the program reads them: which files
// add palettes, in which order their rows become palettes, and which palette is current for a
// stored choice.
#include "viewer/settings/CPaletteTable.h"

#include "tests/platform/ArchiveBytes.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// The colour of pixel `x` of stored row `row`, as blue, green, red.
TPaletteEntry Colour(int row, int x)
{
    return TPaletteEntry{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row * 40),
                         static_cast<std::uint8_t>(255 - x), 0};
}

/// A bitmap file whose stored row r has Colour(r, x) at pixel x. 24 bits a pixel, or 8 with a
/// grey colour table (the pixel's value then is x); `topDown` stores the top row first.
std::string Bitmap(int width, int rows, int bits = 24, bool topDown = false)
{
    std::string pixels;
    for (int r = 0; r < rows; ++r)
    {
        std::string row;
        for (int x = 0; x < width; ++x)
        {
            const TPaletteEntry c = Colour(r, x);
            if (bits == 24)
                row += {static_cast<char>(c.blue), static_cast<char>(c.green),
                        static_cast<char>(c.red)};
            else
                row += static_cast<char>(x);
        }
        row.resize((row.size() + 3) & ~std::size_t(3), '\0');
        pixels += row;
    }
    Bytes table;
    if (bits == 8)
        for (std::int32_t i = 0; i < 256; ++i)
            table = Cat({table, Int(i * 0x010101)});
    const Bytes header = Cat({Int(40), Int(width), Int(topDown ? -rows : rows), Word(1),
                              Word(static_cast<std::uint16_t>(bits)), Int(0),
                              Int(static_cast<std::int32_t>(pixels.size())), Int(0), Int(0),
                              Int(bits == 8 ? 256 : 0), Int(0)});
    const auto offset = static_cast<std::int32_t>(14 + header.size() + table.size());
    const Bytes file = Cat({Bytes{'B', 'M'}, Int(offset + static_cast<std::int32_t>(pixels.size())),
                            Int(0), Int(offset), header, table});
    return std::string(file.begin(), file.end()) + pixels;
}

/// The bitmap the file's bytes read as; empty when they are no bitmap file.
std::unique_ptr<TDIBMem> Dib(const std::string& file)
{
    auto dib = std::make_unique<TDIBMem>();
    std::string bytes = file;
    CMemFile memory(reinterpret_cast<std::uint8_t*>(bytes.data()),
                    static_cast<unsigned int>(bytes.size()));
    (void)ReadDibFromFile(memory, *dib);
    return dib;
}

/// Loads the built-in and the extra bitmap files' palettes into the table.
void Load(CPaletteTable& table, const std::string& builtIn, const std::string& extra, int index)
{
    table.Load(Dib(builtIn).get(), extra.empty() ? nullptr : Dib(extra).get(), index);
}

/// The program's own palettes in these tests: two rows.
const std::string& BuiltIn()
{
    static const std::string file = Bitmap(256, 2);
    return file;
}
} // namespace

TEST(CPaletteTableTest, ExtraFileAddsItsRowsOnlyWhenItSuits)
{
    struct TCase
    {
        const char* name;
        std::string file;
        int count;
    };
    std::string truncated = Bitmap(256, 3);
    truncated.resize(truncated.size() - 100);
    const TCase cases[] = {
        {"none", "", 2},
        {"five rows", Bitmap(256, 5), 7},
        {"one row", Bitmap(256, 1), 3},
        {"stored from the top", Bitmap(256, 3, 24, true), 5},
        {"255 pixels a row", Bitmap(255, 5), 2},
        {"257 pixels a row", Bitmap(257, 5), 2},
        {"8 bits a pixel", Bitmap(256, 5, 8), 2},
        {"no rows", Bitmap(256, 0), 2},
        {"cut short", truncated, 2},
        {"not a bitmap", std::string(2000, 'x'), 2},
        {"header only", Bitmap(256, 1).substr(0, 20), 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPaletteTable table;
        Load(table, BuiltIn(), c.file, 0);
        EXPECT_EQ(table.GetCount(), c.count);
        EXPECT_EQ(table.GetGreyPalette(), table.GetPalette(1));
    }
}

TEST(CPaletteTableTest, RowsBecomePalettesFromTheBottomRowUp)
{
    for (const bool topDown : {false, true})
    {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        CPaletteTable table;
        Load(table, BuiltIn(), Bitmap(256, 5, 24, topDown), 0);
        ASSERT_EQ(table.GetCount(), 7);
        // The built-in rows first, then the file's bottom row as palette 2: the first row
        // stored from the bottom, the last one stored from the top.
        for (int palette = 0; palette < 7; ++palette)
        {
            const int fromBottom = palette < 2 ? palette : palette - 2;
            const int row = palette < 2 || !topDown ? fromBottom : 4 - fromBottom;
            const TPaletteEntry* entries = table.GetPalette(palette);
            ASSERT_NE(entries, nullptr);
            for (const int x : {0, 1, 128, 255})
                EXPECT_EQ(entries[x], Colour(row, x)) << "palette " << palette << " entry " << x;
        }
    }
}

TEST(CPaletteTableTest, CurrentPaletteFollowsTheChoiceWithinTheTable)
{
    struct TCase
    {
        int stored;
        int current;
    };
    // Seven palettes: the built-in two and five of the file.
    for (const TCase c :
         {TCase{0, 0}, TCase{1, 1}, TCase{6, 6}, TCase{7, 0}, TCase{-1, 0}, TCase{1000, 0}})
    {
        SCOPED_TRACE(c.stored);
        CPaletteTable table;
        Load(table, BuiltIn(), Bitmap(256, 5), c.stored);
        EXPECT_EQ(table.GetCurrentIndex(), c.current);
        EXPECT_EQ(table.GetCurrentPalette(), table.GetPalette(c.current));
    }
    // The same stored choice without the file falls back to palette 0.
    CPaletteTable table;
    Load(table, BuiltIn(), "", 6);
    EXPECT_EQ(table.GetCurrentIndex(), 0);
    table.SelectPalette(1);
    EXPECT_EQ(table.GetCurrentPalette(), table.GetPalette(1));
    EXPECT_EQ(table.GetPalette(2), nullptr);
}

TEST(CPaletteTableTest, OneBuiltInRowIsAlsoTheGreyPalette)
{
    CPaletteTable table;
    Load(table, Bitmap(256, 1), Bitmap(256, 2), 0);
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetGreyPalette(), table.GetPalette(0));
}
