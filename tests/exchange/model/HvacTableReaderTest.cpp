// The HVAC tables: fields split at commas with quoted names and doubled quotes, C-locale numbers
// followed by a unit, header and blank lines passed over, and the lines that fail a whole file:
// too few fields, a field that is not a number, a flag of letters.
#include "exchange/model/HvacTableReader.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace
{
const std::filesystem::path kTables = SourceFolderOf(__FILE__) / "hvac";

std::string Path(const std::filesystem::path& p)
{
    return p.string();
}
} // namespace

TEST(HvacTables, SplitCsvLine)
{
    const struct
    {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {}},
        {"a,b", {"a", "b"}},
        {"a,b,", {"a", "b"}},
        {",b", {"", "b"}},
        {"\"Rack, A\",1", {"Rack, A", "1"}},
        {"\"\"\"A\"\"\",2,3", {"\"A\"", "2", "3"}},
        {"\"quoted\" tail,1", {"quoted tail", "1"}},
        {"\"never closed, at all", {"never closed, at all"}},
        {" 12.5 m ,x", {" 12.5 m ", "x"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::vector<std::string> fields{"left over"};
        EXPECT_EQ(SplitCsvLine(c.line, fields), static_cast<int>(c.fields.size()));
        EXPECT_EQ(fields, c.fields);
    }
}

// Files written by Python's csv module (CR LF lines, quoted names with commas and doubled
// quotes, a header line, a unit after a number), read under a locale with a decimal comma.
TEST(HvacTables, ReadsTheTablesOfARoom)
{
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = previous ? previous : "C";
    (void)std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    std::vector<HvacBlockRecord> blocks;
    ASSERT_TRUE(ReadHvacBlocks(Path(kTables / "block.csv").c_str(), blocks));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "Rack, A");
    EXPECT_EQ(blocks[0].sizeX, 0.6);
    EXPECT_EQ(blocks[0].power, 1500.0);
    EXPECT_EQ(blocks[0].floorResistance, 0.1);
    EXPECT_EQ(blocks[1].name, "Desk \"B\"");
    EXPECT_EQ(blocks[1].sizeY, 0.05);
    EXPECT_EQ(blocks[2].floorTemperature, 21.0);

    std::vector<HvacOpeningRecord> inlets;
    ASSERT_TRUE(ReadHvacOpenings(Path(kTables / "supply.csv").c_str(), inlets));
    ASSERT_EQ(inlets.size(), 4u) << "the blank line is passed over";
    EXPECT_EQ(inlets[0].name, "Wall, west");
    EXPECT_EQ(inlets[1].vy, -2.0);
    EXPECT_FALSE(inlets[2].keepSeparate) << "00";
    EXPECT_TRUE(inlets[3].keepSeparate);
    EXPECT_EQ(inlets[3].temperature, 16.0);

    (void)std::setlocale(LC_NUMERIC, kept.c_str());
}

TEST(HvacTables, BadLinesFailTheirFile)
{
    TempFolder folder;
    const std::string header = "h\n";
    const std::string block = "B,0,0,0,1,1,1,1,1,1,1,1,1,1\n";
    const std::string opening = "O,0,0,0,1,0,1,0,1,0,20,";
    const struct
    {
        const char* title;
        bool blocks;
        std::string text;
        bool read;
        size_t rows;
    } cases[] = {
        {"a header alone", true, header, true, 0},
        {"an empty file", true, "", true, 0},
        {"a block of 13 fields", true, header + block + "B,0,0,0,1,1,1,1,1,1,1,1,1\n", false, 1},
        {"a block field with no number", true, header + "B,0,0,x,1,1,1,1,1,1,1,1,1,1\n", false, 0},
        {"extra fields are ignored", true, header + "B,0,0,0,1,1,1,1,1,1,1,1,1,1,extra\n", true, 1},
        {"an opening flag of 1", false, header + opening + "1\n", true, 1},
        {"an opening flag of letters", false, header + opening + "yes\n", false, 0},
        {"an opening of 11 fields", false, header + "O,0,0,0,1,0,1,0,1,0,20\n", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const std::string path = Path(folder.Path() / "table.csv");
        std::ofstream(path, std::ios::trunc) << c.text;
        if (c.blocks)
        {
            std::vector<HvacBlockRecord> rows(5);
            EXPECT_EQ(ReadHvacBlocks(path.c_str(), rows), c.read);
            EXPECT_EQ(rows.size(), c.rows);
        }
        else
        {
            std::vector<HvacOpeningRecord> rows(5);
            EXPECT_EQ(ReadHvacOpenings(path.c_str(), rows), c.read);
            EXPECT_EQ(rows.size(), c.rows);
        }
    }
    std::vector<HvacBlockRecord> none;
    EXPECT_FALSE(ReadHvacBlocks(Path(folder.Path() / "missing.csv").c_str(), none));
}
