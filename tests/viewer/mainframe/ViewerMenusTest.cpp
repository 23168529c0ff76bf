// Tests of the viewer's menu resources against the main frame's command table: every command
// the table places in a menu is there under its id, and the Window menu starts as the main
// frame expects to find it.
#include "viewer/mainframe/ViewerMenus.h"

#include "viewer/mainframe/CFloatingFrameList.h"
#include "viewer/mainframe/MainFrameCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

TEST(ViewerMenusTest, EveryCommandOfTheTableSitsAtItsMenuPath)
{
    const std::vector<TMenuNode> main = LoadViewerMainMenu();
    const std::vector<TMenuNode> context = LoadViewerContextMenus();
    for (const TMainFrameCommand& command : GetMainFrameCommands())
    {
        if (!command.menuPath)
            continue;
        SCOPED_TRACE(command.menuPath);
        const TMenuNode* item = FindMenuPath(main, command.menuPath);
        if (!item)
            item = FindMenuPath(context, command.menuPath);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, command.id);
    }
}

TEST(ViewerMenusTest, TheMenusHoldEachCommandOnceAndTheWindowMenuFirstMinimizesAll)
{
    const std::vector<TMenuNode> main = LoadViewerMainMenu();
    std::set<unsigned int> ids;
    for (const TMenuNode* item : ListMenuCommands(main))
        EXPECT_TRUE(ids.insert(item->id).second) << item->id;
    const TMenuNode* window = nullptr;
    for (const TMenuNode& popup : main)
        if (popup.text == "&Window")
            window = &popup;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->items.front().id, kMinimizeAllCommand);
    // The window list's ids and More Windows are the list's own, never the menus'.
    for (unsigned int id = kFirstWindowCommand; id <= kLastWindowCommand; ++id)
        EXPECT_EQ(ids.count(id), 0u) << id;
    EXPECT_EQ(ids.count(kMoreWindowsCommand), 0u);

    // The context menus by place: the section view's first, the XY plot frame's fourth, copying
    // the ninth; the image editor command under its name.
    const std::vector<TMenuNode> context = LoadViewerContextMenus();
    ASSERT_EQ(context.size(), 9u);
    EXPECT_EQ(context[0].text, "2D Window");
    EXPECT_EQ(context[2].text, "Object Manager View");
    EXPECT_EQ(context[3].text, "XY Plot Window");
    EXPECT_EQ(context[8].text, "Copy");
    const TMenuNode* editor = FindMenuPath(context, "Save Image/Open Image in Image Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->id, 33013u);
    EXPECT_EQ(FindMenuPath(main, "&Tools/&Units"), nullptr);
}

} // namespace
