// The command table and the statistics text: the table's fixed rows, the exact text for a few
// commands run, ties and a profile that has lost some of the table's entries.
#include "app/CommandStatistics.h"

#include "app/CAppProfile.h"
#include "app/CommandStatTable.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(CommandStatisticsTest, TableRowsKeepTheirPlaces)
{
    const auto table = GetCommandStatTable();
    const struct
    {
        int position;
        int id;
        const char* text;
    } rows[] = {
        {0, 57600, "Main menu/File/New (ID_FILE_NEW)"},
        {1, 57601, "Main menu/File/Open (ID_FILE_OPEN)"},
        {13, 57609, "Print Preview (ID_FILE_PRINT_PREVIEW)"},
        {120, 57667, "Main menu/Help/Help Topics (ID_HELP_FINDER)"},
        {122, 32921, "Main menu/Help/Tip of the Day (ID_HELP_TIP)"},
        {125, 57664, "Main menu/Help/About SorvikPCB (ID_APP_ABOUT)"},
        {206, 33086, "Power import to  CSV/Excel file (ID_FILE_IMPORT_PWL)"},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(table[r.position].id, r.id);
        EXPECT_STREQ(table[r.position].text, r.text);
        EXPECT_EQ(FindCommandStatRow(r.id), r.position);
    }
    EXPECT_EQ(table[121].id, kNoCommand);
    EXPECT_EQ(FindCommandStatRow(kNoCommand), -1);
    EXPECT_EQ(FindCommandStatRow(ID_FILE_CLOSE), -1);
    // Every other row names a distinct command.
    std::set<int> ids;
    for (const TCommandStatRow& row : table)
    {
        if (row.id != kNoCommand)
        {
            EXPECT_TRUE(ids.insert(row.id).second) << row.text;
        }
    }
    EXPECT_EQ(ids.size(), 206u);
    EXPECT_EQ(ID_INSERT_GRIDBLOCK_TYPE2, 33009u);
    EXPECT_EQ(ID_VIEW_TOOLBAR, 59392u);
}

TEST(CommandStatisticsTest, NothingRunGivesTheTotalLineOnly)
{
    CAppProfile profile;
    EXPECT_EQ(GetCommandStatisticsText(profile), "Total number of commands: 0\n\n");
}

TEST(CommandStatisticsTest, ThreeNewAndOneOpen)
{
    CAppProfile profile;
    profile.CountCommandUse(ID_FILE_OPEN);
    for (int i = 0; i < 3; ++i)
        profile.CountCommandUse(ID_FILE_NEW);
    // Not in the table: counted in memory, not in the text.
    profile.CountCommandUse(ID_FILE_CLOSE);
    EXPECT_EQ(GetCommandStatisticsText(profile), "Total number of commands: 4\n\n"
                                                 "75.0 - Main menu/File/New (ID_FILE_NEW)\n"
                                                 "25.0 - Main menu/File/Open (ID_FILE_OPEN)\n");
}

TEST(CommandStatisticsTest, SharesBelowTenGetALeadingBlankAndTiesKeepTableOrder)
{
    CAppProfile profile;
    for (int i = 0; i < 18; ++i)
        profile.CountCommandUse(ID_EDIT_UNDO);
    profile.CountCommandUse(ID_TBDXF_COMBO);
    profile.CountCommandUse(ID_FILE_SAVE);
    // A profile that lost an entry of the table gets it back with 0.
    profile.GetCommandCounts().erase(ID_FILE_NEW);
    EXPECT_EQ(GetCommandStatisticsText(profile), "Total number of commands: 20\n\n"
                                                 "90.0 - Main menu/Edit/Undo (ID_EDIT_UNDO)\n"
                                                 " 5.0 - Main menu/File/Save (ID_FILE_SAVE)\n"
                                                 " 5.0 - DXF import units (ID_TBDXF_COMBO)\n");
    EXPECT_EQ(profile.GetCommandCounts().count(ID_FILE_NEW), 1u);
}
} // namespace
