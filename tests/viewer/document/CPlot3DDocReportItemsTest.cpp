// Tests of the document's report items: the list itself and which node paths it selects,
// plainly and in the escaped form of node paths, with the rack enclosures its racks stand for.
#include "viewer/document/CPlot3DDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Checks the report item list on documents that never open a file, first as an ordered list and
// then as the filter that decides whether a node path is selected. Items are added as plain
// strings, and IsReportItemSelected compares a path with them, exactly or through the rack that an
// enclosure path begins with. Its second argument says whether the path is in escaped form.
TEST(CPlot3DDocReportItemsTest, TheListKeepsItsItemsInOrderUntilCleared)
{
    CPlot3DDoc doc;
    EXPECT_EQ(doc.GetReportPart().GetReportItemCount(), 0);
    EXPECT_EQ(doc.GetReportPart().GetReportItem(0), nullptr);
    doc.GetReportPart().AddReportItem("/Enclosure/Board");
    doc.GetReportPart().AddReportItem("/Enclosure/Fan");
    ASSERT_EQ(doc.GetReportPart().GetReportItemCount(), 2);
    EXPECT_STREQ(doc.GetReportPart().GetReportItem(0), "/Enclosure/Board");
    EXPECT_STREQ(doc.GetReportPart().GetReportItem(1), "/Enclosure/Fan");
    // Indices just outside the range, -1 and the count itself, give null, so a caller can probe
    // without checking the count first.
    EXPECT_EQ(doc.GetReportPart().GetReportItem(-1), nullptr);
    EXPECT_EQ(doc.GetReportPart().GetReportItem(2), nullptr);
    doc.GetReportPart().ClearReportItems();
    EXPECT_EQ(doc.GetReportPart().GetReportItemCount(), 0);
    EXPECT_EQ(doc.GetReportPart().GetReportItem(0), nullptr);
}

TEST(CPlot3DDocReportItemsTest, PathsAreSelectedByEqualItemsAndRackEnclosuresByTheirRack)
{
    // "/Enclosure/Rack1" is 16 characters: its own enclosure's path continues there.
    const std::string rack = "/Enclosure/Rack1";
    // The part before "/&91;" is the rack's path and the bracketed part names the enclosure. The
    // trailing "/Server" shows that a node inside the enclosure is selected along with it.
    const std::string rackEnclosure = rack + "/&91;Enclosure 1 of the row&93;/Server";
    struct TCase
    {
        const char* name;
        std::vector<std::string> items;
        std::string path;
        // When true, items are matched in their escaped form: the item "/Enclosure/[A]" then
        // matches the path "/Enclosure/&91;A&93;" but no longer the path "/Enclosure/[A]". When
        // false, the strings are compared as they stand.
        bool escaped;
        bool selected;
    };
    const TCase cases[] = {
        {"an equal item", {"/Enclosure/Fan", "/Enclosure/Board"}, "/Enclosure/Board", false, true},
        {"no equal item", {"/Enclosure/Fan"}, "/Enclosure/Board", false, false},
        {"an item is no prefix", {"/Enclosure"}, "/Enclosure/Board", false, false},
        {"case counts", {"/enclosure/board"}, "/Enclosure/Board", false, false},
        {"the rack stands for its enclosure", {rack}, rackEnclosure, false, true},
        {"the whole enclosure path too", {rackEnclosure}, rackEnclosure, false, true},
        {"another rack does not", {"/Enclosure/Rack2"}, rackEnclosure, false, false},
        // The first closing bracket counts: here it lies in the rack's own name.
        {"the first closing bracket too early",
         {"/Enclosure/R&93;"},
         "/Enclosure/R&93;/&91;Enclosure 1&93;",
         false,
         false},
        {"the bracket elsewhere",
         {"/Enclosure/Rack"},
         "/Enclosure/Rack/&91;Enclosure 1&93;xxxxxxxxxx",
         false,
         false},
        {"escaped items match escaped paths",
         {"/Enclosure/[A] <b>&\"x\""},
         "/Enclosure/&91;A&93; &60;b&62;&38;\"x\"",
         true,
         true},
        {"unescaped items do not", {"/Enclosure/[A]"}, "/Enclosure/&91;A&93;", false, false},
        {"escaped items miss plain paths", {"/Enclosure/[A]"}, "/Enclosure/[A]", true, false},
        {"an escaped rack stands for its enclosure",
         {"/Enclosure/Rack1"},
         rackEnclosure,
         true,
         true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new document for each case, because items add up until they are cleared and one left
        // over could select the next path.
        CPlot3DDoc doc;
        for (const std::string& item : c.items)
            doc.GetReportPart().AddReportItem(item.c_str());
        EXPECT_EQ(doc.GetReportPart().IsReportItemSelected(c.path.c_str(), c.escaped), c.selected);
    }
    // An empty list selects nothing, not even through the rack rule, and a null path is answered
    // with false.
    CPlot3DDoc empty;
    EXPECT_FALSE(empty.GetReportPart().IsReportItemSelected(rackEnclosure.c_str(), false));
    EXPECT_FALSE(empty.GetReportPart().IsReportItemSelected(nullptr, false));
}

} // namespace
