// Integer lists as text, special-character escapes and list columns from a table.
#include "ui/ListUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// Checks the integer list, escape and column helpers against literal results. The first three
// tests call plain functions and share no state. The last one needs an installed host, a string
// table and a dialog before it can insert columns, and it selects the "sorvik" table at its end
// because the current string table outlives the test.
TEST(ListUtilsTest, FormatIntList)
{
    const int values[] = {3, -1, 12};
    EXPECT_EQ(FormatIntList(values, 3), "3 -1 12");
    EXPECT_EQ(FormatIntList(values, 1), "3");
    EXPECT_EQ(FormatIntList(values, 0), "");
    EXPECT_EQ(FormatIntList(values, -2), "");
    EXPECT_EQ(FormatIntList(nullptr, 3), "");
}

TEST(ListUtilsTest, ParseIntList)
{
    // Here count is the room offered and read the number of values stored: "3 -1 12" with room for
    // 2 gives 2, and "4 x 5" stops at the x after 1.
    const struct
    {
        const char* text;
        int count;
        int read;
        std::vector<int> values;
    } cases[] = {
        {"3 -1 12", 2, 2, {3, -1}},
        {"3 -1 12", 5, 3, {3, -1, 12}},
        {"  7\t8\n9", 3, 3, {7, 8, 9}},
        {"4 x 5", 3, 1, {4}},
        {"", 3, 0, {}},
        {"1 2", 0, 0, {}},
        // A number too big for an int ends the list instead of wrapping.
        {"1 99999999999 3", 3, 1, {1}},
        {"-2147483648 2147483647", 2, 2, {INT_MIN, INT_MAX}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Eight slots exceed the largest count used, 5, and the -7 filling shows up if a value is
        // counted but not written.
        std::vector<int> values(8, -7);
        EXPECT_EQ(ParseIntList(c.text, values.data(), c.count), c.read);
        values.resize(static_cast<std::size_t>(c.read));
        EXPECT_EQ(values, c.values);
    }
    int one = 0;
    EXPECT_EQ(ParseIntList(nullptr, &one, 1), 0);
    EXPECT_EQ(ParseIntList("5", nullptr, 1), 0);
}

TEST(ListUtilsTest, EscapeSpecialChars)
{
    EXPECT_EQ(EscapeSpecialChars("a&b<c"), "a&38;b&60;c");
    EXPECT_EQ(EscapeSpecialChars("&<>!@#$[]"), "&38;&60;&62;&33;&64;&35;&36;&91;&93;");
    EXPECT_EQ(EscapeSpecialChars("K\xC3\xBChler 5%"), "K\xC3\xBChler 5%");
    EXPECT_EQ(EscapeSpecialChars(nullptr), "");
}

TEST(ListUtilsTest, InsertListColumnsLoadsTextsGivenById)
{
    CHeadlessHost host;
    host.Install();
    // The table must be current before the columns go in, since the second column gives its text
    // as id 910.
    SetCurrentStringTable(CStringTable::Parse("910\tValue\n", "test"));
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9100, "controls": [{"id": 10, "kind": "listview", "style": ["report"]}]})",
        "inline");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(10));
    const TListColumnDef columns[] = {{"Name", 120, LVCFMT_LEFT},
                                      {ListColumnText(910), 80, LVCFMT_RIGHT}};
    InsertListColumns(*list, 2, columns);
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetPeer()->GetColumn(0).text, "Name");
    EXPECT_EQ(list->GetPeer()->GetColumn(1).text, "Value");
    EXPECT_EQ(list->GetPeer()->GetColumn(1).format, LVCFMT_RIGHT);
    EXPECT_EQ(list->GetColumnWidth(0), 120);
    dlg.DestroyWindow();
    SetCurrentStringTable("sorvik");
}
} // namespace
